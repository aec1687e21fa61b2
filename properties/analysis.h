// The post-SCF report: energies and dipole of the evaluation, then the
// analyses that the PRINT options switch on, in their fixed order.
#pragma once

namespace kelvane {

// Called by every node after each electronic-structure evaluation with the
// theory name and the option string of record "PRINT".
void prop_run_print_analysis(const char* theory, const char* options);

}  // namespace kelvane
