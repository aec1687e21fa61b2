// Effective core potentials (library group "ecp") and kinetic-energy
// corrections (group "kinetic"), one 840-byte AtomPotential per atom in
// record "ECP"; record "Necp" tells the readers whether it holds anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kelvane {

constexpr int32_t kEcpMaxTerms = 8;     // local terms, and terms per channel
constexpr int32_t kEcpMaxChannels = 4;  // semi-local channels L = 0..3
constexpr int32_t kAtomsEntryWords = 46;  // int32 per atom of record "Atoms"

// A term (c, n, a) stands for c r^(n-2) exp(-a r^2).  The local terms act on
// every angular momentum, channel L through the projector onto L.
struct AtomPotential {
  int32_t kind;                                  //   0 1 ECP group, -2 kinetic correction
  int32_t ncore;                                 //   4 core electrons replaced
  int32_t lmax;                                  //   8 channels (-1: no entry)
  int32_t nlocal;                                //  12
  int32_t nterms[kEcpMaxChannels];               //  16
  int32_t local_power[kEcpMaxTerms];             //  32
  int32_t power[kEcpMaxChannels][kEcpMaxTerms];  //  64
  double local_coef[kEcpMaxTerms];               // 192
  double coef[kEcpMaxChannels][kEcpMaxTerms];    // 256
  double local_exponent[kEcpMaxTerms];           // 512
  double exponent[kEcpMaxChannels][kEcpMaxTerms];// 576
  char unused[8];                                // 832
};
static_assert(sizeof(AtomPotential) == 840, "AtomPotential is 840 bytes");
static_assert(offsetof(AtomPotential, local_coef) == 192 &&
                  offsetof(AtomPotential, exponent) == 576,
              "AtomPotential layout");

// 1 when the file has an "ecp" group (records "ECP", "Necp", the Molecule's
// charges and "Atoms" updated), else 0 ("Necp" = {0, 0}).
int32_t bas_read_ecp(const char* file_name, const char* ecp_record, const char* molecule_record,
                     const char* atoms_record);
// N entries in a new pool block, or null when the group is absent.
AtomPotential* bas_parse_ecp_group(std::FILE* file, const int32_t* atomic_number,
                                   const char* set_names, int32_t width, int32_t natom);
void bas_print_ecp(const AtomPotential* entries, const int32_t* atomic_number, int32_t natom);

void bas_load_kinetic_corrections(const char* file_name, const char* ecp_record,
                                  const char* molecule_record, int32_t* nucleus_model);
AtomPotential* bas_read_kinetic_corrections(std::FILE* file, const int32_t* atomic_number,
                                            int32_t natom);
void bas_print_kinetic_corrections(const AtomPotential* entries, const int32_t* atomic_number,
                                   int32_t natom);

// Removes the entry's Ncore electrons, shell by shell (1s, 2s, 2p, 3s, ...),
// from one 46-word "Atoms" entry.
void bas_remove_core_electrons(int32_t* atoms_entry, const AtomPotential* potential);

}  // namespace kelvane
