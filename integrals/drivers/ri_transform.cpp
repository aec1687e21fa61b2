/*
 * Converts fitted three-index integrals between orbital-basis pairs, half-transformed sparse
 * records and dense blocks per occupied orbital. The sparse conversions contract the partner index
 * shell by shell and need no messages beyond the broadcast of the coefficients. The dense
 * conversions work on batches of t x M slabs: going forward, each node contributes its local
 * functions and the sum lands on the block's owner; going back, the owner broadcasts the block and
 * each node forms its own local rows. Every routine takes its head first, and releasing it at the
 * end frees the later buffers too.
 */
#include "integrals/drivers/ri_transform.h"

#include <algorithm>
#include <cstring>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// G (w x nmo, orbital fastest) = the coefficients of the partner functions.
void gather_partner_rows(double* G, const double* C, const RiHead& h, int64_t nmo) {
  int64_t r = 0;
  for (int32_t k = 0; k < h.npartner(); ++k) {
    const int32_t p = h.partners()[k];
    for (int32_t n = h.offs1[p]; n < h.offs1[p + 1]; ++n, ++r)
      for (int64_t o = 0; o < nmo; ++o) G[r * nmo + o] = C[o * h.N + n];
  }
}

// Cl (count x t): the coefficients of the local functions, local order.
void gather_local_columns(double* Cl, const double* C, const RiHead& h, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    int64_t j = 0;
    for (int32_t i = 0; i < h.nlocal; ++i) {
      const int32_t s = h.local[i];
      for (int32_t n = h.offs1[s]; n < h.offs1[s + 1]; ++n) Cl[k * h.t + j++] = C[k * h.N + n];
    }
  }
}

}  // namespace

void ri_transform_mnn_to_mno(const char* out, const char* layout, const char* values, const char* coefficients,
                             int32_t first, int32_t nmo, int32_t ncomp) {
  RiHead h(layout);
  rec_allocate(out, h.mno_bytes(nmo, ncomp));
  h.write(out);
  double* C = mem_take(std::max<int64_t>(1, nmo * h.N));
  ri_read_orbitals(C, coefficients, first, nmo, h.N);
  double* G = mem_take(std::max<int64_t>(1, h.N * nmo));
  double* V = mem_take(std::max<int64_t>(1, h.N * h.M));
  double* Y = mem_take(std::max<int64_t>(1, nmo * h.M));
  // Values are read in sequence from here on, so the record is rewound first.
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    h.write_fit_part(out);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    gather_partner_rows(G, C, h, nmo);
    // Functions and components follow one another in both records with equal block shapes, so a
    // single counter covers both.
    for (int64_t q = 0; q < int64_t{h.nfun(h.local[i])} * ncomp; ++q) {
      if (w * A != 0) rec_read(values, -1, V, 8 * w * A);
      // G is stored as w x nmo and enters transposed. With w = 0 nothing was read and Y becomes
      // zero, which is still written because the output has a block wherever A is not 0.
      ri_multiply(G, V, Y, nmo, w, A, 1, -1, 1.0, 0.0);
      if (nmo * A != 0) rec_write(out, -1, Y, 8 * nmo * A);
    }
  }
  h.release();
}

void ri_transform_mno_to_mnn(const char* mno, const char* layout, const char* values, const char* coefficients,
                             int32_t first, int32_t nmo, int32_t add) {
  RiHead h(layout);
  rec_skip(mno, 0, h.head_bytes());
  double* C = mem_take(std::max<int64_t>(1, nmo * h.N));
  ri_read_orbitals(C, coefficients, first, nmo, h.N);
  double* G = mem_take(std::max<int64_t>(1, h.N * nmo));
  double* V = mem_take(std::max<int64_t>(1, h.N * h.M));
  double* X = mem_take(std::max<int64_t>(1, nmo * h.M));
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    // This list replaces the layout's fit list, and A then sizes the blocks of both records, so
    // the two lists must agree.
    h.read_fit_part(mno);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    gather_partner_rows(G, C, h, nmo);
    for (int32_t n = 0; n < h.nfun(h.local[i]); ++n) {
      if (nmo * A != 0) rec_read(mno, -1, X, 8 * nmo * A);
      // The test comes after the read above: a shell without partners can still have a block in
      // the half-transformed record, and it has to be consumed.
      if (w * A == 0) continue;
      if (add) {
        rec_read(values, -1, V, 8 * w * A);
        // Returns to the start of the block so that the sum overwrites it.
        rec_skip(values, -1, -8 * w * A);
      } else {
        vec_fill(V, 0.0, w * A);
      }
      ri_multiply(G, X, V, w, nmo, A, -1, -1, 1.0, 1.0);
      rec_write(values, -1, V, 8 * w * A);
    }
  }
  h.release();
}

