// The dense evaluator with model 0: energies against the spectrum of H,
// the hydrogen molecule by hand, the derivative check over every reference
// and one-electron family, orbitals carried between evaluations, the
// orbital-response Hessian against differences, bond indices, point values
// and the stops with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/tests/qm_test_data.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/reference_terms.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_evaluator() { mem_release(qm_test_parse("$qmdata\nm 0 0 0 0\nn 1 0 -1 1\n$end\n")); }
QmData* parse(const std::string& text) { return qm_test_parse(text); }

// A synthetic set as model 0.
QmData* load_evaluator(const char* name_evaluator) {
  QmData* d = qm_test_load(name_evaluator);
  qm_set_head_int(d, qm_head::kModel, 0);
  return d;
}

// A non-planar four-atom structure (bohr).
const double kXyzEvaluator[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};

struct CaseEvaluator {
  const char* file;
  int32_t z[4];
  int32_t e_mode, f_mode, u_mode;
};

// Every reference and one-electron family: e-, f- and u-modes 0-3.
const CaseEvaluator kCasesEvaluator[] = {
    {"third_set.qmdata", {1, 6, 8, 1}, 0, 0, 0}, {"third_set.qmdata", {1, 6, 8, 1}, 1, 1, 1},
    {"third_set.qmdata", {1, 6, 8, 1}, 2, 2, 2}, {"third_set.qmdata", {6, 1, 8, 1}, 1, 2, 1},
    {"three_centre.qmdata", {1, 6, 6, 1}, 3, 3, 3}, {"three_centre.qmdata", {6, 1, 1, 6}, 3, 3, 3},
    {"model1.qmdata", {26, 6, 8, 8}, 0, 0, 0}};

QmData* make_evaluator(const CaseEvaluator& c) {
  QmData* d = load_evaluator(c.file);
  qm_set_head_int(d, qm_head::kEMode, c.e_mode);
  qm_set_head_int(d, qm_head::kFMode, c.f_mode);
  qm_set_head_int(d, qm_head::kUMode, c.u_mode);
  return d;
}

std::string name_evaluator(const CaseEvaluator& c) {
  return std::string(c.file) + " e" + std::to_string(c.e_mode) + " f" + std::to_string(c.f_mode) + " u" +
         std::to_string(c.u_mode);
}

int32_t electrons(QmData* d, const int32_t* z, int32_t n) {
  int32_t ne = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ne, z, d, n);
  return ne;
}

int32_t functions_evaluator(QmData* d, const int32_t* z, int32_t n) {
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z, d, n);
  return n1 + n2;
}

QmEvalRequest request(const double* xyz, const int32_t* z, int32_t n, int32_t charge = 0, int32_t mult = 1,
                      int32_t closed = 1) {
  QmEvalRequest in;
  in.xyz = xyz;
  in.z = z;
  in.n = n;
  in.charge = charge;
  in.multiplicity = mult;
  in.closed = closed;
  return in;
}

// The eigenvalues of H over sets 1 and 2, ascending.
std::vector<double> spectrum_evaluator(QmData* d, const double* xyz, const int32_t* z, int32_t n) {
  const int32_t m = functions_evaluator(d, z, n);
  std::vector<double> H(int64_t{m} * (m + 1) / 2), V(int64_t{m} * m), e(m);
  qm_build_h(H.data(), xyz, z, d, n, 0);
  la_eigen_symmetric(H.data(), V.data(), e.data(), m);
  return e;
}

