// Sparse Coulomb and exchange builds: every pattern entry's pair block is
// unpacked into a dense (a b c d) array (first index fastest) and contracted
// with the density blocks through the four-index kernels.
#include "qmmodel/sparse_fock.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "linalg/index.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/packed_tensor.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Builds Coulomb and exchange matrices, and the pair densities that go with them, from blocks
// stored per atom pair. The two walkers visit pattern entries, set up scratch for the two atoms
// and hand both to a lambda; Coulomb walks one pattern, exchange the intersection of three. The
// matrix builds unpack a block, contract it and add to F, while the pair-density builds write
// packed blocks. The Coulomb pair density overwrites its blocks and the exchange one adds to them,
// so for a sum of both the Coulomb call must come first.
struct Counts {
  int32_t n1, n2;
  int64_t p1;  // packed set-1 pairs
};

// A null set2 gives n2 = 0, which makes the mixed sub-blocks empty. Four set-1 functions give p1 =
// 4 * 5 / 2 = 10 packed pairs.
inline Counts counts(const int32_t* set1, const int32_t* set2, int32_t i) {
  Counts c{set1[i + 1] - set1[i], set2 != nullptr ? set2[i + 1] - set2[i] : 0, 0};
  c.p1 = int64_t{c.n1} * (c.n1 + 1) / 2;
  return c;
}

// Scratch for one entry: the dense tensor (largest count to the fourth
// power) and two N x N work blocks.
struct Scratch {
  // The three pointers share one allocation owned by `tensor`; the work pointers must not be
  // released on their own.
  double* tensor;
  double* work;
  double* work2;
  explicit Scratch(const Counts& a, const Counts& b) {
    // At least 1, so atoms without functions still get a valid allocation. The 64-bit type matters
    // for the fourth power; a largest count of 9 takes 6561 + 162 = 6723 doubles.
    const int64_t m = std::max({a.n1, a.n2, b.n1, b.n2, 1});
    tensor = mem_take<double>(m * m * m * m + 2 * m * m);
    work = tensor + m * m * m * m;
    work2 = work + m * m;
  }
  ~Scratch() { mem_release(tensor); }
  // A copy would release the same allocation twice.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

// Set-1 pair block of entry (i, j) <-> dense (a b c d); direction as the
// copy routines (non-zero extracts).
void copy_set1(double* block, double* dense, int32_t i, int32_t j, const Counts& I, const Counts& J,
               int32_t direction) {
  if (i == j)
    qm_copy_packed_pairpair_sym(block, dense, 0, 0, 0, 0, I.n1, I.n1, I.n1, I.n1, direction);
  else
    qm_copy_packed_pairpair(block, dense, J.n1, 1, 0, 0, 0, 0, J.n1, J.n1, I.n1, I.n1, direction);
}

// Mixed sub-block (a'_a b_a | c_b d_b) <-> dense.
void copy_mixed(double* block, double* dense, const Counts& A, const Counts& B, int32_t direction) {
  // The pair (a' b) mixes two function sets and is stored in full, while (c d) is a packed set-1
  // pair.
  qm_copy_packed_pair_general(block, dense, A.n2, A.n1, 1, 0, 0, 0, 0, A.n2, A.n1, B.n1, B.n1, direction);
}

// The second sub-block of a mixed entry (i, j) starts after the first.
inline int64_t second_sub_block(const Counts& I, const Counts& J) { return int64_t{J.n2} * J.n1 * I.p1; }

// body(a, b, A, B, offset) for the non-empty sub-blocks (a'_a b_a | c_b d_b)
// of a mixed entry (i, j): (j, i) at offset 0, then (i, j) for j != i.
template <class Body>
void for_each_mixed_sub_block(int32_t i, int32_t j, const Counts& I, const Counts& J, Body body) {
  if (J.n2 > 0 && J.n1 > 0 && I.n1 > 0) body(j, i, J, I, int64_t{0});
  // The offset comes from the counts alone, so it stays right when the first sub-block is empty.
  // With 5 set-2 and 4 set-1 functions on j and 4 set-1 functions on i it is 5 * 4 * 10 = 200. A
  // diagonal entry has just the one sub-block.
  if (j != i && I.n2 > 0 && I.n1 > 0 && J.n1 > 0) body(i, j, I, J, second_sub_block(I, J));
}

// dst (cols x rows) = src^T (rows x cols).
void transpose(double* dst, const double* src, int32_t rows, int32_t cols) {
  // Source and target must not overlap, since elements are written while others are still to be
  // read.
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) dst[int64_t{c} * rows + r] = src[int64_t{r} * cols + c];
}

