// The MM0 variants through mm0_evaluate: the harmonic bonded model against
// its terms built one by one, the charge model against a Lagrange solve, the
// pair model's bond orders, the derivative checks and the parameter
// derivatives, and the stops on singular or undefined models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "mm/hessian_kernels.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_kernels.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

struct StoppedMm0Models : std::runtime_error {
  StoppedMm0Models() : std::runtime_error("stop") {}
};
// Installed as the fatal-stop hook, it lets a test catch the stop as an exception and then inspect
// the printed message.
[[noreturn]] void throw_stop_mm0_models() { throw StoppedMm0Models(); }

// Atom-row columns.
enum ColMm0Models { kE = 0, kCqMm0Models = 2, kQ0Mm0Models = 4, kUqMm0Models = 5, kVqMm0Models = 6, kV3qMm0Models = 7, kV4qMm0Models = 8, kA0 = 10, kA1Mm0Models = 11, kA2 = 12,
           kH11Mm0Models = 14, kH22 = 15, kH33 = 16, kRa = 22, kR0Mm0Models = 23 };

// Three types typed by element: H, C, O.
std::unique_ptr<Mm0Data> make_model_mm0_models(int32_t eq) {
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = std::tmpfile();
  // Types are numbered in the order of the lines: 0 is H, 1 is C, 2 is O. The tests index the
  // parameter tables by these numbers, so the order must not change.
  std::fputs("$mm0data\ntype\n H = @1\n C = @6\n O = @8\n$end\n", f);
  // The stream is handed over standing at its end, without a rewind; finding the group is left to
  // the reader.
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  // Set after reading, this selects the model variant. The numerical parameters are not in the
  // text; each test writes them straight into the tables.
  d->eq = eq;
  return d;
}

struct Structure {
  std::vector<double> x;
  std::vector<int32_t> z;
  int32_t n() const { return static_cast<int32_t>(z.size()); }
};

// The same seed gives the same structure on every run, so tolerances can be tight. Elements repeat
// as H, C, O along the chain.
Structure random_structure(int32_t n, uint32_t seed, double spacing = 1.6) {
  Structure s;
  uint32_t state = seed;
  auto next = [&]() {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Dropping the low 8
    // bits leaves 24, and the division by 2^24 maps them to [0, 1).
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  const int32_t elements[3] = {1, 6, 8};
  for (int32_t i = 0; i < n; ++i) {
    s.z.push_back(elements[i % 3]);
    // A loose chain with random offsets keeps atoms apart.
    s.x.push_back(spacing * i + 0.6 * (next() - 0.5));
    // Each offset along the chain is at most 0.3 either way, so neighbours stay at least spacing -
    // 0.6 apart in x: 1.0 at the default. Odd atoms are also shifted by 0.9 in y, which keeps the
    // chain from being straight.
    s.x.push_back(1.4 * (next() - 0.5) + (i % 2) * 0.9);
    s.x.push_back(1.4 * (next() - 0.5));
  }
  return s;
}

struct Outputs {
  double energy = 0.0, dipole[3] = {}, polar[6] = {};
  std::vector<double> gradient, dipole_x, hessian, pair_values;
};

Outputs evaluate_mm0_models(const Structure& s, const Mm0Data* d, const double* field = nullptr, int32_t charge = 0,
                 bool hessian = true) {
  Outputs o;
  const int64_t n3 = 3 * s.n();
  // The arrays start at 1.0, or -1.0 for the pair values, so a test that expects zeros proves that
  // the model wrote them.
  o.gradient.assign(n3, 1.0);
  o.dipole_x.assign(3 * n3, 1.0);
  o.hessian.assign(n3 * (n3 + 1) / 2, 1.0);
  // The extra element keeps the array non-empty for a single atom, which has no pairs.
  o.pair_values.assign(s.n() * (s.n() - 1) / 2 + 1, -1.0);
  // Without the Hessian a null pointer is passed, and o.hessian keeps its initial ones; callers
  // must not read it then.
  mm0_evaluate(&o.energy, o.dipole, o.gradient.data(), o.polar, o.dipole_x.data(),
               hessian ? o.hessian.data() : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               o.pair_values.data(), field, s.x.data(), s.z.data(), nullptr, nullptr, nullptr, d, charge, 0, s.n(), 0,
               0);
  return o;
}

double packed_mm0_models(const std::vector<double>& H, int64_t p, int64_t q) {
  // The packed array holds the lower triangle by rows, so indices in the other order are swapped:
  // (1, 4) is read at 4*5/2 + 1 = 11.
  return p >= q ? H[p * (p + 1) / 2 + q] : H[q * (q + 1) / 2 + p];
}

// ------------------------------------------------------------ harmonic model
void harmonic_parameters(Mm0Data* d) {
  // Every type gets different numbers, so a term built with the wrong atom's parameters changes
  // the result.
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[kCqMm0Models] = 0.9 + 0.1 * t;
    r[kA0] = 1.0 + 0.2 * t;
    r[kA1Mm0Models] = 0.8 + 0.1 * t;
    r[kA2] = 0.7 + 0.15 * t;
    r[kH11Mm0Models] = 0.5 + 0.1 * t;
    r[kH22] = 0.4 + 0.05 * t;
    r[kH33] = 0.3 + 0.1 * t;
    r[kRa] = 2.0 + 0.3 * t;
    r[kR0Mm0Models] = 2.5 + 0.2 * t;
  }
}

