// Three-centre shell-triple integrals with derivatives and the fitting metric
// of two fitting shell groups (McMurchie-Davidson on record pairs).
#include "integrals/two_electron/three_centre.h"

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

// Scratch layout shared by the kernels: 41 Boys values at the start, the Hermite Coulomb table
// from element 41, and the vectors gathered by the kernel from kCoulombScratch on.
constexpr int64_t kCoulombScratch = kEriBoysAndTable;
// The kernels reach the table with a literal work + 41, so a change of the combined size has to
// stop the build instead of letting the regions overlap.
static_assert(kEriBoysAndTable == 41 + kHermiteCoulombTableSize, "Boys values and one Hermite Coulomb table");

// Hermite offsets of the derivative components value; x, y, z; xx, xy, yy, xz, yz, zz.
constexpr int32_t kDerivativeShift[10] = {0, 1, 41, 1681, 2, 42, 82, 1682, 1722, 3362};

// Shell groups and sizes of one shell triple (lP, la, lb).
struct TripleShape {
  // For each of the three bases, the index of the first shell with the wanted momentum and the
  // number of such shells. Both are 0 when the basis has none, and the contraction loops then do
  // not run.
  int fP, nlP, fA, nla, fB, nlb;
  int nfc, npc;  // fitting and pair components
  // For lP = 2, la = 1, lb = 0 this is 5 fitting components times 3 pair components, 15 values.
  int64_t o;     // values of one primitive block
  TripleShape(const AtomBasis* fit, const AtomBasis* a, const AtomBasis* b, int lP, int la, int lb)
      : nfc(2 * lP + 1), npc((2 * la + 1) * (2 * lb + 1)), o(static_cast<int64_t>(2 * lP + 1) * npc) {
    eri_shell_group(fit, lP, &fP, &nlP);
    eri_shell_group(a, la, &fA, &nla);
    eri_shell_group(b, lb, &fB, &nlb);
  }
};

// The largest order in the list sizes one scratch buffer that then serves all its records. An
// empty list gives 0.
int max_order(const PrimitivePair* list, int count) {
  int L = 0;
  for (int k = 0; k < count; ++k)
    if (list[k].max_order > L) L = list[k].max_order;
  return L;
}

// Work of one record pair: 41 Boys values, the R table, then G.
int64_t record_pair_work(int fit_components, int LP) {
  // Only the pair order enters, since a G vector has the length of a pair Hermite vector. The
  // order of the fitting record affects just the Boys values and the table, whose space is fixed.
  return kCoulombScratch + static_cast<int64_t>(fit_components) * prim_hermite_length(LP);
}

// Changes the signs of the odd orders of every fitting vector of a list (a
// wrapper does it once per call instead of once per record pair; applied
// twice it restores the vectors exactly).
void flip_fit_list(const PrimitivePair* list, int count, int fit_components) {
  for (int f = 0; f < count; ++f) {
    const int L = list[f].max_order;
    const int n = prim_hermite_length(L);
    // The records are const but the vectors they point to are changed in place, so a fitting list
    // must not be in use by two calls at the same time. Orders may differ between records, so the
    // length and the stride are taken from each one.
    for (int i = 0; i < fit_components; ++i) prim_hermite_parity_flip(list[f].first_area + static_cast<int64_t>(i) * n, L);
  }
}

