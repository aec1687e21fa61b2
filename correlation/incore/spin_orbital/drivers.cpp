// Drivers of the spin-orbital methods: CIS, CID, CCD, CISD and CISDT. All
// energies inside are relative to the reference determinant; printed
// totals add it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "correlation/solvers.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves for correlated or excited states built on one reference determinant. CIS forms its whole
// matrix and diagonalizes it, while CID, CCD and CISDT iterate on amplitudes T. Each iterative
// driver takes one pool block for T, the residual G and scratch, and starts from first-order
// doubles. Every pass then rebuilds G from T, takes an energy from both, subtracts energy times T,
// tests the norm of G and divides G by orbital-energy denominators to correct T. The convergence
// check comes before the total is printed and returned.
constexpr int32_t kAmplitudePasses = 64;
constexpr double kAmplitudeThreshold = 1e-8;

// Foo and Fvv are packed lower triangles, so element (i, i) lies at i(i+1)/2 + i = i(i+3)/2; for i
// = 2 that is index 5.
void fill_diagonals(double* d, double* e, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  for (int32_t i = 0; i < No; ++i) d[i] = Foo[int64_t{i} * (i + 3) / 2];
  for (int32_t a = 0; a < Nv; ++a) e[a] = Fvv[int64_t{a} * (a + 3) / 2];
}

// The amplitude equations divide by sums of occupied minus virtual orbital
// energies; one that is not negative has no meaningful solution.
void require_negative_denominators(const char* method, const double* d, const double* e, int32_t No, int32_t Nv,
                                   int32_t level) {
  // With fewer than level holes or particles there is no amplitude of that level to divide, and
  // the sum below would read past the shorter list.
  if (No < level || Nv < level) return;
  double* top = static_cast<double*>(mem_take(No + Nv));
  double* low = top + No;
  vec_copy(top, d, No);
  vec_copy(low, e, Nv);
  // The largest denominator pairs the highest occupied energies with the lowest virtual ones, so
  // testing it covers the rest. With d = {-0.5, -0.9}, e = {0.2, 0.6} and level 2 it is -0.7 - 1.5
  // = -2.2.
  std::sort(top, top + No, [](double x, double y) { return x > y; });
  std::sort(low, low + Nv);
  double largest = 0.0;
  for (int32_t r = 0; r < level; ++r) largest += top[r] - low[r];
  mem_release(top);
  // The negated comparison also stops on a NaN sum.
  if (!(largest < 0.0))
    run_fatal_stop_printf(
        "\n %s: an orbital-energy denominator of the amplitude equations is not negative (%.6e)\n", method, largest);
}

void print_iteration(int32_t it, double E, double g) {
  std::printf(" iter = %2d  E = %12.8lf  g = %10.7lf\n", it, E, g);
  std::fflush(stdout);
}

// The stop of amplitude equations that did not converge in their passes.
void stop_unless_converged(bool converged, const char* method, double g) {
  corr_stop_unless_converged(converged, method, kAmplitudePasses, g, kAmplitudeThreshold);
}

}  // namespace

// Applies the singles kernels to one unit vector after another; the result for vector j becomes
// row j of the packed lower triangle. unit needs No * Nv elements and is all zero again on return.
void icci_build_cis_matrix(double* A, double* unit, const double* Foo, const double* Fvv, const double* Wovov, int32_t No,
                      int32_t Nv) {
  const int64_t u = int64_t{No} * Nv;
  vec_fill(unit, 0.0, u);
  for (int64_t j = 0; j < u; ++j) {
    double* row = A + j * (j + 1) / 2;
    // The kernels address all u elements although only the first j + 1 belong to row j. The rest
    // fall into later rows, so j must ascend and each row must be cleared first. With u = 3, row 1
    // starts at slot 1 and also covers slot 3, where row 2 begins. The last row ends exactly at
    // u(u+1)/2, the packed length.
    vec_fill(row, 0.0, u);
    unit[j] = 1.0;
    icci_add_singles_foo(row, Foo, unit, No, Nv);
    icci_add_singles_fvv(row, Fvv, unit, No, Nv);
    icci_add_singles_ovov(row, Wovov, unit, No, Nv);
    unit[j] = 0.0;
  }
}

