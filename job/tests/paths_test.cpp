// The reaction-path tasks on model surfaces with known paths: the ring
// surface, whose steepest-descent paths from the saddle are arcs of a circle
// in the mass-weighted plane, and the double well with mirror-image minima.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "geometry/paths/paths.h"
#include "tests/tools/engine_test_support.h"
#include "tests/tools/path_surfaces.h"

namespace kelvane::test {
namespace {

using surfaces::HyperDual;
constexpr double kPi = 3.14159265358979323846;

enum class Surface { kRing, kDoubleWell };
Surface surface = Surface::kRing;
int32_t evaluations_paths = 0;
std::vector<std::vector<double>> evaluated;  // every structure evaluated

void evaluate_surface(int32_t level) {
  Molecule* mol = mol_read(0, "Molecule");
  std::vector<double> x(mol->xyz, mol->xyz + 3 * mol->natom);
  mem_release(mol);
  evaluated.push_back(x);
  const size_t n3 = x.size();
  std::vector<double> g(n3), H(n3 * (n3 + 1) / 2);
  double e = 0.0;
  if (surface == Surface::kRing)
    surfaces::evaluate_surface([](const HyperDual* y) { return surfaces::ring_energy(y); }, x, &e, g.data(),
                               H.data());
  else
    surfaces::evaluate_surface([](const HyperDual* y) { return surfaces::double_well_energy(y); }, x, &e,
                               g.data(), H.data());
  rec_write("Energy", 0, &e, 8);
  rec_write("Gradient", 0, g.data(), 8 * static_cast<int64_t>(n3));
  if (level == 2) rec_write("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  ++evaluations_paths;
}

// The ring saddle (phi = 0: u = uc + R, v = vc).
constexpr const char* kRingSaddle =
    "$molecule units=b cartesian\n 1 -1.760890892432 0.0 0.0\n 1 1.760890892432 0.0 0.0\n"
    " 8 0.0 1.494841485573 0.0\n$end\n";

// (u, v) of a structure of the ring surface.
void ring_plane(const double* x, double* u, double* v) {
  const double mA = surfaces::kMassH, mB = surfaces::kMassO, mu = 2 * mA * mB / (2 * mA + mB);
  double r = 0.0, d = 0.0;
  for (int c = 0; c < 3; ++c) {
    r += (x[c] - x[3 + c]) * (x[c] - x[3 + c]);
    const double m = x[6 + c] - 0.5 * (x[c] + x[3 + c]);
    d += m * m;
  }
  *u = std::sqrt(2 * mA) * std::sqrt(r) / 2;
  *v = std::sqrt(mu) * std::sqrt(d);
}

struct ListedPoint {
  int32_t k;
  double s, E, g;
};
// The "IRC> point" lines after "REACTION PATH:".
std::vector<ListedPoint> listed_points(const std::string& out) {
  std::vector<ListedPoint> points;
  const size_t start = out.find("REACTION PATH:");
  if (start == std::string::npos) return points;
  std::regex line(R"(IRC> point +(\d+): distance = +(\S+) E = +(\S+) g = +(\S+))");
  const std::string tail = out.substr(start);
  for (std::sregex_iterator it(tail.begin(), tail.end(), line), end; it != end; ++it)
    points.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  return points;
}

class Paths : public EngineTest {
 protected:
  // Set-up of theory NONE, then the given energy, gradient and Hessian of
  // the starting structure (as group "energy" would give them).
  void set_up_with_results(const std::string& input) {
    set_up(input);
    evaluate_surface(2);
    const int32_t have[3] = {1, 1, 1};
    rec_write("haveE", 0, have, sizeof have);
    evaluations_paths = 0;
  }
  std::string run_task(void (*task)(PathEvaluate), bool* stopped) {
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      task(evaluate_surface);
    } catch (const FatalStop&) {
      *stopped = true;
    }
    return captured_stdout();
  }
};

TEST_F(Paths, IrcFollowsTheRingArcAndReportsTheModeFrequency) {
  surface = Surface::kRing;
  set_up_with_results(std::string("$control task=irc theory=none $end\n$optimize tolerance=1e-6 $end\n") +
                      kRingSaddle);
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  ASSERT_FALSE(stopped) << out;
  // sqrt(9 a / R^2 mH / 1836.11) 219474.6 with a = 0.01, R = 1.
  char line[64];
  std::snprintf(line, sizeof line, " frequency = %7.2lfi cm^-1:",
                std::sqrt(9 * 0.01 * 1.007825 / 1836.11) * 219474.6);
  EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 2000);

