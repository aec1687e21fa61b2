#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basis_builder.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "kernel_test_support.h"

namespace kelvane {
namespace {

using testing_basis::build;
using namespace testing_kernels;  // kernels with one argument order, differences
using Multipoles = testing_kernels::PoolTest;


std::unique_ptr<testing_basis::OwnedBasis> atom_a() {
  return build(
      {{0, {0.3, 1.5, 6.0}, {0.2, 0.6, 0.3}}, {1, {0.35, 1.4}, {0.5, 0.4}}, {2, {0.8}, {1.0}}, {3, {1.1}, {1.0}}});
}
std::unique_ptr<testing_basis::OwnedBasis> atom_b() {
  return build({{0, {0.2, 1.2}, {0.6, 0.4}}, {1, {0.7}, {1.0}}, {4, {1.3}, {1.0}}});
}

// The moment-free blocks repeat the overlap and its derivatives exactly;
// translating both atoms changes nothing (the moments are about A).
TEST_F(Multipoles, OverlapBlocksAndTranslation) {
  auto a = atom_a(), b = atom_b();
  const double A[3] = {0.2, -0.3, 0.4}, B[3] = {-0.5, 0.6, 1.1};
  const int n = a->block.nfunc * b->block.nfunc;
  const std::vector<double> S = run(kOverlap, 1, &a->block, &b->block, A, B);
  const std::vector<double> dS = run(kOverlapD1, 3, &a->block, &b->block, A, B);
  const std::vector<double> dip = run(kDipole, 4, &a->block, &b->block, A, B);
  const std::vector<double> sec = run(kSecond, 10, &a->block, &b->block, A, B);
  const std::vector<double> md = run(kMomentD, 16, &a->block, &b->block, A, B);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(dip[i], S[i]);
    EXPECT_EQ(sec[i], S[i]);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(md[m * n + i], dip[m * n + i]);
    for (int m = 1; m < 4; ++m) EXPECT_EQ(sec[m * n + i], dip[m * n + i]);
    for (int d = 1; d < 4; ++d) EXPECT_EQ(md[4 * d * n + i], dS[(d - 1) * n + i]);
  }
  const double shift[3] = {1.3, -0.7, 2.2};
  double A2[3], B2[3];
  for (int k = 0; k < 3; ++k) {
    A2[k] = A[k] + shift[k];
    B2[k] = B[k] + shift[k];
  }
  const std::vector<double> sec2 = run(kSecond, 10, &a->block, &b->block, A2, B2);
  const std::vector<double> md2 = run(kMomentD, 16, &a->block, &b->block, A2, B2);
  for (int i = 0; i < 10 * n; ++i) EXPECT_NEAR(sec2[i], sec[i], 1e-13 * (1 + std::fabs(sec[i])));
  for (int i = 0; i < 16 * n; ++i) EXPECT_NEAR(md2[i], md[i], 1e-13 * (1 + std::fabs(md[i])));
}

// Blocks 4d + m are the derivatives of the moment blocks m, the moment
// function moving with A: central differences (h = 1e-4) of the dipole kernel.
TEST_F(Multipoles, MomentDerivativesAgainstDifferences) {
  auto a = atom_a(), b = atom_b();
  const double A[3] = {0.2, -0.3, 0.4}, B[3] = {-0.5, 0.6, 1.1};
  const int n = a->block.nfunc * b->block.nfunc;
  const std::vector<double> md = run(kMomentD, 16, &a->block, &b->block, A, B);
  for (int d = 1; d < 4; ++d)
    for (int m = 0; m < 4; ++m) {
      const std::vector<double> fd = difference_a(kDipole, 4, m, d - 1, &a->block, &b->block, A, B, 1e-4);
      for (int i = 0; i < n; ++i)
        EXPECT_NEAR(md[(4 * d + m) * n + i], fd[i], 1e-7 * std::max(1.0, std::fabs(fd[i]))) << d << m << " " << i;
    }
}

// Closed forms for unnormalised s and p primitives: with X = P - A,
// <s|x - A_x|s> = X_x S, <s|(x - A_x)^2|s> = (X_x^2 + 1/(2p)) S,
// <s|(x - A_x)(y - A_y)|s> = X_x X_y S; the p components are sqrt(3) (r - A)_k
// in the order z, x, y.
TEST_F(Multipoles, ClosedFormsForSAndPFunctions) {
  const double al = 0.9, be = 1.6;
  auto sa = build({{0, {al}, {1.0}}, {1, {al}, {1.0}}}, false);
  auto sb = build({{0, {be}, {1.0}}}, false);
  const double A[3] = {0.2, -0.3, 0.5}, B[3] = {-0.4, 0.6, 1.3};
  const double p = al + be, mu = al * be / p;
  double X[3], R2 = 0;
  for (int k = 0; k < 3; ++k) {
    X[k] = -be * (A[k] - B[k]) / p;
    R2 += (A[k] - B[k]) * (A[k] - B[k]);
  }
  const double S = std::pow(M_PI / p, 1.5) * std::exp(-mu * R2), h = 0.5 / p, r3 = std::sqrt(3.0);
  double sec[10 * 4];
  oei_kernel_second_moments(A, B, &sa->block, &sb->block, sec, 0.0);
  const int pcol[3] = {2, 3, 1};  // columns of p_x, p_y, p_z
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(sec[4 * (1 + k)], X[k] * S, 1e-14);
    EXPECT_NEAR(sec[4 * (4 + k)], (X[k] * X[k] + h) * S, 1e-14);
    // <p_k | (r - A)_k | s> = sqrt(3) (X_k^2 + 1/(2p)) S; <p_k | (r - A)_j | s> = sqrt(3) X_k X_j S
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(sec[4 * (1 + j) + pcol[k]], r3 * (X[k] * X[j] + (j == k ? h : 0.0)) * S, 1e-14) << k << j;
  }
  EXPECT_NEAR(sec[4 * 7], X[0] * X[1] * S, 1e-14);
  EXPECT_NEAR(sec[4 * 8], X[0] * X[2] * S, 1e-14);
  EXPECT_NEAR(sec[4 * 9], X[1] * X[2] * S, 1e-14);
  // p_x with s on the same centre: only the x moment survives
  double dip[4 * 4];
  oei_kernel_dipole(dip, &sa->block, &sb->block, A, A, 0.0);
  const double S0 = std::pow(M_PI / p, 1.5);
  EXPECT_NEAR(dip[4 * 1 + 2], r3 * h * S0, 1e-14);
  EXPECT_EQ(dip[4 * 2 + 2], 0.0);
  EXPECT_EQ(dip[4 * 3 + 2], 0.0);
}

