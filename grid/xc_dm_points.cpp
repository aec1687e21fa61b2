// Point kernels of the density-matrix exchange-correlation drivers and the
// services over explicit lists of points.
#include "grid/xc_dm_points.h"

#include "grid/grid_basis_values.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "grid/grid_rules.h"
#include "grid/radial_map.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t packed_row(int32_t i) { return static_cast<int64_t>(i) * (i + 1) / 2; }

// Products with D: rows (component rows of the values, R rows of K) and
// P_r = D row_r for r < R, from one gathered packed row per function.
// Returns the pool block (rows, then products) to release.
double* products(double** rows_out, double** products_out, const double* D, const double* values,
                 const int32_t* index, int32_t h, int32_t K, int32_t C, int32_t R) {
  double* block = mem_take<double>(int64_t{K} * (C + R + 1) + 1);
  double* rows = block;
  double* prod = rows + int64_t{C} * K;
  double* gathered = prod + int64_t{R} * K;
  for (int32_t c = 0; c < C; ++c)
    for (int32_t i = 0; i < K; ++i) rows[int64_t{c} * K + i] = values[int64_t{i} * h + c];
  vec_fill(prod, 0.0, int64_t{R} * K);
  for (int32_t i = 0; i < K; ++i) {
    const double* row = D + packed_row(index[i]);
    for (int32_t k = 0; k <= i; ++k) gathered[k] = row[index[k]];
    for (int32_t r = 0; r < R; ++r) {
      const double* B = rows + int64_t{r} * K;
      double* P = prod + int64_t{r} * K;
      P[i] += vec_dot(gathered, B, i + 1);
      vec_axpy(P, gathered, B[i], i);
    }
  }
  *rows_out = rows;
  *products_out = prod;
  return block;
}

// rho, gradient and (kinetic) tau from rows and products of the 4 first rows.
void first_elements(double* record, const double* B, const double* P, int32_t K, int32_t R) {
  record[0] = vec_dot(B, P, K);
  for (int a = 0; a < 3; ++a) record[1 + a] = 2.0 * vec_dot(B + int64_t{1 + a} * K, P, K);
  if (R >= 4) {
    double tau = 0.0;
    for (int a = 1; a <= 3; ++a) tau += vec_dot(B + int64_t{a} * K, P + int64_t{a} * K, K);
    record[4] = tau;
  }
}

// Second-derivative component of (a, b) in the value order.
constexpr int kSecond[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};

}  // namespace

void grid_point_density(double* record, const double* D, const double* values,
                        const int32_t* function_indices, int32_t h, int32_t K) {
  double *B, *P;
  double* block = products(&B, &P, D, values, function_indices, h, K, 1, 1);
  record[0] = vec_dot(B, P, K);
  mem_release(block);
}

void grid_point_density_gradient(double* record, const double* D, const double* values,
                                 const int32_t* function_indices, int32_t h, int32_t K) {
  double *B, *P;
  double* block = products(&B, &P, D, values, function_indices, h, K, 4, 1);
  first_elements(record, B, P, K, 1);
  mem_release(block);
}

void grid_point_density_kinetic(double* record, const double* D, const double* values,
                                const int32_t* function_indices, int32_t h, int32_t K) {
  double *B, *P;
  double* block = products(&B, &P, D, values, function_indices, h, K, 4, 4);
  first_elements(record, B, P, K, 4);
  mem_release(block);
}

void grid_point_density_laplacian(double* record, const double* D, const double* values,
                                  const int32_t* function_indices, int32_t h, int32_t K) {
  // Rows: phi, phi_x, phi_y, phi_z, then L in place of xx; products of all
  // five rows.
  double* block = mem_take<double>(int64_t{K} * 11 + 1);
  double* rows = block;
  double* prod = rows + 5 * int64_t{K};
  double* gathered = prod + 5 * int64_t{K};
  for (int32_t i = 0; i < K; ++i) {
    const double* v = values + int64_t{i} * h;
    for (int c = 0; c < 4; ++c) rows[int64_t{c} * K + i] = v[c];
    rows[4 * int64_t{K} + i] = v[4] + v[5] + v[6];
  }
  vec_fill(prod, 0.0, 5 * int64_t{K});
  for (int32_t i = 0; i < K; ++i) {
    const double* row = D + packed_row(function_indices[i]);
    for (int32_t k = 0; k <= i; ++k) gathered[k] = row[function_indices[k]];
    for (int r = 0; r < 5; ++r) {
      const double* B = rows + int64_t{r} * K;
      double* P = prod + int64_t{r} * K;
      P[i] += vec_dot(gathered, B, i + 1);
      vec_axpy(P, gathered, B[i], i);
    }
  }
  first_elements(record, rows, prod, K, 4);
  const double* L = rows + 4 * int64_t{K};
  record[5] = vec_dot(L, prod, K);
  record[6] = vec_dot(L, prod + 4 * int64_t{K}, K);
  mem_release(block);
}

