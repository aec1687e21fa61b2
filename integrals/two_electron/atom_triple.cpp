/*
 * Computes Coulomb integrals between function pairs on two atoms and fitting functions on a third,
 * and contracts weights with their derivatives in the fitting exponents and coefficients. For a
 * pair record and a fitting primitive, record_values goes from Boys values through a Hermite
 * Coulomb table to primitive values; contract then spreads these over the shells and hands them to
 * a visitor that adds to the integrals or gradients. The two-centre gradient runs the same steps
 * inline with one fitting primitive on each side. Fitting records are sign-flipped in place and
 * restored, so concurrent calls must not share them.
 */
#include "integrals/two_electron/atom_triple.h"

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// 68921 = 41 * 41 * 41: the table has strides 1, 41 and 1681 along its axes, which the Laplacian
// shifts below rely on. The Boys buffer has 41 entries as well, so the total order, with the 2
// added for derivatives, must fit that extent.
constexpr int32_t kTable = 68921;
// Room for one Hermite vector in G and H; prim_hermite_length of the order on that side must not
// exceed it.
constexpr int32_t kMaxVector = 2300;

// Number of compact components of a primitive and the index of (l, m) among
// them: 2l+1 of its one l, or all l = 0 .. lmax.
int32_t compact_components(const AtomBasis* b, int32_t prim) {
  // With prim_lmin 0 the count is the sum of 2l+1 up to L: L = 2 gives 1 + 3 + 5 = 9. A non-zero
  // prim_lmin means the single l = L, here 5.
  const int32_t L = b->prim_lmax[prim];
  return b->prim_lmin[prim] != 0 ? 2 * L + 1 : (L + 1) * (L + 1);
}
int32_t compact_index(const AtomBasis* b, int32_t prim, int32_t l, int32_t m) {
  // The shells below l fill l * l places, so (l, m) = (2, 1) lies at 5. In the single-l case l is
  // ignored and must already be the primitive's own.
  return b->prim_lmin[prim] != 0 ? m : l * l + m;
}

// One pair record against one fitting primitive: values[q jn + j] for the
// component pairs q of the record and the fitting components j; with
// `derivative`, also the exponent-derivative values at values + qn jn.
struct TripleWork {
  // Start of the one block that also contains table, G, H and values; releasing this pointer
  // releases them all.
  double* boys;
  double* table;
  double* G;       // jn vectors of n(L_P)
  double* H;       // jn vectors of n(L_P) (derivative only)
  double* values;  // qn jn (and again for the derivative)
  const int32_t* hermite;
};

void record_values(TripleWork& w, PrimitivePair& f, const PrimitivePair& e, int32_t qn, int32_t jn,
                   bool derivative) {
  const double alpha = f.exponent_sum, p = e.exponent_sum;
  const double E = p * alpha / (p + alpha);
  const int32_t LP = e.max_order, Lf = f.max_order;
  const int32_t nP = prim_hermite_length(LP), nf = prim_hermite_length(Lf);
  const double d[3] = {e.centre[0] - f.centre[0], e.centre[1] - f.centre[1], e.centre[2] - f.centre[2]};
  const int32_t order = LP + Lf + (derivative ? 2 : 0);
  prim_boys_function(w.boys, d[0] * d[0] + d[1] * d[1] + d[2] * d[2], E, e.prefactor, order);
  prim_hermite_coulomb_table(w.table, w.boys, d, order);
  // The table has derivatives with respect to d, which runs from the fitting centre to the pair
  // centre. Moving a derivative to the fitting centre gives a factor -1 per order, which the flip
  // puts into f's coefficients.
  for (int32_t j = 0; j < jn; ++j) prim_hermite_parity_flip(f.first_area + static_cast<int64_t>(j) * nf, Lf);
  vec_fill(w.G, 0.0, static_cast<int64_t>(jn) * nP);
  prim_gather_combine_sets(w.G, nP, w.table, f.first_area, nf, jn, w.hermite, nP, nf);
  if (derivative) {
    vec_fill(w.H, 0.0, static_cast<int64_t>(jn) * nP);
    // The gather adds to its target, so three passes sum up the Laplacian: a shift of two strides
    // raises the derivative along one axis by two. It holds for either centre, as two sign changes
    // cancel.
    for (const int32_t shift : {2, 2 * 41, 2 * 1681})
      prim_gather_combine_sets(w.H, nP, w.table + shift, f.first_area, nf, jn, w.hermite, nP, nf);
    // d/d alpha exp(-alpha r^2) = -(Laplacian)/(4 alpha^2) - 3/(2 alpha) exp(-alpha r^2)
    vec_scale(w.H, -1.0 / (4.0 * alpha * alpha), static_cast<int64_t>(jn) * nP);
    // Scaling comes first so that G enters with -3/(2 alpha) alone. At r = 0 the Laplacian is -6
    // alpha, giving 3/(2 alpha) - 3/(2 alpha) = 0, as the derivative -r^2 exp(-alpha r^2) demands.
    vec_axpy(w.H, w.G, -1.5 / alpha, static_cast<int64_t>(jn) * nP);
  }
  // The second flip restores the signs, as the same fitting record serves the next pair record.
  for (int32_t j = 0; j < jn; ++j) prim_hermite_parity_flip(f.first_area + static_cast<int64_t>(j) * nf, Lf);
  const HermiteDotKernel dot = prim_hermite_dot_kernels[LP];
  for (int32_t q = 0; q < qn; ++q) {
    const double* D = e.first_area + static_cast<int64_t>(q) * nP;
    for (int32_t j = 0; j < jn; ++j) w.values[q * jn + j] = dot(w.G + static_cast<int64_t>(j) * nP, D);
    if (derivative)
      for (int32_t j = 0; j < jn; ++j)
        w.values[qn * jn + q * jn + j] = dot(w.H + static_cast<int64_t>(j) * nP, D);
  }
}

