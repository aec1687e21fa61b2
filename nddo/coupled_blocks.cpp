// Mixed coupled angular blocks: one index on one centre against three on
// another, one centre in an axial multipole field, and three shell pairs
// joined by a full three-way coupling.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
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

namespace {

// Scratch of the one-and-three block: the coupling patterns C(I; lc, ld) and
// C(J; lb, I), the axial matrix and the partial sums, sized for the largest
// I and J.
struct L1L3Scratch {
  double *CI, *CJ, *A, *W;
  L1L3Scratch(int32_t la, int32_t lb, int32_t lc, int32_t ld) {
    const int64_t na = shells(la), nb = shells(lb), ncd = int64_t{shells(lc)} * shells(ld);
    const int64_t nI = shells(lc + ld), nJ = shells(lb + lc + ld);
    CI = mem_take<double>(ncd * nI + nb * nI * nJ + na * nJ + na * nb * nI);
    CJ = CI + ncd * nI;
    A = CJ + nb * nI * nJ;
    W = A + na * nJ;
  }
  ~L1L3Scratch() { mem_release(CI); }
};

}  // namespace

int32_t nddo_two_centre_l1l3_block(double* block, const double* values, int32_t la, int32_t lb, int32_t lc,
                                   int32_t ld) {
  const int32_t na = shells(la), nab = na * shells(lb), ncd = shells(lc) * shells(ld);
  vec_fill(block, 0.0, int64_t{nab} * ncd);
  L1L3Scratch s(la, lb, lc, ld);
  int32_t k = 0;
  for (int32_t I = std::abs(lc - ld); I <= lc + ld; I += 2) {
    const int32_t nI = shells(I), nq = shells(lb) * nI;
    // W (rows (b, MI), columns a) = sum over J of C(J; lb, I) A_J.
    vec_fill(s.W, 0.0, int64_t{nq} * na);
    for (int32_t J = std::abs(lb - I); J <= lb + I; J += 2) {
      const int32_t nJ = shells(J);
      k += nddo_axial_coupling_matrix(s.A, values + k, la, J);
      ang_coupling_block(s.CJ, J, lb, I);
      la_multiply_blocked(s.CJ, s.A, s.W, nq, nJ, na, -1, -1, -1, 1.0, 1.0);
    }
    // block (rows (c, d), columns (a, b)) += C(I; lc, ld) W, W read as nI x nab.
    ang_coupling_block(s.CI, I, lc, ld);
    la_multiply_blocked(s.CI, s.W, block, ncd, nI, nab, -1, -1, -1, 1.0, 1.0);
  }
  return k;
}

int32_t nddo_two_centre_l1l3_block_values(double* values, const double* block, int32_t la, int32_t lb, int32_t lc,
                                          int32_t ld) {
  const int32_t na = shells(la), nab = na * shells(lb), ncd = shells(lc) * shells(ld);
  L1L3Scratch s(la, lb, lc, ld);
  int32_t k = 0;
  for (int32_t I = std::abs(lc - ld); I <= lc + ld; I += 2) {
    const int32_t nI = shells(I), nq = shells(lb) * nI;
    ang_coupling_block(s.CI, I, lc, ld);
    const double NI = vec_dot(s.CI, s.CI, int64_t{ncd} * nI);
    // Q (rows MI, columns (a, b)) = (2I+1)/|C_I|^2 C_I^T block.
    la_multiply_blocked(s.CI, block, s.W, nI, ncd, nab, 1, -1, -1, nI / NI, 0.0);
    for (int32_t J = std::abs(lb - I); J <= lb + I; J += 2) {
      const int32_t nJ = shells(J);
      ang_coupling_block(s.CJ, J, lb, I);
      const double NJ = vec_dot(s.CJ, s.CJ, int64_t{nq} * nJ);
      // R (rows MJ, columns a) = (2J+1)/|C_J|^2 C_J^T Q, Q read as rows (b, MI).
      la_multiply_blocked(s.CJ, s.W, s.A, nJ, nq, na, 1, -1, -1, nJ / NJ, 0.0);
      k += nddo_axial_coupling_values(values + k, s.A, la, J);
    }
  }
  return k;
}

void nddo_check_two_centre_l1l3_block(const double* block, int32_t la, int32_t lb, int32_t lc, int32_t ld) {
  const int64_t size = int64_t{shells(la)} * shells(lb) * shells(lc) * shells(ld);
  // At most min(la, J) + 1 <= la + 1 values per (I, J) pair.
  const int64_t bound = int64_t{la + 1} * (lc + ld + 1) * (lb + lc + ld + 1);
  double* values = mem_take<double>(bound + 2 * size);
  double* back = values + bound;
  double* diff = back + size;
  const int32_t nu = nddo_two_centre_l1l3_block_values(values, block, la, lb, lc, ld);
  nddo_two_centre_l1l3_block(back, values, la, lb, lc, ld);
  double rmax = 0.0;
  for (int64_t i = 0; i < size; ++i) {
    diff[i] = back[i] - block[i];
    rmax = std::fmax(rmax, std::fabs(diff[i]));
  }
  std::printf("L=%d,%d,%d,%d nu=%d rmax=%17.15lf\n", la, lb, lc, ld, nu, rmax);
  std::fflush(stdout);
  mem_release(values);
}

void nddo_print_gram_transform(const double* P, const double* Q, const double* R, int32_t n, int32_t p, int32_t q) {
  const int64_t packed = int64_t{n} * (n + 1) / 2;
  double* S = mem_take<double>(packed + int64_t{p} * n + int64_t{n} * n);
  double* PR = S + packed;
  double* A = PR + int64_t{p} * n;
  std::printf("Sii:\n");
  la_multiply_blocked(Q, Q, S, n, p, n, 1, -1, 0, 1.0, 0.0);
  vec_print_matrix(S, n, 0, 0);
  std::printf("Sjj:\n");
  la_multiply_blocked(R, R, S, n, q, n, 1, -1, 0, 1.0, 0.0);
  vec_print_matrix(S, n, 0, 0);
  // A = Q^T (P^T R): PR (p x n) = P^T R, then A (n x n) = Q^T PR.
  la_multiply_blocked(P, R, PR, p, q, n, 1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(Q, PR, A, n, p, n, 1, -1, -1, 1.0, 0.0);
  std::printf("A:\n");
  vec_print_matrix(A, n, -n, 0);
  mem_release(S);
}

}  // namespace kelvane
