/*
 * Contracts three-centre integrals held in records with densities, which gives fit vectors, or
 * with fit coefficients, which gives Coulomb matrices. Both drivers follow one path: the master
 * reads the input and broadcasts it, each node walks its own shells through StoredIndex, and the
 * partial results are summed onto the master, which writes them. The records are read forwards
 * only, so each shell must take one index entry and then one values block per function of that
 * shell, in that order.
 */
#include "integrals/drivers/fit_stored_coulomb.h"

#include <algorithm>
#include <cstring>

#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The head of an index record read on this node, and the streaming of its
// entries and of the values record.
struct StoredIndex {
  const char* index;
  const char* values;
  int32_t ns1 = 0, ns2 = 0, nlocal = 0;
  int32_t* offs1 = nullptr;  // ns1 + 1
  int32_t* offs2;            // ns2 + 1
  int32_t* local;            // ns1
  // One entry is nA, ns1 slots for list_a, nB, then ns2 slots for list_b. With ns1 = 3 and ns2 = 4
  // that is 9 words: nB sits at entry[4] and list_b starts at entry[5]. Slots past nA or nB are
  // read but not used.
  int32_t* entry;            // ns1 + ns2 + 2
  int32_t* list_a;
  int32_t* list_b;
  int32_t nA = 0, nB = 0;
  int64_t X = 0, W = 0;
  StoredIndex(const char* index_name, const char* values_name) : index(index_name), values(values_name) {
    rec_read(index, 0, &ns1, 4);
    rec_read(index, -1, &ns2, 4);
    offs1 = mem_take<int32_t>(3 * (int64_t{ns1} + 1) + 2 * (int64_t{ns2} + 1));
    offs2 = offs1 + ns1 + 1;
    local = offs2 + ns2 + 1;
    entry = local + ns1;
    list_a = entry + 1;
    list_b = list_a + ns1 + 1;
    rec_read(index, -1, offs1, 4 * (int64_t{ns1} + 1));
    rec_read(index, -1, offs2, 4 * (int64_t{ns2} + 1));
    rec_read(index, -1, &nlocal, 4);
    rec_read(index, -1, local, 4 * int64_t{ns1});
    rec_skip(values, 0, 0);
  }
  int64_t nbf() const { return offs1[ns1]; }
  int64_t nfit() const { return offs2[ns2]; }
  // Reads the next entry.
  void next() {
    rec_read(index, -1, entry, 4 * (int64_t{ns1} + ns2 + 2));
    nA = entry[0];
    nB = list_a[ns1];
    X = 0;
    for (int32_t k = 0; k < nA; ++k) X += offs1[list_a[k] + 1] - offs1[list_a[k]];
    W = 0;
    for (int32_t k = 0; k < nB; ++k) W += offs2[list_b[k] + 1] - offs2[list_b[k]];
  }
  void read_block(double* block) { rec_read(values, -1, block, 8 * X * W); }
  void release() { mem_release(offs1); }
};

// Either order of the indices reaches the same element: (3, 1) and (1, 3) both give 3 * 4 / 2 + 1
// = 7.
inline int64_t packed_index(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

}  // namespace

void intd_broadcast_doubles(double* x, int64_t n) {
  constexpr int64_t kPiece = int64_t{1} << 30;
  // The count argument is 32-bit, so a long array goes in pieces of 2^30 elements: 2.5 * 2^30
  // doubles take three calls, the last with 2^29. For n = 0 no call is made, so n must agree on
  // all nodes.
  for (int64_t k = 0; k < n; k += kPiece) msg_transfer(x + k, static_cast<int32_t>(std::min(kPiece, n - k)), 2, 0, 'b');
}

void intd_sum_doubles_onto_master(double* x, int64_t n) {
  constexpr int64_t kPiece = int64_t{1} << 30;
  for (int64_t k = 0; k < n; k += kPiece) msg_transfer(x + k, static_cast<int32_t>(std::min(kPiece, n - k)), 2, 0, '+');
}

