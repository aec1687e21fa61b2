// CIS(2) on the small random-integral model (2 occupied, 3 virtual
// orbitals, non-zero Fvo): the product of the effective Hamiltonian against
// its definition written out with plain loops, the subspace iteration
// against the dense matrix of the same products, and the pair densities as
// derivatives of the bilinear form of the effective Hamiltonian.
#include "correlation/residuals/tests/synthetic_support.h"

#include <cmath>
#include <string>

#include "correlation/amplitudes/series.h"
#include "correlation/tensor/algebra.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace residual_test;

class Cis2 : public ::testing::Test {
 protected:
  void SetUp() override {
    m = load_model(2, 3, 23, 0.05);
    const int32_t No = s().No, Nv = s().Nv;
    for (const char* r : {"ci.Yvo"}) ten_size_record(r, Nv, No, 0, 0, 1);
    ten_size_record("ci.Yvvoo", Nv, Nv, No, No, 1);
    ten_size_record("ci.U1", Nv, No, 0, 0, kStates);
    for (const char* r : {"ci.Doo"}) ten_size_record(r, No, No, 0, 0, 1);
    ten_size_record("ci.Dvv", Nv, Nv, 0, 0, 1);
    ten_size_record("ci.Dvo", Nv, No, 0, 0, 1);
    ten_size_record("g.vooo", Nv, No, No, No, 1);
    ten_size_record("g.vovo", Nv, Nv, No, No, 1);
    ten_size_record("g.vvoo", Nv, Nv, No, No, 1);
    ten_size_record("g.vvvo", Nv, Nv, Nv, No, 1);
  }
  void declare_sigma_scratch() {
    ten_size_record(kCis2Qoo, s().No, s().No, 0, 0, 1);
    ten_size_record(kCis2Qvv, s().Nv, s().Nv, 0, 0, 1);
    ten_size_record(kCis2Qvo, s().Nv, s().No, 0, 0, 1);
  }
  void free_sigma_scratch() {
    for (const char* r : {kCis2Qvo, kCis2Qvv, kCis2Qoo}) rec_free(r);
  }
  const Sizes& s() const { return m.s; }
  static constexpr int32_t kStates = 3;

  // The product of the pair (c0, x) and h0 from the records.
  std::vector<double> sigma(double c0, const std::vector<double>& x, double* h0) {
    put("ci.Tvo", x);
    declare_sigma_scratch();
    cc_sigma_cis2(Cis2Names{}, h0, c0, s().No, s().Nv, 0);
    free_sigma_scratch();
    return get("ci.Yvo", s().vo());
  }
  // (c0', x')^T H (c0, x) = c0' h0 + 2 x'.s.
  double bilinear(double c0a, const std::vector<double>& xa, double c0b, const std::vector<double>& xb) {
    double h0 = 0.0;
    const std::vector<double> sb = sigma(c0b, xb, &h0);
    return c0a * h0 + 2.0 * dot(xa, sb);
  }

