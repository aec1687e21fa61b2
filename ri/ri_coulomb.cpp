#include "ri/ri_coulomb.h"

#include <algorithm>

#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t packed_index(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// d = V^-1 gamma for `count` vectors of M on the master, broadcast. Where
// the inversion kept the metric's factor F (F F^T = V^-1 from its scaled
// eigenvectors), d = F (F^T gamma): gamma^T d is then a sum of squares and
// free of the rounding of the explicit inverse, whose elements reach
// 1/lambda_min. Otherwise packed V^-1 times each vector, summed in twice the
// precision (the large elements of V^-1 would put rounding noise of 1e-7 Eh
// into the Coulomb energy of a benzene-sized molecule).
void solve_fit(double* d, const double* gamma, const char* metric, int64_t M, int32_t count = 1) {
  const int64_t mm = M * (M + 1) / 2;
  if (run_state.master && M) {
    double* V = mem_take(mm + M * M + M);
    double* F = V + mm;
    double* y = F + M * M;
    rec_read(metric, 0, V, 8 * mm);
    const int64_t r = intd_kept_inverse_factor(metric, V, M, F);
    if (r < 0) {
      vec_packed_times_vectors_compensated(V, gamma, d, static_cast<int32_t>(M), count);
    } else {
      for (int32_t c = 0; c < count; ++c) {
        const double* g = gamma + c * M;
        vec_fill(y, 0.0, r);
        for (int64_t p = 0; p < M; ++p) vec_axpy(y, F + p * r, g[p], r);
        for (int64_t p = 0; p < M; ++p) d[c * M + p] = vec_dot(F + p * r, y, static_cast<int32_t>(r));
      }
    }
    mem_release(V);
  }
  if (M) intd_broadcast_doubles(d, count * M);
}

// The weighted diagonal rows of the held blocks summed into gamma.
void add_diagonal_rows(double* gamma, double* row, const char* mxo, int32_t nblocks, int32_t nb, double w_low,
                       double w_high, int64_t M) {
  const int32_t nodes = run_state.nodes;
  for (int32_t o = run_state.node; o < nblocks; o += nodes) {
    rec_read(mxo, 8 * ((o / nodes) * int64_t{nblocks} + o) * M, row, 8 * M);
    vec_axpy(gamma, row, o < nb ? w_low : w_high, M);
  }
}

// Writes the held blocks of a fresh dense density: row o of block o = w d.
void write_diagonal_blocks(const char* out, const double* d, double* block, int32_t nblocks, int32_t nb,
                           double w_low, double w_high, int64_t M) {
  const int32_t nodes = run_state.nodes;
  ri_declare_dense(out, nblocks, nblocks, M);
  for (int32_t o = run_state.node; o < nblocks; o += nodes) {
    vec_fill(block, 0.0, nblocks * M);
    vec_axpy(block + o * M, d, o < nb ? w_low : w_high, M);
    rec_write(out, 8 * (o / nodes) * nblocks * M, block, 8 * nblocks * M);
  }
}

void write_pmm(const char* pmm, const double* d, int64_t M) {
  if (!run_state.master) return;
  double* P = mem_take(std::max<int64_t>(1, M * (M + 1) / 2));
  for (int64_t r = 0, k = 0; r < M; ++r)
    for (int64_t c = 0; c <= r; ++c) P[k++] = -0.5 * d[r] * d[c];
  if (M) rec_write(pmm, 0, P, 4 * M * (M + 1));
  mem_release(P);
}

}  // namespace

namespace {

// N and M from the head of a layout record.
void read_sizes(const char* layout, int32_t* N, int32_t* M) {
  int32_t two[2];
  rec_read(layout, 0, two, 8);
  rec_read(layout, 4 * (int64_t{two[0]} + 2), N, 4);
  rec_read(layout, 4 * (int64_t{two[0]} + two[1] + 3), M, 4);
}

// gamma (count vectors of M) = the packed densities D (count of them, on
// every node) projected on the fitting functions over the stored integrals,
// gamma_m = sum over n, n' of (m|n n') D(n, n'), summed onto the master.
void project_densities(double* gamma, const double* D, int32_t count, const char* layout, const char* values) {
  RiHead h(layout);
  const int64_t N = h.N, M = h.M, nn = N * (N + 1) / 2;
  double* V = mem_take(std::max<int64_t>(1, N * M));
  double* row = mem_take(std::max<int64_t>(1, count * N));
  double* acc = mem_take(std::max<int64_t>(1, 2 * count * M));
  double* dl = acc + count * M;
  vec_fill(gamma, 0.0, count * M);
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    vec_fill(acc, 0.0, count * A);
    const int32_t s = h.local[i];
    for (int32_t n = h.offs1[s]; n < h.offs1[s + 1]; ++n) {
      int64_t x = 0;
      for (int32_t k = 0; k < h.npartner(); ++k) {
        const int32_t p = h.partners()[k];
        for (int32_t q = h.offs1[p]; q < h.offs1[p + 1]; ++q, ++x)
          for (int32_t v = 0; v < count; ++v) row[v * N + x] = D[v * nn + packed_index(n, q)];
      }
      if (w * A == 0) continue;
      rec_read(values, -1, V, 8 * w * A);
      for (int64_t r = 0; r < w; ++r)
        for (int32_t v = 0; v < count; ++v) vec_axpy(acc + v * A, V + r * A, row[v * N + r], A);
    }
    for (int32_t v = 0; v < count; ++v) {
      vec_fill(dl, 0.0, M);
      ri_scatter_fit_columns(dl, 0, acc + v * A, 0, 1, h);
      vec_axpy(gamma + v * M, dl, 1.0, M);
    }
  }
  if (M) intd_sum_doubles_onto_master(gamma, count * M);
  h.release();
}

