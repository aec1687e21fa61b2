// What every driver of the higher generated methods does alike: one pool
// block carved into arrays, whole-block record reads and writes, the scalar
// products of the flavours and the note printed when an iteration stops at
// its cap.
#pragma once

#include <cstdint>

// the input limits of the iterations and the watch over an amplitude iteration
#include "generated/setup/solver_limits.h"

namespace kelvane {

// The nine spin-orbital or closed-shell molecular-orbital blocks in their
// argument order, and the densities with the same letters.
enum GenBlock9 : int32_t { kG9oo, kG9vo, kG9vv, kG9oooo, kG9vooo, kG9vvoo, kG9vovo, kG9vvvo, kG9vvvv, kG9Count };

// Sizes in doubles of the nine blocks for No occupied and Nv virtual orbitals.
void gen_block9_sizes(int32_t no, int32_t nv, int64_t sizes[kG9Count]);

// The 27 alpha/beta blocks in argument order (Fock blocks by spin, then
// two-electron blocks by class and spin pair; pair xy: positions 1 and 3
// of spin x, 2 and 4 of spin y), and their sizes in doubles.
enum GenBlock27 : int32_t {
  kU27ooa, kU27oob, kU27voa, kU27vob, kU27vva, kU27vvb,
  kU27ooooaa, kU27oooobb, kU27ooooab,
  kU27voooaa, kU27vooobb, kU27voooab, kU27voooba,
  kU27vvooaa, kU27vvoobb, kU27vvooab,
  kU27vovoaa, kU27vovobb, kU27vovoab, kU27vovoba,
  kU27vvvoaa, kU27vvvobb, kU27vvvoab, kU27vvvoba,
  kU27vvvvaa, kU27vvvvbb, kU27vvvvab, kU27Count
};
void gen_block27_sizes(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int64_t sizes[kU27Count]);

// Consecutive arrays of the given sizes from `base`; returns the end.
template <class P>
P gen_carve(P base, const int64_t* sizes, int count, P* arrays) {
  for (int k = 0; k < count; ++k) arrays[k] = base, base += sizes[k];
  return base;
}

// One pool block carved front to back. take() hands out the next n doubles;
// take_line() the next n from the start of a 64-byte line (the pool's blocks
// start on one), so that each run of eight elements from a multiple of
// eight lies in one cache line: a block that takes them asks for
// kGenLinePad more doubles per array.
constexpr int64_t kGenLinePad = 7;
struct GenPoolCarver {
  double* base = nullptr;
  double* next = nullptr;
  double* take(int64_t n) {
    double* a = next;
    next += n;
    return a;
  }
  double* take_line(int64_t n) {
    next = base + (next - base + kGenLinePad) / (kGenLinePad + 1) * (kGenLinePad + 1);
    return take(n);
  }
};

// Takes one pool block of `doubles` doubles for the method `label`. A block
// the pool cannot hold stops the run with a message naming the method and
// both sizes, before anything is read or written.
GenPoolCarver gen_frame_take(int64_t doubles, const char* label);
void gen_frame_release(const GenPoolCarver& pool);

// Whole-record reads and writes, 8 bytes per double.
void gen_read_array(const char* name, double* a, int64_t n);
void gen_write_array(const char* name, const double* a, int64_t n);

// Reads the records `names` into consecutive arrays of `sizes` from base.
void gen_read_consecutive(const char* const* names, const int64_t* sizes, int count, double* base);

// Prints the header line "\n <label>:" and flushes standard output.
void gen_frame_header(const char* label);

// An iteration that ends at its cap without meeting its threshold stops the
// run (gen_stop_at_cap, solver_limits.h): its last values are no result.

// Spin-orbital metric: w times the plain dot product (w = 1/(p! q!) for a
// block with p virtual and q occupied indices).
double gen_s_dot(const double* x, const double* y, int64_t n, double w);

// Closed-shell metric: singles 2 sum X Y, doubles sum (2 X - X~) Y.
double gen_r_dot1(const double* x, const double* y, int32_t no, int32_t nv);
double gen_r_dot2(const double* x, const double* y, int32_t no, int32_t nv);

}  // namespace kelvane
