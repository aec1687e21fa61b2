// Redundant coordinate sets, model force constants, list editing, the
// coordinate printer, the model Hessian and the internal/Cartesian
// transformations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/model_hessian.h"
#include "geometry/optimize.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "molecule/icoord_kernels.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Thrown in place of ending the process, so that a fatal stop can be expected and caught by a
// test.
struct Stop {};
void throw_stop() { throw Stop{}; }

// The static initialiser calls mem_hook once per process, however many tests come here, while the
// stop hook is set on each call.
void ensure_pool() {
  static bool created = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)created;
  run_fatal_stop_hook = throw_stop;
}

constexpr double kAngstrom = 1.8897259885789233;  // bohr per angstrom

using List = std::vector<InternalCoordinate>;

// Builds a list with one of the two builders: a nonzero `one` selects the single-geometry builder,
// otherwise the other gets the same geometry twice. The result keeps its closing entry, so its
// size is one more than the number of coordinates.
List build(const std::vector<double>& x, const std::vector<int32_t>& z, int32_t one) {
  ensure_pool();
  const int32_t n = static_cast<int32_t>(z.size());
  List list(1024 * 3 * n + 1);
  const int32_t count = one ? icoord_build_redundant_set_for_geometry(list.data(), x.data(), z.data(), n, 1024 * 3 * n)
                            : icoord_build_redundant_set(list.data(), x.data(), x.data(), z.data(), n, 64 * 3 * n);
  list.resize(count + 1);
  EXPECT_EQ(list[count].type, 0);
  return list;
}

// Compares slot by slot, so a coordinate with its atoms listed in reverse counts as different; the
// expectations thus pin the order of the atoms too.
bool same(const InternalCoordinate& a, const InternalCoordinate& b) {
  return a.type == b.type && a.i == b.i && a.j == b.j && a.k == b.k && a.l == b.l;
}

TEST(RedundantSet, LinearMoleculesUseAxisReferencedLinearBends) {
  // O=C=O: two stretches and the pair of linear-bend components: 3N - 5.
  const List co2 = build({0, 0, -2.2, 0, 0, 0, 0, 0, 2.2}, {8, 6, 8}, 0);
  // Four coordinates, 3 * 3 - 5, and the closing entry.
  ASSERT_EQ(co2.size(), 5u);
  EXPECT_TRUE(same(co2[0], {1, 0, 1, -1, -1}));
  EXPECT_TRUE(same(co2[1], {1, 1, 2, -1, -1}));
  EXPECT_TRUE(same(co2[2], {4, 0, 0, 1, 2}));
  EXPECT_TRUE(same(co2[3], {5, 0, 0, 1, 2}));
  // H-C-C-H: three stretches and two axis-referenced pairs.
  const List c2h2 = build({0, 0, -3.3, 0, 0, -1.1, 0, 0, 1.1, 0, 0, 3.3}, {1, 6, 6, 1}, 0);
  // Three stretches, two pairs of linear-bend components and the closing entry make eight; the
  // seven coordinates equal 3 * 4 - 5.
  ASSERT_EQ(c2h2.size(), 8u);
  int32_t stretches = 0;
  // The bound c + 1 < size leaves out the closing entry.
  for (size_t c = 0; c + 1 < c2h2.size(); ++c) stretches += c2h2[c].type == 1;
  EXPECT_EQ(stretches, 3);
  EXPECT_TRUE(same(c2h2[3], {4, 0, 0, 1, 2}));
  EXPECT_TRUE(same(c2h2[5], {4, 0, 0, 2, 3}));
}

TEST(RedundantSet, BendToleranceOfTheTwoBuilders) {
  // Bends of 179.95 and 175 degrees at a carbon between two hydrogens.
  auto geometry = [](double degrees) {
    const double t = degrees * M_PI / 180.0;
    // The carbon sits at the origin with both hydrogens 2 bohr away, so only the angle differs
    // between the cases.
    return std::vector<double>{2.0, 0, 0, 0, 0, 0, 2.0 * std::cos(t), 2.0 * std::sin(t), 0};
  };
  auto bends = [](const List& l) {
    int32_t count = 0;
    for (size_t c = 0; c + 1 < l.size(); ++c) count += l[c].type == 2;
    return count;
  };
  EXPECT_EQ(bends(build(geometry(179.95), {1, 6, 1}, 0)), 0);
  EXPECT_EQ(bends(build(geometry(179.95), {1, 6, 1}, 1)), 0);
  // At 5 degrees from linear the first builder still keeps the bend and the single-geometry
  // builder drops it; at 0.05 degrees both drop it.
  EXPECT_EQ(bends(build(geometry(175.0), {1, 6, 1}, 0)), 1);
  EXPECT_EQ(bends(build(geometry(175.0), {1, 6, 1}, 1)), 0);
}

