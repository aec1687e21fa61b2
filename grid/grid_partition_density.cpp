// Atomic-density partition weights from the atomic solutions in the orbital
// basis, and their derivatives.
#include <cmath>

#include "grid/grid_partition.h"
#include "xc/xc_regularise.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Each listed atom gets a factor c_A, the 4/3 power of its density at the point, and the incoming
// weight is multiplied by c_own / Z, with Z the sum of the factors. Densities come from
// contracting basis values with atomic orbitals in atomic_density, or from a linear fit in
// grid_density_partition_fitted. The derivative forms fill a temporary array with one row of 10
// doubles per atom and hand it to grid_partition_assemble; the weight-only form sums directly and
// needs no array. Nothing is kept between calls, and `own` is a position in the list, not an atom
// number.
constexpr double kDensityFloor = 1e-12;
// Second-derivative component of (a, b) in the value order.
constexpr int kSecond[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};

// rho and, by order, its derivatives with respect to the atom position:
// out[1 + a] = -d rho/dP_a, out[4 + q] = d2 rho/dP dP (xx, yy, zz, xy, xz, yz).
template <int ORDER>
void atomic_density(double* out, const double* coefficients, const double* occupations,
                    const double* values, const int32_t* functions, int32_t stride, int32_t first,
                    int32_t count, int32_t nf, int32_t no) {
  // Number of components carried per function and per result: the value, then 3 first and 6 second
  // derivatives. `stride` must be at least this large, since the first C entries of each
  // function's values are read.
  constexpr int C = ORDER == 0 ? 1 : ORDER == 1 ? 4 : 10;
  for (int c = 0; c < C; ++c) out[c] = 0.0;
  for (int32_t j = 0; j < no; ++j) {
    const double occupation = occupations[j];
    // An empty orbital adds nothing to any component, so its whole contraction over the functions
    // is skipped.
    if (occupation == 0.0) continue;
    const double* row = coefficients + static_cast<int64_t>(j) * nf;
    double psi[C] = {};
    for (int32_t k = 0; k < count; ++k) {
      // `functions` holds global numbers while a coefficient row covers one atom, so the atom's
      // first function is subtracted: global 17 with first 12 reads column 5. The values are
      // addressed by the position k instead.
      const double c = row[functions[k] - first];
      const double* v = values + static_cast<int64_t>(k) * stride;
      for (int q = 0; q < C; ++q) psi[q] += c * v[q];
    }
    out[0] += occupation * psi[0] * psi[0];
    // psi holds derivatives with respect to the point. Moving the atom is the opposite of moving
    // the point, hence the minus sign here; in the second derivatives the two signs cancel.
    if constexpr (ORDER >= 1)
      for (int a = 0; a < 3; ++a) out[1 + a] -= 2.0 * occupation * psi[0] * psi[1 + a];
    if constexpr (ORDER >= 2) {
      const int pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
      for (int q = 0; q < 6; ++q) {
        const int a = pairs[q][0], b = pairs[q][1];
        // Product rule on psi^2. kSecond finds the mixed component of psi, for example (x, z) at
        // entry 8, which is also where q = 4 is stored in out.
        out[4 + q] += 2.0 * occupation * (psi[0] * psi[kSecond[a][b]] + psi[1 + a] * psi[1 + b]);
      }
    }
  }
}

// c_A and, by order, dc_A (3) and d2c_A (the 6 components above) of every
// listed atom, rows of 10.
template <int ORDER>
void atom_factors(double* rows, AtomBasis* const* table, const double* values, const int32_t* list,
                  const int32_t* offsets, const int32_t* functions, const int32_t* first_function,
                  int32_t stride, int32_t m) {
  for (int32_t i = 0; i < m; ++i) {
    const AtomBasis* block = table[list[i]];
    double rho[10];
    // The values and function numbers are advanced to this atom's slice, so atomic_density counts
    // k from 0. nfunc is passed twice because the coefficient matrix is square: as many orbitals
    // as functions.
    atomic_density<ORDER>(rho, block->atomic_matrix, block->atomic_vector2,
                          values + static_cast<int64_t>(offsets[i]) * stride, functions + offsets[i],
                          stride, first_function[list[i]], offsets[i + 1] - offsets[i], block->nfunc,
                          block->nfunc);
    double* out = rows + 10 * static_cast<int64_t>(i);
    // The floor bounds r away from zero, because c / r and c / r^2 are formed below. It also keeps
    // c at about 1e-16 or more, so Z stays positive for a list with at least one atom.
    const double r = rho[0] > kDensityFloor ? rho[0] : kDensityFloor;
    const double c = std::pow(r, 4.0 / 3.0);
    out[0] = c;
    // With ORDER 1 the entries 4 to 9 of the row stay unset, so such rows may only be assembled
    // with order 1 or less.
    if constexpr (ORDER >= 1) {
      // First derivative of r^(4/3), reusing the power already computed. For r = 8, c = 16 and f1
      // = 4/3 * 16 / 8 = 8/3, which is 4/3 * 8^(1/3).
      const double f1 = 4.0 / 3.0 * c / r;
      for (int a = 0; a < 3; ++a) out[1 + a] = f1 * rho[1 + a];
      if constexpr (ORDER >= 2) {
        // Second derivative of r^(4/3), which multiplies the product of two density gradients. For
        // r = 8 it is 4/9 * 16 / 64 = 1/9.
        const double f2 = 4.0 / 9.0 * c / (r * r);
        const int pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
        for (int q = 0; q < 6; ++q)
          out[4 + q] = f1 * rho[4 + q] + f2 * rho[1 + pairs[q][0]] * rho[1 + pairs[q][1]];
      }
    }
  }
}

}  // namespace

