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
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Row i of a packed lower triangle starts here: row 3 starts at 6, so element (3, 1) is at 7.
// Called with the dimension, it gives the triangle's size. The cast comes before the product,
// which would exceed int32_t from i = 46341 on.
inline int64_t packed_row(int32_t i) { return static_cast<int64_t>(i) * (i + 1) / 2; }

// Products with D: rows (component rows of the values, R rows of K) and
// P_r = D row_r for r < R, from one gathered packed row per function.
// Returns the pool block (rows, then products) to release.
double* products(double** rows_out, double** products_out, const double* D, const double* values,
                 const int32_t* index, int32_t h, int32_t K, int32_t C, int32_t R) {
  // Holds C value rows, R product rows and one gathered row of K. R must not exceed C, because
  // each product row is formed from the value row of the same number.
  double* block = mem_take<double>(int64_t{K} * (C + R + 1) + 1);
  double* rows = block;
  double* prod = rows + int64_t{C} * K;
  double* gathered = prod + int64_t{R} * K;
  // Turns the values from function by function, h apart, into contiguous component rows that the
  // vector routines can run along.
  for (int32_t c = 0; c < C; ++c)
    for (int32_t i = 0; i < K; ++i) rows[int64_t{c} * K + i] = values[int64_t{i} * h + c];
  vec_fill(prod, 0.0, int64_t{R} * K);
  for (int32_t i = 0; i < K; ++i) {
    // The indices must ascend: index[k] <= index[i] for k <= i keeps every read inside row
    // index[i] of the lower triangle.
    const double* row = D + packed_row(index[i]);
    for (int32_t k = 0; k <= i; ++k) gathered[k] = row[index[k]];
    for (int32_t r = 0; r < R; ++r) {
      const double* B = rows + int64_t{r} * K;
      double* P = prod + int64_t{r} * K;
      // The dot takes the lower part with the diagonal, and the next line adds the mirrored upper
      // part without it, so the diagonal counts once. For D = (a; b, c) and B = (x, y): P[0] = a
      // x, then P[1] = b x + c y and P[0] gains b y.
      P[i] += vec_dot(gathered, B, i + 1);
      vec_axpy(P, gathered, B[i], i);
    }
  }
  *rows_out = rows;
  *products_out = prod;
  // Both output pointers point into this block and end with it.
  return block;
}

// rho, gradient and (kinetic) tau from rows and products of the 4 first rows.
void first_elements(double* record, const double* B, const double* P, int32_t K, int32_t R) {
  // P holds D phi. As D is symmetric, the two halves of the product rule are equal, which gives
  // the factor 2 of the gradient.
  record[0] = vec_dot(B, P, K);
  for (int a = 0; a < 3; ++a) record[1 + a] = 2.0 * vec_dot(B + int64_t{1 + a} * K, P, K);
  // tau needs D times the three derivative rows, so it requires R >= 4; otherwise record[4] is
  // left untouched. No factor of one half is applied.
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
  // The density alone needs one value row and its product; only record[0] is written.
  double* block = products(&B, &P, D, values, function_indices, h, K, 1, 1);
  record[0] = vec_dot(B, P, K);
  mem_release(block);
}

void grid_point_density_gradient(double* record, const double* D, const double* values,
                                 const int32_t* function_indices, int32_t h, int32_t K) {
  double *B, *P;
  // Four value rows but one product: the gradient pairs phi_x, phi_y and phi_z with the same D
  // phi.
  double* block = products(&B, &P, D, values, function_indices, h, K, 4, 1);
  first_elements(record, B, P, K, 1);
  mem_release(block);
}

void grid_point_density_kinetic(double* record, const double* D, const double* values,
                                const int32_t* function_indices, int32_t h, int32_t K) {
  double *B, *P;
  // All four rows are multiplied by D here, because tau pairs each derivative row with its own
  // product.
  double* block = products(&B, &P, D, values, function_indices, h, K, 4, 4);
  first_elements(record, B, P, K, 4);
  mem_release(block);
}