void grid_point_matrix(double* V, const double* v, const double* values,
                       const int32_t* function_indices, double w, int32_t h, int32_t K) {
  const double x = w * v[0];
  for (int32_t i = 0; i < K; ++i) {
    double* row = V + packed_row(function_indices[i]);
    const double a = x * values[int64_t{i} * h];
    for (int32_t k = 0; k <= i; ++k) row[function_indices[k]] += a * values[int64_t{k} * h];
  }
}

namespace {

// r_k of the gradient kernel.
void gradient_row(double* r, const double* v, const double* values, double w, int32_t h,
                  int32_t K) {
  for (int32_t k = 0; k < K; ++k) {
    const double* p = values + int64_t{k} * h;
    r[k] = w * (v[0] * p[0] * 0.5 + v[1] * p[1] + v[2] * p[2] + v[3] * p[3]);
  }
}

template <bool KINETIC>
void matrix_gradient(double* V, const double* v, const double* values, const int32_t* index,
                     double w, int32_t h, int32_t K) {
  double* r = mem_take<double>(K + 1);
  gradient_row(r, v, values, w, h, K);
  const double t = KINETIC ? w * v[4] : 0.0;
  for (int32_t i = 0; i < K; ++i) {
    double* row = V + packed_row(index[i]);
    const double* pi = values + int64_t{i} * h;
    for (int32_t k = 0; k <= i; ++k) {
      const double* pk = values + int64_t{k} * h;
      double s = pk[0] * r[i] + r[k] * pi[0];
      if constexpr (KINETIC) s += t * (pi[1] * pk[1] + pi[2] * pk[2] + pi[3] * pk[3]);
      row[index[k]] += s;
    }
  }
  mem_release(r);
}

}  // namespace

void grid_point_matrix_gradient(double* V, const double* v, const double* values,
                                const int32_t* function_indices, double w, int32_t h, int32_t K) {
  matrix_gradient<false>(V, v, values, function_indices, w, h, K);
}

void grid_point_matrix_kinetic(double* V, const double* v, const double* values,
                               const int32_t* function_indices, double w, int32_t h, int32_t K) {
  matrix_gradient<true>(V, v, values, function_indices, w, h, K);
}

