// The ionised-state sigma builders and density pieces on the small
// random-integral model (2 occupied, 3 virtual orbitals): the CISDI block is
// symmetric, the one-hole limit has its closed form, CCSDI reduces to CISDI
// at T = 0, and the density pieces are derivatives of the state energy.
#include "correlation/residuals/tests/synthetic_support.h"
#include <string>

#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace residual_test;

class Ionised : public ::testing::Test {
 protected:
  void SetUp() override {
    m = load_model(2, 3, 17, 0.05);
    const int32_t No = s().No, Nv = s().Nv;
    for (const char* r : {"ci.Xo", "ci.Go", "ci.Qo"}) ten_size_record(r, No, 1, 0, 0, 1);
    for (const char* r : {"ci.Xvoo", "ci.Gvoo"}) ten_size_record(r, Nv, No, 1, No, 1);
    ten_size_record("ci.Qv", Nv, 1, 0, 0, 1);
  }
  // The outputs of the ionised-state density.
  void declare_density_records() {
    const int32_t No = s().No, Nv = s().Nv;
  ten_size_record("d.oo", No, No, 0, 0, 1);
  ten_size_record("d.vo", Nv, No, 0, 0, 1);
  ten_size_record("d.vv", Nv, Nv, 0, 0, 1);
  ten_size_record("g.oooo", No, No, No, No, 1);
  ten_size_record("g.vvoo1", Nv, Nv, No, No, 1);
  ten_size_record("g.vvoo2", Nv, Nv, No, No, 1);
  }
  const Sizes& s() const { return m.s; }
  int64_t voo() const { return s().vo() * s().No; }
  struct State {
    std::vector<double> o, voo;
  };
  State random_state(unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    State x{std::vector<double>(s().No), std::vector<double>(voo())};
    for (double& v : x.o) v = u(g);
    for (double& v : x.voo) v = u(g);
    return x;
  }
  State cisdi(const State& x) {
    put("ci.Xo", x.o);
    put("ci.Xvoo", x.voo);
    cc_residual_cisdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Xo", "ci.Xvoo",
                      "ci.Go", "ci.Gvoo", s().No, s().Nv);
    return {get("ci.Go", s().No), get("ci.Gvoo", voo())};
  }
  State ccsdi(const State& x) {
    put("ci.Xo", x.o);
    put("ci.Xvoo", x.voo);
    printed([&] {
      cc_residual_ccsdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                        "ci.Tvo", "ci.Tvvoo", "ci.Xo", "ci.Xvoo", "ci.Go", "ci.Gvoo", "ci.Avvoo", "ci.Qo", "ci.Qv",
                        "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qvvoo", s().No, s().Nv);
    });
    return {get("ci.Go", s().No), get("ci.Gvoo", voo())};
  }
  Model m;

  // <x, y> = x_o . y_o + sum X(a,j,i) [2Y(a,j,i) - Y(a,i,j)].
  double metric(const State& p, const State& q) const {
    const int64_t Nv = s().Nv, No = s().No;
    double t = dot(p.o, q.o);
    for (int64_t i = 0; i < No; ++i)
      for (int64_t j = 0; j < No; ++j)
        for (int64_t a = 0; a < Nv; ++a)
          t += p.voo[a + Nv * (j + No * i)] * (2 * q.voo[a + Nv * (j + No * i)] - q.voo[a + Nv * (i + No * j)]);
    return t;
  }
};

// The configuration-interaction block is symmetric in the spin-adapted
// metric, so every term has its partner.
TEST_F(Ionised, CisdiSigmaIsSymmetricInTheSpinAdaptedMetric) {
  const State x = random_state(3), y = random_state(5);
  const State hx = cisdi(x), hy = cisdi(y);
  EXPECT_NEAR(metric(y, hx), metric(hy, x), 1e-12);
}

