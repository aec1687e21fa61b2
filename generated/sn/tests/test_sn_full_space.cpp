// The spin-orbital full-space records of water/STO-3G: the spin blocks of
// the overlap, core Hamiltonian and second-basis overlaps, the four-index
// array against the expanded integral list with its symmetries bit for bit,
// the six classes of orbital rows; and the dual virtuals, which span the
// second basis first and are Fock-diagonal within each group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/sn/sn_full_space.h"
#include "ri/ri_integral_list.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::get;
using scf_test::packed;
using scf_test::put;

struct SpinSystem {
  int n;
  std::vector<double> S, H, Ca, Cb;  // packed S, H; n x n orbital rows
};

SpinSystem load_water() {
  double nuclear = 0;
  SpinSystem s{};
  s.n = scf_test::load_hf_system(scf_test::reference_water(), "sto-3g.bas", &nuclear);
  const int64_t n = s.n, np = n * (n + 1) / 2;
  s.S = get("S", np);
  s.H = get("H", np);
  s.Ca = get("Ca", n * n);
  // Beta orbitals distinct from the alpha ones: the alpha rows turned.
  s.Cb = s.Ca;
  const std::vector<double> K = scf_test::random_values(4 * (n - 4), 7);
  oo_rotate_orbital_pairs(s.Cb.data(), s.Cb.data() + 4 * n, K.data(), s.n, 4, s.n - 4);
  put("Cb", s.Cb);
  // A pool of its own size: the other tests of this program leave pools of
  // 4 to 128 MB behind, and the spin-orbital setup takes 8 MB.
  mem_hook(nullptr, int64_t{1} << 24, 0);
  return s;
}

// Declares the six records (and the second-basis pair when m > 0).
void declare_records(int64_t N, int64_t M) {
  for (const char* name : {"ci_Cno", "ci_Snn", "ci_Hnn"}) scf_test::declare(name, N * N);
  scf_test::declare("ci_Vnnnn", N * N * N * N);
  if (M > 0) {
    scf_test::declare("ci_Snm", M * N);
    scf_test::declare("ci_Smm", M * M);
  }
}

void free_records(int64_t M) {
  if (M > 0)
    for (const char* name : {"ci_Smm", "ci_Snm"}) rec_free(name);
  for (const char* name : {"ci_Vnnnn", "ci_Hnn", "ci_Snn", "ci_Cno"}) rec_free(name);
}

