#include "integrals/one_electron/three_centre_overlap.h"

#include <cmath>
#include <cstdio>

#include "integrals/angular/cart_sph.h"
#include "integrals/one_electron/function_integrals.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/overlap_1d.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr double kPi32 = 5.568327996831708;  // pi^(3/2)
inline int32_t cartesian_count(int32_t l) { return (l + 1) * (l + 2) / 2; }

}  // namespace

void oei_three_centre_overlap_block(double* block, const double* X, const double* Y, const double* Z,
                                    const int32_t* const* lists, int32_t la, int32_t lb, int32_t lk) {
  const int32_t na = cartesian_count(la), nb = cartesian_count(lb), nk = cartesian_count(lk);
  const int32_t sa = 2 * la + 1, sb = 2 * lb + 1, sk = 2 * lk + 1;
  double* cart = mem_take<double>(static_cast<int64_t>(na) * nb * sk + sa * sb + sk + nk);
  double* pair = cart + static_cast<int64_t>(na) * nb * sk;
  double* sph = pair + sa * sb;
  double* values = sph + sk;
  const int32_t* ta = lists[la];
  const int32_t* tb = lists[lb];
  const int32_t* tk = lists[lk];
  for (int32_t ib = 0; ib < nb; ++ib)
    for (int32_t ia = 0; ia < na; ++ia) {
      for (int32_t k = 0; k < nk; ++k)
        values[k] = X[ta[3 * ia] + 23 * (tb[3 * ib] + tk[3 * k])] *
                    Y[ta[3 * ia + 1] + 23 * (tb[3 * ib + 1] + tk[3 * k + 1])] *
                    Z[ta[3 * ia + 2] + 23 * (tb[3 * ib + 2] + tk[3 * k + 2])];
      ang_cart_sph_block(values, sph, lk, kSphForward);
      for (int32_t mk = 0; mk < sk; ++mk) cart[(static_cast<int64_t>(mk) * nb + ib) * na + ia] = sph[mk];
    }
  for (int32_t mk = 0; mk < sk; ++mk) {
    ang_cart_sph_pair(cart + static_cast<int64_t>(mk) * na * nb, pair, la, lb, kSphForward);
    for (int32_t mb = 0; mb < sb; ++mb)
      for (int32_t ma = 0; ma < sa; ++ma) block[(mb * sa + ma) * sk + mk] = pair[mb * sa + ma];
  }
  mem_release(cart);
}

void oei_kernel_three_centre_overlap(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, const AtomBasis* fit, double* out,
                                     int32_t orientation, double threshold) {
  const int32_t nA = basis_a->nfunc, nB = basis_b->nfunc, nK = fit->nfunc;
  vec_fill(out, 0.0, static_cast<int64_t>(nA) * nB * nK);
  const double R[3] = {centre_a[0] - centre_b[0], centre_a[1] - centre_b[1], centre_a[2] - centre_b[2]};
  const double R2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
  const double cutoff = threshold > 0 ? -std::log(threshold) : 50.0;
  double* block = mem_take<double>(6859 + 3 * kOverlap1DBlock);
  double* T[3] = {block + 6859, block + 6859 + kOverlap1DBlock, block + 6859 + 2 * kOverlap1DBlock};
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  const bool plus = orientation == 1;
  for (int32_t pb = 0; pb < basis_b->nprim; ++pb) {
    const double beta = basis_b->exponents[pb];
    const double* cb_row = basis_b->coef1 + static_cast<int64_t>(pb) * basis_b->nshell;
    for (int32_t pa = 0; pa < basis_a->nprim; ++pa) {
      const double alpha = basis_a->exponents[pa];
      const double* ca_row = basis_a->coef1 + static_cast<int64_t>(pa) * basis_a->nshell;
      for (int32_t pk = 0; pk < fit->nprim; ++pk) {
        const double gamma = beta + fit->exponents[pk], q = alpha + gamma;
        const double muR2 = R2 * alpha * gamma / q;
        if (muR2 > cutoff) continue;
        const double* ck_row = fit->coef1 + static_cast<int64_t>(pk) * fit->nshell;
        T[0][0] = 1.0;
        T[1][0] = 1.0;
        T[2][0] = kPi32 * std::exp(-muR2) / (q * std::sqrt(q));
        for (int32_t axis = 0; axis < 3; ++axis)
          prim_overlap_1d_table(T[axis], alpha, gamma, R[axis], basis_a->prim_lmax[pa],
                                basis_b->prim_lmax[pb] + fit->prim_lmax[pk], 0);
        for (int32_t lb = basis_b->prim_lmin[pb]; lb <= basis_b->prim_lmax[pb]; ++lb)
          for (int32_t la = basis_a->prim_lmin[pa]; la <= basis_a->prim_lmax[pa]; ++la)
            for (int32_t lk = fit->prim_lmin[pk]; lk <= fit->prim_lmax[pk]; ++lk) {
              bool assembled = false;
              for (int32_t sb = basis_b->first_shell_of_l[lb]; sb < basis_b->first_shell_of_l[lb + 1]; ++sb) {
                if (cb_row[sb] == 0.0) continue;
                for (int32_t sa = basis_a->first_shell_of_l[la]; sa < basis_a->first_shell_of_l[la + 1]; ++sa) {
                  if (ca_row[sa] == 0.0) continue;
                  for (int32_t sk = fit->first_shell_of_l[lk]; sk < fit->first_shell_of_l[lk + 1]; ++sk) {
                    if (ck_row[sk] == 0.0) continue;
                    if (!assembled) oei_three_centre_overlap_block(block, T[0], T[1], T[2], lists, la, lb, lk);
                    assembled = true;
                    const double w = cb_row[sb] * ca_row[sa] * ck_row[sk];
                    const int32_t fb = basis_b->shell_offset[sb], fa = basis_a->shell_offset[sa];
                    const int32_t fk = fit->shell_offset[sk];
                    if (plus)
                      vec_block_axpy_strided(out, block, w, nK, nA, fk, fa, fb, 2 * lk + 1, 2 * la + 1, 2 * lb + 1, 1);
                    else
                      vec_block_axpy_strided(out, block, w, nK, nB, fk, fb, fa, 2 * lk + 1, 2 * lb + 1, 2 * la + 1, 0);
                  }
                }
              }
            }
      }
    }
  }
  mem_release(block);
}

