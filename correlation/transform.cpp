// The first-index transformation streams the node's integral list once per
// batch of orbitals; each block adds its four half-transformed images into a
// shell-triple-blocked work area whose batch index is innermost. The
// permutational weights of the list make the sum exact (a block with equal
// first shells adds two mirror images to one target, which restores its
// weight 1/2; a diagonal target pair holds half of each value in each of its
// mirror positions, which the factor 2 of the triangle extraction restores).
#include "correlation/transform.h"

#include <algorithm>
#include <cstring>

#include "correlation/list_stream.h"
#include "correlation/products.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The two bases go to corr_chunk_words: passes that only read the list use the smaller one, the
// pass that changes the stored values the larger one.
constexpr int64_t kForwardChunk = 32768;
constexpr int64_t kBackChunk = 262144;

// The __restrict__ promise holds within one call: the updated row t must not overlap the
// coefficient row c. Successive calls may still hit the same target.
inline void axpy(double* __restrict__ t, const double* __restrict__ c, double v, int32_t o) {
  for (int32_t m = 0; m < o; ++m) t[m] += v * c[m];
}

// sum over m of t[m] c[m] in four lanes (m mod 4), combined (s0 + s2) + (s1 + s3).
inline double dot4(const double* __restrict__ t, const double* __restrict__ c, int32_t o) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int32_t m = 0;
  for (; m + 4 <= o; m += 4) {
    s0 += t[m] * c[m];
    s1 += t[m + 1] * c[m + 1];
    s2 += t[m + 2] * c[m + 2];
    s3 += t[m + 3] * c[m + 3];
  }
  // The o mod 4 leftover products all go to s0: with o = 6, both m = 4 and m = 5 are added there.
  // Lanes and final grouping fix the rounding, so changing either changes the last digits.
  for (; m < o; ++m) s0 += t[m] * c[m];
  return (s0 + s2) + (s1 + s3);
}

// Layout of the blocked work area for a single orbital: offsets tells where each shell triple
// starts and H is the total length. A batch of o orbitals scales both, so it needs H o doubles and
// a block starts at its offset times o.
struct BatchTables {
  int64_t* offsets;
  int32_t* sizes;
  int64_t H;
};

BatchTables take_tables(const IntegralListHead& h) {
  const int64_t nsh = h.nsh, npair = nsh * (nsh + 1) / 2;
  BatchTables t;
  // One entry more than there are triples, because the last one holds the total that becomes H:
  // nsh = 2 gives 3 pairs, 6 triples and 7 entries.
  t.offsets = mem_take<int64_t>(nsh * npair + 1);
  t.sizes = mem_take<int32_t>(nsh > 0 ? nsh : 1);
  corr_shell_triple_offsets(t.offsets, t.sizes, h.bounds, h.nsh);
  t.H = t.offsets[nsh * npair];
  return t;
}

int64_t free_doubles() {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  return bytes / 8;
}

int32_t g_batch_limit = 0;

// Batch size: node 0's value for every node.
int32_t batch_size(int64_t room, int64_t H, int32_t nmo) {
  // Room 1000 at 300 doubles per orbital gives 3 of nmo = 10. If the estimate leaves no room the
  // quotient is zero or negative, and the clamp below still returns 1, so a pass with one orbital
  // is tried.
  int64_t b = H > 0 ? room / H : nmo;
  if (g_batch_limit > 0) b = std::min<int64_t>(b, g_batch_limit);
  b = std::clamp<int64_t>(b, 1, std::max(nmo, 1));
  int32_t v = static_cast<int32_t>(b);
  // The batches set the number and length of the collective messages that follow, so nodes with
  // different amounts of free memory must still agree on one size.
  msg_transfer(&v, 1, 1, 0, 'b');
  return v;
}

