// Shell-pair potential integrals of a unit point charge.
#include "integrals/two_electron/pair_potential.h"

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Evaluates the potential of a point charge by dotting a table of Hermite Coulomb integrals with
// the Hermite vectors stored in each pair record. The table is built once per record from its
// exponent, centre and prefactor, and then serves all component pairs and vectors of that record.
// The record functions write these dot products directly, while the shell functions multiply them
// by contraction coefficients and sum over a list. Both paths read first_area, so the pair blocks
// must be filled beforehand with the number of vectors the chosen function expects.
constexpr double kInvPi32 = 0.17958712212516656;  // 1 / pi^(3/2)
constexpr int64_t kCoulombScratch = kEriBoysAndTable;

// The scratch part does not depend on L, so work sized for the largest order of a list also fits
// its lower orders, with T at the same offset.
int64_t record_work(int L) { return kCoulombScratch + prim_hermite_length(L); }

// Screening, Boys values of exponent p and prefactor K / pi^(3/2), R for P - C,
// and T(k) = R[index(k)]; returns T or null when screened.
const double* point_table(double* work, const double* point, const PrimitivePair& record, double threshold,
                          const int32_t* index) {
  const double p = record.exponent_sum;
  const double c = record.prefactor * kInvPi32;
  // sqrt(p) c equals 2 pi exp(-mu R^2) / p, for example pi for p = 2 and coincident centres. The
  // test does not involve the distance to the point and comes before the Boys values, so a
  // screened record costs almost nothing. A value equal to the threshold is screened out.
  if (threshold >= std::fabs(std::sqrt(p) * c)) return nullptr;
  const int L = record.max_order;
  const double d[3] = {record.centre[0] - point[0], record.centre[1] - point[1], record.centre[2] - point[2]};
  double* boys = work;
  // The first 41 doubles of work belong to the Boys values; R takes the rest of the scratch up to
  // T.
  double* R = work + 41;
  double* T = work + kCoulombScratch;
  prim_boys_function(boys, d[0] * d[0] + d[1] * d[1] + d[2] * d[2], p, c, L);
  prim_hermite_coulomb_table(R, boys, d, L);
  const int n = prim_hermite_length(L);
  // Gathers R into the packed order of the stored Hermite vectors, so that each dot product below
  // runs over two contiguous arrays.
  for (int k = 0; k < n; ++k) T[k] = R[index[k]];
  return T;
}

// parts[c][j] = dot(T, D_(V j + c)), c < V.
void point_dots(double* const* parts, const double* T, const PrimitivePair& record, int g, int vectors) {
  const int64_t n = prim_hermite_length(record.max_order);
  const HermiteDotKernel dot = prim_hermite_dot_kernels[record.max_order];
  for (int c = 0; c < vectors; ++c)
    for (int j = 0; j < g; ++j)
      parts[c][j] = dot(T, record.first_area + (static_cast<int64_t>(vectors) * j + c) * n);
}

// block[c g + j] = dot(T, D_(V j + c)), c < V.
void point_dots(double* block, const double* T, const PrimitivePair& record, int g, int vectors) {
  double* parts[14];  // up to the 14 sets of a scalar-relativistic derivative list
  for (int c = 0; c < vectors; ++c) parts[c] = block + static_cast<int64_t>(c) * g;
  point_dots(parts, T, record, g, vectors);
}

// Returns 1 for a screened record and then leaves the outputs untouched, so a caller must not read
// them as zeros. Otherwise it overwrites them and returns 0.
int record_kernel(double* const* parts, const double* point, const PrimitivePair* record, int g, double threshold,
                  int vectors) {
  const int32_t* index = eri_hermite_index_list();
  double* work = mem_take<double>(record_work(record->max_order));
  const double* T = point_table(work, point, *record, threshold, index);
  if (T) point_dots(parts, T, *record, g, vectors);
  mem_release(work);
  // T points into the released work and is only compared with null here, not read.
  return T ? 0 : 1;
}

int record_kernel(double* block, const double* point, const PrimitivePair* record, int g, double threshold,
                  int vectors) {
  // Seven slots suffice because the callers of this overload pass 1 or 7 vectors.
  double* parts[7];
  for (int c = 0; c < vectors; ++c) parts[c] = block + static_cast<int64_t>(c) * g;
  return record_kernel(parts, point, record, g, threshold, vectors);
}