  // The effective Hamiltonian's product written out from its definition.
  std::vector<double> reference_sigma(double c0, const std::vector<double>& x, double* h0) const {
    const int32_t No = s().No, Nv = s().Nv;
    const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", Nv), F = get("ci.Fvo", s().vo());
    auto g = [&](int p, int q, int r, int t) { return m.eri(p, q, r, t); };
    auto V = [&](int a) { return No + a; };
    auto at = [&](int a, int b, int i, int j) { return a + Nv * (b + Nv * (i + No * j)); };
    const int64_t n2 = s().vvoo();
    std::vector<double> K(n2), J(n2), D(n2), P(n2), t2(n2), t0(n2);
    for (int j = 0; j < No; ++j)
      for (int i = 0; i < No; ++i)
        for (int b = 0; b < Nv; ++b)
          for (int a = 0; a < Nv; ++a) {
            K[at(a, b, i, j)] = g(V(a), i, V(b), j);
            J[at(a, b, i, j)] = g(V(a), V(b), i, j);
            D[at(a, b, i, j)] = ev[a] + ev[b] - eo[i] - eo[j];
            double p = c0 * K[at(a, b, i, j)] + F[a + Nv * i] * x[b + Nv * j] + x[a + Nv * i] * F[b + Nv * j];
            for (int c = 0; c < Nv; ++c) p += 2 * g(V(a), V(c), V(b), j) * x[c + Nv * i];
            for (int k = 0; k < No; ++k) p -= 2 * g(V(a), i, k, j) * x[b + Nv * k];
            P[at(a, b, i, j)] = p;
          }
    for (int j = 0; j < No; ++j)
      for (int i = 0; i < No; ++i)
        for (int b = 0; b < Nv; ++b)
          for (int a = 0; a < Nv; ++a) {
            t2[at(a, b, i, j)] = -0.5 * (P[at(a, b, i, j)] + P[at(b, a, j, i)]) / D[at(a, b, i, j)];
            t0[at(a, b, i, j)] = -K[at(a, b, i, j)] / D[at(a, b, i, j)];
          }
    auto tl = [&](const std::vector<double>& A, int a, int b, int i, int j) {
      return 2 * A[at(a, b, i, j)] - A[at(b, a, i, j)];
    };
    double e2 = 0.0;
    *h0 = 0.0;
    for (int j = 0; j < No; ++j)
      for (int i = 0; i < No; ++i)
        for (int b = 0; b < Nv; ++b)
          for (int a = 0; a < Nv; ++a) {
            *h0 += t2[at(a, b, i, j)] * tl(K, a, b, i, j);
            e2 += t0[at(a, b, i, j)] * tl(K, a, b, i, j);
          }
    std::vector<double> Qoo(No * No, 0.0), Qvv(Nv * Nv, 0.0), y1(s().vo(), 0.0), y2(s().vo(), 0.0);
    for (int i = 0; i < No; ++i)
      for (int j = 0; j < No; ++j)
        for (int k = 0; k < No; ++k)
          for (int a = 0; a < Nv; ++a)
            for (int b = 0; b < Nv; ++b)
              Qoo[i + No * j] += 0.5 * (K[at(a, b, i, k)] * tl(t0, a, b, j, k) + K[at(a, b, j, k)] * tl(t0, a, b, i, k));
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b < Nv; ++b)
        for (int c = 0; c < Nv; ++c)
          for (int i = 0; i < No; ++i)
            for (int j = 0; j < No; ++j)
              Qvv[a + Nv * b] += 0.5 * (K[at(a, c, i, j)] * tl(t0, b, c, i, j) + K[at(b, c, i, j)] * tl(t0, a, c, i, j));
    for (int j = 0; j < No; ++j)
      for (int b = 0; b < Nv; ++b)
        for (int k = 0; k < No; ++k)
          for (int c = 0; c < Nv; ++c) {
            y1[b + Nv * j] += tl(K, b, c, j, k) * x[c + Nv * k];
            y2[b + Nv * j] += tl(t0, b, c, j, k) * x[c + Nv * k];
          }
    std::vector<double> out(s().vo(), 0.0);
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) {
        double v = c0 * F[a + Nv * i] + (ev[a] - eo[i] + e2) * x[a + Nv * i];
        for (int j = 0; j < No; ++j)
          for (int b = 0; b < Nv; ++b) {
            v += (2 * K[at(a, b, i, j)] - J[at(b, a, i, j)]) * x[b + Nv * j];
            v += tl(t2, a, b, i, j) * F[b + Nv * j];
            v += 0.5 * tl(t0, a, b, i, j) * y1[b + Nv * j] + 0.5 * tl(K, a, b, i, j) * y2[b + Nv * j];
            for (int c = 0; c < Nv; ++c) v += g(V(b), V(a), V(c), j) * tl(t2, b, c, i, j);
            for (int k = 0; k < No; ++k) v -= tl(t2, b, a, j, k) * g(V(b), j, i, k);
          }
        for (int c = 0; c < Nv; ++c) v -= Qvv[c + Nv * a] * x[c + Nv * i];
        for (int k = 0; k < No; ++k) v -= x[a + Nv * k] * Qoo[k + No * i];
        out[a + Nv * i] = v;
      }
    return out;
  }
  Model m;
};

TEST_F(Cis2, SigmaEqualsItsDefinition) {
  for (const double c0 : {0.0, 0.7}) {
    const std::vector<double> x = random_singles(s(), 0.5, 31);
    double h0 = 0.0, want_h0 = 0.0;
    const std::vector<double> got = sigma(c0, x, &h0);
    const std::vector<double> want = reference_sigma(c0, x, &want_h0);
    EXPECT_LT(max_difference(got, want), 1e-13) << c0;
    EXPECT_NEAR(h0, want_h0, 1e-13) << c0;
  }
  // Symmetric in the pair metric c0' c0 + 2 x'.x when Fvo vanishes (the
  // iteration uses the lower triangle: the reference row carries h0 only).
  put("ci.Fvo", std::vector<double>(s().vo(), 0.0));
  const std::vector<double> x = random_singles(s(), 0.5, 41), y = random_singles(s(), 0.5, 43);
  EXPECT_NEAR(bilinear(0.3, x, -0.8, y), bilinear(-0.8, y, 0.3, x), 1e-13);
}