TEST(Mm0HarmonicModel, TwoAtomsGiveOneBondTerm) {
  auto d = make_model_mm0_models(kMm0HarmonicModel);
  d->atom[0][kRa] = 1.4;
  d->atom[0][kA0] = 1.0;
  d->atom[0][kCqMm0Models] = 1.0;
  // The bond cut-off is the mean of the radii plus this shift: 1.4 - 2.0 = -0.6. A cut-off that is
  // not positive is no cut-off, which is why the bond below counts although it is longer than 1.4.
  d->r0[0] = -2.0;
  Structure s{{0.1, 0.2, -0.3, 0.9, 1.5, 0.4}, {1, 1}};
  const Outputs o = evaluate_mm0_models(s, d.get());
  double dd[3], r2 = 0.0;
  for (int c = 0; c < 3; ++c) dd[c] = s.x[c] - s.x[3 + c], r2 += dd[c] * dd[c];
  // The atoms are sqrt(2.82) = 1.679 apart, so the weight is exp(1.4 - 1.679), about 0.756.
  const double w = std::exp(1.4 - std::sqrt(r2));
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q <= p; ++q) {
      // A single stretch gives w d d^T on both diagonal blocks and its negative on the mixed
      // block, so it resists motion along the bond only.
      EXPECT_NEAR(packed_mm0_models(o.hessian, p, q), w * dd[p] * dd[q], 1e-14);
      EXPECT_NEAR(packed_mm0_models(o.hessian, 3 + p, 3 + q), w * dd[p] * dd[q], 1e-14);
    }
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(packed_mm0_models(o.hessian, 3 + p, q), -w * dd[p] * dd[q], 1e-14);
  // This model supplies only second derivatives; energy, gradient and dipole derivatives must be
  // exactly zero.
  EXPECT_EQ(o.energy, 0.0);
  for (double g : o.gradient) EXPECT_EQ(g, 0.0);
  for (double g : o.dipole_x) EXPECT_EQ(g, 0.0);
  // A cut-off at 1.4 bohr: beyond it the block vanishes.
  d->r0[0] = 0.0;
  // The distance 1.5 is just beyond the cut-off 1.4 + 0.0, so every element must vanish exactly.
  Structure far{{0.0, 0.0, 0.0, 0.0, 0.0, 1.5}, {1, 1}};
  const Outputs f = evaluate_mm0_models(far, d.get());
  for (double h : f.hessian) EXPECT_EQ(h, 0.0);
}

