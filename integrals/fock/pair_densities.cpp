#include "integrals/fock/pair_densities.h"

#include <cstring>

#include "integrals/fock/shell_blocks.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Slots of the six shell pairs of a block.
enum { kIJ = 0, kKL, kLJ, kLI, kKJ, kKI };

// Calls f(out, element pointers) for every value of a block in its stored
// order, the pointers addressing set 0 of the six pairs' elements.
template <class F>
inline void for_each_position(double* work, const double* const* d, int64_t sets, int32_t nJ, int32_t nI,
                              int32_t nL, int32_t nK, F&& f) {
  // along a row (fixed k, l, i) the (K,L), (L,I) and (K,I) elements stay and
  // the (I,J), (L,J) and (K,J) elements run with j
  const double* e[6];
  double* out = work;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l)
      for (int32_t i = 0; i < nI; ++i) {
        e[kKL] = d[kKL] + sets * (static_cast<int64_t>(k) * nL + l);
        e[kLI] = d[kLI] + sets * (static_cast<int64_t>(l) * nI + i);
        e[kKI] = d[kKI] + sets * (static_cast<int64_t>(k) * nI + i);
        const double* ij = d[kIJ] + sets * static_cast<int64_t>(i) * nJ;
        const double* lj = d[kLJ] + sets * static_cast<int64_t>(l) * nJ;
        const double* kj = d[kKJ] + sets * static_cast<int64_t>(k) * nJ;
        for (int32_t j = 0; j < nJ; ++j) {
          e[kIJ] = ij + sets * j;
          e[kLJ] = lj + sets * j;
          e[kKJ] = kj + sets * j;
          f(out++, e);
        }
      }
}

// Exchange-type part of one spin: density set s, its X at set s + 1.
inline double exchange_part(const double* const* e, int s) {
  return e[kLJ][s] * e[kKI][s + 1] + e[kLI][s] * e[kKJ][s + 1] + e[kKJ][s] * e[kLI][s + 1] +
         e[kKI][s] * e[kLJ][s + 1];
}

// The head of an integral record, read from offset 0 (the record's position
// is left behind the shell boundaries), and the shell tables: boundaries,
// sizes and the pair offsets in one int32 block.
struct ListHead {
  int64_t nblocks = 0, nvalues = 0;
  int32_t largest = 0, nshells = 0;
  int32_t* bounds = nullptr;
  int32_t* sizes = nullptr;
  int32_t* offsets = nullptr;
};

ListHead read_head(const char* record) {
  ListHead h;
  int32_t words[2];
  rec_read(record, 0, &h.nblocks, 8);
  rec_read(record, -1, &h.nvalues, 8);
  rec_read(record, -1, words, 8);
  h.largest = words[0];
  h.nshells = words[1];
  const int64_t ns = h.nshells;
  h.bounds = mem_take<int32_t>(ns * ns + 2 * ns + 2);
  h.sizes = h.bounds + ns + 1;
  h.offsets = h.sizes + ns;
  rec_read(record, -1, h.bounds, 4 * (ns + 1));
  jk_shell_pair_offsets(h.offsets, h.sizes, h.bounds, h.nshells);
  return h;
}

// Blocked densities: for every spin the reference density into set 2s and
// X = 2 D2 - D1 into set 2s + 1 (the master reads, both are broadcast).
double* blocked_densities(const ListHead& h, const char* const* d1, const char* const* d2, int32_t spins,
                          int32_t n) {
  const int64_t m = static_cast<int64_t>(n) * (n + 1) / 2;
  const int32_t sets = 2 * spins;
  double* blocked = mem_take(static_cast<int64_t>(sets) * n * n);
  double* scratch = mem_take(2 * m);
  for (int32_t s = 0; s < spins; ++s) {
    if (run_state.master) {
      rec_read(d1[s], 0, scratch, 8 * m);
      rec_read(d2[s], 0, scratch + m, 8 * m);
      vec_scale(scratch + m, 2.0, m);
      vec_axpy(scratch + m, scratch, -1.0, m);
    }
    msg_transfer(scratch, static_cast<int32_t>(m), 2, 0, 'b');
    msg_transfer(scratch + m, static_cast<int32_t>(m), 2, 0, 'b');
    jk_shell_block_copy(scratch, blocked, h.bounds, h.offsets, 2 * s, sets, 0, 1, h.nshells, kShellBlockPacked, 1);
    jk_shell_block_copy(scratch + m, blocked, h.bounds, h.offsets, 2 * s + 1, sets, 0, 1, h.nshells,
                        kShellBlockPacked, 1);
  }
  mem_release(scratch);
  return blocked;
}

// Words of the rewrite chunk: 262144, or the largest block + 2 above that.
int64_t chunk_words(int64_t largest) { return largest > 262141 ? largest + 2 : 262144; }

