// The internal-coordinate optimiser on surfaces whose gradient and Hessian
// are known exactly: the internal gradient and the gradient change its
// model predicts against finite differences, the Hessian carried to a new
// geometry, the trust test on the surface the model Hessian describes, and
// the saddle orders that the two kinds of step follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/model_hessian.h"
#include "geometry/optimize.h"
#include "geometry/transforms.h"
#include "molecule/icoord_kernels.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace optimizer_test {

using Vec = std::vector<double>;
using List = std::vector<InternalCoordinate>;

void ensure_pool() {
  static bool created = (mem_hook(nullptr, int64_t{64} << 20, 0), true);
  (void)created;
  testing_support::install_fatal_hook();
}

constexpr double kAngstrom = 1.8897259885789233;  // bohr per angstrom

// Formamide (C O N H H H, angstrom): a planar minimum and a start with
// stretched and bent bonds and the hydrogen atoms out of the plane.
const double kMinimum[18] = {0.0, -0.39294646, -0.12350214, 0.0, -0.39294646, 1.08631498,
                             0.0, 0.71718697,  -0.91006814, 0.0, -1.33380857, -0.73125672,
                             0.0, 1.63346691,  -0.47437821, 0.0, 0.65058643,  -1.91964769};
const double kStart[18] = {0.0,         -0.45769519, -0.06158733, 0.0,         -0.39863328, 1.21462998,
                           0.0,         0.67845981,  -0.87498659, 0.07048082,  -1.41232081, -0.71931393,
                           -0.06478286, 1.70592312,  -0.37917211, 0.03627523,  0.59911474,  -1.99089640};
const int32_t kFormamideZ[6] = {6, 8, 7, 1, 1, 1};

Vec bohr(const double* angstrom, int n3) {
  Vec x(angstrom, angstrom + n3);
  for (double& v : x) v *= kAngstrom;
  return x;
}

// E = sum_c k_c (q_c - q0_c)^2 / 2 over the redundant set of the minimum,
// k the model force constants of the start: the surface whose Hessian in
// internal coordinates the optimiser's start Hessian is.
struct ModelSurface {
  List list;
  int32_t n = 0, n3 = 0;
  Vec q0, k, w;

  // Formamide unless given: minimum x0 and start xs in bohr.
  ModelSurface(const Vec& x0 = bohr(kMinimum, 18), const Vec& xs = bohr(kStart, 18),
               const std::vector<int32_t>& z = {kFormamideZ, kFormamideZ + 6}) {
    ensure_pool();
    n3 = static_cast<int32_t>(x0.size());
    const int32_t natom = n3 / 3;
    list.resize(1024 * static_cast<size_t>(n3) + 1);
    n = icoord_build_redundant_set_for_geometry(list.data(), x0.data(), z.data(), natom, 1024 * n3);
    list.resize(static_cast<size_t>(n) + 1);
    q0.resize(n), k.resize(n), w.resize(n);
    icoord_evaluate(q0.data(), nullptr, nullptr, x0.data(), list.data());
    icoord_model_force_constants(list.data(), xs.data(), z.data(), k.data());
    icoord_fill_by_type(list.data(), w.data(), 1.0, 0.5, 0.125);
  }
  // Energy; the Cartesian gradient and (when asked) the packed Hessian.
  double evaluate(const Vec& x, Vec* g, Vec* H = nullptr) const {
    Vec q(n), B(12 * static_cast<size_t>(n)), C(78 * static_cast<size_t>(n)), d(n);
    icoord_evaluate(q.data(), B.data(), C.data(), x.data(), list.data());
    for (int32_t c = 0; c < n; ++c) d[c] = q[c] - q0[c];
    icoord_wrap_torsions(d.data(), list.data());
    double e = 0.0;
    for (int32_t c = 0; c < n; ++c) e += 0.5 * k[c] * d[c] * d[c], d[c] *= k[c];
    g->assign(n3, 0.0);
    icoord_bmatrix_transpose_add(g->data(), B.data(), d.data(), list.data());
    if (H != nullptr) {
      H->assign(static_cast<size_t>(n3) * (n3 + 1) / 2, 0.0);
      icoord_cartesian_metric(H->data(), B.data(), B.data(), k.data(), list.data(), n3, n, 0);
      icoord_gradient_curvature(H->data(), C.data(), d.data(), list.data(), n3, n, 0);
    }
    return e;
  }
  Vec values(const Vec& x) const {
    Vec q(n);
    icoord_evaluate(q.data(), nullptr, nullptr, x.data(), list.data());
    return q;
  }
  // The optimiser's internal gradient at x.
  Vec internal_gradient(const Vec& x) const {
    Vec g, q(n), B(12 * static_cast<size_t>(n)), out(n);
    evaluate(x, &g);
    icoord_evaluate(q.data(), B.data(), nullptr, x.data(), list.data());
    icoord_internal_from_cartesian(out.data(), g.data(), x.data(), B.data(), w.data(), list.data(), n3, n);
    return out;
  }
};