TEST(Mm0HarmonicModel, FourAtomsGiveTwelveTorsionsAndFourOutOfPlaneTerms) {
  auto d = make_model_mm0_models(kMm0HarmonicModel);
  harmonic_parameters(d.get());
  for (int t = 0; t < 3; ++t) d->atom[t][kCqMm0Models] = d->atom[t][kH11Mm0Models] = 0.0;  // out-of-plane and torsions only
  d->r0[2] = 3.0;
  const Structure s{{0.0, 0.0, 0.0, 2.2, 0.3, 0.1, -0.6, 2.0, 0.4, 0.3, -0.5, 2.1}, {6, 1, 8, 1}};
  const Outputs o = evaluate_mm0_models(s, d.get());
  // The same terms, enumerated independently.
  std::vector<double> H(o.hessian.size(), 0.0);
  // Translates an atom of this structure to its type row: atom 0 is C, atom 2 is O, and atoms 1
  // and 3 are H.
  auto col = [&](int a, int c) { return d->atom[a == 0 ? 1 : (a == 2 ? 2 : 0)][c]; };
  // Exponents combine as a harmonic mean: 0.7 for H and 0.85 for C give 2*0.595/1.55 = 0.768.
  auto alpha = [&](int p, int q) { return 2 * col(p, kA2) * col(q, kA2) / (col(p, kA2) + col(q, kA2)); };
  // The reference distance is the mean radius less a correction for unequal radii. For H and C,
  // 2.0 and 2.3, it is 2.15 - 0.09/17.2 = 2.145; for equal radii the correction vanishes.
  auto ref = [&](int p, int q) {
    const double a = col(p, kRa), b = col(q, kRa);
    return (a + b) / 2 - (a - b) * (a - b) / (4 * (a + b));
  };
  // The column is an argument because out-of-plane terms take their cut-off from the kRa column
  // and torsions from kR0Mm0Models. The shift r0[2] = 3.0 is common to both.
  auto cut = [&](int p, int q, int c) { return (col(p, c) + col(q, c)) / 2 + d->r0[2]; };
  const double* X = s.x.data();
  double b[10][9];
  // Maps the ten blocks of a four-atom term to the atoms listed. The list must have the order in
  // which the positions went to the builder. Rows belong to the later position i, and the adder
  // takes the row atom second, hence atoms[j] before atoms[i].
  auto add = [&](const int* atoms, double f) {
    const double* blocks[10];
    for (int k = 0; k < 10; ++k) blocks[k] = b[k];
    int k = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j <= i; ++j, ++k) {
        if (i == j) mm0_hess_add_sym_block_scaled(H.data(), blocks[k], f, atoms[i], atoms[i]);
        else mm0_hess_add_block_scaled(H.data(), blocks[k], f, atoms[j], atoms[i]);
      }
  };
  int oop = 0, torsions = 0;
  for (int c = 0; c < 4; ++c) {
    int o3[3], m = 0;
    for (int a = 0; a < 4; ++a)
      if (a != c) o3[m++] = a;
    // The builder receives the exponents but no reference distances, so these enter through the
    // factors exp(alpha * ref) here. The centre's strength counts three times, once for each of
    // its bonds, and each outer atom's once.
    double f = std::pow(col(c, kH22), 3);
    for (int k = 0; k < 3; ++k) f *= col(o3[k], kH22) * std::exp(alpha(o3[k], c) * ref(o3[k], c));
    mm0_build_hess_oop_blocks(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], X + 3 * o3[0],
                              X + 3 * o3[1], X + 3 * o3[2], X + 3 * c, alpha(o3[0], c), alpha(o3[1], c),
                              alpha(o3[2], c), cut(o3[0], c, kRa), cut(o3[1], c, kRa), cut(o3[2], c, kRa));
    const int atoms[4] = {o3[0], o3[1], o3[2], c};
    add(atoms, f);
    ++oop;
  }
  // The axis is taken once, with C < B, which gives 6 axes for 4 atoms. The two remaining atoms
  // can be attached in 2 ways, so there are 12 torsions.
  for (int B = 0; B < 4; ++B)
    for (int C = 0; C < B; ++C)
      for (int t = 0; t < 4; ++t)
        for (int j = 0; j < 4; ++j) {
          if (t == B || t == C || j == B || j == C || j == t) continue;
          // An axis atom takes part in two of the three bonds of the chain and so its strength is
          // squared; an end atom takes part in one.
          const double f = col(j, kH33) * col(t, kH33) * std::pow(col(C, kH33) * col(B, kH33), 2) *
                           std::exp(alpha(j, C) * ref(j, C) + alpha(t, B) * ref(t, B) + alpha(C, B) * ref(C, B));
          // The positions go in as j, t, C, B, meaning the chain j-C-B-t: both ends first, then
          // the axis. The exponents and cut-offs follow the same order of bonds.
          mm0_build_hess_torsion_blocks(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], X + 3 * j,
                                        X + 3 * t, X + 3 * C, X + 3 * B, alpha(j, C), alpha(t, B), alpha(C, B),
                                        cut(j, C, kR0Mm0Models), cut(t, B, kR0Mm0Models), cut(C, B, kR0Mm0Models));
          const int atoms[4] = {j, t, C, B};
          add(atoms, f);
          ++torsions;
        }
  EXPECT_EQ(oop, 4);
  EXPECT_EQ(torsions, 12);
  double scale = 0.0;
  for (double h : H) scale = std::max(scale, std::fabs(h));
  // Without this check the comparison would also pass if both Hessians were zero.
  ASSERT_GT(scale, 1e-6);
  for (size_t k = 0; k < H.size(); ++k) EXPECT_NEAR(o.hessian[k], H[k], 1e-13 * scale);
}

TEST(Mm0HarmonicModel, RigidMotionsAreFree) {
  auto d = make_model_mm0_models(kMm0HarmonicModel);
  harmonic_parameters(d.get());
  d->r0[0] = d->r0[1] = d->r0[2] = 1.0;
  const Structure s = random_structure(6, 7);
  const Outputs o = evaluate_mm0_models(s, d.get());
  const int n3 = 3 * s.n();
  double scale = 0.0;
  for (double h : o.hessian) scale = std::max(scale, std::fabs(h));
  // Rows of atom blocks sum to zero.
  for (int p = 0; p < n3; ++p)
    for (int c = 0; c < 3; ++c) {
      double sum = 0.0;
      for (int a = 0; a < s.n(); ++a) sum += packed_mm0_models(o.hessian, p, 3 * a + c);
      EXPECT_NEAR(sum, 0.0, 1e-12 * scale);
    }
  // The eigenvalue count covers rotations as well, which the row sums above do not test.
  std::vector<double> A = o.hessian, V(n3 * n3), e(n3);
  la_jacobi_eigen(A.data(), V.data(), e.data(), n3, 0);
  int zeros = 0;
  for (double v : e) zeros += std::fabs(v) < 1e-10 * scale;
  // Three translations and three rotations. Exactly six also means that each of the 12 internal
  // motions of the 6 atoms has a curvature other than zero.
  EXPECT_EQ(zeros, 6);
  // Without a Hessian: zeros, nothing looked up.
  const Outputs g = evaluate_mm0_models(s, d.get(), nullptr, 0, false);
  for (double v : g.gradient) EXPECT_EQ(v, 0.0);
}

// -------------------------------------------------------------- charge model
void charge_parameters(Mm0Data* d) {
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[kE] = -0.5 - t;
    r[kUqMm0Models] = 0.1 * (t - 1) + 0.05;
    r[kVqMm0Models] = 0.9 + 0.3 * t;
    r[kA0] = 1.2 + 0.4 * t;
    // A zero here leaves the charge clouds without a cut-off, in line with the 0.0 that
    // lagrange_charges passes to the kernel.
    r[kR0Mm0Models] = 0.0;
  }
  d->nv = 2;
}

