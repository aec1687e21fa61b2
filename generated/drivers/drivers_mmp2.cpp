// The occupied block of the zeroth-order operator of closed-shell MP2
// optimised by a trust-region Newton method: for a trial operator V (Voo,
// Vvv) the first-order doubles T(V) solve R + A_V T = 0, and the functional
// E(V) = 2 <R, T> + <T, H T> is made stationary over the symmetric Voo, H
// being the linear doubles operator with the Fock blocks and every
// two-electron term.
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/drivers/perturbation.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kIterations = 64;
constexpr double kStepThreshold = 1e-6;
constexpr double kRadius = 0.25;

double pair_form(const double* x, const double* y, int32_t no, int32_t nv) {
  double e = 0.0;
  gk_r_amp_t2_energy(x, y, &e, no, nv);
  return e;
}

// Doo and Dvv = 2 x the one-particle pieces of the pair (A, B), then of
// (C, D) when C is given.
void twice_pieces(double* Doo, double* Dvv, const double* A, const double* B, const double* C, const double* D,
                  int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  vec_fill(Doo, 0.0, o * o);
  vec_fill(Dvv, 0.0, v * v);
  gk_r_dens_d_z2t2(A, B, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  if (C != nullptr) gk_r_dens_d_z2t2(C, D, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  vec_scale(Doo, 2.0, o * o);
  vec_scale(Dvv, 2.0, v * v);
}

// The symmetric No x No matrix of the packed parameters x (x_p at (j,k) and
// (k,j)), or the packed lower triangle of a matrix.
void unpack(double* M, const double* x, int32_t no) {
  for (int32_t j = 0; j < no; ++j)
    for (int32_t k = 0; k <= j; ++k) M[j + int64_t{no} * k] = M[k + int64_t{no} * j] = x[j * (j + 1) / 2 + k];
}
void pack(double* x, const double* M, int32_t no) {
  for (int32_t j = 0; j < no; ++j)
    for (int32_t k = 0; k <= j; ++k) x[j * (j + 1) / 2 + k] = M[j + int64_t{no} * k];
}

void print_block(const char* title, const double* M, int32_t n) {
  std::puts(title);
  vec_print_matrix(M, n, n, 0);
}

void print_row(const char* title, const double* x, int32_t n) {
  std::puts(title);
  vec_print_matrix(x, 1, n, 0);
}

// The Newton space of P parameters: the packed Hessian, the matrix C (the
// Hessian products as rows, then the eigenvectors as rows), eigenvalues h,
// gradient g, step x and both in the eigenbasis (gc, xc).
struct NewtonSpace {
  int64_t p;
  double *hessian, *C, *h, *g, *x, *gc, *xc;
  static int64_t doubles(int64_t p) { return p * (p + 1) / 2 + p * p + 5 * p; }
  NewtonSpace(double* at, int64_t p_) : p(p_) {
    hessian = at;
    C = hessian + p * (p + 1) / 2;
    h = C + p * p, g = h + p, x = g + p, gc = x + p, xc = gc + p;
  }
  // The symmetric Hessian from the rows of C, element (r, q), r > q, from row q.
  void pack_rows() const {
    for (int64_t r = 0; r < p; ++r)
      for (int64_t q = 0; q <= r; ++q) hessian[r * (r + 1) / 2 + q] = C[q * p + r];
  }
  // The trust-region step of the model; returns |g| and |x|.
  void step(double radius, double* gnorm, double* xnorm) const {
    const int32_t n = static_cast<int32_t>(p);
    la_eigen_symmetric(hessian, C, h, n);
    for (int64_t r = 0; r < p; ++r) gc[r] = vec_dot(C + r * p, g, p);
    la_trust_region_step(xc, gc, h, nullptr, nullptr, radius, n);
    vec_fill(x, 0.0, p);
    for (int64_t r = 0; r < p; ++r) vec_axpy(x, C + r * p, xc[r], p);
    *gnorm = std::sqrt(vec_dot(g, g, p));
    *xnorm = std::sqrt(vec_dot(x, x, p));
  }
  void print() const {
    const int32_t n = static_cast<int32_t>(p);
    print_row("gc:", gc, n);
    print_row("h:", h, n);
    print_row("xc:", xc, n);
    std::puts("C:");
    vec_print_matrix(C, n, n, 0);
  }
};

// The unit direction of packed parameter q of an n x n block (1 on a
// diagonal element, 0.5 on both mirror elements of an off-diagonal one).
void unit_direction(double* M, int32_t n, int32_t j, int32_t k) {
  vec_fill(M, 0.0, int64_t{n} * n);
  if (j == k) M[j + int64_t{n} * j] = 1.0;
  else M[j + int64_t{n} * k] = M[k + int64_t{n} * j] = 0.5;
}

// One pool block of `count` arrays of the given sizes followed by `extra`
// doubles: a[k] the start of array k; returns the block, *rest the first
// double after the arrays.
double* take_arrays(const int64_t* sizes, int count, int64_t extra, double** a, double** rest) {
  int64_t total = extra;
  for (int k = 0; k < count; ++k) total += sizes[k];
  double* const block = mem_take(total);
  double* at = block;
  for (int k = 0; k < count; ++k) {
    a[k] = at;
    at += sizes[k];
  }
  *rest = at;
  return block;
}

// Row j and column k <= j of packed position r.
void packed_position(int64_t r, int32_t* j, int32_t* k) {
  int32_t row = 0;
  while (int64_t{row + 1} * (row + 2) / 2 <= r) ++row;
  *j = row;
  *k = static_cast<int32_t>(r - int64_t{row} * (row + 1) / 2);
}

// M += X with the off-diagonal elements of X halved.
void add_halved(double* M, const double* X, int32_t n) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t k = 0; k < n; ++k) M[j + n * k] += j == k ? X[j + n * k] : 0.5 * X[j + n * k];
}

