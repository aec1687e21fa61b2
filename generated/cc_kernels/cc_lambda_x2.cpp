// Written by generated/tools/gen_kernels.py from generated/tools/cc_lambda_x2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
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
  const int64_t oooo_s1 = static_cast<int64_t>(No);
  const int64_t oooo_s2 = oooo_s1 * No;
  const int64_t oooo_s3 = oooo_s2 * No;
  const int64_t vooo_s1 = static_cast<int64_t>(Nv);
  const int64_t vooo_s2 = vooo_s1 * No;
  const int64_t vooo_s3 = vooo_s2 * No;
  const int64_t vovo_s1 = static_cast<int64_t>(Nv);
  const int64_t vovo_s2 = vovo_s1 * No;
  const int64_t vovo_s3 = vovo_s2 * Nv;
  const int64_t oo_s1 = static_cast<int64_t>(No);
  const int64_t vo_s1 = static_cast<int64_t>(Nv);
  const int64_t vv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t oooo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vooo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vovo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t oo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t vv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (oooo_n + vooo_n + vovo_n + oo_n + vo_n + vv_n), 1));
  double* const __restrict oooo = scratch + 0;
  double* const __restrict vooo = scratch + oooo_n;
  double* const __restrict vovo = scratch + oooo_n + vooo_n;
  double* const __restrict oo = scratch + oooo_n + vooo_n + vovo_n;
  double* const __restrict vo = scratch + oooo_n + vooo_n + vovo_n + oo_n;
  double* const __restrict vv = scratch + oooo_n + vooo_n + vovo_n + oo_n + vo_n;
  for (int64_t n = 0; n < oooo_n; ++n) {
    oooo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(X2 + X2_s2 * i + X2_s3 * j, T2 + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            oooo[i + oooo_s1 * j + oooo_s2 * k + oooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovo_n; ++n) {
    vovo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t b = 0; b < Nv; ++b) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot(X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j, T2 + T2_s1 * a + T2_s2 * k + T2_s3 * i, static_cast<int64_t>(Nv));
            }
            vovo[b + vovo_s1 * j + vovo_s2 * a + vovo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t j = 0; j < No; ++j) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += vovo[c + vovo_s1 * j + vovo_s2 * c + vovo_s3 * i];
        }
        oo[j + oo_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * a;
        const double* __restrict p0 = vovo + vovo_s1 * k + vovo_s2 * a + vovo_s3 * k;
        for (int64_t b = 0; b < Nv; ++b) {
          r[b] += p0[b];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = Fvo + Fvo_s1 * i;
        const double w = 0.25 * oo[n + oo_s1 * n] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = Fvo + Fvo_s1 * m;
        const double w = 0.5 * oo[i + oo_s1 * m] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = vv + vv_s1 * c;
        const double w = 0.5 * Fvo[c + Fvo_s1 * i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = vovo + vovo_s1 * i + vovo_s2 * c + vovo_s3 * m;
          const double w = Fvo[c + Fvo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * i;
          const double w = 0.5 * vv[d + vv_s1 * c] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * n;
          const double w = 0.5 * oo[m + oo_s1 * n] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * m;
            const double w = vovo[d + vovo_s1 * i + vovo_s2 * c + vovo_s3 * m] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = vovo + vovo_s1 * m + vovo_s2 * c + vovo_s3 * n;
            const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * n] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l;
            const double w = 0.25 * oooo[i + oooo_s1 * j + oooo_s2 * k + oooo_s3 * l] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vooo_n; ++n) {
    vooo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * k + T2_s3 * l, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            vooo[a + vooo_s1 * i + vooo_s2 * k + vooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * k;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * m;
          const double w = 0.5 * vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * m + X2_s3 * n;
            const double w = 0.25 * vooo[c + vooo_s1 * i + vooo_s2 * m + vooo_s3 * n] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += gk_dot(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        vo[b + vo_s1 * j] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * m;
          const double w = 0.5 * vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vooo_n; ++n) {
    vooo[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = T1[c + T1_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * k;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += gk_dot(Fvo + Fvo_s1 * i, T1 + T1_s1 * k, static_cast<int64_t>(Nv));
        oo[i + oo_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t c = 0; c < Nv; ++c) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * c;
        const double* __restrict p0 = Fvo + Fvo_s1 * k;
        const double w = T1[c + T1_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Fvo + Fvo_s1 * i;
          const double w = vo[b + vo_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Fvo + Fvo_s1 * j;
          const double w = vo[b + vo_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = vo + vo_s1 * j;
          const double w = Fvo[b + Fvo_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = vo + vo_s1 * i;
          const double w = Fvo[b + Fvo_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
            const double w = oo[k + oo_s1 * k] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * m;
            const double w = oo[j + oo_s1 * m] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * j;
            const double w = oo[i + oo_s1 * m] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * j;
            const double w = vv[b + vv_s1 * e] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = vv + vv_s1 * e;
            const double w = X2[e + X2_s1 * b + X2_s2 * i + X2_s3 * j] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += s * gk_dot_strided(vo + vo_s1 * j, 1, Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, Nv);
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = vo + vo_s1 * m;
            const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * i] * s;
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
            const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j;
            const double w = vo[b + vo_s1 * m] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * j;
            const double w = vo[e + vo_s1 * i] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * j + vooo_s3 * n;
              const double w = Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * j + Rvooo_s3 * m;
              const double w = vooo[b + vooo_s1 * m + vooo_s2 * i + vooo_s3 * n] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * i + vooo_s3 * n;
              const double w = Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * j + Rvooo_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * m;
              const double w = vooo[b + vooo_s1 * m + vooo_s2 * j + vooo_s3 * n] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * m;
              const double w = vooo[e + vooo_s1 * m + vooo_s2 * i + vooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oooo_n; ++n) {
    oooo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            double acc = 0.0;
            acc += gk_dot(T1 + T1_s1 * m, Rvooo + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * j, static_cast<int64_t>(Nv));
            oooo[m + oooo_s1 * n + oooo_s2 * i + oooo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t n = 0; n < No; ++n) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += oooo[m + oooo_s1 * n + oooo_s2 * m + oooo_s3 * j];
        }
        oo[n + oo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * n;
              const double w = oooo[m + oooo_s1 * n + oooo_s2 * i + oooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * m;
            const double w = oo[m + oo_s1 * j] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * j;
            const double w = oo[m + oo_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovo_n; ++n) {
    vovo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t e = 0; e < Nv; ++e) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t f = 0; f < Nv; ++f) {
          {
            double* __restrict r = vovo + vovo_s1 * k + vovo_s2 * e + vovo_s3 * i;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * e + Rvvvo_s3 * i;
            const double w = T1[f + T1_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t e = 0; e < Nv; ++e) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * e;
        const double* __restrict p0 = vovo + vovo_s1 * k + vovo_s2 * e + vovo_s3 * k;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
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
            const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * j;
            const double w = vv[b + vv_s1 * e] * s;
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
            const double* __restrict p0 = vv + vv_s1 * e;
            const double w = X2[e + X2_s1 * b + X2_s2 * i + X2_s3 * j] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vovo + vovo_s1 * m + vovo_s2 * e + vovo_s3 * j;
              const double w = X2[e + X2_s1 * b + X2_s2 * i + X2_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * m + X2_s3 * j;
              const double w = vovo[b + vovo_s1 * m + vovo_s2 * e + vovo_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vovo + vovo_s1 * m + vovo_s2 * e + vovo_s3 * i;
              const double w = X2[e + X2_s1 * b + X2_s2 * m + X2_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * m;
              const double w = vovo[b + vovo_s1 * m + vovo_s2 * e + vovo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_cc_r12_t1t2x2(double* R1, double* R2, const double* T1, const double* T2, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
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
  const int64_t oooo_s1 = static_cast<int64_t>(No);
  const int64_t oooo_s2 = oooo_s1 * No;
  const int64_t oooo_s3 = oooo_s2 * No;
  const int64_t vooo_s1 = static_cast<int64_t>(Nv);
  const int64_t vooo_s2 = vooo_s1 * No;
  const int64_t vooo_s3 = vooo_s2 * No;
  const int64_t vovoa_s1 = static_cast<int64_t>(Nv);
  const int64_t vovoa_s2 = vovoa_s1 * No;
  const int64_t vovoa_s3 = vovoa_s2 * Nv;
  const int64_t vovob_s1 = static_cast<int64_t>(Nv);
  const int64_t vovob_s2 = vovob_s1 * No;
  const int64_t vovob_s3 = vovob_s2 * Nv;
  const int64_t oo_s1 = static_cast<int64_t>(No);
  const int64_t vo_s1 = static_cast<int64_t>(Nv);
  const int64_t vv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t oooo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vooo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vovoa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t vovob_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t oo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t vv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (oooo_n + vooo_n + vovoa_n + vovob_n + oo_n + vo_n + vv_n), 1));
  double* const __restrict oooo = scratch + 0;
  double* const __restrict vooo = scratch + oooo_n;
  double* const __restrict vovoa = scratch + oooo_n + vooo_n;
  double* const __restrict vovob = scratch + oooo_n + vooo_n + vovoa_n;
  double* const __restrict oo = scratch + oooo_n + vooo_n + vovoa_n + vovob_n;
  double* const __restrict vo = scratch + oooo_n + vooo_n + vovoa_n + vovob_n + oo_n;
  double* const __restrict vv = scratch + oooo_n + vooo_n + vovoa_n + vovob_n + oo_n + vo_n;
  for (int64_t n = 0; n < oooo_n; ++n) {
    oooo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += 2.0 * gk_dot(X2 + X2_s2 * i + X2_s3 * j, T2 + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            oooo[i + oooo_s1 * j + oooo_s2 * k + oooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovoa_n; ++n) {
    vovoa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t b = 0; b < Nv; ++b) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * k, T2_s1, X2 + X2_s1 * b + X2_s2 * j + X2_s3 * k, 1, Nv);
            }
            vovoa[b + vovoa_s1 * j + vovoa_s2 * a + vovoa_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = vovoa + vovoa_s1 * j + vovoa_s2 * a + vovoa_s3 * i;
              const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * k;
              const double w = 2.0 * T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * k];
              for (int64_t b = 0; b < Nv; ++b) {
                r[b] += w * p0[b];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = vovoa + vovoa_s1 * j + vovoa_s2 * a + vovoa_s3 * i;
              const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * k;
              const double w = T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * k];
              for (int64_t b = 0; b < Nv; ++b) {
                r[b] -= w * p0[b];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovob_n; ++n) {
    vovob[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t b = 0; b < Nv; ++b) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, X2 + X2_s1 * b + X2_s2 * j + X2_s3 * k, static_cast<int64_t>(Nv));
            }
            vovob[b + vovob_s1 * j + vovob_s2 * a + vovob_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t y = 0; y < No; ++y) {
      for (int64_t x = 0; x < No; ++x) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += 2.0 * vovob[c + vovob_s1 * x + vovob_s2 * c + vovob_s3 * y];
        }
        for (int64_t c = 0; c < Nv; ++c) {
          acc += vovoa[c + vovoa_s1 * x + vovoa_s2 * c + vovoa_s3 * y];
        }
        oo[x + oo_s1 * y] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t y = 0; y < Nv; ++y) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * y;
        const double* __restrict p0 = vovob + vovob_s1 * k + vovob_s2 * y + vovob_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t x = 0; x < Nv; ++x) {
          r[x] += w * p0[x];
        }
      }
    }
  }
  for (int64_t y = 0; y < Nv; ++y) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * y;
        const double* __restrict p0 = vovoa + vovoa_s1 * k + vovoa_s2 * y + vovoa_s3 * k;
        for (int64_t x = 0; x < Nv; ++x) {
          r[x] += p0[x];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = Fvo + Fvo_s1 * i;
        const double w = 0.5 * oo[n + oo_s1 * n] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = Fvo + Fvo_s1 * m;
        const double w = 0.5 * oo[i + oo_s1 * m] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = vv + vv_s1 * c;
        const double w = 0.5 * Fvo[c + Fvo_s1 * i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = vovoa + vovoa_s1 * i + vovoa_s2 * c + vovoa_s3 * m;
          const double w = 2.0 * Fvo[c + Fvo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = vovob + vovob_s1 * i + vovob_s2 * c + vovob_s3 * m;
          const double w = Fvo[c + Fvo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t d = 0; d < Nv; ++d) {
          acc += s * gk_dot_strided(Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * i, 1, vv + d, vv_s1, Nv);
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * i;
          const double w = 0.5 * vv[d + vv_s1 * c] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * n;
          const double w = oo[m + oo_s1 * n] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * n + Rvooo_s3 * i;
          const double w = 0.5 * oo[m + oo_s1 * n] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t m = 0; m < No; ++m) {
            acc -= s * gk_dot_strided(Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * m, 1, vovoa + d + vovoa_s1 * i + vovoa_s3 * m, vovoa_s2, Nv);
          }
        }
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t m = 0; m < No; ++m) {
            acc -= 2.0 * s * gk_dot_strided(Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * m, 1, vovob + d + vovob_s1 * i + vovob_s3 * m, vovob_s2, Nv);
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * m;
            const double w = 2.0 * vovoa[d + vovoa_s1 * i + vovoa_s2 * c + vovoa_s3 * m] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * m;
            const double w = vovob[d + vovob_s1 * i + vovob_s2 * c + vovob_s3 * m] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = vovob + vovob_s1 * m + vovob_s2 * c + vovob_s3 * n;
            const double w = 2.0 * Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * n] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = vovob + vovob_s1 * m + vovob_s2 * c + vovob_s3 * n;
            const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * n + Rvooo_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = vovoa + vovoa_s1 * m + vovoa_s2 * c + vovoa_s3 * n;
            const double w = 2.0 * Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * n + Rvooo_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = vovoa + vovoa_s1 * m + vovoa_s2 * c + vovoa_s3 * n;
            const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * n] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l;
            const double w = oooo[i + oooo_s1 * j + oooo_s2 * k + oooo_s3 * l] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l;
            const double w = 0.5 * oooo[j + oooo_s1 * i + oooo_s2 * k + oooo_s3 * l] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vooo_n; ++n) {
    vooo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += 2.0 * gk_dot(T2 + T2_s2 * k + T2_s3 * l, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            vooo[a + vooo_s1 * i + vooo_s2 * k + vooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * k + vooo_s3 * i;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc -= 0.5 * s * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * m, vo + vo_s1 * m, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * m;
          const double w = vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            acc -= s * gk_dot(X2 + X2_s1 * a + X2_s2 * m + X2_s3 * n, vooo + vooo_s1 * i + vooo_s2 * m + vooo_s3 * n, static_cast<int64_t>(Nv));
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * m + X2_s3 * n;
            const double w = 0.5 * vooo[c + vooo_s1 * i + vooo_s2 * m + vooo_s3 * n] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += 4.0 * gk_dot(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        vo[b + vo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = vo + vo_s1 * j;
            const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * l;
            const double w = 2.0 * Rvooo[c + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += 0.5 * s * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * m, vo + vo_s1 * m, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * m;
          const double w = vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vooo_n; ++n) {
    vooo[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = T1[c + T1_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * i + vooo_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vo + vo_s1 * i;
        const double* __restrict p0 = vooo + vooo_s1 * k + vooo_s2 * k + vooo_s3 * i;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += gk_dot(Fvo + Fvo_s1 * i, T1 + T1_s1 * k, static_cast<int64_t>(Nv));
        oo[i + oo_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t c = 0; c < Nv; ++c) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * c;
        const double* __restrict p0 = Fvo + Fvo_s1 * k;
        const double w = T1[c + T1_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Fvo + Fvo_s1 * i;
          const double w = vo[b + vo_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = vo + vo_s1 * i;
          const double w = Fvo[b + Fvo_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
            const double w = 2.0 * oo[k + oo_s1 * k] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * m;
            const double w = oo[j + oo_s1 * m] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * j;
            const double w = oo[i + oo_s1 * m] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * j;
            const double w = vv[b + vv_s1 * e] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = vv + vv_s1 * e;
            const double w = X2[e + X2_s1 * b + X2_s2 * i + X2_s3 * j] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += s * gk_dot_strided(vo + vo_s1 * j, 1, Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, Nv);
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = vo + vo_s1 * m;
            const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * i] * s;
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
            const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j;
            const double w = vo[b + vo_s1 * m] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * j;
            const double w = vo[e + vo_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              acc -= s * gk_dot_strided(vooo + vooo_s1 * m + vooo_s2 * j + vooo_s3 * i, 1, Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * m, Rvvvo_s2, Nv);
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * m;
              const double w = 2.0 * vooo[b + vooo_s1 * m + vooo_s2 * j + vooo_s3 * n] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * i + vooo_s3 * n;
              const double w = 2.0 * Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * j + Rvooo_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * m + Rvooo_s3 * i;
              const double w = vooo[b + vooo_s1 * m + vooo_s2 * j + vooo_s3 * n] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * i + vooo_s3 * n;
              const double w = Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * m + Rvooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * m;
              const double w = vooo[b + vooo_s1 * m + vooo_s2 * n + vooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * n + vooo_s3 * i;
              const double w = Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * j + Rvooo_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vooo + vooo_s1 * m + vooo_s2 * n + vooo_s3 * j;
              const double w = Rvooo[b + Rvooo_s1 * n + Rvooo_s2 * m + Rvooo_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t n = 0; n < No; ++n) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * n + Rvooo_s2 * m + Rvooo_s3 * j;
              const double w = vooo[b + vooo_s1 * m + vooo_s2 * n + vooo_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * m;
              const double w = vooo[e + vooo_s1 * m + vooo_s2 * i + vooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oooo_n; ++n) {
    oooo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            double acc = 0.0;
            acc += gk_dot(T1 + T1_s1 * m, Rvooo + Rvooo_s1 * n + Rvooo_s2 * i + Rvooo_s3 * j, static_cast<int64_t>(Nv));
            oooo[m + oooo_s1 * n + oooo_s2 * i + oooo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t n = 0; n < No; ++n) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += 2.0 * oooo[m + oooo_s1 * n + oooo_s2 * m + oooo_s3 * j];
        }
        for (int64_t m = 0; m < No; ++m) {
          acc -= oooo[m + oooo_s1 * n + oooo_s2 * j + oooo_s3 * m];
        }
        oo[n + oo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * n;
              const double w = oooo[m + oooo_s1 * n + oooo_s2 * i + oooo_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * n;
              const double w = oooo[n + oooo_s1 * m + oooo_s2 * j + oooo_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * m;
            const double w = oo[m + oo_s1 * j] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * j;
            const double w = oo[m + oo_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovoa_n; ++n) {
    vovoa[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t e = 0; e < Nv; ++e) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t f = 0; f < Nv; ++f) {
          {
            double* __restrict r = vovoa + vovoa_s1 * k + vovoa_s2 * e + vovoa_s3 * i;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * e + Rvvvo_s3 * i;
            const double w = T1[f + T1_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vovob_n; ++n) {
    vovob[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t e = 0; e < Nv; ++e) {
            double acc = 0.0;
            acc += gk_dot(T1 + T1_s1 * k, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * e + Rvvvo_s3 * i, static_cast<int64_t>(Nv));
            vovob[e + vovob_s1 * k + vovob_s2 * a + vovob_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  {
    for (int64_t e = 0; e < Nv; ++e) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= vovob[e + vovob_s1 * k + vovob_s2 * a + vovob_s3 * k];
        }
        vv[a + vv_s1 * e] += acc;
      }
    }
  }
  for (int64_t e = 0; e < Nv; ++e) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = vv + vv_s1 * e;
        const double* __restrict p0 = vovoa + vovoa_s1 * k + vovoa_s2 * e + vovoa_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * s * gk_dot(X2 + X2_s1 * a + X2_s2 * m + X2_s3 * i, vovob + vovob_s1 * m + vovob_s2 * b + vovob_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * s * gk_dot(vovob + vovob_s1 * m + vovob_s2 * a + vovob_s3 * i, X2 + X2_s1 * b + X2_s2 * m + X2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= s * gk_dot_strided(vovob + vovob_s1 * m + vovob_s2 * a + vovob_s3 * i, 1, X2 + b + X2_s2 * m + X2_s3 * j, X2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= s * gk_dot_strided(X2 + X2_s1 * a + X2_s2 * m + X2_s3 * i, 1, vovoa + b + vovoa_s1 * m + vovoa_s3 * j, vovoa_s2, Nv);
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * j;
            const double w = vv[b + vv_s1 * e] * s;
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
            const double* __restrict p0 = vv + vv_s1 * e;
            const double w = X2[e + X2_s1 * b + X2_s2 * i + X2_s3 * j] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * m + X2_s3 * i;
              const double w = vovob[e + vovob_s1 * m + vovob_s2 * b + vovob_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vovoa + vovoa_s1 * m + vovoa_s2 * e + vovoa_s3 * i;
              const double w = X2[e + X2_s1 * b + X2_s2 * m + X2_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = vovoa + vovoa_s1 * m + vovoa_s2 * e + vovoa_s3 * j;
              const double w = X2[b + X2_s1 * e + X2_s2 * m + X2_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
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
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * m + X2_s3 * j;
              const double w = vovoa[b + vovoa_s1 * m + vovoa_s2 * e + vovoa_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
