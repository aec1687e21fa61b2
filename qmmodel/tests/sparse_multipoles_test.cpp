// The far-field kernels of the sparse path: multipole orders and their
// messages, moments and the Fock feedback as transposes of each other, the
// potentials of point charges and dipoles, the gradient against central
// differences, the R^-6 potentials and the "ag6" shell weights.
#include "qmmodel/sparse_multipoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/sparse_two_electron.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

const int32_t kZSparseMultipoles[4] = {1, 6, 8, 1};
const double kXyzSparseMultipoles[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
constexpr int32_t kNSparseMultipoles = 4;

struct Vectors {
  std::vector<std::vector<double>> data;
  std::vector<double*> ptr;
  Vectors(const std::vector<int32_t>& sizes, double seed) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      data.emplace_back(std::max(sizes[i], 1));
      for (int32_t k = 0; k < sizes[i]; ++k) data[i][k] = seed == 0 ? 0.0 : std::sin(seed + 0.37 * k + 1.1 * i);
      ptr.push_back(data[i].data());
    }
  }
};

TEST(QmSparseMultipoles, OrdersFromTheRowsAndTheMessageAboveThree) {
  // qa-type rows up to l1 = 1: (0 0 0), (1 0 1), (1 1 0), (1 1 2).
  const double only_l0[4] = {0.4, 0.0, 0.7, 0.0}, zeros[4] = {0, 0, 0, 0}, dipole[4] = {0, 0.2, 0, 0};
  EXPECT_EQ(qm_max_multipole_order(only_l0, 1, 1, 0), 0);
  EXPECT_EQ(qm_max_multipole_order(zeros, 1, 1, 0), 0);
  EXPECT_EQ(qm_max_multipole_order(dipole, 1, 1, 0), 1);
  EXPECT_EQ(qm_max_multipole_order(nullptr, 1, 1, 0), -1);
  // q1a-type rows with L1 = 0, L2 = 1: (0 0 0), (0 1 1).
  const double m0[2] = {0.5, 0.0}, m1[2] = {0.0, 0.3};
  EXPECT_EQ(qm_max_multipole_order(m0, 1, 0, 1), -1);
  EXPECT_EQ(qm_max_multipole_order(zeros, 1, 0, 1), -1);
  EXPECT_EQ(qm_max_multipole_order(m1, 1, 0, 1), 1);

  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  int32_t t[kNSparseMultipoles];
  // H: one s shell (order 0); C and O: quadrupole entries.
  EXPECT_EQ(qm_sparse_multipole_orders(t, kZSparseMultipoles, d, 0, kNSparseMultipoles), 1 + 10 + 10 + 1);
  EXPECT_EQ(std::vector<int32_t>(t, t + kNSparseMultipoles), (std::vector<int32_t>{0, 2, 2, 0}));
  qm_sparse_multipole_orders(t, kZSparseMultipoles, d, 1, kNSparseMultipoles);
  EXPECT_EQ(t[1], 1);
  EXPECT_EQ(t[0], -1);

  // Iron's "qa" row reaches order 6.
  QmData* m = qm_test_load("model1.qmdata");
  ASSERT_NE(m, nullptr);
  const int32_t with_iron[2] = {6, 26};
  bool stopped = false;
  const std::string out = qm_test_stop_message([&] { qm_sparse_multipole_orders(t, with_iron, m, 0, 2); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("\"qa\" of element Fe ask for multipoles of order 6; the sparse QM theories support orders up "
                     "to 3"),
            std::string::npos)
      << out;
}

// The moments of a block and the feedback of a potential are transposes:
// V . M(P) = <P, dF(V)>; the monopole of a set-1 block is its trace, and a
// set-1 block stays symmetric.
TEST(QmSparseMultipoles, MomentsAndFeedbackAreTransposes) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  // One s function: the moment is the element, the feedback the potential.
  {
    const double P = 0.8, row = 0.0;
    double M = 0.0, F = 0.25, V = 1.5;
    qm_atom_multipoles_from_block(&M, &P, &row, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(M, 0.8);
    qm_add_multipole_potential_to_block(&F, &V, &row, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(F, 1.75);
  }
  const int32_t z[1] = {6};
  int32_t t[1];
  for (int32_t mixed : {0, 1}) {
    qm_sparse_multipole_orders(t, z, d, mixed, 1);
    const int32_t rows = 4, cols = 4, length = qm_multipole_length(t[0]);
    ASSERT_GT(length, mixed ? 3 : 9);
    std::vector<double> P(rows * cols), F(rows * cols, 0.0), M(length, 0.0), V(length);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < cols; ++c)
        P[r * cols + c] = mixed ? std::sin(0.3 + r - 0.7 * c) : std::cos(0.2 * (r + c)) + 0.1 * r * c;
    for (int32_t k = 0; k < length; ++k) V[k] = std::cos(0.5 + 0.9 * k);
    double* pb = P.data();
    double* fb = F.data();
    double* mb = M.data();
    double* vb = V.data();
    qm_sparse_atom_multipoles(&mb, &pb, t, z, d, mixed, 1);
    qm_sparse_add_multipole_potentials(&fb, &vb, t, z, d, mixed, 1);
    double vm = 0, pf = 0;
    for (int32_t k = 0; k < length; ++k) vm += V[k] * M[k];
    for (int32_t k = 0; k < rows * cols; ++k) pf += P[k] * F[k];
    EXPECT_NEAR(vm, pf, 1e-13 * std::fabs(vm)) << mixed;
    EXPECT_GT(std::fabs(vm), 1e-2);
    if (mixed) continue;
    EXPECT_NEAR(M[0], P[0] + P[5] + P[10] + P[15], 1e-14);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < r; ++c) EXPECT_EQ(F[r * cols + c], F[c * cols + r]);
  }
}

