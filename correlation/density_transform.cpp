// The density back-transformations: the quarter steps of the integral
// transformation walked backwards.  At each stage the partly
// back-transformed density is contracted with the integral intermediate of
// the same shape (the orbital Lagrangian term of that step's coefficients),
// then one more index goes back to the basis functions, written over that
// intermediate once its integrals have been used.
#include <cstdio>

#include "correlation/integral_transform.h"
#include "correlation/list_kernels.h"
#include "correlation/tensor/quarter.h"
#include "correlation/transform.h"
#include "integrals/fock/pair_densities.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kSection = "density matrix transformation";

// Only the master prints the banner, but the timer calls run on every process whatever `print`
// says. Each call needs a matching close_section, because both work on the same kSection name.
void open_section(bool print) {
  if (print && run_state.master) {
    std::printf("\n Density Matrix Transformation:\n");
    std::fflush(stdout);
  }
  tim_section(kSection, '0');
  tim_section(kSection, '-');
}

void close_section() {
  tim_section(kSection, '+');
  tim_section(kSection, 'r');
}

// Master: n x n zeros (or the matrix scaled by `factor`) in a replicated record.
void scale_replicated(const char* W, int64_t n, double factor) {
  // `n` here is the total number of doubles, not the matrix dimension: callers pass N * N, widened
  // to 64 bits first. Processes other than the master return without touching the record.
  if (!run_state.master) return;
  double* w = mem_take(n);
  // A zero factor skips the read, so the record needs no valid contents beforehand, and a stray
  // NaN or infinity in it can't survive as it would through a multiplication by zero.
  if (factor == 0.0) vec_fill(w, 0.0, n);
  else {
    rec_read(W, 0, w, 8 * n);
    vec_scale(w, factor, n);
  }
  rec_write(W, 0, w, 8 * n);
  mem_release(w);
}

// Every owned slice of a distributed record of `slice` doubles per outer
// index scaled in place.
void scale_distributed(const char* name, int64_t slice, int32_t outer, double factor) {
  // A null name or a factor of exactly 1.0 would change nothing, so the whole read and write pass
  // is skipped.
  if (name == nullptr || factor == 1.0) return;
  // An empty slice still asks for one double, which keeps the request to mem_take positive when an
  // orbital space has no members.
  double* x = mem_take(slice > 0 ? slice : 1);
  // Outer indices are dealt out round robin: index i belongs to process i % nodes and is local
  // slice i / nodes there. With 3 processes, process 1 visits i = 1, 4, 7 and finds them at local
  // slices 0, 1, 2, each 8 * slice bytes long.
  for (int32_t i = run_state.node; i < outer; i += run_state.nodes) {
    const int64_t at = 8 * slice * (i / run_state.nodes);
    rec_read(name, at, x, 8 * slice);
    vec_scale(x, factor, slice);
    rec_write(name, at, x, 8 * slice);
  }
  mem_release(x);
}

}  // namespace