// vectors 2 with `dirac`: the two products of a kinetically balanced list,
// weighted c_a c_b and c'_a c'_b / 4 into one block of g values; vectors 14
// with `dirac`: the two products and their six centre derivatives each,
// weighted alike into blocks of 7 g values (value, then the derivatives).
void shell_pair_kernel(double* out, const double* point, const PrimitivePair* list, const AtomBasis* basis_a,
                       const AtomBasis* basis_b, int count, int la, int lb, double threshold, int vectors,
                       bool dirac = false) {
  int fA, nla, fB, nlb;
  eri_shell_group(basis_a, la, &fA, &nla);
  eri_shell_group(basis_b, lb, &fB, &nlb);
  const int g = (2 * la + 1) * (2 * lb + 1);
  // b is the size of one record's dot products, stride that of one shell pair in out. With dirac
  // two products merge into one, so 14 vectors with g = 3 give b = 42 and stride = 21.
  const int64_t b = static_cast<int64_t>(vectors) * g, stride = dirac ? b / 2 : b;
  // Cleared before the early return, so an empty list gives zeros; screened records simply add
  // nothing.
  vec_fill(out, 0.0, static_cast<int64_t>(nla) * nlb * stride);
  if (count <= 0 || nla == 0 || nlb == 0) return;
  const int32_t* index = eri_hermite_index_list();
  // The work is taken once for the highest order in the list and reused by all records.
  int L = 0;
  for (int r = 0; r < count; ++r)
    if (list[r].max_order > L) L = list[r].max_order;
  double* block = mem_take<double>(b + record_work(L));
  double* work = block + b;
  for (int r = 0; r < count; ++r) {
    const PrimitivePair& record = list[r];
    const double* T = point_table(work, point, record, threshold, index);
    if (!T) continue;
    // Overwrites the whole block, so nothing of the previous record remains and no clearing is
    // needed.
    point_dots(block, T, record, g, vectors);
    // The primitive indices refer to the bases the list was built from, so basis_a and basis_b
    // must be passed in that same order.
    const double* ca = eri_shell_coefficients(basis_a, record.primitive_a, fA);
    const double* cb = eri_shell_coefficients(basis_b, record.primitive_b, fB);
    if (dirac) {
      // the small-component coefficients at the same places
      const double* ca2 = basis_a->coef2 + (ca - basis_a->coef1);
      const double* cb2 = basis_b->coef2 + (cb - basis_b->coef1);
      for (int kB = 0; kB < nlb; ++kB)
        for (int kA = 0; kA < nla; ++kA) {
          double* o = out + (static_cast<int64_t>(kB) * nla + kA) * stride;
          const double x = ca[kA] * cb[kB], y = 0.25 * ca2[kA] * cb2[kB];
          // sets 0, 1 the values; with derivatives 2 + 6 q + c those of product q
          for (int c = 0; c < vectors / 2; ++c) {
            // For c = 3 the sets are 4 and 10, the third derivative of each product. With 2
            // vectors the loop runs for c = 0 alone and uses sets 0 and 1.
            const int large = c == 0 ? 0 : 1 + c, small = c == 0 ? 1 : 7 + c;
            if (x != 0.0) vec_axpy(o + c * g, block + large * g, x, g);
            if (y != 0.0) vec_axpy(o + c * g, block + small * g, y, g);
          }
        }
      continue;
    }
    for (int kB = 0; kB < nlb; ++kB)
      for (int kA = 0; kA < nla; ++kA) {
        const double x = ca[kA] * cb[kB];
        // The block and one shell pair of out share the same layout here, so a single call adds
        // all vectors at once. A zero product means the primitive does not contribute to this
        // shell pair.
        if (x != 0.0) vec_axpy(out + (static_cast<int64_t>(kB) * nla + kA) * b, block, x, b);
      }
  }
  mem_release(block);
}

}  // namespace

// Result for one primitive pair without contraction coefficients; the caller applies those.
int eri_pair_record_point_potential(double* block, const double* point, const PrimitivePair* record,
                                    int32_t pair_components, double threshold) {
  return record_kernel(block, point, record, pair_components, threshold, 1);
}

// Vector 0 of each component goes to large and vector 1 to small. Neither is weighted, so the
// factor 1/4 of the contracted version is not included.
int eri_pair_record_point_potential_dirac(double* large, double* small, const double* point,
                                          const PrimitivePair* record, int32_t pair_components, double threshold) {
  double* parts[2] = {large, small};
  return record_kernel(parts, point, record, pair_components, threshold, 2);
}

// Needs records with 7 vectors per component pair and fills 7 * pair_components values, one run of
// pair_components for each vector.
int eri_pair_record_point_potential_with_deriv(double* block, const double* point, const PrimitivePair* record,
                                               int32_t pair_components, double threshold) {
  return record_kernel(block, point, record, pair_components, threshold, 7);
}

// Fills g = (2 la + 1)(2 lb + 1) values for each shell pair, with B's shell outer and A's inner.
void eri_shell_pair_point_potential(double* out, const double* point, const PrimitivePair* list,
                                    const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count, int32_t la,
                                    int32_t lb, double threshold) {
  shell_pair_kernel(out, point, list, basis_a, basis_b, count, la, lb, threshold, 1);
}

// Reads 2 vectors per component pair but writes a single block of g values per shell pair, because
// both products are added into it.
void eri_shell_pair_point_potential_dirac(double* out, const double* point, const PrimitivePair* list,
                                          const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count,
                                          int32_t la, int32_t lb, double threshold) {
  shell_pair_kernel(out, point, list, basis_a, basis_b, count, la, lb, threshold, 2, true);
}

// Reads 14 vectors per component pair and writes 7 g values per shell pair, so out is half as long
// as the vector count suggests.
void eri_shell_pair_point_potential_with_deriv_dirac(double* out, const double* point, const PrimitivePair* list,
                                                     const AtomBasis* basis_a, const AtomBasis* basis_b,
                                                     int32_t count, int32_t la, int32_t lb, double threshold) {
  shell_pair_kernel(out, point, list, basis_a, basis_b, count, la, lb, threshold, 14, true);
}

// Reads 7 vectors per component pair and keeps them apart in out, giving 7 g values per shell
// pair.
void eri_shell_pair_point_potential_with_deriv(double* out, const double* point, const PrimitivePair* list,
                                               const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count,
                                               int32_t la, int32_t lb, double threshold) {
  shell_pair_kernel(out, point, list, basis_a, basis_b, count, la, lb, threshold, 7);
}

}  // namespace kelvane
