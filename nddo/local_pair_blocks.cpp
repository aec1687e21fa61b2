// One-centre class tensors, the pair overlap, the 55 two-centre classes and
// the orthonormalised local pair block of the parameter-function model.
#include "nddo/local_pair_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/angular/frames.h"
#include "linalg/index.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "nddo/blocked_dot.h"
#include "nddo/cluster_expansion.h"
#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "nddo/pair_function_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Number of entries in a packed lower triangle of n rows, which is also the index where row n
// starts: tri(3) = 6, so element (3, 1) sits at 7.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
// Shells 0..L hold (L+1)^2 functions, since shell l has 2l+1. L = -1 marks an empty group and
// gives 0, so loops and offsets over it collapse without special cases.
inline int32_t size_of(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// The four groups of a pair: offsets and shell limits.
struct Groups {
  // L holds the highest shell of each group, n the total function count. The constructor turns the
  // limits (1, 0, -1, 1) into the sizes 4, 1, 0, 4, hence the offsets 0, 4, 5, 5 and n = 9; an
  // empty group shares its offset with the next one.
  int32_t offset[4], L[4], n;
  Groups(int32_t Lo_i, int32_t Lo_j, int32_t Lv_i, int32_t Lv_j) {
    L[0] = Lo_i;
    L[1] = Lo_j;
    L[2] = Lv_i;
    L[3] = Lv_j;
    offset[0] = 0;
    for (int32_t g = 1; g < 4; ++g) offset[g] = offset[g - 1] + size_of(L[g - 1]);
    n = offset[3] + size_of(L[3]);
  }
};

// Adds (or writes) a dense block, first index fastest (the copy runs its
// first index argument fastest), into the supermatrix.
void put_block(double* M, double* B, const int32_t* o, const int32_t* n, double scale, bool add) {
  // One factor is widened first so that the four-fold product is formed in 64 bits.
  const int64_t size = static_cast<int64_t>(n[0]) * n[1] * n[2] * n[3];
  // With add, the old block is read out, increased and written back whole. When index groups
  // coincide, several dense elements stand for one packed element, and this way it gets the
  // increment once and not once per index order. Without add, scale is not used.
  if (add) {
    double* old = mem_take<double>(size);
    vec_symmetric4_block_copy(M, old, o[0], o[1], o[2], o[3], n[0], n[1], n[2], n[3], 1);
    vec_axpy(old, B, scale, size);
    vec_symmetric4_block_copy(M, old, o[0], o[1], o[2], o[3], n[0], n[1], n[2], n[3], 0);
    mem_release(old);
  } else {
    vec_symmetric4_block_copy(M, B, o[0], o[1], o[2], o[3], n[0], n[1], n[2], n[3], 0);
  }
}

}  // namespace

int32_t nddo_packed_row_index(int64_t k) {
  // Row a starts at k = a(a+1)/2, where 8k+1 is exactly (2a+1)^2. Using 8k+2 keeps the root just
  // above the whole number, so truncation cannot fall into the row before: k = 3 gives (5.099 -
  // 1)/2 = 2.05, row 2, while k = 2 gives 1.62, row 1.
  return static_cast<int32_t>((std::sqrt(8.0 * static_cast<double>(k) + 2.0) - 1.0) / 2.0);
}

void nddo_add_one_centre_class_block(double* M, const double* parameters, double scale, int32_t offset1,
                                     int32_t offset2, int32_t offset3, int32_t offset4, int32_t L1, int32_t L2,
                                     int32_t L3, int32_t L4, int32_t full1, int32_t full3, int32_t pairs) {
  const int32_t o[4] = {offset1, offset2, offset3, offset4};
  const int32_t n[4] = {size_of(L1), size_of(L2), size_of(L3), size_of(L4)};
  const int64_t size = static_cast<int64_t>(n[0]) * n[1] * n[2] * n[3];
  // A group with L = -1 makes the product zero; nothing is allocated and M stays as it was.
  if (size == 0) return;
  double* T = mem_take<double>(size);
  nddo_assemble_four_l_tensor(T, parameters, L1, L2, L3, L4, full1, full3, pairs);
  put_block(M, T, o, n, scale, true);
  mem_release(T);
}

