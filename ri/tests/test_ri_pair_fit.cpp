// The pair-local fit operations against dense references built from the
// same coefficients c(n, n', m) (symmetric in n, n', non-zero only on the
// fitting functions of the two atoms of a listed pair) and metric V.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ri/ri_mp2_pairs.h"
#include "ri/ri_pair_fit.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_test_support.h"

namespace kelvane {
namespace {

using namespace ri_test;

struct PairSystem {
  std::vector<int32_t> nfun{2, 3, 1, 4}, nfit{3, 2, 4, 1};
  std::vector<int32_t> fun{0}, fit{0};
  int32_t atoms = 4;
  int64_t N = 0, M = 0;
  std::vector<double> c;  // c[(n N + q) M + m]
  Mat V, C;
  bool linked(int32_t a, int32_t b) const { return !((a == 0 && b == 3) || (a == 3 && b == 0)); }
  int32_t atom_of(int64_t n) const {
    int32_t a = 0;
    while (fun[a + 1] <= n) ++a;
    return a;
  }
  int32_t fit_atom(int64_t m) const {
    int32_t a = 0;
    while (fit[a + 1] <= m) ++a;
    return a;
  }
  explicit PairSystem(uint64_t seed) {
    Random r(seed);
    for (int32_t a = 0; a < atoms; ++a) {
      fun.push_back(fun.back() + nfun[a]);
      fit.push_back(fit.back() + nfit[a]);
    }
    N = fun.back();
    M = fit.back();
    c.assign(N * N * M, 0.0);
    for (int64_t n = 0; n < N; ++n)
      for (int64_t q = 0; q <= n; ++q)
        for (int64_t m = 0; m < M; ++m) {
          const int32_t a = atom_of(n), b = atom_of(q), f = fit_atom(m);
          if (!linked(a, b) || (f != a && f != b)) continue;
          c[(n * N + q) * M + m] = c[(q * N + n) * M + m] = r.next();
        }
    Mat A(M * M);
    for (auto& x : A) x = r.next();
    V.assign(M * M, 0.0);
    for (int64_t i = 0; i < M; ++i)
      for (int64_t j = 0; j < M; ++j) {
        double s = i == j ? 1.0 : 0.0;
        for (int64_t k = 0; k < M; ++k) s += A[i * M + k] * A[j * M + k];
        V[i * M + j] = s;
      }
    C.assign(N * N, 0.0);
    for (auto& x : C) x = r.next();
  }
  // Index and coefficients of one node owning every atom.
  void write(const std::string& index, const std::string& coefficients, const std::vector<double>& cc) const {
    std::vector<int32_t> w{atoms, atoms};
    w.insert(w.end(), fun.begin(), fun.end());
    w.insert(w.end(), fit.begin(), fit.end());
    for (int32_t a = 0; a < atoms; ++a) w.push_back(a);
    for (int32_t a = 0; a < atoms; ++a) {
      int32_t k = 0;
      for (int32_t b = 0; b < atoms; ++b)
        if (linked(a, b)) w.push_back(b), ++k;
      for (; k < atoms; ++k) w.push_back(-1);
    }
    for (int32_t k = 0; k < 2 * atoms; ++k) w.push_back(0);
    std::vector<double> v;
    for (int32_t a = 0; a < atoms; ++a)
      for (int32_t b = 0; b < atoms; ++b) {
        if (!linked(a, b)) continue;
        for (int32_t piece = 0; piece < (a == b ? 1 : 2); ++piece) {
          const int32_t f = piece == 0 ? b : a;
          for (int64_t n = fun[a]; n < fun[a + 1]; ++n)
            for (int64_t q = fun[b]; q < fun[b + 1]; ++q)
              for (int64_t m = fit[f]; m < fit[f + 1]; ++m) v.push_back(cc[(n * N + q) * M + m]);
        }
      }
    put(index, w.data(), 4 * int64_t(w.size()));
    put(coefficients, v.data(), 8 * int64_t(v.size()));
  }
  void write_metric(const std::string& name) const {
    std::vector<double> p = pack(V, M), all = p;
    all.insert(all.end(), p.begin(), p.end());
    all.insert(all.end(), p.begin(), p.end());
    for (size_t k = 0; k < p.size(); ++k) all[k] = all[p.size() + k] = 1e300;  // must not be read
    put(name, all.data(), 8 * int64_t(all.size()));
  }
  // Dense Q_o(n, m) = sum_q cc(n, q, m) C(q, o): X[(o N + n) M + m].
  std::vector<double> mno(const std::vector<double>& cc, int64_t nocc) const {
    std::vector<double> X(nocc * N * M, 0.0);
    for (int64_t o = 0; o < nocc; ++o)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t q = 0; q < N; ++q)
          for (int64_t m = 0; m < M; ++m) X[(o * N + n) * M + m] += cc[(n * N + q) * M + m] * C[o * N + q];
    return X;
  }
  // sum_o A_o V B_o^T (row-major N x N).
  Mat avb(const std::vector<double>& A, const std::vector<double>& B, int64_t nocc, bool with_v) const {
    Mat out(N * N, 0.0);
    for (int64_t o = 0; o < nocc; ++o)
      for (int64_t n = 0; n < N; ++n)
        for (int64_t q = 0; q < N; ++q) {
          double s = 0;
          for (int64_t m = 0; m < M; ++m)
            if (with_v) {
              for (int64_t k = 0; k < M; ++k) s += A[(o * N + n) * M + m] * V[m * M + k] * B[(o * N + q) * M + k];
            } else {
              s += A[(o * N + n) * M + m] * B[(o * N + q) * M + m];
            }
          out[n * N + q] += s;
        }
    return out;
  }
};

struct RiPairFit : testing::Test {
  PairSystem s{7};
  void SetUp() override {
    ensure_runtime();
    s.write("ICp", "Cp", s.c);
    s.write_metric("VMp");
    put("Cop", s.C.data(), 8 * s.N * s.N);
  }
};

TEST_F(RiPairFit, DensityAndCoulombAreAdjointAndMatchDense) {
  Random r(3);
  Mat D(s.N * s.N);
  for (int64_t n = 0; n < s.N; ++n)
    for (int64_t q = 0; q <= n; ++q) D[n * s.N + q] = D[q * s.N + n] = r.next();
  std::vector<double> Dp = pack(D, s.N), D2 = Dp;
  D2.insert(D2.end(), Dp.begin(), Dp.end());
  for (size_t k = 0; k < Dp.size(); ++k) D2[Dp.size() + k] *= -2.0;
  put("Dp", D2.data(), 8 * int64_t(D2.size()));
  rec_allocate("dp", 16 * s.M);
  ri_pair_fit_density("ICp", "Cp", "Dp", "dp", 2);
  std::vector<double> d = get("dp", 2 * s.M), v(2 * s.M);
  for (int64_t m = 0; m < s.M; ++m) {
    double ref = 0;
    for (int64_t n = 0; n < s.N; ++n)
      for (int64_t q = 0; q < s.N; ++q) ref += s.c[(n * s.N + q) * s.M + m] * D[n * s.N + q];
    EXPECT_NEAR(d[m], ref, 1e-12);
    EXPECT_NEAR(d[s.M + m], -2.0 * ref, 1e-12);
  }
  for (auto& x : v) x = r.next();
  put("vp", v.data(), 8 * int64_t(v.size()));
  rec_allocate("Jp", 16 * int64_t(Dp.size()));
  ri_pair_fit_coulomb("ICp", "Cp", "Jp", "vp", 2);
  for (int32_t set = 0; set < 2; ++set) {
    const Mat J = unpack(get("Jp", Dp.size(), set * Dp.size()), s.N);
    double trace = 0, dv = 0;
    for (int64_t k = 0; k < s.N * s.N; ++k) trace += D[k] * J[k];
    for (int64_t m = 0; m < s.M; ++m) dv += d[m] * v[set * s.M + m];
    EXPECT_NEAR(trace, dv, 1e-12 * (1 + std::fabs(dv)));
  }
  // the metric product reads the third triangle and ignores y for beta 0
  rec_allocate("yp", 16 * s.M);
  std::vector<double> junk(2 * s.M, std::nan(""));
  rec_write("yp", 0, junk.data(), 16 * s.M);
  ri_fit_metric_times_vectors("VMp", "vp", "yp", 2.0, 0.0, s.M, 2);
  ri_fit_metric_times_vectors("VMp", "vp", "yp", 2.0, -0.5, s.M, 2);
  std::vector<double> y = get("yp", 2 * s.M);
  for (int32_t set = 0; set < 2; ++set)
    for (int64_t m = 0; m < s.M; ++m) {
      double ref = 0;
      for (int64_t k = 0; k < s.M; ++k) ref += s.V[m * s.M + k] * v[set * s.M + k];
      EXPECT_NEAR(y[set * s.M + m], ref, 1e-12);
    }
  for (const char* name : {"yp", "Jp", "vp", "dp", "Dp"}) rec_free(name);
}

TEST_F(RiPairFit, ExchangeAndRobustExchangeMatchDense) {
  PairSystem other(11);  // coefficients standing in for the stored integrals
  s.write("ICr", "Cr", other.c);
  for (int32_t nocc : {1, 5}) {
    ri_pair_fit_transform_mnn_to_mno("Qp", "ICp", "Cp", "Cop", 0, nocc);
    ri_pair_fit_transform_mnn_to_mno("Rp", "ICr", "Cr", "Cop", 0, nocc);
    const std::vector<double> Q = s.mno(s.c, nocc), R = s.mno(other.c, nocc);
    // the record reads back through the generic (m|no) transformations
    ri_transform_mno_to_mvo("Qoo", "Qp", "Cop", 0, nocc, nocc);
    std::vector<double> blocks = get("Qoo", nocc * nocc * s.M);
    for (int64_t o = 0; o < nocc; ++o)
      for (int64_t k = 0; k < nocc; ++k)
        for (int64_t m = 0; m < s.M; ++m) {
          double ref = 0;
          for (int64_t n = 0; n < s.N; ++n) ref += s.C[k * s.N + n] * Q[(o * s.N + n) * s.M + m];
          EXPECT_NEAR(blocks[(o * nocc + k) * s.M + m], ref, 1e-12);
        }
    rec_allocate("Kp", 8 * s.N * (s.N + 1) / 2);
    ri_pair_fit_exchange("Kp", "Qp", "VMp", nocc);
    const Mat K = unpack(get("Kp", s.N * (s.N + 1) / 2), s.N), QVQ = s.avb(Q, Q, nocc, true);
    for (int64_t k = 0; k < s.N * s.N; ++k) EXPECT_NEAR(K[k], -QVQ[k], 1e-12) << nocc;
    ri_pair_fit_robust_exchange("Kp", "Rp", "Qp", "VMp", nocc);
    const Mat Kr = unpack(get("Kp", s.N * (s.N + 1) / 2), s.N), RQ = s.avb(R, Q, nocc, false);
    for (int64_t n = 0; n < s.N; ++n)
      for (int64_t q = 0; q < s.N; ++q)
        EXPECT_NEAR(Kr[n * s.N + q], -(RQ[n * s.N + q] + RQ[q * s.N + n] - QVQ[n * s.N + q]), 1e-12);
    for (const char* name : {"Kp", "Qoo", "Rp", "Qp"}) rec_free(name);
  }
  rec_free("Cr");
  rec_free("ICr");
}

// A pool that holds little more than one orbital slab of the exchange
// (batches of one orbital) gives the numbers of a single batch.
TEST_F(RiPairFit, ExchangeWithOneOrbitalPerBatch) {
  PairSystem other(11);
  s.write("ICr", "Cr", other.c);
  const int32_t nocc = 5;
  const int64_t N = s.N, M = s.M, nn = N * (N + 1) / 2;
  ri_pair_fit_transform_mnn_to_mno("Qp", "ICp", "Cp", "Cop", 0, nocc);
  ri_pair_fit_transform_mnn_to_mno("Rp", "ICr", "Cr", "Cop", 0, nocc);
  rec_allocate("Kp", 8 * nn);
  std::vector<double> K[2];
  for (int k = 0; k < 2; ++k) {
    void* filler = nullptr;
    if (k == 1) {
      // What the kernel takes before its slabs, and one and a half slabs.
      const int64_t slab = 3 * N * M;
      const int64_t before = 8 * (N * N + M * (M + 1) / 2 + 2 * N * N + N * M + nocc * M) + 4 * (2 * N + 32 * s.atoms) +
                             8 * 3 * slab / 2 + 1024;
      int64_t free_bytes = 0;
      mem_hook(&free_bytes, 0, 'm');
      filler = mem_take<char>(free_bytes - before);
    }
    ri_pair_fit_robust_exchange("Kp", "Rp", "Qp", "VMp", nocc);
    if (filler != nullptr) mem_release(filler);
    K[k] = get("Kp", nn);
  }
  for (int64_t i = 0; i < nn; ++i) EXPECT_NEAR(K[1][i], K[0][i], 1e-13);
  for (const char* name : {"Kp", "Rp", "Qp", "Cr", "ICr"}) rec_free(name);
}

// The MP2 kernel of the pair-local fit fed with S_o = R_o V^-1 and the
// metric V gives the energy and the density diagonal of the stored-integral
// loop on R with V^-1.
// An MP2 kernel case: random stored-integral rows R ((m|ia), i < nc + na,
// a < nv), the fit S = R V^-1 + eps X (X random: eps 0 is the exact fit),
// orbital energies and the metric record with V^-1 in its first triangle.
struct Mp2KernelCase {
  int32_t nc = 1, na = 3, No = nc + na, nv = 4;
  std::vector<double> R, S, e;
  Mp2KernelCase(const PairSystem& s, double eps) {
    const int64_t M = s.M, vM = nv * M;
    Random r(9);
    R.resize(No * vM);
    S.assign(No * vM, 0.0);
    e.resize(No + nv);
    for (auto& x : R) x = r.next();
    const Mat Vinv = inverse(s.V, M);
    for (int64_t row = 0; row < No * nv; ++row)
      for (int64_t m = 0; m < M; ++m) {
        for (int64_t k = 0; k < M; ++k) S[row * M + m] += R[row * M + k] * Vinv[k * M + m];
        S[row * M + m] += eps * std::sin(1.0 + 0.7 * double(row * M + m));
      }
    for (int32_t i = 0; i < No; ++i) e[i] = -2.0 + 0.3 * i;
    for (int32_t a = 0; a < nv; ++a) e[No + a] = 0.5 + 0.2 * a;
    std::vector<double> metric = pack(Vinv, M), vp = pack(s.V, M);
    metric.insert(metric.end(), vp.begin(), vp.end());
    metric.insert(metric.end(), vp.begin(), vp.end());
    put("VMq", metric.data(), 8 * int64_t(metric.size()));
    put("Rq", R.data(), 8 * No * vM);
    put("Sq", S.data(), 8 * No * vM);
    put("eq", e.data(), 8 * int64_t(e.size()));
  }
};

TEST_F(RiPairFit, Mp2EnergyKernelMatchesTheStoredIntegralLoop) {
  const Mp2KernelCase q(s, 0.0);
  const int32_t nc = q.nc, na = q.na, No = q.No, nv = q.nv;
  const int64_t M = s.M, vM = nv * M, mm = M * (M + 1) / 2;
  std::vector<double> zero(No + nv, 0.0);
  put("pq1", zero.data(), 8 * int64_t(zero.size()));
  put("pq2", zero.data(), 8 * int64_t(zero.size()));
  rec_allocate("PMq", 8 * mm);
  double eo = 0, es = 0, e2 = 0;
  ri_mp2_pair_loop_a("Rq", "Pq", "Qq", "VMq", "PMq", "eq", "pq1", &eo, &es, nc, na, nv, int32_t(M));
  ri_mp2_pair_fit_energy("Sq", "Gq", "Aq", "VMq", "PMq", "eq", "pq2", &e2, nc, na, nv, int32_t(M));
  EXPECT_NEAR(e2, eo + es, 1e-12 * std::fabs(e2));
  EXPECT_LT(e2, 0.0);
  // the robust form with the exact fit S = R V^-1 has the same integrals
  double e2r = 0;
  put("pq3", zero.data(), 8 * int64_t(zero.size()));
  ri_mp2_pair_fit_energy_robust("Rq", "Sq", "GSq", "GAq", "Arq", "VMq", "PMq", "eq", "pq3", &e2r, nc, na, nv,
                                int32_t(M));
  EXPECT_NEAR(e2r, eo + es, 1e-12 * std::fabs(e2r));
  EXPECT_LT(max_diff(get("pq1", No + nv), get("pq3", No + nv)), 1e-12);
  for (const char* name : {"GAq", "GSq", "pq3"}) rec_free(name);
  EXPECT_LT(max_diff(get("pq1", No + nv), get("pq2", No + nv)), 1e-12);
  const std::vector<double> G = get("Gq", nc * vM);  // core blocks are zero
  for (double x : G) EXPECT_EQ(x, 0.0);
  for (const char* name : {"Gq", "Pq", "PMq", "pq2", "pq1", "eq", "Sq", "Rq", "VMq"}) rec_free(name);
}

// With the fit S = R V^-1 + eps X the E2 of the pair-fit kernel is off by a
// term of first order in eps, that of the robust kernel by one of second
// order (-eps^2 X V X contracted with the amplitudes): doubling eps doubles
// the first and quadruples the second.
TEST_F(RiPairFit, RobustMp2KernelErrorIsOfSecondOrderInTheFitError) {
  const int64_t mm = s.M * (s.M + 1) / 2;
  double error[2][2] = {};
  double reference = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const Mp2KernelCase q(s, k == 0 ? 0.0 : 1e-3 * k);
    std::vector<double> zero(q.No + q.nv, 0.0);
    put("pq", zero.data(), 8 * int64_t(zero.size()));
    rec_allocate("PMq", 8 * mm);
    double eo = 0, es = 0, e2 = 0, e2r = 0;
    if (k == 0) {
      ri_mp2_pair_loop_a("Rq", "Pq", "Qq", "VMq", "PMq", "eq", "pq", &eo, &es, q.nc, q.na, q.nv, int32_t(s.M));
      reference = eo + es;
      rec_free("Pq");
    } else {
      ri_mp2_pair_fit_energy("Sq", "Gq", "Aq", "VMq", "PMq", "eq", "pq", &e2, q.nc, q.na, q.nv, int32_t(s.M));
      rec_free("Gq");
      ri_mp2_pair_fit_energy_robust("Rq", "Sq", "GSq", "GAq", "Arq", "VMq", "PMq", "eq", "pq", &e2r, q.nc, q.na,
                                    q.nv, int32_t(s.M));
      for (const char* name : {"GAq", "GSq"}) rec_free(name);
      error[k - 1][0] = e2 - reference;
      error[k - 1][1] = e2r - reference;
    }
    for (const char* name : {"PMq", "pq", "eq", "Sq", "Rq", "VMq"}) rec_free(name);
  }
  EXPECT_NEAR(error[1][0] / error[0][0], 2.0, 0.05);
  EXPECT_NEAR(error[1][1] / error[0][1], 4.0, 0.05);
  EXPECT_GT(std::fabs(error[0][0]), 20 * std::fabs(error[0][1]));
}

