// The occupied block of the zeroth-order operator of closed-shell MP2
// optimised by a trust-region Newton method: for a trial operator V (Voo,
// Vvv) the first-order doubles T(V) solve R + A_V T = 0, and the functional
// E(V) = 2 <R, T> + <T, H T> is made stationary over the symmetric Voo, H
// being the linear doubles operator with the Fock blocks and every
// two-electron term.
#include <cmath>
#include <cstdio>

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

void gen_r_mmp2(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, const char* voo, const char* vvv, double* /*energy*/, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m = v * v * o * o;
  const int32_t P = no * (no + 1) / 2;
  const int64_t p = P;
  // Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, Xoo, Xvv, HdVoo,
  // HdVvv, the packed Hessian, C, then h, g, x, gc, xc.
  const int64_t sizes[14] = {o * o, v * v, o * o * o * o, m, m, v * v * v * v, o * o, v * v,
                             o * o, v * v, o * o, v * v, o * o, v * v};
  int64_t total = p * (p + 1) / 2 + p * p + 5 * p;
  for (int64_t n : sizes) total += n;
  double* const block = mem_take(total);
  double* a[14];
  double* at = block;
  for (int k = 0; k < 14; ++k) {
    a[k] = at;
    at += sizes[k];
  }
  double *Foo = a[0], *Fvv = a[1], *Roooo = a[2], *Rvvoo = a[3], *Rvovo = a[4], *Rvvvv = a[5], *Voo = a[6],
         *Vvv = a[7], *Goo = a[8], *Gvv = a[9], *Xoo = a[10], *Xvv = a[11], *HXoo = a[12], *HXvv = a[13];
  double* const hessian = at;
  double* const C = hessian + p * (p + 1) / 2;
  double *h = C + p * p, *g = h + p, *x = g + p, *gc = x + p, *xc = gc + p;
  const char* const names[8] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv, voo, vvv};
  for (int k = 0; k < 8; ++k)
    if (sizes[k] > 0) rec_read(names[k], 0, a[k], 8 * sizes[k]);

  const EnergyGradient energy_gradient = gen_r_mmp2_energy_gradient;
  const HessianProduct hessian_product = gen_r_mmp2_hessian_product;
  double e = 0.0;
  energy_gradient(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, &e, no, nv);
  print_block("Goo:", Goo, no);
  print_block("Gvv:", Gvv, nv);

  double step = 0.0;
  int32_t passes = 0;
  bool converged = false;
  for (int32_t i = 0; i < kIterations && !converged; ++i) {
    for (int32_t j = 0; j < no; ++j)
      for (int32_t k = 0; k <= j; ++k) {
        vec_fill(Xoo, 0.0, o * o);
        vec_fill(Xvv, 0.0, v * v);
        if (j == k) Xoo[j + o * j] = 1.0;
        else Xoo[j + o * k] = Xoo[k + o * j] = 0.5;
        hessian_product(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Xoo, Xvv, HXoo, HXvv, no, nv);
        pack(C + int64_t{j * (j + 1) / 2 + k} * p, HXoo, no);
      }
    for (int64_t r = 0; r < p; ++r)
      for (int64_t q = 0; q <= r; ++q) hessian[r * (r + 1) / 2 + q] = C[q * p + r];
    std::printf("iteration %2d:\n", i);
    energy_gradient(Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, Voo, Vvv, Goo, Gvv, &e, no, nv);
    print_block("Goo:", Goo, no);
    print_block("Gvv:", Gvv, nv);
    pack(g, Goo, no);
    la_eigen_symmetric(hessian, C, h, P);
    for (int64_t r = 0; r < p; ++r) gc[r] = vec_dot(C + r * p, g, p);
    la_trust_region_step(xc, gc, h, nullptr, nullptr, kRadius, P);
    vec_fill(x, 0.0, p);
    for (int64_t r = 0; r < p; ++r) vec_axpy(x, C + r * p, xc[r], p);
    const double gnorm = std::sqrt(vec_dot(g, g, p));
    step = std::sqrt(vec_dot(x, x, p));
    print_row("gc:", gc, P);
    print_row("h:", h, P);
    print_row("xc:", xc, P);
    std::puts("C:");
    vec_print_matrix(C, P, P, 0);
    unpack(Xoo, x, no);
    print_block("Xoo:", Xoo, no);
    std::printf(" g=%10.8lf x=%10.8lf\n", gnorm, step);
    std::fflush(stdout);
    for (int64_t j = 0; j < o; ++j)
      for (int64_t k = 0; k < o; ++k) Voo[j + o * k] += j == k ? Xoo[j + o * k] : 0.5 * Xoo[j + o * k];
    passes = i + 1;
    converged = step <= kStepThreshold;
  }
  if (!converged) gen_warn_not_converged("MMP2", passes, step, kStepThreshold);

  // The optimised operator replaces the start operator in the records.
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
  mem_release(block);
}

}  // namespace kelvane
