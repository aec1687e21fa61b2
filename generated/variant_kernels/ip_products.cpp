// Written by generated/tools/gen_kernels.py from generated/tools/ip_products.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_ip_x2_x1t1(double* x2, const double* T1, const double* x1, double s, int32_t No, int32_t Nv) {
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = x2 + x2_s1 * i + x2_s2 * j;
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = x1[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = x2 + x2_s1 * i + x2_s2 * j;
        const double* __restrict p0 = T1 + T1_s1 * j;
        const double w = x1[i] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
}

void gk_u_ip_x2_x1t1(double* x2aa, double* x2bb, double* x2ab, double* x2ba, const double* T1a, const double* T1b, const double* x1a, const double* x1b, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t x2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t x2aa_s2 = x2aa_s1 * Noa;
  const int64_t x2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2bb_s2 = x2bb_s1 * Nob;
  const int64_t x2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t x2ab_s2 = x2ab_s1 * Noa;
  const int64_t x2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2ba_s2 = x2ba_s1 * Nob;
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = x2aa + x2aa_s1 * i + x2aa_s2 * j;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = x1a[j] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = x2aa + x2aa_s1 * i + x2aa_s2 * j;
        const double* __restrict p0 = T1a + T1a_s1 * j;
        const double w = x1a[i] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = x2bb + x2bb_s1 * I + x2bb_s2 * J;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = x1b[J] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = x2bb + x2bb_s1 * I + x2bb_s2 * J;
        const double* __restrict p0 = T1b + T1b_s1 * J;
        const double w = x1b[I] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = x2ab + x2ab_s1 * i + x2ab_s2 * J;
        const double* __restrict p0 = T1a + T1a_s1 * i;
        const double w = x1b[J] * s;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = x2ba + x2ba_s1 * I + x2ba_s2 * j;
        const double* __restrict p0 = T1b + T1b_s1 * I;
        const double w = x1a[j] * s;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
}

