// The self-consistent QM models 1-4: convergence for closed, restricted-
// open and unrestricted orbitals, stationarity of the converged orbitals,
// the exact orbital Hessian product against differences of the gradient,
// rotations undone, the equivalences between the models, the folding and
// mixed-build self-consistency, and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/folding.h"
#include "qmmodel/hamiltonian.h"
#include "molecule/molecule.h"
#include "qmmodel/parameter_derivatives.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/scf_solver.h"
#include "qmmodel/set2_perturbation.h"
#include "qmmodel/tests/qm_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The shared model set with its model number and exchange flag; drop:
// keywords whose lines are left out.
QmData* load_scf_models(int32_t model, int32_t exchange, const std::vector<std::string>& drop = {}) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/model1.qmdata");
  std::string line, text;
  while (std::getline(in, line)) {
    bool skip = false;
    for (const std::string& k : drop) skip = skip || line.rfind(k + " ", 0) == 0;
    if (!skip) text += line + "\n";
  }
  QmData* d = qm_test_parse(text);
  qm_set_head_int(d, qm_head::kModel, model);
  qm_set_head_int(d, qm_head::kKFlag, exchange);
  return d;
}

// Formaldehyde-like CH2O (C carries set 2) and water (no set 2), bohr.
const int32_t kZ4[4] = {6, 8, 1, 1};
const double kX4[12] = {0.0, 0.0, 0.0, 0.1, 0.05, 2.3, 1.75, 0.0, -1.05, -1.7, 0.2, -1.1};
const int32_t kZ3[3] = {8, 1, 1};
const double kX3[9] = {0.0, 0.1, 0.0, 1.45, 0.0, 1.1, -1.5, 0.1, 1.0};

struct ResultScfModels {
  double energy = 0.0;
  int32_t flag = -1;
  std::vector<double> orbitals, dipole = std::vector<double>(3), gradient;
};

ResultScfModels evaluate(QmData* d, const int32_t* z, const double* xyz, int32_t n, int32_t charge, int32_t mult, int32_t closed,
             const double* field = nullptr, int32_t print = 0, bool gradient = false,
             const double* start_scf_models = nullptr) {
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, d, n);
  ResultScfModels r;
  r.orbitals.assign(2 * (int64_t{n1} * n1 + n1), 0.0);
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.convergence[0] = 1e-11;
  ctrl.iterations[0] = 64;
  ctrl.iterations[1] = 12;
  QmEvalOutputs out;
  out.orbitals = r.orbitals.data();
  out.not_converged = &r.flag;
  out.dipole = r.dipole.data();
  if (gradient) {
    r.gradient.assign(3 * n, 0.0);
    out.gradient = r.gradient.data();
  }
  QmEvalRequest in;
  in.xyz = xyz;
  in.z = z;
  in.n = n;
  in.charge = charge;
  in.multiplicity = mult;
  in.closed = closed;
  in.field = field;
  in.controls = &ctrl;
  in.print = print;
  in.start = start_scf_models;
  r.energy = qm_evaluate_dense(out, in, d);
  return r;
}

struct Shell {
  int32_t charge, mult, closed;
  const char* name;
};
const Shell kShells[] = {{0, 1, 1, "closed"}, {1, 2, 1, "restricted-open doublet"},
                         {0, 3, 1, "restricted-open triplet"}, {1, 2, 0, "unrestricted doublet"},
                         {0, 3, 0, "unrestricted triplet"}};

// One structure of the derivative tests: model, exchange flag, shell kind
// (kShells), atoms and whether the field is on.
struct Item {
  int32_t model, K, shell;
  const int32_t* z;
  const double* xyz;
  int32_t n;
  bool field;
};

// Water in every shell kind but the unrestricted triplet (which stalls
// near a saddle of this synthetic set), CH2O (set 2 on C) closed.
TEST(QmScfModels, ConvergeForEveryModelAndShell) {
  for (int32_t model = 1; model <= 4; ++model)
    for (int32_t K = 0; K <= 1; ++K) {
      for (int32_t k = 0; k < 4; ++k) {
        const Shell& s = kShells[k];
        QmData* d = load_scf_models(model, K);
        const ResultScfModels r = evaluate(d, kZ3, kX3, 3, s.charge, s.mult, s.closed);
        EXPECT_EQ(r.flag, 0) << "model " << model << " K=" << K << " " << s.name;
        EXPECT_TRUE(std::isfinite(r.energy));
        mem_release(d);
      }
      if (K == 0) continue;
      QmData* d = load_scf_models(model, K);
      const ResultScfModels r = evaluate(d, kZ4, kX4, 4, 0, 1, 1);
      EXPECT_EQ(model == 4 ? r.flag & 1 : r.flag, 0) << "model " << model << " K=" << K << " CH2O";
      mem_release(d);
    }
}

TEST(QmScfModels, UnrestrictedWithEqualCountsEqualsRestricted) {
  for (int32_t model = 1; model <= 3; ++model) {
    QmData* d = load_scf_models(model, 1);
    const double a = evaluate(d, kZ4, kX4, 4, 0, 1, 1).energy;
    const double b = evaluate(d, kZ4, kX4, 4, 0, 1, 0).energy;
    EXPECT_NEAR(a, b, 1e-10) << "model " << model;
    mem_release(d);
  }
}

TEST(QmScfModels, ModelsAgreeWithoutSetTwo) {
  for (int32_t K = 0; K <= 1; ++K)
    for (const Shell& s : {kShells[0], kShells[2], kShells[3]}) {
      double e[5];
      for (int32_t model = 1; model <= 4; ++model) {
        QmData* d = load_scf_models(model, K, {"ag6"});
        e[model] = evaluate(d, kZ3, kX3, 3, s.charge, s.mult, s.closed).energy;
        mem_release(d);
      }
      EXPECT_NEAR(e[2], e[1], 1e-10) << s.name << " K=" << K;
      EXPECT_NEAR(e[3], e[1], 1e-10) << s.name << " K=" << K;
      EXPECT_NEAR(e[4], e[1], 1e-10) << s.name << " K=" << K;
    }
}


// A model of the water structure over set 1 (model 4 layout: mode 0) with
// its lists, for the rotation algebra.
struct Fixture {
  QmData* d;
  std::vector<int32_t> offsets, shells;
  std::vector<double> H, w, list, onecentre, three;
  QmScfModel m;
  Fixture(int32_t exchange, int32_t na, int32_t nb, int32_t restricted, const int32_t* z, const double* xyz,
          int32_t N, bool with_three) {
    d = load_scf_models(4, exchange, with_three ? std::vector<std::string>{} : std::vector<std::string>{"ha"});
    int32_t n1 = 0, n2 = 0;
    offsets.resize(2 * N + 1);
    shells.resize(4 * N + 1);
    qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, d, N);
    qm_list_shell_sizes(shells.data(), z, d, N);
    const int32_t mm = n1 + n2;
    H.assign(mm * (mm + 1) / 2, 0.0);
    qm_build_h(H.data(), xyz, z, d, N, 0);
    w.assign(mm, 0.0);
    qm_fill_reference_occupations(w.data(), z, d, N);
    int32_t e1, e2, o1, o2, t3 = 0;
    qm_size_eri_tensors(&e1, &e2, offsets.data(), N, 4);
    qm_size_onecentre_tensors(&o1, &o2, offsets.data(), N);
    if (with_three) qm_size_three_body_tensors(&t3, offsets.data(), N);
    list.assign(e1 + e2 + 1, 0.0);
    onecentre.assign(o1 + o2 + 1, 0.0);
    three.assign(t3 + 1, 0.0);
    qm_build_eri_tensors(list.data(), xyz, z, d, N, 4, 0);
    qm_build_onecentre_tensors(onecentre.data(), xyz, z, d, N);
    if (with_three) qm_build_three_body_tensors(three.data(), xyz, z, d, N);
    m.H = H.data();
    m.pair = list.data();
    m.onecentre = onecentre.data();
    m.three = with_three ? three.data() : nullptr;
    m.w = w.data();
    m.offsets = offsets.data();
    m.shells = shells.data();
    m.na = na, m.nb = nb, m.n = n1, m.natoms = N, m.exchange = exchange, m.restricted = restricted;
  }
  ~Fixture() { mem_release(d); }
};

