// Written by generated/tools/gen_kernels.py from generated/tools/ip_ccsd.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_ip_s2_x2t2(double* s2, const double* X2, const double* y2, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t y2_s1 = static_cast<int64_t>(Nv);
  const int64_t y2_s2 = y2_s1 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Zvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvoo_s2 = Zvoo_s1 * No;
  const int64_t Zoo_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Zvvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Zvoo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Zoo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zv_n = static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Zvvv_n + Zvoo_n + Zvv_n + Zoo_n + Zv_n), 1));
  double* const __restrict Zvvv = scratch + 0;
  double* const __restrict Zvoo = scratch + Zvvv_n;
  double* const __restrict Zvv = scratch + Zvvv_n + Zvoo_n;
  double* const __restrict Zoo = scratch + Zvvv_n + Zvoo_n + Zvv_n;
  double* const __restrict Zv = scratch + Zvvv_n + Zvoo_n + Zvv_n + Zoo_n;
  for (int64_t n = 0; n < Zvvv_n; ++n) {
    Zvvv[n] = 0.0;
  }
  la_multiply_blocked(y2, Rvvoo, Zvvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zvoo_n; ++n) {
    Zvoo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zvoo + Zvoo_s1 * k + Zvoo_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l;
            const double w = y2[c + y2_s1 * i + y2_s2 * l];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zv_n; ++n) {
    Zv[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    {
      double* __restrict r = Zv + 0;
      const double* __restrict p0 = Zvoo + Zvoo_s1 * k + Zvoo_s2 * k;
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t n = 0; n < Zvv_n; ++n) {
    Zvv[n] = 0.0;
  }
  la_multiply_blocked(X2, Rvvoo, Zvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zoo_n; ++n) {
    Zoo[n] = 0.0;
  }
  la_multiply_blocked(X2, Rvvoo, Zoo, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvvv, X2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 0.25 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double w = 0.5 * Zv[b] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j;
            const double w = Zvoo[b + Zvoo_s1 * k + Zvoo_s2 * i] * s;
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
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * k;
            const double w = Zvoo[b + Zvoo_s1 * k + Zvoo_s2 * j] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Zvv, y2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2, Zoo, s2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = y2 + y2_s1 * k + y2_s2 * j;
          const double w = 0.5 * Zoo[i + Zoo_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = y2 + y2_s1 * i + y2_s2 * j;
          const double w = 0.25 * Zoo[k + Zoo_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s2_x2t2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* y2aa, const double* y2bb, const double* y2ab, const double* y2ba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
  const int64_t X2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t X2aa_s2 = X2aa_s1 * Nva;
  const int64_t X2aa_s3 = X2aa_s2 * Noa;
  const int64_t X2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t X2bb_s2 = X2bb_s1 * Nvb;
  const int64_t X2bb_s3 = X2bb_s2 * Nob;
  const int64_t X2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t X2ab_s2 = X2ab_s1 * Nvb;
  const int64_t X2ab_s3 = X2ab_s2 * Noa;
  const int64_t y2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t y2aa_s2 = y2aa_s1 * Noa;
  const int64_t y2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t y2bb_s2 = y2bb_s1 * Nob;
  const int64_t y2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t y2ab_s2 = y2ab_s1 * Noa;
  const int64_t y2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t y2ba_s2 = y2ba_s1 * Nob;
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  const int64_t Zvvv_aba_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvvv_aba_s2 = Zvvv_aba_s1 * Nvb;
  const int64_t Zvvv_bab_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvvv_bab_s2 = Zvvv_bab_s1 * Nva;
  const int64_t Zvoo_aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvoo_aaa_s2 = Zvoo_aaa_s1 * Noa;
  const int64_t Zvoo_bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvoo_bbb_s2 = Zvoo_bbb_s1 * Nob;
  const int64_t Zvoo_baa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvoo_baa_s2 = Zvoo_baa_s1 * Noa;
  const int64_t Zvoo_abb_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvoo_abb_s2 = Zvoo_abb_s1 * Nob;
  const int64_t Zvoo_bba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvoo_bba_s2 = Zvoo_bba_s1 * Nob;
  const int64_t Zvoo_aab_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvoo_aab_s2 = Zvoo_aab_s1 * Noa;
  const int64_t Zvv_bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zoo_aa_s1 = static_cast<int64_t>(Noa);
  const int64_t Zoo_bb_s1 = static_cast<int64_t>(Nob);
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), y2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), y2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), y2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), y2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Zvvv_aaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Zvvv_bbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Zvvv_aba_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva);
  const int64_t Zvvv_bab_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb);
  const int64_t Zvoo_aaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zvoo_bbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Zvoo_baa_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zvoo_abb_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Zvoo_bba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Zvoo_aab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Zvv_aa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Zvv_bb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Zoo_aa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zoo_bb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Zv_a_n = static_cast<int64_t>(Nva);
  const int64_t Zv_b_n = static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n + Zvv_bb_n + Zoo_aa_n + Zoo_bb_n + Zv_a_n + Zv_b_n), 1));
  double* const __restrict Zvvv_aaa = scratch + 0;
  double* const __restrict Zvvv_bbb = scratch + Zvvv_aaa_n;
  double* const __restrict Zvvv_aba = scratch + Zvvv_aaa_n + Zvvv_bbb_n;
  double* const __restrict Zvvv_bab = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n;
  double* const __restrict Zvoo_aaa = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n;
  double* const __restrict Zvoo_bbb = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n;
  double* const __restrict Zvoo_baa = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n;
  double* const __restrict Zvoo_abb = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n;
  double* const __restrict Zvoo_bba = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n;
  double* const __restrict Zvoo_aab = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n;
  double* const __restrict Zvv_aa = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n;
  double* const __restrict Zvv_bb = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n;
  double* const __restrict Zoo_aa = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n + Zvv_bb_n;
  double* const __restrict Zoo_bb = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n + Zvv_bb_n + Zoo_aa_n;
  double* const __restrict Zv_a = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n + Zvv_bb_n + Zoo_aa_n + Zoo_bb_n;
  double* const __restrict Zv_b = scratch + Zvvv_aaa_n + Zvvv_bbb_n + Zvvv_aba_n + Zvvv_bab_n + Zvoo_aaa_n + Zvoo_bbb_n + Zvoo_baa_n + Zvoo_abb_n + Zvoo_bba_n + Zvoo_aab_n + Zvv_aa_n + Zvv_bb_n + Zoo_aa_n + Zoo_bb_n + Zv_a_n;
  for (int64_t n = 0; n < Zvvv_aaa_n; ++n) {
    Zvvv_aaa[n] = 0.0;
  }
  la_multiply_blocked(y2aa, Rvvooaa, Zvvv_aaa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zvvv_bbb_n; ++n) {
    Zvvv_bbb[n] = 0.0;
  }
  la_multiply_blocked(y2bb, Rvvoobb, Zvvv_bbb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zvvv_aba_n; ++n) {
    Zvvv_aba[n] = 0.0;
  }
  for (int64_t c = 0; c < Nva; ++c) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Zvvv_aba + Zvvv_aba_s1 * B + Zvvv_aba_s2 * c;
            const double* __restrict p0 = y2ab + y2ab_s1 * k + y2ab_s2 * L;
            const double w = 2.0 * Rvvooab[c + Rvvooab_s1 * B + Rvvooab_s2 * k + Rvvooab_s3 * L];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvvv_bab_n; ++n) {
    Zvvv_bab[n] = 0.0;
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Zvvv_bab + Zvvv_bab_s1 * c + Zvvv_bab_s2 * B;
            const double* __restrict p0 = y2ba + y2ba_s1 * L + y2ba_s2 * k;
            const double w = 2.0 * Rvvooab[c + Rvvooab_s1 * B + Rvvooab_s2 * k + Rvvooab_s3 * L];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_aaa_n; ++n) {
    Zvoo_aaa[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = Zvoo_aaa + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * i;
            const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * c + Rvvooaa_s2 * k + Rvvooaa_s3 * l;
            const double w = y2aa[c + y2aa_s1 * i + y2aa_s2 * l];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = Zvoo_aaa + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * i;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * k + Rvvooab_s3 * L;
            const double w = y2ba[C + y2ba_s1 * L + y2ba_s2 * i];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_bbb_n; ++n) {
    Zvoo_bbb[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvvooab + Rvvooab_s1 * B + Rvvooab_s2 * l + Rvvooab_s3 * K, y2ab + y2ab_s1 * l + y2ab_s2 * I, static_cast<int64_t>(Nva));
          }
          Zvoo_bbb[B + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * I] += acc;
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = Zvoo_bbb + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * I;
            const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * C + Rvvoobb_s2 * K + Rvvoobb_s3 * L;
            const double w = y2bb[C + y2bb_s1 * I + y2bb_s2 * L];
            for (int64_t B = 0; B < Nvb; ++B) {
              r[B] += w * p0[B];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_baa_n; ++n) {
    Zvoo_baa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t B = 0; B < Nvb; ++B) {
          double acc = 0.0;
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvvooab + Rvvooab_s1 * B + Rvvooab_s2 * k + Rvvooab_s3 * L, y2ab + y2ab_s1 * i + y2ab_s2 * L, static_cast<int64_t>(Nva));
          }
          Zvoo_baa[B + Zvoo_baa_s1 * k + Zvoo_baa_s2 * i] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_abb_n; ++n) {
    Zvoo_abb[n] = 0.0;
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = Zvoo_abb + Zvoo_abb_s1 * K + Zvoo_abb_s2 * I;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * l + Rvvooab_s3 * K;
            const double w = y2ba[C + y2ba_s1 * I + y2ba_s2 * l];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_bba_n; ++n) {
    Zvoo_bba[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t B = 0; B < Nvb; ++B) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc += gk_dot(Rvvooab + Rvvooab_s1 * B + Rvvooab_s2 * l + Rvvooab_s3 * J, y2aa + y2aa_s1 * i + y2aa_s2 * l, static_cast<int64_t>(Nva));
          }
          Zvoo_bba[B + Zvoo_bba_s1 * J + Zvoo_bba_s2 * i] += acc;
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = Zvoo_bba + Zvoo_bba_s1 * J + Zvoo_bba_s2 * i;
            const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * C + Rvvoobb_s2 * J + Rvvoobb_s3 * L;
            const double w = y2ba[C + y2ba_s1 * L + y2ba_s2 * i];
            for (int64_t B = 0; B < Nvb; ++B) {
              r[B] -= w * p0[B];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvoo_aab_n; ++n) {
    Zvoo_aab[n] = 0.0;
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = Zvoo_aab + Zvoo_aab_s1 * j + Zvoo_aab_s2 * I;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * j + Rvvooab_s3 * L;
            const double w = y2bb[C + y2bb_s1 * I + y2bb_s2 * L];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = Zvoo_aab + Zvoo_aab_s1 * j + Zvoo_aab_s2 * I;
            const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * c + Rvvooaa_s2 * j + Rvvooaa_s3 * l;
            const double w = y2ab[c + y2ab_s1 * l + y2ab_s2 * I];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zv_a_n; ++n) {
    Zv_a[n] = 0.0;
  }
  for (int64_t k = 0; k < Noa; ++k) {
    {
      double* __restrict r = Zv_a + 0;
      const double* __restrict p0 = Zvoo_aaa + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * k;
      for (int64_t b = 0; b < Nva; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t K = 0; K < Nob; ++K) {
    {
      double* __restrict r = Zv_a + 0;
      const double* __restrict p0 = Zvoo_abb + Zvoo_abb_s1 * K + Zvoo_abb_s2 * K;
      for (int64_t b = 0; b < Nva; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t n = 0; n < Zv_b_n; ++n) {
    Zv_b[n] = 0.0;
  }
  for (int64_t K = 0; K < Nob; ++K) {
    {
      double* __restrict r = Zv_b + 0;
      const double* __restrict p0 = Zvoo_bbb + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * K;
      for (int64_t B = 0; B < Nvb; ++B) {
        r[B] += p0[B];
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    {
      double* __restrict r = Zv_b + 0;
      const double* __restrict p0 = Zvoo_baa + Zvoo_baa_s1 * k + Zvoo_baa_s2 * k;
      for (int64_t B = 0; B < Nvb; ++B) {
        r[B] += p0[B];
      }
    }
  }
  for (int64_t n = 0; n < Zvv_aa_n; ++n) {
    Zvv_aa[n] = 0.0;
  }
  la_multiply_blocked(X2aa, Rvvooaa, Zvv_aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 1.0, 1.0);
  la_multiply_blocked(X2ab, Rvvooab, Zvv_aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < Zvv_bb_n; ++n) {
    Zvv_bb[n] = 0.0;
  }
  la_multiply_blocked(X2bb, Rvvoobb, Zvv_bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 1.0, 1.0);
  {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t L = 0; L < Nob; ++L) {
            acc += 2.0 * gk_dot(Rvvooab + Rvvooab_s1 * B + Rvvooab_s2 * k + Rvvooab_s3 * L, X2ab + X2ab_s1 * A + X2ab_s2 * k + X2ab_s3 * L, static_cast<int64_t>(Nva));
          }
        }
        Zvv_bb[A + Zvv_bb_s1 * B] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Zoo_aa_n; ++n) {
    Zoo_aa[n] = 0.0;
  }
  la_multiply_blocked(X2aa, Rvvooaa, Zoo_aa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t L = 0; L < Nob; ++L) {
          acc += 2.0 * gk_dot(Rvvooab + Rvvooab_s2 * k + Rvvooab_s3 * L, X2ab + X2ab_s2 * i + X2ab_s3 * L, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        Zoo_aa[i + Zoo_aa_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Zoo_bb_n; ++n) {
    Zoo_bb[n] = 0.0;
  }
  la_multiply_blocked(X2bb, Rvvoobb, Zoo_bb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(X2ab, Rvvooab, Zoo_bb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 2.0, 1.0);
  la_multiply_blocked(Zvvv_aaa, X2aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, 1, 1, 0.25 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double w = 0.5 * Zv_a[b] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t b = 0; b < Nva; ++b) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * j;
            const double w = Zvoo_aaa[b + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * i] * s;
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
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t b = 0; b < Nva; ++b) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * k;
            const double w = Zvoo_aaa[b + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * j] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * K;
            const double w = Zvoo_bba[B + Zvoo_bba_s1 * K + Zvoo_bba_s2 * j] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * j + X2ab_s3 * K;
            const double w = Zvoo_bba[B + Zvoo_bba_s1 * K + Zvoo_bba_s2 * i] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Zvv_aa, y2aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2aa, Zoo_aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = y2aa + y2aa_s1 * k + y2aa_s2 * j;
          const double w = 0.5 * Zoo_aa[i + Zoo_aa_s1 * k] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = y2aa + y2aa_s1 * i + y2aa_s2 * j;
          const double w = 0.25 * Zoo_aa[k + Zoo_aa_s1 * k] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = y2aa + y2aa_s1 * i + y2aa_s2 * j;
          const double w = 0.25 * Zoo_bb[K + Zoo_bb_s1 * K] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(Zvvv_bbb, X2bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, 1, 1, 0.25 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * J;
          const double w = 0.5 * Zv_b[B] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * J;
            const double w = Zvoo_bbb[B + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * I] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * K;
            const double w = Zvoo_bbb[B + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * J] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t k = 0; k < Noa; ++k) {
            acc -= s * gk_dot(Zvoo_aab + Zvoo_aab_s1 * k + Zvoo_aab_s2 * J, X2ab + X2ab_s1 * A + X2ab_s2 * k + X2ab_s3 * I, static_cast<int64_t>(Nva));
          }
          for (int64_t k = 0; k < Noa; ++k) {
            acc += s * gk_dot(Zvoo_aab + Zvoo_aab_s1 * k + Zvoo_aab_s2 * I, X2ab + X2ab_s1 * A + X2ab_s2 * k + X2ab_s3 * J, static_cast<int64_t>(Nva));
          }
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Zvv_bb, y2bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2bb, Zoo_bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = y2bb + y2bb_s1 * K + y2bb_s2 * J;
          const double w = 0.5 * Zoo_bb[I + Zoo_bb_s1 * K] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = y2bb + y2bb_s1 * I + y2bb_s2 * J;
          const double w = 0.25 * Zoo_aa[k + Zoo_aa_s1 * k] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = y2bb + y2bb_s1 * I + y2bb_s2 * J;
          const double w = 0.25 * Zoo_bb[K + Zoo_bb_s1 * K] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = Zvvv_aba + Zvvv_aba_s1 * B + Zvvv_aba_s2 * c;
            const double w = 0.5 * X2ab[c + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J] * s;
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
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J;
          const double w = 0.5 * Zv_b[B] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t b = 0; b < Nva; ++b) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * k;
            const double w = Zvoo_aab[b + Zvoo_aab_s1 * k + Zvoo_aab_s2 * J] * s;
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
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * J;
            const double w = Zvoo_baa[B + Zvoo_baa_s1 * k + Zvoo_baa_s2 * i] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * K;
            const double w = Zvoo_bbb[B + Zvoo_bbb_s1 * K + Zvoo_bbb_s2 * J] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Zvv_aa, y2ab, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2ab, Zoo_bb, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = y2ab + y2ab_s1 * k + y2ab_s2 * J;
          const double w = 0.5 * Zoo_aa[i + Zoo_aa_s1 * k] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = y2ab + y2ab_s1 * i + y2ab_s2 * J;
          const double w = 0.25 * Zoo_aa[k + Zoo_aa_s1 * k] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = y2ab + y2ab_s1 * i + y2ab_s2 * J;
          const double w = 0.25 * Zoo_bb[K + Zoo_bb_s1 * K] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = Zvvv_bab + Zvvv_bab_s1 * c + Zvvv_bab_s2 * B;
            const double w = 0.5 * X2ab[c + X2ab_s1 * B + X2ab_s2 * j + X2ab_s3 * I] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          acc += 0.5 * s * gk_dot(Zv_a + 0, X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * I, static_cast<int64_t>(Nva));
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t B = 0; B < Nvb; ++B) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * K;
            const double w = Zvoo_bba[B + Zvoo_bba_s1 * K + Zvoo_bba_s2 * j] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t K = 0; K < Nob; ++K) {
            acc -= s * gk_dot(Zvoo_abb + Zvoo_abb_s1 * K + Zvoo_abb_s2 * I, X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * K, static_cast<int64_t>(Nva));
          }
          for (int64_t k = 0; k < Noa; ++k) {
            acc -= s * gk_dot(Zvoo_aaa + Zvoo_aaa_s1 * k + Zvoo_aaa_s2 * j, X2ab + X2ab_s1 * A + X2ab_s2 * k + X2ab_s3 * I, static_cast<int64_t>(Nva));
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Zvv_bb, y2ba, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2ba, Zoo_aa, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = y2ba + y2ba_s1 * K + y2ba_s2 * j;
          const double w = 0.5 * Zoo_bb[I + Zoo_bb_s1 * K] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = y2ba + y2ba_s1 * I + y2ba_s2 * j;
          const double w = 0.25 * Zoo_aa[k + Zoo_aa_s1 * k] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = y2ba + y2ba_s1 * I + y2ba_s2 * j;
          const double w = 0.25 * Zoo_bb[K + Zoo_bb_s1 * K] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_ip_s1_x2t1(double* s1, const double* T1, const double* x2, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Mvo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), x2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Mvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Mv_n = static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Mvo_n + Mv_n), 1));
  double* const __restrict Mvo = scratch + 0;
  double* const __restrict Mv = scratch + Mvo_n;
  for (int64_t n = 0; n < Mv_n; ++n) {
    Mv[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Mv + 0;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l;
          const double w = x2[b + x2_s1 * k + x2_s2 * l];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mvo_n; ++n) {
    Mvo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Mvo + Mvo_s1 * i;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * k;
          const double w = T1[d + T1_s1 * k];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc += 0.5 * s * gk_dot(Mv + 0, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
      s1[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc += s * gk_dot(Mvo + 0, x2 + x2_s2 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
      s1[i] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s1_x2t1(double* s1a, double* s1b, const double* T1a, const double* T1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t x2aa_s2 = x2aa_s1 * Noa;
  const int64_t x2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2bb_s2 = x2bb_s1 * Nob;
  const int64_t x2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t x2ab_s2 = x2ab_s1 * Noa;
  const int64_t x2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2ba_s2 = x2ba_s1 * Nob;
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  const int64_t Mvo_aa_s1 = static_cast<int64_t>(Nva);
  const int64_t Mvo_bb_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Mvo_aa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Mvo_bb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Mv_a_n = static_cast<int64_t>(Nva);
  const int64_t Mv_b_n = static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Mvo_aa_n + Mvo_bb_n + Mv_a_n + Mv_b_n), 1));
  double* const __restrict Mvo_aa = scratch + 0;
  double* const __restrict Mvo_bb = scratch + Mvo_aa_n;
  double* const __restrict Mv_a = scratch + Mvo_aa_n + Mvo_bb_n;
  double* const __restrict Mv_b = scratch + Mvo_aa_n + Mvo_bb_n + Mv_a_n;
  for (int64_t n = 0; n < Mv_a_n; ++n) {
    Mv_a[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Mv_a + 0;
          const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * b + Rvvooaa_s2 * k + Rvvooaa_s3 * l;
          const double w = x2aa[b + x2aa_s1 * k + x2aa_s2 * l];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Mv_a + 0;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * B + Rvvooab_s2 * k + Rvvooab_s3 * L;
          const double w = 2.0 * x2ba[B + x2ba_s1 * L + x2ba_s2 * k];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mv_b_n; ++n) {
    Mv_b[n] = 0.0;
  }
  {
    for (int64_t C = 0; C < Nvb; ++C) {
      double acc = 0.0;
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          acc -= 2.0 * gk_dot(Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * k + Rvvooab_s3 * L, x2ab + x2ab_s1 * k + x2ab_s2 * L, static_cast<int64_t>(Nva));
        }
      }
      Mv_b[C] += acc;
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Mv_b + 0;
          const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * B + Rvvoobb_s2 * K + Rvvoobb_s3 * L;
          const double w = x2bb[B + x2bb_s1 * K + x2bb_s2 * L];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mvo_aa_n; ++n) {
    Mvo_aa[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t d = 0; d < Nva; ++d) {
        {
          double* __restrict r = Mvo_aa + Mvo_aa_s1 * i;
          const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * d + Rvvooaa_s2 * i + Rvvooaa_s3 * k;
          const double w = T1a[d + T1a_s1 * k];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Mvo_aa + Mvo_aa_s1 * i;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * D + Rvvooab_s2 * i + Rvvooab_s3 * K;
          const double w = T1b[D + T1b_s1 * K];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mvo_bb_n; ++n) {
    Mvo_bb[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * k + Rvvooab_s3 * I, T1a + T1a_s1 * k, static_cast<int64_t>(Nva));
        }
        Mvo_bb[C + Mvo_bb_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Mvo_bb + Mvo_bb_s1 * I;
          const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * D + Rvvoobb_s2 * I + Rvvoobb_s3 * K;
          const double w = T1b[D + T1b_s1 * K];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      acc += 0.5 * s * gk_dot(Mv_a + 0, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
      s1a[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      acc += s * gk_dot(Mvo_aa + 0, x2aa + x2aa_s2 * i, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
      acc += s * gk_dot(Mvo_bb + 0, x2ba + x2ba_s2 * i, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
      s1a[i] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      acc += 0.5 * s * gk_dot(Mv_b + 0, T1b + T1b_s1 * I, static_cast<int64_t>(Nvb));
      s1b[I] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      acc += s * gk_dot(Mvo_bb + 0, x2bb + x2bb_s2 * I, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
      acc += s * gk_dot(Mvo_aa + 0, x2ab + x2ab_s2 * I, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
      s1b[I] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_ip_s1_x2t1(double* s1, const double* T1, const double* x2, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Mvo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), x2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Mvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Mv_n = static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Mvo_n + Mv_n), 1));
  double* const __restrict Mvo = scratch + 0;
  double* const __restrict Mv = scratch + Mvo_n;
  for (int64_t n = 0; n < Mv_n; ++n) {
    Mv[n] = 0.0;
  }
  {
    for (int64_t c = 0; c < Nv; ++c) {
      double acc = 0.0;
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t l = 0; l < No; ++l) {
          acc += gk_dot(Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l, x2 + x2_s1 * l + x2_s2 * k, static_cast<int64_t>(Nv));
        }
      }
      Mv[c] += acc;
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Mv + 0;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l;
          const double w = 2.0 * x2[b + x2_s1 * l + x2_s2 * k];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mvo_n; ++n) {
    Mvo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k, T1 + T1_s1 * k, static_cast<int64_t>(Nv));
        }
        Mvo[c + Mvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Mvo + Mvo_s1 * i;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * k;
          const double w = 2.0 * T1[d + T1_s1 * k];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc += s * gk_dot(Mv + 0, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
      s1[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc += 2.0 * s * gk_dot(x2 + x2_s2 * i, Mvo + 0, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
      for (int64_t j = 0; j < No; ++j) {
        acc -= s * gk_dot(x2 + x2_s1 * i + x2_s2 * j, Mvo + Mvo_s1 * j, static_cast<int64_t>(Nv));
      }
      s1[i] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_ip_s1_x1t2(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  const int64_t Z_s2 = Z_s1 * Nv;
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Z_n), 1));
  double* const __restrict Z = scratch + 0;
  for (int64_t n = 0; n < Z_n; ++n) {
    Z[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Z + Z_s1 * b + Z_s2 * j;
          const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
          const double w = x1[m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict r = s1 + 0;
            const double* __restrict p0 = x1 + 0;
            const double w = 0.25 * X2[a + X2_s1 * b + X2_s2 * k + X2_s3 * l] * Y2[a + Y2_s1 * b + Y2_s2 * k + Y2_s3 * l] * s;
            for (int64_t i = 0; i < No; ++i) {
              r[i] += w * p0[i];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < No; ++j) {
        acc += 0.5 * s * gk_dot(X2 + X2_s2 * i + X2_s3 * j, Z + Z_s2 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
      }
      s1[i] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_ip_s1_x1t2_oo(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t W_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n), 1));
  double* const __restrict W = scratch + 0;
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(X2 + X2_s2 * j + X2_s3 * k, Y2 + Y2_s2 * i + Y2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        W[j + W_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = s1 + 0;
      const double* __restrict p0 = x1 + 0;
      const double w = 0.25 * W[i + W_s1 * i] * s;
      for (int64_t j = 0; j < No; ++j) {
        r[j] += w * p0[j];
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    {
      double* __restrict r = s1 + 0;
      const double* __restrict p0 = W + W_s1 * k;
      const double w = 0.5 * x1[k] * s;
      for (int64_t j = 0; j < No; ++j) {
        r[j] -= w * p0[j];
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s1_x1t2(double* s1a, double* s1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Y2aa, const double* Y2bb, const double* Y2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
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
  const int64_t Zaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Zaa_s2 = Zaa_s1 * Nva;
  const int64_t Zbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zbb_s2 = Zbb_s1 * Nvb;
  const int64_t Zab_s1 = static_cast<int64_t>(Nva);
  const int64_t Zab_s2 = Zab_s1 * Nvb;
  const int64_t Zba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zba_s2 = Zba_s1 * Nva;
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1a, static_cast<int64_t>(Noa), Y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Y2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Y2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s1b, static_cast<int64_t>(Nob), Y2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Zaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Zbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Zab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Zba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Zaa_n + Zbb_n + Zab_n + Zba_n), 1));
  double* const __restrict Zaa = scratch + 0;
  double* const __restrict Zbb = scratch + Zaa_n;
  double* const __restrict Zab = scratch + Zaa_n + Zbb_n;
  double* const __restrict Zba = scratch + Zaa_n + Zbb_n + Zab_n;
  for (int64_t n = 0; n < Zaa_n; ++n) {
    Zaa[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Zaa + Zaa_s1 * b + Zaa_s2 * j;
          const double* __restrict p0 = Y2aa + Y2aa_s1 * b + Y2aa_s2 * j + Y2aa_s3 * m;
          const double w = x1a[m];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zbb_n; ++n) {
    Zbb[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Zbb + Zbb_s1 * B + Zbb_s2 * J;
          const double* __restrict p0 = Y2bb + Y2bb_s1 * B + Y2bb_s2 * J + Y2bb_s3 * M;
          const double w = x1b[M];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zab_n; ++n) {
    Zab[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Zab + Zab_s1 * B + Zab_s2 * J;
          const double* __restrict p0 = Y2ab + Y2ab_s1 * B + Y2ab_s2 * m + Y2ab_s3 * J;
          const double w = x1a[m];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zba_n; ++n) {
    Zba[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t B = 0; B < Nvb; ++B) {
          double acc = 0.0;
          acc -= gk_dot_strided(Y2ab + a + Y2ab_s1 * B + Y2ab_s2 * j, Y2ab_s3, x1b + 0, 1, Nob);
          Zba[B + Zba_s1 * a + Zba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t a = 0; a < Nva; ++a) {
          {
            double* __restrict r = s1a + 0;
            const double* __restrict p0 = x1a + 0;
            const double w = 0.25 * X2aa[a + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * l] * Y2aa[a + Y2aa_s1 * b + Y2aa_s2 * k + Y2aa_s3 * l] * s;
            for (int64_t i = 0; i < Noa; ++i) {
              r[i] += w * p0[i];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t A = 0; A < Nvb; ++A) {
          {
            double* __restrict r = s1a + 0;
            const double* __restrict p0 = x1a + 0;
            const double w = 0.25 * X2bb[A + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * L] * Y2bb[A + Y2bb_s1 * B + Y2bb_s2 * K + Y2bb_s3 * L] * s;
            for (int64_t i = 0; i < Noa; ++i) {
              r[i] += w * p0[i];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t a = 0; a < Nva; ++a) {
          {
            double* __restrict r = s1a + 0;
            const double* __restrict p0 = x1a + 0;
            const double w = X2ab[a + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * L] * Y2ab[a + Y2ab_s1 * B + Y2ab_s2 * k + Y2ab_s3 * L] * s;
            for (int64_t i = 0; i < Noa; ++i) {
              r[i] += w * p0[i];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < Noa; ++j) {
        acc += 0.5 * s * gk_dot(X2aa + X2aa_s2 * i + X2aa_s3 * j, Zaa + Zaa_s2 * j, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
      }
      s1a[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      for (int64_t J = 0; J < Nob; ++J) {
        acc += s * gk_dot(X2ab + X2ab_s2 * i + X2ab_s3 * J, Zab + Zab_s2 * J, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
      }
      s1a[i] += acc;
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t a = 0; a < Nva; ++a) {
          {
            double* __restrict r = s1b + 0;
            const double* __restrict p0 = x1b + 0;
            const double w = 0.25 * X2aa[a + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * l] * Y2aa[a + Y2aa_s1 * b + Y2aa_s2 * k + Y2aa_s3 * l] * s;
            for (int64_t I = 0; I < Nob; ++I) {
              r[I] += w * p0[I];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t A = 0; A < Nvb; ++A) {
          {
            double* __restrict r = s1b + 0;
            const double* __restrict p0 = x1b + 0;
            const double w = 0.25 * X2bb[A + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * L] * Y2bb[A + Y2bb_s1 * B + Y2bb_s2 * K + Y2bb_s3 * L] * s;
            for (int64_t I = 0; I < Nob; ++I) {
              r[I] += w * p0[I];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t a = 0; a < Nva; ++a) {
          {
            double* __restrict r = s1b + 0;
            const double* __restrict p0 = x1b + 0;
            const double w = X2ab[a + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * L] * Y2ab[a + Y2ab_s1 * B + Y2ab_s2 * k + Y2ab_s3 * L] * s;
            for (int64_t I = 0; I < Nob; ++I) {
              r[I] += w * p0[I];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      for (int64_t J = 0; J < Nob; ++J) {
        acc += 0.5 * s * gk_dot(X2bb + X2bb_s2 * I + X2bb_s3 * J, Zbb + Zbb_s2 * J, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
      }
      s1b[I] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t j = 0; j < Noa; ++j) {
          acc += s * gk_dot_strided(X2ab + X2ab_s1 * B + X2ab_s2 * j + X2ab_s3 * I, 1, Zba + B + Zba_s2 * j, Zba_s1, Nva);
        }
      }
      s1b[I] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_ip_s1_x1t2(double* s1, const double* X2, const double* x1, const double* Y2, double s, int32_t No, int32_t Nv) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Zr_s1 = static_cast<int64_t>(Nv);
  const int64_t Zr_s2 = Zr_s1 * Nv;
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s1, static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Zr_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Zr_n), 1));
  double* const __restrict Zr = scratch + 0;
  for (int64_t n = 0; n < Zr_n; ++n) {
    Zr[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          acc -= 2.0 * gk_dot_strided(Y2 + b + Y2_s1 * a + Y2_s2 * j, Y2_s3, x1 + 0, 1, No);
          Zr[a + Zr_s1 * b + Zr_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Zr + Zr_s1 * b + Zr_s2 * j;
          const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
          const double w = x1[m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict r = s1 + 0;
            const double* __restrict p0 = x1 + 0;
            const double w = 2.0 * X2[a + X2_s1 * b + X2_s2 * k + X2_s3 * l] * Y2[a + Y2_s1 * b + Y2_s2 * k + Y2_s3 * l] * s;
            for (int64_t i = 0; i < No; ++i) {
              r[i] += w * p0[i];
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s1 + 0;
            const double* __restrict p0 = x1 + 0;
            const double w = X2[a + X2_s1 * b + X2_s2 * k + X2_s3 * l] * Y2[b + Y2_s1 * a + Y2_s2 * k + Y2_s3 * l] * s;
            for (int64_t i = 0; i < No; ++i) {
              r[i] -= w * p0[i];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < No; ++j) {
        acc += s * gk_dot(X2 + X2_s2 * i + X2_s3 * j, Zr + Zr_s2 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
      }
      s1[i] += acc;
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_ip_s2_x1t2(double* s2, const double* X2, const double* x1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t P_s1 = static_cast<int64_t>(Nv);
  const int64_t P_s2 = P_s1 * Nv;
  const int64_t Q_s1 = static_cast<int64_t>(Nv);
  const int64_t Q_s2 = Q_s1 * No;
  const int64_t Rx_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t P_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Q_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Rx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t f_n = static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (P_n + Q_n + Rx_n + f_n), 1));
  double* const __restrict P = scratch + 0;
  double* const __restrict Q = scratch + P_n;
  double* const __restrict Rx = scratch + P_n + Q_n;
  double* const __restrict f = scratch + P_n + Q_n + Rx_n;
  for (int64_t n = 0; n < f_n; ++n) {
    f[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    {
      double* __restrict r = f + 0;
      const double* __restrict p0 = Fvo + Fvo_s1 * m;
      const double w = x1[m];
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += w * p0[b];
      }
    }
  }
  for (int64_t n = 0; n < P_n; ++n) {
    P[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = P + P_s1 * d + P_s2 * a;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * a + Rvvvo_s3 * m;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_n; ++n) {
    Q[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Q + Q_s1 * i + Q_s2 * l;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * m;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Rx_n; ++n) {
    Rx[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rx + Rx_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * k;
          const double w = 2.0 * Fvo[b + Fvo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(X2 + X2_s2 * i + X2_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        Rx[a + Rx_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * k, Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        Rx[a + Rx_s1 * i] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = Rx + Rx_s1 * i;
        const double w = 0.5 * x1[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = Rx + Rx_s1 * j;
        const double w = 0.5 * x1[i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double w = 0.5 * f[b] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(P, X2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * l;
            const double w = Q[c + Q_s1 * i + Q_s2 * l] * s;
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
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * l;
            const double w = Q[c + Q_s1 * j + Q_s2 * l] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s2_x1t2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
  const int64_t X2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t X2aa_s2 = X2aa_s1 * Nva;
  const int64_t X2aa_s3 = X2aa_s2 * Noa;
  const int64_t X2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t X2bb_s2 = X2bb_s1 * Nvb;
  const int64_t X2bb_s3 = X2bb_s2 * Nob;
  const int64_t X2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t X2ab_s2 = X2ab_s1 * Nvb;
  const int64_t X2ab_s3 = X2ab_s2 * Noa;
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooaa_s2 = Rvoooaa_s1 * Noa;
  const int64_t Rvoooaa_s3 = Rvoooaa_s2 * Noa;
  const int64_t Rvooobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooobb_s2 = Rvooobb_s1 * Nob;
  const int64_t Rvooobb_s3 = Rvooobb_s2 * Nob;
  const int64_t Rvoooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooab_s2 = Rvoooab_s1 * Nob;
  const int64_t Rvoooab_s3 = Rvoooab_s2 * Noa;
  const int64_t Rvoooba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooba_s2 = Rvoooba_s1 * Noa;
  const int64_t Rvoooba_s3 = Rvoooba_s2 * Nob;
  const int64_t Rvvvoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoaa_s2 = Rvvvoaa_s1 * Nva;
  const int64_t Rvvvoaa_s3 = Rvvvoaa_s2 * Nva;
  const int64_t Rvvvobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvobb_s2 = Rvvvobb_s1 * Nvb;
  const int64_t Rvvvobb_s3 = Rvvvobb_s2 * Nvb;
  const int64_t Rvvvoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoab_s2 = Rvvvoab_s1 * Nvb;
  const int64_t Rvvvoab_s3 = Rvvvoab_s2 * Nva;
  const int64_t Rvvvoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvoba_s2 = Rvvvoba_s1 * Nva;
  const int64_t Rvvvoba_s3 = Rvvvoba_s2 * Nvb;
  const int64_t ra_s1 = static_cast<int64_t>(Nva);
  const int64_t rb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Qaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Qaa_s2 = Qaa_s1 * Noa;
  const int64_t Qbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Qbb_s2 = Qbb_s1 * Nob;
  const int64_t Qab_s1 = static_cast<int64_t>(Nva);
  const int64_t Qab_s2 = Qab_s1 * Nob;
  const int64_t Qba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Qba_s2 = Qba_s1 * Noa;
  const int64_t Oab_s1 = static_cast<int64_t>(Nva);
  const int64_t Oab_s2 = Oab_s1 * Nob;
  const int64_t Oba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Oba_s2 = Oba_s1 * Noa;
  const int64_t Paa_s1 = static_cast<int64_t>(Nva);
  const int64_t Paa_s2 = Paa_s1 * Nva;
  const int64_t Pbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pbb_s2 = Pbb_s1 * Nvb;
  const int64_t Pab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pab_s2 = Pab_s1 * Nvb;
  const int64_t Pba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pba_s2 = Pba_s1 * Nva;
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  const int64_t fa_n = static_cast<int64_t>(Nva);
  const int64_t fb_n = static_cast<int64_t>(Nvb);
  const int64_t ra_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t rb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Qaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Qbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Qab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Qba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Oab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Oba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Paa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Pbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Pab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva);
  const int64_t Pba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n + Oba_n + Paa_n + Pbb_n + Pab_n + Pba_n), 1));
  double* const __restrict fa = scratch + 0;
  double* const __restrict fb = scratch + fa_n;
  double* const __restrict ra = scratch + fa_n + fb_n;
  double* const __restrict rb = scratch + fa_n + fb_n + ra_n;
  double* const __restrict Qaa = scratch + fa_n + fb_n + ra_n + rb_n;
  double* const __restrict Qbb = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n;
  double* const __restrict Qab = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n;
  double* const __restrict Qba = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n;
  double* const __restrict Oab = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n;
  double* const __restrict Oba = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n;
  double* const __restrict Paa = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n + Oba_n;
  double* const __restrict Pbb = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n + Oba_n + Paa_n;
  double* const __restrict Pab = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n + Oba_n + Paa_n + Pbb_n;
  double* const __restrict Pba = scratch + fa_n + fb_n + ra_n + rb_n + Qaa_n + Qbb_n + Qab_n + Qba_n + Oab_n + Oba_n + Paa_n + Pbb_n + Pab_n;
  for (int64_t n = 0; n < fa_n; ++n) {
    fa[n] = 0.0;
  }
  for (int64_t m = 0; m < Noa; ++m) {
    {
      double* __restrict r = fa + 0;
      const double* __restrict p0 = Fvoa + Fvoa_s1 * m;
      const double w = x1a[m];
      for (int64_t b = 0; b < Nva; ++b) {
        r[b] += w * p0[b];
      }
    }
  }
  for (int64_t n = 0; n < fb_n; ++n) {
    fb[n] = 0.0;
  }
  for (int64_t M = 0; M < Nob; ++M) {
    {
      double* __restrict r = fb + 0;
      const double* __restrict p0 = Fvob + Fvob_s1 * M;
      const double w = x1b[M];
      for (int64_t B = 0; B < Nvb; ++B) {
        r[B] += w * p0[B];
      }
    }
  }
  for (int64_t n = 0; n < ra_n; ++n) {
    ra[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = ra + ra_s1 * i;
          const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * k;
          const double w = 2.0 * Fvoa[b + Fvoa_s1 * k];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = ra + ra_s1 * i;
          const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * K;
          const double w = 2.0 * Fvob[B + Fvob_s1 * K];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(X2aa + X2aa_s2 * i + X2aa_s3 * k, Rvvvoaa + Rvvvoaa_s2 * a + Rvvvoaa_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += 2.0 * gk_dot(X2ab + X2ab_s2 * i + X2ab_s3 * K, Rvvvoab + Rvvvoab_s2 * a + Rvvvoab_s3 * K, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        ra[a + ra_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            acc -= gk_dot(X2aa + X2aa_s1 * a + X2aa_s2 * l + X2aa_s3 * k, Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * l + Rvoooaa_s3 * k, static_cast<int64_t>(Nva));
          }
        }
        ra[a + ra_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = ra + ra_s1 * i;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * k + X2ab_s3 * L;
            const double w = 2.0 * Rvoooba[C + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * k];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < rb_n; ++n) {
    rb[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += 2.0 * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * k + X2ab_s3 * I, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
        }
        rb[A + rb_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = rb + rb_s1 * I;
          const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * K;
          const double w = 2.0 * Fvob[B + Fvob_s1 * K];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t K = 0; K < Nob; ++K) {
          acc += gk_dot(X2bb + X2bb_s2 * I + X2bb_s3 * K, Rvvvobb + Rvvvobb_s2 * A + Rvvvobb_s3 * K, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
        }
        for (int64_t D = 0; D < Nvb; ++D) {
          for (int64_t k = 0; k < Noa; ++k) {
            acc += 2.0 * gk_dot_strided(X2ab + X2ab_s1 * D + X2ab_s2 * k + X2ab_s3 * I, 1, Rvvvoba + D + Rvvvoba_s2 * A + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
          }
        }
        rb[A + rb_s1 * I] += acc;
      }
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t K = 0; K < Nob; ++K) {
            acc -= gk_dot(X2bb + X2bb_s1 * A + X2bb_s2 * L + X2bb_s3 * K, Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * L + Rvooobb_s3 * K, static_cast<int64_t>(Nvb));
          }
        }
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t K = 0; K < Nob; ++K) {
            acc -= 2.0 * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * K, Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * l + Rvoooab_s3 * K, static_cast<int64_t>(Nva));
          }
        }
        rb[A + rb_s1 * I] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Qaa_n; ++n) {
    Qaa[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Qaa + Qaa_s1 * i + Qaa_s2 * l;
          const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * l + Rvoooaa_s3 * m;
          const double w = x1a[m];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qbb_n; ++n) {
    Qbb[n] = 0.0;
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Qbb + Qbb_s1 * I + Qbb_s2 * L;
          const double* __restrict p0 = Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * L + Rvooobb_s3 * M;
          const double w = x1b[M];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qab_n; ++n) {
    Qab[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Qab + Qab_s1 * I + Qab_s2 * l;
          const double* __restrict p0 = Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * l + Rvoooab_s3 * M;
          const double w = x1b[M];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qba_n; ++n) {
    Qba[n] = 0.0;
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Qba + Qba_s1 * i + Qba_s2 * L;
          const double* __restrict p0 = Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * m;
          const double w = x1a[m];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Oab_n; ++n) {
    Oab[n] = 0.0;
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Oab + Oab_s1 * I + Oab_s2 * L;
          const double* __restrict p0 = Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * m + Rvoooab_s3 * L;
          const double w = x1a[m];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Oba_n; ++n) {
    Oba[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Oba + Oba_s1 * i + Oba_s2 * l;
          const double* __restrict p0 = Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * M + Rvoooba_s3 * l;
          const double w = x1b[M];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] -= w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Paa_n; ++n) {
    Paa[n] = 0.0;
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t d = 0; d < Nva; ++d) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Paa + Paa_s1 * d + Paa_s2 * a;
          const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * d + Rvvvoaa_s2 * a + Rvvvoaa_s3 * m;
          const double w = x1a[m];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Pbb_n; ++n) {
    Pbb[n] = 0.0;
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t D = 0; D < Nvb; ++D) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Pbb + Pbb_s1 * D + Pbb_s2 * A;
          const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * D + Rvvvobb_s2 * A + Rvvvobb_s3 * M;
          const double w = x1b[M];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Pab_n; ++n) {
    Pab[n] = 0.0;
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t D = 0; D < Nvb; ++D) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = Pab + Pab_s1 * D + Pab_s2 * a;
          const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * D + Rvvvoab_s2 * a + Rvvvoab_s3 * M;
          const double w = x1b[M];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Pba_n; ++n) {
    Pba[n] = 0.0;
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = Pba + Pba_s1 * c + Pba_s2 * A;
          const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * m;
          const double w = x1a[m];
          for (int64_t D = 0; D < Nvb; ++D) {
            r[D] += w * p0[D];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = ra + ra_s1 * i;
        const double w = 0.5 * x1a[j] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = ra + ra_s1 * j;
        const double w = 0.5 * x1a[i] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double w = 0.5 * fa[b] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(Paa, X2aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * c + X2aa_s2 * j + X2aa_s3 * l;
            const double w = Qaa[c + Qaa_s1 * i + Qaa_s2 * l] * s;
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
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * c + X2aa_s2 * i + X2aa_s3 * l;
            const double w = Qaa[c + Qaa_s1 * j + Qaa_s2 * l] * s;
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * j + X2ab_s3 * L;
            const double w = Qba[C + Qba_s1 * i + Qba_s2 * L] * s;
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * i + X2ab_s3 * L;
            const double w = Qba[C + Qba_s1 * j + Qba_s2 * L] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = rb + rb_s1 * I;
        const double w = 0.5 * x1b[J] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = rb + rb_s1 * J;
        const double w = 0.5 * x1b[I] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * J;
          const double w = 0.5 * fb[B] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(Pbb, X2bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, -0.5 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * C + X2bb_s2 * J + X2bb_s3 * L;
            const double w = Qbb[C + Qbb_s1 * I + Qbb_s2 * L] * s;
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * C + X2bb_s2 * I + X2bb_s3 * L;
            const double w = Qbb[C + Qbb_s1 * J + Qbb_s2 * L] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc += s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * J, Qab + Qab_s1 * I + Qab_s2 * l, static_cast<int64_t>(Nva));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * I, Qab + Qab_s1 * J + Qab_s2 * l, static_cast<int64_t>(Nva));
          }
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
        const double* __restrict p0 = ra + ra_s1 * i;
        const double w = 0.5 * x1b[J] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J;
          const double w = 0.5 * fb[B] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(Pab, X2ab, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2aa + X2aa_s1 * c + X2aa_s2 * i + X2aa_s3 * l;
            const double w = Qab[c + Qab_s1 * J + Qab_s2 * l] * s;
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
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * l + X2ab_s3 * J;
            const double w = Oba[C + Oba_s1 * i + Oba_s2 * l] * s;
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * i + X2ab_s3 * L;
            const double w = Qbb[C + Qbb_s1 * J + Qbb_s2 * L] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          acc -= 0.5 * s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * I, fa + 0, static_cast<int64_t>(Nva));
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
        const double* __restrict p0 = rb + rb_s1 * I;
        const double w = 0.5 * x1a[j] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t D = 0; D < Nvb; ++D) {
            acc -= s * gk_dot_strided(X2ab + X2ab_s1 * D + X2ab_s2 * j + X2ab_s3 * I, 1, Pba + D + Pba_s2 * A, Pba_s1, Nva);
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * L, Oab + Oab_s1 * I + Oab_s2 * L, static_cast<int64_t>(Nva));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * I, Qaa + Qaa_s1 * j + Qaa_s2 * l, static_cast<int64_t>(Nva));
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = X2bb + X2bb_s1 * C + X2bb_s2 * I + X2bb_s3 * L;
            const double w = Qba[C + Qba_s1 * j + Qba_s2 * L] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