// The master reads orbitals first .. first+o-1 into raw (N o), broadcasts
// them, and cbuf receives them function-major (cbuf[f o + m]).
void load_coefficients(const char* orbitals, double* raw, double* cbuf, const int32_t* bounds, int32_t nsh,
                       int32_t N, int32_t first, int32_t o) {
  const int64_t count = int64_t{N} * o;
  if (run_state.master) rec_read(orbitals, 8 * int64_t{N} * first, raw, 8 * count);
  msg_transfer(raw, static_cast<int32_t>(count), 2, 0, 'b');
  corr_shell_row_block_copy(raw, cbuf, bounds, nsh, o, 1);
}

// Needs B >= A: (2, 1) gives 3 + 1 = 4, while the swapped (1, 2) would give 3, the slot of (2, 0).
inline int64_t pair_index(int64_t B, int64_t A) { return B * (B + 1) / 2 + A; }

}  // namespace

void corr_transform_set_batch_limit(int32_t limit) { g_batch_limit = limit; }

// Rounds up for the nodes that get one orbital more: 10 orbitals on 4 nodes give 3, 3, 2, 2. A
// node whose number is not below nmo gets none.
int64_t corr_local_count(int64_t nmo) {
  const int64_t nodes = run_state.nodes, node = run_state.node;
  return nmo > node ? (nmo + nodes - node - 1) / nodes : 0;
}

// Equals the larger of base and largest_block + 2: with base 32768, a largest block of 32766 still
// gives 32768 and one of 32767 gives 32769.
int64_t corr_chunk_words(int64_t largest_block, int64_t base) {
  return largest_block > base - 3 ? largest_block + 2 : base;
}

// The loop order B, A, C makes entry nsh P + C belong to pair P and third shell C, which is how
// the lookups address it. Shells of 1 and 3 functions (boundaries 0, 1, 4) give 0, 1, 4, 7, 16,
// 25, 52, so H = 52 = 4 (1 + 3 + 9).
void corr_shell_triple_offsets(int64_t* offsets, int32_t* sizes, const int32_t* boundaries, int32_t nsh) {
  // take_tables reads H from entry 0 in this case, so the zero has to be written even without
  // shells.
  if (nsh <= 0) {
    offsets[0] = 0;
    return;
  }
  for (int32_t s = 0; s < nsh; ++s) sizes[s] = boundaries[s + 1] - boundaries[s];
  int64_t run = 0, k = 0;
  for (int32_t B = 0; B < nsh; ++B)
    for (int32_t A = 0; A <= B; ++A)
      for (int32_t C = 0; C < nsh; ++C) {
        offsets[k++] = run;
        run += int64_t{sizes[B]} * sizes[A] * sizes[C];
      }
  offsets[k] = run;
}