// Walks the shells of the three primitives with non-zero coefficients and
// calls visit(output index, cA cB, cP, lP, shell of P, value index).
template <class Visit>
void contract(const AtomBasis* fit, const AtomBasis* A, const AtomBasis* B, const PrimitivePair& e, int32_t fp,
              int32_t jn, Visit visit) {
  const int32_t ia = e.primitive_a, ib = e.primitive_b;
  const int32_t na_comp = compact_components(A, ia);
  const int32_t nfA = A->nfunc, nfP = fit->nfunc;
  const double* ca_row = A->coef1 + static_cast<int64_t>(ia) * A->nshell;
  const double* cb_row = B->coef1 + static_cast<int64_t>(ib) * B->nshell;
  const double* cp_row = fit->coef1 + static_cast<int64_t>(fp) * fit->nshell;
  for (int32_t sb = 0; sb < B->nshell; ++sb) {
    const double cb = cb_row[sb];
    // A coefficient row spans all shells of the atom, including those whose l this primitive
    // lacks. Their coefficients must be exactly zero, since the value index below is valid just
    // for an l the primitive has.
    if (cb == 0.0) continue;
    const int32_t lB = B->shell_l[sb], fB = B->shell_offset[sb];
    const int32_t qb = B->prim_lmin[ib] != 0 ? 0 : na_comp * lB * lB;
    for (int32_t sa = 0; sa < A->nshell; ++sa) {
      const double ca = ca_row[sa];
      if (ca == 0.0) continue;
      const int32_t lA = A->shell_l[sa], fA = A->shell_offset[sa];
      // Components are blocked by lB, then lA, with mA running fastest. For two primitives with l
      // = 0 .. 1, lB = lA = 1 gives qb = 4 * 1 = 4 and qa = 4 + 3 * 1 = 7, so q ends at 7 + 2 * 3
      // + 2 = 15, the last of 16.
      const int32_t qa = qb + (A->prim_lmin[ia] != 0 ? 0 : (2 * lB + 1) * lA * lA);
      for (int32_t sp = 0; sp < fit->nshell; ++sp) {
        const double cp = cp_row[sp];
        if (cp == 0.0) continue;
        const int32_t lP = fit->shell_l[sp], fP = fit->shell_offset[sp];
        const int32_t j0 = compact_index(fit, fp, lP, 0);
        for (int32_t mB = 0; mB <= 2 * lB; ++mB)
          for (int32_t mA = 0; mA <= 2 * lA; ++mA) {
            const int32_t q = qa + mB * (2 * lA + 1) + mA;
            // The fitting index runs fastest, then A, then B; W is read in the same layout as the
            // integrals are written.
            const int64_t row = (static_cast<int64_t>(fB + mB) * nfA + fA + mA) * nfP + fP;
            for (int32_t mP = 0; mP <= 2 * lP; ++mP)
              visit(row + mP, ca * cb, cp, lP, sp, q * jn + j0 + mP);
          }
      }
    }
  }
}

TripleWork take_work(const AtomBasis* fit, const AtomBasis* A, const AtomBasis* B, bool derivative) {
  const int64_t jmax = static_cast<int64_t>(fit->lmax + 1) * (fit->lmax + 1);
  const int64_t qmax = static_cast<int64_t>(A->lmax + 1) * (A->lmax + 1) * (B->lmax + 1) * (B->lmax + 1);
  const int64_t copies = derivative ? 2 : 1;
  TripleWork w;
  w.boys = mem_take<double>(41 + kTable + copies * jmax * kMaxVector + copies * qmax * jmax);
  w.table = w.boys + 41;
  w.G = w.table + kTable;
  w.H = derivative ? w.G + jmax * kMaxVector : nullptr;
  // Counted from G, not H, because H is null without derivatives.
  w.values = w.G + copies * jmax * kMaxVector;
  eri_cartesian_tables(nullptr, nullptr, &w.hermite);
  return w;
}

