// Bond geometry, rotations by degree and the two-centre block engine:
// derivatives against central differences over random geometries, rotation
// covariance, and the closed forms of small blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "integrals/angular/frames.h"
#include "qmmodel/bond_frame.h"
#include "qmmodel/radial.h"
#include "qmmodel/twocentre_block.h"

namespace kelvane {
namespace {

// The outputs are prefilled with 9, so an entry that still reads 9 shows which orders leave an
// array untouched: order 0 writes r alone, order 1 adds the gradient and order 2 the Hessian.
TEST(QmBondFrame, DistanceAlongAnAxisAndOrders) {
  const double d[3] = {0.0, 0.0, 2.0};
  double r = 0, dr[3] = {9, 9, 9}, d2r[6] = {9, 9, 9, 9, 9, 9};
  qm_eval_distance(&r, dr, d2r, d, 0);
  EXPECT_EQ(r, 2.0);
  EXPECT_EQ(dr[0], 9.0);
  qm_eval_distance(&r, dr, d2r, d, 1);
  EXPECT_EQ(dr[2], 1.0);
  EXPECT_EQ(d2r[0], 9.0);
  qm_eval_distance(&r, dr, d2r, d, 2);
  // Packed lower triangle (xx, yx, yy, zx, zy, zz) of (1 - u u^T) / r. With u = (0, 0, 1) and r =
  // 2 the two directions across the bond give 1/2, and the one along it gives 0.
  const double want[6] = {0.5, 0, 0.5, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(d2r[i], want[i]);
}

TEST(QmBondFrame, RotationsAccumulateInvertAndWorkInPlace) {
  const double d[3] = {0.3, -1.1, 0.7};
  QmBondRotations rot;
  qm_bond_rotations(&rot, d, 3, 0);
  // R_1 is the frame with rows and columns in the order (z, x, y).
  const int perm[3] = {2, 0, 1};
  // The indices are swapped between the two sides: a row of r1 is a space component, a column is a
  // frame vector. For k = j = 0 this compares r1[0] with frame[8], the z component of the third
  // frame vector.
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(rot.r1[k * 3 + j], rot.frame[perm[j] * 3 + perm[k]], 1e-15);
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> U(-1, 1);
  for (int l = 0; l <= 3; ++l) {
    const int c = 2 * l + 1, n = 4;
    // The buffer twice starts at zero because it is the target of accumulating calls; the other
    // outputs are overwritten.
    std::vector<double> in(c * n), out(c * n), back(c * n), twice(c * n, 0.0), RT(c * c);
    for (double& x : in) x = U(gen);
    const double* R = rot.rotation[l];
    for (int k = 0; k < c; ++k)
      for (int j = 0; j < c; ++j) RT[k * c + j] = R[j * c + k];
    // The last argument chooses between overwriting (0) and adding (1). R is orthogonal, so
    // applying its transpose to the result must give the input back.
    qm_rotate_interleaved_by_l[l](R, in.data(), out.data(), n, 0);
    qm_rotate_interleaved_by_l[l](RT.data(), out.data(), back.data(), n, 0);
    for (int i = 0; i < c * n; ++i) EXPECT_NEAR(back[i], in[i], 1e-14);
    // Two accumulating calls on a zeroed buffer must equal twice one overwriting call, which tests
    // both settings of the flag against each other.
    qm_rotate_planar_by_l[l](in.data(), R, twice.data(), n, 1);
    qm_rotate_planar_by_l[l](in.data(), R, twice.data(), n, 1);
    qm_rotate_planar_by_l[l](in.data(), R, out.data(), n, 0);
    for (int i = 0; i < c * n; ++i) EXPECT_NEAR(twice[i], 2 * out[i], 1e-14);
    // planar in place: vector i is component-major.
    qm_rotate_planar_by_l[l](in.data(), RT.data(), back.data(), n, 0);
    // Input and output are the same buffer here, so the routine has to read a whole vector before
    // it writes any of its components.
    qm_rotate_planar_by_l[l](back.data(), R, back.data(), n, 0);
    for (int i = 0; i < c * n; ++i) EXPECT_NEAR(back[i], in[i], 1e-14);
  }
}

// ------------------------------------------------------------ block engine
int entry_count_twocentre_block(int la, int lb, int mode) {
  // A shell pair (a, b) takes min(a, b) + 1 entries, one per |m|. For la = lb = 1, modes 1 and -1
  // give 1 + 1 + 1 + 2 = 5; mode 0 visits only a <= b and gives 1 + 1 + 2 = 4.
  int n = 0;
  for (int b = 0; b <= lb; ++b)
    for (int a = 0; a <= (mode == 0 ? b : la); ++a) n += std::min(a, b) + 1;
  return n;
}

// Varies the optional parts by index: the fifth value is nonzero only for odd i, and the sixth is
// 1 when i % 3 is 2, so i = 5 has both. Braced initialisers are evaluated left to right, which
// keeps the sequence of draws fixed for a given seed.
std::vector<QmPairFunction> random_entries(std::mt19937& gen, int count, int mean) {
  std::uniform_real_distribution<double> U(0, 1);
  std::vector<QmPairFunction> e(count);
  for (int i = 0; i < count; ++i)
    e[i] = QmPairFunction{0.6 + U(gen), U(gen) - 0.5, 0.3 * (U(gen) - 0.5), 0.1 * U(gen), (i & 1) * U(gen),
                          (i % 3) == 2, mean};
  return e;
}

struct BlockCase {
  // One parameter set of the derivative test. When tables is false the three table pointers are
  // passed as null, and rc = 0 stands for no cut-off.
  int la, lb, mode, layout;
  bool tables;
  double rc;
};

// Orders 1 and 2 equal central differences (h = 1e-4) of orders 0 and 1 with
// respect to X_A, and minus those with respect to X_B.
TEST(QmTwoCentreBlock, DerivativesMatchCentralDifferences) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> U(-1, 1);
  std::vector<BlockCase> cases;
  for (int la = 0; la <= 3; ++la)
    for (int lb = 0; lb <= 3; ++lb) {
      // The parity of la + lb gives the tables to exactly one of the two modes for each shell
      // pair, so both paths are exercised without doubling the number of cases.
      cases.push_back({la, lb, 1, 1, (la + lb) % 2 == 0, 0.0});
      cases.push_back({la, lb, -1, -1, (la + lb) % 2 == 1, 0.0});
    }
  // Mode 0 stores only shell pairs with a <= b and fills the rest by symmetry, hence equal limits
  // on both atoms.
  for (int l = 0; l <= 3; ++l) cases.push_back({l, l, 0, 1, l % 2 == 0, 0.0});
  cases.push_back({3, 2, 1, 1, true, 3.0});   // inside the cut-off switch
  cases.push_back({2, 2, 0, -1, true, 3.0});
  const double h = 1e-4;
  for (const BlockCase& c : cases) {
    const int n = (c.la + 1) * (c.la + 1) * (c.lb + 1) * (c.lb + 1);
    // The mean flag alternates between 1 and 2 with the parity of la, so both ways of combining
    // the table exponents are differentiated.
    auto e = random_entries(gen, entry_count_twocentre_block(c.la, c.lb, c.mode), 1 + (c.la & 1));
    const double col[8] = {1.1, 0.9, 0.8, 1.2, 1.3, 0.7, 0.9, 1.1};
    const double row[8] = {0.7, 1.3, 1.2, 0.8, 1.0, 1.0, 1.4, 0.6};
    const double nb[2] = {0.9, 1.2};
    const double xb[3] = {0.2, -0.1, 0.4};
    double dir[3] = {U(gen), U(gen), U(gen)};
    // With rc = 3 the distance is fixed at 2.55 so that the switching function is active.
    // Otherwise it is drawn between 1.8 and 2.8.
    const double len = c.rc > 0 ? 2.55 : 2.3 + 0.5 * U(gen);
    const double norm = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    double xa[3];
    for (int j = 0; j < 3; ++j) xa[j] = xb[j] + dir[j] / norm * len;
    auto build = [&](double* out, const double* a, const double* b, int order) {
      qm_build_twocentre_block(out, a, b, e.data(), c.tables ? col : nullptr, c.tables ? row : nullptr,
                               c.tables ? nb : nullptr, c.rc, c.la, c.lb, c.mode, c.layout, order);
    };
    // g holds three blocks and H six. p and m hold the value block first and then the three
    // gradient blocks, so the gradient along k starts at n + k * n.
    std::vector<double> g(3 * n), H(6 * n), p(4 * n), m(4 * n);
    build(g.data(), xa, xb, 1);
    build(H.data(), xa, xb, 2);
    for (int j = 0; j < 3; ++j)
      for (int side = 0; side < 2; ++side) {
        double a[3] = {xa[0], xa[1], xa[2]}, b[3] = {xb[0], xb[1], xb[2]};
        double* x = side == 0 ? a : b;
        // The analytic derivatives are taken over X_A. The block depends on the positions only
        // through X_A - X_B, so moving B gives the same numbers with the opposite sign.
        const double sign = side == 0 ? 1.0 : -1.0;
        x[j] += h;
        build(p.data(), a, b, 0);
        build(p.data() + n, a, b, 1);
        // The coordinate already stands at +h, so 2h must come off to reach -h.
        x[j] -= 2 * h;
        build(m.data(), a, b, 0);
        build(m.data() + n, a, b, 1);
        for (int i = 0; i < n; ++i) {
          const double fd = sign * (p[i] - m[i]) / (2 * h);
          // The tolerance is absolute for derivatives up to 1 and relative above, since large
          // elements carry a proportionally larger difference error.
          ASSERT_NEAR(g[j * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd)))
              << "la=" << c.la << " lb=" << c.lb << " mode=" << c.mode << " j=" << j << " i=" << i;
        }
        for (int k = 0; k < 3; ++k) {
          // Index into the packed lower triangle: (j, k) = (2, 0) and (0, 2) both give 3. Each
          // mixed derivative is therefore checked twice, from two different gradient components.
          const int q = j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
          for (int i = 0; i < n; ++i) {
            const double fd = sign * (p[n + k * n + i] - m[n + k * n + i]) / (2 * h);
            ASSERT_NEAR(H[q * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd)))
                << "la=" << c.la << " lb=" << c.lb << " mode=" << c.mode << " j=" << j << " k=" << k;
          }
        }
      }
  }
}