void nddo_add_one_centre_block(double* M, const NddoOneCentre* atom, double scale, int32_t o_offset,
                               int32_t v_offset, int32_t Lo, int32_t Lv) {
  // Describes one integral class: v tells for each index whether it runs over the v or the o
  // functions. full1 is set when the first two indices come from different sets, full3 when the
  // last two do, and pairs when the first index pair differs in kind from the second. These are
  // the same rules the two-centre classes work out from their group numbers.
  struct Class {
    const double* list;
    bool v[4];
    int32_t full1, full3, pairs;
  };
  // The order of this table must match the order of the class counts, which start at entry 3 of
  // atom->count. As an example of the flags, gvovo has v and o mixed in both pairs, so full1 and
  // full3 are 1, but the two pairs are alike, so pairs is 0.
  const Class classes[6] = {{atom->goooo, {false, false, false, false}, 0, 0, 0},
                            {atom->gvooo, {true, false, false, false}, 1, 0, 1},
                            {atom->gvvoo, {true, true, false, false}, 0, 0, 1},
                            {atom->gvovo, {true, false, true, false}, 1, 1, 0},
                            {atom->gvvvo, {true, true, true, false}, 0, 1, 1},
                            {atom->gvvvv, {true, true, true, true}, 0, 0, 0}};
  for (int32_t k = 0; k < 6; ++k) {
    // A class without parameters is passed over before its list is used.
    if (atom->count[3 + k] <= 0) continue;
    const Class& c = classes[k];
    int32_t o[4], L[4];
    for (int32_t x = 0; x < 4; ++x) {
      o[x] = c.v[x] ? v_offset : o_offset;
      L[x] = c.v[x] ? Lv : Lo;
    }
    nddo_add_one_centre_class_block(M, c.list, scale, o[0], o[1], o[2], o[3], L[0], L[1], L[2], L[3], c.full1,
                                    c.full3, c.pairs);
  }
}

void nddo_local_pair_overlap(double* S, const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j, int32_t Lv_i,
                             int32_t Lv_j, int32_t derivative) {
  const Groups G(Lo_i, Lo_j, Lv_i, Lv_j);
  std::memset(S, 0, sizeof(double) * tri(G.n));
  // The functions of one atom are orthonormal at every distance, so the diagonal is 1 in the
  // overlap and 0 in its r-derivative. Elements between different functions of the same atom keep
  // the zero from the memset.
  if (derivative == 0)
    for (int32_t p = 0; p < G.n; ++p) S[tri(p) + p] = 1.0;
  // sooij, svoij, sovij, svvij: (group of i's set, group of j's set).
  const int32_t gi[4] = {0, 2, 0, 2}, gj[4] = {1, 1, 3, 3};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t Li = G.L[gi[k]], Lj = G.L[gj[k]];
    if (Li < 0 || Lj < 0 || pair->count[k] <= 0) continue;
    // Counts the parameters the unpacking step expects: min(li, lj) + 1 for each shell pair, one
    // per |m| that both shells have. For Li = Lj = 1 that is 1 + 1 + 1 + 2 = 5.
    int32_t needed = 0;
    for (int32_t lj = 0; lj <= Lj; ++lj)
      for (int32_t li = 0; li <= Li; ++li) needed += std::min(li, lj) + 1;
    const int32_t ni = size_of(Li), nj = size_of(Lj);
    // One allocation holds the parameter values followed by the unpacked block, so the single
    // release at the end of the loop body frees both.
    double* values = mem_take<double>(needed + static_cast<int64_t>(ni) * nj);
    double* block = values + needed;
    const NddoFunction2* rec = pair->functions + nddo_pair_list_start(k);
    for (int32_t e = 0; e < needed; ++e) {
      double f = 0.0, df = 0.0;
      // If the list is shorter than the shells demand, the remaining parameters are taken as zero,
      // and no record past the list's end is read.
      if (e < pair->count[k]) nddo_eval_pair_function(&f, &df, rec + e, r);
      values[e] = derivative != 0 ? df : f;
    }
    nddo_unpack_two_centre_parameters(block, values, Li, Lj, -1, 1);
    for (int32_t a = 0; a < nj; ++a)
      for (int32_t b = 0; b < ni; ++b) {
        // The block has j's function as its row and i's as its column. For svoij, j's o group lies
        // before i's v group, so p < q and the indices must be swapped to stay in the lower
        // triangle; in the other three lists p is already the larger.
        const int64_t p = G.offset[gj[k]] + a, q = G.offset[gi[k]] + b;
        S[p >= q ? tri(p) + q : tri(q) + p] = block[static_cast<int64_t>(a) * ni + b];
      }
    mem_release(values);
  }
}

