/*
 * Streams sparse three-index records shell by shell and gives the transformations their pool,
 * message and matrix helpers. A head read from a record supplies the offsets and the scratch list;
 * each fit part read into that list then decides how wide the following value blocks are and where
 * their columns belong in full fitting rows. Most reads and writes continue from the record's
 * current position, so shells, functions and components must be visited in stored order and empty
 * blocks take no bytes. Metric, orbital and summation helpers are collective: the nodes have to
 * reach them together and with equal sizes.
 */
#include "integrals/drivers/ri_records.h"

#include <algorithm>
#include <cmath>

#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Only the label's pointer is kept, so the text must outlive the section; the destructor uses it
// again.
RiTimedSection::RiTimedSection(const char* label, bool report) : label_(label), report_(report) {
  tim_section(label_, '-');
}

RiTimedSection::~RiTimedSection() {
  tim_section(label_, '+');
  if (report_) tim_section(label_, 'r');
}

// The two shell counts are read first because they fix the size of everything else. Head and
// scratch list share one allocation: with ns1 = 3 and ns2 = 2 the head has 13 words, offs1 at word
// 2, offs2 at 6, nlocal at 9, local at 10, and the list starts at 13.
RiHead::RiHead(const char* record) {
  int32_t two[2];
  rec_read(record, 0, two, 8);
  ns1 = two[0];
  ns2 = two[1];
  words = mem_take<int32_t>(head_words() + list_words());
  words[0] = ns1;
  words[1] = ns2;
  rec_read(record, -1, words + 2, 4 * (head_words() - 2));
  offs1 = words + 2;
  offs2 = offs1 + ns1 + 1;
  nlocal = offs2[ns2 + 1];
  local = offs2 + ns2 + 2;
  list = words + head_words();
  N = offs1[ns1];
  M = offs2[ns2];
  t = 0;
  for (int32_t i = 0; i < nlocal; ++i) t += nfun(local[i]);
}

void RiHead::write(const char* record) const { rec_write(record, 0, words, head_bytes()); }

void RiHead::read_layout_block(const char* layout) const { rec_read(layout, -1, list, 4 * list_words()); }
// Overwrites only the fit half of the list, so partners from an earlier layout block stay valid
// while the fitting columns change.
void RiHead::read_fit_part(const char* mno) const { rec_read(mno, -1, fit(), 4 * (int64_t{ns2} + 1)); }
void RiHead::write_fit_part(const char* mno) const { rec_write(mno, -1, fit(), 4 * (int64_t{ns2} + 1)); }

int64_t RiHead::partner_functions() const {
  int64_t w = 0;
  for (int32_t k = 0; k < npartner(); ++k) w += nfun(partners()[k]);
  return w;
}

int64_t RiHead::fit_functions() const {
  int64_t a = 0;
  const int32_t* f = fit_shells();
  for (int32_t k = 0; k < nfit(); ++k) a += offs2[f[k] + 1] - offs2[f[k]];
  return a;
}

void RiHead::release() const { mem_release(words); }

// The compact rows hold the listed shells back to back. With offs2 = 0, 3, 4, 9 and fit shells 0
// and 2, compact columns 0 to 2 go to 0 to 2 and columns 3 to 7 go to 4 to 8; column 3 of the full
// row is not touched.
void ri_scatter_fit_columns(double* full, int64_t full_stride, const double* compact, int64_t compact_stride,
                            int64_t rows, const RiHead& h) {
  const int32_t* f = h.fit_shells();
  for (int64_t r = 0; r < rows; ++r) {
    const double* c = compact + r * compact_stride;
    double* y = full + r * full_stride;
    for (int32_t k = 0; k < h.nfit(); ++k) {
      const int32_t a = h.offs2[f[k]], len = h.offs2[f[k] + 1] - a;
      for (int32_t i = 0; i < len; ++i) y[a + i] = c[i];
      c += len;
    }
  }
}

