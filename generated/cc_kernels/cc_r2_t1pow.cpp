// Written by generated/tools/gen_kernels.py from generated/tools/cc_r2_t1pow.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r2_t1pow(double* R2, const double* T, const double* U, const double* V, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t U_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s2 = V_s1 * Nv;
  const int64_t V_s3 = V_s2 * No;
  const int64_t A_s1 = static_cast<int64_t>(No);
  const int64_t A_s2 = A_s1 * No;
  const int64_t A_s3 = A_s2 * No;
  const int64_t Q1_s1 = static_cast<int64_t>(No);
  const int64_t W_s1 = static_cast<int64_t>(Nv);
  const int64_t S1_s1 = static_cast<int64_t>(Nv);
  const int64_t P1_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(No);
  const int64_t B_s2 = B_s1 * No;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Q2_s1 = static_cast<int64_t>(No);
  const int64_t S2_s1 = static_cast<int64_t>(Nv);
  const int64_t W2_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), U, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), V, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t A_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q1_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t W_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t S1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t P1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t B_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q2_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t S2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t W2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (A_n + Q1_n + W_n + S1_n + P1_n), 1));
  double* const __restrict A = scratch + 0;
  double* const __restrict Q1 = scratch + A_n;
  double* const __restrict W = scratch + A_n + Q1_n;
  double* const __restrict S1 = scratch + A_n + Q1_n + W_n;
  double* const __restrict P1 = scratch + A_n + Q1_n + W_n + S1_n;
  double* const B = A;  // based on the region it reuses
  double* const Q2 = Q1;  // based on the region it reuses
  double* const S2 = S1;  // based on the region it reuses
  double* const W2 = P1;  // based on the region it reuses
  for (int64_t n = 0; n < A_n; ++n) {
    A[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        la_multiply_blocked(V + V_s2 * i + V_s3 * j, T, W, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T, W, A + A_s2 * i + A_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Q1_n; ++n) {
    Q1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Q1 + Q1_s1 * i;
        const double* __restrict p0 = A + A_s1 * l + A_s2 * i + A_s3 * l;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < S1_n; ++n) {
    S1[n] = 0.0;
  }
  la_multiply_blocked(T, Q1, S1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < P1_n; ++n) {
    P1[n] = 0.0;
  }
  la_multiply_blocked(U, Q1, P1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T + T_s1 * i;
            const double w = 3.0 * Q1[k + Q1_s1 * k] * U[b + U_s1 * j] * s;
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
            const double* __restrict p0 = U + U_s1 * i;
            const double w = 3.0 * Q1[k + Q1_s1 * k] * T[b + T_s1 * j] * s;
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
            const double* __restrict p0 = T + T_s1 * j;
            const double w = 3.0 * Q1[k + Q1_s1 * k] * U[b + U_s1 * i] * s;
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
            const double* __restrict p0 = U + U_s1 * j;
            const double w = 3.0 * Q1[k + Q1_s1 * k] * T[b + T_s1 * i] * s;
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
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 6.0 * P1[b + P1_s1 * j] * s;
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
          const double* __restrict p0 = P1 + P1_s1 * i;
          const double w = 6.0 * T[b + T_s1 * j] * s;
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
          const double* __restrict p0 = S1 + S1_s1 * i;
          const double w = 6.0 * U[b + U_s1 * j] * s;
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
          const double* __restrict p0 = U + U_s1 * i;
          const double w = 6.0 * S1[b + S1_s1 * j] * s;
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
          const double* __restrict p0 = T + T_s1 * j;
          const double w = 6.0 * P1[b + P1_s1 * i] * s;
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
          const double* __restrict p0 = P1 + P1_s1 * j;
          const double w = 6.0 * T[b + T_s1 * i] * s;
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
          const double* __restrict p0 = S1 + S1_s1 * j;
          const double w = 6.0 * U[b + U_s1 * i] * s;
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
          const double* __restrict p0 = U + U_s1 * j;
          const double w = 6.0 * S1[b + S1_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W + W_s1 * l;
              const double* __restrict p0 = T + T_s1 * k;
              const double w = A[i + A_s1 * j + A_s2 * k + A_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        for (int64_t n = 0; n < W2_n; ++n) {
          W2[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W2 + W2_s1 * l;
              const double* __restrict p0 = T + T_s1 * k;
              const double w = A[j + A_s1 * i + A_s2 * k + A_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(W, U, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(U, W, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(W2, U, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(U, W2, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 3.0 * s, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < B_n; ++n) {
    B[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        la_multiply_blocked(V + V_s2 * i + V_s3 * j, T, W, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(U, W, B + B_s2 * i + B_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(W, U, B + B_s2 * i + B_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Q2_n; ++n) {
    Q2[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Q2 + Q2_s1 * i;
        const double* __restrict p0 = B + B_s1 * l + B_s2 * i + B_s3 * l;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < S2_n; ++n) {
    S2[n] = 0.0;
  }
  la_multiply_blocked(T, Q2, S2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T + T_s1 * i;
            const double w = 3.0 * Q2[k + Q2_s1 * k] * T[b + T_s1 * j] * s;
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
            const double* __restrict p0 = T + T_s1 * j;
            const double w = 3.0 * Q2[k + Q2_s1 * k] * T[b + T_s1 * i] * s;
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
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 6.0 * S2[b + S2_s1 * j] * s;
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
          const double* __restrict p0 = S2 + S2_s1 * i;
          const double w = 6.0 * T[b + T_s1 * j] * s;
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
          const double* __restrict p0 = T + T_s1 * j;
          const double w = 6.0 * S2[b + S2_s1 * i] * s;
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
          const double* __restrict p0 = S2 + S2_s1 * j;
          const double w = 6.0 * T[b + T_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W + W_s1 * l;
              const double* __restrict p0 = T + T_s1 * k;
              const double w = B[i + B_s1 * j + B_s2 * k + B_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(W, T, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(T, W, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -3.0 * s, 1.0);
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_cc_r2_t1pow(double* R2aa, double* R2bb, double* R2ab, const double* Ta, const double* Tb, const double* Ua, const double* Ub, const double* Vaa, const double* Vbb, const double* Vab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t Ta_s1 = static_cast<int64_t>(Nva);
  const int64_t Tb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Ua_s1 = static_cast<int64_t>(Nva);
  const int64_t Ub_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Vaa_s2 = Vaa_s1 * Nva;
  const int64_t Vaa_s3 = Vaa_s2 * Noa;
  const int64_t Vbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vbb_s2 = Vbb_s1 * Nvb;
  const int64_t Vbb_s3 = Vbb_s2 * Nob;
  const int64_t Vab_s1 = static_cast<int64_t>(Nva);
  const int64_t Vab_s2 = Vab_s1 * Nvb;
  const int64_t Vab_s3 = Vab_s2 * Noa;
  const int64_t Aaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Aaa_s2 = Aaa_s1 * Noa;
  const int64_t Aaa_s3 = Aaa_s2 * Noa;
  const int64_t Abb_s1 = static_cast<int64_t>(Nob);
  const int64_t Abb_s2 = Abb_s1 * Nob;
  const int64_t Abb_s3 = Abb_s2 * Nob;
  const int64_t Aab_s1 = static_cast<int64_t>(Noa);
  const int64_t Aab_s2 = Aab_s1 * Nob;
  const int64_t Aab_s3 = Aab_s2 * Noa;
  const int64_t Qa_s1 = static_cast<int64_t>(Noa);
  const int64_t Qb_s1 = static_cast<int64_t>(Nob);
  const int64_t Wa_s1 = static_cast<int64_t>(Nva);
  const int64_t Wb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Sa_s1 = static_cast<int64_t>(Nva);
  const int64_t Sb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Baa_s1 = static_cast<int64_t>(Noa);
  const int64_t Baa_s2 = Baa_s1 * Noa;
  const int64_t Baa_s3 = Baa_s2 * Noa;
  const int64_t Bbb_s1 = static_cast<int64_t>(Nob);
  const int64_t Bbb_s2 = Bbb_s1 * Nob;
  const int64_t Bbb_s3 = Bbb_s2 * Nob;
  const int64_t Bab_s1 = static_cast<int64_t>(Noa);
  const int64_t Bab_s2 = Bab_s1 * Nob;
  const int64_t Bab_s3 = Bab_s2 * Noa;
  const int64_t Qa2_s1 = static_cast<int64_t>(Noa);
  const int64_t Qb2_s1 = static_cast<int64_t>(Nob);
  const int64_t Sa2_s1 = static_cast<int64_t>(Nva);
  const int64_t Sb2_s1 = static_cast<int64_t>(Nvb);
  const int64_t W2a_s1 = static_cast<int64_t>(Nva);
  const int64_t W2b_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Ta, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Tb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Ua, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Ub, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Vaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Vbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Vab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Ta, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Tb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Ua, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Ub, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Vaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Vbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Vab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Ta, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Tb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Ua, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Ub, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Vaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Vbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Vab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Aaa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Abb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Aab_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Qa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Qb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Wa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Wb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Sa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Sb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Pa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Pb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Baa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Bbb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Bab_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Qa2_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Qb2_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Sa2_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Sb2_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t W2a_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t W2b_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t ya_n = static_cast<int64_t>(Noa);
  const int64_t y2a_n = static_cast<int64_t>(Noa);
  const int64_t yv_n = static_cast<int64_t>(Nva);
  const int64_t y2v_n = static_cast<int64_t>(Nva);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n + Wb_n + Sa_n + Sb_n + Pa_n + Pb_n), 1));
  double* const __restrict Aaa = scratch + 0;
  double* const __restrict Abb = scratch + Aaa_n;
  double* const __restrict Aab = scratch + Aaa_n + Abb_n;
  double* const __restrict Qa = scratch + Aaa_n + Abb_n + Aab_n;
  double* const __restrict Qb = scratch + Aaa_n + Abb_n + Aab_n + Qa_n;
  double* const __restrict Wa = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n;
  double* const __restrict Wb = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n;
  double* const __restrict Sa = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n + Wb_n;
  double* const __restrict Sb = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n + Wb_n + Sa_n;
  double* const __restrict Pa = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n + Wb_n + Sa_n + Sb_n;
  double* const __restrict Pb = scratch + Aaa_n + Abb_n + Aab_n + Qa_n + Qb_n + Wa_n + Wb_n + Sa_n + Sb_n + Pa_n;
  double* const Baa = Aaa;  // based on the region it reuses
  double* const Bbb = Abb;  // based on the region it reuses
  double* const Bab = Aab;  // based on the region it reuses
  double* const Qa2 = Qa;  // based on the region it reuses
  double* const Qb2 = Qb;  // based on the region it reuses
  double* const Sa2 = Sa;  // based on the region it reuses
  double* const Sb2 = Sb;  // based on the region it reuses
  double* const W2a = Pa;  // based on the region it reuses
  double* const W2b = Pb;  // based on the region it reuses
  double* const ya = Wa;  // based on the region it reuses
  double* const y2a = Pa;  // based on the region it reuses
  double* const yv = Wa;  // based on the region it reuses
  double* const y2v = Pa;  // based on the region it reuses
  for (int64_t n = 0; n < Aaa_n; ++n) {
    Aaa[n] = 0.0;
  }
  if (static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t n = 0; n < Wa_n; ++n) {
          Wa[n] = 0.0;
        }
        la_multiply_blocked(Vaa + Vaa_s2 * i + Vaa_s3 * j, Ta, Wa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Ta, Wa, Aaa + Aaa_s2 * i + Aaa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Abb_n; ++n) {
    Abb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t n = 0; n < Wb_n; ++n) {
          Wb[n] = 0.0;
        }
        la_multiply_blocked(Vbb + Vbb_s2 * I + Vbb_s3 * J, Tb, Wb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Tb, Wb, Abb + Abb_s2 * I + Abb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Aab_n; ++n) {
    Aab[n] = 0.0;
  }
  if (static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t n = 0; n < yv_n; ++n) {
            yv[n] = 0.0;
          }
          for (int64_t D = 0; D < Nvb; ++D) {
            {
              double* __restrict r = yv + 0;
              const double* __restrict p0 = Vab + Vab_s1 * D + Vab_s2 * i + Vab_s3 * J;
              const double w = Tb[D + Tb_s1 * L];
              for (int64_t c = 0; c < Nva; ++c) {
                r[c] += w * p0[c];
              }
            }
          }
          {
            for (int64_t k = 0; k < Noa; ++k) {
              double acc = 0.0;
              acc += gk_dot(Ta + Ta_s1 * k, yv + 0, static_cast<int64_t>(Nva));
              Aab[k + Aab_s1 * L + Aab_s2 * i + Aab_s3 * J] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qa_n; ++n) {
    Qa[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Qa + Qa_s1 * i;
        const double* __restrict p0 = Aaa + Aaa_s1 * l + Aaa_s2 * i + Aaa_s3 * l;
        for (int64_t k = 0; k < Noa; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Qa + Qa_s1 * i;
        const double* __restrict p0 = Aab + Aab_s1 * L + Aab_s2 * i + Aab_s3 * L;
        for (int64_t k = 0; k < Noa; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < Qb_n; ++n) {
    Qb[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += Aab[l + Aab_s1 * K + Aab_s2 * l + Aab_s3 * I];
        }
        Qb[K + Qb_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Qb + Qb_s1 * I;
        const double* __restrict p0 = Abb + Abb_s1 * L + Abb_s2 * I + Abb_s3 * L;
        for (int64_t K = 0; K < Nob; ++K) {
          r[K] += p0[K];
        }
      }
    }
  }
  for (int64_t n = 0; n < Sa_n; ++n) {
    Sa[n] = 0.0;
  }
  la_multiply_blocked(Ta, Qa, Sa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < Pa_n; ++n) {
    Pa[n] = 0.0;
  }
  la_multiply_blocked(Ua, Qa, Pa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < Sb_n; ++n) {
    Sb[n] = 0.0;
  }
  la_multiply_blocked(Tb, Qb, Sb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < Pb_n; ++n) {
    Pb[n] = 0.0;
  }
  la_multiply_blocked(Ub, Qb, Pb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Ua[b + Ua_s1 * j] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ua + Ua_s1 * i;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Ta[b + Ta_s1 * j] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * j;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Ua[b + Ua_s1 * i] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ua + Ua_s1 * j;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Ta[b + Ta_s1 * i] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Ua[b + Ua_s1 * j] * s;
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
            const double* __restrict p0 = Ua + Ua_s1 * i;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Ta[b + Ta_s1 * j] * s;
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
            const double* __restrict p0 = Ta + Ta_s1 * j;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Ua[b + Ua_s1 * i] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ua + Ua_s1 * j;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Ta[b + Ta_s1 * i] * s;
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
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ta + Ta_s1 * i;
          const double w = 6.0 * Pa[b + Pa_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Pa + Pa_s1 * i;
          const double w = 6.0 * Ta[b + Ta_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Sa + Sa_s1 * i;
          const double w = 6.0 * Ua[b + Ua_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ua + Ua_s1 * i;
          const double w = 6.0 * Sa[b + Sa_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ta + Ta_s1 * j;
          const double w = 6.0 * Pa[b + Pa_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Pa + Pa_s1 * j;
          const double w = 6.0 * Ta[b + Ta_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Sa + Sa_s1 * j;
          const double w = 6.0 * Ua[b + Ua_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ua + Ua_s1 * j;
          const double w = 6.0 * Sa[b + Sa_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * i;
            const double w = 3.0 * Qb[k + Qb_s1 * k] * Ub[b + Ub_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Ub + Ub_s1 * i;
            const double w = 3.0 * Qb[k + Qb_s1 * k] * Tb[b + Tb_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * j;
            const double w = 3.0 * Qb[k + Qb_s1 * k] * Ub[b + Ub_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Ub + Ub_s1 * j;
            const double w = 3.0 * Qb[k + Qb_s1 * k] * Tb[b + Tb_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * i;
            const double w = 3.0 * Qa[K + Qa_s1 * K] * Ub[b + Ub_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Ub + Ub_s1 * i;
            const double w = 3.0 * Qa[K + Qa_s1 * K] * Tb[b + Tb_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * j;
            const double w = 3.0 * Qa[K + Qa_s1 * K] * Ub[b + Ub_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Ub + Ub_s1 * j;
            const double w = 3.0 * Qa[K + Qa_s1 * K] * Tb[b + Tb_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Tb + Tb_s1 * i;
          const double w = 6.0 * Pb[b + Pb_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Pb + Pb_s1 * i;
          const double w = 6.0 * Tb[b + Tb_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Sb + Sb_s1 * i;
          const double w = 6.0 * Ub[b + Ub_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Ub + Ub_s1 * i;
          const double w = 6.0 * Sb[b + Sb_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Tb + Tb_s1 * j;
          const double w = 6.0 * Pb[b + Pb_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Pb + Pb_s1 * j;
          const double w = 6.0 * Tb[b + Tb_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Sb + Sb_s1 * j;
          const double w = 6.0 * Ub[b + Ub_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Ub + Ub_s1 * j;
          const double w = 6.0 * Sb[b + Sb_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Ub[B + Ub_s1 * J] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Ua + Ua_s1 * i;
            const double w = 3.0 * Qa[k + Qa_s1 * k] * Tb[B + Tb_s1 * J] * s;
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
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Ub[B + Ub_s1 * J] * s;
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
            const double* __restrict p0 = Ua + Ua_s1 * i;
            const double w = 3.0 * Qb[K + Qb_s1 * K] * Tb[B + Tb_s1 * J] * s;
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
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Ta + Ta_s1 * i;
          const double w = 6.0 * Pb[B + Pb_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Ua + Ua_s1 * i;
          const double w = 6.0 * Sb[B + Sb_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Sa + Sa_s1 * i;
          const double w = 6.0 * Ub[B + Ub_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Pa + Pa_s1 * i;
          const double w = 6.0 * Tb[B + Tb_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t n = 0; n < Wa_n; ++n) {
          Wa[n] = 0.0;
        }
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Wa + Wa_s1 * l;
              const double* __restrict p0 = Ta + Ta_s1 * k;
              const double w = Aaa[i + Aaa_s1 * j + Aaa_s2 * k + Aaa_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        for (int64_t n = 0; n < W2a_n; ++n) {
          W2a[n] = 0.0;
        }
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = W2a + W2a_s1 * l;
              const double* __restrict p0 = Ta + Ta_s1 * k;
              const double w = Aaa[j + Aaa_s1 * i + Aaa_s2 * k + Aaa_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(Wa, Ua, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(Ua, Wa, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(W2a, Ua, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(Ua, W2a, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 3.0 * s, 1.0);
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t n = 0; n < Wb_n; ++n) {
          Wb[n] = 0.0;
        }
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = Wb + Wb_s1 * l;
              const double* __restrict p0 = Tb + Tb_s1 * k;
              const double w = Abb[i + Abb_s1 * j + Abb_s2 * k + Abb_s3 * l];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        for (int64_t n = 0; n < W2b_n; ++n) {
          W2b[n] = 0.0;
        }
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = W2b + W2b_s1 * l;
              const double* __restrict p0 = Tb + Tb_s1 * k;
              const double w = Abb[j + Abb_s1 * i + Abb_s2 * k + Abb_s3 * l];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(Wb, Ub, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(Ub, Wb, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(W2b, Ub, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, -3.0 * s, 1.0);
        la_multiply_blocked(Ub, W2b, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 3.0 * s, 1.0);
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t B = 0; B < Nvb; ++B) {
          for (int64_t n = 0; n < ya_n; ++n) {
            ya[n] = 0.0;
          }
          {
            for (int64_t k = 0; k < Noa; ++k) {
              double acc = 0.0;
              acc += gk_dot_strided(Ub + B, Ub_s1, Aab + i + Aab_s1 * J + Aab_s2 * k, Aab_s3, Nob);
              ya[k] += acc;
            }
          }
          for (int64_t n = 0; n < y2a_n; ++n) {
            y2a[n] = 0.0;
          }
          {
            for (int64_t k = 0; k < Noa; ++k) {
              double acc = 0.0;
              acc += gk_dot_strided(Tb + B, Tb_s1, Aab + i + Aab_s1 * J + Aab_s2 * k, Aab_s3, Nob);
              y2a[k] += acc;
            }
          }
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
              const double* __restrict p0 = Ta + Ta_s1 * k;
              const double w = 6.0 * ya[k] * s;
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
              const double* __restrict p0 = Ua + Ua_s1 * k;
              const double w = 6.0 * y2a[k] * s;
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Baa_n; ++n) {
    Baa[n] = 0.0;
  }
  if (static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t n = 0; n < Wa_n; ++n) {
          Wa[n] = 0.0;
        }
        la_multiply_blocked(Vaa + Vaa_s2 * i + Vaa_s3 * j, Ta, Wa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Ua, Wa, Baa + Baa_s2 * i + Baa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Wa, Ua, Baa + Baa_s2 * i + Baa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, -1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Bbb_n; ++n) {
    Bbb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t n = 0; n < Wb_n; ++n) {
          Wb[n] = 0.0;
        }
        la_multiply_blocked(Vbb + Vbb_s2 * I + Vbb_s3 * J, Tb, Wb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Ub, Wb, Bbb + Bbb_s2 * I + Bbb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Wb, Ub, Bbb + Bbb_s2 * I + Bbb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, -1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Bab_n; ++n) {
    Bab[n] = 0.0;
  }
  if (static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t n = 0; n < yv_n; ++n) {
            yv[n] = 0.0;
          }
          for (int64_t D = 0; D < Nvb; ++D) {
            {
              double* __restrict r = yv + 0;
              const double* __restrict p0 = Vab + Vab_s1 * D + Vab_s2 * i + Vab_s3 * J;
              const double w = Tb[D + Tb_s1 * L];
              for (int64_t c = 0; c < Nva; ++c) {
                r[c] += w * p0[c];
              }
            }
          }
          for (int64_t n = 0; n < y2v_n; ++n) {
            y2v[n] = 0.0;
          }
          for (int64_t D = 0; D < Nvb; ++D) {
            {
              double* __restrict r = y2v + 0;
              const double* __restrict p0 = Vab + Vab_s1 * D + Vab_s2 * i + Vab_s3 * J;
              const double w = Ub[D + Ub_s1 * L];
              for (int64_t c = 0; c < Nva; ++c) {
                r[c] += w * p0[c];
              }
            }
          }
          {
            for (int64_t k = 0; k < Noa; ++k) {
              double acc = 0.0;
              acc += gk_dot(Ua + Ua_s1 * k, yv + 0, static_cast<int64_t>(Nva));
              acc += gk_dot(Ta + Ta_s1 * k, y2v + 0, static_cast<int64_t>(Nva));
              Bab[k + Bab_s1 * L + Bab_s2 * i + Bab_s3 * J] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qa2_n; ++n) {
    Qa2[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Qa2 + Qa2_s1 * i;
        const double* __restrict p0 = Baa + Baa_s1 * l + Baa_s2 * i + Baa_s3 * l;
        for (int64_t k = 0; k < Noa; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Qa2 + Qa2_s1 * i;
        const double* __restrict p0 = Bab + Bab_s1 * L + Bab_s2 * i + Bab_s3 * L;
        for (int64_t k = 0; k < Noa; ++k) {
          r[k] += p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < Qb2_n; ++n) {
    Qb2[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += Bab[l + Bab_s1 * K + Bab_s2 * l + Bab_s3 * I];
        }
        Qb2[K + Qb2_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Qb2 + Qb2_s1 * I;
        const double* __restrict p0 = Bbb + Bbb_s1 * L + Bbb_s2 * I + Bbb_s3 * L;
        for (int64_t K = 0; K < Nob; ++K) {
          r[K] += p0[K];
        }
      }
    }
  }
  for (int64_t n = 0; n < Sa2_n; ++n) {
    Sa2[n] = 0.0;
  }
  la_multiply_blocked(Ta, Qa2, Sa2, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < Sb2_n; ++n) {
    Sb2[n] = 0.0;
  }
  la_multiply_blocked(Tb, Qb2, Sb2, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qa2[k + Qa2_s1 * k] * Ta[b + Ta_s1 * j] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * j;
            const double w = 3.0 * Qa2[k + Qa2_s1 * k] * Ta[b + Ta_s1 * i] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qb2[K + Qb2_s1 * K] * Ta[b + Ta_s1 * j] * s;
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
            const double* __restrict p0 = Ta + Ta_s1 * j;
            const double w = 3.0 * Qb2[K + Qb2_s1 * K] * Ta[b + Ta_s1 * i] * s;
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
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ta + Ta_s1 * i;
          const double w = 6.0 * Sa2[b + Sa2_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Sa2 + Sa2_s1 * i;
          const double w = 6.0 * Ta[b + Ta_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Ta + Ta_s1 * j;
          const double w = 6.0 * Sa2[b + Sa2_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Sa2 + Sa2_s1 * j;
          const double w = 6.0 * Ta[b + Ta_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * i;
            const double w = 3.0 * Qb2[k + Qb2_s1 * k] * Tb[b + Tb_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * j;
            const double w = 3.0 * Qb2[k + Qb2_s1 * k] * Tb[b + Tb_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * i;
            const double w = 3.0 * Qa2[K + Qa2_s1 * K] * Tb[b + Tb_s1 * j] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t K = 0; K < Noa; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Tb + Tb_s1 * j;
            const double w = 3.0 * Qa2[K + Qa2_s1 * K] * Tb[b + Tb_s1 * i] * s;
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Tb + Tb_s1 * i;
          const double w = 6.0 * Sb2[b + Sb2_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Sb2 + Sb2_s1 * i;
          const double w = 6.0 * Tb[b + Tb_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Tb + Tb_s1 * j;
          const double w = 6.0 * Sb2[b + Sb2_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Sb2 + Sb2_s1 * j;
          const double w = 6.0 * Tb[b + Tb_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qa2[k + Qa2_s1 * k] * Tb[B + Tb_s1 * J] * s;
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
            const double* __restrict p0 = Ta + Ta_s1 * i;
            const double w = 3.0 * Qb2[K + Qb2_s1 * K] * Tb[B + Tb_s1 * J] * s;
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
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Ta + Ta_s1 * i;
          const double w = 6.0 * Sb2[B + Sb2_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = Sa2 + Sa2_s1 * i;
          const double w = 6.0 * Tb[B + Tb_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t n = 0; n < Wa_n; ++n) {
          Wa[n] = 0.0;
        }
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Wa + Wa_s1 * l;
              const double* __restrict p0 = Ta + Ta_s1 * k;
              const double w = Baa[i + Baa_s1 * j + Baa_s2 * k + Baa_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(Wa, Ta, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(Ta, Wa, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, -3.0 * s, 1.0);
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t n = 0; n < Wb_n; ++n) {
          Wb[n] = 0.0;
        }
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = Wb + Wb_s1 * l;
              const double* __restrict p0 = Tb + Tb_s1 * k;
              const double w = Bbb[i + Bbb_s1 * j + Bbb_s2 * k + Bbb_s3 * l];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(Wb, Tb, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 3.0 * s, 1.0);
        la_multiply_blocked(Tb, Wb, R2bb + R2bb_s2 * i + R2bb_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, -3.0 * s, 1.0);
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t B = 0; B < Nvb; ++B) {
          for (int64_t n = 0; n < ya_n; ++n) {
            ya[n] = 0.0;
          }
          {
            for (int64_t k = 0; k < Noa; ++k) {
              double acc = 0.0;
              acc += gk_dot_strided(Tb + B, Tb_s1, Bab + i + Bab_s1 * J + Bab_s2 * k, Bab_s3, Nob);
              ya[k] += acc;
            }
          }
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
              const double* __restrict p0 = Ta + Ta_s1 * k;
              const double w = 6.0 * ya[k] * s;
              for (int64_t a = 0; a < Nva; ++a) {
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

void gk_r_cc_r2_t1pow(double* R2, const double* T, const double* U, const double* V, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t U_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s2 = V_s1 * Nv;
  const int64_t V_s3 = V_s2 * No;
  const int64_t A_s1 = static_cast<int64_t>(No);
  const int64_t A_s2 = A_s1 * No;
  const int64_t A_s3 = A_s2 * No;
  const int64_t Q1_s1 = static_cast<int64_t>(No);
  const int64_t W_s1 = static_cast<int64_t>(Nv);
  const int64_t S1_s1 = static_cast<int64_t>(Nv);
  const int64_t P1_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(No);
  const int64_t B_s2 = B_s1 * No;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Q2_s1 = static_cast<int64_t>(No);
  const int64_t S2_s1 = static_cast<int64_t>(Nv);
  const int64_t W2_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), U, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), V, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t A_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q1_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t W_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t S1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t P1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t B_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q2_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t S2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t W2_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (A_n + Q1_n + W_n + S1_n + P1_n), 1));
  double* const __restrict A = scratch + 0;
  double* const __restrict Q1 = scratch + A_n;
  double* const __restrict W = scratch + A_n + Q1_n;
  double* const __restrict S1 = scratch + A_n + Q1_n + W_n;
  double* const __restrict P1 = scratch + A_n + Q1_n + W_n + S1_n;
  double* const B = A;  // based on the region it reuses
  double* const Q2 = Q1;  // based on the region it reuses
  double* const S2 = S1;  // based on the region it reuses
  double* const W2 = P1;  // based on the region it reuses
  for (int64_t n = 0; n < A_n; ++n) {
    A[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        la_multiply_blocked(V + V_s2 * i + V_s3 * j, T, W, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T, W, A + A_s2 * i + A_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Q1_n; ++n) {
    Q1[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc -= A[l + A_s1 * k + A_s2 * i + A_s3 * l];
        }
        Q1[k + Q1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Q1 + Q1_s1 * i;
        const double* __restrict p0 = A + A_s1 * l + A_s2 * i + A_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += w * p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < S1_n; ++n) {
    S1[n] = 0.0;
  }
  la_multiply_blocked(T, Q1, S1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t n = 0; n < P1_n; ++n) {
    P1[n] = 0.0;
  }
  la_multiply_blocked(U, Q1, P1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T + T_s1 * i;
            const double w = 6.0 * Q1[k + Q1_s1 * k] * U[b + U_s1 * j] * s;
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
            const double* __restrict p0 = U + U_s1 * i;
            const double w = 6.0 * Q1[k + Q1_s1 * k] * T[b + T_s1 * j] * s;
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
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 6.0 * P1[b + P1_s1 * j] * s;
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
          const double* __restrict p0 = P1 + P1_s1 * i;
          const double w = 6.0 * T[b + T_s1 * j] * s;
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
          const double* __restrict p0 = S1 + S1_s1 * i;
          const double w = 6.0 * U[b + U_s1 * j] * s;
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
          const double* __restrict p0 = U + U_s1 * i;
          const double w = 6.0 * S1[b + S1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W + W_s1 * l;
              const double* __restrict p0 = T + T_s1 * k;
              const double w = A[i + A_s1 * j + A_s2 * k + A_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        for (int64_t n = 0; n < W2_n; ++n) {
          W2[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W2 + W2_s1 * l;
              const double* __restrict p0 = U + U_s1 * k;
              const double w = A[i + A_s1 * j + A_s2 * k + A_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(W, U, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 6.0 * s, 1.0);
        la_multiply_blocked(W2, T, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 6.0 * s, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < B_n; ++n) {
    B[n] = 0.0;
  }
  if (static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        la_multiply_blocked(V + V_s2 * i + V_s3 * j, T, W, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        for (int64_t n = 0; n < W2_n; ++n) {
          W2[n] = 0.0;
        }
        la_multiply_blocked(V + V_s2 * i + V_s3 * j, U, W2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(U, W, B + B_s2 * i + B_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(T, W2, B + B_s2 * i + B_s3 * j, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
      }
    }
  }
  for (int64_t n = 0; n < Q2_n; ++n) {
    Q2[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc -= B[l + B_s1 * k + B_s2 * i + B_s3 * l];
        }
        Q2[k + Q2_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Q2 + Q2_s1 * i;
        const double* __restrict p0 = B + B_s1 * l + B_s2 * i + B_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t k = 0; k < No; ++k) {
          r[k] += w * p0[k];
        }
      }
    }
  }
  for (int64_t n = 0; n < S2_n; ++n) {
    S2[n] = 0.0;
  }
  la_multiply_blocked(T, Q2, S2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T + T_s1 * i;
            const double w = 6.0 * Q2[k + Q2_s1 * k] * T[b + T_s1 * j] * s;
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
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 6.0 * S2[b + S2_s1 * j] * s;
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
          const double* __restrict p0 = S2 + S2_s1 * i;
          const double w = 6.0 * T[b + T_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < W_n; ++n) {
          W[n] = 0.0;
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = W + W_s1 * l;
              const double* __restrict p0 = T + T_s1 * k;
              const double w = B[i + B_s1 * j + B_s2 * k + B_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
        la_multiply_blocked(W, T, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 6.0 * s, 1.0);
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
