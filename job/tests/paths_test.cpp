// The reaction-path tasks on model surfaces with known paths: the ring
// surface, whose steepest-descent paths from the saddle are arcs of a circle
// in the mass-weighted plane, and the double well with mirror-image minima.
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "geometry/paths/paths.h"
#include "job/tests/engine_test_support.h"
#include "tests/tools/path_surfaces.h"

namespace kelvane::test {
namespace {

using surfaces::HyperDual;
constexpr double kPi = 3.14159265358979323846;

enum class Surface { kRing, kDoubleWell };
Surface surface = Surface::kRing;
int32_t evaluations = 0;

void evaluate_surface(int32_t level) {
  Molecule* mol = mol_read(0, "Molecule");
  std::vector<double> x(mol->xyz, mol->xyz + 3 * mol->natom);
  mem_release(mol);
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
  ++evaluations;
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
    evaluations = 0;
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

TEST_F(Paths, IrcWithoutAGivenHessianStopsNamingIt) {
  surface = Surface::kRing;
  set_up(std::string("$control task=irc theory=none $end\n") + kRingSaddle);
  evaluations = 0;
  bool stopped = false;
  const std::string out = run_task(path_task_irc, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("needs its Hessian"), std::string::npos) << out;
  EXPECT_EQ(evaluations, 0);
}

}  // namespace
}  // namespace kelvane::test