TEST_F(Ionised, CisdiOneHoleVector) {
  State x = random_state(7);
  std::fill(x.voo.begin(), x.voo.end(), 0.0);
  put("ci.Gvoo", std::vector<double>(voo(), 9.0));
  const State g = cisdi(x);
  const int32_t No = s().No, Nv = s().Nv;
  const std::vector<double> eo = get("ci.eo", No), F = get("ci.Fvo", s().vo());
  for (int32_t i = 0; i < No; ++i) EXPECT_NEAR(g.o[i], -eo[i] * x.o[i], 1e-15);
  // Gvoo(a,j,i) = F(a,j) x(i) - sum_k (aj|ki) x(k).
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t a = 0; a < Nv; ++a) {
        double want = F[a + Nv * j] * x.o[i];
        for (int32_t k = 0; k < No; ++k) want -= m.eri(No + a, j, k, i) * x.o[k];
        EXPECT_NEAR(g.voo[a + Nv * (j + No * i)], want, 1e-14);
      }
}

TEST_F(Ionised, CcsdiReducesToCisdiAndRepeats) {
  const State x = random_state(9);
  put("ci.Tvo", std::vector<double>(s().vo(), 0.0));
  put("ci.Tvvoo", std::vector<double>(s().vvoo(), 0.0));
  const State ci = cisdi(x), cc0 = ccsdi(x);
  EXPECT_LT(max_difference(ci.o, cc0.o), 1e-14);
  EXPECT_LT(max_difference(ci.voo, cc0.voo), 1e-14);
  // At non-zero T two calls with one vector give one sigma, and the sigma
  // is linear in the vector.
  put("ci.Tvo", random_singles(s(), 0.1, 11));
  put("ci.Tvvoo", random_doubles(s(), 0.1, 12));
  const State a = ccsdi(x), b = ccsdi(x);
  EXPECT_EQ(a.o, b.o);
  EXPECT_EQ(a.voo, b.voo);
  const State y = random_state(13);
  State xy = x;
  for (size_t k = 0; k < xy.o.size(); ++k) xy.o[k] = 2 * x.o[k] - y.o[k];
  for (size_t k = 0; k < xy.voo.size(); ++k) xy.voo[k] = 2 * x.voo[k] - y.voo[k];
  const State c = ccsdi(y), d = ccsdi(xy);
  for (size_t k = 0; k < d.o.size(); ++k) EXPECT_NEAR(d.o[k], 2 * a.o[k] - c.o[k], 1e-13);
  for (size_t k = 0; k < d.voo.size(); ++k) EXPECT_NEAR(d.voo[k], 2 * a.voo[k] - c.voo[k], 1e-13);
  // The dressed intermediates are printed.
  const std::string out = printed([&] {
    cc_residual_ccsdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      "ci.Tvo", "ci.Tvvoo", "ci.Xo", "ci.Xvoo", "ci.Go", "ci.Gvoo", "ci.Avvoo", "ci.Qo", "ci.Qv",
                      "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qvvoo", s().No, s().Nv);
  });
  EXPECT_NE(out.find("ci.Qvv(0,0):"), std::string::npos);
  EXPECT_NE(out.find("ci.Qvvoo(2,1):"), std::string::npos);
}