namespace {

// The explicit terms: a point's contribution to element (mu, nu) is
// sum over the products P(mu) Q(nu) + Q(mu) P(nu) of the two row sets
// below; moving the functions of atom B by coordinate c changes it by
// -(Pc(mu) Q(nu) + Qc(mu) P(nu)) for mu on B, likewise for nu.
// Local: P = x phi / 2... expressed through rows Z (weighted) and phi:
//   element = phi(nu) Z(mu) + Z(nu) phi(mu).
// Z, Zc: the weighted rows and their derivatives; phi, phic.
void explicit_terms(double* dV, const double* phi, const double* phic, const double* Z,
                    const double* Zc, const int32_t* index, const int32_t* atom_of,
                    const int32_t* list, int32_t nbf, int32_t K, int32_t own) {
  const int64_t M = packed_row(nbf);
  const int32_t A = list[own];
  for (int32_t mu = 0; mu < K; ++mu) {
    const int64_t row = packed_row(index[mu]);
    const int32_t bm = atom_of[mu];
    for (int32_t nu = 0; nu <= mu; ++nu) {
      const int64_t e = row + index[nu];
      const int32_t bn = atom_of[nu];
      for (int c = 0; c < 3; ++c) {
        if (bm != own) {
          const double t = Zc[int64_t{c} * K + mu] * phi[nu] + phic[int64_t{c} * K + mu] * Z[nu];
          dV[(3 * int64_t{list[bm]} + c) * M + e] -= t;
          dV[(3 * int64_t{A} + c) * M + e] += t;
        }
        if (bn != own) {
          const double t = Z[mu] * phic[int64_t{c} * K + nu] + phi[mu] * Zc[int64_t{c} * K + nu];
          dV[(3 * int64_t{list[bn]} + c) * M + e] -= t;
          dV[(3 * int64_t{A} + c) * M + e] += t;
        }
      }
    }
  }
}

template <bool GRADIENT>
void matrix_nuc1(double* dV, const double* v, const double* values, const int32_t* index,
                 const int32_t* offsets, const int32_t* list, double w, int32_t nbf, int32_t h,
                 int32_t K, int32_t own, int32_t n) {
  if (K <= 0) return;
  // phi, phi_c (3), Z, Z_c (3), atom of each function.
  double* block = mem_take<double>(8 * int64_t{K} + K / 2 + 1);
  double* phi = block;
  double* phic = phi + K;
  double* Z = phic + 3 * int64_t{K};
  double* Zc = Z + K;
  auto* atom_of = reinterpret_cast<int32_t*>(Zc + 3 * int64_t{K});
  for (int32_t k = 0; k < n; ++k)
    for (int32_t mu = offsets[k]; mu < offsets[k + 1]; ++mu) atom_of[mu] = k;
  for (int32_t mu = 0; mu < K; ++mu) {
    const double* p = values + int64_t{mu} * h;
    phi[mu] = p[0];
    for (int c = 0; c < 3; ++c) phic[int64_t{c} * K + mu] = p[1 + c];
    if constexpr (GRADIENT) {
      Z[mu] = w * (v[0] * p[0] * 0.5 + v[1] * p[1] + v[2] * p[2] + v[3] * p[3]);
      for (int c = 0; c < 3; ++c)
        Zc[int64_t{c} * K + mu] = w * (v[0] * p[1 + c] * 0.5 + v[1] * p[kSecond[0][c]] +
                                       v[2] * p[kSecond[1][c]] + v[3] * p[kSecond[2][c]]);
    } else {
      Z[mu] = 0.5 * w * v[0] * p[0];
      for (int c = 0; c < 3; ++c) Zc[int64_t{c} * K + mu] = 0.5 * w * v[0] * p[1 + c];
    }
  }
  explicit_terms(dV, phi, phic, Z, Zc, index, atom_of, list, nbf, K, own);
  mem_release(block);
}

}  // namespace

void grid_point_matrix_nuc1(double* dV, const double* v, const double* values,
                            const int32_t* function_indices, const int32_t* atom_offsets,
                            const int32_t* atom_list, double w, int32_t nbf, int32_t h, int32_t K,
                            int32_t own, int32_t n) {
  matrix_nuc1<false>(dV, v, values, function_indices, atom_offsets, atom_list, w, nbf, h, K, own, n);
}

void grid_point_matrix_gradient_nuc1(double* dV, const double* v, const double* values,
                                     const int32_t* function_indices, const int32_t* atom_offsets,
                                     const int32_t* atom_list, double w, int32_t nbf, int32_t h,
                                     int32_t K, int32_t own, int32_t n) {
  matrix_nuc1<true>(dV, v, values, function_indices, atom_offsets, atom_list, w, nbf, h, K, own, n);
}

// ------------------------------------------------------------ listed points

void grid_point_coordinates(double* coordinates, const Molecule* molecule, const Grid* grid,
                            int32_t selector) {
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  const int32_t g = selector ? 0 : 1;
  int64_t o = 0;
  for (int32_t a = 0; a < grid->natoms; ++a)
    for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
      double r, wr;
      grid_radial_point(&r, &wr, grid->radial_scale[a], grid->shell_count[a], s);
      const int32_t count = grid->atom_codes[a][2 * s + g];
      grid_place_sphere(sphere, sphere_weights, molecule->xyz + 3 * a, grid->frame + 9 * a, r, r * r * wr,
                        count);
      vec_copy(coordinates + 3 * o, sphere, 3 * int64_t{count});
      o += count;
    }
  mem_release(sphere);
}