// Screening, Boys values, R table for P - C and the gathers
// G_i(k) = sum_m (-1)^(order m) F_i(m) R[index(k) + index(m)], k < n(L_P).
// With `flipped` the fitting vectors already carry the signs (-1)^(order m).
// Returns the G vectors (fit_components of n(L_P)) or null when screened.
double* three_centre_gathers(double* work, const PrimitivePair& fit, const PrimitivePair& pair, int fit_components,
                             double threshold, const int32_t* index, bool flipped = false) {
  const double p = pair.exponent_sum;
  const double alpha = fit.exponent_sum;
  // Reduced exponent of the two charge distributions; p = 3 and alpha = 1.5 give 4.5 / 4.5 = 1.
  const double E = p * alpha / (p + alpha);
  const double c = pair.prefactor * fit.prefactor * kEriInvTwoPi52;
  // The test comes before anything is written, so a screened pair leaves the scratch and the
  // fitting vectors alone. With a threshold of 0 only an estimate of exactly zero is dropped.
  if (threshold >= std::fabs(std::sqrt(E) * c)) return nullptr;
  const int LP = pair.max_order;
  const int Lf = fit.max_order;
  // The vector runs from the fitting centre to the pair centre. This direction belongs with the
  // sign (-1)^order on the fitting side; reversing it alone would change the sign of the odd
  // terms.
  const double d[3] = {pair.centre[0] - fit.centre[0], pair.centre[1] - fit.centre[1], pair.centre[2] - fit.centre[2]};
  double* boys = work;
  double* R = work + 41;
  double* G = work + kCoulombScratch;
  // The gathers add an index of order up to L_P to one of order up to L_f, so the table must reach
  // the sum of both. The factor c enters here, and no later step multiplies by the prefactors
  // again.
  prim_boys_function(boys, d[0] * d[0] + d[1] * d[1] + d[2] * d[2], E, c, LP + Lf);
  prim_hermite_coulomb_table(R, boys, d, LP + Lf);
  const int nP = prim_hermite_length(LP);
  const int nF = prim_hermite_length(Lf);
  for (int i = 0; i < fit_components; ++i) {
    double* F = fit.first_area + static_cast<int64_t>(i) * nF;
    double* Gi = G + static_cast<int64_t>(i) * nP;
    vec_fill(Gi, 0.0, nP);
    // F belongs to the caller's record, so the signs are put back right after the gather.
    // Forgetting the second flip would corrupt the next use of the same record.
    if (!flipped) prim_hermite_parity_flip(F, Lf);
    prim_gather_combine(Gi, R, F, index, nP, nF);
    if (!flipped) prim_hermite_parity_flip(F, Lf);
  }
  return G;
}

// block[(c o) + j nfc + i] = dot(G_i, D_(V j + first + c)) for c < blocks.
void three_centre_dots(double* block, const double* G, const PrimitivePair& pair, int fit_components,
                       int pair_components, int vectors, int first, int blocks) {
  const int LP = pair.max_order;
  const int64_t nP = prim_hermite_length(LP);
  const HermiteDotKernel dot = prim_hermite_dot_kernels[LP];
  const int64_t o = static_cast<int64_t>(fit_components) * pair_components;
  for (int c = 0; c < blocks; ++c)
    for (int j = 0; j < pair_components; ++j) {
      // vectors is the number of Hermite vectors stored per pair component, blocks the number
      // wanted. With 7 vectors, j = 2 and c = 3 read vector 17; with 5 fitting and 3 pair
      // components the result then starts at 3 * 15 + 2 * 5 = 55. The values are assigned, so the
      // block needs no clearing beforehand.
      const double* D = pair.first_area + (static_cast<int64_t>(vectors) * j + first + c) * nP;
      double* b = block + c * o + static_cast<int64_t>(j) * fit_components;
      for (int i = 0; i < fit_components; ++i) b[i] = dot(G + i * nP, D);
    }
}

// Contracts the weights directly with the six derivative integrals, without storing derivative
// blocks. The pair record must carry seven vectors per component: vector 0 is the value and is
// passed over, so j = 1 uses vectors 8 to 13. The accumulator is added to.
void three_centre_deriv_dots(const double* weights, double* accumulator, const double* G, const PrimitivePair& pair,
                             int fit_components, int pair_components) {
  const int LP = pair.max_order;
  const int64_t nP = prim_hermite_length(LP);
  const HermiteDotKernel dot = prim_hermite_dot_kernels[LP];
  for (int j = 0; j < pair_components; ++j)
    for (int i = 0; i < fit_components; ++i) {
      const double w = weights[j * fit_components + i];
      // A zero weight saves six dot products, which pays off when the contracted weights are
      // sparse.
      if (w == 0.0) continue;
      const double* Gi = G + i * nP;
      for (int c = 0; c < 6; ++c) accumulator[c] += w * dot(Gi, pair.first_area + (7 * static_cast<int64_t>(j) + 1 + c) * nP);
    }
}

