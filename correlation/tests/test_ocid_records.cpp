// The four-virtual record kernels of the kept-space CI doubles program on
// water (6-31G, oxygen 1s frozen, five and one kept virtuals), element by
// element against the whole-array arithmetic of the kept-space CI: the
// (vv|vv) integrals, the ladder term on the CI amplitudes, the
// virtual-virtual density of the normalised CI wave function (and of an
// unrelated second amplitude set against its defining sum), the
// Lagrangian rows of the four-virtual term and their first-order change
// under a rotation of the kept virtuals against the unoccupied ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "correlation/ocid.h"
#include "correlation/ocid_records.h"
#include "correlation/transform.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

Vec random_vector(int64_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  Vec v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  return v;
}

double largest_difference(const Vec& a, const Vec& b, double scale = 1.0) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d = std::max(d, std::abs(a[k] - scale * b[k]));
  return d;
}

// Water in 6-31G after a closed-shell SCF: the kept space of nv virtuals,
// its half-transformed records "Rnvnvpq" and "Rnnvvpq" as the kept-space
// CI builds them, the in-memory blocks of the same records and the
// converged CI solution with its densities.
struct Water {
  static constexpr int32_t nc = 1, no = 4;
  int32_t N = 0, nv = 0, nocc = nc + no;
  Omp2Space s;
  OcidBlocks b;
  OcidTerms w;
  explicit Water(int32_t kept) : nv(kept) {
    gradient_test::System sys;
    sys.load({{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0},
              {1, -1.638036840407, 1.136548822547, 0}},
             1, "6-31g.bas");
    sys.scf(5, 5, 1);
    N = sys.n;
    s = corr_ovs_read_space("Fa", "Ca", "ea", nc, no, nv, N);
    corr_ovs_canonicalize(s);
    scf_test::put("Ca", s.C);
    testing_support::printed([&] {
      corr_transform_first_index("Rnnnop", "VNNNN", "Ca", N, nc, no);
      corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", "Ca", N, nc, no);
      corr_transform_first_index("Rnnnvp", "VNNNN", "Ca", N, nocc, nv);
      corr_transform_second_index("Rnvnvpq", "Rnnvvpq", "Rnnnvp", "Ca", N, nocc, nv);
    });
    corr_ovs_local_pair_blocks("Rnonopq", no, N, false, &s.B);
    corr_ovs_local_pair_blocks("Rnnoopq", no, N, true, &b.A);
    corr_ovs_local_pair_blocks("Rnvnvpq", nv, N, false, &b.Bv);
    corr_ovs_local_pair_blocks("Rnnvvpq", nv, N, true, &b.Av);
    testing_support::printed([&] { w = corr_ocid_terms(s, b, nullptr, 100, 1e-11); });
  }
  int64_t vv() const { return int64_t{nv} * nv; }
  int64_t amplitudes() const { return int64_t{no} * no * vv(); }
  // A doubles record whose block i is [k][b][a] = X(a k, b i): the same
  // order as the whole-array pairs (i, k) with [b][a].
  void record(const char* name, const Vec& x) const {
    rec_allocate(name, 8 * amplitudes());
    scf_test::put(name, x);
  }
  // The CI terms with only the four-virtual density left.
  OcidTerms vvvv_only() const {
    OcidTerms v = w;
    std::fill(v.PK.begin(), v.PK.end(), 0.0);
    std::fill(v.PJ.begin(), v.PJ.end(), 0.0);
    std::fill(v.D.begin(), v.D.end(), 0.0);
    std::fill(v.Z.begin(), v.Z.end(), 0.0);
    return v;
  }
  // The four-virtual density record from the CI amplitudes.
  void density() const {
    record("Tvovopq", w.t);
    Vec S = w.t;
    for (double& x : S) x /= 1.0 + w.norm;
    record("Svovopq", S);
    rec_allocate("Pvvvvpq", 8 * vv() * vv());
    corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
  }
};

