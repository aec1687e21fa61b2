// What every driver of the higher generated methods does alike: one pool
// block carved into arrays, whole-block record reads and writes, the scalar
// products of the flavours and the note printed when an iteration stops at
// its cap.
#pragma once

#include <cstdint>

namespace kelvane {

// The nine spin-orbital or closed-shell molecular-orbital blocks in their
// argument order, and the densities with the same letters.
enum GenBlock9 : int32_t { kG9oo, kG9vo, kG9vv, kG9oooo, kG9vooo, kG9vvoo, kG9vovo, kG9vvvo, kG9vvvv, kG9Count };

// Sizes in doubles of the nine blocks for No occupied and Nv virtual orbitals.
void gen_block9_sizes(int32_t no, int32_t nv, int64_t sizes[kG9Count]);

// One pool block carved front to back. take() hands out the next n doubles.
struct GenPoolCarver {
  double* base = nullptr;
  double* next = nullptr;
  double* take(int64_t n) {
    double* a = next;
    next += n;
    return a;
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

// Prints the header line "\n <label>:" and flushes standard output.
void gen_frame_header(const char* label);

// Printed once when an iteration ends at its cap without meeting its
// threshold; the last values are kept.
void gen_frame_cap_warning(const char* label, int32_t cap);

// Spin-orbital metric: w times the plain dot product (w = 1/(p! q!) for a
// block with p virtual and q occupied indices).
double gen_s_dot(const double* x, const double* y, int64_t n, double w);

// Closed-shell metric: singles 2 sum X Y, doubles sum (2 X - X~) Y.
double gen_r_dot1(const double* x, const double* y, int32_t no, int32_t nv);
double gen_r_dot2(const double* x, const double* y, int32_t no, int32_t nv);

}  // namespace kelvane
