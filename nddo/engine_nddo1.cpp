// The NDDO1 engine frame (counts, start orbitals, choice of the variant) and
// its variants over exact integrals of the species' Gaussian functions.
#include "nddo/engine_nddo1.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "xc/functional.h"
#include "molecule/molecule.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/cluster_expansion.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "nddo/param_matrices.h"
#include "nddo/scf_minimize.h"
#include "nddo/second_order.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Everything a variant needs of the frame.
struct Frame {
  const Molecule* mol;
  const NddoData* data;
  const NddoSpecies** species;
  const int32_t* offsets;
  const double* field;
  int32_t N, Na, Nb, No, Nv, Nf;
  int64_t NH, NR;
  NddoHeader h;
  double *C, *e;
  bool start_from_saved;
  double* first_gradient;
  int32_t* unconverged;
  int32_t maxit, level, print;
  const FunctionalDescriptor* xc;  // null without the exchange-correlation term
};

[[noreturn]] void stop_variant(const char* what) {
  run_fatal_stop_printf("\n theory NDDO1: %s is not available in this build\n", what);
}

// A supermatrix of NR doubles and `others` more in one block; a block that
// does not fit the pool stops with the size it needs.
double* take_supermatrix(int64_t NR, int64_t others) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  const double bytes = 8.0 * (static_cast<double>(NR) + static_cast<double>(others));
  if (bytes > static_cast<double>(free_bytes))
    run_fatal_stop_printf("\n theory NDDO1: the two-electron supermatrix and its matrices need %.0f bytes, the "
                          "memory pool has %lld free\n", bytes, static_cast<long long>(free_bytes));
  return mem_take<double>(NR + others);
}

// The No x No start orbitals (rows of length No at the start of C) embedded
// into the Nf x Nf identity.
void embed_start(const Frame& f) {
  const int32_t n = f.Nf;
  double* start = mem_take<double>(static_cast<int64_t>(f.No) * f.No);
  vec_copy(start, f.C, static_cast<int64_t>(f.No) * f.No);
  vec_fill(f.C, 0.0, static_cast<int64_t>(n) * n);
  for (int32_t i = 0; i < n; ++i) f.C[static_cast<int64_t>(i) * n + i] = 1.0;
  for (int32_t i = 0; i < f.No; ++i)
    vec_copy(f.C + static_cast<int64_t>(i) * n, start + static_cast<int64_t>(i) * f.No, f.No);
  mem_release(start);
}

// B-I0 (o functions) and B-I4 (o and v functions together): overlap,
// kinetic, potential, dipole and two-electron integrals; the field enters
// the one-electron matrix and the core energy.
void run_integral_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const int32_t with_v = f.h.vo == 4 ? 1 : 0, max_v = with_v ? 4 : 0, n = f.Nf;
  const int64_t NH = f.NH;
  double* block = take_supermatrix(f.NR, 7 * NH);
  double* G = block;
  double* S = G + f.NR;
  double* H = S + NH;
  double* D = H + NH;
  double* W = D + 3 * NH;
  double* P = W + NH;
  const double* xyz = f.mol->xyz;
  double E = 0.0;
  nddo_nuclear_energy(&E, xyz, f.field, f.species, f.N);
  nddo_overlap_matrix(S, xyz, f.species, f.N, with_v);
  nddo_kinetic_matrix(H, xyz, f.species, f.N, with_v);
  nddo_add_atom_potentials(H, xyz, f.species, f.N, with_v);
  nddo_dipole_matrices(D, xyz, f.species, f.N, with_v);
  nddo_two_electron_supermatrix(G, xyz, f.species, f.N, max_v);
  if (f.xc != nullptr) {
    if (with_v || f.h.nr[1] == 0)
      nddo_atomic_density_xc(&E, H, G, xyz, f.species, f.xc, 1e-8, f.N);
    else
      nddo_cluster_expansion(&E, H, G, xyz, f.species, f.xc, 1e-8, f.N, f.h.nr[1], 4, -1);
  }
  for (int32_t k = 0; k < 3; ++k) vec_axpy(H, D + k * NH, -f.field[k], NH);

  int32_t maxit = f.maxit;
  if (with_v) {
    if (!f.start_from_saved) {
      embed_start(f);
      nddo_orbitals_to_symmetric_basis(f.C, f.C, S, f.No, f.Nv);
    }
  } else if (f.N == 1) {
    maxit = 1;
  }
  nddo_scf_minimize_nonorthogonal(S, H, G, W, P, f.C, f.e, &E, f.first_gradient, f.offsets, f.unconverged, f.Na,
                                  f.Nb, n, f.N, f.h.df, maxit, 1, f.print);
  *energy = E;
  nddo_nuclear_multipoles_gradient(gradient, moments, xyz, f.species, f.N);
  for (int32_t k = 0; k < 3; ++k) moments[k] -= vec_trace_product(P, D + k * NH, n, 0, 0);
  if (f.level >= 2) {
    nddo_overlap_gradient(W, gradient, xyz, f.species, f.N, with_v);
    nddo_kinetic_gradient(P, gradient, xyz, f.species, f.N, with_v);
    nddo_atom_potentials_gradient(P, gradient, xyz, f.species, f.N, with_v);
    nddo_two_electron_gradient(G, gradient, xyz, f.species, f.N, max_v);
    if (f.xc != nullptr) {
      if (with_v || f.h.nr[1] == 0)
        nddo_atomic_density_xc_gradient(P, G, gradient, xyz, f.species, f.xc, 1e-8, f.N);
      else
        nddo_cluster_expansion_gradient(P, G, gradient, xyz, f.species, f.xc, 1e-8, f.N, f.h.nr[1], 4, -1);
    }
  }
  mem_release(block);
}