// The exchange columns of a perturbed density D1 = sum C_o B_o^T + B_o C_o^T
// against -K[D1] C_occ with the four-index integrals c V c formed densely;
// the contraction with the coefficients adds into its columns.
TEST_F(RiPairFit, ExchangeColumnsAndContractionMatchDense) {
  const int32_t nocc = 3;
  const int64_t N = s.N, M = s.M;
  Random r(13);
  Mat B(N * N);
  for (auto& x : B) x = r.next();
  put("Bop", B.data(), 8 * N * N);
  ri_pair_fit_transform_mnn_to_mno("Sp", "ICp", "Cp", "Cop", 0, nocc);
  ri_pair_fit_transform_mnn_to_mno("Pp", "ICp", "Cp", "Bop", 0, nocc);
  // The robust form takes coefficients of a second system as the stored
  // integrals r: (n p|q u) = r(n p).c(q u) + c(n p).r(q u) - c V c.
  PairSystem other(11);
  s.write("ICr", "Cr", other.c);
  ri_pair_fit_transform_mnn_to_mno("Rr", "ICr", "Cr", "Cop", 0, nocc);
  ri_pair_fit_transform_mnn_to_mno("Qr", "ICr", "Cr", "Bop", 0, nocc);
  rec_allocate("Fp", 8 * nocc * N);
  // cv(n, p, m) = sum_m' c(n p, m') V(m', m)
  std::vector<double> cv(N * N * M, 0.0);
  for (int64_t np = 0; np < N * N; ++np)
    for (int64_t m = 0; m < M; ++m)
      for (int64_t k = 0; k < M; ++k) cv[np * M + m] += s.c[np * M + k] * s.V[k * M + m];
  Mat D1(N * N, 0.0);
  for (int64_t o = 0; o < nocc; ++o)
    for (int64_t p = 0; p < N; ++p)
      for (int64_t q = 0; q < N; ++q) D1[p * N + q] += s.C[o * N + p] * B[o * N + q] + B[o * N + p] * s.C[o * N + q];
  for (bool robust : {false, true}) {
    if (robust)
      ri_pair_fit_robust_exchange_columns("Fp", "Cop", "Rr", "Qr", "Sp", "Pp", "VMp", nocc);
    else
      ri_pair_fit_exchange_columns("Fp", "Cop", "Sp", "Pp", "VMp", nocc);
    Mat K(N * N, 0.0);
    for (int64_t n = 0; n < N; ++n)
      for (int64_t u = 0; u < N; ++u)
        for (int64_t p = 0; p < N; ++p)
          for (int64_t q = 0; q < N; ++q) {
            double g = 0;
            const int64_t x = (n * N + p) * M, y = (u * N + q) * M;
            for (int64_t m = 0; m < M; ++m)
              g += robust ? other.c[x + m] * s.c[y + m] + s.c[x + m] * other.c[y + m] - cv[x + m] * s.c[y + m]
                          : cv[x + m] * s.c[y + m];
            K[n * N + u] += g * D1[p * N + q];
          }
    const std::vector<double> F = get("Fp", nocc * N);
    for (int64_t o = 0; o < nocc; ++o)
      for (int64_t n = 0; n < N; ++n) {
        double ref = 0;
        for (int64_t u = 0; u < N; ++u) ref -= K[n * N + u] * s.C[o * N + u];
        EXPECT_NEAR(F[o * N + n], ref, 1e-11) << robust;
      }
  }
  // Y(n', o) = sum c(n n', m) S(m|n o), added twice
  std::vector<double> zero(nocc * N, 0.0);
  rec_write("Fp", 0, zero.data(), 8 * nocc * N);
  ri_contract_mno_with_pair_fit("Sp", "ICp", "Cp", "Fp", 0, nocc);
  ri_contract_mno_with_pair_fit("Sp", "ICp", "Cp", "Fp", 0, nocc);
  const std::vector<double> Y = get("Fp", nocc * N), Q = s.mno(s.c, nocc);
  for (int64_t o = 0; o < nocc; ++o)
    for (int64_t q = 0; q < N; ++q) {
      double ref = 0;
      for (int64_t n = 0; n < N; ++n)
        for (int64_t m = 0; m < M; ++m) ref += s.c[(n * N + q) * M + m] * Q[(o * N + n) * M + m];
      EXPECT_NEAR(Y[o * N + q], 2 * ref, 1e-11);
    }
  for (const char* name : {"Fp", "Qr", "Rr", "Cr", "ICr", "Pp", "Sp", "Bop"}) rec_free(name);
}