// Transposes a 3 x 3 matrix.
void transpose3(double* t, const double* a) {
  // t and a must be different arrays, because elements are written while others are still to be
  // read.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i * 3 + j] = a[j * 3 + i];
}

// Turning both atoms by Q turns a block T into D_lB(Q) T D_lA(Q)^T, with the
// harmonic rotation matrices of the frame Q^T.
TEST(QmTwoCentreBlock, RotationCovariance) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> U(-1, 1);
  // A random rotation from a random unit quaternion.
  double q[4] = {U(gen), U(gen), U(gen), U(gen)};
  // The matrix below is orthogonal only for a quaternion of length 1.
  const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& x : q) x /= qn;
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  const double Q[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                       2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                       2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
  double QT[9];
  transpose3(QT, Q);
  double D0[1], D1[9], D2[25], D3[49];
  double* D[4] = {D0, D1, D2, D3};
  // The four buffers hold (2l + 1)^2 numbers each, for l = 0 to 3, which is enough because only
  // the matrices themselves are requested, not their derivatives.
  ang_rotation_matrices(D, QT, 3, 0);
  for (int mode : {1, 0, -1}) {
    // Mode 0 needs equal limits; the other modes use 3 and 2, so that swapping rows and columns by
    // mistake would show.
    const int la = 3, lb = mode == 0 ? 3 : 2;
    const int na = (la + 1) * (la + 1), nbf = (lb + 1) * (lb + 1);
    auto e = random_entries(gen, entry_count_twocentre_block(la, lb, mode), 0);
    const double xa[3] = {0.4, 1.2, -0.3}, xb[3] = {-0.5, 0.1, 0.6};
    double ya[3], yb[3];
    for (int i = 0; i < 3; ++i) {
      ya[i] = Q[i * 3] * xa[0] + Q[i * 3 + 1] * xa[1] + Q[i * 3 + 2] * xa[2];
      yb[i] = Q[i * 3] * xb[0] + Q[i * 3 + 1] * xb[1] + Q[i * 3 + 2] * xb[2];
    }
    std::vector<double> T(na * nbf), T2(na * nbf), want(na * nbf, 0.0);
    qm_build_twocentre_block(T.data(), xa, xb, e.data(), nullptr, nullptr, nullptr, 0.0, la, lb, mode, 1, 0);
    qm_build_twocentre_block(T2.data(), ya, yb, e.data(), nullptr, nullptr, nullptr, 0.0, la, lb, mode, 1, 0);
    // want = blockdiag(D_lB) T blockdiag(D_lA)^T
    for (int sb = 0; sb <= lb; ++sb)
      for (int sa = 0; sa <= la; ++sa) {
        const int cb = 2 * sb + 1, ca = 2 * sa + 1;
        for (int r = 0; r < cb; ++r)
          for (int c = 0; c < ca; ++c) {
            double s = 0;
            for (int i = 0; i < cb; ++i)
              for (int j = 0; j < ca; ++j)
                s += D[sb][r * cb + i] * T[(sb * sb + i) * na + sa * sa + j] * D[sa][c * ca + j];
            want[(sb * sb + r) * na + sa * sa + c] = s;
          }
      }
    for (int i = 0; i < na * nbf; ++i) EXPECT_NEAR(T2[i], want[i], 1e-12) << "mode " << mode << " i=" << i;
  }
}