TEST(OcidRecords, IntegralsAndLadderMatchTheWholeArrays) {
  for (int32_t kept : {5, 1}) {
    SCOPED_TRACE(kept);
    const Water m(kept);
    ASSERT_TRUE(m.w.converged);
    const int64_t vv = m.vv();
    // block a of (d b|c a) at [b][c][d] is row block a of W[(e f),(x y)] = (x e|y f)
    const Vec W = corr_ocid_vvvv_integrals(m.s, m.b);
    corr_doubles_integrals_vvvv("Rvvvvpq", "Rnvnvpq", "Ca", m.N, m.nocc, m.nv);
    const Vec R = scf_test::get("Rvvvvpq", vv * vv);
    EXPECT_LT(largest_difference(R, W), 1e-12);
    double big = 0;
    for (double x : W) big = std::max(big, std::abs(x));
    EXPECT_GT(big, 0.1);
    // the ladder adds t_ij W to a non-zero residual
    m.record("Tvovopq", m.w.t);
    const Vec G0 = random_vector(m.amplitudes(), 7);
    m.record("Gvovopq", G0);
    corr_doubles_ladder_virtual("Gvovopq", "Tvovopq", "Rvvvvpq", m.no, m.nv);
    Vec V(m.amplitudes());
    corr_ovs_multiply(m.w.t.data(), W.data(), V.data(), m.no * m.no, static_cast<int32_t>(vv),
                      static_cast<int32_t>(vv), false, false, 1.0, 0.0);
    for (size_t p = 0; p < V.size(); ++p) V[p] += G0[p];
    EXPECT_LT(largest_difference(scf_test::get("Gvovopq", m.amplitudes()), V), 1e-12);
    if (kept == 1) {  // (a a|a a) T(a k, a i)
      for (int64_t p = 0; p < m.amplitudes(); ++p) EXPECT_NEAR(V[p] - G0[p], W[0] * m.w.t[p], 1e-14);
    }
  }
}

TEST(OcidRecords, VirtualDensityIsTheCiDensityAndItsDefiningSum) {
  for (int32_t kept : {5, 1}) {
    SCOPED_TRACE(kept);
    const Water m(kept);
    const int32_t nv = m.nv, no = m.no;
    const int64_t vv = m.vv();
    // of the normalised CI function: every element the fully symmetric PW
    m.density();
    const Vec P = scf_test::get("Pvvvvpq", vv * vv);
    double worst = 0;
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t c = 0; c < nv; ++c)
          for (int32_t d = 0; d < nv; ++d)
            worst = std::max(worst, std::abs(P[((int64_t{d} * nv + b) * nv + c) * nv + a] -
                                             m.w.PW[((int64_t{a} * nv + b) * nv + c) * nv + d]));
    EXPECT_LT(worst, 1e-12);
    // of another amplitude set S: the sum itself, S~ = 2S - S^T
    const Vec S = random_vector(m.amplitudes(), 11);
    m.record("Svovopq", S);
    corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
    const Vec Q = scf_test::get("Pvvvvpq", vv * vv);
    auto X = [&](const Vec& x, int32_t a, int32_t k, int32_t b, int32_t i) {
      return x[((int64_t{i} * no + k) * nv + b) * nv + a];
    };
    worst = 0;
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t c = 0; c < nv; ++c)
          for (int32_t d = 0; d < nv; ++d) {
            double p = 0;
            for (int32_t i = 0; i < no; ++i)
              for (int32_t k = 0; k < no; ++k)
                p += (2 * X(S, a, k, c, i) - X(S, c, k, a, i)) * X(m.w.t, b, k, d, i) +
                     (2 * X(S, b, k, c, i) - X(S, c, k, b, i)) * X(m.w.t, a, k, d, i);
            worst = std::max(worst, std::abs(Q[((int64_t{d} * nv + b) * nv + c) * nv + a] - 0.5 * p));
          }
    EXPECT_LT(worst, 1e-12);
    // a zero S gives a zero density, a zero back-transformed density and
    // leaves the Lagrangian rows as they were
    m.record("Svovopq", Vec(m.amplitudes(), 0.0));
    corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
    for (double x : scf_test::get("Pvvvvpq", vv * vv)) ASSERT_EQ(x, 0.0);
    const int64_t NN = int64_t{m.N} * m.N;
    const Vec Y0 = random_vector(NN, 29);
    rec_allocate("Ynop", 8 * NN);
    scf_test::put("Ynop", Y0);
    corr_doubles_density_virtual_back_transform("Pvvvvpq", "Pnvnvpq", "Rnvnvpq", "Ca", "Ynop", m.N, m.nocc, nv);
    for (double x : scf_test::get("Pnvnvpq", vv * NN)) ASSERT_EQ(x, 0.0);
    EXPECT_EQ(largest_difference(scf_test::get("Ynop", NN), Y0), 0.0);
  }
}