// Entries (j, i) of a partner pattern, found from one cursor per row: rows
// are asked for ascending i, so all lookups of a call walk the pattern once.
class PartnerRows {
 public:
  PartnerRows(const int32_t* columns, const int32_t* row_starts, int32_t n, const char* what)
      : columns_(columns), row_starts_(row_starts), what_(what) {
    // Each cursor starts at the beginning of its row and is kept between calls to find.
    cursor_ = mem_take<int32_t>(std::max(n, 1));
    vec_copy_int(cursor_, row_starts, n);
  }
  ~PartnerRows() { mem_release(cursor_); }
  PartnerRows(const PartnerRows&) = delete;
  PartnerRows& operator=(const PartnerRows&) = delete;

  // Returns the index of entry (j, i). The cursor does not go back, so for a fixed j a request
  // with a smaller i than before would be reported as missing even if the entry exists.
  int32_t find(int32_t j, int32_t i) {
    int32_t& k = cursor_[j];
    while (k < row_starts_[j + 1] && columns_[k] < i) ++k;
    // A missing partner means the patterns do not fit together, so the run stops rather than
    // dropping a contribution. The message counts atoms from 1.
    if (k >= row_starts_[j + 1] || columns_[k] != i) {
      std::printf(
          "Sparse exchange: the %s pattern has no partner block "
          "(%d,%d) for atom pair (%d,%d)\n",
          what_, j + 1, i + 1, i + 1, j + 1);
      std::fflush(stdout);
      run_fatal_stop();
    }
    return k;
  }

 private:
  const int32_t* columns_;
  const int32_t* row_starts_;
  const char* what_;
  int32_t* cursor_;
};

// Calls body(j, k1, k2, k3) for every column j that rows i of all three
// patterns share, in ascending j.
template <class Body>
void merge_rows(int32_t i, const int32_t* c1, const int32_t* c2, const int32_t* c3, const int32_t* r1,
                const int32_t* r2, const int32_t* r3, Body body) {
  // Needs ascending columns in all three rows; the loop ends as soon as one row is used up.
  int32_t k1 = r1[i], k2 = r2[i], k3 = r3[i];
  while (k1 < r1[i + 1] && k2 < r2[i + 1] && k3 < r3[i + 1]) {
    // The largest current column is the earliest possible match, so cursors below it step forward.
    // Rows {1,3,5}, {3,5} and {2,3} first give j = 3; the first and third cursors advance to it,
    // body is called for 3, and the third row is then exhausted, leaving 5 out.
    const int32_t j = std::max({c1[k1], c2[k2], c3[k3]});
    if (c1[k1] < j) {
      ++k1;
    } else if (c2[k2] < j) {
      ++k2;
    } else if (c3[k3] < j) {
      ++k3;
    } else {
      body(j, k1, k2, k3);
      ++k1;
      ++k2;
      ++k3;
    }
  }
}

// body(i, j, k, I, J, scratch) for every entry of the pattern.
template <class Body>
void walk_entries(const int32_t* set1, const int32_t* set2, const int32_t* columns, const int32_t* row_starts,
                  int32_t n, Body body) {
  for (int32_t i = 0; i < n; ++i) {
    const Counts I = counts(set1, set2, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const Counts J = counts(set1, set2, columns[k]);
      // Sized for this atom pair and released at the end of the iteration, so a body must not keep
      // pointers into it.
      Scratch s(I, J);
      body(i, columns[k], k, I, J, s);
    }
  }
}