// With a zero Fvo block (canonical orbitals) the Fock-dressed terms of the
// coupled-cluster sigma add nothing: their intermediates stay zero and the
// sigma is that of the model without them.
TEST_F(Ionised, CanonicalOrbitalsDropTheFockTerms) {
  put("ci.Fvo", std::vector<double>(s().vo(), 0.0));
  put("ci.Tvo", random_singles(s(), 0.1, 21));
  put("ci.Tvvoo", random_doubles(s(), 0.1, 22));
  const State x = random_state(23);
  const State g = ccsdi(x);
  EXPECT_EQ(max_difference(get("ci.Qo", s().No), std::vector<double>(s().No, 0.0)), 0.0);
  EXPECT_EQ(max_difference(get("ci.Qoo", int64_t{s().No} * s().No), std::vector<double>(int64_t{s().No} * s().No, 0.0)),
            0.0);
  // The CISDI part with F = 0 and the T-dependent one-hole terms, by hand.
  const State ci = cisdi(x);
  const int64_t No = s().No, Nv = s().Nv;
  const std::vector<double> T1 = get("ci.Tvo", s().vo()), T2 = get("ci.Tvvoo", s().vvoo());
  const std::vector<double> K = get("ci.Rvvoo", s().vvoo());
  auto Kv = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return K[a + Nv * (b + Nv * (i + No * j))]; };
  std::vector<double> A(T2);
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a) A[a + Nv * (b + Nv * (i + No * j))] -= 2 * T1[a + Nv * i] * T1[b + Nv * j];
  const double e = dot_sa(A, K, s());
  for (int64_t i = 0; i < No; ++i) {
    double want = ci.o[i] + e * x.o[i];
    for (int64_t a = 0; a < Nv; ++a)
      for (int64_t j = 0; j < No; ++j)
        for (int64_t k = 0; k < No; ++k)
          for (int64_t b = 0; b < Nv; ++b) {
            // T1(a,i) q(a) and X~ . (K~ T1).
            const double xv = x.voo[b + Nv * (k + No * j)];
            want -= T1[a + Nv * i] * (2 * Kv(b, a, k, j) - Kv(a, b, k, j)) * xv;
          }
    for (int64_t a = 0; a < Nv; ++a)
      for (int64_t j = 0; j < No; ++j) {
        double q = 0;
        for (int64_t b = 0; b < Nv; ++b)
          for (int64_t l = 0; l < No; ++l) q += (2 * Kv(a, b, j, l) - Kv(b, a, j, l)) * T1[b + Nv * l];
        want += (2 * x.voo[a + Nv * (j + No * i)] - x.voo[a + Nv * (i + No * j)]) * q;
      }
    // sum_abk A(a,b,k,i) [2Q(a,b,k) - Q(b,a,k)], Q(a,b,k) = -sum_l K(a,b,k,l) x(l).
    for (int64_t k = 0; k < No; ++k)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a) {
          double qab = 0, qba = 0;
          for (int64_t l = 0; l < No; ++l) {
            qab -= Kv(a, b, k, l) * x.o[l];
            qba -= Kv(b, a, k, l) * x.o[l];
          }
          want += A[a + Nv * (b + Nv * (k + No * i))] * (2 * qab - qba);
        }
    EXPECT_NEAR(g.o[i], want, 1e-12) << i;
  }
}

// The (vv|vo) integrals enter the voo block only, as the particle-hole
// couplings of the configuration-interaction block with the occupied
// orbital annihilated in them dressed by T1 (j -> j + sum_b t(b,j) b), and
// as the T1 part of the dressed virtual Fock block.
TEST_F(Ionised, CcsdiDressesTheParticleHoleCouplingsWithT1) {
  put("ci.Tvo", random_singles(s(), 0.1, 51));
  put("ci.Tvvoo", random_doubles(s(), 0.1, 52));
  const State x = random_state(53);
  const State full = ccsdi(x);
  put("ci.Rvvvo", std::vector<double>(int64_t{s().Nv} * s().Nv * s().Nv * s().No, 0.0));
  const State bare = ccsdi(x);
  EXPECT_LT(max_difference(full.o, bare.o), 1e-15);
  const int32_t No = s().No, Nv = s().Nv;
  const std::vector<double> T1 = get("ci.Tvo", s().vo());
  auto t = [&](int b, int j) { return T1[b + Nv * j]; };
  auto X = [&](int a, int j, int i) { return x.voo[a + Nv * (j + No * i)]; };
  // (pq|rs) with virtual indices counted from 0: v(a) = No + a.
  auto R = [&](int p, int q, int r, int u) { return m.eri(p, q, r, u); };
  const int v = No;
  double largest = 0.0;
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j)
      for (int a = 0; a < Nv; ++a) {
        double want = 0.0;
        for (int c = 0; c < Nv; ++c) {
          double f = 0.0;  // the (vv|vo) part of the dressed Fock element (a, c)
          for (int d = 0; d < Nv; ++d)
            for (int k = 0; k < No; ++k) f += t(d, k) * (2 * R(v + a, v + c, k, v + d) - R(v + a, v + d, k, v + c));
          want += f * X(c, j, i);
        }
        for (int b = 0; b < Nv; ++b)
          for (int c = 0; c < Nv; ++c)
            for (int k = 0; k < No; ++k) {
              // (aj|ck) [2X(c,k,i) - X(c,i,k)], -(ac|ki) X(c,j,k), -(ac|kj) X(c,k,i), dressed.
              want += t(b, j) * R(v + a, v + b, v + c, k) * (2 * X(c, k, i) - X(c, i, k));
              want -= t(b, i) * R(v + a, v + c, v + b, k) * X(c, j, k);
              want -= t(b, j) * R(v + a, v + c, v + b, k) * X(c, k, i);
            }
        const int64_t at = a + Nv * (j + No * i);
        largest = std::max(largest, std::fabs(full.voo[at] - bare.voo[at] - want));
        EXPECT_NEAR(full.voo[at] - bare.voo[at], want, 1e-13) << a << " " << j << " " << i;
      }
  EXPECT_LT(largest, 1e-13);
}

