// Values and derivatives of the single-coordinate kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/internal.h"
#include "geometry/tests/block_layout.h"
#include "molecule/icoord_kernels.h"

namespace kelvane {
namespace {

using test::atom_of;
using test::curvature;

constexpr double kPi = 3.14159265358979323846;

// Full evaluation of one coordinate of any type on a geometry of the atoms
// it names, through the list evaluator (the block layout of the lists).
struct Evaluated {
  double value;
  double b[12];
  double c[78];
};

Evaluated evaluate_one(const InternalCoordinate& e, const std::vector<double>& x) {
  InternalCoordinate list[2] = {e, {0, -1, -1, -1, -1}};
  Evaluated r;
  icoord_evaluate(&r.value, r.b, r.c, x.data(), list);
  return r;
}

// Compares the first and second derivatives of coordinate e at geometry x
// with central differences of its value and of its first derivatives.  The
// derivatives with respect to an atom are the sums over the slots it fills.
void check_derivatives(const InternalCoordinate& e, std::vector<double> x, double h, double tol) {
  int slots = icoord_slot_count(e.type);
  int natoms = static_cast<int>(x.size() / 3);
  Evaluated at = evaluate_one(e, x);
  // Analytic gradient and Hessian over all atoms.
  std::vector<double> g(3 * natoms, 0.0), H(9 * natoms * natoms, 0.0);
  for (int s = 0; s < slots; ++s)
    for (int a = 0; a < 3; ++a) g[3 * atom_of(e, s) + a] += at.b[3 * s + a];
  for (int s = 0; s < slots; ++s)
    for (int t = 0; t < slots; ++t)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          H[(3 * atom_of(e, s) + a) * 3 * natoms + 3 * atom_of(e, t) + b] += curvature(at.c, s, a, t, b);
  for (int r = 0; r < 3 * natoms; ++r) {
    double x0 = x[r];
    x[r] = x0 + h;
    Evaluated p = evaluate_one(e, x);
    x[r] = x0 - h;
    Evaluated m = evaluate_one(e, x);
    x[r] = x0;
    double num = (p.value - m.value) / (2 * h);
    EXPECT_NEAR(g[r], num, tol * (1 + std::fabs(num))) << "type " << e.type << " coordinate " << r;
    std::vector<double> gp(3 * natoms, 0.0), gm(3 * natoms, 0.0);
    for (int s = 0; s < slots; ++s)
      for (int a = 0; a < 3; ++a) {
        gp[3 * atom_of(e, s) + a] += p.b[3 * s + a];
        gm[3 * atom_of(e, s) + a] += m.b[3 * s + a];
      }
    for (int c = 0; c < 3 * natoms; ++c) {
      double hn = (gp[c] - gm[c]) / (2 * h);
      double ha = H[r * 3 * natoms + c];
      EXPECT_NEAR(ha, hn, tol * (1 + std::fabs(hn))) << "type " << e.type << " pair " << r << "," << c;
    }
  }
}

std::vector<double> random_points(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  std::vector<double> x(3 * n);
  for (double& v : x) v = d(rng);
  return x;
}

TEST(IcoordKernels, DerivativesMatchFiniteDifferencesOnRandomGeometries) {
  std::mt19937 rng(7);
  const InternalCoordinate types[] = {
      {1, 0, 1, -1, -1}, {2, 0, 1, 2, -1}, {3, 0, 1, 2, 3}, {4, 0, 1, 2, 3}, {5, 0, 1, 2, 3}};
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<double> x = random_points(rng, 4);
    for (const InternalCoordinate& e : types) check_derivatives(e, x, 1e-5, 2e-6);
  }
}

// A chain j-k-l bent from straight by `angle` out of the line, reference atom
// i off the axis.
std::vector<double> near_linear_chain(double angle, double tilt) {
  return {0.3, 1.1, -0.4,                                            // i
          -1.9, 0.05, 0.12,                                         // j
          0.1, -0.02, 0.03,                                         // k
          0.1 + 2.1 * std::cos(angle), -0.02 + 2.1 * std::sin(angle) * std::cos(tilt),
          0.03 + 2.1 * std::sin(angle) * std::sin(tilt)};           // l
}

TEST(IcoordKernels, NearLinearBendsAndLinearBendComponents) {
  for (double dev : {1e-1, 1e-2, 1.7e-3}) {
    std::vector<double> x = near_linear_chain(dev, 0.7);
    // Bend j-k-l of about 180 - dev (radians) and both linear-bend components.
    check_derivatives({2, 1, 2, 3, -1}, x, dev * 1e-3, 1e-5);
    check_derivatives({4, 0, 1, 2, 3}, x, 1e-5, 2e-6);
    check_derivatives({5, 0, 1, 2, 3}, x, 1e-5, 2e-6);
    // Reference taken from the axes (i == j): atom 1 stands in for both.
    check_derivatives({4, 1, 1, 2, 3}, x, 1e-5, 2e-6);
    check_derivatives({5, 1, 1, 2, 3}, x, 1e-5, 2e-6);
  }
}

TEST(IcoordKernels, StretchAlongX) {
  double A[3] = {1, 0, 0}, B[3] = {0, 0, 0}, dA[3], dB[3], AA[6], BA[9], BB[6];
  EXPECT_DOUBLE_EQ(icoord_stretch_kernel(A, B, dA, dB, AA, BA, BB), 1.0);
  EXPECT_EQ(dA[0], 1.0);
  EXPECT_EQ(dA[1], 0.0);
  EXPECT_EQ(dB[0], -1.0);
  const double diag[6] = {0, 0, 1, 0, 0, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(AA[k], diag[k]);
    EXPECT_EQ(BB[k], diag[k]);
  }
  EXPECT_EQ(BA[4], -1.0);
  EXPECT_EQ(BA[8], -1.0);
  EXPECT_EQ(BA[0], 0.0);
  EXPECT_EQ(icoord_stretch_value(A, B), 1.0);
}

TEST(IcoordKernels, BendValuesAndRightAngleGradient) {
  double B[3] = {0.2, -0.1, 0.3};
  double A[3] = {B[0] + 2.0, B[1], B[2]}, C[3] = {B[0], B[1] + 1.5, B[2]};
  double dA[3], dB[3], dC[3];
  double v = icoord_bend_gradient(A, B, C, dA, dB, dC);
  EXPECT_NEAR(v, kPi / 2, 1e-15);
  // Length 1/t, perpendicular to A - B, in the plane, pointing away from C.
  EXPECT_NEAR(dA[0], 0.0, 1e-16);
  EXPECT_NEAR(dA[1], -0.5, 1e-15);
  EXPECT_NEAR(dA[2], 0.0, 1e-16);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(dA[a] + dB[a] + dC[a], 0.0, 1e-15);
  // Straight gives pi, coinciding arms give 0.
  double S[3] = {B[0] - 1.0, B[1], B[2]}, P[3] = {B[0] + 3.0, B[1], B[2]};
  EXPECT_DOUBLE_EQ(icoord_bend_value(A, B, S), kPi);
  EXPECT_DOUBLE_EQ(icoord_bend_value(A, B, P), 0.0);
  // Accuracy close to straight: no loss through an arccosine.
  for (double deg : {179.9, 179.9999}) {
    double t = deg * kPi / 180.0;
    double Q[3] = {B[0] + 1.3 * std::cos(t), B[1] + 1.3 * std::sin(t), B[2]};
    EXPECT_NEAR(icoord_bend_value(A, B, Q), t, 2e-15) << deg;
  }
}

TEST(IcoordKernels, TorsionSignAndRange) {
  double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  double i[3] = {1, 0, 0}, j[3] = {0, 0, 0}, k[3] = {0, 0, 1};
  double l1[3] = {c30, s30, 1}, l2[3] = {c30, -s30, 1};
  EXPECT_NEAR(icoord_torsion_value(i, j, k, l1), -0.5235987756, 1e-10);
  EXPECT_NEAR(icoord_torsion_value(i, j, k, l2), 0.5235987756, 1e-10);
  double trans[3] = {-1, 0, 1};
  EXPECT_NEAR(std::fabs(icoord_torsion_value(i, j, k, trans)), kPi, 1e-15);
  double d[4][3];
  double v = icoord_torsion_gradient(i, j, k, l1, d[0], d[1], d[2], d[3]);
  EXPECT_NEAR(v, -kPi / 6, 1e-12);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[0][a] + d[1][a] + d[2][a] + d[3][a], 0.0, 1e-15);
}