// The Coulomb gradient density rewrites every stored block with the sum of
// v_k(m) D_k(n, n') (two sets).
TEST_F(RiPairFit, GradientDensityFillsTheCoefficientLayout) {
  const int64_t N = s.N, M = s.M, nn = N * (N + 1) / 2;
  Random r(17);
  Mat D[2] = {Mat(N * N), Mat(N * N)};
  std::vector<double> packed, v(2 * M);
  for (auto& d : D) {
    for (int64_t n = 0; n < N; ++n)
      for (int64_t q = 0; q <= n; ++q) d[n * N + q] = d[q * N + n] = r.next();
    const std::vector<double> p = pack(d, N);
    packed.insert(packed.end(), p.begin(), p.end());
  }
  for (auto& x : v) x = r.next();
  put("Dg", packed.data(), 16 * nn);
  put("vg", v.data(), 16 * M);
  std::vector<double> expect(N * N * M, 0.0);
  for (int64_t n = 0; n < N; ++n)
    for (int64_t q = 0; q < N; ++q)
      for (int64_t m = 0; m < M; ++m) expect[(n * N + q) * M + m] = v[m] * D[0][n * N + q] + v[M + m] * D[1][n * N + q];
  s.write("ICe", "Ce", expect);
  ri_pair_fit_gradient_density("ICp", "Cp", "Dg", "vg", 2);
  int64_t count = 0;
  for (int32_t a = 0; a < s.atoms; ++a)
    for (int32_t b = 0; b < s.atoms; ++b)
      if (s.linked(a, b)) count += s.nfun[a] * s.nfun[b] * (s.nfit[b] + (a != b ? s.nfit[a] : 0));
  EXPECT_LT(max_diff(get("Cp", count), get("Ce", count)), 1e-13);
  for (const char* name : {"Ce", "ICe", "vg", "Dg"}) rec_free(name);
}