// B-I1 (vo=1: first-order v correction with the core Hamiltonian as the
// operator of the denominators) and B-I2 (vo=2: the v functions alone, vo=3
// and above: with the o-space virtual orbitals): SCF over the o functions,
// the second-order step for the v functions, the Z-vector equations, and
// the gradient of the relaxed densities.
void run_integral_correction_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const bool first_order = f.h.vo == 1;
  const int32_t max_v = first_order ? 1 : 2, n = f.Nf;
  const int64_t NH = f.NH, nn = static_cast<int64_t>(n) * n;
  double* block = take_supermatrix(f.NR, 11 * NH + 3 * nn);
  double* G = block;
  double* S = G + f.NR;
  double* H = S + NH;
  double* Hc = H + NH;
  double* D = Hc + NH;
  double* P = D + 3 * NH;
  double* Q1 = P + NH;
  double* Q2 = Q1 + NH;
  double* Q3 = Q2 + NH;
  double* Wx = Q3 + NH;
  double* X = Wx + NH;
  double* M1 = X + nn;
  double* M2 = M1 + nn;
  const double* xyz = f.mol->xyz;
  double E = 0.0;
  nddo_nuclear_energy(&E, xyz, f.field, f.species, f.N);
  nddo_overlap_matrix(S, xyz, f.species, f.N, 1);
  nddo_kinetic_matrix(H, xyz, f.species, f.N, 1);
  nddo_add_atom_potentials(H, xyz, f.species, f.N, 1);
  if (first_order) nddo_core_hamiltonian(Hc, xyz, f.species, 1.0, 1, f.N, 1);
  nddo_two_electron_supermatrix(G, xyz, f.species, f.N, max_v);
  nddo_dipole_matrices(D, xyz, f.species, f.N, 1);
  for (int32_t k = 0; k < 3; ++k) vec_axpy(H, D + k * NH, -f.field[k], NH);
  nddo_orthonormal_basis_packed(X, S, f.No, f.Nv);
  nddo_scf_minimize_nonorthogonal(S, H, G, nullptr, nullptr, f.C, f.e, &E, nullptr, f.offsets, f.unconverged, f.Na,
                                  f.Nb, f.No, f.N, 0, f.N == 1 ? 1 : f.maxit, 0, f.print);
  vec_fill(M1, 0.0, nn);
  if (first_order)
    nddo_second_order_fixed_operator(H, G, Hc, X, f.C, Q2, Q3, Q1, M1, M2, &E, f.unconverged, f.Na, f.Nb, f.No,
                                     f.Nv, f.print);
  else if (f.h.vo == 2)
    nddo_second_order_v_only(H, G, X, f.C, Q2, Q3, M1, M2, &E, f.unconverged, f.Na, f.Nb, f.No, f.Nv, f.print);
  else
    nddo_second_order_full(H, G, X, f.C, Q2, Q3, M1, M2, &E, f.unconverged, f.Na, f.Nb, f.No, f.Nv, f.print);
  *energy = E;
  nddo_zvector_nonorthogonal(H, G, P, X, f.C, f.e, Q2, Q3, M1, M2, f.Na, f.Nb, f.No, f.Nv, f.print);
  nddo_orthonormal_basis_gradient(Wx, S, M1, f.No, f.Nv);
  nddo_nuclear_multipoles_gradient(gradient, moments, xyz, f.species, f.N);
  for (int32_t k = 0; k < 3; ++k) moments[k] -= vec_trace_product(P, D + k * NH, n, 0, 0);
  if (f.level >= 2) {
    nddo_overlap_gradient(Wx, gradient, xyz, f.species, f.N, 1);
    nddo_kinetic_gradient(P, gradient, xyz, f.species, f.N, 1);
    nddo_atom_potentials_gradient(P, gradient, xyz, f.species, f.N, 1);
    if (first_order) nddo_core_hamiltonian_gradient(Q1, gradient, xyz, f.species, 1.0, 1, f.N, 1);
    nddo_two_electron_gradient(G, gradient, xyz, f.species, f.N, max_v);
  }
  mem_release(block);
}

