// Written by generated/tools/gen_kernels.py from generated/tools/cc_r1_t1x2.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_r1_t1x2(double* R1, const double* T1, const double* X2, const double* Z2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t Ioo_s1 = static_cast<int64_t>(No);
  const int64_t Ivo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Ioo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ivo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Ivv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Ioo_n + Ivo_n + Ivv_n), 1));
  double* const __restrict Ioo = scratch + 0;
  double* const __restrict Ivo = scratch + Ioo_n;
  double* const __restrict Ivv = scratch + Ioo_n + Ivo_n;
  for (int64_t n = 0; n < Ioo_n; ++n) {
    Ioo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        for (int64_t n = 0; n < No; ++n) {
          acc += 0.5 * gk_dot(X2 + X2_s2 * i + X2_s3 * n, Z2 + Z2_s2 * m + Z2_s3 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        Ioo[m + Ioo_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivo_n; ++n) {
    Ivo[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t f = 0; f < Nv; ++f) {
        {
          double* __restrict r = Ivo + Ivo_s1 * m;
          const double* __restrict p0 = Z2 + Z2_s1 * f + Z2_s2 * m + Z2_s3 * n;
          const double w = T1[f + T1_s1 * n];
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ivv_n; ++n) {
    Ivv[n] = 0.0;
  }
  la_multiply_blocked(Z2, X2, Ivv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 0.5, 1.0);
  la_multiply_blocked(T1, Ioo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Ivv, T1, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = 0.5 * Ioo[k + Ioo_s1 * k] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t e = 0; e < Nv; ++e) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * m;
          const double w = Ivo[e + Ivo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_cc_r1_t1x2(double* R1a, double* R1b, const double* T1a, const double* T1b, const double* X2aa, const double* X2bb, const double* X2ab, const double* Z2aa, const double* Z2bb, const double* Z2ab, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R1a_s1 = static_cast<int64_t>(Nva);
  const int64_t R1b_s1 = static_cast<int64_t>(Nvb);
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
  const int64_t Z2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t Z2aa_s2 = Z2aa_s1 * Nva;
  const int64_t Z2aa_s3 = Z2aa_s2 * Noa;
  const int64_t Z2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Z2bb_s2 = Z2bb_s1 * Nvb;
  const int64_t Z2bb_s3 = Z2bb_s2 * Nob;
  const int64_t Z2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t Z2ab_s2 = Z2ab_s1 * Nvb;
  const int64_t Z2ab_s3 = Z2ab_s2 * Noa;
  const int64_t Iooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Ioob_s1 = static_cast<int64_t>(Nob);
  const int64_t Ivoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Ivob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Ivvb_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Z2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Z2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Z2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Z2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Z2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(R1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Z2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  const int64_t Iooa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Ioob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Ivoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Ivob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Ivva_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Ivvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Iooa_n + Ioob_n + Ivoa_n + Ivob_n + Ivva_n + Ivvb_n), 1));
  double* const __restrict Iooa = scratch + 0;
  double* const __restrict Ioob = scratch + Iooa_n;
  double* const __restrict Ivoa = scratch + Iooa_n + Ioob_n;
  double* const __restrict Ivob = scratch + Iooa_n + Ioob_n + Ivoa_n;
  double* const __restrict Ivva = scratch + Iooa_n + Ioob_n + Ivoa_n + Ivob_n;
  double* const __restrict Ivvb = scratch + Iooa_n + Ioob_n + Ivoa_n + Ivob_n + Ivva_n;
  for (int64_t n = 0; n < Iooa_n; ++n) {
    Iooa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t m = 0; m < Noa; ++m) {
        double acc = 0.0;
        for (int64_t n = 0; n < Noa; ++n) {
          acc += 0.5 * gk_dot(X2aa + X2aa_s2 * i + X2aa_s3 * n, Z2aa + Z2aa_s2 * m + Z2aa_s3 * n, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
        }
        for (int64_t N = 0; N < Nob; ++N) {
          acc += gk_dot(X2ab + X2ab_s2 * i + X2ab_s3 * N, Z2ab + Z2ab_s2 * m + Z2ab_s3 * N, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        Iooa[m + Iooa_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ioob_n; ++n) {
    Ioob[n] = 0.0;
  }
  la_multiply_blocked(Z2ab, X2ab, Ioob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t M = 0; M < Nob; ++M) {
        double acc = 0.0;
        for (int64_t N = 0; N < Nob; ++N) {
          acc += 0.5 * gk_dot(X2bb + X2bb_s2 * I + X2bb_s3 * N, Z2bb + Z2bb_s2 * M + Z2bb_s3 * N, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
        }
        Ioob[M + Ioob_s1 * I] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivoa_n; ++n) {
    Ivoa[n] = 0.0;
  }
  for (int64_t m = 0; m < Noa; ++m) {
    for (int64_t n = 0; n < Noa; ++n) {
      for (int64_t f = 0; f < Nva; ++f) {
        {
          double* __restrict r = Ivoa + Ivoa_s1 * m;
          const double* __restrict p0 = Z2aa + Z2aa_s1 * f + Z2aa_s2 * m + Z2aa_s3 * n;
          const double w = T1a[f + T1a_s1 * n];
          for (int64_t e = 0; e < Nva; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Noa; ++m) {
    for (int64_t N = 0; N < Nob; ++N) {
      for (int64_t F = 0; F < Nvb; ++F) {
        {
          double* __restrict r = Ivoa + Ivoa_s1 * m;
          const double* __restrict p0 = Z2ab + Z2ab_s1 * F + Z2ab_s2 * m + Z2ab_s3 * N;
          const double w = T1b[F + T1b_s1 * N];
          for (int64_t e = 0; e < Nva; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ivob_n; ++n) {
    Ivob[n] = 0.0;
  }
  {
    for (int64_t M = 0; M < Nob; ++M) {
      for (int64_t E = 0; E < Nvb; ++E) {
        double acc = 0.0;
        for (int64_t n = 0; n < Noa; ++n) {
          acc += gk_dot(Z2ab + Z2ab_s1 * E + Z2ab_s2 * n + Z2ab_s3 * M, T1a + T1a_s1 * n, static_cast<int64_t>(Nva));
        }
        Ivob[E + Ivob_s1 * M] += acc;
      }
    }
  }
  for (int64_t M = 0; M < Nob; ++M) {
    for (int64_t N = 0; N < Nob; ++N) {
      for (int64_t F = 0; F < Nvb; ++F) {
        {
          double* __restrict r = Ivob + Ivob_s1 * M;
          const double* __restrict p0 = Z2bb + Z2bb_s1 * F + Z2bb_s2 * M + Z2bb_s3 * N;
          const double w = T1b[F + T1b_s1 * N];
          for (int64_t E = 0; E < Nvb; ++E) {
            r[E] += w * p0[E];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ivva_n; ++n) {
    Ivva[n] = 0.0;
  }
  la_multiply_blocked(Z2aa, X2aa, Ivva, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 0.5, 1.0);
  la_multiply_blocked(Z2ab, X2ab, Ivva, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Ivvb_n; ++n) {
    Ivvb[n] = 0.0;
  }
  la_multiply_blocked(Z2bb, X2bb, Ivvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, 0.5, 1.0);
  {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t E = 0; E < Nvb; ++E) {
        double acc = 0.0;
        for (int64_t n = 0; n < Noa; ++n) {
          for (int64_t M = 0; M < Nob; ++M) {
            acc += gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * n + X2ab_s3 * M, Z2ab + Z2ab_s1 * E + Z2ab_s2 * n + Z2ab_s3 * M, static_cast<int64_t>(Nva));
          }
        }
        Ivvb[E + Ivvb_s1 * A] += acc;
      }
    }
  }
  la_multiply_blocked(T1a, Iooa, R1a, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Ivva, T1a, R1a, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, -1.0 * s, 1.0);
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = R1a + R1a_s1 * i;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = 0.5 * Iooa[k + Iooa_s1 * k] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = R1a + R1a_s1 * i;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = 0.5 * Ioob[K + Ioob_s1 * K] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t m = 0; m < Noa; ++m) {
      for (int64_t e = 0; e < Nva; ++e) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = X2aa + X2aa_s1 * e + X2aa_s2 * i + X2aa_s3 * m;
          const double w = Ivoa[e + Ivoa_s1 * m] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t M = 0; M < Nob; ++M) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = X2ab + X2ab_s1 * E + X2ab_s2 * i + X2ab_s3 * M;
          const double w = Ivob[E + Ivob_s1 * M] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(T1b, Ioob, R1b, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Ivvb, T1b, R1b, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t m = 0; m < Noa; ++m) {
          acc += s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * m + X2ab_s3 * I, Ivoa + Ivoa_s1 * m, static_cast<int64_t>(Nva));
        }
        R1b[A + R1b_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = R1b + R1b_s1 * I;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = 0.5 * Iooa[k + Iooa_s1 * k] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = R1b + R1b_s1 * I;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = 0.5 * Ioob[K + Ioob_s1 * K] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t M = 0; M < Nob; ++M) {
      for (int64_t E = 0; E < Nvb; ++E) {
        {
          double* __restrict r = R1b + R1b_s1 * I;
          const double* __restrict p0 = X2bb + X2bb_s1 * E + X2bb_s2 * I + X2bb_s3 * M;
          const double w = Ivob[E + Ivob_s1 * M] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_cc_r1_t1x2(double* R1, const double* T1, const double* X2, const double* Z2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t Ioo_s1 = static_cast<int64_t>(No);
  const int64_t Ivo_s1 = static_cast<int64_t>(Nv);
  const int64_t Ivv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Z2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Ioo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ivo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Ivv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Ioo_n + Ivo_n + Ivv_n), 1));
  double* const __restrict Ioo = scratch + 0;
  double* const __restrict Ivo = scratch + Ioo_n;
  double* const __restrict Ivv = scratch + Ioo_n + Ivo_n;
  for (int64_t n = 0; n < Ioo_n; ++n) {
    Ioo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        for (int64_t n = 0; n < No; ++n) {
          acc += 2.0 * gk_dot(X2 + X2_s2 * i + X2_s3 * n, Z2 + Z2_s2 * m + Z2_s3 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t n = 0; n < No; ++n) {
            acc -= gk_dot_strided(X2 + X2_s1 * c + X2_s2 * i + X2_s3 * n, 1, Z2 + c + Z2_s2 * m + Z2_s3 * n, Z2_s1, Nv);
          }
        }
        Ioo[m + Ioo_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Ivo_n; ++n) {
    Ivo[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t e = 0; e < Nv; ++e) {
        double acc = 0.0;
        for (int64_t n = 0; n < No; ++n) {
          acc -= gk_dot(Z2 + Z2_s1 * e + Z2_s2 * m + Z2_s3 * n, T1 + T1_s1 * n, static_cast<int64_t>(Nv));
        }
        Ivo[e + Ivo_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t f = 0; f < Nv; ++f) {
        {
          double* __restrict r = Ivo + Ivo_s1 * m;
          const double* __restrict p0 = Z2 + Z2_s1 * f + Z2_s2 * m + Z2_s3 * n;
          const double w = 2.0 * T1[f + T1_s1 * n];
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ivv_n; ++n) {
    Ivv[n] = 0.0;
  }
  la_multiply_blocked(Z2, X2, Ivv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 2.0, 1.0);
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t f = 0; f < Nv; ++f) {
          {
            double* __restrict r = Ivv + Ivv_s1 * a;
            const double* __restrict p0 = Z2 + Z2_s1 * f + Z2_s2 * m + Z2_s3 * n;
            const double w = X2[f + X2_s1 * a + X2_s2 * m + X2_s3 * n];
            for (int64_t e = 0; e < Nv; ++e) {
              r[e] -= w * p0[e];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(T1, Ioo, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0 * s, 1.0);
  la_multiply_blocked(Ivv, T1, R1, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc -= s * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * m, Ivo + Ivo_s1 * m, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = Ioo[k + Ioo_s1 * k] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t e = 0; e < Nv; ++e) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * m;
          const double w = 2.0 * Ivo[e + Ivo_s1 * m] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
