// The post-SCF report: energies and dipole of the evaluation, then the
// analyses that the PRINT options switch on, in their fixed order.
#pragma once

#include <cstdint>

namespace kelvane {

// Called by every node after each electronic-structure evaluation with the
// theory name and the option string of record "PRINT".
void prop_run_print_analysis(const char* theory, const char* options);

// The "C6P" print belongs to Kohn-Sham DFT, which lies above this library:
// the Kohn-Sham driver hands it in before its runs (every node; closed is
// set for a restricted run with equal alpha and beta electron numbers).
using C6PrintHook = void (*)(int32_t closed);
void prop_set_c6_print(C6PrintHook hook);

}  // namespace kelvane