TEST(IcoordKernels, LinearBendComponentsOfStraightChain) {
  double j[3] = {0, 0, -1.2}, k[3] = {0, 0, 0.1}, l[3] = {0, 0, 2.3};
  double refs[][3] = {{1.0, 0.3, 0.2}, {-0.2, 2.0, 5.0}, {0, 0, -1.2}};  // last: axes
  for (auto& i : refs) {
    EXPECT_NEAR(icoord_linear_bend1_value(i, j, k, l), kPi / 2, 1e-15);
    EXPECT_NEAR(icoord_linear_bend2_value(i, j, k, l), kPi / 2, 1e-15);
  }
}

TEST(IcoordKernels, AxisReferenceOfLinearBends) {
  // Bond j-k along z: the reference is (1, 1, 0).  A displacement of l along
  // (1, -1, 0) (out of the plane of reference and bond) bends component 1
  // only; along (1, 1, 0) component 2 only.
  double j[3] = {0, 0, 2}, k[3] = {0, 0, 0};
  double eps = 0.01;
  double out[3] = {eps, -eps, -1}, in[3] = {eps, eps, -1};
  double bend = std::atan(eps * std::sqrt(2.0));
  EXPECT_NEAR(std::fabs(icoord_linear_bend1_value(j, j, k, out) - kPi / 2), bend, 1e-13);
  EXPECT_NEAR(icoord_linear_bend2_value(j, j, k, out), kPi / 2, 1e-14);
  EXPECT_NEAR(icoord_linear_bend1_value(j, j, k, in), kPi / 2, 1e-14);
  EXPECT_NEAR(std::fabs(icoord_linear_bend2_value(j, j, k, in) - kPi / 2), bend, 1e-13);
  // Bond along (1, 1, 0): the z axis alone; l displaced along z bends
  // component 2, along (1, -1, 0) component 1.
  bend = std::atan(eps);
  double j2[3] = {1, 1, 0}, l_up[3] = {-1, -1, eps * std::sqrt(2.0)}, l_side[3] = {-1 + eps, -1 - eps, 0};
  EXPECT_NEAR(icoord_linear_bend1_value(j2, j2, k, l_up), kPi / 2, 1e-14);
  EXPECT_NEAR(std::fabs(icoord_linear_bend2_value(j2, j2, k, l_up) - kPi / 2), bend, 1e-13);
  EXPECT_NEAR(std::fabs(icoord_linear_bend1_value(j2, j2, k, l_side) - kPi / 2), bend, 1e-13);
}

