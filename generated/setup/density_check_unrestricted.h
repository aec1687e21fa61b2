// Development check of the density records of the alpha/beta-block drivers:
// central differences of the method's energy in single Fock and integral
// elements beside the densities the driver wrote; a last group
// differentiates the two-particle energy in the orbital coefficients. Eight
// groups, each with a switch; all are off unless a test sets them, so a
// normal run does nothing here.
#pragma once

#include <cstdint>
#include <vector>

#include "generated/setup/method_table.h"

namespace kelvane {

// Switches of the groups Dooa, Dvva, Dvoa, Pvooo, Pvovo, Pvvoo, Pvvvo and
// the coefficient group.
extern bool gen_density_check_groups[8];

// What the front end built the orbital blocks from: the coefficient and
// Fock records of both spins, the integral list, the block names in the
// order of gen_prepare_blocks_unrestricted, N and the frozen count.
struct GenUnrestrictedSource {
  const char* calpha;
  const char* cbeta;
  const char* falpha;
  const char* fbeta;
  const char* integrals;
  const char* const* blocks;
  int32_t n, nf;
};

// The two-particle energy of the density records p21 with the integral
// blocks r21 (both in the front end's order of the 21 names): the sum of
// w <P, R> over the pairs, w = 4 for oooo, vvvv and vvoo ab, 1 otherwise.
void gen_two_particle_energy_unrestricted(const char* const f6[6], const char* const r21[21],
                                          const char* const d6[6], const char* const p21[21], double* E,
                                          int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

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

// The coefficient group: twice the central differences of the two-particle
// energy (densities as the last run left them) in every element of the
// alpha and then the beta coefficient record, printed as "Ya:" and "Yb:"
// (N x N, element q + N p at position q + N p). The blocks are rebuilt from
// the restored coefficients at the end, so they describe the orbitals again.
void gen_density_check_coefficients(const GenUnrestrictedArgs& args, const GenUnrestrictedSource& source,
                                    std::vector<double>* ya, std::vector<double>* yb);

// Runs the blocks of every group that is switched on, printing each block
// as written, as made to obey its partner rule and as differentiated.
void gen_check_densities_unrestricted(const GenUnrestrictedArgs& args, const char* method,
                                      const GenUnrestrictedSource* source);

// The largest |numerical - analytic| of each block in the last check, in
// the order of gen_density_check_blocks (-1 for a block not checked).
const double* gen_density_check_differences(int32_t* count);

}  // namespace kelvane
