// Model atomic densities that screen the nucleus in the model potentials of
// the spherical atoms and of the model-Hamiltonian guess, and the sign
// convention of radial orbitals.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct AtomPotential;

constexpr int32_t kModelDensityElements = 102;
constexpr int32_t kModelDensityMaxTerms = 6;

// One element's Gaussian electron clouds w_k (alpha_k/pi)^(3/2)
// exp(-alpha_k r^2), tightest first, holding |Z| - 1 electrons together.
struct AtomModelDensity {
  int32_t count;
  double terms[kModelDensityMaxTerms][2];  // exponent, electrons
};

// The table, indexed by |Z| - 1 (|Z| clamped to 1 .. 102).
const AtomModelDensity& atom_model_density_terms(int32_t z);

// The terms of element z with the core electrons of an effective core
// potential removed (kind > 0 with ncore electrons; none without an entry):
// removed from the tightest term on, a term giving up all it holds keeps 0.
// Fills exponents and electrons (kModelDensityMaxTerms each); returns the
// term count.
int32_t atom_model_density_without_core(double* exponents, double* electrons, int32_t z,
                                        const AtomPotential* potential);

// Radii of the sign convention: r_i = 0.005 x 2000^(i/50), i = 0 .. 50.
constexpr int32_t kSignRadii = 51;
double atom_sign_radius(int32_t i);

// For every l <= lmax and each of its first counts[l] radial orbitals
// (orbitals[l]: rows over the shells of l), negates the orbital when the
// value of r R(r) of largest magnitude over the 51 radii (the first on ties)
// is negative.
void atom_fix_orbital_signs(double* const* orbitals, const AtomBasis* basis, const int32_t* counts,
                            int32_t lmax);

}  // namespace kelvane