  const std::vector<ListedPoint> points = listed_points(out);
  ASSERT_GE(points.size(), 5u) << out;
  const surfaces::Ring ring;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t n = 3 * mol->natom;
  std::vector<double> w(n);
  for (int32_t i = 0; i < n; ++i) w[i] = std::sqrt(mol->mass[i / 3]);
  mem_release(mol);
  int on_arc = 0;
  for (const ListedPoint& p : points) {
    std::vector<double> X = read_doubles("Opt.Xs", n, static_cast<int64_t>(p.k) * n);
    for (int32_t i = 0; i < n; ++i) X[i] /= w[i];
    double u, v;
    ring_plane(X.data(), &u, &v);
    const double rho = std::hypot(u - ring.uc, v - ring.vc);
    const double phi = std::atan2(v - ring.vc, u - ring.uc);
    // Past the minimum (phi = pi/3) no steepest-descent path continues.
    if (std::fabs(phi) > kPi / 3) continue;
    EXPECT_NEAR(rho, ring.R, 1e-5) << "point " << p.k;
    EXPECT_NEAR(std::fabs(p.s), ring.R * std::fabs(phi), 1e-5) << "point " << p.k;
    ++on_arc;
  }
  EXPECT_EQ(on_arc + 1, static_cast<int>(points.size()));
  EXPECT_NE(out.find("Energy Minimum Passed --- STOP."), std::string::npos);
  EXPECT_NE(out.find("R_MIN>"), std::string::npos);
  expect_pool_balanced();
}

// Largest distance from the ring of the listed points before the minimum.
double ring_deviation(Paths* test, const std::string& out) {
  const surfaces::Ring ring;
  Molecule* mol = mol_read(0, "Molecule");
  std::vector<double> w(9);
  for (int32_t i = 0; i < 9; ++i) w[i] = std::sqrt(mol->mass[i / 3]);
  mem_release(mol);
  double worst = 0.0;
  for (const ListedPoint& p : listed_points(out)) {
    std::vector<double> X(9);
    rec_read("Opt.Xs", 72 * static_cast<int64_t>(p.k), X.data(), 72);
    for (int32_t i = 0; i < 9; ++i) X[i] /= w[i];
    double u, v;
    ring_plane(X.data(), &u, &v);
    if (std::fabs(std::atan2(v - ring.vc, u - ring.uc)) > kPi / 3) continue;
    worst = std::fmax(worst, std::fabs(std::hypot(u - ring.uc, v - ring.vc) - ring.R));
  }
  (void)test;
  return worst;
}

TEST_F(Paths, IrcStepsAboutThePreviousPointApproachTheArcAsTheRadiusShrinks) {
  surface = Surface::kRing;
  double deviation[2];
  for (int i = 0; i < 2; ++i) {
    set_up_with_results(std::string("$control task=irc theory=none $end\n$optimize tolerance=1e-6 circle=0 radius=") +
                        (i == 0 ? "0.1" : "0.05") + " $end\n" + kRingSaddle);
    bool stopped = false;
    const std::string out = run_task(path_task_irc, &stopped);
    ASSERT_FALSE(stopped) << out;
    deviation[i] = ring_deviation(this, out);
  }
  EXPECT_GT(deviation[0], 0.0);
  // The chord steps cut inside the arc: the deviation falls with the radius.
  EXPECT_LT(deviation[1], deviation[0] / 1.8) << deviation[0] << " " << deviation[1];
}

TEST_F(Paths, IrcCurvedStepsApproachTheArcAsTheBendShrinks) {
  // Circular-arc steps (circle=2) are exact on the ring; what keeps the
  // points off it is the bend stiffness b0, which leaves a transverse
  // gradient b0 kappa at every point.
  surface = Surface::kRing;
  double deviation[2];
  const char* bend[2] = {"1e-3", "1e-5"};
  for (int i = 0; i < 2; ++i) {
    set_up_with_results(std::string("$control task=irc theory=none $end\n$optimize tolerance=1e-7 circle=2 points=7 "
                                    "bend=") +
                        bend[i] + " $end\n" + kRingSaddle);
    bool stopped = false;
    const std::string out = run_task(path_task_irc, &stopped);
    ASSERT_FALSE(stopped) << out;
    EXPECT_NE(out.find("Energy Minimum Passed --- STOP."), std::string::npos);
    const std::vector<ListedPoint> points = listed_points(out);
    ASSERT_GE(points.size(), 6u);
    // Arc length 2r per point.
    for (const ListedPoint& p : points) EXPECT_NEAR(p.s, 0.2 * p.k, 1e-12);
    deviation[i] = ring_deviation(this, out);
  }
  EXPECT_LT(deviation[0], 5e-3);
  EXPECT_LT(deviation[1], 1e-4);
  EXPECT_LT(deviation[1], deviation[0] / 20) << deviation[0] << " " << deviation[1];
}

TEST_F(Paths, IrcHelixStepsStayFiniteWithAStiffnessFarTooSmall) {
  // With b0 = 1e-6 the curvature measured at a point, |g across| / b0, is
  // noise of order 10^4; the curve must still be evaluated (no NaN reaches
  // the engine) and an unsolved curve ends the path instead of passing.
  surface = Surface::kRing;
  set_up_with_results(std::string("$control task=irc theory=none $end\n$optimize tolerance=1e-7 circle=3 points=6 "
                                  "bend=1e-6 $end\n") +
                      kRingSaddle);
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_EQ(out.find("nan"), std::string::npos);
  for (const ListedPoint& p : listed_points(out)) EXPECT_TRUE(std::isfinite(p.E)) << p.k;
  EXPECT_NE(out.find("NO CONVERGENCE!"), std::string::npos);
  expect_pool_balanced();
}

TEST_F(Paths, IrcFromTheGradientFollowsTheArcDownhill) {
  // A structure on the arc at phi = 0.3, left along its gradient.
  surface = Surface::kRing;
  set_up_with_results(
      "$control task=irc theory=none $end\n$optimize saddle=0 tolerance=1e-6 $end\n"
      "$molecule units=b cartesian\n 1 -1.729431864622 0.0 0.0\n 1 1.729431864622 0.0 0.0\n"
      " 8 0.0 1.715719417944 0.0\n$end\n");
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  ASSERT_FALSE(stopped) << out;
  const std::vector<ListedPoint> points = listed_points(out);
  ASSERT_GE(points.size(), 4u);
  for (size_t i = 1; i < points.size() - 1; ++i) EXPECT_LT(points[i].E, points[i - 1].E);
  EXPECT_LT(ring_deviation(this, out), 1e-5);
}

TEST_F(Paths, IrcWithoutAGivenHessianStopsNamingIt) {
  surface = Surface::kRing;
  set_up(std::string("$control task=irc theory=none $end\n") + kRingSaddle);
  evaluations_paths = 0;
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("needs its Hessian"), std::string::npos) << out;
  EXPECT_EQ(evaluations_paths, 0);
}

