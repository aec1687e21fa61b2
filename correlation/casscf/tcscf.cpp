/*
 * Solves the problem of two electrons in two orbitals above a closed core exactly, first in the
 * given orbitals and then in the natural orbitals of the ground state. The driver builds the core
 * density and the transformed records, the core energy step turns the two-electron matrix into the
 * full core Fock matrix, and the active integrals are contracted from that and the pair triangles.
 * The small CI returns energies and a 2 x 2 rotation, which is applied to orbitals and triangles
 * before the second pass. The steps share their data through named records that the master reads
 * and writes.
 */
#include "correlation/casscf/tcscf.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// a^T M b for a packed symmetric M (n x n).
double packed_form(const std::vector<double>& M, const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    // Each off-diagonal element is stored once but stands for two, hence both products. For M =
    // {1, 2, 3}, a = (1, 0) and b = (0, 1) the loop gives 2 * (0 + 1) = 2, the element M10.
    const double* row = M.data() + i * (i + 1) / 2;
    for (int64_t j = 0; j < i; ++j) s += row[j] * (a[i] * b[j] + a[j] * b[i]);
    s += row[i] * a[i] * b[i];
  }
  return s;
}

}  // namespace

void tcscf_core_energy(const char* fock, const char* hamiltonian, const char* density, double* E1, double* E2,
                       int32_t n) {
  // On the other processes *E1 and *E2 keep the values the caller gave them.
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  std::vector<double> H(v), G(v), D(v);
  scf_read_doubles(hamiltonian, 0, H.data(), v);
  scf_read_doubles(fock, 0, G.data(), v);
  scf_read_doubles(density, 0, D.data(), v);
  *E1 = 2.0 * vec_trace_product(H.data(), D.data(), n, 0, 0);
  *E2 = vec_trace_product(G.data(), D.data(), n, 0, 0);
  // Done after *E2 is taken, which needs the two-electron part alone. The record is changed in
  // place, so a second call would add H twice.
  for (int64_t k = 0; k < v; ++k) G[k] += H[k];
  scf_write_doubles(fock, 0, G.data(), v);
}

void tcscf_active_integrals(const char* fock, const char* coulomb, const char* orbitals, double* h, double* R,
                            int32_t n, int32_t Nc) {
  if (!run_state.master) return;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  std::vector<double> F(v), C(2 * static_cast<size_t>(n));
  scf_read_doubles(fock, 0, F.data(), v);
  // Orbitals are stored as rows of n values, so this reads rows Nc and Nc + 1 in one go.
  scf_read_doubles(orbitals, int64_t{n} * Nc, C.data(), 2 * int64_t{n});
  const double* C0 = C.data();
  const double* C1 = C.data() + n;
  h[0] = packed_form(F, C0, C0, n);
  h[1] = packed_form(F, C1, C0, n);
  h[2] = packed_form(F, C1, C1, n);
  // Each later store overwrites the leading values of the one before: the
  // packed 3 x 3 supermatrix remains.
  const int32_t at[3] = {0, 1, 3};
  // p must ascend. The stores fill R[0..2], R[1..3] and R[3..5]: the (00|11) that p = 0 leaves in
  // R[2] gives way to (10|10) from p = 1, and the (10|11) in R[3] to (11|00) from p = 2.
  for (int32_t p = 0; p < 3; ++p) {
    scf_read_doubles(coulomb, p * v, F.data(), v);
    double* r = R + at[p];
    r[0] = packed_form(F, C0, C0, n);
    r[1] = packed_form(F, C1, C0, n);
    r[2] = packed_form(F, C1, C1, n);
  }
}

void tcscf_solve_two_configurations(const double* h, const double* R, double* E, double* T, double* X,
                                    int32_t print) {
  // R: (00|00), (00|10), (10|10), (00|11), (10|11), (11|11).
  double A[6];
  // Packed matrix over the configurations 00, 11 and the open-shell singlet, in that order. The
  // singlet's normalisation brings the factor sqrt(2) into its couplings.
  A[0] = 2.0 * h[0] + R[0];
  A[1] = R[2];
  A[2] = 2.0 * h[2] + R[5];
  A[3] = kSqrt2 * (h[1] + R[1]);
  A[4] = kSqrt2 * (h[1] + R[4]);
  A[5] = h[0] + h[2] + R[3] + R[2];
  la_jacobi_eigen(A, T, E, 3, 0);
  // The triplet has no partner to mix with, so its energy is direct; it differs from A[5] only in
  // the sign of the exchange integral R[2].
  E[3] = h[0] + h[2] + R[3] - R[2];
  const double c0 = T[0], c1 = T[1], c2 = T[2];
  // Packed one-particle density of the lowest singlet. Its trace is 2 for a normalised vector: c =
  // (0.8, -0.6, 0) gives 1.28 and 0.72 with no off-diagonal element.
  double D[3] = {2.0 * c0 * c0 + c2 * c2, kSqrt2 * c2 * (c0 + c1), 2.0 * c1 * c1 + c2 * c2};
  if (print != 0) {
    std::printf("E:");
    for (int32_t k = 0; k < 4; ++k) std::printf(" %12.8lf", E[k]);
    std::printf("\nT:\n");
    vec_print_matrix(T, 3, -3, 0);
    std::printf("D:\n");
    vec_print_matrix(D, 2, 0, 0);
  }
  double d[2];
  la_jacobi_eigen(D, X, d, 2, 0);
  // The eigenvalues come in ascending order; exchanging the rows puts the larger occupation first,
  // and d follows so that the printed values match.
  for (int32_t k = 0; k < 2; ++k) std::swap(X[k], X[2 + k]);
  std::swap(d[0], d[1]);
  if (print != 0) {
    std::printf("d: %12.8lf %12.8lf\nX:\n", d[0], d[1]);
    vec_print_matrix(X, 2, -2, 0);
  }
}

