// Periodic cells: the cluster of cells inside the ellipsoid of the
// replication counts, cell vectors, replication, and the folds of gradients
// and Hessians onto the input cell plus six cell components.
#include <cmath>
#include <cstring>

#include "linalg/index.h"
#include "linalg/packed.h"
#include "linalg/sort.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Null triplets only counts, so the array (three entries per cell) can be sized first. With na =
// 2, nb = 1, nc = 0 the test is 4 K^2 + L^2 <= 4: five cells at k = 0 and one each at k = -1 and k
// = 1, 7 in all.
int32_t mol_cell_list(int32_t* triplets, int32_t na, int32_t nb, int32_t nc) {
  // Directions must be filled in the order a, b, c; a zero count before a non-zero one gives an
  // empty list, while three zeros still give the origin cell.
  if (na < 0 || nb < 0 || nc < 0 || (na == 0 && (nb != 0 || nc != 0)) || (nb == 0 && nc != 0))
    return 0;
  // Integer tests of the ellipsoid; 64-bit products so that large counts
  // cannot overflow.
  const int64_t a2 = int64_t{na} * na, b2 = int64_t{nb} * nb, c2 = int64_t{nc} * nc;
  int32_t count = 0;
  for (int32_t i = -nc; i <= nc; ++i)
    for (int32_t k = -nb; k <= nb; ++k)
      for (int32_t l = -na; l <= na; ++l) {
        const int64_t L = l, K = k, I = i;
        bool inside;
        // Zero counts need their own tests: with c2 = 0 the full inequality reads 0 <= 0 and would
        // accept the corners of the a-b rectangle too.
        if (na == 0)
          inside = true;
        else if (nb == 0)
          inside = true;
        else if (nc == 0)
          inside = K * K * a2 + L * L * b2 <= a2 * b2;
        else
          inside = L * L * b2 * c2 + K * K * a2 * c2 + I * I * a2 * b2 <= a2 * b2 * c2;
        if (!inside) continue;
        if (triplets) {
          triplets[3 * count] = l;
          triplets[3 * count + 1] = k;
          triplets[3 * count + 2] = i;
        }
        ++count;
      }
  return count;
}

// Puts a along x and b in the xy plane, so v[1], v[2] and v[5] are zero, the form that the six
// cell components of the folds rely on. Angles are in radians, and the sine of p[5] must not
// vanish because it divides.
void mol_cell_vectors(double* v, const double* p) {
  const double a = p[0], b = p[1], c = p[2];
  const double ca = std::cos(p[3]), cb = std::cos(p[4]), cg = std::cos(p[5]);
  const double sg = std::sin(p[5]);
  v[0] = a;
  v[1] = 0.0;
  v[2] = 0.0;
  v[3] = b * cg;
  v[4] = b * sg;
  v[5] = 0.0;
  v[6] = c * cb;
  v[7] = c * (ca - cb * cg) / sg;
  v[8] = c * std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg) / sg;
}

// Only dot products enter, so the vectors may have any orientation, but none may have zero length.
void mol_cell_parameters(double* p, const double* v) {
  auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
  const double* a = v;
  const double* b = v + 3;
  const double* c = v + 6;
  const double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), lc = std::sqrt(dot(c, c));
  p[0] = la;
  p[1] = lb;
  p[2] = lc;
  p[3] = std::acos(dot(b, c) / (lb * lc));
  p[4] = std::acos(dot(a, c) / (la * lc));
  p[5] = std::acos(dot(a, b) / (la * lb));
}

void mol_cell_translation_lengths(double* lengths, const double* v, const int32_t* t,
                                  int32_t count) {
  for (int32_t q = 0; q < count; ++q) {
    double s[3];
    for (int x = 0; x < 3; ++x) s[x] = t[3 * q] * v[x] + t[3 * q + 1] * v[3 + x] + t[3 * q + 2] * v[6 + x];
    lengths[q] = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  }
}

// Sorting by translation length brings the origin cell (length 0) to the front, where in-place
// replication and both folds need it; mol_cell_list emits it in the middle.
void mol_sort_cells(int32_t* triplets, const double* vectors, int32_t count) {
  double* lengths = mem_take<double>(count);
  int32_t* order = mem_take<int32_t>(count);
  int32_t* work = mem_take<int32_t>(count);
  int32_t* copy = mem_take<int32_t>(3 * static_cast<int64_t>(count));
  mol_cell_translation_lengths(lengths, vectors, triplets, count);
  vec_argsort(lengths, order, work, count);
  std::memcpy(copy, triplets, 12 * static_cast<size_t>(count));
  vec_gather_int_rows(triplets, copy, order, 3, count);
  mem_release(lengths);
}