// B-O0 (o functions) and B-O4 (o and v functions): energy, one-electron
// matrix and supermatrix of the atom-cluster expansion of order nr[0], the
// functions taken as orthonormal.
void run_orthonormal_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const int32_t with_v = f.h.vo == 4 ? 1 : 0, n = f.Nf, order = f.h.nr[0];
  const int64_t NH = f.NH;
  if (order > 4)
    run_fatal_stop_printf("\n theory NDDO1: the atom-cluster expansion takes the orders 2 to 4 (nr=%d)\n", order);
  double* block = take_supermatrix(f.NR, 4 * NH);
  double* G = block;
  double* S = G + f.NR;
  double* H = S + NH;
  double* W = H + NH;
  double* P = W + NH;
  const double* xyz = f.mol->xyz;
  double E = 0.0;
  nddo_cluster_expansion(&E, H, G, xyz, f.species, f.xc, 1e-8, f.N, order, 4, 0);
  vec_fill(S, 0.0, NH);
  vec_shift_diagonal(S, 1.0, n, 0);
  if (with_v && !f.start_from_saved) embed_start(f);
  const int32_t maxit = !with_v && f.N == 1 ? 1 : f.maxit;
  nddo_scf_minimize_nonorthogonal(S, H, G, W, P, f.C, f.e, &E, f.first_gradient, f.offsets, f.unconverged, f.Na,
                                  f.Nb, n, f.N, f.h.df, maxit, 1, f.print);
  *energy = E;
  nddo_nuclear_multipoles_gradient(gradient, moments, xyz, f.species, f.N);
  nddo_electronic_multipoles(P, moments, xyz, f.species, f.N, with_v, 0);
  if (f.level >= 2) nddo_cluster_expansion_gradient(P, G, gradient, xyz, f.species, f.xc, 1e-8, f.N, order, 4, 0);
  mem_release(block);
}

// Energy plus the orbital-energy sum of a diagonalisation and the occupied
// density P = 2 sum_closed c c^T + sum_open c c^T (packed, n functions).
double occupied_sum_and_density(double* P, const double* C, const double* e, int32_t Na, int32_t Nb, int32_t n) {
  double sum = 0.0;
  vec_fill(P, 0.0, static_cast<int64_t>(n) * (n + 1) / 2);
  for (int32_t p = 0; p < Na; ++p) {
    const double w = p < Nb ? 2.0 : 1.0;
    sum += w * e[p];
    const double* c = C + static_cast<int64_t>(p) * n;
    for (int32_t i = 0; i < n; ++i) vec_axpy(P + static_cast<int64_t>(i) * (i + 1) / 2, c, w * c[i], i + 1);
  }
  return sum;
}

void print_diagonalisation(const Frame& f, int32_t n) {
  if (f.print == 0) return;
  std::printf("e:\n");
  vec_print_matrix(f.e, 1, n, 0);
  std::printf("C:\n");
  vec_print_matrix(f.C, n, n, 0);
}

