/*
 * Handles fit coefficients that are local to atom pairs: products of functions on atom a and
 * partner b are expanded in fitting functions of b and of a. An index record gives each node its
 * owned atoms and their partner lists, and coefficient records are walked strictly in that order,
 * so readers and writers must keep the same sequence. From the blocks come fitted densities,
 * Coulomb and exchange matrices, half-transformed (m|no) records and gradient densities. Nodes
 * work on their own share; sums go to the master, which writes the small matrices, while each node
 * writes its part of the large records.
 */
#include "ri/ri_pair_fit.h"

#include <algorithm>
#include <optional>

#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

// The atom count in word 0 fixes the length of the index, so it is read alone first and then again
// with the whole record. The member pointers are views into that one block. With atoms = 3 the
// function offsets start at word 2, the fitting offsets at 6, the owned atoms at 10 and the
// partner rows at 13.
RiPairFitIndex::RiPairFitIndex(const char* index) {
  rec_read(index, 0, &atoms, 4);
  words = mem_take<int32_t>(intd_pair_fit_index_words(atoms));
  rec_read(index, 0, words, 4 * intd_pair_fit_index_words(atoms));
  nown = words[1];
  fun = words + 2;
  fit = fun + atoms + 1;
  own = fit + atoms + 1;
  rows = own + atoms;
}

// A negative entry ends the partner list early, while a full row of atoms entries has no end mark.
// The bound k < atoms therefore has to be tested before p[k] is read.
int32_t RiPairFitIndex::count(int32_t a) const {
  const int32_t* p = partners(a);
  int32_t k = 0;
  while (k < atoms && p[k] >= 0) ++k;
  return k;
}

// Counts the orbital functions on this node's atoms only, so the result differs from node to node;
// it sizes the node's own part of an (m|no) record.
int64_t RiPairFitIndex::owned_functions() const {
  int64_t t = 0;
  for (int32_t k = 0; k < nown; ++k) t += nfun(own[k]);
  return t;
}

// Ends the life of fun, fit, own and rows as well, since they point into words; scratch taken
// after the index is to be finished with by then.
void RiPairFitIndex::release() const { mem_release(words); }

namespace {

// Offsets 0, 5, 7, 15 give 8. Scratch sized with this value holds the block of whichever atom
// comes up. Without atoms the result is 0, which is why the callers take at least one double.
int64_t largest_span(const int32_t* offsets, int32_t atoms) {
  int64_t m = 0;
  for (int32_t a = 0; a < atoms; ++a) m = std::max<int64_t>(m, offsets[a + 1] - offsets[a]);
  return m;
}

// The place of atom a's own fitting functions among the partner columns of
// its row; a row without the atom itself cannot hold the coefficients of
// its products on its own functions.
int64_t own_place(const RiPairFitIndex& x, int32_t a, int64_t* columns) {
  // columns receives the running start of each partner's fitting functions and, as one more entry,
  // the total t(a), so the array needs atoms + 1 places. Partners with 3, 5 and 2 fitting
  // functions give 0, 3, 8, 10; if a is the second of them, its place is 3.
  int64_t place = -1, c = 0;
  for (int32_t q = 0; q < x.count(a); ++q) {
    const int32_t b = x.partners(a)[q];
    columns[q] = c;
    if (b == a) place = c;
    c += x.nfit(b);
  }
  columns[x.count(a)] = c;
  if (place < 0) run_fatal_stop_printf("\n pair-local fit: atom %d is missing from its own partner list\n", a + 1);
  return place;
}

// G (nfun(b) x count, orbital fastest) = C(n' of b, o).
void gather_atom_rows(double* G, const double* C, const RiPairFitIndex& x, int32_t b, int64_t count) {
  for (int64_t n = 0; n < x.nfun(b); ++n)
    for (int64_t o = 0; o < count; ++o) G[n * count + o] = C[o * x.N() + x.fun[b] + n];
}

// Expands each packed lower triangle into a full symmetric matrix on every node. The broadcast is
// collective, so all nodes have to call this with the same N and sets. Element (2, 1) is packed
// entry 2*3/2 + 1 = 4 and is stored at both (2, 1) and (1, 2).
void read_packed_sets(double* full, const char* record, int64_t N, int32_t sets) {
  const int64_t nn = N * (N + 1) / 2;
  double* packed = mem_take(std::max<int64_t>(1, sets * nn));
  if (run_state.master && nn) rec_read(record, 0, packed, 8 * sets * nn);
  intd_broadcast_doubles(packed, sets * nn);
  for (int32_t s = 0; s < sets; ++s)
    for (int64_t r = 0, k = 0; r < N; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k) full[s * N * N + r * N + c] = full[s * N * N + c * N + r] = packed[s * nn + k];
  mem_release(packed);
}

// acc (M x M, full symmetric) = the packed matrix of the master's record,
// zero on the other nodes.
void start_two_index(double* acc, double* packed, const char* pmm, int64_t M) {
  // The other nodes start from zero so that the sum in finish_two_index counts the old record
  // exactly once and adds to it just the new contributions.
  vec_fill(acc, 0.0, M * M);
  if (!run_state.master || M == 0) return;
  rec_read(pmm, 0, packed, 8 * (M * (M + 1) / 2));
  for (int64_t r = 0, k = 0; r < M; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) acc[r * M + c] = acc[c * M + r] = packed[k];
}

// Sums the full accumulator onto the master, which writes it packed.
void finish_two_index(double* acc, double* packed, const char* pmm, int64_t M) {
  // The sum comes before the early return because all nodes take part in it. Only the lower
  // triangle of the result is used, so the accumulator has to be symmetric by then.
  ri_sum_onto(acc, M * M, 0);
  if (!run_state.master || M == 0) return;
  for (int64_t r = 0, k = 0; r < M; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) packed[k] = acc[r * M + c];
  rec_write(pmm, 0, packed, 8 * (M * (M + 1) / 2));
}

// Reads the coefficient record from its start, one block at a time, and
// calls visit(a, b, f, block, w, nf, last) for block 1 (f = b) and, for b
// != a, block 2 (f = a) of every owned atom a and partner b; w = nfun(a)
// nfun(b) rows of nf = nfit(f); last marks the pair's final block.
template <class Visit>
void walk_blocks(const RiPairFitIndex& x, const char* coefficients, Visit&& visit) {
  // Sized for the largest pair and the largest fitting set, so one buffer serves all blocks. It is
  // overwritten by the next read, and a visitor that needs the values later has to copy them or
  // use them up at once.
  const int64_t maxfun = largest_span(x.fun, x.atoms), maxfit = largest_span(x.fit, x.atoms);
  double* block = mem_take(std::max<int64_t>(1, maxfun * maxfun * maxfit));
  // Rewinds the record; the reads with offset -1 then go on from the current position. A visitor
  // must not move this record, or the following blocks would be taken from the wrong place.
  rec_skip(coefficients, 0, 0);
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k];
    for (int32_t q = 0; q < x.count(a); ++q) {
      const int32_t b = x.partners(a)[q];
      const int64_t w = int64_t{x.nfun(a)} * x.nfun(b);
      for (int32_t piece = 0; piece < (b == a ? 1 : 2); ++piece) {
        const int32_t f = piece == 0 ? b : a;
        const int64_t nf = x.nfit(f);
        if (w * nf != 0) rec_read(coefficients, -1, block, 8 * w * nf);
        // The visit is made even for an empty block, for which nothing is stored or read.
        // Otherwise a pair whose second block is empty would never report last, and the work tied
        // to it would be lost.
        visit(a, b, f, static_cast<const double*>(block), w, nf, piece == 1 || b == a);
      }
    }
  }
  mem_release(block);
}

}  // namespace

