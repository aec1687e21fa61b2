// Set-up of the fitted Coulomb method for one geometry: shell-pair bounds,
// the division of the atom rows over the nodes, the fitting shell offsets,
// the nuclear potential on the fitting functions and, on request, the
// pair-local fit and the stored three-centre integrals, left in records.
#pragma once

#include <cstdint>

namespace kelvane {

// All nodes call together. Required: the Molecule, orbital and fitting basis
// records to read, and the records to write on the master: bounds (packed
// over the orbital shells), owners (atoms int32) and partner lists (atoms x
// atoms int32). Optional (null to skip): the fitting shell offsets (every
// node), the nuclear potential (master), the pair-local fit index and
// coefficients (mode 3, eigenvalue cut `second_threshold`), the stored
// three-centre index and values (`variant` != 0: the store by angular-
// momentum groups; prints the node counts and the sparsity), and the
// magnetic three-centre index and values (fit_magnetic.h, over the same atom
// rows; prints its node counts).
// relativistic != 0 stops in the pair-local fit or the store; with magnetic
// records it stops the run with a message before anything is computed.
void intd_coulomb_fit_setup(const char* molecule, const char* basis, const char* fit_basis, const char* bounds,
                            const char* owners, const char* partners, const char* shell_offsets,
                            const char* potential, const char* pair_index, const char* pair_values,
                            const char* stored_index, const char* stored_values, const char* magnetic_index,
                            const char* magnetic_values, int32_t relativistic, int32_t variant, double threshold,
                            double second_threshold);

// " sparsity=%3.1lf\n": nfit nbf^2 / stored, printed only when something was
// stored (an empty store has no ratio).
void intd_print_sparsity(int64_t stored, int64_t nfit, int64_t nbf);

}  // namespace kelvane