// The two minima of the ring surface (phi = +-pi/3).
constexpr const char* kRingMinima =
    "$molecule units=b cartesian\n 1 -1.408712713945 0.0 0.0\n 1 1.408712713945 0.0 0.0\n"
    " 8 0.0 2.142126836141 0.0\n$end\n"
    "$molecule units=b cartesian\n 1 -1.408712713945 0.0 0.0\n 1 1.408712713945 0.0 0.0\n"
    " 8 0.0 0.847556135004 0.0\n$end\n";
// Mirror-image minima of the double well (N height +-h0 = 0.7 over the
// equilateral hydrogen triangle of side d0 = 3).
constexpr const char* kWellMinima =
    "$molecule units=b cartesian\n 7 0.0 0.0 0.7\n 1 1.7320508075689 0.0 0.0\n"
    " 1 -0.86602540378444 1.5 0.0\n 1 -0.86602540378444 -1.5 0.0\n$end\n"
    "$molecule units=b cartesian\n 7 0.0 0.0 -0.7\n 1 1.7320508075689 0.0 0.0\n"
    " 1 -0.86602540378444 1.5 0.0\n 1 -0.86602540378444 -1.5 0.0\n$end\n";

constexpr const char* kWellCoordinates =
    "1,1,2,0,0, 1,1,3,0,0, 1,1,4,0,0, 2,2,1,3,0, 2,2,1,4,0, 2,3,1,4,0, 3,3,2,1,4";

