// Orbitals in the Molden format on "mos>" lines, and the short table of
// orbital energies around the occupied-virtual gap.
#pragma once

#include <cstdint>

namespace kelvane {

// Master: prints the atoms, the basis and the orbitals of the named records
// as a Molden block. `single_set` non-zero: one set ("Alpha"), else two
// ("Alpha", "Beta"). `count_flag` zero: every set holds as many orbitals as
// the basis has functions; non-zero: the first set holds na, the second nb.
// `value_mode` > 0: the value records hold orbital energies and occupations
// follow from na and nb; 0: they hold occupation numbers and energies print
// as 0; < 0: energies 0, occupations from na and nb. Other nodes return.
void out_write_molden(const char* molecule, const char* basis, const char* orbitals1,
                      const char* orbitals2, const char* values1, const char* values2, int32_t na,
                      int32_t nb, int32_t single_set, int32_t count_flag, int32_t value_mode);

// The highest `occupied_shown` occupied and lowest `virtual_shown` virtual
// orbital energies of n, four to a line.
void out_print_orbital_energies(const double* energies, int32_t n, int32_t occupied,
                                int32_t occupied_shown, int32_t virtual_shown, const char* label);

}  // namespace kelvane