// Derivatives of E = tr(Pt X H X^T) + Eee(D' - P0) with P0 = 1/2 X S O S X^T
// (O the free-atom occupations) with respect to X (dense Z, for the
// orthonormal-basis gradient) and the explicit overlap term (W, packed, added):
// Z = 2 Pt X H - Gdef X S O S; W -= 1/2 (O S Y + Y S O), Y = X^T Gdef X.
// Pf = X^T Pt X, the density over the functions.
void reference_gradient_terms(double* Pf, double* Z, double* W, const double* S, const double* H, const double* X,
                              const double* Pt, const double* Gdef, const double* occ, int32_t n) {
  const int64_t nn = static_cast<int64_t>(n) * n;
  double* T = mem_take<double>(3 * nn);
  double* U = T + nn;
  double* V = U + nn;
  la_multiply_blocked(Pt, X, T, n, n, n, 0, -1, -1, 1.0, 0.0);   // Pt X
  la_multiply_blocked(X, T, Pf, n, n, n, 1, -1, 0, 1.0, 0.0);    // X^T Pt X
  la_multiply_blocked(T, H, Z, n, n, n, -1, 0, -1, 2.0, 0.0);    // 2 Pt X H
  la_multiply_blocked(Gdef, X, T, n, n, n, 0, -1, -1, 1.0, 0.0); // Gdef X
  la_multiply_blocked(T, S, U, n, n, n, -1, 0, -1, 1.0, 0.0);    // Gdef X S
  la_multiply_blocked(X, T, V, n, n, n, 1, -1, -1, 1.0, 0.0);    // Y = X^T Gdef X
  vec_scale_columns(U, nullptr, occ, n, n);                      // Gdef X S O
  la_multiply_blocked(U, S, Z, n, n, n, -1, 0, -1, -1.0, 1.0);   // Z -= Gdef X S O S
  la_multiply_blocked(S, V, T, n, n, n, 0, -1, -1, 1.0, 0.0);    // S Y
  vec_scale_rows(T, nullptr, occ, n, n);                         // O S Y
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      W[static_cast<int64_t>(i) * (i + 1) / 2 + j] -=
          0.5 * (T[static_cast<int64_t>(i) * n + j] + T[static_cast<int64_t>(j) * n + i]);
  mem_release(T);
}

