// Theory "QM_N2" on the parameter set of the terms the sparse paths share
// with the dense model (model3_shared.qmdata): with nothing truncated it
// gives the "QM_N3" energy; its gradient equals central differences with
// and without distance weights; the far field by multipoles equals the
// stored far blocks where there are none; the restart record carries P
// between evaluations and is never read when it does not fit.
#include "qmmodel/sparse_n2_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/sparse_scf_n3.h"
#include "qmmodel/tests/qm_test_data.h"
#include "runtime/record_query.h"

namespace kelvane {
namespace {

struct CaseSparseN2Engine {
  const char* name;
  std::vector<int32_t> z;
  std::vector<double> xyz;
  double distance, width;
  int32_t direct = 1;
};

// Water, hydrogen and carbon monoxide with nothing truncated; a pair of carbon
// monoxides whose intermolecular pairs sit in the switching zone of the
// distance weights (4.4 bohr and a 2 bohr zone); a chain of six atoms with
// pairs in the zone and beyond the limit.
const CaseSparseN2Engine kWater{"water", {8, 1, 1}, {0.0, 0.0, 0.2, 1.4, 0.0, -0.9, -1.5, 0.1, -0.8}, 40.0, 1.0};
const CaseSparseN2Engine kMonoxide{"CO", {6, 8}, {0.0, 0.0, 0.0, 0.0, 0.1, 2.2}, 40.0, 1.0};
const CaseSparseN2Engine kHydrogen{"H2", {1, 1}, {0.0, 0.0, 0.0, 0.0, 0.3, 1.5}, 40.0, 1.0};
const CaseSparseN2Engine kDimer{"CO pair in the zone",
                  {6, 8, 6, 8},
                  {0.0, 0.0, 0.0, 0.0, 0.1, 2.2, 3.0, 0.0, 0.3, 3.0, 0.2, 2.5},
                  4.4,
                  2.0};
const CaseSparseN2Engine kChain{"chain",
                  {6, 1, 8, 1, 1, 1},
                  {0.0, 0.0, 0.0, 1.9, 0.3, 0.0, -2.3, 0.2, 0.4, -3.9, -0.5, 1.2, 3.6, 1.5, -0.6, 0.3, -1.9, -0.4},
                  5.5,
                  3.0};
const CaseSparseN2Engine kFormaldehyde{"formaldehyde",
                         {6, 8, 1, 1},
                         {0.0, 0.0, 0.0, 0.0, 0.0, 2.3, 1.8, 0.0, -1.0, -1.8, 0.1, -1.0},
                         40.0,
                         1.0};

// The shared set with every one-centre level ("fa", "f2a") raised by 0.5: a
// uniform shift, which moves the closed shells' levels across zero. QM_N2
// minimises over P with no chemical potential (every level below zero
// fills), so only then does it hold the molecules' electron count. The
// text is kept and parsed anew for each test: a test of the program that
// runs a job makes a new memory pool, and a block kept from before would
// point into the freed one.
QmData* shifted_set() {
  static const std::string kept = [] {
    std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/model3_shared.qmdata");
    std::string text, line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string key, element, l;
      double value = 0.0;
      if (words >> key >> element >> l >> value && (key == "fa" || key == "f2a")) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%s %s %s %.7f", key.c_str(), element.c_str(), l.c_str(), value + 0.5);
        line = buffer;
      }
      text += line + "\n";
    }
    return text;
  }();
  return qm_test_parse(kept);
}

QmCtrl controls_sparse_n2_engine(const CaseSparseN2Engine& c) {
  QmCtrl q;
  qm_default_controls(&q);
  q.convergence[0] = 1e-9;
  q.iterations[0] = 200;
  q.distance[0] = c.distance;
  q.distance[1] = c.width;
  q.direct = c.direct;
  return q;
}

struct ResultSparseN2Engine {
  double energy = 0.0;
  std::vector<double> gradient;
  int32_t iterations = 0, not_converged = 0;
  std::string out;
};