void nddo_pair_class_block(double* V, const NddoFunction2* records, double r, const int32_t* offsets,
                           const int32_t* L, int32_t full1, int32_t full3, int32_t pairs, int32_t count,
                           int32_t derivative, int32_t kernel) {
  const int32_t n[4] = {size_of(L[0]), size_of(L[1]), size_of(L[2]), size_of(L[3])};
  const int64_t size = static_cast<int64_t>(n[0]) * n[1] * n[2] * n[3];
  // V is left untouched for an empty class, so the caller must have set it beforehand.
  if (size == 0 || count <= 0) return;
  // The order passed on is -1 for the mixed form, and otherwise the sum of the four shell limits.
  // The count and the assembly below must be given the same order and flags, or the values would
  // be read in the wrong sequence.
  const int32_t order = kernel == 0 ? -1 : L[0] + L[1] + L[2] + L[3];
  const int32_t needed = nddo_four_l_tensor_two_centre_count(L[0], L[1], L[2], L[3], order, full1, full3, pairs);
  // The value area is sized for the larger of needed and count, with the dense tensor T placed
  // right behind it. Only the first needed entries are filled.
  double* values = mem_take<double>(size + (needed > count ? needed : count));
  double* T = values + (needed > count ? needed : count);
  for (int32_t e = 0; e < needed; ++e) {
    double f = 0.0, df = 0.0;
    // Records beyond count contribute zero, as in the overlap. Only the atom-pair form evaluates
    // the function with its tail.
    if (e < count) {
      if (kernel > 0)
        nddo_eval_pair_function_with_tail(&f, &df, records + e, r);
      else
        nddo_eval_pair_function(&f, &df, records + e, r);
    }
    values[e] = derivative != 0 ? df : f;
  }
  nddo_assemble_four_l_tensor_two_centre(T, values, L[0], L[1], L[2], L[3], order, full1, full3, pairs);
  // This overwrites the block instead of adding to it, so one-centre terms have to be added after
  // the two-centre classes are written, never before.
  put_block(V, T, offsets, n, 1.0, false);
  mem_release(values);
}

