// Active-space transformations: every distributed step reads one block of
// its input per local w, forms the output block with one dense multiply
// per sub-block and writes it at the running offset; no sums over nodes.
#include "correlation/active_space.h"

#include <algorithm>

#include "correlation/products.h"
#include "correlation/transform.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The count subspace rows of the orbitals on every node (taken from the pool).
double* subspace_orbitals(const char* orbitals, int64_t N, int64_t first, int64_t count) {
  // At least one double is taken, so a zero-sized subspace still gives a buffer; the caller must
  // release it.
  double* C = mem_take(std::max<int64_t>(N * count, 1));
  if (run_state.master) rec_read(orbitals, 8 * N * first, C, 8 * N * count);
  msg_transfer(C, static_cast<int32_t>(N * count), 2, 0, 'b');
  return C;
}

// One transformation step over the node's blocks: declares `out`, shares
// the subspace orbitals C and calls f(C, in block, out block) for every
// local w.
template <class F>
void each_local_block(const char* out, const char* in, const char* orbitals, int64_t N, int64_t first, int64_t count,
                      int64_t in_words, int64_t out_words, F f) {
  const int64_t L = corr_local_count(count);
  // Declared before the empty-subspace return, so the output record exists even when count is 0.
  rec_allocate(out, 8 * out_words * L);
  if (count <= 0) return;
  double* C = subspace_orbitals(orbitals, N, first, count);
  double* x = mem_take(in_words);
  double* y = mem_take(out_words);
  for (int64_t w = 0; w < L; ++w) {
    rec_read(in, 8 * w * in_words, x, 8 * in_words);
    f(C, x, y);
    rec_write(out, 8 * w * out_words, y, 8 * out_words);
  }
  // The pool works as a stack: releasing C, the first buffer taken, gives back x and y too. C must
  // therefore stay the earliest of the three.
  mem_release(C);
}

}  // namespace

// Code -1 reads C as m rows of n coefficients and code 0 reads each input triangle as a packed
// symmetric matrix, so C times triangle i gives the m rows t of n values. The final 0.0 overwrites
// y, which is reused from one w to the next.
void corr_transform_third_index(const char* out, const char* in, const char* orbitals, int32_t N, int32_t first,
                                int32_t count) {
  const int64_t n = N, m = count, d = n * (n + 1) / 2;
  each_local_block(out, in, orbitals, n, first, m, m * d, m * m * n, [&](const double* C, const double* x, double* y) {
    for (int64_t i = 0; i < m; ++i) corr_multiply(C, x + i * d, y + i * m * n, m, n, n, -1, 0, 1.0, 0.0);
  });
}

// The sub-block, rows t of N values, is read with code 1 as an N x count matrix with t as its
// column. The product is symmetric in the two subspace indices, so only its packed triangle of P
// values is formed.
void corr_transform_fourth_index(const char* out, const char* in, const char* orbitals, int32_t N, int32_t first,
                                 int32_t count) {
  const int64_t n = N, m = count, P = m * (m + 1) / 2;
  each_local_block(out, in, orbitals, n, first, m, m * m * n, m * P, [&](const double* C, const double* x, double* y) {
    for (int64_t i = 0; i < m; ++i)
      la_multiply_blocked(C, x + i * m * n, y + i * P, count, N, count, -1, 1, 0, 1.0, 0.0);
  });
}

// The back transformations take (in, out), the reverse of the forward steps, while
// each_local_block takes out first; keep the swap in mind when editing the calls.
void corr_back_transform_fourth_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                      int32_t count) {
  const int64_t n = N, m = count, P = m * (m + 1) / 2;
  each_local_block(out, in, orbitals, n, first, m, m * P, m * m * n, [&](const double* C, const double* x, double* y) {
    for (int64_t i = 0; i < m; ++i) corr_multiply(x + i * P, C, y + i * m * n, m, m, n, 0, -1, 1.0, 0.0);
  });
}

// The packed result relies on sub-block i being a symmetric matrix times C, as the fourth-index
// step leaves it; the second factor C then makes the N x N product symmetric.
void corr_back_transform_third_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                     int32_t count) {
  const int64_t n = N, m = count, d = n * (n + 1) / 2;
  each_local_block(out, in, orbitals, n, first, m, m * m * n, m * d, [&](const double* C, const double* x, double* y) {
    for (int64_t i = 0; i < m; ++i) la_multiply_blocked(x + i * m * n, C, y + i * d, N, count, N, 1, -1, 0, 1.0, 0.0);
  });
}

// Here i is itself the summed index, so one multiply handles the whole block: the m triangles are
// the rows of an m x d matrix, and C read with code 1 turns them into n rows of d values.
void corr_back_transform_second_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                      int32_t count) {
  const int64_t n = N, m = count, d = n * (n + 1) / 2;
  each_local_block(out, in, orbitals, n, first, m, m * d, n * d, [&](const double* C, const double* x, double* y) {
    corr_multiply(C, x, y, n, m, d, 1, -1, 1.0, 0.0);
  });
}