TEST(RedundantSet, BondThresholdsAndAtomicNumbersOutsideTheTables) {
  ensure_pool();
  // C-H bonds up to 1.33 angstrom, C-C up to 1.82; O-H...O hydrogen bonds up
  // to 0.6 R_H + 1.89 angstrom.
  EXPECT_NEAR(icoord_bond_threshold(6, 1, 1, 0.3) / kAngstrom, 1.33, 0.005);
  EXPECT_NEAR(icoord_bond_threshold(6, 6, 1, 0.3) / kAngstrom, 1.82, 0.005);
  // The hydrogen-bond limit is 0.21 + 1.89 = 2.10 angstrom, well beyond an ordinary O-H bond.
  EXPECT_NEAR(icoord_bond_threshold(1, 8, 0, 0.3) / kAngstrom, 0.21 + 1.89, 1e-3);
  // With the third argument 0 a pair without hydrogen gets the limit 0, which no distance can
  // meet.
  EXPECT_EQ(icoord_bond_threshold(6, 8, 0, 0.3), 0.0);
  // An atom of atomic number 0 bonds nothing (no 0/0); above 105 stops.
  EXPECT_EQ(icoord_bond_threshold(0, 0, 1, 0.3), 0.0);
  EXPECT_EQ(icoord_bond_threshold(0, 6, 1, 0.3), 0.0);
  testing::internal::CaptureStdout();
  // The stop hook throws, so the message printed before the stop can be checked afterwards.
  EXPECT_THROW(icoord_bond_threshold(106, 6, 1, 0.3), Stop);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("atomic number 106"), std::string::npos) << out;
}

TEST(RedundantSet, WaterPrintsAsInputText) {
  const List water = build({0, 0, 0.22, 0, 1.43, -0.89, 0, -1.43, -0.89}, {8, 1, 1}, 1);
  // Two O-H stretches, one bend and the closing entry; the two hydrogens are not bonded to each
  // other.
  ASSERT_EQ(water.size(), 4u);
  testing::internal::CaptureStdout();
  // The printed text counts atoms from 1 and shows an unused slot as 0, so the entry {1, 0, 1, -1,
  // -1} appears as 1,1,2,0,0.
  icoord_print_coordinate_input(water.data());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " coord=\n  1,1,2,0,0,\n  1,1,3,0,0,\n  2,2,1,3,0,\n");
}

TEST(ModelForceConstants, ReferenceLengthsAndFloor) {
  // Reference lengths in bohr, converted from angstrom. At these distances the distance factor is
  // 1 and the bare prefactor remains.
  const double rh = 0.75 / 0.529, rc = 1.53 / 0.529;
  EXPECT_NEAR(icoord_model_force_constant(1, 1, 0, 0, rh, 0, 0, 1), 0.355, 1e-14);
  // Doubling the distance divides the constant by 2^5.64, about 50, so 0.355 falls to about
  // 0.0071, still above the floor.
  EXPECT_NEAR(icoord_model_force_constant(1, 1, 0, 0, 2 * rh, 0, 0, 1), 0.355 / std::pow(2.0, 5.64), 1e-14);
  EXPECT_NEAR(icoord_model_force_constant(6, 6, 6, 0, rc, rc, 0, 2), 0.1, 1e-14);
  // At 40 bohr the power law has dropped to the order of 1e-9, so the floor of 0.001 is returned
  // exactly.
  EXPECT_EQ(icoord_model_force_constant(1, 1, 0, 0, 40.0, 0, 0, 1), 0.001);
  // The linear-bend components take a tenth of the floored stretch constant.
  const List l = {{4, 0, 0, 1, 2}, {0, -1, -1, -1, -1}};
  // Atom 2 is 40 bohr from atom 1 and 41 from atom 0, far enough for the floor to apply: a tenth
  // of 0.001 is 0.0001.
  const std::vector<double> x = {0, 0, 0, 0, 0, 1.0, 0, 0, 41.0};
  const int32_t z[3] = {1, 1, 1};
  double k = 0;
  icoord_model_force_constants(l.data(), x.data(), z, &k);
  EXPECT_NEAR(k, 0.0001, 1e-18);
}