// B-D1, B-E0, B-E4 and, from the parameter functions of a fitted data set,
// F-S0, F-S1 and F-S4: the core Hamiltonian over orthonormal functions X
// built from the overlap, the energy measured from free spherical atoms,
// and (B-E*) the supermatrix of the atom-cluster expansion acting on the
// deformation density by direct minimisation.
void run_reference_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const NddoHeader& h = f.h;
  const bool fitted = h.bf == 0;
  const bool optimise = h.eq != 0, correction = optimise && h.vo == 1;
  const bool with_v = optimise && (h.vo == 4 || correction);
  const int32_t n = f.Nf, order = h.nr[0], max_v = correction ? 1 : 4;
  const int32_t no = with_v ? f.No : n, nv = with_v ? f.Nv : 0;
  const int64_t NH = f.NH, nn = static_cast<int64_t>(n) * n;
  // With the functional: no exchange in the free-atom terms, and nr[1] = 2
  // keeps the core Hamiltonian of the o-function variants to two centres.
  const double x = h.df != 0 ? 0.0 : 1.0;
  const int32_t all_third = h.df != 0 && h.nr[1] == 2 && !with_v ? 0 : 1;
  const int64_t NR = optimise ? f.NR : 0;
  double* block = take_supermatrix(NR, 11 * NH + n + 3 * nn);
  double* G = block;
  double* S = G + NR;
  double* H = S + NH;
  double* Hp = H + NH;
  double* P0 = Hp + NH;
  double* Pt = P0 + NH;
  double* F = Pt + NH;
  double* Pf = F + NH;
  double* W = Pf + NH;
  double* V1 = W + NH;
  double* V2 = V1 + NH;
  double* V3 = V2 + NH;
  double* occ = V3 + NH;
  double* X = occ + n;
  double* Z = X + nn;
  double* M2 = Z + nn;
  const double* xyz = f.mol->xyz;
  const int32_t* numbers = f.mol->atomic_number;
  double E = 0.0;
  vec_fill(occ, 0.0, n);
  nddo_function_occupations(occ, f.species, f.N);
  if (fitted) {
    // Every matrix from the parameter functions; the energy is measured from
    // the atoms' reference energies and the pair energies.
    nddo_param_pair_energy(&E, xyz, numbers, f.data, f.N);
    if (optimise) nddo_param_two_electron_supermatrix(G, xyz, numbers, f.data, f.N);
    nddo_param_overlap_matrix(S, xyz, numbers, f.data, f.N);
    nddo_param_one_electron_matrix(H, xyz, numbers, f.data, f.N);
  } else {
    nddo_nuclear_energy(&E, xyz, nullptr, f.species, f.N);
    nddo_subtract_spherical_repulsion(&E, xyz, f.species, x, f.N);
    if (optimise) nddo_cluster_expansion(nullptr, nullptr, G, xyz, f.species, f.xc, 1e-8, f.N, order, max_v, 0);
    nddo_overlap_matrix(S, xyz, f.species, f.N, with_v);
    nddo_core_hamiltonian(H, xyz, f.species, x, all_third, f.N, with_v);
  }
  if (f.xc != nullptr && !fitted) {
    if (h.nr[1] == 0)
      nddo_atomic_density_xc(&E, H, nullptr, xyz, f.species, f.xc, 1e-8, f.N);
    else
      nddo_cluster_expansion(&E, H, nullptr, xyz, f.species, f.xc, 1e-8, f.N, h.nr[1], 4, -1);
  }
  nddo_orthonormal_basis_packed(X, S, no, nv);
  nddo_transform_core_and_guess_density(Hp, P0, S, H, occ, X, n);
  if (correction) {
    // SCF over the o functions, the second-order step for the v functions
    // and the Z-vector equations; F ends as the deformation two-electron
    // matrix of the relaxed densities.
    nddo_scf_minimize_reference(G, Hp, P0, Pt, F, f.C, f.e, &E, nullptr, f.offsets, f.unconverged, f.Na, f.Nb, f.No,
                                f.N, h.df, f.N == 1 ? 1 : f.maxit, 0, f.print);
    nddo_second_order_reference(G, Hp, P0, f.C, V1, V2, V3, M2, &E, f.unconverged, f.Na, f.Nb, f.No, f.Nv, h.df,
                                f.print);
    nddo_zvector_reference(G, Hp, P0, Pt, V1, V2, F, M2, f.C, f.e, f.Na, f.Nb, f.No, f.Nv, h.df, f.print);
    vec_axpy(Pt, V3, 1.0, NH);
  } else if (optimise) {
    if (with_v && !f.start_from_saved) embed_start(f);
    // F-S0 over o and v functions as one set: the guess covers the o
    // functions only, so the start is the eigenvectors of the core
    // Hamiltonian in the orthonormal functions.
    if (fitted && !with_v && f.Nv > 0 && !f.start_from_saved) {
      vec_copy(F, Hp, NH);
      la_eigen_symmetric(F, f.C, f.e, n);
    }
    const int32_t maxit = !with_v && f.N == 1 ? 1 : f.maxit;
    nddo_scf_minimize_reference(G, Hp, P0, Pt, F, f.C, f.e, &E, with_v ? nullptr : f.first_gradient, f.offsets,
                                f.unconverged, f.Na, f.Nb, n, f.N, h.df, maxit, 1, f.print);
  } else {
    double* A = F;
    vec_copy(A, Hp, NH);
    if (f.N == 1)
      la_jacobi_eigen(A, f.C, f.e, n, 0);
    else
      la_eigen_symmetric(A, f.C, f.e, n);
    E += occupied_sum_and_density(Pt, f.C, f.e, f.Na, f.Nb, n);
    vec_fill(F, 0.0, NH);
    print_diagonalisation(f, n);
  }
  *energy = E;
  vec_fill(W, 0.0, NH);
  reference_gradient_terms(Pf, Z, W, S, H, X, Pt, F, occ, n);
  double* WX = F;  // the deformation matrix is no longer needed
  nddo_orthonormal_basis_gradient(WX, S, Z, no, nv);
  vec_axpy(W, WX, 1.0, NH);
  if (fitted) {
    // The moments stay zero.
    nddo_param_pair_energy_gradient(gradient, xyz, numbers, f.data, f.N);
    if (f.level >= 2) {
      nddo_param_overlap_gradient(W, gradient, xyz, numbers, f.data, f.N);
      nddo_param_one_electron_gradient(Pf, gradient, xyz, numbers, f.data, f.N);
      nddo_param_two_electron_gradient(G, gradient, xyz, numbers, f.data, f.N);
    }
    mem_release(block);
    return;
  }
  nddo_nuclear_multipoles_gradient(gradient, moments, xyz, f.species, f.N);
  nddo_spherical_repulsion_gradient(gradient, xyz, f.species, x, f.N);
  if (with_v) {
    nddo_electronic_multipoles(Pf, moments, xyz, f.species, f.N, 1, 1);
  } else {
    vec_axpy(Pt, P0, -2.0, NH);
    vec_fill(moments, 0.0, 9);
    nddo_electronic_multipoles(Pt, moments, xyz, f.species, f.N, 0, 0);
  }
  if (f.level >= 2) {
    nddo_overlap_gradient(W, gradient, xyz, f.species, f.N, with_v);
    nddo_core_hamiltonian_gradient(Pf, gradient, xyz, f.species, x, all_third, f.N, with_v);
    if (f.xc != nullptr) {
      if (h.nr[1] == 0)
        nddo_atomic_density_xc_gradient(Pf, nullptr, gradient, xyz, f.species, f.xc, 1e-8, f.N);
      else
        nddo_cluster_expansion_gradient(Pf, nullptr, gradient, xyz, f.species, f.xc, 1e-8, f.N, h.nr[1], 4, -1);
    }
    if (optimise)
      nddo_cluster_expansion_gradient(nullptr, G, gradient, xyz, f.species, f.xc, 1e-8, f.N, order, max_v, 0);
  }
  mem_release(block);
}