namespace {

// Steps shared by both self-tests: invert the packed metric M (H x H) through
// its eigenvalues, C = T M^-1 (np x H) into coefficients, Q -= C N, print.
void fit_and_report(double* Q, const double* T, double* M, const double* N, double* coefficients, int32_t np,
                    int32_t H, int32_t rows, int32_t layout) {
  double* U = mem_take<double>(static_cast<int64_t>(H) * H + H + static_cast<int64_t>(H) * (H + 1) / 2);
  double* d = U + static_cast<int64_t>(H) * H;
  double* Minv = d + H;
  la_jacobi_eigen(M, U, d, H, 0);
  vec_scale_rows_power(U, d, H, H, 1);
  la_multiply_blocked(U, U, Minv, H, H, H, 1, -1, 0, 1.0, 0.0);
  la_multiply_blocked(Minv, T, coefficients, H, H, np, 0, 1, 1, 1.0, 0.0);
  vec_matrix_vector(coefficients, N, Q, np, H, -1, -1.0, 1.0);
  std::printf("Q:\n");
  vec_print_matrix(Q, rows, layout, 0);
  mem_release(U);
}

}  // namespace

void oei_test_fit_charges_atom(const double* centre, const AtomBasis* basis, const AtomBasis* fit,
                               double* coefficients, double threshold) {
  const int32_t n = basis->nfunc, H = fit->nfunc, np = n * n;
  double* Q = mem_take<double>(static_cast<int64_t>(np) + static_cast<int64_t>(np) * H + H * (H + 1) / 2 + H +
                               static_cast<int64_t>(H) * H);
  double* T = Q + np;
  double* M = T + static_cast<int64_t>(np) * H;
  double* N = M + H * (H + 1) / 2;
  double* square = N + H;
  oei_kernel_overlap(Q, basis, basis, centre, centre, threshold);
  oei_kernel_three_centre_overlap(centre, centre, basis, basis, fit, T, 1, threshold);
  oei_kernel_overlap(square, fit, fit, centre, centre, threshold);
  vec_block_copy(M, square, H, 1, 0, 0, 0, H, H, 0);
  oei_basis_function_integrals(fit, N);
  std::printf("Q:\n");
  vec_print_matrix(Q, n, n, 0);
  std::printf("P:\n");
  vec_print_matrix(T, H, np, 0);
  fit_and_report(Q, T, M, N, coefficients, np, H, n, n);
  mem_release(Q);
}

void oei_test_fit_charges_pair(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, const AtomBasis* fit_a, const AtomBasis* fit_b,
                               double* coefficients, double threshold) {
  const int32_t nA = basis_a->nfunc, nB = basis_b->nfunc, HA = fit_a->nfunc, HB = fit_b->nfunc;
  const int32_t H = HA + HB, np = nA * nB;
  const int32_t largest = HA > HB ? HA : HB;
  double* Q = mem_take<double>(static_cast<int64_t>(np) + static_cast<int64_t>(np) * H + H * (H + 1) / 2 + H +
                               static_cast<int64_t>(largest) * largest);
  double* T = Q + np;
  double* M = T + static_cast<int64_t>(np) * H;
  double* N = M + H * (H + 1) / 2;
  double* square = N + H;
  oei_kernel_overlap(Q, basis_a, basis_b, centre_a, centre_b, threshold);
  // T (np rows, row b nA + a): the fitting functions of A, then those of B
  oei_kernel_three_centre_overlap(centre_b, centre_a, basis_b, basis_a, fit_a, coefficients, -1, threshold);
  vec_block_copy(T, coefficients, H, 1, 1, 0, 0, HA, np, 0);
  oei_kernel_three_centre_overlap(centre_a, centre_b, basis_a, basis_b, fit_b, coefficients, 1, threshold);
  vec_block_copy(T, coefficients, H, 1, 1, HA, 0, HB, np, 0);
  oei_kernel_overlap(square, fit_a, fit_a, centre_a, centre_a, threshold);
  vec_block_copy(M, square, H, 1, 0, 0, 0, HA, HA, 0);
  oei_kernel_overlap(square, fit_a, fit_b, centre_a, centre_b, threshold);
  vec_block_copy(M, square, H, 1, 0, 0, HA, HA, HB, 0);
  oei_kernel_overlap(square, fit_b, fit_b, centre_b, centre_b, threshold);
  vec_block_copy(M, square, H, 1, 0, HA, HA, HB, HB, 0);
  oei_basis_function_integrals(fit_a, N);
  oei_basis_function_integrals(fit_b, N + HA);
  fit_and_report(Q, T, M, N, coefficients, np, H, nA, nB);
  mem_release(Q);
}

}  // namespace kelvane