// Every (pair record, fitting primitive): the values of record_values, then
// visit(fitting primitive, values of the pair components against the
// fitting components, qn jn).
template <class Visit>
void for_each_record_pair(PrimitivePair* fit_list, const PrimitivePair* pair_list, int32_t pair_count,
                          const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b, bool derivative,
                          Visit visit) {
  // One work block serves the whole loop, so visit has to use the values before it returns; the
  // next primitive overwrites them.
  TripleWork w = take_work(fit, basis_a, basis_b, derivative);
  for (int32_t k = 0; k < pair_count; ++k) {
    const PrimitivePair& e = pair_list[k];
    const int32_t qn = compact_components(basis_a, e.primitive_a) * compact_components(basis_b, e.primitive_b);
    for (int32_t fp = 0; fp < fit->nprim; ++fp) {
      const int32_t jn = compact_components(fit, fp);
      record_values(w, fit_list[fp], e, qn, jn, derivative);
      visit(e, fp, jn, w.values, w.values + static_cast<int64_t>(qn) * jn);
    }
  }
  mem_release(w.boys);
}

}  // namespace

void eri_three_centre_atom_triple(double* out, PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                  int32_t pair_count, const AtomBasis* fit, const AtomBasis* basis_a,
                                  const AtomBasis* basis_b) {
  // Cleared ahead of the early return, so an empty pair list yields zeros.
  vec_fill(out, 0.0, static_cast<int64_t>(basis_b->nfunc) * basis_a->nfunc * fit->nfunc);
  if (pair_count <= 0) return;
  for_each_record_pair(fit_list, pair_list, pair_count, fit, basis_a, basis_b, false,
                       [&](const PrimitivePair& e, int32_t fp, int32_t jn, const double* values, const double*) {
                         contract(fit, basis_a, basis_b, e, fp, jn,
                                  [&](int64_t at, double cab, double cp, int32_t, int32_t, int32_t v) {
                                    out[at] += cab * cp * values[v];
                                  });
                       });
}

void eri_fit_basis_parameter_gradient(double* exponent_gradient, double* coefficient_gradient, const double* W,
                                      PrimitivePair* fit_list, const PrimitivePair* pair_list, int32_t pair_count,
                                      const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b) {
  // Both gradients are added to, never cleared, so the caller sets their starting values; an empty
  // pair list leaves them as they were.
  if (pair_count <= 0) return;
  for_each_record_pair(
      fit_list, pair_list, pair_count, fit, basis_a, basis_b, true,
      [&](const PrimitivePair& e, int32_t fp, int32_t jn, const double* values, const double* dvalues) {
        const double alpha = fit_list[fp].exponent_sum;
        double* cgrad = coefficient_gradient + static_cast<int64_t>(fp) * fit->nshell;
        contract(fit, basis_a, basis_b, e, fp, jn,
                 [&](int64_t at, double cab, double cp, int32_t lP, int32_t sp, int32_t v) {
                   const double weight = W[at];
                   // dvalues differentiates the Gaussian alone. The term -lP/alpha is the
                   // derivative of a factor alpha^-lP in the Hermite form of the fitting function;
                   // with lP = 1 and alpha = 0.5 it subtracts twice the value. It is applied here
                   // because one primitive can hold several l.
                   exponent_gradient[fp] += cab * cp * weight * (dvalues[v] - (lP / alpha) * values[v]);
                   // The integrals are linear in cp, so this derivative leaves cp out. As contract
                   // skips cp = 0, such a coefficient receives no contribution.
                   cgrad[sp] += cab * weight * values[v];
                 });
      });
}