// The wrapper of the plain and seven-block shell triples: per pair record the
// fitting contraction into n_lP accumulators, then the orbital contraction.
void contract_shell_triple(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                           const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b, int fit_count,
                           int pair_count, int lP, int la, int lb, double threshold, int vectors, int blocks) {
  const TripleShape t(fit, basis_a, basis_b, lP, la, lb);
  const int nfc = t.nfc, npc = t.npc, nlP = t.nlP, nla = t.nla, nlb = t.nlb;
  const int64_t ob = blocks * t.o;
  const int64_t group = nlP * ob;
  // Clearing before the early return means that empty lists give zeros, not stale values.
  vec_fill(out, 0.0, static_cast<int64_t>(nlb) * nla * group);
  if (pair_count <= 0 || fit_count <= 0 || group == 0) return;
  const int32_t* index = eri_hermite_index_list();
  const int LP = max_order(pair_list, pair_count);
  // One allocation is cut into three parts. With nlP = 2, o = 15 and 7 blocks, ob is 105 and group
  // is 210, so acc takes elements 0 to 209, block starts at 210 and work at 315.
  double* acc = mem_take<double>(group + ob + record_pair_work(nfc, LP));
  double* block = acc + group;
  double* work = block + ob;
  // The signs stay flipped until the matching call after the loop. A return added in between would
  // leave the caller's fitting vectors with the wrong signs.
  flip_fit_list(fit_list, fit_count, nfc);
  for (int r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    vec_fill(acc, 0.0, group);
    // Stays false when all fitting records are screened or have zero coefficients, and the orbital
    // contraction of a zero accumulator is then skipped.
    bool any = false;
    for (int f = 0; f < fit_count; ++f) {
      const PrimitivePair& rec = fit_list[f];
      const double* G = three_centre_gathers(work, rec, pair, nfc, threshold, index, true);
      if (!G) continue;
      three_centre_dots(block, G, pair, nfc, npc, vectors, 0, blocks);
      const double* row = eri_shell_coefficients(fit, rec.primitive_a, t.fP);
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) {
          vec_axpy(acc + kP * ob, block, row[kP], ob);
          any = true;
        }
    }
    if (!any) continue;
    const double* ca = eri_shell_coefficients(basis_a, pair.primitive_a, t.fA);
    const double* cb = eri_shell_coefficients(basis_b, pair.primitive_b, t.fB);
    for (int kB = 0; kB < nlb; ++kB)
      for (int kA = 0; kA < nla; ++kA) {
        const double c = ca[kA] * cb[kB];
        // The orbital coefficients are applied to the whole fitting group at once, after the loop
        // over fitting records, so their cost does not grow with the number of those records. In
        // out the b shell runs slowest, then the a shell, then the fitting shell, then the blocks
        // of one triple.
        if (c != 0.0) vec_axpy(out + (static_cast<int64_t>(kB) * nla + kA) * group, acc, c, group);
      }
  }
  flip_fit_list(fit_list, fit_count, nfc);
  mem_release(acc);
}

// Work of the metric kernel: Boys values, R, n(d) n2 accumulators of n(L1).
int64_t metric_work(int d, int second_components, int L1) {
  // One accumulator of length n(L1) is kept for each pair of derivative component and second
  // component.
  return kCoulombScratch + static_cast<int64_t>(prim_hermite_length(d)) * second_components * prim_hermite_length(L1);
}