// Writes the fitted operator over the start operator in the records and
// prints both and their difference (Xoo, Xvv are work blocks).
void write_operator(const char* voo, const char* vvv, const double* Voo, const double* Vvv, double* Xoo,
                    double* Xvv, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  rec_read(voo, 0, Xoo, 8 * o * o);
  rec_read(vvv, 0, Xvv, 8 * v * v);
  rec_write(voo, 0, Voo, 8 * o * o);
  rec_write(vvv, 0, Vvv, 8 * v * v);
  print_block("Hoo:", Voo, no);
  print_block("Hvv:", Vvv, nv);
  vec_scale(Xoo, -1.0, o * o);
  vec_axpy(Xoo, Voo, 1.0, o * o);
  vec_scale(Xvv, -1.0, v * v);
  vec_axpy(Xvv, Vvv, 1.0, v * v);
  print_block("Voo:", Xoo, no);
  print_block("Vvv:", Xvv, nv);
  std::fflush(stdout);
}

using EnergyGradient = void (*)(const double*, const double*, const double*, const double*, const double*,
                                const double*, const double*, const double*, double*, double*, double*, int32_t,
                                int32_t);
using HessianProduct = void (*)(const double*, const double*, const double*, const double*, const double*,
                                const double*, const double*, const double*, const double*, const double*, double*,
                                double*, int32_t, int32_t);

}  // namespace