ResultSparseN2Engine n2_sparse_n2_engine(const CaseSparseN2Engine& c, QmData* d, const double* xyz, const QmCtrl& q, bool gradient, const char* record = nullptr,
          int32_t restart = 0) {
  ResultSparseN2Engine r;
  r.gradient.assign(c.xyz.size(), 0.0);
  double dipole[3] = {1.0, 1.0, 1.0};
  QmN2Outputs out;
  out.energy = &r.energy;
  out.gradient = gradient ? r.gradient.data() : nullptr;
  out.dipole = dipole;
  out.not_converged = &r.not_converged;
  QmN2Request in;
  in.xyz = xyz;
  in.z = c.z.data();
  in.controls = &q;
  in.record = record;
  in.n = static_cast<int32_t>(c.z.size());
  in.restart = restart;
  testing::internal::CaptureStdout();
  r.iterations = qm_evaluate_sparse_n2(out, in, d);
  r.out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(dipole[0] * dipole[0] + dipole[1] * dipole[1] + dipole[2] * dipole[2], 0.0);
  return r;
}

// "QM_N3" from the dense orbitals of model 3 (its own tests tie it to them).
double n3_energy(const CaseSparseN2Engine& c, QmData* d) {
  QmCtrl q = controls_sparse_n2_engine(c);
  q.print = 0;
  const int32_t n = static_cast<int32_t>(c.z.size());
  const int64_t nbf = qm_count_orbital_functions(c.z.data(), d, n);
  std::vector<double> orbitals(nbf * nbf + nbf), gradient(c.xyz.size());
  const double field[3] = {0.0, 0.0, 0.0};
  double dipole[3];
  QmEvalOutputs dense_out;
  dense_out.gradient = gradient.data();
  dense_out.dipole = dipole;
  dense_out.orbitals = orbitals.data();
  QmEvalRequest dense_in;
  dense_in.xyz = c.xyz.data();
  dense_in.field = field;
  dense_in.z = c.z.data();
  dense_in.controls = &q;
  dense_in.n = n;
  dense_in.iterate = 1;
  dense_in.width = 0.25;
  qm_evaluate_dense(dense_out, dense_in, d);
  double energy = 0.0;
  QmN3Outputs out;
  out.energy = &energy;
  out.dipole = dipole;
  out.orbitals = orbitals.data();
  QmN3Request in;
  in.xyz = c.xyz.data();
  in.field = field;
  in.z = c.z.data();
  in.controls = &q;
  in.n = n;
  in.restart = 1;
  testing::internal::CaptureStdout();
  qm_scf_sparse_n3(out, in, d);
  testing::internal::GetCapturedStdout();
  return energy;
}

// Ten carbon monoxides in a row (80 set-1 functions: three parts).
CaseSparseN2Engine monoxide_row() {
  CaseSparseN2Engine c{"CO row", {}, {}, 8.0, 2.0};
  for (int32_t i = 0; i < 10; ++i) {
    c.z.insert(c.z.end(), {6, 8});
    const double x = 3.0 * i, y = 0.1 * (i % 3), z = 0.3 * (i % 2);
    c.xyz.insert(c.xyz.end(), {x, y, z, x, y + 0.1, z + 2.2});
  }
  return c;
}

// The energy's derivative in P and its Hessian product against central
// differences at a P that is not idempotent (packed over set 1).
TEST(QmSparseN2, PGradientAndHessianProductEqualCentralDifferences) {
  QmData* d = qm_test_load("model3_shared.qmdata");
  const CaseSparseN2Engine row = monoxide_row();
  for (const CaseSparseN2Engine* c : {&kFormaldehyde, &kChain, &row}) {
    const QmCtrl q = controls_sparse_n2_engine(*c);
    const int32_t n = static_cast<int32_t>(c->z.size());
    const int32_t n1 = qm_count_orbital_functions(c->z.data(), d, n);
    const int64_t packed = int64_t{n1} * (n1 + 1) / 2;
    std::vector<double> P(packed), dir(packed);
    for (int32_t r = 0, k = 0; r < n1; ++r)
      for (int32_t col = 0; col <= r; ++col, ++k) {
        P[k] = (r == col ? 0.45 : 0.0) + 0.12 * std::sin(1.3 * k + 0.4);
        dir[k] = std::cos(0.7 * k + 0.2);
      }
    QmN2Request in;
    in.xyz = c->xyz.data();
    in.z = c->z.data();
    in.controls = &q;
    in.n = n;
    auto probe = [&](const std::vector<double>& at) {
      QmN2Probe p;
      testing::internal::CaptureStdout();
      qm_n2_probe(&p, in, d, at.data(), dir.data());
      testing::internal::GetCapturedStdout();
      return p;
    };
    const QmN2Probe p0 = probe(P);
    const double h = 1e-5;
    std::vector<double> plus(P), minus(P);
    for (int64_t k = 0; k < packed; ++k) {
      plus[k] += h * dir[k];
      minus[k] -= h * dir[k];
    }
    const QmN2Probe pp = probe(plus), pm = probe(minus);
    double gd = 0.0;
    for (int32_t r = 0, k = 0; r < n1; ++r)
      for (int32_t col = 0; col <= r; ++col, ++k) gd += (r == col ? 2.0 : 4.0) * p0.G[k] * dir[k];
    EXPECT_NEAR(gd, (pp.energy - pm.energy) / (2 * h), 1e-6 * std::max(1.0, std::fabs(gd))) << c->name;
    for (int64_t k = 0; k < packed; ++k)
      EXPECT_NEAR(p0.Hd[k], (pp.G[k] - pm.G[k]) / (2 * h), 1e-6) << c->name << " " << k;
  }
}