// Orthonormal start orbitals: the unit matrix turned by a few angles.
std::vector<double> start_scf_models(const QmScfModel& m) {
  const int32_t spins = m.restricted ? 1 : 2;
  std::vector<double> C(spins * m.n * m.n, 0.0);
  for (int32_t s = 0; s < spins; ++s)
    for (int32_t i = 0; i < m.n; ++i) C[s * m.n * m.n + i * m.n + i] = 1.0;
  std::vector<double> x(qm_rotation_length(m));
  for (size_t k = 0; k < x.size(); ++k) x[k] = 0.3 * std::sin(1.7 * k + 0.4);
  qm_apply_rotation(C.data(), x.data(), m);
  return C;
}

// Analytic gradients (and the field's part) against central differences of
// the energy for models 1-3, each shell kind, with and without exchange.
TEST(QmScfModels, GradientEqualsDifferencesOfTheEnergy) {
  const double field[3] = {0.01, -0.02, 0.015};
  const Item items[] = {{1, 1, 0, kZ4, kX4, 4, false}, {2, 1, 0, kZ4, kX4, 4, true}, {3, 1, 0, kZ4, kX4, 4, false},
                        {1, 0, 1, kZ3, kX3, 3, true},  {2, 1, 2, kZ3, kX3, 3, false}, {3, 0, 3, kZ3, kX3, 3, false},
                        {2, 1, 1, kZ3, kX3, 3, false}, {3, 1, 2, kZ3, kX3, 3, true},  {1, 1, 3, kZ3, kX3, 3, false}, {1, 0, 3, kZ3, kX3, 3, false}, {2, 0, 3, kZ3, kX3, 3, false}};
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    const Shell& s = kShells[it.shell];
    const double* f = it.field ? field : nullptr;
    const ResultScfModels r = evaluate(d, it.z, it.xyz, it.n, s.charge, s.mult, s.closed, f, 0, true);
    ASSERT_EQ(r.flag, 0);
    std::vector<double> x(it.xyz, it.xyz + 3 * it.n);
    const double h = 1e-4;
    double worst = 0.0;
    for (int32_t k = 0; k < 3 * it.n; ++k) {
      x[k] = it.xyz[k] + h;
      const double ep = evaluate(d, it.z, x.data(), it.n, s.charge, s.mult, s.closed, f, 0, false, r.orbitals.data()).energy;
      x[k] = it.xyz[k] - h;
      const double em = evaluate(d, it.z, x.data(), it.n, s.charge, s.mult, s.closed, f, 0, false, r.orbitals.data()).energy;
      x[k] = it.xyz[k];
      worst = std::max(worst, std::fabs(r.gradient[k] - (ep - em) / (2 * h)));
    }
    EXPECT_LT(worst, 1e-6) << worst << " model " << it.model << " K=" << it.K << " " << s.name << (it.field ? " field" : "");
    mem_release(d);
  }
}

// The largest relative difference between the analytic second derivatives
// over the coordinates and the field (Hessian, dipole derivatives,
// polarizability) and central differences of the analytic gradient and
// dipole (at h and h/2, extrapolated: their h^2 errors cancel, and this
// synthetic set has polarizabilities of order 100); -1 when the evaluation
// did not converge.
double second_derivative_error(QmData* d, const Item& it) {
  const double field[3] = {0.01, -0.02, 0.015};
  const Shell& s = kShells[it.shell];
  const int32_t n3 = 3 * it.n, v = n3 + 3;
  double f[3] = {0.0, 0.0, 0.0};
  if (it.field) std::copy(field, field + 3, f);
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, it.z, d, it.n);
  std::vector<double> orbitals(2 * (int64_t{n1} * n1 + n1)), hessian(n3 * (n3 + 1) / 2), mux(3 * n3), alpha(6),
      g(n3), mu(3);
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.convergence[0] = 1e-11;
  ctrl.convergence[1] = 1e-9;
  ctrl.iterations[0] = 64;
  ctrl.iterations[1] = 12;
  int32_t flag = -1;
  QmEvalOutputs out;
  out.orbitals = orbitals.data();
  out.not_converged = &flag;
  out.gradient = g.data();
  out.dipole = mu.data();
  out.hessian = hessian.data();
  out.dipole_derivatives = mux.data();
  out.polarizability = alpha.data();
  std::vector<double> x(it.xyz, it.xyz + 3 * it.n);
  x.insert(x.end(), f, f + 3);
  QmEvalRequest in;
  in.xyz = x.data();
  in.field = x.data() + n3;
  in.z = it.z;
  in.n = it.n;
  in.charge = s.charge;
  in.multiplicity = s.mult;
  in.closed = s.closed;
  in.controls = &ctrl;
  qm_evaluate_dense(out, in, d);
  if (flag != 0) return -1.0;
  // Full second-derivative matrix A (v x v) of the analytic results.
  std::vector<double> A(v * v);
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t j = 0; j <= i; ++j) A[i * v + j] = A[j * v + i] = hessian[i * (i + 1) / 2 + j];
  for (int32_t i = 0; i < n3; ++i)
    for (int32_t c = 0; c < 3; ++c) A[i * v + n3 + c] = A[(n3 + c) * v + i] = mux[3 * i + c];
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t c = 0; c <= a; ++c) A[(n3 + a) * v + n3 + c] = A[(n3 + c) * v + n3 + a] = alpha[a * (a + 1) / 2 + c];
  // Central differences at h and h/2, extrapolated (their h^2 errors
  // cancel): this synthetic set has polarizabilities of order 100.
  QmEvalOutputs o;
  std::vector<double> gp(v), gm(v), D(2 * v);
  in.start = orbitals.data();
  double worst = 0.0;
  for (int32_t i = 0; i < v; ++i) {
    const double x0 = x[i];
    for (int32_t k = 0; k < 2; ++k) {
      const double h = k == 0 ? 1e-4 : 5e-5;
      x[i] = x0 + h;
      o.gradient = gp.data(), o.dipole = gp.data() + n3;
      qm_evaluate_dense(o, in, d);
      x[i] = x0 - h;
      o.gradient = gm.data(), o.dipole = gm.data() + n3;
      qm_evaluate_dense(o, in, d);
      for (int32_t j = 0; j < v; ++j) D[k * v + j] = (gp[j] - gm[j]) / (2 * h);
    }
    x[i] = x0;
    for (int32_t j = 0; j < v; ++j) {
      const double fd = (4.0 * D[v + j] - D[j]) / 3.0;
      worst = std::max(worst, std::fabs(fd - A[i * v + j]) / std::max(1.0, std::fabs(A[i * v + j])));
    }
  }
  return worst;
}