// The back-transformation rewrites the coefficient record with sum over o of
// P(m|n o) C(n', o) on the stored blocks (added to the old values on request).
TEST_F(RiPairFit, BackTransformationFillsTheCoefficientLayout) {
  const int32_t nocc = 3;
  ri_pair_fit_transform_mnn_to_mno("Qp", "ICp", "Cp", "Cop", 1, nocc);
  // P(m|n o) = the record itself; expected P(m|n n') = sum_o Q(m|n o) C(n', o)
  std::vector<double> Q(nocc * s.N * s.M, 0.0);
  for (int64_t o = 0; o < nocc; ++o)
    for (int64_t n = 0; n < s.N; ++n)
      for (int64_t q = 0; q < s.N; ++q)
        for (int64_t m = 0; m < s.M; ++m)
          Q[(o * s.N + n) * s.M + m] += s.c[(n * s.N + q) * s.M + m] * s.C[(1 + o) * s.N + q];
  std::vector<double> expect(s.N * s.N * s.M, 0.0);
  for (int64_t n = 0; n < s.N; ++n)
    for (int64_t q = 0; q < s.N; ++q) {
      const int32_t a = s.atom_of(n), b = s.atom_of(q);
      if (!s.linked(a, b)) continue;
      for (int64_t m = 0; m < s.M; ++m) {
        const int32_t f = s.fit_atom(m);
        if (f != a && f != b) continue;
        for (int64_t o = 0; o < nocc; ++o)
          expect[(n * s.N + q) * s.M + m] += Q[(o * s.N + n) * s.M + m] * s.C[(1 + o) * s.N + q];
      }
    }
  s.write("ICe", "Ce", expect);
  ri_pair_fit_transform_mno_to_mnn("Qp", "ICp", "Cp", "Cop", 1, nocc, 0);
  int64_t bytes = 0;
  for (int32_t a = 0; a < s.atoms; ++a)
    for (int32_t b = 0; b < s.atoms; ++b)
      if (s.linked(a, b)) bytes += 8 * s.nfun[a] * s.nfun[b] * (s.nfit[b] + (a != b ? s.nfit[a] : 0));
  const std::vector<double> got = get("Cp", bytes / 8), ref = get("Ce", bytes / 8);
  EXPECT_LT(max_diff(got, ref), 1e-12);
  ri_pair_fit_transform_mno_to_mnn("Qp", "ICp", "Cp", "Cop", 1, nocc, 1);
  const std::vector<double> twice = get("Cp", bytes / 8);
  for (size_t k = 0; k < ref.size(); ++k) EXPECT_NEAR(twice[k], 2 * ref[k], 1e-12);
  for (const char* name : {"Ce", "ICe", "Qp"}) rec_free(name);
}

