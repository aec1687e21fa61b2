// Magnetic shell quartets: per primitive quartet one Coulomb table, the ket's
// product gathered against it for the bra's three field components and the
// bra's product gathered for the ket's.
#include "integrals/two_electron/magnetic_quartets.h"

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int kMagneticVectors = 4;

struct MagneticContext {
  QuartetTables tables;
  double* W;  // g vectors of n(Lb): the ket's product gathered against R
  double* V;  // h vectors of n(Lk): the bra's product gathered against R
  int32_t h, g;
  double threshold;
};

int magnetic_kernel(void* context, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const MagneticContext& x = *static_cast<const MagneticContext*>(context);
  double alpha, c;
  if (x.threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  const int Lb = bra->max_order, Lk = ket->max_order;
  const int nb = prim_hermite_length(Lb), nk = prim_hermite_length(Lk);
  eri_record_pair_table(&x.tables, nullptr, bra, ket, alpha, c, Lb + Lk);
  const int h = x.h, g = x.g;
  const int64_t hg = static_cast<int64_t>(h) * g;
  // W_kc(t) = sum_u (-1)^|u| G^0_kc(u) R(t + u), t < nb, and
  // V_bc(u) = (-1)^|u| sum_t E^0_bc(t) R(u + t), u < nk
  vec_fill(x.W, 0.0, g * static_cast<int64_t>(nb));
  prim_gather_combine_sets_signed(x.W, nb, x.tables.R, ket->first_area, kMagneticVectors * static_cast<int64_t>(nk),
                                  g, x.tables.index, nb, nk, kGatherOddTerms);
  vec_fill(x.V, 0.0, h * static_cast<int64_t>(nk));
  prim_gather_combine_sets_signed(x.V, nk, x.tables.R, bra->first_area, kMagneticVectors * static_cast<int64_t>(nb),
                                  h, x.tables.index, nk, nb, kGatherOddRows);
  // block s-1 (kc, bc) = W_kc . E^s_bc, block 2+s (kc, bc) = V_bc . G^s_kc
  const HermiteDotBlockKernel dots_b = prim_hermite_dot_block_kernels[Lb];
  const HermiteDotBlockKernel dots_k = prim_hermite_dot_block_kernels[Lk];
  for (int s = 1; s <= 3; ++s) {
    dots_b(block + (s - 1) * hg, h, 1, x.W, nb, g, bra->first_area + s * nb, kMagneticVectors * int64_t{nb}, h);
    dots_k(block + (2 + s) * hg, 1, h, x.V, nk, h, ket->first_area + s * nk, kMagneticVectors * int64_t{nk}, g);
  }
  return 0;
}

// One scratch block of `head` doubles, then the tables and the gathered
// vectors for the largest orders of the two lists.
double* take_scratch(MagneticContext* x, int64_t head, const PrimitivePair* bra, const PrimitivePair* ket,
                     int32_t bra_count, int32_t ket_count) {
  const int64_t nb = prim_hermite_length(eri_pair_list_max_order(bra, bra_count));
  const int64_t nk = prim_hermite_length(eri_pair_list_max_order(ket, ket_count));
  double* scratch = mem_take(head + kQuartetTableDoubles + x->g * nb + x->h * nk);
  eri_quartet_tables_init(&x->tables, scratch + head);
  x->W = scratch + head + kQuartetTableDoubles;
  x->V = x->W + x->g * nb;
  return scratch;
}

}  // namespace

int eri_primitive_quartet_magnetic(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t h,
                                   int32_t g, double threshold) {
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  MagneticContext x{};
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  double* scratch = take_scratch(&x, 0, bra, ket, 1, 1);
  const int screened = magnetic_kernel(&x, out, bra, ket);
  mem_release(scratch);
  return screened;
}

void eri_shell_quartet_magnetic(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                                const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la,
                                int32_t lb, int32_t lc, int32_t ld, double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const int32_t g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = 6 * static_cast<int64_t>(h) * g;
  const ShellQuartetShape shape{{basis_a, basis_b, basis_c, basis_d}, {la, lb, lc, ld}};
  const int64_t half = static_cast<int64_t>(basis_a->shells_per_l[la]) * basis_b->shells_per_l[lb] * v;
  if (bra_count <= 0 || ket_count <= 0) {
    vec_fill(out, 0.0, half * basis_c->shells_per_l[lc] * basis_d->shells_per_l[ld]);
    return;
  }
  MagneticContext x{};
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  double* scratch = take_scratch(&x, half + v, bra, ket, bra_count, ket_count);
  eri_shell_quartet_contract(out, scratch, &shape, v, bra, ket, bra_count, ket_count, magnetic_kernel, &x);
  mem_release(scratch);
}

}  // namespace kelvane
