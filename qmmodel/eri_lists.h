// Builders of the QM model's flat two-electron lists from the fitted
// parameter tables, and the dense view of one class that every reader uses.
//
// Lists (walk order and class sizes in eri_classes.h):
// - pair-pair list: the set-1 region, then the set-2 piece of the level
//   (level 1: the mixed list (ii|jJ), (jj|iI), (ii|iI); level >= 2: every
//   class with a set-2 function);
// - one-centre list: "za" (ii|ii) of every atom, then "z10a" (ii|iI);
// - three-body list: per atom the "ha" six-index tensor over three set-1
//   pairs, packed over sorted pair indices (P(P+1)(P+2)/6 doubles).
//
// Function offsets: the 2N+1 array of qm_lay_out_basis (set-1 starts, then
// the set-2 starts in the combined numbering; offsets[2N] = N1 + N2).
#pragma once

#include <cstdint>

#include "qmmodel/eri_classes.h"
#include "qmmodel/params/qm_params.h"

namespace kelvane {

// ------------------------------------------------------------ pair-pair list
// The set-1 region; returns its length in doubles (0 for n < 1). A negative
// one-centre flag leaves the parameter part of (ii|ii) zero (the neighbour
// changes stay).
int64_t qm_build_set1_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                                  int32_t onecentre);
// The set-2 piece of the level; returns its length (0 for n < 1). A
// negative one-centre flag writes zeros into its one-centre classes.
int64_t qm_build_set2_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                                  int32_t level, int32_t onecentre);
// Both, the set-2 piece directly behind the set-1 region; returns the set-2
// length.
int64_t qm_build_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                             int32_t level, int32_t onecentre);

// Derivative walk: for every class of a region (1: set 1; 2: the set-2
// piece of the level) whose block moves with the atoms, the three first
// derivatives (order 1: x, y, z) or six second derivatives (order 2: xx,
// yx, yy, zx, zy, zz) of its block (class layout, one block apart) with
// respect to the position of `first` (the block depends on the difference
// to `second` only). The neighbour changes of (ii|ii) come one neighbour
// at a time (first i, second the neighbour).
struct QmEriDerivativeSink {
  void (*fn)(void* context, const QmEriClassEntry& entry, const double* derivatives, int32_t first,
             int32_t second);
  void* context;
};
void qm_walk_eri_derivatives(const QmEriDerivativeSink& sink, const double* xyz, const int32_t* z, QmData* data,
                             int32_t n, int32_t region, int32_t level, int32_t order = 1);

// ------------------------------------------------- one-centre and three-body
void qm_build_onecentre_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n);
int64_t qm_build_onecentre_set1_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n);
int64_t qm_build_onecentre_mixed_tensors(double* out, const double* xyz, const int32_t* z, QmData* data,
                                         int32_t n);
void qm_size_onecentre_tensors(int32_t* s1, int32_t* s2, const int32_t* offsets, int32_t n);
// Writes nothing when the parameter set has no "ha" entries.
void qm_build_three_body_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_size_three_body_tensors(int32_t* s3, const int32_t* offsets, int32_t n);

// ------------------------------------------------------ dense view of a class
// A class as the four-index block T[r0][r1][r2][r3] (last index fastest):
// (r0 r1) the row pair, (r2 r3) the column pair. A pair on one range of
// functions (an atom's set-1 or set-2 functions) holds both orders of every
// packed pair; a product of two ranges holds its stored orientation only.
// self: the class is symmetric under exchange of its two pairs ((ii|ii),
// (II|II), (iI|iI)) and its block holds both.
struct QmEriDenseView {
  int32_t start[4];  // first function (combined numbering) of each index
  int32_t count[4];
  int32_t product1, product2;  // pair is a product of two ranges
  int32_t self;
  int64_t size() const { return int64_t{count[0]} * count[1] * count[2] * count[3]; }
};
// The view of a class; false for the reserved (ij|ij) blocks.
bool qm_eri_class_view(QmEriDenseView* view, const QmEriClassEntry& entry, const int32_t* offsets, int32_t n);
// Copies the class that starts at `tensor` out into the dense block
// (direction non-zero) or back (zero).
void qm_copy_eri_class(double* tensor, double* dense, const QmEriClassEntry& entry, const QmEriDenseView& view,
                       int32_t direction);

}  // namespace kelvane