namespace {

// The large-space records of the two-space form.
struct LargeSpace {
  // A null `r` selects the one-space route; the other members are read only when it is set.
  const TwoSpaceTransformNames* r = nullptr;
  const char* vvoo = nullptr;  // the large exchange piece
  int32_t NO = 0, NV = 0;
};

// Stages 1 to 7 of the closed-shell back-transformation (S the first
// virtual column).
void closed_back_route(const char* list, const char* C, const char* W, const ClosedTransformNames& r,
                       const ClosedDensityPieces& g, int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t S,
                       int32_t singles, int32_t level, const LargeSpace& x) {
  // The vvvo blocks need both singles and level 3 or higher, while the vvvv blocks depend on the
  // level alone.
  const bool L4 = level >= 4, S1 = singles != 0, V3 = S1 && level >= 3;
  const TwoSpaceTransformNames* X = x.r;
  // From stage 5 on, all classes with one occupied index left meet in this single record. In the
  // two-space form it is the large one, so the small-space blocks are added into the same record
  // as the large exchange block.
  const char* nnno = X != nullptr ? X->RnnnO : r.Rnnno;
  // 1: the last index of every class (the first MO index) from its Lagrangian.
  if (L4) ten_gradient_block_first_index(g.vvvv, r.Rnvvv, W, N, S, Nv, Nv, Nv, Nv);
  if (V3) ten_gradient_block_first_index(g.vvvo, r.Rnvvo, W, N, S, Nv, Nv, Nv, No);
  ten_gradient_block_first_index(g.vovo, r.Rnovo, W, N, S, Nv, Nv, No, No);
  ten_gradient_block_first_index(g.vvoo, r.Rnvoo, W, N, S, Nv, Nv, No, No);
  if (X != nullptr) ten_gradient_block_first_index(x.vvoo, X->RnVOO, W, N, S, x.NV, x.NV, x.NO, x.NO);
  // vooo and oooo both contract with the integrals in Rnooo. Both must be done before stage 2
  // writes a density over that record, which is why the stages can't be merged into one loop per
  // class.
  if (S1) ten_gradient_block_first_index(g.vooo, r.Rnooo, W, N, S, Nv, No, No, No);
  ten_gradient_block_first_index(g.oooo, r.Rnooo, W, N, Nc, No, No, No, No);
  // 2
  if (L4) ten_backtransform_block_first_index(g.vvvv, r.Rnvvv, C, N, S, Nv, Nv, Nv, Nv, 0);
  if (V3) ten_backtransform_block_first_index(g.vvvo, r.Rnvvo, C, N, S, Nv, Nv, Nv, No, 0);
  ten_backtransform_block_first_index(g.vovo, r.Rnovo, C, N, S, Nv, Nv, No, No, 0);
  ten_backtransform_block_first_index(g.vvoo, r.Rnvoo, C, N, S, Nv, Nv, No, No, 0);
  if (X != nullptr) ten_backtransform_block_first_index(x.vvoo, X->RnVOO, C, N, S, x.NV, x.NV, x.NO, x.NO, 0);
  // The last argument tells whether the target is replaced (0) or added to (1). oooo goes first
  // and replaces the integrals in Rnooo; vooo then adds its share. Swapping the two would lose the
  // vooo part.
  ten_backtransform_block_first_index(g.oooo, r.Rnooo, C, N, Nc, No, No, No, No, 0);
  if (S1) ten_backtransform_block_first_index(g.vooo, r.Rnooo, C, N, S, Nv, No, No, No, 1);
  // 3
  if (L4) ten_gradient_packed_pair_index_general(r.Rnvvv, r.Rnvnv, W, N, S, Nv, Nv, Nv);
  if (V3) ten_gradient_packed_pair_index_general(r.Rnvvo, r.Rnvno, W, N, S, Nv, Nv, No);
  ten_gradient_packed_pair_index_blockwise(r.Rnovo, r.Rnono, W, N, S, Nv, No, No);
  // Rnooo and Rnvoo now both hold densities and share the integral record Rnnoo, so both
  // contractions come before stage 4 overwrites it.
  ten_gradient_block_second_index(r.Rnooo, r.Rnnoo, W, N, Nc, No, No, No);
  ten_gradient_block_second_index(r.Rnvoo, r.Rnnoo, W, N, S, Nv, No, No);
  if (X != nullptr) ten_gradient_block_second_index(X->RnVOO, X->RnnOO, W, N, S, x.NV, x.NO, x.NO);
  // 4
  if (L4) ten_backtransform_packed_pair_index_general(r.Rnvvv, r.Rnvnv, C, N, S, Nv, Nv, Nv, 0);
  if (V3) ten_backtransform_packed_pair_index_general(r.Rnvvo, r.Rnvno, C, N, S, Nv, Nv, No, 0);
  ten_backtransform_packed_pair_index_blockwise(r.Rnovo, r.Rnono, C, N, S, Nv, No, No, 0);
  // Rnvoo replaces the contents of Rnnoo and Rnooo adds to them at the end of this stage. The
  // occupied block starts at column Nc, the virtual one at S, although both end in the same
  // record.
  ten_backtransform_block_second_index(r.Rnvoo, r.Rnnoo, C, N, S, Nv, No, No, 0);
  if (X != nullptr) ten_backtransform_block_second_index(X->RnVOO, X->RnnOO, C, N, S, x.NV, x.NO, x.NO, 0);
  ten_backtransform_block_second_index(r.Rnooo, r.Rnnoo, C, N, Nc, No, No, No, 1);
  // 5
  if (L4) ten_gradient_pair_record_index(r.Rnvnv, r.Rnnnv, W, N, S, Nv, Nv);
  ten_gradient_pair_record_index(r.Rnono, nnno, W, N, Nc, No, No);
  if (V3) ten_gradient_pair_record_index(r.Rnvno, nnno, W, N, S, Nv, No);
  ten_gradient_packed_pair_index(r.Rnnoo, nnno, W, N, Nc, No, No);
  if (X != nullptr) ten_gradient_packed_pair_index(X->RnnOO, nnno, W, N, Nc, x.NO, x.NO);
  // 6
  if (L4) ten_backtransform_pair_record_index(r.Rnvnv, r.Rnnnv, C, N, S, Nv, Nv, 0);
  // Exactly one write into nnno replaces its integrals, and it has to be the first. In the
  // two-space form that is the large exchange block, which spans x.NO occupied orbitals; the small
  // blocks then add to their part. Without a large space Rnono takes this role.
  if (X != nullptr) {
    ten_backtransform_packed_pair_index(X->RnnOO, nnno, C, N, Nc, x.NO, x.NO, 0);
    ten_backtransform_packed_pair_index(r.Rnnoo, nnno, C, N, Nc, No, No, 1);
    ten_backtransform_pair_record_index(r.Rnono, nnno, C, N, Nc, No, No, 1);
    if (V3) ten_backtransform_pair_record_index(r.Rnvno, nnno, C, N, S, Nv, No, 1);
  } else {
    ten_backtransform_pair_record_index(r.Rnono, nnno, C, N, Nc, No, No, 0);
    if (V3) ten_backtransform_pair_record_index(r.Rnvno, nnno, C, N, S, Nv, No, 1);
    ten_backtransform_packed_pair_index(r.Rnnoo, nnno, C, N, Nc, No, No, 1);
  }
  // 7: the first quarter's coefficients, from the stored integrals.
  if (L4) ten_ao_contract_nnno(r.Rnnnv, list, W, N, S, Nv);
  // The contraction runs over as many occupied orbitals as the record was built for: x.NO in the
  // two-space form, otherwise No.
  ten_ao_contract_nnno(nnno, list, W, N, Nc, X != nullptr ? x.NO : No);
}

}  // namespace