// B-D0: one diagonalisation of the matrix of the order-2 cluster expansion
// with the free-atom shift, in orthonormal functions.
void run_expansion_diagonalisation(const Frame& f, double* energy, double* gradient) {
  const int32_t n = f.Nf;
  double* block = mem_take<double>(2 * f.NH);
  double* M = block;
  double* P = M + f.NH;
  double E = 0.0;
  nddo_cluster_expansion(&E, M, nullptr, f.mol->xyz, f.species, f.xc, 1e-8, f.N, 2, 4, 1);
  la_eigen_symmetric(M, f.C, f.e, n);
  E += occupied_sum_and_density(P, f.C, f.e, f.Na, f.Nb, n);
  print_diagonalisation(f, n);
  *energy = E;
  if (f.level >= 2)
    nddo_cluster_expansion_gradient(P, nullptr, gradient, f.mol->xyz, f.species, f.xc, 1e-8, f.N, 2, 4, 1);
  mem_release(block);
}

// The basis-set table of the engine.
void run_basis_set_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const NddoHeader& h = f.h;
  const int32_t nr = h.nr[0];
  if (h.eq == 0 && h.s == 0) {
    run_expansion_diagonalisation(f, energy, gradient);
    return;
  }
  const bool o_only = h.eq == 0 || ((nr == 2 || nr == 3) && h.vo == 0);
  if (o_only && f.Nv > 0)
    run_fatal_stop_printf("\n theory NDDO1: the data set has v functions but this variant (eq=%d vo=%d) works over "
                          "the o functions only\n", h.eq, h.vo);
  if (h.eq == 0 || (h.s != 0 && (nr == 2 || nr == 3) && (h.vo == 0 || h.vo == 1 || h.vo == 4))) {
    run_reference_variant(f, energy, gradient, moments);
    return;
  }
  if (h.s != 0 && nr == 4 && (h.vo == 0 || h.vo == 4)) {
    if (h.vo == 0 && f.Nv > 0)
      run_fatal_stop_printf("\n theory NDDO1: the data set has v functions but vo=0 optimises over the o "
                            "functions only; use vo=4 to include them\n");
    run_integral_variant(f, energy, gradient, moments);
    return;
  }
  if (h.s == 0 && nr >= 2 && (h.vo == 0 || h.vo == 4)) {
    if (h.vo == 0 && f.Nv > 0)
      run_fatal_stop_printf("\n theory NDDO1: the data set has v functions but vo=0 optimises over the o "
                            "functions only; use vo=4 to include them\n");
    run_orthonormal_variant(f, energy, gradient, moments);
    return;
  }
  if (h.vo == 0 && nr == -3) stop_variant("the four-index path (nr=-3)");
  if (h.s != 0 && nr == 4 && (h.vo == 1 || h.vo == 2 || h.vo == 3 || h.vo >= 5)) {
    run_integral_correction_variant(f, energy, gradient, moments);
    return;
  }
  run_fatal_stop_printf("\n theory NDDO1: no variant for the switches eq=%d s=%d vo=%d nr=%d of the data set\n", h.eq,
                        h.s, h.vo, nr);
}