void mol_replicate_cells(double* out, const double* in, const double* v, const int32_t* t,
                         int32_t c, int32_t f) {
  // Cells from the last to the first, so that out may be in: the first cell
  // of a sorted list is the origin cell and reads only its own atoms.
  for (int32_t q = f - 1; q >= 0; --q) {
    const int32_t l = t[3 * q], k = t[3 * q + 1], i = t[3 * q + 2];
    double s[3];
    for (int x = 0; x < 3; ++x) s[x] = l * v[x] + k * v[3 + x] + i * v[6 + x];
    for (int32_t j = 0; j < c; ++j)
      for (int x = 0; x < 3; ++x)
        out[3 * (static_cast<int64_t>(q) * c + j) + x] = in[3 * j + x] + s[x];
  }
}

// Atom j of a cell sits at x_j + l a + k b + i c, so its gradient adds unchanged to atom j of the
// origin cell and, times l, k or i, to the vector components. The origin cell must come first, and
// g needs room for 3c + 6 values even when f is 1.
void mol_fold_cell_gradient(double* g, const int32_t* t, int32_t c, int32_t f) {
  // Summed apart from g, because g[3c] onwards still holds the gradient of the second cell until
  // the loop has read it.
  double cell[6] = {0, 0, 0, 0, 0, 0};
  for (int32_t q = 0; q < f; ++q) {
    const int32_t l = t[3 * q], k = t[3 * q + 1], i = t[3 * q + 2];
    if (l == 0 && k == 0 && i == 0) continue;
    double S[3] = {0, 0, 0};
    for (int32_t j = 0; j < c; ++j)
      for (int x = 0; x < 3; ++x) {
        const double value = g[3 * (static_cast<int64_t>(q) * c + j) + x];
        g[3 * j + x] += value;
        S[x] += value;
      }
    cell[0] += l * S[0];
    cell[1] += k * S[0];
    cell[2] += k * S[1];
    cell[3] += i * S[0];
    cell[4] += i * S[1];
    cell[5] += i * S[2];
  }
  for (int x = 0; x < 6; ++x) g[3 * c + x] = cell[x];
}

// h is a packed lower triangle, element (r, s) at r(r+1)/2 + s. Blocks coupling two different
// cells are not folded in.
void mol_fold_cell_hessian(double* h, const int32_t* t, int32_t c, int32_t f) {
  const int64_t n = 3 * static_cast<int64_t>(c);
  // Every cell but the origin cell adds its diagonal block, as the gradient
  // fold adds every cell but the origin cell.
  for (int32_t q = 0; q < f; ++q) {
    const int32_t l = t[3 * q], k = t[3 * q + 1], i = t[3 * q + 2];
    if (l == 0 && k == 0 && i == 0) continue;
    const int64_t o = n * q;
    for (int64_t r = 0; r < n; ++r)
      for (int64_t s = 0; s <= r; ++s) h[r * (r + 1) / 2 + s] += h[(o + r) * (o + r + 1) / 2 + o + s];
  }
  // 18c zeros for the 6 by 3c coupling block and 21 for a packed triangle of order 6. They go into
  // h only after the fold, since those rows held the second cell's data. The cell block becomes
  // f/4 on the diagonal, 1.75 for 7 cells.
  double* work = mem_take<double>(18 * static_cast<int64_t>(c) + 21);
  double* zero = work;
  double* unit = work + 18 * static_cast<int64_t>(c);
  vec_fill(work, 0.0, 18 * static_cast<int64_t>(c) + 21);
  const int32_t order = 3 * c + 6;
  vec_block_copy(h, zero, order, order, 0, 0, 3 * c, 3 * c, 6, 0);
  vec_shift_diagonal(unit, f / 4.0, 6, 0);
  vec_packed_subblock_copy(h, unit, 3 * c, 6, 0);
  mem_release(work);
}

// Takes the step in the component order of mol_fold_cell_gradient; the three zero entries of v
// stay untouched.
void mol_cell_add_step(double* v, const double* step) {
  v[0] += step[0];
  v[3] += step[1];
  v[4] += step[2];
  v[6] += step[3];
  v[7] += step[4];
  v[8] += step[5];
}

}  // namespace kelvane