// The metric record is a row of packed triangles of mm doubles, and the offset of 16 mm bytes
// steps over two of them. For M = 3, mm = 6: bytes 96 to 143 are read. The broadcast makes this
// collective, and with M = 0 packed stays untouched.
void ri_read_fit_metric(double* packed, const char* metric, int64_t M) {
  const int64_t mm = M * (M + 1) / 2;
  if (mm == 0) return;
  if (run_state.master) rec_read(metric, 16 * mm, packed, 8 * mm);
  intd_broadcast_doubles(packed, mm);
}

// Forms d(f) = sum over n, p of D(n, p) c(np, f) for each density set. Each node covers its owned
// atoms a with all their partners b, so the sum runs over ordered pairs and uses the full square
// density; the node sums are then added on the master, which alone writes them.
void ri_pair_fit_density(const char* index, const char* coefficients, const char* density, const char* out,
                         int32_t sets) {
  RiPairFitIndex x(index);
  const int64_t N = x.N(), M = x.M(), maxfun = largest_span(x.fun, x.atoms);
  double* D = mem_take(std::max<int64_t>(1, sets * N * N));
  read_packed_sets(D, density, N, sets);
  double* d = mem_take(std::max<int64_t>(1, sets * M));
  vec_fill(d, 0.0, sets * M);
  double* cut = mem_take(std::max<int64_t>(1, maxfun * maxfun));
  walk_blocks(x, coefficients, [&](int32_t a, int32_t b, int32_t f, const double* block, int64_t w, int64_t nf, bool) {
    // The density block of the pair is copied into the row order of the coefficient block, n *
    // nfun(b) + p, so that the contraction is a single row vector times a w x nf matrix. As d
    // accumulates over pairs and pieces, it was zeroed beforehand.
    for (int32_t s = 0; s < sets; ++s) {
      const double* Ds = D + s * N * N;
      for (int64_t n = 0; n < x.nfun(a); ++n)
        for (int64_t p = 0; p < x.nfun(b); ++p) cut[n * x.nfun(b) + p] = Ds[(x.fun[a] + n) * N + x.fun[b] + p];
      // The two mode arguments of ri_multiply describe the factors: -1 as stored, 1 transposed, 0
      // a packed symmetric matrix. The three sizes before them are the rows of the result, the
      // summed length and the columns of the result.
      ri_multiply(cut, block, d + s * M + x.fit[f], 1, w, nf, -1, -1, 1.0, 1.0);
    }
  });
  ri_sum_onto(d, sets * M, 0);
  if (run_state.master && M) rec_write(out, 0, d, 8 * sets * M);
  // Only the earliest block of the group is named here, and the index, taken before it, goes last.
  // The other routines keep the same reverse order of taking and releasing.
  mem_release(D);
  x.release();
}

// Sets y = alpha V x + beta y for each vector, on the master alone: the other nodes return at once
// and receive nothing. The old y is read only if beta is not zero.
void ri_fit_metric_times_vectors(const char* metric, const char* x, const char* y, double alpha, double beta,
                                 int32_t M, int32_t sets) {
  if (!run_state.master || M == 0) return;
  const int64_t mm = int64_t{M} * (M + 1) / 2, n = int64_t{M} * sets;
  double* V = mem_take(mm + 2 * n);
  double* X = V + mm;
  double* Y = X + n;
  rec_read(metric, 16 * mm, V, 8 * mm);
  rec_read(x, 0, X, 8 * n);
  if (beta != 0) rec_read(y, 0, Y, 8 * n);
  for (int32_t s = 0; s < sets; ++s)
    ri_multiply(V, X + int64_t{s} * M, Y + int64_t{s} * M, M, M, 1, 0, -1, alpha, beta);
  rec_write(y, 0, Y, 8 * n);
  mem_release(V);
}

// Builds J(n, p) = sum over f of c(np, f) v(f) as packed triangles. It is the counterpart of
// ri_pair_fit_density, with the same walk but the fitting index summed instead of the orbital
// pair.
void ri_pair_fit_coulomb(const char* index, const char* coefficients, const char* out, const char* v, int32_t sets) {
  RiPairFitIndex x(index);
  const int64_t N = x.N(), M = x.M(), nn = N * (N + 1) / 2, maxfun = largest_span(x.fun, x.atoms);
  double* vs = mem_take(std::max<int64_t>(1, sets * M));
  if (run_state.master && M) rec_read(v, 0, vs, 8 * sets * M);
  intd_broadcast_doubles(vs, sets * M);
  double* J = mem_take(std::max<int64_t>(1, sets * nn));
  vec_fill(J, 0.0, sets * nn);
  double* Jb = mem_take(std::max<int64_t>(1, sets * maxfun * maxfun));
  // Pairs with a < b are read past: every unordered pair enters once.
  walk_blocks(x, coefficients, [&](int32_t a, int32_t b, int32_t f, const double* block, int64_t w, int64_t nf,
                                   bool last) {
    if (a < b) return;
    // The block on b's fitting functions comes first and overwrites Jb with beta 0; the block on
    // a's functions then adds to it with beta 1. For a == b there is one block with f == b, which
    // also overwrites, so nothing is left over from the pair before.
    for (int32_t s = 0; s < sets; ++s)
      ri_multiply(block, vs + s * M + x.fit[f], Jb + s * w, w, nf, 1, -1, -1, 1.0, f == b ? 0.0 : 1.0);
    // Jb holds the whole sum over fitting functions only after the final block of the pair, so
    // storing has to wait for it.
    if (!last) return;
    for (int32_t s = 0; s < sets; ++s)
      for (int64_t n = 0; n < x.nfun(a); ++n) {
        const int64_t r = x.fun[a] + n;
        for (int64_t p = 0; p < x.nfun(b); ++p) {
          const int64_t c = x.fun[b] + p;
          // For a > b the test holds throughout because the offsets ascend; for a == b it drops
          // the upper half of the diagonal block. Row 2, column 1 lands at 2*3/2 + 1 = 4. Plain
          // assignment is enough, as a pair is met once.
          if (c <= r) J[s * nn + r * (r + 1) / 2 + c] = Jb[s * w + n * x.nfun(b) + p];
        }
      }
  });
  ri_sum_onto(J, sets * nn, 0);
  if (run_state.master && nn) rec_write(out, 0, J, 8 * sets * nn);
  mem_release(vs);
  x.release();
}

