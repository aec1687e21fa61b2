// The general CI over orbital classes after a CAS-SCF stage: classes,
// frozen core and integrals, the roots, the leading configurations.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. h_name, v_name, c_name: the AO core Hamiltonian, the stored
// AO integral list and the orbitals (core, inactive, active, virtual);
// *energy_constant the nuclear repulsion (master). nc core, no inactive, nf
// active orbitals, na and nb active electrons of each spin, n orbitals,
// nroots roots; mode 0 is the direct Davidson solver, mode 1 lists the
// Hamiltonian ("ci.HI" on every node) and solves on the listing, mode -1
// solves in the internally contracted space; level 1, 2 or 4. On the master
// energies[k] receives root k's energy (E0 included), k < nroots.
void gci_run_general_ci(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                        int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                        int32_t mode, int32_t level, double threshold, double* energies);

// The spin-orbital general CI ("GSCI"), collective: arguments as above
// (nroots roots over every spin projection, so a triplet counts three
// times); each root is then fitted by excitation operators on its reference
// part and the leading configurations of the roots and of the remainders
// are printed. On the master energies[k] receives root k (E0 included).
void gci_run_gsci(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                  int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                  double threshold, double* energies);

// The spin-orbital integrals over 2m spin orbitals (2I + spin for orbital
// I) from the packed one- and 8-fold packed two-electron integrals over m
// orbitals: zero unless the spins of each electron's pair agree. The array
// form and the record form (master).
void gci_expand_spin_orbital_arrays(double* h_out, double* r_out, const double* h_in, const double* r_in, int32_t m);
void gci_expand_spin_orbital_integrals(const char* h_out, const char* r_out, const char* h_in, const char* r_in,
                                       int32_t m);

// Configurations of the reference space, C(nf, na) C(nf, nb).
int64_t gci_reference_size(int32_t nf, int32_t na, int32_t nb);

}  // namespace kelvane