// A positive type finds a coordinate or appends it and returns its position; a negative type
// removes one and returns the number left. The calls build on each other, so their order matters.
// The second closing entry in the list is the spare room for the one addition.
TEST(ListEditing, FindAddAndRemove) {
  List l = {{1, 5, 3, -1, -1}, {2, 3, 2, 1, -1}, {4, 4, 3, 2, 1}, {1, 0, 1, -1, -1},
            {3, 0, 1, 2, 3}, {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}};
  // Stretches, bends and torsions are also found with their atoms reversed: (3, 5) matches the
  // stored (5, 3).
  EXPECT_EQ(icoord_find_or_add(l.data(), 1, 3, 5, -1, -1), 0);
  EXPECT_EQ(icoord_find_or_add(l.data(), 2, 1, 2, 3, -1), 1);
  EXPECT_EQ(icoord_find_or_add(l.data(), 3, 3, 2, 1, 0), 4);
  // Type 0 marks the end of a list and names no coordinate, so the answer is -1.
  EXPECT_EQ(icoord_find_or_add(l.data(), 0, 1, 2, 3, 4), -1);
  EXPECT_EQ(icoord_find_or_add(l.data(), -1, 7, 8, -1, -1), 5);  // nothing to remove
  // Reversal does not count as a match for type 4, so the entry is appended at position 5 and the
  // closing entry moves to position 6.
  EXPECT_EQ(icoord_find_or_add(l.data(), 4, 1, 2, 3, 4), 5);     // not (4, 4, 3, 2, 1)
  EXPECT_EQ(l[6].type, 0);
  // Six coordinates become five: the later ones move up by one, which brings the type 4 entry to
  // position 1 and the closing entry back to position 5.
  EXPECT_EQ(icoord_find_or_add(l.data(), -2, 3, 2, 1, -1), 5);   // remove position 1
  EXPECT_EQ(l[1].type, 4);
  EXPECT_EQ(l[5].type, 0);
}

// A small non-planar structure: H2O2.
const std::vector<double> kPeroxide = {0, 1.37, 0.0, 0, -1.37, 0.0, 1.75, 1.6, 0.3, -1.2, -1.7, 1.4};
const std::vector<int32_t> kPeroxideZ = {8, 8, 1, 1};

// Displaces a known geometry and asks for its internal values back. Internal coordinates say
// nothing about position or orientation, so the Cartesian comparison follows a superposition.
TEST(BackTransformation, RecoversValuesAndGeometryUpToRigidMotion) {
  const List list = build(kPeroxide, kPeroxideZ, 1);
  const int32_t n = static_cast<int32_t>(list.size()) - 1, n3 = 12;
  std::vector<double> q0(n), w(n), q(n);
  icoord_evaluate(q0.data(), nullptr, nullptr, kPeroxide.data(), list.data());
  icoord_fill_by_type(list.data(), w.data(), 1.0, 0.5, 0.125);
  // A fixed seed makes the displacements, at most 0.08 per component, the same on each run.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-0.08, 0.08);
  std::vector<double> x = kPeroxide;
  for (double& v : x) v += u(rng);
  testing::internal::CaptureStdout();
  icoord_to_cartesian_geometry(x.data(), q0.data(), w.data(), list.data(), n3, n, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" iter   0: rmax = "), std::string::npos);
  icoord_evaluate(q.data(), nullptr, nullptr, x.data(), list.data());
  for (int32_t c = 0; c < n; ++c) EXPECT_NEAR(q[c], q0[c], 1e-10) << c;
  double value = 1.0;
  std::vector<double> ref = kPeroxide;
  // `value` receives the squared deviation left after the superposition, hence the square root in
  // the check below.
  rig_superpose_iterative(&value, nullptr, nullptr, x.data(), ref.data(), nullptr, 4, 1);
  EXPECT_LT(std::sqrt(value), 1e-8);
}

