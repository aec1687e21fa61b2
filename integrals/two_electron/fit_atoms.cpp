// Fitting-atom primitive and suffix lists, the load of a fitted density and
// the contraction of kernel results back onto the fitting functions.
#include "integrals/two_electron/fit_atoms.h"

#include <cmath>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// N(k) = alpha^(-3/2) (2 alpha)^(-k), k = 0 .. min(L, 9).
void fit_normalisation(double* N, double alpha, int L) {
  // The cap matches the callers' N[10] and scratch[100], which hold orders 0 to 9. For alpha = 2,
  // N[0] = 0.3536 and each further order is a quarter of the one before.
  const int top = L < 9 ? L : 9;
  N[0] = 1.0 / (alpha * std::sqrt(alpha));
  const double h = 1.0 / (2.0 * alpha);
  for (int k = 1; k <= top; ++k) N[k] = N[k - 1] * h;
}

// Leaves the exponent alone, because a suffix record stands for several primitives and has no
// single one.
void set_record(PrimitivePair& r, const double* centre) {
  r.prefactor = 1.0;
  r.centre[0] = centre[0];
  r.centre[1] = centre[1];
  r.centre[2] = centre[2];
}

}  // namespace

void eri_fit_atom_primitives(PrimitivePair** list, PrimitivePair** suffix, int32_t* count, const double* centre,
                             const AtomBasis* fit, const double* coefficients, int32_t sets) {
  const int n = fit->nprim;
  const int nshell = fit->nshell;
  PrimitivePair* prim = mem_take<PrimitivePair>(2 * static_cast<int64_t>(n + 1));
  PrimitivePair* suf = prim + (n + 1);
  *list = prim;
  if (suffix) *suffix = suf;
  *count = n;

  // Orders and running maxima from the last primitive backwards.
  int64_t sum_l = 0, sum_m = 0;
  int32_t running = 0;
  // Going backwards makes the running maximum cover primitives i to n-1. Orders 2, 3, 1, 0 give
  // suffix orders 3, 3, 1, 0, hence 10 + 20 + 4 + 1 = 35 doubles a set for the primitives and 20 +
  // 20 + 4 + 1 = 45 for the suffixes.
  for (int i = n - 1; i >= 0; --i) {
    const int32_t L = fit->prim_lmax[i];
    if (i == n - 1 || L > running) running = L;
    prim[i].max_order = L;
    suf[i].max_order = running;
    sum_l += prim_hermite_length(L);
    sum_m += prim_hermite_length(running);
  }

  const int64_t S = sets;
  double* storage = mem_take<double>(S * (sum_l + sum_m));
  double* p_pos = storage;
  double* s_pos = storage + S * sum_l;
  for (int i = 0; i < n; ++i) {
    PrimitivePair& r = prim[i];
    PrimitivePair& q = suf[i];
    r.exponent_sum = fit->exponents[i];
    set_record(r, centre);
    set_record(q, centre);
    const int64_t nl = S * prim_hermite_length(r.max_order);
    const int64_t nm = S * prim_hermite_length(q.max_order);
    r.first_area = r.second_area = p_pos;
    q.first_area = q.second_area = s_pos;
    vec_fill(p_pos, 0.0, nl);
    // The load below adds into the suffix vectors, so they must start from zero.
    vec_fill(s_pos, 0.0, nm);
    p_pos += nl;
    s_pos += nm;
  }
  // The primitive list's end is also the start of suffix 0, since the two storages are contiguous.
  prim[n].first_area = prim[n].second_area = p_pos;
  suf[n].first_area = suf[n].second_area = s_pos;
  // Without a density the zeroed lists are complete and serve to receive kernel results.
  if (!coefficients) return;

  const int64_t nf = fit->nfunc;
  double N[10];
  double scratch[100];  // one spherical vector per order l at l^2
  for (int i = 0; i < n; ++i) {
    const int L = prim[i].max_order;
    const int64_t len = prim_hermite_length(L);
    fit_normalisation(N, fit->exponents[i], L);
    const double* row = fit->coef1 + static_cast<int64_t>(i) * nshell;
    for (int64_t s = 0; s < S; ++s) {
      // Shells of equal l share the 2l+1 slots at l^2, so their contributions to this primitive
      // sum up before the one transformation per order.
      vec_fill(scratch, 0.0, static_cast<int64_t>(L + 1) * (L + 1));
      const double* c = coefficients + s * nf;
      for (int j = 0; j < nshell; ++j) {
        const int l = fit->shell_l[j];
        const double cij = row[j];
        // The test also guards the range: a shell that does not use this primitive may have l
        // above L, where N[l] is not set. The pointer c must still move past its functions.
        if (cij != 0.0) vec_axpy(scratch + l * l, c, cij * N[l], 2 * l + 1);
        c += 2 * l + 1;
      }
      double* v = prim[i].first_area + s * len;
      // Order l starts behind all lower orders: l = 2 fills entries 4 to 9 of the vector.
      for (int l = 0; l <= L; ++l)
        ang_cart_sph_block(v + (l > 0 ? prim_hermite_length(l - 1) : 0), scratch + l * l, l, kSphBackward);
    }
    // Primitive i belongs to the suffixes 0 .. i.
    for (int k = 0; k <= i; ++k) {
      // The suffix vector may be longer than the primitive's, but lower orders come first, so
      // adding the leading len entries aligns the two. With orders 2, 3, 1, 0, primitive 2 adds
      // its 4 doubles to suffixes of length 20, 20 and 4.
      const int64_t mlen = prim_hermite_length(suf[k].max_order);
      for (int64_t s = 0; s < S; ++s)
        vec_axpy(suf[k].first_area + s * mlen, prim[i].first_area + s * len, 1.0, len);
    }
  }
}

void eri_fit_primitives_to_vector(PrimitivePair* list, PrimitivePair* suffix, const AtomBasis* fit, double* out,
                                  int32_t sets) {
  const int n = fit->nprim;
  const int nshell = fit->nshell;
  const int64_t S = sets;
  const int64_t nf = fit->nfunc;
  vec_fill(out, 0.0, S * nf);
  double N[10];
  double scratch[100];
  for (int i = 0; i < n; ++i) {
    const int L = list[i].max_order;
    const int64_t len = prim_hermite_length(L);
    fit_normalisation(N, list[i].exponent_sum, L);
    // Transpose of the suffix load: each primitive collects the results of suffixes 0 to i, cut to
    // its own length. This must precede the transformation below, which reads the summed vectors.
    if (suffix)
      for (int k = 0; k <= i; ++k) {
        const int64_t mlen = prim_hermite_length(suffix[k].max_order);
        for (int64_t s = 0; s < S; ++s)
          vec_axpy(list[i].second_area + s * len, suffix[k].second_area + s * mlen, 1.0, len);
      }
    const double* row = fit->coef1 + static_cast<int64_t>(i) * nshell;
    for (int64_t s = 0; s < S; ++s) {
      double* v = list[i].second_area + s * len;
      for (int l = 0; l <= L; ++l)
        ang_cart_sph_block(v + (l > 0 ? prim_hermite_length(l - 1) : 0), scratch + l * l, l, kSphForward);
      double* o = out + s * nf;
      for (int j = 0; j < nshell; ++j) {
        const int l = fit->shell_l[j];
        const double cij = row[j];
        // The same factor as in the load, so the contraction is its transpose; a change to the
        // normalisation must reach both.
        if (cij != 0.0) vec_axpy(o, scratch + l * l, cij * N[l], 2 * l + 1);
        o += 2 * l + 1;
      }
    }
  }
}

}  // namespace kelvane
