// What the training molecules of a force-field set held, beyond its rows.
//
// A set's rows say which bonds and angles it has terms for; they do not say
// in which surroundings those terms were fitted. A three-ring takes the
// angle terms of open chains (trained near 110 degrees), the C-C row of
// ethane takes a C-C bond between two alcohol carbons, a secondary amine's
// C-N-C angle the terms of a class no molecule had: the energy looks like
// any other and can be hundreds of kcal/mol off. So a set made by
// scripts/make_mm0.py or make_mm.py records, besides its rows, the kinds its
// training molecules had, each with the number of training molecules:
//   - group "$mmrings": rings, by size and by which ring atoms are
//     saturated (the ring's shape: ideal angles and strain), a line
//     "5 suuuu 7" (s a saturated atom, its bonded neighbours as many as its
//     valence; u an unsaturated one; the pattern read round the ring, the
//     least of its rotations and reflections), and the fusions of two rings
//     that share a bond, "5+6 suuuu+uuuuuu 1";
//   - group "$mmbonds": bond environments, a bond's types and bond value
//     with, at each end, the neighbours that set it apart: every other
//     neighbour of a nitrogen or oxygen end (alcohol, ether, secondary
//     amine), the nitrogens and oxygens of a carbon end (a C-C bond beside
//     an alcohol oxygen), a "*" after one bonded to the other end too,
//     which closes a three-ring with the bond (so that the ring oxygen
//     beside an oxirane's C-C, "O2*", is not taken for a hydroxyl of a
//     three-ring diol, "O2"); types joined by "," in order, "-" for none;
//     the line "C4 1 C4 O2 - 3";
//   - group "$mmangles" of an MM0 set: the angle rows of the MM set's
//     classes, by the MM0 set's types and bond values, "C4 1 N3 1 C4 0"
//     (as MM's own record, see coverage.h).
// A ring or bond environment that the record does not list, or an angle
// whose line has the count 0, lies outside what the set was fitted on:
// theory MM stops, MM0 warns (as for untrained ring fusions and bond rows).
// A set without a record (one written by hand or by a fit) is not checked;
// one warning line says so.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelvane {

struct Molecule;

// A molecule's listed bonds (value > 0) in compressed rows.
struct MmBondGraph {
  std::vector<int32_t> offsets, partners, values;
};
MmBondGraph mm_bond_graph(const int32_t* bond_partners, const int32_t* bond_values, int32_t bond_slots, int32_t n);

// A ring: its kind ("5 suuuu") and its atoms in ring order, the least
// rotation and reflection of the pattern first.
struct MmRing {
  std::string kind;
  std::vector<int32_t> atoms;
};
// The rings of the molecule: for every bond that lies in a ring, one
// smallest ring through it (without repeats). Atoms are saturated when they
// have as many bonds as their valence (H 1, C 4, N 3, O 2; elements
// without one count as saturated).
std::vector<MmRing> mm_find_rings(const MmBondGraph& g, const int32_t* atomic_numbers, int32_t n);

// Two of those rings that share a bond (a ring fusion: naphthalene, purine,
// decalin, the faces of cubane), of the kind of the two rings' kinds joined
// by "+" ("5+6 suuuu+uuuuuu", the lesser kind first); i-j the first shared
// bond, i < j. The record of rings lists these kinds too.
struct MmRingFusion {
  std::string kind;
  int32_t ring_a, ring_b;  // indices into the rings
  int32_t i, j;
};
std::vector<MmRingFusion> mm_ring_fusions(const std::vector<MmRing>& rings);

// A bond environment (see above) of the bond i-j, i < j.
struct MmBondEnvironment {
  std::string key;
  int32_t i, j;
};
// types: the type name of every atom (the set's types as the typing wrote
// them).
std::vector<MmBondEnvironment> mm_bond_environments(const MmBondGraph& g, const int32_t* atomic_numbers,
                                                    const std::vector<std::string>& types, int32_t n);

// The counts of a record group: key (its words joined by single blanks) to
// the number of training molecules.
using MmEnvironmentRecord = std::map<std::string, int32_t>;
// Reads group "$<group>" of the open file (from its start; the file's
// position is kept): lines of `words` words, the last the count (at least
// 0). Returns 1, 0 when the file has no such group, -1 after printing what
// is wrong (a line that does not read, a missing "$end").
int32_t mm_read_environment_group(std::FILE* file, const char* group, int32_t words, MmEnvironmentRecord* record);
// Stores the groups "$mmrings", "$mmbonds" and, with angles set, "$mmangles"
// of the set file as the records "cov.rings", "cov.bonds", "cov.angles"
// (text, a line "key count" each) where the file has them; a faulty group
// stops the run.
void mm_store_environment_records(std::FILE* file, bool angles);

// The checks at the first evaluation (master only; the records of
// mm_store_environment_records, the molecule's type names). label "MM"
// stops at the first ring or bond environment the set's records do not
// list; "MM0" prints one warning line per kind (rings, bond environments,
// angles: an angle of the MM classes whose line has the count 0 or is
// missing) and goes on. A kind the set has no record for is not checked,
// one warning line names it (with the angles when angles_unrecorded: an MM
// set without its angle record). With print option "ENVIRONMENT" every
// ring and bond environment of the molecule is printed as a line "env>
// ring KIND" (rings and ring fusions) or "env> bond KEY" (what the rebuild
// scripts count).
void mm_check_environments(const Molecule* mol, const char* label, bool angles_unrecorded);

}  // namespace kelvane
