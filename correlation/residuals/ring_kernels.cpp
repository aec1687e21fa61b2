// The exchange vooo ring intermediate of the CCSD residual,
//   Z(a,k,i,j) := -sum_bl [2Y(a,b,i,l) - Y(b,a,i,l)] X(b,j,l,k),
// X the (vo|oo) integrals (Nv, No, No, No) distributed over k, Y a doubles
// record distributed over l, Z (Nv, No, No, No) distributed over j.  The
// integral enters as (bl|kj): its occupied index l is the one the
// amplitudes share, so the ring is connected through (b,l).
#include "correlation/residuals/residual_terms.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

void cc_contract_vooo_exchange_ring(const char* Z, const char* X, const char* Y, int32_t No,
                                    int32_t Nv) {
  using namespace tensor;
  Timed timed("vvoooo terms", "XbjlkYabil");
  const int64_t xb = int64_t{Nv} * No, SX = xb * No, nn = int64_t{Nv} * Nv, SY = nn * No;
  Scratch pool({SX, SX, SY, SX, xb});
  double* x = pool.take(SX);
  double* z = pool.take(SX);
  double* y = pool.take(SY);
  double* G = pool.take(SX);
  double* M = pool.take(xb);
  for (int32_t j = 0; j < No; ++j) {
    // G(b,l,k) = X(b,j,l,k), gathered from the owners of the slices k.
    vec_fill(G, 0.0, SX);
    for (int32_t k = 0; k < No; ++k) {
      if (!owns(k)) continue;
      read_slice(X, x, SX, k);
      for (int32_t l = 0; l < No; ++l)
        vec_copy(G + int64_t{Nv} * l + xb * k, x + l * xb + int64_t{Nv} * j, Nv);
    }
    sum_onto(G, SX, owner(j));
    broadcast(G, SX, owner(j));
    vec_fill(z, 0.0, SX);
    for (int32_t l = 0; l < No; ++l) {
      if (!owns(l)) continue;
      read_slice(Y, y, SY, l);
      // M(b,k) = G(b,l,k).
      for (int32_t k = 0; k < No; ++k) vec_copy(M + int64_t{Nv} * k, G + int64_t{Nv} * l + xb * k, Nv);
      for (int32_t i = 0; i < No; ++i) {
        pre_op(y + i * nn, Nv, 2);
        gemm(y + i * nn, M, z + i * xb, Nv, Nv, No, 1, 1, 1, -1.0);
      }
    }
    finish_slice(Z, z, SX, j);
  }
}

}  // namespace kelvane