// Potentials of a charge and a dipole: V_j = q/r + mu . R/r^3 and its first
// derivatives in x_j; lower potential orders are truncations of higher
// ones, so the rebuilt interaction agrees with the shared one.
TEST(QmSparseMultipoles, PotentialsOfChargesAndDipoles) {
  const double xyz[6] = {0.3, -0.2, 0.5, 1.4, 0.9, -1.1};
  const int32_t cols[1] = {0}, starts[3] = {0, 0, 1};  // entry (1, 0)
  auto potential = [&](const double* x, int32_t order, double* out) {
    const int32_t tV[2] = {order, order}, tM[2] = {1, 1};
    double Mi[4] = {0.7, 0.2, -0.4, 0.3}, Mj[4] = {0, 0, 0, 0}, Vi[20] = {}, Vj[20] = {};
    double* V[2] = {Vi, Vj};
    double* M[2] = {Mi, Mj};
    qm_sparse_multipole_potentials(V, M, x, tV, tM, cols, starts, 2);
    for (int32_t k = 0; k < qm_multipole_length(order); ++k) out[k] = Vj[k];
    for (double v : Vi) EXPECT_EQ(v, 0.0);
  };
  auto direct = [&](const double* x) {
    const double R[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]};
    const double r = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    return 0.7 / r + (0.2 * R[0] - 0.4 * R[1] + 0.3 * R[2]) / (r * r * r);
  };
  double V1[20], V2[20];
  potential(xyz, 1, V1);
  potential(xyz, 2, V2);
  EXPECT_NEAR(V1[0], direct(xyz), 1e-14);
  const double h = 1e-5;
  for (int32_t q = 0; q < 3; ++q) {
    double x[6];
    std::copy(xyz, xyz + 6, x);
    x[3 + q] += h;
    const double up = direct(x);
    x[3 + q] -= 2 * h;
    EXPECT_NEAR(V1[1 + q], (up - direct(x)) / (2 * h), 1e-8) << q;
  }
  for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(V2[k], V1[k], 1e-15);
}