// Charges from the bordered system [J 1; 1^T 0] [q; m] = [-u; Q].
std::vector<double> lagrange_charges(const Structure& s, const Mm0Data* d, const double* F, int32_t Q) {
  // One unknown is added to the n charges: the multiplier m that enforces the total charge. The
  // rows state u_i + F.r_i + sum_j J_ij q_j + m = 0 for each atom, and the last row states that
  // the charges sum to Q.
  const int n = s.n(), m = n + 1;
  std::vector<double> A(m * m, 0.0), b(m, 0.0);
  for (int i = 0; i < n; ++i) {
    const double* ri = d->atom[s.z[i] == 1 ? 0 : (s.z[i] == 6 ? 1 : 2)];
    for (int j = 0; j < n; ++j) {
      const double* rj = d->atom[s.z[j] == 1 ? 0 : (s.z[j] == 6 ? 1 : 2)];
      // The diagonal is the atom's own hardness. Off the diagonal stands the shielded Coulomb
      // potential, whose exponent is the harmonic mean of the two atomic exponents.
      double e = ri[kVqMm0Models];
      if (i != j) {
        const double a = 2 * ri[kA0] * rj[kA0] / (ri[kA0] + rj[kA0]);
        mm0_kernel_shielded_coulomb(&e, nullptr, nullptr, &s.x[3 * j], &s.x[3 * i], a, 0.0, d->nv, 1);
      }
      A[i * m + j] = e;
    }
    A[i * m + n] = A[n * m + i] = 1.0;
    b[i] = -ri[kUqMm0Models] - (F ? F[0] * s.x[3 * i] + F[1] * s.x[3 * i + 1] + F[2] * s.x[3 * i + 2] : 0.0);
  }
  b[n] = Q;
  for (int k = 0; k < m; ++k) {  // Gaussian elimination with partial pivoting
    // Pivoting is required: the last diagonal element of the bordered matrix is zero, and the
    // matrix is not positive definite.
    int p = k;
    for (int i = k + 1; i < m; ++i)
      if (std::fabs(A[i * m + k]) > std::fabs(A[p * m + k])) p = i;
    for (int j = 0; j < m; ++j) std::swap(A[k * m + j], A[p * m + j]);
    std::swap(b[k], b[p]);
    for (int i = k + 1; i < m; ++i) {
      // The factor is saved before the row is updated, since the update overwrites A[i * m + k]
      // first.
      const double f = A[i * m + k] / A[k * m + k];
      for (int j = k; j < m; ++j) A[i * m + j] -= f * A[k * m + j];
      b[i] -= f * b[k];
    }
  }
  for (int k = m - 1; k >= 0; --k) {
    for (int j = k + 1; j < m; ++j) b[k] -= A[k * m + j] * b[j];
    b[k] /= A[k * m + k];
  }
  // Drops the multiplier; only the charges are returned.
  b.resize(n);
  return b;
}

TEST(Mm0ChargeModel, OneAtom) {
  auto d = make_model_mm0_models(kMm0ChargeModel);
  charge_parameters(d.get());
  const Structure s{{0.3, 0.1, -0.2}, {6}};
  for (int Q : {-1, 0, 2}) {
    const Outputs o = evaluate_mm0_models(s, d.get(), nullptr, Q);
    const double* r = d->atom[1];
    // A lone atom must carry the whole charge Q. For C the parameters are e = -1.5, u = 0.05 and v
    // = 1.2, so Q = 2 gives -1.5 + 0.1 + 2.4 = 1.0 and Q = -1 gives -0.95.
    EXPECT_NEAR(o.energy, r[kE] + r[kUqMm0Models] * Q + r[kVqMm0Models] * Q * Q / 2, 1e-13);
    EXPECT_NEAR(o.dipole[0], 0.3 * Q, 1e-13);
  }
}

TEST(Mm0ChargeModel, AgreesWithALagrangeSolveInAField) {
  auto d = make_model_mm0_models(kMm0ChargeModel);
  charge_parameters(d.get());
  const double F[3] = {0.01, -0.02, 0.015};
  for (int n = 2; n <= 6; ++n) {
    const Structure s = random_structure(n, 11 + n);
    const int Q = n % 2 == 0 ? 0 : 1;
    const std::vector<double> q = lagrange_charges(s, d.get(), F, Q);
    const Outputs o = evaluate_mm0_models(s, d.get(), F, Q);
    double sum = 0.0, mu[3] = {};
    for (int i = 0; i < n; ++i) {
      sum += q[i];
      for (int c = 0; c < 3; ++c) mu[c] += q[i] * s.x[3 * i + c];
    }
    EXPECT_NEAR(sum, Q, 1e-12);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(o.dipole[c], mu[c], 1e-10) << n;
    // Dipole = central difference of E in F.
    for (int c = 0; c < 3; ++c) {
      double Fp[3] = {F[0], F[1], F[2]}, Fm[3] = {F[0], F[1], F[2]};
      Fp[c] += 1e-4;
      Fm[c] -= 1e-4;
      const double ep = evaluate_mm0_models(s, d.get(), Fp, Q).energy, em = evaluate_mm0_models(s, d.get(), Fm, Q).energy;
      // The field enters the energy as +F.r q, so the dipole is the derivative with a plus sign.
      // The energy is quadratic in the field, which makes the central difference exact apart from
      // rounding.
      EXPECT_NEAR(o.dipole[c], (ep - em) / 2e-4, 1e-8);
    }
    // The charge model reports no coordinate gradient: it must come back as exact zeros although
    // the energy does depend on the positions.
    for (double g : o.gradient) EXPECT_EQ(g, 0.0);
  }
  // A null field and a zero field agree.
  const Structure s = random_structure(4, 3);
  const double zero[3] = {};
  EXPECT_EQ(evaluate_mm0_models(s, d.get(), nullptr).energy, evaluate_mm0_models(s, d.get(), zero).energy);
}