// Hessian, dipole derivatives and polarizability of one structure, the
// fixed-orbital part analytic or (explicit_differences) by differences.
std::vector<double> second_derivatives(QmData* d, const Item& it, int32_t explicit_differences, int32_t* flag,
                                       int32_t batch = 0) {
  const double field[3] = {0.01, -0.02, 0.015};
  const Shell& s = kShells[it.shell];
  const int32_t n3 = 3 * it.n;
  std::vector<double> all(n3 * (n3 + 1) / 2 + 3 * n3 + 6);
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.convergence[0] = 1e-11;
  ctrl.convergence[1] = 1e-9;
  ctrl.iterations[0] = 64;
  ctrl.iterations[1] = 12;
  QmEvalOutputs out;
  out.not_converged = flag;
  out.hessian = all.data();
  out.dipole_derivatives = all.data() + n3 * (n3 + 1) / 2;
  out.polarizability = out.dipole_derivatives + 3 * n3;
  QmEvalRequest in;
  in.xyz = it.xyz;
  in.field = it.field ? field : nullptr;
  in.z = it.z;
  in.n = it.n;
  in.charge = s.charge;
  in.multiplicity = s.mult;
  in.closed = s.closed;
  in.controls = &ctrl;
  in.explicit_differences = explicit_differences;
  in.response_batch = batch;
  qm_evaluate_dense(out, in, d);
  return all;
}

// The analytic fixed-orbital terms (the two-electron and coupling Hessians,
// the derivative Fock-type and coupling matrices, the folding terms) against
// the route that differences the analytic gradient at the fixed orbitals:
// every model and shell kind, exchange on and off, with and without field.
TEST(QmScfModels, AnalyticSecondDerivativeTermsEqualTheirDifferences) {
  const Item items[] = {{1, 1, 0, kZ4, kX4, 4, false}, {1, 0, 1, kZ3, kX3, 3, true},  {1, 1, 3, kZ3, kX3, 3, false},
                        {2, 1, 0, kZ4, kX4, 4, true},  {2, 1, 1, kZ3, kX3, 3, true},  {2, 1, 3, kZ3, kX3, 3, false},
                        {2, 1, 2, kZ4, kX4, 4, false}, {3, 1, 0, kZ4, kX4, 4, false}, {3, 0, 2, kZ3, kX3, 3, false},
                        {3, 1, 3, kZ3, kX3, 3, false}};
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    int32_t f1 = -1, f2 = -1;
    const std::vector<double> a = second_derivatives(d, it, 0, &f1), b = second_derivatives(d, it, 1, &f2);
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(f2, 0);
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::fabs(a[k] - b[k]) / std::max(1.0, std::fabs(b[k])));
    EXPECT_LT(worst, 1e-7) << worst << " model " << it.model << " K=" << it.K << " " << kShells[it.shell].name
                           << (it.field ? " field" : "");
    mem_release(d);
  }
}

// The derivative check of print level 7 (central differences of the energy
// and of the extended gradient over the coordinates and the field, against
// the analytic gradient, dipole, Hessian, dipole derivatives and
// polarizability): "gmax" below 1e-6 and "hmax" below 1e-5 for models 1-3,
// closed and restricted-open, exchange on and off, with and without field;
// one line per coordinate and field row. (The open shells of this synthetic
// set that reach the thresholds only with extrapolated differences, or whose
// displaced solutions cross states, are checked in the tests above and
// below.)
TEST(QmScfModels, DerivativeCheckOfEveryModelAndShell) {
  const double field[3] = {0.01, -0.02, 0.015};
  const Item items[] = {{2, 1, 0, kZ4, kX4, 4, true}, {3, 0, 0, kZ3, kX3, 3, true}, {1, 0, 1, kZ3, kX3, 3, true},
                        {3, 1, 0, kZ4, kX4, 4, false}, {2, 0, 1, kZ3, kX3, 3, false}};
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.convergence[0] = 1e-11;
  ctrl.convergence[1] = 1e-9;
  ctrl.iterations[0] = 64;
  ctrl.iterations[1] = 12;
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    const Shell& s = kShells[it.shell];
    testing::internal::CaptureStdout();
    qm_check_derivatives(it.z, it.xyz, it.field ? field : nullptr, d, &ctrl, it.n, s.charge, s.mult, s.closed, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    auto value = [&](const char* key) {
      const size_t at = out.find(key);
      return at == std::string::npos ? 1e300 : std::stod(out.substr(at + std::string(key).size()));
    };
    size_t lines = 0;
    for (size_t at = out.find("\n g"); at != std::string::npos; at = out.find("\n g", at + 1)) ++lines;
    const std::string what = "model " + std::to_string(it.model) + " K=" + std::to_string(it.K) + " " + s.name +
                             (it.field ? " field" : "");
    EXPECT_EQ(lines, 3u * it.n + 3) << what << "\n" << out;
    EXPECT_LT(value("gmax="), 1e-6) << what << "\n" << out;
    EXPECT_LT(value("hmax="), 1e-5) << what << "\n" << out;
    mem_release(d);
  }
}

// The fixed-orbital part alone (no iterations: no SCF steps and no
// response) at orbitals that are not a solution: the analytic terms equal
// the differences of the fixed-orbital gradient for the structures whose
// SCF does not converge with a field, model 1 over both sets among them.
TEST(QmScfModels, FixedOrbitalTermsEqualTheirDifferencesAtAnyOrbitals) {
  const double field[3] = {0.01, -0.02, 0.015};
  const Item items[] = {{1, 1, 0, kZ4, kX4, 4, true}, {1, 0, 3, kZ3, kX3, 3, true}, {3, 1, 2, kZ4, kX4, 4, true}};
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    const Shell& s = kShells[it.shell];
    const int32_t n3 = 3 * it.n;
    int32_t n1 = 0;
    qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, it.z, d, it.n);
    std::vector<double> orbitals(2 * (int64_t{n1} * n1 + n1));
    QmCtrl ctrl{};
    qm_default_controls(&ctrl);
    QmEvalOutputs first;
    first.orbitals = orbitals.data();
    QmEvalRequest in;
    in.xyz = it.xyz;
    in.field = it.field ? field : nullptr;
    in.z = it.z;
    in.n = it.n;
    in.charge = s.charge;
    in.multiplicity = s.mult;
    in.closed = s.closed;
    in.controls = &ctrl;
    qm_evaluate_dense(first, in, d);
    in.start = orbitals.data();
    in.iterate = 0;
    std::vector<double> routes[2];
    for (int32_t route = 0; route < 2; ++route) {
      std::vector<double>& all = routes[route];
      all.assign(n3 * (n3 + 1) / 2 + 3 * n3 + 6, 0.0);
      QmEvalOutputs out;
      out.hessian = all.data();
      out.dipole_derivatives = all.data() + n3 * (n3 + 1) / 2;
      out.polarizability = out.dipole_derivatives + 3 * n3;
      in.explicit_differences = route;
      qm_evaluate_dense(out, in, d);
    }
    double worst = 0.0, size = 0.0;
    for (size_t k = 0; k < routes[0].size(); ++k) {
      worst = std::max(worst, std::fabs(routes[0][k] - routes[1][k]) / std::max(1.0, std::fabs(routes[1][k])));
      size = std::max(size, std::fabs(routes[1][k]));
    }
    EXPECT_GT(size, 1e-2);
    EXPECT_LT(worst, 1e-7) << worst << " model " << it.model << " " << s.name;
    mem_release(d);
  }
}

