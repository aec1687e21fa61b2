// Written by generated/tools/gen_kernels.py from generated/tools/ci_r2_fock.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_ci_r2_fock(double* R2, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * i + T2_s3 * j;
            const double w = Fvv[b + Fvv_s1 * e];
            for (int64_t a = 0; a < b + 1; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Fvv + Fvv_s1 * e;
            const double w = T2[e + T2_s1 * b + T2_s2 * i + T2_s3 * j];
            for (int64_t a = 0; a < b + 1; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k;
            const double w = Foo[j + Foo_s1 * k];
            for (int64_t a = 0; a < b + 1; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j;
            const double w = Foo[i + Foo_s1 * k];
            for (int64_t a = 0; a < b + 1; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < b + 1; ++a) {
          gk_signed_fill_r2(R2, a, b, i, j, No, Nv, R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j]);
        }
      }
    }
  }
}

void gk_r_ci_r2_fock(double* R2, const double* T2, const double* Foo, const double* Fvv, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += s * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j, Fvv + Fvv_s1 * a, static_cast<int64_t>(Nv));
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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
            const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * i + T2_s3 * j;
            const double w = Fvv[e + Fvv_s1 * b] * s;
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
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j;
            const double w = Foo[k + Foo_s1 * i] * s;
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
            const double w = Foo[k + Foo_s1 * j] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