namespace {

// Batch orbitals m0 .. m0+count-1 of third function lam: triangle of
// orbital m0 + j at triangles + j stride.
void triple_copy(double* triangles, int64_t stride, double* blocked, const int32_t* boundaries,
                 const int64_t* offsets, int32_t lam, int32_t m0, int32_t count, int32_t nsh, int32_t o,
                 int32_t direction) {
  // Finds the shell that holds lam, which must lie in 0 .. N-1. With boundaries 0, 1, 4 and lam =
  // 2 it is shell 1, with gamma = 1 and sS = 3.
  int32_t S = 0;
  while (S + 1 < nsh && boundaries[S + 1] <= lam) ++S;
  const int64_t gamma = lam - boundaries[S], sS = boundaries[S + 1] - boundaries[S];
  for (int32_t B = 0; B < nsh; ++B) {
    const int32_t b0 = boundaries[B], sB = boundaries[B + 1] - b0;
    for (int32_t A = 0; A <= B; ++A) {
      const int32_t a0 = boundaries[A], sA = boundaries[A + 1] - a0;
      double* blk = blocked + offsets[int64_t{nsh} * pair_index(B, A) + S] * o;
      // Applies only on the way out of the blocked buffer. Loading copies the triangle value
      // unscaled, so a caller that wants it doubled scales the triangles first, as load_triples
      // does.
      const double f = B == A ? 2.0 : 1.0;
      for (int32_t x = 0; x < sB; ++x) {
        const int64_t mu = b0 + x;
        for (int32_t y = 0; y < sA; ++y) {
          const int64_t nu = a0 + y;
          double* e = blk + ((int64_t{x} * sA + y) * sS + gamma) * o + m0;
          // A diagonal shell pair visits both (mu, nu) and (nu, mu), and ordering the indices
          // sends both to one packed place, such as (3, 1) and (1, 3) to 7. For B > A, mu > nu
          // holds throughout.
          const int64_t k = mu >= nu ? mu * (mu + 1) / 2 + nu : nu * (nu + 1) / 2 + mu;
          if (direction == 0) {
            if (mu >= nu)
              for (int32_t j = 0; j < count; ++j) triangles[j * stride + k] = e[j] * f;
          } else {
            for (int32_t j = 0; j < count; ++j) e[j] = triangles[j * stride + k];
          }
        }
      }
    }
  }
}

// All o batch orbitals of third function lam at once: triangles[e d + k],
// the batch index contiguous in the blocked buffer.
void shell_triple_batch_copy(double* triangles, double* blocked, const int32_t* boundaries, const int64_t* offsets,
                             int32_t lam, int32_t nsh, int32_t o, int32_t direction) {
  const int64_t N = boundaries[nsh];
  triple_copy(triangles, N * (N + 1) / 2, blocked, boundaries, offsets, lam, 0, o, nsh, o, direction);
}

}  // namespace

void corr_shell_triple_block_copy(double* triangle, double* blocked, const int32_t* boundaries,
                                  const int64_t* offsets, int32_t lam, int32_t m, int32_t nsh, int32_t o,
                                  int32_t direction) {
  // With a count of 1 only j = 0 occurs, so the stride has no effect and 0 will do.
  triple_copy(triangle, 0, blocked, boundaries, offsets, lam, m, 1, nsh, o, direction);
}

void corr_shell_row_block_copy(double* matrix, double* buffer, const int32_t* boundaries, int32_t nsh,
                               int32_t columns, int32_t direction) {
  // The shell boundaries serve only to find N. Functions keep their order, so the rows of shell s
  // start at boundaries[s] columns in the buffer, which quartet_pointers relies on.
  const int64_t N = boundaries[nsh];
  for (int64_t j = 0; j < columns; ++j)
    for (int64_t f = 0; f < N; ++f) {
      if (direction != 0)
        buffer[f * columns + j] = matrix[j * N + f];
      else
        matrix[j * N + f] = buffer[f * columns + j];
    }
}

// Each value is used four times, once per index contracted with its coefficient row. Targets can
// be the same memory: for equal shells a and b, Tdca and Tdcb coincide, and equal pairs (d, c) and
// (b, a) overlap too. The axpy calls add one after another straight into memory, so all shares
// arrive; sums held in locals across these calls could overwrite each other.
void corr_quartet_half_transform(const double* V, const double* Ca, const double* Cb, const double* Cc,
                                 const double* Cd, double* Tdca, double* Tdcb, double* Tbac, double* Tbad,
                                 int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t o) {
  for (int64_t dl = 0; dl < nd; ++dl)
    for (int64_t g = 0; g < nc; ++g) {
      // The first two targets lead with (delta, gamma), so their start is fixed for the two inner
      // loops. The other two lead with (beta, alpha) and are addressed anew for every value.
      double* t1 = Tdca + (dl * nc + g) * na * o;
      double* t2 = Tdcb + (dl * nc + g) * nb * o;
      const double* cd = Cd + dl * o;
      const double* cc = Cc + g * o;
      for (int64_t b = 0; b < nb; ++b) {
        const double* v = V + ((dl * nc + g) * nb + b) * na;
        const double* cb = Cb + b * o;
        double* t2b = t2 + b * o;
        for (int64_t a = 0; a < na; ++a) {
          const double x = v[a];
          axpy(t1 + a * o, cb, x, o);
          axpy(t2b, Ca + a * o, x, o);
          axpy(Tbac + ((b * na + a) * nc + g) * o, cd, x, o);
          axpy(Tbad + ((b * na + a) * nd + dl) * o, cc, x, o);
        }
      }
    }
}