// Gathers the vectors of the second record through the table, then takes dot products with those
// of the first. There is no screening, so block is always written in full. The derivatives refer
// to the first centre and come out in the order of kDerivativeShift, whose ten entries limit d to
// 2.
void metric_block(double* block, double* work, const PrimitivePair& first, const PrimitivePair& second,
                  double omega2, int d, int n1, int n2, const int32_t* index) {
  const double alpha = first.exponent_sum;
  const double beta = second.exponent_sum;
  const double E = alpha * beta / (alpha + beta);
  const double c = first.prefactor * second.prefactor * kEriInvTwoPi52;
  const int L1 = first.max_order;
  const int L2 = second.max_order;
  // Each derivative raises the order needed from the table by one: d = 2 with orders 2 and 3 needs
  // order 7.
  const int top = d + L1 + L2;
  const double X[3] = {first.centre[0] - second.centre[0], first.centre[1] - second.centre[1],
                       first.centre[2] - second.centre[2]};
  const double R2 = X[0] * X[0] + X[1] * X[1] + X[2] * X[2];
  double* boys = work;
  double* R = work + 41;
  double* acc = work + kCoulombScratch;
  // A zero or negative omega2 selects the plain Coulomb operator; a positive one selects the
  // attenuated Boys values with the factors c and -c.
  if (omega2 <= 0.0)
    prim_boys_function(boys, R2, E, c, top);
  else
    prim_boys_function_attenuated(boys, R2, E, omega2, c, -c, top);
  prim_hermite_coulomb_table(R, boys, X, top);
  const int nd = prim_hermite_length(d);
  const int64_t n1h = prim_hermite_length(L1);
  const int n2h = prim_hermite_length(L2);
  for (int k = 0; k < n2; ++k) {
    double* H = second.first_area + static_cast<int64_t>(k) * n2h;
    // One pair of flips encloses the gathers of all derivative components, since they use the same
    // vector H.
    prim_hermite_parity_flip(H, L2);
    for (int cc = 0; cc < nd; ++cc) {
      double* a = acc + (static_cast<int64_t>(cc) * n2 + k) * n1h;
      vec_fill(a, 0.0, n1h);
      // Table offsets add like the orders they stand for: x is 1 and y is 41, so xy is 42.
      // Starting the table at the shift therefore yields the derivative with the same index list
      // and the same H.
      prim_gather_combine(a, R + kDerivativeShift[cc], H, index, static_cast<int>(n1h), n2h);
    }
    prim_hermite_parity_flip(H, L2);
  }
  const HermiteDotKernel dot = prim_hermite_dot_kernels[L1];
  for (int cc = 0; cc < nd; ++cc)
    for (int k = 0; k < n2; ++k) {
      const double* a = acc + (static_cast<int64_t>(cc) * n2 + k) * n1h;
      double* b = block + (static_cast<int64_t>(cc) * n2 + k) * n1;
      // The first component runs fastest, then the second, then the derivative. With n1 = 5 and n2
      // = 3, cc = 2, k = 1, i = 4 lands at (2 * 3 + 1) * 5 + 4 = 39.
      for (int i = 0; i < n1; ++i) b[i] = dot(a, first.first_area + i * n1h);
    }
}

}  // namespace

const int32_t* eri_hermite_index_list() {
  const int32_t* index = nullptr;
  // Null is passed for the two tables not needed here. The list returned is shared, and the
  // kernels read it without releasing it.
  eri_cartesian_tables(nullptr, nullptr, &index);
  return index;
}

void eri_shell_group(const AtomBasis* basis, int l, int* first, int* count) {
  // A momentum outside the basis is reported as an empty group. The check also keeps the two array
  // reads below within the range 0 to lmax.
  if (l < 0 || l > basis->lmax) {
    *first = 0;
    *count = 0;
    return;
  }
  *first = basis->first_shell_of_l[l];
  *count = basis->shells_per_l[l];
}

const double* eri_shell_coefficients(const AtomBasis* basis, int prim, int first) {
  // The coefficients are stored with one row per primitive and one column per shell. With 4
  // shells, primitive 2 and first shell 1 start at element 9, and the following entries belong to
  // the next shells of the group.
  return basis->coef1 + static_cast<int64_t>(prim) * basis->nshell + first;
}

// Returns 0 when the block was written and 1 when the pair was screened, in which case block keeps
// its old contents. The fitting vectors must come in with their ordinary signs, because the gather
// flips and restores them itself.
int eri_three_centre_primitive_block(double* block, const PrimitivePair* fit, const PrimitivePair* pair,
                                     int32_t fit_components, int32_t pair_components, double threshold) {
  const int32_t* index = eri_hermite_index_list();
  double* work = mem_take<double>(record_pair_work(fit_components, pair->max_order));
  const double* G = three_centre_gathers(work, *fit, *pair, fit_components, threshold, index);
  if (G) three_centre_dots(block, G, *pair, fit_components, pair_components, 1, 0, 1);
  mem_release(work);
  // G points into the scratch released just above, so from here on it may only be compared with
  // null.
  return G ? 0 : 1;
}

