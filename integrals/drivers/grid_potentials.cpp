// Potentials of densities at grid points and the point-potential
// contraction of grid-side vectors.
#include "integrals/drivers/grid_potentials.h"

#include <cstdio>

#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_potential.h"
#include "integrals/two_electron/point_charges.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Runs in three steps on one primitive-pair list: build it, fold the densities into it, evaluate
// it at the P points. R is only added to, so contributions of many atom pairs can be summed, and
// the caller must set its starting values.
void intd_pair_density_potential_at_points(double* R, const double* positions, const double* blocks,
                                           const AtomBasis* basis_a, const AtomBasis* basis_b,
                                           const double* centre_a, const double* centre_b, int32_t P, int32_t ndens,
                                           double threshold) {
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  eri_atom_pair_primitives(&list, &count, centre_a, centre_b, basis_a, basis_b, 0, ndens, 0, threshold);
  if (list == nullptr || count == 0) return;
  // The density blocks enter here and nowhere later: the potential step receives only the list, so
  // this call has to come before it.
  eri_pair_density_hermite(list, nullptr, centre_a, centre_b, basis_a, basis_b, blocks, count, ndens);
  eri_pair_potential_at_points(R, positions, list, P, count, ndens);
  mem_release(list);
}

void intd_density_potential_at_points(double* R, const double* D, const double* positions, const Basis* basis,
                                      int32_t P, int32_t ndens, double threshold) {
  // The packed length np separates consecutive densities in D; 64-bit arithmetic keeps s * np from
  // overflowing for large bases.
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2;
  const int32_t* offs = basis->atom_function_offset;
  for (int32_t i = 0; i < basis->natom; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t ni = offs[i + 1] - offs[i], nj = offs[j + 1] - offs[j];
      double* block = mem_take(static_cast<int64_t>(ni) * nj * ndens + 1);
      // Only pairs with j <= i are visited, so an off-diagonal block also stands for its mirror
      // image and counts twice. A diagonal block is expanded to the full square below and must
      // keep weight 1.
      const double scale = i == j ? 1.0 : 2.0;
      double* b = block;
      // Fills the block with the functions of atom i as rows and those of j as columns. Within a
      // diagonal block c can exceed r, and the indices are then swapped: r = 1, c = 3 reads packed
      // element 3 * 4 / 2 + 1 = 7, the same as r = 3, c = 1.
      for (int32_t s = 0; s < ndens; ++s)
        for (int64_t r = offs[i]; r < offs[i + 1]; ++r)
          for (int64_t c = offs[j]; c < offs[j + 1]; ++c)
            *b++ = scale * D[s * np + (r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r)];
      // Atom j goes in as A and atom i as B, because the callee expects rows over B and columns
      // over A.
      intd_pair_density_potential_at_points(R, positions, block, basis->blocks[j], basis->blocks[i],
                                            basis->xyz + 3 * j, basis->xyz + 3 * i, P, ndens, threshold);
      mem_release(block);
    }
}

void intd_scatter_point_block(double* V, const double* block, int32_t P, int32_t columns, int32_t point,
                              int32_t first_column, int32_t first_row, int32_t size_a, int32_t size_b,
                              int32_t shells_a, int32_t shells_b) {
  // The block is read strictly in sequence, so this loop nest must match the kernel's output
  // order. With size_a = size_b = 3 the value at index 9 is the first of the second A shell (ka =
  // 1, mb = 0, ma = 0) and lands in column first_column + 3.
  for (int32_t kb = 0; kb < shells_b; ++kb)
    for (int32_t ka = 0; ka < shells_a; ++ka)
      for (int32_t mb = 0; mb < size_b; ++mb)
        for (int32_t ma = 0; ma < size_a; ++ma) {
          const int64_t row = first_row + kb * size_b + mb, column = first_column + ka * size_a + ma;
          V[(row * columns + column) * P + point] = *block++;
        }
}

