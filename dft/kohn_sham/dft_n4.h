// Theory "DFT_N4": the Kohn-Sham method with Coulomb and exact exchange
// from four-index integrals over the orbital basis (no fitting basis) and
// exchange and correlation integrated on the molecular grid from the
// density matrices; its SCF, result records, gradient, the optional C6
// dispersion term, and the record-level drivers its stages share.
//
// Matrices are packed records of n(n+1)/2 doubles per matrix over the
// orbital basis. Exchange records hold minus the exchange matrix (the sign
// the SCF energy assembly reads). Every routine is collective; records are
// read and written on the master, which alone prints.
#pragma once

#include <cstdint>

#include "xc/functional.h"
#include "input/options.h"

namespace kelvane {

struct CoulombAttenuation;

// What the theory driver hands the four-index method.
struct DftN4Input {
  const char* theory = "DFT_N4";
  const char* options = "";  // the print options of record "PRINT"
  const char* ecp = nullptr;  // "ECP" when the molecule has core potentials
  const char* scfsave = "";   // orbital file path (master)
  FunctionalDescriptor functional{};
  ScfData data{};
  double field[3] = {0, 0, 0};
  int32_t four = 0, level = 0, grid_adapt = 0;
  // 0: no exchange-correlation (or C6) term and no grid at all, the
  // second-derivative stage run for Hartree-Fock (the exact exchange whole)
  int32_t grid_terms = 1;
  // A stored list of the four-index integrals ("VNNNN"), or null: with the
  // whole exact exchange of the plain operator and no grid term, the
  // default arithmetic takes the response builds 2J - K (J - K per spin)
  // from it in one pass over the list for all densities.
  const char* integrals = nullptr;
};

// Energy parts of the SCF (master): total, Tr(H D), Coulomb, exchange
// (exact and functional), correlation, C6 term; and the molecular C6 value.
struct DftN4Energies {
  double total = 0, one_electron = 0, coulomb = 0, exchange = 0, correlation = 0, c6 = 0, c6_value = 0;
};

// The whole evaluation: SCF iterations, result records ("Energy", "ESCF",
// "ET", "Ev", "EJ", "Ex", "Ec", "E6", "Dipole" with nine values, the
// orbital file), the post-SCF report, and the gradient at level 1 or more.
// An SCF that does not converge prints " no convergence!" after its
// iterations and stops the run with a message before any result is written.
void dft_run_four_index_scf(const DftN4Input& in, DftN4Energies* energies = nullptr);

// The second-derivative stage after the gradient (level 2), also that of a
// Hartree-Fock SCF's records (grid_terms 0, exact-exchange fraction 1):
// "Hessian" over
// the 3N coordinates and the three field components, "DipoleX" (3N rows of
// x, y, z) and "Polariz" (xx, yx, yy, zx, zy, zz). Closed shells and
// unrestricted open shells; responses that do not converge within the
// subspace stop the run with a message.
void dft_run_four_index_hessian(const DftN4Input& in);

// The operator of the exact-exchange integrals: none (plain 1/r) for an
// attenuation length L <= 0, else erf(r/L)/r alone.
bool dft_n4_attenuation(const FunctionalDescriptor& f, CoulombAttenuation* out);

// ------------------------------------------------------------ record drivers
// out = J[D_1] ... J[D_k] of k densities stored one after another. With
// change_cutoff > 0 the densities are changes of densities, and the build
// screens by the change it meets as well (jk_coulomb_type_change_matrix).
void dft_build_coulomb_matrices(const char* out, const char* densities, const char* molecule, const char* basis,
                                int32_t count, double cutoff, double change_cutoff = 0);
// gradient += d/dX of 1/2 sum D (mn|ls) D of the total density.
void dft_add_coulomb_gradient(const char* gradient, const char* density, const char* molecule, const char* basis,
                              double cutoff);
// Minus the exchange matrices of k densities per spin (one set per density
// for a closed shell, alpha and beta otherwise), times scale, written or
// (accumulate) added to the output records. With `estimate` the shell-pair
// estimates are computed first and written to the estimates record,
// otherwise read from it.
void dft_build_exchange_matrices(const char* out_alpha, const char* out_beta, const char* alpha,
                                 const char* beta, const char* estimates, const char* molecule, const char* basis,
                                 const CoulombAttenuation* attenuation, int32_t estimate, int32_t count,
                                 int32_t closed, int32_t accumulate, double scale, double cutoff);
// gradient += scale times the gradient of the exchange energy
// -1/2 sum_s (ab|cd) D_s,ac D_s,bd.
void dft_add_exchange_gradient(const char* gradient, const char* alpha, const char* beta, const char* estimates,
                               const char* molecule, const char* basis, const CoulombAttenuation* attenuation,
                               int32_t closed, double scale, double cutoff);
// gradient += the exchange-correlation gradient on the moving grid (point
// weights recomputed).
void dft_add_xc_gradient(const char* gradient, const char* alpha, const char* beta, const char* molecule,
                         const char* basis, const char* grid, const FunctionalDescriptor& functional,
                         int32_t closed);

// Nuclear block (the first 3N(3N+1)/2 values) of a Hessian record += the
// explicit second derivatives of the Coulomb, exchange (times scale) and
// exchange-correlation energies.
void dft_add_coulomb_hessian(const char* hessian, const char* density, const char* molecule, const char* basis,
                             double cutoff);
// The exchange term takes the shell-pair estimates of record `estimates`
// ("QNN") for its screened quartets in the default arithmetic; the
// reference arithmetic runs every class quartet.
void dft_add_exchange_hessian(const char* hessian, const char* alpha, const char* beta, const char* estimates,
                              const char* molecule, const char* basis, const CoulombAttenuation* attenuation,
                              int32_t closed, double scale, double cutoff);
void dft_add_xc_hessian(const char* hessian, const char* alpha, const char* beta, const char* molecule,
                        const char* basis, const char* grid, const FunctionalDescriptor& functional, int32_t closed);

// The first 3N matrices of a record += the derivatives by the nuclear
// coordinates at fixed densities (basis functions and grid moving): of the
// Coulomb matrix of a total density; of minus the exchange matrices (times
// scale, per spin; estimates as for the exchange build); of the
// exchange-correlation potentials (per spin). Closed shells read and write
// the alpha records only.
void dft_add_coulomb_fock_derivatives(const char* matrices, const char* density, const char* molecule,
                                      const char* basis, double cutoff);
void dft_add_exchange_fock_derivatives(const char* alpha_matrices, const char* beta_matrices, const char* alpha,
                                       const char* beta, const char* estimates, const char* molecule,
                                       const char* basis, const CoulombAttenuation* attenuation, int32_t closed,
                                       double scale, double cutoff);
void dft_add_xc_fock_derivatives(const char* alpha_matrices, const char* beta_matrices, const char* alpha,
                                 const char* beta, const char* molecule, const char* basis, const char* grid,
                                 const FunctionalDescriptor& functional, int32_t closed);

// ------------------------------------------------------------ developer checks
// Each compares an analytic second-derivative driver with central
// differences (h = 1e-4 bohr) of its gradient driver at fixed densities,
// displacing one coordinate of record "Molecule" at a time (the grid held,
// its weights recomputed), and prints "H:" with the analytic matrix, "d:",
// per coordinate the row of differences and "max=%5.0e", then "H:" with the
// numerical matrix. "Molecule" ends as it began; scratch "G_tmp", "H_tmp".
void dft_check_coulomb_hessian(const char* density, const char* molecule, const char* basis, double cutoff);
void dft_check_exchange_hessian(const char* alpha, const char* beta, const char* estimates, const char* molecule,
                                const char* basis, const CoulombAttenuation* attenuation, int32_t closed,
                                double scale, double cutoff);
void dft_check_xc_hessian(const char* alpha, const char* beta, const char* molecule, const char* basis,
                          const char* grid, const FunctionalDescriptor& functional, int32_t closed);
// The derivative matrices of the core Hamiltonian, Coulomb, exchange (times
// scale) and exchange-correlation drivers against central differences of
// the matrices at fixed densities (n basis functions): per coordinate i
// "H(i):" (or "Fa(i):", and "Fb(i):" for open shells) with the analytic
// matrix, "max=%5.0e" and the difference matrices. Scratch "Hx_tmp",
// "Sx_tmp", "H_tmp", "S_tmp", "Fax_tmp", "Fbx_tmp", "Fa_tmp", "Fb_tmp",
// "wg_tmp", all removed again.
void dft_check_core_hamiltonian_derivatives(const char* molecule, const char* basis, const char* ecp, int32_t n,
                                            double cutoff);
void dft_check_coulomb_fock_derivatives(const char* density, const char* molecule, const char* basis, int32_t n,
                                        double cutoff);
void dft_check_exchange_fock_derivatives(const char* alpha, const char* beta, const char* estimates,
                                         const char* molecule, const char* basis,
                                         const CoulombAttenuation* attenuation, int32_t closed, int32_t n,
                                         double scale, double cutoff);
void dft_check_xc_fock_derivatives(const char* alpha, const char* beta, const char* molecule, const char* basis,
                                   const char* grid, const FunctionalDescriptor& functional, int32_t closed,
                                   int32_t n);

}  // namespace kelvane