void icci_solve_cis(const double* E, const double* Foo, const double* Fvv, const double* Wovov, int32_t No,
                    int32_t Nv) {
  const int64_t u = int64_t{No} * Nv;
  // The u by u area serves in turn as unit vector, diagonal and eigenvectors, so each use must be
  // finished before the next begins.
  double* A = mem_take(u * (u + 1) / 2 + u * u + u);
  double* area = A + u * (u + 1) / 2;
  double* w = area + u * u;
  icci_build_cis_matrix(A, area, Foo, Fvv, Wovov, No, Nv);
  std::printf("H:\n");
  vec_print_matrix(A, static_cast<int32_t>(u), 0, 0);
  for (int64_t p = 0; p < u; ++p) area[p] = A[p * (p + 3) / 2];
  std::printf("h:\n");
  vec_print_matrix(area, Nv, No, 0);
  la_eigen_symmetric(A, area, w, static_cast<int32_t>(u));
  for (int64_t j = 0; j < u; ++j) {
    // The matrix is that of H_N, so w[j] is already relative to the reference and *E enters only
    // the total.
    std::printf(" E = %15.8lf  dE = %11.8lf\n", *E + w[j], w[j]);
    icci_print_amplitudes(area + j * u, No, Nv, 1, 0.01);
  }
  std::fflush(stdout);
  mem_release(A);
}

namespace {

// G += the doubles-doubles block of H_N times T.
void add_doubles_linear(double* G, const double* T, const double* Foo, const double* Fvv, const double* Woooo,
                        const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv) {
  // Each kernel adds to G, so their order is free but G must be set beforehand.
  icci_add_doubles_fvv(G, Fvv, T, No, Nv);
  icci_add_doubles_foo(G, Foo, T, No, Nv);
  icci_add_doubles_oooo(G, Woooo, T, No, Nv);
  icci_add_doubles_ovov(G, Wovov, T, No, Nv);
  icci_add_doubles_vvvv(G, Wvvvv, T, No, Nv);
}

// The linear doubles residual: G = Woovv + H_N(doubles) T.
void doubles_residual(double* G, const double* T, const double* Foo, const double* Fvv, const double* Woooo,
                      const double* Woovv, const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv,
                      int64_t nd) {
  vec_copy(G, Woovv, nd);
  add_doubles_linear(G, T, Foo, Fvv, Woooo, Wovov, Wvvvv, No, Nv);
}

}  // namespace

double icci_solve_cid(const double* E, const double* Foo, const double* Fvv, const double* Woooo, const double* Woovv,
                    const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv) {
  // Doubles are stored once per i > j and a > b; No = Nv = 4 gives 6 * 6 = 36 amplitudes.
  const int64_t noo = int64_t{No} * (No - 1) / 2, nvv = int64_t{Nv} * (Nv - 1) / 2, nd = noo * nvv;
  double* T = mem_take(2 * nd + No + Nv + noo);
  double* G = T + nd;
  double* d = G + nd;
  double* e = d + No;
  double* pairs = e + Nv;
  fill_diagonals(d, e, Foo, Fvv, No, Nv);
  require_negative_denominators("CID", d, e, No, Nv, 2);
  vec_fill(T, 0.0, nd);
  // From T = 0 this leaves Woovv over the denominators, whose product with Woovv is the
  // second-order energy printed next.
  icci_update_doubles(T, Woovv, d, e, No, Nv);
  std::printf("E2        = %12.8lf\n", vec_dot(T, Woovv, nd));
  std::printf("R:\n");
  icci_print_amplitudes(Woovv, No, Nv, 2, 0.01);
  double energy = 0.0;
  bool converged = false;
  double g = 0.0;
  for (int32_t it = 0; it < kAmplitudePasses; ++it) {
    std::printf("T:\n");
    icci_print_amplitudes(T, No, Nv, 2, 0.01);
    doubles_residual(G, T, Foo, Fvv, Woooo, Woovv, Wovov, Wvvvv, No, Nv, nd);
    // G is still Woovv + H T, so this is the expectation value (2 T.W + T.H.T) / (1 + T.T) with
    // reference coefficient 1. For one amplitude with W = 0.1, H = 1 and T = -0.1, G is 0 and the
    // energy is -0.01 / 1.01 = -0.0099.
    energy = (vec_dot(T, Woovv, nd) + vec_dot(T, G, nd)) / (vec_dot(T, T, nd) + 1.0);
    // Turns G into the eigenvalue residual W + H T - E T. It must follow the energy, which needs
    // the unshifted G.
    vec_axpy(G, T, -energy, nd);
    g = std::sqrt(vec_dot(G, G, nd));
    print_iteration(it, energy, g);
    // Testing before the update keeps energy and T from the same pass when the loop ends.
    if (g < kAmplitudeThreshold) {
      converged = true;
      break;
    }
    icci_update_doubles(T, G, d, e, No, Nv);
  }
  stop_unless_converged(converged, "CID", g);
  std::printf("\n E = %15.10lf\n\n", *E + energy);
  // At convergence these pair energies add up to the correlation energy, because projection on the
  // reference gives E = T.W.
  for (int64_t ij = 0; ij < noo; ++ij) pairs[ij] = vec_dot(Woovv + ij * nvv, T + ij * nvv, nvv);
  std::printf("E:\n");
  // Pairs begin at I = 1, J = 0, so the noo values fill a packed triangle of order No - 1.
  vec_print_matrix(pairs, No - 1, 0, 0);
  std::fflush(stdout);
  mem_release(T);
  return *E + energy;
}