// Gradient terms on dense (m|oo) blocks, and the diagonal vector blocks.
TEST_F(RiPairFit, GradientTermsAndDiagonalBlocks) {
  const int32_t nocc = 3, rows = 3;
  const int64_t M = s.M, size = rows * M, mm = M * (M + 1) / 2;
  Random r(5);
  std::vector<double> Q(nocc * size), R(nocc * size), P(nocc * size), D(nocc * size), pmm(mm);
  for (auto* v : {&Q, &R, &P, &D, &pmm})
    for (auto& x : *v) x = r.next();
  put("Qb", Q.data(), 8 * nocc * size);
  put("Rb", R.data(), 8 * nocc * size);
  put("Pb", P.data(), 8 * nocc * size);
  put("Db", D.data(), 8 * nocc * size);
  put("PMp", pmm.data(), 8 * mm);
  ri_pair_fit_robust_exchange_gradient_terms("Db", "Pb", "PMp", "Rb", "Qb", "VMp", 2.0, nocc, rows, M);
  const std::vector<double> P1 = get("Pb", nocc * size), D1 = get("Db", nocc * size), pmm1 = get("PMp", mm);
  for (int64_t o = 0; o < nocc; ++o)
    for (int64_t k = 0; k < rows; ++k)
      for (int64_t m = 0; m < M; ++m) {
        const int64_t at = o * size + k * M + m;
        double qv = 0;
        for (int64_t j = 0; j < M; ++j) qv += Q[o * size + k * M + j] * s.V[j * M + m];
        EXPECT_NEAR(P1[at], P[at] - 2.0 * R[at] + 2.0 * qv, 1e-12);
        EXPECT_NEAR(D1[at], D[at] - 2.0 * Q[at], 1e-12);
      }
  for (int64_t i = 0, k = 0; i < M; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) {
      double qq = 0;
      for (int64_t o = 0; o < nocc; ++o)
        for (int64_t x = 0; x < rows; ++x) qq += Q[o * size + x * M + i] * Q[o * size + x * M + j];
      EXPECT_NEAR(pmm1[k], pmm[k] + qq, 1e-12);
    }
  ri_pair_fit_exchange_gradient_terms("Pb", "PMp", "Qb", "VMp", 2.0, nocc, rows, M);
  const std::vector<double> P2 = get("Pb", nocc * size), pmm2 = get("PMp", mm);
  for (size_t k = 0; k < P2.size(); ++k) EXPECT_NEAR(P2[k], P[k] - 2.0 * R[k], 1e-12);
  for (int64_t k = 0; k < mm; ++k) EXPECT_NEAR(pmm2[k], pmm[k], 1e-12);
  std::vector<double> v(M);
  for (auto& x : v) x = r.next();
  put("vb", v.data(), 8 * M);
  ten_build_diagonal_vector_blocks("Xb", "vb", 1.0, 2.0, nocc, 1, M);
  const std::vector<double> X = get("Xb", nocc * nocc * M);
  for (int64_t i = 0; i < nocc; ++i)
    for (int64_t k = 0; k < nocc; ++k)
      for (int64_t m = 0; m < M; ++m)
        EXPECT_EQ(X[(i * nocc + k) * M + m], k == i ? (i < 1 ? 2.0 : 1.0) * v[m] : 0.0);
  for (const char* name : {"Xb", "vb", "PMp", "Db", "Pb", "Rb", "Qb"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