void ri_gather_fit_columns(double* compact, int64_t compact_stride, const double* full, int64_t full_stride,
                           int64_t rows, const RiHead& h) {
  const int32_t* f = h.fit_shells();
  for (int64_t r = 0; r < rows; ++r) {
    double* c = compact + r * compact_stride;
    const double* y = full + r * full_stride;
    for (int32_t k = 0; k < h.nfit(); ++k) {
      const int32_t a = h.offs2[f[k]], len = h.offs2[f[k] + 1] - a;
      for (int32_t i = 0; i < len; ++i) c[i] += y[a + i];
      c += len;
    }
  }
}

void ri_read_orbitals(double* C, const char* record, int64_t first, int64_t count, int64_t N) {
  if (count * N == 0) return;
  if (run_state.master) rec_read(record, 8 * first * N, C, 8 * count * N);
  intd_broadcast_doubles(C, count * N);
}

void ri_read_inverse_metric(double* full, double* packed, const char* metric, int64_t M) {
  const int64_t mm = M * (M + 1) / 2;
  if (mm == 0) return;
  if (run_state.master) rec_read(metric, 0, packed, 8 * mm);
  intd_broadcast_doubles(packed, mm);
  // k runs through the packed triangle in step with r and c; slot 4, for instance, is element (2,
  // 1) and fills both (2, 1) and (1, 2).
  for (int64_t r = 0, k = 0; r < M; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) full[r * M + c] = full[c * M + r] = packed[k];
}

namespace {

// The rank and, where it is not 0, the factor from the master to every node.
int64_t broadcast_factor(double* F, int64_t r, int64_t M) {
  if (run_state.nodes > 1) {
    int32_t rank = static_cast<int32_t>(r);
    msg_transfer(&rank, 1, 1, 0, 'b');
    r = rank;
    if (r > 0) intd_broadcast_doubles(F, M * r);
  }
  return r;
}

// On the master: the factor that the inversion kept for the record, or -1.
int64_t kept_factor_here(double* F, const char* metric, int64_t M) {
  const int64_t mm = M * (M + 1) / 2;
  double* W = mem_take(mm);
  rec_read(metric, 0, W, 8 * mm);
  const int64_t r = intd_kept_inverse_factor(metric, W, M, F);
  mem_release(W);
  return r;
}

}  // namespace

int64_t ri_read_kept_inverse_metric_factor(double* F, const char* metric, int64_t M) {
  if (M == 0) return 0;
  return broadcast_factor(F, run_state.master ? kept_factor_here(F, metric, M) : 0, M);
}