double icci_solve_ccd(const double* E, const double* Foo, const double* Fvv, const double* Woooo, const double* Woovv,
                    const double* Wovov, const double* Wvvvv, int32_t No, int32_t Nv) {
  const int64_t noo = int64_t{No} * (No - 1) / 2, nvv = int64_t{Nv} * (Nv - 1) / 2, nd = noo * nvv;
  const int64_t nov = int64_t{No} * Nv;
  double* T = mem_take(2 * nd + noo * noo + nov * nov + int64_t{No} * No + int64_t{Nv} * Nv + No + Nv);
  double* G = T + nd;
  double* ladder = G + nd;
  double* Z = ladder + noo * noo;
  double* O = Z + nov * nov;
  double* V = O + int64_t{No} * No;
  double* d = V + int64_t{Nv} * Nv;
  double* e = d + No;
  double cell = 0.0;
  fill_diagonals(d, e, Foo, Fvv, No, Nv);
  require_negative_denominators("CCD", d, e, No, Nv, 2);
  vec_fill(T, 0.0, nd);
  icci_update_doubles(T, Woovv, d, e, No, Nv);
  std::printf("E2        = %12.8lf\n", vec_dot(T, Woovv, nd));
  bool converged = false;
  double g = 0.0;
  for (int32_t it = 0; it < kAmplitudePasses; ++it) {
    std::printf("T:\n");
    icci_print_amplitudes(T, No, Nv, 2, 0.025);
    doubles_residual(G, T, Foo, Fvv, Woooo, Woovv, Wovov, Wvvvv, No, Nv, nd);
    // Both quadratic calls add to G, so they must follow doubles_residual, which overwrites it.
    // The energy the second one stores in cell is replaced by the quotient below.
    icci_add_ccd_ladder(G, Woovv, T, ladder, No, Nv);
    icci_add_ccd_quadratic(G, Woovv, T, Z, O, V, &cell, No, Nv);
    std::printf("G:\n");
    icci_print_amplitudes(G, No, Nv, 2, 0.025);
    // At the solution G equals cell * T and this quotient reduces to T.W, so the CI form leaves
    // the converged CCD energy unchanged.
    cell = (vec_dot(T, Woovv, nd) + vec_dot(T, G, nd)) / (vec_dot(T, T, nd) + 1.0);
    vec_axpy(G, T, -cell, nd);
    g = std::sqrt(vec_dot(G, G, nd));
    print_iteration(it, cell, g);
    if (g < kAmplitudeThreshold) {
      converged = true;
      break;
    }
    icci_update_doubles(T, G, d, e, No, Nv);
  }
  stop_unless_converged(converged, "CCD", g);
  std::printf("\n E = %15.10lf\n\n", *E + cell);
  // The projected energy differs from the quotient only by the product of T with the final
  // residual; this is the value returned.
  cell = vec_dot(T, Woovv, nd);
  std::printf("\n E = %15.10lf\n\n", *E + cell);
  std::fflush(stdout);
  mem_release(T);
  return *E + cell;
}

