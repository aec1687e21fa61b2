// The spin-orbital configuration-interaction ladder of the multi-state
// drivers: vectors of the reference coefficient and full antisymmetric
// excitation blocks of ranks 1 to R, the sigma of the linear CI, triples and
// quadruples kernels (a quintuples block has no coupling), the CIS guess and
// the block Davidson solver.
#pragma once

#include <cstdint>

namespace kelvane {

struct GenLadderStyle {
  const char* label;       // method name in the header and messages
  int32_t rank;            // highest excitation rank, 2 to 5
  int32_t min_states;      // smallest NE accepted
  double threshold;
  bool per_state_test;     // see GenCiSettings
  bool print_subspace_size;
  bool header_counts;      // header " <label>: N1=.. N2=.." (rank 4) or " <label>: N=L" (rank 5)
  const char* separator;   // between the block norms of the state lines
};

// Checks NE (min_states .. No Nv + 1) and IE (0 .. NE - 1), then solves and
// prints; root IE of the last diagonalisation is stored in *energy.
void gen_s_ci_ladder(const GenLadderStyle& style, const char* const blocks[9], double* energy, int32_t no,
                     int32_t nv, int32_t ne, int32_t ie);

// The ladder's header: the method's name (no counts), the block sizes
// N1..N4 (rank 4) or the vector length L.
void gen_ci_ladder_header(const GenLadderStyle& style, int32_t no, int32_t nv, int64_t length);

// Stops with a message naming the method when NE or IE is out of range.
void gen_ci_check_counts(const char* label, int32_t ne, int32_t ie, int64_t low, int64_t high);

// The CIS guess shared by the flavours: A, the packed CIS matrix over e
// single excitations, is diagonalised, its NE - 1 lowest roots printed and,
// after the reference, written as singles-only trial vectors from the
// buffer x of h doubles.
void gen_ci_write_cis_guess(double* A, double* V, double* eig, int64_t e, double* x, int64_t h, int32_t ne);

}  // namespace kelvane
