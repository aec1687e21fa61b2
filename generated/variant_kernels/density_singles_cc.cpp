// Written by generated/tools/gen_kernels.py from generated/tools/density_singles_cc.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_dens_pvvoo_z1t1t2(const double* Z, const double* T, const double* C, double* Pvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s2 = C_s1 * Nv;
  const int64_t C_s3 = C_s2 * No;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  const int64_t pz_s1 = static_cast<int64_t>(No);
  const int64_t qz_s1 = static_cast<int64_t>(Nv);
  const int64_t rz_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t pz_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t qz_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t rz_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (pz_n + qz_n + rz_n), 1));
  double* const __restrict pz = scratch + 0;
  double* const __restrict qz = scratch + pz_n;
  double* const __restrict rz = scratch + pz_n + qz_n;
  for (int64_t n = 0; n < qz_n; ++n) {
    qz[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = qz + qz_s1 * i;
          const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * k;
          const double w = Z[c + Z_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < pz_n; ++n) {
    pz[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        acc += gk_dot(Z + Z_s1 * k, T + T_s1 * j, static_cast<int64_t>(Nv));
        pz[k + pz_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < rz_n; ++n) {
    rz[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = rz + rz_s1 * b;
        const double* __restrict p0 = Z + Z_s1 * k;
        const double w = T[b + T_s1 * k];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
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
            acc -= 0.25 * s * gk_dot(rz + rz_s1 * a, C + C_s1 * b + C_s2 * i + C_s3 * j, static_cast<int64_t>(Nv));
            Pvvoo[a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 0.25 * qz[b + qz_s1 * j] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = qz + qz_s1 * i;
          const double w = 0.25 * T[b + T_s1 * j] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = T + T_s1 * j;
          const double w = 0.25 * qz[b + qz_s1 * i] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = qz + qz_s1 * j;
          const double w = 0.25 * T[b + T_s1 * i] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * j;
            const double w = 0.25 * pz[k + pz_s1 * k] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * k;
            const double w = 0.25 * pz[k + pz_s1 * j] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * k + C_s3 * j;
            const double w = 0.25 * pz[k + pz_s1 * i] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * j;
            const double w = 0.25 * rz[c + rz_s1 * b] * s;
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

void gk_r_dens_pvvoo_z1t1t2(const double* Z, const double* T, const double* C, double* Pvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s2 = C_s1 * Nv;
  const int64_t C_s3 = C_s2 * No;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  const int64_t pz_s1 = static_cast<int64_t>(No);
  const int64_t qz_s1 = static_cast<int64_t>(Nv);
  const int64_t rz_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t pz_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t qz_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t rz_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (pz_n + qz_n + rz_n), 1));
  double* const __restrict pz = scratch + 0;
  double* const __restrict qz = scratch + pz_n;
  double* const __restrict rz = scratch + pz_n + qz_n;
  for (int64_t n = 0; n < qz_n; ++n) {
    qz[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Z + Z_s1 * k, C + C_s1 * a + C_s2 * i + C_s3 * k, static_cast<int64_t>(Nv));
        }
        qz[a + qz_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = qz + qz_s1 * i;
          const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * k;
          const double w = 2.0 * Z[c + Z_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < pz_n; ++n) {
    pz[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        acc += gk_dot(Z + Z_s1 * k, T + T_s1 * j, static_cast<int64_t>(Nv));
        pz[k + pz_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < rz_n; ++n) {
    rz[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = rz + rz_s1 * b;
        const double* __restrict p0 = Z + Z_s1 * k;
        const double w = T[b + T_s1 * k];
        for (int64_t c = 0; c < Nv; ++c) {
          r[c] += w * p0[c];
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
              acc -= 2.0 * pz[k + pz_s1 * k] * C[b + C_s1 * a + C_s2 * i + C_s3 * j] * s;
            }
            acc += s * gk_dot_strided(pz + pz_s1 * j, 1, C + b + C_s1 * a + C_s2 * i, C_s3, No);
            acc += s * gk_dot_strided(pz + pz_s1 * i, 1, C + b + C_s1 * a + C_s3 * j, C_s2, No);
            acc += s * gk_dot(rz + rz_s1 * b, C + C_s1 * a + C_s2 * i + C_s3 * j, static_cast<int64_t>(Nv));
            acc -= 2.0 * s * gk_dot(rz + rz_s1 * a, C + C_s1 * b + C_s2 * i + C_s3 * j, static_cast<int64_t>(Nv));
            acc += s * gk_dot_strided(rz + rz_s1 * a, 1, C + b + C_s2 * i + C_s3 * j, C_s1, Nv);
            Pvvoo[a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 2.0 * qz[b + qz_s1 * j] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = qz + qz_s1 * i;
          const double w = 2.0 * T[b + T_s1 * j] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = T + T_s1 * j;
          const double w = qz[b + qz_s1 * i] * s;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = qz + qz_s1 * j;
          const double w = T[b + T_s1 * i] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * j;
            const double w = 4.0 * pz[k + pz_s1 * k] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * k;
            const double w = 2.0 * pz[k + pz_s1 * j] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * k + C_s3 * j;
            const double w = 2.0 * pz[k + pz_s1 * i] * s;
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * j;
            const double w = 2.0 * rz[c + rz_s1 * b] * s;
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

void gk_s_dens_d_z2t1t2(const double* Z, const double* T, const double* C, double* Dvo, double* Pvooo, double* Pvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  const int64_t Z_s2 = Z_s1 * Nv;
  const int64_t Z_s3 = Z_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s2 = C_s1 * Nv;
  const int64_t C_s3 = C_s2 * No;
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  const int64_t Pvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvo_s2 = Pvvvo_s1 * Nv;
  const int64_t Pvvvo_s3 = Pvvvo_s2 * Nv;
  const int64_t W_s1 = static_cast<int64_t>(Nv);
  const int64_t W_s2 = W_s1 * No;
  const int64_t W_s3 = W_s2 * Nv;
  const int64_t Q_s1 = static_cast<int64_t>(Nv);
  const int64_t Q_s2 = Q_s1 * No;
  const int64_t Q_s3 = Q_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(No);
  const int64_t Y_s2 = Y_s1 * No;
  const int64_t Y_s3 = Y_s2 * No;
  const int64_t u_s1 = static_cast<int64_t>(Nv);
  const int64_t g_s1 = static_cast<int64_t>(Nv);
  const int64_t h_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t W_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Q_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Y_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t u_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t g_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t h_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (W_n + Q_n + Y_n + u_n + g_n + h_n), 1));
  double* const __restrict W = scratch + 0;
  double* const __restrict Q = scratch + W_n;
  double* const __restrict Y = scratch + W_n + Q_n;
  double* const __restrict u = scratch + W_n + Q_n + Y_n;
  double* const __restrict g = scratch + W_n + Q_n + Y_n + u_n;
  double* const __restrict h = scratch + W_n + Q_n + Y_n + u_n + g_n;
  for (int64_t n = 0; n < u_n; ++n) {
    u[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = u + u_s1 * i;
          const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * i + Z_s3 * k;
          const double w = T[c + T_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < g_n; ++n) {
    g[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = g + g_s1 * b;
            const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * k + Z_s3 * l;
            const double w = C[b + C_s1 * c + C_s2 * k + C_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < h_n; ++n) {
    h[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t j = 0; j < No; ++j) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(Z + Z_s2 * i + Z_s3 * k, C + C_s2 * j + C_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        h[i + h_s1 * j] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        acc -= 0.5 * s * gk_dot(T + T_s1 * i, g + g_s1 * a, static_cast<int64_t>(Nv));
        Dvo[a + Dvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvo + Dvo_s1 * i;
        const double* __restrict p0 = T + T_s1 * i;
        const double w = 0.25 * h[k + h_s1 * k] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvo + Dvo_s1 * i;
        const double* __restrict p0 = T + T_s1 * k;
        const double w = 0.5 * h[k + h_s1 * i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Dvo + Dvo_s1 * i;
          const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * k;
          const double w = u[c + u_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
          const double* __restrict p0 = T + T_s1 * j;
          const double w = 0.25 * h[i + h_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
          const double* __restrict p0 = T + T_s1 * k;
          const double w = 0.25 * h[i + h_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < W_n; ++n) {
    W[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = W + W_s1 * i + W_s2 * b + W_s3 * j;
              const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * i + Z_s3 * k;
              const double w = C[c + C_s1 * b + C_s2 * k + C_s3 * j];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < g_n; ++n) {
    g[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = g + g_s1 * b;
        const double* __restrict p0 = W + W_s1 * l + W_s2 * b + W_s3 * l;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Q_n; ++n) {
    Q[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Q + Q_s1 * i + Q_s2 * j + Q_s3 * k;
            const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * j + Z_s3 * k;
            const double w = T[c + T_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < u_n; ++n) {
    u[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = u + u_s1 * i;
        const double* __restrict p0 = Q + Q_s1 * l + Q_s2 * i + Q_s3 * l;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 0.25 * T[b + T_s1 * i] * g[c + g_s1 * a] * s;
            acc -= 0.5 * s * gk_dot_strided(T + b, T_s1, W + c + W_s2 * a + W_s3 * i, W_s1, No);
            Pvvvo[a + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
          const double* __restrict p0 = T + T_s1 * i;
          const double w = 0.25 * g[c + g_s1 * b] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * k;
            const double w = 0.5 * u[c + u_s1 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = T + T_s1 * k;
            const double w = 0.5 * W[c + W_s1 * k + W_s2 * b + W_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
              const double* __restrict p0 = C + C_s1 * b + C_s2 * l + C_s3 * k;
              const double w = 0.25 * Q[c + Q_s1 * i + Q_s2 * k + Q_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Y_n; ++n) {
    Y[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(Z + Z_s2 * i + Z_s3 * j, C + C_s2 * k + C_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            Y[i + Y_s1 * j + Y_s2 * k + Y_s3 * l] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 0.5 * s * gk_dot(T + T_s1 * j, W + W_s1 * i + W_s2 * a + W_s3 * k, static_cast<int64_t>(Nv));
            acc -= 0.5 * s * gk_dot(T + T_s1 * k, W + W_s1 * i + W_s2 * a + W_s3 * j, static_cast<int64_t>(Nv));
            Pvooo[a + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = C + C_s1 * c + C_s2 * j + C_s3 * k;
            const double w = 0.5 * u[c + u_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = T + T_s1 * l;
            const double w = 0.25 * Y[i + Y_s1 * l + Y_s2 * j + Y_s3 * k] * s;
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

void gk_r_dens_d_z2t1t2(const double* Z, const double* T, const double* C, double* Dvo, double* Pvooo, double* Pvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  const int64_t Z_s2 = Z_s1 * Nv;
  const int64_t Z_s3 = Z_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s1 = static_cast<int64_t>(Nv);
  const int64_t C_s2 = C_s1 * Nv;
  const int64_t C_s3 = C_s2 * No;
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  const int64_t Pvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvo_s2 = Pvvvo_s1 * Nv;
  const int64_t Pvvvo_s3 = Pvvvo_s2 * Nv;
  const int64_t M_s1 = static_cast<int64_t>(Nv);
  const int64_t M_s2 = M_s1 * No;
  const int64_t M_s3 = M_s2 * Nv;
  const int64_t N_s1 = static_cast<int64_t>(Nv);
  const int64_t N_s2 = N_s1 * No;
  const int64_t N_s3 = N_s2 * Nv;
  const int64_t V_s1 = static_cast<int64_t>(Nv);
  const int64_t V_s2 = V_s1 * No;
  const int64_t V_s3 = V_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(No);
  const int64_t Y_s2 = Y_s1 * No;
  const int64_t Y_s3 = Y_s2 * No;
  const int64_t g_s1 = static_cast<int64_t>(Nv);
  const int64_t h_s1 = static_cast<int64_t>(No);
  const int64_t u_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), C, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t M_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t N_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t V_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Y_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t g_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t h_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t u_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (M_n + N_n + V_n + Y_n + g_n + h_n + u_n), 1));
  double* const __restrict M = scratch + 0;
  double* const __restrict N = scratch + M_n;
  double* const __restrict V = scratch + M_n + N_n;
  double* const __restrict Y = scratch + M_n + N_n + V_n;
  double* const __restrict g = scratch + M_n + N_n + V_n + Y_n;
  double* const __restrict h = scratch + M_n + N_n + V_n + Y_n + g_n;
  double* const __restrict u = scratch + M_n + N_n + V_n + Y_n + g_n + h_n;
  for (int64_t n = 0; n < u_n; ++n) {
    u[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Z + Z_s1 * a + Z_s2 * i + Z_s3 * k, T + T_s1 * k, static_cast<int64_t>(Nv));
        }
        u[a + u_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = u + u_s1 * i;
          const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * i + Z_s3 * k;
          const double w = 2.0 * T[c + T_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < g_n; ++n) {
    g[n] = 0.0;
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc -= 2.0 * gk_dot_strided(C + b + C_s2 * k + C_s3 * l, C_s1, Z + Z_s1 * a + Z_s2 * k + Z_s3 * l, 1, Nv);
          }
        }
        g[a + g_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = g + g_s1 * b;
            const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * k + Z_s3 * l;
            const double w = 4.0 * C[b + C_s1 * c + C_s2 * k + C_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < h_n; ++n) {
    h[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 4.0 * gk_dot(C + C_s2 * j + C_s3 * k, Z + Z_s2 * i + Z_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(C + C_s1 * b + C_s2 * j + C_s3 * k, 1, Z + b + Z_s2 * i + Z_s3 * k, Z_s1, Nv);
          }
        }
        h[i + h_s1 * j] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        acc -= s * gk_dot(T + T_s1 * i, g + g_s1 * a, static_cast<int64_t>(Nv));
        for (int64_t k = 0; k < No; ++k) {
          acc -= 2.0 * s * gk_dot(u + u_s1 * k, C + C_s1 * a + C_s2 * i + C_s3 * k, static_cast<int64_t>(Nv));
        }
        Dvo[a + Dvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvo + Dvo_s1 * i;
        const double* __restrict p0 = T + T_s1 * i;
        const double w = h[k + h_s1 * k] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvo + Dvo_s1 * i;
        const double* __restrict p0 = T + T_s1 * k;
        const double w = h[k + h_s1 * i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Dvo + Dvo_s1 * i;
          const double* __restrict p0 = C + C_s1 * c + C_s2 * i + C_s3 * k;
          const double w = 4.0 * u[c + u_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
          const double* __restrict p0 = T + T_s1 * j;
          const double w = 2.0 * h[i + h_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
          const double* __restrict p0 = T + T_s1 * k;
          const double w = h[i + h_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < M_n; ++n) {
    M[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot_strided(C + b + C_s2 * j + C_s3 * k, C_s1, Z + Z_s1 * a + Z_s2 * i + Z_s3 * k, 1, Nv);
            }
            M[a + M_s1 * i + M_s2 * b + M_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = M + M_s1 * i + M_s2 * b + M_s3 * j;
              const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * i + Z_s3 * k;
              const double w = 2.0 * C[b + C_s1 * c + C_s2 * j + C_s3 * k];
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
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = M + M_s1 * i + M_s2 * b + M_s3 * j;
              const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * i + Z_s3 * k;
              const double w = C[c + C_s1 * b + C_s2 * j + C_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < N_n; ++n) {
    N[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot(Z + Z_s1 * a + Z_s2 * i + Z_s3 * k, C + C_s1 * b + C_s2 * j + C_s3 * k, static_cast<int64_t>(Nv));
            }
            N[a + N_s1 * i + N_s2 * b + N_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < g_n; ++n) {
    g[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = g + g_s1 * b;
        const double* __restrict p0 = M + M_s1 * l + M_s2 * b + M_s3 * l;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = g + g_s1 * b;
        const double* __restrict p0 = N + N_s1 * l + N_s2 * b + N_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < V_n; ++n) {
    V[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = V + V_s1 * i + V_s2 * j + V_s3 * k;
            const double* __restrict p0 = Z + Z_s1 * c + Z_s2 * j + Z_s3 * k;
            const double w = T[c + T_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < u_n; ++n) {
    u[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = u + u_s1 * i;
        const double* __restrict p0 = V + V_s1 * l + V_s2 * i + V_s3 * l;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      {
        double* __restrict r = u + u_s1 * i;
        const double* __restrict p0 = V + V_s1 * l + V_s2 * l + V_s3 * i;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 2.0 * T[b + T_s1 * i] * g[c + g_s1 * a] * s;
            acc += 4.0 * s * gk_dot_strided(u + c, u_s1, C + b + C_s1 * a + C_s2 * i, C_s3, No);
            acc -= 2.0 * s * gk_dot_strided(T + b, T_s1, M + c + M_s2 * a + M_s3 * i, M_s1, No);
            acc -= 4.0 * s * gk_dot_strided(T + b, T_s1, N + c + N_s2 * a + N_s3 * i, N_s1, No);
            for (int64_t l = 0; l < No; ++l) {
              acc += 2.0 * s * gk_dot_strided(V + c + V_s1 * i + V_s3 * l, V_s2, C + b + C_s1 * a + C_s3 * l, C_s2, No);
            }
            Pvvvo[a + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
          const double* __restrict p0 = T + T_s1 * i;
          const double w = g[c + g_s1 * b] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = C + C_s1 * b + C_s2 * i + C_s3 * k;
            const double w = 2.0 * u[c + u_s1 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = T + T_s1 * k;
            const double w = 4.0 * M[c + M_s1 * k + M_s2 * b + M_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = T + T_s1 * k;
            const double w = 2.0 * N[c + N_s1 * k + N_s2 * b + N_s3 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
              const double* __restrict p0 = C + C_s1 * b + C_s2 * k + C_s3 * l;
              const double w = 4.0 * V[c + V_s1 * i + V_s2 * k + V_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Y_n; ++n) {
    Y[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += 2.0 * gk_dot(Z + Z_s2 * i + Z_s3 * j, C + C_s2 * k + C_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            Y[i + Y_s1 * j + Y_s2 * k + Y_s3 * l] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 2.0 * s * gk_dot(T + T_s1 * j, M + M_s1 * i + M_s2 * a + M_s3 * k, static_cast<int64_t>(Nv));
            acc += 4.0 * s * gk_dot(T + T_s1 * j, N + N_s1 * i + N_s2 * a + N_s3 * k, static_cast<int64_t>(Nv));
            acc -= 4.0 * s * gk_dot(T + T_s1 * k, M + M_s1 * i + M_s2 * a + M_s3 * j, static_cast<int64_t>(Nv));
            acc -= 2.0 * s * gk_dot(T + T_s1 * k, N + N_s1 * i + N_s2 * a + N_s3 * j, static_cast<int64_t>(Nv));
            acc += 2.0 * s * gk_dot(u + u_s1 * i, C + C_s1 * a + C_s2 * j + C_s3 * k, static_cast<int64_t>(Nv));
            Pvooo[a + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = C + C_s1 * c + C_s2 * j + C_s3 * k;
            const double w = 4.0 * u[c + u_s1 * i] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = T + T_s1 * l;
            const double w = Y[i + Y_s1 * l + Y_s2 * j + Y_s3 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = T + T_s1 * l;
            const double w = 2.0 * Y[l + Y_s1 * i + Y_s2 * j + Y_s3 * k] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
