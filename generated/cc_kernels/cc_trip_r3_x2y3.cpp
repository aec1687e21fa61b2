// Written by generated/tools/gen_kernels.py from generated/tools/cc_trip_r3_x2y3.terms; do not edit.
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

void gk_s_trip_r3_x2y3_reference(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y3_s1 = static_cast<int64_t>(Nv);
  const int64_t Y3_s2 = Y3_s1 * Nv;
  const int64_t Y3_s3 = Y3_s2 * Nv;
  const int64_t Y3_s4 = Y3_s3 * No;
  const int64_t Y3_s5 = Y3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Jo_s1 = static_cast<int64_t>(No);
  const int64_t Jo_s2 = Jo_s1 * No;
  const int64_t Jo_s3 = Jo_s2 * No;
  const int64_t Qo_s1 = static_cast<int64_t>(Nv);
  const int64_t Qo_s2 = Qo_s1 * No;
  const int64_t Qo_s3 = Qo_s2 * No;
  const int64_t Qv_s1 = static_cast<int64_t>(Nv);
  const int64_t Qv_s2 = Qv_s1 * Nv;
  const int64_t Qv_s3 = Qv_s2 * Nv;
  const int64_t Jv_s1 = static_cast<int64_t>(Nv);
  const int64_t Jv_s2 = Jv_s1 * Nv;
  const int64_t Jv_s3 = Jv_s2 * Nv;
  const int64_t Jx_s1 = static_cast<int64_t>(Nv);
  const int64_t Jx_s2 = Jx_s1 * No;
  const int64_t Jx_s3 = Jx_s2 * Nv;
  const int64_t Ho_s1 = static_cast<int64_t>(No);
  const int64_t Q1_s1 = static_cast<int64_t>(Nv);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  const int64_t Jo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Jv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Jx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Ho_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n + Q1_n + Hv_n), 1));
  double* const __restrict Jo = scratch + 0;
  double* const __restrict Qo = scratch + Jo_n;
  double* const __restrict Qv = scratch + Jo_n + Qo_n;
  double* const __restrict Jv = scratch + Jo_n + Qo_n + Qv_n;
  double* const __restrict Jx = scratch + Jo_n + Qo_n + Qv_n + Jv_n;
  double* const __restrict Ho = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n;
  double* const __restrict Q1 = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n;
  double* const __restrict Hv = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n + Q1_n;
  for (int64_t n = 0; n < Jo_n; ++n) {
    Jo[n] = 0.0;
  }
  {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(Rvvoo + Rvvoo_s2 * m + Rvvoo_s3 * n, X2 + X2_s2 * i + X2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            Jo[m + Jo_s1 * n + Jo_s2 * i + Jo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qo_n; ++n) {
    Qo[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t n = 0; n < No; ++n) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t f = 0; f < Nv; ++f) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = Qo + Qo_s1 * n + Qo_s2 * i + Qo_s3 * j;
                const double* __restrict p0 = Y3 + Y3_s1 * e + Y3_s2 * f + Y3_s3 * i + Y3_s4 * j + Y3_s5 * m;
                const double w = Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * n + Rvvoo_s3 * m];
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
  for (int64_t n = 0; n < Qv_n; ++n) {
    Qv[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t e = 0; e < Nv; ++e) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t f = 0; f < Nv; ++f) {
              {
                double* __restrict r = Qv + Qv_s1 * b + Qv_s2 * e + Qv_s3 * i;
                const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * f + Y3_s3 * i + Y3_s4 * m + Y3_s5 * n;
                const double w = Rvvoo[e + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n];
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
  for (int64_t n = 0; n < Jv_n; ++n) {
    Jv[n] = 0.0;
  }
  for (int64_t c = 0; c < Nv; ++c) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t f = 0; f < Nv; ++f) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = Jv + Jv_s1 * f + Jv_s2 * b + Jv_s3 * c;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n;
              const double w = X2[b + X2_s1 * c + X2_s2 * m + X2_s3 * n];
              for (int64_t e = 0; e < Nv; ++e) {
                r[e] += w * p0[e];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Jx_n; ++n) {
    Jx[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t f = 0; f < Nv; ++f) {
            {
              double* __restrict r = Jx + Jx_s1 * m + Jx_s2 * c + Jx_s3 * k;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * f + Rvvoo_s2 * m + Rvvoo_s3 * n;
              const double w = X2[c + X2_s1 * f + X2_s2 * k + X2_s3 * n];
              for (int64_t e = 0; e < Nv; ++e) {
                r[e] += w * p0[e];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Ho_n; ++n) {
    Ho[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += Jx[e + Jx_s1 * m + Jx_s2 * e + Jx_s3 * i];
        }
        Ho[m + Ho_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Q1_n; ++n) {
    Q1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = Q1 + Q1_s1 * i;
        const double* __restrict p0 = Qo + Qo_s1 * m + Qo_s2 * i + Qo_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hv_n; ++n) {
    Hv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = Hv + Hv_s1 * a;
        const double* __restrict p0 = Jx + Jx_s1 * m + Jx_s2 * a + Jx_s3 * m;
        for (int64_t e = 0; e < Nv; ++e) {
          r[e] += p0[e];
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
                const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k;
                const double w = 0.25 * Ho[m + Ho_s1 * m];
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
                acc -= 0.5 * gk_dot_strided(Qo + c + Qo_s2 * i + Qo_s3 * j, Qo_s1, X2 + b + X2_s1 * a + X2_s2 * k, X2_s3, No);
                acc += 0.5 * gk_dot_strided(Qo + c + Qo_s2 * k + Qo_s3 * j, Qo_s1, X2 + b + X2_s1 * a + X2_s2 * i, X2_s3, No);
                acc += 0.5 * gk_dot_strided(Qo + c + Qo_s2 * i + Qo_s3 * k, Qo_s1, X2 + b + X2_s1 * a + X2_s2 * j, X2_s3, No);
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qo + Qo_s1 * n + Qo_s2 * i + Qo_s3 * j;
                const double w = 0.5 * X2[b + X2_s1 * c + X2_s2 * k + X2_s3 * n];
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qo + Qo_s1 * n + Qo_s2 * k + Qo_s3 * j;
                const double w = 0.5 * X2[b + X2_s1 * c + X2_s2 * i + X2_s3 * n];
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qo + Qo_s1 * n + Qo_s2 * i + Qo_s3 * k;
                const double w = 0.5 * X2[b + X2_s1 * c + X2_s2 * j + X2_s3 * n];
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * k + X2_s3 * n;
                const double w = 0.5 * Qo[b + Qo_s1 * n + Qo_s2 * i + Qo_s3 * j];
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * n;
                const double w = 0.5 * Qo[b + Qo_s1 * n + Qo_s2 * k + Qo_s3 * j];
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
            for (int64_t n = 0; n < No; ++n) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * n;
                const double w = 0.5 * Qo[b + Qo_s1 * n + Qo_s2 * i + Qo_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * b + Qv_s2 * e + Qv_s3 * i;
                const double w = 0.5 * X2[c + X2_s1 * e + X2_s2 * j + X2_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * b + Qv_s2 * e + Qv_s3 * j;
                const double w = 0.5 * X2[c + X2_s1 * e + X2_s2 * i + X2_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * b + Qv_s2 * e + Qv_s3 * k;
                const double w = 0.5 * X2[c + X2_s1 * e + X2_s2 * j + X2_s3 * i];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * j + X2_s3 * k;
                const double w = 0.5 * Qv[c + Qv_s1 * b + Qv_s2 * e + Qv_s3 * i];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * i + X2_s3 * k;
                const double w = 0.5 * Qv[c + Qv_s1 * b + Qv_s2 * e + Qv_s3 * j];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = X2 + X2_s1 * e + X2_s2 * j + X2_s3 * i;
                const double w = 0.5 * Qv[c + Qv_s1 * b + Qv_s2 * e + Qv_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * c + Qv_s2 * e + Qv_s3 * i;
                const double w = 0.5 * X2[b + X2_s1 * e + X2_s2 * j + X2_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * c + Qv_s2 * e + Qv_s3 * j;
                const double w = 0.5 * X2[b + X2_s1 * e + X2_s2 * i + X2_s3 * k];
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Qv + Qv_s1 * c + Qv_s2 * e + Qv_s3 * k;
                const double w = 0.5 * X2[b + X2_s1 * e + X2_s2 * j + X2_s3 * i];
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
                acc -= 0.25 * Q1[c + Q1_s1 * i] * X2[b + X2_s1 * a + X2_s2 * j + X2_s3 * k];
                acc += 0.25 * Q1[c + Q1_s1 * j] * X2[b + X2_s1 * a + X2_s2 * i + X2_s3 * k];
                acc += 0.25 * Q1[c + Q1_s1 * k] * X2[b + X2_s1 * a + X2_s2 * j + X2_s3 * i];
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
              const double* __restrict p0 = Q1 + Q1_s1 * i;
              const double w = 0.25 * X2[b + X2_s1 * c + X2_s2 * j + X2_s3 * k];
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
              const double* __restrict p0 = Q1 + Q1_s1 * j;
              const double w = 0.25 * X2[b + X2_s1 * c + X2_s2 * i + X2_s3 * k];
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
              const double* __restrict p0 = Q1 + Q1_s1 * k;
              const double w = 0.25 * X2[b + X2_s1 * c + X2_s2 * j + X2_s3 * i];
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
              const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * k;
              const double w = 0.25 * Q1[b + Q1_s1 * i];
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
              const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * k;
              const double w = 0.25 * Q1[b + Q1_s1 * j];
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
              const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * j + X2_s3 * i;
              const double w = 0.25 * Q1[b + Q1_s1 * k];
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
                for (int64_t m = 0; m < No; ++m) {
                  acc -= gk_dot_strided(Y3 + c + Y3_s1 * b + Y3_s3 * i + Y3_s4 * j + Y3_s5 * m, Y3_s2, Jx + Jx_s1 * m + Jx_s2 * a + Jx_s3 * k, 1, Nv);
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += gk_dot_strided(Y3 + c + Y3_s1 * b + Y3_s3 * k + Y3_s4 * j + Y3_s5 * m, Y3_s2, Jx + Jx_s1 * m + Jx_s2 * a + Jx_s3 * i, 1, Nv);
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc += gk_dot_strided(Y3 + c + Y3_s1 * b + Y3_s3 * i + Y3_s4 * k + Y3_s5 * m, Y3_s2, Jx + Jx_s1 * m + Jx_s2 * a + Jx_s3 * j, 1, Nv);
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
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * e + Y3_s3 * i + Y3_s4 * j + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * c + Jx_s3 * k];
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
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * e + Y3_s3 * k + Y3_s4 * j + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * c + Jx_s3 * i];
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
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * e + Y3_s3 * i + Y3_s4 * k + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * c + Jx_s3 * j];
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
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * c + Y3_s2 * e + Y3_s3 * i + Y3_s4 * j + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * b + Jx_s3 * k];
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
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * c + Y3_s2 * e + Y3_s3 * k + Y3_s4 * j + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * b + Jx_s3 * i];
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
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * c + Y3_s2 * e + Y3_s3 * i + Y3_s4 * k + Y3_s5 * m;
                  const double w = Jx[e + Jx_s1 * m + Jx_s2 * b + Jx_s3 * j];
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
                const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * j + Y3_s4 * k + Y3_s5 * m;
                const double w = 0.5 * Ho[m + Ho_s1 * i];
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
                const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * i + Y3_s4 * k + Y3_s5 * m;
                const double w = 0.5 * Ho[m + Ho_s1 * j];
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
                const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * j + Y3_s4 * i + Y3_s5 * m;
                const double w = 0.5 * Ho[m + Ho_s1 * k];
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
                acc -= 0.5 * gk_dot(Hv + Hv_s1 * a, Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, static_cast<int64_t>(Nv));
                acc += 0.5 * gk_dot(Hv + Hv_s1 * b, Y3 + Y3_s1 * a + Y3_s2 * c + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, static_cast<int64_t>(Nv));
                acc += 0.5 * gk_dot(Hv + Hv_s1 * c, Y3 + Y3_s1 * b + Y3_s2 * a + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, static_cast<int64_t>(Nv));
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
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * i + Y3_s4 * m + Y3_s5 * n;
                  const double w = 0.25 * Jo[m + Jo_s1 * n + Jo_s2 * j + Jo_s3 * k];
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
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * j + Y3_s4 * m + Y3_s5 * n;
                  const double w = 0.25 * Jo[m + Jo_s1 * n + Jo_s2 * i + Jo_s3 * k];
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
                  const double* __restrict p0 = Y3 + Y3_s1 * b + Y3_s2 * c + Y3_s3 * k + Y3_s4 * m + Y3_s5 * n;
                  const double w = 0.25 * Jo[m + Jo_s1 * n + Jo_s2 * j + Jo_s3 * i];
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
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                for (int64_t f = 0; f < Nv; ++f) {
                  acc -= 0.25 * gk_dot_strided(Y3 + b + Y3_s2 * f + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, Y3_s1, Jv + Jv_s1 * f + Jv_s2 * a + Jv_s3 * c, 1, Nv);
                }
                for (int64_t f = 0; f < Nv; ++f) {
                  acc -= 0.25 * gk_dot_strided(Y3 + c + Y3_s2 * f + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, Y3_s1, Jv + Jv_s1 * f + Jv_s2 * b + Jv_s3 * a, 1, Nv);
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
                  const double* __restrict p0 = Y3 + Y3_s1 * e + Y3_s2 * f + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k;
                  const double w = 0.25 * Jv[e + Jv_s1 * f + Jv_s2 * b + Jv_s3 * c];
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

void gk_s_trip_r3_x2y3(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_x2y3_reference(R3, X2, Y3, Rvvoo, No, Nv);
    return;
  }
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  gk_s_trip_r3_x2y3_unfilled(R3, X2, Y3, Rvvoo, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, true);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_x2y3_rows(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y3_s1 = static_cast<int64_t>(Nv);
  const int64_t Y3_s2 = Y3_s1 * Nv;
  const int64_t Y3_s3 = Y3_s2 * Nv;
  const int64_t Y3_s4 = Y3_s3 * No;
  const int64_t Y3_s5 = Y3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Jo_s1 = static_cast<int64_t>(No);
  const int64_t Jo_s2 = Jo_s1 * No;
  const int64_t Jo_s3 = Jo_s2 * No;
  const int64_t Qo_s1 = static_cast<int64_t>(Nv);
  const int64_t Qo_s2 = Qo_s1 * No;
  const int64_t Qo_s3 = Qo_s2 * No;
  const int64_t Qv_s1 = static_cast<int64_t>(Nv);
  const int64_t Qv_s2 = Qv_s1 * Nv;
  const int64_t Qv_s3 = Qv_s2 * Nv;
  const int64_t Jv_s1 = static_cast<int64_t>(Nv);
  const int64_t Jv_s2 = Jv_s1 * Nv;
  const int64_t Jv_s3 = Jv_s2 * Nv;
  const int64_t Jx_s1 = static_cast<int64_t>(Nv);
  const int64_t Jx_s2 = Jx_s1 * No;
  const int64_t Jx_s3 = Jx_s2 * Nv;
  const int64_t Ho_s1 = static_cast<int64_t>(No);
  const int64_t Q1_s1 = static_cast<int64_t>(Nv);
  const int64_t Hv_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R3, R3_out.extent, X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Y3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Jo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Jv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Jx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Ho_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Q1_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Hv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n + Q1_n + Hv_n), 1));
  double* const __restrict Jo = scratch + 0;
  double* const __restrict Qo = scratch + Jo_n;
  double* const __restrict Qv = scratch + Jo_n + Qo_n;
  double* const __restrict Jv = scratch + Jo_n + Qo_n + Qv_n;
  double* const __restrict Jx = scratch + Jo_n + Qo_n + Qv_n + Jv_n;
  double* const __restrict Ho = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n;
  double* const __restrict Q1 = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n;
  double* const __restrict Hv = scratch + Jo_n + Qo_n + Qv_n + Jv_n + Jx_n + Ho_n + Q1_n;
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Rvvoo_s2, 0, 1}, {static_cast<int64_t>(No), Rvvoo_s3, 0, Jo_s1}, {static_cast<int64_t>(No), 0, X2_s2, Jo_s2}, {static_cast<int64_t>(No), 0, X2_s3, Jo_s3}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), Rvvoo_s1, X2_s1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(Jo, Rvvoo, X2, 1.0, axes, 2, 2, 2, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), Y3_s3, 0, Qo_s2}, {static_cast<int64_t>(No), Y3_s4, 0, Qo_s3}, {static_cast<int64_t>(No), 0, Rvvoo_s2, Qo_s1}, {static_cast<int64_t>(Nv), Y3_s1, 1, 0}, {static_cast<int64_t>(Nv), Y3_s2, Rvvoo_s1, 0}, {static_cast<int64_t>(No), Y3_s5, Rvvoo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(Qo, Y3, Rvvoo, 1.0, axes, 3, 1, 3, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Y3_s1, 0, Qv_s1}, {static_cast<int64_t>(No), Y3_s3, 0, Qv_s3}, {static_cast<int64_t>(Nv), 0, 1, Qv_s2}, {static_cast<int64_t>(Nv), Y3_s2, Rvvoo_s1, 0}, {static_cast<int64_t>(No), Y3_s4, Rvvoo_s2, 0}, {static_cast<int64_t>(No), Y3_s5, Rvvoo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{5, 6}};
    gk_gathered_product_pairs_set_ms(Qv, Y3, Rvvoo, 1.0, axes, 3, 1, 3, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Rvvoo_s1, 0, Jv_s1}, {static_cast<int64_t>(Nv), 0, 1, Jv_s2}, {static_cast<int64_t>(Nv), 0, X2_s1, Jv_s3}, {static_cast<int64_t>(No), Rvvoo_s2, X2_s2, 0}, {static_cast<int64_t>(No), Rvvoo_s3, X2_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(Jv, Rvvoo, X2, 1.0, axes, 2, 2, 2, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), Rvvoo_s2, 0, Jx_s1}, {static_cast<int64_t>(Nv), 0, 1, Jx_s2}, {static_cast<int64_t>(No), 0, X2_s2, Jx_s3}, {static_cast<int64_t>(Nv), Rvvoo_s1, X2_s1, 0}, {static_cast<int64_t>(No), Rvvoo_s3, X2_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Jx, Rvvoo, X2, 1.0, axes, 2, 2, 2, nullptr, 0, spin);
  }
  for (int64_t n = 0; n < Ho_n; ++n) {
    Ho[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += Jx[e + Jx_s1 * m + Jx_s2 * e + Jx_s3 * i];
        }
        Ho[m + Ho_s1 * i] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Q1_n; ++n) {
    Q1[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = Q1 + Q1_s1 * i;
        const double* __restrict p0 = Qo + Qo_s1 * m + Qo_s2 * i + Qo_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Hv_n; ++n) {
    Hv[n] = 0.0;
  }
  for (int64_t a = 0; a < Nv; ++a) {
    for (int64_t m = 0; m < No; ++m) {
      {
        double* __restrict r = Hv + Hv_s1 * a;
        const double* __restrict p0 = Jx + Jx_s1 * m + Jx_s2 * a + Jx_s3 * m;
        for (int64_t e = 0; e < Nv; ++e) {
          r[e] += p0[e];
        }
      }
    }
  }
  // the trace of Ho, once for every element that takes it
  double Ho_trace = 0.0;
  for (int64_t m = 0; m < No; ++m) {
    Ho_trace += Ho[m + Ho_s1 * m];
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
                acc += 0.25 * Y3[a + Y3_s1 * b + Y3_s2 * c + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k] * Ho_trace;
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
    const int64_t zs2 = zs1 * (No);
    const int64_t zs3 = zs2 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, zs2}, {static_cast<int64_t>(No), Qo_s2, 0, zs3}, {static_cast<int64_t>(No), Qo_s3, 0, 0}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, X2_s1, 0}, {static_cast<int64_t>(No), 0, X2_s3, zs1}, {static_cast<int64_t>(No), Qo_s1, X2_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {3, 4}};
    gk_gathered_product_pairs_set_ms(z, Qo, X2, 1.0, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 0.5 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -0.5 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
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
    const int64_t zs2 = zs1 * (No);
    const int64_t zs3 = zs2 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Qv_s1, 0, 0}, {static_cast<int64_t>(No), Qv_s3, 0, zs1}, {static_cast<int64_t>(Nv), 0, X2_s1, zs2}, {static_cast<int64_t>(No), 0, X2_s2, zs3}, {static_cast<int64_t>(No), 0, X2_s3, 0}, {static_cast<int64_t>(Nv), Qv_s2, 1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {1, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Qv, X2, 1.0, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 0.5 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -0.5 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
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
                acc += 0.25 * Q1[a + Q1_s1 * i] * X2[b + X2_s1 * c + X2_s2 * j + X2_s3 * k];
                acc -= 0.25 * Q1[a + Q1_s1 * j] * X2[b + X2_s1 * c + X2_s2 * i + X2_s3 * k];
                acc -= 0.25 * Q1[a + Q1_s1 * k] * X2[b + X2_s1 * c + X2_s2 * j + X2_s3 * i];
                acc -= 0.25 * Q1[b + Q1_s1 * i] * X2[a + X2_s1 * c + X2_s2 * j + X2_s3 * k];
                acc += 0.25 * Q1[b + Q1_s1 * j] * X2[a + X2_s1 * c + X2_s2 * i + X2_s3 * k];
                acc += 0.25 * Q1[b + Q1_s1 * k] * X2[a + X2_s1 * c + X2_s2 * j + X2_s3 * i];
                acc -= 0.25 * Q1[c + Q1_s1 * i] * X2[b + X2_s1 * a + X2_s2 * j + X2_s3 * k];
                acc += 0.25 * Q1[c + Q1_s1 * j] * X2[b + X2_s1 * a + X2_s2 * i + X2_s3 * k];
                acc += 0.25 * Q1[c + Q1_s1 * k] * X2[b + X2_s1 * a + X2_s2 * j + X2_s3 * i];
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
    const int64_t zs3 = zs2 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Y3_s1, 0, 1}, {static_cast<int64_t>(Nv), Y3_s2, 0, 0}, {static_cast<int64_t>(No), Y3_s4, 0, zs1}, {static_cast<int64_t>(No), Y3_s5, 0, 0}, {static_cast<int64_t>(Nv), 0, Jx_s2, zs2}, {static_cast<int64_t>(No), 0, Jx_s3, zs3}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), Y3_s3, Jx_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, -1, 1}, {0, 0, 1, -1}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {2, 3}};
    gk_gathered_product_pairs_set_ms(z, Y3, Jx, 1.0, axes, 4, 2, 2, pairs, 2, spin);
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
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * c + zs3 * k];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * c + zs3 * i];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * c + zs3 * j];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * a + zs3 * k];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * a + zs3 * i];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * a + zs3 * j];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * b + zs3 * k];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * b + zs3 * i];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * b + zs3 * j];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Ho_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Y3_s1, 0}, {static_cast<int64_t>(Nv), 0, Y3_s2, 0}, {static_cast<int64_t>(No), 0, Y3_s4, zs1}, {static_cast<int64_t>(No), 0, Y3_s5, 0}, {static_cast<int64_t>(No), 1, Y3_s3, 0}};
    const GkSpinAxis spin[] = {{0, 1, 0, 1}, {1, 0, 1, -1}, {1, 0, 1, -1}, {1, 0, 1, -1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {2, 3}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Ho, Y3, 1.0, axes, 1, 5, 1, pairs, 3, spin);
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
                acc += -0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (j + k * (k - 1) / 2) + zs2 * i];
                acc += 0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + k * (k - 1) / 2) + zs2 * j];
                acc += -0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + j * (j - 1) / 2) + zs2 * k];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Hv_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, Y3_s1, 1}, {static_cast<int64_t>(Nv), 0, Y3_s2, 0}, {static_cast<int64_t>(No), 0, Y3_s3, zs1}, {static_cast<int64_t>(No), 0, Y3_s4, 0}, {static_cast<int64_t>(No), 0, Y3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{1, -1, 0, -1}, {1, 0, 1, -1}, {1, 0, 1, -1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {3, 4}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Hv, Y3, 1.0, axes, 1, 5, 1, pairs, 3, spin);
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
                acc += -0.5 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * a];
                acc += 0.5 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * b];
                acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * c];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Y3_s1, 0, 0}, {static_cast<int64_t>(Nv), Y3_s2, 0, 0}, {static_cast<int64_t>(No), Y3_s5, 0, zs1}, {static_cast<int64_t>(No), 0, Jo_s2, zs2}, {static_cast<int64_t>(No), 0, Jo_s3, 0}, {static_cast<int64_t>(No), Y3_s3, 1, 0}, {static_cast<int64_t>(No), Y3_s4, Jo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {0, 0, 1, -1}, {0, 0, 1, -1}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {1, 2}, {4, 5}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, Y3, Jo, 1.0, axes, 4, 2, 2, pairs, 4, spin);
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
                acc += 0.25 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * i + zs2 * (j + k * (k - 1) / 2)];
                acc += -0.25 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * j + zs2 * (i + k * (k - 1) / 2)];
                acc += 0.25 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * k + zs2 * (i + j * (j - 1) / 2)];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Y3_s2, 0, zs1}, {static_cast<int64_t>(No), Y3_s3, 0, zs2}, {static_cast<int64_t>(No), Y3_s4, 0, 0}, {static_cast<int64_t>(No), Y3_s5, 0, 0}, {static_cast<int64_t>(Nv), 0, Jv_s2, 1}, {static_cast<int64_t>(Nv), 0, Jv_s3, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), Y3_s1, Jv_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, -1, 1}, {1, 0, -1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {2, 3}, {4, 5}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, Y3, Jv, 1.0, axes, 4, 2, 2, pairs, 4, spin);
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
                acc += 0.25 * z[(b + c * (c - 1) / 2) + zs1 * a + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += -0.25 * z[(a + c * (c - 1) / 2) + zs1 * b + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += 0.25 * z[(a + b * (b - 1) / 2) + zs1 * c + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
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

void gk_s_trip_r3_x2y3_unfilled(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_x2y3_reference(R3, X2, Y3, Rvvoo, No, Nv);
    return;
  }
  gk_s_trip_r3_x2y3_rows(R3, X2, Y3, Rvvoo, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_x2y3_packed(double* R3, const double* X2, const double* Y3, const double* Rvvoo, int32_t No, int32_t Nv) {
  gk_s_trip_r3_x2y3_rows(R3, X2, Y3, Rvvoo, No, Nv, gk_triples_packed(No, Nv));
}

}  // namespace kelvane