// Steps shared by the Coulomb matrices: the density Da (+ Db) projected on
// the fitting functions, summed over the nodes, and the fit coefficients d =
// V^-1 gamma broadcast to every node (d: M doubles, pool storage of the
// caller's).
// Writes every block of the values record (layout order) with the
// separable density B(nu, P) = g0(P) e0(nu) (one set) or (1/2) [g0(P) e1(nu)
// + g1(P) e0(nu)] (two sets), e_s(nu) = D_s(mu, nu) for the block's row mu
// (packed densities of nn doubles each, fit vectors g_s of M).
void fill_separable(const char* values_out, const char* layout, const double* D, const double* g, int32_t count,
                    int64_t nn) {
  RiHead h(layout);
  const int64_t N = h.N, M = h.M;
  double* h0 = mem_take(std::max<int64_t>(1, 2 * M));
  double* h1 = h0 + M;
  double* r0 = mem_take(std::max<int64_t>(1, 2 * N));
  double* r1 = r0 + N;
  double* block = mem_take(std::max<int64_t>(1, N * M));
  const double* D1 = count == 2 ? D + nn : D;
  const double* g1 = count == 2 ? g + M : g;
  const double half = count == 2 ? 0.5 : 0.0;
  rec_skip(values_out, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    if (w * A == 0) continue;
    vec_fill(h0, 0.0, 2 * M);
    ri_gather_fit_columns(h0, 0, g, 0, 1, h);
    ri_gather_fit_columns(h1, 0, g1, 0, 1, h);
    const int32_t s = h.local[i];
    for (int32_t n = h.offs1[s]; n < h.offs1[s + 1]; ++n) {
      int64_t x = 0;
      for (int32_t k = 0; k < h.npartner(); ++k) {
        const int32_t pt = h.partners()[k];
        for (int32_t m = h.offs1[pt]; m < h.offs1[pt + 1]; ++m, ++x) {
          r0[x] = D[packed_index(n, m)];
          r1[x] = D1[packed_index(n, m)];
        }
      }
      for (int64_t r = 0; r < w; ++r) {
        double* b = block + r * A;
        if (count == 1) {
          for (int64_t m = 0; m < A; ++m) b[m] = h0[m] * r0[r];
        } else {
          for (int64_t m = 0; m < A; ++m) b[m] = half * (h0[m] * r1[r] + h1[m] * r0[r]);
        }
      }
      rec_write(values_out, -1, block, 8 * w * A);
    }
  }
  h.release();
}

void fit_coefficients(double* d, const char* Da, const char* Db, const char* layout, const char* values,
                      const char* metric) {
  int32_t N = 0, M = 0;
  read_sizes(layout, &N, &M);
  const int64_t nn = int64_t{N} * (N + 1) / 2;
  double* D = mem_take(std::max<int64_t>(1, 2 * nn));
  double* Dbuf = D + nn;
  double* gamma = mem_take(std::max<int32_t>(1, M));
  if (run_state.master && nn) {
    rec_read(Da, 0, D, 8 * nn);
    if (Db) {
      rec_read(Db, 0, Dbuf, 8 * nn);
      vec_axpy(D, Dbuf, 1.0, nn);
    }
  }
  if (nn) intd_broadcast_doubles(D, nn);
  project_densities(gamma, D, 1, layout, values);
  solve_fit(d, gamma, metric, M);
  mem_release(D);
}