// The one-centre moments equal the dipole blocks against a constant function
// (an s primitive of exponent 0 with coefficient 1), and for one normalised s
// primitive the integral is (pi/a)^(3/2) (2a/pi)^(3/4) with zero moments.
TEST_F(Multipoles, BasisFunctionMoments) {
  auto a = atom_a();
  auto one = build({{0, {0.0}, {1.0}}}, false);
  const double A[3] = {0.4, -1.2, 0.7};
  const int n = a->block.nfunc;
  std::vector<double> m(4 * n, -1.0), dip(4 * n);
  oei_basis_function_moments(m.data(), &a->block);
  oei_kernel_dipole(dip.data(), &a->block, &one->block, A, A, 0.0);
  double largest = 0;
  for (int i = 0; i < 4 * n; ++i) {
    EXPECT_NEAR(m[i], dip[i], 1e-13 * (1 + std::fabs(dip[i]))) << i;
    largest = std::max(largest, std::fabs(m[i]));
  }
  EXPECT_GT(largest, 0.5);
  const double al = 1.7;
  auto s = build({testing_basis::s_shell_from_table({al}, {1.0})}, false);
  double v[4];
  oei_basis_function_moments(v, &s->block);
  EXPECT_NEAR(v[0], std::pow(M_PI / al, 1.5) * std::pow(2 * al / M_PI, 0.75), 1e-14);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(v[k], 0.0);
}

