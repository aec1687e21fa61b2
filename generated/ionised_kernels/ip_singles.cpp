// Written by generated/tools/gen_kernels.py from generated/tools/ip_singles.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_ip_s2_x2t1(double* s2, const double* T1, const double* x2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Q_s1 = static_cast<int64_t>(No);
  const int64_t G_s1 = static_cast<int64_t>(Nv);
  const int64_t G_s2 = G_s1 * Nv;
  const int64_t Z_s1 = static_cast<int64_t>(No);
  const int64_t Z_s2 = Z_s1 * No;
  const int64_t U_s1 = static_cast<int64_t>(No);
  const int64_t Y_s1 = static_cast<int64_t>(Nv);
  const int64_t H_s1 = static_cast<int64_t>(Nv);
  const int64_t H_s2 = H_s1 * Nv;
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), x2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t p_n = static_cast<int64_t>(No);
  const int64_t Q_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t K_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t G_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Z_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t P_n = static_cast<int64_t>(No);
  const int64_t U_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Y_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t H_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (p_n + Q_n + K_n + G_n + Z_n), 1));
  double* const __restrict p = scratch + 0;
  double* const __restrict Q = scratch + p_n;
  double* const __restrict K = scratch + p_n + Q_n;
  double* const __restrict G = scratch + p_n + Q_n + K_n;
  double* const __restrict Z = scratch + p_n + Q_n + K_n + G_n;
  double* const P = p;  // based on the region it reuses
  double* const U = Q;  // based on the region it reuses
  double* const Y = K;  // based on the region it reuses
  double* const H = G;  // based on the region it reuses
  for (int64_t n = 0; n < p_n; ++n) {
    p[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t k = 0; k < No; ++k) {
        acc += gk_dot(x2 + x2_s1 * i + x2_s2 * k, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
      }
      p[i] += acc;
    }
  }
  for (int64_t n = 0; n < Q_n; ++n) {
    Q[n] = 0.0;
  }
  la_multiply_blocked(T1, Fvo, Q, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < K_n; ++n) {
    K[n] = 0.0;
  }
  la_multiply_blocked(T1, Fvo, K, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * j;
            const double w = T1[c + T1_s1 * k] * Fvo[c + Fvo_s1 * k] * s;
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
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = T1 + T1_s1 * j;
        const double w = p[i] * s;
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
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = p[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  la_multiply_blocked(x2, Q, s2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * m + x2_s2 * j;
          const double w = Q[i + Q_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(K, x2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t n = 0; n < Y_n; ++n) {
    Y[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Y + Y_s1 * a;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * a + Rvvvo_s3 * m;
          const double w = T1[c + T1_s1 * m];
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_n; ++n) {
    G[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = G + G_s1 * a + G_s2 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * a + Rvvvo_s3 * m;
            const double w = x2[c + x2_s1 * m + x2_s2 * j];
            for (int64_t e = 0; e < Nv; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Y, x2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(G, T1, s2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          acc += s * gk_dot(T1 + T1_s1 * i, G + G_s1 * a + G_s2 * j, static_cast<int64_t>(Nv));
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_n; ++n) {
    Z[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t l = 0; l < No; ++l) {
          double acc = 0.0;
          for (int64_t m = 0; m < No; ++m) {
            acc += gk_dot(x2 + x2_s1 * m + x2_s2 * l, Rvooo + Rvooo_s1 * k + Rvooo_s2 * m + Rvooo_s3 * j, static_cast<int64_t>(Nv));
          }
          Z[l + Z_s1 * k + Z_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < P_n; ++n) {
    P[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      double acc = 0.0;
      for (int64_t k = 0; k < No; ++k) {
        acc += Z[k + Z_s1 * j + Z_s2 * k];
      }
      P[j] += acc;
    }
  }
  for (int64_t n = 0; n < H_n; ++n) {
    H[n] = 0.0;
  }
  la_multiply_blocked(x2, Rvooo, H, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < U_n; ++n) {
    U[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += gk_dot(T1 + T1_s1 * l, Rvooo + Rvooo_s1 * k + Rvooo_s2 * l + Rvooo_s3 * j, static_cast<int64_t>(Nv));
        }
        U[k + U_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = T1 + T1_s1 * j;
        const double w = 0.5 * P[i] * s;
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
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = 0.5 * P[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t e = 0; e < Nv; ++e) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = H + H_s1 * e + H_s2 * j;
          const double w = 0.5 * T1[e + T1_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t e = 0; e < Nv; ++e) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = H + H_s1 * e + H_s2 * i;
          const double w = 0.5 * T1[e + T1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(x2, U, s2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * m;
          const double w = U[i + U_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1, Z, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, -1, 1, 1.0 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = T1 + T1_s1 * m;
          const double w = Z[j + Z_s1 * i + Z_s2 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s2_x2t1(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* T1a, const double* T1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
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
  const int64_t Qa_s1 = static_cast<int64_t>(Noa);
  const int64_t Qb_s1 = static_cast<int64_t>(Nob);
  const int64_t G_aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t G_aaa_s2 = G_aaa_s1 * Nva;
  const int64_t G_bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t G_bbb_s2 = G_bbb_s1 * Nvb;
  const int64_t G_aab_s1 = static_cast<int64_t>(Nva);
  const int64_t G_aab_s2 = G_aab_s1 * Nva;
  const int64_t G_bba_s1 = static_cast<int64_t>(Nvb);
  const int64_t G_bba_s2 = G_bba_s1 * Nvb;
  const int64_t G_abb_s1 = static_cast<int64_t>(Nva);
  const int64_t G_abb_s2 = G_abb_s1 * Nvb;
  const int64_t G_baa_s1 = static_cast<int64_t>(Nvb);
  const int64_t G_baa_s2 = G_baa_s1 * Nva;
  const int64_t H_aba_s1 = static_cast<int64_t>(Nva);
  const int64_t H_aba_s2 = H_aba_s1 * Nvb;
  const int64_t H_bab_s1 = static_cast<int64_t>(Nvb);
  const int64_t H_bab_s2 = H_bab_s1 * Nva;
  const int64_t Z_aaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Z_aaa_s2 = Z_aaa_s1 * Noa;
  const int64_t Z_bbb_s1 = static_cast<int64_t>(Nob);
  const int64_t Z_bbb_s2 = Z_bbb_s1 * Nob;
  const int64_t Z_abb_s1 = static_cast<int64_t>(Noa);
  const int64_t Z_abb_s2 = Z_abb_s1 * Nob;
  const int64_t Z_baa_s1 = static_cast<int64_t>(Nob);
  const int64_t Z_baa_s2 = Z_baa_s1 * Noa;
  const int64_t Z_aba_s1 = static_cast<int64_t>(Noa);
  const int64_t Z_aba_s2 = Z_aba_s1 * Nob;
  const int64_t Z_bab_s1 = static_cast<int64_t>(Nob);
  const int64_t Z_bab_s2 = Z_bab_s1 * Noa;
  const int64_t Ua_s1 = static_cast<int64_t>(Noa);
  const int64_t Ub_s1 = static_cast<int64_t>(Nob);
  const int64_t Ya_s1 = static_cast<int64_t>(Nva);
  const int64_t Yb_s1 = static_cast<int64_t>(Nvb);
  const int64_t H_aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t H_aaa_s2 = H_aaa_s1 * Nva;
  const int64_t H_bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t H_bbb_s2 = H_bbb_s1 * Nvb;
  const int64_t H_aab_s1 = static_cast<int64_t>(Nva);
  const int64_t H_aab_s2 = H_aab_s1 * Nva;
  const int64_t H_bba_s1 = static_cast<int64_t>(Nvb);
  const int64_t H_bba_s2 = H_bba_s1 * Nvb;
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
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
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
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
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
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
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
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
  const int64_t pa_n = static_cast<int64_t>(Noa);
  const int64_t pb_n = static_cast<int64_t>(Nob);
  const int64_t Qa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Qb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Ka_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Kb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t G_aaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t G_bbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t G_aab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  const int64_t G_bba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  const int64_t G_abb_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t G_baa_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t H_aba_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  const int64_t H_bab_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  const int64_t Z_aaa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Z_bbb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Z_abb_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Z_baa_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Z_aba_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Z_bab_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Pa_n = static_cast<int64_t>(Noa);
  const int64_t Pb_n = static_cast<int64_t>(Nob);
  const int64_t Ua_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Ub_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Ya_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Yb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t H_aaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t H_bbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t H_aab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  const int64_t H_bba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n + Z_bbb_n + Z_abb_n + Z_baa_n + Z_aba_n + Z_bab_n), 1));
  double* const __restrict pa = scratch + 0;
  double* const __restrict pb = scratch + pa_n;
  double* const __restrict Qa = scratch + pa_n + pb_n;
  double* const __restrict Qb = scratch + pa_n + pb_n + Qa_n;
  double* const __restrict Ka = scratch + pa_n + pb_n + Qa_n + Qb_n;
  double* const __restrict Kb = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n;
  double* const __restrict G_aaa = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n;
  double* const __restrict G_bbb = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n;
  double* const __restrict G_aab = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n;
  double* const __restrict G_bba = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n;
  double* const __restrict G_abb = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n;
  double* const __restrict G_baa = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n;
  double* const __restrict H_aba = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n;
  double* const __restrict H_bab = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n;
  double* const __restrict Z_aaa = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n;
  double* const __restrict Z_bbb = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n;
  double* const __restrict Z_abb = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n + Z_bbb_n;
  double* const __restrict Z_baa = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n + Z_bbb_n + Z_abb_n;
  double* const __restrict Z_aba = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n + Z_bbb_n + Z_abb_n + Z_baa_n;
  double* const __restrict Z_bab = scratch + pa_n + pb_n + Qa_n + Qb_n + Ka_n + Kb_n + G_aaa_n + G_bbb_n + G_aab_n + G_bba_n + G_abb_n + G_baa_n + H_aba_n + H_bab_n + Z_aaa_n + Z_bbb_n + Z_abb_n + Z_baa_n + Z_aba_n;
  double* const Pa = pa;  // based on the region it reuses
  double* const Pb = pb;  // based on the region it reuses
  double* const Ua = Qa;  // based on the region it reuses
  double* const Ub = Qb;  // based on the region it reuses
  double* const Ya = Ka;  // based on the region it reuses
  double* const Yb = Kb;  // based on the region it reuses
  double* const H_aaa = G_aaa;  // based on the region it reuses
  double* const H_bbb = G_bbb;  // based on the region it reuses
  double* const H_aab = G_aab;  // based on the region it reuses
  double* const H_bba = G_bba;  // based on the region it reuses
  for (int64_t n = 0; n < pa_n; ++n) {
    pa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      for (int64_t k = 0; k < Noa; ++k) {
        acc += gk_dot(x2aa + x2aa_s1 * i + x2aa_s2 * k, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
      }
      acc -= gk_dot(x2ba + x2ba_s2 * i, Fvob + 0, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
      pa[i] += acc;
    }
  }
  for (int64_t n = 0; n < pb_n; ++n) {
    pb[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      for (int64_t K = 0; K < Nob; ++K) {
        acc += gk_dot(x2bb + x2bb_s1 * I + x2bb_s2 * K, Fvob + Fvob_s1 * K, static_cast<int64_t>(Nvb));
      }
      acc -= gk_dot(x2ab + x2ab_s2 * I, Fvoa + 0, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
      pb[I] += acc;
    }
  }
  for (int64_t n = 0; n < Qa_n; ++n) {
    Qa[n] = 0.0;
  }
  la_multiply_blocked(T1a, Fvoa, Qa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Qb_n; ++n) {
    Qb[n] = 0.0;
  }
  la_multiply_blocked(T1b, Fvob, Qb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Ka_n; ++n) {
    Ka[n] = 0.0;
  }
  la_multiply_blocked(T1a, Fvoa, Ka, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Kb_n; ++n) {
    Kb[n] = 0.0;
  }
  la_multiply_blocked(T1b, Fvob, Kb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 1.0, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = x2aa + x2aa_s1 * i + x2aa_s2 * j;
            const double w = T1a[c + T1a_s1 * k] * Fvoa[c + Fvoa_s1 * k] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = x2aa + x2aa_s1 * i + x2aa_s2 * j;
            const double w = T1b[C + T1b_s1 * K] * Fvob[C + Fvob_s1 * K] * s;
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
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = T1a + T1a_s1 * j;
        const double w = pa[i] * s;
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
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = pa[j] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  la_multiply_blocked(x2aa, Qa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * m + x2aa_s2 * j;
          const double w = Qa[i + Qa_s1 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(Ka, x2aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = x2bb + x2bb_s1 * I + x2bb_s2 * J;
            const double w = T1a[c + T1a_s1 * k] * Fvoa[c + Fvoa_s1 * k] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = x2bb + x2bb_s1 * I + x2bb_s2 * J;
            const double w = T1b[C + T1b_s1 * K] * Fvob[C + Fvob_s1 * K] * s;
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
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = T1b + T1b_s1 * J;
        const double w = pb[I] * s;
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
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = pb[J] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  la_multiply_blocked(x2bb, Qb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * M + x2bb_s2 * J;
          const double w = Qb[I + Qb_s1 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(Kb, x2bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = x2ab + x2ab_s1 * i + x2ab_s2 * J;
            const double w = T1a[c + T1a_s1 * k] * Fvoa[c + Fvoa_s1 * k] * s;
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
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = x2ab + x2ab_s1 * i + x2ab_s2 * J;
            const double w = T1b[C + T1b_s1 * K] * Fvob[C + Fvob_s1 * K] * s;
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
      {
        double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = pb[J] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  la_multiply_blocked(x2ab, Qb, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * m + x2ab_s2 * J;
          const double w = Qa[i + Qa_s1 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(Ka, x2ab, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = x2ba + x2ba_s1 * I + x2ba_s2 * j;
            const double w = T1a[c + T1a_s1 * k] * Fvoa[c + Fvoa_s1 * k] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = x2ba + x2ba_s1 * I + x2ba_s2 * j;
            const double w = T1b[C + T1b_s1 * K] * Fvob[C + Fvob_s1 * K] * s;
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = pa[j] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  la_multiply_blocked(x2ba, Qa, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * M + x2ba_s2 * j;
          const double w = Qb[I + Qb_s1 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(Kb, x2ba, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), 1, 1, 1, -1.0 * s, 1.0);
  for (int64_t n = 0; n < Ya_n; ++n) {
    Ya[n] = 0.0;
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t m = 0; m < Noa; ++m) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = Ya + Ya_s1 * a;
          const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * m;
          const double w = T1a[c + T1a_s1 * m];
          for (int64_t e = 0; e < Nva; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t a = 0; a < Nva; ++a) {
    for (int64_t M = 0; M < Nob; ++M) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = Ya + Ya_s1 * a;
          const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * C + Rvvvoab_s2 * a + Rvvvoab_s3 * M;
          const double w = T1b[C + T1b_s1 * M];
          for (int64_t e = 0; e < Nva; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Yb_n; ++n) {
    Yb[n] = 0.0;
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t M = 0; M < Nob; ++M) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = Yb + Yb_s1 * A;
          const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * C + Rvvvobb_s2 * A + Rvvvobb_s3 * M;
          const double w = T1b[C + T1b_s1 * M];
          for (int64_t E = 0; E < Nvb; ++E) {
            r[E] += w * p0[E];
          }
        }
      }
    }
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    for (int64_t m = 0; m < Noa; ++m) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = Yb + Yb_s1 * A;
          const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * m;
          const double w = T1a[c + T1a_s1 * m];
          for (int64_t E = 0; E < Nvb; ++E) {
            r[E] += w * p0[E];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_aaa_n; ++n) {
    G_aaa[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t m = 0; m < Noa; ++m) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = G_aaa + G_aaa_s1 * a + G_aaa_s2 * j;
            const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * m;
            const double w = x2aa[c + x2aa_s1 * m + x2aa_s2 * j];
            for (int64_t e = 0; e < Nva; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t M = 0; M < Nob; ++M) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = G_aaa + G_aaa_s1 * a + G_aaa_s2 * j;
            const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * C + Rvvvoab_s2 * a + Rvvvoab_s3 * M;
            const double w = x2ba[C + x2ba_s1 * M + x2ba_s2 * j];
            for (int64_t e = 0; e < Nva; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_bbb_n; ++n) {
    G_bbb[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t M = 0; M < Nob; ++M) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = G_bbb + G_bbb_s1 * A + G_bbb_s2 * J;
            const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * C + Rvvvobb_s2 * A + Rvvvobb_s3 * M;
            const double w = x2bb[C + x2bb_s1 * M + x2bb_s2 * J];
            for (int64_t E = 0; E < Nvb; ++E) {
              r[E] += w * p0[E];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t m = 0; m < Noa; ++m) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = G_bbb + G_bbb_s1 * A + G_bbb_s2 * J;
            const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * m;
            const double w = x2ab[c + x2ab_s1 * m + x2ab_s2 * J];
            for (int64_t E = 0; E < Nvb; ++E) {
              r[E] += w * p0[E];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_aab_n; ++n) {
    G_aab[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t m = 0; m < Noa; ++m) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = G_aab + G_aab_s1 * a + G_aab_s2 * J;
            const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * m;
            const double w = x2ab[c + x2ab_s1 * m + x2ab_s2 * J];
            for (int64_t e = 0; e < Nva; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t M = 0; M < Nob; ++M) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = G_aab + G_aab_s1 * a + G_aab_s2 * J;
            const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * C + Rvvvoab_s2 * a + Rvvvoab_s3 * M;
            const double w = x2bb[C + x2bb_s1 * M + x2bb_s2 * J];
            for (int64_t e = 0; e < Nva; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_bba_n; ++n) {
    G_bba[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t M = 0; M < Nob; ++M) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = G_bba + G_bba_s1 * A + G_bba_s2 * j;
            const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * C + Rvvvobb_s2 * A + Rvvvobb_s3 * M;
            const double w = x2ba[C + x2ba_s1 * M + x2ba_s2 * j];
            for (int64_t E = 0; E < Nvb; ++E) {
              r[E] += w * p0[E];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t m = 0; m < Noa; ++m) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = G_bba + G_bba_s1 * A + G_bba_s2 * j;
            const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * m;
            const double w = x2aa[c + x2aa_s1 * m + x2aa_s2 * j];
            for (int64_t E = 0; E < Nvb; ++E) {
              r[E] += w * p0[E];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < G_abb_n; ++n) {
    G_abb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t e = 0; e < Nva; ++e) {
          double acc = 0.0;
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(Rvvvoba + Rvvvoba_s1 * e + Rvvvoba_s2 * A + Rvvvoba_s3 * m, x2ba + x2ba_s1 * J + x2ba_s2 * m, static_cast<int64_t>(Nvb));
          }
          G_abb[e + G_abb_s1 * A + G_abb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < G_baa_n; ++n) {
    G_baa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t E = 0; E < Nvb; ++E) {
          double acc = 0.0;
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(Rvvvoab + Rvvvoab_s1 * E + Rvvvoab_s2 * a + Rvvvoab_s3 * M, x2ab + x2ab_s1 * j + x2ab_s2 * M, static_cast<int64_t>(Nva));
          }
          G_baa[E + G_baa_s1 * a + G_baa_s2 * j] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Ya, x2aa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), -1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(G_aaa, T1a, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          acc += s * gk_dot(T1a + T1a_s1 * i, G_aaa + G_aaa_s1 * a + G_aaa_s2 * j, static_cast<int64_t>(Nva));
          s2aa[a + s2aa_s1 * i + s2aa_s2 * j] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Yb, x2bb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), -1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(G_bbb, T1b, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          acc += s * gk_dot(T1b + T1b_s1 * I, G_bbb + G_bbb_s1 * A + G_bbb_s2 * J, static_cast<int64_t>(Nvb));
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Ya, x2ab, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(G_baa, T1b, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          acc += s * gk_dot(T1a + T1a_s1 * i, G_aab + G_aab_s1 * a + G_aab_s2 * J, static_cast<int64_t>(Nva));
          s2ab[a + s2ab_s1 * i + s2ab_s2 * J] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Yb, x2ba, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), -1, 1, 1, 1.0 * s, 1.0);
  la_multiply_blocked(G_abb, T1a, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          acc += s * gk_dot(T1b + T1b_s1 * I, G_bba + G_bba_s1 * A + G_bba_s2 * j, static_cast<int64_t>(Nvb));
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_aaa_n; ++n) {
    Z_aaa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t l = 0; l < Noa; ++l) {
          double acc = 0.0;
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(x2aa + x2aa_s1 * m + x2aa_s2 * l, Rvoooaa + Rvoooaa_s1 * k + Rvoooaa_s2 * m + Rvoooaa_s3 * j, static_cast<int64_t>(Nva));
          }
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(x2ba + x2ba_s1 * M + x2ba_s2 * l, Rvoooba + Rvoooba_s1 * k + Rvoooba_s2 * M + Rvoooba_s3 * j, static_cast<int64_t>(Nvb));
          }
          Z_aaa[l + Z_aaa_s1 * k + Z_aaa_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_bbb_n; ++n) {
    Z_bbb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t L = 0; L < Nob; ++L) {
          double acc = 0.0;
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(x2bb + x2bb_s1 * M + x2bb_s2 * L, Rvooobb + Rvooobb_s1 * K + Rvooobb_s2 * M + Rvooobb_s3 * J, static_cast<int64_t>(Nvb));
          }
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(x2ab + x2ab_s1 * m + x2ab_s2 * L, Rvoooab + Rvoooab_s1 * K + Rvoooab_s2 * m + Rvoooab_s3 * J, static_cast<int64_t>(Nva));
          }
          Z_bbb[L + Z_bbb_s1 * K + Z_bbb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_abb_n; ++n) {
    Z_abb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t l = 0; l < Noa; ++l) {
          double acc = 0.0;
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(x2aa + x2aa_s1 * m + x2aa_s2 * l, Rvoooab + Rvoooab_s1 * K + Rvoooab_s2 * m + Rvoooab_s3 * J, static_cast<int64_t>(Nva));
          }
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(x2ba + x2ba_s1 * M + x2ba_s2 * l, Rvooobb + Rvooobb_s1 * K + Rvooobb_s2 * M + Rvooobb_s3 * J, static_cast<int64_t>(Nvb));
          }
          Z_abb[l + Z_abb_s1 * K + Z_abb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_baa_n; ++n) {
    Z_baa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          double acc = 0.0;
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(x2bb + x2bb_s1 * M + x2bb_s2 * L, Rvoooba + Rvoooba_s1 * k + Rvoooba_s2 * M + Rvoooba_s3 * j, static_cast<int64_t>(Nvb));
          }
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(x2ab + x2ab_s1 * m + x2ab_s2 * L, Rvoooaa + Rvoooaa_s1 * k + Rvoooaa_s2 * m + Rvoooaa_s3 * j, static_cast<int64_t>(Nva));
          }
          Z_baa[L + Z_baa_s1 * k + Z_baa_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_aba_n; ++n) {
    Z_aba[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t l = 0; l < Noa; ++l) {
          double acc = 0.0;
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(x2ab + x2ab_s1 * l + x2ab_s2 * M, Rvoooab + Rvoooab_s1 * K + Rvoooab_s2 * j + Rvoooab_s3 * M, static_cast<int64_t>(Nva));
          }
          Z_aba[l + Z_aba_s1 * K + Z_aba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Z_bab_n; ++n) {
    Z_bab[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          double acc = 0.0;
          for (int64_t m = 0; m < Noa; ++m) {
            acc += gk_dot(x2ba + x2ba_s1 * L + x2ba_s2 * m, Rvoooba + Rvoooba_s1 * k + Rvoooba_s2 * J + Rvoooba_s3 * m, static_cast<int64_t>(Nvb));
          }
          Z_bab[L + Z_bab_s1 * k + Z_bab_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < Pa_n; ++n) {
    Pa[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      double acc = 0.0;
      for (int64_t k = 0; k < Noa; ++k) {
        acc += Z_aaa[k + Z_aaa_s1 * j + Z_aaa_s2 * k];
      }
      for (int64_t K = 0; K < Nob; ++K) {
        acc += Z_bab[K + Z_bab_s1 * j + Z_bab_s2 * K];
      }
      Pa[j] += acc;
    }
  }
  for (int64_t n = 0; n < Pb_n; ++n) {
    Pb[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      double acc = 0.0;
      for (int64_t K = 0; K < Nob; ++K) {
        acc += Z_bbb[K + Z_bbb_s1 * J + Z_bbb_s2 * K];
      }
      for (int64_t k = 0; k < Noa; ++k) {
        acc += Z_aba[k + Z_aba_s1 * J + Z_aba_s2 * k];
      }
      Pb[J] += acc;
    }
  }
  for (int64_t n = 0; n < H_aaa_n; ++n) {
    H_aaa[n] = 0.0;
  }
  la_multiply_blocked(x2aa, Rvoooaa, H_aaa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < H_bbb_n; ++n) {
    H_bbb[n] = 0.0;
  }
  la_multiply_blocked(x2bb, Rvooobb, H_bbb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < H_aba_n; ++n) {
    H_aba[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t E = 0; E < Nvb; ++E) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = H_aba + H_aba_s1 * E + H_aba_s2 * j;
            const double* __restrict p0 = x2ab + x2ab_s1 * k + x2ab_s2 * K;
            const double w = 2.0 * Rvoooba[E + Rvoooba_s1 * j + Rvoooba_s2 * K + Rvoooba_s3 * k];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < H_bab_n; ++n) {
    H_bab[n] = 0.0;
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t e = 0; e < Nva; ++e) {
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = H_bab + H_bab_s1 * e + H_bab_s2 * J;
            const double* __restrict p0 = x2ba + x2ba_s1 * K + x2ba_s2 * k;
            const double w = 2.0 * Rvoooab[e + Rvoooab_s1 * J + Rvoooab_s2 * k + Rvoooab_s3 * K];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < H_bba_n; ++n) {
    H_bba[n] = 0.0;
  }
  la_multiply_blocked(x2ba, Rvoooba, H_bba, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), 1, -1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < H_aab_n; ++n) {
    H_aab[n] = 0.0;
  }
  la_multiply_blocked(x2ab, Rvoooab, H_aab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)), 1, -1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < Ua_n; ++n) {
    Ua[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t k = 0; k < Noa; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot(T1a + T1a_s1 * l, Rvoooaa + Rvoooaa_s1 * k + Rvoooaa_s2 * l + Rvoooaa_s3 * j, static_cast<int64_t>(Nva));
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc += gk_dot(T1b + T1b_s1 * L, Rvoooba + Rvoooba_s1 * k + Rvoooba_s2 * L + Rvoooba_s3 * j, static_cast<int64_t>(Nvb));
        }
        Ua[k + Ua_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ub_n; ++n) {
    Ub[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t L = 0; L < Nob; ++L) {
          acc += gk_dot(T1b + T1b_s1 * L, Rvooobb + Rvooobb_s1 * K + Rvooobb_s2 * L + Rvooobb_s3 * J, static_cast<int64_t>(Nvb));
        }
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot(T1a + T1a_s1 * l, Rvoooab + Rvoooab_s1 * K + Rvoooab_s2 * l + Rvoooab_s3 * J, static_cast<int64_t>(Nva));
        }
        Ub[K + Ub_s1 * J] += acc;
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = T1a + T1a_s1 * j;
        const double w = 0.5 * Pa[i] * s;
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
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = 0.5 * Pa[j] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t e = 0; e < Nva; ++e) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = H_aaa + H_aaa_s1 * e + H_aaa_s2 * j;
          const double w = 0.5 * T1a[e + T1a_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t e = 0; e < Nva; ++e) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = H_aaa + H_aaa_s1 * e + H_aaa_s2 * i;
          const double w = 0.5 * T1a[e + T1a_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(x2aa, Ua, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * j + x2aa_s2 * m;
          const double w = Ua[i + Ua_s1 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1a, Z_aaa, s2aa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, -1, 1, 1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = T1a + T1a_s1 * m;
          const double w = Z_aaa[j + Z_aaa_s1 * i + Z_aaa_s2 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = T1b + T1b_s1 * J;
        const double w = 0.5 * Pb[I] * s;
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
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = 0.5 * Pb[J] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = H_bbb + H_bbb_s1 * E + H_bbb_s2 * J;
          const double w = 0.5 * T1b[E + T1b_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = H_bbb + H_bbb_s1 * E + H_bbb_s2 * I;
          const double w = 0.5 * T1b[E + T1b_s1 * J] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(x2bb, Ub, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * J + x2bb_s2 * M;
          const double w = Ub[I + Ub_s1 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1b, Z_bbb, s2bb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, -1, 1, 1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = T1b + T1b_s1 * M;
          const double w = Z_bbb[J + Z_bbb_s1 * I + Z_bbb_s2 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = 0.5 * Pb[J] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t e = 0; e < Nva; ++e) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = H_aab + H_aab_s1 * e + H_aab_s2 * J;
          const double w = 0.5 * T1a[e + T1a_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = H_aba + H_aba_s1 * E + H_aba_s2 * i;
          const double w = 0.5 * T1b[E + T1b_s1 * J] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1a, Z_aba, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, -1, 1, 1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = T1a + T1a_s1 * m;
          const double w = Z_baa[J + Z_baa_s1 * i + Z_baa_s2 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(x2ab, Ub, s2ab, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * m + x2ab_s2 * J;
          const double w = Ua[i + Ua_s1 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = 0.5 * Pa[j] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = H_bba + H_bba_s1 * E + H_bba_s2 * j;
          const double w = 0.5 * T1b[E + T1b_s1 * I] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t e = 0; e < Nva; ++e) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = H_bab + H_bab_s1 * e + H_bab_s2 * I;
          const double w = 0.5 * T1a[e + T1a_s1 * j] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1b, Z_bab, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), 1, -1, 1, 1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = T1b + T1b_s1 * M;
          const double w = Z_abb[j + Z_abb_s1 * I + Z_abb_s2 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(x2ba, Ua, s2ba, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0 * s, 1.0);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * M + x2ba_s2 * j;
          const double w = Ub[I + Ub_s1 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