// F-D: one diagonalisation of the model one-electron matrix, the functions
// taken as orthonormal.
void run_fitted_diagonalisation(const Frame& f, double* energy, double* gradient) {
  const int32_t n = f.Nf;
  const double* xyz = f.mol->xyz;
  const int32_t* Z = f.mol->atomic_number;
  double* block = mem_take<double>(2 * f.NH);
  double* M = block;
  double* P = M + f.NH;
  double E = 0.0;
  nddo_param_pair_energy(&E, xyz, Z, f.data, f.N);
  nddo_param_one_electron_matrix(M, xyz, Z, f.data, f.N);
  la_eigen_symmetric(M, f.C, f.e, n);
  E += occupied_sum_and_density(P, f.C, f.e, f.Na, f.Nb, n);
  print_diagonalisation(f, n);
  *energy = E;
  nddo_param_pair_energy_gradient(gradient, xyz, Z, f.data, f.N);
  if (f.level >= 2) nddo_param_one_electron_gradient(P, gradient, xyz, Z, f.data, f.N);
  mem_release(block);
}

// F-C: the model overlap and one-electron matrix against those of the
// atoms' Gaussian expansions. The set computes no energy, so the run stops
// after the print: no task may end as if it had its energy.
[[noreturn]] void run_fitted_check(const Frame& f) {
  const int32_t n = f.Nf;
  const double* xyz = f.mol->xyz;
  double* block = mem_take<double>(2 * f.NH);
  double* A = block;
  double* B = A + f.NH;
  const auto difference = [&]() {
    vec_axpy(B, A, -1.0, f.NH);
    std::printf("max=%12.10lf:\n", f.NH > 0 ? vec_max_abs(B, f.NH) : 0.0);
    vec_print_matrix(B, n, 0, 0);
  };
  nddo_overlap_matrix(A, xyz, f.species, f.N, 1);
  std::printf("S:\n");
  vec_print_matrix(A, n, 0, 0);
  nddo_param_overlap_matrix(B, xyz, f.mol->atomic_number, f.data, f.N);
  difference();
  // The one-electron matrix over the o functions; the v elements keep the
  // overlap values.
  nddo_core_hamiltonian(A, xyz, f.species, f.h.df != 0 ? 0.0 : 1.0, 1, f.N, 0);
  std::printf("H:\n");
  vec_print_matrix(A, n, 0, 0);
  nddo_param_one_electron_matrix(B, xyz, f.mol->atomic_number, f.data, f.N);
  difference();
  mem_release(block);
  run_fatal_stop_printf("\n theory NDDO1: the parameter-check set (eq=0 s=1) computes no energy: it prints the "
                        "model matrices against the Gaussian ones (above) and stops the run, whatever the task\n");
}

// The table of the fitted model (data sets with bf = 0).
void run_fitted_variant(const Frame& f, double* energy, double* gradient, double* moments) {
  const NddoHeader& h = f.h;
  if (h.eq == 0 && h.s == 0) {
    run_fitted_diagonalisation(f, energy, gradient);
    return;
  }
  if (h.eq == 0) run_fitted_check(f);
  if (h.s != 0 && h.nr[0] == 2 && (h.vo == 0 || h.vo == 1 || h.vo == 4)) {
    run_reference_variant(f, energy, gradient, moments);
    return;
  }
  run_fatal_stop_printf("\n theory NDDO1: no variant of the fitted model for the switches eq=%d s=%d vo=%d nr=%d "
                        "of the data set\n", h.eq, h.s, h.vo, h.nr[0]);
}

}  // namespace

