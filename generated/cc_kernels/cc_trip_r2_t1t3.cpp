// Written by generated/tools/gen_kernels.py from generated/tools/cc_trip_r2_t1t3.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "runtime/runtime.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_trip_r2_t1t3_reference(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t A_s2 = A_s1 * No;
  const int64_t A_s3 = A_s2 * No;
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * Nv;
  const int64_t F_s1 = static_cast<int64_t>(Nv);
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R2, 2, No, Nv, true));
  #endif
  const int64_t A_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t B_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t F_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (A_n + B_n + F_n + Z_n), 1));
  double* const __restrict A = scratch + 0;
  double* const __restrict B = scratch + A_n;
  double* const __restrict F = scratch + A_n + B_n;
  double* const __restrict Z = scratch + A_n + B_n + F_n;
  for (int64_t n = 0; n < A_n; ++n) {
    A[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = A + A_s1 * m + A_s2 * i + A_s3 * j;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * e + Rvvoo_s2 * i + Rvvoo_s3 * j;
            const double w = T1[e + T1_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < B_n; ++n) {
    B[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t e = 0; e < Nv; ++e) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = B + B_s1 * b + B_s2 * e + B_s3 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * m + Rvvoo_s3 * i;
            const double w = T1[e + T1_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < F_n; ++n) {
    F[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += B[e + B_s1 * b + B_s2 * e + B_s3 * j];
        }
        F[b + F_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Z_n; ++n) {
    Z[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = Z + Z_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * l;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * s * gk_dot(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * n + T3_s4 * m + T3_s5 * i, A + A_s1 * j + A_s2 * n + A_s3 * m, static_cast<int64_t>(Nv));
              }
            }
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * s * gk_dot(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * j + T3_s4 * n + T3_s5 * m, A + A_s1 * i + A_s2 * n + A_s3 * m, static_cast<int64_t>(Nv));
              }
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * n + T3_s4 * m + T3_s5 * i;
                const double w = 0.25 * A[e + A_s1 * j + A_s2 * n + A_s3 * m] * s;
                for (int64_t a = 0; a < b + 1; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * j + T3_s4 * n + T3_s5 * m;
                const double w = 0.25 * A[e + A_s1 * i + A_s2 * n + A_s3 * m] * s;
                for (int64_t a = 0; a < b + 1; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * s * gk_dot_strided(T3 + b + T3_s2 * f + T3_s3 * m + T3_s4 * i + T3_s5 * j, T3_s1, B + B_s1 * f + B_s2 * a + B_s3 * m, 1, Nv);
              }
            }
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * s * gk_dot_strided(T3 + b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * m, T3_s1, B + B_s1 * f + B_s2 * a + B_s3 * m, 1, Nv);
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 0.25 * s * gk_dot(T3 + T3_s2 * a + T3_s3 * m + T3_s4 * i + T3_s5 * j, B + B_s2 * b + B_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 0.25 * s * gk_dot(T3 + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * m, B + B_s2 * b + B_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              acc += 0.25 * s * gk_dot(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * m + T3_s4 * i + T3_s5 * j, F + F_s1 * m, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 0.25 * s * gk_dot(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * m, F + F_s1 * m, static_cast<int64_t>(Nv));
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * m + T3_s4 * i + T3_s5 * j;
              const double w = 0.25 * F[e + F_s1 * m] * s;
              for (int64_t a = 0; a < b + 1; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * m;
              const double w = 0.25 * F[e + F_s1 * m] * s;
              for (int64_t a = 0; a < b + 1; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = 0.25 * Z[b + Z_s1 * j] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Z + Z_s1 * j;
          const double w = 0.25 * T1[b + T1_s1 * i] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = 0.25 * Z[b + Z_s1 * i] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Z + Z_s1 * i;
          const double w = 0.25 * T1[b + T1_s1 * j] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] += w * p0[a];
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
  mem_hook(scratch, 0, -1);
}

void gk_s_trip_r2_t1t3(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t A_s2 = A_s1 * No;
  const int64_t A_s3 = A_s2 * No;
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * Nv;
  const int64_t F_s1 = static_cast<int64_t>(Nv);
  const int64_t Z_s1 = static_cast<int64_t>(Nv);
  if (rt_reference_kernels()) {
    gk_s_trip_r2_t1t3_reference(R2, T1, T3, Rvvoo, s, No, Nv);
    return;
  }
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R2, 2, No, Nv, true));
  #endif
  const int64_t A_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t B_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t F_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (A_n + B_n + F_n + Z_n), 1));
  double* const __restrict A = scratch + 0;
  double* const __restrict B = scratch + A_n;
  double* const __restrict F = scratch + A_n + B_n;
  double* const __restrict Z = scratch + A_n + B_n + F_n;
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T1_s1, 0, A_s1}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(No), 0, Rvvoo_s2, A_s2}, {static_cast<int64_t>(No), 0, Rvvoo_s3, A_s3}, {static_cast<int64_t>(Nv), 1, Rvvoo_s1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {1, 0, 1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_set_ms(A, T1, Rvvoo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, B_s2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvoo_s1, B_s1}, {static_cast<int64_t>(No), 0, Rvvoo_s3, B_s3}, {static_cast<int64_t>(No), T1_s1, Rvvoo_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {0, 0, -1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(B, T1, Rvvoo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  for (int64_t n = 0; n < F_n; ++n) {
    F[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += B[e + B_s1 * b + B_s2 * e + B_s3 * j];
        }
        F[b + F_s1 * j] += acc;
      }
    }
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), T3_s3, 0, Z_s1}, {static_cast<int64_t>(Nv), T3_s1, 1, 0}, {static_cast<int64_t>(Nv), T3_s2, Rvvoo_s1, 0}, {static_cast<int64_t>(No), T3_s4, Rvvoo_s2, 0}, {static_cast<int64_t>(No), T3_s5, Rvvoo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{2, 3}, {4, 5}};
    gk_gathered_product_pairs_set_ms(Z, T3, Rvvoo, 1.0, axes, 2, 0, 4, pairs, 2, spin);
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s1, 0, 1}, {static_cast<int64_t>(Nv), T3_s2, 0, 0}, {static_cast<int64_t>(No), T3_s5, 0, zs1}, {static_cast<int64_t>(No), 0, A_s1, zs2}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T3_s3, A_s2, 0}, {static_cast<int64_t>(No), T3_s4, A_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {1, 1, -1, 0}, {0, -1, 1, 0}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {5, 6}};
    gk_gathered_product_pairs_set_ms(z, T3, A, 1.0 * s, axes, 3, 1, 3, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * j];
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * j];
            acc += -0.25 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * i];
            acc += -0.25 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * i];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv);
    const int64_t zs2 = zs1 * (No * (No - 1) / 2);
    const int64_t z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(Nv);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s2, 0, 1}, {static_cast<int64_t>(No), T3_s4, 0, zs1}, {static_cast<int64_t>(No), T3_s5, 0, 0}, {static_cast<int64_t>(Nv), 0, B_s2, zs2}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), T3_s1, B_s1, 0}, {static_cast<int64_t>(No), T3_s3, B_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {1, 1, -1, 0}, {1, 1, -1, 0}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, T3, B, 1.0 * s, axes, 3, 1, 3, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.25 * z[b + zs1 * (i + j * (j - 1) / 2) + zs2 * a];
            acc += 0.25 * z[b + zs1 * (i + j * (j - 1) / 2) + zs2 * a];
            acc += -0.25 * z[a + zs1 * (i + j * (j - 1) / 2) + zs2 * b];
            acc += -0.25 * z[a + zs1 * (i + j * (j - 1) / 2) + zs2 * b];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s1, 0, 1}, {static_cast<int64_t>(Nv), T3_s2, 0, 0}, {static_cast<int64_t>(No), T3_s4, 0, zs1}, {static_cast<int64_t>(No), T3_s5, 0, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T3_s3, F_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 1, -1, 0}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {2, 3}};
    gk_gathered_product_pairs_set_ms(z, T3, F, 1.0 * s, axes, 4, 0, 2, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2)];
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2)];
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2)];
            acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2)];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = 0.25 * Z[b + Z_s1 * j] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Z + Z_s1 * j;
          const double w = 0.25 * T1[b + T1_s1 * i] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = 0.25 * Z[b + Z_s1 * i] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Z + Z_s1 * i;
          const double w = 0.25 * T1[b + T1_s1 * j] * s;
          for (int64_t a = 0; a < b + 1; ++a) {
            r[a] += w * p0[a];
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
  mem_hook(scratch, 0, -1);
}