// body(i, j, k1, k2, k3, partner, I, J, scratch) for every atom pair (i, j)
// present in all three patterns; with partner columns the index of the entry
// (j, i) of that pattern (else -1).
template <class Body>
void walk_common_entries(const int32_t* set1, const int32_t* set2, const int32_t* c1, const int32_t* c2,
                         const int32_t* c3, const int32_t* r1, const int32_t* r2, const int32_t* r3,
                         const int32_t* partner_columns, const int32_t* partner_starts, const char* what, int32_t n,
                         Body body) {
  std::optional<PartnerRows> partners;
  // The cursors last for the whole walk, and the ascending outer loop over i supplies the order
  // that find relies on.
  if (partner_columns != nullptr) partners.emplace(partner_columns, partner_starts, n, what);
  for (int32_t i = 0; i < n; ++i) {
    const Counts I = counts(set1, set2, i);
    merge_rows(i, c1, c2, c3, r1, r2, r3, [&](int32_t j, int32_t k1, int32_t k2, int32_t k3) {
      // Looked up for every common pair, including diagonal pairs and those whose mixed sub-blocks
      // are empty, so the partner pattern must contain the reverse entry for these too.
      const int32_t partner = partners ? partners->find(j, i) : -1;
      const Counts J = counts(set1, set2, j);
      Scratch s(I, J);
      body(i, j, k1, k2, k3, partner, I, J, s);
    });
  }
}

}  // namespace

void qm_sparse_build_coulomb(double** F, double** D, double** blocks, const int32_t* set1, const int32_t* set2,
                             const int32_t* columns, const int32_t* row_starts, int32_t mode, int32_t n) {
  walk_entries(set1, set2, columns, row_starts, n,
               [&](int32_t i, int32_t j, int32_t k, const Counts& I, const Counts& J, Scratch& s) {
                 double* A = s.tensor;
                 // D and F are indexed by atom here, not by pattern entry: only blocks with both
                 // functions on one atom take part, treated as vectors of n1 * n1 elements.
                 const int32_t qi = I.n1 * I.n1, qj = J.n1 * J.n1;
                 if (mode == 0) {
                   copy_set1(blocks[k], A, i, j, I, J, 1);
                   if (j == i) {
                     vec_matrix_vector(A, D[i], F[i], qi, qi, 1, 1.0, 1.0);
                   } else {
                     vec_matrix_vector(A, D[i], F[j], qj, qi, 1, 1.0, 1.0);
                     // The same tensor is used transposed for the opposite direction. Each
                     // off-diagonal entry thus serves both atoms, and a pattern listing (i, j) as
                     // well as (j, i) would count the pair twice.
                     vec_matrix_vector(A, D[j], F[i], qi, qj, -1, 1.0, 1.0);
                   }
                   return;
                 }
                 // Mixed: sub-block 1 (a'_j b_j | c_i d_i), sub-block 2 the reverse.
                 for_each_mixed_sub_block(i, j, I, J,
                                          [&](int32_t a, int32_t b, const Counts& Ca, const Counts& Cb, int64_t at) {
                                            const int32_t q = Ca.n2 * Ca.n1, p = Cb.n1 * Cb.n1;
                                            copy_mixed(blocks[k] + at, A, Ca, Cb, 1);
                                            // A positive mode takes the set-1 density of b to the
                                            // mixed block of a. A negative mode goes the other
                                            // way, with a factor 2 because the mixed density holds
                                            // (a' b) but not its mirror (b a').
                                            if (mode > 0)
                                              vec_matrix_vector(A, D[b], F[a], q, p, 1, 1.0, 1.0);
                                            else
                                              vec_matrix_vector(A, D[a], F[b], p, q, -1, 2.0, 1.0);
                                          });
               });
}

void qm_sparse_build_coulomb_pair_density(double** D, double** X, double** pair_density, const int32_t* set1,
                                          const int32_t* set2, const int32_t* columns, const int32_t* row_starts,
                                          int32_t mixed, int32_t n) {
  walk_entries(set1, set2, columns, row_starts, n,
               [&](int32_t i, int32_t j, int32_t k, const Counts& I, const Counts& J, Scratch& s) {
                 double* A = s.tensor;
                 if (!mixed) {
                   const int32_t qi = I.n1 * I.n1, qj = J.n1 * J.n1;
                   // An off-diagonal pair is listed once but stands for both orders, so it gets
                   // weight 1, against one half on the diagonal.
                   if (j == i)
                     vec_rank_update(A, D[i], D[i], qi, qi, 1, 0.5, 0.0);
                   else
                     vec_rank_update(A, D[j], D[i], qj, qi, 1, 1.0, 0.0);
                   // The tensor was built without unpacking the block first, so this store
                   // replaces what pair_density held.
                   copy_set1(pair_density[k], A, i, j, I, J, 0);
                   return;
                 }
                 for_each_mixed_sub_block(i, j, I, J,
                                          [&](int32_t a, int32_t b, const Counts& Ca, const Counts& Cb, int64_t at) {
                                            // The factor 2 matches the one in the negative mode of
                                            // the Coulomb build.
                                            vec_rank_update(A, X[a], D[b], Ca.n2 * Ca.n1, Cb.n1 * Cb.n1, 1, 2.0, 0.0);
                                            copy_mixed(pair_density[k] + at, A, Ca, Cb, 0);
                                          });
               });
}