void eri_three_centre_shell_triple(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                   const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                   double threshold) {
  // One vector per pair component is assumed here. A list built with derivative vectors has a
  // stride of seven and would be read at the wrong places.
  contract_shell_triple(out, fit_list, pair_list, fit, basis_a, basis_b, fit_count, pair_count, lP, la, lb, threshold,
                        1, 1);
}

int eri_three_centre_primitive_with_deriv(double* block, const PrimitivePair* fit, const PrimitivePair* pair,
                                          int32_t fit_components, int32_t pair_components, double threshold) {
  const int32_t* index = eri_hermite_index_list();
  double* work = mem_take<double>(record_pair_work(fit_components, pair->max_order));
  const double* G = three_centre_gathers(work, *fit, *pair, fit_components, threshold, index);
  // All seven vectors of each component are used, so block needs room for 7 * fit_components *
  // pair_components values, the plain integrals first.
  if (G) three_centre_dots(block, G, *pair, fit_components, pair_components, 7, 0, 7);
  mem_release(work);
  return G ? 0 : 1;
}

void eri_three_centre_shell_triple_with_deriv(double* out, const PrimitivePair* fit_list,
                                              const PrimitivePair* pair_list, const AtomBasis* fit,
                                              const AtomBasis* basis_a, const AtomBasis* basis_b,
                                              int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la,
                                              int32_t lb, double threshold) {
  contract_shell_triple(out, fit_list, pair_list, fit, basis_a, basis_b, fit_count, pair_count, lP, la, lb, threshold,
                        7, 7);
}

int eri_three_centre_primitive_deriv(const double* weights, double* accumulator, const PrimitivePair* fit,
                                     const PrimitivePair* pair, int32_t fit_components, int32_t pair_components,
                                     double threshold) {
  const int32_t* index = eri_hermite_index_list();
  double* work = mem_take<double>(record_pair_work(fit_components, pair->max_order));
  const double* G = three_centre_gathers(work, *fit, *pair, fit_components, threshold, index);
  // A screened pair adds nothing, and the return value of 1 is the only sign of it.
  if (G) three_centre_deriv_dots(weights, accumulator, G, *pair, fit_components, pair_components);
  mem_release(work);
  return G ? 0 : 1;
}

// Runs the contraction of contract_shell_triple backwards: for each pair record the weights are
// first contracted with the orbital coefficients, then with those of each fitting record, and only
// then meet the primitive derivatives. The weights have the layout of the plain triple output,
// without derivative blocks.
void eri_three_centre_shell_triple_deriv(const double* weights, double* accumulator, const PrimitivePair* fit_list,
                                         const PrimitivePair* pair_list, const AtomBasis* fit,
                                         const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t fit_count,
                                         int32_t pair_count, int32_t lP, int32_t la, int32_t lb, double threshold) {
  const TripleShape t(fit, basis_a, basis_b, lP, la, lb);
  const int nfc = t.nfc, npc = t.npc, nlP = t.nlP, nla = t.nla, nlb = t.nlb;
  const int64_t o = t.o;
  const int64_t group = nlP * o;
  // The accumulator is left as it was, not cleared, so calls for several shell triples can sum
  // into the same six numbers.
  if (pair_count <= 0 || fit_count <= 0 || group == 0) return;
  const int32_t* index = eri_hermite_index_list();
  const int LP = max_order(pair_list, pair_count);
  double* partial = mem_take<double>(group + o + record_pair_work(nfc, LP));
  double* wblock = partial + group;
  double* work = wblock + o;
  // As in the plain contraction, the path from here to the second flip must not be left early.
  flip_fit_list(fit_list, fit_count, nfc);
  for (int r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    vec_fill(partial, 0.0, group);
    bool any = false;
    const double* ca = eri_shell_coefficients(basis_a, pair.primitive_a, t.fA);
    const double* cb = eri_shell_coefficients(basis_b, pair.primitive_b, t.fB);
    for (int kB = 0; kB < nlb; ++kB)
      for (int kA = 0; kA < nla; ++kA) {
        const double c = ca[kA] * cb[kB];
        if (c == 0.0) continue;
        vec_axpy(partial, weights + (static_cast<int64_t>(kB) * nla + kA) * group, c, group);
        any = true;
      }
    // When the contracted orbital coefficients of this record are all zero, the whole loop over
    // fitting records can be left out.
    if (!any) continue;
    for (int f = 0; f < fit_count; ++f) {
      const PrimitivePair& rec = fit_list[f];
      const double* row = eri_shell_coefficients(fit, rec.primitive_a, t.fP);
      // The primitive weights are rebuilt for each fitting record, since the coefficients in row
      // change with it. Without the reset, weights of earlier records would be counted again.
      vec_fill(wblock, 0.0, o);
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) vec_axpy(wblock, partial + kP * o, row[kP], o);
      const double* G = three_centre_gathers(work, rec, pair, nfc, threshold, index, true);
      if (G) three_centre_deriv_dots(wblock, accumulator, G, pair, nfc, npc);
    }
  }
  flip_fit_list(fit_list, fit_count, nfc);
  mem_release(partial);
}

