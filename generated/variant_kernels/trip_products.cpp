// Written by generated/tools/gen_kernels.py from generated/tools/trip_products.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/cc_kernels/storage_checks.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_trip_x3_t1t2(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv) {
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(X3, 3, No, Nv, true));
  #endif
  gk_s_trip_x3_t1t2_ascending(X3, T1, T2, s, No, Nv);
}

void gk_s_trip_x3_t1t2_ascending(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv) {
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t st = gk_triples_step();
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + st; ++j) {
        for (int64_t i = 0; i < j + st; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                double acc = 0.0;
                acc += T1[b + T1_s1 * i] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k] * s;
                acc += T1[b + T1_s1 * j] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i] * s;
                acc += T1[b + T1_s1 * k] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j] * s;
                X3[a + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * i] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k;
              const double w = T1[c + T1_s1 * i] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * i;
              const double w = T1[c + T1_s1 * j] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + st; ++j) {
      for (int64_t i = 0; i < j + st; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c) {
          for (int64_t b = sr.b0; b < std::min(sr.b1, c + st); ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
              const double w = T1[c + T1_s1 * k] * s;
              for (int64_t a = sr.a0; a < std::min(sr.a1, b + st); ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  gk_fill_triples_canonical(X3, No, Nv);
}

void gk_r_trip_x3_t1t2(double* X3, const double* T1, const double* T2, double s, int32_t No, int32_t Nv) {
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc -= T1[c + T1_s1 * k] * T2[b + T2_s1 * a + T2_s2 * i + T2_s3 * j] * s;
                X3[a + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k;
              const double w = T1[b + T1_s1 * i] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * k] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
              const double w = T1[b + T1_s1 * j] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = X3 + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
              const double w = T1[c + T1_s1 * k] * s;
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

void gk_s_trip_r2_x3t1(double* R2, const double* T1, const double* X3, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R2, 2, No, Nv, true));
  #endif
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t d = 0; d < Nv; ++d) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = X3 + X3_s1 * b + X3_s2 * d + X3_s3 * i + X3_s4 * j + X3_s5 * m;
              const double w = T1[d + T1_s1 * m] * s;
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
        for (int64_t a = 0; a < b + 1; ++a) {
          gk_signed_fill_r2(R2, a, b, i, j, No, Nv, R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j]);
        }
      }
    }
  }
}

void gk_s_trip_r1_t3_scaled(double* R1, const double* Y2, const double* X3, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * c + X3_s2 * d + X3_s3 * i + X3_s4 * k + X3_s5 * l;
              const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * k + Y2_s3 * l] * s;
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

void gk_r_trip_r1_t3_scaled(double* R1, const double* Y2, const double* X3, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += 0.25 * s * gk_dot(Y2 + Y2_s2 * k + Y2_s3 * l, X3 + X3_s2 * a + X3_s3 * i + X3_s4 * k + X3_s5 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
          }
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * s * gk_dot_strided(Y2 + c + Y2_s2 * k + Y2_s3 * l, Y2_s1, X3 + X3_s1 * a + X3_s2 * c + X3_s3 * i + X3_s4 * k + X3_s5 * l, 1, Nv);
            }
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc += 0.25 * s * gk_dot(Y2 + Y2_s2 * k + Y2_s3 * l, X3 + X3_s2 * a + X3_s3 * k + X3_s4 * l + X3_s5 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
          }
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * s * gk_dot_strided(Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l, 1, X3 + c + X3_s2 * a + X3_s3 * i + X3_s4 * k + X3_s5 * l, X3_s1, Nv);
            }
          }
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * s * gk_dot(Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l, X3 + X3_s1 * a + X3_s2 * c + X3_s3 * i + X3_s4 * k + X3_s5 * l, static_cast<int64_t>(Nv));
            }
          }
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * s * gk_dot_strided(Y2 + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l, 1, X3 + c + X3_s2 * a + X3_s3 * k + X3_s4 * l + X3_s5 * i, X3_s1, Nv);
            }
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * c + X3_s2 * d + X3_s3 * i + X3_s4 * k + X3_s5 * l;
              const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * k + Y2_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * c + X3_s2 * d + X3_s3 * i + X3_s4 * k + X3_s5 * l;
              const double w = 0.25 * Y2[d + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * c + X3_s2 * d + X3_s3 * i + X3_s4 * k + X3_s5 * l;
              const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * k + Y2_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t d = 0; d < Nv; ++d) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * d + X3_s2 * c + X3_s3 * i + X3_s4 * l + X3_s5 * k;
              const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * k + Y2_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * c + X3_s2 * d + X3_s3 * i + X3_s4 * l + X3_s5 * k;
              const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * l + Y2_s3 * k] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t d = 0; d < Nv; ++d) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = X3 + X3_s1 * d + X3_s2 * c + X3_s3 * i + X3_s4 * k + X3_s5 * l;
              const double w = 0.25 * Y2[d + Y2_s1 * c + Y2_s2 * k + Y2_s3 * l] * s;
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

}  // namespace kelvane