void qm_sparse_build_exchange(double** F, double** D, double** blocks, const int32_t* set1, const int32_t* set2,
                              const int32_t* columns1, const int32_t* columns2, const int32_t* columns3,
                              const int32_t* row_starts1, const int32_t* row_starts2, const int32_t* row_starts3,
                              int32_t mode, int32_t n) {
  // The sign of mode gives the direction and its size the storage of the mixed blocks. With 2 or
  // more, the blocks (i, j) and (j, i) are separate pattern entries and a partner lookup is
  // needed; with 1, the reverse block follows the first inside the same entry. The partner is
  // sought in F's pattern for positive modes and in the density's for negative ones.
  const bool separate = mode >= 2 || mode <= -2;
  const bool of_f = mode > 0;
  walk_common_entries(set1, set2, columns1, columns2, columns3, row_starts1, row_starts2, row_starts3,
                      separate ? (of_f ? columns1 : columns2) : nullptr, of_f ? row_starts1 : row_starts2,
                      of_f ? "Fock" : "density", n,
                      [&](int32_t i, int32_t j, int32_t k1, int32_t k2, int32_t k3, int32_t partner, const Counts& I,
                          const Counts& J, Scratch& s) {
                        double* A = s.tensor;
                        if (mode == 0) {
                          copy_set1(blocks[k3], A, i, j, I, J, 1);
                          // Adds to F[k1] for this entry only; the mirror block (j, i) is not
                          // written.
                          qm_t4_contract_ik_jl(A, D[k2], F[k1], J.n1, J.n1, I.n1, I.n1);
                          return;
                        }
                        if (j == i) {
                          if (I.n2 == 0 || I.n1 == 0) return;
                          copy_mixed(blocks[k3], A, I, I, 1);
                          if (mode > 0) {
                            qm_t4_contract_ik_jl(A, D[k2], F[k1], I.n2, I.n1, I.n1, I.n1);
                          } else {
                            // The contraction adds to its target, so the scratch must be cleared
                            // before use.
                            vec_fill(s.work, 0.0, int64_t{I.n1} * I.n1);
                            qm_t4_contract_jl_ik(A, D[k2], s.work, I.n2, I.n1, I.n1, I.n1);
                            // Adds the transpose to make the diagonal set-1 block symmetric. For j
                            // != i the two sub-blocks supply these two terms separately.
                            vec_add_transposed(s.work, s.work, 1.0, 1.0, I.n1);
                            vec_axpy(F[k1], s.work, 1.0, int64_t{I.n1} * I.n1);
                          }
                          return;
                        }
                        // Sub-block 1: (a'_j b_j | c_i d_i).
                        if (J.n2 > 0 && J.n1 > 0 && I.n1 > 0) {
                          copy_mixed(blocks[k3], A, J, I, 1);
                          if (mode > 0)
                            qm_t4_contract_ik_jl(A, D[k2], F[k1], J.n2, J.n1, I.n1, I.n1);
                          else
                            qm_t4_contract_jl_ik(A, D[k2], F[k1], J.n2, J.n1, I.n1, I.n1);
                        }
                        // Sub-block 2: (a'_i b_i | c_j d_j) into the partner blocks.
                        if (I.n2 == 0 || I.n1 == 0 || J.n1 == 0) return;
                        copy_mixed(blocks[k3] + second_sub_block(I, J), A, I, J, 1);
                        if (mode > 0) {
                          // Without separate entries the reverse block starts after the I.n1 *
                          // J.n2 doubles of the first one: for 4 set-1 functions on i and 5 set-2
                          // functions on j, at element 20.
                          double* Fji = separate ? F[partner] : F[k1] + int64_t{I.n1} * J.n2;
                          transpose(s.work, D[k2], I.n1, J.n1);  // D_ji = D_ij^T
                          qm_t4_contract_ik_jl(A, s.work, Fji, I.n2, I.n1, J.n1, J.n1);
                        } else {
                          const double* Xji = separate ? D[partner] : D[k2] + int64_t{I.n1} * J.n2;
                          // T(d_j, b_i), added transposed.
                          vec_fill(s.work, 0.0, int64_t{J.n1} * I.n1);
                          // The result has i's index running fastest, while F[k1] has j's, which
                          // is why it is transposed before being added.
                          qm_t4_contract_jl_ik(A, Xji, s.work, I.n2, I.n1, J.n1, J.n1);
                          transpose(s.work2, s.work, J.n1, I.n1);
                          vec_axpy(F[k1], s.work2, 1.0, int64_t{I.n1} * J.n1);
                        }
                      });
}