Vec direction(unsigned seed, int n3, double length) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec d(n3);
  for (double& v : d) v = length * u(rng);
  return d;
}

Vec plus(const Vec& x, const Vec& d, double t = 1.0) {
  Vec y = x;
  for (size_t i = 0; i < y.size(); ++i) y[i] += t * d[i];
  return y;
}

double norm(const Vec& v) {
  double s = 0.0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

TEST(OptimizerModel, InternalGradientAndItsPredictedChangeAgainstFiniteDifferences) {
  const ModelSurface s;
  const Vec x = bohr(kStart, s.n3), d = direction(1, s.n3, 1.0);
  const Vec gq = s.internal_gradient(x);
  // dE/dt along x + t d equals the internal gradient times dq/dt.
  const double h = 1e-5;
  Vec g;
  const double slope = (s.evaluate(plus(x, d, h), &g) - s.evaluate(plus(x, d, -h), &g)) / (2 * h);
  const Vec qp = s.values(plus(x, d, h)), qm = s.values(plus(x, d, -h));
  double internal = 0.0;
  for (int32_t c = 0; c < s.n; ++c) internal += gq[c] * (qp[c] - qm[c]) / (2 * h);
  EXPECT_NEAR(internal, slope, 1e-8 * std::fabs(slope));

  // The change of the internal gradient over a step, as the exact Cartesian
  // Hessian predicts it, to second order in the step.
  Vec H, q(s.n), B(12 * static_cast<size_t>(s.n)), C(78 * static_cast<size_t>(s.n));
  s.evaluate(x, &g, &H);
  icoord_evaluate(q.data(), B.data(), C.data(), x.data(), s.list.data());
  double previous = 0.0;
  for (double t : {1e-2, 1e-3}) {
    const Vec y = plus(x, d, t), qy = s.values(y), gy = s.internal_gradient(y);
    Vec dq(s.n), dg(s.n), p(s.n);
    for (int32_t c = 0; c < s.n; ++c) dq[c] = qy[c] - q[c], dg[c] = gy[c] - gq[c];
    icoord_wrap_torsions(dq.data(), s.list.data());
    icoord_internal_gradient_change(p.data(), dq.data(), H.data(), g.data(), nullptr, x.data(), B.data(), C.data(),
                                    s.w.data(), s.list.data(), s.n3, s.n);
    for (int32_t c = 0; c < s.n; ++c) p[c] -= dg[c];
    const double error = norm(p) / norm(dg);
    EXPECT_LT(error, 10 * t) << t;
    if (previous > 0.0) {
      EXPECT_LT(error, 0.2 * previous);
    }
    previous = error;
  }
}

TEST(OptimizerModel, TransportCarriesTheHessianToTheNewGeometry) {
  // Hydrogen peroxide, whose six coordinates are independent: the internal
  // gradient and Hessian are those of the surface.
  const Vec x0 = {0, 1.37, 0.0, 0, -1.37, 0.0, 1.75, 1.6, 0.3, -1.2, -1.7, 1.4};
  const Vec x = plus(x0, direction(3, 12, 0.2));
  const ModelSurface s(x0, x, {8, 8, 1, 1});
  const int32_t n = s.n, n3 = s.n3;
  ASSERT_EQ(n, 6);
  const Vec x1 = plus(x, direction(2, n3, 0.01));
  Vec g, H, g1, H1;
  s.evaluate(x, &g, &H);
  s.evaluate(x1, &g1, &H1);
  Vec q(n), B(12 * n), C(78 * n), q1(n), B1(12 * n), C1(78 * n);
  icoord_evaluate(q.data(), B.data(), C.data(), x.data(), s.list.data());
  icoord_evaluate(q1.data(), B1.data(), C1.data(), x1.data(), s.list.data());
  // The projector of the step basis of the old geometry.
  Vec V(static_cast<size_t>(n3) * n3), P(H.size(), 0.0);
  int32_t m = 0;
  icoord_constrained_step_basis(V.data(), B.data(), s.w.data(), nullptr, s.list.data(), &m, n3, n, 0);
  for (int32_t r = 0; r < n3; ++r)
    for (int32_t c = 0; c <= r; ++c)
      for (int32_t j = 0; j < m; ++j) P[r * (r + 1) / 2 + c] += V[j * n3 + r] * V[j * n3 + c];
  Vec O(H.size());
  icoord_transport_cartesian_hessian(O.data(), H.data(), g.data(), P.data(), q.data(), B.data(), C.data(),
                                     q1.data(), B1.data(), C1.data(), s.w.data(), s.list.data(), n3, n);
  Vec carried(H.size()), kept(H.size());
  for (size_t i = 0; i < H.size(); ++i) carried[i] = O[i] - H1[i], kept[i] = H[i] - H1[i];
  // Carried along, the Hessian is that of the new geometry (carried the
  // other way it moves farther from it than the old one is).
  EXPECT_LT(norm(carried), 1e-10 * norm(kept));
}

// ------------------------------------------------------------- whole runs

// Puts the groups on standard input (the file goes at once), the molecule
// into "Molecule" and the job records the optimiser reads.
void prepare(const std::string& groups, int32_t have_hessian) {
  rec_open_store("", -64);
  ASSERT_TRUE(testing_support::input_from_text("kelvane_optimizer_test", groups));
  Molecule* mol = mol_read_input("", "molecule", 1, 0);
  mol_write("Molecule", mol);
  mem_release(mol);
  char task[64] = "OPTIMIZE";
  rec_write("task", 0, task, 64);
  const int32_t grid = 0, have[3] = {have_hessian, have_hessian, have_hessian};
  rec_write("grid", 0, &grid, 4);
  rec_write("haveE", 0, have, 12);
}

int evaluations = 0;

// The optimisation; its output, and whether the run stopped.
std::string optimize(void (*evaluate)(int32_t), bool* stopped) {
  evaluations = 0;
  testing::internal::CaptureStdout();
  *stopped = false;
  try {
    opt_read_optimize_group();
    opt_run_optimize(evaluate);
  } catch (const testing_support::FatalStop&) {
    *stopped = true;
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

const ModelSurface* surface = nullptr;

void evaluate_model_surface(int32_t) {
  Molecule* mol = mol_read(0, "Molecule");
  const Vec x(mol->xyz, mol->xyz + 3 * mol->natom);
  mem_release(mol);
  Vec g;
  const double e = surface->evaluate(x, &g);
  rec_write("Energy", 0, &e, 8);
  rec_write("Gradient", 0, g.data(), 8 * static_cast<int64_t>(g.size()));
  ++evaluations;
}

std::vector<double> numbers_after(const std::string& out, const std::string& key) {
  std::vector<double> v;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    v.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
  return v;
}

TEST(OptimizerModel, TrustTestHoldsOnTheSurfaceOfTheModelHessian) {
  const ModelSurface s;
  surface = &s;
  const Vec x = bohr(kStart, s.n3);
  std::ostringstream in;
  in.precision(17);
  in << "$molecule units=b cartesian\n";
  for (int a = 0; a < 6; ++a) in << " " << kFormamideZ[a] << " " << x[3 * a] << " " << x[3 * a + 1] << " " << x[3 * a + 2] << "\n";
  in << "$end\n";
  prepare(in.str(), 0);
  bool stopped = false;
  const std::string out = optimize(evaluate_model_surface, &stopped);
  ASSERT_FALSE(stopped) << out;
  // The start Hessian is this surface's own: every step's gradient change
  // is the predicted one, and the quasi-Newton steps end within a few.
  const std::vector<double> f = numbers_after(out, " trust test =");
  ASSERT_GE(f.size(), 2u) << out;
  for (double v : f) EXPECT_LT(std::fabs(v), 1e-3) << out;
  EXPECT_LE(evaluations, 5) << out;
  const std::vector<double> e = numbers_after(out, "MOL> Energy =");
  ASSERT_EQ(e.size(), 1u) << out;
  EXPECT_LT(e[0], 1e-8);
}

// A bent 6-12 trimer with its Hessian (that of the saddle-search cases).
const double kTrimer[9] = {0.0, 0.0, 0.0, 1.02, 0.0, 0.0, -0.924433942777, 0.431070626976, 0.0};

void evaluate_pairs(int32_t) {
  opt_theory_6_12("Energy", "Gradient", "Molecule");
  ++evaluations;
}

TEST(OptimizerSaddle, OrdersTheStepsFollow) {
  ensure_pool();
  struct Row {
    int cartesian, saddle;
    const char* refusal;  // null: the search runs
  };
  const char* internal_order = "but steps in internal coordinates follow one mode uphill: give saddle=1, or "
                               "cartesian=1 for orders up to 3 (group \"optimize\")";
  const char* internal_range = "is not a saddle order: give saddle= from 0 (a minimum) to 1 in internal "
                               "coordinates, or up to 3 with cartesian=1 (group \"optimize\")";
  const char* cartesian_range = "is not a saddle order of the 3 free directions (the rigid motions left out): "
                                "give saddle= from 0 (a minimum) to 3 (group \"optimize\")";
  const Row rows[] = {{0, 0, nullptr},         {0, 1, nullptr},         {0, 2, internal_order},
                      {0, 3, internal_order},  {0, 100, internal_order}, {0, -1, internal_range},
                      {0, -5, internal_range}, {1, 0, nullptr},         {1, 1, nullptr},
                      {1, 2, nullptr},         {1, 3, nullptr},         {1, 4, cartesian_range},
                      {1, 100, cartesian_range}, {1, -1, cartesian_range}, {1, -5, cartesian_range}};
  // Energy, gradient and Hessian of the trimer (bohr, hartree).
  const double e = -2.006687430679;
  const double g[9] = {-0.1096504925, -0.4946035527, 0.0, 1.2630698800, -0.0205599192, 0.0, -1.1534193874, 0.5151634719, 0.0};
  const double h[45] = {84.9641623279, -17.3845971951, 10.4013329727, 0.0, 0.0, 2.2947691969, -46.5353756529, 0.0, 0.0,
                        46.2238266885, 0.0, -1.1473845873, 0.0, 0.0796424815, 1.1774233033, 0.0, 0.0, -1.1473845873, 0.0,
                        0.0, 1.1950796130, -38.4287866639, 17.3845971951, 0.0, 0.3115489866, -0.0796424815, 0.0,
                        38.1172376773, 17.3845971951, -9.2539483743, 0.0, -0.0796424815, -0.0300387049, 0.0,
                        -17.3049547136, 9.2839870791, 0.0, 0.0, -1.1473845873, 0.0, 0.0, -0.0476950257, 0.0, 0.0,
                        1.1950796353};
  for (const Row& row : rows) {
    std::ostringstream in;
    in.precision(17);
    in << "$optimize saddle=" << row.saddle << " cartesian=" << row.cartesian << " steps=2 $end\n"
       << "$molecule units=b multiplicity=2 cartesian\n";
    for (int a = 0; a < 3; ++a) in << " 1 " << kTrimer[3 * a] << " " << kTrimer[3 * a + 1] << " " << kTrimer[3 * a + 2] << "\n";
    in << "$end\n";
    prepare(in.str(), 1);
    rec_write("Energy", 0, &e, 8);
    rec_write("Gradient", 0, g, sizeof g);
    rec_write("Hessian", 0, h, sizeof h);
    bool stopped = false;
    const std::string out = optimize(evaluate_pairs, &stopped);
    const std::string what = "cartesian=" + std::to_string(row.cartesian) + " saddle=" + std::to_string(row.saddle);
    EXPECT_TRUE(stopped) << what;  // two steps end no search
    if (row.refusal != nullptr) {
      const std::string line = "\n optimize: saddle=" + std::to_string(row.saddle) + " ";
      EXPECT_NE(out.find(line), std::string::npos) << what << "\n" << out;
      EXPECT_NE(out.find(row.refusal), std::string::npos) << what << "\n" << out;
      EXPECT_EQ(evaluations, 0) << what;
    } else {
      EXPECT_EQ(out.find(" optimize: saddle="), std::string::npos) << what << "\n" << out;
      EXPECT_EQ(evaluations, 2) << what << "\n" << out;
      EXPECT_NE(out.find("did not converge within its 2 steps"), std::string::npos) << what;
    }
  }
}

}  // namespace optimizer_test
}  // namespace kelvane