TEST_F(Paths, IrcFromThePlanarSaddleKeepsTheThreefoldAxisAndPassesTheMinimum) {
  surface = Surface::kDoubleWell;
  set_up_with_results(
      "$control task=irc theory=none $end\n$optimize tolerance=1e-6 radius=0.06 $end\n"
      "$molecule units=b cartesian\n 7 0.0 0.0 0.0\n 1 1.7320508075689 0.0 0.0\n"
      " 1 -0.86602540378444 1.5 0.0\n 1 -0.86602540378444 -1.5 0.0\n$end\n");
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("Energy Minimum Passed --- STOP."), std::string::npos) << out;
  const std::vector<ListedPoint> points = listed_points(out);
  ASSERT_GE(points.size(), 5u);
  Molecule* mol = mol_read(0, "Molecule");
  std::vector<double> w(12);
  for (int32_t i = 0; i < 12; ++i) w[i] = std::sqrt(mol->mass[i / 3]);
  mem_release(mol);
  // Every point of the path has three equal N-H bonds; the point past the
  // minimum is no longer on the path (the lowest point of its sphere may lie
  // off the axis).
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const ListedPoint& p = points[i];
    std::vector<double> X = read_doubles("Opt.Xs", 12, static_cast<int64_t>(p.k) * 12);
    for (int32_t i = 0; i < 12; ++i) X[i] /= w[i];
    const double r1 = surfaces::dist(X.data(), 0, 1), r2 = surfaces::dist(X.data(), 0, 2);
    const double r3 = surfaces::dist(X.data(), 0, 3);
    EXPECT_NEAR(r1, r2, 1e-6) << "point " << p.k;
    EXPECT_NEAR(r1, r3, 1e-6) << "point " << p.k;
  }
  // The minimum lies between the last two listed points and is reported.
  const ListedPoint& last = points.back();
  EXPECT_GT(last.E, points[points.size() - 2].E);
  char label[32];
  std::snprintf(label, sizeof label, "R_MIN> %2d:", last.k - 1);
  EXPECT_NE(out.find(label), std::string::npos) << out.substr(out.find("REACTION PATH:"));
}

