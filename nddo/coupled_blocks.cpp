// Mixed coupled angular blocks: one centre in an axial multipole field, and
// three shell pairs joined by a full three-way coupling.
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/four_l_tensors.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int32_t shells(int32_t l) { return 2 * l + 1; }

}  // namespace

int32_t nddo_axial_field_four_l_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                      int32_t l4, int32_t rank_limit) {
  const int32_t n12 = shells(l1) * shells(l2), n34 = shells(l3) * shells(l4);
  vec_fill(block, 0.0, int64_t{n12} * n34);
  const int32_t Imax = l3 + l4, Jmax = l1 + l2;
  const int32_t nImax = shells(Imax), nJmax = shells(Jmax), nRmax = shells(Imax + Jmax);
  double* C12 = mem_take<double>(int64_t{n12} * nJmax + int64_t{n34} * nImax + 2 * int64_t{nJmax} * nImax * nRmax +
                                 int64_t{n12} * nImax);
  double* C34 = C12 + int64_t{n12} * nJmax;
  double* G = C34 + int64_t{n34} * nImax;
  double* W = G + int64_t{nJmax} * nImax * nRmax;
  double* S = W + int64_t{nJmax} * nImax * nRmax;
  int32_t k = 0;
  for (int32_t I = std::abs(l3 - l4); I <= Imax; I += 2) {
    const int32_t nI = shells(I);
    vec_fill(S, 0.0, int64_t{n12} * nI);
    for (int32_t J = std::abs(l1 - l2); J <= Jmax; J += 2) {
      const int32_t nJ = shells(J);
      // W[MJ + nJ MI] = sum over R of v G(J, I, R)[MJ, MI, 0].
      vec_fill(W, 0.0, int64_t{nJ} * nI);
      bool any = false;
      const int32_t Rtop = I + J < rank_limit ? I + J : rank_limit;
      for (int32_t R = std::abs(J - I); R <= Rtop; R += 2) {
        const double v = values[k++];
        if (v == 0.0) continue;
        ang_coupling_block(G, J, I, R);
        vec_axpy(W, G, v, int64_t{nJ} * nI);
        any = true;
      }
      if (!any) continue;
      ang_coupling_block(C12, J, l1, l2);
      la_multiply_blocked(C12, W, S, n12, nJ, nI, -1, 1, -1, 1.0, 1.0);
    }
    ang_coupling_block(C34, I, l3, l4);
    la_multiply_blocked(C34, S, block, n34, nI, n12, -1, 1, -1, 1.0, 1.0);
  }
  mem_release(C12);
  return k;
}

int32_t nddo_six_l_coupled_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                 int32_t l4, int32_t l5, int32_t l6) {
  const int32_t n12 = shells(l1) * shells(l2), n34 = shells(l3) * shells(l4), n56 = shells(l5) * shells(l6);
  const int64_t n1234 = int64_t{n12} * n34;
  vec_fill(block, 0.0, n1234 * n56);
  if ((l1 + l2 + l3 + l4 + l5 + l6) % 2 != 0) return 0;
  const int32_t Lmax = l1 + l2, Kmax = l3 + l4, Imax = l5 + l6;
  const int32_t nL = shells(Lmax), nK = shells(Kmax), nI = shells(Imax);
  const int64_t gsize = int64_t{nL} * nK * nI;
  double* C12 = mem_take<double>(int64_t{n12} * nL + int64_t{n34} * nK + int64_t{n56} * nI + gsize +
                                 int64_t{nK} * nI * n12 + n1234 * nI);
  double* C34 = C12 + int64_t{n12} * nL;
  double* C56 = C34 + int64_t{n34} * nK;
  double* G = C56 + int64_t{n56} * nI;
  double* Q = G + gsize;
  double* P = Q + int64_t{nK} * nI * n12;
  int32_t k = 0;
  for (int32_t I = std::abs(l5 - l6); I <= Imax; I += 2) {
    const int32_t mI = shells(I);
    vec_fill(P, 0.0, n1234 * mI);
    bool any_k = false;
    for (int32_t K = std::abs(l3 - l4); K <= Kmax; K += 2) {
      const int32_t mK = shells(K);
      // Q[(MK + mK MI) n12 + ab] = sum over L of v G(L,K,I)[ML, MK, MI] C12[ab, ML].
      vec_fill(Q, 0.0, int64_t{mK} * mI * n12);
      bool any = false;
      for (int32_t L = std::abs(l1 - l2); L <= Lmax; L += 2) {
        if (L > I + K || I > K + L || K > I + L) continue;
        const double v = values[k++];
        if (v == 0.0) continue;
        const int32_t mL = shells(L);
        ang_coupling_block(G, L, K, I);
        ang_coupling_block(C12, L, l1, l2);
        la_multiply_blocked(G, C12, Q, mK * mI, mL, n12, -1, 1, -1, v, 1.0);
        any = true;
      }
      if (!any) continue;
      ang_coupling_block(C34, K, l3, l4);
      // P[MI][cd][ab] += sum over MK of C34[cd, MK] Q[MK + mK MI][ab].
      for (int32_t MI = 0; MI < mI; ++MI)
        la_multiply_blocked(C34, Q + int64_t{MI} * mK * n12, P + MI * n1234, n34, mK, n12, -1, -1, -1, 1.0, 1.0);
      any_k = true;
    }
    if (!any_k) continue;
    ang_coupling_block(C56, I, l5, l6);
    la_multiply_blocked(C56, P, block, n56, mI, static_cast<int32_t>(n1234), -1, -1, -1, 1.0, 1.0);
  }
  mem_release(C12);
  return k;
}

}  // namespace kelvane
