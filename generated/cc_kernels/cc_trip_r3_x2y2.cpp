// Written by generated/tools/gen_kernels.py from generated/tools/cc_trip_r3_x2y2.terms; do not edit.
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

void gk_s_trip_r3_x2y2_reference(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Pv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pv_s2 = Pv_s1 * No;
  const int64_t Pv_s3 = Pv_s2 * No;
  const int64_t Po_s1 = static_cast<int64_t>(Nv);
  const int64_t Po_s2 = Po_s1 * No;
  const int64_t Po_s3 = Po_s2 * No;
  const int64_t Pf_s1 = static_cast<int64_t>(Nv);
  const int64_t Pf_s2 = Pf_s1 * No;
  const int64_t Pf_s3 = Pf_s2 * No;
  const int64_t Sv_s1 = static_cast<int64_t>(Nv);
  const int64_t Sv_s2 = Sv_s1 * Nv;
  const int64_t Sv_s3 = Sv_s2 * Nv;
  const int64_t So_s1 = static_cast<int64_t>(Nv);
  const int64_t So_s2 = So_s1 * Nv;
  const int64_t So_s3 = So_s2 * Nv;
  const int64_t Gv_s1 = static_cast<int64_t>(Nv);
  const int64_t Go_s1 = static_cast<int64_t>(Nv);
  const int64_t Gf_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  const int64_t Pv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Po_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Pf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Sv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t So_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Gv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Go_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Gf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n + Gf_n), 1));
  double* const __restrict Pv = scratch + 0;
  double* const __restrict Po = scratch + Pv_n;
  double* const __restrict Pf = scratch + Pv_n + Po_n;
  double* const __restrict Sv = scratch + Pv_n + Po_n + Pf_n;
  double* const __restrict So = scratch + Pv_n + Po_n + Pf_n + Sv_n;
  double* const __restrict Gv = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n;
  double* const __restrict Go = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n;
  double* const __restrict Gf = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n;
  for (int64_t n = 0; n < Pv_n; ++n) {
    Pv[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            double acc = 0.0;
            acc += gk_dot(X2 + X2_s2 * j + X2_s3 * k, Rvvvo + Rvvvo_s2 * c + Rvvvo_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            Pv[c + Pv_s1 * m + Pv_s2 * j + Pv_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Po_n; ++n) {
    Po[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < No; ++m) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            double acc = 0.0;
            for (int64_t n = 0; n < No; ++n) {
              acc += gk_dot(X2 + X2_s1 * c + X2_s2 * n + X2_s3 * i, Rvooo + Rvooo_s1 * j + Rvooo_s2 * n + Rvooo_s3 * m, static_cast<int64_t>(Nv));
            }
            Po[c + Po_s1 * i + Po_s2 * j + Po_s3 * m] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Pf_n; ++n) {
    Pf[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Pf + Pf_s1 * m + Pf_s2 * j + Pf_s3 * k;
            const double* __restrict p0 = X2 + X2_s1 * d + X2_s2 * j + X2_s3 * k;
            const double w = Fvo[d + Fvo_s1 * m];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Sv_n; ++n) {
    Sv[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t f = 0; f < Nv; ++f) {
            {
              double* __restrict r = Sv + Sv_s1 * a + Sv_s2 * b + Sv_s3 * i;
              const double* __restrict p0 = Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m;
              const double w = X2[b + X2_s1 * f + X2_s2 * i + X2_s3 * m];
              for (int64_t e = 0; e < Nv; ++e) {
                r[e] += w * p0[e];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < So_n; ++n) {
    So[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = So + So_s1 * b + So_s2 * c + So_s3 * i;
              const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * m + X2_s3 * n;
              const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * n];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gv_n; ++n) {
    Gv[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += Sv[e + Sv_s1 * c + Sv_s2 * e + Sv_s3 * k];
        }
        Gv[c + Gv_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Go_n; ++n) {
    Go[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += So[e + So_s1 * c + So_s2 * e + So_s3 * k];
        }
        Go[c + Go_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Gf_n; ++n) {
    Gf[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Gf + Gf_s1 * k;
          const double* __restrict p0 = X2 + X2_s1 * d + X2_s2 * k + X2_s3 * l;
          const double w = Fvo[d + Fvo_s1 * l];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j;
              const double w = 2.0 * Gf[c + Gf_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j;
              const double w = 2.0 * Gf[c + Gf_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k;
              const double w = 2.0 * Gf[c + Gf_s1 * j] * s;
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
              const double* __restrict p0 = Gf + Gf_s1 * k;
              const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Gf + Gf_s1 * i;
              const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Gf + Gf_s1 * j;
              const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * j;
              const double w = 2.0 * Gf[b + Gf_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * j;
              const double w = 2.0 * Gf[b + Gf_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
              const double w = 2.0 * Gf[b + Gf_s1 * j] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j;
              const double w = Gv[c + Gv_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j;
              const double w = Gv[c + Gv_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k;
              const double w = Gv[c + Gv_s1 * j] * s;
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
              const double* __restrict p0 = Gv + Gv_s1 * k;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Gv + Gv_s1 * i;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Gv + Gv_s1 * j;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * j;
              const double w = Gv[b + Gv_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * j;
              const double w = Gv[b + Gv_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
              const double w = Gv[b + Gv_s1 * j] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j;
              const double w = Go[c + Go_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j;
              const double w = Go[c + Go_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k;
              const double w = Go[c + Go_s1 * j] * s;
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
              const double* __restrict p0 = Go + Go_s1 * k;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Go + Go_s1 * i;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j] * s;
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
              const double* __restrict p0 = Go + Go_s1 * j;
              const double w = Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * j;
              const double w = Go[b + Go_s1 * k] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * j;
              const double w = Go[b + Go_s1 * i] * s;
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
              const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k;
              const double w = Go[b + Go_s1 * j] * s;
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
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Pf[c + Pf_s1 * m + Pf_s2 * j + Pf_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Pf[c + Pf_s1 * m + Pf_s2 * i + Pf_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Pf[c + Pf_s1 * m + Pf_s2 * j + Pf_s3 * i] * s;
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
                const double* __restrict p0 = Pf + Pf_s1 * m + Pf_s2 * j + Pf_s3 * k;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Pf + Pf_s1 * m + Pf_s2 * i + Pf_s3 * k;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Pf + Pf_s1 * m + Pf_s2 * j + Pf_s3 * i;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Pf[b + Pf_s1 * m + Pf_s2 * j + Pf_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Pf[b + Pf_s1 * m + Pf_s2 * i + Pf_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Pf[b + Pf_s1 * m + Pf_s2 * j + Pf_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m;
                const double w = Pv[c + Pv_s1 * m + Pv_s2 * j + Pv_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
                const double w = Pv[c + Pv_s1 * m + Pv_s2 * i + Pv_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m;
                const double w = Pv[c + Pv_s1 * m + Pv_s2 * j + Pv_s3 * i] * s;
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
                const double* __restrict p0 = Pv + Pv_s1 * m + Pv_s2 * j + Pv_s3 * k;
                const double w = Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Pv + Pv_s1 * m + Pv_s2 * i + Pv_s3 * k;
                const double w = Y2[c + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Pv + Pv_s1 * m + Pv_s2 * j + Pv_s3 * i;
                const double w = Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * m;
                const double w = Pv[b + Pv_s1 * m + Pv_s2 * j + Pv_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * j + Y2_s3 * m;
                const double w = Pv[b + Pv_s1 * m + Pv_s2 * i + Pv_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * m;
                const double w = Pv[b + Pv_s1 * m + Pv_s2 * j + Pv_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * i + Po_s2 * j + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * j + Po_s2 * i + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * k + Po_s2 * j + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * j + Po_s2 * k + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * i + Po_s2 * k + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Po[c + Po_s1 * k + Po_s2 * i + Po_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * i + Po_s2 * j + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * j + Po_s2 * i + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * k + Po_s2 * j + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * j + Po_s2 * k + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * i + Po_s2 * k + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Po + Po_s1 * k + Po_s2 * i + Po_s3 * m;
                const double w = 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * j + Y2_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * i + Po_s2 * j + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * j + Po_s2 * i + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * k + Po_s2 * j + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * i + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * j + Po_s2 * k + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * i + Po_s2 * k + Po_s3 * m] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * c + Y2_s2 * j + Y2_s3 * m;
                const double w = 2.0 * Po[b + Po_s1 * k + Po_s2 * i + Po_s3 * m] * s;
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
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t a = 0; a < b; ++a) {
                double acc = 0.0;
                acc -= 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * j + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * c + Sv_s3 * i, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * j + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * c + Sv_s2 * a + Sv_s3 * i, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * i + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * c + Sv_s3 * j, 1, Nv);
                acc -= 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * i + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * c + Sv_s2 * a + Sv_s3 * j, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * j + Y2_s3 * i, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * c + Sv_s3 * k, 1, Nv);
                acc -= 2.0 * s * gk_dot_strided(Y2 + b + Y2_s2 * j + Y2_s3 * i, Y2_s1, Sv + Sv_s1 * c + Sv_s2 * a + Sv_s3 * k, 1, Nv);
                acc -= 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * j + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * b + Sv_s2 * a + Sv_s3 * i, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * j + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * b + Sv_s3 * i, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * i + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * b + Sv_s2 * a + Sv_s3 * j, 1, Nv);
                acc -= 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * i + Y2_s3 * k, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * b + Sv_s3 * j, 1, Nv);
                acc += 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * j + Y2_s3 * i, Y2_s1, Sv + Sv_s1 * b + Sv_s2 * a + Sv_s3 * k, 1, Nv);
                acc -= 2.0 * s * gk_dot_strided(Y2 + c + Y2_s2 * j + Y2_s3 * i, Y2_s1, Sv + Sv_s1 * a + Sv_s2 * b + Sv_s3 * k, 1, Nv);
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
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * k;
                const double w = 2.0 * Sv[e + Sv_s1 * b + Sv_s2 * c + Sv_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * k;
                const double w = 2.0 * Sv[e + Sv_s1 * c + Sv_s2 * b + Sv_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * i + Y2_s3 * k;
                const double w = 2.0 * Sv[e + Sv_s1 * b + Sv_s2 * c + Sv_s3 * j] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * i + Y2_s3 * k;
                const double w = 2.0 * Sv[e + Sv_s1 * c + Sv_s2 * b + Sv_s3 * j] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * i;
                const double w = 2.0 * Sv[e + Sv_s1 * b + Sv_s2 * c + Sv_s3 * k] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * i;
                const double w = 2.0 * Sv[e + Sv_s1 * c + Sv_s2 * b + Sv_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * b + So_s2 * e + So_s3 * i;
                const double w = Y2[c + Y2_s1 * e + Y2_s2 * j + Y2_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * b + So_s2 * e + So_s3 * j;
                const double w = Y2[c + Y2_s1 * e + Y2_s2 * i + Y2_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * b + So_s2 * e + So_s3 * k;
                const double w = Y2[c + Y2_s1 * e + Y2_s2 * j + Y2_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * k;
                const double w = So[c + So_s1 * b + So_s2 * e + So_s3 * i] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * i + Y2_s3 * k;
                const double w = So[c + So_s1 * b + So_s2 * e + So_s3 * j] * s;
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
                const double* __restrict p0 = Y2 + Y2_s1 * e + Y2_s2 * j + Y2_s3 * i;
                const double w = So[c + So_s1 * b + So_s2 * e + So_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * c + So_s2 * e + So_s3 * i;
                const double w = Y2[b + Y2_s1 * e + Y2_s2 * j + Y2_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * c + So_s2 * e + So_s3 * j;
                const double w = Y2[b + Y2_s1 * e + Y2_s2 * i + Y2_s3 * k] * s;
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
                const double* __restrict p0 = So + So_s1 * c + So_s2 * e + So_s3 * k;
                const double w = Y2[b + Y2_s1 * e + Y2_s2 * j + Y2_s3 * i] * s;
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

void gk_s_trip_r3_x2y2(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_x2y2_reference(R3, X2, Y2, Fvo, Rvooo, Rvvvo, s, No, Nv);
    return;
  }
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R3, 3, No, Nv, false));
  #endif
  gk_s_trip_r3_x2y2_unfilled(R3, X2, Y2, Fvo, Rvooo, Rvvvo, s, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, true);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_x2y2_rows(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Pv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pv_s2 = Pv_s1 * No;
  const int64_t Pv_s3 = Pv_s2 * No;
  const int64_t Po_s1 = static_cast<int64_t>(Nv);
  const int64_t Po_s2 = Po_s1 * No;
  const int64_t Po_s3 = Po_s2 * No;
  const int64_t Pf_s1 = static_cast<int64_t>(Nv);
  const int64_t Pf_s2 = Pf_s1 * No;
  const int64_t Pf_s3 = Pf_s2 * No;
  const int64_t Sv_s1 = static_cast<int64_t>(Nv);
  const int64_t Sv_s2 = Sv_s1 * Nv;
  const int64_t Sv_s3 = Sv_s2 * Nv;
  const int64_t So_s1 = static_cast<int64_t>(Nv);
  const int64_t So_s2 = So_s1 * Nv;
  const int64_t So_s3 = So_s2 * Nv;
  const int64_t Gv_s1 = static_cast<int64_t>(Nv);
  const int64_t Go_s1 = static_cast<int64_t>(Nv);
  const int64_t Gf_s1 = static_cast<int64_t>(Nv);
  const int64_t Pa_s1 = static_cast<int64_t>(Nv);
  const int64_t Pa_s2 = Pa_s1 * No;
  const int64_t Pa_s3 = Pa_s2 * No;
  const int64_t Sa_s1 = static_cast<int64_t>(Nv);
  const int64_t Sa_s2 = Sa_s1 * No;
  const int64_t Sa_s3 = Sa_s2 * Nv;
  assert(!gk_storage_overlaps(R3, R3_out.extent, X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R3, R3_out.extent, Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t Pv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Po_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Pf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Sv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t So_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Gv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Go_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Gf_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Pa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Sa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n + Gf_n + Pa_n + Sa_n), 1));
  double* const __restrict Pv = scratch + 0;
  double* const __restrict Po = scratch + Pv_n;
  double* const __restrict Pf = scratch + Pv_n + Po_n;
  double* const __restrict Sv = scratch + Pv_n + Po_n + Pf_n;
  double* const __restrict So = scratch + Pv_n + Po_n + Pf_n + Sv_n;
  double* const __restrict Gv = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n;
  double* const __restrict Go = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n;
  double* const __restrict Gf = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n;
  double* const __restrict Pa = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n + Gf_n;
  double* const __restrict Sa = scratch + Pv_n + Po_n + Pf_n + Sv_n + So_n + Gv_n + Go_n + Gf_n + Pa_n;
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), X2_s2, 0, Pv_s2}, {static_cast<int64_t>(No), X2_s3, 0, Pv_s3}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, 1}, {static_cast<int64_t>(No), 0, Rvvvo_s3, Pv_s1}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), X2_s1, Rvvvo_s1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, -1, 0, 0}, {1, 0, -1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(Pv, X2, Rvvvo, 1.0, axes, 2, 2, 2, pairs, 1, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), X2_s1, 0, 1}, {static_cast<int64_t>(No), X2_s3, 0, Po_s1}, {static_cast<int64_t>(No), 0, Rvooo_s1, Po_s2}, {static_cast<int64_t>(No), 0, Rvooo_s3, Po_s3}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), X2_s2, Rvooo_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Po, X2, Rvooo, 1.0, axes, 2, 2, 2, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), X2_s2, 0, Pf_s2}, {static_cast<int64_t>(No), X2_s3, 0, Pf_s3}, {static_cast<int64_t>(No), 0, Fvo_s1, Pf_s1}, {static_cast<int64_t>(Nv), X2_s1, 1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {1, 1, 1, 0}};
    gk_gathered_product_pairs_set_ms(Pf, X2, Fvo, 1.0, axes, 3, 1, 1, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, Sv_s2}, {static_cast<int64_t>(No), X2_s2, 0, Sv_s3}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, Sv_s1}, {static_cast<int64_t>(Nv), X2_s1, Rvvvo_s1, 0}, {static_cast<int64_t>(No), X2_s3, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Sv, X2, Rvvvo, 1.0, axes, 2, 2, 2, nullptr, 0, spin);
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), X2_s1, 0, So_s1}, {static_cast<int64_t>(Nv), 0, 1, So_s2}, {static_cast<int64_t>(No), 0, Rvooo_s1, So_s3}, {static_cast<int64_t>(No), X2_s2, Rvooo_s2, 0}, {static_cast<int64_t>(No), X2_s3, Rvooo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{4, 5}};
    gk_gathered_product_pairs_set_ms(So, X2, Rvooo, 1.0, axes, 2, 2, 2, pairs, 1, spin);
  }
  for (int64_t n = 0; n < Pa_n; ++n) {
    Pa[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Pa + Pa_s1 * m + Pa_s2 * i + Pa_s3 * j;
          const double* __restrict p0 = Po + Po_s1 * i + Po_s2 * j + Po_s3 * m;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Pa + Pa_s1 * m + Pa_s2 * i + Pa_s3 * j;
          const double* __restrict p0 = Po + Po_s1 * j + Po_s2 * i + Po_s3 * m;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Sa_n; ++n) {
    Sa[n] = 0.0;
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Sa + Sa_s1 * i + Sa_s2 * a + Sa_s3 * b;
          const double* __restrict p0 = Sv + Sv_s1 * a + Sv_s2 * b + Sv_s3 * i;
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] += p0[e];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Sa + Sa_s1 * i + Sa_s2 * a + Sa_s3 * b;
          const double* __restrict p0 = Sv + Sv_s1 * b + Sv_s2 * a + Sv_s3 * i;
          for (int64_t e = 0; e < Nv; ++e) {
            r[e] -= p0[e];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Gv_n; ++n) {
    Gv[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += Sv[e + Sv_s1 * c + Sv_s2 * e + Sv_s3 * k];
        }
        Gv[c + Gv_s1 * k] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Go_n; ++n) {
    Go[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nv; ++e) {
          acc += So[e + So_s1 * c + So_s2 * e + So_s3 * k];
        }
        Go[c + Go_s1 * k] += acc;
      }
    }
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), X2_s2, 0, Gf_s1}, {static_cast<int64_t>(Nv), X2_s1, 1, 0}, {static_cast<int64_t>(No), X2_s3, Fvo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(Gf, X2, Fvo, 1.0, axes, 2, 0, 2, nullptr, 0, spin);
  }
  // Gf += 0.5 Gv: their products share every other factor
  for (int64_t n = 0; n < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++n) {
    Gf[n] += 0.5 * Gv[n];
  }
  // Gf += -0.5 Go: their products share every other factor
  for (int64_t n = 0; n < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++n) {
    Gf[n] += -0.5 * Go[n];
  }
  // Pf += 0.5 Pv: their products share every other factor
  for (int64_t n = 0; n < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++n) {
    Pf[n] += 0.5 * Pv[n];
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
                acc += 2.0 * Y2[a + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j] * Gf[c + Gf_s1 * k] * s;
                acc -= 2.0 * Y2[a + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j] * Gf[c + Gf_s1 * i] * s;
                acc -= 2.0 * Y2[a + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k] * Gf[c + Gf_s1 * j] * s;
                acc -= 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * j] * Gf[a + Gf_s1 * k] * s;
                acc += 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * k + Y2_s3 * j] * Gf[a + Gf_s1 * i] * s;
                acc += 2.0 * Y2[c + Y2_s1 * b + Y2_s2 * i + Y2_s3 * k] * Gf[a + Gf_s1 * j] * s;
                acc -= 2.0 * Y2[a + Y2_s1 * c + Y2_s2 * i + Y2_s3 * j] * Gf[b + Gf_s1 * k] * s;
                acc += 2.0 * Y2[a + Y2_s1 * c + Y2_s2 * k + Y2_s3 * j] * Gf[b + Gf_s1 * i] * s;
                acc += 2.0 * Y2[a + Y2_s1 * c + Y2_s2 * i + Y2_s3 * k] * Gf[b + Gf_s1 * j] * s;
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Y2_s1, 0, 0}, {static_cast<int64_t>(No), Y2_s3, 0, zs1}, {static_cast<int64_t>(Nv), 0, 1, zs2}, {static_cast<int64_t>(No), 0, Pf_s2, zs3}, {static_cast<int64_t>(No), 0, Pf_s3, 0}, {static_cast<int64_t>(No), Y2_s2, Pf_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Y2, Pf, 1.0 * s, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -2.0 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 2.0 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -2.0 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -2.0 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 2.0 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += -2.0 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += 2.0 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -2.0 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                acc += 2.0 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Y2_s1, 0, 0}, {static_cast<int64_t>(No), Y2_s3, 0, zs1}, {static_cast<int64_t>(Nv), 0, 1, zs2}, {static_cast<int64_t>(No), 0, Pa_s2, zs3}, {static_cast<int64_t>(No), 0, Pa_s3, 0}, {static_cast<int64_t>(No), Y2_s2, Pa_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Y2, Pa, 1.0 * s, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -2.0 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -2.0 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 2.0 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -2.0 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += -2.0 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 2.0 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += 2.0 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
                acc += 2.0 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -2.0 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv);
    const int64_t zs2 = zs1 * (No * (No - 1) / 2);
    const int64_t zs3 = zs2 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv * (Nv - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Y2_s1, 0, 1}, {static_cast<int64_t>(No), Y2_s2, 0, zs1}, {static_cast<int64_t>(No), Y2_s3, 0, 0}, {static_cast<int64_t>(No), 0, Sa_s1, zs2}, {static_cast<int64_t>(Nv), 0, Sa_s2, zs3}, {static_cast<int64_t>(Nv), 0, Sa_s3, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {0, 0, -1, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Y2, Sa, 1.0 * s, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -2.0 * z[a + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * (b + c * (c - 1) / 2)];
                acc += 2.0 * z[a + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * (b + c * (c - 1) / 2)];
                acc += -2.0 * z[a + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * (b + c * (c - 1) / 2)];
                acc += 2.0 * z[b + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * (a + c * (c - 1) / 2)];
                acc += -2.0 * z[b + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * (a + c * (c - 1) / 2)];
                acc += 2.0 * z[b + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * (a + c * (c - 1) / 2)];
                acc += -2.0 * z[c + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * (a + b * (b - 1) / 2)];
                acc += 2.0 * z[c + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * (a + b * (b - 1) / 2)];
                acc += -2.0 * z[c + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * (a + b * (b - 1) / 2)];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Y2_s1, 0, zs2}, {static_cast<int64_t>(No), Y2_s2, 0, zs3}, {static_cast<int64_t>(No), Y2_s3, 0, 0}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, So_s1, 0}, {static_cast<int64_t>(No), 0, So_s3, zs1}, {static_cast<int64_t>(Nv), 1, So_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {1, 1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {3, 4}};
    gk_gathered_product_pairs_set_ms(z, Y2, So, 1.0 * s, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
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

void gk_s_trip_r3_x2y2_unfilled(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_x2y2_reference(R3, X2, Y2, Fvo, Rvooo, Rvvvo, s, No, Nv);
    return;
  }
  gk_s_trip_r3_x2y2_rows(R3, X2, Y2, Fvo, Rvooo, Rvvvo, s, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_x2y2_packed(double* R3, const double* X2, const double* Y2, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  gk_s_trip_r3_x2y2_rows(R3, X2, Y2, Fvo, Rvooo, Rvvvo, s, No, Nv, gk_triples_packed(No, Nv));
}

}  // namespace kelvane
