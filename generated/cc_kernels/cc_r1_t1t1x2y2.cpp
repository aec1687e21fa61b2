// Written by generated/tools/gen_kernels.py from generated/tools/cc_r1_t1t1x2y2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r1_t1t1x2y2(double* R1, const double* T1, const double* U1, const double* X2, const double* Y2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t U1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t W_s1 = static_cast<int64_t>(No);
  const int64_t W_s2 = W_s1 * No;
  const int64_t W_s3 = W_s2 * No;
  const int64_t woo_s1 = static_cast<int64_t>(No);
  const int64_t v_s1 = static_cast<int64_t>(Nv);
  const int64_t y_s1 = static_cast<int64_t>(Nv);
  const int64_t u_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), U1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t woo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t v_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t y_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t u_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + woo_n + v_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict woo = scratch + W_n;
  double* const __restrict v = scratch + W_n + woo_n;
  double* const y = v;  // based on the region it reuses
  double* const u = v;  // based on the region it reuses
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < v_n; ++n) {
          v[n] = 0.0;
        }
        la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * j, T1, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T1, v, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < woo_n; ++n) {
    woo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * i + W_s3 * l;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < v_n; ++n) {
    v[n] = 0.0;
  }
  la_multiply_blocked(U1, woo, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -2.0, 1.0);
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = v + v_s1 * k;
        const double* __restrict p0 = U1 + U1_s1 * k;
        const double w = woo[n + woo_s1 * n];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
          const double w = v[c + v_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < y_n; ++n) {
    y[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = y + y_s1 * k;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l;
          const double w = 2.0 * U1[c + U1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(y, woo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t n = 0; n < u_n; ++n) {
          u[n] = 0.0;
        }
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, U1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = u + u_s1 * m;
              const double w = W[k + W_s1 * l + W_s2 * i + W_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < v_n; ++n) {
          v[n] = 0.0;
        }
        la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * j, U1, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T1, v, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(v, T1, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < woo_n; ++n) {
    woo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * i + W_s3 * l;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < v_n; ++n) {
    v[n] = 0.0;
  }
  la_multiply_blocked(T1, woo, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -2.0, 1.0);
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = v + v_s1 * k;
        const double* __restrict p0 = T1 + T1_s1 * k;
        const double w = woo[n + woo_s1 * n];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
          const double w = v[c + v_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < y_n; ++n) {
    y[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = y + y_s1 * k;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l;
          const double w = 2.0 * T1[c + T1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(y, woo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t n = 0; n < u_n; ++n) {
          u[n] = 0.0;
        }
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, T1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = u + u_s1 * m;
              const double w = W[k + W_s1 * l + W_s2 * i + W_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_cc_r1_t1t1x2y2(double* R1, const double* T1, const double* U1, const double* X2, const double* Y2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t U1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t W_s1 = static_cast<int64_t>(No);
  const int64_t W_s2 = W_s1 * No;
  const int64_t W_s3 = W_s2 * No;
  const int64_t woo_s1 = static_cast<int64_t>(No);
  const int64_t v_s1 = static_cast<int64_t>(Nv);
  const int64_t y_s1 = static_cast<int64_t>(Nv);
  const int64_t u_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), U1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t woo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t v_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t y_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t u_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + woo_n + v_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict woo = scratch + W_n;
  double* const __restrict v = scratch + W_n + woo_n;
  double* const y = v;  // based on the region it reuses
  double* const u = v;  // based on the region it reuses
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < v_n; ++n) {
          v[n] = 0.0;
        }
        la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * j, T1, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T1, v, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < woo_n; ++n) {
    woo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * i + W_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += w * p0[k];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * l + W_s3 * i;
        for (int64_t k = 0; k < No; ++k) {
          r[k] -= p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < v_n; ++n) {
    v[n] = 0.0;
  }
  la_multiply_blocked(U1, woo, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -2.0, 1.0);
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = v + v_s1 * k;
        const double* __restrict p0 = U1 + U1_s1 * k;
        const double w = 2.0 * woo[n + woo_s1 * n];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= s * gk_dot(Y2 + Y2_s1 * a + Y2_s2 * i + Y2_s3 * k, v + v_s1 * k, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
          const double w = 2.0 * v[c + v_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < y_n; ++n) {
    y[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * gk_dot(Y2 + Y2_s1 * a + Y2_s2 * k + Y2_s3 * l, U1 + U1_s1 * l, static_cast<int64_t>(Nv));
        }
        y[a + y_s1 * k] += acc;
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = y + y_s1 * k;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l;
          const double w = 4.0 * U1[c + U1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(y, woo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t n = 0; n < u_n; ++n) {
          u[n] = 0.0;
        }
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, U1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 2.0, 1.0);
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, U1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0, 1.0);
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = u + u_s1 * m;
              const double w = 2.0 * W[k + W_s1 * l + W_s2 * i + W_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < v_n; ++n) {
          v[n] = 0.0;
        }
        la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * j, T1, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(U1, v, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < v_n; ++n) {
          v[n] = 0.0;
        }
        la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * j, U1, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T1, v, W + W_s2 * i + W_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < woo_n; ++n) {
    woo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * i + W_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += w * p0[k];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = woo + woo_s1 * i;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * l + W_s3 * i;
        for (int64_t k = 0; k < No; ++k) {
          r[k] -= p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < v_n; ++n) {
    v[n] = 0.0;
  }
  la_multiply_blocked(T1, woo, v, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -2.0, 1.0);
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t n = 0; n < No; ++n) {
      {
        double* __restrict r = v + v_s1 * k;
        const double* __restrict p0 = T1 + T1_s1 * k;
        const double w = 2.0 * woo[n + woo_s1 * n];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= s * gk_dot(Y2 + Y2_s1 * a + Y2_s2 * i + Y2_s3 * k, v + v_s1 * k, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
          const double w = 2.0 * v[c + v_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < y_n; ++n) {
    y[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * gk_dot(Y2 + Y2_s1 * a + Y2_s2 * k + Y2_s3 * l, T1 + T1_s1 * l, static_cast<int64_t>(Nv));
        }
        y[a + y_s1 * k] += acc;
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = y + y_s1 * k;
          const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l;
          const double w = 4.0 * T1[c + T1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(y, woo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t n = 0; n < u_n; ++n) {
          u[n] = 0.0;
        }
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, T1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, T1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0, 1.0);
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = u + u_s1 * m;
              const double w = W[k + W_s1 * l + W_s2 * i + W_s3 * m] * s;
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
              const double* __restrict p0 = u + u_s1 * m;
              const double w = W[k + W_s1 * l + W_s2 * m + W_s3 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(No) > 0) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t n = 0; n < u_n; ++n) {
          u[n] = 0.0;
        }
        la_multiply_blocked(Y2 + Y2_s2 * k + Y2_s3 * l, T1, u, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = u + u_s1 * m;
              const double w = 2.0 * W[k + W_s1 * l + W_s2 * i + W_s3 * m] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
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