struct Piece {
  const char* record;  // the input varied
  const char* density; // the density element that must equal the slope
  int64_t count;
  int32_t kind;        // 0 element by element, 1 diagonal of an orbital-energy vector, 2 pairs (ab,ij), (ba,ji)
};

TEST_F(Cis2, PairDensitiesAreDerivativesOfTheBilinearForm) {
  const int32_t No = s().No, Nv = s().Nv;
  const std::vector<double> xs = random_singles(s(), 0.4, 51), xn = random_singles(s(), 0.4, 53);
  put("ci.U1", xs, 0);
  put("ci.U1", xn, s().vo());
  const Cis2Density out{"ci.Doo", "ci.Dvv", "ci.Dvo", "g.vooo", "g.vovo", "g.vvoo", "g.vvvo"};
  // The builders' scratch has names of its own: the amplitude scratch
  // "ci.Qvv" (Nv x Nv) and "ci.Qvo" (Nv x No) stays live with its shapes.
  ASSERT_EQ(rec_exists("ci.Qvv"), 1);
  ASSERT_EQ(rec_exists("ci.Qvo"), 1);
  for (const int32_t n : {1, 0}) {
    const double c0[2] = {0.6, -0.3};
    const std::vector<double>& xb = n == 1 ? xn : xs;
    auto form = [&] {
      const std::vector<double> F = get("ci.Fvo", s().vo());
      return bilinear(c0[0], xs, c0[n], xb) + 2.0 * c0[0] * dot(xb, F);
    };
    // Symmetric in the two pairs for any Fvo.
    EXPECT_NEAR(form(), bilinear(c0[n], xb, c0[0], xs) + 2.0 * c0[n] * dot(xs, get("ci.Fvo", s().vo())), 1e-13);
    if (n == 1) cc_density_cis2_pair(Cis2Names{}, out, c0, No, Nv, 0, 1);
    else cc_density_cis2_state(Cis2Names{}, out, c0, No, Nv, 0);
    for (const char* name : {"cis2.Poo", "cis2.Pvv", "cis2.Avo"}) EXPECT_EQ(rec_exists(name), 0) << name;
    const int64_t oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
    const Piece pieces[] = {{"ci.Fvo", "ci.Dvo", s().vo(), 0},        {"ci.eo", "ci.Doo", No, 1},
                            {"ci.ev", "ci.Dvv", Nv, 1},                {"ci.Rvvoo", "g.vvoo", s().vvoo(), 2},
                            {"ci.Rvovo", "g.vovo", s().vvoo(), 2},     {"ci.Rvvvo", "g.vvvo", s().vvoo() / No * Nv, 0},
                            {"ci.Rvooo", "g.vooo", s().vo() * No * No, 0}};
    const std::vector<double> Doo = get("ci.Doo", oo), Dvv = get("ci.Dvv", vv);
    for (int64_t p = 0; p < No; ++p)
      for (int64_t q = 0; q < No; ++q) EXPECT_NEAR(Doo[p + No * q], Doo[q + No * p], 1e-15);
    for (int64_t p = 0; p < Nv; ++p)
      for (int64_t q = 0; q < Nv; ++q) EXPECT_NEAR(Dvv[p + Nv * q], Dvv[q + Nv * p], 1e-15);
    for (const Piece& piece : pieces) {
      const int64_t size = piece.kind == 1 ? piece.count * piece.count : piece.count;
      const std::vector<double> d = get(piece.density, size);
      std::vector<double> v = get(piece.record, piece.count);
      const double h = 1e-4;
      for (int64_t e = 0; e < piece.count; ++e) {
        // The vvoo-shaped classes hold (ab,ij) = (ba,ji): the element and its
        // partner vary together.
        int64_t f = e;
        if (piece.kind == 2) {
          const int64_t a = e % Nv, b = e / Nv % Nv, i = e / (Nv * Nv) % No, j = e / (Nv * Nv * No);
          f = b + Nv * (a + Nv * (j + No * i));
          if (f < e) continue;
        }
        auto vary = [&](double step) {
          std::vector<double> w = v;
          w[e] += step;
          if (f != e) w[f] += step;
          put(piece.record, w);
          return form();
        };
        const double plus = vary(h), minus = vary(-h);
        put(piece.record, v);
        const double want = piece.kind == 1 ? d[e * (piece.count + 1)] : d[e] + (f != e ? d[f] : 0.0);
        EXPECT_NEAR((plus - minus) / (2 * h), want, 1e-8) << piece.record << " element " << e << " pair 0," << n;
      }
    }
  }
}