// J(c) (ncomp packed accumulators) from the fit coefficients over a values
// record of ncomp components: row n of each accumulator is stored for the
// partner shells that start at or below n.
void coulomb_from_fit(double* J, const double* d, const char* layout, const char* values, int32_t ncomp) {
  RiHead h(layout);
  const int64_t N = h.N, M = h.M, nn = N * (N + 1) / 2;
  double* V = mem_take(std::max<int64_t>(1, N * M));
  double* p = mem_take(std::max<int64_t>(1, N));
  double* dlist = mem_take(std::max<int64_t>(1, M));
  vec_fill(J, 0.0, ncomp * nn);
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    vec_fill(dlist, 0.0, A);
    ri_gather_fit_columns(dlist, 0, d, 0, 1, h);
    const int32_t s = h.local[i];
    for (int32_t n = h.offs1[s]; n < h.offs1[s + 1]; ++n)
      for (int32_t c = 0; c < ncomp; ++c) {
        if (w * A == 0) continue;
        rec_read(values, -1, V, 8 * w * A);
        for (int64_t r = 0; r < w; ++r) p[r] = vec_dot(V + r * A, dlist, A);
        double* Jc = J + c * nn;
        int64_t x = 0;
        for (int32_t k = 0; k < h.npartner() && h.offs1[h.partners()[k]] <= n; ++k) {
          const int32_t q0 = h.partners()[k];
          for (int32_t q = h.offs1[q0]; q < h.offs1[q0 + 1]; ++q) Jc[packed_index(n, q)] = p[x++];
        }
      }
  }
  if (nn) intd_sum_doubles_onto_master(J, ncomp * nn);
  h.release();
}

}  // namespace

void ri_coulomb_matrix(const char* out, const char* Da, const char* Db, const char* layout, const char* values,
                       const char* metric, const char* fit_out) {
  int32_t N = 0, M = 0;
  read_sizes(layout, &N, &M);
  const int64_t nn = int64_t{N} * (N + 1) / 2;
  double* d = mem_take(std::max<int64_t>(1, M + nn));
  double* J = d + M;
  fit_coefficients(d, Da, Db, layout, values, metric);
  if (fit_out && run_state.master && M) rec_write(fit_out, 0, d, 8 * int64_t{M});
  coulomb_from_fit(J, d, layout, values, 1);
  if (run_state.master && nn) rec_write(out, 0, J, 8 * nn);
  mem_release(d);
}

void ri_magnetic_coulomb_matrix(const char* out, const char* Da, const char* Db, const char* layout,
                                const char* values, const char* magnetic_layout, const char* magnetic_values,
                                const char* metric) {
  int32_t N = 0, M = 0;
  read_sizes(layout, &N, &M);
  const int64_t nn = int64_t{N} * (N + 1) / 2;
  double* d = mem_take(std::max<int64_t>(1, M + 3 * nn));
  double* J = d + M;
  fit_coefficients(d, Da, Db, layout, values, metric);
  coulomb_from_fit(J, d, magnetic_layout, magnetic_values, 3);
  if (run_state.master && nn) rec_write(out, 0, J, 24 * nn);
  mem_release(d);
}

void ri_coulomb_gradient_densities(const char* mxo, const char* metric, const char* out, const char* pmm,
                                   double* energy, int32_t na, int32_t nb, int64_t M) {
  double* gamma = mem_take(std::max<int64_t>(1, 3 * M + int64_t{na} * M));
  double* d = gamma + M;
  double* row = d + M;
  double* block = row + M;
  vec_fill(gamma, 0.0, M);
  add_diagonal_rows(gamma, row, mxo, na, nb, 2.0, 1.0, M);
  if (M) intd_sum_doubles_onto_master(gamma, M);
  solve_fit(d, gamma, metric, M);
  if (run_state.master) {
    *energy = 0.5 * vec_dot(gamma, d, M);
    write_pmm(pmm, d, M);
  }
  write_diagonal_blocks(out, d, block, na, nb, 2.0, 1.0, M);
  mem_release(gamma);
}

void ri_coulomb_gradient_densities_two_spins(const char* mxo_a, const char* mxo_b, const char* metric,
                                             const char* out_a, const char* out_b, const char* pmm, double* energy,
                                             int32_t na, int32_t nb, int64_t M) {
  double* gamma = mem_take(std::max<int64_t>(1, 3 * M + int64_t{std::max(na, nb)} * M));
  double* d = gamma + M;
  double* row = d + M;
  double* block = row + M;
  vec_fill(gamma, 0.0, M);
  add_diagonal_rows(gamma, row, mxo_a, na, na, 1.0, 1.0, M);
  add_diagonal_rows(gamma, row, mxo_b, nb, nb, 1.0, 1.0, M);
  if (M) intd_sum_doubles_onto_master(gamma, M);
  solve_fit(d, gamma, metric, M);
  if (run_state.master) {
    *energy = 0.5 * vec_dot(gamma, d, M);
    write_pmm(pmm, d, M);
  }
  write_diagonal_blocks(out_a, d, block, na, na, 1.0, 1.0, M);
  write_diagonal_blocks(out_b, d, block, nb, nb, 1.0, 1.0, M);
  mem_release(gamma);
}

