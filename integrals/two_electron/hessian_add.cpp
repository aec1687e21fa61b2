// Hessian block adders with translational invariance.
#include "integrals/two_electron/hessian_add.h"

namespace kelvane {

namespace {

inline double& element(double* H, int i, int j) {
  return j <= i ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
}

// Unpacks a packed symmetric block.
void unpack(double out[3][3], const double* packed) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) out[i][j] = out[j][i] = packed[i * (i + 1) / 2 + j];
}

// Adds the mixed block G[i][j] = d2E/du_i dv_j of the atoms at coordinate
// indices u and v; when u = v the block enters the diagonal block as G + G^T.
void add_mixed(double* H, int u, int v, const double G[3][3], double sign) {
  if (u == v) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) element(H, u + i, u + j) += sign * (G[i][j] + G[j][i]);
    return;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) element(H, u + i, v + j) += sign * G[i][j];
}

// Adds a symmetric block to the diagonal block of the atom at u.
void add_diagonal(double* H, int u, const double G[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) element(H, u + i, u + j) += G[i][j];
}

}  // namespace

void eri_hessian_add_pair_block(double* hessian, const double* block, int a, int b) {
  double G[3][3];
  unpack(G, block);
  add_diagonal(hessian, a, G);
  add_diagonal(hessian, b, G);
  add_mixed(hessian, b, a, G, -1.0);
}

void eri_hessian_add_two_centre_block(double* hessian, const double* values, int a, int b, int c) {
  double AA[3][3], BB[3][3], M[3][3];
  unpack(AA, values);
  unpack(BB, values + 6);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i][j] = values[12 + 3 * i + j];
  double CA[3][3], CB[3][3], CC[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      CA[i][j] = AA[i][j] + M[i][j];  // -d2E/dC_i dA_j
      CB[i][j] = BB[i][j] + M[j][i];  // -d2E/dC_i dB_j
      CC[i][j] = AA[i][j] + BB[i][j] + M[i][j] + M[j][i];
    }
  add_diagonal(hessian, a, AA);
  add_mixed(hessian, b, a, M, 1.0);
  add_diagonal(hessian, b, BB);
  add_mixed(hessian, c, a, CA, -1.0);
  add_mixed(hessian, c, b, CB, -1.0);
  add_diagonal(hessian, c, CC);
}

}  // namespace kelvane
