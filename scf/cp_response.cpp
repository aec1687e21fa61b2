// Coupled-perturbed bookkeeping of the four-index Kohn-Sham second
// derivatives: transformations of per-perturbation matrices into the
// occupied and virtual orbital blocks and the two Hessian terms.
#include "scf/cp_response.h"

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

inline int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }

// Work of the transformations: the orbitals, the energies, an AO matrix, a
// transformed n x o block and two o x v blocks (all nodes take them; the
// products use them on the master only).
struct Work {
  double* C;
  double* e;
  double* M;
  double* T;  // 2 n^2: a transformed block and a full n x n product
  double* X;
  double* Y;
  double* Q;  // packed o x o (or packed n x n for the densities)
};

Work take_work(const char* orbitals, const char* energies, int64_t n, int64_t o) {
  const int64_t v = n - o;
  Work w;
  w.C = mem_take(n * n + n + packed_size(n) + 2 * n * n + 2 * o * v + packed_size(n) + 1);
  w.e = w.C + n * n;
  w.M = w.e + n;
  w.T = w.M + packed_size(n);
  w.X = w.T + 2 * n * n;
  w.Y = w.X + o * v;
  w.Q = w.Y + o * v;
  if (run_state.master) {
    scf_read_doubles(orbitals, 0, w.C, n * n);
    if (energies != nullptr) scf_read_doubles(energies, 0, w.e, n);
  }
  return w;
}

// T = (M C_o) stored as o rows of n; then out (o x v) = C_o^T M C_v and,
// with a packed target, C_o^T M C_o.
void occupied_blocks(const Work& w, double* ov, double* oo, int32_t n, int32_t o) {
  const int32_t v = n - o;
  la_matrix_multiply(w.M, w.C, w.T, n, n, o, 0, 1, 1, 1.0, 0.0);
  if (v > 0) la_matrix_multiply(w.T, w.C + static_cast<int64_t>(o) * n, ov, o, n, v, -1, 1, -1, 1.0, 0.0);
  if (oo != nullptr) la_matrix_multiply(w.T, w.C, oo, o, n, o, -1, 1, 0, 1.0, 0.0);
}

// H_xy += factor (term(A^y, B^x) + term(A^x, B^y)) for y <= x, A and B the
// per-perturbation blocks (size doubles each) of two records; master only.
template <class Term>
void add_pair_terms(const char* hessian, const char* first, const char* second, int64_t size, int32_t offset,
                    int32_t stride, int32_t perturbations, double factor, Term&& term) {
  if (!run_state.master || perturbations <= 0) return;
  const int64_t P = perturbations, nh = packed_size(P);
  double* H = mem_take(nh + 2 * P * size + 1);
  double* A = H + nh;
  double* B = A + P * size;
  scf_read_doubles(hessian, 0, H, nh);
  for (int64_t x = 0; x < P; ++x) {
    scf_read_doubles(first, offset + x * stride, A + x * size, size);
    scf_read_doubles(second, offset + x * stride, B + x * size, size);
  }
  for (int64_t x = 0; x < P; ++x)
    for (int64_t y = 0; y <= x; ++y)
      H[x * (x + 1) / 2 + y] += factor * (term(A + y * size, B + x * size) + term(A + x * size, B + y * size));
  scf_write_doubles(hessian, 0, H, nh);
  mem_release(H);
}

}  // namespace

