// Matrices of the simple one-electron operators over an orbital basis:
// overlap, kinetic energy, first and second moments about the coordinate
// origin, and the overlap between two bases; and the master-only atom-pair
// frame that these drivers and the one-electron derivative drivers share.
//
// All nodes call every driver together (the timer start is a barrier); the
// matrices are read and written on the master only, other nodes may pass
// anything there. Packed matrices hold the lower triangle row after row,
// n(n+1)/2 doubles; several matrices of one result lie one after another.
// Every driver overwrites its whole result. threshold is the primitive
// screening threshold of the kernels (mu R^2 above -ln(threshold), or 50 for
// a threshold that is not positive, skips a primitive pair).
#pragma once

#include <cstdint>

#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Which atom pairs (row atom i, column atom j) the frame visits.
enum class IntdPairs { kLowerWithDiagonal, kStrictlyLower };

// The master-only frame: timer start on all nodes, then on the master one
// pool block of scratch_blocks F^2 doubles (F the largest function count of
// one atom) and pair(i, j, scratch) for i = 0 .. N-1 and j = 0 .. i (or i-1),
// then release and timer stop on all nodes.
template <class PairFn>
void intd_master_pair_frame(const char* label, const Basis* basis, int scratch_blocks, IntdPairs pairs,
                            PairFn&& pair) {
  tim_section(label, '-');
  if (run_state.master) {
    const int64_t F = basis->max_atom_functions;
    double* scratch = mem_take<double>(scratch_blocks * F * F);
    const int32_t N = basis->natom;
    const int32_t diagonal = pairs == IntdPairs::kLowerWithDiagonal ? 1 : 0;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < i + diagonal; ++j) pair(i, j, scratch);
    mem_release(scratch);
  }
  tim_section(label, '+');
}

// Number of functions of atom a.
inline int32_t intd_atom_functions(const Basis* basis, int32_t a) {
  return basis->atom_function_offset[a + 1] - basis->atom_function_offset[a];
}

// Places the pair block (nf(i) rows, nf(j) columns) of atoms (i, j) into the
// n x n matrix M stored with `layout` (0 packed, 2 antisymmetric, 1 dense).
void intd_place_pair_block(double* M, double* block, const Basis* basis, int32_t i, int32_t j, int32_t layout);
// Reads the pair block (i, j) of the packed symmetric matrix D (both
// triangles of a diagonal block).
void intd_read_pair_block(const double* D, double* block, const Basis* basis, int32_t i, int32_t j);

// The dipole kernel of the pair (i, j) with the moments shifted to the
// origin: w receives S, X, Y, Z (each nf(i) x nf(j), 4 blocks); returns the
// size of one block.
int64_t intd_dipole_pair_blocks(double* w, const Basis* basis, int32_t i, int32_t j, double threshold);

void intd_overlap(double* S, const Basis* basis, double threshold);
void intd_kinetic(double* T, const Basis* basis, double threshold);
// Dense nB x nA: element b nA + a is the overlap of function b of basis B
// with function a of basis A (both on the same atoms; centres of B).
void intd_mixed_overlap(const Basis* basis_a, const Basis* basis_b, double* M, double threshold);
// 3 packed matrices X, Y, Z about the origin.
void intd_dipole(double* M, const Basis* basis, double threshold);
// 6 packed matrices XX, YY, ZZ, XY, XZ, YZ about the origin (not traceless).
void intd_second_moments(const Basis* basis, double* M, double threshold);

}  // namespace kelvane