void nddo_local_pair_two_centre_block(double* V, const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j,
                                      int32_t Lv_i, int32_t Lv_j, int32_t derivative) {
  const Groups G(Lo_i, Lo_j, Lv_i, Lv_j);
  std::memset(V, 0, sizeof(double) * nddo_supermatrix_size(G.n));
  // Lists 0 to 3 are the overlaps used above; the two-electron classes start at 14.
  for (int32_t k = 14; k < kNddoPairLists; ++k) {
    if (pair->count[k] <= 0) continue;
    // "g", four set letters, four atom letters: the group of each index.
    const char* name = nddo_pair_list_name(k);
    int32_t g[4], o[4], L[4];
    for (int32_t x = 0; x < 4; ++x) {
      // Bit 1 of the group number is the set (v) and bit 0 the atom (j), matching the group order
      // o of i, o of j, v of i, v of j. Set letters v, o, o, o with atom letters i, j, j, j give
      // the groups 2, 1, 1, 1: full1 = 1, full3 = 0, pairs = 1.
      g[x] = (name[1 + x] == 'v' ? 2 : 0) + (name[5 + x] == 'j' ? 1 : 0);
      o[x] = G.offset[g[x]];
      L[x] = G.L[g[x]];
    }
    const int32_t full1 = g[0] != g[1], full3 = g[2] != g[3], pairs = g[0] != g[2] || g[1] != g[3];
    // The parity of a group number is its atom. Equal parity in all four means every function sits
    // on one atom (kernel -1); equal parity within each index pair but not between them means one
    // charge distribution per atom (kernel 1); anything else is mixed (kernel 0).
    const bool same = g[0] % 2 == g[1] % 2 && g[1] % 2 == g[2] % 2 && g[2] % 2 == g[3] % 2;
    const bool atom_pair = !same && g[0] % 2 == g[1] % 2 && g[2] % 2 == g[3] % 2;
    const int32_t kernel = same ? -1 : (atom_pair ? 1 : 0);
    nddo_pair_class_block(V, pair->functions + nddo_pair_list_start(k), r, o, L, full1, full3,
                          atom_pair ? 1 : pairs, pair->count[k], derivative, kernel);
  }
}

void nddo_local_pair_block(double* V, double* dV, const NddoOneCentre* atom_i, const NddoOneCentre* atom_j,
                           const NddoPair* pair, double r, int32_t Lo_i, int32_t Lo_j, int32_t Lv_i, int32_t Lv_j) {
  const Groups G(Lo_i, Lo_j, Lv_i, Lv_j);
  // The o functions of both atoms fill the first no places and the v functions the rest, which is
  // the split the orthonormalisation is given.
  const int32_t n = G.n, no = G.offset[2], nv = n - no;
  const int64_t np = tri(n), nn = static_cast<int64_t>(n) * n;
  // A single block holds S, dS, T and dT in that order; releasing S frees them all.
  double* S = mem_take<double>(2 * np + 2 * nn);
  double* dS = S + np;
  double* T = dS + np;
  double* dT = T + nn;
  nddo_local_pair_overlap(S, pair, r, Lo_i, Lo_j, Lv_i, Lv_j, 0);
  // Must run before the one-centre terms are added, because it clears V first.
  nddo_local_pair_two_centre_block(V, pair, r, Lo_i, Lo_j, Lv_i, Lv_j, 0);
  // Adds scale times both atoms' own integrals to V: once with 1 before the transformation, so
  // that the transformed integrals are the complete ones, and once with -1 after it.
  const auto one_centre = [&](double scale) {
    nddo_add_one_centre_block(V, atom_i, scale, G.offset[0], G.offset[2], Lo_i, Lv_i);
    nddo_add_one_centre_block(V, atom_j, scale, G.offset[1], G.offset[3], Lo_j, Lv_j);
  };
  one_centre(1.0);
  if (dV == nullptr) {
    nddo_orthonormal_basis(T, S, no, nv);
    nddo_transform_supermatrix(V, T, n);
  } else {
    nddo_local_pair_overlap(dS, pair, r, Lo_i, Lo_j, Lv_i, Lv_j, 1);
    // dV gets no one-centre terms, since those do not depend on r. They still affect the
    // derivative, because V, which holds them by now, enters the transformation together with dT.
    nddo_local_pair_two_centre_block(dV, pair, r, Lo_i, Lo_j, Lv_i, Lv_j, 1);
    nddo_orthonormal_basis_derivative(T, dT, S, dS, no, nv);
    nddo_transform_supermatrix_derivative(V, dV, T, dT, n);
  }
  // Subtracts the bare integrals only after the transformation; subtracting earlier would cancel
  // the first addition and lose the effect of orthonormalisation on the one-centre part. dV needs
  // no such step, as the subtracted terms are constant in r.
  one_centre(-1.0);
  mem_release(S);
}

