// Task ISOGRID: points spread over the isodensity surface of an atom form
// the regular polyhedra, the printed group reads back converged, and the
// edge cases of the settings.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/isodensity.h"
#include "properties/isogrid.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// Six directions (roughly the octahedron) and twelve more, in bohr.
constexpr const char* kSix = "1 0.1 0 -1 0.2 0.1 0 1 0.3 0.2 -1 0 0.1 0.1 1 0.3 -0.2 0.1 -1";
constexpr const char* kTwelve =
    "1 0.1 0 -1 0.2 0.1 0 1 0.3 0.2 -1 0 0.1 0.1 1 0.3 -0.2 0.1 -1 "
    "0.7 0.7 0.2 -0.6 0.7 -0.3 0.6 -0.7 0.4 -0.7 -0.6 -0.2 0.5 0.1 0.8 -0.4 0.2 -0.8";

// The gradient and packed Hessian of U at s = 0 against central differences
// of energy(s) (step 1e-4).
template <class Energy>
void expect_derivatives_match(const std::vector<double>& g, const std::vector<double>& H, double U0, int32_t M,
                              const Energy& energy) {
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

class Isogrid : public AnalysisTest {
 protected:
  // Task ISOGRID on helium (HF, cc-pVDZ) with the group given.
  std::string task(const std::string& group, bool expect_stop = false, const char* molecule = kHelium) {
    const std::string input = "$control task=isogrid theory=hf basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
                              molecule + group;
    set_up(input);
    bool stopped = false;
    const std::string out = run(input, task_handler("ISOGRID"), &stopped);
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
// values after "d=".
TEST_F(Isogrid, SettingsThatDoNothingOrStop) {
  EXPECT_EQ(task("").find("Isodensity Grid"), std::string::npos);
  EXPECT_EQ(task("$isogrid d=0.001 n=6 p=0 $end\n").find("Isodensity Grid"), std::string::npos);
  const std::string probe = task(std::string("$isogrid d=0.001,0.5 n=6 iter=2 r=") + kSix + " $end\n");
  EXPECT_NE(probe.find("ig> d=0.0010000000,0.5000000000\n"), std::string::npos);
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
  prop_isogrid_energy(&U0, g.data(), H.data(), x.data(), frames.data(), kappa.data(), nullptr, nullptr, p, n);
  const auto energy = [&](const std::vector<double>& s) {
    std::vector<double> y = x;
    for (int32_t k = 0; k < n; ++k)
      for (int32_t a = 0; a < 2; ++a)
        for (int q = 0; q < 3; ++q)
          y[3 * k + q] += s[2 * k + a] * frames[9 * k + 3 * a + q] +
                          0.5 * kappa[2 * k + a] * s[2 * k + a] * s[2 * k + a] * frames[9 * k + 6 + q];
    double U = 0;
    prop_isogrid_energy(&U, nullptr, nullptr, y.data(), frames.data(), kappa.data(), nullptr, nullptr, p, n);
    return U;
  };
  expect_derivatives_match(g, H, U0, M, energy);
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


// Water (C2v, off the origin): a general centre has four images, one within
// 1e-6 of a mirror plane is snapped into it and has two, one on the axis
// one; a centre 1e-3 off the plane is general. The images are the centre
// under the operations about the molecule's centroid.
TEST(IsogridSymmetry, OrbitsOfCentresUnderTheGroupOfWater) {
  const double atoms[9] = {0, 0, 0, 0, 1.430428809173, 1.107157044534, 0, -1.430428809173, 1.107157044534};
  const int32_t Z[3] = {8, 1, 1};
  const double zc = 2 * 1.107157044534 / 3;
  double centres[12] = {0.9, 0.5, 2.0, 1e-8, 1.2, -1.0, 0, 0, 3.0, 1e-3, -1.1, 2.5};
  std::vector<double> ops(9 * 11), dirs(12);
  std::vector<int32_t> centre_of(11), classes(4);
  double origin[3];
  testing::internal::CaptureStdout();
  const int32_t n = prop_isogrid_symmetry_orbits(ops.data(), dirs.data(), centre_of.data(), classes.data(), centres,
                                                 origin, atoms, Z, 1e-6, 3, 4, 11);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " C2v 4\n");
  ASSERT_EQ(n, 11);
  EXPECT_EQ(classes, (std::vector<int32_t>{3, 2, 1, 3}));
  EXPECT_NEAR(origin[2], zc, 1e-14);
  EXPECT_EQ(centres[3], 0.0);                      // snapped into the plane x = 0
  EXPECT_NEAR(std::fabs(dirs[3]), 1.0, 1e-12);     // its normal
  EXPECT_NEAR(std::fabs(dirs[8]), 1.0, 1e-12);     // the axis along z
  EXPECT_EQ(centre_of, (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 3}));
  // The images of the general centre: (+-x, +-y, z) about the centroid.
  std::vector<std::array<double, 3>> images;
  for (int32_t i = 0; i < 4; ++i) {
    std::array<double, 3> y{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) y[r] += ops[9 * i + 3 * r + c] * (centres[c] - (c == 2 ? zc : 0.0));
    images.push_back(y);
  }
  for (const auto& y : images) {
    EXPECT_NEAR(std::fabs(y[0]), 0.9, 1e-12);
    EXPECT_NEAR(std::fabs(y[1]), 0.5, 1e-12);
    EXPECT_NEAR(y[2], 2.0 - zc, 1e-12);
  }
  // Room for fewer points than the orbits hold: counted, not written.
  EXPECT_EQ(prop_isogrid_symmetry_orbits(ops.data(), dirs.data(), centre_of.data(), classes.data(), centres, origin,
                                         atoms, Z, 1e-6, 3, 4, 2),
            11);
}

// Points regenerated from centres (C2v about z): the gradient and Hessian
// in the centres' free coordinates equal differences of U along the
// second-order surface path of each centre, with every image moved by its
// operation; two images of one centre meet in the centre's own block.
TEST(IsogridSymmetry, EnergyDerivativesInTheCentreCoordinates) {
  const double ops4[36] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0, 0, -1, 0, 0, 0, 1,
                           1, 0, 0, 0, -1, 0, 0, 0, 1, -1, 0, 0, 0, 1, 0, 0, 0, 1};
  const int32_t m = 3, n = 4 + 2 + 2;
  // Centre 0 general, 1 in the plane x = 0, 2 in the plane y = 0.
  std::vector<double> c = {0.9, 0.6, 0.4, 0.0, 1.1, -0.7, -0.8, 0.0, -1.0};
  std::vector<double> dirs = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<int32_t> classes = {3, 2, 2}, centre_of = {0, 0, 0, 0, 1, 1, 2, 2};
  std::vector<double> ops;
  for (int32_t i = 0; i < 4; ++i) ops.insert(ops.end(), ops4 + 9 * i, ops4 + 9 * i + 9);
  for (int32_t i : {0, 1}) ops.insert(ops.end(), ops4 + 9 * i, ops4 + 9 * i + 9);  // x = 0: E, C2
  for (int32_t i : {0, 1}) ops.insert(ops.end(), ops4 + 9 * i, ops4 + 9 * i + 9);  // y = 0: E, C2
  // Centre frames: the sphere's (normal along the radius), curvature -1/R.
  std::vector<double> cf(9 * m), ck(2 * m);
  for (int32_t j = 0; j < m; ++j) {
    const double* x = c.data() + 3 * j;
    const double R = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    double nn[3] = {x[0] / R, x[1] / R, x[2] / R}, e[3] = {0.3, -0.5, 0.8}, t1[3], t2[3];
    t1[0] = e[1] * nn[2] - e[2] * nn[1], t1[1] = e[2] * nn[0] - e[0] * nn[2], t1[2] = e[0] * nn[1] - e[1] * nn[0];
    const double l = std::sqrt(t1[0] * t1[0] + t1[1] * t1[1] + t1[2] * t1[2]);
    for (double& v : t1) v /= l;
    t2[0] = nn[1] * t1[2] - nn[2] * t1[1], t2[1] = nn[2] * t1[0] - nn[0] * t1[2], t2[2] = nn[0] * t1[1] - nn[1] * t1[0];
    for (int q = 0; q < 3; ++q) cf[9 * j + q] = t1[q], cf[9 * j + 3 + q] = t2[q], cf[9 * j + 6 + q] = nn[q];
    ck[2 * j] = ck[2 * j + 1] = -1.0 / R;
  }
  const double origin[3] = {0, 0, 0};
  std::vector<double> x(3 * n), f(9 * n), k(2 * n);
  std::vector<int32_t> off(n), cnt(n);
  const int32_t M = prop_isogrid_expand_centres(x.data(), f.data(), k.data(), off.data(), cnt.data(), c.data(),
                                                cf.data(), ck.data(), dirs.data(), ops.data(), classes.data(),
                                                centre_of.data(), origin, 1e-5, m, n);
  ASSERT_EQ(M, 4);
  EXPECT_EQ(off, (std::vector<int32_t>{0, 0, 0, 0, 2, 2, 3, 3}));
  EXPECT_EQ(cnt, (std::vector<int32_t>{2, 2, 2, 2, 1, 1, 1, 1}));
  EXPECT_NEAR(cf[9 + 3], 1.0, 1e-14);  // a plane centre's second tangent is its plane normal
  const double p = -2.0;
  std::vector<double> g(M, 0.0), H(M * (M + 1) / 2, 0.0);
  double U0 = 0;
  prop_isogrid_energy(&U0, g.data(), H.data(), x.data(), f.data(), k.data(), off.data(), cnt.data(), p, n);
  const auto energy = [&](const std::vector<double>& s) {
    std::vector<double> y(3 * n);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = centre_of[i];
      double moved[3];
      for (int q = 0; q < 3; ++q) {
        moved[q] = c[3 * j + q];
        for (int32_t a = 0; a < classes[j] - 1; ++a) {
          const double b = s[off[i] + a];
          moved[q] += b * cf[9 * j + 3 * a + q] + 0.5 * ck[2 * j + a] * b * b * cf[9 * j + 6 + q];
        }
      }
      for (int r = 0; r < 3; ++r)
        y[3 * i + r] = ops[9 * i + 3 * r] * moved[0] + ops[9 * i + 3 * r + 1] * moved[1] + ops[9 * i + 3 * r + 2] * moved[2];
    }
    double U = 0;
    prop_isogrid_energy(&U, nullptr, nullptr, y.data(), f.data(), k.data(), off.data(), cnt.data(), p, n);
    return U;
  };
  expect_derivatives_match(g, H, U0, M, energy);
  // A plane centre whose surface normal has left the plane, and a centre at
  // the fixed point, stop the regeneration.
  cf[9 + 6] += 1e-3;
  EXPECT_EQ(prop_isogrid_expand_centres(x.data(), f.data(), k.data(), off.data(), cnt.data(), c.data(), cf.data(),
                                        ck.data(), dirs.data(), ops.data(), classes.data(), centre_of.data(), origin,
                                        1e-5, m, n),
            -1);
}

