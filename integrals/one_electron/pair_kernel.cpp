/*
 * Drives the one-electron pair integrals: it loops over primitive pairs, fills their
 * one-dimensional tables, has the member's builder form spherical blocks and adds these, weighted
 * by the contraction coefficients, to the output. The member description sets the number of
 * blocks, the table sizes and the builder, so the loop itself knows nothing about the operator.
 * Overlap tables must be filled before kinetic ones, and both before the builder runs.
 */
#include "integrals/one_electron/pair_kernel.h"

#include <cmath>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kPi32 = 5.568327996831708;  // pi^(3/2)
constexpr int kSphBlock = 361;               // 19 x 19

// True when some shell of angular momentum l has a non-zero coefficient for
// primitive p.
bool primitive_used(const AtomBasis* basis, int p, int l) {
  const double* c = basis->coef1 + static_cast<int64_t>(p) * basis->nshell;
  for (int s = basis->first_shell_of_l[l]; s < basis->first_shell_of_l[l + 1]; ++s)
    if (c[s] != 0.0) return true;
  return false;
}

}  // namespace

void oei_pair_kernel(const OeiKernelMember& member, double* out, const AtomBasis* basis_a,
                     const AtomBasis* basis_b, const double* centre_a, const double* centre_b, double threshold) {
  const int na = basis_a->nfunc;
  const int nb = basis_b->nfunc;
  const int64_t block_size = static_cast<int64_t>(na) * nb;
  // Clearing comes first because results are accumulated; if all primitive pairs are screened out,
  // the output is zero.
  vec_fill(out, 0.0, member.blocks * block_size);

  const double R[3] = {centre_a[0] - centre_b[0], centre_a[1] - centre_b[1], centre_a[2] - centre_b[2]};
  const double R2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  // The test bounds the factor exp(-mu R^2) alone, without coefficients. A threshold of 1e-10
  // gives a cutoff of about 23; one above 1 gives a negative cutoff, which skips all pairs.
  const double cutoff = threshold > 0 ? -std::log(threshold) : 50.0;

  const int s_layers = member.overlap_extra + 1;
  const int t_layers = member.kinetic ? member.kinetic_extra + 1 : 0;
  // One allocation holds the spherical blocks, then the overlap tables of the three axes, then the
  // kinetic tables. Second kinetic derivatives take 6 * 361 + 3 * 529 * (3 + 3) = 11688 doubles.
  double* work = mem_take<double>(member.blocks * kSphBlock + 3 * kOverlap1DBlock * (s_layers + t_layers));
  double* sph = work;
  double* S[3];
  double* T[3] = {nullptr, nullptr, nullptr};
  for (int axis = 0; axis < 3; ++axis) {
    S[axis] = work + member.blocks * kSphBlock + axis * kOverlap1DBlock * s_layers;
    if (member.kinetic)
      T[axis] = work + member.blocks * kSphBlock + 3 * kOverlap1DBlock * s_layers + axis * kOverlap1DBlock * t_layers;
  }
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);

  for (int pb = 0; pb < basis_b->nprim; ++pb) {
    const double beta = basis_b->exponents[pb];
    const int lb_lo = basis_b->prim_lmin[pb];
    const int lb_hi = basis_b->prim_lmax[pb];
    const double* cb_row = basis_b->coef1 + static_cast<int64_t>(pb) * basis_b->nshell;
    for (int pa = 0; pa < basis_a->nprim; ++pa) {
      const double alpha = basis_a->exponents[pa];
      const double p = alpha + beta;
      const double muR2 = R2 * alpha * beta / p;
      if (muR2 > cutoff) continue;
      const int la_lo = basis_a->prim_lmin[pa];
      const int la_hi = basis_a->prim_lmax[pa];
      const double* ca_row = basis_a->coef1 + static_cast<int64_t>(pa) * basis_a->nshell;

      S[0][0] = 1.0;
      S[1][0] = 1.0;
      // The whole prefactor (pi/p)^(3/2) exp(-mu R^2) seeds the z table, and x and y start at 1,
      // so a product over the axes includes it once.
      S[2][0] = kPi32 * std::exp(-muR2) / (p * std::sqrt(p));
      for (int axis = 0; axis < 3; ++axis)
        prim_overlap_1d_table(S[axis], alpha, beta, R[axis], la_hi + member.overlap_raise_a,
                              lb_hi + member.overlap_raise_b, member.overlap_extra);
      if (member.kinetic)
        for (int axis = 0; axis < 3; ++axis)
          prim_kinetic_1d_table(T[axis], S[axis], alpha, beta, 0, la_hi + member.kinetic_raise_a,
                                lb_hi + member.kinetic_raise_b, member.kinetic_extra);

      // The tables reach the highest degrees of both primitives, so they are filled once and serve
      // each (la, lb) combination.
      for (int lb = lb_lo; lb <= lb_hi; ++lb) {
        if (!primitive_used(basis_b, pb, lb)) continue;
        const int nsb = 2 * lb + 1;
        for (int la = la_lo; la <= la_hi; ++la) {
          if (!primitive_used(basis_a, pa, la)) continue;
          const int nsa = 2 * la + 1;
          if (member.centred_builder)
            member.centred_builder(sph, S, T, lists, la, lb, centre_a, centre_b);
          else
            member.builder(sph, S, T, lists, la, lb);
          for (int sb = basis_b->first_shell_of_l[lb]; sb < basis_b->first_shell_of_l[lb + 1]; ++sb) {
            const double cb = cb_row[sb];
            if (cb == 0.0) continue;
            const int row0 = basis_b->shell_offset[sb];
            for (int sa = basis_a->first_shell_of_l[la]; sa < basis_a->first_shell_of_l[la + 1]; ++sa) {
              const double ca = ca_row[sa];
              if (ca == 0.0) continue;
              const double w = ca * cb;
              const int col0 = basis_a->shell_offset[sa];
              for (int k = 0; k < member.blocks; ++k) {
                // Blocks are packed by the current nsa * nsb, not by kSphBlock. In the output,
                // rows belong to atom b: with na = 5, nb = 3, k = 1, row0 = 1 and col0 = 2 the
                // target starts at 15 + 5 + 2 = 22.
                const double* blk = sph + k * nsa * nsb;
                double* dst = out + k * block_size + static_cast<int64_t>(row0) * na + col0;
                for (int r = 0; r < nsb; ++r) vec_axpy(dst + static_cast<int64_t>(r) * na, blk + r * nsa, w, nsa);
              }
            }
          }
        }
      }
    }
  }
  mem_release(work);
}

}  // namespace kelvane
