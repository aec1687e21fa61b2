// Adders of 3x3 second-derivative blocks to a packed Hessian over the 3N
// nuclear coordinates.
#include "integrals/fock/ks_two_electron.h"

namespace kelvane {

namespace {
inline int64_t packed_index(int64_t r, int64_t c) { return r * (r + 1) / 2 + c; }
}  // namespace

void jk_hessian_add_atom_block(double* hessian, const double* values, int32_t a) {
  const int64_t x = 3 * static_cast<int64_t>(a);
  hessian[packed_index(x, x)] += values[0];
  hessian[packed_index(x + 1, x)] += values[1];
  hessian[packed_index(x + 1, x + 1)] += values[2];
  hessian[packed_index(x + 2, x)] += values[3];
  hessian[packed_index(x + 2, x + 1)] += values[4];
  hessian[packed_index(x + 2, x + 2)] += values[5];
}

void jk_hessian_add_atom_pair_block(double* hessian, const double* v, int32_t a, int32_t b) {
  const int64_t xa = 3 * static_cast<int64_t>(a), xb = 3 * static_cast<int64_t>(b);
  if (a == b) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < i; ++j) hessian[packed_index(xa + i, xa + j)] += v[3 * i + j] + v[3 * j + i];
      hessian[packed_index(xa + i, xa + i)] += 2 * v[3 * i + i];
    }
    return;
  }
  // v[3k + l]: component k of atom b, component l of atom a; the rows are
  // those of the larger atom
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) {
      if (a < b) hessian[packed_index(xb + k, xa + l)] += v[3 * k + l];
      else hessian[packed_index(xa + l, xb + k)] += v[3 * k + l];
    }
}

void jk_hessian_add_quartet_blocks(double* hessian, const double* values, const int32_t* atoms) {
  for (int k = 0; k < 4; ++k) jk_hessian_add_atom_block(hessian, values + 6 * k, atoms[k]);
  const int pairs[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
  for (int k = 0; k < 6; ++k)
    jk_hessian_add_atom_pair_block(hessian, values + 24 + 9 * k, atoms[pairs[k][0]], atoms[pairs[k][1]]);
}

}  // namespace kelvane