double icci_solve_cisdt(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                      const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                      const double* Wovvv, int32_t No, int32_t Nv) {
  const int64_t nov = int64_t{No} * Nv;
  const int64_t nd = int64_t{No} * (No - 1) / 2 * (int64_t{Nv} * (Nv - 1) / 2);
  const int64_t nt = icci_binomial(No, 3) * icci_binomial(Nv, 3);
  // T1, T2 and T3 lie next to each other so that one fill clears them, and releasing T1 returns
  // the whole block.
  double* T1 = mem_take(2 * (nov + nd + nt) + No + Nv);
  double* T2 = T1 + nov;
  double* T3 = T2 + nd;
  double* G1 = T3 + nt;
  double* G2 = G1 + nov;
  double* G3 = G2 + nd;
  double* d = G3 + nt;
  double* e = d + No;
  fill_diagonals(d, e, Foo, Fvv, No, Nv);
  // Level 1 is enough: once the highest occupied energy is below the lowest virtual one, doubles
  // and triples denominators are sums of negative differences.
  require_negative_denominators("CISDT", d, e, No, Nv, 1);
  vec_fill(T1, 0.0, nov + nd + nt);
  icci_update_doubles(T2, Woovv, d, e, No, Nv);
  std::printf("E2        = %12.8lf\n", vec_dot(T2, Woovv, nd));
  double energy = 0.0;
  bool converged = false;
  double g = 0.0;
  for (int32_t it = 0; it < kAmplitudePasses; ++it) {
    std::printf("T:\n");
    icci_print_amplitudes(T1, No, Nv, 1, 0.01);
    icci_print_amplitudes(T2, No, Nv, 2, 0.01);
    icci_print_amplitudes(T3, No, Nv, 3, 0.01);
    // These are the couplings to the reference. H_N has at most two-body terms, so triples do not
    // reach it and G3 starts at zero.
    vec_copy(G1, Fov, nov);
    vec_copy(G2, Woovv, nd);
    vec_fill(G3, 0.0, nt);
    icci_add_singles_fvv(G1, Fvv, T1, No, Nv);
    icci_add_singles_foo(G1, Foo, T1, No, Nv);
    icci_add_singles_ovov(G1, Wovov, T1, No, Nv);
    icci_add_singles_from_doubles_fov(G1, Fov, T2, No, Nv);
    icci_add_doubles_from_singles_fov(G2, Fov, T1, No, Nv);
    icci_add_singles_from_doubles_ooov(G1, Wooov, T2, No, Nv);
    icci_add_doubles_from_singles_ooov(G2, Wooov, T1, No, Nv);
    icci_add_singles_from_doubles_ovvv(G1, Wovvv, T2, No, Nv);
    icci_add_doubles_from_singles_ovvv(G2, Wovvv, T1, No, Nv);
    add_doubles_linear(G2, T2, Foo, Fvv, Woooo, Wovov, Wvvvv, No, Nv);
    // Down kernels feed the lower level and up kernels the higher one, but both take the higher
    // level as last argument, here 3.
    icci_add_down_two_oovv(G1, Woovv, T3, No, Nv, 3);
    icci_add_up_two_oovv(G3, Woovv, T1, No, Nv, 3);
    icci_add_down_fov(G2, Fov, T3, No, Nv, 3);
    icci_add_up_fov(G3, Fov, T2, No, Nv, 3);
    icci_add_down_ooov(G2, Wooov, T3, No, Nv, 3);
    icci_add_up_ooov(G3, Wooov, T2, No, Nv, 3);
    icci_add_down_ovvv(G2, Wovvv, T3, No, Nv, 3);
    icci_add_up_ovvv(G3, Wovvv, T2, No, Nv, 3);
    icci_add_level_foo(G3, Foo, T3, No, Nv, 3);
    icci_add_level_fvv(G3, Fvv, T3, No, Nv, 3);
    icci_add_level_oooo(G3, Woooo, T3, No, Nv, 3);
    icci_add_level_ovov(G3, Wovov, T3, No, Nv, 3);
    icci_add_level_vvvv(G3, Wvvvv, T3, No, Nv, 3);
    std::printf("G:\n");
    icci_print_amplitudes(G1, No, Nv, 1, 0.01);
    icci_print_amplitudes(G2, No, Nv, 2, 0.01);
    icci_print_amplitudes(G3, No, Nv, 3, 0.01);
    energy = (vec_dot(T1, Fov, nov) + vec_dot(T2, Woovv, nd) + vec_dot(T1, G1, nov) + vec_dot(T2, G2, nd) +
              vec_dot(T3, G3, nt)) /
             (vec_dot(T1, T1, nov) + 1.0 + vec_dot(T2, T2, nd) + vec_dot(T3, T3, nt));
    vec_axpy(G1, T1, -energy, nov);
    vec_axpy(G2, T2, -energy, nd);
    vec_axpy(G3, T3, -energy, nt);
    // One norm spans the three levels, so a level that lags behind keeps the loop going.
    g = std::sqrt(vec_dot(G1, G1, nov) + vec_dot(G2, G2, nd) + vec_dot(G3, G3, nt));
    print_iteration(it, energy, g);
    if (g < kAmplitudeThreshold) {
      converged = true;
      break;
    }
    // The update subtracts G over virtual minus occupied energies, the same step as in
    // icci_update_doubles, but keeps denominators at least kIcciMinDenominator in magnitude.
    icci_update_level(T1, G1, Foo, Fvv, 0.0, No, Nv, 1);
    icci_update_level(T2, G2, Foo, Fvv, 0.0, No, Nv, 2);
    icci_update_level(T3, G3, Foo, Fvv, 0.0, No, Nv, 3);
  }
  stop_unless_converged(converged, "CISDT", g);
  std::printf("\n E = %15.10lf\n\n", *E + energy);
  std::fflush(stdout);
  mem_release(T1);
  return *E + energy;
}

}  // namespace kelvane
