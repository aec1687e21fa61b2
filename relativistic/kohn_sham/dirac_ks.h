// The Dirac-Coulomb Kohn-Sham method in a real basis: every orbital has a
// large component over the N functions of "Basis" and a kinetically balanced
// small component (1/2) sigma.p phi over the same functions contracted with
// the small-component coefficients; spin-orbit terms are left out. The
// Coulomb and exchange-correlation potential is fitted in "Basis2".
//
// Record layouts (N functions, P = N(N+1)/2):
//   pair blocks  "S", "Da", "Db", "Fa", "Fb", "W": two packed matrices, the
//                large-component block then the small-component block;
//   "H0"         the pair blocks of the one-electron Hamiltonian (the small
//                block shifted by -2 c^2 S_SS), then at double 2P the dense
//                coupling block B, row after row, B(s, l) = c <phi_s|p^2/2|chi_l>
//                (row a small-component function, column a large one);
//   "D"          the total density pair blocks, then at double 2P the dense
//                block D_SL = sum over occupied orbitals of c_S c_L^T;
//   "Ca", "Cb"   N orbitals of N large coefficients each, then (at double
//                N^2) their N small-component coefficient vectors;
//   "ea", "eb"   the N electronic (positive-energy) orbital energies.
// Energies are relative to the rest energy of the electron. The speed of
// light is record "a137". Every function here is called on every node.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct FunctionalDescriptor;
struct ScfData;

// iteration < 0: the set-up ("Enn", "S", "H0", "invA"); otherwise one Fock
// build from "Da" ("Db"): "da", "db", "d", "EJ", "Ex", "Ec", "fa", "fb",
// "Fa", "Fb", "NevalF"; rebuild != 0 rebuilds the grid first.
void dc_ks_build(const ScfData& data, const FunctionalDescriptor& functional, int32_t rebuild, int32_t iteration);

// The SCF from the orbitals of "Ca" ("Cb"), to convergence or to the
// iteration cap; writes the orbital, density and energy records. At the cap
// unconverged it prints " no convergence!" and stops the run with a message.
void dc_ks_scf(const ScfData& data, const FunctionalDescriptor& functional);

// "Gradient" from the records of the last dc_ks_scf.
void dc_ks_gradient(const ScfData& data, const FunctionalDescriptor& functional);

// Theory "DFT" at relativistic level `four`: 2 this method, 3 the
// four-component fitted method (dirac_df4.h), 4 the four-component test SCF
// (dirac_test_scf.h, energy only); with level 1 the gradient follows (four 2
// and 3). The Kohn-Sham driver makes its stops on four and level first.
void dc_run_kohn_sham(const ScfData& data, const FunctionalDescriptor& functional, int32_t four, int32_t level);

// Master only: A (packed, order n) := A^(-1/2). Stops with a message naming
// `what` when A is not positive definite.
void dc_inverse_square_root(double* A, int32_t n, const char* what);

// G (master) += 2 sum over s, l of D_SL(s, l) dB(s, l)/dR: the gradient of
// the large-small coupling energy for the dense block D_SL (row small,
// column large).
void dc_coupling_gradient(double* G, const double* DSL, const Basis* basis, double threshold);

// The starting orbitals of the SCF over large and small components ("four"
// 2 and 4; every node): the atomic calculations and the model-Hamiltonian
// guess of the non-relativistic Hamiltonian; the large components are its
// orbitals, the small components carry the same coefficients (kinetic
// balance). Writes "Ca", "Cb" (room for 2N x 2N complex spinors), "ea",
// "eb", "atomic_d" and "scf_Gmax". (The fitted spinor SCF, Hartree-Fock and
// MP2 start from the four-component guess instead.)
void dc_ks_initial_guess();

}  // namespace kelvane