TEST(QmEvaluator, ModelZeroEnergyIsReferencePlusOccupiedLevels) {
  for (const CaseEvaluator& c : kCasesEvaluator) {
    SCOPED_TRACE(name_evaluator(c));
    QmData* d = make_evaluator(c);
    const int32_t ne = electrons(d, c.z, 4);
    ASSERT_EQ(ne % 2, 0);
    const std::vector<double> e = spectrum_evaluator(d, kXyzEvaluator, c.z, 4);
    double ref = 0.0;
    qm_eval_reference_energy(&ref, kXyzEvaluator, c.z, d, 4, 0);
    double sum = 0.0;
    for (int32_t i = 0; i < ne / 2; ++i) sum += e[i];
    const double E = qm_evaluate_dense(QmEvalOutputs{}, request(kXyzEvaluator, c.z, 4), d);
    EXPECT_NEAR(E, ref + 2.0 * sum, 1e-11 * std::max(1.0, std::fabs(E)));
    // The same closed-shell structure as an open shell (multiplicity 1) and a
    // cation doublet: alpha and beta levels add separately.
    const double Eo = qm_evaluate_dense(QmEvalOutputs{}, request(kXyzEvaluator, c.z, 4, 0, 1, 0), d);
    EXPECT_NEAR(Eo, E, 1e-11 * std::max(1.0, std::fabs(E)));
    const double Ec = qm_evaluate_dense(QmEvalOutputs{}, request(kXyzEvaluator, c.z, 4, 1, 2, 0), d);
    EXPECT_NEAR(Ec, E - e[ne / 2 - 1], 1e-11 * std::max(1.0, std::fabs(E)));
    mem_release(d);
  }
}

TEST(QmEvaluator, HydrogenMoleculeByHand) {
  QmData* d = parse(
      "$qmdata\nm 0 0 0 0\nn 1 0 -1 1\nea 1 -0.5\nfa 1 0 -0.45\nr0 1 3.0\nga 1 0 0 0 0 0 0.4\n"
      "eb 1 1 a 1.2 0 0 1.5\nfb 1 1 0 0 0 a -0.3 0.05 0 0.9\n$end\n");
  const int32_t z[2] = {1, 1};
  // Inside, within and beyond the switching zone of the pair function
  // (cut-off 6 bohr: switched between 4.5 and 6).
  for (double r : {1.4, 2.9, 5.1, 6.5}) {
    SCOPED_TRACE(r);
    const double xyz[6] = {0.0, 0.0, 0.0, 0.3 * r, -0.4 * r, std::sqrt(0.75) * r};
    double H[3];
    qm_build_h(H, xyz, z, d, 2, 0);
    EXPECT_DOUBLE_EQ(H[0], -0.45);
    EXPECT_DOUBLE_EQ(H[2], -0.45);
    double ref = 0.0;
    qm_eval_reference_energy(&ref, xyz, z, d, 2, 0);
    const double E = qm_evaluate_dense(QmEvalOutputs{}, request(xyz, z, 2), d);
    EXPECT_NEAR(E, ref + 2.0 * (-0.45 - std::fabs(H[1])), 1e-13);
    if (r > 6.0) {
      EXPECT_EQ(H[1], 0.0);
    } else if (r < 4.5) {
      EXPECT_NE(H[1], 0.0);
    }
  }
  mem_release(d);
}

// Parses "key=value" from the captured output of the check.
double value_after(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return 1e300;
  return std::stod(text.substr(at + std::string(key).size()));
}