// ------------------------------------------------- molecular-frame blocks

namespace {

// The packed supermatrix as a dense n^4 array and back.
void unpack_all(double* dense, const double* packed, int32_t n) {
  // The last argument 1 makes the copy run from packed to dense, so the source is only read and
  // the cast does not lead to a write; 0 is the other direction.
  vec_symmetric4_block_copy(const_cast<double*>(packed), dense, 0, 0, 0, 0, n, n, n, n, 1);
}
void pack_all(double* packed, double* dense, int32_t n) {
  vec_symmetric4_block_copy(packed, dense, 0, 0, 0, 0, n, n, n, n, 0);
}

// out (n x n^3) = in (n^3 x n) transposed: the last index becomes the
// leading one.
void cycle(double* out, const double* in, int32_t n) {
  // Rotating the leading index and then cycling takes (a, b, c, d) to (d, a, b, c). After four
  // rounds each index has been leading once and the original order is back.
  const int64_t m = static_cast<int64_t>(n) * n * n;
  for (int64_t a = 0; a < m; ++a)
    for (int32_t l = 0; l < n; ++l) out[l * m + a] = in[a * n + l];
}

int32_t group_size(int32_t L1, int32_t L2, int32_t L3, int32_t L4) {
  return size_of(L1) + size_of(L2) + size_of(L3) + size_of(L4);
}

}  // namespace

namespace {

// out (M rows of n) = beta out + alpha R in for one shell block, R an M x M
// matrix (R[a M + b]), every element rounded as the blocked multiply rounds
// it (the products of alpha-scaled R values, added to beta out).
template <int M>
void rotate_shell_rows(double* out, const double* R, const double* in, int64_t n, double alpha, double beta) {
  double r[M * M];
  // Scaling R once up front spares a multiplication by alpha per element of the row.
  for (int32_t e = 0; e < M * M; ++e) r[e] = alpha == 1.0 ? R[e] : alpha * R[e];
  for (int32_t a = 0; a < M; ++a) {
    const double* ra = r + a * M;
    double* o = out + a * n;
    for (int64_t c = 0; c < n; ++c) {
      const double dot = nddo_blocked_dot(M, [&](int32_t b) { return ra[b]; }, [&](int32_t b) { return in[b * n + c]; });
      // With beta = 0 the old contents of out are not read at all, so out may be uninitialised
      // memory. In and out must not overlap, because row a of out is stored while the later rows
      // still need all rows of in.
      o[c] = dot + (beta == 0.0 ? 0.0 : beta * o[c]);
    }
  }
}

}  // namespace

void nddo_rotate_leading_index(double* out, const double* in, const double* const* tables, int64_t row_length,
                               int32_t L1, int32_t L2, int32_t L3, int32_t L4, int32_t component, double alpha,
                               double beta) {
  const int32_t L[4] = {L1, L2, L3, L4};
  // Row counts through the shells of the four groups in sequence and must end at the row count n
  // of the block. Limits (1, 0, -1, 1) give shells starting at rows 0, 1, 4, 5 and 6, nine rows in
  // all.
  int64_t row = 0;
  for (int32_t g = 0; g < 4; ++g)
    for (int32_t l = 0; l <= L[g]; ++l) {
      const int32_t m = 2 * l + 1;
      // The matrices of one l follow each other in the table, m * m values apiece, so component 2
      // of l = 1 starts at element 18.
      const double* R = tables[l] + static_cast<int64_t>(component) * m * m;
      double* o = out + row * row_length;
      const double* x = in + row * row_length;
      // The shell size becomes a compile-time constant of the kernel. The default branch assumes m
      // = 7, so l must not exceed 3.
      switch (m) {
        case 1: rotate_shell_rows<1>(o, R, x, row_length, alpha, beta); break;
        case 3: rotate_shell_rows<3>(o, R, x, row_length, alpha, beta); break;
        case 5: rotate_shell_rows<5>(o, R, x, row_length, alpha, beta); break;
        default: rotate_shell_rows<7>(o, R, x, row_length, alpha, beta); break;
      }
      row += m;
    }
}