// Clears W, adds the one-particle terms, then lets closed_back_route add the two-particle terms
// stage by stage. The integral intermediates named in `r` are consumed: afterwards they hold
// back-transformed densities, so they must be rebuilt before another use as integrals.
void ten_backtransform_density(const char* list, const char* C, const char* W,
                               const ClosedTransformNames& r, const char* ao_density,
                               const char* Doo, const char* Dvv, const ClosedDensityPieces& g,
                               int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t singles,
                               int32_t level) {
  const int32_t S = Nc + No;
  open_section(true);
  scale_replicated(W, int64_t{N} * N, 0.0);
  // Doo alone decides whether the one-particle part is done, so Dvv has to be supplied along with
  // it. With a null Doo, ao_density is left untouched and W receives two-particle terms only.
  if (Doo != nullptr) {
    ten_multiply_into_columns(W, r.Fno, Doo, 2.0, N, Nc, No);
    ten_multiply_into_columns(W, r.Fnv, Dvv, 2.0, N, S, Nv);
    // The factors 1.0, 0.0 make the occupied block start ao_density afresh, and 1.0, 1.0 make the
    // virtual block add to it, so this order matters.
    ten_backtransform_matrix_block(ao_density, C, Doo, 1.0, 0.0, N, Nc, Nc, No, No);
    ten_backtransform_matrix_block(ao_density, C, Dvv, 1.0, 1.0, N, S, S, Nv, Nv);
  }
  closed_back_route(list, C, W, r, g, N, Nc, No, Nv, S, singles, level, LargeSpace{});
  close_section();
}