// Scratch of the two transformations: the orbitals, the partner columns
// of one atom row, and one atom's blocks.
struct TransformScratch {
  // C holds the orbitals (count x N), G the rows of one atom b (nfun(b) x count), block one
  // coefficient block, Z one function's product (count x nf) and Y the values of one owned atom
  // (nfun(a) x count x t(a)).
  double *C, *G, *block, *Z, *Y;
  int64_t* columns;
  TransformScratch(const RiPairFitIndex& x, const char* orbitals, int32_t first, int32_t count) {
    const int64_t maxfun = largest_span(x.fun, x.atoms), maxfit = largest_span(x.fit, x.atoms);
    C = mem_take(std::max<int64_t>(1, int64_t{count} * x.N()));
    ri_read_orbitals(C, orbitals, first, count, x.N());
    // One entry more than there are atoms, because own_place closes the list with the total column
    // count.
    columns = mem_take<int64_t>(x.atoms + 1);
    G = mem_take(std::max<int64_t>(1, maxfun * count));
    block = mem_take(std::max<int64_t>(1, maxfun * maxfun * maxfit));
    Z = mem_take(std::max<int64_t>(1, count * maxfit));
    // Sized with all M fitting functions, the most that the partners of one atom can bring
    // together, so it fits whatever t(a) turns out to be.
    Y = mem_take(std::max<int64_t>(1, maxfun * count * x.M()));
  }
};

void ri_pair_fit_transform_mnn_to_mno(const char* out, const char* index, const char* coefficients,
                                      const char* orbitals, int32_t first, int32_t count) {
  // Contracts the partner function of each coefficient block with the orbitals: value(n, o, f) =
  // sum over p of C(p, o) c(np, f). Per owned atom the record then holds the partner list followed
  // by nfun(a) blocks of count x t(a), with the columns ordered as own_place lays them out.
  RiPairFitIndex x(index);
  const int32_t atoms = x.atoms;
  const int64_t M = x.M(), t = x.owned_functions();
  // head: ns1, ns2, offs1, offs2, nlocal, local
  const int64_t head_words = 3 * int64_t{atoms} + 5;
  // This is an upper limit: it has room for a partner list per owned function and for all M
  // columns, while the loop writes one list per owned atom and only t(a) columns.
  rec_allocate(out, 4 * head_words + 4 * t * (int64_t{atoms} + 1) + 8 * t * count * M);
  int32_t* head = mem_take<int32_t>(head_words + atoms + 1);
  int32_t* part = head + head_words;
  // With atoms = 2 the head has 11 words: the two counts in 0 and 1, the function offsets in 2 to
  // 4, the fitting offsets in 5 to 7, the number of owned atoms in 8 and the atoms themselves in 9
  // and 10.
  head[0] = head[1] = atoms;
  std::copy(x.fun, x.fun + atoms + 1, head + 2);
  std::copy(x.fit, x.fit + atoms + 1, head + 3 + atoms);
  head[4 + 2 * atoms] = x.nown;
  std::copy(x.own, x.own + atoms, head + 5 + 2 * atoms);
  rec_write(out, 0, head, 4 * head_words);
  TransformScratch w(x, orbitals, first, count);
  double *C = w.C, *G = w.G, *block = w.block, *Z = w.Z, *Y = w.Y;
  int64_t* columns = w.columns;
  rec_skip(coefficients, 0, 0);
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k], np = x.count(a);
    const int64_t place = own_place(x, a, columns), ta = columns[np], na = x.nfun(a);
    part[0] = np;
    std::copy(x.partners(a), x.partners(a) + atoms, part + 1);
    rec_write(out, -1, part, 4 * (int64_t{atoms} + 1));
    // Zeroing is needed because the loop below adds: the second block of every partner goes to the
    // same columns, those of a's own fitting functions.
    vec_fill(Y, 0.0, na * count * ta);
    for (int32_t q = 0; q < np; ++q) {
      const int32_t b = x.partners(a)[q];
      const int64_t nb = x.nfun(b);
      gather_atom_rows(G, C, x, b, count);
      for (int32_t piece = 0; piece < (b == a ? 1 : 2); ++piece) {
        // The first block belongs to b's fitting functions and goes to b's columns, the second to
        // a's and goes to a's own place. With columns 0, 3, 8, 10 and place 3, the third partner
        // fills columns 8 to 9 and then adds to the columns from 3 on.
        const int64_t nf = x.nfit(piece == 0 ? b : a), col = piece == 0 ? columns[q] : place;
        if (na * nb * nf != 0) rec_read(coefficients, -1, block, 8 * na * nb * nf);
        for (int64_t n = 0; n < na; ++n) {
          ri_multiply(G, block + n * nb * nf, Z, count, nb, nf, 1, -1, 1.0, 0.0);
          double* y = Y + n * count * ta + col;
          // Z is dense with nf columns while Y has ta columns per orbital, so the product is added
          // orbital by orbital with the wider stride.
          for (int64_t o = 0; o < count; ++o) vec_axpy(y + o * ta, Z + o * nf, 1.0, nf);
        }
      }
    }
    if (count * ta != 0) rec_write(out, -1, Y, 8 * na * count * ta);
  }
  mem_release(head);
  x.release();
}