// Only V is written, so coinciding target blocks make no difference here. The result is added to
// V, which lets the batches contribute one after another.
void corr_quartet_back_transform(double* V, const double* Ca, const double* Cb, const double* Cc,
                                 const double* Cd, const double* Tdca, const double* Tdcb, const double* Tbac,
                                 const double* Tbad, int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t o) {
  for (int64_t dl = 0; dl < nd; ++dl)
    for (int64_t g = 0; g < nc; ++g) {
      const double* t1 = Tdca + (dl * nc + g) * na * o;
      const double* t2 = Tdcb + (dl * nc + g) * nb * o;
      const double* cd = Cd + dl * o;
      const double* cc = Cc + g * o;
      for (int64_t b = 0; b < nb; ++b) {
        double* v = V + ((dl * nc + g) * nb + b) * na;
        const double* cb = Cb + b * o;
        for (int64_t a = 0; a < na; ++a) {
          const double s = (dot4(t1 + a * o, cb, o) + dot4(t2 + b * o, Ca + a * o, o)) +
                           (dot4(Tbac + ((b * na + a) * nc + g) * o, cd, o) +
                            dot4(Tbad + ((b * na + a) * nd + dl) * o, cc, o));
          v[a] += s;
        }
      }
    }
}

namespace {

// The four blocked targets and coefficient rows of one block.
struct QuartetPointers {
  // Borrowed pointers into the caller's coefficient and work buffers, good for one block and for
  // the batch size o they were computed with.
  double *ca, *cb, *cc, *cd;
  double *tdca, *tdcb, *tbac, *tbad;
};

QuartetPointers quartet_pointers(const IntegralBlockRef& q, const int32_t* bounds, const int64_t* offsets,
                                 int32_t nsh, double* cbuf, double* work, int32_t o) {
  QuartetPointers p;
  p.ca = cbuf + int64_t{o} * bounds[q.a];
  p.cb = cbuf + int64_t{o} * bounds[q.b];
  p.cc = cbuf + int64_t{o} * bounds[q.c];
  p.cd = cbuf + int64_t{o} * bounds[q.d];
  // Relies on the block's labels having d >= c and b >= a. For the shells of 1 and 3 functions,
  // (d, c) = (1, 0) and a = 1 give dc = 1, entry 2 + 1 = 3 and a start of 7 o.
  const int64_t dc = pair_index(q.d, q.c), ba = pair_index(q.b, q.a);
  p.tdca = work + int64_t{o} * offsets[nsh * dc + q.a];
  p.tdcb = work + int64_t{o} * offsets[nsh * dc + q.b];
  p.tbac = work + int64_t{o} * offsets[nsh * ba + q.c];
  p.tbad = work + int64_t{o} * offsets[nsh * ba + q.d];
  return p;
}

// One pass over the list, every block with its four blocked targets.
template <class Kernel>
void stream_quartets(const char* list, const IntegralListHead& head, double* chunk, int64_t W, bool write_back,
                     const BatchTables& t, double* cbuf, double* work, int32_t o, Kernel kernel) {
  IntegralListStream st;
  // write_back has to be true for a kernel that changes q.values in place, as the back
  // transformation does; the other two kernels only read them. W must come from corr_chunk_words
  // so that the largest block fits.
  corr_list_stream_open(&st, list, head, chunk, W, write_back);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) {
    const QuartetPointers p = quartet_pointers(q, head.bounds, t.offsets, head.nsh, cbuf, work, o);
    kernel(q.values, p.ca, p.cb, p.cc, p.cd, p.tdca, p.tdcb, p.tbac, p.tbad, q.na, q.nb, q.nc, q.nd, o);
  }
}