TEST(SpinOrbitalFullSpace, RecordsHoldTheSpinBlocksOfTheSpatialArrays) {
  const SpinSystem s = load_water();
  const int64_t n = s.n, N = 2 * n, m = 3, M = 2 * m, nc = 1, na = 5, nb = 4;
  // A second basis of three functions: mixed overlaps m rows of n, and its own overlap.
  const std::vector<double> mixed = scf_test::random_values(m * n, 11), own = scf_test::random_metric(m, 12);
  scf_test::declare("Sfp_test", m * n);
  scf_test::declare("Spp_test", m * (m + 1) / 2);
  put("Sfp_test", mixed);
  put("Spp_test", own);
  declare_records(N, M);
  int64_t free_before = 0, free_after = 0;
  mem_hook(&free_before, 0, 'm');
  oo_build_full_space_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", "ci_Cno", "S", "H", "VNNNN",
                                "Sfp_test", "Spp_test", "Ca", "Cb", s.n, m, nc, na - nc, nb - nc);
  mem_hook(&free_after, 0, 'm');
  EXPECT_EQ(free_after, free_before);  // every pool block released
  const std::vector<double> Snn = get("ci_Snn", N * N), Hnn = get("ci_Hnn", N * N), Snm = get("ci_Snm", M * N),
                            Smm = get("ci_Smm", M * M), C = get("ci_Cno", N * N), V = get("ci_Vnnnn", N * N * N * N);

  // One-electron squares: the spatial value within a spin, 0 between spins.
  struct Square {
    const std::vector<double>& full;
    const std::vector<double>& source;
    int64_t size;
  };
  for (const Square& q : {Square{Snn, s.S, n}, Square{Hnn, s.H, n}, Square{Smm, own, m}}) {
    const int64_t L = 2 * q.size;
    for (int64_t p = 0; p < L; ++p)
      for (int64_t r = 0; r < L; ++r) {
        const bool same = (p < q.size) == (r < q.size);
        const double want = same ? packed(q.source, p % q.size, r % q.size) : 0.0;
        EXPECT_EQ(q.full[p * L + r], want) << p << "," << r;
      }
  }
  for (int64_t k = 0; k < M; ++k)
    for (int64_t p = 0; p < N; ++p) {
      const bool same = (k < m) == (p < n);
      EXPECT_EQ(Snm[k * N + p], same ? mixed[(k % m) * n + p % n] : 0.0) << k << "," << p;
    }

  // The four-index array: the expanded list within spin pairs, 0 otherwise,
  // and every symmetric position the same bits.
  const int64_t w = n * (n + 1) / 2;
  scf_test::declare("super_test", w * (w + 1) / 2);
  ri_expand_integral_list("super_test", "VNNNN", 1);
  const std::vector<double> super = get("super_test", w * (w + 1) / 2);
  rec_free("super_test");
  const auto pair = [](int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; };
  const auto at = [N](int64_t p, int64_t q, int64_t r, int64_t t) { return ((p * N + q) * N + r) * N + t; };
  int64_t nonzero = 0;
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q < N; ++q)
      for (int64_t r = 0; r < N; ++r)
        for (int64_t t = 0; t < N; ++t) {
          const double x = V[at(p, q, r, t)];
          const bool allowed = (p < n) == (q < n) && (r < n) == (t < n);
          const double want = allowed ? super[pair(pair(p % n, q % n), pair(r % n, t % n))] : 0.0;
          ASSERT_EQ(x, want) << p << q << r << t;
          ASSERT_EQ(x, V[at(r, t, p, q)]);
          ASSERT_EQ(x, V[at(q, p, t, r)]);
          nonzero += x != 0.0;
        }
  EXPECT_GT(nonzero, N * N);

  // Orbital rows: core alpha, core beta, occupied alpha, occupied beta,
  // virtual alpha, virtual beta, each in its SCF order.
  std::vector<double> want(N * N, 0.0);
  int64_t row = 0;
  const auto put_rows = [&](const std::vector<double>& from, int64_t first, int64_t last, int64_t column) {
    for (int64_t i = first; i < last; ++i, ++row) std::copy_n(&from[i * n], n, &want[row * N + column]);
  };
  put_rows(s.Ca, 0, nc, 0);
  put_rows(s.Cb, 0, nc, n);
  put_rows(s.Ca, nc, na, 0);
  put_rows(s.Cb, nc, nb, n);
  put_rows(s.Ca, na, n, 0);
  put_rows(s.Cb, nb, n, n);
  EXPECT_EQ(row, N);
  EXPECT_EQ(C, want);
  free_records(M);
  rec_free("Spp_test");
  rec_free("Sfp_test");
}

// A restricted reference passes "Ca" twice: every beta row is the alpha row
// of the same orbital moved to the beta columns; without a second basis the
// two second-basis records are not touched.
TEST(SpinOrbitalFullSpace, RestrictedReferenceGivesBetaRowsEqualToAlphaRows) {
  const SpinSystem s = load_water();
  const int64_t n = s.n, N = 2 * n, nc = 1, no = 4;
  declare_records(N, 0);
  oo_build_full_space_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", "ci_Cno", "S", "H", "VNNNN",
                                nullptr, nullptr, "Ca", "Ca", s.n, 0, nc, no, no);
  const std::vector<double> C = get("ci_Cno", N * N);
  // Classes: core (nc + nc), occupied (no + no), virtual (n - 5 each).
  const int64_t starts[3][2] = {{0, nc}, {2 * nc, 2 * nc + no}, {2 * (nc + no), 2 * (nc + no) + n - nc - no}};
  const int64_t count[3] = {nc, no, n - nc - no};
  for (int k = 0; k < 3; ++k)
    for (int64_t i = 0; i < count[k]; ++i) {
      const double* alpha = &C[(starts[k][0] + i) * N];
      const double* beta = &C[(starts[k][1] + i) * N];
      for (int64_t x = 0; x < n; ++x) {
        EXPECT_EQ(beta[n + x], alpha[x]);
        EXPECT_EQ(alpha[n + x], 0.0);
        EXPECT_EQ(beta[x], 0.0);
      }
    }
  EXPECT_EQ(rec_exists("ci_Snm"), 0);
  free_records(0);
}