// The in-place rewrite of every block of the record, chunk by chunk; each
// chunk goes back to where it was read before the next one is read.
void rewrite_blocks(const char* record, const ListHead& h, const double* blocked, int32_t spins) {
  if (h.nblocks == 0) return;
  const int64_t sets = 2 * spins;
  const int64_t C = chunk_words(h.largest);
  double* work = mem_take(h.largest + C);
  double* chunk = work + h.largest;
  int64_t W = h.nblocks + h.nvalues;
  int64_t got = W < C ? W : C;
  rec_read(record, -1, chunk, 8 * got);
  W -= got;
  int64_t p = 0, A = got;
  const int32_t ns = h.nshells;
  for (int64_t b = 0; b < h.nblocks; ++b) {
    uint32_t label[2];
    std::memcpy(label, chunk + p, 8);
    const int32_t I = static_cast<int32_t>(label[0] >> 16), J = static_cast<int32_t>(label[0] & 0xffffu);
    const int32_t K = static_cast<int32_t>(label[1] >> 16), L = static_cast<int32_t>(label[1] & 0xffffu);
    const int32_t nI = h.sizes[I], nJ = h.sizes[J], nK = h.sizes[K], nL = h.sizes[L];
    const int64_t s = static_cast<int64_t>(nI) * nJ * nK * nL;
    A -= 1;
    auto at = [&](int32_t P, int32_t Q) { return blocked + sets * h.offsets[static_cast<int64_t>(P) * ns + Q]; };
    const double* d[6] = {at(I, J), at(K, L), at(L, J), at(L, I), at(K, J), at(K, I)};
    // a block within the chunk is formed in its place, one that runs beyond
    // the chunk's end in the work area
    double* to = s < A ? chunk + p + 1 : work;
    vec_fill(to, 0.0, s);
    if (spins == 1) jk_fill_block_pair_density(to, d, nJ, nI, nL, nK);
    else jk_fill_block_pair_density_uhf(to, d, nJ, nI, nL, nK);
    if (s < A) {
      p += 1 + s;
      A -= s;
      continue;
    }
    // the block runs to the chunk's end or beyond: finish and write back the
    // chunk, then read the next one and put the block's rest at its front
    vec_copy(chunk + p + 1, work, A);
    rec_skip(record, -1, -8 * got);
    rec_write(record, -1, chunk, 8 * got);
    const int64_t r = s - A;
    got = W < C ? W : C;
    if (got > 0) rec_read(record, -1, chunk, 8 * got);
    W -= got;
    vec_copy(chunk, work + A, r);
    p = r;
    A = got - r;
  }
  if (p > 0) {
    rec_skip(record, -1, -8 * p);
    rec_write(record, -1, chunk, 8 * p);
  }
}

void pair_density_build(const char* record, const char* const* d1, const char* const* d2, int32_t spins,
                        int32_t n) {
  const ListHead h = read_head(record);
  const double* blocked = blocked_densities(h, d1, d2, spins, n);
  rewrite_blocks(record, h, blocked, spins);
  mem_release(h.bounds);
}

}  // namespace

void jk_fill_block_pair_density(double* work, const double* const* d, int32_t nJ, int32_t nI, int32_t nL,
                                int32_t nK) {
  for_each_position(work, d, 2, nJ, nI, nL, nK, [](double* out, const double* const* e) {
    *out += 8.0 * (e[kIJ][0] * e[kKL][1] + e[kIJ][1] * e[kKL][0]) - 2.0 * exchange_part(e, 0);
  });
}

void jk_fill_block_pair_density_uhf(double* work, const double* const* d, int32_t nJ, int32_t nI, int32_t nL,
                                    int32_t nK) {
  for_each_position(work, d, 4, nJ, nI, nL, nK, [](double* out, const double* const* e) {
    const double t1_ij = e[kIJ][0] + e[kIJ][2], tx_ij = e[kIJ][1] + e[kIJ][3];
    const double t1_kl = e[kKL][0] + e[kKL][2], tx_kl = e[kKL][1] + e[kKL][3];
    *out += 2.0 * (t1_ij * tx_kl + tx_ij * t1_kl) - (exchange_part(e, 0) + exchange_part(e, 2));
  });
}

void jk_pair_density_restricted(const char* integrals, const char* d1, const char* d2, int32_t n) {
  const char* first[1] = {d1};
  const char* second[1] = {d2};
  pair_density_build(integrals, first, second, 1, n);
}

void jk_pair_density_unrestricted(const char* integrals, const char* da1, const char* db1, const char* da2,
                                  const char* db2, int32_t n) {
  const char* first[2] = {da1, db1};
  const char* second[2] = {da2, db2};
  pair_density_build(integrals, first, second, 2, n);
}

}  // namespace kelvane