TEST(QmEvaluator, DerivativeCheckOverEveryFamily) {
  for (const CaseEvaluator& c : kCasesEvaluator) {
    SCOPED_TRACE(name_evaluator(c));
    QmData* d = make_evaluator(c);
    testing::internal::CaptureStdout();
    qm_check_derivatives(c.z, kXyzEvaluator, nullptr, d, nullptr, 4, 0, 1, 1, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(value_after(out, "gmax="), 1e-6) << out;
    EXPECT_LT(value_after(out, "hmax="), 1e-5) << out;
    // Fifteen lines: twelve coordinates, then the field x, y, z.
    EXPECT_NE(out.find(" N="), std::string::npos);
    size_t lines = 0;
    for (size_t at = out.find("\n g"); at != std::string::npos; at = out.find("\n g", at + 1)) ++lines;
    EXPECT_EQ(lines, 15u);
    mem_release(d);
  }
}

TEST(QmEvaluator, OpenShellDerivativesAndOrbitals) {
  // A triplet and a doublet, unrestricted and restricted.
  const CaseEvaluator& c = kCasesEvaluator[1];
  QmData* d = make_evaluator(c);
  struct Spin {
    int32_t charge, mult, closed;
  };
  for (const Spin s : {Spin{0, 3, 0}, Spin{1, 2, 0}, Spin{1, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "mult " << s.mult << " closed " << s.closed);
    testing::internal::CaptureStdout();
    qm_check_derivatives(c.z, kXyzEvaluator, nullptr, d, nullptr, 4, s.charge, s.mult, s.closed, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(value_after(out, "gmax="), 1e-6) << out;
    EXPECT_LT(value_after(out, "hmax="), 1e-5) << out;
  }
  mem_release(d);
}

TEST(QmEvaluator, OrbitalsCarryOverAndRepeatTheEnergy) {
  QmData* d = make_evaluator(kCasesEvaluator[4]);
  const int32_t* z = kCasesEvaluator[4].z;
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, d, 4);
  for (int32_t closed : {1, 0}) {
    SCOPED_TRACE(closed);
    const int32_t spins = closed ? 1 : 2, mult = closed ? 1 : 3;
    std::vector<double> orb(spins * n1 * (n1 + 1), -7.0), start;
    QmEvalOutputs out;
    out.orbitals = orb.data();
    QmEvalRequest in = request(kXyzEvaluator, z, 4, 0, mult, closed);
    const double E = qm_evaluate_dense(out, in, d);
    // Every slot written: energies ascending behind the coefficients.
    const double* e = orb.data() + spins * n1 * n1;
    for (int32_t s = 0; s < spins; ++s)
      for (int32_t i = 1; i < n1; ++i) EXPECT_LE(e[s * n1 + i - 1], e[s * n1 + i]);
    for (double v : orb) EXPECT_NE(v, -7.0);
    // A restart from these orbitals, also in place, repeats the energy.
    start = orb;
    in.start = start.data();
    EXPECT_NEAR(qm_evaluate_dense(out, in, d), E, 1e-12);
    in.start = orb.data();
    EXPECT_NEAR(qm_evaluate_dense(out, in, d), E, 1e-12);
    // All-zero start orbitals count as none.
    std::vector<double> zero(orb.size(), 0.0);
    in.start = zero.data();
    EXPECT_EQ(qm_evaluate_dense(QmEvalOutputs{}, in, d), qm_evaluate_dense(QmEvalOutputs{}, request(kXyzEvaluator, z, 4, 0, mult, closed), d));
  }
  mem_release(d);
}

TEST(QmEvaluator, DensityBondIndicesAndPointValues) {
  const CaseEvaluator& c = kCasesEvaluator[0];
  QmData* d = make_evaluator(c);
  const int32_t n = functions_evaluator(d, c.z, 4);
  int32_t offsets[9], n1 = 0;
  qm_lay_out_basis(offsets, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, c.z, d, 4);
  const int64_t pn = int64_t{n} * (n + 1) / 2;
  std::vector<double> density(2 * pn), bonds(6, -1.0), values(3, 9.0);
  const double points[9] = {5.0, 0.0, 0.0, 0.0, -6.0, 1.0, 2.0, 3.0, 4.0};
  QmEvalOutputs out;
  out.density = density.data();
  out.bond_indices = bonds.data();
  out.point_values = values.data();
  QmEvalRequest in = request(kXyzEvaluator, c.z, 4, 0, 1, 0);
  in.points = points;
  in.point_count = 3;
  qm_evaluate_dense(out, in, d);
  // Alpha and beta densities hold six electrons each.
  for (int s = 0; s < 2; ++s) {
    double trace = 0.0;
    for (int32_t i = 0; i < n; ++i) trace += density[s * pn + int64_t{i} * (i + 1) / 2 + i];
    EXPECT_NEAR(trace, 6.0, 1e-12);
  }
  // Bond indices by hand from the alpha density (S = 0: D = 2 D_alpha).
  auto tri = [](int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; };
  for (int32_t i = 1; i < 4; ++i)
    for (int32_t j = 0; j < i; ++j) {
      double sum = 0.0;
      for (int32_t k = offsets[i]; k < offsets[i + 1]; ++k)
        for (int32_t l = offsets[j]; l < offsets[j + 1]; ++l) sum += 4.0 * std::pow(density[tri(k, l)], 2);
      EXPECT_NEAR(bonds[i * (i - 1) / 2 + j], sum, 1e-12);
    }
  // Points: minus the set-1 potential of the deformation density; a doubled
  // density difference doubles it, zero difference gives zero.
  std::vector<double> P(pn, 0.0), occ(n1), v(3, 0.0);
  qm_fill_reference_occupations(occ.data(), c.z, d, 4);
  for (int64_t i = 0; i < pn; ++i) P[i] = 2.0 * density[i];
  for (int32_t i = 0; i < n1; ++i) P[tri(i, i)] -= occ[i];
  qm_add_point_potential_set1(v.data(), P.data(), points, kXyzEvaluator, c.z, d, 3, 4);
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(values[p], -v[p], 1e-13);
  for (double& x : P) x *= 2.0;
  std::vector<double> w(3, 0.0);
  qm_add_point_potential_set1(w.data(), P.data(), points, kXyzEvaluator, c.z, d, 3, 4);
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(w[p], 2.0 * v[p], 1e-13);
  EXPECT_NE(v[0], 0.0);
  std::vector<double> zero(pn, 0.0), u(3, 0.0);
  qm_add_point_potential_set1(u.data(), zero.data(), points, kXyzEvaluator, c.z, d, 3, 4);
  qm_add_point_potential_set1(u.data(), zero.data(), points, kXyzEvaluator, c.z, d, 0, 4);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(u[p], 0.0);
  mem_release(d);
}

// The energy at the neutral atoms' reference occupations with every term.
double reference_value(QmData* d, const double* xyz, const int32_t* z, int32_t n) {
  const int32_t m = functions_evaluator(d, z, n);
  int32_t n1 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z, d, n);
  std::vector<double> H(int64_t{m} * (m + 1) / 2), occ(n1);
  qm_build_h(H.data(), xyz, z, d, n, 0);
  qm_fill_reference_occupations(occ.data(), z, d, n);
  double e = 0.0;
  qm_eval_reference_energy(&e, xyz, z, d, n, 0);
  for (int32_t i = 0; i < n1; ++i) e += occ[i] * H[int64_t{i} * (i + 1) / 2 + i];
  return e;
}

TEST(QmEvaluator, ReferenceIncrementsSumToTheWholeValue) {
  for (const CaseEvaluator& c : {kCasesEvaluator[1], kCasesEvaluator[4], kCasesEvaluator[5]}) {
    SCOPED_TRACE(name_evaluator(c));
    QmData* d = make_evaluator(c);
    qm_set_head_int(d, qm_head::kModel, 1);
    // Atoms 0, 1, 2 of the structure: each atom, each pair, the triple.
    auto increment = [&](std::vector<int> atoms) {
      std::vector<double> x;
      std::vector<int32_t> z;
      for (int a : atoms) {
        z.push_back(c.z[a]);
        for (int k = 0; k < 3; ++k) x.push_back(kXyzEvaluator[3 * a + k]);
      }
      const int32_t count = static_cast<int32_t>(atoms.size());
      QmEvalRequest in = request(x.data(), z.data(), count, 0, 1 + electrons(d, z.data(), count) % 2);
      in.mode = -5;
      return qm_evaluate_dense(QmEvalOutputs{}, in, d);
    };
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) sum += increment({a});
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < a; ++b) sum += increment({b, a});
    sum += increment({0, 1, 2});
    const int32_t z3[3] = {c.z[0], c.z[1], c.z[2]};
    const double whole = reference_value(d, kXyzEvaluator, z3, 3);
    EXPECT_NEAR(sum, whole, 1e-12 * std::max(1.0, std::fabs(whole)));
    // The three-atom increment is the three-centre part alone: zero without
    // the three-centre modes.
    qm_set_head_int(d, qm_head::kEMode, 0);
    qm_set_head_int(d, qm_head::kFMode, 0);
    qm_set_head_int(d, qm_head::kUMode, 0);
    EXPECT_EQ(increment({0, 1, 2}), 0.0);
    mem_release(d);
  }
}

