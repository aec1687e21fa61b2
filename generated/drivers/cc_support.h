// Pieces shared by the coupled-cluster drivers of the generated engines:
// the nine Fock and two-electron blocks read whole into one area, the metric of a
// singles + doubles pair and the line a capped iteration ends with.
#pragma once

#include <cstdint>

// gen_warn_not_converged, the one warning of a capped loop
#include "generated/drivers/closed_shell_iteration.h"

namespace kelvane {

// Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv of the spin-orbital
// or the closed-shell set (the same extents in No, Nv), consecutive from
// `base`.
struct GenNineBlocks {
  double *foo, *fvo, *fvv, *roooo, *rvooo, *rvvoo, *rvovo, *rvvvo, *rvvvv;
  double* end;  // the first double after them
};

// Doubles of the nine blocks, formed in 64 bits.
int64_t gen_nine_blocks_doubles(int32_t no, int32_t nv);

// Reads the records named (in the order of GenNineBlocks) into the area.
GenNineBlocks gen_read_nine_blocks(double* base, const char* const names[9], int32_t no, int32_t nv);

// Writes the nine arrays of `b` whole to the records named in `names`.
void gen_write_nine_blocks(const GenNineBlocks& b, const char* const names[9], int32_t no, int32_t nv);

// The nine blocks of d contracted with those of b: plain dot products summed
// in block order (a density contracted with its integrals).
double gen_contract_nine_blocks(const GenNineBlocks& b, const GenNineBlocks& d, int32_t no, int32_t nv);

// Lays out the nine blocks of GenNineBlocks from `base` without reading.
GenNineBlocks gen_layout_nine_blocks(double* base, int32_t no, int32_t nv);

// sqrt(<X1,X1>), sqrt(<X2,X2>/4) and sqrt(<X1,X1> + <X2,X2>/4) of a
// spin-orbital singles + doubles pair (every doubles amplitude is stored
// four times).
struct GenSNorms {
  double n1, n2, n;
};
GenSNorms gen_s_norms(const double* x1, const double* x2, int32_t no, int32_t nv);

// Prints `head`, then "X=%14.12lf,%14.12lf G=%14.12lf,%14.12lf" with the
// singles and doubles norms of x (X the letter `x_name`) and of r, a newline,
// and flushes; returns the pair norm of r.
double gen_s_print_norms(const char* head, const char* x_name, const double* x1, const double* x2,
                         const double* r1, const double* r2, int32_t no, int32_t nv);

// The arrays of a spin-orbital multiplier and density stage in one pool
// block: the nine blocks, the nine density blocks (laid out like them), the
// amplitudes read back, the multipliers, the residual and two doubles
// scratch arrays.
struct GenSLambdaArrays {
  GenNineBlocks b, d;
  double *t1, *z1, *r1, *t2, *z2, *r2, *x2, *y2;
  double* base;  // the pool block, for mem_release
};

// Prints "\n CCSD:", takes the pool block and reads the nine blocks and T1,
// T2 from the records tvo, tvvoo.
GenSLambdaArrays gen_s_lambda_begin(const char* const blocks[9], const char* tvo, const char* tvvoo, int32_t no,
                                    int32_t nv);

// Prints the densities contracted with the blocks with `hd_format` (one
// %lf), then "Doo:" and "Dvv:" with their blocks.
void gen_s_print_densities(const GenSLambdaArrays& a, const char* hd_format, int32_t no, int32_t nv);

}  // namespace kelvane
