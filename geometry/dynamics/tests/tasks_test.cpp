// The sampling and dynamics tasks on an energy surface computed in the test
// itself (three unit-mass atoms joined by springs, optionally anharmonic),
// each against a separate plain implementation of the same scheme or against
// the statistics it must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

struct FatalStop {};
void throw_fatal_stop() { throw FatalStop{}; }

using Vec = std::vector<double>;

// Springs k = 1, d = 2 bohr between every pair, plus quartic * (r - d)^4.
double quartic = 0.0;
double tether = 0.0;  // tether * (x^2 + 2 y^2 + 3 z^2) for every atom
std::vector<double> energies_tasks;  // every evaluation of a run

double springs_tasks(const double* x, double* g, int natom) {
  double e = 0.0;
  for (int i = 0; i < 3 * natom; ++i) g[i] = 0.0;
  for (int a = 0; a < natom; ++a)
    for (int b = 0; b < a; ++b) {
      double d[3], r = 0.0;
      for (int c = 0; c < 3; ++c) d[c] = x[3 * a + c] - x[3 * b + c], r += d[c] * d[c];
      r = std::sqrt(r);
      const double y = r - 2.0;
      e += 0.5 * y * y + quartic * y * y * y * y;
      const double f = (y + 4.0 * quartic * y * y * y) / r;
      for (int c = 0; c < 3; ++c) g[3 * a + c] += f * d[c], g[3 * b + c] -= f * d[c];
    }
  for (int i = 0; i < 3 * natom; ++i) {
    e += tether * (1 + i % 3) * x[i] * x[i];
    g[i] += 2.0 * tether * (1 + i % 3) * x[i];
  }
  return e;
}

void evaluate(int32_t /*level*/) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  Vec g(3 * mol->natom);
  const double e = springs_tasks(mol->xyz, g.data(), mol->natom);
  energies_tasks.push_back(e);
  rec_write("Energy", 0, &e, sizeof e);
  rec_write("Gradient", 0, g.data(), 8 * static_cast<int64_t>(g.size()));
  mem_release(mol);
}

const Vec kStart = {0.0, 0.0, 0.0, 2.2, 0.0, 0.0, 1.0, 1.7, 0.3};

bool split_first_atom = false;  // the first atom a fragment of its own

std::string molecule_group(const Vec& x) {
  std::ostringstream s;
  s.precision(17);
  s << "$molecule units=b cartesian\n";
  for (size_t a = 0; a < x.size() / 3; ++a) s << (a == 1 && split_first_atom ? "/\n" : "") << " 18 " << x[3 * a] << " " << x[3 * a + 1] << " " << x[3 * a + 2] << "\n";
  s << "$end\n";
  return s.str();
}

class Tasks : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) {
      mem_hook(nullptr, 32LL << 20, 0);
      created = true;
    }
    run_fatal_stop_hook = throw_fatal_stop;
  }
  void SetUp() override {
    rec_open_store("", -64);
    quartic = 0.0;
    split_first_atom = false;
    tether = 0.0;
    energies_tasks.clear();
  }
  // Runs the task on the input (its groups and the molecule); stdout text.
  std::string run(void (*task)(DynEvaluate), const std::string& groups, const Vec& x, bool* stopped) {
    rec_open_store("", -64);
    energies_tasks.clear();
    set_input(groups + molecule_group(x));
    Molecule* mol = mol_read_input("", "molecule", 1, 0);
    mol_write("Molecule", mol);
    mem_release(mol);
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      task(evaluate);
    } catch (const FatalStop&) {
      *stopped = true;
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  std::string run(void (*task)(DynEvaluate), const std::string& groups, const Vec& x = kStart) {
    bool stopped = false;
    std::string out = run(task, groups, x, &stopped);
    EXPECT_FALSE(stopped) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    return out;
  }
  static void set_input(const std::string& text) {
    static const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                    "/kelvane_dynamics_test." + std::to_string(static_cast<long long>(::getpid()));
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    const bool reopened = std::freopen(path.c_str(), "r", stdin) != nullptr;
    // The open stream keeps the text; the name goes at once, so that no test,
    // passing or failing, leaves the file in TMPDIR.
    std::remove(path.c_str());
    ASSERT_TRUE(reopened);
  }
};