void scf_cp_right_hand_sides(const char* y_out, const char* w_out, const char* s_out, const char* fock_derivatives,
                             const char* overlap_derivatives, const char* orbitals, const char* energies,
                             int32_t y_offset, int32_t ws_offset, int32_t y_stride, int32_t ws_stride, int32_t n,
                             int32_t o, int32_t perturbations) {
  if (perturbations <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = packed_size(n), v = n - o, po = packed_size(o);
  const Work w = take_work(orbitals, energies, n, o);
  double* W = mem_take(2 * po + 1);
  double* S = W + po;
  for (int64_t x = 0; x < perturbations; ++x) {
    if (master) scf_read_doubles(fock_derivatives, x * np, w.M, np);
    occupied_blocks(w, w.X, W, n, o);
    if (master) scf_read_doubles(overlap_derivatives, x * np, w.M, np);
    occupied_blocks(w, w.Y, S, n, o);
    if (!master) continue;
    for (int64_t i = 0; i < o; ++i) {
      for (int64_t a = 0; a < v; ++a) w.X[i * v + a] -= w.e[i] * w.Y[i * v + a];
      for (int64_t j = 0; j <= i; ++j) W[i * (i + 1) / 2 + j] -= 0.5 * (w.e[i] + w.e[j]) * S[i * (i + 1) / 2 + j];
    }
    scf_write_doubles(y_out, y_offset + x * y_stride, w.X, o * v);
    scf_write_doubles(w_out, ws_offset + x * ws_stride, W, po);
    scf_write_doubles(s_out, ws_offset + x * ws_stride, S, po);
  }
  mem_release(w.C);
}

void scf_cp_add_matrix(const char* y, const char* w_record, const char* matrices, const char* orbitals,
                       int32_t y_offset, int32_t w_offset, int32_t y_stride, int32_t w_stride, int32_t n, int32_t o,
                       int32_t perturbations) {
  if (perturbations <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = packed_size(n), v = n - o, po = packed_size(o);
  const Work w = take_work(orbitals, nullptr, n, o);
  double* W = mem_take(2 * po + 1);
  double* add = W + po;
  for (int64_t x = 0; x < perturbations; ++x) {
    if (master) scf_read_doubles(matrices, x * np, w.M, np);
    occupied_blocks(w, w.X, add, n, o);
    if (!master) continue;
    scf_read_doubles(y, y_offset + x * y_stride, w.Y, o * v);
    vec_axpy(w.Y, w.X, 1.0, o * v);
    scf_write_doubles(y, y_offset + x * y_stride, w.Y, o * v);
    scf_read_doubles(w_record, w_offset + x * w_stride, W, po);
    vec_axpy(W, add, 0.5, po);
    scf_write_doubles(w_record, w_offset + x * w_stride, W, po);
  }
  mem_release(w.C);
}

void scf_cp_overlap_density(const char* out, const char* orbitals, const char* overlaps, int32_t s_offset,
                            int32_t s_stride, int32_t n, int32_t o, int32_t perturbations) {
  if (perturbations <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = packed_size(n), po = packed_size(o);
  const Work w = take_work(orbitals, nullptr, n, o);
  for (int64_t x = 0; x < perturbations; ++x) {
    if (master) scf_read_doubles(overlaps, s_offset + x * s_stride, w.M, po);
    // T = S_oo C_o^T (o rows of n), then D = -C_o T
    la_matrix_multiply(w.M, w.C, w.T, o, o, n, 0, -1, -1, 1.0, 0.0);
    la_matrix_multiply(w.C, w.T, w.Q, n, o, n, 1, -1, 0, -1.0, 0.0);
    if (master) scf_write_doubles(out, x * np, w.Q, np);
  }
  mem_release(w.C);
}

void scf_cp_response_density(const char* out, const char* orbitals, const char* responses, int32_t offset,
                             int32_t stride, int32_t n, int32_t o, int32_t perturbations) {
  if (perturbations <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = packed_size(n), v = n - o;
  const Work w = take_work(orbitals, nullptr, n, o);
  for (int64_t x = 0; x < perturbations; ++x) {
    if (master) {
      scf_read_doubles(responses, offset + x * stride, w.X, o * v);
      vec_fill(w.Q, 0.0, np);
    }
    if (v > 0) {
      // T = U^T C_v^T (o rows of n: row i = sum_a U(i, a) c_a), M = C_o^T T as n x n
      la_matrix_multiply(w.X, w.C + o * n, w.T, o, v, n, -1, -1, -1, 1.0, 0.0);
      double* full = w.T + n * n;
      la_matrix_multiply(w.C, w.T, full, n, o, n, 1, -1, -1, 1.0, 0.0);
      if (master)
        for (int64_t r = 0, k = 0; r < n; ++r)
          for (int64_t c = 0; c <= r; ++c, ++k) w.Q[k] = full[r * n + c] + full[c * n + r];
    }
    if (master) scf_write_doubles(out, x * np, w.Q, np);
  }
  mem_release(w.C);
}

void scf_cp_apply_response(const char* out, const char* responses, const char* matrices, const char* orbitals,
                           const char* energies, int32_t offset, int32_t stride, int32_t n, int32_t o,
                           int32_t perturbations) {
  if (perturbations <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = packed_size(n), v = n - o;
  const Work w = take_work(orbitals, energies, n, o);
  for (int64_t x = 0; x < perturbations; ++x) {
    if (master) scf_read_doubles(matrices, x * np, w.M, np);
    occupied_blocks(w, w.X, nullptr, n, o);
    if (!master) continue;
    scf_read_doubles(responses, offset + x * stride, w.Y, o * v);
    scf_apply_energy_gaps(w.X, w.Y, w.e, w.e + o, o, static_cast<int32_t>(v));
    scf_write_doubles(out, offset + x * stride, w.X, o * v);
  }
  mem_release(w.C);
}

void scf_hessian_add_overlap_terms(const char* hessian, const char* overlaps, const char* weighted, double factor,
                                   int32_t offset, int32_t stride, int32_t o, int32_t perturbations) {
  add_pair_terms(hessian, overlaps, weighted, packed_size(o), offset, stride, perturbations, -factor,
                 [o](const double* x, const double* y) { return vec_trace_product(x, y, o, 0, 0); });
}

void scf_hessian_add_response_terms(const char* hessian, const char* responses, const char* right_hand_sides,
                                    double factor, int32_t offset, int32_t stride, int32_t virtuals, int32_t o,
                                    int32_t perturbations) {
  const int64_t b = static_cast<int64_t>(virtuals) * o;
  add_pair_terms(hessian, responses, right_hand_sides, b, offset, stride, perturbations, factor,
                 [b](const double* x, const double* y) { return vec_dot(x, y, b); });
}

}  // namespace kelvane
