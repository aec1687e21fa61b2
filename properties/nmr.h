// NMR shielding tensors of a closed-shell Kohn-Sham ground state with
// field-dependent (London) basis functions, at the nuclei and at extra points
// named in group "nmr", printed with chemical shifts against per-element
// reference shieldings.
#pragma once

#include <cstdint>

namespace kelvane {

struct ScfData;

// Tensors are 9 doubles per point in atomic units, element (r, c) at 3r + c
// (r the field, c the nuclear-moment component); printed in ppm, times
// 10^6 / c^2. Points: the natoms nuclei first, then the additional points.

// All nodes together. Reads the molecule, orbital basis and fitting basis
// records of the names given, the orbitals, their energies and the fitted
// potential coefficients; the first-order orbitals come from one uncoupled
// step. Prints the diamagnetic, paramagnetic and total tensors and the shift
// table on the master. When `isotropic` is given, the master also copies the
// isotropic values (ppm) of the first `room` points there: diamagnetic at
// [k], paramagnetic at [room + k], total at [2 room + k].
void prop_nmr_shieldings(const char* molecule, const char* basis, const char* fit_basis, const char* orbitals,
                         const char* energies, const char* fitted, const ScfData& scf,
                         double* isotropic = nullptr, int32_t room = 0);

// One block per point: the isotropic value (stored in `isotropic`), the
// principal values and axes and the tensor in ppm.
void prop_print_shielding_tensors(const double* tensors, double* isotropic, const int32_t* atomic_numbers,
                                  double c, int32_t natoms, int32_t npoints);
// The same blocks, then the shift table standard[Z] - isotropic of every atom
// when reference values (100 doubles by atomic number) are given.
void prop_print_shielding_tensors_with_shifts(const double* tensors, double* isotropic, const double* standard,
                                              const int32_t* atomic_numbers, double c, int32_t natoms,
                                              int32_t npoints);

// The open-shell-free core of the calculation on dense arrays (master side):
// the first-order density of one field component from the antisymmetric
// overlap and Hamiltonian derivatives over the orbital basis (full n x n,
// row-major), the orbitals (orbital after orbital) and their energies.
// P1 = -2 sum_ij S1_ji c_i c_j^T + 2 sum_ia U_ai (c_a c_i^T - c_i c_a^T),
// U_ai = (H1_ai - e_i S1_ai) / (e_a - e_i); out: packed antisymmetric
// (element (r, c), r > c, at r(r+1)/2 + c).
void prop_nmr_first_order_density(const double* S1, const double* H1, const double* C, const double* e,
                                  int32_t n, int32_t nocc, double* P1);

}  // namespace kelvane
