// Theory "MMA": a pair potential between atoms of up to eight species with
// one (r0, u) pair per species pair. Two radial forms: the repulsive r52
// family u (r0 - r)^(5/2) inside r0, and the finite-range p7 well with its
// minimum -u at r0 and range 2.325851568445627 r0. Each sums over all pairs
// (n = 2) or over cell lists (n = 1).
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// One species pair, bohr and hartree. r52: only r0, u, cutoff = r0 and
// cutoff2 = r0^2 are used. p7 (exponents a = 50, b = 7, k = sqrt(a b / 18)):
// scale = 1/(k r0^2), weight_a = b u/(a - b), weight_b = a u/(a - b),
// slope_a = slope_b = -2 a b u/((a - b) k r0^2), cutoff2 = r0^2 (1 + k).
struct MmaPair {
  double r0, u, scale, weight_a, weight_b, slope_a, slope_b, cutoff, cutoff2;
};
static_assert(sizeof(MmaPair) == 72, "MmaPair layout");

// The record "mma_data" (2672 bytes).
struct MmaData {
  char type[32];          // model type name as read
  int32_t family;         // 0 r52, 1 p7
  int32_t n;              // 2 all pairs, 1 cell lists
  int32_t species_count;  // S, 0..8
  int32_t q[8];           // atomic number per species, -1 from S on
  int32_t reserved;
  MmaPair pairs[36];      // packed triangle, (i, j <= i) at i(i+1)/2 + j
};
static_assert(sizeof(MmaData) == 2672, "MmaData layout");

constexpr double kMmaP7Exponent1 = 50.0;
constexpr double kMmaP7Exponent2 = 7.0;

// Adds the pair's energy to *energy and f d to g1, -f d to g2 (d = x1 - x2,
// f = (dE/dr)/r); returns 1 when the pair lies strictly inside the cut-off.
using MmaPairFunction = int32_t (*)(double* energy, double* g1, double* g2, const double* x1,
                                    const double* x2, const MmaPair* pair);

void mm_mma_set_up_r52(MmaPair* pair);
void mm_mma_set_up_p7(MmaPair* pair, double a, double b);
int32_t mm_mma_pair_r52(double* energy, double* g1, double* g2, const double* x1,
                        const double* x2, const MmaPair* pair);
int32_t mm_mma_pair_p7(double* energy, double* g1, double* g2, const double* x1,
                       const double* x2, const MmaPair* pair);
MmaPairFunction mm_mma_pair_function(int32_t family);

// Species of each atom: first k < S with q[k] equal to its atomic number,
// else 0.
void mm_mma_assign_species(int32_t* species, const int32_t* atomic_numbers, const MmaData* data,
                           int32_t n);
// Largest cut-off over the species pairs that occur (both present, two atoms
// for a like pair); 0 when none can occur. Also stored in *out.
double mm_mma_max_cutoff(double* out, const int32_t* species, const MmaData* data, int32_t n);

// All pairs, i outer, j < i: zeroes energy and the 3n gradient first.
void mm_mma_sum_all_pairs(double* energy, double* gradient, const double* positions,
                          const int32_t* species, const MmaData* data, MmaPairFunction pair,
                          int32_t n);
// Pairs of two lists, accumulating: for i < count_a, a = A[i], b = B[j] for
// j < count_b (cross) or j < i (B is A).
void mm_mma_sum_list_pairs(double* energy, double* gradient, const double* positions,
                           const int32_t* species, const MmaData* data, MmaPairFunction pair,
                           const int32_t* list_b, const int32_t* list_a, int32_t count_b,
                           int32_t count_a, int32_t cross);
// Cell-list sum: zeroes energy and gradient, bins the atoms into cubic cells
// of edge the largest cut-off and visits each cell's 14-cell half stencil.
void mm_mma_sum_pairs_linear(double* energy, double* gradient, const double* positions,
                             const int32_t* species, const MmaData* data, MmaPairFunction pair,
                             int32_t n);
// The stencil walk over binned atoms (order: atoms by cell, starts: first
// entry of each cell, cells + 1 entries), accumulating.
void mm_mma_sum_cell_pairs(double* energy, double* gradient, const double* positions,
                           const int32_t* species, const MmaData* data, MmaPairFunction pair,
                           const int32_t* order, const int32_t* starts, const int32_t* counts);

// Reads group "mm" (type, q, r, u) from the file (empty path: the job input)
// and writes the record; master only. Bad input stops the run.
void mm_read_mma_model(const char* path, const char* record);
// Parses group "mm" from an open file into *data; 0 or a message and -1.
int32_t mm_parse_mma_group(std::FILE* file, MmaData* data);

// Energy and gradient of "Molecule" with the model of "mma_data", written to
// the two records by the master, whatever the level.
void mm_evaluate_mma(const char* energy, const char* gradient, const char* molecule,
                     int32_t level);

}  // namespace kelvane