std::vector<std::string> lines_starting(const std::string& out, const char* prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  const size_t n = std::strlen(prefix);
  while (std::getline(in, line))
    if (line.compare(0, n, prefix) == 0 && (prefix[1] != 't' || line.find(" U=") != std::string::npos))
      lines.push_back(line);
  return lines;
}

std::string format(const char* f, double a, double b, double c, double d, double e) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b, c, d, e);
  return buf;
}

// Plain velocity Verlet with the rescaling of DYNAMICN2 (start along -G)
// or of DYNAMIC (start at rest, rescaled after the first half kick).
std::vector<std::string> reference_lines(bool n2, const double* t, const double* e, double dt, int Nt) {
  Vec x = kStart, v(9, 0.0), g(9), gp(9, 0.0);
  double emin = 0.0, tau = 0.0;
  std::vector<std::string> lines;
  for (int i = 0; i < Nt; ++i) {
    const double E = springs_tasks(x.data(), g.data(), 3);
    const double target = 3.0 * (tau < t[0] ? e[0] + (e[1] - e[0]) * tau / t[0] : e[1] + (e[2] - e[1]) * (tau - t[0]) / t[1]);
    double s = 1.0, T = 0.0;
    if (n2) {
      if (i == 0) {
        emin = E;
        double gg = 0;
        for (double c : g) gg += 0.5 * c * c;
        for (int k = 0; k < 9; ++k) v[k] = target > 0 ? -g[k] * std::sqrt(target / gg) : 0.0;
      } else {
        emin = std::fmin(emin, E);
        for (int k = 0; k < 9; ++k) v[k] -= 0.5 * dt * (g[k] - gp[k]);
      }
      for (double c : v) T += 0.5 * c * c;
      if (i > 0 && T > 0) s = (target + emin - E) / T;
      if (!(s > 0)) s = 1.0;
    } else {
      emin = i == 0 ? E : std::fmin(emin, E);
      for (int k = 0; k < 9; ++k) v[k] -= 0.5 * dt * g[k];
      for (double c : v) T += 0.5 * c * c;
      if (T > 0) s = (target + emin - E) / T;
      if (!(s > 0)) s = 1.0;
    }
    for (double& c : v) c *= std::sqrt(s);
    lines.push_back(format(" t=%8.4lf U=%10.6lf T=%10.6lf E=%10.6lf s=%8.6lf", tau, E - emin, s * T, E - emin + s * T, s));
    for (int k = 0; k < 9; ++k) {
      x[k] += dt * v[k] - 0.5 * dt * dt * g[k];
      v[k] -= (n2 ? 1.0 : 0.5) * dt * g[k];
      gp[k] = g[k];
    }
    tau += dt;
  }
  return lines;
}

TEST_F(Tasks, DynamicN2WithoutHeatIsPlainVelocityVerletAndConservesEnergy) {
  double worst[2];
  int idx = 0;
  for (double dt : {0.1, 0.05}) {
    char group[160];
    std::snprintf(group, sizeof group, "$dynamic t=100,100 e=0,0,0 dt=%.17g $end\n", dt);
    const std::string out = run(dyn_run_dynamic_n2, group);
    const auto lines = lines_starting(out, " t=");
    const int Nt = static_cast<int>((200.0 + dt) / dt);
    ASSERT_EQ(static_cast<int>(lines.size()), Nt);
    const double t[2] = {100, 100}, e[3] = {0, 0, 0};
    EXPECT_EQ(lines, reference_lines(true, t, e, dt, Nt));
    // Total energy E + T against the start: T from the lines (s = 1 always).
    Vec dev;
    for (size_t i = 0; i < lines.size(); ++i) {
      double tau, U, T, E, s;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), " t=%lf U=%lf T=%lf E=%lf s=%lf", &tau, &U, &T, &E, &s), 5);
      EXPECT_EQ(s, 1.0);
      dev.push_back(energies_tasks[i] + T - energies_tasks[0]);
    }
    double m = 0, first = 0, last = 0;
    const size_t tenth = dev.size() / 10;
    for (size_t i = 0; i < dev.size(); ++i) {
      m = std::fmax(m, std::fabs(dev[i]));
      if (i < tenth) first += dev[i] / tenth;
      if (i >= dev.size() - tenth) last += dev[i] / tenth;
    }
    worst[idx++] = m;
    EXPECT_LT(std::fabs(first - last), 0.01 * m) << dt;
  }
  EXPECT_NEAR(worst[0], 1.50e-4, 0.02 * 1.50e-4);
  EXPECT_NEAR(worst[1], 3.75e-5, 0.02 * 3.75e-5);
}