// Adds the gradients for the parameters of fit_d alone, with fit_i held fixed. D takes the place
// of the pair in record_values, but here the exponent derivative acts on D's side.
void eri_fit_parameter_two_centre(double* exponent_gradient, double* coefficient_gradient, const double* W,
                                  PrimitivePair* list_i, const PrimitivePair* list_d, const AtomBasis* fit_i,
                                  const AtomBasis* fit_d) {
  const int64_t jmax_i = static_cast<int64_t>(fit_i->lmax + 1) * (fit_i->lmax + 1);
  const int64_t jmax_d = static_cast<int64_t>(fit_d->lmax + 1) * (fit_d->lmax + 1);
  double* boys = mem_take<double>(41 + kTable + 2 * jmax_i * kMaxVector + 2 * jmax_i * jmax_d);
  double* table = boys + 41;
  double* G = table + kTable;
  double* H = G + jmax_i * kMaxVector;
  double* V = H + jmax_i * kMaxVector;
  double* Vd = V + jmax_i * jmax_d;
  const int32_t* hermite = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hermite);
  const int32_t nfI = fit_i->nfunc;
  for (int32_t i = 0; i < fit_d->nprim; ++i) {
    const PrimitivePair& d = list_d[i];
    const double alpha = d.exponent_sum;
    const int32_t Ld = d.max_order, nd = prim_hermite_length(Ld), jd = compact_components(fit_d, i);
    const double* cd_row = fit_d->coef1 + static_cast<int64_t>(i) * fit_d->nshell;
    for (int32_t k = 0; k < fit_i->nprim; ++k) {
      PrimitivePair& f = list_i[k];
      const double beta = f.exponent_sum;
      const int32_t Li = f.max_order, ni = prim_hermite_length(Li), ji = compact_components(fit_i, k);
      const double r[3] = {d.centre[0] - f.centre[0], d.centre[1] - f.centre[1], d.centre[2] - f.centre[2]};
      const int32_t order = Ld + Li + 2;
      prim_boys_function(boys, r[0] * r[0] + r[1] * r[1] + r[2] * r[2], alpha * beta / (alpha + beta), kEriTwoPi52,
                         order);
      prim_hermite_coulomb_table(table, boys, r, order);
      // G_q: the potential of I's component q on D's Hermite functions; H_q
      // the same with d/d alpha acting on D's Gaussian (Laplacian at D's centre).
      for (int32_t q = 0; q < ji; ++q) prim_hermite_parity_flip(f.first_area + static_cast<int64_t>(q) * ni, Li);
      vec_fill(G, 0.0, static_cast<int64_t>(ji) * nd);
      vec_fill(H, 0.0, static_cast<int64_t>(ji) * nd);
      prim_gather_combine_sets(G, nd, table, f.first_area, ni, ji, hermite, nd, ni);
      for (const int32_t shift : {2, 2 * 41, 2 * 1681})
        prim_gather_combine_sets(H, nd, table + shift, f.first_area, ni, ji, hermite, nd, ni);
      // Restored before the dot products read d.first_area, so that records shared by both lists
      // are read with their true signs.
      for (int32_t q = 0; q < ji; ++q) prim_hermite_parity_flip(f.first_area + static_cast<int64_t>(q) * ni, Li);
      vec_scale(H, -1.0 / (4.0 * alpha * alpha), static_cast<int64_t>(ji) * nd);
      vec_axpy(H, G, -1.5 / alpha, static_cast<int64_t>(ji) * nd);
      const HermiteDotKernel dot = prim_hermite_dot_kernels[Ld];
      for (int32_t j = 0; j < jd; ++j)
        for (int32_t q = 0; q < ji; ++q) {
          V[j * ji + q] = dot(d.first_area + static_cast<int64_t>(j) * nd, G + static_cast<int64_t>(q) * nd);
          Vd[j * ji + q] = dot(d.first_area + static_cast<int64_t>(j) * nd, H + static_cast<int64_t>(q) * nd);
        }
      const double* ci_row = fit_i->coef1 + static_cast<int64_t>(k) * fit_i->nshell;
      for (int32_t sd = 0; sd < fit_d->nshell; ++sd) {
        const double cd = cd_row[sd];
        if (cd == 0.0) continue;
        const int32_t ld = fit_d->shell_l[sd], fd = fit_d->shell_offset[sd];
        for (int32_t si = 0; si < fit_i->nshell; ++si) {
          const double ci = ci_row[si];
          if (ci == 0.0) continue;
          const int32_t li = fit_i->shell_l[si], fi = fit_i->shell_offset[si];
          for (int32_t md = 0; md <= 2 * ld; ++md)
            for (int32_t mi = 0; mi <= 2 * li; ++mi) {
              const double w = W[static_cast<int64_t>(fd + md) * nfI + fi + mi];
              const int32_t v = compact_index(fit_d, i, ld, md) * ji + compact_index(fit_i, k, li, mi);
              exponent_gradient[i] += cd * ci * w * (Vd[v] - (ld / alpha) * V[v]);
              // V already holds the factor that cd multiplies, so ci and the weight complete the
              // derivative for this primitive and shell of D.
              coefficient_gradient[static_cast<int64_t>(i) * fit_d->nshell + sd] += ci * w * V[v];
            }
        }
      }
    }
  }
  mem_release(boys);
}

}  // namespace kelvane