// Two potential vectors from one interaction block per entry equal two
// separate builds, with mixed orders at both atoms and both directions.
TEST(QmSparseMultipoles, TwoPotentialsAtOnce) {
  const double xyz[12] = {0.3, -0.2, 0.5, 1.4, 0.9, -1.1, -2.0, 1.5, 0.7, 0.8, 2.2, -1.9};
  // Entries (1, 0), (2, 0), (2, 1) and (3, 2), the last between two charges.
  const int32_t cols[4] = {0, 0, 1, 2}, starts[5] = {0, 0, 1, 3, 4};
  const int32_t t0[4] = {2, 0, 1, 0}, t1[4] = {1, -1, 2, -1}, tM[4] = {1, 2, 0, 0};
  std::vector<std::vector<double>> M(4), A0(4), A1(4), B0(4), B1(4);
  std::vector<double*> m, a0, a1, b0, b1;
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t k = 0; k < qm_multipole_length(tM[i]); ++k) M[i].push_back(std::cos(0.4 * k + i));
    for (auto* v : {&A0, &B0}) (*v)[i].assign(qm_multipole_length(t0[i]) + 1, 0.0);
    for (auto* v : {&A1, &B1}) (*v)[i].assign(qm_multipole_length(t1[i]) + 1, 0.0);
    m.push_back(M[i].data());
    a0.push_back(A0[i].data());
    a1.push_back(A1[i].data());
    b0.push_back(B0[i].data());
    b1.push_back(B1[i].data());
  }
  qm_sparse_multipole_potentials(a0.data(), m.data(), xyz, t0, tM, cols, starts, 4);
  qm_sparse_multipole_potentials(a1.data(), m.data(), xyz, t1, tM, cols, starts, 4);
  qm_sparse_multipole_potentials_two(b0.data(), t0, b1.data(), t1, m.data(), tM, xyz, cols, starts, 4);
  double scale = 0.0;
  for (int32_t i = 0; i < 4; ++i) {
    for (size_t k = 0; k < A0[i].size(); ++k) EXPECT_NEAR(B0[i][k], A0[i][k], 1e-14) << i << " " << k;
    for (size_t k = 0; k < A1[i].size(); ++k) EXPECT_NEAR(B1[i][k], A1[i][k], 1e-14) << i << " " << k;
    for (double v : A0[i]) scale = std::max(scale, std::fabs(v));
  }
  EXPECT_GT(scale, 0.1);
}

TEST(QmSparseMultipoles, GradientEqualsCentralDifferences) {
  // Four atoms, every pair once, mixed orders (atom 3 has none).
  const int32_t tA[kNSparseMultipoles] = {0, 2, 1, -1}, tB[kNSparseMultipoles] = {1, 2, 0, 3};
  std::vector<int32_t> cols, starts{0};
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) {
    for (int32_t j = 0; j < i; ++j) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
  }
  std::vector<int32_t> la, lb;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) {
    la.push_back(qm_multipole_length(tA[i]));
    lb.push_back(qm_multipole_length(tB[i]));
  }
  Vectors A(la, 0.4), B(lb, 1.3);
  auto energy = [&](const double* x) {
    Vectors V(lb, 0.0);
    qm_sparse_multipole_potentials(V.ptr.data(), A.ptr.data(), x, tB, tA, cols.data(), starts.data(), kNSparseMultipoles);
    double e = 0;
    for (int32_t i = 0; i < kNSparseMultipoles; ++i)
      for (int32_t k = 0; k < lb[i]; ++k) e += B.data[i][k] * V.data[i][k];
    return e;
  };
  std::vector<double> g(3 * kNSparseMultipoles, 0.0);
  qm_sparse_add_multipole_gradient(g.data(), A.ptr.data(), B.ptr.data(), kXyzSparseMultipoles, tA, tB, cols.data(), starts.data(), 2.0,
                                   kNSparseMultipoles);
  double scale = 0;
  for (double v : g) scale = std::max(scale, std::fabs(v));
  EXPECT_GT(scale, 1e-2);
  const std::vector<double> fd = qm_test_central_differences(energy, kXyzSparseMultipoles, 3 * kNSparseMultipoles);
  for (int32_t c = 0; c < 3 * kNSparseMultipoles; ++c) EXPECT_NEAR(g[c], 2.0 * fd[c], 1e-7 * std::max(1.0, scale)) << c;
}

// The two solid-harmonic forms of the potentials agree: through the
// Cartesian interaction, and with the solid-harmonic matrices.
TEST(QmSparseMultipoles, SolidHarmonicPotentialsTwoWays) {
  const int32_t tV[kNSparseMultipoles] = {3, 2, 0, 1}, tM[kNSparseMultipoles] = {1, 3, 2, -1};
  std::vector<int32_t> cols, starts{0}, lv, lm;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) {
    for (int32_t j = 0; j < kNSparseMultipoles; ++j)
      if (j != i) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
    lv.push_back((tV[i] + 1) * (tV[i] + 1));
    lm.push_back((tM[i] + 1) * (tM[i] + 1));
  }
  Vectors M(lm, 0.8), V1(lv, 0.0), V2(lv, 0.0);
  qm_sparse_multipole_potentials_sh(V1.ptr.data(), M.ptr.data(), kXyzSparseMultipoles, tV, tM, cols.data(), starts.data(), kNSparseMultipoles);
  qm_sparse_multipole_potentials_sh_direct(V2.ptr.data(), M.ptr.data(), kXyzSparseMultipoles, tV, tM, cols.data(), starts.data(), kNSparseMultipoles);
  double largest = 0;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i)
    for (int32_t k = 0; k < lv[i]; ++k) {
      EXPECT_NEAR(V1.data[i][k], V2.data[i][k], 1e-13 * std::max(1.0, std::fabs(V2.data[i][k]))) << i << " " << k;
      largest = std::max(largest, std::fabs(V1.data[i][k]));
    }
  EXPECT_GT(largest, 1e-2);
  // The solid-harmonic matrix built directly and in the bond frame.
  std::vector<double> direct(256), axial(256);
  qm_multipole_interaction_sh_matrix(direct.data(), kXyzSparseMultipoles + 3, kXyzSparseMultipoles + 6, 3, 2);
  qm_multipole_interaction_sh_axial(axial.data(), kXyzSparseMultipoles + 3, kXyzSparseMultipoles + 6, 3, 2);
  for (int32_t k = 0; k < 9 * 16; ++k)
    EXPECT_NEAR(axial[k], direct[k], 1e-13 * std::max(1.0, std::fabs(direct[k]))) << k / 16 << "," << k % 16;
}