TEST_F(Tasks, DynamicLinesMatchVerletWithRescaling) {
  const std::string out = run(dyn_run_dynamic, "$dynamic t=2,3 e=0.0002,0.002,0.001 dt=0.25 $end\n");
  const double t[2] = {2, 3}, e[3] = {0.0002, 0.002, 0.001};
  EXPECT_EQ(lines_starting(out, " t="), reference_lines(false, t, e, 0.25, 21));
  const std::string out2 = run(dyn_run_dynamic_n2, "$dynamic t=2,3 e=0.0002,0.002,0.001 dt=0.25 $end\n");
  EXPECT_EQ(lines_starting(out2, " t="), reference_lines(true, t, e, 0.25, 21));
}

TEST_F(Tasks, RescaledDynamicsHoldsTheTemperature) {
  double mean_dev[2];
  int idx = 0;
  for (double dt : {0.1, 0.05}) {
    char group[160];
    std::snprintf(group, sizeof group, "$dynamic t=200,200 e=0.001,0.001,0.001 dt=%.17g $end\n", dt);
    const auto lines = lines_starting(run(dyn_run_dynamic_n2, group), " t=");
    double sumU = 0, sumT = 0, sumS = 0;
    int count = 0;
    for (const auto& l : lines) {
      double tau, U, T, E, s;
      std::sscanf(l.c_str(), " t=%lf U=%lf T=%lf E=%lf s=%lf", &tau, &U, &T, &E, &s);
      if (tau < 200.0) continue;
      sumU += U, sumT += T, sumS += std::fabs(s - 1.0), ++count;
    }
    EXPECT_NEAR(sumU / count, 0.0015, 0.01 * 0.0015) << dt;
    EXPECT_NEAR(sumT / count, 0.0015, 0.01 * 0.0015) << dt;
    mean_dev[idx++] = sumS / count;
  }
  const double ratio = mean_dev[0] / mean_dev[1];
  EXPECT_GT(ratio, 6.0);
  EXPECT_LT(ratio, 10.0);
}