TEST_F(Paths, Irc4ErrorFallsWithTheFourthPowerOfTheStep) {
  surface = Surface::kRing;
  // Distance from the arc of the point at arc length 0.4 for step 2r (the
  // radial stiffness over the small gradient near the saddle asks for short
  // steps before the error shows its order).
  auto deviation = [&](double r) {
    const int32_t steps = static_cast<int32_t>(std::lround(0.2 / r));
    char input[160];
    std::snprintf(input, sizeof input, "$control task=irc4 theory=none $end\n$optimize radius=%g points=%d $end\n",
                  r, steps);
    set_up_with_results(std::string(input) + kRingSaddle);
    evaluated.clear();
    bool stopped = false;
    const std::string out = run_task(path_task_irc4, &stopped);
    EXPECT_FALSE(stopped) << out;
    // Point i is the first of the four evaluations of step i.
    EXPECT_EQ(evaluated.size(), 4 * static_cast<size_t>(steps + 1));
    double u, v;
    ring_plane(evaluated[4 * static_cast<size_t>(steps)].data(), &u, &v);
    const surfaces::Ring ring;
    const double rho = std::hypot(u - ring.uc, v - ring.vc);
    EXPECT_NEAR(ring.R * std::atan2(std::fabs(v - ring.vc), u - ring.uc), 0.4, 0.02);
    return std::fabs(rho - ring.R);
  };
  const double d1 = deviation(0.02), d2 = deviation(0.01), d3 = deviation(0.005);
  EXPECT_GT(d1 / d2, 10.0) << d1 << " " << d2;
  EXPECT_LT(d1 / d2, 24.0) << d1 << " " << d2;
  EXPECT_GT(d2 / d3, 10.0) << d2 << " " << d3;
  EXPECT_LT(d2 / d3, 24.0) << d2 << " " << d3;
}

TEST_F(Paths, ExtremalPointsHaveTheGradientAlongAnEigenvector) {
  surface = Surface::kDoubleWell;
  set_up_with_results(
      "$control task=extremal theory=none $end\n$optimize tolerance=1e-6 points=4 $end\n"
      "$molecule units=b cartesian\n 7 0.0 0.0 0.7\n 1 1.7320508075689 0.0 0.0\n"
      " 1 -0.86602540378444 1.5 0.0\n 1 -0.86602540378444 -1.5 0.0\n$end\n");
  bool stopped = false;
  const std::string out = run_task(path_task_extremal, &stopped);
  ASSERT_FALSE(stopped) << out;
  // The cosine printed in the cycle that converged each point.
  std::regex cosine(R"(g\*y / \(\|g\| \|y\|\) = +(\S+)[^C]*?CONVERGED)");
  int converged = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), cosine), end; it != end; ++it, ++converged)
    EXPECT_NEAR(std::stod((*it)[1]), 1.0, 1e-6);
  EXPECT_EQ(converged, 4) << out;
  EXPECT_NE(out.find("REACTION PATH:"), std::string::npos);
}

TEST_F(Paths, Extremal2KeepsItsPointsOnTheCurve) {
  surface = Surface::kDoubleWell;
  set_up_with_results(
      "$control task=extremal2 theory=none $end\n$optimize tolerance=1e-6 points=4 $end\n"
      "$molecule units=b cartesian\n 7 0.0 0.0 0.7\n 1 1.7320508075689 0.0 0.0\n"
      " 1 -0.86602540378444 1.5 0.0\n 1 -0.86602540378444 -1.5 0.0\n$end\n");
  bool stopped = false;
  const std::string out = run_task(path_task_extremal2, &stopped);
  ASSERT_FALSE(stopped) << out;
  std::regex off(R"(\|g\*y\| - \|g\|\|y\| = +(\S+))");
  int points = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), off), end; it != end; ++it, ++points)
    EXPECT_NEAR(std::stod((*it)[1]), 0.0, 1e-8);
  EXPECT_EQ(points, 3) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '!'), 3) << out;  // "Converged in n cycles!"
  EXPECT_FALSE(rec_exists("OPT.H"));
}

TEST_F(Paths, SaddleOnTheRingIsAnUpperEstimateOfTheBarrier) {
  surface = Surface::kRing;
  set_up(std::string("$control task=saddle theory=none $end\n$optimize tolerance=1e-6 $end\n") + kRingMinima);
  bool stopped = false;
  const std::string out = run_task(path_task_saddle, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("CONVERGED!"), std::string::npos) << out;
  EXPECT_GE(read_doubles("Opt.Ec", 1)[0], surfaces::Ring{}.a - 1e-12);
  expect_pool_balanced();
}