void nddo_rotate_pair_block(double* out, const double* in, const double* const* tables, int32_t L1, int32_t L2,
                            int32_t L3, int32_t L4) {
  const int32_t n = group_size(L1, L2, L3, L4);
  if (n == 0) return;
  const int64_t n3 = static_cast<int64_t>(n) * n * n, n4 = n3 * n;
  double* X = mem_take<double>(2 * n4);
  double* W = X + n4;
  unpack_all(X, in, n);
  // Rotating one index at a time costs about n^4 times the shell size per pass, far less than
  // applying a product of four rotations to each element.
  for (int32_t pass = 0; pass < 4; ++pass) {
    nddo_rotate_leading_index(W, X, tables, n3, L1, L2, L3, L4, 0, 1.0, 0.0);
    cycle(X, W, n);
  }
  pack_all(out, X, n);
  mem_release(X);
}

void nddo_rotate_pair_block_derivative(double* out, const double* in, const double* const* tables, int32_t L1,
                                       int32_t L2, int32_t L3, int32_t L4) {
  const int32_t n = group_size(L1, L2, L3, L4);
  if (n == 0) return;
  const int64_t n3 = static_cast<int64_t>(n) * n * n, n4 = n3 * n, m = nddo_supermatrix_size(n);
  double* X = mem_take<double>(5 * n4);
  double* W = X + n4;
  // G carries, for each component of d, the derivative of the partly rotated block, and is cycled
  // in step with X so that both always have the same index in front.
  double* G = W + n4;  // three derivative arrays
  unpack_all(X, in, n);
  for (int32_t pass = 0; pass < 4; ++pass) {
    for (int32_t k = 0; k < 3; ++k) {
      double* Gk = G + k * n4;
      // d(rotated)/dd_k: the derivative matrix on X, plus (from pass 2 on)
      // the rotation on the derivative carried so far.
      nddo_rotate_leading_index(W, X, tables, n3, L1, L2, L3, L4, k + 1, 1.0, 0.0);
      // This is the product rule: d(R X) = dR X + R dX, added with beta = 1 to the first term in
      // W. In pass 0 the second term is absent because the local block is held fixed, and Gk has
      // not been set yet.
      if (pass > 0) nddo_rotate_leading_index(W, Gk, tables, n3, L1, L2, L3, L4, 0, 1.0, 1.0);
      cycle(Gk, W, n);
    }
    // X may advance only after the three derivatives have used its old value. The last pass skips
    // this, since the rotated block itself is not returned.
    if (pass < 3) {
      nddo_rotate_leading_index(W, X, tables, n3, L1, L2, L3, L4, 0, 1.0, 0.0);
      cycle(X, W, n);
    }
  }
  // out may be in: pack only after the input has been read.
  for (int32_t k = 0; k < 3; ++k) pack_all(out + k * m, G + k * n4, n);
  mem_release(X);
}