TEST_F(Tasks, DynamicTasksRefuseWhatHasNoDefinedStart) {
  bool stopped = false;
  std::string out = run(dyn_run_dynamic_n2, "", Vec{0, 0, 0, 2.1, 0, 0}, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("at least three atoms"), std::string::npos) << out;
  // At the minimum (an equilateral triangle of side 2) there is no gradient.
  const Vec eq = {0, 0, 0, 2, 0, 0, 1, std::sqrt(3.0), 0};
  out = run(dyn_run_dynamic_n2, "", eq, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("no gradient left"), std::string::npos) << out;
  for (auto task : {dyn_run_dynamic, dyn_run_dynamic_n2}) {
    out = run(task, "$dynamic t=0,10 $end\n", kStart, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_NE(out.find("ramp durations t=0,10 must both be positive"), std::string::npos) << out;
  }
  // DYNAMIC on a stationary point (a pair at 2 bohr): never moves, s = 1.
  out = run(dyn_run_dynamic, "$dynamic t=1,1 dt=0.5 $end\n", Vec{0, 0, 0, 2, 0, 0}, &stopped);
  EXPECT_FALSE(stopped);
  for (const auto& l : lines_starting(out, " t=")) EXPECT_NE(l.find("T=  0.000000 E=  0.000000 s=1.000000"), std::string::npos) << l;
}

TEST_F(Tasks, DynamicGroupValuesOutsideTheirRangesStop) {
  // Each stops before a trajectory line is printed, naming the key and what
  // it may take: no line of infinite energies, no run of one step, no box
  // dropped without a word.
  struct Case {
    void (*task)(DynEvaluate);
    const char* group;
    const char* message;
  };
  const Case cases[] = {
      {dyn_run_dynamic, "$dynamic dt=1e300 $end\n",
       "DYNAMIC: the time step dt=1e+300 is longer than the run t=10,100: give dt= above 0 and at most 110"},
      {dyn_run_dynamic_n2, "$dynamic t=1,1 dt=2.5 $end\n",
       "DYNAMICN2: the time step dt=2.5 is longer than the run t=1,1: give dt= above 0 and at most 2"},
      {dyn_run_dynamic, "$dynamic t=1e300,1e300 dt=1e300 $end\n",
       "DYNAMIC: at t=0 the kinetic energy is not a finite number: the time step dt=1e+300 is too long"},
      {dyn_run_dynamic_n2, "$dynamic t=1e300,1e300 dt=1e300 $end\n",
       "DYNAMICN2: at t=0 the step moves the atoms to no finite position: the time step dt=1e+300 is too long"},
      {dyn_run_dynamic, "$dynamic e=0.001,-0.001 $end\n", "value -0.001 of 'e' is outside its range 0 to 100"},
      {dyn_run_dynamic_n2, "$dynamic e=1e300 $end\n", "value 1e+300 of 'e' is outside its range 0 to 100"},
      {dyn_run_dynamic, "$dynamic box=0,0,0,3 $end\n",
       "DYNAMIC: box= gives 4 of its 5 values: the centre x,y,z, the radius and the force constant"},
      {dyn_run_dynamic, "$dynamic box=0,0,0,3,-1 $end\n",
       "DYNAMIC: the force constant -1 of the box (its fifth value) cannot be negative (0: no box)"},
      {dyn_run_dynamic, "$dynamic box=0,0,0,-3,1 $end\n",
       "DYNAMIC: the radius -3 of the box (its fourth value) cannot be negative"},
  };
  for (const Case& c : cases) {
    bool stopped = false;
    const std::string out = run(c.task, c.group, kStart, &stopped);
    EXPECT_TRUE(stopped) << c.group;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.group << out.substr(0, 2000);
    for (const std::string& line : lines_starting(out, " t="))
      for (const char* bad : {"inf", "nan"}) EXPECT_EQ(line.find(bad), std::string::npos) << c.group << line;
  }
  // The limits themselves are taken: a step as long as the run (two steps)
  // and a box of five zeros (none).
  for (auto task : {dyn_run_dynamic, dyn_run_dynamic_n2})
    EXPECT_EQ(lines_starting(run(task, "$dynamic t=1,1 dt=2 $end\n"), " t=").size(), 2u);
  const std::string out = run(dyn_run_dynamic, "$dynamic t=1,1 box=0,0,0,0,0 $end\n");
  EXPECT_EQ(out.find(" box="), std::string::npos);
  EXPECT_EQ(out.find("Ur="), std::string::npos);
}

// Metropolis walk with the program's generator, as WALK must make it.
std::vector<std::string> metropolis_lines(double e, double dx, int64_t start, int64_t end, std::vector<double>* chain) {
  vec_random_uniform(1);
  Vec x = kStart, saved, D(9), g(9);
  double eacc = 0.0, s = 0.0, dlen = 0.0;
  std::vector<std::string> lines;
  for (int64_t k = start; k < end; ++k) {
    const double E = springs_tasks(x.data(), g.data(), 3);
    double dE = 0.0;
    bool accept = true;
    if (k != start) {
      dE = E - eacc;
      if (dE > 0.0) accept = std::exp(-dE / e) >= vec_random_uniform(0);
    }
    if (accept) {
      if (k != start) s += dlen;
      eacc = E;
    } else {
      x = saved;
    }
    if (k >= 0) chain->push_back(eacc);
    char buf[160];
    std::snprintf(buf, sizeof buf, "point %8ld: %c s %12.6lf E %15.7lf u %15.7lf P %10.7lf", static_cast<long>(k),
                  accept ? '+' : '-', s, E, dE, 0.0);
    lines.push_back(buf);
    saved = x;
    for (int a = 0; a < 3; ++a) vec_random_in_unit_ball(&D[3 * a], 3);
    for (int i = 0; i < 9; ++i) D[i] *= dx, x[i] += D[i];
    dlen = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2] + D[3] * D[3] + D[4] * D[4] + D[5] * D[5] +
                     D[6] * D[6] + D[7] * D[7] + D[8] * D[8]);
  }
  return lines;
}