int64_t ri_read_inverse_metric_factor(double* F, const char* metric, int64_t M) {
  const int64_t mm = M * (M + 1) / 2;
  if (mm == 0) return 0;
  int64_t r = 0;
  // The factor from the metric's own eigenpairs where the inversion kept it.
  if (run_state.master) r = kept_factor_here(F, metric, M);
  if (run_state.master && r < 0) {
    r = 0;
    // One allocation holds the triangle, the remaining diagonal and the pivot flags.
    double* W = mem_take(mm + 2 * M);
    double* residual = W + mm;
    double* pivoted = residual + M;  // 1 once the row was a pivot
    rec_read(metric, 0, W, 8 * mm);
    auto w = [&](int64_t i, int64_t j) { return i >= j ? W[i * (i + 1) / 2 + j] : W[j * (j + 1) / 2 + i]; };
    double largest = 0;
    for (int64_t i = 0; i < M; ++i) {
      residual[i] = w(i, i);
      pivoted[i] = 0;
      largest = std::max(largest, residual[i]);
    }
    // Left-looking: column k from the pivot column of W less the columns
    // before it; F is filled M x M (row stride M) and compacted at the end.
    vec_fill(F, 0.0, M * M);
    // Each step takes the largest remaining diagonal as pivot. For W = (4, 2; 2, 3) row 0 comes
    // first with root 2, row 1 gets 2 / 2 = 1 and its residual drops to 3 - 1 = 2, so the second
    // root is sqrt(2) and F = (2, 0; 1, sqrt(2)).
    for (; r < M; ++r) {
      int64_t p = -1;
      for (int64_t i = 0; i < M; ++i)
        if (pivoted[i] == 0 && (p < 0 || residual[i] > residual[p])) p = i;
      // The negated test also stops on a NaN residual, and on a zero matrix, which ends with rank
      // 0.
      if (!(residual[p] > 1e-13 * largest)) break;
      const double root = std::sqrt(residual[p]);
      pivoted[p] = 1;
      F[p * M + r] = root;
      for (int64_t i = 0; i < M; ++i) {
        // Rows that were pivots earlier keep the zero from the initial fill in this column.
        if (pivoted[i] != 0) continue;
        const double v = (w(i, p) - vec_dot(F + i * M, F + p * M, static_cast<int32_t>(r))) / root;
        F[i * M + r] = v;
        residual[i] -= v * v;
      }
    }
    // A matrix that is not positive semidefinite (a combined metric can be
    // indefinite) has no such factor: F F^T must give it back.
    for (int64_t i = 0; i < M && r >= 0; ++i)
      for (int64_t j = 0; j <= i; ++j)
        if (std::fabs(w(i, j) - vec_dot(F + i * M, F + j * M, static_cast<int32_t>(r))) > 1e-10 * largest) {
          // The break leaves the inner loop and the negative rank ends the outer one.
          r = -1;
          break;
        }
    // Ascending order matters: each row moves towards the front and ends no later than the next
    // unread row begins. For M = 3 and r = 2, row 1 moves from 3 to 2 and row 2 from 6 to 4.
    for (int64_t i = 1; i < M && r > 0; ++i) std::copy(F + i * M, F + i * M + r, F + i * r);
    mem_release(W);
  }
  return broadcast_factor(F, r, M);
}

void ri_sum_onto(double* x, int64_t n, int32_t node) {
  if (run_state.nodes == 1) return;
  constexpr int64_t kPiece = int64_t{1} << 28;
  for (int64_t k = 0; k < n; k += kPiece)
    msg_transfer(x + k, static_cast<int32_t>(std::min(kPiece, n - k)), 2, node, '+');
}

void ri_sum_and_broadcast(double* x, int64_t n) {
  if (run_state.nodes == 1) return;
  intd_sum_doubles_onto_master(x, n);
  intd_broadcast_doubles(x, n);
}

// With 80,000,000 free bytes and slabs of 3,000,000 doubles, 10,000,000 / 3,000,000 gives 3
// orbitals. Memory taken after this call is not accounted for, so other buffers should be taken
// first. The minimum is formed on node 0 and sent back, so the nodes walk the same batches.
int32_t ri_batch_size(int64_t slab_doubles, int32_t count) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  int64_t b = slab_doubles > 0 ? (free_bytes / 8) / slab_doubles : count;
  b = std::clamp<int64_t>(b, 1, std::max(1, count));
  int32_t b32 = static_cast<int32_t>(b);
  if (run_state.nodes > 1) {
    msg_transfer(&b32, 1, 1, 0, '<');
    msg_transfer(&b32, 1, 1, 0, 'b');
  }
  return b32;
}

int64_t ri_held_blocks(int64_t nblocks) {
  const int64_t nodes = run_state.nodes, node = run_state.node;
  // Counts the blocks o with o mod nodes equal to this node: 6 blocks on 4 nodes give 2, 2, 1 and
  // 1.
  return std::max<int64_t>(0, (nodes - 1 + nblocks - node) / nodes);
}

void ri_declare_dense(const char* record, int64_t nblocks, int64_t rows, int64_t M) {
  rec_allocate(record, ri_held_blocks(nblocks) * rows * M * 8);
}

void ri_multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca,
                 int32_t cb, double alpha, double beta, int32_t cc) {
  if (m == 0 || n == 0) return;
  // A shell without partner functions, or a node without local functions, arrives here with k = 0;
  // a dense result must still become zero because callers write or sum it afterwards.
  if (k == 0) {
    if (beta == 0 && cc == -1) vec_fill(C, 0.0, m * n);
    return;
  }
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), ca, cb, cc,
                      alpha, beta);
}