void gk_s_trip_r2_t1t3_direct(double* R2, const double* T1, const double* T3, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R2, 2, No, Nv, true));
  #endif
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                acc += 0.25 * T1[b + T1_s1 * n] * s * gk_dot(Rvvoo + Rvvoo_s2 * m + Rvvoo_s3 * n, T3 + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t n = 0; n < No; ++n) {
                  acc += 0.25 * T3[f + T3_s1 * a + T3_s2 * b + T3_s3 * n + T3_s4 * i + T3_s5 * j] * s * gk_dot(Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n, T1 + T1_s1 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                acc += 0.25 * T1[b + T1_s1 * j] * s * gk_dot(Rvvoo + Rvvoo_s2 * m + Rvvoo_s3 * n, T3 + T3_s2 * a + T3_s3 * m + T3_s4 * n + T3_s5 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t n = 0; n < No; ++n) {
                  acc += 0.25 * T3[f + T3_s1 * a + T3_s2 * b + T3_s3 * j + T3_s4 * m + T3_s5 * n] * s * gk_dot(Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                acc -= 0.25 * T1[b + T1_s1 * i] * s * gk_dot(Rvvoo + Rvvoo_s2 * m + Rvvoo_s3 * n, T3 + T3_s2 * a + T3_s3 * j + T3_s4 * m + T3_s5 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t n = 0; n < No; ++n) {
                  acc -= 0.25 * T3[f + T3_s1 * a + T3_s2 * b + T3_s3 * m + T3_s4 * n + T3_s5 * i] * s * gk_dot(Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n, T1 + T1_s1 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                acc -= 0.25 * T1[b + T1_s1 * m] * s * gk_dot(Rvvoo + Rvvoo_s2 * m + Rvvoo_s3 * n, T3 + T3_s2 * a + T3_s3 * n + T3_s4 * i + T3_s5 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t n = 0; n < No; ++n) {
                  acc -= 0.25 * T3[f + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * m] * s * gk_dot(Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n, T1 + T1_s1 * n, static_cast<int64_t>(Nv));
                }
              }
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t f = 0; f < Nv; ++f) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T1[f + T1_s1 * n] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t f = 0; f < Nv; ++f) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T1 + T1_s1 * m;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T3[b + T3_s1 * e + T3_s2 * f + T3_s3 * n + T3_s4 * i + T3_s5 * j] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t f = 0; f < Nv; ++f) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * m + T3_s4 * n + T3_s5 * i;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T1[f + T1_s1 * j] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T1 + T1_s1 * i;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T3[b + T3_s1 * e + T3_s2 * f + T3_s3 * j + T3_s4 * m + T3_s5 * n] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t f = 0; f < Nv; ++f) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * j + T3_s4 * m + T3_s5 * n;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T1[f + T1_s1 * i] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T1 + T1_s1 * j;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T3[b + T3_s1 * e + T3_s2 * f + T3_s3 * m + T3_s4 * n + T3_s5 * i] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t e = 0; e < Nv; ++e) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t f = 0; f < Nv; ++f) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * n + T3_s4 * i + T3_s5 * j;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T1[f + T1_s1 * m] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T1 + T1_s1 * n;
                  const double w = 0.25 * Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n] * T3[b + T3_s1 * e + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * m] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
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

}  // namespace kelvane