TEST(QmTwoCentreBlock, SmallBlocksAndSigns) {
  const QmPairFunction e{0.8, 0.9, 0.1, 0.02, 0.0, 0, 0};
  double f0;
  {
    double dummy1, dummy2;
    (void)dummy1;
    (void)dummy2;
  }
  const double xb[3] = {0, 0, 0};
  // la = lb = 0: the 1 x 1 block f0(r), whatever the direction.
  double s1[1], s2[1];
  const double a1[3] = {0, 0, 1.7}, a2[3] = {1.0, -1.2, 0.5};
  qm_build_twocentre_block(s1, a1, xb, &e, nullptr, nullptr, nullptr, 0.0, 0, 0, 1, 1, 0);
  const double r2 = std::sqrt(1.0 + 1.44 + 0.25);
  qm_build_twocentre_block(s2, a2, xb, &e, nullptr, nullptr, nullptr, 0.0, 0, 0, 1, 1, 0);
  // The sum of c_k L_k(2 z r) exp(-z r) with L = 1, 3 - x, 6 - 4x + x^2/2, sorted by powers of r.
  // For z = 0.8 and c = (0.9, 0.1, 0.02) this gives P1 = 1.32, P2 = -0.288 and P3 = 0.0256, so
  // f0(1.7) is about 0.232.
  const double P1 = 0.9 + 0.3 + 0.12, P2 = -0.8 * (0.2 + 0.16), P3 = 2 * 0.02 * 0.64;
  auto pf = [&](double r) { return (P1 + P2 * r + P3 * r * r) * std::exp(-0.8 * r); };
  f0 = pf(1.7);
  EXPECT_NEAR(s1[0], f0, 1e-14);
  EXPECT_NEAR(s2[0], pf(r2), 1e-14);
  // la = 1, lb = 0 along +z: the p_z column is -f0; reversing d flips it.
  const QmPairFunction e2[2] = {e, e};
  // One row of four columns: the s function, then the p shell with its z component first. Index 1
  // is therefore p_z, and 2 and 3 are the components across the bond.
  double b[4], c[4];
  qm_build_twocentre_block(b, a1, xb, e2, nullptr, nullptr, nullptr, 0.0, 1, 0, 1, 1, 0);
  EXPECT_NEAR(b[1], -f0, 1e-14);
  EXPECT_NEAR(b[2], 0.0, 1e-15);
  EXPECT_NEAR(b[3], 0.0, 1e-15);
  qm_build_twocentre_block(c, xb, a1, e2, nullptr, nullptr, nullptr, 0.0, 1, 0, 1, 1, 0);
  EXPECT_NEAR(c[1], f0, 1e-14);
  // Beyond the cut-off every block is zero, derivatives included.
  double z[6 * 16];
  for (int order = 0; order <= 2; ++order) {
    // Filling with ones first proves that the zeros are written by the call and not left over. The
    // distance is sqrt(2.69), about 1.64, which lies beyond the cut-off of 1.5.
    std::fill(z, z + 96, 1.0);
    const QmPairFunction e4[4] = {e, e, e, e};
    qm_build_twocentre_block(z, a2, xb, e4, nullptr, nullptr, nullptr, 1.5, 1, 1, 1, 1, order);
    for (int i = 0; i < (order == 0 ? 1 : order == 1 ? 3 : 6) * 16; ++i) EXPECT_EQ(z[i], 0.0);
  }
  // Mean flags: exponents 1 and 4 give scale 2 (geometric) or 1.6 (harmonic).
  for (int mean : {2, 1}) {
    QmPairFunction m = e;
    m.mean = mean;
    QmPairFunction plain = e;
    // The scaled exponent is 0.8 * 2 = 1.6 for the geometric mean and 0.8 * 1.6 = 1.28 for the
    // harmonic one, 2 * 1 * 4 / (1 + 4) = 1.6 being the scale.
    plain.z = e.z * (mean == 2 ? 2.0 : 1.6);
    // The first number of each table scales the exponent and the second multiplies the function,
    // which is where the factor 1.5 * 2.0 = 3 in the check comes from.
    const double col[2] = {1.0, 1.5}, row[2] = {4.0, 2.0};
    double v, want;
    qm_build_twocentre_block(&v, a2, xb, &m, col, row, nullptr, 0.0, 0, 0, 1, 1, 0);
    qm_build_twocentre_block(&want, a2, xb, &plain, nullptr, nullptr, nullptr, 0.0, 0, 0, 1, 1, 0);
    EXPECT_NEAR(v, 3.0 * want, 1e-14) << mean;
  }
}