void ri_local_functions(int32_t* index, const RiHead& h) {
  int64_t j = 0;
  for (int32_t i = 0; i < h.nlocal; ++i)
    for (int32_t n = h.offs1[h.local[i]]; n < h.offs1[h.local[i] + 1]; ++n) index[j++] = n;
}

void ri_fill_slabs(double* slabs, const char* mno, const RiHead& h, double* block, int32_t nocc, int32_t o0,
                   int32_t b, int32_t ncomp) {
  const int64_t tM = h.t * h.M;
  // The scatter sets listed columns only, so unlisted ones would otherwise keep values of the
  // previous batch.
  vec_fill(slabs, 0.0, int64_t{b} * ncomp * tM);
  rec_skip(mno, 0, h.head_bytes());
  int64_t j = 0;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_fit_part(mno);
    const int64_t A = h.fit_functions();
    for (int32_t n = 0; n < h.nfun(h.local[i]); ++n, ++j)
      for (int32_t c = 0; c < ncomp; ++c) {
        // The whole block of nocc orbitals is read even for a small batch, which keeps the
        // position right for the next function or component.
        if (A * nocc != 0) rec_read(mno, -1, block, 8 * A * nocc);
        for (int32_t o = 0; o < b; ++o)
          ri_scatter_fit_columns(slabs + (int64_t{o} * ncomp + c) * tM + j * h.M, 0, block + (o0 + o) * A, 0, 1, h);
      }
  }
}

}  // namespace kelvane

namespace kelvane {

// The list need not ascend, so a column function can lie above the row function and is then taken
// from the transposed slot. With offsets 0, 1, 3 and shells 1, 0 the functions are 1, 2, 0, and
// sub(2, 0) reads full(1, 0).
int64_t ri_extract_packed_subblock(const double* full, double* sub, const int32_t* offsets, const int32_t* shells,
                                   int32_t count) {
  int64_t r = 0, k = 0;
  for (int32_t a = 0; a < count; ++a)
    for (int64_t fr = offsets[shells[a]]; fr < offsets[shells[a] + 1]; ++fr, ++r) {
      const double* row = full + fr * (fr + 1) / 2;
      int64_t c = 0;
      for (int32_t b = 0; b <= a && c <= r; ++b)
        for (int64_t fc = offsets[shells[b]]; fc < offsets[shells[b] + 1] && c <= r; ++fc, ++c)
          sub[k++] = fc <= fr ? row[fc] : full[fc * (fc + 1) / 2 + fr];
    }
  return r;
}

}  // namespace kelvane

namespace kelvane {

void ri_store_slabs(const char* out, const char* templ, bool same, const RiHead& h, const double* slabs,
                    double* block, int32_t nocc, int32_t o0, int32_t b, bool fresh) {
  const int64_t M = h.M, t = h.t;
  rec_skip(out, 0, h.head_bytes());
  if (!same) rec_skip(templ, 0, h.head_bytes());
  int64_t j = 0;
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_fit_part(templ);
    if (!same) h.write_fit_part(out);
    const int64_t A = h.fit_functions(), bytes = 8 * A * nocc;
    for (int32_t n = 0; n < h.nfun(h.local[i]); ++n, ++j) {
      if (bytes == 0) continue;
      // The template's values are passed over with the size of out's block, so the template must
      // also hold nocc orbitals and one component.
      if (!same) rec_skip(templ, -1, bytes);
      if (fresh) {
        vec_fill(block, 0.0, A * nocc);
      } else {
        rec_read(out, -1, block, bytes);
        // Steps back over the block just read, so that the write below replaces it in place.
        rec_skip(out, -1, -bytes);
      }
      for (int32_t o = 0; o < b; ++o)
        ri_gather_fit_columns(block + (o0 + o) * A, 0, slabs + o * t * M + j * M, 0, 1, h);
      rec_write(out, -1, block, bytes);
    }
  }
}

}  // namespace kelvane