void ten_backtransform_density_two_spaces(const char* list, const char* C, const char* W,
                                          const TwoSpaceTransformNames& r, const char* ao_density,
                                          const char* DOO, const char* DVV, const char* large_vvoo,
                                          const ClosedDensityPieces& g, int32_t N, int32_t Nc,
                                          int32_t No, int32_t Nv, int32_t NO, int32_t NV,
                                          int32_t singles, int32_t level) {
  // Virtual columns begin after the whole large occupied space, for the small blocks too. With Nc
  // = 2, No = 3 and NO = 5, the small occupied orbitals are columns 2 to 4 and both virtual spaces
  // start at column 7.
  const int32_t S = Nc + NO;
  open_section(true);
  scale_replicated(W, int64_t{N} * N, 0.0);
  // Unlike the one-space form, there is no null test here: DOO and DVV are required, and they span
  // the large spaces.
  ten_multiply_into_columns(W, r.FnO, DOO, 2.0, N, Nc, NO);
  ten_multiply_into_columns(W, r.FnV, DVV, 2.0, N, S, NV);
  ten_backtransform_matrix_block(ao_density, C, DOO, 1.0, 0.0, N, Nc, Nc, NO, NO);
  ten_backtransform_matrix_block(ao_density, C, DVV, 1.0, 1.0, N, S, S, NV, NV);
  LargeSpace x;
  x.r = &r;
  x.vvoo = large_vvoo;
  x.NO = NO;
  x.NV = NV;
  closed_back_route(list, C, W, r.small, g, N, Nc, No, Nv, S, singles, level, x);
  close_section();
}

// Writes AO-based quantities into the half-way records instead of walking back from MO pieces.
// `ao_direct` and `second` switch the two pair-density builds independently; the Rnnnv
// transformation depends only on `level`.
void ten_density_ao_direct_terms(const char* list, const char* C, const char* D0, const char* D1,
                                 const char* Rnnno, const char* Rnnnv, const char* pair1,
                                 const char* pair2, const char* pair3, const char* pair4, int32_t N,
                                 int32_t Nc, int32_t No, int32_t Nv, int32_t level,
                                 int32_t ao_direct, int32_t second) {
  tim_section(kSection, '0');
  tim_section(kSection, '-');
  jk_pair_density_restricted(list, D0, D1, N);
  corr_back_transform_first_index(Rnnno, list, C, N, Nc, No);
  if (level >= 4) corr_back_transform_first_index(Rnnnv, list, C, N, Nc + No, Nv);
  if (ao_direct != 0) ten_ao_pair_density_accumulate(pair2, pair1, list, 1.0, No, No, 2);
  if (second != 0) ten_ao_pair_density_accumulate(pair4, pair3, list, 1.0, No, No, 2);
  close_section();
}

namespace {

// Spins (electron 1, electron 2) of the blocks aa, bb, ab, ba.
constexpr int kE1[4] = {0, 1, 0, 1};
// For k = 2 electron 1 is alpha and electron 2 beta; k = 3 is the reverse. Loops up to 3 therefore
// leave out ba, and loops up to 2 cover the same-spin blocks, where the block number equals the
// spin.
constexpr int kE2[4] = {0, 1, 1, 0};

// Widening the first factor makes the whole product 64-bit. Three dimensions of 2000 give
// 8,000,000,000, which a 32-bit product can't hold.
int64_t block_slice(int32_t a, int32_t b, int32_t c) { return int64_t{a} * b * c; }

}  // namespace

