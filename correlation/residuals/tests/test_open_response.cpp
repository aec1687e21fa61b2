// The open-shell CCSD response residual on the hydroxyl radical (UHF,
// cc-pVDZ; unequal alpha and beta counts): the transposed Jacobian of the
// open-shell CCSD residual, block by block, against central differences of
// that residual; zero response amplitudes; zero same-spin elements.
#include <random>

#include "correlation/residuals/tests/hydroxyl_support.h"

namespace kelvane {
namespace {

using namespace hydroxyl_test;

void response_open(const OpenSizes& s, int32_t ladder) {
  const char* v[3] = {nullptr, nullptr, nullptr};
  if (ladder) {
    v[0] = "ci.Rvvvvaa";
    v[1] = "ci.Rvvvvbb";
    v[2] = "ci.Rvvvvab";
  }
  cc_residual_ccsd_response_open(
      "ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
      "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvvooba",
      "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab",
      v[0], v[1], v[2], "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Zvoa",
      "ci.Zvob", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "ci.Gvoa", "ci.Gvob", "ci.Gvvooaa",
      "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab", "ci.Avvooba", "ci.Uvvooaa", "ci.Uvvoobb",
      "ci.Uvvooab", "ci.Qooooaa", "ci.Qoooobb", "ci.Qooooab", "ci.Qvoooaa", "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab",
      "ci.Qvovoaaaa", "ci.Qvovobbbb", "ci.Qvovoaabb", "ci.Qvovobbaa", "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa",
      "ci.Qoob", "ci.Qvva", "ci.Qvvb", "ci.Qvoa", "ci.Qvob", s.No[0], s.No[1], s.Nv[0], s.Nv[1], ladder);
}

// The five amplitude blocks T1a, T1b, Taa, Tbb, Tab with their counts.
struct Shape {
  int64_t size;
  int32_t na, nb, ni, nj;  // doubles: (na, nb, ni, nj); singles: (na, ni)
  bool same;
};
std::vector<Shape> shapes(const OpenSizes& s) {
  return {{s.vo(0), s.Nv[0], 1, s.No[0], 1, false},       {s.vo(1), s.Nv[1], 1, s.No[1], 1, false},
          {s.vvoo(0, 0), s.Nv[0], s.Nv[0], s.No[0], s.No[0], true},
          {s.vvoo(1, 1), s.Nv[1], s.Nv[1], s.No[1], s.No[1], true},
          {s.vvoo(0, 1), s.Nv[0], s.Nv[1], s.No[0], s.No[1], false}};
}
const char* const kBlock[5] = {"voa", "vob", "vvooaa", "vvoobb", "vvooab"};
std::string name(const char* x, int k) { return "ci." + std::string(x) + kBlock[k]; }

// Random block data, antisymmetric in both pairs for the same-spin blocks.
std::vector<double> random_block(const Shape& b, double scale, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  std::vector<double> x(b.size);
  for (double& v : x) v = u(g);
  if (!b.same) return x;
  std::vector<double> y(b.size);
  const int64_t nv = b.na, no = b.ni;
  auto at4 = [&](int64_t a, int64_t c, int64_t i, int64_t j) { return a + nv * (c + nv * (i + no * j)); };
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t c = 0; c < nv; ++c)
        for (int64_t a = 0; a < nv; ++a)
          y[at4(a, c, i, j)] = x[at4(a, c, i, j)] - x[at4(c, a, i, j)] - x[at4(a, c, j, i)] + x[at4(c, a, j, i)];
  return y;
}

using Vector = std::vector<std::vector<double>>;
double metric5(const Vector& x, const Vector& y, int k) {
  return (k == 2 || k == 3 ? 0.25 : 1.0) * dot(x[k], y[k]);
}
void put5(const char* x, const Vector& v) {
  for (int k = 0; k < 5; ++k) put(name(x, k).c_str(), v[k]);
}
Vector get5(const char* x, const OpenSizes& s) {
  const std::vector<Shape> sh = shapes(s);
  Vector v;
  for (int k = 0; k < 5; ++k) v.push_back(get(name(x, k).c_str(), sh[k].size));
  return v;
}

class OpenResponse : public ::testing::Test {
 protected:
  void SetUp() override {
    s = load_hydroxyl(0);
    const std::vector<Shape> sh = shapes(s);
    for (int k = 0; k < 5; ++k) {
      T.push_back(random_block(sh[k], k < 2 ? 0.05 : 0.03, 11 + k));
      Z.push_back(random_block(sh[k], 1.0, 21 + k));
      U.push_back(random_block(sh[k], 1.0, 31 + k));
      zero.push_back(std::vector<double>(sh[k].size, 0.0));
    }
  }
  OpenSizes s;
  Vector T, Z, U, zero;
};

// <Z_p, (J U_q)_p> = <(J^T Z_p)_q, U_q> for every pair of blocks p, q: J U
// by central differences of the residual (h and h/2 combined by Richardson,
// exact for its quartic dependence up to rounding), J^T Z by the response
// builder with a zero right-hand side less its c0 (F, K) term.
TEST_F(OpenResponse, IsTheTransposedJacobianBlockByBlock) {
  double jz[5][5], zj[5][5];  // [Z block][U block]
  for (int q = 0; q < 5; ++q) {
    Vector d(zero);
    d[q] = U[q];
    Vector dg(zero);
    for (const auto& [h, weight] : {std::pair{1e-3, -1.0 / 3.0}, std::pair{5e-4, 4.0 / 3.0}})
      for (const double sign : {1.0, -1.0}) {
        Vector t(T);
        for (size_t k = 0; k < t[q].size(); ++k) t[q][k] += sign * h * d[q][k];
        put5("T", t);
        ccsd_open(s);
        const Vector g = get5("G", s);
        for (int p = 0; p < 5; ++p)
          for (size_t k = 0; k < g[p].size(); ++k) dg[p][k] += weight * sign * g[p][k] / (2 * h);
      }
    for (int p = 0; p < 5; ++p) zj[p][q] = metric5(Z, dg, p);
  }
  const std::vector<double> F[2] = {get("ci.Fvoa", s.vo(0)), get("ci.Fvob", s.vo(1))};
  const std::vector<double> K[3] = {get("ci.Rvvooaa", s.vvoo(0, 0)), get("ci.Rvvoobb", s.vvoo(1, 1)),
                                    get("ci.Rvvooab", s.vvoo(0, 1))};
  for (int p = 0; p < 5; ++p) {
    Vector z(zero);
    z[p] = Z[p];
    put5("T", T);
    put5("Z", z);
    put5("G", zero);
    response_open(s, 1);
    Vector r = get5("G", s);
    const double c0 = -metric5(z, T, p);
    for (int k = 0; k < 5; ++k) {
      const std::vector<double>& rhs = k < 2 ? F[k] : K[k - 2];
      for (size_t e = 0; e < r[k].size(); ++e) r[k][e] -= c0 * rhs[e];
    }
    for (int q = 0; q < 5; ++q) jz[p][q] = metric5(r, U, q);
  }
  for (int p = 0; p < 5; ++p)
    for (int q = 0; q < 5; ++q)
      EXPECT_NEAR(zj[p][q], jz[p][q], 1e-8 * (1 + std::fabs(zj[p][q])))
          << "Z block " << kBlock[p] << ", direction block " << kBlock[q];
}

TEST_F(OpenResponse, ZeroResponseAndSameSpinZeros) {
  const std::vector<Shape> sh = shapes(s);
  // Z = 0 returns the right-hand side, antisymmetrised in its same-spin blocks.
  Vector rhs;
  for (int k = 0; k < 5; ++k) rhs.push_back(random_block({sh[k].size, sh[k].na, sh[k].nb, sh[k].ni, sh[k].nj, false}, 1.0, 41 + k));
  put5("T", T);
  put5("Z", zero);
  put5("G", rhs);
  response_open(s, 0);
  Vector g = get5("G", s);
  for (int k = 0; k < 5; ++k) {
    std::vector<double> expect(rhs[k]);
    if (sh[k].same) {
      expect = random_block(sh[k], 1.0, 41 + k);
      for (double& x : expect) x *= 0.25;
    }
    EXPECT_LT(max_difference(g[k], expect), 1e-13) << kBlock[k];
  }
  // Nonzero Z: the same-spin residuals vanish at (a,b,i,i) and (a,a,i,j).
  put5("Z", Z);
  put5("G", rhs);
  response_open(s, 0);
  g = get5("G", s);
  for (int k = 2; k < 4; ++k) {
    const int64_t nv = sh[k].na, no = sh[k].ni;
    double worst = 0, norm = 0;
    for (int64_t j = 0; j < no; ++j)
      for (int64_t i = 0; i < no; ++i)
        for (int64_t b = 0; b < nv; ++b)
          for (int64_t a = 0; a < nv; ++a) {
            const double x = g[k][a + nv * (b + nv * (i + no * j))];
            norm = std::max(norm, std::fabs(x));
            if (i == j || a == b) worst = std::max(worst, std::fabs(x));
          }
    EXPECT_GT(norm, 1e-3) << kBlock[k];
    EXPECT_EQ(worst, 0.0) << kBlock[k];
  }
}

}  // namespace
}  // namespace kelvane
