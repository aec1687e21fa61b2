// The Jacobian products of the closed-shell excited-state method on a small
// model (2 occupied, 3 virtual orbitals): the left product is the transpose
// of the right one in the spin-adapted metric, both reduce to the same
// linear terms at T = 0, the doubles start is the right product of a pure
// singles vector, and the right product is the derivative of the CCSD
// residual along the vector (central differences, no energy-type term to
// take out).  The response source and every density piece are derivatives
// of <V, J(T) U> with respect to T and to the Hamiltonian.
#include "correlation/residuals/densities.h"
#include "correlation/residuals/tests/synthetic_support.h"
#include <string>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace residual_test;

void right(const Sizes& s, const char* vvvv = "ci.Rvvvv") {
  cc_residual_ccsdsd_right("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                           vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Uvo", "ci.Uvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv",
                           "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
}
void left(const Sizes& s, const char* vvvv = "ci.Rvvvv") {
  cc_residual_ccsdsd_left("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                          vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Vvo", "ci.Vvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv",
                          "ci.Qvo", "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
}
void ccsd_ccsdsd(const Sizes& s) {
  cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Rvvvv",
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                   "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
}

struct VecCcsdsd {
  std::vector<double> v1, v2;
};
VecCcsdsd result(const Sizes& s) { return {get("ci.Gvo", s.vo()), get("ci.Gvvoo", s.vvoo())}; }
double metric_ccsdsd(const VecCcsdsd& x, const VecCcsdsd& y, const Sizes& s) { return 2 * dot(x.v1, y.v1) + dot_sa(x.v2, y.v2, s); }
void put_t(const VecCcsdsd& t) {
  put("ci.Tvo", t.v1);
  put("ci.Tvvoo", t.v2);
}
VecCcsdsd random_vec(const Sizes& s, double scale, unsigned seed) {
  return {random_singles(s, scale, seed), random_doubles(s, scale, seed + 1)};
}
VecCcsdsd zero_vec(const Sizes& s) { return {std::vector<double>(s.vo(), 0.0), std::vector<double>(s.vvoo(), 0.0)}; }

class Ccsdsd : public ::testing::Test {
 protected:
  void SetUp() override { m = load_model(2, 3, 7, 0.05); }
  Model m;
  const Sizes& s() const { return m.s; }
};

TEST_F(Ccsdsd, LeftProductIsTransposeOfRightProduct) {
  for (const double tscale : {0.0, 0.2}) {
    const VecCcsdsd T = tscale > 0 ? random_vec(s(), tscale, 11) : zero_vec(s());
    const VecCcsdsd U = random_vec(s(), 1.0, 21), V = random_vec(s(), 1.0, 31);
    put_t(T);
    put("ci.Uvo", U.v1);
    put("ci.Uvvoo", U.v2);
    put("ci.Vvo", V.v1);
    put("ci.Vvvoo", V.v2);
    right(s());
    const VecCcsdsd JU = result(s());
    left(s());
    const VecCcsdsd VJ = result(s());
    const double lhs = metric_ccsdsd(V, JU, s()), rhs = metric_ccsdsd(VJ, U, s());
    EXPECT_NEAR(lhs, rhs, 1e-10 * (1 + std::fabs(lhs))) << "T scale " << tscale;
    if (tscale == 0.0) {
      // Without T both are the same linear terms: the same vector gives
      // the same product.
      put("ci.Vvo", U.v1);
      put("ci.Vvvoo", U.v2);
      left(s());
      const VecCcsdsd UJ = result(s());
      EXPECT_LT(max_difference(UJ.v1, JU.v1), 1e-13);
      EXPECT_LT(max_difference(UJ.v2, JU.v2), 1e-13);
    }
  }
}

TEST_F(Ccsdsd, GuessIsRightProductOfSingles) {
  const VecCcsdsd U = random_vec(s(), 1.0, 41);
  put_t(zero_vec(s()));
  put("ci.Uvo", U.v1);
  put("ci.Uvvoo", std::vector<double>(s().vvoo(), 0.0));
  right(s());
  const VecCcsdsd JU = result(s());
  cc_residual_ccsdsd_guess("ci.Fvo", "ci.Rvooo", "ci.Rvvvo", "ci.Uvo", "ci.Gvvoo", s().No, s().Nv);
  EXPECT_LT(max_difference(get("ci.Gvvoo", s().vvoo()), JU.v2), 1e-14);
  // A zero vector gives zero at non-zero T, in both products and the guess.
  put_t(random_vec(s(), 0.2, 43));
  put("ci.Uvo", std::vector<double>(s().vo(), 0.0));
  put("ci.Vvo", std::vector<double>(s().vo(), 0.0));
  put("ci.Vvvoo", std::vector<double>(s().vvoo(), 0.0));
  for (int pass = 0; pass < 3; ++pass) {
    put("ci.Gvo", std::vector<double>(s().vo(), 1.0));
    put("ci.Gvvoo", std::vector<double>(s().vvoo(), 1.0));
    if (pass == 0) right(s());
    if (pass == 1) left(s());
    if (pass == 2) cc_residual_ccsdsd_guess("ci.Fvo", "ci.Rvooo", "ci.Rvvvo", "ci.Uvo", "ci.Gvvoo", s().No, s().Nv);
    const VecCcsdsd G = result(s());
    if (pass < 2) {
      EXPECT_EQ(max_difference(G.v1, zero_vec(s()).v1), 0.0) << pass;
    }
    EXPECT_EQ(max_difference(G.v2, zero_vec(s()).v2), 0.0) << pass;
  }
}

TEST_F(Ccsdsd, RightProductIsDerivativeOfCcsdResidual) {
  const VecCcsdsd T = random_vec(s(), 0.2, 51), U = random_vec(s(), 1.0, 53);
  // Central differences at h and h/2 combined by Richardson.
  VecCcsdsd dG = zero_vec(s());
  for (const auto& [h, weight] : {std::pair{1e-3, -1.0 / 3.0}, std::pair{5e-4, 4.0 / 3.0}})
    for (const double sign : {1.0, -1.0}) {
      VecCcsdsd t = T;
      for (size_t k = 0; k < t.v1.size(); ++k) t.v1[k] += sign * h * U.v1[k];
      for (size_t k = 0; k < t.v2.size(); ++k) t.v2[k] += sign * h * U.v2[k];
      put_t(t);
      ccsd_ccsdsd(s());
      const VecCcsdsd g = result(s());
      for (size_t k = 0; k < g.v1.size(); ++k) dG.v1[k] += weight * sign * g.v1[k] / (2 * h);
      for (size_t k = 0; k < g.v2.size(); ++k) dG.v2[k] += weight * sign * g.v2[k] / (2 * h);
    }
  put_t(T);
  put("ci.Uvo", U.v1);
  put("ci.Uvvoo", U.v2);
  right(s());
  const VecCcsdsd JU = result(s());
  // The right product is the exact derivative: the iteration's energy shift
  // is not part of the residual builder, so nothing is to be taken out.
  EXPECT_LT(max_difference(dG.v1, JU.v1), 1e-9);
  EXPECT_LT(max_difference(dG.v2, JU.v2), 1e-9);
}

// The response source and the density of the excited state.
class CcsdsdDensity : public Ccsdsd {
 protected:
  void SetUp() override {
    Ccsdsd::SetUp();
    const int32_t No = s().No, Nv = s().Nv;
    ten_size_record("ci.Yvo", Nv, No, 0, 0, 1);
    ten_size_record("ci.Yvvoo", Nv, Nv, No, No, 1);
    ten_size_record("d.oo", No, No, 0, 0, 1);
    ten_size_record("d.vo", Nv, No, 0, 0, 1);
    ten_size_record("d.vv", Nv, Nv, 0, 0, 1);
    for (const Piece& p : pieces()) ten_size_record(p.name, p.n[0], p.n[1], p.n[2], p.n[3], 1);
  }
  struct Piece {
    const char* name;
    int32_t n[4];
  };
  std::vector<Piece> pieces() const {
    const int32_t o = s().No, v = s().Nv;
    return {{"G.oooo", {o, o, o, o}}, {"G.vooo", {v, o, o, o}}, {"G.vvoo", {v, v, o, o}},
            {"G.vovo", {v, v, o, o}}, {"G.vvvo", {v, v, v, o}}, {"G.vvvv", {v, v, v, v}}};
  }
  void put_vectors(const VecCcsdsd& U, const VecCcsdsd& V) {
    put("ci.Uvo", U.v1);
    put("ci.Uvvoo", U.v2);
    put("ci.Vvo", V.v1);
    put("ci.Vvvoo", V.v2);
  }
  VecCcsdsd rhs() {
    cc_response_rhs_ccsdsd("ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Yvo", "ci.Yvvoo", "ci.Tvo", "ci.Uvo",
                           "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "r.oooo", "r.vooo", "r.vvoo", "r.oo", "r.vo", "r.vv",
                           s().No, s().Nv);
    EXPECT_EQ(rec_exists("r.oo"), 0);
    return {get("ci.Yvo", s().vo()), get("ci.Yvvoo", s().vvoo())};
  }
  // Every output of the density, one vector after the other.
  std::vector<double> density(const char* vvvv = "G.vvvv") {
    cc_density_ccsdsd("d.oo", "d.vo", "d.vv", "G.oooo", "G.vooo", "G.vvoo", "G.vovo", "G.vvvo", vvvv, "ci.Tvo",
                      "ci.Tvvoo", "ci.Uvo", "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "r.A", "r.oooo", "r.vooo", "r.vvoo",
                      "r.oo", "r.vo", "r.vv", s().No, s().Nv);
    EXPECT_EQ(rec_exists("r.A"), 0);
    const int64_t o = s().No, v = s().Nv;
    std::vector<double> out = get("d.oo", o * o);
    for (const auto& [name, n] : {std::pair{"d.vo", v * o}, std::pair{"d.vv", v * v}}) {
      const std::vector<double> x = get(name, n);
      out.insert(out.end(), x.begin(), x.end());
    }
    for (const Piece& p : pieces()) {
      const std::vector<double> x = get(p.name, int64_t{p.n[0]} * p.n[1] * p.n[2] * p.n[3]);
      out.insert(out.end(), x.begin(), x.end());
    }
    return out;
  }
  // Stale contents in every output.
  void spoil() {
    const int64_t o = s().No, v = s().Nv;
    put("ci.Yvo", std::vector<double>(v * o, 9.0));
    put("ci.Yvvoo", std::vector<double>(s().vvoo(), 9.0));
    put("d.oo", std::vector<double>(o * o, 9.0));
    put("d.vo", std::vector<double>(v * o, 9.0));
    put("d.vv", std::vector<double>(v * v, 9.0));
    for (const Piece& p : pieces()) put(p.name, std::vector<double>(int64_t{p.n[0]} * p.n[1] * p.n[2] * p.n[3], 9.0));
  }
};

// The source is the derivative of <V, J(T) U> with respect to the
// amplitudes, in the spin-adapted metric.
TEST_F(CcsdsdDensity, ResponseSourceIsDerivativeOfTransitionFunctional) {
  const VecCcsdsd T = random_vec(s(), 0.2, 61), U = random_vec(s(), 1.0, 63), V = random_vec(s(), 1.0, 65);
  const VecCcsdsd d = random_vec(s(), 1.0, 67);
  put_vectors(U, V);
  double dw = 0.0;
  for (const auto& [h, weight] : {std::pair{1e-3, -1.0 / 3.0}, std::pair{5e-4, 4.0 / 3.0}})
    for (const double sign : {1.0, -1.0}) {
      VecCcsdsd t = T;
      for (size_t k = 0; k < t.v1.size(); ++k) t.v1[k] += sign * h * d.v1[k];
      for (size_t k = 0; k < t.v2.size(); ++k) t.v2[k] += sign * h * d.v2[k];
      put_t(t);
      right(s());
      dw += weight * sign * metric_ccsdsd(V, result(s()), s()) / (2 * h);
    }
  put_t(T);
  spoil();
  const VecCcsdsd Y = rhs();
  const double source = metric_ccsdsd(Y, d, s());
  EXPECT_NEAR(source, dw, 1e-9 * (1 + std::fabs(dw)));
}

TEST_F(CcsdsdDensity, LinearInTheLeftVectorAndVvvvAlone) {
  put_t(random_vec(s(), 0.2, 71));
  const VecCcsdsd U = random_vec(s(), 1.0, 73), V1 = random_vec(s(), 1.0, 75), V2 = random_vec(s(), 1.0, 77);
  // Zero vectors, or a zero left vector, give zero everywhere.
  for (const auto& [u, v] : {std::pair{zero_vec(s()), zero_vec(s())}, std::pair{U, zero_vec(s())}}) {
    put_vectors(u, v);
    spoil();
    const VecCcsdsd Y = rhs();
    EXPECT_EQ(max_difference(Y.v1, zero_vec(s()).v1), 0.0);
    EXPECT_EQ(max_difference(Y.v2, zero_vec(s()).v2), 0.0);
    const std::vector<double> D = density();
    EXPECT_EQ(max_difference(D, std::vector<double>(D.size(), 0.0)), 0.0);
  }
  // f(a V1 + b V2) = a f(V1) + b f(V2) for the source and the density.
  const double a = 0.7, b = -1.3;
  VecCcsdsd W = V1;
  for (size_t k = 0; k < W.v1.size(); ++k) W.v1[k] = a * V1.v1[k] + b * V2.v1[k];
  for (size_t k = 0; k < W.v2.size(); ++k) W.v2[k] = a * V1.v2[k] + b * V2.v2[k];
  std::vector<double> f[3];
  for (int k = 0; k < 3; ++k) {
    put_vectors(U, k == 0 ? V1 : k == 1 ? V2 : W);
    const VecCcsdsd Y = rhs();
    f[k] = density();
    f[k].insert(f[k].end(), Y.v1.begin(), Y.v1.end());
    f[k].insert(f[k].end(), Y.v2.begin(), Y.v2.end());
  }
  std::vector<double> lin(f[0].size());
  for (size_t k = 0; k < lin.size(); ++k) lin[k] = a * f[0][k] + b * f[1][k];
  EXPECT_LT(max_difference(f[2], lin), 1e-12);
  // A null vvvv name leaves that piece untouched and nothing else changes.
  put_vectors(U, V1);
  const std::vector<double> full = density();
  put("G.vvvv", std::vector<double>(int64_t{s().Nv} * s().Nv * s().Nv * s().Nv, 9.0));
  const std::vector<double> part = density(nullptr);
  const size_t nvvvv = static_cast<size_t>(s().Nv) * s().Nv * s().Nv * s().Nv;
  for (size_t k = 0; k < full.size(); ++k) {
    if (k + nvvvv >= full.size()) {
      EXPECT_EQ(part[k], 9.0);
    } else {
      EXPECT_EQ(part[k], full[k]) << k;
    }
  }
}

// Every piece of the density is the derivative of <V, J(T) U> with respect
// to its class of the Hamiltonian at fixed T (orbital energies through the
// diagonals of d_oo and d_vv): central differences along perturbations
// with the permutational symmetry of each class.
TEST_F(CcsdsdDensity, PiecesAreDerivativesOfTransitionFunctional) {
  put_t(random_vec(s(), 0.2, 81));
  put_vectors(random_vec(s(), 1.0, 83), random_vec(s(), 1.0, 85));
  const std::vector<double> D = density();
  const VecCcsdsd V{get("ci.Vvo", s().vo()), get("ci.Vvvoo", s().vvoo())};
  auto omega = [&] {
    right(s());
    return metric_ccsdsd(V, result(s()), s());
  };
  const int64_t o = s().No, v = s().Nv, noo = o * o, nvo = v * o, nvv = v * v, noooo = noo * noo,
                nvooo = nvo * noo, nvvoo = s().vvoo(), nvvvo = nvv * nvo;
  // Offsets in D: d_oo, d_vo, d_vv, G_oooo, G_vooo, G_vvoo, G_vovo, G_vvvo, G_vvvv.
  const int64_t at_g = noo + nvo + nvv;
  const struct {
    std::string name;
    int64_t at, n, n0, n2;  // n0, n2: extents of the first and last index pairs
  } cls[] = {{"ci.eo", 0, o, 0, 0},
             {"ci.ev", noo + nvo, v, 0, 0},
             {"ci.Fvo", noo, nvo, 0, 0},
             {"ci.Roooo", at_g, noooo, o, o},
             {"ci.Rvooo", at_g + noooo, nvooo, 0, 0},
             {"ci.Rvvoo", at_g + noooo + nvooo, nvvoo, v, o},
             {"ci.Rvovo", at_g + noooo + nvooo + nvvoo, nvvoo, v, o},
             {"ci.Rvvvo", at_g + noooo + nvooo + 2 * nvvoo, nvvvo, 0, 0},
             {"ci.Rvvvv", at_g + noooo + nvooo + 2 * nvvoo + nvvvo, nvv * nvv, v, v}};
  std::mt19937 g(5);
  std::uniform_real_distribution<double> u(-1, 1);
  for (const auto& c : cls) {
    const std::vector<double> R0 = get(c.name.c_str(), c.n);
    std::vector<double> d0(c.n), d(c.n, 0.0);
    for (double& x : d0) x = u(g);
    const int64_t n0 = c.n0, n2 = c.n2;
    auto at = [&](int64_t p0, int64_t p1, int64_t p2, int64_t p3) { return p0 + n0 * (p1 + n0 * (p2 + n2 * p3)); };
    if (n0 == 0) d = d0;
    for (int64_t p3 = 0; p3 < n2; ++p3)
      for (int64_t p2 = 0; p2 < n2; ++p2)
        for (int64_t p1 = 0; p1 < n0; ++p1)
          for (int64_t p0 = 0; p0 < n0; ++p0) {
            std::vector<int64_t> perms;
            if (c.name == "ci.Rvvoo") perms = {at(p0, p1, p2, p3), at(p1, p0, p3, p2)};
            if (c.name == "ci.Rvovo")
              perms = {at(p0, p1, p2, p3), at(p1, p0, p2, p3), at(p0, p1, p3, p2), at(p1, p0, p3, p2)};
            // (p0 p2 | p1 p3): the eight permutations of a real integral.
            if (c.name == "ci.Roooo" || c.name == "ci.Rvvvv")
              perms = {at(p0, p1, p2, p3), at(p2, p1, p0, p3), at(p0, p3, p2, p1), at(p2, p3, p0, p1),
                       at(p1, p0, p3, p2), at(p3, p0, p1, p2), at(p1, p2, p3, p0), at(p3, p2, p1, p0)};
            for (int64_t q : perms) d[at(p0, p1, p2, p3)] += d0[q] / static_cast<double>(perms.size());
          }
    double w[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<double> R = R0;
      for (int64_t k = 0; k < c.n; ++k) R[k] += (side == 0 ? 1e-4 : -1e-4) * d[k];
      put(c.name.c_str(), R);
      w[side] = omega();
    }
    put(c.name.c_str(), R0);
    const double fd = (w[0] - w[1]) / 2e-4;
    const bool diagonal = c.name == "ci.eo" || c.name == "ci.ev";
    double gd = 0;
    for (int64_t k = 0; k < c.n; ++k) gd += D[c.at + (diagonal ? k * (c.n + 1) : k)] * d[k];
    EXPECT_NEAR(fd, gd, 1e-7 * (1 + std::fabs(gd))) << c.name;
  }
}

}  // namespace
}  // namespace kelvane