void qm_sparse_build_exchange_pair_density(double** D, double** X, double** pair_density, const int32_t* set1,
                                           const int32_t* set2, const int32_t* columns1, const int32_t* columns2,
                                           const int32_t* columns3, const int32_t* row_starts1,
                                           const int32_t* row_starts2, const int32_t* row_starts3, int32_t mode,
                                           int32_t n, double s) {
  // Without a pattern of its own, X shares that of D. In mode 0 X is not read at all, but the
  // three-way merge still needs a second pattern.
  if (columns2 == nullptr) {
    columns2 = columns1;
    row_starts2 = row_starts1;
  }
  const bool separate = mode >= 2 || mode <= -2;
  walk_common_entries(set1, set2, columns1, columns2, columns3, row_starts1, row_starts2, row_starts3,
                      separate ? columns2 : nullptr, row_starts2, "density", n,
                      [&](int32_t i, int32_t j, int32_t k1, int32_t k2, int32_t k3, int32_t partner, const Counts& I,
                          const Counts& J, Scratch& w) {
                        double* A = w.tensor;
                        const double* Dij = D[k1];
                        if (mode == 0) {
                          // The two outer products below share the weight. For s = 1 they get 1/4
                          // each on the diagonal and 1/2 each elsewhere, together 1/2 and 1, the
                          // same ratio as in the Coulomb pair density.
                          const double f = j == i ? s / 4 : s / 2;
                          // Unpacks the current content first, so the exchange part is added to
                          // what the block already holds.
                          copy_set1(pair_density[k3], A, i, j, I, J, 1);
                          qm_t4_add_outer_ik_jl(A, Dij, Dij, J.n1, J.n1, I.n1, I.n1, f);
                          // Pairing the indices both ways makes the tensor symmetric in a, b and
                          // in c, d, which the packed pairs require because they keep one value
                          // for both orders.
                          qm_t4_add_outer_il_jk(A, Dij, Dij, J.n1, J.n1, I.n1, I.n1, f);
                          copy_set1(pair_density[k3], A, i, j, I, J, 0);
                          return;
                        }
                        // Sub-block 1 (the diagonal tensor for j = i).
                        if (J.n2 > 0 && J.n1 > 0 && I.n1 > 0) {
                          copy_mixed(pair_density[k3], A, J, I, 1);
                          // The two products differ by an exchange of c and d, the only symmetric
                          // pair of a mixed block.
                          qm_t4_add_outer_jk_il(A, Dij, X[k2], J.n2, J.n1, I.n1, I.n1, s);
                          qm_t4_add_outer_ik_jl(A, Dij, X[k2], J.n2, J.n1, I.n1, I.n1, s);
                          copy_mixed(pair_density[k3], A, J, I, 0);
                        }
                        // A diagonal entry is complete after the first sub-block; going on would
                        // read a second one that does not exist.
                        if (j == i || I.n2 == 0 || I.n1 == 0 || J.n1 == 0) return;
                        double* P2 = pair_density[k3] + second_sub_block(I, J);
                        // The reverse block of X is found as in the exchange build, through the
                        // partner entry or behind the first block. D is held for (i, j) only and
                        // is transposed instead.
                        const double* Xji = separate ? X[partner] : X[k2] + int64_t{I.n1} * J.n2;
                        transpose(w.work, Dij, I.n1, J.n1);  // D_ji(c_j, b_i)
                        copy_mixed(P2, A, I, J, 1);
                        qm_t4_add_outer_jk_il(A, w.work, Xji, I.n2, I.n1, J.n1, J.n1, s);
                        qm_t4_add_outer_ik_jl(A, w.work, Xji, I.n2, I.n1, J.n1, J.n1, s);
                        // Stores just the second sub-block; the first was written back before A
                        // was reused.
                        copy_mixed(P2, A, I, J, 0);
                      });
}

}  // namespace kelvane
