// Written by generated/tools/gen_kernels.py from generated/tools/cc_r2_t1x2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r2_t1x2(double* R2, const double* T1, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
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
  const int64_t W_s1 = static_cast<int64_t>(Nv);
  const int64_t W_s2 = W_s1 * Nv;
  const int64_t W_s3 = W_s2 * No;
  const int64_t Zv_s1 = static_cast<int64_t>(Nv);
  const int64_t Zv_s2 = Zv_s1 * No;
  const int64_t Zv_s3 = Zv_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(No);
  const int64_t Y_s2 = Y_s1 * No;
  const int64_t Y_s3 = Y_s2 * No;
  const int64_t Gf_s1 = static_cast<int64_t>(Nv);
  const int64_t Hf_s1 = static_cast<int64_t>(Nv);
  const int64_t Kf_s1 = static_cast<int64_t>(No);
  const int64_t Zo_s1 = static_cast<int64_t>(Nv);
  const int64_t Zo_s2 = Zo_s1 * No;
  const int64_t Zo_s3 = Zo_s2 * No;
  const int64_t Gv_s1 = static_cast<int64_t>(Nv);
  const int64_t Go_s1 = static_cast<int64_t>(Nv);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  const int64_t Ko_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Y_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Gf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Hf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Kf_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Gv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Go_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Ko_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + Zv_n + Y_n + Gf_n + Hf_n + Kf_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict Zv = scratch + W_n;
  double* const __restrict Y = scratch + W_n + Zv_n;
  double* const __restrict Gf = scratch + W_n + Zv_n + Y_n;
  double* const __restrict Hf = scratch + W_n + Zv_n + Y_n + Gf_n;
  double* const __restrict Kf = scratch + W_n + Zv_n + Y_n + Gf_n + Hf_n;
  double* const Zo = Zv;  // based on the region it reuses
  double* const Gv = Gf;  // based on the region it reuses
  double* const Go = Gf;  // based on the region it reuses
  double* const Hv = Hf;  // based on the region it reuses
  double* const Ko = Kf;  // based on the region it reuses
  for (int64_t n = 0; n < Gf_n; ++n) {
    Gf[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
        }
        Gf[b + Gf_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Kf_n; ++n) {
    Kf[n] = 0.0;
  }
  la_multiply_blocked(Fvo, T1, Kf, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Hf_n; ++n) {
    Hf[n] = 0.0;
  }
  la_multiply_blocked(Fvo, T1, Hf, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  la_multiply_blocked(X2, Kf, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Hf, X2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
            const double w = Kf[k + Kf_s1 * k] * s;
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
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = Gf[b + Gf_s1 * j] * s;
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
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = Gf[b + Gf_s1 * i] * s;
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
          const double* __restrict p0 = Gf + Gf_s1 * j;
          const double w = T1[b + T1_s1 * i] * s;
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
          const double* __restrict p0 = Gf + Gf_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j;
            const double w = Kf[k + Kf_s1 * i] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = Hf[c + Hf_s1 * b] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t k = 0; k < No; ++k) {
      la_multiply_blocked(Rvvvo + Rvvvo_s3 * k, T1, W + W_s3 * k, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Zv_n; ++n) {
    Zv[n] = 0.0;
  }
  la_multiply_blocked(Rvvvo, X2, Zv, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Gv_n; ++n) {
    Gv[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Gv + Gv_s1 * j;
        const double* __restrict p0 = Zv + Zv_s1 * l + Zv_s2 * j + Zv_s3 * l;
        for (int64_t b = 0; b < Nv; ++b) {
          r[b] += p0[b];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hv_n; ++n) {
    Hv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Hv + Hv_s1 * a;
        const double* __restrict p0 = W + W_s1 * a + W_s2 * l + W_s3 * l;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  la_multiply_blocked(Hv, X2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = 0.5 * Gv[b + Gv_s1 * j] * s;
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
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = 0.5 * Gv[b + Gv_s1 * i] * s;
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
          const double* __restrict p0 = Gv + Gv_s1 * j;
          const double w = 0.5 * T1[b + T1_s1 * i] * s;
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
          const double* __restrict p0 = Gv + Gv_s1 * i;
          const double w = 0.5 * T1[b + T1_s1 * j] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = Hv[c + Hv_s1 * b] * s;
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = 0.5 * Zv[b + Zv_s1 * k + Zv_s2 * i + Zv_s3 * j] * s;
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
            const double* __restrict p0 = Zv + Zv_s1 * k + Zv_s2 * i + Zv_s3 * j;
            const double w = 0.5 * T1[b + T1_s1 * k] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * k, W + W_s2 * j + W_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(W + W_s2 * i + W_s3 * k, X2 + X2_s2 * k + X2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2 + X2_s2 * k + X2_s3 * j, W + W_s2 * i + W_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(W + W_s2 * j + W_s3 * k, X2 + X2_s2 * i + X2_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Y_n; ++n) {
    Y[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, T1 + T1_s1 * j, static_cast<int64_t>(Nv));
            Y[i + Y_s1 * j + Y_s2 * k + Y_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ko_n; ++n) {
    Ko[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += Y[i + Y_s1 * l + Y_s2 * k + Y_s3 * l];
        }
        Ko[k + Ko_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Go_n; ++n) {
    Go[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += gk_dot(X2 + X2_s1 * b + X2_s2 * k + X2_s3 * l, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        Go[b + Go_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Zo_n; ++n) {
    Zo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              acc += gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * j, Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
            }
            Zo[a + Zo_s1 * k + Zo_s2 * i + Zo_s3 * j] += acc;
          }
        }
      }
    }
  }
  la_multiply_blocked(X2, Ko, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(X2, Y, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = 0.5 * Go[b + Go_s1 * j] * s;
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
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = 0.5 * Go[b + Go_s1 * i] * s;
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
          const double* __restrict p0 = Go + Go_s1 * j;
          const double w = 0.5 * T1[b + T1_s1 * i] * s;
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
          const double* __restrict p0 = Go + Go_s1 * i;
          const double w = 0.5 * T1[b + T1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j;
            const double w = Ko[k + Ko_s1 * i] * s;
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
            const double* __restrict p0 = Zo + Zo_s1 * k + Zo_s2 * i + Zo_s3 * j;
            const double w = T1[b + T1_s1 * k] * s;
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Zo[b + Zo_s1 * k + Zo_s2 * j + Zo_s3 * i] * s;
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
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * l;
              const double w = 0.5 * Y[j + Y_s1 * i + Y_s2 * k + Y_s3 * l] * s;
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

void gk_r_cc_r2_t1x2(double* R2, const double* T1, const double* X2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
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
  const int64_t W_s1 = static_cast<int64_t>(Nv);
  const int64_t W_s2 = W_s1 * Nv;
  const int64_t W_s3 = W_s2 * No;
  const int64_t Wx_s1 = static_cast<int64_t>(Nv);
  const int64_t Wx_s2 = Wx_s1 * Nv;
  const int64_t Wx_s3 = Wx_s2 * No;
  const int64_t Zv_s1 = static_cast<int64_t>(Nv);
  const int64_t Zv_s2 = Zv_s1 * No;
  const int64_t Zv_s3 = Zv_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(No);
  const int64_t Y_s2 = Y_s1 * No;
  const int64_t Y_s3 = Y_s2 * No;
  const int64_t Hf_s1 = static_cast<int64_t>(Nv);
  const int64_t Kf_s1 = static_cast<int64_t>(No);
  const int64_t Gf_s1 = static_cast<int64_t>(Nv);
  const int64_t Zo_s1 = static_cast<int64_t>(Nv);
  const int64_t Zo_s2 = Zo_s1 * No;
  const int64_t Zo_s3 = Zo_s2 * No;
  const int64_t Gv_s1 = static_cast<int64_t>(Nv);
  const int64_t Go_s1 = static_cast<int64_t>(Nv);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  const int64_t Ko_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Wx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Y_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Hf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Kf_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Gf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Zo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Gv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Go_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Ko_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + Wx_n + Zv_n + Y_n + Hf_n + Kf_n + Gf_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict Wx = scratch + W_n;
  double* const __restrict Zv = scratch + W_n + Wx_n;
  double* const __restrict Y = scratch + W_n + Wx_n + Zv_n;
  double* const __restrict Hf = scratch + W_n + Wx_n + Zv_n + Y_n;
  double* const __restrict Kf = scratch + W_n + Wx_n + Zv_n + Y_n + Hf_n;
  double* const __restrict Gf = scratch + W_n + Wx_n + Zv_n + Y_n + Hf_n + Kf_n;
  double* const Zo = Zv;  // based on the region it reuses
  double* const Gv = Gf;  // based on the region it reuses
  double* const Go = Gf;  // based on the region it reuses
  double* const Hv = Hf;  // based on the region it reuses
  double* const Ko = Kf;  // based on the region it reuses
  for (int64_t n = 0; n < Gf_n; ++n) {
    Gf[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
        }
        Gf[b + Gf_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Gf + Gf_s1 * j;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * k + X2_s3 * j;
          const double w = Fvo[c + Fvo_s1 * k];
          for (int64_t b = 0; b < Nv; ++b) {
            r[b] -= w * p0[b];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Kf_n; ++n) {
    Kf[n] = 0.0;
  }
  la_multiply_blocked(Fvo, T1, Kf, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Hf_n; ++n) {
    Hf[n] = 0.0;
  }
  la_multiply_blocked(Fvo, T1, Hf, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  la_multiply_blocked(X2, Kf, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Hf, X2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
            const double w = 2.0 * Kf[k + Kf_s1 * k] * s;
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
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = Gf[b + Gf_s1 * j] * s;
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
          const double* __restrict p0 = Gf + Gf_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j;
            const double w = Kf[k + Kf_s1 * i] * s;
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
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = Hf[c + Hf_s1 * b] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  if (static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) > 0) {
    for (int64_t k = 0; k < No; ++k) {
      la_multiply_blocked(Rvvvo + Rvvvo_s3 * k, T1, W + W_s3 * k, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Wx_n; ++n) {
    Wx[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = Wx + Wx_s1 * b + Wx_s2 * j + Wx_s3 * k;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * e + Rvvvo_s2 * b + Rvvvo_s3 * k;
            const double w = T1[e + T1_s1 * j];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zv_n; ++n) {
    Zv[n] = 0.0;
  }
  la_multiply_blocked(Rvvvo, X2, Zv, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Gv_n; ++n) {
    Gv[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Gv + Gv_s1 * j;
        const double* __restrict p0 = Zv + Zv_s1 * l + Zv_s2 * j + Zv_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t b = 0; b < Nv; ++b) {
          r[b] += w * p0[b];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Gv + Gv_s1 * j;
        const double* __restrict p0 = Zv + Zv_s1 * l + Zv_s2 * l + Zv_s3 * j;
        for (int64_t b = 0; b < Nv; ++b) {
          r[b] -= p0[b];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hv_n; ++n) {
    Hv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Hv + Hv_s1 * a;
        const double* __restrict p0 = Wx + Wx_s1 * a + Wx_s2 * l + Wx_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
        }
      }
    }
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = Hv + Hv_s1 * a;
        const double* __restrict p0 = W + W_s1 * a + W_s2 * l + W_s3 * l;
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] -= p0[c];
        }
      }
    }
  }
  la_multiply_blocked(Hv, X2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = Gv[b + Gv_s1 * j] * s;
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
          const double* __restrict p0 = Gv + Gv_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * j;
            const double w = Hv[c + Hv_s1 * b] * s;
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
            const double* __restrict p0 = Zv + Zv_s1 * k + Zv_s2 * i + Zv_s3 * j;
            const double w = T1[b + T1_s1 * k] * s;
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Zv[b + Zv_s1 * k + Zv_s2 * j + Zv_s3 * i] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * k, W + W_s2 * j + W_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, 2.0 * s, 1.0);
          la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * k, W + W_s2 * j + W_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(W + W_s2 * i + W_s3 * k, X2 + X2_s2 * k + X2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, 2.0 * s, 1.0);
          la_multiply_blocked(W + W_s2 * i + W_s3 * k, X2 + X2_s2 * k + X2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, -1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(X2 + X2_s2 * i + X2_s3 * k, Wx + Wx_s2 * j + Wx_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Wx + Wx_s2 * i + Wx_s3 * k, X2 + X2_s2 * k + X2_s3 * j, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Wx + Wx_s2 * j + Wx_s3 * k, X2 + X2_s2 * i + X2_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(X2 + X2_s2 * k + X2_s3 * j, Wx + Wx_s2 * i + Wx_s3 * k, R2 + R2_s2 * i + R2_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, 1, 1, -1.0 * s, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Y_n; ++n) {
    Y[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, T1 + T1_s1 * j, static_cast<int64_t>(Nv));
            Y[i + Y_s1 * j + Y_s2 * k + Y_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ko_n; ++n) {
    Ko[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * Y[i + Y_s1 * l + Y_s2 * l + Y_s3 * k];
        }
        for (int64_t l = 0; l < No; ++l) {
          acc -= Y[i + Y_s1 * l + Y_s2 * k + Y_s3 * l];
        }
        Ko[k + Ko_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Go_n; ++n) {
    Go[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += 2.0 * gk_dot(X2 + X2_s1 * b + X2_s2 * k + X2_s3 * l, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        Go[b + Go_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = Go + Go_s1 * j;
            const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * k + X2_s3 * l;
            const double w = Rvooo[e + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zo_n; ++n) {
    Zo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              acc += gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += gk_dot(X2 + X2_s1 * a + X2_s2 * j + X2_s3 * l, Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * l, Rvooo + Rvooo_s1 * j + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 2.0 * gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
            }
            Zo[a + Zo_s1 * k + Zo_s2 * i + Zo_s3 * j] += acc;
          }
        }
      }
    }
  }
  la_multiply_blocked(X2, Ko, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = Go[b + Go_s1 * j] * s;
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
          const double* __restrict p0 = Go + Go_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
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
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * j;
            const double w = Ko[k + Ko_s1 * i] * s;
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
            const double* __restrict p0 = Zo + Zo_s1 * k + Zo_s2 * i + Zo_s3 * j;
            const double w = T1[b + T1_s1 * k] * s;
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Zo[b + Zo_s1 * k + Zo_s2 * j + Zo_s3 * i] * s;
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
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * l;
              const double w = Y[i + Y_s1 * j + Y_s2 * l + Y_s3 * k] * s;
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
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * k + X2_s3 * l;
              const double w = Y[j + Y_s1 * i + Y_s2 * k + Y_s3 * l] * s;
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

void gk_u_cc_r2_t1x2(double* R2aa, double* R2bb, double* R2ab, const double* T1a, const double* T1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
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
  const int64_t Waa_s1 = static_cast<int64_t>(Nva);
  const int64_t Waa_s2 = Waa_s1 * Nva;
  const int64_t Waa_s3 = Waa_s2 * Noa;
  const int64_t Wbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Wbb_s2 = Wbb_s1 * Nvb;
  const int64_t Wbb_s3 = Wbb_s2 * Nob;
  const int64_t Wab_s1 = static_cast<int64_t>(Nva);
  const int64_t Wab_s2 = Wab_s1 * Nvb;
  const int64_t Wab_s3 = Wab_s2 * Nob;
  const int64_t Wba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Wba_s2 = Wba_s1 * Nva;
  const int64_t Wba_s3 = Wba_s2 * Noa;
  const int64_t Wx1_s1 = static_cast<int64_t>(Nva);
  const int64_t Wx1_s2 = Wx1_s1 * Nva;
  const int64_t Wx1_s3 = Wx1_s2 * Nob;
  const int64_t Wx2_s1 = static_cast<int64_t>(Nvb);
  const int64_t Wx2_s2 = Wx2_s1 * Nvb;
  const int64_t Wx2_s3 = Wx2_s2 * Noa;
  const int64_t Zvaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvaa_s2 = Zvaa_s1 * Noa;
  const int64_t Zvaa_s3 = Zvaa_s2 * Noa;
  const int64_t Zvbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvbb_s2 = Zvbb_s1 * Nob;
  const int64_t Zvbb_s3 = Zvbb_s2 * Nob;
  const int64_t Zvab_s1 = static_cast<int64_t>(Nva);
  const int64_t Zvab_s2 = Zvab_s1 * Nob;
  const int64_t Zvab_s3 = Zvab_s2 * Noa;
  const int64_t Zvba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zvba_s2 = Zvba_s1 * Noa;
  const int64_t Zvba_s3 = Zvba_s2 * Nob;
  const int64_t Yaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Yaa_s2 = Yaa_s1 * Noa;
  const int64_t Yaa_s3 = Yaa_s2 * Noa;
  const int64_t Ybb_s1 = static_cast<int64_t>(Nob);
  const int64_t Ybb_s2 = Ybb_s1 * Nob;
  const int64_t Ybb_s3 = Ybb_s2 * Nob;
  const int64_t Yab_s1 = static_cast<int64_t>(Noa);
  const int64_t Yab_s2 = Yab_s1 * Nob;
  const int64_t Yab_s3 = Yab_s2 * Noa;
  const int64_t Yba_s1 = static_cast<int64_t>(Nob);
  const int64_t Yba_s2 = Yba_s1 * Noa;
  const int64_t Yba_s3 = Yba_s2 * Nob;
  const int64_t Hfa_s1 = static_cast<int64_t>(Nva);
  const int64_t Hfb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Kfa_s1 = static_cast<int64_t>(Noa);
  const int64_t Kfb_s1 = static_cast<int64_t>(Nob);
  const int64_t Gfa_s1 = static_cast<int64_t>(Nva);
  const int64_t Gfb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Zoaa_s2 = Zoaa_s1 * Noa;
  const int64_t Zoaa_s3 = Zoaa_s2 * Noa;
  const int64_t Zobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zobb_s2 = Zobb_s1 * Nob;
  const int64_t Zobb_s3 = Zobb_s2 * Nob;
  const int64_t Zoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Zoab_s2 = Zoab_s1 * Nob;
  const int64_t Zoab_s3 = Zoab_s2 * Noa;
  const int64_t Zoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zoba_s2 = Zoba_s1 * Noa;
  const int64_t Zoba_s3 = Zoba_s2 * Nob;
  const int64_t Hva_s1 = static_cast<int64_t>(Nva);
  const int64_t Hvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Koa_s1 = static_cast<int64_t>(Noa);
  const int64_t Kob_s1 = static_cast<int64_t>(Nob);
  const int64_t Gva_s1 = static_cast<int64_t>(Nva);
  const int64_t Gvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Goa_s1 = static_cast<int64_t>(Nva);
  const int64_t Gob_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  const int64_t Waa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Wbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Wab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Wba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Wx1_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Wx2_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zvaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zvbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Zvab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Zvba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Yaa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Ybb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Yab_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Yba_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Hfa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Hfb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Kfa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Kfb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Gfa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Gfb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Zoaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Zobb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Zoab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Zoba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Hva_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Hvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Koa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Kob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Gva_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Gvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Goa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Gob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n + Hfb_n + Kfa_n + Kfb_n + Gfa_n + Gfb_n), 1));
  double* const __restrict Waa = scratch + 0;
  double* const __restrict Wbb = scratch + Waa_n;
  double* const __restrict Wab = scratch + Waa_n + Wbb_n;
  double* const __restrict Wba = scratch + Waa_n + Wbb_n + Wab_n;
  double* const __restrict Wx1 = scratch + Waa_n + Wbb_n + Wab_n + Wba_n;
  double* const __restrict Wx2 = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n;
  double* const __restrict Zvaa = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n;
  double* const __restrict Zvbb = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n;
  double* const __restrict Zvab = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n;
  double* const __restrict Zvba = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n;
  double* const __restrict Yaa = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n;
  double* const __restrict Ybb = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n;
  double* const __restrict Yab = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n;
  double* const __restrict Yba = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n;
  double* const __restrict Hfa = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n;
  double* const __restrict Hfb = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n;
  double* const __restrict Kfa = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n + Hfb_n;
  double* const __restrict Kfb = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n + Hfb_n + Kfa_n;
  double* const __restrict Gfa = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n + Hfb_n + Kfa_n + Kfb_n;
  double* const __restrict Gfb = scratch + Waa_n + Wbb_n + Wab_n + Wba_n + Wx1_n + Wx2_n + Zvaa_n + Zvbb_n + Zvab_n + Zvba_n + Yaa_n + Ybb_n + Yab_n + Yba_n + Hfa_n + Hfb_n + Kfa_n + Kfb_n + Gfa_n;
  double* const Zoaa = Zvaa;  // based on the region it reuses
  double* const Zobb = Zvbb;  // based on the region it reuses
  double* const Zoab = Zvab;  // based on the region it reuses
  double* const Zoba = Zvba;  // based on the region it reuses
  double* const Hva = Hfa;  // based on the region it reuses
  double* const Hvb = Hfb;  // based on the region it reuses
  double* const Koa = Kfa;  // based on the region it reuses
  double* const Kob = Kfb;  // based on the region it reuses
  double* const Gva = Gfa;  // based on the region it reuses
  double* const Gvb = Gfb;  // based on the region it reuses
  double* const Goa = Gfa;  // based on the region it reuses
  double* const Gob = Gfb;  // based on the region it reuses
  for (int64_t n = 0; n < Gfa_n; ++n) {
    Gfa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * j, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
        }
        Gfa[b + Gfa_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = Gfa + Gfa_s1 * j;
          const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * j + X2ab_s3 * K;
          const double w = Fvob[C + Fvob_s1 * K];
          for (int64_t b = 0; b < Nva; ++b) {
            r[b] += w * p0[b];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gfb_n; ++n) {
    Gfb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        double acc = 0.0;
        for (int64_t K = 0; K < Nob; ++K) {
          acc += gk_dot(X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * J, Fvob + Fvob_s1 * K, static_cast<int64_t>(Nvb));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * J, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
        }
        Gfb[B + Gfb_s1 * J] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Kfa_n; ++n) {
    Kfa[n] = 0.0;
  }
  la_multiply_blocked(Fvoa, T1a, Kfa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Kfb_n; ++n) {
    Kfb[n] = 0.0;
  }
  la_multiply_blocked(Fvob, T1b, Kfb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Hfa_n; ++n) {
    Hfa[n] = 0.0;
  }
  la_multiply_blocked(Fvoa, T1a, Hfa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Hfb_n; ++n) {
    Hfb[n] = 0.0;
  }
  la_multiply_blocked(Fvob, T1b, Hfb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 1.0, 1.0);
  la_multiply_blocked(X2aa, Kfa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Hfa, X2aa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
            const double w = Kfa[k + Kfa_s1 * k] * s;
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
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
            const double w = Kfb[K + Kfb_s1 * K] * s;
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
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = Gfa[b + Gfa_s1 * j] * s;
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
          const double* __restrict p0 = T1a + T1a_s1 * j;
          const double w = Gfa[b + Gfa_s1 * i] * s;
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
          const double* __restrict p0 = Gfa + Gfa_s1 * j;
          const double w = T1a[b + T1a_s1 * i] * s;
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
          const double* __restrict p0 = Gfa + Gfa_s1 * i;
          const double w = T1a[b + T1a_s1 * j] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * j;
            const double w = Kfa[k + Kfa_s1 * i] * s;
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
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * c + X2aa_s2 * i + X2aa_s3 * j;
            const double w = Hfa[c + Hfa_s1 * b] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(X2bb, Kfb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Hfb, X2bb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * J;
            const double w = Kfa[k + Kfa_s1 * k] * s;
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
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * J;
            const double w = Kfb[K + Kfb_s1 * K] * s;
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
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * I;
          const double w = Gfb[B + Gfb_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * J;
          const double w = Gfb[B + Gfb_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gfb + Gfb_s1 * J;
          const double w = T1b[B + T1b_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gfb + Gfb_s1 * I;
          const double w = T1b[B + T1b_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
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
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * J;
            const double w = Kfb[K + Kfb_s1 * I] * s;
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
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * C + X2bb_s2 * I + X2bb_s3 * J;
            const double w = Hfb[C + Hfb_s1 * B] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(X2ab, Kfb, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Hfa, X2ab, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J;
            const double w = Kfa[k + Kfa_s1 * k] * s;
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
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J;
            const double w = Kfb[K + Kfb_s1 * K] * s;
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
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = Gfb[B + Gfb_s1 * J] * s;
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
          const double* __restrict p0 = Gfa + Gfa_s1 * i;
          const double w = T1b[B + T1b_s1 * J] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * J;
            const double w = Kfa[k + Kfa_s1 * i] * s;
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
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * i + X2ab_s3 * J;
            const double w = Hfb[C + Hfb_s1 * B] * s;
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Waa_n; ++n) {
    Waa[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t k = 0; k < Noa; ++k) {
      la_multiply_blocked(Rvvvoaa + Rvvvoaa_s3 * k, T1a, Waa + Waa_s3 * k, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Wbb_n; ++n) {
    Wbb[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t K = 0; K < Nob; ++K) {
      la_multiply_blocked(Rvvvobb + Rvvvobb_s3 * K, T1b, Wbb + Wbb_s3 * K, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Wab_n; ++n) {
    Wab[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t k = 0; k < Noa; ++k) {
      la_multiply_blocked(Rvvvoba + Rvvvoba_s3 * k, T1b, Wab + Wab_s3 * k, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Wba_n; ++n) {
    Wba[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t K = 0; K < Nob; ++K) {
      la_multiply_blocked(Rvvvoab + Rvvvoab_s3 * K, T1a, Wba + Wba_s3 * K, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
    }
  }
  for (int64_t n = 0; n < Wx1_n; ++n) {
    Wx1[n] = 0.0;
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t E = 0; E < Nvb; ++E) {
            {
              double* __restrict r = Wx1 + Wx1_s1 * b + Wx1_s2 * J + Wx1_s3 * K;
              const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * E + Rvvvoab_s2 * b + Rvvvoab_s3 * K;
              const double w = T1b[E + T1b_s1 * J];
              for (int64_t c = 0; c < Nva; ++c) {
                r[c] -= w * p0[c];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Wx2_n; ++n) {
    Wx2[n] = 0.0;
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t B = 0; B < Nvb; ++B) {
          for (int64_t e = 0; e < Nva; ++e) {
            {
              double* __restrict r = Wx2 + Wx2_s1 * B + Wx2_s2 * j + Wx2_s3 * k;
              const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * e + Rvvvoba_s2 * B + Rvvvoba_s3 * k;
              const double w = T1a[e + T1a_s1 * j];
              for (int64_t C = 0; C < Nvb; ++C) {
                r[C] -= w * p0[C];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvaa_n; ++n) {
    Zvaa[n] = 0.0;
  }
  la_multiply_blocked(Rvvvoaa, X2aa, Zvaa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zvbb_n; ++n) {
    Zvbb[n] = 0.0;
  }
  la_multiply_blocked(Rvvvobb, X2bb, Zvbb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Zvab_n; ++n) {
    Zvab[n] = 0.0;
  }
  la_multiply_blocked(Rvvvoab, X2ab, Zvab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < Zvba_n; ++n) {
    Zvba[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            for (int64_t E = 0; E < Nvb; ++E) {
              acc += 2.0 * gk_dot_strided(X2ab + X2ab_s1 * E + X2ab_s2 * j + X2ab_s3 * I, 1, Rvvvoba + E + Rvvvoba_s2 * A + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
            }
            Zvba[A + Zvba_s1 * k + Zvba_s2 * I + Zvba_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gva_n; ++n) {
    Gva[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Gva + Gva_s1 * j;
        const double* __restrict p0 = Zvaa + Zvaa_s1 * l + Zvaa_s2 * j + Zvaa_s3 * l;
        for (int64_t b = 0; b < Nva; ++b) {
          r[b] += p0[b];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Gva + Gva_s1 * j;
        const double* __restrict p0 = Zvab + Zvab_s1 * L + Zvab_s2 * j + Zvab_s3 * L;
        for (int64_t b = 0; b < Nva; ++b) {
          r[b] += p0[b];
        }
      }
    }
  }
  for (int64_t n = 0; n < Gvb_n; ++n) {
    Gvb[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Gvb + Gvb_s1 * J;
        const double* __restrict p0 = Zvbb + Zvbb_s1 * L + Zvbb_s2 * J + Zvbb_s3 * L;
        for (int64_t B = 0; B < Nvb; ++B) {
          r[B] += p0[B];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Gvb + Gvb_s1 * J;
        const double* __restrict p0 = Zvba + Zvba_s1 * l + Zvba_s2 * J + Zvba_s3 * l;
        for (int64_t B = 0; B < Nvb; ++B) {
          r[B] += p0[B];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hva_n; ++n) {
    Hva[n] = 0.0;
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Hva + Hva_s1 * a;
        const double* __restrict p0 = Waa + Waa_s1 * a + Waa_s2 * l + Waa_s3 * l;
        for (int64_t c = 0; c < Nva; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Hva + Hva_s1 * a;
        const double* __restrict p0 = Wx1 + Wx1_s1 * a + Wx1_s2 * L + Wx1_s3 * L;
        for (int64_t c = 0; c < Nva; ++c) {
          r[c] += p0[c];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hvb_n; ++n) {
    Hvb[n] = 0.0;
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t L = 0; L < Nob; ++L) {
      {
        double* __restrict r = Hvb + Hvb_s1 * A;
        const double* __restrict p0 = Wbb + Wbb_s1 * A + Wbb_s2 * L + Wbb_s3 * L;
        for (int64_t C = 0; C < Nvb; ++C) {
          r[C] += p0[C];
        }
      }
    }
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t l = 0; l < Noa; ++l) {
      {
        double* __restrict r = Hvb + Hvb_s1 * A;
        const double* __restrict p0 = Wx2 + Wx2_s1 * A + Wx2_s2 * l + Wx2_s3 * l;
        for (int64_t C = 0; C < Nvb; ++C) {
          r[C] += p0[C];
        }
      }
    }
  }
  la_multiply_blocked(Hva, X2aa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = 0.5 * Gva[b + Gva_s1 * j] * s;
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
          const double* __restrict p0 = T1a + T1a_s1 * j;
          const double w = 0.5 * Gva[b + Gva_s1 * i] * s;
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
          const double* __restrict p0 = Gva + Gva_s1 * j;
          const double w = 0.5 * T1a[b + T1a_s1 * i] * s;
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
          const double* __restrict p0 = Gva + Gva_s1 * i;
          const double w = 0.5 * T1a[b + T1a_s1 * j] * s;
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
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * c + X2aa_s2 * i + X2aa_s3 * j;
            const double w = Hva[c + Hva_s1 * b] * s;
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
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = 0.5 * Zvaa[b + Zvaa_s1 * k + Zvaa_s2 * i + Zvaa_s3 * j] * s;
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
            const double* __restrict p0 = Zvaa + Zvaa_s1 * k + Zvaa_s2 * i + Zvaa_s3 * j;
            const double w = 0.5 * T1a[b + T1a_s1 * k] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(X2aa + X2aa_s2 * i + X2aa_s3 * k, Waa + Waa_s2 * j + Waa_s3 * k, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Waa + Waa_s2 * i + Waa_s3 * k, X2aa + X2aa_s2 * k + X2aa_s3 * j, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2aa + X2aa_s2 * k + X2aa_s3 * j, Waa + Waa_s2 * i + Waa_s3 * k, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Waa + Waa_s2 * j + Waa_s3 * k, X2aa + X2aa_s2 * i + X2aa_s3 * k, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) > 0) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(X2ab + X2ab_s2 * i + X2ab_s3 * K, Wba + Wba_s2 * j + Wba_s3 * K, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wba + Wba_s2 * i + Wba_s3 * K, X2ab + X2ab_s2 * j + X2ab_s3 * K, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2ab + X2ab_s2 * j + X2ab_s3 * K, Wba + Wba_s2 * i + Wba_s3 * K, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Wba + Wba_s2 * j + Wba_s3 * K, X2ab + X2ab_s2 * i + X2ab_s3 * K, R2aa + R2aa_s2 * i + R2aa_s3 * j, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, 1, -1.0 * s, 1.0);
        }
      }
    }
  }
  la_multiply_blocked(Hvb, X2bb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * I;
          const double w = 0.5 * Gvb[B + Gvb_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * J;
          const double w = 0.5 * Gvb[B + Gvb_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gvb + Gvb_s1 * J;
          const double w = 0.5 * T1b[B + T1b_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gvb + Gvb_s1 * I;
          const double w = 0.5 * T1b[B + T1b_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = X2bb + X2bb_s1 * C + X2bb_s2 * I + X2bb_s3 * J;
            const double w = Hvb[C + Hvb_s1 * B] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
            const double* __restrict p0 = T1b + T1b_s1 * K;
            const double w = 0.5 * Zvbb[B + Zvbb_s1 * K + Zvbb_s2 * I + Zvbb_s3 * J] * s;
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
            const double* __restrict p0 = Zvbb + Zvbb_s1 * K + Zvbb_s2 * I + Zvbb_s3 * J;
            const double w = 0.5 * T1b[B + T1b_s1 * K] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(X2bb + X2bb_s2 * I + X2bb_s3 * K, Wbb + Wbb_s2 * J + Wbb_s3 * K, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wbb + Wbb_s2 * I + Wbb_s3 * K, X2bb + X2bb_s2 * K + X2bb_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2bb + X2bb_s2 * K + X2bb_s3 * J, Wbb + Wbb_s2 * I + Wbb_s3 * K, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wbb + Wbb_s2 * J + Wbb_s3 * K, X2bb + X2bb_s2 * I + X2bb_s3 * K, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(X2ab + X2ab_s2 * k + X2ab_s3 * I, Wab + Wab_s2 * J + Wab_s3 * k, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wab + Wab_s2 * I + Wab_s3 * k, X2ab + X2ab_s2 * k + X2ab_s3 * J, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2ab + X2ab_s2 * k + X2ab_s3 * J, Wab + Wab_s2 * I + Wab_s3 * k, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, -1.0 * s, 1.0);
          la_multiply_blocked(Wab + Wab_s2 * J + Wab_s3 * k, X2ab + X2ab_s2 * k + X2ab_s3 * I, R2bb + R2bb_s2 * I + R2bb_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, -1.0 * s, 1.0);
        }
      }
    }
  }
  la_multiply_blocked(Hva, X2ab, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = 0.5 * Gvb[B + Gvb_s1 * J] * s;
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
          const double* __restrict p0 = Gva + Gva_s1 * i;
          const double w = 0.5 * T1b[B + T1b_s1 * J] * s;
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
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = X2ab + X2ab_s1 * C + X2ab_s2 * i + X2ab_s3 * J;
            const double w = Hvb[C + Hvb_s1 * B] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = 0.5 * Zvba[B + Zvba_s1 * k + Zvba_s2 * J + Zvba_s3 * i] * s;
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
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
            const double* __restrict p0 = Zvab + Zvab_s1 * K + Zvab_s2 * i + Zvab_s3 * J;
            const double w = 0.5 * T1b[B + T1b_s1 * K] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          la_multiply_blocked(X2aa + X2aa_s2 * i + X2aa_s3 * k, Wab + Wab_s2 * J + Wab_s3 * k, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Waa + Waa_s2 * i + Waa_s3 * k, X2ab + X2ab_s2 * k + X2ab_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(X2ab + X2ab_s2 * k + X2ab_s3 * J, Wx2 + Wx2_s2 * i + Wx2_s3 * k, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  if (static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) > 0) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t K = 0; K < Nob; ++K) {
          la_multiply_blocked(X2ab + X2ab_s2 * i + X2ab_s3 * K, Wbb + Wbb_s2 * J + Wbb_s3 * K, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wba + Wba_s2 * i + Wba_s3 * K, X2bb + X2bb_s2 * K + X2bb_s3 * J, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
          la_multiply_blocked(Wx1 + Wx1_s2 * J + Wx1_s3 * K, X2ab + X2ab_s2 * i + X2ab_s3 * K, R2ab + R2ab_s2 * i + R2ab_s3 * J, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, 1, 1, 1.0 * s, 1.0);
        }
      }
    }
  }
  for (int64_t n = 0; n < Yaa_n; ++n) {
    Yaa[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += gk_dot(Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Yaa[i + Yaa_s1 * j + Yaa_s2 * k + Yaa_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ybb_n; ++n) {
    Ybb[n] = 0.0;
  }
  {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += gk_dot(Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * K + Rvooobb_s3 * L, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Ybb[I + Ybb_s1 * J + Ybb_s2 * K + Ybb_s3 * L] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Yab_n; ++n) {
    Yab[n] = 0.0;
  }
  {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc -= gk_dot(Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * k, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Yab[i + Yab_s1 * J + Yab_s2 * k + Yab_s3 * L] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Yba_n; ++n) {
    Yba[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc -= gk_dot(Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * l + Rvoooab_s3 * K, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Yba[I + Yba_s1 * j + Yba_s2 * K + Yba_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Koa_n; ++n) {
    Koa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += Yaa[i + Yaa_s1 * l + Yaa_s2 * k + Yaa_s3 * l];
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc += Yab[i + Yab_s1 * L + Yab_s2 * k + Yab_s3 * L];
        }
        Koa[k + Koa_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Kob_n; ++n) {
    Kob[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t L = 0; L < Nob; ++L) {
          acc += Ybb[I + Ybb_s1 * L + Ybb_s2 * K + Ybb_s3 * L];
        }
        for (int64_t l = 0; l < Noa; ++l) {
          acc += Yba[I + Yba_s1 * l + Yba_s2 * K + Yba_s3 * l];
        }
        Kob[K + Kob_s1 * I] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Goa_n; ++n) {
    Goa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Noa; ++l) {
            acc += gk_dot(X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * l, Rvoooaa + Rvoooaa_s1 * j + Rvoooaa_s2 * k + Rvoooaa_s3 * l, static_cast<int64_t>(Nva));
          }
        }
        Goa[b + Goa_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t E = 0; E < Nvb; ++E) {
          {
            double* __restrict r = Goa + Goa_s1 * j;
            const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * l + X2ab_s3 * K;
            const double w = 2.0 * Rvoooba[E + Rvoooba_s1 * j + Rvoooba_s2 * K + Rvoooba_s3 * l];
            for (int64_t b = 0; b < Nva; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gob_n; ++n) {
    Gob[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        double acc = 0.0;
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t L = 0; L < Nob; ++L) {
            acc += gk_dot(X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * L, Rvooobb + Rvooobb_s1 * J + Rvooobb_s2 * K + Rvooobb_s3 * L, static_cast<int64_t>(Nvb));
          }
        }
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t L = 0; L < Nob; ++L) {
            acc += 2.0 * gk_dot(X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * L, Rvoooab + Rvoooab_s1 * J + Rvoooab_s2 * k + Rvoooab_s3 * L, static_cast<int64_t>(Nva));
          }
        }
        Gob[B + Gob_s1 * J] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Zoaa_n; ++n) {
    Zoaa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < Noa; ++l) {
              acc += gk_dot(X2aa + X2aa_s1 * a + X2aa_s2 * l + X2aa_s3 * j, Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * l + Rvoooaa_s3 * k, static_cast<int64_t>(Nva));
            }
            for (int64_t l = 0; l < Noa; ++l) {
              acc -= gk_dot(X2aa + X2aa_s1 * a + X2aa_s2 * l + X2aa_s3 * i, Rvoooaa + Rvoooaa_s1 * j + Rvoooaa_s2 * l + Rvoooaa_s3 * k, static_cast<int64_t>(Nva));
            }
            Zoaa[a + Zoaa_s1 * k + Zoaa_s2 * i + Zoaa_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t E = 0; E < Nvb; ++E) {
            {
              double* __restrict r = Zoaa + Zoaa_s1 * k + Zoaa_s2 * i + Zoaa_s3 * j;
              const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * j + X2ab_s3 * L;
              const double w = Rvoooba[E + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t E = 0; E < Nvb; ++E) {
            {
              double* __restrict r = Zoaa + Zoaa_s1 * k + Zoaa_s2 * i + Zoaa_s3 * j;
              const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * i + X2ab_s3 * L;
              const double w = Rvoooba[E + Rvoooba_s1 * j + Rvoooba_s2 * L + Rvoooba_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zobb_n; ++n) {
    Zobb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            for (int64_t L = 0; L < Nob; ++L) {
              acc += gk_dot(X2bb + X2bb_s1 * A + X2bb_s2 * L + X2bb_s3 * J, Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * L + Rvooobb_s3 * K, static_cast<int64_t>(Nvb));
            }
            for (int64_t l = 0; l < Noa; ++l) {
              acc += gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * J, Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * l + Rvoooab_s3 * K, static_cast<int64_t>(Nva));
            }
            for (int64_t L = 0; L < Nob; ++L) {
              acc -= gk_dot(X2bb + X2bb_s1 * A + X2bb_s2 * L + X2bb_s3 * I, Rvooobb + Rvooobb_s1 * J + Rvooobb_s2 * L + Rvooobb_s3 * K, static_cast<int64_t>(Nvb));
            }
            for (int64_t l = 0; l < Noa; ++l) {
              acc -= gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * I, Rvoooab + Rvoooab_s1 * J + Rvoooab_s2 * l + Rvoooab_s3 * K, static_cast<int64_t>(Nva));
            }
            Zobb[A + Zobb_s1 * K + Zobb_s2 * I + Zobb_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zoab_n; ++n) {
    Zoab[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < Noa; ++l) {
              acc -= gk_dot(X2aa + X2aa_s1 * a + X2aa_s2 * l + X2aa_s3 * i, Rvoooab + Rvoooab_s1 * J + Rvoooab_s2 * l + Rvoooab_s3 * K, static_cast<int64_t>(Nva));
            }
            Zoab[a + Zoab_s1 * K + Zoab_s2 * i + Zoab_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t E = 0; E < Nvb; ++E) {
            {
              double* __restrict r = Zoab + Zoab_s1 * K + Zoab_s2 * i + Zoab_s3 * J;
              const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * l + X2ab_s3 * J;
              const double w = Rvoooba[E + Rvoooba_s1 * i + Rvoooba_s2 * K + Rvoooba_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t E = 0; E < Nvb; ++E) {
            {
              double* __restrict r = Zoab + Zoab_s1 * K + Zoab_s2 * i + Zoab_s3 * J;
              const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * i + X2ab_s3 * L;
              const double w = Rvooobb[E + Rvooobb_s1 * J + Rvooobb_s2 * L + Rvooobb_s3 * K];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zoba_n; ++n) {
    Zoba[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            for (int64_t L = 0; L < Nob; ++L) {
              acc += gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * L, Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * k + Rvoooab_s3 * L, static_cast<int64_t>(Nva));
            }
            for (int64_t l = 0; l < Noa; ++l) {
              acc -= gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * l + X2ab_s3 * I, Rvoooaa + Rvoooaa_s1 * j + Rvoooaa_s2 * l + Rvoooaa_s3 * k, static_cast<int64_t>(Nva));
            }
            for (int64_t L = 0; L < Nob; ++L) {
              acc -= gk_dot(X2bb + X2bb_s1 * A + X2bb_s2 * L + X2bb_s3 * I, Rvoooba + Rvoooba_s1 * j + Rvoooba_s2 * L + Rvoooba_s3 * k, static_cast<int64_t>(Nvb));
            }
            Zoba[A + Zoba_s1 * k + Zoba_s2 * I + Zoba_s3 * j] += acc;
          }
        }
      }
    }
  }
  la_multiply_blocked(X2aa, Koa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(X2aa, Yaa, R2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = 0.5 * Goa[b + Goa_s1 * j] * s;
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
          const double* __restrict p0 = T1a + T1a_s1 * j;
          const double w = 0.5 * Goa[b + Goa_s1 * i] * s;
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
          const double* __restrict p0 = Goa + Goa_s1 * j;
          const double w = 0.5 * T1a[b + T1a_s1 * i] * s;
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
          const double* __restrict p0 = Goa + Goa_s1 * i;
          const double w = 0.5 * T1a[b + T1a_s1 * j] * s;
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
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * j;
            const double w = Koa[k + Koa_s1 * i] * s;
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
            const double* __restrict p0 = Zoaa + Zoaa_s1 * k + Zoaa_s2 * i + Zoaa_s3 * j;
            const double w = T1a[b + T1a_s1 * k] * s;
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
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = Zoaa[b + Zoaa_s1 * k + Zoaa_s2 * j + Zoaa_s3 * i] * s;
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
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * k + X2aa_s3 * l;
              const double w = 0.5 * Yaa[j + Yaa_s1 * i + Yaa_s2 * k + Yaa_s3 * l] * s;
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(X2bb, Kob, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(X2bb, Ybb, R2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * I;
          const double w = 0.5 * Gob[B + Gob_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = T1b + T1b_s1 * J;
          const double w = 0.5 * Gob[B + Gob_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gob + Gob_s1 * J;
          const double w = 0.5 * T1b[B + T1b_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
          const double* __restrict p0 = Gob + Gob_s1 * I;
          const double w = 0.5 * T1b[B + T1b_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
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
            const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * J;
            const double w = Kob[K + Kob_s1 * I] * s;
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
            const double* __restrict p0 = Zobb + Zobb_s1 * K + Zobb_s2 * I + Zobb_s3 * J;
            const double w = T1b[B + T1b_s1 * K] * s;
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
            const double* __restrict p0 = T1b + T1b_s1 * K;
            const double w = Zobb[B + Zobb_s1 * K + Zobb_s2 * J + Zobb_s3 * I] * s;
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
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t K = 0; K < Nob; ++K) {
            {
              double* __restrict r = R2bb + R2bb_s1 * B + R2bb_s2 * I + R2bb_s3 * J;
              const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * K + X2bb_s3 * L;
              const double w = 0.5 * Ybb[J + Ybb_s1 * I + Ybb_s2 * K + Ybb_s3 * L] * s;
              for (int64_t A = 0; A < Nvb; ++A) {
                r[A] += w * p0[A];
              }
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(X2ab, Kob, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(X2ab, Yab, R2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = 0.5 * Gob[B + Gob_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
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
          const double* __restrict p0 = Goa + Goa_s1 * i;
          const double w = 0.5 * T1b[B + T1b_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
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
            const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * J;
            const double w = Koa[k + Koa_s1 * i] * s;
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
            const double* __restrict p0 = Zoab + Zoab_s1 * K + Zoab_s2 * i + Zoab_s3 * J;
            const double w = T1b[B + T1b_s1 * K] * s;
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
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = Zoba[B + Zoba_s1 * k + Zoba_s2 * J + Zoba_s3 * i] * s;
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
          for (int64_t L = 0; L < Nob; ++L) {
            {
              double* __restrict r = R2ab + R2ab_s1 * B + R2ab_s2 * i + R2ab_s3 * J;
              const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * k + X2ab_s3 * L;
              const double w = Yba[J + Yba_s1 * i + Yba_s2 * L + Yba_s3 * k] * s;
              for (int64_t a = 0; a < Nva; ++a) {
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
