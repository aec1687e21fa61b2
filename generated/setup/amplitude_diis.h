// DIIS over the whole amplitude set of an amplitude iteration: the history of
// the amplitudes after each Jacobi step and of the step itself (the error
// vector), and the extrapolation of the amplitudes over that history.
//
// The amplitudes are given as parts (arrays updated in place by the step).
// A spin-orbital part of rank 2 to 5 (full antisymmetric doubles, triples
// ... array) is kept by its distinct elements only (virtual and occupied
// indices each strictly ascending), so that the history of a triples array
// holds 1/36 of it and every distinct amplitude counts once in the error
// products; other parts are kept whole. The depth is "$ci ndiis=" (record
// "ci_ndiis", default 5; 1 to 8). Under the reference arithmetic it is 1,
// the plain Jacobi step, unless the input gives "ndiis" (record
// "ci_ndiis_set").
#pragma once

#include <cstdint>

namespace kelvane {

struct GenDiisPart {
  double* x;
  int64_t n;         // doubles of the array
  int32_t rank = 0;  // 2 to 5: a spin-orbital array kept by its distinct elements
  int32_t no = 0, nv = 0;
  // The alpha counts of the occupied and the virtual spin orbitals (each
  // class alpha first) where the array is zero at every element that does
  // not conserve Ms and stays so: the history then holds the distinct
  // elements that do alone (its Ms-conserving blocks), and the
  // extrapolation writes only those. -1: every distinct element.
  int32_t noa = -1, nva = -1;
  // x holds the part's distinct elements themselves, packed in the
  // history's order (a spin-orbital part only): saved and extrapolated by a
  // copy, no full array written.
  bool held_packed = false;
};

// The run's DIIS depth of the amplitude equations.
int32_t gen_diis_depth();

// Distinct elements of a full antisymmetric spin-orbital array of rank 1 to
// 5 (count, gather and signed scatter), in the order of the occupied tuples
// (outer) and the virtual tuples, each tuple strictly ascending with its
// first index fastest. The scatter writes every signed permutation of each
// distinct element and leaves the elements with a repeated index as they
// are. Given a spin split (noa, nva: the alpha counts of the occupied and
// the virtual spin orbitals, each class alpha first; -1: none) the packed
// array holds the distinct elements that conserve Ms alone (as many alpha
// virtual indices as alpha occupied ones), in the same order, one after
// another; the other elements are neither read nor written.
int64_t gen_s_distinct_count(int32_t rank, int32_t no, int32_t nv, int32_t noa = -1, int32_t nva = -1);
void gen_s_gather_distinct(int32_t rank, const double* full, double* packed, int32_t no, int32_t nv,
                           int32_t noa = -1, int32_t nva = -1);
void gen_s_scatter_distinct(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv,
                            int32_t noa = -1, int32_t nva = -1);
// gen_s_scatter_distinct of a packed array of every distinct element, at
// those that conserve Ms by the split alone: the others are left as they
// are (noa or nva below 0: every element, gen_s_scatter_distinct).
void gen_s_scatter_distinct_conserving(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv,
                                       int32_t noa, int32_t nva);
// full[canonical position] = f packed[p] at each distinct element (given a
// split, at those that conserve Ms), its signed permutations not written.
void gen_s_place_distinct(int32_t rank, const double* packed, double f, double* full, int32_t no, int32_t nv,
                          int32_t noa = -1, int32_t nva = -1);
// The sum of x y over the distinct elements of two full arrays of rank 1 to
// 5 (in packed order, one accumulator): their weighted product, 1/(rank!)^2
// of the sum over the full arrays, read from the distinct elements alone
// (given a split, from those that conserve Ms: the sum of arrays that are
// zero elsewhere, bit for bit).
double gen_s_distinct_dot(int32_t rank, const double* x, const double* y, int32_t no, int32_t nv,
                          int32_t noa = -1, int32_t nva = -1);
// The Jacobi step on the distinct elements of a full array of rank 2 to 5
// (given a split, packed as the conserving ones): packed[p] += R / D at each
// of them, D the occupied diagonals of Foo (the lowest index first) minus
// the virtual ones of Fvv (likewise) plus the shift, in the order of the
// full-array update kernels, so that the packed result holds the same bits
// as those kernels' update gathered.
void gen_s_jacobi_distinct(int32_t rank, double* packed, const double* R, const double* Foo, const double* Fvv,
                           double shift, int32_t no, int32_t nv, int32_t noa = -1, int32_t nva = -1);
// gen_s_jacobi_distinct of a residual held packed as the distinct elements
// themselves (R[p] with packed[p]).
void gen_s_jacobi_packed(int32_t rank, double* packed, const double* R, const double* Foo, const double* Fvv,
                         double shift, int32_t no, int32_t nv, int32_t noa = -1, int32_t nva = -1);
// packed[p] += f x at each distinct element x of a full array (given a
// split, at those that conserve Ms), in packed order.
void gen_s_distinct_axpy(int32_t rank, double* packed, const double* full, double f, int32_t no, int32_t nv,
                         int32_t noa = -1, int32_t nva = -1);

class GenAmplitudeDiis {
 public:
  static constexpr int32_t kMaxParts = 6;
  // Takes one pool block for the history (released by release(), before any
  // block taken earlier is released).
  GenAmplitudeDiis(const GenDiisPart* parts, int32_t count, int32_t depth);
  // Before the Jacobi step: keeps the amplitudes.
  void save();
  // After it: stores the new amplitudes and the step, and replaces the
  // amplitudes by their extrapolation over the stored pairs.
  void extrapolate();
  // In place of the caller's Jacobi step on the full array of a spin-orbital
  // part (between save() and extrapolate()): the step taken on the part's
  // distinct elements in the history, the saved amplitudes plus R / D
  // (gen_s_jacobi_distinct), which extrapolate() takes as the part's new
  // amplitudes. The full array is then written once, by the extrapolation,
  // instead of by the step and again by the extrapolation.
  // With r_packed, R holds the part's distinct elements packed, as the
  // history does (gen_s_jacobi_packed).
  void jacobi_distinct(int32_t part, const double* R, const double* Foo, const double* Fvv, double shift,
                       bool r_packed = false);
  void release();

 private:
  int64_t packed_length() const;
  int64_t part_length(int32_t k) const;
  void pack(double* to) const;
  void unpack(const double* from);

  GenDiisPart parts_[kMaxParts];
  bool stepped_[kMaxParts] = {};
  int32_t count_ = 0, depth_ = 0, stored_ = 0, slot_ = 0;
  int64_t length_ = 0;
  double* block_ = nullptr;
  double *x_ = nullptr, *e_ = nullptr, *work_ = nullptr, *gram_ = nullptr, *b_ = nullptr, *w_ = nullptr;
};

}  // namespace kelvane
