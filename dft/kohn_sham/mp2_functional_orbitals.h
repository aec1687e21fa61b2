// Second-order (MP2) energies on density-functional orbitals: the reference
// density of the SCF orbitals and its exchange-correlation potential V_xc of
// the functional of record "functional", the correlated occupied orbitals
// made canonical for F0 = F + V_xc and the virtual ones for F, and E2 with
// these orbitals and orbital energies, over the stored four-index integral
// list (MP2DF) or the stored three-index integrals (RIMP2DF). The _param
// forms hand the reference density and the occupied block of the second-
// order density to the exchange-correlation code, which writes one value per
// functional parameter, and print "PT2>E=" and "PT2>g=" lines for a
// parameter-fitting program; MP2DF_PARAM also compares each value with the
// central difference of E2 (" g(k)" lines).
//
// Closed shell: restricted with equal counts; otherwise unrestricted (the
// reference density is the spin average). A restricted open shell has no
// beta orbitals of its own and is refused by the dispatchers. All nodes call
// together; the master prints and changes the energy (E0 on entry, E0 + E2
// on return). The orbital and energy records are changed in place.
#pragma once

#include <cstdint>

namespace kelvane {

struct Mp2DfRecords {
  const char *molecule, *basis, *functional, *grid, *weights;
  const char *ca, *cb, *ea, *eb, *fa, *fb;
  const char *da, *db;  // out: the second-order density of each spin over the orbitals (packed)
};

// The records that the method dispatchers hand over.
inline constexpr Mp2DfRecords kMp2DfJobRecords{"Molecule", "Basis", "functional", "Grid", "grid_W", "Ca", "Cb",
                                               "ea",       "eb",    "Fa",         "Fb",   "Da",     "Db"};

// The stored three-index integrals of the fitted-integral variants.
struct Mp2DfFit {
  const char *layout, *values, *metric, *pmm;
  int32_t M;
};

// out (packed over N functions) = C_blk^T M_blk C_blk: the block of rows and
// columns first .. first + count - 1 of the packed matrix (order N) carried to
// the basis functions with those orbitals.
void corr_mo_block_to_ao(const char* out, const char* matrix, const char* orbitals, int32_t N, int32_t first,
                         int32_t count);

// values: the per-parameter record, or null. build_grid: build the grid from
// the reference density first.
void corr_mp2df(const Mp2DfRecords& r, const char* values, const char* list, double* energy, int32_t nc,
                int32_t noa, int32_t nob, int32_t N, int32_t restricted, int32_t build_grid);
void corr_mp2df_param(const Mp2DfRecords& r, const char* list, double* energy, int32_t nc, int32_t noa,
                      int32_t nob, int32_t N, int32_t restricted);

void corr_rimp2df(const Mp2DfRecords& r, const char* values, const Mp2DfFit& fit, double* energy, int32_t nc,
                  int32_t noa, int32_t nob, int32_t N, int32_t restricted, int32_t build_grid);
void corr_rimp2df_param(const Mp2DfRecords& r, const Mp2DfFit& fit, double* energy, int32_t nc, int32_t noa,
                        int32_t nob, int32_t N, int32_t restricted);

}  // namespace kelvane