TEST(QmEvaluator, FixedReferenceOccupationsGiveTheReferenceValue) {
  // Identity orbitals with the neutral atoms' occupations: the deformation
  // density is zero, so the two-electron terms add nothing.
  for (const CaseEvaluator& c : {kCasesEvaluator[0], kCasesEvaluator[4]}) {
    SCOPED_TRACE(name_evaluator(c));
    QmData* d = make_evaluator(c);
    qm_set_head_int(d, qm_head::kModel, 1);
    int32_t n1 = 0;
    qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, c.z, d, 4);
    std::vector<double> occ(n1);
    qm_fill_reference_occupations(occ.data(), c.z, d, 4);
    for (double& o : occ) o *= 0.5;
    QmEvalRequest in = request(kXyzEvaluator, c.z, 4);
    in.mode = -4;
    in.iterate = 0;
    in.occupations = occ.data();
    const std::vector<double> start(int64_t{n1} * n1, 0.3);  // mode -4 replaces it by the identity
    in.start = start.data();
    int32_t flag = 7;
    QmEvalOutputs out;
    out.not_converged = &flag;
    EXPECT_NEAR(qm_evaluate_dense(out, in, d), reference_value(d, kXyzEvaluator, c.z, 4), 1e-11);
    EXPECT_EQ(flag, 0);
    mem_release(d);
  }
}