TEST(QmSparseMultipoles, R6PotentialsAndSelfEntries) {
  const double xyz[6] = {0.0, 0.0, 0.0, 0.0, 2.0, 0.0};
  const int32_t cols[1] = {0}, starts[3] = {0, 0, 1};
  const double s[2] = {1.0, 1.0};
  double v[2] = {0.0, 0.0};
  qm_sparse_r6_potentials(v, s, xyz, cols, starts, 2);
  EXPECT_DOUBLE_EQ(v[0], -1.0 / 64);
  EXPECT_DOUBLE_EQ(v[1], -1.0 / 64);
  const int32_t self[1] = {1};
  bool stopped = false;
  const std::string out = qm_test_stop_message([&] { qm_sparse_r6_potentials(v, s, xyz, self, starts, 2); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("Sparse R^-6 potentials: the atom-pair pattern pairs atom 2 with itself."), std::string::npos)
      << out;
}

// The shell weights: traces and sums against the "ag6" amplitudes, their
// transposes, and the gradient of the diagonal coupling equal to the
// general R^-6 gradient with outer products of the diagonals.
TEST(QmSparseMultipoles, ShellWeightsAndTheDiagonalR6Gradient) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  const std::vector<int32_t> sizes{1, 16, 16, 1};
  Vectors P(sizes, 0.6), F(sizes, 0.0);
  std::vector<double> s(kNSparseMultipoles, 0.0), w{0.3, -1.2, 0.8, 0.5};
  qm_sparse_weighted_shell_traces(s.data(), P.ptr.data(), kZSparseMultipoles, d, kNSparseMultipoles);
  // The amplitudes (stored second): H 0.03; C 0.04 (s), 0.05 (p).
  EXPECT_NEAR(s[0], 0.03 * P.data[0][0], 1e-15);
  const std::vector<double>& c = P.data[1];
  EXPECT_NEAR(s[1], 0.04 * c[0] + 0.05 * (c[5] + c[10] + c[15]), 1e-14);
  qm_sparse_add_weighted_shell_diagonals(F.ptr.data(), w.data(), kZSparseMultipoles, d, kNSparseMultipoles);
  double ws = 0, pf = 0;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) {
    ws += w[i] * s[i];
    for (int32_t k = 0; k < sizes[i]; ++k) pf += P.data[i][k] * F.data[i][k];
  }
  EXPECT_NEAR(ws, pf, 1e-14);
  // Vectors over all set-1 functions.
  std::vector<double> x(10), y(10, 0.0), s2(kNSparseMultipoles, 0.0);
  for (int32_t k = 0; k < 10; ++k) x[k] = std::cos(0.1 + k);
  qm_sparse_weighted_shell_sums(s2.data(), x.data(), kZSparseMultipoles, d, kNSparseMultipoles);
  EXPECT_NEAR(s2[1], 0.04 * x[1] + 0.05 * (x[2] + x[3] + x[4]), 1e-14);
  EXPECT_NEAR(s2[3], 0.03 * x[9], 1e-14);
  qm_sparse_add_weighted_shell_values(y.data(), w.data(), kZSparseMultipoles, d, kNSparseMultipoles);
  double a = 0, b = 0;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) a += w[i] * s2[i];
  for (int32_t k = 0; k < 10; ++k) b += x[k] * y[k];
  EXPECT_NEAR(a, b, 1e-14);

  // Lower pattern with the diagonal (skipped).
  std::vector<int32_t> cols, starts{0};
  for (int32_t i = 0; i < kNSparseMultipoles; ++i) {
    for (int32_t j = 0; j <= i; ++j) cols.push_back(j);
    starts.push_back(static_cast<int32_t>(cols.size()));
  }
  std::vector<std::vector<double>> W;
  std::vector<double*> wp;
  for (int32_t i = 0; i < kNSparseMultipoles; ++i)
    for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
      const int32_t j = cols[k], ni = i == 0 || i == 3 ? 1 : 4, nj = j == 0 || j == 3 ? 1 : 4;
      W.emplace_back(ni * nj);
      for (int32_t r = 0; r < ni; ++r)
        for (int32_t q = 0; q < nj; ++q) W.back()[r * nj + q] = P.data[i][r * ni + r] * P.data[j][q * nj + q];
    }
  for (auto& v : W) wp.push_back(v.data());
  std::vector<double> g1(3 * kNSparseMultipoles, 0.0), g2(3 * kNSparseMultipoles, 0.0);
  qm_sparse_add_g6_diagonal_gradient(g1.data(), P.ptr.data(), kXyzSparseMultipoles, kZSparseMultipoles, d, cols.data(), starts.data(), kNSparseMultipoles);
  qm_sparse_add_g6_gradient(g2.data(), wp.data(), kXyzSparseMultipoles, kZSparseMultipoles, d, cols.data(), starts.data(), kNSparseMultipoles);
  double scale = 0;
  for (int32_t q = 0; q < 3 * kNSparseMultipoles; ++q) {
    EXPECT_NEAR(g1[q], g2[q], 1e-15 * std::fabs(g2[q])) << q;
    scale = std::max(scale, std::fabs(g1[q]));
  }
  EXPECT_GT(scale, 1e-12);
}

