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

}  // namespace kelvane