// The (nn|no) record's orbitals s .. s+o-1, every triangle doubled, into
// the blocked work area (tris: d o doubles of staging).
void load_triples(const char* in, double* tris, double* work, const IntegralListHead& head, const BatchTables& t,
                  int32_t N, int32_t s, int32_t o) {
  // Going through one third function at a time keeps the staging at d o doubles instead of N d o.
  // Together the N rounds set each element of the first H o doubles of work, which is why callers
  // do not clear it.
  const int64_t d = int64_t{N} * (N + 1) / 2;
  for (int32_t lam = 0; lam < N; ++lam) {
    for (int32_t e = 0; e < o; ++e) {
      // With 4 nodes, orbital k = 6 lies on node 2 at local position 1, so its triangle lam starts
      // at (N + lam) d doubles in that node's record.
      const int32_t k = s + e, owner = k % run_state.nodes;
      if (run_state.node == owner)
        rec_read(in, 8 * ((k / run_state.nodes) * N * d + int64_t{lam} * d), tris + e * d, 8 * d);
      if (run_state.nodes > 1) msg_transfer(tris + e * d, static_cast<int32_t>(d), 2, owner, 'b');
    }
    // This is where the factor 2 of the back transformation comes from; its kernel adds the plain
    // products.
    vec_scale(tris, 2.0, d * o);
    shell_triple_batch_copy(tris, work, head.bounds, t.offsets, lam, head.nsh, o, 1);
  }
}

}  // namespace

void corr_transform_first_index(const char* out, const char* list, const char* orbitals, int32_t N,
                                int32_t first, int32_t nmo) {
  const int64_t d = int64_t{N} * (N + 1) / 2, L = corr_local_count(nmo);
  // Declared before the early return, so an empty range still leaves a record, of length zero.
  rec_allocate(out, 8 * N * d * L);
  if (nmo <= 0) return;

  IntegralListHead head = corr_read_list_head(list);
  const int64_t W = corr_chunk_words(head.largest, kForwardChunk);
  double* chunk = mem_take(W);
  const int32_t nsh = head.nsh;
  BatchTables t = take_tables(head);
  const int64_t M = std::max(int64_t{N} * nmo, d);
  // Asked for only after chunk and tables are taken, so the free space is what remains for the
  // batch arrays: M for cbuf, and H for work plus d for tri per orbital.
  const int32_t b = batch_size(free_doubles() - M - 64, t.H + d, nmo);
  // work first stages the N b raw coefficients, so it must hold those even where H is smaller than
  // N.
  double* work = mem_take(std::max<int64_t>(t.H * b, int64_t{N} * b));
  double* cbuf = mem_take(M);
  double* tri = mem_take(d * b);

  for (int32_t s = 0; s < nmo; s += b) {
    const int32_t o = std::min(b, nmo - s);
    load_coefficients(orbitals, work, cbuf, head.bounds, nsh, N, first + s, o);
    // Must follow load_coefficients, which leaves raw coefficients in work, and precede the
    // kernel, which only adds.
    vec_fill(work, 0.0, t.H * o);

    stream_quartets(list, head, chunk, W, false, t, cbuf, work, o, corr_quartet_half_transform);

    // Third function outer, batch orbital inner: the batch index is
    // contiguous in the work area.
    for (int32_t lam = 0; lam < N; ++lam) {
      shell_triple_batch_copy(tri, work, head.bounds, t.offsets, lam, nsh, o, 0);
      for (int32_t e = 0; e < o; ++e) {
        const int32_t k = s + e, owner = k % run_state.nodes;
        // Each node has summed just the blocks of its own list, so the partial triangles are added
        // up on the owner before it writes them.
        if (run_state.nodes > 1) msg_transfer(tri + e * d, static_cast<int32_t>(d), 2, owner, '+');
        if (run_state.node == owner)
          rec_write(out, 8 * ((k / run_state.nodes) * N * d + int64_t{lam} * d), tri + e * d, 8 * d);
      }
    }
  }
  mem_release(head.bounds);
}

