// Written by generated/tools/gen_kernels.py from generated/tools/cc_r2_x2y2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r2_x2y2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t Q_s1 = static_cast<int64_t>(Nv);
  const int64_t Q_s2 = Q_s1 * Nv;
  const int64_t Q_s3 = Q_s2 * No;
  const int64_t Ioo_s1 = static_cast<int64_t>(No);
  const int64_t Ivv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ioo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ivv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + Q_n + Ioo_n + Ivv_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict Q = scratch + W_n;
  double* const __restrict Ioo = scratch + W_n + Q_n;
  double* const __restrict Ivv = scratch + W_n + Q_n + Ioo_n;
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  la_multiply_blocked(Z2, X2, W, static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 0.5, 1.0);
  for (int64_t n = 0; n < Q_n; ++n) {
    Q[n] = 0.0;
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          la_multiply_blocked(Z2 + Z2_s2 * k + Z2_s3 * l, X2 + X2_s2 * j + X2_s3 * l, Q + Q_s2 * k + Q_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Ioo_n; ++n) {
    Ioo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += Q[c + Q_s1 * c + Q_s2 * k + Q_s3 * i];
        }
        Ioo[k + Ioo_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivv_n; ++n) {
    Ivv[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Ivv + Ivv_s1 * b;
        const double* __restrict p0 = Q + Q_s1 * b + Q_s2 * k + Q_s3 * k;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  la_multiply_blocked(Ivv, Y2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2, Ioo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2, W, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 0.5 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j;
            const double w = 0.5 * Ioo[k + Ioo_s1 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * i + Y2_s3 * j;
            const double w = Ivv[e + Ivv_s1 * b] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * m + Y2_s3 * j;
            const double w = Ioo[m + Ioo_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          la_multiply_blocked(Q + Q_s2 * m + Q_s3 * i, Y2 + Y2_s2 * m + Y2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * m + Y2_s3 * j, Q + Q_s2 * m + Q_s3 * i, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q + Q_s2 * m + Q_s3 * j, Y2 + Y2_s2 * i + Y2_s3 * m, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * i + Y2_s3 * m, Q + Q_s2 * m + Q_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_cc_r2_x2y2(double* R2aa, double* R2bb, double* R2ab, const double* X2aa, const double* X2bb, const double* X2ab, const double* Y2aa, const double* Y2bb, const double* Y2ab, const double* Z2aa, const double* Z2bb, const double* Z2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t X2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t X2aa_s2 = X2aa_s1 * Nva;
  const int64_t X2aa_s3 = X2aa_s2 * Noa;
  const int64_t X2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t X2bb_s2 = X2bb_s1 * Nvb;
  const int64_t X2bb_s3 = X2bb_s2 * Nob;
  const int64_t X2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t X2ab_s2 = X2ab_s1 * Nvb;
  const int64_t X2ab_s3 = X2ab_s2 * Noa;
  const int64_t Y2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t Y2aa_s2 = Y2aa_s1 * Nva;
  const int64_t Y2aa_s3 = Y2aa_s2 * Noa;
  const int64_t Y2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Y2bb_s2 = Y2bb_s1 * Nvb;
  const int64_t Y2bb_s3 = Y2bb_s2 * Nob;
  const int64_t Y2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t Y2ab_s2 = Y2ab_s1 * Nvb;
  const int64_t Y2ab_s3 = Y2ab_s2 * Noa;
  const int64_t Z2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t Z2aa_s2 = Z2aa_s1 * Nva;
  const int64_t Z2aa_s3 = Z2aa_s2 * Noa;
  const int64_t Z2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Z2bb_s2 = Z2bb_s1 * Nvb;
  const int64_t Z2bb_s3 = Z2bb_s2 * Nob;
  const int64_t Z2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t Z2ab_s2 = Z2ab_s1 * Nvb;
  const int64_t Z2ab_s3 = Z2ab_s2 * Noa;
  const int64_t Q_aaaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Q_aaaa_s2 = Q_aaaa_s1 * Nva;
  const int64_t Q_aaaa_s3 = Q_aaaa_s2 * Noa;
  const int64_t Q_bbbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Q_bbbb_s2 = Q_bbbb_s1 * Nvb;
  const int64_t Q_bbbb_s3 = Q_bbbb_s2 * Nob;
  const int64_t Q_aabb_s1 = static_cast<int64_t>(Nva);
  const int64_t Q_aabb_s2 = Q_aabb_s1 * Nvb;
  const int64_t Q_aabb_s3 = Q_aabb_s2 * Noa;
  const int64_t Q_bbaa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Q_bbaa_s2 = Q_bbaa_s1 * Nva;
  const int64_t Q_bbaa_s3 = Q_bbaa_s2 * Nob;
  const int64_t Q_abab_s1 = static_cast<int64_t>(Nva);
  const int64_t Q_abab_s2 = Q_abab_s1 * Nva;
  const int64_t Q_abab_s3 = Q_abab_s2 * Nob;
  const int64_t Q_baba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Q_baba_s2 = Q_baba_s1 * Nvb;
  const int64_t Q_baba_s3 = Q_baba_s2 * Noa;
  const int64_t Iooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Ioob_s1 = static_cast<int64_t>(Nob);
  const int64_t Ivva_s1 = static_cast<int64_t>(Nva);
  const int64_t Ivvb_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Z2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Z2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Z2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Z2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Z2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Z2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Z2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Z2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Z2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Waa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Wbb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Wab_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Q_aaaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Q_bbbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Q_aabb_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Q_bbaa_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Q_abab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Q_baba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Iooa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Ioob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Ivva_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Ivvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n + Q_baba_n + Iooa_n + Ioob_n + Ivva_n + Ivvb_n), 1));
  double* const __restrict Waa = scratch + 0;
  double* const __restrict Wbb = scratch + Waa_n;
  double* const __restrict Wab = scratch + Waa_n + Wbb_n;
  double* const __restrict Q_aaaa = scratch + Waa_n + Wbb_n + Wab_n;
  double* const __restrict Q_bbbb = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n;
  double* const __restrict Q_aabb = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n;
  double* const __restrict Q_bbaa = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n;
  double* const __restrict Q_abab = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n;
  double* const __restrict Q_baba = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n;
  double* const __restrict Iooa = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n + Q_baba_n;
  double* const __restrict Ioob = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n + Q_baba_n + Iooa_n;
  double* const __restrict Ivva = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n + Q_baba_n + Iooa_n + Ioob_n;
  double* const __restrict Ivvb = scratch + Waa_n + Wbb_n + Wab_n + Q_aaaa_n + Q_bbbb_n + Q_aabb_n + Q_bbaa_n + Q_abab_n + Q_baba_n + Iooa_n + Ioob_n + Ivva_n;
  for (int64_t n = 0; n < Waa_n; ++n) {
    Waa[n] = 0.0;
  }
  la_multiply_blocked(Z2aa, X2aa, Waa, static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, 0.5, 1.0);
  for (int64_t n = 0; n < Wbb_n; ++n) {
    Wbb[n] = 0.0;
  }
  la_multiply_blocked(Z2bb, X2bb, Wbb, static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, 0.5, 1.0);
  for (int64_t n = 0; n < Wab_n; ++n) {
    Wab[n] = 0.0;
  }
  la_multiply_blocked(Z2ab, X2ab, Wab, static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Q_aaaa_n; ++n) {
    Q_aaaa[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(Z2aa + Z2aa_s2 * k + Z2aa_s3 * l, X2aa + X2aa_s2 * j + X2aa_s3 * l, Q_aaaa + Q_aaaa_s2 * k + Q_aaaa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * k + Z2ab_s3 * L, X2ab + X2ab_s2 * j + X2ab_s3 * L, Q_aaaa + Q_aaaa_s2 * k + Q_aaaa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_bbbb_n; ++n) {
    Q_bbbb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(Z2bb + Z2bb_s2 * K + Z2bb_s3 * L, X2bb + X2bb_s2 * J + X2bb_s3 * L, Q_bbbb + Q_bbbb_s2 * K + Q_bbbb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * l + Z2ab_s3 * K, X2ab + X2ab_s2 * l + X2ab_s3 * J, Q_bbbb + Q_bbbb_s2 * K + Q_bbbb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_aabb_n; ++n) {
    Q_aabb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(Z2aa + Z2aa_s2 * k + Z2aa_s3 * l, X2ab + X2ab_s2 * l + X2ab_s3 * J, Q_aabb + Q_aabb_s2 * k + Q_aabb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 0.5, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * k + Z2ab_s3 * L, X2bb + X2bb_s2 * J + X2bb_s3 * L, Q_aabb + Q_aabb_s2 * k + Q_aabb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_bbaa_n; ++n) {
    Q_bbaa[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(Z2bb + Z2bb_s2 * K + Z2bb_s3 * L, X2ab + X2ab_s2 * j + X2ab_s3 * L, Q_bbaa + Q_bbaa_s2 * K + Q_bbaa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * l + Z2ab_s3 * K, X2aa + X2aa_s2 * j + X2aa_s3 * l, Q_bbaa + Q_bbaa_s2 * K + Q_bbaa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_abab_n; ++n) {
    Q_abab[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * l + Z2ab_s3 * K, X2ab + X2ab_s2 * l + X2ab_s3 * J, Q_abab + Q_abab_s2 * K + Q_abab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_baba_n; ++n) {
    Q_baba[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(Z2ab + Z2ab_s2 * k + Z2ab_s3 * L, X2ab + X2ab_s2 * j + X2ab_s3 * L, Q_baba + Q_baba_s2 * k + Q_baba_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Iooa_n; ++n) {
    Iooa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nva; ++c) {
          acc += Q_aaaa[c + Q_aaaa_s1 * c + Q_aaaa_s2 * k + Q_aaaa_s3 * i];
        }
        for (int64_t C = 0; C < Nvb; ++C) {
          acc += Q_baba[C + Q_baba_s1 * C + Q_baba_s2 * k + Q_baba_s3 * i];
        }
        Iooa[k + Iooa_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ioob_n; ++n) {
    Ioob[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t C = 0; C < Nvb; ++C) {
          acc += Q_bbbb[C + Q_bbbb_s1 * C + Q_bbbb_s2 * K + Q_bbbb_s3 * I];
        }
        for (int64_t c = 0; c < Nva; ++c) {
          acc += Q_abab[c + Q_abab_s1 * c + Q_abab_s2 * K + Q_abab_s3 * I];
        }
        Ioob[K + Ioob_s1 * I] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivva_n; ++n) {
    Ivva[n] = 0.0;
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Ivva + Ivva_s1 * b;
        const double* __restrict p0 = Q_aaaa + Q_aaaa_s1 * b + Q_aaaa_s2 * k + Q_aaaa_s3 * k;
        for (int64_t c = 0; c < Nva; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Ivva + Ivva_s1 * b;
        const double* __restrict p0 = Q_abab + Q_abab_s1 * b + Q_abab_s2 * K + Q_abab_s3 * K;
        for (int64_t c = 0; c < Nva; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  for (int64_t n = 0; n < Ivvb_n; ++n) {
    Ivvb[n] = 0.0;
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Ivvb + Ivvb_s1 * B;
        const double* __restrict p0 = Q_bbbb + Q_bbbb_s1 * B + Q_bbbb_s2 * K + Q_bbbb_s3 * K;
        for (int64_t C = 0; C < Nvb; ++C) {
          r[C] += p0[C];
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Ivvb + Ivvb_s1 * B;
        const double* __restrict p0 = Q_baba + Q_baba_s1 * B + Q_baba_s2 * k + Q_baba_s3 * k;
        for (int64_t C = 0; C < Nvb; ++C) {
          r[C] += p0[C];
        }
      }
    }
  }
  la_multiply_blocked(Ivva, Y2aa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2aa, Iooa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2aa, Waa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, 1, 1, 0.5 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Y2aa + Y2aa_s1 * b + Y2aa_s2 * i + Y2aa_s3 * j;
            const double w = 0.5 * Iooa[k + Iooa_s1 * k] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Y2aa + Y2aa_s1 * b + Y2aa_s2 * i + Y2aa_s3 * j;
            const double w = 0.5 * Ioob[K + Ioob_s1 * K] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t e = 0; e < Nva; ++e) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Y2aa + Y2aa_s1 * e + Y2aa_s2 * i + Y2aa_s3 * j;
            const double w = Ivva[e + Ivva_s1 * b] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Noa; ++m) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Y2aa + Y2aa_s1 * b + Y2aa_s2 * m + Y2aa_s3 * j;
            const double w = Iooa[m + Iooa_s1 * i] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t m = 0; m < Noa; ++m) {
          la_multiply_blocked(Q_aaaa + Q_aaaa_s2 * m + Q_aaaa_s3 * i, Y2aa + Y2aa_s2 * m + Y2aa_s3 * j, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2aa + Y2aa_s2 * m + Y2aa_s3 * j, Q_aaaa + Q_aaaa_s2 * m + Q_aaaa_s3 * i, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q_aaaa + Q_aaaa_s2 * m + Q_aaaa_s3 * j, Y2aa + Y2aa_s2 * i + Y2aa_s3 * m, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2aa + Y2aa_s2 * i + Y2aa_s3 * m, Q_aaaa + Q_aaaa_s2 * m + Q_aaaa_s3 * j, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t M = 0; M < Nob; ++M) {
          la_multiply_blocked(Q_bbaa + Q_bbaa_s2 * M + Q_bbaa_s3 * i, Y2ab + Y2ab_s2 * j + Y2ab_s3 * M, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2ab + Y2ab_s2 * j + Y2ab_s3 * M, Q_bbaa + Q_bbaa_s2 * M + Q_bbaa_s3 * i, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Q_bbaa + Q_bbaa_s2 * M + Q_bbaa_s3 * j, Y2ab + Y2ab_s2 * i + Y2ab_s3 * M, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Y2ab + Y2ab_s2 * i + Y2ab_s3 * M, Q_bbaa + Q_bbaa_s2 * M + Q_bbaa_s3 * j, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  la_multiply_blocked(Ivvb, Y2bb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2bb, Ioob, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2bb, Wbb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, 1, 1, 0.5 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = Y2bb + Y2bb_s1 * B + Y2bb_s2 * I + Y2bb_s3 * J;
            const double w = 0.5 * Iooa[k + Iooa_s1 * k] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = Y2bb + Y2bb_s1 * B + Y2bb_s2 * I + Y2bb_s3 * J;
            const double w = 0.5 * Ioob[K + Ioob_s1 * K] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t E = 0; E < Nvb; ++E) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = Y2bb + Y2bb_s1 * E + Y2bb_s2 * I + Y2bb_s3 * J;
            const double w = Ivvb[E + Ivvb_s1 * B] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t M = 0; M < Nob; ++M) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = Y2bb + Y2bb_s1 * B + Y2bb_s2 * M + Y2bb_s3 * J;
            const double w = Ioob[M + Ioob_s1 * I] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t M = 0; M < Nob; ++M) {
          la_multiply_blocked(Q_bbbb + Q_bbbb_s2 * M + Q_bbbb_s3 * I, Y2bb + Y2bb_s2 * M + Y2bb_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2bb + Y2bb_s2 * M + Y2bb_s3 * J, Q_bbbb + Q_bbbb_s2 * M + Q_bbbb_s3 * I, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q_bbbb + Q_bbbb_s2 * M + Q_bbbb_s3 * J, Y2bb + Y2bb_s2 * I + Y2bb_s3 * M, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2bb + Y2bb_s2 * I + Y2bb_s3 * M, Q_bbbb + Q_bbbb_s2 * M + Q_bbbb_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t m = 0; m < Noa; ++m) {
          la_multiply_blocked(Q_aabb + Q_aabb_s2 * m + Q_aabb_s3 * I, Y2ab + Y2ab_s2 * m + Y2ab_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2ab + Y2ab_s2 * m + Y2ab_s3 * J, Q_aabb + Q_aabb_s2 * m + Q_aabb_s3 * I, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Q_aabb + Q_aabb_s2 * m + Q_aabb_s3 * J, Y2ab + Y2ab_s2 * m + Y2ab_s3 * I, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Y2ab + Y2ab_s2 * m + Y2ab_s3 * I, Q_aabb + Q_aabb_s2 * m + Q_aabb_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  la_multiply_blocked(Ivva, Y2ab, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2ab, Ioob, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2ab, Wab, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, 1, 1, 1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Y2ab + Y2ab_s1 * B + Y2ab_s2 * i + Y2ab_s3 * J;
            const double w = 0.5 * Iooa[k + Iooa_s1 * k] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Y2ab + Y2ab_s1 * B + Y2ab_s2 * i + Y2ab_s3 * J;
            const double w = 0.5 * Ioob[K + Ioob_s1 * K] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t E = 0; E < Nvb; ++E) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Y2ab + Y2ab_s1 * E + Y2ab_s2 * i + Y2ab_s3 * J;
            const double w = Ivvb[E + Ivvb_s1 * B] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t m = 0; m < Noa; ++m) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Y2ab + Y2ab_s1 * B + Y2ab_s2 * m + Y2ab_s3 * J;
            const double w = Iooa[m + Iooa_s1 * i] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t m = 0; m < Noa; ++m) {
          la_multiply_blocked(Y2aa + Y2aa_s2 * i + Y2aa_s3 * m, Q_aabb + Q_aabb_s2 * m + Q_aabb_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q_aaaa + Q_aaaa_s2 * m + Q_aaaa_s3 * i, Y2ab + Y2ab_s2 * m + Y2ab_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2ab + Y2ab_s2 * m + Y2ab_s3 * J, Q_baba + Q_baba_s2 * m + Q_baba_s3 * i, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t M = 0; M < Nob; ++M) {
          la_multiply_blocked(Y2ab + Y2ab_s2 * i + Y2ab_s3 * M, Q_bbbb + Q_bbbb_s2 * M + Q_bbbb_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q_bbaa + Q_bbaa_s2 * M + Q_bbaa_s3 * i, Y2bb + Y2bb_s2 * M + Y2bb_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Q_abab + Q_abab_s2 * M + Q_abab_s3 * J, Y2ab + Y2ab_s2 * i + Y2ab_s3 * M, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_cc_r2_x2y2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t Qa_s1 = static_cast<int64_t>(Nv);
  const int64_t Qa_s2 = Qa_s1 * Nv;
  const int64_t Qa_s3 = Qa_s2 * No;
  const int64_t Qb_s1 = static_cast<int64_t>(Nv);
  const int64_t Qb_s2 = Qb_s1 * Nv;
  const int64_t Qb_s3 = Qb_s2 * No;
  const int64_t Ioo_s1 = static_cast<int64_t>(No);
  const int64_t Ivv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qb_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ioo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ivv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + Qa_n + Qb_n + Ioo_n + Ivv_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict Qa = scratch + W_n;
  double* const __restrict Qb = scratch + W_n + Qa_n;
  double* const __restrict Ioo = scratch + W_n + Qa_n + Qb_n;
  double* const __restrict Ivv = scratch + W_n + Qa_n + Qb_n + Ioo_n;
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  la_multiply_blocked(Z2, X2, W, static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Qa_n; ++n) {
    Qa[n] = 0.0;
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          la_multiply_blocked(Z2 + Z2_s2 * k + Z2_s3 * l, X2 + X2_s2 * l + X2_s3 * j, Qa + Qa_s2 * k + Qa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0, 1.0);
          la_multiply_blocked(Z2 + Z2_s2 * k + Z2_s3 * l, X2 + X2_s2 * l + X2_s3 * j, Qa + Qa_s2 * k + Qa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -0.5, 1.0);
          la_multiply_blocked(Z2 + Z2_s2 * k + Z2_s3 * l, X2 + X2_s2 * l + X2_s3 * j, Qa + Qa_s2 * k + Qa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, -0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Qb_n; ++n) {
    Qb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          la_multiply_blocked(Z2 + Z2_s2 * k + Z2_s3 * l, X2 + X2_s2 * j + X2_s3 * l, Qb + Qb_s2 * k + Qb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 0.5, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Ioo_n; ++n) {
    Ioo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += Qa[c + Qa_s1 * c + Qa_s2 * k + Qa_s3 * i];
        }
        for (int64_t c = 0; c < Nv; ++c) {
          acc += 2.0 * Qb[c + Qb_s1 * c + Qb_s2 * k + Qb_s3 * i];
        }
        Ioo[k + Ioo_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivv_n; ++n) {
    Ivv[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Ivv + Ivv_s1 * b;
        const double* __restrict p0 = Qa + Qa_s1 * b + Qa_s2 * k + Qa_s3 * k;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Ivv + Ivv_s1 * b;
        const double* __restrict p0 = Qb + Qb_s1 * b + Qb_s2 * k + Qb_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  la_multiply_blocked(Ivv, Y2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2, Ioo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Y2, W, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j;
            const double w = Ioo[k + Ioo_s1 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * i + Y2_s3 * j;
            const double w = Ivv[e + Ivv_s1 * b] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * m + Y2_s3 * j;
            const double w = Ioo[m + Ioo_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          la_multiply_blocked(Qa + Qa_s2 * m + Qa_s3 * i, Y2 + Y2_s2 * m + Y2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 2.0 * s, 1.0);
          la_multiply_blocked(Qa + Qa_s2 * m + Qa_s3 * i, Y2 + Y2_s2 * m + Y2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, -1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * i + Y2_s3 * m, Qa + Qa_s2 * m + Qa_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 2.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * i + Y2_s3 * m, Qa + Qa_s2 * m + Qa_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Qb + Qb_s2 * m + Qb_s3 * i, Y2 + Y2_s2 * m + Y2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * i + Y2_s3 * m, Qb + Qb_s2 * m + Qb_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Qb + Qb_s2 * m + Qb_s3 * j, Y2 + Y2_s2 * i + Y2_s3 * m, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Y2 + Y2_s2 * m + Y2_s3 * j, Qb + Qb_s2 * m + Qb_s3 * i, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