TEST_F(Paths, SaddleBetweenMirrorImagesStopsHalfWayOnThePlanarStructure) {
  // Stretches and bends of mirror images agree: a torsion tells them apart.
  surface = Surface::kDoubleWell;
  set_up(std::string("$control task=saddle theory=none $end\n$optimize tolerance=1e-6 coordinates=") +
         kWellCoordinates + " $end\n" + kWellMinima);
  bool stopped = false;
  const std::string out = run_task(path_task_saddle, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("CONVERGED!"), std::string::npos) << out;
  // The highest point is the first one, s = 0.5; its bonds keep their
  // length, so it lies above the planar saddle of the surface.
  EXPECT_GE(read_doubles("Opt.Ec", 1)[0], surfaces::DoubleWell{}.W) << out;
  EXPECT_EQ(read_doubles("Opt.s", 1)[0], 0.5);
  const std::vector<double> x = read_doubles("Opt.Xc", 12);
  // N in the plane of the hydrogens.
  EXPECT_NEAR(x[2], (x[5] + x[8] + x[11]) / 3, 1e-6);
}

TEST_F(Paths, TransitWithOddPointsPutsItsMiddleOnThePlanarSaddle) {
  surface = Surface::kDoubleWell;
  set_up(std::string("$control task=transit theory=none $end\n$optimize tolerance=1e-6 points=3 coordinates=") +
         kWellCoordinates + " $end\n" + kWellMinima);
  bool stopped = false;
  const std::string out = run_task(path_task_transit, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("CONVERGED in"), std::string::npos) << out;
  const std::vector<double> E = read_doubles("Path.E", 3);
  EXPECT_NEAR(E[0], 0.0, 1e-12);
  EXPECT_NEAR(E[2], 0.0, 1e-12);
  EXPECT_NEAR(E[1], surfaces::DoubleWell{}.W, 1e-8) << out;
  const std::vector<double> x = read_doubles("Path.X", 12, 12);
  EXPECT_NEAR(x[2], (x[5] + x[8] + x[11]) / 3, 1e-5);
  EXPECT_NE(out.find("PATH>$molecule"), std::string::npos);
  EXPECT_NE(out.find(" PLOT"), std::string::npos);
  expect_pool_balanced();
}

TEST_F(Paths, ElasticBandLowersItsObjective) {
  // The ring minima with three structures on the straight line between them.
  surface = Surface::kRing;
  std::string series;
  for (int k = 0; k < 5; ++k) {
    const double d = 2.142126836141 + (0.847556135004 - 2.142126836141) * k / 4.0;
    char group[200];
    std::snprintf(group, sizeof group,
                  "$molecule units=b cartesian\n 1 -1.408712713945 0.0 0.0\n 1 1.408712713945 0.0 0.0\n"
                  " 8 0.0 %.12f 0.0\n$end\n", d);
    series += group;
  }
  set_up("$control task=path theory=none $end\n$path steps=8 $end\n" + series);
  evaluations_paths = 0;
  bool stopped = false;
  const std::string out = run_task(path_task_path, &stopped);
  ASSERT_FALSE(stopped) << out;
  std::regex objective(R"( f = +(\S+))");
  std::vector<double> f;
  for (std::sregex_iterator it(out.begin(), out.end(), objective), end; it != end; ++it) f.push_back(std::stod((*it)[1]));
  ASSERT_EQ(f.size(), 8u) << out;
  EXPECT_LT(f.back(), f.front() - 1e-3) << out;
  EXPECT_EQ(evaluations_paths, 24);
}

TEST_F(Paths, SaddleRefusesEndsWithTheSameInternalCoordinates) {
  surface = Surface::kRing;
  const std::string one = std::string(kRingMinima).substr(0, std::string(kRingMinima).find("$end") + 5);
  set_up(std::string("$control task=saddle theory=none $end\n") + one + one);
  evaluations_paths = 0;
  bool stopped = false;
  const std::string out = run_task(path_task_saddle, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("same internal coordinates"), std::string::npos) << out;
  EXPECT_EQ(evaluations_paths, 0);
}

}  // namespace
}  // namespace kelvane::test