void eri_fit_metric_primitive_block(double* block, const PrimitivePair* first, const PrimitivePair* second,
                                    double omega2, int32_t d, int32_t first_components, int32_t second_components) {
  const int32_t* index = eri_hermite_index_list();
  double* work = mem_take<double>(metric_work(d, second_components, first->max_order));
  // The caller provides n(d) * second_components * first_components values. Nothing is screened
  // here, so no status is returned.
  metric_block(block, work, *first, *second, omega2, d, first_components, second_components, index);
  mem_release(work);
}

void eri_fit_metric_shell_pair(double* out, const PrimitivePair* first_list, const PrimitivePair* second_list,
                               const AtomBasis* first, const AtomBasis* second, double omega2, int32_t first_count,
                               int32_t second_count, int32_t d, int32_t lA, int32_t lB) {
  int fA, nlA, fB, nlB;
  eri_shell_group(first, lA, &fA, &nlA);
  eri_shell_group(second, lB, &fB, &nlB);
  const int n1 = 2 * lA + 1;
  const int n2 = 2 * lB + 1;
  // Values of one shell pair: for d = 1 there are four components, so two p shells give 4 * 3 * 3
  // = 36.
  const int64_t g = static_cast<int64_t>(prim_hermite_length(d)) * n1 * n2;
  const int64_t group = nlA * g;
  // Cleared ahead of the early return, so an empty list yields a zero metric block.
  vec_fill(out, 0.0, static_cast<int64_t>(nlB) * group);
  if (first_count <= 0 || second_count <= 0 || group == 0) return;
  const int32_t* index = eri_hermite_index_list();
  const int L1 = max_order(first_list, first_count);
  double* acc = mem_take<double>(group + g + metric_work(d, n2, L1));
  double* block = acc + group;
  double* work = block + g;
  for (int r2 = 0; r2 < second_count; ++r2) {
    const PrimitivePair& rec2 = second_list[r2];
    // acc collects the contraction over the first list for one record of the second. The second
    // coefficients are then applied once per record of that list instead of once per record pair.
    vec_fill(acc, 0.0, group);
    for (int r1 = 0; r1 < first_count; ++r1) {
      const PrimitivePair& rec1 = first_list[r1];
      metric_block(block, work, rec1, rec2, omega2, d, n1, n2, index);
      const double* row = eri_shell_coefficients(first, rec1.primitive_a, fA);
      for (int kA = 0; kA < nlA; ++kA)
        if (row[kA] != 0.0) vec_axpy(acc + kA * g, block, row[kA], g);
    }
    const double* row = eri_shell_coefficients(second, rec2.primitive_a, fB);
    for (int kB = 0; kB < nlB; ++kB)
      if (row[kB] != 0.0) vec_axpy(out + kB * group, acc, row[kB], group);
  }
  mem_release(acc);
}

}  // namespace kelvane