namespace {

// Walks a pair-fit (m|no) record of `count` orbitals after its head together
// with the coefficient record from its start: per owned atom a the (m|no)
// values P (nfun(a) blocks of count x t(a)) are read, then for every
// partner b and piece (block 1 on b's fitting functions, block 2 on a's)
// visit(b, nf, col, ta, P, len) is called, col the first column of the
// piece in P and len the doubles of the coefficient block, which the visitor
// reads or writes at the record's current position.
template <class Visit>
void walk_mno_with_blocks(const RiPairFitIndex& x, const char* mno, const char* coefficients, int64_t count,
                          int64_t* columns, double* P, Visit&& visit) {
  // Steps over the head of 3 atoms + 5 words to the first owned atom. The index must be the one
  // the record was written with, because the columns are worked out again from the index rather
  // than from the record.
  rec_skip(mno, 0, 4 * (3 * int64_t{x.atoms} + 5));
  rec_skip(coefficients, 0, 0);
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k], np = x.count(a);
    const int64_t place = own_place(x, a, columns), ta = columns[np], na = x.nfun(a);
    // The stored partner list is passed over, as x supplies the same list.
    rec_skip(mno, -1, 4 * (int64_t{x.atoms} + 1));
    if (count * ta != 0) rec_read(mno, -1, P, 8 * na * count * ta);
    for (int32_t q = 0; q < np; ++q) {
      const int32_t b = x.partners(a)[q];
      for (int32_t piece = 0; piece < (b == a ? 1 : 2); ++piece) {
        const int64_t nf = x.nfit(piece == 0 ? b : a), col = piece == 0 ? columns[q] : place;
        const int64_t len = na * x.nfun(b) * nf;
        // Empty blocks occupy no space in the coefficient record and are left out. For the others
        // the visitor has to leave that record exactly len doubles further on, or later blocks
        // would be misplaced.
        if (len != 0) visit(a, b, nf, col, ta, static_cast<const double*>(P), len);
      }
    }
  }
}

}  // namespace

void ri_pair_fit_transform_mno_to_mnn(const char* mno, const char* index, const char* coefficients,
                                      const char* orbitals, int32_t first, int32_t count, int32_t add) {
  // The reverse step: c(np, f) = sum over o of C(p, o) P(n, o, f), put on top of the stored blocks
  // if add is set and replacing them otherwise. Each node rewrites its own record in place, so
  // nothing is summed over the nodes.
  RiPairFitIndex x(index);
  TransformScratch w(x, orbitals, first, count);
  double *C = w.C, *G = w.G, *block = w.block, *Z = w.Z;
  int32_t gathered = -1;
  walk_mno_with_blocks(x, mno, coefficients, count, w.columns, w.Y,
                       [&](int32_t a, int32_t b, int64_t nf, int64_t col, int64_t ta, const double* P, int64_t len) {
                         const int64_t nb = x.nfun(b);
                         // Both blocks of a partner use the same orbital rows, so they are
                         // gathered again only when b changes.
                         if (gathered != b) gather_atom_rows(G, C, x, b, count);
                         gathered = b;
                         if (add) {
                           rec_read(coefficients, -1, block, 8 * len);
                           // Reading moved the record past the block; going back by the same
                           // length lets the write below replace that very block.
                           rec_skip(coefficients, -1, -8 * len);
                         } else {
                           // With a zero block the multiplication below can add in both cases.
                           vec_fill(block, 0.0, len);
                         }
                         for (int64_t n = 0; n < x.nfun(a); ++n) {
                           const double* p = P + n * count * ta + col;
                           // The piece's nf columns are picked out of the ta columns of the row,
                           // since ri_multiply is given dense matrices here without a stride.
                           for (int64_t o = 0; o < count; ++o) vec_copy(Z + o * nf, p + o * ta, nf);
                           ri_multiply(G, Z, block + n * nb * nf, nb, count, nf, -1, -1, 1.0, 1.0);
                         }
                         rec_write(coefficients, -1, block, 8 * len);
                       });
  x.release();
}

namespace {

// The exchange sums of one or two (m|no) records: for every orbital the full
// Q_o (N x M) is assembled from the owned rows of all nodes; the rows of
// X1 = sum R_o Q_o^T (R record) and X2 = sum Q_o V Q_o^T (Q record) that this
// node owns are added into P (N x N) as X1 - x2 X2.
void exchange_sums(double* P, const char* mno_r, const char* mno_q, const char* metric, int32_t nocc, double x2) {
  // The Q record fixes N and M. Without an R record tr stays 0, so X1 has no rows and the steps
  // that involve R drop out.
  RiHead hq(mno_q);
  RiHead* hr = nullptr;
  const int64_t N = hq.N, M = hq.M, tq = hq.t;
  int64_t tr = 0;
  int32_t* idx_q = mem_take<int32_t>(std::max<int64_t>(1, tq));
  ri_local_functions(idx_q, hq);
  int32_t* idx_r = nullptr;
  std::optional<RiHead> held_r;
  if (mno_r) {
    held_r.emplace(mno_r);
    hr = &*held_r;
    tr = hr->t;
    idx_r = mem_take<int32_t>(std::max<int64_t>(1, tr));
    ri_local_functions(idx_r, *hr);
  }
  double* V = mem_take(std::max<int64_t>(1, M * (M + 1) / 2));
  ri_read_fit_metric(V, metric, M);
  // W and the result slabs cover only this node's rows, which keeps the products small: the full
  // index N appears only in the second factor.
  double* W = mem_take(std::max<int64_t>(1, tq * M));
  double* X1 = mem_take(std::max<int64_t>(1, tr * N));
  double* X2 = mem_take(std::max<int64_t>(1, tq * N));
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  // the batch takes what is left: per orbital both slabs and the full Q_o
  const int32_t b = ri_batch_size((tr + tq + N) * M + 12, nocc);
  double* slabs_q = mem_take(std::max<int64_t>(1, b * tq * M));
  double* slabs_r = mem_take(std::max<int64_t>(1, b * tr * M));
  double* full = mem_take(std::max<int64_t>(1, b * N * M));
  vec_fill(X1, 0.0, tr * N);
  vec_fill(X2, 0.0, tq * N);
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(slabs_q, mno_q, hq, block, nocc, o0, nb);
    if (hr) ri_fill_slabs(slabs_r, mno_r, *hr, block, nocc, o0, nb);
    // Each node puts in the rows it owns and leaves the rest zero, so the sum over the nodes puts
    // the full Q_o together. The sum is collective, and all nodes must therefore go through the
    // same batches with the same nb.
    vec_fill(full, 0.0, nb * N * M);
    for (int32_t o = 0; o < nb; ++o)
      for (int64_t j = 0; j < tq; ++j) vec_copy(full + (o * N + idx_q[j]) * M, slabs_q + (o * tq + j) * M, M);
    ri_sum_and_broadcast(full, nb * N * M);
    for (int32_t o = 0; o < nb; ++o) {
      const double* Qo = full + o * N * M;
      if (hr) ri_multiply(slabs_r + o * tr * M, Qo, X1, tr, M, N, -1, 1, 1.0, 1.0);
      // V is applied to the local rows first, then the full Q_o closes the product: W = Q_o V (tq
      // x M) and X2 += W Q_o^T (tq x N).
      ri_multiply(slabs_q + o * tq * M, V, W, tq, M, M, -1, 0, 1.0, 0.0);
      ri_multiply(W, Qo, X2, tq, M, N, -1, 1, 1.0, 1.0);
    }
  }
  // Local row j goes to the matrix row of its function. P is still partial after this;
  // write_symmetrised adds the nodes together.
  for (int64_t j = 0; j < tr; ++j) vec_axpy(P + idx_r[j] * N, X1 + j * N, 1.0, N);
  for (int64_t j = 0; j < tq; ++j) vec_axpy(P + idx_q[j] * N, X2 + j * N, -x2, N);
  if (hr) hr->release();
  hq.release();
}