void corr_back_transform_first_index(const char* in, const char* list, const char* orbitals, int32_t N,
                                     int32_t first, int32_t nmo) {
  if (nmo <= 0) return;
  const int64_t d = int64_t{N} * (N + 1) / 2;
  IntegralListHead head = corr_read_list_head(list);
  const int64_t W = corr_chunk_words(head.largest, kBackChunk);
  double* chunk = mem_take(W);
  const int32_t nsh = head.nsh;
  BatchTables t = take_tables(head);
  // cbuf and tri are reserved at the size they would have for b = nmo, which bounds them before b
  // is known; work and tris account for the H + d per orbital.
  const int32_t b =
      batch_size(free_doubles() - int64_t{N} * nmo - std::max(d, int64_t{N} * nmo) - 64, t.H + d, nmo);
  double* work = mem_take(t.H * b);
  double* cbuf = mem_take(int64_t{N} * b);
  // Only stages raw coefficients here; the triangles go through tris.
  double* tri = mem_take(std::max(d, int64_t{N} * b));
  double* tris = mem_take(d * b);

  for (int32_t s = 0; s < nmo; s += b) {
    const int32_t o = std::min(b, nmo - s);
    load_coefficients(orbitals, tri, cbuf, head.bounds, nsh, N, first + s, o);
    load_triples(in, tris, work, head, t, N, s, o);
    // A later batch reads the values an earlier one has updated and adds its own share, so the sum
    // over all orbitals is complete only after the last batch.
    stream_quartets(list, head, chunk, W, true, t, cbuf, work, o, corr_quartet_back_transform);
  }
  mem_release(head.bounds);
}

// The half transformation with coefficients and targets exchanged: the T blocks are read and the Y
// rows gain. Equal shells make Y pointers coincide, so these additions too must go straight to
// memory one after another.
void corr_quartet_coefficient_gradient(const double* V, double* Ya, double* Yb, double* Yc, double* Yd,
                                       const double* Tdca, const double* Tdcb, const double* Tbac,
                                       const double* Tbad, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                                       int32_t o) {
  for (int64_t dl = 0; dl < nd; ++dl)
    for (int64_t g = 0; g < nc; ++g) {
      const double* t1 = Tdca + (dl * nc + g) * na * o;
      const double* t2 = Tdcb + (dl * nc + g) * nb * o;
      double* yd = Yd + dl * o;
      double* yc = Yc + g * o;
      for (int64_t b = 0; b < nb; ++b) {
        const double* v = V + ((dl * nc + g) * nb + b) * na;
        double* yb = Yb + b * o;
        const double* t2b = t2 + b * o;
        for (int64_t a = 0; a < na; ++a) {
          const double x = v[a];
          axpy(yb, t1 + a * o, x, o);
          axpy(Ya + a * o, t2b, x, o);
          axpy(yd, Tbac + ((b * na + a) * nc + g) * o, x, o);
          axpy(yc, Tbad + ((b * na + a) * nd + dl) * o, x, o);
        }
      }
    }
}

