// Record-level steps of the fitted-density SCF codes, which keep the density
// as coefficients over the fitting basis: fit coefficients and the Coulomb
// energy from projections, potential coefficients from fitted potential
// vectors, the exchange-correlation energy, potential, gradient and kernel
// of a fitted density on the grid, and the orbital-pair interaction matrices
// of the molecular-basis-function step.
//
// Fit vectors hold m doubles (the functions of the fitting basis), sets one
// after another. The metric record is the packed inverse (or pseudo-inverse)
// M of the Coulomb metric. Records are read and written on the master; the
// grid steps are collective.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Master only. c_a = M g_a, c_b = M g_b (spins 2) or c_a (spins 1); writes
// c_a, c_b and then c_a + c_b over the first m doubles of `rhs`. energy
// (when not null) = (g_a + g_b) . (c_a + c_b) / 2, g_b = g_a for spins 1.
void dft_fit_coefficients_records(const char* metric, const char* alpha, const char* beta, const char* rhs,
                                  double* energy, int32_t m, int32_t spins);

// Master only. p_a = M a, p_b = M b (p_a for spins 1); writes p_a + u to
// `alpha`, p_b + u to `beta`, u the vector of `common`; with a copy record,
// p_a and p_b (before u is added) at its elements m .. 3m - 1.
void dft_fit_potential_records(const char* metric, const char* alpha, const char* beta, const char* common,
                               const char* copy, int32_t m, int32_t spins);

// Collective. Exchange-correlation energy and potential vectors (the
// integrals of v_xc,s chi_P) of the fitted density of the coefficient
// records on grid 1; build_grid rebuilds the grid first (printing its
// point count), new_weights recomputes the weights record (always after a
// rebuild). A functional with an expansion order integrates the deviations
// from half the reference per spin: ex then receives the energy of the
// reference and ec the change.
void dft_xc_fitted_records(const char* molecule, const char* fit_basis, const char* grid, const char* weights,
                           const char* alpha, const char* beta, const char* potential_a, const char* potential_b,
                           const char* reference, const FunctionalDescriptor& functional, double* ex, double* ec,
                           int32_t closed, int32_t build_grid, int32_t new_weights);

// Collective. Adds the exchange-correlation gradient of the fitted density
// to the 3N doubles of the gradient record.
void dft_xc_gradient_fitted_records(const char* molecule, const char* fit_basis, const char* grid,
                                    const char* gradient, const char* alpha, const char* beta,
                                    const char* reference, const FunctionalDescriptor& functional, int32_t closed);

// Collective. For `count` perturbed densities (count x m per spin) the
// kernel potentials at the ground density, on grid 1 with its weights
// record; closed shells write the alpha potentials only.
void dft_xc_kernel_fitted_records(const char* molecule, const char* fit_basis, const char* grid,
                                  const char* weights, const char* out_a, const char* out_b, const char* ground_a,
                                  const char* ground_b, const char* perturbed_a, const char* perturbed_b,
                                  const FunctionalDescriptor& functional, int32_t count, int32_t closed);

// Master only. Packed symmetrised products (c_i c_j^T + c_j c_i^T)/2 of the
// orbitals first .. first+count-1 of `orbitals` (n coefficients each), pair
// (i, j), j <= i, at index i(i+1)/2 + j.
void dft_orbital_pair_densities(const char* orbitals, const char* out, int32_t first, int32_t count, int32_t n);

// Collective (timer "V2"). The interaction matrices between the t(t+1)/2
// orbital pairs ij of the orbitals first .. first+t-1 of `orbitals` through
// their fitted pair densities (packed over pairs, pair (i, j), j <= i, at
// i(i+1)/2 + j): "R" the Coulomb interaction, with an exchange-correlation
// functional plus half the kernel of the symmetric perturbation, and then
// "Z" half the kernel of the spin perturbation. The pair-density and five
// scratch records (perturbed alpha and beta coefficients, projections,
// alpha and beta potentials) are made and released here; R and Z stay.
// The metric record holds the packed inverse metric, or with `factor_mode`
// >= 0 the factor of the metric (of that mode, solved with `shift`).
struct OrbitalPairRecords {
  const char *molecule, *basis, *fit_basis, *grid, *weights;
  const char *out_r, *out_z, *orbitals, *pair_densities, *metric, *ground;
  const char *coef_a, *coef_b, *projections, *potential_a, *potential_b;
  int32_t factor_mode = -1;
  double shift = 0.0;
};
void dft_orbital_pair_interactions(const OrbitalPairRecords& r, const FunctionalDescriptor& functional,
                                   int32_t first, int32_t count, int32_t n, int32_t m, int32_t four,
                                   double cutoff);

// The molecular-basis-function step after a Kohn-Sham SCF (tasks MBF and,
// at level -2, MBF2): the MBF and their Fock matrices, at level -2 the
// interactions of their orbital pairs, printed as "mbf>" groups and
// released. Occupied and classes come from the fractional-occupation SCF
// (0 and null otherwise). The fitting metric: record name, factor mode
// (-1: the record holds the packed inverse; otherwise the factor of that
// invert mode) and shift.
struct MbfFitMetric {
  const char* name;
  int32_t factor_mode;
  double shift;
};
// A set of orbitals for both spins that the step takes in place of those
// the SCF data describe: the occupation record over the first `count`
// orbitals, the multipole record and the fitted ground density per spin.
struct MbfOrbitalSet {
  const char* occupations;
  int32_t count;
  const char* multipoles;
  const char* ground;
};
void dft_molecular_basis_step(const ScfData& d, const FunctionalDescriptor& functional, int32_t occupied,
                              const int32_t* classes, int32_t four, int32_t level, const MbfFitMetric& metric,
                              const MbfOrbitalSet* set = nullptr);

}  // namespace kelvane