TEST(IcoordKernels, AxisReferenceLeavesFirstSlotAlone) {
  std::vector<double> x = near_linear_chain(0.05, 0.3);
  double d[4][3], h[10][9];
  for (auto& v : d) for (double& e : v) e = 7.0;
  for (auto& v : h) for (double& e : v) e = 7.0;
  const double* xj = &x[3];
  icoord_linear_bend1_kernel(xj, xj, &x[6], &x[9], d[0], d[1], d[2], d[3], h[0], h[1], h[2], h[3],
                             h[4], h[5], h[6], h[7], h[8], h[9]);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(d[0][a], 7.0);
  for (int b : {0, 1, 3, 6})
    for (int a = 0; a < 6; ++a) EXPECT_EQ(h[b][a], 7.0);
  // The other slots: the reference is held fixed, so they sum to zero.
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[1][a] + d[2][a] + d[3][a], 0.0, 1e-14);
}

TEST(IcoordKernels, WrapTorsions) {
  InternalCoordinate list[] = {{3, 0, 1, 2, 3}, {3, 0, 1, 2, 3}, {3, 0, 1, 2, 3}, {2, 0, 1, 2, -1},
                               {3, 0, 1, 2, 3}, {0, 0, 0, 0, 0}};
  double v[5] = {3 * kPi, -3 * kPi, kPi, 5.0, 350.0 * kPi / 180.0};
  icoord_wrap_torsions(v, list);
  EXPECT_DOUBLE_EQ(v[0], -kPi);
  EXPECT_DOUBLE_EQ(v[1], kPi);
  EXPECT_EQ(v[2], kPi);
  EXPECT_EQ(v[3], 5.0);  // bends are never wrapped
  EXPECT_NEAR(v[4], -10.0 * kPi / 180.0, 1e-14);
}

}  // namespace
}  // namespace kelvane
