// The shared frame of the higher generated drivers.
#include "generated/higher_drivers/frame.h"

#include <cstdio>

#include "generated/setup/amplitude_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// With No = 2 and Nv = 3 the sizes run 4, 6, 9, 16, 24, 36, 36, 54, 81. The counts are widened to
// 64 bits before any product, so vvvv does not overflow 32-bit arithmetic.
void gen_block9_sizes(int32_t no, int32_t nv, int64_t sizes[kG9Count]) {
  const int64_t o = no, v = nv;
  const int64_t s[kG9Count] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o,
                               v * v * o * o, v * o * v * o, v * v * v * o, v * v * v * v};
  for (int k = 0; k < kG9Count; ++k) sizes[k] = s[k];
}

void gen_block27_sizes(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int64_t sizes[kU27Count]) {
  // Letters of each block and its spins (Fock blocks: one spin for both).
  static const char* const kLetters[kU27Count] = {
      "oo",   "oo",   "vo",   "vo",   "vv",   "vv",   "oooo", "oooo", "oooo", "vooo", "vooo", "vooo", "vooo", "vvoo",
      "vvoo", "vvoo", "vovo", "vovo", "vovo", "vovo", "vvvo", "vvvo", "vvvo", "vvvo", "vvvv", "vvvv", "vvvv"};
  static const char* const kSpins[kU27Count] = {"aa", "bb", "aa", "bb", "aa", "bb", "aa", "bb", "ab",
                                                "aa", "bb", "ab", "ba", "aa", "bb", "ab", "aa", "bb",
                                                "ab", "ba", "aa", "bb", "ab", "ba", "aa", "bb", "ab"};
  for (int k = 0; k < kU27Count; ++k) {
    int64_t n = 1;
    // Position p takes spin letter p % 2, so positions 1 and 3 share one spin and 2 and 4 the
    // other: vooo with "ba" gives nvb * noa * nob * noa. A Fock block has the same letter twice.
    for (int p = 0; kLetters[k][p] != 0; ++p) {
      const bool beta = kSpins[k][p % 2] == 'b';
      n *= kLetters[k][p] == 'o' ? (beta ? nob : noa) : (beta ? nvb : nva);
    }
    sizes[k] = n;
  }
}

GenPoolCarver gen_frame_take(int64_t doubles, const char* label) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  // The comparison is made in whole doubles, with the free bytes rounded down.
  if (doubles > free_bytes / 8)
    run_fatal_stop_printf("%s needs %lld MB of memory for its arrays, the pool has %lld MB free\n", label,
                          static_cast<long long>((8 * doubles) >> 20), static_cast<long long>(free_bytes >> 20));
  GenPoolCarver pool;
  // Only next moves as arrays are carved; base keeps the start of the block, which the release
  // needs.
  pool.base = pool.next = mem_take(doubles);
  return pool;
}

void gen_frame_release(const GenPoolCarver& pool) { mem_release(pool.base); }

void gen_read_array(const char* name, double* a, int64_t n) { rec_read(name, 0, a, 8 * n); }
void gen_write_array(const char* name, const double* a, int64_t n) { rec_write(name, 0, a, 8 * n); }

void gen_read_consecutive(const char* const* names, const int64_t* sizes, int count, double* base) {
  // The comma keeps both steps in the loop body: base moves on only after its record has been
  // read, so the arrays lie back to back in the order that gen_carve assumes.
  for (int k = 0; k < count; ++k) gen_read_array(names[k], base, sizes[k]), base += sizes[k];
}

void gen_frame_header(const char* label) {
  std::printf("\n %s:\n", label);
  std::fflush(stdout);
}

double gen_s_dot(const double* x, const double* y, int64_t n, double w) { return w * vec_dot(x, y, n); }

double gen_r_dot1(const double* x, const double* y, int32_t no, int32_t nv) {
  double s = 0.0;
  gk_r_amp_t1_dot(x, y, &s, no, nv);
  return s;
}

double gen_r_dot2(const double* x, const double* y, int32_t no, int32_t nv) {
  double s = 0.0;
  gk_r_amp_t2_energy(x, y, &s, no, nv);
  return s;
}

}  // namespace kelvane