TEST(Mm0ChargeModel, SingularMatrixStopsWithAMessage) {
  auto d = make_model_mm0_models(kMm0ChargeModel);
  charge_parameters(d.get());
  for (int t = 0; t < 3; ++t) d->atom[t][kVqMm0Models] = 0.0, d->atom[t][kA0] = 0.0;  // J = 0
  run_fatal_stop_hook = throw_stop_mm0_models;
  const Structure s = random_structure(3, 5);
  testing::internal::CaptureStdout();
  EXPECT_THROW(evaluate_mm0_models(s, d.get()), StoppedMm0Models);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("singular (smallest eigenvalue"), std::string::npos) << out;
  run_fatal_stop_hook = nullptr;
}

TEST(Mm0ChargeTerms, AnharmonicForms) {
  double a[3], p[3], m[3];
  // At zero charge the value and both derivatives must vanish exactly, so the term leaves neutral
  // atoms alone.
  mm0_charge_anharmonic_exp(a, 0.0, 0.8, 0.3, 2);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(a[1], 0.0);
  EXPECT_EQ(a[2], 0.0);
  mm0_charge_anharmonic_exp(a, 1e-2, 0.8, 6 * 0.05, 0);
  // For small charges the term behaves as V q^3/6: 0.3 * 1e-6 / 6 = 5e-8.
  EXPECT_NEAR(a[0], 0.05e-6, 1e-9);
  for (double q : {-0.7, 0.3, 1.1}) {
    mm0_charge_anharmonic_exp(a, q, 0.8, 0.3, 2);
    // The last argument is the highest derivative wanted. First derivatives are checked against
    // values, second ones against first derivatives.
    mm0_charge_anharmonic_exp(p, q + 1e-4, 0.8, 0.3, 1);
    mm0_charge_anharmonic_exp(m, q - 1e-4, 0.8, 0.3, 1);
    EXPECT_NEAR(a[1], (p[0] - m[0]) / 2e-4, 1e-8);
    EXPECT_NEAR(a[2], (p[1] - m[1]) / 2e-4, 1e-8);
    mm0_charge_anharmonic_gauss(&a[0], &a[1], &a[2], q, 0.4, 0.1, -0.05);
    mm0_charge_anharmonic_gauss(&p[0], &p[1], nullptr, q + 1e-4, 0.4, 0.1, -0.05);
    mm0_charge_anharmonic_gauss(&m[0], &m[1], nullptr, q - 1e-4, 0.4, 0.1, -0.05);
    EXPECT_NEAR(a[1], (p[0] - m[0]) / 2e-4, 1e-8);
    EXPECT_NEAR(a[2], (p[1] - m[1]) / 2e-4, 1e-8);
  }
  // A cubic term without a hardness is undefined: the run stops naming the type.
  auto d = make_model_mm0_models(0);
  d->atom[1][kV3qMm0Models] = 0.2;
  const int32_t types[2] = {0, 1};
  run_fatal_stop_hook = throw_stop_mm0_models;
  testing::internal::CaptureStdout();
  EXPECT_THROW(mm0_check_charge_parameters(types, d.get(), 2), StoppedMm0Models);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("type 'C'"), std::string::npos) << out;
  run_fatal_stop_hook = nullptr;
  double e = 0.0;
  d->atom[1][kV3qMm0Models] = 0.0;
  d->atom[1][kE] = 2.0, d->atom[1][kQ0Mm0Models] = 0.5, d->atom[1][kUqMm0Models] = 0.3, d->atom[1][kVqMm0Models] = 0.8;
  // Passing types + 1 with a count of 1 handles the C atom alone. The result is added to e, which
  // must therefore start at zero.
  mm0_add_atom_reference_energies(&e, types + 1, d.get(), 1);
  // The charge energy at the reference charge is subtracted, so that the tabulated energy holds
  // there: 2.0 - 0.15 - 0.1 = 1.75.
  EXPECT_NEAR(e, 2.0 - 0.3 * 0.5 - 0.8 * 0.25 / 2, 1e-15);
}

