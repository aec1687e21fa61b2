// Contracted shell quartets under the plain or attenuated Coulomb operator,
// and the Schwarz-type pair estimates.
#include "integrals/two_electron/quartets.h"

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

void eri_quartet_tables_init(QuartetTables* tables, double* scratch) {
  tables->R = scratch;
  tables->boys = scratch + kHermiteCoulombTableSize;
  eri_cartesian_tables(nullptr, nullptr, &tables->index);
}

double eri_record_pair_size(const PrimitivePair* bra, const PrimitivePair* ket, double* alpha, double* c) {
  const double p = bra->exponent_sum;
  const double q = ket->exponent_sum;
  *alpha = p * q / (p + q);
  *c = 0.028582178201868143 * bra->prefactor * ket->prefactor;  // 1 / (2 pi^(5/2))
  return std::fabs(std::sqrt(*alpha) * *c);
}

void eri_record_pair_table(const QuartetTables* tables, const CoulombAttenuation* attenuation,
                           const PrimitivePair* bra, const PrimitivePair* ket, double alpha, double c, int order) {
  const double pq[3] = {bra->centre[0] - ket->centre[0], bra->centre[1] - ket->centre[1],
                        bra->centre[2] - ket->centre[2]};
  const double R2 = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
  if (attenuation == nullptr) {
    prim_boys_function(tables->boys, R2, alpha, c, order);
  } else if (attenuation->coulomb_weight != 0.0) {
    prim_boys_function_attenuated(tables->boys, R2, alpha, attenuation->omega_squared,
                                  attenuation->coulomb_weight * c, attenuation->erf_weight * c, order);
  } else {
    const double w2 = attenuation->omega_squared;
    prim_boys_function(tables->boys, R2, alpha * w2 / (alpha + w2), attenuation->erf_weight * c, order);
  }
  prim_hermite_coulomb_table(tables->R, tables->boys, pq, order);
}

int eri_pair_list_max_order(const PrimitivePair* list, int32_t count) {
  int L = 0;
  for (int32_t k = 0; k < count; ++k)
    if (list[k].max_order > L) L = list[k].max_order;
  return L;
}

namespace {

// Work doubles of the plain primitive kernel for the largest orders of two lists.
int64_t plain_work_doubles(int Lb, int Lk, int64_t h, int64_t g) {
  const int64_t a = prim_hermite_length(Lb) * g;
  const int64_t b = prim_hermite_length(Lk) * h;
  return a > b ? a : b;
}

struct PlainContext {
  QuartetTables tables;
  double* work;
  const CoulombAttenuation* attenuation;
  int32_t h, g;
  double threshold;
};

// The primitive quartet on prepared scratch: the cheaper contraction order
// (fewer gathered values) is chosen per record pair.
int plain_block(void* context, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const PlainContext& x = *static_cast<const PlainContext*>(context);
  double alpha, c;
  if (x.threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  const int Lb = bra->max_order;
  const int Lk = ket->max_order;
  const int nb = prim_hermite_length(Lb);
  const int nk = prim_hermite_length(Lk);
  const int h = x.h;
  const int g = x.g;
  eri_record_pair_table(&x.tables, x.attenuation, bra, ket, alpha, c, Lb + Lk);
  const double* R = x.tables.R;
  const int32_t* index = x.tables.index;
  if (static_cast<int64_t>(nb) * g <= static_cast<int64_t>(nk) * h) {
    // ket first: W_kc(t) = sum_u (-1)^|u| G_kc(u) R(t + u), then dots with the bra vectors
    eri_clear(x.work, static_cast<int64_t>(g) * nb);
    prim_gather_combine_sets_signed(x.work, nb, R, ket->first_area, nk, g, index, nb, nk, kGatherOddTerms);
    // row kc of the block: the dots of W_kc with the bra vectors
    prim_hermite_dot_block_kernels[Lb](block, h, 1, x.work, nb, g, bra->first_area, nb, h);
  } else {
    // bra first: V_bc(u) = (-1)^|u| sum_t E_bc(t) R(u + t), then dots with the ket vectors
    eri_clear(x.work, static_cast<int64_t>(h) * nk);
    prim_gather_combine_sets_signed(x.work, nk, R, bra->first_area, nb, h, index, nk, nb, kGatherOddRows);
    // row kc of the block: the dots of the ket vector G_kc with every V_bc
    prim_hermite_dot_block_kernels[Lk](block, h, 1, ket->first_area, nk, g, x.work, nk, h);
  }
  return 0;
}

// Number of contracted shells of angular momentum l, their first index and the row length.
struct ShellRange {
  const double* coef;
  int32_t count, first, stride;
};
ShellRange shell_range(const AtomBasis* basis, int l) {
  return {basis->coef1, basis->shells_per_l[l], basis->first_shell_of_l[l], basis->nshell};
}
inline double coefficient(const ShellRange& r, int primitive, int f) {
  return r.coef[static_cast<int64_t>(primitive) * r.stride + r.first + f];
}

}  // namespace

int eri_primitive_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                          const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  double* scratch = mem_take(kQuartetTableDoubles + plain_work_doubles(bra->max_order, ket->max_order, h, g));
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch);
  x.work = scratch + kQuartetTableDoubles;
  x.attenuation = attenuation;
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  const int screened = plain_block(&x, out, bra, ket);
  mem_release(scratch);
  return screened;
}

