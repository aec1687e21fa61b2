// The fitted Kohn-Sham SCF in the complex two-component spinor basis (theory
// "DFT" with "four" 3) and its nuclear gradient. n = 2N spinor functions
// over the N functions of "Basis"; "Ca" holds the n spinors as a spinor set
// (n x n complex, spinor after spinor), "ea" their energies. The Coulomb and
// exchange-correlation potential is fitted in "Basis2" (as a closed shell:
// half the fitted density per spin) on a grid rebuilt in every pass.
// Records written: "Ca", "ea", "Energy", "d", "fa", "invA", "Grid",
// "grid_W", "df4.D" (density) and "df4.W" (energy-weighted density, -sum
// e_k c_k c_k^H) for the gradient, which writes "Gradient". Packed
// Hermitian matrices as in complex_matrix.h. Every function is called on
// every node unless it says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "relativistic/kohn_sham/complex_matrix.h"

namespace kelvane {

struct FunctionalDescriptor;

struct Df4Options {
  int32_t n;         // spinor functions, 2 "Nbasis"
  int32_t no;        // occupied spinors, "Na" + "Nb"
  int32_t cap;       // iteration limit
  double threshold;  // integral cut-off
  double conv;       // convergence threshold on the residual norm
};

// The spinor overlap S, kinetic-type matrix T and one-electron Hamiltonian
// H = T + nuclear attraction (packed Hermitian, master).
struct Df4Matrices {
  std::vector<double> S, T, H;
};

void dc_df4_one_electron(Df4Matrices& x, double threshold);
// F (master) = H + the fitted Coulomb and exchange-correlation matrix of the
// density D (master); parts (master) = E, Re tr(D H), E_J, E_x, E_c, E_nn.
// Factorises the metric into "invA", rebuilds the grid, writes "Grid",
// "grid_W", "d" and "fa".
void dc_df4_fock(std::vector<double>& F, const Df4Matrices& x, const double* D, double* parts,
                 const FunctionalDescriptor& functional, double threshold);
// Master only: sum over the first no spinors of w_k c_k c_k^H (packed
// Hermitian), w_k = scale, or scale e_k with energies.
std::vector<double> dc_df4_density(const ComplexMatrix& C, int32_t no, double scale, const double* e);
// Master only: R = X Y^H - Y X^H, X = C0^H S C_o, Y = C0^H F C_o, in packed
// Hermitian storage; returns its Euclidean norm.
double dc_df4_residual(std::vector<double>& R, const std::vector<double>& F, const std::vector<double>& S,
                       const ComplexMatrix& C, const ComplexMatrix& C0, int32_t no);
// Master only: C := C U, U the eigenvectors of C^H F C (energies e
// ascending); prints "e:" and the energies.
void dc_df4_diagonalize(const std::vector<double>& F, ComplexMatrix& C, std::vector<double>& e);

// How the SCF ended, the same on every node: whether the residual fell to
// the threshold, and the residual norm of the last pass (master).
struct Df4Outcome {
  bool converged;
  double residual;
};
// Ends by convergence or at the iteration limit; at the limit it prints
// " no convergence!" and leaves the records of the last pass (the caller
// stops the run: they are no result).
Df4Outcome dc_df4_scf(const Df4Options& options, const FunctionalDescriptor& functional);
void dc_df4_gradient(const FunctionalDescriptor& functional, double threshold);

}  // namespace kelvane
