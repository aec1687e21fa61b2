// The density-fit objective of task MOLDF: its gradient and its directional
// second derivatives against central differences, the non-negative fit
// error, the electron-count constraint, the charge functions and the
// moment concentration.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <vector>

#include "fitting/mbf/molecule_data.h"
#include "fitting/mbf/moldf.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// A small fit problem of one atom of element 8 and two of element 1, with random coefficients,
// charge functions and a direction for both. The tables e and m hold pointers into the other
// members, so an instance must not be copied and its vectors must not be resized after
// construction.
struct FitData {
  MbfAtomParameters p;
  // Highest l per element of the charge blocks, filled by their allocation. Loops over Q and dQ
  // need this table instead of p.lmax.
  int32_t lmax0[kMbfElements];
  double** C[kMbfElements];
  double** dC[kMbfElements];
  double** Q[kMbfElements];
  double** dQ[kMbfElements];
  double** s[kMbfElements];
  int32_t qo[kMbfElements] = {};
  std::vector<int32_t> kinds{8, 1, 1};
  std::vector<double> A, v;
  int32_t Nf = 0;
  MbfFitTables e;
  MbfFitMolecule m;

  FitData() {
    // The memory pool must exist before the first block allocation below, and the static keeps it
    // from being set up again by the next instance.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
    (void)pool;
    mbf_init_atom_parameters(&p);
    p.lmax[1] = 1;
    p.n[1][0] = 3;
    p.n[1][1] = 2;
    p.no[1][0] = 1;
    p.no[1][1] = 1;
    p.lmax[8] = 1;
    p.n[8][0] = 4;
    p.n[8][1] = 2;
    p.no[8][0] = 2;
    p.no[8][1] = 1;
    // Element 8 carries a charge function of 2 electrons; element 1 keeps 0, so the tests cover
    // both cases.
    qo[8] = 2;
    mbf_allocate_atom_blocks(C, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(dC, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(s, p.n, p.lmax, kMbfElements, -1);
    mbf_allocate_charge_blocks(Q, lmax0, p.n, p.lmax);
    mbf_allocate_charge_blocks(dQ, lmax0, p.n, p.lmax);
    // One counter runs through all the noise calls, so no two of them share an index.
    int64_t k = 0;
    for (int32_t z : {1, 8})
      for (int32_t l = 0; l <= 1; ++l) {
        const int32_t n = p.n[z][l];
        for (int32_t i = 0; i < n * n; ++i) {
          // Unit diagonal plus noise: i % (n + 1) is 0 exactly at the diagonal elements of the n x
          // n block.
          C[z][l][i] = (i % (n + 1) == 0 ? 1.0 : 0.0) + 0.3 * mbf_noise(k++, 0.1);
          dC[z][l][i] = mbf_noise(k++, 0.2);
        }
        for (int32_t i = 0; i < n; ++i) s[z][l][i] = 0.8 + 0.1 * i + 0.2 * mbf_noise(k++, 0.3);
      }
    for (int32_t z : {1, 8}) {
      const int32_t n = p.n[z][0];
      for (int32_t i = 0; i < n * n; ++i) {
        Q[z][0][i] = 0.5 * mbf_noise(k++, 0.4);
        dQ[z][0][i] = mbf_noise(k++, 0.5);
      }
      // The optimiser moves the charge functions along chargeless rows only.
      double ds = 0.0, ss = 0.0;
      // Removes from row 0 its component along s, which leaves a direction that carries no charge.
      // For s = (1, 1) and dQ = (3, 1), ds = 4 and ss = 2, so 2 is subtracted from each and (1,
      // -1) remains with sum 0.
      for (int32_t j = 0; j < n; ++j) {
        ds += dQ[z][0][j] * s[z][0][j];
        ss += s[z][0][j] * s[z][0][j];
      }
      for (int32_t j = 0; j < n; ++j) dQ[z][0][j] -= ds / ss * s[z][0][j];
    }
    // Primitive functions of the molecule, with three components for l = 1: two atoms of 3 + 3 * 2
    // = 9 and one of 4 + 3 * 2 = 10, together 28.
    Nf = 2 * (3 + 3 * 2) - 0 + 4 + 3 * 2;
    std::vector<double> B(static_cast<size_t>(Nf) * Nf);
    for (double& b : B) b = mbf_noise(k++, 0.6);
    // B times its transpose has no negative eigenvalue, and the added 0.7 on the diagonal makes A
    // positive definite, as a metric has to be.
    A.assign(static_cast<size_t>(Nf) * (Nf + 1) / 2, 0.0);
    for (int32_t i = 0; i < Nf; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        double x = i == j ? 0.7 : 0.0;
        for (int32_t c = 0; c < Nf; ++c) x += B[i * Nf + c] * B[j * Nf + c] / Nf;
        A[i * (i + 1) / 2 + j] = x;
      }
    v.resize(Nf);
    for (int32_t i = 0; i < Nf; ++i) v[i] = 0.4 + mbf_noise(k++, 0.7);
    e.lmax = p.lmax;
    e.n = p.n;
    e.nc = p.nc;
    e.no = p.no;
    e.s = s;
    m.A = A.data();
    m.v = v.data();
    m.kinds = kinds.data();
    m.atoms = 3;
    // A weight other than 1 makes a missing or doubled factor w show up in the comparisons.
    m.w = 0.7;
    m.N = 8.0;
  }
  ~FitData() { mbf_release_atom_blocks(C, p.lmax, kMbfElements); }

  // The gradient blocks (coefficients, charges) flattened at C + h dC, Q + h dQ.
  std::vector<double> gradient(double h, double* F) {
    double** G[kMbfElements];
    double** GQ[kMbfElements];
    double** Cs[kMbfElements];
    double** Qs[kMbfElements];
    mbf_allocate_atom_blocks(Cs, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(G, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_charge_blocks(Qs, lmax0, p.n, p.lmax);
    mbf_allocate_charge_blocks(GQ, lmax0, p.n, p.lmax);
    // The objective sees the shifted copies, so C and Q keep their values between calls with
    // different h.
    shifted(Cs, C, dC, h, p.lmax);
    shifted(Qs, Q, dQ, h, lmax0);
    mbf_clear_blocks(G, p.lmax, kMbfElements);
    mbf_clear_blocks(GQ, lmax0, kMbfElements);
    EXPECT_EQ(mbf_fit_objective(F, GQ, G, nullptr, nullptr, Qs, Cs, nullptr, nullptr, e, m, nullptr), 0);
    // The values are copied out before the blocks are released. Coefficients come first and
    // charges second, and the tests flatten their directions and accumulators in the same order.
    std::vector<double> out = flat(G, p.lmax), q = flat(GQ, lmax0);
    out.insert(out.end(), q.begin(), q.end());
    mbf_release_atom_blocks(Cs, p.lmax, kMbfElements);
    return out;
  }
  // Treats the blocks of all elements as one vector, which works because a table's data is
  // contiguous. The three tables must have the same shape, as the length of out alone bounds the
  // loop.
  static void shifted(MbfBlocks out, MbfBlocks a, MbfBlocks d, double h, const int32_t* lmax) {
    int64_t n = 0, n2 = 0;
    double* o = mbf_block_span(out, lmax, kMbfElements, &n);
    const double* x = mbf_block_span(a, lmax, kMbfElements, &n2);
    const double* y = mbf_block_span(d, lmax, kMbfElements, &n2);
    for (int64_t i = 0; i < n; ++i) o[i] = x[i] + h * y[i];
  }
  static std::vector<double> flat(MbfBlocks b, const int32_t* lmax) {
    int64_t n = 0;
    const double* x = mbf_block_span(b, lmax, kMbfElements, &n);
    return std::vector<double>(x, x + n);
  }
};

TEST(MbfMoldf, GradientAndDirectionalSecondDerivativesMatchCentralDifferences) {
  FitData t;
  // Checks the hand-counted length against the class tables, since A and v were sized with it.
  ASSERT_EQ(t.Nf, mbf_primitive_length(mbf_class_tables(t.kinds.data(), t.p.lmax, t.p.n, t.p.nc, t.p.no, nullptr, 3)));
  double F0 = 0.0, Fp = 0.0, Fm = 0.0;
  const std::vector<double> g0 = t.gradient(0.0, &F0);
  const double h = 1e-5;
  const std::vector<double> gp = t.gradient(h, &Fp), gm = t.gradient(-h, &Fm);
  // dF along (dC, dQ) = w-free gradient . direction (the gradient is w-weighted).
  std::vector<double> dir = FitData::flat(t.dC, t.p.lmax), dq = FitData::flat(t.dQ, t.lmax0);
  dir.insert(dir.end(), dq.begin(), dq.end());
  double slope = 0.0;
  for (size_t i = 0; i < dir.size(); ++i) slope += g0[i] * dir[i];
  // The objective value comes back without the weight while the gradient includes it, hence the
  // division by w.
  EXPECT_NEAR(slope / t.m.w, (Fp - Fm) / (2 * h), 1e-7 * std::max(1.0, std::fabs(slope)));
  // The accumulators are the derivative of the gradient along the direction.
  double** acc[kMbfElements];
  double** qacc[kMbfElements];
  mbf_allocate_atom_blocks(acc, t.p.n, t.p.lmax, kMbfElements, 1);
  mbf_allocate_charge_blocks(qacc, t.lmax0, t.p.n, t.p.lmax);
  mbf_clear_blocks(acc, t.p.lmax, kMbfElements);
  mbf_clear_blocks(qacc, t.lmax0, kMbfElements);
  double F = 0.0;
  // With null gradient outputs and the direction passed in, this call yields second derivatives
  // along (dC, dQ). They carry the same weight as the gradients, so they are compared without
  // dividing by w.
  ASSERT_EQ(mbf_fit_objective(&F, nullptr, nullptr, qacc, acc, t.Q, t.C, t.dQ, t.dC, t.e, t.m, nullptr), 0);
  std::vector<double> d2 = FitData::flat(acc, t.p.lmax), q2 = FitData::flat(qacc, t.lmax0);
  d2.insert(d2.end(), q2.begin(), q2.end());
  ASSERT_EQ(d2.size(), g0.size());
  for (size_t i = 0; i < d2.size(); ++i) EXPECT_NEAR(d2[i], (gp[i] - gm[i]) / (2 * h), 1e-6) << i;
  mbf_release_atom_blocks(acc, t.p.lmax, kMbfElements);
}

// Checks the constrained fit end to end: charges of the charge functions, the bound set by the
// full fit, the electron count, and that concentrating the moments leaves the objective unchanged.
TEST(MbfMoldf, FitHoldsTheElectronsAndNeverBeatsTheFullFit) {
  FitData t;
  double** P[kMbfElements];
  double** S[kMbfElements];
  mbf_allocate_atom_blocks(P, t.p.n, t.p.lmax, kMbfElements, 1);
  mbf_allocate_atom_blocks(S, t.p.n, t.p.lmax, kMbfElements, 1);
  mbf_clear_blocks(P, t.p.lmax, kMbfElements);
  mbf_clear_blocks(S, t.p.lmax, kMbfElements);
  double E0 = 0.0;
  ASSERT_EQ(mbf_fit_molecule_full(&E0, P, S, nullptr, t.e, t.m), 0);
  // Charge functions from the coefficient blocks: row 0 carries qo, the
  // others nothing.
  mbf_build_charge_functions(t.Q, t.C, t.s, t.qo, t.p.n, t.p.lmax);
  for (int32_t r = 0; r < 4; ++r) {
    double q = 0.0;
    for (int32_t j = 0; j < 4; ++j) q += t.Q[8][0][r * 4 + j] * t.s[8][0][j];
    EXPECT_NEAR(q, r == 0 ? 2.0 : 0.0, 1e-13) << r;
  }
  // With qo = 0 the charge functions of element 1 are exactly zero, so the comparison needs no
  // tolerance.
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(t.Q[1][0][i], 0.0);
  double F = 0.0;
  std::vector<double> r(20);
  const MbfClassTables ct = mbf_class_tables(t.kinds.data(), t.p.lmax, t.p.n, t.p.nc, t.p.no, nullptr, 3);
  // Fitted functions after contraction: two atoms with 1 + 3 and one with 2 + 3, that is 13, which
  // fits into the 20 elements of r.
  ASSERT_EQ(mbf_contracted_length(ct), 2 * (1 + 3) + 2 + 3);
  ASSERT_EQ(mbf_fit_objective(&F, nullptr, nullptr, nullptr, nullptr, t.Q, t.C, nullptr, nullptr, t.e, t.m, r.data()),
            0);
  // The contracted functions span part of what the full fit can use, so the objective cannot fall
  // below -E0.
  EXPECT_GE(F + E0, 0.0);
  // Electrons of the fitted functions (-r: coefficients) and of the charge function.
  std::vector<double> mv(t.Nf), o(13);
  mbf_expand_primitive_charges(mv.data(), t.s, t.kinds.data(), t.p.lmax, t.p.n, 3);
  mbf_transform_vector(o.data(), mv.data(), t.C, ct);
  // Starts from the 2 electrons in the charge function of the single atom of element 8. The fitted
  // functions must supply the other 6 to reach N = 8.
  double electrons = 2.0;
  for (int32_t i = 0; i < 13; ++i) electrons -= r[i] * o[i];
  EXPECT_NEAR(electrons, t.m.N, 1e-10);
  // Moment concentration: only function 0 of every (Z, l) keeps a moment,
  // and it is positive; the span (and so the fit) is unchanged.
  double** mu[kMbfElements];
  mbf_allocate_atom_blocks(mu, t.p.n, t.p.lmax, kMbfElements, -1);
  // Rewrites t.C in place, so the checks below and the second objective call see the rotated
  // functions.
  mbf_concentrate_moments(t.C, mu, t.s, t.p.n, t.p.nc, t.p.no, t.p.lmax);
  for (int32_t z : {1, 8})
    for (int32_t l = 0; l <= 1; ++l) {
      const int32_t n = t.p.n[z][l], fit = t.p.no[z][l];
      for (int32_t k = 0; k < fit; ++k) {
        double x = 0.0;
        for (int32_t j = 0; j < n; ++j) x += t.C[z][l][k * n + j] * t.s[z][l][j];
        if (k == 0) {
          EXPECT_GT(x, 0.0);
          EXPECT_NEAR(x, mu[z][l][0], 1e-13);
        } else {
          EXPECT_NEAR(x, 0.0, 1e-13);
        }
      }
    }
  double F2 = 0.0;
  // Evaluated again with the rotated coefficients and unchanged Q; a different value would mean
  // that the rotation had left the span of the fitted functions.
  ASSERT_EQ(mbf_fit_objective(&F2, nullptr, nullptr, nullptr, nullptr, t.Q, t.C, nullptr, nullptr, t.e, t.m, nullptr),
            0);
  EXPECT_NEAR(F2, F, 1e-10);
  mbf_release_atom_blocks(P, t.p.lmax, kMbfElements);
}

}  // namespace
}  // namespace kelvane