// The response solved in batches (one shared assembly for several
// perturbations, each with its own conjugate-gradient scalars) equals the
// one-at-a-time solve to rounding: model 1 over both sets, the folding
// models with and without spin.
TEST(QmScfModels, BatchedResponseEqualsOneAtATime) {
  const Item items[] = {{1, 1, 3, kZ3, kX3, 3, false}, {2, 1, 0, kZ4, kX4, 4, true}, {3, 1, 1, kZ3, kX3, 3, true},
                        {3, 0, 2, kZ3, kX3, 3, false}};
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    int32_t f1 = -1, f2 = -1, f3 = -1;
    const std::vector<double> one = second_derivatives(d, it, 0, &f1, 1), all = second_derivatives(d, it, 0, &f2),
                              five = second_derivatives(d, it, 0, &f3, 5);
    EXPECT_EQ(f1 | f2 | f3, 0);
    double worst = 0.0, size = 0.0;
    for (size_t k = 0; k < one.size(); ++k) {
      worst = std::max({worst, std::fabs(all[k] - one[k]), std::fabs(five[k] - one[k])});
      size = std::max(size, std::fabs(one[k]));
    }
    EXPECT_LT(worst, 1e-9 * size) << " model " << it.model << " " << kShells[it.shell].name;
    mem_release(d);
  }
}

// The second derivatives of every self-consistent model, every shell kind,
// exchange on and off, with and without a field.
TEST(QmScfModels, SecondDerivativesEqualDifferencesOfTheGradient) {
  // The restricted-open triplet of water with exchange is left out: its
  // solution sits where two states cross (the energy along the field has a
  // kink there), so differences of re-converged gradients have no limit.
  const Item items[] = {{1, 1, 0, kZ4, kX4, 4, false}, {2, 1, 0, kZ4, kX4, 4, true}, {3, 1, 0, kZ4, kX4, 4, false},
                        {1, 0, 1, kZ3, kX3, 3, true},  {2, 0, 2, kZ3, kX3, 3, false}, {3, 1, 1, kZ3, kX3, 3, false},
                        {2, 1, 1, kZ3, kX3, 3, true},  {1, 1, 3, kZ3, kX3, 3, false}, {2, 1, 3, kZ3, kX3, 3, false},
                        {3, 1, 3, kZ3, kX3, 3, false}, {3, 0, 2, kZ3, kX3, 3, false}, {2, 1, 2, kZ4, kX4, 4, false},
                        {3, 0, 0, kZ3, kX3, 3, false}};
  for (const Item& it : items) {
    QmData* d = load_scf_models(it.model, it.K);
    const double worst = second_derivative_error(d, it);
    EXPECT_GE(worst, 0.0) << " model " << it.model << " " << kShells[it.shell].name << " did not converge";
    EXPECT_LT(worst, 1e-5) << worst << " model " << it.model << " K=" << it.K << " " << kShells[it.shell].name
                           << (it.field ? " field" : "");
    mem_release(d);
  }
}