// Mean and its standard error from blocks of 2^j samples (the largest
// estimate over block sizes with at least 32 blocks).
void block_mean(const Vec& v, const Vec* w, double* mean, double* error) {
  double sw = 0, se = 0;
  for (size_t i = 0; i < v.size(); ++i) sw += w ? (*w)[i] : 1.0, se += (w ? (*w)[i] : 1.0) * v[i];
  *mean = se / sw;
  *error = 0.0;
  for (size_t b = 1; v.size() / b >= 32; b *= 2) {
    Vec avg;
    for (size_t s = 0; s + b <= v.size(); s += b) {
      double a = 0, ww = 0;
      for (size_t i = s; i < s + b; ++i) a += (w ? (*w)[i] : 1.0) * v[i], ww += w ? (*w)[i] : 1.0;
      avg.push_back(a / ww);
    }
    double m = 0, q = 0;
    for (double a : avg) m += a / avg.size();
    for (double a : avg) q += (a - m) * (a - m) / (avg.size() - 1);
    *error = std::fmax(*error, std::sqrt(q / avg.size()));
  }
}

TEST_F(Tasks, WalkIsTheMetropolisWalk) {
  quartic = 0.05;
  const double e = 0.002;
  const std::string out = run(dyn_run_walk, "$walk n=12000,500 e=0.002 dx=0.08 m=0 $end\n");
  Vec chain;
  const auto expect = metropolis_lines(e, 0.08, -500, 12000, &chain);
  const auto lines = lines_starting(out, "point ");
  ASSERT_EQ(lines.size(), expect.size());
  EXPECT_EQ(lines, expect);
  EXPECT_NE(out.find("\nP13>      8192 0.00000000e+00\n"), std::string::npos);
  double walk_mean, walk_error;
  block_mean(chain, nullptr, &walk_mean, &walk_error);
  // Three internal degrees of freedom: 3e/2 above the minimum (0), within
  // the anharmonic and rotational corrections.
  EXPECT_NEAR(walk_mean, 1.5 * e, 0.15 * 1.5 * e);

}

// Metropolis sampling of the second and third atom with the first fixed.
double metropolis_mean(double e, double dx, int64_t steps, double* error) {
  vec_random_uniform(11);
  Vec x = kStart, trial, g(9), chain;
  double eacc = springs_tasks(x.data(), g.data(), 3);
  for (int64_t k = 0; k < steps; ++k) {
    trial = x;
    for (int a = 1; a < 3; ++a) {
      double d[3];
      vec_random_in_unit_ball(d, 3);
      for (int c = 0; c < 3; ++c) trial[3 * a + c] += dx * d[c];
    }
    const double E = springs_tasks(trial.data(), g.data(), 3);
    if (E <= eacc || std::exp(-(E - eacc) / e) >= vec_random_uniform(0)) x = trial, eacc = E;
    if (k >= steps / 10) chain.push_back(eacc);
  }
  double mean;
  block_mean(chain, nullptr, &mean, error);
  return mean;
}

TEST_F(Tasks, ThermostatSamplesTheCanonicalEnsemble) {
  // The first atom held fixed (no rigid motion is projected out) and a
  // tether without symmetry, so that nothing but the energy is conserved:
  // the arc path at force scale (d - 1) e, d = 6, samples exp(-E/e).
  quartic = 0.05;
  tether = 0.02;
  split_first_atom = true;
  const double e = 0.002;
  const std::string th = run(dyn_run_thermostat, "$dynamic n=64000,4000 e=0.002 dx=0.01 i=5 m=0 frag=1 fprint=ew $end\n");
  EXPECT_NE(th.find(" i0=1,1\n"), std::string::npos);
  EXPECT_NE(th.find(" ne = 5\n"), std::string::npos);
  double walk_error = 0.0;
  const double walk_mean = metropolis_mean(e, 0.08, 200000, &walk_error);
  Vec E, W;
  for (const auto& l : lines_starting(th, "point ")) {
    long k;
    double en, w;
    if (std::sscanf(l.c_str(), "point %ld: E %lf w %lf", &k, &en, &w) != 3) continue;
    if (k >= 0) E.push_back(en), W.push_back(w);
  }
  double th_mean, th_error;
  block_mean(E, &W, &th_mean, &th_error);
  double printed = 0;
  ASSERT_EQ(std::sscanf(th.substr(th.find(" <E> =")).c_str(), " <E> = %lf", &printed), 1);
  EXPECT_NEAR(printed, th_mean, 1e-7);
  // The excitation above the minimum is 3e for the six free coordinates.
  // Runs of this length (other seeds, dx = 0.005 to 0.02, kd = 1 or 2) lie
  // within 0.6e of the Metropolis mean, more than their block errors say;
  // the force scale (3N - 1) e of motion in all 3N directions would put the
  // mean 1.8e above it.
  EXPECT_LT(std::fabs(th_mean - walk_mean), 0.25 * 3.0 * e + 3.0 * std::hypot(th_error, walk_error))
      << th_mean << " +- " << th_error << " Metropolis " << walk_mean << " +- " << walk_error;
}

