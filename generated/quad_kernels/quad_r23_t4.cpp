// Written by generated/tools/gen_kernels.py from generated/tools/quad_r23_t4.terms; do not edit.
#include "generated/quad_kernels/quad_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_quad_r2_t4(double* R2, const double* T4, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T4_s1 = static_cast<int64_t>(Nv);
  const int64_t T4_s2 = T4_s1 * Nv;
  const int64_t T4_s3 = T4_s2 * Nv;
  const int64_t T4_s4 = T4_s3 * Nv;
  const int64_t T4_s5 = T4_s4 * No;
  const int64_t T4_s6 = T4_s5 * No;
  const int64_t T4_s7 = T4_s6 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < Nv; ++c) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
                  const double w = 0.25 * Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l];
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
        for (int64_t a = 0; a < b + 1; ++a) {
          gk_signed_fill_r2(R2, a, b, i, j, No, Nv, R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j]);
        }
      }
    }
  }
}

void gk_s_quad_r3_t4(double* R3, const double* T4, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T4_s1 = static_cast<int64_t>(Nv);
  const int64_t T4_s2 = T4_s1 * Nv;
  const int64_t T4_s3 = T4_s2 * Nv;
  const int64_t T4_s4 = T4_s3 * Nv;
  const int64_t T4_s5 = T4_s4 * No;
  const int64_t T4_s6 = T4_s5 * No;
  const int64_t T4_s7 = T4_s6 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
                  const double w = Fvo[e + Fvo_s1 * m];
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
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t m = 0; m < No; ++m) {
                    acc += 0.5 * gk_dot(Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m, static_cast<int64_t>(Nv));
                  }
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t f = 0; f < Nv; ++f) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                    const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
                    const double w = 0.5 * Rvvvo[e + Rvvvo_s1 * f + Rvvvo_s2 * b + Rvvvo_s3 * m];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t f = 0; f < Nv; ++f) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
                    const double w = 0.5 * Rvvvo[e + Rvvvo_s1 * f + Rvvvo_s2 * c + Rvvvo_s3 * m];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * n + T4_s5 * j + T4_s6 * k + T4_s7 * m;
                    const double w = 0.5 * Rvooo[e + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * n];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * n + T4_s6 * k + T4_s7 * m;
                    const double w = 0.5 * Rvooo[e + Rvooo_s1 * j + Rvooo_s2 * m + Rvooo_s3 * n];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * j + T4_s6 * n + T4_s7 * m;
                    const double w = 0.5 * Rvooo[e + Rvooo_s1 * k + Rvooo_s2 * m + Rvooo_s3 * n];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t a = 0; a < b + 1; ++a) {
              gk_signed_fill_r3(R3, a, b, c, i, j, k, No, Nv, R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k]);
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