// The one-electron families of every e-, f- and u-mode (model 2 with the
// sets of the evaluator tests, closed shells: their open shells do not
// converge).
TEST(QmScfModels, SecondDerivativesForEveryMode) {
  struct Mode {
    const char* file;
    int32_t z[4];
    int32_t e, f, u, shell;
  };
  const Mode modes[] = {{"third_set.qmdata", {1, 6, 8, 1}, 1, 1, 1, 0}, {"third_set.qmdata", {1, 6, 8, 1}, 2, 2, 2, 0},
                        {"three_centre.qmdata", {1, 6, 6, 1}, 3, 3, 3, 0}, {"third_set.qmdata", {6, 1, 8, 1}, 1, 2, 1, 0},
                        {"three_centre.qmdata", {6, 1, 1, 6}, 3, 3, 3, 0}};
  const double xyz[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
  for (const Mode& m : modes) {
    QmData* d = qm_test_load(m.file);
    qm_set_head_int(d, qm_head::kModel, 2);
    qm_set_head_int(d, qm_head::kKFlag, 1);
    qm_set_head_int(d, qm_head::kEMode, m.e);
    qm_set_head_int(d, qm_head::kFMode, m.f);
    qm_set_head_int(d, qm_head::kUMode, m.u);
    const Item it{2, 1, m.shell, m.z, xyz, 4, true};
    const double worst = second_derivative_error(d, it);
    EXPECT_GE(worst, 0.0) << m.file << " e" << m.e << " did not converge";
    EXPECT_LT(worst, 1e-5) << worst << " " << m.file << " e" << m.e << " f" << m.f << " u" << m.u;
    mem_release(d);
  }
}

// The rotation algebra at orbitals of water (model 4 layout, set 1 only):
// restricted closed, restricted open and unrestricted.
struct Spins {
  int32_t na, nb, restricted;
};
const Spins kSpins[] = {{4, 4, 1}, {5, 3, 1}, {4, 3, 1}, {5, 3, 0}, {4, 3, 0}};

TEST(QmScfModels, HessianProductEqualsDifferencesOfTheEnergy) {
  for (const Spins& sp : kSpins) {
    Fixture f(1, sp.na, sp.nb, sp.restricted, kZ3, kX3, 3, true);
    std::vector<double> C = start_scf_models(f.m), e(2 * f.m.n);
    const int64_t Y = qm_rotation_length(f.m);
    std::vector<double> g(Y), s(Y), x(Y, 0.0), cols;
    qm_scf_gradient_and_product(g.data(), nullptr, nullptr, C.data(), e.data(), f.m);
    const double E0 = qm_scf_energy(C.data(), f.m), h = 1e-4;
    for (int64_t k = 0; k < Y; ++k) {
      std::fill(x.begin(), x.end(), 0.0);
      x[k] = 1.0;
      std::vector<double> Cc = C, ee = e;
      qm_scf_gradient_and_product(g.data(), s.data(), x.data(), Cc.data(), ee.data(), f.m);
      cols.insert(cols.end(), s.begin(), s.end());
      // One pair turned: g is half the first, s_k half the second derivative.
      std::vector<double> Cp = C, Cm = C, xp(Y, 0.0), xm(Y, 0.0);
      xp[k] = h, xm[k] = -h;
      qm_apply_rotation(Cp.data(), xp.data(), f.m);
      qm_apply_rotation(Cm.data(), xm.data(), f.m);
      const double Ep = qm_scf_energy(Cp.data(), f.m), Em = qm_scf_energy(Cm.data(), f.m);
      EXPECT_NEAR(g[k], (Ep - Em) / (4 * h), 1e-8) << sp.na << "," << sp.nb << " k=" << k;
      EXPECT_NEAR(s[k], (Ep + Em - 2 * E0) / (2 * h * h), 1e-5) << sp.na << "," << sp.nb << " k=" << k;
    }
    for (int64_t k = 0; k < Y; ++k)
      for (int64_t l = 0; l < k; ++l) EXPECT_NEAR(cols[k * Y + l], cols[l * Y + k], 1e-10);
  }
}

// H2 optimised by Newton steps with the analytic gradient and Hessian of
// model 3 (the synthetic set binds no water): at the minimum the five rigid
// motions of the linear molecule have (nearly) zero curvature and the
// stretch is positive.
TEST(QmScfModels, RigidMotionsAreFreeAtTheMinimum) {
  QmData* d = load_scf_models(3, 1);
  const int32_t z[2] = {1, 1};
  const double x0[6] = {0.0, 0.0, 0.0, 0.1, 0.2, 1.4};
  const int32_t n = 2, n3 = 6;
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, d, n);
  std::vector<double> x(x0, x0 + n3), g(n3), h(n3 * (n3 + 1) / 2), orbitals(int64_t{n1} * (n1 + 1));
  std::vector<double> A(h.size()), U(n3 * n3), lambda(n3), step(n3);
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.convergence[0] = 1e-11;
  ctrl.convergence[1] = 1e-10;
  ctrl.iterations[0] = 64;
  int32_t flag = -1;
  QmEvalOutputs out;
  out.gradient = g.data();
  out.hessian = h.data();
  out.orbitals = orbitals.data();
  out.not_converged = &flag;
  QmEvalRequest in;
  in.xyz = x.data();
  in.z = z;
  in.n = n;
  in.controls = &ctrl;
  double gmax = 1.0;
  for (int32_t it = 0; it < 30 && gmax > 1e-9; ++it) {
    qm_evaluate_dense(out, in, d);
    ASSERT_EQ(flag, 0) << "step " << it;
    in.start = orbitals.data();
    gmax = 0.0;
    for (double v : g) gmax = std::max(gmax, std::fabs(v));
    A = h;
    la_jacobi_eigen(A.data(), U.data(), lambda.data(), n3, 0);
    // Newton step over the modes with curvature, at most 0.3 bohr long.
    std::fill(step.begin(), step.end(), 0.0);
    for (int32_t k = 0; k < n3; ++k) {
      if (std::fabs(lambda[k]) < 1e-4) continue;
      double gk = 0.0;
      for (int32_t j = 0; j < n3; ++j) gk += U[k * n3 + j] * g[j];
      for (int32_t j = 0; j < n3; ++j) step[j] -= gk / std::fabs(lambda[k]) * U[k * n3 + j];
    }
    double len = 0.0;
    for (double v : step) len += v * v;
    len = std::sqrt(len);
    for (int32_t j = 0; j < n3; ++j) x[j] += step[j] * std::min(1.0, 0.3 / std::max(len, 1e-300));
  }
  EXPECT_LT(gmax, 1e-9);
  qm_evaluate_dense(out, in, d);
  A = h;
  la_jacobi_eigen(A.data(), U.data(), lambda.data(), n3, 0);
  std::vector<double> sorted(lambda);
  std::sort(sorted.begin(), sorted.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  for (int32_t k = 0; k < 5; ++k) EXPECT_LT(std::fabs(sorted[k]), 1e-5) << k;
  for (int32_t k = 5; k < n3; ++k) EXPECT_GT(sorted[k], 1e-3) << k;
  mem_release(d);
}

// The SCF of a fixture to 1e-11 from the eigenvectors of H (both spins);
// returns the solver's flag.
int32_t converge(const Fixture& f, std::vector<double>& C, std::vector<double>& e, double* E) {
  const int32_t n = f.m.n;
  C.assign(2 * n * n, 0.0);
  e.assign(2 * n, 0.0);
  std::vector<double> A(f.H.begin(), f.H.begin() + n * (n + 1) / 2);
  la_jacobi_eigen(A.data(), C.data(), e.data(), n, 0);
  std::copy(C.begin(), C.begin() + n * n, C.begin() + n * n);
  std::vector<double> eps(f.H.size()), F(f.H.size()), Fs(F), P(F), d(F);
  QmScfResult res;
  res.C = C.data(), res.e = e.data(), res.eps = eps.data(), res.F = F.data(), res.Fs = Fs.data();
  res.P = P.data(), res.d = d.data();
  QmScfLimits lim;
  lim.threshold = 1e-11;
  lim.iterations = 200;
  *E = 0.0;
  return qm_solve_scf(E, res, f.m, lim);
}

// At converged orbitals the exact Hessian product of any trial rotation
// equals the central difference of the orbital gradient along it.
TEST(QmScfModels, HessianProductEqualsDifferencesOfTheOrbitalGradient) {
  for (const Spins& sp : kSpins) {
    if (!sp.restricted && sp.na - sp.nb == 2) continue;  // the stalling unrestricted triplet
    // 0, 1: water over set 1 (without and with the three-body terms);
    // 2, 3: closed-shell CH2O over sets 1 and 2 (model 1 layout).
    for (int32_t three = 0; three < (sp.na == sp.nb ? 4 : 2); ++three) {
      const bool combined = three >= 2;
      Fixture f(1, sp.na + (combined ? 2 : 0), sp.nb + (combined ? 2 : 0), sp.restricted, combined ? kZ4 : kZ3,
                combined ? kX4 : kX3, combined ? 4 : 3, three % 2 != 0);
      if (combined) {
        f.m.mode = 1;
        f.m.n = static_cast<int32_t>(f.w.size());
      }
      std::vector<double> C, e;
      double E = 0.0;
      ASSERT_EQ(converge(f, C, e, &E), 0) << sp.na << "," << sp.nb << " three=" << three;
      const int64_t Y = qm_rotation_length(f.m);
      std::vector<double> g(Y), s(Y), x(Y), gp(Y), gm(Y);
      for (int64_t k = 0; k < Y; ++k) x[k] = std::cos(0.7 * k + 0.2);
      qm_scf_gradient_and_product(g.data(), s.data(), x.data(), C.data(), e.data(), f.m);
      const double h = 1e-5;
      std::vector<double> xs(Y), Cp = C, Cm = C;
      for (int64_t k = 0; k < Y; ++k) xs[k] = h * x[k];
      qm_apply_rotation(Cp.data(), xs.data(), f.m);
      for (int64_t k = 0; k < Y; ++k) xs[k] = -h * x[k];
      qm_apply_rotation(Cm.data(), xs.data(), f.m);
      qm_scf_orbital_gradient(gp.data(), Cp.data(), f.m);
      qm_scf_orbital_gradient(gm.data(), Cm.data(), f.m);
      double worst = 0.0;
      for (int64_t k = 0; k < Y; ++k) worst = std::max(worst, std::fabs((gp[k] - gm[k]) / (2 * h) - s[k]));
      EXPECT_LT(worst, 1e-6) << sp.na << "," << sp.nb << " restricted=" << sp.restricted << " three=" << three;
    }
  }
}

// Orbitals of one energy across the occupied-virtual gap leave the response
// undefined: the run stops with a message naming them, or, for a fit
// (soft_response), the solver returns -1.
TEST(QmScfModels, ResponseAcrossAClosedGapStopsOrReports) {
  Fixture f(1, 4, 4, 1, kZ3, kX3, 3, false);
  std::vector<double> C, e;
  double E = 0.0;
  ASSERT_EQ(converge(f, C, e, &E), 0);
  const int64_t Y = qm_rotation_length(f.m);
  std::vector<double> g(Y), G(Y, 0.0);
  qm_scf_gradient_and_product(g.data(), nullptr, nullptr, C.data(), e.data(), f.m);  // block-canonical
  for (int64_t k = 0; k < Y; ++k) G[k] = std::sin(0.3 * k + 0.1);
  double out[1] = {0.0};
  EXPECT_EQ(qm_solve_response(out, G.data(), C.data(), e.data(), f.m, 1, 1e-8, 40, 0), 0);
  EXPECT_LT(out[0], 0.0);
  std::vector<double> closed(e);
  closed[4] = closed[3];
  for (int32_t soft = 0; soft < 2; ++soft) {
    f.m.soft_response = soft;
    out[0] = 0.0;
    int32_t failed = 0;
    bool stopped = false;
    const std::string text = qm_test_stop_message(
        [&] { failed = qm_solve_response(out, G.data(), C.data(), closed.data(), f.m, 1, 1e-8, 40, 0); },
        &stopped);
    EXPECT_EQ(stopped, soft == 0);
    if (soft == 0) {
      char expect[160];
      std::snprintf(expect, sizeof expect,
                    "\n QM model: orbitals 4 and 5 have one energy (%.8f Eh): the orbital response of this "
                    "structure is undefined\n",
                    closed[3]);
      EXPECT_EQ(text, expect);
    } else {
      EXPECT_EQ(failed, -1);
      EXPECT_EQ(text, "");
    }
  }
  f.m.soft_response = 0;
}

TEST(QmScfModels, ConvergedOrbitalsAreStationaryAndRotationsUndo) {
  for (const Spins& sp : kSpins) {
    if (!sp.restricted && sp.na - sp.nb == 2) continue;  // the stalling unrestricted triplet
    Fixture f(1, sp.na, sp.nb, sp.restricted, kZ3, kX3, 3, true);
    std::vector<double> C, e;
    double E = 0.0;
    ASSERT_EQ(converge(f, C, e, &E), 0) << sp.na << "," << sp.nb;
    EXPECT_NEAR(qm_scf_energy(C.data(), f.m), E, 1e-12);
    const int64_t Y = qm_rotation_length(f.m);
    std::vector<double> x(Y), xm(Y);
    for (int64_t k = 0; k < Y; ++k) x[k] = std::cos(0.9 * k + 0.3);
    double rise[2];
    for (int32_t t = 0; t < 2; ++t) {
      const double theta = t == 0 ? 2e-3 : 1e-3;
      std::vector<double> Ct = C, xt(Y);
      for (int64_t k = 0; k < Y; ++k) xt[k] = theta * x[k], xm[k] = -theta * x[k];
      qm_apply_rotation(Ct.data(), xt.data(), f.m);
      rise[t] = qm_scf_energy(Ct.data(), f.m) - E;
      EXPECT_GT(rise[t], 0.0);
      // The same rotation backwards (pairs in the opposite order) restores C.
      qm_apply_rotation_inverse(Ct.data(), xt.data(), f.m);
      double worst = 0.0;
      for (size_t q = 0; q < C.size(); ++q) worst = std::max(worst, std::fabs(Ct[q] - C[q]));
      EXPECT_LT(worst, 1e-14);
      // One pair by theta and then by -theta.
      std::vector<double> Cp = C, one(Y, 0.0);
      one[Y / 2] = theta;
      qm_apply_rotation(Cp.data(), one.data(), f.m);
      one[Y / 2] = -theta;
      qm_apply_rotation(Cp.data(), one.data(), f.m);
      for (size_t q = 0; q < C.size(); ++q) EXPECT_NEAR(Cp[q], C[q], 1e-15);
    }
    EXPECT_NEAR(rise[0] / rise[1], 4.0, 0.04) << sp.na << "," << sp.nb;
  }
}

TEST(QmScfModels, FoldingDerivativesAndResponses) {
  mem_release(load_scf_models(2, 1));  // the pool
  // Three set-1 functions in shells {1, 2} and two set-2 functions.
  const int32_t n1 = 3, n2 = 2, shells[3] = {1, 2, 0};
  const double e[5] = {-0.7, -0.4, -0.4, 0.3, 0.35};
  const double D[6] = {1.2, 0.3, 0.9, -0.2, 0.1, 0.7};
  const double D1[6] = {0.1, -0.2, 0.05, 0.3, 0.02, -0.1};
  const double V[6] = {0.2, -0.1, 0.15, 0.05, -0.3, 0.12};
  const double V1[6] = {0.05, 0.1, -0.02, 0.2, 0.07, -0.04};
  for (int32_t normalised = 0; normalised <= 1; ++normalised) {
    EXPECT_LT(qm_test_folding(D, V, D1, V1, shells, e, 0.05, n1, n2, normalised), 1e-7);
    EXPECT_LT(qm_test_folding(D, V, nullptr, V1, shells, e, 0.05, n1, n2, normalised), 1e-7);
  }
}

// A batch of folding responses (one wide multiply per product) equals the
// responses one by one, for both foldings, with and without D1.
TEST(QmScfModels, BatchedFoldingResponsesEqualSingleOnes) {
  mem_release(load_scf_models(2, 1));  // the pool
  const int32_t n1 = 5, n2 = 3, count = 3, shells[3] = {2, 3, 0};
  const int64_t pn = n1 * (n1 + 1) / 2, size = n1 * n2;
  const double e[8] = {-0.9, -0.7, -0.7, -0.4, -0.3, 0.2, 0.3, 0.45};
  std::vector<double> D(pn), D1(count * pn), V(size), V1(count * size), X(size), T(size);
  for (int64_t k = 0; k < pn; ++k) D[k] = std::sin(0.9 * k + 0.3);
  for (int64_t k = 0; k < count * pn; ++k) D1[k] = 0.3 * std::cos(1.1 * k);
  for (int64_t k = 0; k < size; ++k) V[k] = 0.2 * std::sin(1.7 * k + 0.5);
  for (int64_t k = 0; k < count * size; ++k) V1[k] = 0.1 * std::cos(0.6 * k + 0.2);
  for (int32_t normalised = 0; normalised <= 1; ++normalised)
    for (int32_t with_d1 = 0; with_d1 <= 1; ++with_d1) {
      std::vector<double> P(count * pn), h(count * size), P1(pn), h1(size);
      const double* d1 = with_d1 != 0 ? D1.data() : nullptr;
      if (normalised != 0) {
        qm_fold_set2_normalised(nullptr, nullptr, X.data(), T.data(), D.data(), V.data(), shells, e, 0.05, n1, n2);
        qm_fold_set2_normalised_response_batch(P.data(), h.data(), X.data(), T.data(), D.data(), d1, V.data(),
                                               V1.data(), shells, e, 0.05, n1, n2, count);
      } else {
        qm_fold_set2(nullptr, nullptr, X.data(), D.data(), V.data(), e, 0.05, n1, n2);
        qm_fold_set2_response_batch(P.data(), h.data(), X.data(), D.data(), d1, V.data(), V1.data(), e, 0.05, n1, n2,
                                    count);
      }
      double worst = 0.0;
      for (int32_t k = 0; k < count; ++k) {
        const double* d1k = d1 != nullptr ? d1 + k * pn : nullptr;
        if (normalised != 0)
          qm_fold_set2_normalised_response(P1.data(), h1.data(), X.data(), T.data(), D.data(), d1k, V.data(),
                                           V1.data() + k * size, shells, e, 0.05, n1, n2);
        else
          qm_fold_set2_response(P1.data(), h1.data(), X.data(), D.data(), d1k, V.data(), V1.data() + k * size, e,
                                0.05, n1, n2);
        for (int64_t q = 0; q < pn; ++q) worst = std::max(worst, std::fabs(P[k * pn + q] - P1[q]));
        for (int64_t q = 0; q < size; ++q) worst = std::max(worst, std::fabs(h[k * size + q] - h1[q]));
      }
      EXPECT_LT(worst, 1e-14) << "normalised " << normalised << " D1 " << with_d1;
    }
}

// Couplings that vanish outside the reach of each set-2 function (two
// groups of set-2 columns on their own set-1 rows, one perturbation
// reaching a row more): the responses taken group by group equal the
// differences, and the batch equals the responses one by one.
TEST(QmScfModels, FoldingResponsesOfLocalCouplings) {
  mem_release(load_scf_models(2, 1));  // the pool
  const int32_t n1 = 8, n2 = 4, count = 3, shells[4] = {2, 3, 3, 0};
  const int64_t pn = n1 * (n1 + 1) / 2, size = n1 * n2;
  const double e[12] = {-0.9, -0.8, -0.7, -0.7, -0.5, -0.4, -0.4, -0.3, 0.2, 0.3, 0.45, 0.5};
  std::vector<double> D(pn), D1(count * pn), V(size, 0.0), V1(count * size, 0.0), X(size), T(size);
  for (int64_t k = 0; k < pn; ++k) D[k] = 0.5 * std::sin(0.9 * k + 0.3);
  for (int64_t k = 0; k < count * pn; ++k) D1[k] = 0.3 * std::cos(1.1 * k);
  // Columns 0, 1 on rows 0-3, columns 2, 3 on rows 4-7.
  auto local = [](int32_t i, int32_t a) { return (i < 4) == (a < 2); };
  for (int32_t i = 0; i < n1; ++i)
    for (int32_t a = 0; a < n2; ++a) {
      if (!local(i, a)) continue;
      V[i * n2 + a] = 0.2 * std::sin(1.7 * (i * n2 + a) + 0.5);
      for (int32_t k = 0; k < count; ++k) V1[k * size + i * n2 + a] = 0.1 * std::cos(0.6 * (k * size + i * n2 + a));
    }
  V1[2 * size + 5 * n2 + 0] = 0.07;
  for (int32_t normalised = 0; normalised <= 1; ++normalised) {
    EXPECT_LT(qm_test_folding(D.data(), V.data(), D1.data(), V1.data(), shells, e, 0.05, n1, n2, normalised), 1e-7);
    EXPECT_LT(qm_test_folding(D.data(), V.data(), D1.data(), V1.data() + 2 * size, shells, e, 0.05, n1, n2,
                              normalised),
              1e-7);
    std::vector<double> P(count * pn), h(count * size), P1(pn), h1(size);
    if (normalised != 0) {
      qm_fold_set2_normalised(nullptr, nullptr, X.data(), T.data(), D.data(), V.data(), shells, e, 0.05, n1, n2);
      qm_fold_set2_normalised_response_batch(P.data(), h.data(), X.data(), T.data(), D.data(), D1.data(), V.data(),
                                             V1.data(), shells, e, 0.05, n1, n2, count);
    } else {
      qm_fold_set2(nullptr, nullptr, X.data(), D.data(), V.data(), e, 0.05, n1, n2);
      qm_fold_set2_response_batch(P.data(), h.data(), X.data(), D.data(), D1.data(), V.data(), V1.data(), e, 0.05,
                                  n1, n2, count);
    }
    double worst = 0.0;
    for (int32_t k = 0; k < count; ++k) {
      if (normalised != 0)
        qm_fold_set2_normalised_response(P1.data(), h1.data(), X.data(), T.data(), D.data(), D1.data() + k * pn,
                                         V.data(), V1.data() + k * size, shells, e, 0.05, n1, n2);
      else
        qm_fold_set2_response(P1.data(), h1.data(), X.data(), D.data(), D1.data() + k * pn, V.data(),
                              V1.data() + k * size, e, 0.05, n1, n2);
      for (int64_t q = 0; q < pn; ++q) worst = std::max(worst, std::fabs(P[k * pn + q] - P1[q]));
      for (int64_t q = 0; q < size; ++q) worst = std::max(worst, std::fabs(h[k * size + q] - h1[q]));
    }
    EXPECT_LT(worst, 1e-14) << "normalised " << normalised;
  }
}

TEST(QmScfModels, MixedBuildsAreAdjoint) {
  QmData* d = load_scf_models(2, 1);
  int32_t n1 = 0, n2 = 0;
  std::vector<int32_t> offsets(9);
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, kZ4, d, 4);
  int32_t e1, e2;
  qm_size_eri_tensors(&e1, &e2, offsets.data(), 4, 1);
  std::vector<double> list(e1 + e2 + 1);
  const int64_t set1 = qm_build_set1_eri_tensors(list.data(), kX4, kZ4, d, 4, 0);
  qm_build_set2_eri_tensors(list.data() + set1, kX4, kZ4, d, 4, 1, 0);
  const double* mixed = list.data() + set1;
  const int64_t pn = int64_t{n1} * (n1 + 1) / 2, nL = int64_t{n1} * n2;
  std::vector<double> D(pn), X(nL), V(nL), F(pn);
  for (int64_t k = 0; k < pn; ++k) D[k] = std::sin(0.7 * k + 0.2);
  for (int64_t k = 0; k < nL; ++k) X[k] = std::cos(1.3 * k + 0.1);
  auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
  };
  auto trace = [&](const std::vector<double>& A, const std::vector<double>& B) {
    double s = 0.0;
    for (int32_t i = 0, k = 0; i < n1; ++i)
      for (int32_t j = 0; j <= i; ++j, ++k) s += (i == j ? 1.0 : 2.0) * A[k] * B[k];
    return s;
  };
  std::fill(V.begin(), V.end(), 0.0);
  std::fill(F.begin(), F.end(), 0.0);
  qm_add_mixed_coulomb(V.data(), D.data(), mixed, offsets.data(), 4);
  qm_add_mixed_coulomb_back(F.data(), X.data(), mixed, offsets.data(), 4);
  EXPECT_GT(std::fabs(dot(X, V)), 1e-3);
  EXPECT_NEAR(trace(F, D), 2.0 * dot(X, V), 1e-12);
  std::fill(V.begin(), V.end(), 0.0);
  std::fill(F.begin(), F.end(), 0.0);
  qm_add_mixed_exchange(V.data(), D.data(), mixed, offsets.data(), 4, -0.5);
  qm_add_mixed_exchange_back(F.data(), X.data(), mixed, offsets.data(), 4, -0.5);
  EXPECT_GT(std::fabs(dot(X, V)), 1e-3);
  EXPECT_NEAR(trace(F, D), 2.0 * dot(X, V), 1e-12);
  mem_release(d);
}