// Runs the seven stages of the closed-shell route per spin block. Lagrangian terms go to the W of
// electron 1's spin. Besides the records in `r`, it changes the density pieces in `g` themselves,
// so calling it again on the same pieces would apply their weights twice.
void ten_backtransform_density_open(const char* list, const char* Ca, const char* Cb,
                                    const char* Wa, const char* Wb, const OpenTransformNames& r,
                                    const OpenDensityPieces& g, int32_t N, int32_t Nc, int32_t Noa,
                                    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t singles,
                                    int32_t level) {
  const bool L4 = level >= 4, S1 = singles != 0;
  const char* C[2] = {Ca, Cb};
  const char* W[2] = {Wa, Wb};
  const int32_t No[2] = {Noa, Nob}, Nv[2] = {Nva, Nvb}, S[2] = {Nc + Noa, Nc + Nob};
  const int64_t NN = int64_t{N} * N;
  open_section(true);
  scale_replicated(Wa, NN, 0.0);
  scale_replicated(Wb, NN, 0.0);

  // Pieces scaled in place: same-spin and mixed-spin weights of the energy.
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    // Same-spin blocks get 2.0 and the ab block 4.0. The vovo and vooo pieces are not weighted
    // here.
    const double f = k < 2 ? 2.0 : 4.0;
    scale_distributed(g.oooo[k], block_slice(No[e1], No[e2], No[e1]), No[e2], f);
    scale_distributed(g.vvoo[k], block_slice(Nv[e1], Nv[e2], No[e1]), No[e2], f);
    if (L4) scale_distributed(g.vvvv[k], block_slice(Nv[e1], Nv[e2], Nv[e1]), Nv[e2], f);
  }
  if (S1)
    for (int k = 0; k < 2; ++k)
      scale_distributed(g.vvvo[k], block_slice(Nv[kE1[k]], Nv[kE2[k]], Nv[kE1[k]]), No[kE2[k]], 2.0);

  // 1
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_block_first_index(g.oooo[k], r.Rnooo[k], W[e1], N, Nc, No[e1], No[e2], No[e1], No[e2]);
  }
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_block_first_index(g.vvoo[k], r.Rnvoo[k], W[e1], N, S[e1], Nv[e1], Nv[e2], No[e1], No[e2]);
  }
  // vovo carries the virtual pair on electron 1 and the occupied pair on electron 2, so ab and ba
  // are different blocks and all four are needed.
  for (int k = 0; k < 4; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_block_first_index(g.vovo[k], r.Rnovo[k], W[e1], N, S[e1], Nv[e1], Nv[e1], No[e2], No[e2]);
  }
  // Same-spin vovo is contracted a second time, with the vvoo-type integrals. Its counterpart in
  // stage 2 is the transposed subtraction into the same Rnvoo records.
  for (int k = 0; k < 2; ++k)
    ten_gradient_block_first_index_transposed(g.vovo[k], r.Rnvoo[k], W[k], N, S[k], Nv[k], Nv[k], No[k], No[k]);
  if (L4)
    for (int k = 0; k < 3; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_gradient_block_first_index(g.vvvv[k], r.Rnvvv[k], W[e1], N, S[e1], Nv[e1], Nv[e2], Nv[e1], Nv[e2]);
    }
  if (S1) {
    for (int k = 0; k < 4; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_gradient_block_first_index(g.vooo[k], r.Rnooo[k], W[e1], N, S[e1], Nv[e1], No[e2], No[e1], No[e2]);
    }
    // The opened index is occupied in this transposed form, hence the start at column Nc rather
    // than S[k].
    for (int k = 0; k < 2; ++k)
      ten_gradient_block_first_index_transposed(g.vooo[k], r.Rnvoo[k], W[k], N, Nc, Nv[k], No[k], No[k], No[k]);
    for (int k = 0; k < 4; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_gradient_block_first_index(g.vvvo[k], r.Rnvvo[k], W[e1], N, S[e1], Nv[e1], Nv[e2], Nv[e1], No[e2]);
    }
  }
  // 2
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_block_first_index(g.oooo[k], r.Rnooo[k], C[e1], N, Nc, No[e1], No[e2], No[e1], No[e2], 0);
  }
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_block_first_index(g.vvoo[k], r.Rnvoo[k], C[e1], N, S[e1], Nv[e1], Nv[e2], No[e1], No[e2],
                                        0);
  }
  for (int k = 0; k < 4; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_block_first_index(g.vovo[k], r.Rnovo[k], C[e1], N, S[e1], Nv[e1], Nv[e1], No[e2], No[e2],
                                        0);
  }
  // Subtracts from what the vvoo blocks have just written into Rnvoo, so it has to follow that
  // loop.
  for (int k = 0; k < 2; ++k)
    ten_backsubtract_block_first_index_transposed(g.vovo[k], r.Rnvoo[k], C[k], N, S[k], Nv[k], Nv[k], No[k],
                                                  No[k]);
  if (L4)
    for (int k = 0; k < 3; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_backtransform_block_first_index(g.vvvv[k], r.Rnvvv[k], C[e1], N, S[e1], Nv[e1], Nv[e2], Nv[e1],
                                          Nv[e2], 0);
    }
  if (S1) {
    for (int k = 0; k < 4; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      // Blocks aa, bb and ab add to the oooo densities already in Rnooo. There is no oooo piece
      // for ba, so Rnooo[3] still holds integrals and is replaced instead.
      ten_backtransform_block_first_index(g.vooo[k], r.Rnooo[k], C[e1], N, S[e1], Nv[e1], No[e2], No[e1],
                                          No[e2], k < 3 ? 1 : 0);
    }
    for (int k = 0; k < 2; ++k)
      ten_backsubtract_block_first_index_transposed(g.vooo[k], r.Rnvoo[k], C[k], N, Nc, Nv[k], No[k], No[k],
                                                    No[k]);
    for (int k = 0; k < 4; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_backtransform_block_first_index(g.vvvo[k], r.Rnvvo[k], C[e1], N, S[e1], Nv[e1], Nv[e2], Nv[e1],
                                          No[e2], 0);
    }
  }
  // 3: the second MO index (electron 1's occupied or virtual orbital).
  const int occ_blocks = S1 ? 4 : 3;
  // Rnooo[3] becomes a density only through the singles' vooo piece; without singles it must be
  // left out, here and in stage 4.
  for (int k = 0; k < occ_blocks; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_packed_pair_index_general(r.Rnooo[k], r.Rnono[e2], W[e1], N, Nc, No[e2], No[e1], No[e2]);
  }
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_packed_pair_index_general(r.Rnvoo[k], r.Rnvno[e2], W[e1], N, Nc, Nv[e2], No[e1], No[e2]);
  }
  for (int k = 0; k < 4; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_gradient_packed_pair_index_blockwise(r.Rnovo[k], r.Rnono[e2], W[e1], N, S[e1], Nv[e1], No[e2], No[e2]);
  }
  if (L4)
    for (int k = 0; k < 3; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_gradient_packed_pair_index_general(r.Rnvvv[k], r.Rnvnv[e2], W[e1], N, S[e1], Nv[e2], Nv[e1], Nv[e2]);
    }
  if (S1)
    for (int k = 0; k < 4; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_gradient_packed_pair_index_general(r.Rnvvo[k], r.Rnvno[e2], W[e1], N, S[e1], Nv[e2], Nv[e1], No[e2]);
    }
  // 4: the first of each mixed block (and the ba block) accumulates.
  for (int k = 0; k < occ_blocks; ++k) {
    // Targets are chosen by electron 2's spin, so four blocks share two records: aa replaces
    // Rnono[0], bb replaces Rnono[1], then ab adds to Rnono[1] and ba to Rnono[0].
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_packed_pair_index_general(r.Rnooo[k], r.Rnono[e2], C[e1], N, Nc, No[e2], No[e1], No[e2],
                                                k >= 2 ? 1 : 0);
  }
  for (int k = 0; k < 3; ++k) {
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_packed_pair_index_general(r.Rnvoo[k], r.Rnvno[e2], C[e1], N, Nc, Nv[e2], No[e1], No[e2],
                                                k == 2 ? 1 : 0);
  }
  for (int k = 0; k < 4; ++k) {
    // Every block adds, since the Rnooo loop above has already replaced the integrals in both
    // Rnono records.
    const int e1 = kE1[k], e2 = kE2[k];
    ten_backtransform_packed_pair_index_blockwise(r.Rnovo[k], r.Rnono[e2], C[e1], N, S[e1], Nv[e1], No[e2],
                                                  No[e2], 1);
  }
  if (L4)
    for (int k = 0; k < 3; ++k) {
      const int e1 = kE1[k], e2 = kE2[k];
      ten_backtransform_packed_pair_index_general(r.Rnvvv[k], r.Rnvnv[e2], C[e1], N, S[e1], Nv[e2], Nv[e1],
                                                  Nv[e2], k == 2 ? 1 : 0);
    }
  if (S1)
    for (int k = 0; k < 4; ++k) {
      // Rnvno was started by the Rnvoo loop, so these blocks all add to it.
      const int e1 = kE1[k], e2 = kE2[k];
      ten_backtransform_packed_pair_index_general(r.Rnvvo[k], r.Rnvno[e2], C[e1], N, S[e1], Nv[e2], Nv[e1],
                                                  No[e2], 1);
    }
  // 5
  for (int s = 0; s < 2; ++s) ten_gradient_pair_record_index(r.Rnono[s], r.Rnnno[s], W[s], N, Nc, No[s], No[s]);
  if (L4)
    for (int s = 0; s < 2; ++s)
      ten_gradient_pair_record_index(r.Rnvnv[s], r.Rnnnv[s], W[s], N, S[s], Nv[s], Nv[s]);
  for (int s = 0; s < 2; ++s) ten_gradient_pair_record_index(r.Rnvno[s], r.Rnnno[s], W[s], N, S[s], Nv[s], No[s]);
  // 6
  for (int s = 0; s < 2; ++s)
    ten_backtransform_pair_record_index(r.Rnono[s], r.Rnnno[s], C[s], N, Nc, No[s], No[s], 0);
  // Adds to the Rnnno that the Rnono step has just replaced; the order of these two loops is
  // fixed.
  for (int s = 0; s < 2; ++s)
    ten_backtransform_pair_record_index(r.Rnvno[s], r.Rnnno[s], C[s], N, S[s], Nv[s], No[s], 1);
  if (L4)
    for (int s = 0; s < 2; ++s)
      ten_backtransform_pair_record_index(r.Rnvnv[s], r.Rnnnv[s], C[s], N, S[s], Nv[s], Nv[s], 0);
  // 7
  if (L4)
    for (int s = 0; s < 2; ++s) ten_ao_contract_nnno(r.Rnnnv[s], list, W[s], N, S[s], Nv[s]);
  for (int s = 0; s < 2; ++s) ten_ao_contract_nnno(r.Rnnno[s], list, W[s], N, Nc, No[s]);
  // The doubling comes last so that it covers the terms of all stages alike.
  scale_replicated(Wa, NN, 2.0);
  scale_replicated(Wb, NN, 2.0);
  close_section();
}