void intd_fit_project_density_stored(const char* index, const char* values, const char* density,
                                     const char* output, int32_t sets) {
  StoredIndex ix(index, values);
  const int64_t N = ix.nbf(), F = ix.nfit(), nn = N * (N + 1) / 2;
  double* block = mem_take(std::max<int64_t>(1, N * F + sets * (nn + N + 2 * F)));
  double* D = block + N * F;
  double* row = D + sets * nn;
  double* gamma = row + sets * N;
  double* acc = gamma + sets * F;
  if (run_state.master) rec_read(density, 0, D, 8 * sets * nn);
  intd_broadcast_doubles(D, sets * nn);
  vec_fill(gamma, 0.0, sets * F);
  for (int32_t k = 0; k < ix.nlocal; ++k) {
    ix.next();
    const int32_t S = ix.local[k];
    const int64_t X = ix.X, W = ix.W;
    vec_fill(acc, 0.0, sets * W);
    // The sum runs over ordered pairs: (m, n) is met here and (n, m) when the shell of n is the
    // row. Off-diagonal density elements therefore enter as stored, without a factor of two.
    for (int32_t m = ix.offs1[S]; m < ix.offs1[S + 1]; ++m) {
      for (int32_t set = 0; set < sets; ++set) {
        const double* Ds = D + set * nn;
        double* g = row + set * X;
        int64_t x = 0;
        // The density row is gathered in the order of list_a, which is also the order of the X
        // rows of the block, so g[n] and block row n belong to the same function.
        for (int32_t t = 0; t < ix.nA; ++t)
          for (int32_t n = ix.offs1[ix.list_a[t]]; n < ix.offs1[ix.list_a[t] + 1]; ++n) g[x++] = Ds[packed_index(m, n)];
      }
      ix.read_block(block);
      for (int32_t set = 0; set < sets; ++set) {
        const double* g = row + set * X;
        double* y = acc + set * W;
        for (int64_t n = 0; n < X; ++n) {
          const double d = g[n];
          const double* b = block + n * W;
          for (int64_t p = 0; p < W; ++p) y[p] += d * b[p];
        }
      }
    }
    for (int32_t set = 0; set < sets; ++set) {
      const double* y = acc + set * W;
      for (int32_t q = 0, p = 0; q < ix.nB; ++q)
        for (int32_t P = ix.offs2[ix.list_b[q]]; P < ix.offs2[ix.list_b[q] + 1]; ++P) gamma[set * F + P] += y[p++];
    }
  }
  intd_sum_doubles_onto_master(gamma, sets * F);
  if (run_state.master) rec_write(output, 0, gamma, 8 * sets * F);
  mem_release(block);
  ix.release();
}

void intd_coulomb_from_fit_stored(const char* index, const char* values, const char* output,
                                  const char* coefficients, int32_t sets) {
  StoredIndex ix(index, values);
  const int64_t N = ix.nbf(), F = ix.nfit(), nn = N * (N + 1) / 2;
  double* block = mem_take(std::max<int64_t>(1, N * F + sets * (nn + N + 2 * F)));
  double* J = block + N * F;
  double* y = J + sets * nn;
  double* c = y + sets * N;
  double* cg = c + sets * F;
  if (run_state.master) rec_read(coefficients, 0, c, 8 * sets * F);
  intd_broadcast_doubles(c, sets * F);
  vec_fill(J, 0.0, sets * nn);
  for (int32_t k = 0; k < ix.nlocal; ++k) {
    ix.next();
    const int32_t S = ix.local[k];
    const int64_t X = ix.X, W = ix.W;
    for (int32_t set = 0; set < sets; ++set)
      for (int32_t q = 0, p = 0; q < ix.nB; ++q)
        for (int32_t P = ix.offs2[ix.list_b[q]]; P < ix.offs2[ix.list_b[q] + 1]; ++P)
          cg[set * W + p++] = c[set * F + P];
    for (int32_t m = ix.offs1[S]; m < ix.offs1[S + 1]; ++m) {
      ix.read_block(block);
      for (int32_t set = 0; set < sets; ++set) {
        const double* cs = cg + set * W;
        double* ys = y + set * X;
        for (int64_t n = 0; n < X; ++n) ys[n] = vec_dot(block + n * W, cs, W);
        double* Js = J + set * nn;
        int64_t x = 0;
        // Only partner shells up to S are stored, which relies on list_a being ascending. Inside S
        // itself n can exceed m, so (m, n) and (n, m) reach the same packed element; plain
        // assignment keeps it from being doubled, as += would do.
        for (int32_t t = 0; t < ix.nA && ix.offs1[ix.list_a[t]] <= m; ++t)
          for (int32_t n = ix.offs1[ix.list_a[t]]; n < ix.offs1[ix.list_a[t] + 1]; ++n) Js[packed_index(m, n)] = ys[x++];
      }
    }
  }
  // Pairs without an entry stay zero. A stored pair is set only by the node that holds its higher
  // shell, so with each shell local to one node the sum adds it to zeros.
  intd_sum_doubles_onto_master(J, sets * nn);
  if (run_state.master) rec_write(output, 0, J, 8 * sets * nn);
  mem_release(block);
  ix.release();
}

}  // namespace kelvane