std::string stop_message_scf_models(QmData* d, const int32_t* z, const double* xyz, int32_t n, bool gradient) {
  bool stopped = false;
  const std::string out =
      qm_test_stop_message([&] { evaluate(d, z, xyz, n, 0, 1, 1, nullptr, 0, gradient); }, &stopped);
  EXPECT_TRUE(stopped);
  return out;
}

// The derivatives of the model-4 second-order energy against differences,
// closed (CH2O: set 2 on carbon) and with a singly occupied orbital.
TEST(QmScfModels, SetTwoPerturbationDerivatives) {
  for (int32_t charge : {0, 1}) {
    Fixture f(1, 6 - charge, 6, 1, kZ4, kX4, 4, true);
    int32_t n1 = 0, n2 = 0;
    qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, kZ4, f.d, 4);
    // The converged model-4 orbitals of the structure.
    const ResultScfModels r = evaluate(f.d, kZ4, kX4, 4, charge, charge == 0 ? 1 : 2, 1);
    std::vector<double> C(r.orbitals.begin(), r.orbitals.begin() + n1 * n1);
    testing::internal::CaptureStdout();
    const double worst = qm_test_set2_perturbation(C.data(), f.H.data(), f.list.data(), f.onecentre.data(),
                                                   f.three.data(), f.w.data(), f.offsets.data(), 6, 6 - charge, n1,
                                                   n2, 4);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_LT(worst, 1e-7) << text;
    EXPECT_NE(text.find(" Eo="), std::string::npos);
  }
}

