// Method option groups of the job set-up: "scf", "integral" and "dft" (the
// SCF data block, the functional, the electron counts), "grid" (the first
// integration grid), "mcscf" (the active space), "espmap" and "ci".
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvane {

// Record "scf_data" (168 bytes): the SCF and integral options together with
// the atom, electron, core-orbital and basis counts.
struct ScfData {
  double temperature;     //   0
  double fraction;        //   8
  double wv;              //  16
  double convergence[2];  //  24 orbital-gradient thresholds
  double xmax;            //  40
  double fixed_factor;    //  48 always 0.25
  double eemin;           //  56
  double cutoff[2];       //  64 cut-offs of the S, T, V integrals
  double vcut[2];         //  80
  int32_t natom;          //  96
  int32_t na;             // 100 alpha electrons of the whole molecule
  int32_t nb;             // 104 beta electrons
  int32_t ncore;          // 108 core orbitals
  int32_t nbasis;         // 112 orbital basis functions
  int32_t nfit;           // 116 fitting basis functions (0 without)
  int32_t restricted;     // 120 1 restricted, 0 unrestricted
  int32_t ttype;          // 124
  int32_t iterations[2];  // 128
  int32_t n1;             // 136 3 max(n1, 2)
  int32_t procedure;      // 140 kScfProcedure*
  int32_t diagm;          // 144
  int32_t d1small;        // 148 1 or 0
  int32_t invert;         // 152
  int32_t mab[2];         // 156
  int32_t reserved;       // 164 zero
};
static_assert(sizeof(ScfData) == 168, "record \"scf_data\" is 168 bytes");
static_assert(offsetof(ScfData, natom) == 96 && offsetof(ScfData, restricted) == 120 &&
                  offsetof(ScfData, procedure) == 140 && offsetof(ScfData, mab) == 156,
              "ScfData layout");

// SCF procedure codes of ScfData.
constexpr int32_t kScfProcedureNr = 2;
constexpr int32_t kScfProcedureBfgs = 1;
constexpr int32_t kScfProcedureDiis = -1;

// Groups "scf", "integral" and "dft": electron and orbital counts, the job
// summary box and SCF settings, records "scf_data", "functional", the count
// records, occupations, zero energy parts and the sized SCF records. Every
// node calls it; works on the master.
void job_read_scf_groups();

// Group "grid": record "Grid" of the initial grid with "Ngrid",
// "grid_fine", and the sizes of "grid_W" and "grid_W1". The theory name is
// not used. Master only.
void job_read_grid_group(const char* theory);

// Group "mcscf": the active space records "MCSCF.*" and "restrict" = 1.
void job_read_mcscf_group();

// Group "espmap": "esp_d", "esp_n" (minus the point count), "esp_rwg",
// "esp_v", "esp_q".
void job_read_espmap_group();

// Group "ci": "ci_Niter", "ci_ndiis", "ci_v4", "ci_ecut".
void job_read_ci_group();

// Replaces every negative values[i] (i = 0 .. count-1) by offset plus the
// value of the segment holding i. `segments` holds (first index, value)
// pairs in increasing order of the first index, ended by a pair whose first
// index is at least `count`; a segment ends where the next one starts.
void job_fill_defaults_by_segment(int32_t* values, const int32_t* segments, int32_t offset,
                                  int32_t count);

// " atom    nr", then "  %3d %5d" for every atomic number below
// `table_length` that occurs among the atoms (absolute values), in
// increasing order, with its count, and "  mol %5d" with the sum over atoms.
void job_print_radial_counts(const int32_t* counts, const int32_t* atomic_numbers, int32_t natom,
                             int32_t table_length);

}  // namespace kelvane