void ten_density_ao_direct_terms_open(const char* list, const char* Ca, const char* Cb,
                                      const char* D0a, const char* D0b, const char* D1a,
                                      const char* D1b, const OpenTransformNames& r,
                                      const OpenPairRecords& pairs, int32_t N, int32_t Nc,
                                      int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
                                      int32_t ao_direct) {
  jk_pair_density_unrestricted(list, D0a, D0b, D1a, D1b, N);
  corr_back_transform_first_index(r.Rnnno[0], list, Ca, N, Nc, Noa);
  corr_back_transform_first_index(r.Rnnno[1], list, Cb, N, Nc, Nob);
  // Either the pair densities are built directly from the AO integrals, or the virtual Rnnnv
  // records are transformed; never both. The occupied Rnnno records are made in either case.
  if (ao_direct != 0) {
    // Same-spin pairs enter with weight 0.25, the mixed pair with 1.0 and its own two occupied
    // counts, Noa and Nob.
    ten_ao_pair_density_accumulate(pairs.Z[0], pairs.T[0], list, 0.25, Noa, Noa, 1);
    ten_ao_pair_density_accumulate(pairs.Z[1], pairs.T[1], list, 0.25, Nob, Nob, 1);
    ten_ao_pair_density_accumulate(pairs.Z[2], pairs.T[2], list, 1.0, Noa, Nob, 0);
  } else {
    corr_back_transform_first_index(r.Rnnnv[0], list, Ca, N, Nc + Noa, Nva);
    corr_back_transform_first_index(r.Rnnnv[1], list, Cb, N, Nc + Nob, Nvb);
  }
}

}  // namespace kelvane