// Tables of one primitive pair for the kinetic-moment builders: overlap with
// one derivative layer, kinetic (offset 0) and coordinate-kinetic (offset 1).
struct PrimitiveTables {
  std::vector<double> S, T, M;
  PrimitiveTables(double al, double be, const double* A, const double* B, int la, int lb)
      : S(3 * 2 * 529), T(3 * 2 * 529), M(3 * 2 * 529) {
    const double p = al + be;
    double R2 = 0;
    for (int k = 0; k < 3; ++k) R2 += (A[k] - B[k]) * (A[k] - B[k]);
    for (int k = 0; k < 3; ++k) {
      double* s = S.data() + k * 1058;
      s[0] = k < 2 ? 1.0 : std::pow(M_PI / p, 1.5) * std::exp(-al * be / p * R2);
      prim_overlap_1d_table(s, al, be, A[k] - B[k], la + 2, lb + 1, 1);
      prim_kinetic_1d_table(T.data() + k * 1058, s, al, be, 0, la, lb, 1);
      prim_kinetic_1d_table(M.data() + k * 1058, s, al, be, 1, la, lb, 1);
    }
  }
  const double* s(int k) const { return S.data() + k * 1058; }
  const double* t(int k) const { return T.data() + k * 1058; }
  const double* m(int k) const { return M.data() + k * 1058; }
};

const int32_t* const* cartesian_lists() {
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  return lists;
}

std::vector<double> kinetic_moments(const PrimitiveTables& q, int la, int lb, bool deriv) {
  std::vector<double> out((deriv ? 16 : 4) * (2 * la + 1) * (2 * lb + 1));
  (deriv ? oei_assemble_kinetic_moment_deriv_blocks : oei_assemble_kinetic_moment_blocks)(
      out.data(), q.s(0), q.s(1), q.s(2), q.t(0), q.t(1), q.t(2), q.m(0), q.m(1), q.m(2), cartesian_lists(), la, lb);
  return out;
}

// Kinetic-moment blocks: block 0 is the kinetic block; the derivative blocks
// 4d + m are the derivatives of blocks m with respect to A_d, the moment
// operator moving with A (central differences, h = 1e-4).
TEST_F(Multipoles, KineticMomentBlocks) {
  const double al = 0.8, be = 1.3, A[3] = {0.2, -0.4, 0.3}, B[3] = {-0.3, 0.5, 0.9};
  for (const auto& [la, lb] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
    const PrimitiveTables q(al, be, A, B, la, lb);
    const int n = (2 * la + 1) * (2 * lb + 1);
    const std::vector<double> km = kinetic_moments(q, la, lb, false), kd = kinetic_moments(q, la, lb, true);
    std::vector<double> kin(n);
    oei_assemble_kinetic_block(kin.data(), q.s(0), q.s(1), q.s(2), q.t(0), q.t(1), q.t(2), cartesian_lists(), la, lb);
    for (int i = 0; i < n; ++i) EXPECT_EQ(km[i], kin[i]);
    for (int i = 0; i < 4 * n; ++i) EXPECT_EQ(kd[i], km[i]);
    for (int d = 1; d < 4; ++d) {
      double Ap[3] = {A[0], A[1], A[2]}, Am[3] = {A[0], A[1], A[2]};
      Ap[d - 1] += 1e-4;
      Am[d - 1] -= 1e-4;
      const std::vector<double> kp = kinetic_moments(PrimitiveTables(al, be, Ap, B, la, lb), la, lb, false);
      const std::vector<double> kn = kinetic_moments(PrimitiveTables(al, be, Am, B, la, lb), la, lb, false);
      for (int m = 0; m < 4; ++m)
        for (int i = 0; i < n; ++i) {
          const double fd = (kp[m * n + i] - kn[m * n + i]) / 2e-4;
          EXPECT_NEAR(kd[(4 * d + m) * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd)))
              << la << lb << " d=" << d << " m=" << m << " i=" << i;
        }
    }
  }
  // s-s: <s| 1/2((x-A)T + T(x-A)) |s> = <(x-A)s|T|s> - 1/2 <s|d/dx|s>, since
  // [T, x] = -d/dx; on the x axis <s|d/dx|s> = -2 beta S(0, 1).
  const PrimitiveTables q(al, be, A, B, 1, 0);
  const std::vector<double> km = kinetic_moments(q, 0, 0, false);
  const double* sx = q.s(0);
  const double tx10 = q.t(0)[1];
  const double ref = (tx10 + be * sx[23]) * q.s(1)[0] * q.s(2)[0] + sx[1] * q.t(1)[0] * q.s(2)[0] +
                     sx[1] * q.s(1)[0] * q.t(2)[0];
  EXPECT_NEAR(km[1], ref, 1e-14);
}

}  // namespace
}  // namespace kelvane
