/*
 * Overlaps of the probe are accumulated one primitive pair at a time, with the probe treated as a
 * first centre of angular momentum 0. The three entry points share one kernel and differ only in
 * block count, derivative layers and block builder. For a pair that survives screening, the kernel
 * fills one table per axis, the builder turns these into spherical blocks for one l, and the
 * blocks are added into the output with the contraction coefficients. The output is cleared first,
 * so a count of zero yields zeros.
 */
#include "integrals/one_electron/probe_overlaps.h"

#include <cmath>

#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int64_t kTable = 529;     // one layer of a 1-D overlap table
constexpr int64_t kSpherical = 19;  // 2l+1 for the largest l
constexpr double kPi32 = 5.568327996831707845;  // pi^(3/2)

using Builder = void (*)(double*, const double*, const double*, const double*, const int32_t* const*, int, int);

// nd must equal the number of blocks build writes, because it sizes the scratch and counts the
// output vectors; extra is the highest derivative order held in the tables.
void probe_kernel(double* out, int32_t nd, int32_t extra, Builder build, const double* P, const double* B,
                  const double* exponents, const double* coefficients, const AtomBasis* basis, int32_t count,
                  double threshold) {
  const int64_t nf = basis->nfunc;
  vec_fill(out, 0.0, nd * nf);
  const double R[3] = {P[0] - B[0], P[1] - B[1], P[2] - B[2]};
  const double R2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  // A threshold of 1e-10 gives a cutoff near 23.03; one above 1 gives a negative cutoff, which
  // skips every pair.
  const double cutoff = threshold > 0 ? -std::log(threshold) : 50.0;
  const int64_t layers = extra + 1;
  double* work = mem_take<double>(nd * kSpherical + 3 * kTable * layers);
  double* sph = work;
  double* S[3] = {work + nd * kSpherical, work + nd * kSpherical + kTable * layers,
                  work + nd * kSpherical + 2 * kTable * layers};
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  for (int32_t pb = 0; pb < basis->nprim; ++pb) {
    const double beta = basis->exponents[pb];
    const int lo = basis->prim_lmin[pb], hi = basis->prim_lmax[pb];
    const double* cb = basis->coef1 + static_cast<int64_t>(pb) * basis->nshell;
    for (int32_t k = 0; k < count; ++k) {
      const double alpha = exponents[k], p = alpha + beta, muR2 = R2 * alpha * beta / p;
      if (muR2 > cutoff) continue;
      // The seeds must be in place before the tables are filled. With the whole prefactor on z, an
      // x y z product carries it once: alpha = beta = 1 at R = 0 gives (pi/2)^(3/2), about 1.969.
      S[0][0] = 1.0;
      S[1][0] = 1.0;
      S[2][0] = kPi32 * std::exp(-muR2) / (p * std::sqrt(p));
      // Filling up to hi once serves every l of this primitive.
      for (int axis = 0; axis < 3; ++axis) prim_overlap_1d_table(S[axis], alpha, beta, R[axis], 0, hi, extra);
      for (int l = lo; l <= hi; ++l) {
        const int ns = 2 * l + 1;
        bool built = false;
        for (int32_t s = basis->first_shell_of_l[l]; s < basis->first_shell_of_l[l + 1]; ++s) {
          if (cb[s] == 0.0) continue;
          // Shells of the same l differ only in their coefficient, so the block is built at the
          // first nonzero one and reused.
          if (!built) build(sph, S[0], S[1], S[2], lists, 0, l);
          built = true;
          const double f = coefficients[k] * cb[s];
          // Scratch blocks lie 2l+1 apart, output vectors nf apart.
          for (int32_t d = 0; d < nd; ++d) vec_axpy(out + d * nf + basis->shell_offset[s], sph + d * ns, f, ns);
        }
      }
    }
  }
  mem_release(work);
}

}  // namespace

void oei_probe_overlap_vector(double* out, const double* P, const double* centre_b, const double* exponents,
                              const double* coefficients, const AtomBasis* basis_b, int32_t count,
                              double threshold) {
  probe_kernel(out, 1, 0, oei_assemble_overlap_block, P, centre_b, exponents, coefficients, basis_b, count,
               threshold);
}

void oei_probe_overlap_vector_deriv(double* out, const double* P, const double* centre_b, const double* exponents,
                                    const double* coefficients, const AtomBasis* basis_b, int32_t count,
                                    double threshold) {
  probe_kernel(out, 3, 1, oei_assemble_overlap_deriv_blocks, P, centre_b, exponents, coefficients, basis_b, count,
               threshold);
}

void oei_probe_overlap_vector_deriv2(double* out, const double* P, const double* centre_b, const double* exponents,
                                     const double* coefficients, const AtomBasis* basis_b, int32_t count,
                                     double threshold) {
  probe_kernel(out, 6, 2, oei_assemble_overlap_deriv2_blocks, P, centre_b, exponents, coefficients, basis_b, count,
               threshold);
}

}  // namespace kelvane