void nddo_engine_nddo1(const Molecule* mol, const NddoData* data, const double* field, double* energy,
                       double* gradient, double* moments, double* polarisability, double* first_gradient,
                       double** saved, const double* start, const int32_t* order, int32_t* unconverged,
                       int32_t maxit, int32_t level, int32_t print) {
  const int32_t N = mol->natom;
  Frame f{};
  f.mol = mol;
  f.data = data;
  f.N = N;
  f.field = field;
  f.h = data->species[0].header;
  const NddoSpecies** species = mem_take<const NddoSpecies*>(N);
  int32_t* offsets = mem_take<int32_t>(N + 1);
  int32_t nel = 0, No = 0, Nv = 0;
  int64_t pairs = 0;
  nddo_set_up_atoms(species, data, mol->atomic_number, nullptr, offsets, nullptr, nullptr, nullptr, &nel, &No, &Nv,
                    &pairs, N);
  const int32_t M = mol->frag_mult[0];
  nel -= mol->frag_charge[0];
  if (nel < 0 || M < 1 || nel < M - 1 || (nel - M + 1) % 2 != 0)
    run_fatal_stop_printf("\n theory NDDO1: %d electrons cannot have multiplicity %d\n", nel, M);
  f.Nb = (nel - M + 1) / 2;
  f.Na = M - 1 + f.Nb;
  f.No = No;
  f.Nv = Nv;
  f.Nf = No + Nv;
  f.NH = static_cast<int64_t>(f.Nf) * (f.Nf + 1) / 2;
  f.NR = f.NH * (f.NH + 1) / 2;
  if (f.Na > f.Nf)
    run_fatal_stop_printf("\n theory NDDO1: %d alpha electrons do not fit into %d functions\n", f.Na, f.Nf);
  f.species = species;
  f.offsets = offsets;
  f.maxit = maxit;
  f.level = level;
  f.print = print;
  f.first_gradient = first_gradient;
  FunctionalDescriptor functional;
  if (f.h.df != 0 && f.h.bf != 0) {
    nddo_xc_descriptor(&functional);
    f.xc = &functional;
  }
  int32_t local_count = 0;
  f.unconverged = unconverged != nullptr ? unconverged : &local_count;
  *f.unconverged = 0;

  const int64_t nf2 = static_cast<int64_t>(f.Nf) * f.Nf;
  double* saved_block = nullptr;
  bool from_saved = false;
  if (saved != nullptr) {
    if (*saved != nullptr) {
      saved_block = *saved;
      from_saved = true;
    } else {
      const int64_t side = 16 * static_cast<int64_t>(N) > f.Nf ? 16 * static_cast<int64_t>(N) : f.Nf;
      saved_block = mem_take<double>(side * side);
      *saved = saved_block;
    }
  }
  double* orbitals = mem_take<double>(nf2 + f.Nf);
  f.C = orbitals;
  f.e = orbitals + nf2;
  vec_fill(orbitals, 0.0, nf2 + f.Nf);
  if (f.h.eq != 0) {
    const double largest = No > 0 ? vec_max_abs(start, No) : 0.0;
    if (from_saved) {
      vec_copy(f.C, saved_block, nf2);
      f.start_from_saved = true;
    } else if (!(largest == 0.0)) {
      nddo_embed_guess_orbitals(f.C, start, species, mol->atomic_number, N);
    } else {
      // The Hückel-type start (also for a fitted data set, which gives no
      // other start).
      const int64_t nh = static_cast<int64_t>(No) * (No + 1) / 2;
      double* guess = mem_take<double>(nh);
      nddo_huckel_matrix(guess, mol->xyz, species, N);
      if (N == 1)
        la_jacobi_eigen(guess, f.C, f.e, No, 0);
      else
        la_eigen_symmetric(guess, f.C, f.e, No);
      if (order != nullptr) {
        vec_permute_rows(f.e, order, 1, No);
        vec_permute_rows(f.C, order, No, No);
      }
      mem_release(guess);
    }
  }
  vec_fill(moments, 0.0, 9);
  vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(N));
  if (first_gradient != nullptr) vec_fill(first_gradient, 0.0, nf2);
  if (polarisability != nullptr) vec_fill(polarisability, 0.0, 9);
  if (print != 0) {
    std::printf("\n Natom=%d\n", N);
    std::printf(" Na=%d Nb=%d Nf=%d+%d NH=%lld NR=%lld\n", f.Na, f.Nb, No, Nv, static_cast<long long>(f.NH),
                static_cast<long long>(f.NR));
    std::fflush(stdout);
  }

  if (level == 0 && f.h.bf == 0) {
    // The fitted model has no separate nuclear term: its reference energy.
    nddo_param_pair_energy(energy, mol->xyz, mol->atomic_number, data, N);
    nddo_param_pair_energy_gradient(gradient, mol->xyz, mol->atomic_number, data, N);
  } else if (level == 0) {
    nddo_nuclear_energy(energy, mol->xyz, nullptr, species, N);
    nddo_nuclear_multipoles_gradient(gradient, moments, mol->xyz, species, N);
  } else {
    if (f.h.bf == 0)
      run_fitted_variant(f, energy, gradient, moments);
    else
      run_basis_set_variant(f, energy, gradient, moments);
    if (level == 1) vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(N));
    if (unconverged == nullptr && local_count % 2 != 0)
      std::printf("\n warning: the NDDO1 orbital optimisation ended with its largest orbital gradient above 1e-6\n");
    if (unconverged == nullptr && local_count >= 2)
      std::printf("\n warning: NDDO1 canonical orbital energies out of order (an occupied level at or above an "
                  "empty one) in the v correction\n");
  }
  if (saved_block != nullptr && !from_saved) vec_copy(saved_block, f.C, nf2);
  mem_release(orbitals);
  mem_release(offsets);
  mem_release(species);
}

}  // namespace kelvane