TEST(QmEvaluator, ProjectionOntoSetOne) {
  ensure_pool_evaluator();
  // Orbitals of a random symmetric matrix over n = 7, k = 4 set-1 functions.
  const int32_t n = 7, k = 4, o = 2;
  std::vector<double> A(n * (n + 1) / 2), C(n * n), e(n), M(A.size()), I(A.size(), 0.0);
  for (size_t i = 0; i < A.size(); ++i) A[i] = std::sin(1.3 * i + 0.4), M[i] = std::cos(0.7 * i);
  for (int32_t i = 0; i < n; ++i) I[i * (i + 1) / 2 + i] = 1.0;
  la_eigen_symmetric(A.data(), C.data(), e.data(), n);
  // The identity projects to the identity (X has orthonormal columns).
  std::vector<double> out(k * (k + 1) / 2, 5.0);
  qm_project_to_set1(out.data(), I.data(), C.data(), o, k, n);
  for (int32_t r = 0; r < k; ++r)
    for (int32_t c = 0; c <= r; ++c) EXPECT_NEAR(out[r * (r + 1) / 2 + c], r == c ? 1.0 : 0.0, 1e-12);
  // Without set 2 (k = n) X is the identity: out = M.
  std::vector<double> full(A.size());
  qm_project_to_set1(full.data(), M.data(), C.data(), o, n, n);
  for (size_t i = 0; i < M.size(); ++i) EXPECT_NEAR(full[i], M[i], 1e-12);
}

TEST(QmEvaluator, OrbitalTable) {
  const int32_t offsets[3] = {0, 1, 5};
  const double C[10] = {0.5, 0.1, 0.2, 0.3, -0.4, 1.0, 0.0, 0.0, 0.0, 0.0};
  const double e[2] = {-0.75, 0.125};
  testing::internal::CaptureStdout();
  qm_print_orbital_table(C, e, offsets, 5, 2, 1, 0, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n          e: -0.75000  0.12500\n"
            "   i at l  m      1 o      2 v\n"
            "   1  1 0  0  0.50000  1.00000\n"
            "   2  2 0  0  0.10000  0.00000\n"
            "   3  2 1  0  0.20000  0.00000\n"
            "   4  2 1 +1  0.30000  0.00000\n"
            "   5  2 1 -1 -0.40000  0.00000\n");
}

std::string stop_message_evaluator(QmData* d, const QmEvalRequest& in, bool with_gradient = false) {
  std::vector<double> gradient(3 * in.n);
  QmEvalOutputs outputs;
  if (with_gradient) outputs.gradient = gradient.data();
  bool stopped = false;
  const std::string out = qm_test_stop_message([&] { qm_evaluate_dense(outputs, in, d); }, &stopped);
  EXPECT_TRUE(stopped);
  return out;
}