void grid_atomic_density_d1(double* out, const double* coefficients, const double* occupations,
                            const double* values, const int32_t* functions, int32_t stride,
                            int32_t first, int32_t count, int32_t nf, int32_t no) {
  atomic_density<1>(out, coefficients, occupations, values, functions, stride, first, count, nf, no);
}

void grid_atomic_density_d2(double* out, const double* coefficients, const double* occupations,
                            const double* values, const int32_t* functions, int32_t stride,
                            int32_t first, int32_t count, int32_t nf, int32_t no) {
  atomic_density<2>(out, coefficients, occupations, values, functions, stride, first, count, nf, no);
}

void grid_atomic_density_at_point(double* rho, const double* coefficients, const double* occupations,
                                  const double* values, const int32_t* functions, int32_t stride,
                                  int32_t first, int32_t count, int32_t nf, int32_t no) {
  atomic_density<0>(rho, coefficients, occupations, values, functions, stride, first, count, nf, no);
}

// Assembly shared with the fitted partition: rows of 10 per listed atom
// (c, dc[3], d2c[6] in the order xx, yy, zz, xy, xz, yz).
void grid_partition_assemble(double* weight, double* gradient, double* hessian, const double* rows,
                             int32_t own, int32_t m, int32_t order) {
  const int64_t M3 = 3 * static_cast<int64_t>(m);
  double Z = 0.0;
  for (int32_t i = 0; i < m; ++i) Z += rows[10 * i];
  double W = 0.0;
  // The weight is scaled in place, so the caller's value (a quadrature weight, or 1 for the bare
  // partition) carries through to the gradient and Hessian. An empty list leaves Z at 0 and the
  // row of `own` is then not read.
  if (Z > 0.0) W = *weight * rows[10 * own] / Z;
  *weight = W;
  if (order < 1) return;
  // Derivatives of W with respect to another atom's c_A: f is the first, g2 the second. With
  // weight 2, c_own = 3 and one other atom with c = 1, Z = 4, W = 1.5, f = -0.375 and g2 = 0.1875,
  // matching the derivatives of 6 / (3 + c). The own atom's entries use the same factors, without
  // the term from c_own in the numerator.
  const double f = Z > 0.0 ? -W / Z : 0.0;
  const double g2 = Z > 0.0 ? 2.0 * W / (Z * Z) : 0.0;
  if (order >= 2) {
    // Maps a pair of directions to the row's second-derivative order, so (y, z) gives 5 and reads
    // entry 9 of the row.
    const int index[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) {
            if (i == j && c > r) continue;
            double h = g2 * rows[10 * i + 1 + r] * rows[10 * j + 1 + c];
            // Each c_A depends on the position of atom A only, so its second derivatives enter the
            // diagonal blocks alone.
            if (i == j) h += f * rows[10 * i + 4 + index[r][c]];
            // Elements are assigned, not accumulated, and those above the diagonal keep whatever
            // the caller had there.
            hessian[(3 * i + r) * M3 + 3 * j + c] = h;
          }
  }
  for (int32_t i = 0; i < m; ++i)
    for (int a = 0; a < 3; ++a) gradient[3 * i + a] = f * rows[10 * i + 1 + a];
}