// Master: out (packed) = -(P + P^T) scale.
void write_symmetrised(const char* out, double* P, int64_t N, double scale) {
  // Adding the transpose makes the result symmetric, so the packed lower triangle is enough. A
  // diagonal element gets -2 * scale * P(r, r).
  ri_sum_onto(P, N * N, 0);
  if (!run_state.master) return;
  double* K = mem_take(std::max<int64_t>(1, N * (N + 1) / 2));
  for (int64_t r = 0, k = 0; r < N; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) K[k] = -scale * (P[r * N + c] + P[c * N + r]);
  if (N) rec_write(out, 0, K, 8 * (N * (N + 1) / 2));
  mem_release(K);
}

// Reads N without loading the head: the function offsets start at word 2 and the last of their ns1
// + 1 entries is the total. For ns1 = 3 that is word 5, byte 8 + 12 = 20.
int64_t orbital_functions(const char* mno) {
  int32_t ns1 = 0;
  rec_read(mno, 0, &ns1, 4);
  int32_t N = 0;
  rec_read(mno, 8 + 4 * int64_t{ns1}, &N, 4);
  return N;
}

}  // namespace

void ri_pair_fit_exchange(const char* out, const char* mno, const char* metric, int32_t nocc) {
  const int64_t N = orbital_functions(mno);
  double* P = mem_take(std::max<int64_t>(1, N * N));
  vec_fill(P, 0.0, N * N);
  // X1 is empty: P = -X2, K = -(1/2)(X2 + X2^T)
  exchange_sums(P, nullptr, mno, metric, nocc, 1.0);
  write_symmetrised(out, P, N, -0.5);
  mem_release(P);
}

// With P = X1 - 0.5 X2 and scale 1 the record becomes -(X1 + X1^T) + X2, as X2 is symmetric. The
// factor 0.5 is needed because the symmetrisation counts X2 twice.
void ri_pair_fit_robust_exchange(const char* out, const char* mno_r, const char* mno_q, const char* metric,
                                 int32_t nocc) {
  const int64_t N = orbital_functions(mno_q);
  double* P = mem_take(std::max<int64_t>(1, N * N));
  vec_fill(P, 0.0, N * N);
  exchange_sums(P, mno_r, mno_q, metric, nocc, 0.5);
  write_symmetrised(out, P, N, 1.0);
  mem_release(P);
}

void ri_pair_fit_exchange_gradient_terms(const char* P, const char* pmm, const char* Q, const char* metric,
                                         double a, int32_t blocks, int32_t rows, int64_t M) {
  // The shared routine adds its terms with +a, so the sign is turned here: for the caller's a the
  // result is PMM -= (a/2) Q^T Q and P -= a Q V.
  ri_pair_fit_robust_exchange_gradient_terms(nullptr, P, pmm, nullptr, Q, metric, -a, blocks, rows, M);
}

void ri_pair_fit_robust_exchange_gradient_terms(const char* D, const char* P, const char* pmm, const char* R,
                                                const char* Q, const char* metric, double a, int32_t blocks,
                                                int32_t rows, int64_t M) {
  // With D and R null (the plain form, called with a -> -a): PMM += (a/2)
  // Q^T Q and P += a Q V only.
  const int64_t mm = M * (M + 1) / 2, size = int64_t{rows} * M;
  double* V = mem_take(std::max<int64_t>(1, mm));
  ri_read_fit_metric(V, metric, M);
  double* acc = mem_take(std::max<int64_t>(1, M * M));
  double* packed = mem_take(std::max<int64_t>(1, mm));
  start_two_index(acc, packed, pmm, M);
  double* Qo = mem_take(std::max<int64_t>(1, 4 * size));
  double* Po = Qo + size;
  double* Ro = Po + size;
  double* Do = Ro + size;
  // The records hold only this node's blocks, one after another, so the offset uses the local
  // number k. D, P, R and Q must share the same distribution and block shape.
  const int64_t held = ri_held_blocks(blocks);
  for (int64_t k = 0; k < held && size; ++k) {
    const int64_t at = 8 * k * size;
    rec_read(Q, at, Qo, 8 * size);
    rec_read(P, at, Po, 8 * size);
    // lower triangle only, as packed: the symmetric Q^T Q in full
    ri_multiply(Qo, Qo, acc, M, rows, M, 1, -1, 0.5 * a, 1.0);
    // Adds a Q V to P; for the robust form the lines below take a R off again and D loses a Q,
    // giving P += a (Q V - R) and D -= a Q.
    ri_multiply(Qo, V, Po, rows, M, M, -1, 0, a, 1.0);
    if (R) {
      rec_read(R, at, Ro, 8 * size);
      rec_read(D, at, Do, 8 * size);
      vec_axpy(Do, Qo, -a, size);
      vec_axpy(Po, Ro, -a, size);
      rec_write(D, at, Do, 8 * size);
    }
    rec_write(P, at, Po, 8 * size);
  }
  finish_two_index(acc, packed, pmm, M);
  mem_release(V);
}

// Builds blocks T(i, j, c) that are zero except for j = i, where the row is the vector times b for
// i < n and times a from n on. The vector comes from the master, so all nodes call this together.
void ten_build_diagonal_vector_blocks(const char* out, const char* vector, double a, double b, int32_t count,
                                      int32_t n, int64_t c) {
  const int64_t held = ri_held_blocks(count), size = int64_t{count} * c;
  rec_allocate(out, 8 * held * size);
  double* v = mem_take(std::max<int64_t>(1, c + size));
  double* block = v + c;
  if (run_state.master && c) rec_read(vector, 0, v, 8 * c);
  intd_broadcast_doubles(v, c);
  for (int64_t k = 0; k < held && size; ++k) {
    // Blocks are dealt out to the nodes in turn. On node 1 of 2 the local blocks 0, 1, 2 are the
    // global blocks 1, 3, 5; with n = 2 the first gets b and the other two a.
    const int64_t i = run_state.node + k * run_state.nodes;
    vec_fill(block, 0.0, size);
    vec_axpy(block + i * c, v, i < n ? b : a, c);
    rec_write(out, 8 * k * size, block, 8 * size);
  }
  mem_release(v);
}