TEST(QmSparseN2, UntruncatedEqualsQmN3) {
  QmData* d = shifted_set();
  for (const CaseSparseN2Engine* c : {&kHydrogen, &kMonoxide}) {
    const ResultSparseN2Engine r = n2_sparse_n2_engine(*c, d, c->xyz.data(), controls_sparse_n2_engine(*c), false);
    EXPECT_EQ(r.not_converged, 0) << c->name << "\n" << r.out;
    EXPECT_NEAR(r.energy, n3_energy(*c, d), 1e-6) << c->name << "\n" << r.out;
    // Nothing beyond the onset of the weights: no distance penalty.
    EXPECT_NE(r.out.find("Eo=    0.00000000\nE ="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fmin="), std::string::npos) << r.out;
  }
}

TEST(QmSparseN2, GradientEqualsCentralDifferences) {
  QmData* d = shifted_set();
  for (const CaseSparseN2Engine* c : {&kMonoxide, &kDimer}) {
    // The displaced evaluations start from the P of the one before.
    rec_open_store("", -64);
    const QmCtrl q = controls_sparse_n2_engine(*c);
    const ResultSparseN2Engine r = n2_sparse_n2_engine(*c, d, c->xyz.data(), q, true, "C");
    EXPECT_EQ(r.not_converged, 0) << c->name << "\n" << r.out;
    double scale = 0.0;
    for (double g : r.gradient) scale = std::max(scale, std::fabs(g));
    EXPECT_GT(scale, 1e-2) << c->name;
    // Of the pair, the carbon of one molecule and the oxygen of the other.
    std::vector<int32_t> moved;
    for (int32_t k = 0; k < static_cast<int32_t>(c->xyz.size()); ++k)
      if (c != &kDimer || k < 3 || k >= 9) moved.push_back(k);
    std::vector<double> x0, x = c->xyz;
    for (int32_t k : moved) x0.push_back(c->xyz[k]);
    const std::vector<double> fd = qm_test_central_differences(
        [&](const double* sub) {
          for (size_t m = 0; m < moved.size(); ++m) x[moved[m]] = sub[m];
          return n2_sparse_n2_engine(*c, d, x.data(), q, false, "C", 1).energy;
        },
        x0.data(), static_cast<int>(x0.size()));
    for (size_t m = 0; m < moved.size(); ++m)
      EXPECT_NEAR(r.gradient[moved[m]], fd[m], 1e-6) << c->name << " " << moved[m];
  }
}

// With every pair in the union list there is no far field: the stored far
// blocks (direct 0) and the multipoles (direct 1) give the same numbers.
TEST(QmSparseN2, DirectZeroAndOneAgreeWithoutFarPairs) {
  QmData* d = shifted_set();
  CaseSparseN2Engine c = kDimer;
  QmCtrl q = controls_sparse_n2_engine(c);
  q.iterations[0] = 6;
  q.direct = 0;
  const ResultSparseN2Engine r0 = n2_sparse_n2_engine(c, d, c.xyz.data(), q, true);
  q.direct = 1;
  const ResultSparseN2Engine r1 = n2_sparse_n2_engine(c, d, c.xyz.data(), q, true);
  EXPECT_NE(r0.out.find("Nrru=       0\n"), std::string::npos) << r0.out;
  EXPECT_NEAR(r0.energy, r1.energy, 1e-10);
  for (size_t k = 0; k < r0.gradient.size(); ++k) EXPECT_NEAR(r0.gradient[k], r1.gradient[k], 1e-10) << k;
}

// The restart record: a second evaluation at the same geometry starts at the
// converged P and stops after one outer iteration; a record that cannot
// grow because other records follow it, or that belongs to another molecule,
// is never read and the evaluation starts by purification.
TEST(QmSparseN2, RestartRecord) {
  QmData* d = shifted_set();
  const CaseSparseN2Engine& c = kMonoxide;
  const QmCtrl q = controls_sparse_n2_engine(c);
  rec_open_store("", -64);
  const ResultSparseN2Engine first = n2_sparse_n2_engine(c, d, c.xyz.data(), q, true, "C");
  const ResultSparseN2Engine again = n2_sparse_n2_engine(c, d, c.xyz.data(), q, true, "C", 1);
  EXPECT_GT(first.iterations, 3);
  EXPECT_EQ(again.iterations, 1) << again.out;
  EXPECT_EQ(again.out.find("fmin="), std::string::npos) << again.out;
  EXPECT_NEAR(again.energy, first.energy, 1e-10);
  for (size_t k = 0; k < first.gradient.size(); ++k) EXPECT_NEAR(again.gradient[k], first.gradient[k], 1e-8);

  // Records written after "C", and a larger P (a CO pair: more blocks), as
  // in an optimisation whose results follow the restart record.
  const double energy = 1.0;
  rec_write("Energy", 0, &energy, 8);
  int32_t newest = 1;
  const int64_t size = rec_length("C", &newest);
  EXPECT_EQ(newest, 0);
  QmCtrl short_run = controls_sparse_n2_engine(kDimer);
  short_run.iterations[0] = 2;
  const ResultSparseN2Engine dimer = n2_sparse_n2_engine(kDimer, d, kDimer.xyz.data(), short_run, false, "C", 1);
  EXPECT_NE(dimer.out.find("does not belong to this molecule"), std::string::npos) << dimer.out;
  EXPECT_NE(dimer.out.find("cannot be replaced (other records follow it)"), std::string::npos) << dimer.out;
  EXPECT_EQ(rec_length("C", nullptr), size);
  const ResultSparseN2Engine after = n2_sparse_n2_engine(kDimer, d, kDimer.xyz.data(), short_run, false, "C", 1);
  EXPECT_NE(after.out.find("fmin="), std::string::npos) << after.out;
  EXPECT_NEAR(after.energy, dimer.energy, 1e-8);
  // A smaller P fits the space of the record and is read back.
  const ResultSparseN2Engine small = n2_sparse_n2_engine(c, d, c.xyz.data(), q, false, "C", 1);
  EXPECT_NE(small.out.find("fmin="), std::string::npos) << small.out;
  const ResultSparseN2Engine read = n2_sparse_n2_engine(c, d, c.xyz.data(), q, false, "C", 1);
  EXPECT_EQ(read.iterations, 1) << read.out;
  EXPECT_EQ(rec_length("C", nullptr), size);
}

// Without the level shift the water's levels all lie below zero: the
// density takes in electrons, and the run says so.
TEST(QmSparseN2, LeavingTheElectronCountIsReported) {
  QmData* d = qm_test_load("model3_shared.qmdata");
  QmCtrl q = controls_sparse_n2_engine(kWater);
  q.iterations[0] = 40;
  const ResultSparseN2Engine r = n2_sparse_n2_engine(kWater, d, kWater.xyz.data(), q, false);
  EXPECT_EQ(r.not_converged, 1);
  EXPECT_NE(r.out.find("warning: QM_N2 ended with 4.7"), std::string::npos) << r.out;
}

// A set-2 level equal to a set-1 level of the same atom stops before the
// iterations, naming the functions.
TEST(QmSparseN2, ZeroFoldingGapStops) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/model3_shared.qmdata");
  std::stringstream text;
  text << in.rdbuf();
  std::string set = text.str();
  const std::string f2a = "f2a 6 0  0.3200000";
  ASSERT_NE(set.find(f2a), std::string::npos);
  set.replace(set.find(f2a), f2a.size(), "f2a 6 0 -0.7000000");
  QmData* d = qm_test_parse(set);
  bool stopped = false;
  const QmCtrl q = controls_sparse_n2_engine(kMonoxide);
  const std::string out = qm_test_stop_message(
      [&] {
        double energy = 0.0;
        QmN2Outputs o;
        o.energy = &energy;
        QmN2Request r;
        r.xyz = kMonoxide.xyz.data();
        r.z = kMonoxide.z.data();
        r.controls = &q;
        r.n = 2;
        qm_evaluate_sparse_n2(o, r, d);
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("QM_N2: the folding gap f2a - fa is zero between set-1 function 1 and set-2 function 1"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane
