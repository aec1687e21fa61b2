// Theory "QM_N3" against the dense QM model 3 on a parameter set of the
// terms both carry (exchange on, no "f0", e-, f- and u-modes 0, no "ha", no
// "yb", no one-centre spin Coulomb "za"/"z10a"): from the dense orbitals the
// sparse iteration stays at the dense energy and dipole, closed, separate
// spins and in a field; its gradient equals central differences of its
// energy; the printed forms.
#include "qmmodel/sparse_scf_n3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

// Runs small molecules through the dense evaluation and the sparse iteration and compares energy,
// dipole and gradient. The dense run comes first, since its converged orbitals are the start of
// the sparse one, and the sparse orbitals in turn start the displaced runs behind the central
// differences. Both runners take the coordinates apart from the molecule, so one case serves for
// shifted geometries, and both share one set of controls. Printed text is captured along with the
// numbers and searched for the expected forms. The last test alters the parameter text in memory
// to provoke a stop.
struct Molecule3 {
  const char* name;
  std::vector<int32_t> z;
  std::vector<double> xyz;
  int32_t multiplicity, closed;
  double field_z = 0.0;  // a uniform field along z
};

// The third case repeats the first one's geometry, so the field is the one thing that differs
// between them.
const Molecule3 kCasesSparseScfN3[] = {
    {"water", {8, 1, 1}, {0.0, 0.0, 0.2, 1.4, 0.0, -0.9, -1.5, 0.1, -0.8}, 1, 1},
    {"CH2 triplet, separate spins", {6, 1, 1}, {0.0, 0.0, 0.0, 1.9, 0.0, -0.7, -1.8, 0.2, -0.8}, 3, 0},
    {"water in a field", {8, 1, 1}, {0.0, 0.0, 0.2, 1.4, 0.0, -0.9, -1.5, 0.1, -0.8}, 1, 1, 0.02},
};

struct ResultSparseScfN3 {
  double energy = 0.0, dipole[3] = {};
  std::vector<double> gradient, orbitals;
  int32_t iterations = 0;
  std::string out;
};

// The convergence threshold of 1e-9 lies below the 1e-8 to which energies and dipoles are
// compared, so that leftover iteration error does not decide a test.
QmCtrl controls_sparse_scf_n3() {
  QmCtrl c;
  qm_default_controls(&c);
  c.convergence[0] = 1e-9;
  c.iterations[0] = 200;
  c.print = 2;
  return c;
}

// One set of orbitals takes nbf * nbf + nbf doubles, and separate spins take two sets. With nbf =
// 6 that is 42 for a closed case and 84 otherwise. Both runners use this layout, which is what
// allows the orbitals of one to be handed to the other.
int64_t buffer_size(const Molecule3& m, QmData* d) {
  const int64_t nbf = qm_count_orbital_functions(m.z.data(), d, static_cast<int32_t>(m.z.size()));
  return (m.closed ? 1 : 2) * (nbf * nbf + nbf);
}

ResultSparseScfN3 dense_sparse_scf_n3(const Molecule3& m, QmData* d, const double* xyz) {
  ResultSparseScfN3 r;
  const QmCtrl c = controls_sparse_scf_n3();
  r.gradient.assign(m.xyz.size(), 0.0);
  r.orbitals.assign(buffer_size(m, d), 0.0);
  QmEvalOutputs out;
  // The outputs point into r, so its vectors must have their final size before this and must not
  // be resized until the call is done.
  out.gradient = r.gradient.data();
  out.dipole = r.dipole;
  out.orbitals = r.orbitals.data();
  const double field[3] = {0.0, 0.0, m.field_z};
  QmEvalRequest in;
  in.xyz = xyz;
  in.field = field;
  in.z = m.z.data();
  in.controls = &c;
  in.n = static_cast<int32_t>(m.z.size());
  in.multiplicity = m.multiplicity;
  in.closed = m.closed;
  in.iterate = 1;
  in.width = 0.25;
  r.energy = qm_evaluate_dense(out, in, d);
  return r;
}

// The start is copied into the result because the orbitals are both input and output of the
// iteration. Without the gradient flag a null pointer is passed and r.gradient stays at zero.
// Convergence is demanded at the default limit of 200; a caller with a smaller limit has to judge
// the result itself.
ResultSparseScfN3 sparse_sparse_scf_n3(const Molecule3& m, QmData* d, const double* xyz, const std::vector<double>& start, bool gradient,
              int32_t iterations = 200) {
  ResultSparseScfN3 r;
  QmCtrl c = controls_sparse_scf_n3();
  c.iterations[0] = iterations;
  r.gradient.assign(m.xyz.size(), 0.0);
  r.orbitals = start;
  const double field[3] = {0.0, 0.0, m.field_z};
  int32_t not_converged = 0;
  QmN3Outputs out;
  out.energy = &r.energy;
  out.gradient = gradient ? r.gradient.data() : nullptr;
  out.dipole = r.dipole;
  out.orbitals = r.orbitals.data();
  out.not_converged = &not_converged;
  QmN3Request in;
  in.xyz = xyz;
  in.field = field;
  in.z = m.z.data();
  in.controls = &c;
  in.n = static_cast<int32_t>(m.z.size());
  in.multiplicity = m.multiplicity;
  in.closed = m.closed;
  in.restart = 1;
  // Captures cannot be nested, so the text has to be fetched before another capture begins.
  testing::internal::CaptureStdout();
  r.iterations = qm_scf_sparse_n3(out, in, d);
  r.out = testing::internal::GetCapturedStdout();
  if (iterations >= 200) {
    EXPECT_EQ(not_converged, 0) << m.name << "\n" << r.out;
  }
  return r;
}