void ri_transform_mno_to_mvo(const char* out, const char* mno, const char* coefficients, int32_t first,
                             int32_t nocc, int32_t nmo) {
  RiHead h(mno);
  const int64_t M = h.M, t = h.t;
  ri_declare_dense(out, nocc, nmo, M);
  double* C = mem_take(std::max<int64_t>(1, nmo * h.N));
  ri_read_orbitals(C, coefficients, first, nmo, h.N);
  double* Cl = mem_take(std::max<int64_t>(1, nmo * t));
  gather_local_columns(Cl, C, h, nmo);
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  double* Z = mem_take(std::max<int64_t>(1, nmo * M));
  // Asked for only once the other buffers are taken, so that the slabs get what is really left.
  const int32_t b = ri_batch_size(t * M, nocc);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(slabs, mno, h, block, nocc, o0, nb);
    for (int32_t o = o0; o < o0 + nb; ++o) {
      ri_multiply(Cl, slabs + (o - o0) * t * M, Z, nmo, t, M, -1, -1, 1.0, 0.0);
      const int32_t owner = o % run_state.nodes;
      // Each node holds only the part from its own functions, and one without any adds zeros. All
      // nodes must come here for every orbital, in the same order.
      ri_sum_onto(Z, nmo * M, owner);
      // On 3 nodes, orbital 7 belongs to node 1 as its block 2.
      if (run_state.node == owner && nmo * M != 0)
        rec_write(out, 8 * (o / run_state.nodes) * nmo * M, Z, 8 * nmo * M);
    }
  }
  h.release();
}

void ri_back_transform_mxo_to_mno(const char* dense, const char* out, const char* templ, const char* coefficients,
                                  int32_t first, int32_t nocc, int32_t nx, int32_t add) {
  if (add) templ = out;
  // Names are compared, so passing out as its own template also counts as the same record; without
  // add its fit lists are kept and its values start again from zero.
  const bool same = std::strcmp(templ, out) == 0;
  RiHead h(templ);
  const int64_t M = h.M, t = h.t;
  // A record that serves as its own template is not declared again, since its fit lists are still
  // to be read.
  if (!same) rec_allocate(out, h.mno_bytes(nocc, 1));
  h.write(out);
  double* C = mem_take(std::max<int64_t>(1, int64_t{nx} * h.N));
  ri_read_orbitals(C, coefficients, first, nx, h.N);
  double* Cl = mem_take(std::max<int64_t>(1, int64_t{nx} * t));
  gather_local_columns(Cl, C, h, nx);  // Cl (nx x t): stored transposed as t x nx
  double* P = mem_take(std::max<int64_t>(1, int64_t{nx} * M));
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  const int32_t b = ri_batch_size(t * M, nocc);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  // Runs once even for nocc = 0, so that the fit lists still reach the output.
  for (int32_t o0 = 0; o0 == 0 || o0 < nocc; o0 += b) {
    const int32_t nb = std::max(0, std::min(b, nocc - o0));
    for (int32_t o = o0; o < o0 + nb; ++o) {
      const int32_t owner = o % run_state.nodes;
      if (run_state.node == owner && nx * M != 0) rec_read(dense, 8 * (o / run_state.nodes) * nx * M, P, 8 * nx * M);
      if (run_state.nodes > 1 && nx * M != 0) {
        for (int64_t k = 0; k < nx * M; k += int64_t{1} << 28)
          msg_transfer(P + k, static_cast<int32_t>(std::min<int64_t>(int64_t{1} << 28, nx * M - k)), 2, owner, 'b');
      }
      // No sum over the nodes follows: each slab holds only this node's functions, which are the
      // ones its record stores. The product overwrites the slab, so it needs no clearing.
      ri_multiply(Cl, P, slabs + (o - o0) * t * M, t, nx, M, 1, -1, 1.0, 0.0);
    }
    // Only the first batch may start from zero; later ones must add to blocks that already hold
    // the earlier orbitals.
    ri_store_slabs(out, templ, same, h, slabs, block, nocc, o0, nb, o0 == 0 && !add);
    if (nocc == 0) break;
  }
  h.release();
}

}  // namespace kelvane