TEST_F(Ionised, DensityOccupiedBlock) {
  const State x = random_state(31);
  put("ci.Xo", x.o);
  put("ci.Xvoo", x.voo);
  const int32_t No = s().No, Nv = s().Nv;
  declare_density_records();
  put("d.oo", std::vector<double>(int64_t{No} * No, 9.0));
  cc_density_cisdi("ci.Xo", "ci.Xvoo", "d.oo", "d.vo", "d.vv", "g.oooo", "g.vvoo1", "g.vvoo2", No, Nv);
  const std::vector<double> d = get("d.oo", int64_t{No} * No);
  auto X = [&](int a, int j, int i) { return x.voo[a + Nv * (j + No * i)]; };
  auto Xt = [&](int a, int j, int i) { return 2 * X(a, j, i) - X(a, i, j); };
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j) {
      double want = -x.o[i] * x.o[j];
      for (int a = 0; a < Nv; ++a)
        for (int k = 0; k < No; ++k) want -= Xt(a, k, i) * X(a, k, j) + Xt(a, i, k) * X(a, j, k);
      EXPECT_NEAR(d[i + No * j], want, 1e-13);
    }
  // The second vvoo piece is pair-symmetric.
  const std::vector<double> G2 = get("g.vvoo2", s().vvoo());
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          EXPECT_NEAR(G2[a + Nv * (b + Nv * (i + No * j))], G2[b + Nv * (a + Nv * (j + No * i))], 1e-14);
}

// The density pieces are the derivatives of <X, H X> (spin-adapted metric)
// with respect to the orbital energies (diagonals of d_oo, d_vv), the Fock
// block Fvo and the (oo|oo), (vv|oo) exchange and (vv|oo) integrals.
TEST_F(Ionised, DensityPiecesAreDerivativesOfTheStateEnergy) {
  const State x = random_state(41);
  put("ci.Xo", x.o);
  put("ci.Xvoo", x.voo);
  const int32_t No = s().No, Nv = s().Nv;
  declare_density_records();
  cc_density_cisdi("ci.Xo", "ci.Xvoo", "d.oo", "d.vo", "d.vv", "g.oooo", "g.vvoo1", "g.vvoo2", No, Nv);
  auto omega = [&] { return metric(x, cisdi(x)); };
  const struct {
    const char* rec;
    const char* piece;
    int64_t n;
    bool diag;
  } cls[] = {{"ci.eo", "d.oo", No, true},
             {"ci.ev", "d.vv", Nv, true},
             {"ci.Fvo", "d.vo", s().vo(), false},
             {"ci.Roooo", "g.oooo", int64_t{No} * No * No * No, false},
             {"ci.Rvovo", "g.vvoo1", s().vvoo(), false},
             {"ci.Rvvoo", "g.vvoo2", s().vvoo(), false}};
  std::mt19937 g(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (const auto& c : cls) {
    const std::vector<double> R0 = get(c.rec, c.n), P = get(c.piece, c.diag ? c.n * c.n : c.n);
    std::vector<double> d(c.n);
    for (double& t : d) t = u(g);
    double w[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<double> R = R0;
      for (int64_t k = 0; k < c.n; ++k) R[k] += (side == 0 ? 1e-4 : -1e-4) * d[k];
      put(c.rec, R);
      w[side] = omega();
    }
    put(c.rec, R0);
    double gd = 0;
    for (int64_t k = 0; k < c.n; ++k) gd += P[c.diag ? k * (c.n + 1) : k] * d[k];
    EXPECT_NEAR((w[0] - w[1]) / 2e-4, gd, 1e-7 * (1 + std::fabs(gd))) << c.rec;
  }
}

}  // namespace
}  // namespace kelvane