namespace {

// Work of the listed-point services: atom list, offsets, indices, values.
struct ListedWork {
  void* block;
  double* values;
  int32_t *list, *offsets, *index;
  int32_t h;
};

ListedWork take_listed_work(Basis* basis, double threshold, int32_t g) {
  bas_compute_extents(basis, threshold);
  ListedWork w;
  const int64_t nbf = basis->nfunc, N = basis->natom;
  w.h = g ? 4 : 1;
  w.block = mem_take<double>(nbf * w.h + (nbf + 2 * (N + 1)) / 2 + 2);
  w.values = static_cast<double*>(w.block);
  w.list = reinterpret_cast<int32_t*>(w.values + nbf * w.h);
  w.offsets = w.list + N + 1;
  w.index = w.offsets + N + 1;
  return w;
}

int32_t listed_values(ListedWork& w, const Basis* basis, const double* p) {
  grid_list_atoms_near_point(w.list, nullptr, basis->xyz, p, basis->atom_extent, -1, basis->natom);
  return w.h == 1 ? grid_basis_values(basis, p, w.list, w.values, w.index, w.offsets)
                  : grid_basis_values_d1(basis, p, w.list, w.values, w.index, w.offsets);
}

void listed_density(double* out, const double* D, const ListedWork& w, int32_t K) {
  double record[8] = {};
  if (w.h == 1)
    grid_point_density(record, D, w.values, w.index, 1, K);
  else
    grid_point_density_gradient(record, D, w.values, w.index, 4, K);
  for (int32_t c = 0; c < w.h; ++c) out[c] = record[c];
}

void listed_matrix(double* V, const double* potential, double weight, const ListedWork& w, int32_t K) {
  double v[4] = {potential[0], 0.0, 0.0, 0.0};
  if (w.h == 1) {
    grid_point_matrix(V, v, w.values, w.index, weight, 1, K);
  } else {
    for (int c = 1; c < 4; ++c) v[c] = potential[c];
    grid_point_matrix_gradient(V, v, w.values, w.index, weight, 4, K);
  }
}

}  // namespace

void grid_density_at_points(double* records, const double* points, const double* D, Basis* basis,
                            double threshold, int32_t g, int32_t n) {
  grid_density_at_points_sets(nullptr, records, points, nullptr, D, basis, threshold, g, n, 0);
}

void grid_density_at_points_sets(double* set_records, double* records, const double* points,
                                 const double* sets, const double* D, Basis* basis,
                                 double threshold, int32_t g, int32_t n, int32_t m) {
  if (n <= 0) return;
  ListedWork w = take_listed_work(basis, threshold, g);
  const int64_t M = packed_row(basis->nfunc);
  for (int32_t p = 0; p < n; ++p) {
    const int32_t K = listed_values(w, basis, points + 3 * int64_t{p});
    listed_density(records + int64_t{p} * w.h, D, w, K);
    for (int32_t j = 0; j < m; ++j)
      listed_density(set_records + (int64_t{p} * m + j) * w.h, sets + j * M, w, K);
  }
  mem_release(w.block);
}

void grid_matrix_from_point_potentials(double* V, const double* potentials, const double* weights,
                                       const double* points, Basis* basis, double threshold,
                                       int32_t g, int32_t n) {
  grid_matrices_from_point_potentials(V, potentials, weights, points, basis, threshold, g, n, 1);
}

void grid_matrices_from_point_potentials(double* V, const double* potentials,
                                         const double* weights, const double* points, Basis* basis,
                                         double threshold, int32_t g, int32_t n, int32_t m) {
  if (n <= 0 || m <= 0) return;
  ListedWork w = take_listed_work(basis, threshold, g);
  const int64_t M = packed_row(basis->nfunc);
  for (int32_t p = 0; p < n; ++p) {
    const int32_t K = listed_values(w, basis, points + 3 * int64_t{p});
    for (int32_t j = 0; j < m; ++j)
      listed_matrix(V + j * M, potentials + (int64_t{p} * m + j) * w.h, weights[p], w, K);
  }
  mem_release(w.block);
}

}  // namespace kelvane