TEST(BackTransformation, TorsionResidualIsWrapped) {
  // Current torsion -179 degrees, target +179: the residual is -2 degrees.
  const double t = -179.0 * M_PI / 180.0;
  // Atoms 1 and 2 lie on the z axis, atom 0 points along x and atom 3 is turned by t, so t alone
  // sets the torsion.
  std::vector<double> x = {1.0, 0, 0, 0, 0, 0, 0, 0, 1.4, std::cos(t), std::sin(t), 1.4};
  const List list = {{3, 0, 1, 2, 3}, {0, -1, -1, -1, -1}};
  const double q0 = icoord_torsion_value(x.data(), x.data() + 3, x.data() + 6, x.data() + 9);
  ASSERT_NEAR(q0, 179.0 * M_PI / 180.0, 1e-12);  // minus the dihedral angle
  // The kernel value has the opposite sign to the dihedral angle, so the call starts at +179
  // degrees and aims at -179. The plain difference is 358 degrees in size, the wrapped one 2
  // degrees or 0.0349 radians.
  double target = -q0, w = 1.0;
  ensure_pool();
  testing::internal::CaptureStdout();
  icoord_to_cartesian_geometry(x.data(), &target, &w, list.data(), 12, 1, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  char expected[64];
  std::snprintf(expected, sizeof expected, "rmax = %12.10lf", 2.0 * M_PI / 180.0);
  // Position 0 shows that the first thing printed is iteration 0, whose rmax is the residual
  // before a step was taken.
  EXPECT_EQ(out.find(" iter   0: "), 0u) << out;
  EXPECT_NE(out.find(expected), std::string::npos) << out;
}

TEST(RigidMotions, CountsAndTranslations) {
  ensure_pool();
  // Room for the largest case: six vectors of 12 components.
  double R[6 * 12];
  const double line[9] = {0, 0, -1, 0, 0, 0.2, 0, 0, 1.5};
  // Turning a linear molecule about its own axis moves no atom, so five motions remain; a single
  // atom has only the three translations.
  EXPECT_EQ(opt_rigid_motion_vectors(R, line, 9), 5);
  const double one[3] = {0.3, 0.1, 0.2};
  EXPECT_EQ(opt_rigid_motion_vectors(R, one, 3), 3);
  const double two[6] = {0, 0, 0, 0, 0, 1};
  EXPECT_EQ(opt_rigid_motion_vectors(R, two, 6), 5);
  // The first vector is the x translation normalised over both atoms, so each x component is
  // 1/sqrt(2) and the y and z components are 0.
  EXPECT_DOUBLE_EQ(R[0], 1.0 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(R[3], 1.0 / std::sqrt(2.0));
  EXPECT_EQ(R[1], 0.0);
  EXPECT_EQ(opt_rigid_motion_vectors(R, kPeroxide.data(), 12), 6);
}

TEST(ConstrainedBasis, DependentConstraintsAreReported) {
  const List list = build(kPeroxide, kPeroxideZ, 1);
  const int32_t n = static_cast<int32_t>(list.size()) - 1, n3 = 12;
  // C holds one row of n coefficients per constraint, so C[0] and C[n] address the same coordinate
  // in rows 0 and 1.
  std::vector<double> q(n), B(12 * n), w(n, 1.0), C(2 * n, 0.0), rows(n3 * n3);
  icoord_evaluate(q.data(), B.data(), nullptr, kPeroxide.data(), list.data());
  int32_t m = 0;
  EXPECT_EQ(icoord_constrained_step_basis(rows.data(), B.data(), w.data(), nullptr, list.data(), &m, n3, n, 0), 0);
  // Twelve Cartesian components less three translations and three rotations leave six internal
  // directions.
  EXPECT_EQ(m, 6);
  C[0] = 1.0;
  C[n] = 1.0;  // the same coordinate twice
  testing::internal::CaptureStdout();
  // Two identical rows cannot be made independent, so the return value is 1 and the reason is
  // printed.
  EXPECT_EQ(icoord_constrained_step_basis(rows.data(), B.data(), w.data(), C.data(), list.data(), &m, n3, n, 2), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\n Constraints are not independent!\ns:"), std::string::npos) << out;
}

// Passes the same values, B and curvature for both geometries and a zero vector `v`, which reduces
// the transport to a product of matrices that the test rebuilds by plain loops.
TEST(HessianTransport, CoincidingGeometriesGiveProjectedHessian) {
  const List list = build(kPeroxide, kPeroxideZ, 1);
  const int32_t n = static_cast<int32_t>(list.size()) - 1, n3 = 12;
  std::vector<double> q(n), B(12 * n), H(78 * n), w(n);
  icoord_evaluate(q.data(), B.data(), H.data(), kPeroxide.data(), list.data());
  icoord_fill_by_type(list.data(), w.data(), 1.0, 0.5, 0.125);
  std::vector<double> rows(n3 * n3), P(78, 0.0), X(78), O(78), v(n3, 0.0);
  int32_t m = 0;
  icoord_constrained_step_basis(rows.data(), B.data(), w.data(), nullptr, list.data(), &m, n3, n, 0);
  // P is the projector onto the m basis rows, stored as a packed lower triangle of 12 * 13 / 2 =
  // 78 values.
  for (int32_t r = 0; r < n3; ++r)
    for (int32_t c = 0; c <= r; ++c)
      for (int32_t k = 0; k < m; ++k) P[r * (r + 1) / 2 + c] += rows[k * n3 + r] * rows[k * n3 + c];
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (double& x : X) x = u(rng);
  icoord_transport_cartesian_hessian(O.data(), X.data(), v.data(), P.data(), q.data(), B.data(), H.data(),
                                     q.data(), B.data(), H.data(), w.data(), list.data(), n3, n);
  // Y X Y^T with Y = B^T W B P, dense.
  auto packed = [](const std::vector<double>& A, int r, int c) {
    // Element (r, c) with r >= c sits at r(r + 1)/2 + c, so (2, 1) is value 4; the other half is
    // read by swapping the indices.
    return r >= c ? A[r * (r + 1) / 2 + c] : A[c * (c + 1) / 2 + r];
  };
  std::vector<double> G(n3 * n3, 0.0), Y(n3 * n3, 0.0), YX(n3 * n3, 0.0);
  icoord_cartesian_metric(G.data(), B.data(), B.data(), w.data(), list.data(), n3, n, 1);
  // Y is the product of the metric G and P. It is not symmetric, so it is kept as a full matrix.
  for (int r = 0; r < n3; ++r)
    for (int c = 0; c < n3; ++c)
      for (int k = 0; k < n3; ++k) Y[r * n3 + c] += G[r * n3 + k] * packed(P, k, c);
  for (int r = 0; r < n3; ++r)
    for (int c = 0; c < n3; ++c)
      for (int k = 0; k < n3; ++k) YX[r * n3 + c] += Y[r * n3 + k] * packed(X, k, c);
  for (int r = 0; r < n3; ++r)
    for (int c = 0; c <= r; ++c) {
      double e = 0;
      // Summing over the second index of both factors multiplies by the transpose of Y.
      for (int k = 0; k < n3; ++k) e += YX[r * n3 + k] * Y[c * n3 + k];
      EXPECT_NEAR(O[r * (r + 1) / 2 + c], e, 1e-10) << r << " " << c;
    }
}

TEST(HessianUpdate, PairWithoutCurvatureIsSkipped) {
  const List list = build(kPeroxide, kPeroxideZ, 1);
  const int32_t n = static_cast<int32_t>(list.size()) - 1, n3 = 12;
  std::vector<double> w(n, 1.0), H(78, 0.0), x(2 * n3), g(2 * n3, 0.0);
  for (int r = 0; r < n3; ++r) H[r * (r + 1) / 2 + r] = 0.5;
  // The history holds two geometries in a row, equal at first; only the z component of atom 0 then
  // differs, by 0.05.
  for (int i = 0; i < n3; ++i) x[i] = x[n3 + i] = kPeroxide[i];
  x[n3 + 2] += 0.05;
  // This gives dG.dX = -0.01 * 0.05 = -0.0005, a negative curvature that the update must refuse,
  // leaving H unchanged to the last bit.
  g[n3 + 2] = -0.01;  // the gradient falls along the step: dG.dX < 0
  const std::vector<double> before = H;
  testing::internal::CaptureStdout();
  opt_update_hessian_history(H.data(), x.data(), g.data(), w.data(), list.data(), n3, n, 2, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Hessian update: |dG| = "), std::string::npos) << out;
  EXPECT_NE(out.find(" Hessian update skipped: dG.dX = "), std::string::npos) << out;
  EXPECT_EQ(H, before);
  // The opposite sign gives +0.0005 and a curvature of 0.01 / 0.05 = 0.2 along the step. This
  // differs from the 0.5 in H, so the accepted update has to change the matrix.
  g[n3 + 2] = 0.01;
  testing::internal::CaptureStdout();
  opt_update_hessian_history(H.data(), x.data(), g.data(), w.data(), list.data(), n3, n, 2, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("skipped"), std::string::npos);
  EXPECT_NE(H, before);
}

// ------------------------------------------------------------- model Hessian

double packed_at(const std::vector<double>& H, int r, int c) {
  return r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
}

TEST(ModelHessian, HydrogenMolecule) {
  ensure_pool();
  const double x[6] = {0, 0, 0, 1.4, 0, 0};
  const int32_t z[2] = {1, 1};
  // Filled with ones so that the zero checks below also prove that the builder sets elements it
  // has no term for.
  std::vector<double> H(21, 1.0);
  opt_build_model_hessian(H.data(), x, z, 2);
  const double F = 0.296421 * 0.296421 * std::exp(2.019009 * 0.1);
  EXPECT_NEAR(F, 0.10752325, 1e-8);
  // The element is F times the squared distance: 0.10752325 * 1.4^2 = 0.21074557. The cross
  // element between the atoms has the opposite sign, so a common shift costs no energy.
  EXPECT_NEAR(packed_at(H, 0, 0), 0.21074557, 1e-8);
  EXPECT_NEAR(packed_at(H, 3, 3), 0.21074557, 1e-8);
  EXPECT_NEAR(packed_at(H, 3, 0), -0.21074557, 1e-8);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c <= r; ++c)
      if (r % 3 != 0 || c % 3 != 0) {
        EXPECT_EQ(packed_at(H, r, c), 0.0) << r << c;
      }
  std::vector<double> V(36), e(6);
  la_eigen_symmetric(H.data(), V.data(), e.data(), 6);
  // Eigenvalues come in ascending order. The last belongs to the stretch, where the two atoms move
  // against each other, and equals 2 * 0.21074557.
  EXPECT_NEAR(e[5], 0.42149114, 1e-8);
}

TEST(ModelHessian, TranslationsAreNullVectorsAndFarAtomsDecouple) {
  ensure_pool();
  // A bent, twisted chain of mixed elements (all four term kinds present).
  const std::vector<double> x = {0, 0, 0, 2.6, 0.2, 0, 3.4, 2.4, 0.3, 5.9, 2.9, 1.5, -0.8, -1.6, 0.7, 1.1, 1.3, -1.5};
  const std::vector<int32_t> z = {6, 6, 8, 1, 1, 7};
  const int n3 = 18;
  std::vector<double> H((n3 * (n3 + 1)) / 2);
  opt_build_model_hessian(H.data(), x.data(), z.data(), 6);
  double scale = 0;
  // The largest element sets the scale, so the tolerance on the sums is relative to the size of
  // the matrix.
  for (double v : H) scale = std::max(scale, std::fabs(v));
  EXPECT_GT(scale, 0.01);
  for (int t = 0; t < 3; ++t)
    for (int r = 0; r < n3; ++r) {
      double sum = 0;
      // Adding the columns of all atoms along axis t applies H to a uniform shift, which must give
      // no force in any row.
      for (int a = 0; a < 6; ++a) sum += packed_at(H, r, 3 * a + t);
      EXPECT_NEAR(sum, 0.0, 1e-13 * scale) << t << " " << r;
    }
  // Beyond (r0_A + r0_B)/2 + 8 bohr nothing couples; one atom alone is zero.
  const double far[6] = {0, 0, 0, 0, 0, 10.0};
  const int32_t hh[2] = {1, 1};
  // The ones must be overwritten even though no pair contributes.
  std::vector<double> Z(21, 1.0);
  opt_build_model_hessian(Z.data(), far, hh, 2);
  for (double v : Z) EXPECT_EQ(v, 0.0);
  // Atomic numbers outside the table take the rows of the rule.
  EXPECT_EQ(opt_model_hessian_row(0), opt_model_hessian_row(1));
  // 103 shares the row of 71 and 118 that of 54, in both cases the element one period above.
  EXPECT_EQ(opt_model_hessian_row(103), opt_model_hessian_row(71));
  EXPECT_EQ(opt_model_hessian_row(118), opt_model_hessian_row(54));
}

TEST(ConstraintSolvers, SolutionsSatisfyTheirSystems) {
  ensure_pool();
  // Three constraints of H2O2: one stretch, one bend, the torsion.
  const List list = {{1, 0, 2, -1, -1}, {2, 2, 0, 1, -1}, {3, 2, 0, 1, 3}, {0, -1, -1, -1, -1}};
  const int32_t n = 3, n3 = 12;
  std::vector<double> q(n), B(12 * n), H(78 * n);
  icoord_evaluate(q.data(), B.data(), H.data(), kPeroxide.data(), list.data());
  // Multiplies y by the transpose of B3 and then by B2, going through a Cartesian vector; the last
  // argument 1 selects the transposed product. This checks the solvers without forming their
  // matrix.
  auto mmt = [&](const double* B2, const double* B3, const std::vector<double>& y) {
    std::vector<double> z(n3, 0.0), out(n, 0.0);
    icoord_bmatrix_product(B3, z.data(), const_cast<double*>(y.data()), list.data(), 1);
    icoord_bmatrix_product(B2, z.data(), out.data(), list.data(), 0);
    return out;
  };
  const std::vector<double> r = {0.3, -0.2, 0.1};
  std::vector<double> y(n);
  EXPECT_EQ(icoord_solve_constraint_normal(y.data(), r.data(), nullptr, B.data(), list.data(), n3, n, 50, 1e-12), 0);
  std::vector<double> back = mmt(B.data(), B.data(), y);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], r[i], 1e-11);
  testing::internal::CaptureStdout();
  // With the same B on both sides the chord solver faces the system of the normal solver, so the
  // same check applies.
  EXPECT_EQ(icoord_solve_constraint_chord(y.data(), r.data(), B.data(), B.data(), list.data(), n3, n, 50, 1e-12), 0);
  // A result of 0 from rfind with position 0 means that the output begins with this text. The
  // first residual is 0.3, the largest entry of r, although y still holds the previous solution on
  // entry.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("it=  0 g=0.3000000000\n", 0), 0u);
  back = mmt(B.data(), B.data(), y);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], r[i], 1e-11);
  // An iteration limit of 0 runs one iteration and reports no convergence.
  testing::internal::CaptureStdout();
  EXPECT_EQ(icoord_solve_constraint_chord(y.data(), r.data(), B.data(), B.data(), list.data(), n3, n, 0, 1e-12), 1);
  testing::internal::GetCapturedStdout();
  // The bordered system: x + sum mu_k H_k x + B^T l = a, B x = b.
  std::vector<double> a(n3), b = {0.01, -0.02, 0.015}, mu = {0.05, -0.02, 0.01}, x(n3), l(n);
  for (int i = 0; i < n3; ++i) a[i] = 0.01 * (i % 5) - 0.02;
  testing::internal::CaptureStdout();
  EXPECT_EQ(icoord_solve_constraint_kkt(x.data(), l.data(), a.data(), b.data(), mu.data(), B.data(), H.data(),
                                        list.data(), n3, n, 200, 1e-11), 0);
  testing::internal::GetCapturedStdout();
  // `rx` starts as x and collects the other terms of the first equation in turn; `blocks` must
  // hold the products H_k x before the weighted sum over mu can use them.
  std::vector<double> blocks(12 * n, 0.0), rx = x, rb(n, 0.0);
  icoord_curvature_product(H.data(), x.data(), blocks.data(), list.data());
  icoord_bmatrix_product(blocks.data(), rx.data(), mu.data(), list.data(), 1);
  icoord_bmatrix_product(B.data(), rx.data(), l.data(), list.data(), 1);
  // The second equation is checked separately: B x must reproduce b.
  icoord_bmatrix_product(B.data(), x.data(), rb.data(), list.data(), 0);
  for (int i = 0; i < n3; ++i) EXPECT_NEAR(rx[i], a[i], 1e-9) << i;
  for (int i = 0; i < n; ++i) EXPECT_NEAR(rb[i], b[i], 1e-9) << i;
}