void corr_gather_active_integrals(const char* out, const char* in, int32_t count) {
  const int64_t m = count, P = m * (m + 1) / 2, nodes = run_state.nodes;
  if (m <= 0) return;
  double* A = run_state.master ? mem_take(P * (P + 1) / 2) : nullptr;
  double* block = mem_take(m * P);
  for (int64_t w = 0; w < m; ++w) {
    const int32_t owner = static_cast<int32_t>(w % nodes);
    // Blocks are dealt round-robin: with 3 nodes, w = 7 belongs to node 1 at local position 2.
    // Node 0 is the master and keeps its own blocks without a message.
    if (run_state.node == owner) rec_read(in, 8 * m * P * (w / nodes), block, 8 * m * P);
    if (owner != 0) {
      if (run_state.node == owner) msg_transfer(block, static_cast<int32_t>(m * P), 2, 0, 's');
      if (run_state.master) msg_transfer(block, static_cast<int32_t>(m * P), 2, owner, 'r');
    }
    if (!run_state.master) continue;
    // Rows with i > w repeat pairs that come up again at a later w, so i stops at w and each pair
    // row is filled once.
    for (int64_t i = 0; i <= w; ++i) {
      const int64_t f = w * (w + 1) / 2 + i;
      // Row f of the packed matrix starts at f(f+1)/2 and holds f + 1 values. For w = 2, i = 1, f
      // is 4 and values 10 to 14 are filled; the rest of the block row follows by symmetry from
      // later rows.
      vec_copy(A + f * (f + 1) / 2, block + i * P, f + 1);
    }
  }
  if (run_state.master) {
    rec_write(out, 0, A, 8 * P * (P + 1) / 2);
    mem_release(A);
  } else {
    // Nodes without A took block first, so that is the buffer they release.
    mem_release(block);
  }
}

void corr_scatter_active_density(const char* in, const char* out, int32_t slot, int32_t count) {
  const int64_t m = count, P = m * (m + 1) / 2, nodes = run_state.nodes, T = P * (P + 1) / 2;
  rec_allocate(out, 8 * m * P * corr_local_count(m));
  if (m <= 0) return;
  double* A = run_state.master ? mem_take(T) : nullptr;
  double* block = mem_take(m * P);
  if (run_state.master) rec_read(in, 8 * T * slot, A, 8 * T);
  for (int64_t w = 0; w < m; ++w) {
    const int32_t owner = static_cast<int32_t>(w % nodes);
    if (run_state.master) {
      // All m rows are built, those with i > w too, because the density layout keeps both orders
      // of the pair (i, w).
      for (int64_t i = 0; i < m; ++i) {
        const int64_t f = std::max(i, w) * (std::max(i, w) + 1) / 2 + std::min(i, w);
        double* row = block + i * P;
        vec_copy(row, A + f * (f + 1) / 2, f + 1);
        // Past the diagonal the row continues down column f of the triangle. With P = 6 and f = 2,
        // elements 3 to 5 are copied, then 8, 12 and 17 are picked up.
        for (int64_t g = f + 1; g < P; ++g) row[g] = A[g * (g + 1) / 2 + f];
      }
      if (owner != 0) msg_transfer(block, static_cast<int32_t>(m * P), 2, owner, 's');
    } else if (run_state.node == owner) {
      // The master sends in ascending w and an owner receives in that same order, so the blocks
      // need no label.
      msg_transfer(block, static_cast<int32_t>(m * P), 2, 0, 'r');
    }
    if (run_state.node == owner) rec_write(out, 8 * m * P * (w / nodes), block, 8 * m * P);
  }
  mem_release(A != nullptr ? A : block);
}

void corr_active_core_hamiltonian(const char* one_electron, const char* core_fock, const char* core_density,
                                  const char* orbitals, const char* hamiltonian, const char* integrals,
                                  double* core_energy, int32_t N, int32_t first, int32_t count) {
  const int64_t n = N, d = n * (n + 1) / 2, m = std::max(count, 0), P = m * (m + 1) / 2;
  const bool master = run_state.master != 0;
  double* D = mem_take(d);
  // One buffer serves the core rows first and the subspace rows later, hence the larger of the two
  // counts.
  double* C = mem_take(std::max<int64_t>(n * std::max<int64_t>(first, m), 1));
  // Without core orbitals D stays zero, and the Fock build and energy below still run on it.
  vec_fill(D, 0.0, d);
  if (first > 0) {
    if (master) rec_read(orbitals, 0, C, 8 * n * first);
    la_matrix_multiply(C, C, D, N, first, N, 1, -1, 0, 1.0, 0.0);
  }
  // The Fock build takes its density by record name, so D must be written before the call.
  if (master) rec_write(core_density, 0, D, 8 * d);
  jk_coulomb_exchange_stored(nullptr, core_fock, core_density, integrals, N);
  double* H = mem_take(d);
  double* G = mem_take(d);
  double* Z = mem_take(std::max<int64_t>(n * m, 1));
  double* h = mem_take(std::max<int64_t>(P, 1));
  if (master) {
    rec_read(hamiltonian, 0, H, 8 * d);
    rec_read(core_fock, 0, G, 8 * d);
    rec_read(orbitals, 8 * n * first, C, 8 * n * m);
    *core_energy += 2.0 * vec_trace_product(H, D, N, 0, 0) + vec_trace_product(G, D, N, 0, 0);
    // H is added only after the energy line, which needs G as the two-electron part alone; adding
    // it earlier would count tr(H D) a third time.
    vec_axpy(G, H, 1.0, d);
    rec_write(core_fock, 0, G, 8 * d);
  }
  if (m > 0) {
    // Z = G C^T is formed as N rows of count values, and C Z then gives the symmetric h, kept as a
    // packed triangle.
    la_matrix_multiply(G, C, Z, N, N, count, 0, 1, -1, 1.0, 0.0);
    la_matrix_multiply(C, Z, h, count, N, count, -1, -1, 0, 1.0, 0.0);
    if (master) rec_write(one_electron, 0, h, 8 * P);
  }
  mem_release(D);
}

}  // namespace kelvane
