// Second-order energy of a restricted open-shell reference on the
// full-space arrays: semicanonical orbitals for each spin, the singles
// energy of the non-Brillouin reference and the three doubles spin parts;
// the core is frozen.
#pragma once

#include <cstdint>

namespace kelvane {

// Records "ci_Hnn", "ci_Vnnnn" and the orbitals of the open-shell solver
// (rows core, doubly occupied, singly occupied, virtual); `energy` holds the
// reference energy and receives E1 + E2 on top. No record is written.
void oo_run_open_shell_mp2(const char* H, const char* V, const char* C, double* energy, int32_t N, int32_t Nc,
                           int32_t No, int32_t Ns);

}  // namespace kelvane