TEST(MetricSolve, LargeStructuresSolveTheSameSystem) {
  // 40 atoms (the factorised path): G x = b with G = B^T W B + V^T V.
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  std::vector<double> x;
  std::vector<int32_t> z;
  for (int a = 0; a < 40; ++a) {
    // Places the atoms on a 4 by 5 by 2 grid with 2.8 bohr spacing, each moved by up to 0.3. Atom
    // 27 gets the grid position (3, 1, 1).
    x.push_back(2.8 * (a % 4) + u(rng));
    x.push_back(2.8 * (a / 4 % 5) + u(rng));
    x.push_back(2.8 * (a / 20) + u(rng));
    z.push_back(6);
  }
  const List list = build(x, z, 1);
  const int32_t n = static_cast<int32_t>(list.size()) - 1, n3 = 120;
  std::vector<double> q(n), B(12 * n), w(n), b(n3), y(n3);
  icoord_evaluate(q.data(), B.data(), nullptr, x.data(), list.data());
  icoord_fill_by_type(list.data(), w.data(), 1.0, 0.5, 0.125);
  for (int i = 0; i < n3; ++i) b[i] = std::sin(0.7 * i);
  icoord_solve_metric(y.data(), b.data(), x.data(), B.data(), w.data(), list.data(), n3, n);
  std::vector<double> t(n), Gy(n3, 0.0), V(6 * n3);
  // Applies G to the solution in factors, first B, then the weights, then the transpose of B, so
  // the check does not depend on an assembled matrix.
  icoord_bmatrix_times(t.data(), B.data(), y.data(), list.data(), n);
  for (int c = 0; c < n; ++c) t[c] *= w[c];
  icoord_bmatrix_transpose_add(Gy.data(), B.data(), t.data(), list.data());
  int32_t m = 0;
  icoord_rigid_motion_basis(V.data(), x.data(), &m, n3);
  // Adds the V^T V part. Rigid motions change no internal coordinate, so B^T W B alone would be
  // singular along them.
  for (int k = 0; k < m; ++k) {
    double d = 0;
    for (int i = 0; i < n3; ++i) d += V[k * n3 + i] * y[i];
    for (int i = 0; i < n3; ++i) Gy[i] += d * V[k * n3 + i];
  }
  for (int i = 0; i < n3; ++i) EXPECT_NEAR(Gy[i], b[i], 1e-9) << i;
}