TEST(QmTwoCentreBlock, ModeZeroIsSymmetricAndDiagonalBlocksIgnoreTheAzimuth) {
  std::mt19937 gen(2);
  auto e = random_entries(gen, entry_count_twocentre_block(3, 3, 0), 0);
  const double xa[3] = {0.3, 0.2, -0.9}, xb[3] = {1.1, -0.4, 0.2};
  double T[256];
  qm_build_twocentre_block(T, xa, xb, e.data(), nullptr, nullptr, nullptr, 0.0, 3, 3, 0, 1, 0);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) EXPECT_NEAR(T[i * 16 + j], T[j * 16 + i], 1e-15);
  // A mode-1 block (diagonal in |m|, equal partners) built with the frame
  // turned about the bond equals the engine's block.
  auto e1 = random_entries(gen, entry_count_twocentre_block(2, 3, 1), 0);
  double B[9 * 16];
  qm_build_twocentre_block(B, xa, xb, e1.data(), nullptr, nullptr, nullptr, 0.0, 2, 3, 1, 1, 0);
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  QmBondRotations rot;
  qm_bond_rotations(&rot, d, 3, 0);
  double F[9];
  const double ph = 0.7, cs = std::cos(ph), sn = std::sin(ph);
  // Turns the two vectors across the bond by 0.7 rad and keeps the third, which lies along the
  // bond. That choice of azimuth is arbitrary, so the block must not depend on it.
  for (int k = 0; k < 3; ++k) {
    F[k] = cs * rot.frame[k] + sn * rot.frame[3 + k];
    F[3 + k] = -sn * rot.frame[k] + cs * rot.frame[3 + k];
    F[6 + k] = rot.frame[6 + k];
  }
  double R0[1], R1[9], R2[25], R3[49];
  double* R[4] = {R0, R1, R2, R3};
  ang_rotation_matrices(R, F, 3, 0);
  const QmPairFunction* p = e1.data();
  double r = 0;
  qm_eval_distance(&r, nullptr, nullptr, d, 0);
  for (int lb = 0; lb <= 3; ++lb)
    for (int la = 0; la <= 2; ++la) {
      const int K = std::min(la, lb) + 1, ca = 2 * la + 1, cb = 2 * lb + 1;
      // Diagonal in the order m = 0, then the two partners of each |m| at 2k - 1 and 2k. The
      // partners have to be equal; otherwise the result would change with the azimuth.
      double diag[7] = {0};
      for (int k = 0; k < K; ++k) {
        double f;
        qm_eval_radial_pair_function(&f, nullptr, nullptr, p + k, 1.0, 1.0, r, 0.0);
        // The sign is (-1)^(la - k): for la = 1 it is minus at k = 0 and plus at k = 1. This is
        // the same sign that makes the p_z column negative along +z.
        const double v = ((la - k) & 1) ? -f : f;
        if (k == 0) diag[0] = v;
        else diag[2 * k - 1] = diag[2 * k] = v;
      }
      // Entries are consumed with lb in the outer loop and la in the inner one. The order must
      // match the engine's, or each pair would read another pair's functions.
      p += K;
      for (int i = 0; i < cb; ++i)
        for (int j = 0; j < ca; ++j) {
          double s = 0;
          // min(ca, cb) equals 2K - 1, so the sum covers exactly the part of diag that was filled.
          for (int m = 0; m < std::min(ca, cb); ++m) s += R[lb][i * cb + m] * diag[m] * R[la][j * ca + m];
          EXPECT_NEAR(B[(lb * lb + i) * 9 + la * la + j], s, 1e-13);
        }
    }
}

