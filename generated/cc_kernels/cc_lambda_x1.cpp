// Written by generated/tools/gen_kernels.py from generated/tools/cc_lambda_x1.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t X1_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t oo_s1 = static_cast<int64_t>(No);
  const int64_t vv_s1 = static_cast<int64_t>(Nv);
  const int64_t vo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t oo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t vo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (oo_n + vv_n + vo_n), 1));
  double* const __restrict oo = scratch + 0;
  double* const __restrict vv = scratch + oo_n;
  double* const __restrict vo = scratch + oo_n + vv_n;
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(T2 + T2_s1 * c + T2_s2 * k + T2_s3 * m, X1 + X1_s1 * k, static_cast<int64_t>(Nv));
        }
        vo[c + vo_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(Rvvoo + Rvvoo_s2 * i + Rvvoo_s3 * k, T2 + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        oo[i + oo_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc += gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * k, T2 + T2_s1 * c + T2_s2 * l + T2_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        vv[a + vv_s1 * c] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = X1 + X1_s1 * i;
        const double w = 0.25 * oo[m + oo_s1 * m] * s;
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
        const double* __restrict p0 = X1 + X1_s1 * m;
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
        const double w = 0.5 * X1[c + X1_s1 * i] * s;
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
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * m;
          const double w = vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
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
        for (int64_t l = 0; l < No; ++l) {
          acc += gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * l + Rvvoo_s3 * j, T1 + T1_s1 * l, static_cast<int64_t>(Nv));
        }
        vo[b + vo_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += gk_dot(X1 + X1_s1 * i, T1 + T1_s1 * m, static_cast<int64_t>(Nv));
        oo[i + oo_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t e = 0; e < Nv; ++e) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = vv + vv_s1 * e;
        const double* __restrict p0 = X1 + X1_s1 * l;
        const double w = T1[e + T1_s1 * l];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
            const double w = oo[m + oo_s1 * m] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = X1 + X1_s1 * i;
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
          const double* __restrict p0 = X1 + X1_s1 * j;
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
          const double w = X1[b + X1_s1 * i] * s;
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
          const double w = X1[b + X1_s1 * j] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * m;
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * m + Rvvoo_s3 * j;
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * e + Rvvoo_s2 * i + Rvvoo_s3 * j;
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
            const double w = Rvvoo[e + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j] * s;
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

void gk_r_cc_r12_t1t2x1(double* R1, double* R2, const double* T1, const double* T2, const double* X1, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t X1_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t oo_s1 = static_cast<int64_t>(No);
  const int64_t vv_s1 = static_cast<int64_t>(Nv);
  const int64_t vo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t oo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t vv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t vo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (oo_n + vv_n + vo_n), 1));
  double* const __restrict oo = scratch + 0;
  double* const __restrict vv = scratch + oo_n;
  double* const __restrict vo = scratch + oo_n + vv_n;
  for (int64_t n = 0; n < vo_n; ++n) {
    vo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(X1 + X1_s1 * k, T2 + T2_s1 * c + T2_s2 * k + T2_s3 * m, static_cast<int64_t>(Nv));
        }
        vo[c + vo_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t e = 0; e < Nv; ++e) {
        {
          double* __restrict r = vo + vo_s1 * m;
          const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * k + T2_s3 * m;
          const double w = X1[e + X1_s1 * k];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 4.0 * gk_dot(Rvvoo + Rvvoo_s2 * i + Rvvoo_s3 * k, T2 + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k, 1, T2 + c + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
          }
        }
        oo[i + oo_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 4.0 * gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * k, T2 + T2_s1 * c + T2_s2 * l + T2_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * k, 1, T2 + c + T2_s2 * l + T2_s3 * k, T2_s1, Nv);
          }
        }
        vv[a + vv_s1 * c] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc -= s * gk_dot(vo + vo_s1 * m, Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * m, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = X1 + X1_s1 * i;
        const double w = 0.5 * oo[m + oo_s1 * m] * s;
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
        const double* __restrict p0 = X1 + X1_s1 * m;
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
        const double w = 0.5 * X1[c + X1_s1 * i] * s;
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
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * m;
          const double w = 2.0 * vo[c + vo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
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
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * gk_dot(T1 + T1_s1 * l, Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * l + Rvvoo_s3 * j, static_cast<int64_t>(Nv));
        }
        vo[b + vo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = vo + vo_s1 * j;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * l + Rvvoo_s3 * j;
          const double w = T1[c + T1_s1 * l];
          for (int64_t b = 0; b < Nv; ++b) {
            r[b] -= w * p0[b];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < oo_n; ++n) {
    oo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += gk_dot(X1 + X1_s1 * i, T1 + T1_s1 * m, static_cast<int64_t>(Nv));
        oo[i + oo_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < vv_n; ++n) {
    vv[n] = 0.0;
  }
  for (int64_t e = 0; e < Nv; ++e) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = vv + vv_s1 * e;
        const double* __restrict p0 = X1 + X1_s1 * l;
        const double w = T1[e + T1_s1 * l];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
            const double w = 2.0 * oo[m + oo_s1 * m] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = X1 + X1_s1 * i;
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
          const double w = X1[b + X1_s1 * j] * s;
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * m;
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * m + Rvvoo_s3 * j;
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
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * e + Rvvoo_s2 * i + Rvvoo_s3 * j;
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
            const double w = Rvvoo[e + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j] * s;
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

}  // namespace kelvane