TEST(PairModel, NodeSharesAddUpToTheSerialResult) {
  // Nine atoms: blocks of 8 and 1, visits (0,0), (0,1), (1,1); with two
  // nodes node 0 takes visits 0 and 2, node 1 visit 1.
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  std::vector<double> x(27);
  for (double& v : x) v = u(rng);
  double e1 = 0, e2[2] = {0, 0};
  // Each share gets its own gradient array, so the two can be added up and the contribution of
  // node 1 examined separately.
  std::vector<double> g1(27, 0.0), g2a(27, 0.0), g2b(27, 0.0);
  opt_pair_6_12_node_share(&e1, g1.data(), x.data(), 9, 0, 1);
  opt_pair_6_12_node_share(&e2[0], g2a.data(), x.data(), 9, 0, 2);
  opt_pair_6_12_node_share(&e2[1], g2b.data(), x.data(), 9, 1, 2);
  EXPECT_NEAR(e2[0] + e2[1], e1, 1e-12 * std::fabs(e1));
  for (int i = 0; i < 27; ++i) EXPECT_NEAR(g2a[i] + g2b[i], g1[i], 1e-12 * (1 + std::fabs(g1[i])));
  // Node 1 has only the pairs of atom 9 with the first eight.
  for (int i = 0; i < 24; i += 3) EXPECT_NE(g2b[i], 0.0);
  double e8 = 0;
  std::vector<double> g8(24, 0.0);
  opt_pair_6_12_within_block(&e8, g8.data(), x.data(), 8);
  // The other visit of node 0 is the ninth atom alone, which has no pair, so its energy equals
  // that of the eight-atom block exactly and not just within rounding.
  EXPECT_EQ(e2[0], e8);
}

}  // namespace
}  // namespace kelvane