TEST(QmSparseN3, EqualsTheDenseModelAndItsGradientCentralDifferences) {
  QmData* d = qm_test_load("model3_shared.qmdata");
  ASSERT_NE(d, nullptr);
  for (const Molecule3& m : kCasesSparseScfN3) {
    const ResultSparseScfN3 ref = dense_sparse_scf_n3(m, d, m.xyz.data());
    const ResultSparseScfN3 s = sparse_sparse_scf_n3(m, d, m.xyz.data(), ref.orbitals, true);
    EXPECT_NEAR(s.energy, ref.energy, 1e-8) << m.name << "\n" << s.out;
    for (int32_t c = 0; c < 3; ++c) EXPECT_NEAR(s.dipole[c], ref.dipole[c], 1e-8) << m.name << " " << c;
    double scale = 0.0;
    for (double g : s.gradient) scale = std::max(scale, std::fabs(g));
    // Keeps the gradient comparisons below from passing on numbers that are all close to zero.
    EXPECT_GT(scale, 1e-2);
    // Each displaced energy is iterated anew, starting from the orbitals of the undisplaced
    // molecule, which lie close to the solution for a small shift.
    const std::vector<double> fd = qm_test_central_differences(
        [&](const double* x) { return sparse_sparse_scf_n3(m, d, x, s.orbitals, false).energy; }, m.xyz.data(),
        static_cast<int>(m.xyz.size()));
    for (size_t c = 0; c < fd.size(); ++c) {
      EXPECT_NEAR(s.gradient[c], fd[c], 1e-6) << m.name << " " << c;
      EXPECT_NEAR(s.gradient[c], ref.gradient[c], 1e-6) << m.name << " " << c;
    }
    // Printed forms: the frontier levels, the spin expectation value of
    // separate orbitals, the population table.
    EXPECT_NE(s.out.find(m.closed ? "\n e: " : "\n ea: "), std::string::npos) << s.out;
    // Checked in both directions: the line must appear with separate spins and must be absent for
    // a closed case.
    EXPECT_EQ(s.out.find(" Spin Squared = ") != std::string::npos, m.closed == 0) << s.out;
    EXPECT_NE(s.out.find("     atom :   charge"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("converged!\n"), std::string::npos) << s.out;
  }
}

// An iteration limit below 1 still evaluates the start once: one line, the
// energy set, no step.
TEST(QmSparseN3, IterationLimitBelowOneRunsOnePass) {
  QmData* d = qm_test_load("model3_shared.qmdata");
  const Molecule3& m = kCasesSparseScfN3[0];
  const ResultSparseScfN3 ref = dense_sparse_scf_n3(m, d, m.xyz.data());
  for (int32_t limit : {0, -1}) {
    const ResultSparseScfN3 s = sparse_sparse_scf_n3(m, d, m.xyz.data(), ref.orbitals, false, limit);
    EXPECT_EQ(s.iterations, 0) << limit;
    EXPECT_NEAR(s.energy, ref.energy, 1e-8) << limit;
    EXPECT_NE(s.out.find("it= 0: E="), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find(" x="), std::string::npos) << s.out;
  }
}

// A set-2 level equal to a set-1 level stops before the iteration.
TEST(QmSparseN3, ZeroFoldingGapStops) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/model3_shared.qmdata");
  std::stringstream text;
  text << in.rdbuf();
  std::string set = text.str();
  // Carbon's set-2 s level equal to its set-1 s level.
  const std::string fa = "fa  6 0 -0.7000000", f2a = "f2a 6 0  0.3200000";
  // The first search makes sure that the set-1 level still has the value written into the set-2
  // level below; otherwise the gap would not vanish. The second protects the replacement, which
  // would throw if the text were not found.
  ASSERT_NE(set.find(fa), std::string::npos);
  ASSERT_NE(set.find(f2a), std::string::npos);
  // The gap goes from 0.32 + 0.70 = 1.02 to 0. The new text is as long as the old one, so the
  // columns of the line stay in place.
  set.replace(set.find(f2a), f2a.size(), "f2a 6 0 -0.7000000");
  QmData* d = qm_test_parse(set);
  // Seven electrons are an odd number and need an even multiplicity, here 2, although the orbitals
  // are shared between the spins.
  const Molecule3 ch{"CH", {6, 1}, {0.0, 0.0, 0.0, 0.0, 0.0, 2.1}, 2, 1};
  bool stopped = false;
  const std::string out = qm_test_stop_message(
      [&] {
        QmCtrl c = controls_sparse_scf_n3();
        double energy = 0.0, dipole[3] = {};
        std::vector<double> orbitals(buffer_size(ch, d), 0.0);
        const double field[3] = {0.0, 0.0, 0.0};
        QmN3Outputs out;
        out.energy = &energy;
        out.dipole = dipole;
        out.orbitals = orbitals.data();
        QmN3Request in;
        in.xyz = ch.xyz.data();
        in.field = field;
        in.z = ch.z.data();
        in.controls = &c;
        in.n = 2;
        in.multiplicity = 2;
        in.closed = 1;
        qm_scf_sparse_n3(out, in, d);
      },
      &stopped);
  // Checked apart from the message, so that printing the text and then carrying on does not pass.
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("the folding gap f2a - fa is zero"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
