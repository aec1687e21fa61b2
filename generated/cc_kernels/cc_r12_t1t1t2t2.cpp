// Written by generated/tools/gen_kernels.py from generated/tools/cc_r12_t1t1t2t2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_r_cc_r12_t1t1t2t2(double* R1, double* R2, const double* T1, const double* T2, const double* V, double f, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t V_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s2 = V_s1 * Nv;
  const int64_t V_s3 = V_s2 * No;
  const int64_t W1_s1 = static_cast<int64_t>(No);
  const int64_t W1_s2 = W1_s1 * No;
  const int64_t W1_s3 = W1_s2 * No;
  const int64_t W2_s1 = static_cast<int64_t>(No);
  const int64_t W2_s2 = W2_s1 * No;
  const int64_t W2_s3 = W2_s2 * No;
  const int64_t W3_s1 = static_cast<int64_t>(No);
  const int64_t W3_s2 = W3_s1 * No;
  const int64_t W3_s3 = W3_s2 * No;
  const int64_t W4_s1 = static_cast<int64_t>(No);
  const int64_t W4_s2 = W4_s1 * No;
  const int64_t W4_s3 = W4_s2 * No;
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), V, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), V, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W1_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t W2_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t W3_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t W4_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W1_n + W2_n + W3_n), 1));
  double* const __restrict W1 = scratch + 0;
  double* const __restrict W2 = scratch + W1_n;
  double* const __restrict W3 = scratch + W1_n + W2_n;
  double* const W4 = W2;  // based on the region it reuses
  for (int64_t n = 0; n < W1_n; ++n) {
    W1[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * i + T2_s3 * j, V + V_s2 * k + V_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            W1[k + W1_s1 * l + W1_s2 * i + W1_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W3_n; ++n) {
    W3[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            for (int64_t d = 0; d < Nv; ++d) {
              acc += T1[d + T1_s1 * l] * gk_dot(T1 + T1_s1 * k, V + V_s1 * d + V_s2 * i + V_s3 * j, static_cast<int64_t>(Nv));
            }
            W3[k + W3_s1 * l + W3_s2 * i + W3_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W2_n; ++n) {
    W2[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            for (int64_t d = 0; d < Nv; ++d) {
              acc += T1[d + T1_s1 * l] * gk_dot(T1 + T1_s1 * k, T2 + T2_s1 * d + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j] += acc;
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
              const double* __restrict p0 = V + V_s1 * b + V_s2 * k + V_s3 * l;
              const double w = W2[k + W2_s1 * l + W2_s2 * i + W2_s3 * j];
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
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
              const double w = W3[i + W3_s1 * j + W3_s2 * k + W3_s3 * l];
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
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
              const double w = W3[k + W3_s1 * l + W3_s2 * i + W3_s3 * j];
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
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = T1[b + T1_s1 * l] * W1[k + W1_s1 * l + W1_s2 * i + W1_s3 * j];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W4_n; ++n) {
    W4[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            W4[k + W4_s1 * l + W4_s2 * i + W4_s3 * j] += acc;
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
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= W4[i + W4_s1 * m + W4_s2 * k + W4_s3 * l] * gk_dot(T1 + T1_s1 * m, V + V_s1 * a + V_s2 * k + V_s3 * l, static_cast<int64_t>(Nv));
            }
          }
        }
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= W1[i + W1_s1 * m + W1_s2 * k + W1_s3 * l] * gk_dot(T1 + T1_s1 * m, T2 + T2_s1 * a + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv));
            }
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = V + V_s1 * c + V_s2 * k + V_s3 * l;
              const double w = 2.0 * T1[c + T1_s1 * m] * W4[i + W4_s1 * m + W4_s2 * k + W4_s3 * l];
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
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * l;
              const double w = 2.0 * T1[c + T1_s1 * m] * W1[i + W1_s1 * m + W1_s2 * k + W1_s3 * l];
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