// Sets out = alpha in V + beta out for the blocks this node holds, with the fitting index last in
// each block and V multiplied from the right. Blocks are independent, so apart from fetching V no
// data passes between the nodes.
void ri_fit_metric_times_blocks(const char* out, const char* in, const char* metric, double alpha, double beta,
                                int32_t M, int32_t rows, int32_t blocks) {
  const int64_t size = int64_t{rows} * M, held = ri_held_blocks(blocks), mm = int64_t{M} * (M + 1) / 2;
  rec_allocate(out, 8 * held * size);
  double* V = mem_take(std::max<int64_t>(1, mm + 2 * size));
  double* x = V + mm;
  double* y = x + size;
  ri_read_fit_metric(V, metric, M);
  for (int64_t k = 0; k < held && size; ++k) {
    rec_read(in, 8 * k * size, x, 8 * size);
    if (beta != 0) rec_read(out, 8 * k * size, y, 8 * size);
    ri_multiply(x, V, y, rows, M, M, -1, 0, alpha, beta);
    rec_write(out, 8 * k * size, y, 8 * size);
  }
  mem_release(V);
}

// Contracts the (m|no) values with the fit coefficients over the owned function n and the fitting
// index, R(o, p) += sum over n, f of Q(n, o, f) c(np, f), and adds the result to orbital rows
// first to first + columns - 1 of out.
void ri_contract_mno_with_pair_fit(const char* mno, const char* index, const char* coefficients, const char* out,
                                   int32_t first, int32_t columns) {
  RiPairFitIndex x(index);
  const int64_t N = x.N(), M = x.M(), count = columns;
  const int64_t maxfun = largest_span(x.fun, x.atoms), maxfit = largest_span(x.fit, x.atoms);
  int64_t* cols = mem_take<int64_t>(x.atoms + 1);
  double* block = mem_take(std::max<int64_t>(1, maxfun * maxfun * maxfit));
  double* Q = mem_take(std::max<int64_t>(1, maxfun * count * M));
  double* Qc = mem_take(std::max<int64_t>(1, count * maxfit));
  double* Z = mem_take(std::max<int64_t>(1, count * maxfun));
  double* R = mem_take(std::max<int64_t>(1, count * N));
  vec_fill(R, 0.0, count * N);
  walk_mno_with_blocks(x, mno, coefficients, count, cols, Q,
                       [&](int32_t a, int32_t b, int64_t nf, int64_t col, int64_t ta, const double* P, int64_t len) {
                         const int64_t nb = x.nfun(b);
                         rec_read(coefficients, -1, block, 8 * len);
                         for (int64_t n = 0; n < x.nfun(a); ++n) {
                           const double* p = P + n * count * ta + col;
                           for (int64_t o = 0; o < count; ++o) vec_copy(Qc + o * nf, p + o * ta, nf);
                           ri_multiply(Qc, block + n * nb * nf, Z, count, nf, nb, -1, 1, 1.0, 0.0);
                           // Z covers the functions of b alone, so it is added at b's offset in
                           // the orbital's row of N; different atoms a contribute to the same
                           // place.
                           for (int64_t o = 0; o < count; ++o) vec_axpy(R + o * N + x.fun[b], Z + o * nb, 1.0, nb);
                         }
                       });
  ri_sum_onto(R, count * N, 0);
  // The old rows are added after the sum over the nodes and on the master alone, so they count
  // once. With first = 4 and N = 10 they start at byte 320.
  if (run_state.master && count * N != 0) {
    double* old = mem_take(count * N);
    rec_read(out, 8 * int64_t{first} * N, old, 8 * count * N);
    vec_axpy(R, old, 1.0, count * N);
    rec_write(out, 8 * int64_t{first} * N, R, 8 * count * N);
  }
  mem_release(cols);
  x.release();
}