void grid_point_density_laplacian(double* record, const double* D, const double* values,
                                  const int32_t* function_indices, int32_t h, int32_t K) {
  // Rows: phi, phi_x, phi_y, phi_z, then L in place of xx; products of all
  // five rows.
  double* block = mem_take<double>(int64_t{K} * 11 + 1);
  // Five value rows, five product rows and the gathered row make up the 11 * K doubles.
  double* rows = block;
  double* prod = rows + 5 * int64_t{K};
  double* gathered = prod + 5 * int64_t{K};
  for (int32_t i = 0; i < K; ++i) {
    const double* v = values + int64_t{i} * h;
    for (int c = 0; c < 4; ++c) rows[int64_t{c} * K + i] = v[c];
    // Components 4, 5 and 6 are the second derivatives xx, yy and zz, so the values need at least
    // 7 numbers per function.
    rows[4 * int64_t{K} + i] = v[4] + v[5] + v[6];
  }
  vec_fill(prod, 0.0, 5 * int64_t{K});
  // Same triangle scheme as in products(), written out because the fifth row is a sum and not a
  // component that products() could copy.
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
  // This is phi D L only. The Laplacian of the density is 2 * record[5] + 2 * record[4], since the
  // derivative rows contribute the tau part.
  record[5] = vec_dot(L, prod, K);
  record[6] = vec_dot(L, prod + 4 * int64_t{K}, K);
  mem_release(block);
}

void grid_point_matrix(double* V, const double* v, const double* values,
                       const int32_t* function_indices, double w, int32_t h, int32_t K) {
  // The weighted potential is formed once. Each element of the lower triangle then gains x * phi_i
  // * phi_k: with x = 2 and phi = (3, 4) the additions are 18, 24 and 32. V is accumulated and the
  // indices must ascend, as for D.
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
    // The update adds phi_k r_i + r_k phi_i, so the density part would come in twice; halving it
    // here restores v[0] * phi_i * phi_k. The gradient parts stay whole, because their two halves
    // are different products.
    r[k] = w * (v[0] * p[0] * 0.5 + v[1] * p[1] + v[2] * p[2] + v[3] * p[3]);
  }
}

