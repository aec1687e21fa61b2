// The ionised-state sigma builders and density pieces on the small
// random-integral model (2 occupied, 3 virtual orbitals): the CISDI block is
// symmetric, the one-hole limit has its closed form, CCSDI reduces to CISDI
// at T = 0 and is the projection of the similarity-transformed Hamiltonian
// of a determinant expansion, and the density pieces are derivatives of the
// state energy.
#include "correlation/residuals/tests/synthetic_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include <string>

#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace residual_test;
namespace oracle = ci_oracle;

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

// The (vv|vo) integrals enter the voo block only: the one-hole part of the
// sigma is the same without them, the voo part is not.
TEST_F(Ionised, CcsdiVvvoIntegralsReachOnlyTheVooBlock) {
  put("ci.Tvo", random_singles(s(), 0.1, 51));
  put("ci.Tvvoo", random_doubles(s(), 0.1, 52));
  const State x = random_state(53);
  const State full = ccsdi(x);
  put("ci.Rvvvo", std::vector<double>(int64_t{s().Nv} * s().Nv * s().Nv * s().No, 0.0));
  const State bare = ccsdi(x);
  EXPECT_LT(max_difference(full.o, bare.o), 1e-15);
  EXPECT_GT(max_difference(full.voo, bare.voo), 1e-3);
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


// The coupled-cluster sigma against the determinant reference: the model's
// spatial integrals on spin orbitals (alpha orbitals first in each class),
// closed-shell singles and doubles, and a vector of one alpha hole; the
// sigma is the one-hole and two-hole-one-particle projection of
// e^-T (H - E_ref) e^T R |ref>, for any amplitudes, with and without the
// non-canonical Fock block.
TEST(IonisedOracle, CcsdiSigmaIsTheSimilarityTransformedHamiltonian) {
  // Fock block scale, then which of T1, T2, the one-hole and the voo part are kept.
  const struct {
    double fock;
    bool t1, t2, hole, voo;
  } cases[] = {{0.0, true, true, true, true},   {0.05, true, true, true, true},  {0.05, false, true, true, true},
               {0.05, true, false, true, true}, {0.05, true, true, false, true}, {0.05, true, true, true, false},
               {0.0, false, true, true, false}};
  for (const auto& c : cases) {
    const double fock = c.fock;
    Model m = load_model(2, 3, 31, fock);
    const int32_t No = m.s.No, Nv = m.s.Nv, N = m.N;
    for (const char* r : {"ci.Xo", "ci.Go", "ci.Qo"}) ten_size_record(r, No, 1, 0, 0, 1);
    for (const char* r : {"ci.Xvoo", "ci.Gvoo"}) ten_size_record(r, Nv, No, 1, No, 1);
    ten_size_record("ci.Qv", Nv, 1, 0, 0, 1);
    const std::vector<double> eo = get("ci.eo", No), ev = get("ci.ev", Nv), F = get("ci.Fvo", m.s.vo());
    std::vector<double> T1 = random_singles(m.s, 0.1, 41), T2 = random_doubles(m.s, 0.1, 42);
    std::mt19937 gen(43);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> xo(No), xvoo(int64_t{Nv} * No * No);
    for (double& x : xo) x = u(gen);
    for (double& x : xvoo) x = u(gen);
    if (!c.t1) std::fill(T1.begin(), T1.end(), 0.0);
    if (!c.t2) std::fill(T2.begin(), T2.end(), 0.0);
    if (!c.hole) std::fill(xo.begin(), xo.end(), 0.0);
    if (!c.voo) std::fill(xvoo.begin(), xvoo.end(), 0.0);
    // The doubles record of the ground state holds t2 + t1 t1.
    std::vector<double> tau = T2;
    for (int64_t j = 0; j < No; ++j)
      for (int64_t i = 0; i < No; ++i)
        for (int64_t b = 0; b < Nv; ++b)
          for (int64_t a = 0; a < Nv; ++a) tau[a + Nv * (b + Nv * (i + No * j))] += T1[a + Nv * i] * T1[b + Nv * j];
    put("ci.Tvo", T1);
    put("ci.Tvvoo", tau);
    put("ci.Xo", xo);
    put("ci.Xvoo", xvoo);
    printed([&] {
      cc_residual_ccsdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                        "ci.Tvo", "ci.Tvvoo", "ci.Xo", "ci.Xvoo", "ci.Go", "ci.Gvoo", "ci.Avvoo", "ci.Qo", "ci.Qv",
                        "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qvvoo", No, Nv);
    });
    const std::vector<double> go = get("ci.Go", No), gvoo = get("ci.Gvoo", int64_t{Nv} * No * No);
    // Spin orbitals: occupied k -> (k mod No, spin k div No), virtual c -> (c mod Nv, spin c div Nv).
    const int no = 2 * No, nv = 2 * Nv, n = no + nv;
    auto spatial = [&](int p) { return p < no ? p % No : No + (p - no) % Nv; };
    auto spin = [&](int p) { return p < no ? p / No : (p - no) / Nv; };
    std::vector<double> f(int64_t{N} * N, 0.0);
    for (int i = 0; i < No; ++i) f[i + N * i] = eo[i];
    for (int a = 0; a < Nv; ++a) f[No + a + N * (No + a)] = ev[a];
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) f[No + a + N * i] = f[i + N * (No + a)] = F[a + Nv * i];
    oracle::Integrals ints;
    ints.n = n;
    const int64_t l = int64_t{n} * (n + 1) / 2;
    ints.h.assign(l, 0.0);
    ints.v.assign(l * (l + 1) / 2, 0.0);
    for (int p = 0; p < n; ++p)
      for (int q = 0; q <= p; ++q) {
        if (spin(p) != spin(q)) continue;
        const int sp = spatial(p), sq = spatial(q);
        double h = f[sp + N * sq];
        for (int k = 0; k < No; ++k) h -= 2 * m.eri(sp, sq, k, k) - m.eri(sp, k, k, sq);
        ints.h[oracle::packed(p, q)] = h;
        for (int r = 0; r < n; ++r)
          for (int s = 0; s <= r; ++s)
            if (spin(r) == spin(s))
              ints.v[oracle::packed(oracle::packed(p, q), oracle::packed(r, s))] =
                  m.eri(sp, sq, spatial(r), spatial(s));
      }
    // Amplitudes and the vector on spin orbitals.
    std::vector<double> t1(int64_t{nv} * no, 0.0), t2(int64_t{nv} * nv * no * no, 0.0);
    std::vector<double> x1(no, 0.0), x2(int64_t{nv} * no * no, 0.0);
    auto sv = [&](int c) { return spin(no + c); };
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a)
        if (sv(a) == spin(i)) t1[a + nv * i] = T1[a % Nv + Nv * (i % No)];
    auto T = [&](int a, int b, int i, int j) { return T2[a + Nv * (b + Nv * (i + int64_t{No} * j))]; };
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            double t = 0.0;
            if (sv(a) == spin(i) && sv(b) == spin(j)) t += T(a % Nv, b % Nv, i % No, j % No);
            if (sv(a) == spin(j) && sv(b) == spin(i)) t -= T(b % Nv, a % Nv, i % No, j % No);
            t2[a + nv * (b + nv * (i + int64_t{no} * j))] = t;
          }
    for (int i = 0; i < No; ++i) x1[i] = xo[i];
    // x(a, j, i) holds r_ij^a, the state a+ j i |ref>.
    auto X = [&](int a, int j, int i) { return xvoo[a + Nv * (j + No * i)]; };
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int a = 0; a < nv; ++a) {
          double r = 0.0;
          if (spin(i) == 0 && spin(j) == sv(a)) r += X(a % Nv, j % No, i % No);
          if (spin(j) == 0 && spin(i) == sv(a)) r -= X(a % Nv, i % No, j % No);
          x2[a + nv * (j + no * i)] = r;
        }
    oracle::SparseState r = oracle::ionise(x1.data(), 1, no, nv);
    oracle::add_to(r, oracle::ionise(x2.data(), 2, no, nv));
    const oracle::SparseState e = oracle::exp_excite(t1.data(), t2.data(), no, nv, r);
    const oracle::SparseState h =
        oracle::exp_excite(t1.data(), t2.data(), no, nv, oracle::apply_normal_hamiltonian(ints, no, e), -1.0);
    const std::vector<double> s1 = oracle::ionised_amplitudes(oracle::project(h, no, 0), 1, no, nv);
    const std::vector<double> s2 = oracle::ionised_amplitudes(oracle::project(h, no, 1), 2, no, nv);
    for (int i = 0; i < No; ++i) EXPECT_NEAR(go[i], s1[i], 1e-12) << "case " << (&c - cases) << " hole " << i;
    for (int i = 0; i < No; ++i)
      for (int j = 0; j < No; ++j)
        for (int a = 0; a < Nv; ++a)
          EXPECT_NEAR(gvoo[a + Nv * (j + No * i)], s2[(Nv + a) + nv * ((No + j) + no * i)], 1e-12)
              << "case " << (&c - cases) << " " << a << " " << j << " " << i;
  }
}

}  // namespace
}  // namespace kelvane