namespace {

// A record's local functions and the orbital coefficients on them.
struct LocalRows {
  // The head is declared first and so built before idx and Cl are taken; releasing h at the end
  // therefore comes in the reverse order of taking.
  RiHead h;
  int32_t* idx;
  double* Cl;  // t x no
  LocalRows(const char* record, const double* C, int64_t no) : h(record) {
    idx = mem_take<int32_t>(std::max<int64_t>(1, h.t));
    ri_local_functions(idx, h);
    Cl = mem_take(std::max<int64_t>(1, h.t * no));
    for (int64_t j = 0; j < h.t; ++j)
      for (int64_t o = 0; o < no; ++o) Cl[j * no + o] = C[o * h.N + idx[j]];
  }
  // F (no rows of N) += the rows of Fl (t x no) at their functions.
  void scatter(double* F, const double* Fl, int64_t no) const {
    // Adds only at the functions this node holds. F is complete only after the sum over the nodes,
    // so it has to start from zero everywhere.
    for (int64_t j = 0; j < h.t; ++j)
      for (int64_t o = 0; o < no; ++o) F[o * h.N + idx[j]] += Fl[j * no + o];
  }
};

// Exchange columns of the pair-local fit (R, Q null) or of the robust form.
// With tilde X~ = X_o^T C: the plain form F = -(S V P~ + P V S~); the
// robust one F = -(R P~ + Q S~ + S (Q~ - V P~) + P (R~ - V S~)).
void exchange_columns(const char* out, const char* orbitals, const char* R, const char* Q, const char* S,
                      const char* P, const char* metric, int32_t nocc) {
  const bool robust = R != nullptr;
  // N is needed for the orbitals before any head is loaded, so it is taken straight from the
  // record as in orbital_functions.
  int32_t two[2];
  rec_read(S, 0, two, 8);
  int32_t N32 = 0;
  rec_read(S, 8 + 4 * int64_t{two[0]}, &N32, 4);
  const int64_t N = N32, no = nocc;
  double* C = mem_take(std::max<int64_t>(1, no * N));
  ri_read_orbitals(C, orbitals, 0, no, N);
  LocalRows fit(S, C, no);
  std::optional<LocalRows> stored;
  if (robust) stored.emplace(R, C, no);
  const int64_t M = fit.h.M, t2 = fit.h.t, t1 = robust ? stored->h.t : 0;
  double* V = mem_take(std::max<int64_t>(1, M * (M + 1) / 2));
  ri_read_fit_metric(V, metric, M);
  double* tilde = mem_take(std::max<int64_t>(1, 6 * M * no));
  // The order of these six M x no matrices matters: the first four are summed over the nodes in
  // one call, Rt and Qt are cleared and copied as a pair, and Rp and Qp take that copy as a pair.
  double *St = tilde, *Pt = St + M * no, *Rt = Pt + M * no, *Qt = Rt + M * no, *Rp = Qt + M * no, *Qp = Rp + M * no;
  double* Fl2 = mem_take(std::max<int64_t>(1, t2 * no));
  double* Fl1 = mem_take(std::max<int64_t>(1, t1 * no));
  double* block = mem_take(std::max<int64_t>(1, no * M));
  double* F = mem_take(std::max<int64_t>(1, no * N));
  vec_fill(Fl2, 0.0, t2 * no);
  vec_fill(Fl1, 0.0, t1 * no);
  const int32_t b = ri_batch_size(2 * (t1 + t2) * M + 16, nocc);
  double* slabs_s = mem_take(std::max<int64_t>(1, b * t2 * M));
  double* slabs_p = mem_take(std::max<int64_t>(1, b * t2 * M));
  double* slabs_r = mem_take(std::max<int64_t>(1, b * t1 * M));
  double* slabs_q = mem_take(std::max<int64_t>(1, b * t1 * M));
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    // P is read with the head of S, and further down Q with the head of R, so each pair of records
    // must have the same functions, order and distribution.
    ri_fill_slabs(slabs_s, S, fit.h, block, nocc, o0, nb);
    ri_fill_slabs(slabs_p, P, fit.h, block, nocc, o0, nb);
    if (robust) {
      ri_fill_slabs(slabs_r, R, stored->h, block, nocc, o0, nb);
      ri_fill_slabs(slabs_q, Q, stored->h, block, nocc, o0, nb);
    }
    for (int32_t o = 0; o < nb; ++o) {
      const double *So = slabs_s + o * t2 * M, *Po = slabs_p + o * t2 * M;
      const double *Ro = slabs_r + o * t1 * M, *Qo = slabs_q + o * t1 * M;
      // St = S_o^T C, with the sum over functions limited to the local rows; the same holds for
      // the other three, and all are partial until the sum over the nodes.
      ri_multiply(So, fit.Cl, St, M, t2, no, 1, -1, 1.0, 0.0);
      ri_multiply(Po, fit.Cl, Pt, M, t2, no, 1, -1, 1.0, 0.0);
      if (robust) {
        ri_multiply(Ro, stored->Cl, Rt, M, t1, no, 1, -1, 1.0, 0.0);
        ri_multiply(Qo, stored->Cl, Qt, M, t1, no, 1, -1, 1.0, 0.0);
      } else {
        // Clears Rt and Qt together, so that the plain form runs through the same steps as the
        // robust one and keeps only the V terms in Rp and Qp.
        vec_fill(Rt, 0.0, 2 * M * no);
      }
      ri_sum_and_broadcast(St, 4 * M * no);
      // R' = R~ -+ V S~, Q' = Q~ -+ V P~ (the sign of the c V c term)
      const double sign = robust ? -1.0 : 1.0;
      // Copies Rt and Qt in one go into Rp and Qp. The originals could not be taken as targets in
      // place without mixing R~ into the names used for the bare sums.
      vec_copy(Rp, Rt, 2 * M * no);
      ri_multiply(V, St, Rp, M, M, no, 0, -1, sign, 1.0);
      ri_multiply(V, Pt, Qp, M, M, no, 0, -1, sign, 1.0);
      // The factors cross over: S goes with Q' and P with R'. In the plain form this gives -(S V
      // P~ + P V S~), in the robust one -(S (Q~ - V P~) + P (R~ - V S~)).
      ri_multiply(So, Qp, Fl2, t2, M, no, -1, -1, -1.0, 1.0);
      ri_multiply(Po, Rp, Fl2, t2, M, no, -1, -1, -1.0, 1.0);
      if (robust) {
        ri_multiply(Ro, Pt, Fl1, t1, M, no, -1, -1, -1.0, 1.0);
        ri_multiply(Qo, St, Fl1, t1, M, no, -1, -1, -1.0, 1.0);
      }
    }
  }
  vec_fill(F, 0.0, no * N);
  fit.scatter(F, Fl2, no);
  if (robust) stored->scatter(F, Fl1, no);
  ri_sum_onto(F, no * N, 0);
  if (run_state.master && no * N != 0) rec_write(out, 0, F, 8 * no * N);
  // The robust part was taken after the fit part, so it is released first.
  if (robust) stored->h.release();
  fit.h.release();
  mem_release(C);
}

