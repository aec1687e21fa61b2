// Written by generated/tools/gen_kernels.py from generated/tools/cc_r2_t1_powers.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r2_t1t1(double* R2, const double* X1, const double* Y1, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t X1_s1 = static_cast<int64_t>(Nv);
  const int64_t Y1_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  const int64_t Z1_s1 = static_cast<int64_t>(Nv);
  const int64_t Wo_s1 = static_cast<int64_t>(Nv);
  const int64_t Wo_s2 = Wo_s1 * No;
  const int64_t Wo_s3 = Wo_s2 * No;
  const int64_t Wv_s1 = static_cast<int64_t>(Nv);
  const int64_t Wv_s2 = Wv_s1 * Nv;
  const int64_t Wv_s3 = Wv_s2 * Nv;
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  const int64_t Z1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Wo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Wv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Z1_n + Wo_n + Wv_n), 1));
  double* const __restrict Z1 = scratch + 0;
  double* const __restrict Wo = scratch + Z1_n;
  double* const __restrict Wv = scratch + Z1_n + Wo_n;
  for (int64_t n = 0; n < Z1_n; ++n) {
    Z1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      {
        double* __restrict r = Z1 + Z1_s1 * i;
        const double* __restrict p0 = Fvv + Fvv_s1 * c;
        const double w = Y1[c + Y1_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Z1 + Z1_s1 * i;
        const double* __restrict p0 = Y1 + Y1_s1 * k;
        const double w = Foo[i + Foo_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = Z1 + Z1_s1 * i;
          const double* __restrict p0 = Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * i;
          const double w = Y1[c + Y1_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Wv_n; ++n) {
    Wv[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = Wv + Wv_s1 * b + Wv_s2 * c + Wv_s3 * i;
            const double* __restrict p0 = Rvvvv + Rvvvv_s1 * b + Rvvvv_s2 * c + Rvvvv_s3 * e;
            const double w = Y1[e + Y1_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Wo_n; ++n) {
    Wo[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Wo + Wo_s1 * k + Wo_s2 * i + Wo_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * m;
            const double w = Roooo[m + Roooo_s1 * k + Roooo_s2 * i + Roooo_s3 * j];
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
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = Wo + Wo_s1 * k + Wo_s2 * i + Wo_s3 * j;
            const double* __restrict p0 = Rvovo + Rvovo_s1 * k + Rvovo_s2 * e + Rvovo_s3 * i;
            const double w = 2.0 * Y1[e + Y1_s1 * j];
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
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = Wo + Wo_s1 * k + Wo_s2 * i + Wo_s3 * j;
            const double* __restrict p0 = Rvovo + Rvovo_s1 * k + Rvovo_s2 * e + Rvovo_s3 * j;
            const double w = 2.0 * Y1[e + Y1_s1 * i];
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = X1 + X1_s1 * i;
          const double w = 2.0 * Z1[b + Z1_s1 * j] * s;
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
          const double w = 2.0 * Z1[b + Z1_s1 * i] * s;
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
          const double* __restrict p0 = Z1 + Z1_s1 * j;
          const double w = 2.0 * X1[b + X1_s1 * i] * s;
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
          const double* __restrict p0 = Z1 + Z1_s1 * i;
          const double w = 2.0 * X1[b + X1_s1 * j] * s;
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
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Wv + Wv_s1 * b + Wv_s2 * e + Wv_s3 * j;
            const double w = X1[e + X1_s1 * i] * s;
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
            const double* __restrict p0 = Wv + Wv_s1 * b + Wv_s2 * e + Wv_s3 * i;
            const double w = X1[e + X1_s1 * j] * s;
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
            const double* __restrict p0 = Wo + Wo_s1 * m + Wo_s2 * i + Wo_s3 * j;
            const double w = X1[b + X1_s1 * m] * s;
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
            const double* __restrict p0 = X1 + X1_s1 * m;
            const double w = Wo[b + Wo_s1 * m + Wo_s2 * i + Wo_s3 * j] * s;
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

void gk_s_cc_r2_t1t1t1(double* R2, const double* X1, const double* Y1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t X1_s1 = static_cast<int64_t>(Nv);
  const int64_t Y1_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Px_s1 = static_cast<int64_t>(Nv);
  const int64_t Px_s2 = Px_s1 * No;
  const int64_t Px_s3 = Px_s2 * Nv;
  const int64_t Py_s1 = static_cast<int64_t>(Nv);
  const int64_t Py_s2 = Py_s1 * No;
  const int64_t Py_s3 = Py_s2 * Nv;
  const int64_t Gy_s1 = static_cast<int64_t>(Nv);
  const int64_t Gy_s2 = Gy_s1 * No;
  const int64_t Gy_s3 = Gy_s2 * No;
  const int64_t Gx_s1 = static_cast<int64_t>(Nv);
  const int64_t Gx_s2 = Gx_s1 * No;
  const int64_t Gx_s3 = Gx_s2 * No;
  const int64_t Hx_s1 = static_cast<int64_t>(No);
  const int64_t Hx_s2 = Hx_s1 * No;
  const int64_t Hx_s3 = Hx_s2 * No;
  const int64_t Hy_s1 = static_cast<int64_t>(No);
  const int64_t Hy_s2 = Hy_s1 * No;
  const int64_t Hy_s3 = Hy_s2 * No;
  const int64_t U1_s1 = static_cast<int64_t>(Nv);
  const int64_t OY_s1 = static_cast<int64_t>(No);
  const int64_t V1_s1 = static_cast<int64_t>(Nv);
  const int64_t Ky_s1 = static_cast<int64_t>(Nv);
  const int64_t Ky_s2 = Ky_s1 * No;
  const int64_t Ky_s3 = Ky_s2 * No;
  const int64_t Kx_s1 = static_cast<int64_t>(Nv);
  const int64_t Kx_s2 = Kx_s1 * No;
  const int64_t Kx_s3 = Kx_s2 * No;
  const int64_t U2_s1 = static_cast<int64_t>(Nv);
  const int64_t U3_s1 = static_cast<int64_t>(Nv);
  const int64_t OX_s1 = static_cast<int64_t>(No);
  const int64_t V2_s1 = static_cast<int64_t>(Nv);
  const int64_t V3_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t Px_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Py_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Gy_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Gx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Hx_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Hy_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t U1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t OY_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t V1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Ky_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Kx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t U2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t U3_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t OX_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t V2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t V3_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Px_n + Py_n + Gy_n + Gx_n + Hx_n + Hy_n + U1_n + OY_n + V1_n), 1));
  double* const __restrict Px = scratch + 0;
  double* const __restrict Py = scratch + Px_n;
  double* const __restrict Gy = scratch + Px_n + Py_n;
  double* const __restrict Gx = scratch + Px_n + Py_n + Gy_n;
  double* const __restrict Hx = scratch + Px_n + Py_n + Gy_n + Gx_n;
  double* const __restrict Hy = scratch + Px_n + Py_n + Gy_n + Gx_n + Hx_n;
  double* const __restrict U1 = scratch + Px_n + Py_n + Gy_n + Gx_n + Hx_n + Hy_n;
  double* const __restrict OY = scratch + Px_n + Py_n + Gy_n + Gx_n + Hx_n + Hy_n + U1_n;
  double* const __restrict V1 = scratch + Px_n + Py_n + Gy_n + Gx_n + Hx_n + Hy_n + U1_n + OY_n;
  double* const Ky = Gy;  // based on the region it reuses
  double* const Kx = Gx;  // based on the region it reuses
  double* const U2 = U1;  // based on the region it reuses
  double* const U3 = U1;  // based on the region it reuses
  double* const OX = OY;  // based on the region it reuses
  double* const V2 = V1;  // based on the region it reuses
  double* const V3 = V1;  // based on the region it reuses
  for (int64_t n = 0; n < OY_n; ++n) {
    OY[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        acc += gk_dot(Fvo + Fvo_s1 * m, Y1 + Y1_s1 * j, static_cast<int64_t>(Nv));
        OY[m + OY_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < U1_n; ++n) {
    U1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = U1 + U1_s1 * i;
        const double* __restrict p0 = Y1 + Y1_s1 * m;
        const double w = OY[m + OY_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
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
            const double* __restrict p0 = X1 + X1_s1 * i;
            const double w = 2.0 * OY[m + OY_s1 * m] * Y1[b + Y1_s1 * j] * s;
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
            const double* __restrict p0 = Y1 + Y1_s1 * i;
            const double w = 2.0 * OY[m + OY_s1 * m] * X1[b + X1_s1 * j] * s;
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
            const double* __restrict p0 = X1 + X1_s1 * j;
            const double w = 2.0 * OY[m + OY_s1 * m] * Y1[b + Y1_s1 * i] * s;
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
            const double* __restrict p0 = Y1 + Y1_s1 * j;
            const double w = 2.0 * OY[m + OY_s1 * m] * X1[b + X1_s1 * i] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = X1 + X1_s1 * i;
          const double w = 2.0 * U1[b + U1_s1 * j] * s;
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
          const double w = 2.0 * U1[b + U1_s1 * i] * s;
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
          const double* __restrict p0 = U1 + U1_s1 * j;
          const double w = 2.0 * X1[b + X1_s1 * i] * s;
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
          const double* __restrict p0 = U1 + U1_s1 * i;
          const double w = 2.0 * X1[b + X1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < OX_n; ++n) {
    OX[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        acc += gk_dot(Fvo + Fvo_s1 * m, X1 + X1_s1 * j, static_cast<int64_t>(Nv));
        OX[m + OX_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < V1_n; ++n) {
    V1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = V1 + V1_s1 * i;
        const double* __restrict p0 = Y1 + Y1_s1 * m;
        const double w = 2.0 * OX[m + OX_s1 * i];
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
            const double* __restrict p0 = Y1 + Y1_s1 * i;
            const double w = 2.0 * OX[m + OX_s1 * m] * Y1[b + Y1_s1 * j] * s;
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
            const double* __restrict p0 = Y1 + Y1_s1 * j;
            const double w = 2.0 * OX[m + OX_s1 * m] * Y1[b + Y1_s1 * i] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Y1 + Y1_s1 * i;
          const double w = 2.0 * V1[b + V1_s1 * j] * s;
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
          const double* __restrict p0 = Y1 + Y1_s1 * j;
          const double w = 2.0 * V1[b + V1_s1 * i] * s;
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
          const double* __restrict p0 = V1 + V1_s1 * j;
          const double w = 2.0 * Y1[b + Y1_s1 * i] * s;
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
          const double* __restrict p0 = V1 + V1_s1 * i;
          const double w = 2.0 * Y1[b + Y1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Px_n; ++n) {
    Px[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            double acc = 0.0;
            acc += gk_dot(X1 + X1_s1 * k, Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * c + Rvvvo_s3 * m, static_cast<int64_t>(Nv));
            Px[c + Px_s1 * m + Px_s2 * d + Px_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Py_n; ++n) {
    Py[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            double acc = 0.0;
            acc += gk_dot(Y1 + Y1_s1 * k, Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * c + Rvvvo_s3 * m, static_cast<int64_t>(Nv));
            Py[c + Py_s1 * m + Py_s2 * d + Py_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gy_n; ++n) {
    Gy[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Gy + Gy_s1 * m + Gy_s2 * i + Gy_s3 * j;
            const double* __restrict p0 = Py + Py_s1 * m + Py_s2 * d + Py_s3 * i;
            const double w = 2.0 * Y1[d + Y1_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < U2_n; ++n) {
    U2[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = U2 + U2_s1 * i;
        const double* __restrict p0 = Gy + Gy_s1 * m + Gy_s2 * i + Gy_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Gx_n; ++n) {
    Gx[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Gx + Gx_s1 * m + Gx_s2 * i + Gx_s3 * j;
            const double* __restrict p0 = Px + Px_s1 * m + Px_s2 * d + Px_s3 * j;
            const double w = Y1[d + Y1_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < V2_n; ++n) {
    V2[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = V2 + V2_s1 * i;
        const double* __restrict p0 = Gx + Gx_s1 * m + Gx_s2 * m + Gx_s3 * i;
        const double w = 2.0 * 1.0;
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
          const double* __restrict p0 = X1 + X1_s1 * i;
          const double w = U2[b + U2_s1 * j] * s;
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
          const double w = U2[b + U2_s1 * i] * s;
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
          const double* __restrict p0 = U2 + U2_s1 * j;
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
          const double* __restrict p0 = U2 + U2_s1 * i;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * n;
            const double w = Gy[b + Gy_s1 * n + Gy_s2 * i + Gy_s3 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Gy + Gy_s1 * n + Gy_s2 * i + Gy_s3 * j;
            const double w = X1[b + X1_s1 * n] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Y1 + Y1_s1 * i;
          const double w = 2.0 * V2[b + V2_s1 * j] * s;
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
          const double* __restrict p0 = Y1 + Y1_s1 * j;
          const double w = 2.0 * V2[b + V2_s1 * i] * s;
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
          const double* __restrict p0 = V2 + V2_s1 * j;
          const double w = 2.0 * Y1[b + Y1_s1 * i] * s;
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
          const double* __restrict p0 = V2 + V2_s1 * i;
          const double w = 2.0 * Y1[b + Y1_s1 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Gx + Gx_s1 * n + Gx_s2 * i + Gx_s3 * j;
            const double w = 2.0 * Y1[b + Y1_s1 * n] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = 2.0 * Gx[b + Gx_s1 * n + Gx_s2 * i + Gx_s3 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Gx + Gx_s1 * n + Gx_s2 * j + Gx_s3 * i;
            const double w = 2.0 * Y1[b + Y1_s1 * n] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = 2.0 * Gx[b + Gx_s1 * n + Gx_s2 * j + Gx_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Hy_n; ++n) {
    Hy[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(Y1 + Y1_s1 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
            Hy[i + Hy_s1 * j + Hy_s2 * k + Hy_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ky_n; ++n) {
    Ky[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = Ky + Ky_s1 * m + Ky_s2 * i + Ky_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = Hy[i + Hy_s1 * j + Hy_s2 * n + Hy_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < U3_n; ++n) {
    U3[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = U3 + U3_s1 * i;
        const double* __restrict p0 = Ky + Ky_s1 * m + Ky_s2 * m + Ky_s3 * i;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hx_n; ++n) {
    Hx[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(X1 + X1_s1 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
            Hx[i + Hx_s1 * j + Hx_s2 * k + Hx_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Kx_n; ++n) {
    Kx[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = Kx + Kx_s1 * m + Kx_s2 * i + Kx_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = Hx[i + Hx_s1 * j + Hx_s2 * n + Hx_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < V3_n; ++n) {
    V3[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = V3 + V3_s1 * i;
        const double* __restrict p0 = Kx + Kx_s1 * m + Kx_s2 * m + Kx_s3 * i;
        const double w = 2.0 * 1.0;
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
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = X1 + X1_s1 * i;
          const double w = 2.0 * U3[b + U3_s1 * j] * s;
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
          const double* __restrict p0 = X1 + X1_s1 * j;
          const double w = 2.0 * U3[b + U3_s1 * i] * s;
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
          const double* __restrict p0 = U3 + U3_s1 * j;
          const double w = 2.0 * X1[b + X1_s1 * i] * s;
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
          const double* __restrict p0 = U3 + U3_s1 * i;
          const double w = 2.0 * X1[b + X1_s1 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * n;
            const double w = 2.0 * Ky[b + Ky_s1 * n + Ky_s2 * i + Ky_s3 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Ky + Ky_s1 * n + Ky_s2 * i + Ky_s3 * j;
            const double w = 2.0 * X1[b + X1_s1 * n] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * n;
            const double w = 2.0 * Ky[b + Ky_s1 * n + Ky_s2 * j + Ky_s3 * i] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Ky + Ky_s1 * n + Ky_s2 * j + Ky_s3 * i;
            const double w = 2.0 * X1[b + X1_s1 * n] * s;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Y1 + Y1_s1 * i;
          const double w = V3[b + V3_s1 * j] * s;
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
          const double* __restrict p0 = Y1 + Y1_s1 * j;
          const double w = V3[b + V3_s1 * i] * s;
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
          const double* __restrict p0 = V3 + V3_s1 * j;
          const double w = Y1[b + Y1_s1 * i] * s;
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
          const double* __restrict p0 = V3 + V3_s1 * i;
          const double w = Y1[b + Y1_s1 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = Kx[b + Kx_s1 * n + Kx_s2 * i + Kx_s3 * j] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Kx + Kx_s1 * n + Kx_s2 * i + Kx_s3 * j;
            const double w = Y1[b + Y1_s1 * n] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * n;
            const double w = Kx[b + Kx_s1 * n + Kx_s2 * j + Kx_s3 * i] * s;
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
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Kx + Kx_s1 * n + Kx_s2 * j + Kx_s3 * i;
            const double w = Y1[b + Y1_s1 * n] * s;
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

void gk_s_cc_r2_t1t1x2(double* R2, const double* X1, const double* Y1, const double* T2, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t X1_s1 = static_cast<int64_t>(Nv);
  const int64_t Y1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t W1_s1 = static_cast<int64_t>(No);
  const int64_t W1_s2 = W1_s1 * No;
  const int64_t W1_s3 = W1_s2 * No;
  const int64_t Q1_s1 = static_cast<int64_t>(Nv);
  const int64_t Q1_s2 = Q1_s1 * No;
  const int64_t Q1_s3 = Q1_s2 * Nv;
  const int64_t O1_s1 = static_cast<int64_t>(No);
  const int64_t V1_s1 = static_cast<int64_t>(Nv);
  const int64_t W2_s1 = static_cast<int64_t>(No);
  const int64_t W2_s2 = W2_s1 * No;
  const int64_t W2_s3 = W2_s2 * No;
  const int64_t Q2_s1 = static_cast<int64_t>(Nv);
  const int64_t Q2_s2 = Q2_s1 * No;
  const int64_t Q2_s3 = Q2_s2 * Nv;
  const int64_t O2_s1 = static_cast<int64_t>(No);
  const int64_t V2_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W1_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t O1_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t V1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t W2_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t O2_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t V2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W1_n + Q1_n + O1_n + V1_n), 1));
  double* const __restrict W1 = scratch + 0;
  double* const __restrict Q1 = scratch + W1_n;
  double* const __restrict O1 = scratch + W1_n + Q1_n;
  double* const __restrict V1 = scratch + W1_n + Q1_n + O1_n;
  double* const W2 = W1;  // based on the region it reuses
  double* const Q2 = Q1;  // based on the region it reuses
  double* const O2 = O1;  // based on the region it reuses
  double* const V2 = V1;  // based on the region it reuses
  for (int64_t n = 0; n < W1_n; ++n) {
    W1[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            for (int64_t d = 0; d < Nv; ++d) {
              acc += 0.5 * Y1[d + Y1_s1 * j] * gk_dot(Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l, X1 + X1_s1 * i, static_cast<int64_t>(Nv));
            }
            for (int64_t d = 0; d < Nv; ++d) {
              acc += 0.5 * X1[d + X1_s1 * j] * gk_dot(Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l, Y1 + Y1_s1 * i, static_cast<int64_t>(Nv));
            }
            for (int64_t d = 0; d < Nv; ++d) {
              acc -= 0.5 * Y1[d + Y1_s1 * i] * gk_dot(Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l, X1 + X1_s1 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t d = 0; d < Nv; ++d) {
              acc -= 0.5 * X1[d + X1_s1 * i] * gk_dot(Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l, Y1 + Y1_s1 * j, static_cast<int64_t>(Nv));
            }
            W1[k + W1_s1 * l + W1_s2 * i + W1_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
              const double w = 0.5 * W1[k + W1_s1 * l + W1_s2 * i + W1_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W2_n; ++n) {
    W2[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(Rvvoo + Rvvoo_s2 * k + Rvvoo_s3 * l, T2 + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * k;
              const double w = 0.5 * Y1[b + Y1_s1 * l] * W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * k;
              const double w = 0.5 * X1[b + X1_s1 * l] * W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] * s;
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
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * l;
              const double w = 0.5 * Y1[b + Y1_s1 * k] * W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] * s;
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
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * l;
              const double w = 0.5 * X1[b + X1_s1 * k] * W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Q1_n; ++n) {
    Q1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Q1 + Q1_s1 * k + Q1_s2 * b + Q1_s3 * i;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * m;
              const double w = 0.5 * X1[c + X1_s1 * m] * Y1[b + Y1_s1 * i];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Q1 + Q1_s1 * k + Q1_s2 * b + Q1_s3 * i;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * m;
              const double w = 0.5 * Y1[c + Y1_s1 * m] * X1[b + X1_s1 * i];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Q1 + Q1_s1 * k + Q1_s2 * b + Q1_s3 * i;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * m;
              const double w = 0.5 * X1[c + X1_s1 * i] * Y1[b + Y1_s1 * m];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Q1 + Q1_s1 * k + Q1_s2 * b + Q1_s3 * i;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * m;
              const double w = 0.5 * Y1[c + Y1_s1 * i] * X1[b + X1_s1 * m];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < O1_n; ++n) {
    O1[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += Q1[c + Q1_s1 * k + Q1_s2 * c + Q1_s3 * i];
        }
        O1[k + O1_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < V1_n; ++n) {
    V1[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = V1 + V1_s1 * a;
        const double* __restrict p0 = Q1 + Q1_s1 * k + Q1_s2 * a + Q1_s3 * k;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += p0[c];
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
            acc -= s * gk_dot(V1 + V1_s1 * a, T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv));
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
            const double w = 0.5 * O1[k + O1_s1 * k] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * j;
            const double w = V1[c + V1_s1 * b] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j;
            const double w = O1[k + O1_s1 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k;
            const double w = O1[k + O1_s1 * j] * s;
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
            for (int64_t k = 0; k < No; ++k) {
              acc += s * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k, Q1 + Q1_s1 * k + Q1_s2 * a + Q1_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += s * gk_dot(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j, Q1 + Q1_s1 * k + Q1_s2 * a + Q1_s3 * i, static_cast<int64_t>(Nv));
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
              const double w = Q1[c + Q1_s1 * k + Q1_s2 * b + Q1_s3 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * j;
              const double w = Q1[c + Q1_s1 * k + Q1_s2 * b + Q1_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Q2_n; ++n) {
    Q2[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t d = 0; d < Nv; ++d) {
            {
              double* __restrict r = Q2 + Q2_s1 * k + Q2_s2 * b + Q2_s3 * i;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l;
              const double w = 0.5 * T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < O2_n; ++n) {
    O2[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nv; ++c) {
          acc += Q2[c + Q2_s1 * k + Q2_s2 * c + Q2_s3 * i];
        }
        O2[k + O2_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < V2_n; ++n) {
    V2[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = V2 + V2_s1 * a;
        const double* __restrict p0 = Q2 + Q2_s1 * k + Q2_s2 * a + Q2_s3 * k;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += p0[c];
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
            acc -= Y1[b + Y1_s1 * j] * s * gk_dot(V2 + V2_s1 * a, X1 + X1_s1 * i, static_cast<int64_t>(Nv));
            acc -= X1[b + X1_s1 * j] * s * gk_dot(V2 + V2_s1 * a, Y1 + Y1_s1 * i, static_cast<int64_t>(Nv));
            acc += Y1[b + Y1_s1 * i] * s * gk_dot(V2 + V2_s1 * a, X1 + X1_s1 * j, static_cast<int64_t>(Nv));
            acc += X1[b + X1_s1 * i] * s * gk_dot(V2 + V2_s1 * a, Y1 + Y1_s1 * j, static_cast<int64_t>(Nv));
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = X1 + X1_s1 * i;
            const double w = 0.5 * O2[k + O2_s1 * k] * Y1[b + Y1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * i;
            const double w = 0.5 * O2[k + O2_s1 * k] * X1[b + X1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * j;
            const double w = 0.5 * O2[k + O2_s1 * k] * Y1[b + Y1_s1 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * j;
            const double w = 0.5 * O2[k + O2_s1 * k] * X1[b + X1_s1 * i] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * i;
            const double w = V2[c + V2_s1 * b] * Y1[c + Y1_s1 * j] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * i;
            const double w = V2[c + V2_s1 * b] * X1[c + X1_s1 * j] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * j;
            const double w = V2[c + V2_s1 * b] * Y1[c + Y1_s1 * i] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * j;
            const double w = V2[c + V2_s1 * b] * X1[c + X1_s1 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * k;
            const double w = O2[k + O2_s1 * i] * Y1[b + Y1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * k;
            const double w = O2[k + O2_s1 * i] * X1[b + X1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * j;
            const double w = O2[k + O2_s1 * i] * Y1[b + Y1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * j;
            const double w = O2[k + O2_s1 * i] * X1[b + X1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * i;
            const double w = O2[k + O2_s1 * j] * Y1[b + Y1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * i;
            const double w = O2[k + O2_s1 * j] * X1[b + X1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X1 + X1_s1 * k;
            const double w = O2[k + O2_s1 * j] * Y1[b + Y1_s1 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Y1 + Y1_s1 * k;
            const double w = O2[k + O2_s1 * j] * X1[b + X1_s1 * i] * s;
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
            acc += Y1[b + Y1_s1 * j] * s * gk_dot(Q2 + Q2_s2 * a + Q2_s3 * i, X1 + 0, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
            acc += X1[b + X1_s1 * j] * s * gk_dot(Q2 + Q2_s2 * a + Q2_s3 * i, Y1 + 0, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
            for (int64_t k = 0; k < No; ++k) {
              acc -= Y1[b + Y1_s1 * k] * s * gk_dot(Q2 + Q2_s1 * k + Q2_s2 * a + Q2_s3 * i, X1 + X1_s1 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= X1[b + X1_s1 * k] * s * gk_dot(Q2 + Q2_s1 * k + Q2_s2 * a + Q2_s3 * i, Y1 + Y1_s1 * j, static_cast<int64_t>(Nv));
            }
            acc -= Y1[b + Y1_s1 * i] * s * gk_dot(Q2 + Q2_s2 * a + Q2_s3 * j, X1 + 0, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
            acc -= X1[b + X1_s1 * i] * s * gk_dot(Q2 + Q2_s2 * a + Q2_s3 * j, Y1 + 0, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
            for (int64_t k = 0; k < No; ++k) {
              acc += Y1[b + Y1_s1 * k] * s * gk_dot(Q2 + Q2_s1 * k + Q2_s2 * a + Q2_s3 * j, X1 + X1_s1 * i, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += X1[b + X1_s1 * k] * s * gk_dot(Q2 + Q2_s1 * k + Q2_s2 * a + Q2_s3 * j, Y1 + Y1_s1 * i, static_cast<int64_t>(Nv));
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * j;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * i] * X1[c + X1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * j;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * i] * Y1[c + Y1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * k;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * i] * X1[c + X1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * k;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * i] * Y1[c + Y1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * i;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * j] * X1[c + X1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * i;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * j] * Y1[c + Y1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = Y1 + Y1_s1 * k;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * j] * X1[c + X1_s1 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X1 + X1_s1 * k;
              const double w = Q2[c + Q2_s1 * k + Q2_s2 * b + Q2_s3 * j] * Y1[c + Y1_s1 * i] * s;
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