TEST(QmTwoCentreBlock, OneCentreFills) {
  const double v[3] = {1.5, -2.0, 3.0};
  double out[36];
  // The limits 1 and 2 give nine rows of four columns. There is one value per shell, so 1.5
  // appears once and -2 three times on the diagonal; rows 4 to 8 have no matching column and stay
  // zero.
  qm_fill_onecentre_diagonal_block(out, v, 1, 2);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 4; ++c) {
      const double want = r == c ? (r == 0 ? 1.5 : -2.0) : 0.0;
      EXPECT_EQ(out[r * 4 + c], want);
    }
  double ex[9];
  // Repeats the value of shell l 2l + 1 times, giving 1 + 3 + 5 = 9 numbers for a limit of 2.
  qm_expand_shell_values(ex, v, 2);
  const double want[9] = {1.5, -2, -2, -2, 3, 3, 3, 3, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ex[i], want[i]);
}

TEST(QmTwoCentreBlock, SelfCheckPrintsItsLines) {
  std::mt19937 gen(1);
  auto e = random_entries(gen, entry_count_twocentre_block(1, 1, 1), 0);
  const double xa[3] = {0.1, 0.2, 1.3}, xb[3] = {0, 0, 0};
  // Capturing has to start before the call and end before the checks. Only the presence of the
  // labels is tested here; the printed numbers are not.
  testing::internal::CaptureStdout();
  qm_test_twocentre_block_derivatives(xa, xb, e.data(), 0.0, 1, 1, 1);
  const std::string s = testing::internal::GetCapturedStdout();
  EXPECT_NE(s.find("Hx: max="), std::string::npos);
  EXPECT_NE(s.find("Hzy: max="), std::string::npos);
  EXPECT_NE(s.find("diff:"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