void gen_r_mmp2_energy_gradient(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                double* Goo, double* Gvv, double* energy, int32_t no, int32_t nv) {
  const int64_t m = int64_t{nv} * nv * no * no;
  double* const block = mem_take(3 * m);
  double *T = block, *G = T + m, *L = G + m;
  gk_r_amp_t2_solve(T, Rvvoo, Voo, Vvv, no, nv);
  const double e2 = pair_form(Rvvoo, T, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, std::sqrt(pair_form(T, T, no, nv)));
  std::fflush(stdout);
  vec_copy(G, Rvvoo, m);
  gk_r_ci_r2_t2_mm(G, T, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  const double gt = pair_form(G, T, no, nv);
  *energy = gt + e2;
  gk_r_amp_t2_solve(L, G, Voo, Vvv, no, nv);
  const double ga = pair_form(G, L, no, nv);
  std::printf(" GT=%12.8lf\n E =%12.8lf\n GA=%12.8lf\n", gt, gt + e2, ga);
  std::fflush(stdout);
  if (Goo != nullptr) twice_pieces(Goo, Gvv, L, T, nullptr, nullptr, no, nv);
  mem_release(block);
}

void gen_r_mmp2_hessian_product(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                const double* dVoo, const double* dVvv, double* HdVoo, double* HdVvv, int32_t no,
                                int32_t nv) {
  const int64_t m = int64_t{nv} * nv * no * no;
  double* const block = mem_take(6 * m);
  double *T = block, *dT = T + m, *G = dT + m, *M = G + m, *L = M + m, *dL = L + m;
  gk_r_amp_t2_solve(T, Rvvoo, Voo, Vvv, no, nv);
  vec_fill(M, 0.0, m);
  gk_r_ci_r2_fock(M, T, dVoo, dVvv, 1.0, no, nv);
  gk_r_amp_t2_solve(dT, M, Voo, Vvv, no, nv);
  vec_copy(G, Rvvoo, m);
  gk_r_ci_r2_t2_mm(G, T, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  vec_fill(M, 0.0, m);
  gk_r_ci_r2_t2_mm(M, dT, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  gk_r_amp_t2_solve(L, G, Voo, Vvv, no, nv);
  gk_r_ci_r2_fock(M, L, dVoo, dVvv, 1.0, no, nv);
  gk_r_amp_t2_solve(dL, M, Voo, Vvv, no, nv);
  twice_pieces(HdVoo, HdVvv, L, dT, dL, T, no, nv);
  mem_release(block);
}

void gen_r_mmp2_residual_gradient(const double* Foo, const double* Fvv, const double* Roooo, const double* Rvvoo,
                                  const double* Rvovo, const double* Rvvvv, const double* Voo, const double* Vvv,
                                  double* Goo, double* Gvv, double* energy, int32_t no, int32_t nv) {
  const int64_t m = int64_t{nv} * nv * no * no;
  double* const block = mem_take(5 * m);
  double *T = block, *L = T + m, *A = L + m, *O = A + m, *A2 = O + m;
  gk_r_amp_t2_solve(T, Rvvoo, Voo, Vvv, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", pair_form(Rvvoo, T, no, nv), std::sqrt(pair_form(T, T, no, nv)));
  std::fflush(stdout);
  // L = R + H T + Q(T, T) - E2 T: the energy-shifted doubles residual.
  vec_copy(L, Rvvoo, m);
  gk_r_ci_r2_t2_mm(L, T, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  gk_r_cc_r2_x2y2_mm(L, T, T, Rvvoo, 1.0, no, nv);
  const double e2 = pair_form(Rvvoo, T, no, nv);
  vec_axpy(L, T, -e2, m);
  const double gt = pair_form(L, T, no, nv);
  gk_r_amp_t2_solve(A, L, Voo, Vvv, no, nv);
  const double ga = pair_form(L, A, no, nv);
  std::printf(" GT=%12.8lf\n GA=%12.8lf\n", gt, ga);
  std::fflush(stdout);
  *energy = -ga;
  if (Goo != nullptr) {
    const double e = pair_form(A, T, no, nv);
    vec_copy(O, Rvvoo, m);
    vec_scale(O, -e, m);
    gk_r_ci_r2_t2_mm(O, A, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    gk_r_cc_r2_x2y2_mm(O, Rvvoo, A, T, 1.0, no, nv);
    gk_r_cc_r2_x2y2_mm(O, A, Rvvoo, T, 1.0, no, nv);
    vec_axpy(O, A, -e2, m);
    gk_r_amp_t2_solve(A2, O, Voo, Vvv, no, nv);
    // -2 x the pieces of (Lambda2, T) come through the amplitudes; the metric
    // A_V itself depends on V too, which adds minus the pieces of (Lambda,
    // Lambda).
    twice_pieces(Goo, Gvv, A2, T, nullptr, nullptr, no, nv);
    gk_r_dens_d_z2t2(A, A, Goo, Gvv, nullptr, nullptr, nullptr, nullptr, no, nv);
    vec_scale(Goo, -1.0, int64_t{no} * no);
    vec_scale(Gvv, -1.0, int64_t{nv} * nv);
  }
  mem_release(block);
}

void gen_r_mmp2(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* voo, const char* vvv, double* /*energy*/, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o;
  const int64_t p = int64_t{no} * (no + 1) / 2;
  // Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, Xoo, Xvv, HdVoo,
  // HdVvv, then the Newton space.
  const int64_t sizes[14] = {o * o, v * v, o * o * o * o, m, m, v * v * v * v, o * o, v * v,
                             o * o, v * v, o * o, v * v, o * o, v * v};
  double* a[14];
  double* at = nullptr;
  double* const block = take_arrays(sizes, 14, NewtonSpace::doubles(p), a, &at);
  double *Foo = a[0], *Fvv = a[1], *Roooo = a[2], *Rvvoo = a[3], *Rvovo = a[4], *Rvvvv = a[5], *Voo = a[6],
         *Vvv = a[7], *Goo = a[8], *Gvv = a[9], *Xoo = a[10], *Xvv = a[11], *HXoo = a[12], *HXvv = a[13];
  const NewtonSpace n(at, p);
  const char* const names[8] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv, voo, vvv};
  for (int k = 0; k < 8; ++k)
    if (sizes[k] > 0) rec_read(names[k], 0, a[k], 8 * sizes[k]);

  const EnergyGradient energy_gradient = gen_r_mmp2_energy_gradient;
  const HessianProduct hessian_product = gen_r_mmp2_hessian_product;
  double e = 0.0;
  energy_gradient(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, &e, no, nv);
  print_block("Goo:", Goo, no);
  print_block("Gvv:", Gvv, nv);

  double step = 0.0, gnorm = 0.0;
  int32_t passes = 0;
  bool converged = false;
  for (int32_t i = 0; i < kIterations && !converged; ++i) {
    for (int32_t j = 0; j < no; ++j)
      for (int32_t k = 0; k <= j; ++k) {
        unit_direction(Xoo, no, j, k);
        vec_fill(Xvv, 0.0, v * v);
        hessian_product(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Xoo, Xvv, HXoo, HXvv, no, nv);
        pack(n.C + int64_t{j * (j + 1) / 2 + k} * p, HXoo, no);
      }
    n.pack_rows();
    std::printf("iteration %2d:\n", i);
    energy_gradient(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, &e, no, nv);
    print_block("Goo:", Goo, no);
    print_block("Gvv:", Gvv, nv);
    pack(n.g, Goo, no);
    n.step(kRadius, &gnorm, &step);
    n.print();
    unpack(Xoo, n.x, no);
    print_block("Xoo:", Xoo, no);
    std::printf(" g=%10.8lf x=%10.8lf\n", gnorm, step);
    std::fflush(stdout);
    add_halved(Voo, Xoo, no);
    passes = i + 1;
    converged = step <= kStepThreshold;
  }
  if (!converged) gen_warn_not_converged("MMP2", passes, step, kStepThreshold);
  write_operator(voo, vvv, Voo, Vvv, Xoo, Xvv, no, nv);
  mem_release(block);
}

namespace {

// The one-particle pieces of (A, B) into zeroed Doo, Dvv.
void pieces(double* Doo, double* Dvv, const double* A, const double* B, int32_t no, int32_t nv) {
  vec_fill(Doo, 0.0, int64_t{no} * no);
  vec_fill(Dvv, 0.0, int64_t{nv} * nv);
  gk_r_dens_d_z2t2(A, B, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
}

// Eoo, Evv = the pieces of (T, T) less the reference; returns the sum of
// their squared elements.
double density_error(double* Eoo, double* Evv, const double* T, const double* Doo, const double* Dvv, int32_t no,
                     int32_t nv) {
  const int64_t o = no, v = nv;
  pieces(Eoo, Evv, T, T, no, nv);
  vec_axpy(Eoo, Doo, -1.0, o * o);
  vec_axpy(Evv, Dvv, -1.0, v * v);
  return vec_dot(Eoo, Eoo, o * o) + vec_dot(Evv, Evv, v * v);
}

}  // namespace

void gen_r_mmp2_ccd_density_objective(const double* Doo, const double* Dvv, const double* Voo, const double* Vvv,
                                      const double* Rvvoo, double* Goo, double* Gvv, double* f, int32_t no,
                                      int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o;
  double* const block = mem_take(3 * m + o * o + v * v);
  double *T = block, *M = T + m, *L = M + m, *Eoo = L + m, *Evv = Eoo + o * o;
  gk_r_amp_t2_divide_fock(T, Rvvoo, Voo, Vvv, no, nv);
  *f = density_error(Eoo, Evv, T, Doo, Dvv, no, nv);
  if (Goo != nullptr) {
    vec_fill(M, 0.0, m);
    gk_r_ci_r2_fock(M, T, Eoo, Evv, 4.0, no, nv);
    gk_r_amp_t2_divide_fock(L, M, Voo, Vvv, no, nv);
    pieces(Goo, Gvv, L, T, no, nv);
  }
  mem_release(block);
}

void gen_r_mmp2_ccd_density_hessian(const double* Doo, const double* Dvv, const double* Voo, const double* Vvv,
                                    const double* Rvvoo, const double* dVoo, const double* dVvv, double* HdVoo,
                                    double* HdVvv, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o;
  double* const block = mem_take(5 * m + 4 * (o * o + v * v));
  double *T = block, *dT = T + m, *M = dT + m, *L = M + m, *dL = L + m;
  double *Eoo = dL + m, *Evv = Eoo + o * o, *dDoo = Evv + v * v, *dDvv = dDoo + o * o, *Xoo = dDvv + v * v,
         *Xvv = Xoo + o * o;
  gk_r_amp_t2_divide_fock(T, Rvvoo, Voo, Vvv, no, nv);
  vec_fill(M, 0.0, m);
  gk_r_ci_r2_fock(M, T, dVoo, dVvv, 1.0, no, nv);
  gk_r_amp_t2_divide_fock(dT, M, Voo, Vvv, no, nv);
  density_error(Eoo, Evv, T, Doo, Dvv, no, nv);
  twice_pieces(dDoo, dDvv, T, dT, nullptr, nullptr, no, nv);
  vec_fill(M, 0.0, m);
  gk_r_ci_r2_fock(M, T, Eoo, Evv, 4.0, no, nv);
  gk_r_amp_t2_divide_fock(L, M, Voo, Vvv, no, nv);
  vec_fill(M, 0.0, m);
  gk_r_ci_r2_fock(M, dT, Eoo, Evv, 4.0, no, nv);
  gk_r_ci_r2_fock(M, T, dDoo, dDvv, 4.0, no, nv);
  gk_r_ci_r2_fock(M, L, dVoo, dVvv, 1.0, no, nv);
  gk_r_amp_t2_divide_fock(dL, M, Voo, Vvv, no, nv);
  pieces(HdVoo, HdVvv, L, dT, no, nv);
  pieces(Xoo, Xvv, dL, T, no, nv);
  vec_axpy(HdVoo, Xoo, 1.0, o * o);
  vec_axpy(HdVvv, Xvv, 1.0, v * v);
  mem_release(block);
}

void gen_r_mmp2_ccd_gradient_check(const double* Rvvoo, const double* /*Tccd*/, const double* Doo,
                                   const double* Dvv, const double* /*Foo*/, const double* /*Fvv*/, double* Voo,
                                   double* Vvv, double* Goo, double* Gvv, int32_t no, int32_t nv) {
  const double h = 1e-4;
  double* const V[2] = {Voo, Vvv};
  double* const G[2] = {Goo, Gvv};
  const int32_t size[2] = {no, nv};
  const char* const label[2] = {"Goo(%2d,%2d)=%12.8lf\n", "Gvv(%2d,%2d)=%12.8lf\n"};
  for (int b = 0; b < 2; ++b) {
    const int64_t n = size[b];
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k <= j; ++k) {
        double* const e1 = V[b] + j + n * k;
        double* const e2 = V[b] + k + n * j;
        const double was = *e1;
        double plus = 0.0, minus = 0.0;
        *e1 = *e2 = was + h;
        gen_r_mmp2_ccd_density_objective(Doo, Dvv, Voo, Vvv, Rvvoo, nullptr, nullptr, &plus, no, nv);
        *e1 = *e2 = was - h;
        gen_r_mmp2_ccd_density_objective(Doo, Dvv, Voo, Vvv, Rvvoo, nullptr, nullptr, &minus, no, nv);
        *e1 = *e2 = was;
        const double d = (plus - minus) / (2 * h) * (j == k ? 1.0 : 0.5);
        G[b][j + n * k] = G[b][k + n * j] = d;
        std::printf(label[b], static_cast<int>(k), static_cast<int>(j), d);
        std::fflush(stdout);
      }
  }
  print_block("Goo:", Goo, no);
  print_block("Gvv:", Gvv, nv);
  double f = 0.0;
  gen_r_mmp2_ccd_density_objective(Doo, Dvv, Voo, Vvv, Rvvoo, Goo, Gvv, &f, no, nv);
  print_block("Goo:", Goo, no);
  print_block("Gvv:", Gvv, nv);
  std::fflush(stdout);
}

void gen_r_mmp2_ccd(const char* foo, const char* fvv, const char* voo, const char* vvv, const char* rvvoo,
                    const char* tvvoo, const char* doo, const char* dvv, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o;
  const int64_t po = o * (o + 1) / 2, p = po + v * (v + 1) / 2;
  // Rvvoo, Tvvoo, Doo, Dvv, Foo, Fvv, Voo, Vvv as read; Goo, Gvv, Xoo, Xvv,
  // HdVoo, HdVvv; the Newton space.
  const int64_t sizes[14] = {m, m, o * o, v * v, o * o, v * v, o * o, v * v, o * o, v * v, o * o, v * v, o * o, v * v};
  double* a[14];
  double* at = nullptr;
  double* const block = take_arrays(sizes, 14, NewtonSpace::doubles(p), a, &at);
  double *Rvvoo = a[0], *Doo = a[2], *Dvv = a[3], *Voo = a[6], *Vvv = a[7], *Goo = a[8], *Gvv = a[9], *Xoo = a[10],
         *Xvv = a[11], *HXoo = a[12], *HXvv = a[13];
  const NewtonSpace n(at, p);
  const char* const names[8] = {rvvoo, tvvoo, doo, dvv, foo, fvv, voo, vvv};
  for (int k = 0; k < 8; ++k)
    if (sizes[k] > 0) rec_read(names[k], 0, a[k], 8 * sizes[k]);

  // Parameter q: the packed Voo elements, then the packed Vvv elements.
  auto direction = [&](int64_t q) {
    vec_fill(Xoo, 0.0, o * o);
    vec_fill(Xvv, 0.0, v * v);
    const bool occupied = q < po;
    int32_t j = 0, k = 0;
    packed_position(occupied ? q : q - po, &j, &k);
    if (occupied) unit_direction(Xoo, no, j, k);
    else unit_direction(Xvv, nv, j, k);
  };
  const double w = 1.0 / std::sqrt(static_cast<double>(no + nv));
  double step = 0.0, gnorm = 0.0, f = 0.0;
  int32_t passes = 0;
  bool converged = false;
  for (int32_t i = 0; i < kIterations && !converged; ++i) {
    gen_r_mmp2_ccd_density_objective(Doo, Dvv, Voo, Vvv, Rvvoo, Goo, Gvv, &f, no, nv);
    for (int64_t q = 0; q < p; ++q) {
      direction(q);
      gen_r_mmp2_ccd_density_hessian(Doo, Dvv, Voo, Vvv, Rvvoo, Xoo, Xvv, HXoo, HXvv, no, nv);
      pack(n.C + q * p, HXoo, no);
      pack(n.C + q * p + po, HXvv, nv);
    }
    n.pack_rows();
    pack(n.g, Goo, no);
    pack(n.g + po, Gvv, nv);
    // The uniform shift of the whole operator changes no denominator: its
    // direction is lifted in the model.
    auto diagonal = [po](int64_t q) {
      int32_t j = 0, k = 0;
      packed_position(q < po ? q : q - po, &j, &k);
      return j == k;
    };
    for (int64_t r = 0; r < p; ++r)
      for (int64_t q = 0; q <= r; ++q)
        if (diagonal(r) && diagonal(q)) n.hessian[r * (r + 1) / 2 + q] += w * w;
    n.step(kRadius, &gnorm, &step);
    unpack(Xoo, n.x, no);
    unpack(Xvv, n.x + po, nv);
    std::printf("iteration %2d: f=%18.15lf g=%10.8lf x=%10.8lf\n", i, f, gnorm, step);
    print_block("Goo:", Goo, no);
    print_block("Gvv:", Gvv, nv);
    print_block("Xoo:", Xoo, no);
    print_block("Xvv:", Xvv, nv);
    n.print();
    std::fflush(stdout);
    // Halved off-diagonal elements, and the occupied trace removed from the
    // diagonals of both blocks.
    for (int64_t j = 0; j < o; ++j)
      for (int64_t k = 0; k < o; ++k)
        if (j != k) Xoo[j + o * k] *= 0.5;
    for (int64_t j = 0; j < v; ++j)
      for (int64_t k = 0; k < v; ++k)
        if (j != k) Xvv[j + v * k] *= 0.5;
    double t = 0.0;
    for (int64_t j = 0; j < o; ++j) t += Xoo[j * (o + 1)];
    for (int64_t j = 0; j < o; ++j) Xoo[j * (o + 1)] -= t / no;
    for (int64_t j = 0; j < v; ++j) Xvv[j * (v + 1)] -= t / no;
    vec_axpy(Voo, Xoo, 1.0, o * o);
    vec_axpy(Vvv, Xvv, 1.0, v * v);
    passes = i + 1;
    converged = step <= kStepThreshold;
  }
  if (!converged) gen_warn_not_converged("MMP2(CCD)", passes, step, kStepThreshold);
  write_operator(voo, vvv, Voo, Vvv, Xoo, Xvv, no, nv);
  mem_release(block);
}

}  // namespace kelvane