template <bool KINETIC>
void matrix_gradient(double* V, const double* v, const double* values, const int32_t* index,
                     double w, int32_t h, int32_t K) {
  double* r = mem_take<double>(K + 1);
  gradient_row(r, v, values, w, h, K);
  // v[4] is read only in the kinetic form, so callers of the plain gradient form may pass four
  // potentials.
  const double t = KINETIC ? w * v[4] : 0.0;
  for (int32_t i = 0; i < K; ++i) {
    double* row = V + packed_row(index[i]);
    const double* pi = values + int64_t{i} * h;
    for (int32_t k = 0; k <= i; ++k) {
      const double* pk = values + int64_t{k} * h;
      // Symmetric in i and k, so storing the lower triangle is enough, and the diagonal needs no
      // special case.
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

// The set kernels' loops over the sets, four sets in the lanes of one
// vector and the rest one at a time, with the operations of the single-set
// kernels for each set: vec_dot's four partial sums (the n % 4 leading
// terms in the first of them, then four terms at a time, summed as (s2 +
// (s0 + s1)) + s3), vec_axpy's y += a x and the matrix kernels' updates.
// Every set's values are the single-set kernels' bits in either form.
using SetLanes = double __attribute__((vector_size(32)));

// Lanes are loaded and stored through memcpy and passed by reference only.
template <class T>
[[gnu::always_inline]] inline void load_sets(T& v, const double* p) {
  // A byte copy asks for no 32-byte alignment, so p may point at any double in the block.
  __builtin_memcpy(&v, p, sizeof v);
}
template <class T>
[[gnu::always_inline]] inline void store_sets(double* p, const T& v) {
  // With T = double the same helper moves a single set, which lets one template serve both the
  // lanes and the remainder.
  __builtin_memcpy(p, &v, sizeof v);
}
// y += x a (vec_axpy's element), y += x (a sum added).
template <class T>
[[gnu::always_inline]] inline void add_scaled_sets(double* y, const double* x, double a) {
  T u, v;
  load_sets(u, y);
  load_sets(v, x);
  u += v * a;
  store_sets(y, u);
}

// out[s] (+)= vec_dot over k < n of G[k S + s] b[k], for the sets of T from s0.
template <class T, bool Add>
[[gnu::always_inline]] inline void dots_of_sets(double* out, const double* G, int64_t S, const double* b, int64_t n,
                                                int64_t s0) {
  // Four separate partial sums, one lane per set. Their number and the final order of addition
  // decide the rounding, so a change here breaks the bit equality with vec_dot.
  T p0{}, p1{}, p2{}, p3{}, g;
  const int64_t r = n % 4;
  const auto term = [&](T& p, int64_t k) __attribute__((always_inline)) {
    load_sets(g, G + k * S + s0);
    p += g * b[k];
  };
  // The leading terms go one each into p0, p1 and p2. For n = 6, terms 0 and 1 fill p0 and p1,
  // then terms 2 to 5 go to p0 through p3.
  if (r > 0) term(p0, 0);
  if (r > 1) term(p1, 1);
  if (r > 2) term(p2, 2);
  // What is left is a multiple of four, so k + 3 stays below n. For n = 0 nothing runs and the
  // result is zero.
  for (int64_t k = r; k < n; k += 4) {
    term(p0, k);
    term(p1, k + 1);
    term(p2, k + 2);
    term(p3, k + 3);
  }
  T d = (p2 + (p0 + p1)) + p3;
  // The old value is added after the sum is complete, as in P[i] += vec_dot(...); starting p0 from
  // it would round differently.
  if constexpr (Add) {
    T o;
    load_sets(o, out + s0);
    d = o + d;
  }
  store_sets(out + s0, d);
}

template <class T>
[[gnu::always_inline]] inline void density_sets_step(double* P, const double* G, int64_t S, const double* B,
                                                     int32_t i, int64_t s0) {
  // Lower part with the diagonal, i + 1 terms. The loop after it adds the mirrored part for k < i,
  // the same split as in products().
  dots_of_sets<T, true>(P + int64_t{i} * S, G, S, B, i + 1, s0);
  const double a = B[i];
  for (int32_t k = 0; k < i; ++k) add_scaled_sets<T>(P + k * S + s0, G + k * S + s0, a);
}

// The densities' products of the single-set kernel, row by row, for all sets.
[[gnu::always_inline]] inline void density_sets_body(double* prod, double* gathered, const double* Dsets, int32_t S,
                                                     const double* rows, const int32_t* index, int32_t K) {
  for (int32_t i = 0; i < K; ++i) {
    // The sets are interleaved: packed element e of set s is at Dsets[e * S + s]. The lanes thus
    // load four neighbouring sets at once.
    const double* row = Dsets + packed_row(index[i]) * S;
    for (int32_t k = 0; k <= i; ++k) {
      const double* e = row + int64_t{index[k]} * S;
      double* g = gathered + int64_t{k} * S;
      for (int32_t s = 0; s < S; ++s) g[s] = e[s];
    }
    int64_t s0 = 0;
    // With S = 7, one vector step covers sets 0 to 3, then the next loop takes 4, 5 and 6 singly.
    // For S < 4 only the single form runs.
    for (; s0 + 4 <= S; s0 += 4) density_sets_step<SetLanes>(prod, gathered, S, rows, i, s0);
    for (; s0 < S; ++s0) density_sets_step<double>(prod, gathered, S, rows, i, s0);
  }
}

// The records of the sets from their products: rho = vec_dot(phi, P) and,
// with the gradient, 2 vec_dot(phi_c, P), set by set.
[[gnu::always_inline]] inline void records_of_sets(double* records, const double* prod, int32_t S, const double* rows,
                                                   int32_t K, bool gradient, double* dots) {
  // One pass per record element, each pairing a value row with the same products D phi. dots is
  // scratch for S results and is overwritten in each pass.
  for (int c = 0; c < (gradient ? 4 : 1); ++c) {
    const double* b = rows + int64_t{c} * K;
    int64_t s0 = 0;
    for (; s0 + 4 <= S; s0 += 4) dots_of_sets<SetLanes, false>(dots, prod, S, b, K, s0);
    for (; s0 < S; ++s0) dots_of_sets<double, false>(dots, prod, S, b, K, s0);
    // Records are spaced 8 apart per set whatever is computed; elements from 4 on, or from 1 on
    // without the gradient, are left as they were.
    for (int32_t s = 0; s < S; ++s) records[8 * int64_t{s} + c] = c == 0 ? dots[s] : 2.0 * dots[s];
  }
}

template <class T, bool Gradient>
[[gnu::always_inline]] inline void matrix_sets_step(double* e, const double* ri, const double* rk, double pi,
                                                    double pk, const double* x, int64_t s0) {
  T v, a, b;
  load_sets(v, e + s0);
  // The gradient form reads ri and rk, the local form reads x; the pointers for the other form are
  // passed but not read.
  if constexpr (Gradient) {
    load_sets(a, ri + s0);
    load_sets(b, rk + s0);
    v += a * pk + b * pi;
  } else {
    load_sets(a, x + s0);
    // The grouping follows grid_point_matrix, which multiplies by phi_i before phi_k. Another
    // order could change the last bit.
    v += (a * pi) * pk;
  }
  store_sets(e + s0, v);
}

template <bool Gradient>
[[gnu::always_inline]] inline void matrix_sets_body(double* Vsets, int32_t S, const double* r, const double* x,
                                                    const double* values, const int32_t* index, int32_t h,
                                                    int32_t K) {
  for (int32_t i = 0; i < K; ++i) {
    // Vsets is interleaved like Dsets: the S values of one packed element lie side by side, so
    // each pair (i, k) is updated for all sets before the next.
    double* row = Vsets + packed_row(index[i]) * S;
    const double pi = values[int64_t{i} * h];
    const double* ri = r + int64_t{i} * S;
    for (int32_t k = 0; k <= i; ++k) {
      double* e = row + int64_t{index[k]} * S;
      const double pk = values[int64_t{k} * h];
      const double* rk = r + int64_t{k} * S;
      int64_t s0 = 0;
      for (; s0 + 4 <= S; s0 += 4) matrix_sets_step<SetLanes, Gradient>(e, ri, rk, pi, pk, x, s0);
      for (; s0 < S; ++s0) matrix_sets_step<double, Gradient>(e, ri, rk, pi, pk, x, s0);
    }
  }
}

// One table per instruction set, so that a single choice switches all kernels together. The plain
// and the AVX2 functions must keep identical signatures.
struct SetKernels {
  void (*density)(double*, double*, const double*, int32_t, const double*, const int32_t*, int32_t);
  void (*records)(double*, const double*, int32_t, const double*, int32_t, bool, double*);
  void (*matrix_gradient)(double*, int32_t, const double*, const double*, const double*, const int32_t*, int32_t,
                          int32_t);
  void (*matrix_local)(double*, int32_t, const double*, const double*, const double*, const int32_t*, int32_t,
                       int32_t);
};

// The target attribute applies to a whole function, so each body is inlined into a plain wrapper
// and an AVX2 wrapper. The always_inline on the helpers makes their code take the wrapper's
// instruction set.
void density_sets_plain(double* p, double* g, const double* D, int32_t S, const double* rows, const int32_t* index,
                        int32_t K) {
  density_sets_body(p, g, D, S, rows, index, K);
}
void records_sets_plain(double* out, const double* p, int32_t S, const double* rows, int32_t K, bool gradient,
                        double* dots) {
  records_of_sets(out, p, S, rows, K, gradient, dots);
}
template <bool Gradient>
void matrix_sets_plain(double* V, int32_t S, const double* r, const double* x, const double* values,
                       const int32_t* index, int32_t h, int32_t K) {
  matrix_sets_body<Gradient>(V, S, r, x, values, index, h, K);
}
// The attribute names avx2 without fma, so it gives the compiler no fused multiply-add, which
// would round differently from separate operations.
[[gnu::target("avx2")]] void density_sets_avx2(double* p, double* g, const double* D, int32_t S, const double* rows,
                                               const int32_t* index, int32_t K) {
  density_sets_body(p, g, D, S, rows, index, K);
}
[[gnu::target("avx2")]] void records_sets_avx2(double* out, const double* p, int32_t S, const double* rows,
                                               int32_t K, bool gradient, double* dots) {
  records_of_sets(out, p, S, rows, K, gradient, dots);
}
template <bool Gradient>
[[gnu::target("avx2")]] void matrix_sets_avx2(double* V, int32_t S, const double* r, const double* x,
                                              const double* values, const int32_t* index, int32_t h, int32_t K) {
  matrix_sets_body<Gradient>(V, S, r, x, values, index, h, K);
}

const SetKernels& set_kernels() {
  static const SetKernels plain{density_sets_plain, records_sets_plain, matrix_sets_plain<true>,
                                matrix_sets_plain<false>};
  static const SetKernels avx2{density_sets_avx2, records_sets_avx2, matrix_sets_avx2<true>,
                               matrix_sets_avx2<false>};
  // The processor is queried on the first call and the answer kept; the initialisation of a
  // function-local static is thread-safe in C++.
  static const bool wide = [] {
    __builtin_cpu_init();
    return RT_CPU_SUPPORTS("avx2") != 0;
  }();
  return wide ? avx2 : plain;
}

}  // namespace

void grid_point_density_sets(double* records, const double* Dsets, int32_t S, const double* values,
                             const int32_t* function_indices, int32_t h, int32_t K, bool gradient) {
  // the value rows of products(), the gathered rows and the products by set
  const int32_t C = gradient ? 4 : 1;
  // C value rows, then S products and S gathered values per function, then the S dots. For K = 50,
  // S = 3 and the gradient this is 500 + 3 + 1 doubles.
  double* block = mem_take<double>(int64_t{K} * (C + 2 * int64_t{S}) + S + 1);
  double* rows = block;
  double* prod = rows + int64_t{C} * K;
  double* gathered = prod + int64_t{S} * K;
  double* dots = gathered + int64_t{S} * K;
  for (int32_t c = 0; c < C; ++c)
    for (int32_t i = 0; i < K; ++i) rows[int64_t{c} * K + i] = values[int64_t{i} * h + c];
  // The density kernel adds into prod, so it must start from zero. The gathered part is written
  // before it is read.
  vec_fill(prod, 0.0, int64_t{S} * K);
  const SetKernels& k = set_kernels();
  k.density(prod, gathered, Dsets, S, rows, function_indices, K);
  k.records(records, prod, S, rows, K, gradient, dots);
  mem_release(block);
}

void grid_point_matrix_sets(double* Vsets, int32_t S, const double* v, const double* values,
                            const int32_t* function_indices, double w, int32_t h, int32_t K, bool gradient) {
  // per set: the weighted row r of the gradient kernel (or w v_rho of the
  // local one), interleaved by set
  double* r = mem_take<double>(int64_t{K} * S + S + 1);
  double* x = r + int64_t{K} * S;
  for (int32_t s = 0; s < S; ++s) {
    const double* u = v + 8 * int64_t{s};
    if (!gradient) {
      x[s] = w * u[0];
      continue;
    }
    // gradient_row's values
    for (int32_t k = 0; k < K; ++k) {
      const double* p = values + int64_t{k} * h;
      // Same expression and order of operations as in gradient_row, which the bit equality with
      // the single-set kernel depends on.
      r[int64_t{k} * S + s] = w * (u[0] * p[0] * 0.5 + u[1] * p[1] + u[2] * p[2] + u[3] * p[3]);
    }
  }
  const SetKernels& k = set_kernels();
  (gradient ? k.matrix_gradient : k.matrix_local)(Vsets, S, r, x, values, function_indices, h, K);
  mem_release(r);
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
  // dV holds one packed triangle of M elements per atom coordinate, so coordinate c of atom B
  // starts at (3 B + c) * M.
  const int64_t M = packed_row(nbf);
  // own is a position in the list and A the atom number behind it; the owner must therefore be
  // listed.
  const int32_t A = list[own];
  for (int32_t mu = 0; mu < K; ++mu) {
    const int64_t row = packed_row(index[mu]);
    const int32_t bm = atom_of[mu];
    for (int32_t nu = 0; nu <= mu; ++nu) {
      const int64_t e = row + index[nu];
      const int32_t bn = atom_of[nu];
      for (int c = 0; c < 3; ++c) {
        // A function on the owner moves together with the point, its value there does not change,
        // and the pair is skipped.
        if (bm != own) {
          const double t = Zc[int64_t{c} * K + mu] * phi[nu] + phic[int64_t{c} * K + mu] * Z[nu];
          dV[(3 * int64_t{list[bm]} + c) * M + e] -= t;
          // Moving the point by a step acts on the function like moving its atom the opposite way,
          // so the owner gains what the other atom loses. The derivatives of an element thus sum
          // to zero over the atoms.
          dV[(3 * int64_t{A} + c) * M + e] += t;
        }
        // Separate from the test on mu: if both functions sit on other atoms, both terms apply,
        // even when that atom is the same.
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
  // The first 8 * K doubles hold the real arrays and the rest holds K integers. For K = 5 the tail
  // is 5 / 2 + 1 = 3 doubles, room for 6 integers.
  double* phi = block;
  double* phic = phi + K;
  double* Z = phic + 3 * int64_t{K};
  double* Zc = Z + K;
  auto* atom_of = reinterpret_cast<int32_t*>(Zc + 3 * int64_t{K});
  // Expands the offsets into an atom position per function: offsets 0, 2, 5 give 0, 0, 1, 1, 1.
  // These are list positions, comparable with own, not atom numbers.
  for (int32_t k = 0; k < n; ++k)
    for (int32_t mu = offsets[k]; mu < offsets[k + 1]; ++mu) atom_of[mu] = k;
  for (int32_t mu = 0; mu < K; ++mu) {
    const double* p = values + int64_t{mu} * h;
    phi[mu] = p[0];
    for (int c = 0; c < 3; ++c) phic[int64_t{c} * K + mu] = p[1 + c];
    if constexpr (GRADIENT) {
      Z[mu] = w * (v[0] * p[0] * 0.5 + v[1] * p[1] + v[2] * p[2] + v[3] * p[3]);
      // Differentiates Z by coordinate c, turning each first derivative into a second one.
      // kSecond[0][1] = 7, for example, is the xy component. Indices reach 9, so this form needs h
      // >= 10.
      for (int c = 0; c < 3; ++c)
        Zc[int64_t{c} * K + mu] = w * (v[0] * p[1 + c] * 0.5 + v[1] * p[kSecond[0][c]] +
                                       v[2] * p[kSecond[1][c]] + v[3] * p[kSecond[2][c]]);
    } else {
      // Halved for the same reason as in gradient_row: the element is phi Z + Z phi, and the two
      // halves add up to w * v[0] * phi * phi.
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
  // The weights share the buffer, behind room for the coordinates of the largest sphere. They are
  // filled by grid_place_sphere, but only coordinates are copied out.
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  // Each shell has two entries in atom_codes; a nonzero selector takes the first, zero the second.
  const int32_t g = selector ? 0 : 1;
  int64_t o = 0;
  // Points come out ordered by atom, then shell, then place on the sphere. The caller's array must
  // hold 3 numbers for each point of the selected grid.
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
  // All pointers below lead into this one block, so releasing it ends them together.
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
  // The doubles come first and the integers follow, which keeps both aligned. For nbf = 5 and N =
  // 2 the 11 integers get 11 / 2 + 2 = 7 doubles, room for 14.
  w.block = mem_take<double>(nbf * w.h + (nbf + 2 * (N + 1)) / 2 + 2);
  w.values = static_cast<double*>(w.block);
  w.list = reinterpret_cast<int32_t*>(w.values + nbf * w.h);
  w.offsets = w.list + N + 1;
  w.index = w.offsets + N + 1;
  return w;
}

int32_t listed_values(ListedWork& w, const Basis* basis, const double* p) {
  // These points have no owner atom, so no list position is requested and -1 stands in for the
  // owner.
  grid_list_atoms_near_point(w.list, nullptr, basis->xyz, p, basis->atom_extent, -1, basis->natom);
  // Returns the number of functions with values at the point. The work arrays are overwritten, so
  // the results must be used before the next call.
  return w.h == 1 ? grid_basis_values(basis, p, w.list, w.values, w.index, w.offsets)
                  : grid_basis_values_d1(basis, p, w.list, w.values, w.index, w.offsets);
}

void listed_density(double* out, const double* D, const ListedWork& w, int32_t K) {
  // The kernels write into a full-sized record; only the first h elements are passed on, which
  // keeps the caller's array packed at 1 or 4 numbers per point.
  double record[8] = {};
  if (w.h == 1)
    grid_point_density(record, D, w.values, w.index, 1, K);
  else
    grid_point_density_gradient(record, D, w.values, w.index, 4, K);
  for (int32_t c = 0; c < w.h; ++c) out[c] = record[c];
}

void listed_matrix(double* V, const double* potential, double weight, const ListedWork& w, int32_t K) {
  // In the local form potential has one number per point, so elements 1 to 3 are read only in the
  // gradient branch.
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
  // With m = 0 the loop over sets never runs, so neither null pointer is used.
  grid_density_at_points_sets(nullptr, records, points, nullptr, D, basis, threshold, g, n, 0);
}

void grid_density_at_points_sets(double* set_records, double* records, const double* points,
                                 const double* sets, const double* D, Basis* basis,
                                 double threshold, int32_t g, int32_t n, int32_t m) {
  if (n <= 0) return;
  ListedWork w = take_listed_work(basis, threshold, g);
  const int64_t M = packed_row(basis->nfunc);
  for (int32_t p = 0; p < n; ++p) {
    // The basis values are computed once per point and shared by D and all m sets, which is the
    // saving over separate calls.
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
  // The single matrix is the case m = 1, for which the layout of potentials reduces to h numbers
  // per point.
  grid_matrices_from_point_potentials(V, potentials, weights, points, basis, threshold, g, n, 1);
}

void grid_matrices_from_point_potentials(double* V, const double* potentials,
                                         const double* weights, const double* points, Basis* basis,
                                         double threshold, int32_t g, int32_t n, int32_t m) {
  // With no points or no sets V is left unchanged. Otherwise contributions are added to it, so the
  // caller must clear it for a fresh matrix.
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
