// Pieces the front ends of the generated engines share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generated/setup/method_table.h"

namespace kelvane {

// 'S', 'U' or 'R' by the prefix of the theory name, 0 for another name.
char gen_engine_flavour(const char* theory);

// The mark of the row that runs for the theory (the name must have a row).
GenRowKind gen_engine_row_kind(const char* theory, int32_t nstates);

// After the front end: an analysis prints its closing line and ends the run
// normally; a storing row's cell states[0] must be finite, becomes
// escf + cell, and the master writes "Energy" and "Ec" (the cell).
void gen_apply_energy_rule(const char* theory, int32_t nstates, double escf, double* states);

// Doubles of an alpha/beta-block record named "ci_X" + classes + spins (a
// two-index name ends in one spin letter, a four-index name in two: the spin
// of positions 1 and 3, then of 2 and 4).
int64_t gen_unrestricted_record_doubles(const char* name, int32_t noa, int32_t nob, int32_t nva, int32_t nvb);

// The 21 integral or two-particle names of the alpha/beta tables, "ci_" +
// quantity + class + spins: oooo (aa, bb, ab), vooo (aa, bb, ab, ba), vvoo
// (aa, bb, ab), vovo, vvvo (aa, bb, ab, ba), vvvv (aa, bb, ab).
std::vector<std::string> gen_unrestricted_names21(char quantity);

// The orbital-block names of gen_prepare_blocks_unrestricted: the six Fock
// records, then for each class the spin pairs aa, ba, bb, ab (its outputs'
// order) or, with creation_order, aa, ba, ab, bb (the order it declares
// them in, so the order to free them newest first).
std::vector<std::string> gen_unrestricted_block_names(bool creation_order);

// Declares the records in order (sizes in doubles) and frees them newest
// first.
void gen_declare_records(const char* const* names, const int64_t* doubles, int32_t count);
void gen_free_records(const char* const* names, int32_t count);

// Orbitals of the closed-shell front end. The local switch: 1 for "LMP2"
// (its virtual space is the N projected basis functions), -1 for the
// methods on localised orbitals ("OLMP2", "POOOO_L", "MP2_DIAG_L"), 0
// otherwise.
int32_t gen_restricted_local_switch(const char* method);
// Prepares the orbitals the blocks are built from and returns their record:
// for "PT4SDQ_V" private copies "pt_Ca", "pt_ea" with the virtual orbitals
// canonical for FJ and their energies in "pt_ev" (C and e stay as they
// are); on the local paths "loc_Cno" (occupied and virtual orbitals
// localised apart), "loc_Coo", "loc_Cvv" and the projected basis "loc_Bmm",
// "loc_Smm", "loc_Fmm"; otherwise C itself. The release frees them newest
// first.
const char* gen_prepare_restricted_orbitals(const char* C, const char* e, const char* S, const char* F,
                                            const char* properties, const char* FJ, const char* method,
                                            int32_t natoms, int32_t N, int32_t Nf, int32_t No);
void gen_release_restricted_orbitals(const char* method);
// Starting values of the zeroth-order operator blocks "ci_Voo", "ci_Vvv" of
// the "MMP2" family: block 0 of "ci_Foo" and "ci_Fvv". "MMP2J" starts the
// same way: the second virtual block it would subtract from "ci_Fvv" is
// supplied by nothing, and the rest of that method runs as "MMP2". Other
// methods leave the two records as they are.
void gen_start_restricted_operator(const char* method, int32_t No, int32_t Nv);

}  // namespace kelvane
