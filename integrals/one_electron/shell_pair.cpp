/*
 * One kernel computes overlap, kinetic and second-moment integrals for a single contracted shell
 * pair. The kind and derivative order fix the number of blocks, how far the one-dimensional tables
 * are raised and which builder runs. Primitive pairs that pass the distance screen go through the
 * same steps: seed the overlap tables, fill them, derive kinetic tables if wanted, assemble
 * spherical blocks, then add them with the product of the two coefficients. Scratch is taken once
 * per call and overwritten by each pair.
 */
#include "integrals/one_electron/shell_pair.h"

#include <cmath>

#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr double kPi32 = 5.568327996831708;  // pi^(3/2)
constexpr int32_t kSphBlock = 361;           // 19 x 19

enum class ShellPairKind { kOverlap, kKinetic, kSecondMoments };

// order must be 0, 1 or 2: the last branch of each builder chain handles whatever is not 0 or 1 as
// second derivatives. la and lb may not exceed 9, the limit set by the 19 x 19 scratch block.
void shell_pair_kernel(ShellPairKind kind, double* out, const double* centre_a, const double* centre_b,
                       const double* exponents_a, const double* exponents_b, const double* coefficients_a,
                       const double* coefficients_b, int32_t count_a, int32_t count_b, int32_t la, int32_t lb,
                       int32_t order, double threshold) {
  const bool kinetic = kind == ShellPairKind::kKinetic;
  const bool moments = kind == ShellPairKind::kSecondMoments;
  // Moments have no derivative form here, so the order is forced to 0 before it can affect the
  // block count or the table layers.
  if (moments) order = 0;
  // Orders 0, 1 and 2 give 1, 3 and 6 blocks.
  const int32_t blocks = moments ? 10 : (order + 1) * (order + 2) / 2;
  // This is the packed size actually used, for example 3 x 3 x 5 = 45 for first derivatives with
  // la = 1 and lb = 2. The scratch reserves the larger 361 per block.
  const int64_t length = static_cast<int64_t>(blocks) * (2 * la + 1) * (2 * lb + 1);
  vec_fill(out, 0.0, length);

  const double R[3] = {centre_a[0] - centre_b[0], centre_a[1] - centre_b[1], centre_a[2] - centre_b[2]};
  const double R2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  const double cutoff = threshold > 0 ? -std::log(threshold) : 50.0;
  const int32_t layers = order + 1;
  // Overlap tables: powers la, lb (overlap), la + 1, lb + 1 (kinetic) or
  // la + 2, lb (second moments), with the derivative layers of the order.
  const int32_t raise_a = kinetic ? 1 : (moments ? 2 : 0);
  const int32_t raise_b = kinetic ? 1 : 0;
  // Layout: the spherical blocks, then the x, y and z overlap tables, then, for kinetic only, the
  // three kinetic tables. Each table has order + 1 layers, and the offsets below must match this
  // size.
  double* work = mem_take<double>(blocks * kSphBlock + 3 * kOverlap1DBlock * layers * (kinetic ? 2 : 1));
  double* sph = work;
  double* S[3];
  double* T[3] = {nullptr, nullptr, nullptr};
  for (int32_t axis = 0; axis < 3; ++axis) {
    S[axis] = work + blocks * kSphBlock + axis * kOverlap1DBlock * layers;
    if (kinetic) T[axis] = work + blocks * kSphBlock + (3 + axis) * kOverlap1DBlock * layers;
  }
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);

  for (int32_t j = 0; j < count_b; ++j) {
    const double beta = exponents_b[j];
    for (int32_t i = 0; i < count_a; ++i) {
      const double alpha = exponents_a[i];
      const double p = alpha + beta;
      const double muR2 = R2 * alpha * beta / p;
      // With alpha = beta = 1 the reduced exponent is 0.5, so the default cutoff of 50 drops pairs
      // more than 10 apart. The coefficients play no part in the test, so a large one does not
      // rescue a distant pair.
      if (muR2 > cutoff) continue;
      // The table fill overwrites these entries' neighbours for every pair, so the seeds are set
      // anew each time. Only z holds the Gaussian prefactor; seeding it on another axis too would
      // count it twice.
      S[0][0] = 1.0;
      S[1][0] = 1.0;
      S[2][0] = kPi32 * std::exp(-muR2) / (p * std::sqrt(p));
      for (int32_t axis = 0; axis < 3; ++axis)
        prim_overlap_1d_table(S[axis], alpha, beta, R[axis], la + raise_a, lb + raise_b, order);
      // Kinetic tables are computed from the overlap tables, so they must come second; the
      // prefactor reaches T[2] through S[2].
      if (kinetic)
        for (int32_t axis = 0; axis < 3; ++axis) prim_kinetic_1d_table(T[axis], S[axis], alpha, beta, 0, la, lb, order);

      if (moments) {
        oei_assemble_second_moment_blocks(sph, S[0], S[1], S[2], lists, la, lb);
      } else if (kinetic) {
        if (order == 0) oei_assemble_kinetic_block(sph, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
        else if (order == 1) oei_assemble_kinetic_deriv_blocks(sph, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
        else oei_assemble_kinetic_deriv2_blocks(sph, S[0], S[1], S[2], T[0], T[1], T[2], lists, la, lb);
      } else {
        if (order == 0) oei_assemble_overlap_block(sph, S[0], S[1], S[2], lists, la, lb);
        else if (order == 1) oei_assemble_overlap_deriv_blocks(sph, S[0], S[1], S[2], lists, la, lb);
        else oei_assemble_overlap_deriv2_blocks(sph, S[0], S[1], S[2], lists, la, lb);
      }
      // Blocks are packed identically in scratch and output, so one call adds them all.
      vec_axpy(out, sph, coefficients_a[i] * coefficients_b[j], length);
    }
  }
  mem_release(work);
}

}  // namespace

// The result replaces the contents of out; with either primitive count at zero it is all zeros.
void oei_overlap_shell_pair(double* out, const double* centre_a, const double* centre_b,
                            const double* exponents_a, const double* exponents_b,
                            const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                            int32_t count_b, int32_t la, int32_t lb, int32_t order, double threshold) {
  shell_pair_kernel(ShellPairKind::kOverlap, out, centre_a, centre_b, exponents_a, exponents_b, coefficients_a,
                    coefficients_b, count_a, count_b, la, lb, order, threshold);
}

void oei_kinetic_shell_pair(double* out, const double* centre_a, const double* centre_b,
                            const double* exponents_a, const double* exponents_b,
                            const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                            int32_t count_b, int32_t la, int32_t lb, int32_t order, double threshold) {
  shell_pair_kernel(ShellPairKind::kKinetic, out, centre_a, centre_b, exponents_a, exponents_b, coefficients_a,
                    coefficients_b, count_a, count_b, la, lb, order, threshold);
}

// Takes no order argument; out must hold 10 (2la+1)(2lb+1) values.
void oei_second_moments_shell_pair(double* out, const double* centre_a, const double* centre_b,
                                   const double* exponents_a, const double* exponents_b,
                                   const double* coefficients_a, const double* coefficients_b,
                                   int32_t count_a, int32_t count_b, int32_t la, int32_t lb, double threshold) {
  shell_pair_kernel(ShellPairKind::kSecondMoments, out, centre_a, centre_b, exponents_a, exponents_b,
                    coefficients_a, coefficients_b, count_a, count_b, la, lb, 0, threshold);
}

}  // namespace kelvane
