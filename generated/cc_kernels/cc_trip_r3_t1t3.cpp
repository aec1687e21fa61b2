// Written by generated/tools/gen_kernels.py from generated/tools/cc_trip_r3_t1t3.terms; do not edit.
#include "generated/cc_kernels/cc_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "runtime/runtime.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"
#include "generated/cc_kernels/storage_checks.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_trip_r3_t1t3_reference(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Yo_s1 = static_cast<int64_t>(No);
  const int64_t Yo_s2 = Yo_s1 * No;
  const int64_t Yo_s3 = Yo_s2 * No;
  const int64_t Wv_s1 = static_cast<int64_t>(Nv);
  const int64_t Wv_s2 = Wv_s1 * No;
  const int64_t Wv_s3 = Wv_s2 * Nv;
  const int64_t Wo_s1 = static_cast<int64_t>(Nv);
  const int64_t Wo_s2 = Wo_s1 * No;
  const int64_t Wo_s3 = Wo_s2 * Nv;
  const int64_t Dv_s1 = static_cast<int64_t>(Nv);
  const int64_t Dv_s2 = Dv_s1 * Nv;
  const int64_t Dv_s3 = Dv_s2 * No;
  const int64_t Do_s1 = static_cast<int64_t>(Nv);
  const int64_t Do_s2 = Do_s1 * Nv;
  const int64_t Do_s3 = Do_s2 * No;
  const int64_t Df_s1 = static_cast<int64_t>(Nv);
  const int64_t Df_s2 = Df_s1 * Nv;
  const int64_t Df_s3 = Df_s2 * No;
  const int64_t Yv_s1 = static_cast<int64_t>(Nv);
  const int64_t Yv_s2 = Yv_s1 * Nv;
  const int64_t Yv_s3 = Yv_s2 * Nv;
  const int64_t Ko_s1 = static_cast<int64_t>(No);
  const int64_t Kf_s1 = static_cast<int64_t>(No);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  const int64_t Hf_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  const int64_t Yo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Wv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Wo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Dv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Do_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Df_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Yv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Ko_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Kf_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Hf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Yv_n + Ko_n + Kf_n + Hv_n + Hf_n), 1));
  double* const __restrict Yo = scratch + 0;
  double* const __restrict Wv = scratch + Yo_n;
  double* const __restrict Wo = scratch + Yo_n + Wv_n;
  double* const __restrict Dv = scratch + Yo_n + Wv_n + Wo_n;
  double* const __restrict Do = scratch + Yo_n + Wv_n + Wo_n + Dv_n;
  double* const __restrict Df = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n;
  double* const __restrict Yv = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n;
  double* const __restrict Ko = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Yv_n;
  double* const __restrict Kf = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Yv_n + Ko_n;
  double* const __restrict Hv = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Yv_n + Ko_n + Kf_n;
  double* const __restrict Hf = scratch + Yo_n + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Yv_n + Ko_n + Kf_n + Hv_n;
  for (int64_t n = 0; n < Yo_n; ++n) {
    Yo[n] = 0.0;
  }
  {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(T1 + T1_s1 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * m + Rvooo_s3 * n, static_cast<int64_t>(Nv));
            Yo[i + Yo_s1 * j + Yo_s2 * m + Yo_s3 * n] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Wv_n; ++n) {
    Wv[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t f = 0; f < Nv; ++f) {
          {
            double* __restrict r = Wv + Wv_s1 * i + Wv_s2 * a + Wv_s3 * m;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m;
            const double w = T1[f + T1_s1 * i];
            for (int64_t e = 0; e < Nv; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Wo_n; ++n) {
    Wo[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < No; ++n) {
          {
            double* __restrict r = Wo + Wo_s1 * i + Wo_s2 * a + Wo_s3 * m;
            const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * n + Rvooo_s3 * m;
            const double w = T1[a + T1_s1 * n];
            for (int64_t e = 0; e < Nv; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Dv_n; ++n) {
    Dv[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t m = 0; m < No; ++m) {
                acc += gk_dot_strided(T3 + b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * m, T3_s1, Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m, 1, Nv);
              }
            }
            Dv[a + Dv_s1 * b + Dv_s2 * i + Dv_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Do_n; ++n) {
    Do[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = Do + Do_s1 * b + Do_s2 * j + Do_s3 * i;
                const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * b + T3_s3 * i + T3_s4 * m + T3_s5 * n;
                const double w = Rvooo[e + Rvooo_s1 * j + Rvooo_s2 * m + Rvooo_s3 * n];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Df_n; ++n) {
    Df[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = Df + Df_s1 * b + Df_s2 * i + Df_s3 * j;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * m;
              const double w = Fvo[e + Fvo_s1 * m];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Yv_n; ++n) {
    Yv[n] = 0.0;
  }
  for (int64_t c = 0; c < Nv; ++c) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t f = 0; f < Nv; ++f) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Yv + Yv_s1 * f + Yv_s2 * b + Yv_s3 * c;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * b + Rvvvo_s3 * m;
            const double w = T1[c + T1_s1 * m];
            for (int64_t e = 0; e < Nv; ++e) {
              r[e] += w * p0[e];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ko_n; ++n) {
    Ko[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += gk_dot(T1 + T1_s1 * m, Rvooo + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * j, static_cast<int64_t>(Nv));
        }
        Ko[i + Ko_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Kf_n; ++n) {
    Kf[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        acc += gk_dot(T1 + T1_s1 * i, Fvo + Fvo_s1 * m, static_cast<int64_t>(Nv));
        Kf[m + Kf_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Hv_n; ++n) {
    Hv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t f = 0; f < Nv; ++f) {
        {
          double* __restrict r = Hv + Hv_s1 * a;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m;
          const double w = T1[f + T1_s1 * m];
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] += w * p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Hf_n; ++n) {
    Hf[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = Hf + Hf_s1 * a;
        const double* __restrict p0 = Fvo + Fvo_s1 * m;
        const double w = T1[a + T1_s1 * m];
        for (int64_t e = 0; e < Nv; ++e) {
          r[e] += w * p0[e];
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc -= T1[c + T1_s1 * i] * Df[b + Df_s1 * a + Df_s2 * j + Df_s3 * k] * s;
                acc += T1[c + T1_s1 * j] * Df[b + Df_s1 * a + Df_s2 * i + Df_s3 * k] * s;
                acc += T1[c + T1_s1 * k] * Df[b + Df_s1 * a + Df_s2 * j + Df_s3 * i] * s;
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = Df[b + Df_s1 * c + Df_s2 * j + Df_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = Df[b + Df_s1 * c + Df_s2 * i + Df_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = Df[b + Df_s1 * c + Df_s2 * j + Df_s3 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Df + Df_s1 * c + Df_s2 * j + Df_s3 * k;
              const double w = T1[b + T1_s1 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Df + Df_s1 * c + Df_s2 * i + Df_s3 * k;
              const double w = T1[b + T1_s1 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Df + Df_s1 * c + Df_s2 * j + Df_s3 * i;
              const double w = T1[b + T1_s1 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m;
                const double w = Kf[m + Kf_s1 * i] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m;
                const double w = Kf[m + Kf_s1 * j] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m;
                const double w = Kf[m + Kf_s1 * k] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc -= s * gk_dot(Hf + Hf_s1 * a, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                acc += s * gk_dot(Hf + Hf_s1 * b, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                acc += s * gk_dot(Hf + Hf_s1 * c, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                const double w = Kf[m + Kf_s1 * m] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wv + Wv_s1 * i + Wv_s2 * a + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wv + Wv_s1 * j + Wv_s2 * a + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wv + Wv_s1 * k + Wv_s2 * a + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wv + Wv_s1 * i + Wv_s2 * b + Wv_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wv + Wv_s1 * j + Wv_s2 * b + Wv_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wv + Wv_s1 * k + Wv_s2 * b + Wv_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wv + Wv_s1 * i + Wv_s2 * c + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wv + Wv_s1 * j + Wv_s2 * c + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wv + Wv_s1 * k + Wv_s2 * c + Wv_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc += s * gk_dot(Hv + Hv_s1 * a, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                acc -= s * gk_dot(Hv + Hv_s1 * b, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                acc -= s * gk_dot(Hv + Hv_s1 * c, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc -= 0.5 * T1[b + T1_s1 * i] * Dv[c + Dv_s1 * a + Dv_s2 * j + Dv_s3 * k] * s;
                acc += 0.5 * T1[b + T1_s1 * j] * Dv[c + Dv_s1 * a + Dv_s2 * i + Dv_s3 * k] * s;
                acc += 0.5 * T1[b + T1_s1 * k] * Dv[c + Dv_s1 * a + Dv_s2 * j + Dv_s3 * i] * s;
                acc += 0.5 * T1[c + T1_s1 * i] * Dv[b + Dv_s1 * a + Dv_s2 * j + Dv_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * j] * Dv[b + Dv_s1 * a + Dv_s2 * i + Dv_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * k] * Dv[b + Dv_s1 * a + Dv_s2 * j + Dv_s3 * i] * s;
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = 0.5 * Dv[b + Dv_s1 * c + Dv_s2 * j + Dv_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = 0.5 * Dv[c + Dv_s1 * b + Dv_s2 * j + Dv_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = 0.5 * Dv[b + Dv_s1 * c + Dv_s2 * i + Dv_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = 0.5 * Dv[c + Dv_s1 * b + Dv_s2 * i + Dv_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = 0.5 * Dv[b + Dv_s1 * c + Dv_s2 * j + Dv_s3 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = 0.5 * Dv[c + Dv_s1 * b + Dv_s2 * j + Dv_s3 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * c + Dv_s2 * j + Dv_s3 * k;
              const double w = 0.5 * T1[b + T1_s1 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * c + Dv_s2 * i + Dv_s3 * k;
              const double w = 0.5 * T1[b + T1_s1 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * c + Dv_s2 * j + Dv_s3 * i;
              const double w = 0.5 * T1[b + T1_s1 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * b + Dv_s2 * j + Dv_s3 * k;
              const double w = 0.5 * T1[c + T1_s1 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * b + Dv_s2 * i + Dv_s3 * k;
              const double w = 0.5 * T1[c + T1_s1 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Dv + Dv_s1 * b + Dv_s2 * j + Dv_s3 * i;
              const double w = 0.5 * T1[c + T1_s1 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                for (int64_t f = 0; f < Nv; ++f) {
                  acc += 0.5 * s * gk_dot_strided(T3 + b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, T3_s1, Yv + Yv_s1 * f + Yv_s2 * a + Yv_s3 * c, 1, Nv);
                }
                for (int64_t f = 0; f < Nv; ++f) {
                  acc -= 0.5 * s * gk_dot_strided(T3 + b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, T3_s1, Yv + Yv_s1 * f + Yv_s2 * c + Yv_s3 * a, 1, Nv);
                }
                for (int64_t f = 0; f < Nv; ++f) {
                  acc += 0.5 * s * gk_dot_strided(T3 + c + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, T3_s1, Yv + Yv_s1 * f + Yv_s2 * b + Yv_s3 * a, 1, Nv);
                }
                for (int64_t f = 0; f < Nv; ++f) {
                  acc -= 0.5 * s * gk_dot_strided(T3 + c + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, T3_s1, Yv + Yv_s1 * f + Yv_s2 * a + Yv_s3 * b, 1, Nv);
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = 0.5 * Yv[e + Yv_s1 * f + Yv_s2 * b + Yv_s3 * c] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = 0.5 * Yv[e + Yv_s1 * f + Yv_s2 * c + Yv_s3 * b] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[j + Yo_s1 * k + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[k + Yo_s1 * j + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[i + Yo_s1 * k + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[k + Yo_s1 * i + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * k + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[j + Yo_s1 * i + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * k + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Yo[i + Yo_s1 * j + Yo_s2 * m + Yo_s3 * n] * s;
                  for (int64_t a = 0; a < b; ++a) {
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m;
                const double w = Ko[i + Ko_s1 * m] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m;
                const double w = Ko[j + Ko_s1 * m] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m;
                const double w = Ko[k + Ko_s1 * m] * s;
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wo + Wo_s1 * i + Wo_s2 * a + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wo + Wo_s1 * j + Wo_s2 * a + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wo + Wo_s1 * k + Wo_s2 * a + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wo + Wo_s1 * i + Wo_s2 * b + Wo_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wo + Wo_s1 * j + Wo_s2 * b + Wo_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wo + Wo_s1 * k + Wo_s2 * b + Wo_s3 * m, T3 + T3_s1 * a + T3_s2 * c + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= s * gk_dot(Wo + Wo_s1 * i + Wo_s2 * c + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wo + Wo_s1 * j + Wo_s2 * c + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * k + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += s * gk_dot(Wo + Wo_s1 * k + Wo_s2 * c + Wo_s3 * m, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * j + T3_s4 * i + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc -= 0.5 * T1[c + T1_s1 * i] * Do[b + Do_s1 * a + Do_s2 * j + Do_s3 * k] * s;
                acc += 0.5 * T1[c + T1_s1 * i] * Do[b + Do_s1 * a + Do_s2 * k + Do_s3 * j] * s;
                acc += 0.5 * T1[c + T1_s1 * j] * Do[b + Do_s1 * a + Do_s2 * i + Do_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * j] * Do[b + Do_s1 * a + Do_s2 * k + Do_s3 * i] * s;
                acc += 0.5 * T1[c + T1_s1 * k] * Do[b + Do_s1 * a + Do_s2 * j + Do_s3 * i] * s;
                acc -= 0.5 * T1[c + T1_s1 * k] * Do[b + Do_s1 * a + Do_s2 * i + Do_s3 * j] * s;
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * j + Do_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * k + Do_s3 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * i + Do_s3 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * k + Do_s3 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * j + Do_s3 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = 0.5 * Do[b + Do_s1 * c + Do_s2 * i + Do_s3 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * j + Do_s3 * k;
              const double w = 0.5 * T1[b + T1_s1 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * k + Do_s3 * j;
              const double w = 0.5 * T1[b + T1_s1 * i] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * i + Do_s3 * k;
              const double w = 0.5 * T1[b + T1_s1 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * k + Do_s3 * i;
              const double w = 0.5 * T1[b + T1_s1 * j] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * j + Do_s3 * i;
              const double w = 0.5 * T1[b + T1_s1 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Do + Do_s1 * c + Do_s2 * i + Do_s3 * j;
              const double w = 0.5 * T1[b + T1_s1 * k] * s;
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c; ++b) {
            for (int64_t a = 0; a < b; ++a) {
              gk_signed_fill_r3(R3, a, b, c, i, j, k, No, Nv, R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k]);
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_trip_r3_t1t3(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t1t3_reference(R3, T1, T3, Fvo, Rvooo, Rvvvo, s, No, Nv);
    return;
  }
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  gk_s_trip_r3_t1t3_unfilled(R3, T1, T3, Fvo, Rvooo, Rvvvo, s, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, true);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_t1t3_rows(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Wv_s1 = static_cast<int64_t>(Nv);
  const int64_t Wv_s2 = Wv_s1 * No;
  const int64_t Wv_s3 = Wv_s2 * Nv;
  const int64_t Wo_s1 = static_cast<int64_t>(Nv);
  const int64_t Wo_s2 = Wo_s1 * No;
  const int64_t Wo_s3 = Wo_s2 * Nv;
  const int64_t Dv_s1 = static_cast<int64_t>(Nv);
  const int64_t Dv_s2 = Dv_s1 * Nv;
  const int64_t Dv_s3 = Dv_s2 * No;
  const int64_t Do_s1 = static_cast<int64_t>(Nv);
  const int64_t Do_s2 = Do_s1 * Nv;
  const int64_t Do_s3 = Do_s2 * No;
  const int64_t Df_s1 = static_cast<int64_t>(Nv);
  const int64_t Df_s2 = Df_s1 * Nv;
  const int64_t Df_s3 = Df_s2 * No;
  const int64_t Ko_s1 = static_cast<int64_t>(No);
  const int64_t Kf_s1 = static_cast<int64_t>(No);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  const int64_t Hf_s1 = static_cast<int64_t>(Nv);
  const int64_t Ya_s1 = static_cast<int64_t>(Nv);
  const int64_t Ya_s2 = Ya_s1 * Nv;
  const int64_t Ya_s3 = Ya_s2 * Nv;
  const int64_t Za_s1 = static_cast<int64_t>(No);
  const int64_t Za_s2 = Za_s1 * No;
  const int64_t Za_s3 = Za_s2 * No;
  assert(!gk_storage_overlaps(R3, R3_out.extent, T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t Wv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Wo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Dv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Do_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Df_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Ko_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Kf_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Hf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Ya_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Za_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n + Kf_n + Hv_n + Hf_n + Ya_n + Za_n), 1));
  double* const __restrict Wv = scratch + 0;
  double* const __restrict Wo = scratch + Wv_n;
  double* const __restrict Dv = scratch + Wv_n + Wo_n;
  double* const __restrict Do = scratch + Wv_n + Wo_n + Dv_n;
  double* const __restrict Df = scratch + Wv_n + Wo_n + Dv_n + Do_n;
  double* const __restrict Ko = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n;
  double* const __restrict Kf = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n;
  double* const __restrict Hv = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n + Kf_n;
  double* const __restrict Hf = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n + Kf_n + Hv_n;
  double* const __restrict Ya = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n + Kf_n + Hv_n + Hf_n;
  double* const __restrict Za = scratch + Wv_n + Wo_n + Dv_n + Do_n + Df_n + Ko_n + Kf_n + Hv_n + Hf_n + Ya_n;
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T1_s1, 0, 1}, {static_cast<int64_t>(No), 0, Rvooo_s1, Za_s1}, {static_cast<int64_t>(No), 0, Rvooo_s2, Za_s2}, {static_cast<int64_t>(No), 0, Rvooo_s3, Za_s3}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_set_ms(Za, T1, Rvooo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T1_s1, 0, Za_s1}, {static_cast<int64_t>(No), 0, Rvooo_s1, 1}, {static_cast<int64_t>(No), 0, Rvooo_s2, Za_s2}, {static_cast<int64_t>(No), 0, Rvooo_s3, Za_s3}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_ms(Za, T1, Rvooo, -1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T1_s1, 0, Wv_s1}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, Wv_s2}, {static_cast<int64_t>(No), 0, Rvvvo_s3, Wv_s3}, {static_cast<int64_t>(Nv), 1, Rvvvo_s1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {1, 0, 1, 0}, {1, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_set_ms(Wv, T1, Rvvvo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Wo_s2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(No), 0, Rvooo_s1, Wo_s1}, {static_cast<int64_t>(No), 0, Rvooo_s3, Wo_s3}, {static_cast<int64_t>(No), T1_s1, Rvooo_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Wo, T1, Rvooo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Dv_s1}, {static_cast<int64_t>(No), T3_s3, 0, Dv_s2}, {static_cast<int64_t>(No), T3_s4, 0, Dv_s3}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, 1}, {static_cast<int64_t>(Nv), T3_s1, 1, 0}, {static_cast<int64_t>(Nv), T3_s2, Rvvvo_s1, 0}, {static_cast<int64_t>(No), T3_s5, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(Dv, T3, Rvvvo, 1.0, axes, 3, 1, 3, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), T3_s2, 0, Do_s1}, {static_cast<int64_t>(No), T3_s3, 0, Do_s3}, {static_cast<int64_t>(No), 0, Rvooo_s1, Do_s2}, {static_cast<int64_t>(Nv), T3_s1, 1, 0}, {static_cast<int64_t>(No), T3_s4, Rvooo_s2, 0}, {static_cast<int64_t>(No), T3_s5, Rvooo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{5, 6}};
    gk_gathered_product_pairs_set_ms(Do, T3, Rvooo, 1.0, axes, 3, 1, 3, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), T3_s1, 0, Df_s1}, {static_cast<int64_t>(No), T3_s3, 0, Df_s2}, {static_cast<int64_t>(No), T3_s4, 0, Df_s3}, {static_cast<int64_t>(Nv), T3_s2, 1, 0}, {static_cast<int64_t>(No), T3_s5, Fvo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Df, T3, Fvo, 1.0, axes, 4, 0, 2, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Ya_s3}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s1, Ya_s1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, Ya_s2}, {static_cast<int64_t>(No), T1_s1, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, -1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Ya, T1, Rvvvo, 1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Ya_s2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s1, Ya_s1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, Ya_s3}, {static_cast<int64_t>(No), T1_s1, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, -1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_ms(Ya, T1, Rvvvo, -1.0, axes, 1, 3, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), 0, Rvooo_s1, 1}, {static_cast<int64_t>(No), 0, Rvooo_s3, Ko_s1}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T1_s1, Rvooo_s2, 0}};
    const GkSpinAxis spin[] = {{0, 0, 1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Ko, T1, Rvooo, 1.0, axes, 0, 2, 2, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T1_s1, 0, Kf_s1}, {static_cast<int64_t>(No), 0, Fvo_s1, 1}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_set_ms(Kf, T1, Fvo, 1.0, axes, 1, 1, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, Hv_s1}, {static_cast<int64_t>(Nv), 1, Rvvvo_s1, 0}, {static_cast<int64_t>(No), T1_s1, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 0, 1, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Hv, T1, Rvvvo, 1.0, axes, 0, 2, 2, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Hf_s1}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(No), T1_s1, Fvo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 0, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Hf, T1, Fvo, 1.0, axes, 1, 1, 1, nullptr, 0, spin);
  }
  // the trace of Kf, once for every element that takes it
  double Kf_trace = 0.0;
  for (int64_t m = 0; m < No; ++m) {
    Kf_trace += Kf[m + Kf_s1 * m];
  }
  // Kf += 1.0 Ko with its indices in the order of Kf's: their products share every other factor
  for (int64_t q1 = 0; q1 < No; ++q1) {
    for (int64_t q0 = 0; q0 < No; ++q0) {
      Kf[q0 + Kf_s1 * q1] += Ko[q1 + Ko_s1 * q0];
    }
  }
  // Hf += -1.0 Hv: their products share every other factor
  for (int64_t n = 0; n < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++n) {
    Hf[n] -= Hv[n];
  }
  // Wv += -1.0 Wo: their products share every other factor
  for (int64_t n = 0; n < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++n) {
    Wv[n] -= Wo[n];
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += T1[a + T1_s1 * i] * Df[b + Df_s1 * c + Df_s2 * j + Df_s3 * k] * s;
                acc -= T1[a + T1_s1 * j] * Df[b + Df_s1 * c + Df_s2 * i + Df_s3 * k] * s;
                acc -= T1[a + T1_s1 * k] * Df[b + Df_s1 * c + Df_s2 * j + Df_s3 * i] * s;
                acc -= T1[b + T1_s1 * i] * Df[a + Df_s1 * c + Df_s2 * j + Df_s3 * k] * s;
                acc += T1[b + T1_s1 * j] * Df[a + Df_s1 * c + Df_s2 * i + Df_s3 * k] * s;
                acc += T1[b + T1_s1 * k] * Df[a + Df_s1 * c + Df_s2 * j + Df_s3 * i] * s;
                acc -= T1[c + T1_s1 * i] * Df[b + Df_s1 * a + Df_s2 * j + Df_s3 * k] * s;
                acc += T1[c + T1_s1 * j] * Df[b + Df_s1 * a + Df_s2 * i + Df_s3 * k] * s;
                acc += T1[c + T1_s1 * k] * Df[b + Df_s1 * a + Df_s2 * j + Df_s3 * i] * s;
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6);
    const int64_t zs2 = zs1 * (No * (No - 1) / 2);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(No);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Kf_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, T3_s1, 0}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s4, zs1}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(No), 1, T3_s3, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {2, 3}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Kf, T3, 1.0 * s, axes, 1, 5, 1, pairs, 3, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += -1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (j + k * (k - 1) / 2) + zs2 * i];
                acc += 1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + k * (k - 1) / 2) + zs2 * j];
                acc += -1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + j * (j - 1) / 2) + zs2 * k];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (No * (No - 1) * (No - 2) / 6);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) * (No - 2) / 6) * static_cast<int64_t>(Nv);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Hf_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, T3_s1, 1}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s3, zs1}, {static_cast<int64_t>(No), 0, T3_s4, 0}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {1, -1, 1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {3, 4}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Hf, T3, 1.0 * s, axes, 1, 5, 1, pairs, 3, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * a];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * b];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * c];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += T3[a + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k] * s * Kf_trace;
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (No * (No - 1) / 2);
    const int64_t zs3 = zs2 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Wv_s1, 0, zs2}, {static_cast<int64_t>(Nv), Wv_s2, 0, zs3}, {static_cast<int64_t>(Nv), 0, T3_s1, 1}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s4, zs1}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), Wv_s3, T3_s3, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, -1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {1, -1, 1, 0}, {0, 1, -1, 0}};
    const GkProductPair pairs[] = {{2, 3}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Wv, T3, 1.0 * s, axes, 2, 4, 2, pairs, 2, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * a];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * a];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * a];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * b];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * b];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * b];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * c];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * c];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * c];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc -= 0.5 * T1[a + T1_s1 * i] * Dv[b + Dv_s1 * c + Dv_s2 * j + Dv_s3 * k] * s;
                acc += 0.5 * T1[a + T1_s1 * i] * Dv[c + Dv_s1 * b + Dv_s2 * j + Dv_s3 * k] * s;
                acc += 0.5 * T1[a + T1_s1 * j] * Dv[b + Dv_s1 * c + Dv_s2 * i + Dv_s3 * k] * s;
                acc -= 0.5 * T1[a + T1_s1 * j] * Dv[c + Dv_s1 * b + Dv_s2 * i + Dv_s3 * k] * s;
                acc += 0.5 * T1[a + T1_s1 * k] * Dv[b + Dv_s1 * c + Dv_s2 * j + Dv_s3 * i] * s;
                acc -= 0.5 * T1[a + T1_s1 * k] * Dv[c + Dv_s1 * b + Dv_s2 * j + Dv_s3 * i] * s;
                acc += 0.5 * T1[b + T1_s1 * i] * Dv[a + Dv_s1 * c + Dv_s2 * j + Dv_s3 * k] * s;
                acc -= 0.5 * T1[b + T1_s1 * i] * Dv[c + Dv_s1 * a + Dv_s2 * j + Dv_s3 * k] * s;
                acc -= 0.5 * T1[b + T1_s1 * j] * Dv[a + Dv_s1 * c + Dv_s2 * i + Dv_s3 * k] * s;
                acc += 0.5 * T1[b + T1_s1 * j] * Dv[c + Dv_s1 * a + Dv_s2 * i + Dv_s3 * k] * s;
                acc -= 0.5 * T1[b + T1_s1 * k] * Dv[a + Dv_s1 * c + Dv_s2 * j + Dv_s3 * i] * s;
                acc += 0.5 * T1[b + T1_s1 * k] * Dv[c + Dv_s1 * a + Dv_s2 * j + Dv_s3 * i] * s;
                acc += 0.5 * T1[c + T1_s1 * i] * Dv[b + Dv_s1 * a + Dv_s2 * j + Dv_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * i] * Dv[a + Dv_s1 * b + Dv_s2 * j + Dv_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * j] * Dv[b + Dv_s1 * a + Dv_s2 * i + Dv_s3 * k] * s;
                acc += 0.5 * T1[c + T1_s1 * j] * Dv[a + Dv_s1 * b + Dv_s2 * i + Dv_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * k] * Dv[b + Dv_s1 * a + Dv_s2 * j + Dv_s3 * i] * s;
                acc += 0.5 * T1[c + T1_s1 * k] * Dv[a + Dv_s1 * b + Dv_s2 * j + Dv_s3 * i] * s;
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) * (No - 2) / 6);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s2, 0, zs1}, {static_cast<int64_t>(No), T3_s3, 0, zs2}, {static_cast<int64_t>(No), T3_s4, 0, 0}, {static_cast<int64_t>(No), T3_s5, 0, 0}, {static_cast<int64_t>(Nv), 0, Ya_s2, 1}, {static_cast<int64_t>(Nv), 0, Ya_s3, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), T3_s1, Ya_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, -1, 0}, {1, 1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {2, 3}, {4, 5}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, T3, Ya, 1.0 * s, axes, 4, 2, 2, pairs, 4, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * a + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * b + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * c + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6);
    const int64_t zs2 = zs1 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6) * static_cast<int64_t>(No) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), T3_s1, 0, 0}, {static_cast<int64_t>(Nv), T3_s2, 0, 0}, {static_cast<int64_t>(No), T3_s5, 0, zs1}, {static_cast<int64_t>(No), 0, 1, zs2}, {static_cast<int64_t>(No), 0, Za_s1, 0}, {static_cast<int64_t>(No), T3_s3, Za_s2, 0}, {static_cast<int64_t>(No), T3_s4, Za_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, -1, 1, 0}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {1, 2}, {4, 5}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, T3, Za, 1.0 * s, axes, 4, 2, 2, pairs, 4, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += 0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * i + zs2 * (j + k * (k - 1) / 2)];
                acc += -0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * j + zs2 * (i + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * k + zs2 * (i + j * (j - 1) / 2)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += 0.5 * T1[a + T1_s1 * i] * Do[b + Do_s1 * c + Do_s2 * j + Do_s3 * k] * s;
                acc -= 0.5 * T1[a + T1_s1 * i] * Do[b + Do_s1 * c + Do_s2 * k + Do_s3 * j] * s;
                acc -= 0.5 * T1[a + T1_s1 * j] * Do[b + Do_s1 * c + Do_s2 * i + Do_s3 * k] * s;
                acc += 0.5 * T1[a + T1_s1 * j] * Do[b + Do_s1 * c + Do_s2 * k + Do_s3 * i] * s;
                acc -= 0.5 * T1[a + T1_s1 * k] * Do[b + Do_s1 * c + Do_s2 * j + Do_s3 * i] * s;
                acc += 0.5 * T1[a + T1_s1 * k] * Do[b + Do_s1 * c + Do_s2 * i + Do_s3 * j] * s;
                acc -= 0.5 * T1[b + T1_s1 * i] * Do[a + Do_s1 * c + Do_s2 * j + Do_s3 * k] * s;
                acc += 0.5 * T1[b + T1_s1 * i] * Do[a + Do_s1 * c + Do_s2 * k + Do_s3 * j] * s;
                acc += 0.5 * T1[b + T1_s1 * j] * Do[a + Do_s1 * c + Do_s2 * i + Do_s3 * k] * s;
                acc -= 0.5 * T1[b + T1_s1 * j] * Do[a + Do_s1 * c + Do_s2 * k + Do_s3 * i] * s;
                acc += 0.5 * T1[b + T1_s1 * k] * Do[a + Do_s1 * c + Do_s2 * j + Do_s3 * i] * s;
                acc -= 0.5 * T1[b + T1_s1 * k] * Do[a + Do_s1 * c + Do_s2 * i + Do_s3 * j] * s;
                acc -= 0.5 * T1[c + T1_s1 * i] * Do[b + Do_s1 * a + Do_s2 * j + Do_s3 * k] * s;
                acc += 0.5 * T1[c + T1_s1 * i] * Do[b + Do_s1 * a + Do_s2 * k + Do_s3 * j] * s;
                acc += 0.5 * T1[c + T1_s1 * j] * Do[b + Do_s1 * a + Do_s2 * i + Do_s3 * k] * s;
                acc -= 0.5 * T1[c + T1_s1 * j] * Do[b + Do_s1 * a + Do_s2 * k + Do_s3 * i] * s;
                acc += 0.5 * T1[c + T1_s1 * k] * Do[b + Do_s1 * a + Do_s2 * j + Do_s3 * i] * s;
                acc -= 0.5 * T1[c + T1_s1 * k] * Do[b + Do_s1 * a + Do_s2 * i + Do_s3 * j] * s;
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_s_trip_r3_t1t3_unfilled(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t1t3_reference(R3, T1, T3, Fvo, Rvooo, Rvvvo, s, No, Nv);
    return;
  }
  gk_s_trip_r3_t1t3_rows(R3, T1, T3, Fvo, Rvooo, Rvvvo, s, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_t1t3_packed(double* R3, const double* T1, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  gk_s_trip_r3_t1t3_rows(R3, T1, T3, Fvo, Rvooo, Rvvvo, s, No, Nv, gk_triples_packed(No, Nv));
}

}  // namespace kelvane