// A folding gap of zero names both shells; model 4 refuses gradients.
TEST(QmScfModels, StopsWithAMessage) {
  QmData* d = load_scf_models(3, 1);
  // fa(C, s) = -0.7: f2a(C, p) + f0 = -0.7 closes the gap between them.
  *qm_f0(d) = -0.7 - qm_element_values(d, kQmF2a, qm_slot_of(d, 6))[1];
  EXPECT_EQ(stop_message_scf_models(d, kZ4, kX4, 4, false),
            "\n QM model: the folding gap f2a - fa + f0 is zero between set-1 shell l=0 of element 6 and set-2 "
            "shell l=1 of element 6; change \"fa\", \"f2a\" or \"f0\"\n");
  mem_release(d);
  d = load_scf_models(4, 1);
  EXPECT_EQ(stop_message_scf_models(d, kZ3, kX3, 3, true),
            "\n QM model 4 forms the energy only: gradients and Hessians (OPTIMIZE, HESSIAN, derivative levels "
            "above 0) need QM model 1, 2 or 3\n");
  mem_release(d);
}

// Parameter derivatives of model 2 for water: the energy moves with "ea" of
// each element by its atom count; "fa" of oxygen, one group moving two
// shells in opposite directions, against differences at step 1e-3; the
// values are restored bit for bit; count 0 evaluates once; without the
// polarizability the other outputs and derivatives keep their bits.
TEST(QmScfModels, ParameterDerivatives) {
  QmData* d = load_scf_models(2, 1);
  Molecule mol{};
  int32_t z[3] = {8, 1, 1}, charge[1] = {0}, mult[1] = {1};
  double xyz[9];
  std::copy(kX3, kX3 + 9, xyz);
  mol.natom = 3;
  mol.atomic_number = z;
  mol.xyz = xyz;
  mol.frag_charge = charge;
  mol.frag_mult = mult;
  double* ea_o = qm_element_values(d, kQmEa, qm_slot_of(d, 8));
  double* ea_h = qm_element_values(d, kQmEa, qm_slot_of(d, 1));
  double* fa_o = qm_element_values(d, kQmFa, qm_slot_of(d, 8));
  QmParameterEntry entries[4] = {{ea_o, {}}, {ea_h, {}}, {fa_o, {}}, {fa_o + 1, {}}};
  const int32_t signs[4] = {1, 1, 1, -1}, list[4] = {0, 1, 2, 3};
  const int32_t* starts[4] = {list, list + 1, list + 2, list + 4};
  const int32_t groups[3] = {0, 1, 2};
  const double saved[3] = {*ea_o, *ea_h, fa_o[1]};
  double energy = 0.0, gradient[9], properties[10], points[1];
  double d_energy[3], d_gradient[27], d_properties[30];
  int32_t flag = -1;
  QmParameterOutputs out;
  out.energy = &energy, out.gradient = gradient, out.properties = properties, out.point_values = points;
  out.d_energy = d_energy, out.d_gradient = d_gradient, out.d_properties = d_properties;
  out.not_converged = &flag;
  QmParameterRequest in;
  in.molecule = &mol;
  in.data = d;
  in.parameters = QmFittedParameters{entries, signs, starts, groups, 3};
  qm_evaluate_parameter_derivatives(out, in);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(d_energy[0], 1.0, 1e-7);
  EXPECT_NEAR(d_energy[1], 2.0, 1e-7);
  EXPECT_EQ(*ea_o, saved[0]);
  EXPECT_EQ(*ea_h, saved[1]);
  EXPECT_EQ(fa_o[1], saved[2]);
  // The "fa" group against a difference of its own at step 1e-3.
  auto energy_at = [&](double step) {
    fa_o[0] += step, fa_o[1] -= step;
    const double e = evaluate(d, z, xyz, 3, 0, 1, 1).energy;
    fa_o[0] -= step, fa_o[1] += step;
    return e;
  };
  const double ref = (energy_at(1e-3) - energy_at(-1e-3)) / 2e-3;
  EXPECT_NEAR(d_energy[2], ref, 1e-6);
  EXPECT_GT(std::fabs(d_energy[2]), 1e-3);
  EXPECT_NEAR(energy, evaluate(d, z, xyz, 3, 0, 1, 1).energy, 1e-9);
  // count 0: the outputs of one evaluation, no derivative written.
  in.parameters.count = 0;
  d_energy[0] = 7.0;
  qm_evaluate_parameter_derivatives(out, in);
  EXPECT_EQ(d_energy[0], 7.0);
  EXPECT_NEAR(energy, evaluate(d, z, xyz, 3, 0, 1, 1).energy, 1e-9);
  // Without the polarizability: its values and derivatives stay zero, every
  // other output and derivative keeps its bits.
  in.parameters.count = 3;
  qm_evaluate_parameter_derivatives(out, in);
  const std::vector<double> with_alpha(properties, properties + 10), d_with(d_properties, d_properties + 30),
      g_with(d_gradient, d_gradient + 27), e_with(d_energy, d_energy + 3);
  EXPECT_GT(std::fabs(properties[3]) + std::fabs(properties[5]) + std::fabs(properties[8]), 1e-3);
  in.polarizability = 0;
  qm_evaluate_parameter_derivatives(out, in);
  EXPECT_EQ(flag, 0);
  for (int32_t k = 0; k < 10; ++k) {
    const bool alpha = k >= 3 && k < 9;
    EXPECT_EQ(properties[k], alpha ? 0.0 : with_alpha[k]) << k;
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(d_properties[3 * k + i], alpha ? 0.0 : d_with[3 * k + i]) << k;
  }
  EXPECT_EQ(std::memcmp(d_gradient, g_with.data(), sizeof d_gradient), 0);
  EXPECT_EQ(std::memcmp(d_energy, e_with.data(), sizeof d_energy), 0);
  mem_release(d);
}

}  // namespace
}  // namespace kelvane
