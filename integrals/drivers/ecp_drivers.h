// Effective-core-potential matrices over all atom pairs of the orbital basis.
//
// Local part (every angular momentum): the Gaussian potential kernel on the
// primitive-pair lists of each atom pair, contracted like the nuclear
// attraction; rows dealt to the nodes by atom. Semi-local channels: a 48-point
// radial quadrature whose points are dealt to the nodes, projections of every
// unscreened atom's functions on the harmonics about the ECP atom, and the
// atom-pair blocks as weighted sums over the node's columns, summed onto the
// master. All drivers are collective; outputs (packed, added to) are touched
// on the master only.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomPotential;
struct Basis;

// M += sum over atoms C of the matrix of the local part of C.
void oei_ecp_local_matrix(double* M, const Basis* basis, const AtomPotential* entries);
// natom packed matrices one after another: matrix C += the local part of C alone.
void oei_ecp_local_atom_matrices(double* M, const Basis* basis, const AtomPotential* entries, double threshold);
// per_atom 0: M += the semi-local channels of all atoms; else matrix C of
// natom packed matrices += the channels of atom C alone.
void oei_ecp_semilocal_matrix(double* M, const Basis* basis, const AtomPotential* entries, int32_t per_atom);
// G (3 natom, master only) += the gradient of tr(D V) of the local part,
// and of the semi-local channels. D packed, master only.
void oei_ecp_local_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries);
void oei_ecp_semilocal_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries);
// 3 count packed matrices (master only) += dV/dX for the coordinates of the
// atoms first .. first + count - 1 (matrix 3 (a - first) + axis): local part
// and semi-local channels.
void oei_ecp_local_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t first,
                                  int32_t count);
void oei_ecp_semilocal_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries, int32_t first,
                                      int32_t count);
// H (packed 3 natom Hessian, master only) += the second derivatives of
// tr(D V): local part and semi-local channels. D packed, master only.
void oei_ecp_local_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries);
void oei_ecp_semilocal_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries);
// Kinetic-energy correction (entries of kind -2, Gaussian terms W(r)):
// T' = (1/2) <grad chi_mu | W | grad chi_nu>. The matrix (added to), the
// gradient of tr(D T'), its derivative matrices for an atom window and its
// second derivatives, as for the local part; threshold screens the pairs.
void oei_kinetic_correction_matrix(double* M, const Basis* basis, const AtomPotential* entries, double threshold);
void oei_kinetic_correction_gradient(double* G, const double* D, const Basis* basis, const AtomPotential* entries,
                                     double threshold);
void oei_kinetic_correction_deriv_matrices(double* M, const Basis* basis, const AtomPotential* entries,
                                           int32_t first, int32_t count, double threshold);
void oei_kinetic_correction_hessian(double* H, const double* D, const Basis* basis, const AtomPotential* entries,
                                    double threshold);
// flags[C natom + j] = 1 when basis atom j is negligible for the channels of C.
void oei_ecp_screen_atom_pairs(int32_t* flags, const AtomPotential* entries, const Basis* basis, double threshold);

}  // namespace kelvane