// Task ISOGRID on water with two centres: six points that keep the
// molecule's symmetry, on the surface; orbits that do not add up to n stop
// the run after "N=".
TEST_F(Isogrid, WaterWithSymmetryCentres) {
  const std::string out = task("$isogrid d=0.001 n=6 m=2 c=1.5 1.0 2.5 0 2.0 -1.5 $end\n", false, kWaterPeers);
  EXPECT_NE(out.find(" C2v 4\n"), std::string::npos) << out.substr(0, 4000);
  EXPECT_NE(out.find(" It="), std::string::npos);
  EXPECT_NE(out.find("ig> m=2\n"), std::string::npos);
  const std::vector<double> x = positions(group_of(out).substr(0, group_of(out).find(" m=")));
  ASSERT_EQ(x.size(), 18u);
  expect_on_surface(x, 0.001);
  // Every point's mirror images through the planes x = 0 and y = 0 are points of the grid.
  for (size_t kk = 0; kk < 6; ++kk)
    for (int mirror = 0; mirror < 2; ++mirror) {
      double y[3] = {x[3 * kk], x[3 * kk + 1], x[3 * kk + 2]};
      y[mirror] = -y[mirror];
      double best = 1e9;
      for (size_t j = 0; j < 6; ++j)
        best = std::min(best, std::hypot(y[0] - x[3 * j], y[1] - x[3 * j + 1], y[2] - x[3 * j + 2]));
      EXPECT_LT(best, 1e-6) << kk << " " << mirror;
    }
  const std::string stop = task("$isogrid d=0.001 n=6 m=1 c=1.5 1.0 2.5 $end\n", true, kWaterPeers);
  EXPECT_NE(stop.find("N=4\n"), std::string::npos) << stop.substr(0, 4000);
}

}  // namespace
}  // namespace kelvane::test