void grid_density_partition_weight(double* weight, AtomBasis* const* table, const double* values,
                                   const int32_t* list, const int32_t* offsets,
                                   const int32_t* functions, const int32_t* first_function,
                                   int32_t stride, int32_t own, int32_t m) {
  double Z = 0.0, mine = 0.0;
  for (int32_t i = 0; i < m; ++i) {
    const AtomBasis* block = table[list[i]];
    double rho;
    atomic_density<0>(&rho, block->atomic_matrix, block->atomic_vector2,
                      values + static_cast<int64_t>(offsets[i]) * stride, functions + offsets[i], stride,
                      first_function[list[i]], offsets[i + 1] - offsets[i], block->nfunc, block->nfunc);
    // The same floor and power as in atom_factors; the two must stay alike for this weight to
    // agree with the one returned by the derivative forms.
    const double c = std::pow(rho > kDensityFloor ? rho : kDensityFloor, 4.0 / 3.0);
    Z += c;
    if (i == own) mine = c;
  }
  *weight = Z > 0.0 ? *weight * mine / Z : 0.0;
}

void grid_density_partition_gradient(double* weight, double* gradient, AtomBasis* const* table,
                                     const double* values, const int32_t* list,
                                     const int32_t* offsets, const int32_t* functions,
                                     const int32_t* first_function, int32_t stride, int32_t own,
                                     int32_t m) {
  // The extra element keeps the request above zero for an empty list.
  double* rows = mem_take<double>(10 * static_cast<int64_t>(m) + 1);
  atom_factors<1>(rows, table, values, list, offsets, functions, first_function, stride, m);
  grid_partition_assemble(weight, gradient, nullptr, rows, own, m, 1);
  mem_release(rows);
}

void grid_density_partition_hessian(double* weight, double* gradient, double* hessian,
                                    AtomBasis* const* table, const double* values,
                                    const int32_t* list, const int32_t* offsets,
                                    const int32_t* functions, const int32_t* first_function,
                                    int32_t stride, int32_t own, int32_t m) {
  double* rows = mem_take<double>(10 * static_cast<int64_t>(m) + 1);
  // Second derivatives are read from the values here, so each function needs all 10 components and
  // `stride` must be at least 10.
  atom_factors<2>(rows, table, values, list, offsets, functions, first_function, stride, m);
  grid_partition_assemble(weight, gradient, hessian, rows, own, m, 2);
  mem_release(rows);
}

void grid_density_partition_fitted(double* weight, double* gradient, double* hessian,
                                   const double* fit, const double* values, const int32_t* functions,
                                   const int32_t* offsets, int32_t own, int32_t stride, int32_t m,
                                   int32_t order) {
  double* rows = mem_take<double>(10 * static_cast<int64_t>(m) + 1);
  const int pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
  for (int32_t i = 0; i < m; ++i) {
    // t_A, its derivatives with respect to the atom position (minus the
    // point derivatives) and its second derivatives.
    double t[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t k = offsets[i]; k < offsets[i + 1]; ++k) {
      // The fit coefficient is looked up by global function number, the values by position k in
      // the list; the two indices are not interchangeable.
      const double c = fit[functions[k]];
      const double* v = values + static_cast<int64_t>(k) * stride;
      // The density is linear in the fit, not a sum of squares, so t[0] can come out negative.
      // That is why it goes through the regularisation before the fractional power.
      t[0] += c * v[0];
      if (order >= 1)
        for (int a = 0; a < 3; ++a) t[1 + a] -= c * v[1 + a];
      if (order >= 2)
        for (int q = 0; q < 6; ++q) t[4 + q] += c * v[4 + q];
    }
    double R[5];
    xc_regularised_density(R, t[0], 1e-7, 1e-16);
    const double r = R[0];
    const double c = std::pow(r, 4.0 / 3.0);
    double* out = rows + 10 * static_cast<int64_t>(i);
    out[0] = c;
    const double f1 = 4.0 / 3.0 * c / r;
    // R[1] and R[2] enter as the first and second derivatives of R[0] with respect to t[0], so
    // each derivative of c carries the chain through the regularisation. Orders not asked for are
    // stored as zero.
    for (int a = 0; a < 3; ++a) out[1 + a] = order >= 1 ? f1 * R[1] * t[1 + a] : 0.0;
    // Second derivative of c with respect to t: c' R'' + c'' R'^2, where c' = f1 and c'' = 4/9 c /
    // r^2.
    const double f2 = f1 * R[2] + 4.0 / 9.0 * c / (r * r) * R[1] * R[1];
    for (int q = 0; q < 6; ++q)
      out[4 + q] = order >= 2 ? f2 * t[1 + pairs[q][0]] * t[1 + pairs[q][1]] + f1 * R[1] * t[4 + q] : 0.0;
  }
  grid_partition_assemble(weight, gradient, hessian, rows, own, m, order);
  mem_release(rows);
}

}  // namespace kelvane
