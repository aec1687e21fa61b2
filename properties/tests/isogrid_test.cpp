// Task ISOGRID: points spread over the isodensity surface of an atom form
// the regular polyhedra, the printed group reads back converged, and the
// edge cases of the settings.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "job/job.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/isodensity.h"
#include "properties/isogrid.h"
#include "properties/tests/properties_test_support.h"

namespace kelvane::test {
namespace {

// Six directions (roughly the octahedron) and twelve more, in bohr.
constexpr const char* kSix = "1 0.1 0 -1 0.2 0.1 0 1 0.3 0.2 -1 0 0.1 0.1 1 0.3 -0.2 0.1 -1";
constexpr const char* kTwelve =
    "1 0.1 0 -1 0.2 0.1 0 1 0.3 0.2 -1 0 0.1 0.1 1 0.3 -0.2 0.1 -1 "
    "0.7 0.7 0.2 -0.6 0.7 -0.3 0.6 -0.7 0.4 -0.7 -0.6 -0.2 0.5 0.1 0.8 -0.4 0.2 -0.8";

class Isogrid : public AnalysisTest {
 protected:
  // Task ISOGRID on helium (HF, cc-pVDZ) with the group given.
  std::string task(const std::string& group, bool expect_stop = false) {
    const std::string input = "$control task=isogrid theory=hf basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
                              kHelium + group;
    set_up(input);
    bool stopped = false;
    const std::string out = run(input, job_find_task("ISOGRID")->handler, &stopped);
    EXPECT_EQ(stopped, expect_stop) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    return out;
  }
  // The "ig>" lines with the prefix removed.
  static std::string group_of(const std::string& out) { return cut_lines(out, "ig>"); }
  // The positions of the printed group.
  static std::vector<double> positions(const std::string& group) {
    std::vector<double> x;
    std::istringstream in(group.substr(group.find(" r=\n") + 4));
    double v;
    while (in >> v) x.push_back(v);
    return x;
  }
  // Sorted distances of point k to the others.
  static std::vector<double> neighbours(const std::vector<double>& x, size_t k) {
    std::vector<double> d;
    for (size_t j = 0; j < x.size() / 3; ++j)
      if (j != k)
        d.push_back(std::sqrt(std::pow(x[3 * k] - x[3 * j], 2) + std::pow(x[3 * k + 1] - x[3 * j + 1], 2) +
                              std::pow(x[3 * k + 2] - x[3 * j + 2], 2)));
    std::sort(d.begin(), d.end());
    return d;
  }
  // The density at every point is f.
  void expect_on_surface(const std::vector<double>& x, double f) {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* basis = bas_read(0, "Basis", mol);
    bas_compute_extents(basis, 1e-20);
    const int64_t n = basis->nfunc, np = n * (n + 1) / 2;
    const std::vector<double> D = read_doubles("D", np);
    for (size_t k = 0; k < x.size() / 3; ++k) {
      double rho = 0, g[3];
      prop_density_at_point(&rho, g, nullptr, x.data() + 3 * k, basis, D.data(), 0.0);
      EXPECT_NEAR(rho, f, 1e-7 * f) << k;
    }
    mem_release(mol);
  }
};

// Six points: the octahedron (four neighbours at r, one at r sqrt 2).
TEST_F(Isogrid, SixPointsMakeAnOctahedron) {
  const std::string out = task(std::string("$isogrid d=0.001 n=6 r=") + kSix + " $end\n");
  const std::string group = group_of(out);
  ASSERT_NE(group.find("$isogrid\n d=0.0010000000\n p=-2.00000000\n n=6\n r=\n"), std::string::npos) << group;
  std::vector<double> x = positions(group);
  ASSERT_EQ(x.size(), 18u);
  double rmin = 1e9, rmax = 0;
  for (size_t k = 0; k < 6; ++k) {
    const std::vector<double> d = neighbours(x, k);
    rmin = std::min(rmin, d[0]);
    rmax = std::max(rmax, d[0]);
    EXPECT_NEAR(d[3], d[0], 1e-6 * d[0]);
    EXPECT_NEAR(d[4], std::sqrt(2.0) * d[0], 1e-6 * d[0]);
  }
  EXPECT_NEAR(rmax / rmin, 1.0, 1e-6);
  EXPECT_NE(out.find("ig>rmin="), std::string::npos);
  EXPECT_EQ(count(out, " It="), count(out, " Atomic Coordinates:"));  // printed at every iteration
}

// Twelve points: the icosahedron (five nearest neighbours each); the points
// lie on the surface rho = f, and the printed group read back converges at
// its first Newton iteration.
TEST_F(Isogrid, TwelvePointsMakeAnIcosahedronAndReadBack) {
  const std::string out = task(std::string("$isogrid d=0.001 n=12 r=") + kTwelve + " $end\n");
  const std::string group = group_of(out);
  const std::vector<double> x = positions(group);
  ASSERT_EQ(x.size(), 36u);
  for (size_t k = 0; k < 12; ++k) {
    const std::vector<double> d = neighbours(x, k);
    EXPECT_NEAR(d[4], d[0], 1e-6 * d[0]) << k;
    EXPECT_GT(d[5], 1.5 * d[0]) << k;
  }
  expect_on_surface(x, 0.001);
  const std::string again = task(group.substr(0, group.find("$end\n") + 5));
  const size_t first = again.find(" It=  0 ");
  ASSERT_NE(first, std::string::npos) << again.substr(0, 3000);
  const std::vector<double> step = numbers_after(again.substr(first, 200), " x=");
  ASSERT_FALSE(step.empty());
  EXPECT_LE(step[0], 1e-7);
  EXPECT_NE(again.find(" It=  1 * "), std::string::npos);
  EXPECT_EQ(again.find(" It=  2 "), std::string::npos);
}

// An iteration limit reached before convergence: the points written are put
// back on the surface first (the last step moved them off it).
TEST_F(Isogrid, IterationLimitLeavesThePointsOnTheSurface) {
  const std::string out = task(std::string("$isogrid d=0.001 n=6 iter=3 r=") + kSix + " $end\n");
  EXPECT_NE(out.find(" It=  2 "), std::string::npos);
  EXPECT_EQ(out.find(" It=  3 "), std::string::npos);
  EXPECT_EQ(out.find(" * U="), std::string::npos);  // not converged
  expect_on_surface(positions(group_of(out)), 0.001);
}

// One point: no neighbours, and the ratio line shows zeros (not 0/0).
TEST_F(Isogrid, OnePointPrintsZeroRatio) {
  const std::string out = task("$isogrid d=0.001 n=1 r=0 0 1 $end\n");
  EXPECT_NE(out.find("ig>rmin=0.00000000 rmax=0.00000000 ratio=0.00000000\n"), std::string::npos) << out;
}

// No "n", or p >= 0: nothing beyond the energy; a probe exponent prints two
// values after "d="; centres (m >= 1) need the point group.
TEST_F(Isogrid, SettingsThatDoNothingOrStop) {
  EXPECT_EQ(task("").find("Isodensity Grid"), std::string::npos);
  EXPECT_EQ(task("$isogrid d=0.001 n=6 p=0 $end\n").find("Isodensity Grid"), std::string::npos);
  const std::string probe = task(std::string("$isogrid d=0.001,0.5 n=6 iter=2 r=") + kSix + " $end\n");
  EXPECT_NE(probe.find("ig> d=0.0010000000,0.5000000000\n"), std::string::npos);
  const std::string stop = task("$isogrid d=0.001 n=6 m=1 c=0 0 1 $end\n", true);
  EXPECT_NE(stop.find("task ISOGRID: the symmetry-adapted grid of symmetry-unique centres (m >= 1) is not "
                      "available in this build"),
            std::string::npos);
}

// The pair energy's gradient and Hessian in the tangent coordinates against
// differences along the second-order surface path x + b t + kappa b^2 nn / 2
// (kappa the principal curvature of the tangent), on random points of a
// sphere of radius 2 (kappa = -1/2 for the outward normal).
TEST_F(Isogrid, EnergyDerivativesAlongTheSurface) {
  const int32_t n = 5, M = 2 * n;
  const double R = 2.0, p = -2.0;
  std::vector<double> x(3 * n), frames(9 * n), kappa(2 * n, -1.0 / R);
  for (int32_t k = 0; k < n; ++k) {
    const double th = 0.4 + 0.55 * k, ph = 1.3 * k + 0.2;
    double* nn = frames.data() + 9 * k + 6;
    nn[0] = std::sin(th) * std::cos(ph), nn[1] = std::sin(th) * std::sin(ph), nn[2] = std::cos(th);
    double* t1 = frames.data() + 9 * k;
    double* t2 = t1 + 3;
    t1[0] = std::cos(th) * std::cos(ph), t1[1] = std::cos(th) * std::sin(ph), t1[2] = -std::sin(th);
    t2[0] = -std::sin(ph), t2[1] = std::cos(ph), t2[2] = 0.0;
    for (int q = 0; q < 3; ++q) x[3 * k + q] = R * nn[q];
  }
  std::vector<double> g(M, 0.0), H(M * (M + 1) / 2, 0.0);
  double U0 = 0;
  prop_isogrid_energy(&U0, g.data(), H.data(), x.data(), frames.data(), kappa.data(), p, n);
  const auto energy = [&](const std::vector<double>& s) {
    std::vector<double> y = x;
    for (int32_t k = 0; k < n; ++k)
      for (int32_t a = 0; a < 2; ++a)
        for (int q = 0; q < 3; ++q)
          y[3 * k + q] += s[2 * k + a] * frames[9 * k + 3 * a + q] +
                          0.5 * kappa[2 * k + a] * s[2 * k + a] * s[2 * k + a] * frames[9 * k + 6 + q];
    double U = 0;
    prop_isogrid_energy(&U, nullptr, nullptr, y.data(), frames.data(), kappa.data(), p, n);
    return U;
  };
  const double h = 1e-4;
  for (int32_t i = 0; i < M; ++i) {
    std::vector<double> s(M, 0.0);
    s[i] = h;
    const double up = energy(s);
    s[i] = -h;
    const double down = energy(s);
    EXPECT_NEAR(g[i], (up - down) / (2 * h), 1e-7) << i;
    EXPECT_NEAR(H[i * (i + 1) / 2 + i], (up - 2 * U0 + down) / (h * h), 1e-5) << i;
    for (int32_t j = 0; j < i; ++j) {
      std::vector<double> t(M, 0.0);
      double e[4];
      for (int c = 0; c < 4; ++c) {
        t[i] = c & 1 ? -h : h;
        t[j] = c & 2 ? -h : h;
        e[c] = energy(t);
      }
      EXPECT_NEAR(H[i * (i + 1) / 2 + j], (e[0] - e[1] - e[2] + e[3]) / (4 * h * h), 1e-5) << i << " " << j;
    }
  }
}

// Monte Carlo cycles before the Newton phase: accepted and rejected steps
// are listed, and the grid still ends as the octahedron.
TEST_F(Isogrid, MonteCarloCyclesThenNewton) {
  const std::string out = task(std::string("$isogrid d=0.001 n=6 e=0.01 iter=64,5,2 r=") + kSix + " $end\n");
  EXPECT_EQ(count(out, " step="), 2 * 5);
  EXPECT_NE(out.find(" step=   0 U="), std::string::npos);
  const std::vector<double> x = positions(group_of(out));
  ASSERT_EQ(x.size(), 18u);
  for (size_t k = 0; k < 6; ++k) {
    const std::vector<double> d = neighbours(x, k);
    EXPECT_NEAR(d[4], std::sqrt(2.0) * d[0], 1e-5 * d[0]) << k;
  }
}

}  // namespace
}  // namespace kelvane::test
