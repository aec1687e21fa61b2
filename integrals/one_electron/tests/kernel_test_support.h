// Test helpers shared by the one-electron kernel tests: pool set-up, kernels
// with one argument order, and central differences of a kernel's blocks with
// respect to the first centre.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane::testing_kernels {

class PoolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, 64 << 20, 0);
    pool = true;
  }
};

// A kernel as (out, basis a, basis b, centre a, centre b), threshold 0.
using Kernel = std::function<void(double*, const AtomBasis*, const AtomBasis*, const double*, const double*)>;

// The kernels of the family with one argument order.
#define KELVANE_TEST_KERNEL(name, call)                                                                         \
  inline const Kernel name = [](double* o, const AtomBasis* a, const AtomBasis* b, const double* A, \
                                const double* B) { call; };
KELVANE_TEST_KERNEL(kOverlap, oei_kernel_overlap(o, a, b, A, B, 0.0))
KELVANE_TEST_KERNEL(kKinetic, oei_kernel_kinetic(A, B, a, b, o, 0.0))
KELVANE_TEST_KERNEL(kOverlapD1, oei_kernel_overlap_deriv(o, a, b, A, B, 0.0))
KELVANE_TEST_KERNEL(kOverlapD2, oei_kernel_overlap_deriv2(A, B, a, b, o, 0.0))
KELVANE_TEST_KERNEL(kKineticD1, oei_kernel_kinetic_deriv(A, B, a, b, o, 0.0))
KELVANE_TEST_KERNEL(kKineticD2, oei_kernel_kinetic_deriv2(A, B, a, b, o, 0.0))
KELVANE_TEST_KERNEL(kDipole, oei_kernel_dipole(o, a, b, A, B, 0.0))
KELVANE_TEST_KERNEL(kMomentD, oei_kernel_moment_deriv(o, a, b, A, B, 0.0))
KELVANE_TEST_KERNEL(kSecond, oei_kernel_second_moments(A, B, a, b, o, 0.0))
#undef KELVANE_TEST_KERNEL

inline std::vector<double> run(const Kernel& k, int blocks, const AtomBasis* a, const AtomBasis* b, const double* A,
                               const double* B) {
  std::vector<double> out(static_cast<size_t>(blocks) * a->nfunc * b->nfunc, -1.0);
  k(out.data(), a, b, A, B);
  return out;
}

// Central difference (step h along axis of centre A) of block `block` of the
// kernel's output.
inline std::vector<double> difference_a(const Kernel& k, int blocks, int block, int axis, const AtomBasis* a,
                                        const AtomBasis* b, const double* A, const double* B, double h) {
  double Ap[3] = {A[0], A[1], A[2]}, Am[3] = {A[0], A[1], A[2]};
  Ap[axis] += h;
  Am[axis] -= h;
  const std::vector<double> p = run(k, blocks, a, b, Ap, B), m = run(k, blocks, a, b, Am, B);
  const size_t n = static_cast<size_t>(a->nfunc) * b->nfunc;
  std::vector<double> d(n);
  for (size_t i = 0; i < n; ++i) d[i] = (p[block * n + i] - m[block * n + i]) / (2 * h);
  return d;
}

}  // namespace kelvane::testing_kernels