int32_t intd_shell_pair_potential_at_points(double* V, const double* positions, const AtomBasis* basis_a,
                                            const AtomBasis* basis_b, const double* centre_a,
                                            const double* centre_b, int32_t P, int32_t la, int32_t lb,
                                            int32_t relativistic, double threshold) {
  // kinetically balanced pairs: both products (a b and grad a . grad b)
  const bool dirac = relativistic != 0;
  // The dirac flag selects the list arguments, the Hermite step and the point kernel together. All
  // three work on the same list, so a change to one branch has to be carried through the others.
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  eri_shell_pair_primitives(&list, &count, basis_a, basis_b, centre_a, centre_b, la, lb, dirac ? 2 : 0, dirac ? 2 : 1,
                            threshold);
  if (list == nullptr || count == 0) return 0;
  if (dirac)
    eri_shell_pair_hermite_dirac(list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
  else
    eri_shell_pair_hermite(list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
  const int32_t sa = basis_a->shells_per_l[la], sb = basis_b->shells_per_l[lb];
  const int32_t size_a = 2 * la + 1, size_b = 2 * lb + 1;
  // One point's block, reused for every point; it is scattered into V before the next point
  // overwrites it.
  double* block = mem_take(static_cast<int64_t>(size_a) * size_b * sa * sb + 1);
  for (int32_t p = 0; p < P; ++p) {
    const double* at = positions + 3 * static_cast<int64_t>(p);
    if (dirac)
      eri_shell_pair_point_potential_dirac(block, at, list, basis_a, basis_b, count, la, lb, threshold);
    else
      eri_shell_pair_point_potential(block, at, list, basis_a, basis_b, count, la, lb, threshold);
    intd_scatter_point_block(V, block, P, size_a * sa, p, 0, 0, size_a, size_b, sa, sb);
  }
  mem_release(list);  // with the block behind it
  // A result of 1 tells the caller that every element of the V block has been written, for all P
  // points.
  return 1;
}

void intd_point_potential_contraction(double* out, const double* in, const double* positions, const Basis* basis,
                                      int32_t P, int32_t w, int32_t relativistic, double threshold) {
  const int64_t n = basis->nfunc, points = P;
  for (int32_t i = 0; i < basis->natom; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const AtomBasis* bi = basis->blocks[i];
      const AtomBasis* bj = basis->blocks[j];
      // On a diagonal atom pair m stops at k, so each pair of angular momentum groups is met once;
      // the mirrored pair is handled by the second contraction below. With lmax = 2 this visits 6
      // group pairs instead of 9.
      for (int32_t k = 0; k <= bi->lmax; ++k)
        for (int32_t m = 0; m <= (j == i ? k : bj->lmax); ++m) {
          const int32_t rows = (2 * k + 1) * bi->shells_per_l[k], cols = (2 * m + 1) * bj->shells_per_l[m];
          if (rows == 0 || cols == 0) continue;
          const int64_t g = basis->atom_function_offset[i] + bi->shell_offset[bi->first_shell_of_l[k]];
          const int64_t o = basis->atom_function_offset[j] + bj->shell_offset[bj->first_shell_of_l[m]];
          // V is not cleared here: it may be read only when the call below returns non-zero.
          double* V = mem_take(static_cast<int64_t>(rows) * cols * points + 1);
          if (intd_shell_pair_potential_at_points(V, positions, bj, bi, basis->xyz + 3 * j, basis->xyz + 3 * i, P,
                                                  m, k, relativistic, threshold)) {
            for (int64_t c = 0; c < w; ++c)
              for (int64_t mu = 0; mu < rows; ++mu)
                for (int64_t nu = 0; nu < cols; ++nu) {
                  // Element (mu, nu) of V is a run of P values, one per point, so each contraction
                  // step is an elementwise product over the points. in and out must not overlap,
                  // since out is updated while in is still being read.
                  const double* v = V + (mu * cols + nu) * points;
                  double* out_o = out + (c * n + o + nu) * points;
                  const double* in_g = in + (c * n + g + mu) * points;
                  vec_multiply_add_elementwise(out_o, v, in_g, points);
                  // The transposed contribution, from the nu functions into the mu functions. When
                  // g == o both groups are the same and V already holds the full square, so adding
                  // it would count everything twice.
                  if (g != o) vec_multiply_add_elementwise(out + (c * n + g + mu) * points, v,
                                                           in + (c * n + o + nu) * points, points);
                }
          }
          mem_release(V);
        }
    }
}

// Applies the transpose of the block at each point. Like its counterpart below it adds to out, so
// the caller clears out first if it wants the product alone.
void intd_grid_contract_into_columns(double* out, const double* in, const double* blocks, int32_t P,
                                     int32_t columns, int32_t rows) {
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      // The index is widened before multiplying: 100 rows, 100 columns and 300000 points give
      // 3000000000 values, beyond the int32 range.
      const double* b = blocks + (int64_t{i} * columns + j) * P;
      const double* x = in + int64_t{i} * P;
      double* y = out + int64_t{j} * P;
      for (int32_t p = 0; p < P; ++p) y[p] += b[p] * x[p];
    }
}

// Applies the block itself at each point. For an off-diagonal block of a symmetric matrix both
// routines are needed; for a full diagonal block one of them covers all elements.
void intd_grid_contract_into_rows(double* out, const double* in, const double* blocks, int32_t P, int32_t columns,
                                  int32_t rows) {
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double* b = blocks + (int64_t{i} * columns + j) * P;
      const double* x = in + int64_t{j} * P;
      double* y = out + int64_t{i} * P;
      for (int32_t p = 0; p < P; ++p) y[p] += b[p] * x[p];
    }
}

}  // namespace kelvane