TEST(QmEvaluator, StopsWithAMessage) {
  QmData* d = make_evaluator(kCasesEvaluator[0]);
  const int32_t* z = kCasesEvaluator[0].z;
  EXPECT_EQ(stop_message_evaluator(d, request(kXyzEvaluator, z, 4, 0, 2)),
            "\n QM model: 12 electrons (charge 0) cannot have multiplicity 2\n");
  EXPECT_EQ(stop_message_evaluator(d, request(kXyzEvaluator, z, 4, 13, 2)),
            "\n QM model: -1 electrons (charge 13) are too few for multiplicity 2\n");
  EXPECT_EQ(stop_message_evaluator(d, request(kXyzEvaluator, z, 4, -40, 1)),
            "\n QM model: 26 electrons of one spin do not fit in 14 orbitals\n");
  double same[12];
  std::copy(kXyzEvaluator, kXyzEvaluator + 12, same);
  same[9] = same[3], same[10] = same[4], same[11] = same[5];
  EXPECT_EQ(stop_message_evaluator(d, request(same, z, 4)),
            "\n QM model: atoms 2 and 4 (atomic numbers 6 and 1) are at one position\n");
  qm_set_head_int(d, qm_head::kModel, 4);
  EXPECT_EQ(stop_message_evaluator(d, request(kXyzEvaluator, z, 4), true),
            "\n QM model 4 forms the energy only: gradients and Hessians (OPTIMIZE, HESSIAN, derivative levels "
            "above 0) need QM model 1, 2 or 3\n");
  qm_set_head_int(d, qm_head::kModel, 7);
  EXPECT_EQ(stop_message_evaluator(d, request(kXyzEvaluator, z, 4)),
            "\n QM model: model number 7? (the parameter set's model must be 0 to 4)\n");
  mem_release(d);
}

TEST(QmEvaluator, DegenerateFrontierLevelsStopTheHessianOnlyWhenCoupled) {
  ensure_pool_evaluator();
  // Three orbitals (the unit vectors), one occupied, levels -1, 0, 0 and
  // -1, -1, 0 (o = 2): the second has its occupied and virtual level equal.
  const double C[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double e[3] = {-1.0, 0.0, 0.0}, f[3] = {-1.0, -0.5, -0.5};
  // dH: couples orbitals 0-1 (first), 1-2 (second).
  const double dH[12] = {0, 0.3, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 0};
  double H[3] = {};
  qm_add_orbital_response_hessian(H, dH, C, e, 3, 1, 2);
  EXPECT_NEAR(H[0], -2.0 * 0.09 / 1.0, 1e-15);
  EXPECT_EQ(H[1], 0.0);
  EXPECT_EQ(H[2], 0.0);
  // o = 2 with levels -1, -0.5 | -0.5: the 1-2 pair is degenerate. Only the
  // first perturbation: it couples 0-1 (both occupied) and nothing else.
  double G[1] = {};
  qm_add_orbital_response_hessian(G, dH, C, f, 3, 2, 1);
  EXPECT_EQ(G[0], 0.0);
  // Both: the second couples the degenerate pair and stops the run.
  bool stopped = false;
  const std::string text =
      qm_test_stop_message([&] { qm_add_orbital_response_hessian(H, dH, C, f, 3, 2, 2); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(text,
            "\n QM model: occupied orbital 2 and virtual orbital 3 have one energy (-0.50000000 Eh) and couple: "
            "the Hessian of this structure is undefined\n");
  // For a fit the same reports the undefined Hessian instead of stopping.
  int32_t undefined = 0;
  stopped = false;
  const std::string quiet = qm_test_stop_message(
      [&] { qm_add_orbital_response_hessian(H, dH, C, f, 3, 2, 2, &undefined); }, &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(undefined, 1);
  EXPECT_EQ(quiet, "");
  // A single atom: its levels are degenerate but nothing moves them.
  QmData* d = load_evaluator("model1.qmdata");
  const int32_t z[1] = {6};
  const double xyz[3] = {0.0, 0.0, 0.0};
  std::vector<double> hessian(6, 1.0);
  QmEvalOutputs out;
  out.hessian = hessian.data();
  EXPECT_TRUE(std::isfinite(qm_evaluate_dense(out, request(xyz, z, 1), d)));
  for (double h : hessian) EXPECT_EQ(h, 0.0);
  mem_release(d);
}

}  // namespace
}  // namespace kelvane