void nddo_param_pair_block(double* out, const double* x_i, const double* x_j, const NddoOneCentre* atom_i,
                           const NddoOneCentre* atom_j, const NddoPair* pair, int32_t Lo_i, int32_t Lo_j,
                           int32_t Lv_i, int32_t Lv_j, int32_t derivative) {
  const double d[3] = {x_i[0] - x_j[0], x_i[1] - x_j[1], x_i[2] - x_j[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Written as a negated comparison so that a NaN distance stops the run as well. A zero distance
  // has no bond direction and would divide by zero in the chain rule further down.
  if (!(r > 0.0))
    run_fatal_stop_printf("\n NDDO pair blocks: two atoms coincide at (%.6f, %.6f, %.6f)\n", x_i[0], x_i[1],
                          x_i[2]);
  const int32_t order = derivative != 0 ? 1 : 0;
  const int32_t Lmax = std::max(std::max(Lo_i, Lo_j), std::max(Lv_i, Lv_j));
  // Each table has room for l = 3 with its derivatives: 7 * 7 * 4 = 196 values.
  double frame[36], store[4][196];
  double* tables[4] = {store[0], store[1], store[2], store[3]};
  ang_axis_frame(frame, d, order);
  ang_rotation_matrices(tables, frame, Lmax, order);
  if (derivative == 0) {
    nddo_local_pair_block(out, nullptr, atom_i, atom_j, pair, r, Lo_i, Lo_j, Lv_i, Lv_j);
    nddo_rotate_pair_block(out, out, tables, Lo_i, Lo_j, Lv_i, Lv_j);
    return;
  }
  const int64_t m = nddo_supermatrix_size(group_size(Lo_i, Lo_j, Lv_i, Lv_j));
  double* A = mem_take<double>(m);
  // In derivative mode out must have room for three blocks. Its first block serves as storage for
  // the local V here, while A takes the derivative by r.
  nddo_local_pair_block(out, A, atom_i, atom_j, pair, r, Lo_i, Lo_j, Lv_i, Lv_j);
  nddo_rotate_pair_block(A, A, tables, Lo_i, Lo_j, Lv_i, Lv_j);
  // Reads the local block from the start of out and then overwrites out with the three rotation
  // derivatives, so the local V is gone after this call.
  nddo_rotate_pair_block_derivative(out, out, tables, Lo_i, Lo_j, Lv_i, Lv_j);
  // Adds the part that comes through the distance, with dr/dd_k = d_k / r. For d = (0, 0, 2) the
  // factors are 0, 0 and 1, so only the z block receives the radial term.
  for (int32_t k = 0; k < 3; ++k) vec_axpy(out + k * m, A, d[k] / r, m);
  mem_release(A);
}

double nddo_check_pair_block_rotation(const double* x_i, const double* x_j, const NddoSpecies* species_i,
                                      const NddoSpecies* species_j, const NddoOneCentre* atom_i,
                                      const NddoOneCentre* atom_j, const NddoPair* pair) {
  const int32_t Lo_i = species_i->Lo, Lo_j = species_j->Lo, Lv_i = species_i->Lv, Lv_j = species_j->Lv;
  const int32_t n = group_size(Lo_i, Lo_j, Lv_i, Lv_j);
  const int64_t m = nddo_supermatrix_size(n);
  double* V = mem_take<double>(2 * m);
  double* R = V + m;
  nddo_param_pair_block(V, x_i, x_j, atom_i, atom_j, pair, Lo_i, Lo_j, Lv_i, Lv_j, 0);
  // The pair increment of the cluster expansion: the pair minus both atoms,
  // in the pair's function order (o of i, o of j, v of i, v of j).
  const int32_t no_i = (Lo_i + 1) * (Lo_i + 1), no_j = (Lo_j + 1) * (Lo_j + 1);
  const int32_t nv_i = Lv_i < 0 ? 0 : (Lv_i + 1) * (Lv_i + 1), nv_j = Lv_j < 0 ? 0 : (Lv_j + 1) * (Lv_j + 1);
  // Both atoms' terms must land on the same functions as in the pair, so the offsets for i are its
  // o and v starts within the pair order, and likewise for j. With Lo = 0 and Lv = 1 on both atoms
  // the pair offsets are 0, 1, 2, 6 and n = 10.
  const int32_t pair_offsets[4] = {0, no_i, no_i + no_j, no_i + no_j + nv_i};
  const int32_t pair_counts[4] = {no_i, no_j, nv_i, nv_j};
  const int32_t i_offsets[2] = {0, no_i + no_j}, i_counts[2] = {no_i, nv_i};
  const int32_t j_offsets[2] = {no_i, no_i + no_j + nv_i}, j_counts[2] = {no_j, nv_j};
  const NddoSpecies* both[2] = {species_i, species_j};
  double xyz[6], E = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    xyz[k] = x_i[k];
    xyz[3 + k] = x_j[k];
  }
  // The three calls below accumulate into R with the factors 1, -1 and -1, so it has to start at
  // zero.
  vec_fill(R, 0.0, m);
  nddo_cluster_terms(&E, nullptr, R, xyz, both, nullptr, NddoClusterLayout{pair_offsets, pair_counts}, 1.0, 1e-8, 2,
                     4, 0);
  nddo_cluster_terms(&E, nullptr, R, x_i, both, nullptr, NddoClusterLayout{i_offsets, i_counts}, -1.0, 1e-8, 1, 4, 0);
  nddo_cluster_terms(&E, nullptr, R, x_j, both + 1, nullptr, NddoClusterLayout{j_offsets, j_counts}, -1.0, 1e-8, 1,
                     4, 0);
  std::printf("r:\n %12.8lf %12.8lf %12.8lf %12.8lf %12.8lf %12.8lf\n", x_i[0], x_i[1], x_i[2], x_j[0], x_j[1],
              x_j[2]);
  std::printf("V:\n");
  vec_print_matrix(R, static_cast<int32_t>(tri(n)), 0, 0);
  // V becomes block minus reference; the printed deviations carry that sign.
  vec_axpy(V, R, -1.0, m);
  const double worst = vec_max_abs(V, m);
  std::printf("max=%12.10lf:\n", worst);
  vec_print_matrix(V, static_cast<int32_t>(tri(n)), 0, 0);
  std::fflush(stdout);
  mem_release(V);
  return worst;
}

double nddo_check_pair_block_gradient(double* x_i, const double* x_j, const NddoOneCentre* atom_i,
                                      const NddoOneCentre* atom_j, const NddoPair* pair, int32_t Lo_i, int32_t Lo_j,
                                      int32_t Lv_i, int32_t Lv_j) {
  const int32_t n = group_size(Lo_i, Lo_j, Lv_i, Lv_j);
  const int64_t m = nddo_supermatrix_size(n);
  // Three analytic derivative blocks, followed by one block for each displaced geometry.
  double* D = mem_take<double>(5 * m);
  double* plus = D + 3 * m;
  double* minus = plus + m;
  nddo_param_pair_block(D, x_i, x_j, atom_i, atom_j, pair, Lo_i, Lo_j, Lv_i, Lv_j, 1);
  const char letter[3] = {'x', 'y', 'z'};
  double worst = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const double keep = x_i[k];
    x_i[k] = keep + 1e-4;
    nddo_param_pair_block(plus, x_i, x_j, atom_i, atom_j, pair, Lo_i, Lo_j, Lv_i, Lv_j, 0);
    x_i[k] = keep - 1e-4;
    nddo_param_pair_block(minus, x_i, x_j, atom_i, atom_j, pair, Lo_i, Lo_j, Lv_i, Lv_j, 0);
    // Restores the saved value instead of adding the step back, so x_i returns to exactly the same
    // bits before the next component is moved.
    x_i[k] = keep;
    double* dk = D + k * m;
    // The factor 5000 is 1 / (2 * 1e-4). Plus is reused for the deviation, which also contains the
    // error of the difference formula, of order step squared, and so is not expected to be exactly
    // zero.
    for (int64_t e = 0; e < m; ++e) plus[e] = (plus[e] - minus[e]) * 5000.0 - dk[e];
    const double deviation = vec_max_abs(plus, m);
    worst = std::max(worst, deviation);
    std::printf("V%c:\n", letter[k]);
    vec_print_matrix(dk, static_cast<int32_t>(tri(n)), 0, 0);
    std::printf("max=%12.10lf\n", deviation);
    vec_print_matrix(plus, static_cast<int32_t>(tri(n)), 0, 0);
  }
  std::fflush(stdout);
  mem_release(D);
  return worst;
}

}  // namespace kelvane