TEST_F(Tasks, SamplingTasksRefuseWhatTheyCannotAverage) {
  bool stopped = false;
  std::string out = run(dyn_run_walk, "$walk n=0 $end\n", kStart, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("production count n(1)=0 must be positive"), std::string::npos) << out;
  // Without a random start THERMOSTAT needs the given gradient.
  out = run(dyn_run_thermostat, "$dynamic n=4 $end\n", kStart, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("give it with g= in group \"energy\""), std::string::npos) << out;
  out = run(dyn_run_thermostat, "$dynamic n=4 i=1 frag=2 $end\n", kStart, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("frag=2 names no fragment"), std::string::npos) << out;
}

TEST_F(Tasks, ConstrainedBondsStayAtTheirValue) {
  // The bond 1-2 held at its start value (2.2 bohr) by DYNAMIC, THERMOSTAT
  // and WALK: the structure evaluated last keeps it.
  const std::string fix = "$geometry fix=1,1,2,0,0 value=-1000 $end\n";
  const std::pair<void (*)(DynEvaluate), std::string> runs[] = {
      {dyn_run_dynamic, "$dynamic t=1,1 e=0.001,0.002,0.002 dt=0.1 $end\n"},
      {dyn_run_thermostat, "$dynamic n=30 e=0.002 dx=0.02 i=2 m=0 fprint=e $end\n"},
      {dyn_run_walk, "$walk n=30 e=0.002 dx=0.05 m=0 fp=e $end\n"}};
  for (const auto& [task, group] : runs) {
    const std::string out = run(task, fix + group);
    Molecule* mol = mol_read(0, "Molecule");
    const double* x = mol->xyz;
    EXPECT_NEAR(std::hypot(x[3] - x[0], x[4] - x[1], x[5] - x[2]), 2.2, 1e-7) << group;
    EXPECT_GT(std::hypot(x[6] - kStart[6], x[7] - kStart[7], x[8] - kStart[8]), 1e-3) << group;
    mem_release(mol);
    EXPECT_EQ(out.find("nan"), std::string::npos);
  }
}

TEST_F(Tasks, Dynamic1pRefusesOtherTheories) {
  // The model dynamics runs on QM or MM0 only (both run in their whole-
  // program cases); an electronic-structure theory stops naming itself.
  rec_open_store("", -64);
  char name[64] = "HF";
  rec_write("theory", 0, name, sizeof name);
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    dyn_run_dynamic_1p();
  } catch (const FatalStop&) {
    stopped = true;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("runs on the model theories QM or MM0 only, not on theory HF"), std::string::npos) << out;
}

TEST_F(Tasks, ThermostatHeaderWallAndHistory) {
  // A wall of fixed volume, the history repulsion and a histogram of the
  // three bends: every printed number finite, the pressure lines present.
  const std::string out =
      run(dyn_run_thermostat,
          "$dynamic n=64 e=0.002 dx=0.05 i=5 m=0 v1=3 b=0.5 hb=0.2 t=0.1,0.3,0.2,0.2,1.0 lw=5 fprint=epzd $end\n"
          "$histo variable=2,1,3,2,0 2,2,1,3,0 2,1,2,3,0 step=0.5,0.2,0.2 $end\n");
  // Inside the wall only the rotations are removed: d = 3N - 3, ne = d - 1.
  EXPECT_NE(out.find(" ne = 5\n"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find(" V/N =   3.00000000 V =      9.00000000"), std::string::npos);
  EXPECT_NE(out.find(" et="), std::string::npos);
  EXPECT_NE(out.find("\nh2># Angle\n"), std::string::npos);
  EXPECT_NE(out.find("\nP05>       64 "), std::string::npos);
  EXPECT_NE(out.find("\ndp:  0 "), std::string::npos);
  EXPECT_NE(out.find(" Pa\n"), std::string::npos);
  EXPECT_EQ(out.find("nan"), std::string::npos);
  EXPECT_EQ(out.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
