// Development check of the result blocks of the closed-shell drivers:
// central differences of the method's energy in single input elements (or
// symmetric element pairs) beside the blocks the driver wrote. Off unless a
// test sets the switch, so a normal run costs one run of its method.
#pragma once

#include <cstdint>

#include "generated/setup/method_table.h"

namespace kelvane {

// When set, the closed-shell front end checks after its method: "PT4SDQ_V"
// its Xvv diagonal against the virtual energies "pt_ev", every other method
// Doo, Dvv, Pvvoo, Pvooo and Pvvvo against Foo, Fvv, Rvvoo, Rvooo, Rvvvo.
extern bool gen_restricted_density_checks;

// Runs the checks of the method with the front end's records and counts,
// printing each analytic block, its numerical block and their difference.
// The inputs end as they began; the energy cell of `args` is not touched.
void gen_check_densities_restricted(const GenRestrictedArgs& args, const char* method);

// The largest |numerical - analytic| of the blocks Doo, Dvv, Xvv, Pvvoo,
// Pvooo, Pvvvo in the last check (-1 for a block not checked).
const double* gen_restricted_check_differences();

}  // namespace kelvane