// The subspace iteration reaches the lowest eigenpairs of the dense matrix
// of the products over the reference and all single substitutions (the
// subspace limit is the whole space here); CIS2X removes the coupling of
// the reference, whose state is then the MP2 one.
TEST_F(Cis2, IterationFindsTheLowestEigenpairs) {
  const int32_t No = s().No, Nv = s().Nv, L = No * Nv;
  put("ci.Fvo", std::vector<double>(s().vo(), 0.0));
  double w[kStates] = {};
  printed([&] { cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", w, No, Nv, kStates, 1e-12); });
  // The dense matrix over u_0 = (1, 0) and u_p = (0, e_p / sqrt 2).
  std::vector<std::vector<double>> x(L + 1, std::vector<double>(s().vo(), 0.0));
  for (int32_t p = 0; p < L; ++p) x[p + 1][p] = std::sqrt(0.5);
  double e2 = 0.0;
  for (const int32_t coupled : {1, 0}) {
    std::vector<double> H(static_cast<size_t>(L + 1) * (L + 2) / 2), V(static_cast<size_t>(L + 1) * (L + 1)),
        lambda(L + 1);
    for (int32_t k = 0; k <= L; ++k)
      for (int32_t l = 0; l <= k; ++l)
        H[static_cast<size_t>(k) * (k + 1) / 2 + l] =
            coupled == 0 && l == 0 && k > 0 ? 0.0 : bilinear(l == 0 ? 1.0 : 0.0, x[l], k == 0 ? 1.0 : 0.0, x[k]);
    e2 = H[0];
    la_eigen_symmetric(H.data(), V.data(), lambda.data(), L + 1);
    // The CIS roots are overwritten by the states: start each run afresh.
    printed([&] { cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", w, No, Nv, kStates, 1e-12); });
    double E[kStates] = {}, c0[kStates] = {};
    const std::string out = printed(
        [&] { cc_iterate_cis2(Cis2Names{}, -1.0, E, c0, No, Nv, coupled, kStates, 10, 1e-10); });
    EXPECT_NE(out.find(" K=  3: E="), std::string::npos) << out;
    EXPECT_NE(out.find(" K=  4: E="), std::string::npos) << out;
    EXPECT_NE(out.find(" converged!"), std::string::npos) << out;
    EXPECT_NE(out.find(" state   0: E="), std::string::npos) << out;
    const std::vector<double> U = get("ci.U1", kStates * s().vo());
    for (int32_t k = 0; k < kStates; ++k) {
      EXPECT_NEAR(E[k], lambda[k] - 1.0, 1e-10) << coupled << " " << k;
      const std::vector<double> xk(U.begin() + k * s().vo(), U.begin() + (k + 1) * s().vo());
      EXPECT_NEAR(c0[k] * c0[k] + 2.0 * dot(xk, xk), 1.0, 1e-12) << coupled << " " << k;
    }
    if (coupled == 0) {
      EXPECT_NEAR(E[0], -1.0 + e2, 1e-12);
      EXPECT_NEAR(std::fabs(c0[0]), 1.0, 1e-12);
      for (int32_t k = 1; k < kStates; ++k) EXPECT_NEAR(c0[k], 0.0, 1e-12);
    } else {
      EXPECT_LT(E[0], -1.0 + e2 - 1e-8);
      EXPECT_GT(std::fabs(c0[1]), 1e-6);
    }
    for (const char* name : {"ci.X", "ci.Y", kCis2Qoo, kCis2Qvv, kCis2Qvo}) EXPECT_EQ(rec_exists(name), 0) << name;
  }
}

// A start root linearly dependent on the earlier ones stops the run.
TEST_F(Cis2, DependentStartVectorStops) {
  const int32_t No = s().No, Nv = s().Nv;
  const std::vector<double> x = random_singles(s(), 0.3, 61);
  put("ci.U1", x, 0);
  put("ci.U1", x, s().vo());
  double E[kStates] = {}, c0[kStates] = {};
  const std::string out =
      testing_support::fatal_output([&] { cc_iterate_cis2(Cis2Names{}, 0.0, E, c0, No, Nv, 1, kStates, 5, 1e-8); });
  EXPECT_NE(out.find("zero!"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