void ten_ao_contract_nnno(const char* in, const char* list, const char* Y, int32_t N, int32_t first,
                          int32_t nmo) {
  if (nmo <= 0) return;
  const int64_t d = int64_t{N} * (N + 1) / 2;
  IntegralListHead head = corr_read_list_head(list);
  const int64_t W = corr_chunk_words(head.largest, kForwardChunk);
  double* chunk = mem_take(W);
  const int32_t nsh = head.nsh;
  BatchTables t = take_tables(head);
  // Per orbital the batch needs H for work, d for tris and N each for ybuf and rows.
  const int32_t b = batch_size(free_doubles() - int64_t{N} * nmo - 64, t.H + d + 2 * int64_t{N}, nmo);
  double* work = mem_take(t.H * b);
  double* ybuf = mem_take(int64_t{N} * b);
  double* rows = mem_take(int64_t{N} * b);
  double* tris = mem_take(d * b);

  for (int32_t s = 0; s < nmo; s += b) {
    const int32_t o = std::min(b, nmo - s);
    load_triples(in, tris, work, head, t, N, s, o);
    vec_fill(ybuf, 0.0, int64_t{N} * o);
    // ybuf stands in the place of the coefficients, so quartet_pointers hands the kernel the Y
    // rows of the four shells.
    stream_quartets(list, head, chunk, W, false, t, ybuf, work, o, corr_quartet_coefficient_gradient);
    // load_triples is done with tris, so it can take the N o result rows, which fit because N <=
    // d.
    corr_shell_row_block_copy(tris, ybuf, head.bounds, nsh, o, 0);
    const int64_t n = int64_t{N} * o;
    if (run_state.nodes > 1) msg_transfer(tris, static_cast<int32_t>(n), 2, 0, '+');
    if (run_state.master) {
      rec_read(Y, 8 * int64_t{N} * (first + s), rows, 8 * n);
      // The contribution is added to what the record already holds, so Y must be filled before the
      // first call.
      vec_axpy(rows, tris, 1.0, n);
      rec_write(Y, 8 * int64_t{N} * (first + s), rows, 8 * n);
    }
  }
  mem_release(head.bounds);
}

void corr_transform_second_index(const char* out_nono, const char* out_nnoo, const char* in_nnno,
                                 const char* orbitals, int32_t N, int32_t first, int32_t nmo) {
  const int64_t n = N, d = n * (n + 1) / 2, L = corr_local_count(nmo), m = std::max(nmo, 0);
  if (out_nono != nullptr) rec_allocate(out_nono, 8 * n * n * m * L);
  if (out_nnoo != nullptr) rec_allocate(out_nnoo, 8 * d * m * L);
  if (m == 0) return;
  double* block = mem_take(n * d);
  // One buffer serves both outputs in turn, hence the larger of the two sizes; each is written out
  // before the next is formed.
  double* out = mem_take(std::max(n * n * m, d * m));
  double* C = mem_take(n * m);
  double* scratch = mem_take(n * m);
  if (run_state.master) rec_read(orbitals, 8 * n * first, C, 8 * n * m);
  msg_transfer(C, static_cast<int32_t>(n * m), 2, 0, 'b');
  for (int64_t p = 0; p < L; ++p) {
    rec_read(in_nnno, 8 * p * n * d, block, 8 * n * d);
    if (out_nono != nullptr) {
      for (int64_t lam = 0; lam < n; ++lam) {
        // In corr_multiply's two flags -1 takes a matrix as it is, 1 transposes it and 0 reads a
        // packed symmetric triangle. Row q of the product runs over mu and belongs to one lam, so
        // it is copied to row lam of block q.
        corr_multiply(C, block + lam * d, scratch, m, n, n, -1, 0, 1.0, 0.0);
        for (int64_t q = 0; q < m; ++q) vec_copy(out + (q * n + lam) * n, scratch + q * n, n);
      }
      rec_write(out_nono, 8 * p * n * n * m, out, 8 * n * n * m);
    }
    if (out_nnoo != nullptr) {
      // Here the whole block counts as an N x d matrix with lam as its row index, so one product
      // contracts lam for all packed pairs and leaves triangle q in row q.
      corr_multiply(C, block, out, m, n, d, -1, -1, 1.0, 0.0);
      rec_write(out_nnoo, 8 * p * d * m, out, 8 * d * m);
    }
  }
  // block is the first array taken from the pool; out, C and scratch were taken after it, and this
  // is the only release.
  mem_release(block);
}

}  // namespace kelvane