// Exchange gradient densities of the pair-local fit (r_out, R null) or of
// the robust form, with X_S = -S_o (a D) and X_R = -R_o (a D): plain, out =
// V X_S and PMM += 0.5 S^T X_S; robust, out = X_R - V X_S on the pair-fit
// rows, r_out = X_S on the stored-integral rows and PMM -= 0.5 S^T X_S.
void exchange_gradient(const char* r_out, const char* out, const char* R, const char* S, const char* pmm,
                       const char* metric, const char* density, double a, int32_t nocc) {
  const bool robust = R != nullptr;
  RiHead h(S);
  std::optional<RiHead> hr;
  if (robust) hr.emplace(R);
  const int64_t N = h.N, M = h.M, t = h.t, t1 = robust ? hr->t : 0, mm = M * (M + 1) / 2;
  // The results keep the layout of their sources: out has the head of S and r_out that of R,
  // written before the slabs are stored behind them.
  rec_allocate(out, h.mno_bytes(nocc, 1));
  h.write(out);
  if (robust) {
    rec_allocate(r_out, hr->mno_bytes(nocc, 1));
    hr->write(r_out);
  }
  int32_t* idx = mem_take<int32_t>(std::max<int64_t>(1, t + t1));
  int32_t* idx1 = idx + t;
  ri_local_functions(idx, h);
  if (robust) ri_local_functions(idx1, *hr);
  double* V = mem_take(std::max<int64_t>(1, mm));
  ri_read_fit_metric(V, metric, M);
  double* D = mem_take(std::max<int64_t>(1, N * N));
  read_packed_sets(D, density, N, 1);
  // Only the density rows of local functions are needed, scaled by a once here; the rows for S
  // come first, those for R behind them.
  double* Dl = mem_take(std::max<int64_t>(1, (t + t1) * N));
  double* Dl1 = Dl + t * N;
  for (int64_t j = 0; j < t; ++j)
    for (int64_t n = 0; n < N; ++n) Dl[j * N + n] = a * D[idx[j] * N + n];
  for (int64_t j = 0; j < t1; ++j)
    for (int64_t n = 0; n < N; ++n) Dl1[j * N + n] = a * D[idx1[j] * N + n];
  double* X = mem_take(std::max<int64_t>(1, 2 * N * M));  // X_S, then X_R
  double* XR = X + N * M;
  double* Xl = mem_take(std::max<int64_t>(1, t * M));
  double* Pl = mem_take(std::max<int64_t>(1, mm));
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  vec_fill(Pl, 0.0, mm);
  const int32_t b = ri_batch_size((t + t1) * M + 8, nocc);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  double* slabs_r = mem_take(std::max<int64_t>(1, b * t1 * M));
  const double sign = robust ? -1.0 : 1.0;
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(slabs, S, h, block, nocc, o0, nb);
    if (robust) ri_fill_slabs(slabs_r, R, *hr, block, nocc, o0, nb);
    for (int32_t o = 0; o < nb; ++o) {
      double* So = slabs + o * t * M;
      double* Ro = slabs_r + o * t1 * M;
      // X = -(a D) S_o over the local functions. The result has all N rows on each node, since a
      // local function contributes to all of them through the density.
      ri_multiply(Dl, So, X, N, t, M, 1, -1, -1.0, 0.0);
      if (robust)
        ri_multiply(Dl1, Ro, XR, N, t1, M, 1, -1, -1.0, 0.0);
      else
        vec_fill(XR, 0.0, N * M);
      // X_S and X_R lie next to each other, so one collective sum completes both; in the plain
      // form the second half is just zeros.
      ri_sum_and_broadcast(X, 2 * N * M);
      for (int64_t j = 0; j < t; ++j) vec_copy(Xl + j * M, X + idx[j] * M, M);
      // The closing 0 asks for a packed result, in line with the mm doubles of Pl; this is
      // possible because S^T D S is symmetric. The step needs the untouched S_o, so it must come
      // before the slab is overwritten below.
      ri_multiply(So, Xl, Pl, M, t, M, 1, -1, 0.5 * sign, 1.0, 0);
      // From here the slab of S_o serves as output: it takes the local rows of X_R, and the next
      // step adds V X_S with the sign, giving V X_S in the plain form and X_R - V X_S in the
      // robust one.
      for (int64_t j = 0; j < t; ++j) vec_copy(So + j * M, XR + idx[j] * M, M);
      ri_multiply(Xl, V, So, t, M, M, -1, 0, sign, 1.0);
      // R_o has already gone into XR, so its slab can be reused for the rows of X_S on the
      // stored-integral functions.
      for (int64_t j = 0; j < t1; ++j) vec_copy(Ro + j * M, X + idx1[j] * M, M);
    }
    ri_store_slabs(out, S, false, h, slabs, block, nocc, o0, nb, o0 == 0);
    if (robust) ri_store_slabs(r_out, R, false, *hr, slabs_r, block, nocc, o0, nb, o0 == 0);
  }
  // Pl holds only new contributions, and the master adds the old record after the sum so that it
  // is not counted once per node.
  ri_sum_onto(Pl, mm, 0);
  if (run_state.master && mm) {
    double* old = mem_take(mm);
    rec_read(pmm, 0, old, 8 * mm);
    vec_axpy(Pl, old, 1.0, mm);
    rec_write(pmm, 0, Pl, 8 * mm);
  }
  if (robust) hr->release();
  h.release();
}

}  // namespace

void ri_pair_fit_exchange_columns(const char* out, const char* orbitals, const char* S, const char* P,
                                  const char* metric, int32_t nocc) {
  exchange_columns(out, orbitals, nullptr, nullptr, S, P, metric, nocc);
}

void ri_pair_fit_robust_exchange_columns(const char* out, const char* orbitals, const char* R, const char* Q,
                                         const char* S, const char* P, const char* metric, int32_t nocc) {
  exchange_columns(out, orbitals, R, Q, S, P, metric, nocc);
}

void ri_pair_fit_exchange_gradient(const char* out, const char* S, const char* pmm, const char* metric,
                                   const char* density, double a, int32_t nocc) {
  exchange_gradient(nullptr, out, nullptr, S, pmm, metric, density, a, nocc);
}

void ri_pair_fit_robust_exchange_gradient(const char* r_out, const char* out, const char* R, const char* S,
                                          const char* pmm, const char* metric, const char* density, double a,
                                          int32_t nocc) {
  exchange_gradient(r_out, out, R, S, pmm, metric, density, a, nocc);
}

// Writes into the coefficient record, in its own block order, the products sum over s of D_s(n, p)
// v_s(f). What the record held before is replaced. All nodes call it, as density and vectors are
// broadcast, but each writes only the pairs of its owned atoms.
void ri_pair_fit_gradient_density(const char* index, const char* coefficients, const char* density,
                                  const char* v, int32_t count) {
  RiPairFitIndex x(index);
  const int64_t N = x.N(), M = x.M();
  const int64_t maxfun = largest_span(x.fun, x.atoms), maxfit = largest_span(x.fit, x.atoms);
  double* D = mem_take(std::max<int64_t>(1, count * N * N));
  read_packed_sets(D, density, N, count);
  double* vs = mem_take(std::max<int64_t>(1, count * M));
  if (run_state.master && M) rec_read(v, 0, vs, 8 * count * M);
  intd_broadcast_doubles(vs, count * M);
  double* block = mem_take(std::max<int64_t>(1, maxfun * maxfun * maxfit));
  // The loops repeat the order of walk_blocks, so the blocks written here can be read back with
  // the same index.
  rec_skip(coefficients, 0, 0);
  for (int32_t k = 0; k < x.nown; ++k) {
    const int32_t a = x.own[k];
    for (int32_t q = 0; q < x.count(a); ++q) {
      const int32_t b = x.partners(a)[q];
      for (int32_t piece = 0; piece < (b == a ? 1 : 2); ++piece) {
        const int32_t f = piece == 0 ? b : a;
        const int64_t nf = x.nfit(f), len = int64_t{x.nfun(a)} * x.nfun(b) * nf;
        // An empty block takes no space in the record, so skipping it keeps the position right for
        // the next one.
        if (len == 0) continue;
        vec_fill(block, 0.0, len);
        // Each row of the block is v_s on the fitting functions of f, scaled by one density
        // element; the sets are added up in the zeroed block before the single write.
        for (int32_t s = 0; s < count; ++s)
          for (int64_t n = 0; n < x.nfun(a); ++n)
            for (int64_t p = 0; p < x.nfun(b); ++p)
              vec_axpy(block + (n * x.nfun(b) + p) * nf, vs + s * M + x.fit[f],
                       D[s * N * N + (x.fun[a] + n) * N + x.fun[b] + p], nf);
        rec_write(coefficients, -1, block, 8 * len);
      }
    }
  }
  mem_release(D);
  x.release();
}

}  // namespace kelvane