// Dual virtuals with the second basis = the leading k functions of each spin
// (k = 6 of 7, and k = n: the whole basis). The inner rows lie wholly in the second basis's
// span, the outer ones not; each group is Fock-diagonal; the rows stay
// S-orthonormal; with k = n the energies are those of the virtual orbitals.
TEST(SpinOrbitalFullSpace, DualVirtualsSpanTheSecondBasisFirstAndAreFockDiagonal) {
  const SpinSystem s = load_water();
  const int32_t n = s.n, N = 2 * n, Nocc = 10;
  // Spin-orbital S and F (F = H: the core-Hamiltonian orbitals are canonical for it).
  std::vector<double> S(N * N, 0.0), F(N * N, 0.0), C(N * N, 0.0), e;
  for (int p = 0; p < N; ++p)
    for (int q = 0; q < N; ++q)
      if ((p < n) == (q < n)) {
        S[p * N + q] = packed(s.S, p % n, q % n);
        F[p * N + q] = packed(s.H, p % n, q % n);
      }
  // Orbitals: alpha then beta occupied (5 each), then the virtuals.
  const std::vector<double> ea = get("ea", n);
  int row = 0;
  for (int block : {0, 1})
    for (int spin : {0, 1})
      for (int i = block == 0 ? 0 : 5; i < (block == 0 ? 5 : n); ++i, ++row) {
        std::copy_n(&s.Ca[i * n], n, &C[row * N + spin * n]);
        if (block == 1) e.push_back(ea[i]);
      }
  std::sort(e.begin(), e.end());
  for (int k : {n, 6}) {
    const int32_t M = 2 * k, Nv = N - Nocc, Nu = M - Nocc;
    ASSERT_GT(Nu, 0);
    std::vector<double> Snm(M * N), Smm(M * M), Cv(Nv * N), ev(Nv);
    for (int a = 0; a < M; ++a) {
      const int p = a < k ? a : n + (a - k);  // second-basis function a is basis function p
      for (int q = 0; q < N; ++q) Snm[a * N + q] = S[p * N + q];
      for (int b = 0; b < M; ++b) Smm[a * M + b] = S[p * N + (b < k ? b : n + (b - k))];
    }
    oo_build_dual_virtuals(Cv.data(), ev.data(), C.data(), F.data(), Snm.data(), Smm.data(), N, M, Nocc);
    std::vector<double> Sv(Nv * Nv), Fv(Nv * Nv), Pv(Nv * Nv);
    oo_transform_two_index(Sv.data(), S.data(), Cv.data(), Cv.data(), N, Nv, Nv, 0);
    oo_transform_two_index(Fv.data(), F.data(), Cv.data(), Cv.data(), N, Nv, Nv, 0);
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b < Nv; ++b) {
        EXPECT_NEAR(Sv[a * Nv + b], a == b ? 1.0 : 0.0, 1e-10) << k;
        const bool same_group = (a < Nu) == (b < Nu);
        if (a != b && same_group) {
          EXPECT_NEAR(Fv[a * Nv + b], 0.0, 1e-10) << k;
        }
      }
    for (int a = 0; a < Nv; ++a) {
      EXPECT_NEAR(Fv[a * Nv + a], ev[a], 1e-10);
      if (a + 1 < Nv && a + 1 != Nu) {
        EXPECT_LE(ev[a], ev[a + 1] + 1e-12);
      }
      // Share of the row inside the span of the second-basis functions: the
      // part of it outside is zero on those functions' complement.
      double outside = 0.0;
      for (int p = 0; p < N; ++p)
        if (p % n >= k) outside += Cv[a * N + p] * Cv[a * N + p];
      if (a < Nu) {
        EXPECT_NEAR(outside, 0.0, 1e-10) << k << " inner " << a;
      } else {
        EXPECT_GT(outside, 1e-3) << k << " outer " << a;
      }
    }
    if (k == n) {
      for (int a = 0; a < Nv; ++a) EXPECT_NEAR(ev[a], e[a], 1e-10);
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// Two electrons in two orthonormal spatial orbitals with the gerade/ungerade
// integrals of minimal-basis H2: (00|00), (11|11), (00|11) and (01|01) only.
// Doubles alone couple the reference to |1a 1b|, so CCD and CCSD are the
// exact 2 x 2 eigenvalue problem, and the first-order MP2 stage ends at
// K^2 / (2 (e0 - e1)) with the orbital energies e0 = h0 + J00 and
// e1 = h1 + 2 J01 - K.
struct TwoLevel {
  double h0, h1, J00, J11, J01, K;
};

// The records of the two-level model over N = 4 spin functions (alpha 0, 1,
// beta 2, 3) and the second basis equal to the first; runs the method.
std::string run_two_level(const TwoLevel& m, bool singles, double* energy) {
  scf_test::fresh_store();
  const int64_t n = 2, N = 4;
  const auto spatial = [&](int64_t p, int64_t q, int64_t r, int64_t s) {
    if (p == q && r == s) return p == r ? (p == 0 ? m.J00 : m.J11) : m.J01;
    if (p != q && r != s) return m.K;
    return 0.0;
  };
  std::vector<double> H(N * N, 0.0), V(N * N * N * N, 0.0), C(N * N, 0.0), S(N * N, 0.0);
  for (int64_t p = 0; p < N; ++p) {
    H[p * N + p] = p % n == 0 ? m.h0 : m.h1;
    S[p * N + p] = 1.0;
  }
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q < N; ++q)
      for (int64_t r = 0; r < N; ++r)
        for (int64_t s = 0; s < N; ++s)
          if ((p < n) == (q < n) && (r < n) == (s < n))
            V[((p * N + q) * N + r) * N + s] = spatial(p % n, q % n, r % n, s % n);
  // Rows: occupied alpha (function 0), occupied beta (2), virtual alpha (1), virtual beta (3).
  const int64_t function_of_row[4] = {0, 2, 1, 3};
  for (int64_t k = 0; k < N; ++k) C[k * N + function_of_row[k]] = 1.0;
  for (const char* name : {"ci_Snn", "ci_Hnn", "ci_Cno", "ci_Snm", "ci_Smm"}) scf_test::declare(name, N * N);
  scf_test::declare("ci_Vnnnn", N * N * N * N);
  put("ci_Snn", S), put("ci_Hnn", H), put("ci_Cno", C), put("ci_Snm", S), put("ci_Smm", S), put("ci_Vnnnn", V);
  double* marker = mem_take(1);
  std::string out;
  const auto run = [&] {
    (singles ? oo_sn_ccsd_mp2 : oo_sn_ccd_mp2)("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Cno", "ci_Snm", "ci_Smm", energy,
                                               0.25, 4, 4, 0, 2);
  };
  try {
    testing::internal::CaptureStdout();
    run();
  } catch (const testing_support::FatalStop&) {
    out = "stop:";
  }
  out += testing::internal::GetCapturedStdout();
  mem_release(marker);  // also what a stopped method left in the pool
  return out;
}

TEST(SpinOrbitalTwoBasis, TwoElectronsGiveTheExactEnergyAndTheGuardsStop) {
  struct Case {
    TwoLevel m;
    const char* stop;  // null: runs to the exact energy
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {{-1.25, -0.48, 0.67, 0.70, 0.66, 0.18}, nullptr},
      {{-1.0, 0.3, 0.5, 0.45, 0.4, 0.05}, nullptr},
      {{-1.0, -1.0, 0.0, 0.0, 0.0, 0.0}, "give a vanishing doubles denominator"},
      {{-1.25, -0.48, nan, 0.70, 0.66, 0.18}, "is not a number at iteration 0"},
  };
  for (const Case& c : cases)
    for (bool singles : {false, true}) {
      const TwoLevel& m = c.m;
      double energy = 0.0;
      const std::string out = run_two_level(m, singles, &energy);
      if (c.stop != nullptr) {
        EXPECT_EQ(out.rfind("stop:", 0), 0u) << out;
        EXPECT_NE(out.find(c.stop), std::string::npos) << out;
        EXPECT_EQ(out.find("warning"), std::string::npos) << out;
        continue;
      }
      const double E0 = 2 * m.h0 + m.J00 + 0.25, gap = 2 * m.h1 + m.J11 - 2 * m.h0 - m.J00;
      const double exact = E0 + 0.5 * (gap - std::sqrt(gap * gap + 4 * m.K * m.K));
      const double e0 = m.h0 + m.J00, e1 = m.h1 + 2 * m.J01 - m.K, mp2 = m.K * m.K / (2 * (e0 - e1));
      EXPECT_NEAR(energy, exact, 1e-11) << singles << out;
      char first[64];
      std::snprintf(first, sizeof first, " iter= 0: E=%12.9lf, g=%10.8lf\n", mp2, 0.0);
      EXPECT_NE(out.find(first), std::string::npos) << first << out;
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace kelvane