TEST(OcidRecords, LagrangianRowsAreHalfTheFourVirtualRowsOfTheCi) {
  for (int32_t kept : {5, 1}) {
    SCOPED_TRACE(kept);
    const Water m(kept);
    const int32_t N = m.N, nv = m.nv, nocc = m.nocc;
    const int64_t NN = int64_t{N} * N, vv = m.vv();
    m.density();
    corr_doubles_integrals_vvvv("Rvvvvpq", "Rnvnvpq", "Ca", N, nocc, nv);
    // Y_c(mu) += 2 sum P(d b|c a) (d b|mu a), one half of the CI's 4 PW(c q|r s) (mu q|r s)
    const Vec Y0 = random_vector(NN, 13);
    rec_allocate("Ynop", 8 * NN);
    scf_test::put("Ynop", Y0);
    corr_doubles_density_virtual_back_transform("Pvvvvpq", "Pnvnvpq", "Rnvnvpq", "Ca", "Ynop", N, nocc, nv);
    OcidTerms v = m.vvvv_only();
    corr_ocid_z_rows(m.s, m.b, &v);
    const Vec Y = scf_test::get("Ynop", NN);
    double worst = 0, big = 0;
    for (int64_t k = 0; k < NN; ++k) {
      const int64_t row = k / N - nocc;
      const double z = row >= 0 && row < nv ? 0.5 * v.Z[row * N + k % N] : 0.0;
      worst = std::max(worst, std::abs(Y[k] - Y0[k] - z));
      big = std::max(big, std::abs(z));
    }
    EXPECT_LT(worst, 1e-12);
    EXPECT_GT(big, 1e-4);
    // the back-transformed density paired with (mu b|nu a) gives the
    // density paired with the (vv|vv) integrals
    const Vec Pn = scf_test::get("Pnvnvpq", nv * nv * NN), Rn = scf_test::get("Rnvnvpq", nv * nv * NN);
    const Vec P = scf_test::get("Pvvvvpq", vv * vv), R = scf_test::get("Rvvvvpq", vv * vv);
    double e_n = 0, e_v = 0;
    for (size_t k = 0; k < Pn.size(); ++k) e_n += Pn[k] * Rn[k];
    for (size_t k = 0; k < P.size(); ++k) e_v += P[k] * R[k];
    EXPECT_NEAR(e_n, e_v, 1e-13);
    EXPECT_GT(std::abs(e_v), 1e-6);

    // the first-order rows under a rotation x of the kept virtuals: c1 = x u,
    // against the projection of the CI's Hessian product on the unoccupied u
    const int32_t nu = m.s.nu;
    const double* u = m.s.C.data() + int64_t{nocc + nv} * N;
    rec_allocate("C1p", 8 * NN);
    rec_allocate("Y1p", 8 * NN);
    struct Case {
      unsigned seed;
      double size;
    };
    for (const Case c : {Case{17, 1.0}, Case{19, 0.0}}) {
      Vec x = random_vector(int64_t{nv} * nu, c.seed), C1(NN, 0.0);
      for (double& e : x) e *= c.size;
      corr_ovs_multiply(x.data(), u, C1.data() + int64_t{nocc} * N, nv, nu, N, false, false, 1.0, 0.0);
      scf_test::put("C1p", C1);
      const Vec Y10 = random_vector(NN, 23);
      scf_test::put("Y1p", Y10);
      corr_ovs_lagrangian_response_virtual("Pvvvvpq", "Rnvnvpq", "Rnnvvpq", "C1p", "Y1p", N, nocc, nv);
      Vec dY = scf_test::get("Y1p", NN);
      for (int64_t k = 0; k < NN; ++k) dY[k] -= Y10[k];
      Vec sigma(static_cast<size_t>(int64_t{nv} * nu)), proj(sigma.size());
      corr_ocid_hessian_apply(m.s, m.b, m.vvvv_only(), x.data(), sigma.data());
      corr_ovs_multiply(dY.data() + int64_t{nocc} * N, u, proj.data(), nv, N, nu, false, true, 1.0, 0.0);
      EXPECT_LT(largest_difference(proj, sigma, 0.5), 1e-12) << c.seed;
      for (int64_t k = 0; k < NN; ++k) {
        if (k / N < nocc || k / N >= nocc + nv || c.size == 0) {
          ASSERT_EQ(dY[k], 0.0) << k;
        }
      }
      if (c.size != 0) {
        double s = 0;
        for (double e : sigma) s = std::max(s, std::abs(e));
        EXPECT_GT(s, 1e-5);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
