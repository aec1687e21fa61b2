// Development check of the density records of the alpha/beta-block drivers:
// central differences of the method's energy in single Fock and integral
// elements beside the densities the driver wrote. Seven groups of blocks,
// each with a switch; all are off unless a test sets them, so a normal run
// does nothing here.
#pragma once

#include <cstdint>
#include <vector>

#include "generated/setup/method_table.h"

namespace kelvane {

// Switches of the groups Dooa, Dvva, Dvoa, Pvooo, Pvovo, Pvvoo, Pvvvo.
extern bool gen_density_check_groups[7];

// One block of the check: its label and group (0 to 6).
struct GenDensityCheckBlock {
  const char* label;
  int32_t group;
};
const GenDensityCheckBlock* gen_density_check_blocks(int32_t* count);

// Block k: runs the method (except for "Dooa", which uses the records of
// the front end's own run), reads the analytic block and makes it obey the
// partner rule, then forms the numerical block from two runs per
// independent element (step 0.001) and restores every perturbed element.
void gen_density_check_block(const GenUnrestrictedArgs& args, const char* method, int32_t k,
                             std::vector<double>* analytic, std::vector<double>* numerical);

// Runs the blocks of every group that is switched on, printing each block
// as written, as made to obey its partner rule and as differentiated.
void gen_check_densities_unrestricted(const GenUnrestrictedArgs& args, const char* method);

// The largest |numerical - analytic| of each block in the last check, in
// the order of gen_density_check_blocks (-1 for a block not checked).
const double* gen_density_check_differences(int32_t* count);

}  // namespace kelvane