void eri_shell_quartet_contract(double* out, double* scratch, const ShellQuartetShape* shape, int64_t v,
                                const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                                int32_t ket_count, QuartetBlockKernel kernel, void* context) {
  const ShellRange A = shell_range(shape->basis[0], shape->l[0]);
  const ShellRange B = shell_range(shape->basis[1], shape->l[1]);
  const ShellRange C = shell_range(shape->basis[2], shape->l[2]);
  const ShellRange D = shell_range(shape->basis[3], shape->l[3]);
  const int64_t half = static_cast<int64_t>(A.count) * B.count * v;
  double* F = scratch;
  double* N = scratch + half;
  vec_fill(out, 0.0, half * C.count * D.count);
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    bool any = false;  // F is cleared at the first surviving bra record
    for (int32_t kp = 0; kp < bra_count; ++kp) {
      const PrimitivePair* p = bra + kp;
      if (kernel(context, N, p, q) != 0) continue;
      if (!any) {
        eri_clear(F, half);
        any = true;
      }
      for (int fb = 0; fb < B.count; ++fb) {
        const double cb = coefficient(B, p->primitive_b, fb);
        for (int fa = 0; fa < A.count; ++fa) {
          const double xab = coefficient(A, p->primitive_a, fa) * cb;
          if (xab != 0.0) eri_add_scaled(F + (static_cast<int64_t>(fb) * A.count + fa) * v, N, xab, v);
        }
      }
    }
    if (!any) continue;
    for (int fd = 0; fd < D.count; ++fd) {
      const double cd = coefficient(D, q->primitive_b, fd);
      for (int fc = 0; fc < C.count; ++fc) {
        const double y = coefficient(C, q->primitive_a, fc) * cd;
        if (y != 0.0) eri_add_scaled(out + (static_cast<int64_t>(fd) * C.count + fc) * half, F, y, half);
      }
    }
  }
}

void eri_shell_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                       const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                       const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count,
                       int32_t la, int32_t lb, int32_t lc, int32_t ld, double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const int32_t g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = static_cast<int64_t>(h) * g;
  const ShellQuartetShape shape{{basis_a, basis_b, basis_c, basis_d}, {la, lb, lc, ld}};
  const int64_t half = static_cast<int64_t>(basis_a->shells_per_l[la]) * basis_b->shells_per_l[lb] * v;
  if (bra_count <= 0 || ket_count <= 0) {
    vec_fill(out, 0.0, half * basis_c->shells_per_l[lc] * basis_d->shells_per_l[ld]);
    return;
  }
  const int64_t work = plain_work_doubles(eri_pair_list_max_order(bra, bra_count), eri_pair_list_max_order(ket, ket_count), h, g);
  double* scratch = mem_take(half + v + kQuartetTableDoubles + work);
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch + half + v);
  x.work = scratch + half + v + kQuartetTableDoubles;
  x.attenuation = attenuation;
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  eri_shell_quartet_contract(out, scratch, &shape, v, bra, ket, bra_count, ket_count, plain_block, &x);
  mem_release(scratch);
}

void eri_shell_pair_estimates(double* out, const PrimitivePair* list, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, int32_t count, int32_t la, int32_t lb, double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const ShellRange A = shell_range(basis_a, la);
  const ShellRange B = shell_range(basis_b, lb);
  vec_fill(out, 0.0, static_cast<int64_t>(A.count) * B.count);
  if (count <= 0) return;
  const int L = eri_pair_list_max_order(list, count);
  const int64_t hh = static_cast<int64_t>(h) * h;
  double* scratch = mem_take(hh + kQuartetTableDoubles + plain_work_doubles(L, L, h, h));
  double* W = scratch;
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch + hh);
  x.work = scratch + hh + kQuartetTableDoubles;
  x.attenuation = nullptr;
  x.h = h;
  x.g = h;
  x.threshold = threshold;
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair* p = list + k;
    if (plain_block(&x, W, p, p) != 0) continue;
    const double m = std::sqrt(vec_max_abs(W, hh));
    for (int fb = 0; fb < B.count; ++fb) {
      const double cb = coefficient(B, p->primitive_b, fb);
      for (int fa = 0; fa < A.count; ++fa) {
        const double xab = coefficient(A, p->primitive_a, fa) * cb;
        if (xab != 0.0) out[static_cast<int64_t>(fb) * A.count + fa] += std::fabs(xab) * m;
      }
    }
  }
  mem_release(scratch);
}

}  // namespace kelvane