void ri_coulomb_gradient_density_stored(const char* d_a, const char* d_b, const char* layout, const char* values_out,
                                        const char* values_in, const char* pmm, const char* metric,
                                        int32_t add_pmm) {
  int32_t N32 = 0, M32 = 0;
  read_sizes(layout, &N32, &M32);
  const int64_t N = N32, M = M32, nn = N * (N + 1) / 2, mm = M * (M + 1) / 2;
  // D (D_a, then D_x = 2 D_b - D_a) on every node.
  double* D = mem_take(std::max<int64_t>(1, 2 * nn));
  double* Dx = D + nn;
  if (run_state.master && nn) {
    rec_read(d_a, 0, D, 8 * nn);
    rec_read(d_b, 0, Dx, 8 * nn);
    for (int64_t k = 0; k < nn; ++k) Dx[k] = 2 * Dx[k] - D[k];
  }
  if (nn) intd_broadcast_doubles(D, 2 * nn);
  // First pass: gamma_a, gamma_x; p and q (fit vectors of D_a and D_x) on
  // every node.
  double* gamma = mem_take(std::max<int64_t>(1, 4 * M));
  double* pq = gamma + 2 * M;
  project_densities(gamma, D, 2, layout, values_in);
  solve_fit(pq, gamma, metric, M, 2);
  const double* p = pq;
  const double* q = pq + M;
  if (run_state.master && mm) {
    double* P = mem_take(mm);
    if (add_pmm) rec_read(pmm, 0, P, 8 * mm);
    else vec_fill(P, 0.0, mm);
    for (int64_t r = 0, k = 0; r < M; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k) P[k] -= 0.25 * (p[r] * q[c] + q[r] * p[c]);
    rec_write(pmm, 0, P, 8 * mm);
    mem_release(P);
  }
  // Second pass: every block becomes (1/2) q (x) D_a + (1/2) p (x) D_x.
  fill_separable(values_out, layout, D, pq, 2, nn);
  mem_release(D);
}

void ten_fill_three_centre_density(const char* layout, const char* values, const char* density, const char* fit,
                                   int32_t count) {
  if (count != 1 && count != 2)
    run_fatal_stop_printf("\n three-centre density: %d density sets (1 or 2 are possible)\n", count);
  int32_t N32 = 0, M32 = 0;
  read_sizes(layout, &N32, &M32);
  const int64_t N = N32, M = M32, nn = N * (N + 1) / 2;
  double* D = mem_take(std::max<int64_t>(1, count * (nn + M)));
  double* g = D + count * nn;
  if (run_state.master) {
    if (nn) rec_read(density, 0, D, 8 * count * nn);
    if (M) rec_read(fit, 0, g, 8 * count * M);
  }
  intd_broadcast_doubles(D, count * (nn + M));
  fill_separable(values, layout, D, g, count, nn);
  mem_release(D);
}

void ten_unpack_three_centre(const char* layout, const char* values, const char* out) {
  RiHead h(layout);
  const int64_t N = h.N, M = h.M, nn = N * (N + 1) / 2;
  double* R = mem_take(std::max<int64_t>(1, nn * M));
  double* V = mem_take(std::max<int64_t>(1, N * M));
  vec_fill(R, 0.0, nn * M);
  rec_skip(values, 0, 0);
  for (int32_t i = 0; i < h.nlocal; ++i) {
    h.read_layout_block(layout);
    const int64_t w = h.partner_functions(), A = h.fit_functions();
    if (w * A == 0) continue;
    const int32_t s = h.local[i];
    for (int32_t n = h.offs1[s]; n < h.offs1[s + 1]; ++n) {
      rec_read(values, -1, V, 8 * w * A);
      int64_t x = 0;
      for (int32_t k = 0; k < h.npartner(); ++k) {
        const int32_t pt = h.partners()[k];
        for (int32_t q = h.offs1[pt]; q < h.offs1[pt + 1]; ++q, ++x)
          if (q <= n) ri_scatter_fit_columns(R + packed_index(n, q) * M, 0, V + x * A, 0, 1, h);
      }
    }
  }
  if (nn * M > 0) ri_sum_onto(R, nn * M, 0);
  if (run_state.master && nn * M > 0) rec_write(out, 0, R, 8 * nn * M);
  h.release();
}

}  // namespace kelvane
