// The blocks of one training molecule's values in the residual layout of the
// fit (null: the block is absent). For a derivative matrix the pointers are
// the first rows of the blocks, each row one column per active parameter.
#pragma once

namespace kelvane {

struct FitBlocks {
  double* energy;              // 1
  double* gradient;            // 3N
  double* dipole_derivatives;  // 9N
  double* hessian;             // 3N(3N+1)/2
  double* electric;            // 10: dipole 3, polarizability 6, e2r6 1
  double* points;              // P
  double* point_matrix;        // P(P+1)/2
  double* multipoles;          // 16N
  double* bond_orders;         // N(N-1)/2
  double* mbf;                 // MBF matrices, densities and arrays
};

}  // namespace kelvane