// Far apart, the two-centre pair block of two atoms contracted with their
// one-centre densities is the interaction of their moments.
TEST(QmSparseMultipoles, FarFieldOfThePairBlock) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  const int32_t z[2] = {6, 8};
  for (double r : {12.0, 48.0}) {
    const double xyz[6] = {0.0, 0.0, 0.0, 0.3 * r, -0.5 * r, std::sqrt(1 - 0.34) * r};
    const int32_t one[1] = {0}, pair_starts[3] = {0, 0, 1};
    const int32_t o1[3] = {0, 4, 8};
    std::vector<double> storage(qm_set_pair_blocks_layout(nullptr, o1, nullptr, one, pair_starts, 2) + 1);
    double* blocks[1] = {storage.data()};
    qm_set_pair_blocks_layout(blocks, o1, nullptr, one, pair_starts, 2);
    qm_sparse_build_set1_eri_blocks(blocks, xyz, z, d, one, pair_starts, nullptr, nullptr, 2);
    std::vector<double> dense(256);
    qm_unpack_set1_pair_block(dense.data(), blocks[0], z, d, 1, 0);
    Vectors P({16, 16}, 0.9);
    for (auto& p : P.data)
      for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < a; ++b) p[b * 4 + a] = p[a * 4 + b];
    double e = 0;  // (a_0 b_0 | c_1 d_1) with the carbon pair fast
    for (int32_t k = 0; k < 256; ++k) e += dense[k] * P.data[0][k % 16] * P.data[1][k / 16];
    // The pair blocks of this parameter set carry charges only beyond the
    // cut-off: the monopoles of the moments reproduce them.
    const int32_t t[2] = {0, 0};
    double M0[2] = {0.0, 0.0}, V0[2] = {0.0, 0.0};
    double* mp[2] = {M0, M0 + 1};
    double* vp[2] = {V0, V0 + 1};
    qm_sparse_atom_multipoles(mp, P.ptr.data(), t, z, d, 0, 2);
    EXPECT_NEAR(M0[0], P.data[0][0] + P.data[0][5] + P.data[0][10] + P.data[0][15], 1e-14);
    qm_sparse_multipole_potentials(vp, mp, xyz, t, t, one, pair_starts, 2);
    EXPECT_NEAR(M0[0] * V0[0], e, 1e-13 * std::fabs(e)) << r;
    EXPECT_NEAR(M0[1] * V0[1], e, 1e-13 * std::fabs(e)) << r;
    EXPECT_GT(std::fabs(e), 1e-3);
  }
}

}  // namespace
}  // namespace kelvane