TEST(Mm0ChargeTerms, CoulombMatrixDerivativesAndExclusions) {
  auto d = make_model_mm0_models(0);
  charge_parameters(d.get());
  // A positive cut-off brings the switch of the charge clouds into the derivatives;
  // charge_parameters had left it out.
  for (int t = 0; t < 3; ++t) d->atom[t][kR0Mm0Models] = 3.0;
  const Structure s = random_structure(4, 21, 1.2);
  const int n = 4, n3 = 12;
  std::vector<int32_t> types = {0, 1, 2, 0};
  const std::vector<double> q = {0.3, -0.2, 0.5, -0.6};
  auto energy = [&](const std::vector<double>& x) {
    // With the last argument 0 the packed array receives the matrix. The sum then takes pairs with
    // j < i only, as the diagonal does not depend on the positions.
    std::vector<double> J(n * (n + 1) / 2);
    mm0_charge_coulomb_matrix(nullptr, nullptr, nullptr, J.data(), nullptr, x.data(), types.data(), nullptr, nullptr,
                              d.get(), 0, n, 0);
    double e = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < i; ++j) e += J[i * (i + 1) / 2 + j] * q[i] * q[j];
    return e;
  };
  std::vector<double> W(n * (n + 1) / 2, 0.0), g(n3, 0.0), H(n3 * (n3 + 1) / 2, 0.0), M(n3 * n, 0.0);
  // These products weight the pairs just as the energy above does, so the gradient belongs to the
  // same sum. The diagonal stays zero.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) W[i * (i + 1) / 2 + j] = q[i] * q[j];
  mm0_charge_coulomb_matrix(g.data(), H.data(), M.data(), W.data(), q.data(), s.x.data(), types.data(), nullptr,
                            nullptr, d.get(), 0, n, 1);
  for (int k = 0; k < n3; ++k) {
    std::vector<double> xp = s.x, xm = s.x;
    xp[k] += 1e-4;
    xm[k] -= 1e-4;
    EXPECT_NEAR(g[k], (energy(xp) - energy(xm)) / 2e-4, 1e-8);
  }
  double sum = 0.0;
  for (int a = 0; a < n; ++a) sum += g[3 * a];
  // Moving all atoms along x changes no distance, so the x components must cancel.
  EXPECT_NEAR(sum, 0.0, 1e-14);
}

// ------------------------------------------------------------- general model
// Charges with pair increments of both kinds, both anharmonic forms and
// cut-offs of the charge clouds.
void general_parameters(Mm0Data* d) {
  charge_parameters(d);
  const int G = d->type_count;
  for (int t = 0; t < 3; ++t) {
    // The cut-offs differ by type, 5.0, 6.0 and 7.0, so the derivative checks run with the switch
    // active.
    d->atom[t][kR0Mm0Models] = 5.0 + t;
    d->atom[t][kQ0Mm0Models] = 0.1 * (t - 1);
  }
  d->atom[1][kV3qMm0Models] = 0.08;                               // exponential form
  d->atom[2][kV4qMm0Models] = -0.03, d->atom[2][kV3qMm0Models] = 0.02;     // Gaussian form
  d->atom[2][9] = 0.5;                                   // avq
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b) d->bond[a * (a + 1) / 2 + b][9] = 2.2 + 0.1 * (a + b);  // rq0
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      // Pair rows are directed: G * b + a and G * a + b are separate rows, unlike the bond rows,
      // which are stored once per unordered pair. The value ur is 0.07 for a = 1, b = 0 but -0.03
      // for a = 0, b = 1.
      double* p = d->pair[G * b + a];
      p[0] = 0.8 + 0.1 * a;        // aru
      p[1] = 0.6 + 0.1 * b;        // arv
      p[2] = 0.05 * (a - b) + 0.02;  // ur
      p[3] = 0.03 * (a + b + 1);   // vr
    }
}

TEST(Mm0GeneralModel, AnalyticDerivativesMatchCentralDifferences) {
  auto d = make_model_mm0_models(0);
  general_parameters(d.get());
  const double F[3] = {0.01, -0.015, 0.02};
  for (int n = 4; n <= 8; n += 2) {
    const Structure s = random_structure(n, 40 + n, 1.5);
    testing::internal::CaptureStdout();
    // Starting at 1.0 makes the test fail if the check does not write its results.
    double gmax = 1.0, hmax = 1.0;
    mm0_check_derivatives(s.x.data(), F, s.z.data(), nullptr, nullptr, nullptr, d.get(), n % 4 == 0 ? 0 : 1, n, 0,
                          &gmax, &hmax);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(gmax, 1e-6) << n;
    EXPECT_LT(hmax, 1e-6) << n;
    // Sum of the effective charges = total charge: translation moves the dipole by Q t.
    const int Q = 1;
    Structure moved = s;
    for (int i = 0; i < n; ++i) moved.x[3 * i + 1] += 0.7;
    const Outputs a = evaluate_mm0_models(s, d.get(), F, Q), b = evaluate_mm0_models(moved, d.get(), F, Q);
    EXPECT_NEAR(b.dipole[1] - a.dipole[1], 0.7 * Q, 1e-10);
    // A system with charge Q gains Q t.F when shifted by t: 0.7 * 1 * (-0.015) = -0.0105. The
    // shift is along y, so only F[1] matters.
    EXPECT_NEAR(b.energy - a.energy, 0.7 * Q * F[1], 1e-10);
  }
}

