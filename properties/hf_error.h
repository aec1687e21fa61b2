// The Hartree-Fock error profile (PRINT HFERROR): how well each occupied
// orbital satisfies F phi = e phi point by point on an atom-centred grid,
// F the Hartree-Fock operator of the occupied orbitals themselves (kinetic
// energy from second derivatives, nuclear and Coulomb potentials, exchange
// through point-charge potential integrals). Per alpha orbital the grid
// norm S = sum w f^2, energy H = sum w f g and residual R = sum w (g - e f)^2,
// f = phi(r), g = (F phi)(r).
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Molecule;

// The alpha-orbital results the master keeps (S, H, R per orbital) and the
// point count.
struct HfErrorResult {
  int32_t Nx = 0;
  double S[64] = {}, H[64] = {}, R[64] = {};  // the first 64 alpha orbitals
};

// All nodes together; group "hferror" (radial=p,k1,k2,kc angular=L) read on
// the master. A radial key with p < 1, k2 < k1 - 1 or more shells than
// kHfErrorMaxShells stops the run with a message.
void prop_hf_error_profile(const char* molecule, const char* basis, const char* alpha, const char* beta,
                           const char* alpha_energies, const char* beta_energies, int32_t Na, int32_t Nb,
                           int32_t closed, HfErrorResult* result = nullptr);

constexpr int32_t kHfErrorMaxShells = 4096;

// Shells i = 0 .. nr-1 (k = k1 + i): r = 2^(k/p), w = r ln2 / p, degree
// 6q + 5 with q from the target degree scaled by 2^(min(k - kc, 0)/p),
// clamped to 0 .. 21, and its Lebedev point count. Returns the sum of the
// counts.
int32_t prop_hf_error_radial_grid(double* r, double* w, int32_t* counts, int32_t* degrees, int32_t p, int32_t k1,
                                  int32_t kc, int32_t angular, int32_t nr);

// The points of every atom's shells that no other nucleus is strictly
// closer to, atoms outermost, then shells, then sphere points; weights
// 4 pi r^2 w v_j, labels (j, i, a). Null outputs: only counts.
int32_t prop_hf_error_grid_points(double* positions, double* weights, int32_t* labels, const double* atoms,
                                  const double* r, const double* w, const int32_t* counts, int32_t nr,
                                  int32_t natoms);

// f (orbital-major, Nx per orbital) and -1/2 of the Laplacian of the first
// `orbitals` orbitals (n coefficients each) at m points, on this node.
void prop_hf_error_orbitals_at_points(double* values, double* kinetic, const double* positions, const double* C,
                                      Basis* basis, int32_t m, int32_t orbitals, double threshold);

// f and g of one spin at m points on this node: C the orbitals of that spin
// (the first `occupied` used), D its density, Dc the sum of both spins'
// densities for the Coulomb potential.
void prop_hf_error_evaluate_points(double* f, double* g, const double* positions, const double* C, const double* D,
                                   const double* Dc, Basis* basis, const Molecule* mol, int32_t m, int32_t occupied,
                                   double threshold);

}  // namespace kelvane