void gk_r_ip_x2_x1t1(double* x2, const double* T1, const double* x1, double s, int32_t No, int32_t Nv) {
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = x2 + x2_s1 * i + x2_s2 * j;
        const double* __restrict p0 = T1 + T1_s1 * i;
        const double w = x1[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
}

void gk_s_ip_x3_x2t1(double* x3, const double* T1, const double* x2, double s, int32_t No, int32_t Nv) {
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T1 + T1_s1 * i;
            const double w = x2[b + x2_s1 * j + x2_s2 * k] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * k;
            const double w = T1[b + T1_s1 * i] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T1 + T1_s1 * j;
            const double w = x2[b + x2_s1 * k + x2_s2 * i] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * i;
            const double w = T1[b + T1_s1 * j] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = x2[b + x2_s1 * i + x2_s2 * j] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * j;
            const double w = T1[b + T1_s1 * k] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(x3, a, b, i, j, k, No, Nv, x3[a + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_x3_x1t2(double* x3, const double* x1, const double* T2, double s, int32_t No, int32_t Nv) {
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k;
            const double w = x1[i] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * i;
            const double w = x1[j] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
            const double w = x1[k] * s;
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(x3, a, b, i, j, k, No, Nv, x3[a + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_x4_x2t2(double* x4, const double* T2, const double* x2, double s, int32_t No, int32_t Nv) {
  const int64_t x4_s1 = static_cast<int64_t>(Nv);
  const int64_t x4_s2 = x4_s1 * Nv;
  const int64_t x4_s3 = x4_s2 * Nv;
  const int64_t x4_s4 = x4_s3 * No;
  const int64_t x4_s5 = x4_s4 * No;
  const int64_t x4_s6 = x4_s5 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
                const double w = x2[c + x2_s1 * k + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * j;
                const double w = x2[b + x2_s1 * k + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * l;
                const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k;
                const double w = x2[c + x2_s1 * j + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
                const double w = x2[b + x2_s1 * j + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * l;
                const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l;
                const double w = x2[c + x2_s1 * j + x2_s2 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l;
                const double w = x2[b + x2_s1 * j + x2_s2 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * k;
                const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k;
                const double w = x2[c + x2_s1 * i + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k;
                const double w = x2[b + x2_s1 * i + x2_s2 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * l;
                const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * l;
                const double w = x2[c + x2_s1 * i + x2_s2 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * j + T2_s3 * l;
                const double w = x2[b + x2_s1 * i + x2_s2 * k] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * k;
                const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
                const double w = x2[c + x2_s1 * i + x2_s2 * j] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * l;
                const double w = x2[b + x2_s1 * i + x2_s2 * j] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * j;
                const double w = T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * l] * s;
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
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                gk_signed_fill_h4p3(x4, a, b, c, i, j, k, l, No, Nv, x4[a + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l]);
              }
            }
          }
        }
      }
    }
  }
}

void gk_r_ip_dens_x1x1(const double* x, const double* y, double* Doo, int32_t No) {
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  for (int64_t q = 0; q < No; ++q) {
    {
      double* __restrict r = Doo + Doo_s1 * q;
      const double* __restrict p0 = x + 0;
      const double w = 0.5 * y[q];
      for (int64_t p = 0; p < No; ++p) {
        r[p] -= w * p0[p];
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    {
      double* __restrict r = Doo + Doo_s1 * q;
      const double* __restrict p0 = y + 0;
      const double w = 0.5 * x[q];
      for (int64_t p = 0; p < No; ++p) {
        r[p] -= w * p0[p];
      }
    }
  }
}

void gk_r_ip_dens_x1x2(const double* x1, const double* X, double* Dvo, double* Pvooo, int32_t No, int32_t Nv) {
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t X_s2 = X_s1 * No;
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvo + Dvo_s1 * i;
        const double* __restrict p0 = X + X_s1 * i + X_s2 * k;
        const double w = 2.0 * x1[k];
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
        const double* __restrict p0 = X + X_s1 * k + X_s2 * i;
        const double w = x1[k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
          const double* __restrict p0 = X + X_s1 * j + X_s2 * k;
          const double w = 2.0 * x1[i];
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
          const double* __restrict p0 = X + X_s1 * k + X_s2 * j;
          const double w = x1[i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_r_ip_dens_x2x2(const double* X, const double* Y, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvoo, int32_t No, int32_t Nv) {
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t X_s2 = X_s1 * No;
  const int64_t Y_s1 = static_cast<int64_t>(Nv);
  const int64_t Y_s2 = Y_s1 * No;
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Poooo_s1 = static_cast<int64_t>(No);
  const int64_t Poooo_s2 = Poooo_s1 * No;
  const int64_t Poooo_s3 = Poooo_s2 * No;
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  {
    for (int64_t q = 0; q < No; ++q) {
      for (int64_t p = 0; p < No; ++p) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(X + X_s1 * q + X_s2 * k, Y + Y_s1 * p + Y_s2 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 0.5 * gk_dot(X + X_s1 * k + X_s2 * q, Y + Y_s1 * p + Y_s2 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(X + X_s1 * p + X_s2 * k, Y + Y_s1 * q + Y_s2 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 0.5 * gk_dot(X + X_s1 * p + X_s2 * k, Y + Y_s1 * k + Y_s2 * q, static_cast<int64_t>(Nv));
        }
        acc -= gk_dot(X + X_s2 * q, Y + Y_s2 * p, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        for (int64_t k = 0; k < No; ++k) {
          acc += 0.5 * gk_dot(X + X_s1 * q + X_s2 * k, Y + Y_s1 * k + Y_s2 * p, static_cast<int64_t>(Nv));
        }
        acc -= gk_dot(X + X_s2 * p, Y + Y_s2 * q, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        for (int64_t k = 0; k < No; ++k) {
          acc += 0.5 * gk_dot(X + X_s1 * k + X_s2 * p, Y + Y_s1 * q + Y_s2 * k, static_cast<int64_t>(Nv));
        }
        Doo[p + Doo_s1 * q] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Dvv + Dvv_s1 * b;
          const double* __restrict p0 = Y + Y_s1 * l + Y_s2 * k;
          const double w = X[b + X_s1 * l + X_s2 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Dvv + Dvv_s1 * b;
          const double* __restrict p0 = Y + Y_s1 * l + Y_s2 * k;
          const double w = 0.5 * X[b + X_s1 * k + X_s2 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Dvv + Dvv_s1 * b;
          const double* __restrict p0 = X + X_s1 * l + X_s2 * k;
          const double w = Y[b + Y_s1 * l + Y_s2 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = Dvv + Dvv_s1 * b;
          const double* __restrict p0 = X + X_s1 * l + X_s2 * k;
          const double w = 0.5 * Y[b + Y_s1 * k + Y_s2 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(X + X_s1 * i + X_s2 * j, Y + Y_s1 * k + Y_s2 * l, static_cast<int64_t>(Nv));
            acc -= 0.5 * gk_dot(X + X_s1 * j + X_s2 * i, Y + Y_s1 * k + Y_s2 * l, static_cast<int64_t>(Nv));
            acc += gk_dot(X + X_s1 * k + X_s2 * l, Y + Y_s1 * i + Y_s2 * j, static_cast<int64_t>(Nv));
            acc -= 0.5 * gk_dot(X + X_s1 * k + X_s2 * l, Y + Y_s1 * j + Y_s2 * i, static_cast<int64_t>(Nv));
            Poooo[i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = X + X_s1 * m + X_s2 * q;
            const double w = Y[b + Y_s1 * m + Y_s2 * p];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = X + X_s1 * q + X_s2 * m;
            const double w = 0.5 * Y[b + Y_s1 * m + Y_s2 * p];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * q + Y_s2 * m;
            const double w = X[b + X_s1 * p + X_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * m + Y_s2 * q;
            const double w = 0.5 * X[b + X_s1 * p + X_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * m + Y_s2 * q;
            const double w = X[b + X_s1 * m + X_s2 * p];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * q + Y_s2 * m;
            const double w = 0.5 * X[b + X_s1 * m + X_s2 * p];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = X + X_s1 * q + X_s2 * m;
            const double w = Y[b + Y_s1 * p + Y_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t p = 0; p < No; ++p) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * p + Pvovo_s2 * b + Pvovo_s3 * q;
            const double* __restrict p0 = X + X_s1 * m + X_s2 * q;
            const double w = 0.5 * Y[b + Y_s1 * p + Y_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = X + X_s1 * p + X_s2 * m;
            const double w = 2.0 * Y[b + Y_s1 * q + Y_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = X + X_s1 * p + X_s2 * m;
            const double w = Y[b + Y_s1 * m + Y_s2 * q];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = X + X_s1 * m + X_s2 * p;
            const double w = Y[b + Y_s1 * q + Y_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = X + X_s1 * m + X_s2 * p;
            const double w = 0.5 * Y[b + Y_s1 * m + Y_s2 * q];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * p + Y_s2 * m;
            const double w = 2.0 * X[b + X_s1 * q + X_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * m + Y_s2 * p;
            const double w = X[b + X_s1 * q + X_s2 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * p + Y_s2 * m;
            const double w = X[b + X_s1 * m + X_s2 * q];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t q = 0; q < No; ++q) {
    for (int64_t p = 0; p < No; ++p) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * p + Pvvoo_s3 * q;
            const double* __restrict p0 = Y + Y_s1 * m + Y_s2 * p;
            const double w = 0.5 * X[b + X_s1 * m + X_s2 * q];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