// Induced sites to L = 3 (charge switch of both forms, isotropic and
// anisotropic neighbour increments, static fields) with vmm = 2 and 4.
void induction_parameters(Mm0Data* d) {
  general_parameters(d);
  const int G = d->type_count;
  // H: dipoles, linear switch; C: to octupoles, Fermi switch; O: quadrupoles.
  const double h[3][3] = {{0.8, 0.0, 0.0}, {1.5, 1.0, 0.6}, {1.2, 0.7, 0.0}};
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[14] = h[t][0], r[15] = h[t][1], r[16] = h[t][2];
    r[17] = 0.2, r[18] = 0.1, r[19] = 0.05;  // vh11..vh33
    r[kCqMm0Models] = 2.0 + t;
    // Only C gets a value here, which selects the Fermi switch for it; H and O keep the linear
    // one.
    r[21] = t == 1 ? 1.5 : 0.0;  // avh
    r[20] = 0.3;                  // ovh
    r[kA1Mm0Models] = 1.1 + 0.1 * t, r[12] = 1.0 + 0.1 * t, r[13] = 0.9 + 0.1 * t;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b) {
      double* br = d->bond[a * (a + 1) / 2 + b];
      br[6] = 2.4, br[7] = 0.9;  // roo, aoo
    }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double* p = d->pair[G * b + a];
      for (int l = 0; l < 3; ++l) {
        // The sign depends on the direction: for l = 0 the pair a = 0, b = 1 gives -0.01, and a =
        // 1, b = 0 gives 0.03.
        p[4 + l] = 0.02 * (1 + l) * (a - b + 0.5);  // c1..c3
        p[7 + l] = 2.0 + 0.2 * l;                    // d1..d3
        p[10 + l] = 0.05 * (l + 1);                  // bh
        p[13 + l] = 0.04 * (a + 1);                  // ch
        p[16 + l] = 0.01 * (b + 1);                  // cvh
        p[19 + l] = 1.8 + 0.1 * l;                   // dh
      }
    }
}

TEST(Mm0GeneralModel, InducedMultipoleDerivativesMatchCentralDifferences) {
  auto d = make_model_mm0_models(0);
  induction_parameters(d.get());
  const double F[3] = {0.01, -0.015, 0.02};
  for (int vmm : {2, 4})
    for (int n = 4; n <= 5; ++n) {
      // The parameters stay as they are; only this setting changes between the passes.
      d->vmm = vmm;
      const Structure s = random_structure(n, 60 + n, 1.6);
      testing::internal::CaptureStdout();
      double gmax = 1.0, hmax = 1.0;
      mm0_check_derivatives(s.x.data(), F, s.z.data(), nullptr, nullptr, nullptr, d.get(), 0, n, 0, &gmax, &hmax);
      testing::internal::GetCapturedStdout();
      EXPECT_LT(gmax, 1e-6) << n << " " << vmm;
      EXPECT_LT(hmax, 1e-6) << n << " " << vmm;
    }
}

TEST(Mm0GeneralModel, WithoutIncrementsAndAnharmonicTermsItIsTheChargeModel) {
  auto d = make_model_mm0_models(0);
  charge_parameters(d.get());
  const double F[3] = {0.02, 0.01, -0.01};
  const Structure s = random_structure(5, 17);
  const Outputs g = evaluate_mm0_models(s, d.get(), F, 1);
  // Only the variant is switched; the parameters stay the same, so any difference comes from the
  // way the two models solve for the charges.
  d->eq = kMm0ChargeModel;
  const Outputs c = evaluate_mm0_models(s, d.get(), F, 1, false);
  EXPECT_NEAR(g.energy, c.energy, 1e-12);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(g.dipole[k], c.dipole[k], 1e-11);
}