void tcscf_rotate_active_pair(const char* coulomb, const char* exchange, const char* orbitals, const double* X,
                              int32_t Nc, int32_t n) {
  if (!run_state.master) return;
  (void)exchange;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  std::vector<double> C(2 * static_cast<size_t>(n)), Cn(2 * static_cast<size_t>(n));
  scf_read_doubles(orbitals, int64_t{n} * Nc, C.data(), 2 * int64_t{n});
  // Both new rows need both old ones, so they are built in a second buffer.
  for (int32_t q = 0; q < 2; ++q)
    for (int32_t m = 0; m < n; ++m) Cn[q * n + m] = X[2 * q] * C[m] + X[2 * q + 1] * C[n + m];
  scf_write_doubles(orbitals, int64_t{n} * Nc, Cn.data(), 2 * int64_t{n});
  const double x00 = X[0], x01 = X[1], x10 = X[2], x11 = X[3];
  // Rotation of the pairs 00, 10, 11. The middle column carries 2 where the stored pair 10 also
  // stands for 01. For X = {0, 1, 1, 0} the triangles 00 and 11 change places and 10 stays.
  const double T[3][3] = {{x00 * x00, 2.0 * x00 * x01, x01 * x01},
                          {x00 * x10, x00 * x11 + x01 * x10, x01 * x11},
                          {x10 * x10, 2.0 * x10 * x11, x11 * x11}};
  std::vector<double> old(3 * v), out(3 * v, 0.0);
  scf_read_doubles(coulomb, 0, old.data(), 3 * v);
  for (int32_t P = 0; P < 3; ++P)
    for (int32_t Q = 0; Q < 3; ++Q)
      for (int64_t k = 0; k < v; ++k) out[P * v + k] += T[P][Q] * old[Q * v + k];
  scf_write_doubles(coulomb, 0, out.data(), 3 * v);
}

void tcscf_run(const char* overlap, const char* hamiltonian, const char* list, const char* orbitals,
               const char* orbital_energies, double* energies, double* E1, double* E2, const double* nuclear,
               int32_t Nc, int32_t n, double threshold, int32_t limit) {
  (void)orbital_energies;
  (void)threshold;
  (void)limit;
  const bool master = run_state.master != 0;
  const int64_t v = int64_t{n} * (n + 1) / 2;
  if (master) {
    std::printf("\n Two-Configuration SCF:\n");
    rec_allocate("mc.Dnnc", 8 * v);
    rec_allocate("mc.Fnnc", 8 * v);
    // Three active pairs: packed triangles here, full n x n squares in the next record.
    rec_allocate("mc.Rnnoo", 24 * v);
    rec_allocate("mc.Rnono", 24 * int64_t{n} * n);
  }
  tim_section("Integral Transformation", '0');
  scf_orthonormalize_orbitals(overlap, orbitals, n);
  scf_density_from_orbitals("mc.Dnnc", nullptr, orbitals, n, Nc);
  tim_section("Integral Transformation", '-');
  ten_ao_active_transform("mc.Fnnc", "mc.Rnnoo", "mc.Rnono", "mc.Dnnc", orbitals, list, n, Nc, 2);
  tim_section("Integral Transformation", '+');
  double e1 = 0.0, e2 = 0.0;
  tcscf_core_energy("mc.Fnnc", hamiltonian, "mc.Dnnc", &e1, &e2, n);
  double h[3], R[6], E[4], T[9], X[4];
  const double E0 = *nuclear + e1 + e2;
  // The three singlets span every singlet of two electrons in two orbitals, so the second pass
  // repeats the energies of the first up to rounding; what changes is the form of the vectors and
  // the density, now diagonal.
  for (int32_t pass = 0; pass < 2; ++pass) {
    // Only the triangles carry active labels and must follow the orbitals. The core Fock matrix
    // and E0 depend on the core alone and stay valid.
    if (pass == 1) tcscf_rotate_active_pair("mc.Rnnoo", "mc.Rnono", orbitals, X, Nc, n);
    tcscf_active_integrals("mc.Fnnc", "mc.Rnnoo", orbitals, h, R, n, Nc);
    if (!master) continue;
    if (pass == 0) std::printf(" E0=%12.8lf\n", E0);
    std::printf("H=\n");
    vec_print_matrix(h, 2, 0, 0);
    std::printf("R=\n");
    vec_print_matrix(R, 3, 0, 0);
    tcscf_solve_two_configurations(h, R, E, T, X, 1);
    std::printf("E=%12.8lf,%12.8lf,%12.8lf,%12.8lf\n", E0 + E[0], E0 + E[1], E0 + E[2], E0 + E[3]);
  }
  if (master) {
    *E1 = e1;
    *E2 = e2;
    if (energies != nullptr) energies[0] = E0 + E[0];
    rec_free("mc.Rnono");
    rec_free("mc.Rnnoo");
    rec_free("mc.Fnnc");
    rec_free("mc.Dnnc");
  }
  tim_section("Integral Transformation", 'r');
  std::fflush(stdout);
}

}  // namespace kelvane