TEST(Mm0GeneralModel, PrintsItsSixTables) {
  auto d = make_model_mm0_models(0);
  general_parameters(d.get());
  const Structure s = random_structure(3, 2);
  double e, mu[3];
  std::vector<double> g(9);
  testing::internal::CaptureStdout();
  // The last argument turns printing on. The outputs not needed and the field are null.
  mm0_evaluate(&e, mu, g.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, s.x.data(), s.z.data(), nullptr, nullptr, nullptr, d.get(), 0, 0, 3, 0, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  size_t at = 0;
  for (const char* title : {"y:\n", "V:\n", "a:\n", "A:\n", "q:\n", "o:\n"}) {
    // Each search starts where the previous title was found, so the tables must appear in this
    // order and not merely be present.
    const size_t next = out.find(title, at);
    ASSERT_NE(next, std::string::npos) << title;
    at = next;
  }
}

// ---------------------------------------------------------------- pair model
TEST(Mm0PairModel, BondOrderAtTheReferenceDistance) {
  auto d = make_model_mm0_models(kMm0PairModel);
  // The row of an unordered type pair is a(a + 1)/2 + b with a >= b, here 1.
  double* bo = d->bo[1 * 2 / 2 + 0];  // types C (1) and H (0)
  bo[0] = 2.1, bo[1] = 3.0, bo[2] = 2.1, bo[3] = 5.0;
  const Structure s{{0.0, 0.0, 0.0, 2.1, 0.0, 0.0, 9.0, 0.0, 0.0}, {6, 1, 6}};
  const Outputs o = evaluate_mm0_models(s, d.get());
  // The distance equals the reference 2.1, where the double exponential is 1 - 1/e; times 3.0 this
  // gives 1.8964. Pair values run over the strict lower triangle, so element 0 is pair (1, 0) and
  // element 1 is pair (2, 0).
  EXPECT_NEAR(o.pair_values[0], 1.89636167648567, 1e-14);
  EXPECT_EQ(o.energy, 0.0);
  for (double v : o.gradient) EXPECT_EQ(v, 0.0);
  for (double v : o.hessian) EXPECT_EQ(v, 0.0);
  for (double v : o.dipole) EXPECT_EQ(v, 0.0);
  // A type pair without a row (C-C): 0.
  EXPECT_EQ(o.pair_values[1], 0.0);
}

// ---------------------------------------------------------------- the checks
TEST(Mm0Checks, FieldRowsOfTheChargeModel) {
  auto d = make_model_mm0_models(kMm0ChargeModel);
  charge_parameters(d.get());
  const Structure s = random_structure(3, 9);
  const double F[3] = {0.02, 0.0, -0.01};
  testing::internal::CaptureStdout();
  double gmax = 0.0, hmax = 0.0;
  mm0_check_derivatives(s.x.data(), F, s.z.data(), nullptr, nullptr, nullptr, d.get(), 0, s.n(), 0, &gmax, &hmax);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("gmax="), std::string::npos);
  EXPECT_NE(out.find("\nd:\n"), std::string::npos);
  // The coordinate gradient is reported as zero, so gmax is large; the field
  // lines (the last three " gx=" lines) agree.
  size_t pos = out.size();
  // Searching backwards from the end three times stops at the first of the last three gradient
  // lines; pos - 1 keeps the search from finding the same place again.
  for (int k = 0; k < 3; ++k) pos = out.rfind(" g", pos - 1);
  for (int k = 0; k < 3; ++k) {
    double g, diff;
    // The offset 4 skips " gx=" and its siblings. The number after it is the analytic value and
    // the one in brackets the difference from the numerical value.
    ASSERT_EQ(std::sscanf(out.c_str() + pos + 4, "%lf (%lf)", &g, &diff), 2);
    EXPECT_LT(std::fabs(diff), 1e-8);
    pos = out.find(" g", pos + 1);
  }
}

TEST(Mm0Checks, ParameterDerivativesOfTheChargeModel) {
  auto d = make_model_mm0_models(kMm0ChargeModel);
  charge_parameters(d.get());
  const Structure s = random_structure(3, 13);
  std::vector<int32_t> frag = {1, 1};
  Molecule mol{};
  // The molecule borrows the arrays of s and frag, so these must outlive it. The casts are needed
  // because its members are not const.
  mol.natom = s.n();
  mol.atomic_number = const_cast<int32_t*>(s.z.data());
  mol.xyz = const_cast<double*>(s.x.data());
  mol.frag_charge = frag.data();
  // Each slot points into the parameter table of d, so writing through it changes the model that
  // later evaluations see.
  FitParameterSlot slots[3] = {};
  slots[0].address = &d->atom[1][kUqMm0Models];
  slots[1].address = &d->atom[2][kVqMm0Models];
  slots[2].address = &d->atom[0][kA0];
  const int32_t directions[3] = {1, -1, 1};
  int32_t order[3] = {0, 1, 2};
  // Group c runs from groups[c] to groups[c + 1], so three groups need four pointers, the last one
  // marking the end. Each group holds one parameter here.
  int32_t* groups[4] = {order, order + 1, order + 2, order + 3};
  const int32_t column_groups[3] = {0, 1, 2};
  // Saved before the call, since the derivative routine works on the parameters in place and must
  // put them back.
  const double before[3] = {*slots[0].address, *slots[1].address, *slots[2].address};
  double energy, electric[10], ed[3], eld[30];
  std::vector<double> gradient(9), gd(27);
  mm0_parameter_derivatives(&energy, gradient.data(), nullptr, nullptr, electric, nullptr, nullptr, nullptr, ed,
                            gd.data(), nullptr, nullptr, eld, nullptr, nullptr, nullptr, &mol, d.get(), slots,
                            directions, groups, column_groups, nullptr, 0, 0, 0, 3, 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(*slots[c].address, before[c], 1e-15);
    // A direction of -1 reverses the step but not the divisor 2e-4, so the expected result for the
    // second parameter is minus the derivative. A routine that ignored directions would fail here.
    const double h = 1e-4 * (directions[c] > 0 ? 1 : -1);
    *slots[c].address = before[c] + h;
    const double ep = evaluate_mm0_models(s, d.get(), nullptr, 1).energy;
    *slots[c].address = before[c] - h;
    const double em = evaluate_mm0_models(s, d.get(), nullptr, 1).energy;
    *slots[c].address = before[c];
    EXPECT_NEAR(ed[c], (ep - em) / 2e-4, 1e-10) << c;
  }
  EXPECT_NEAR(energy, evaluate_mm0_models(s, d.get(), nullptr, 1).energy, 1e-14);
}

}  // namespace
}  // namespace kelvane
