// Written by generated/tools/gen_kernels.py from generated/tools/ci_r2_t2.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <cstdint>

namespace kelvane {

void gk_s_ci_r2_t2_reference(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  if (Fvv != nullptr) {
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
  }
  if (Foo != nullptr) {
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
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < b + 1; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < j + 1; ++i) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(T2 + T2_s2 * i + T2_s3 * j, Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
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
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * k, static_cast<int64_t>(Nv));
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
              const double w = Rvovo[c + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * k];
              for (int64_t a = 0; a < b + 1; ++a) {
                r[a] -= w * p0[a];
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * j;
              const double w = Rvovo[c + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * k];
              for (int64_t a = 0; a < b + 1; ++a) {
                r[a] -= w * p0[a];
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
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
              const double w = 0.5 * Roooo[k + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j];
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

void gk_s_ci_r2_t2(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  if (rt_reference_kernels()) {
    gk_s_ci_r2_t2_reference(R2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
    return;
  }
  if (Fvv != nullptr) {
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
  }
  if (Foo != nullptr) {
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
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv);
    const int64_t zs2 = zs1 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), T2_s2, 0, zs2}, {static_cast<int64_t>(No), T2_s3, 0, 0}, {static_cast<int64_t>(Nv), 0, Rvvvv_s2, 1}, {static_cast<int64_t>(Nv), 0, Rvvvv_s3, zs1}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), T2_s1, Rvvvv_s1, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, 0}, {0, -1, 0, 0}, {1, 0, -1, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}};
    gk_gathered_product_pairs_set_ms(z, T2, Rvvvv, 1.0, axes, 2, 2, 2, pairs, 1, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.5 * z[a + zs1 * b + zs2 * (i + j * (j - 1) / 2)];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv);
    const int64_t zs2 = zs1 * (No);
    const int64_t zs3 = zs2 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T2_s1, 0, 1}, {static_cast<int64_t>(No), T2_s3, 0, zs1}, {static_cast<int64_t>(No), 0, Rvovo_s1, zs2}, {static_cast<int64_t>(Nv), 0, Rvovo_s2, zs3}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T2_s2, Rvovo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    gk_gathered_product_pairs_set_ms(z, T2, Rvovo, 1.0, axes, 2, 2, 2, nullptr, 0, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += -1.0 * z[a + zs1 * i + zs2 * j + zs3 * b];
            acc += -1.0 * z[b + zs1 * j + zs2 * i + zs3 * a];
            acc += 1.0 * z[a + zs1 * j + zs2 * i + zs3 * b];
            acc += 1.0 * z[b + zs1 * i + zs2 * j + zs3 * a];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), T2_s1, 0, 0}, {static_cast<int64_t>(No), 0, Roooo_s2, zs1}, {static_cast<int64_t>(No), 0, Roooo_s3, zs2}, {static_cast<int64_t>(No), T2_s2, 1, 0}, {static_cast<int64_t>(No), T2_s3, Roooo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, -1, 0}, {0, -1, 1, 0}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}};
    gk_gathered_product_pairs_set_ms(z, T2, Roooo, 1.0, axes, 2, 2, 2, pairs, 1, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.5 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * j];
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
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

void gk_u_ci_r2_t2(double* R2aa, double* R2bb, double* R2ab, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa, const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooooaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooaa_s2 = Rooooaa_s1 * Noa;
  const int64_t Rooooaa_s3 = Rooooaa_s2 * Noa;
  const int64_t Roooobb_s1 = static_cast<int64_t>(Nob);
  const int64_t Roooobb_s2 = Roooobb_s1 * Nob;
  const int64_t Roooobb_s3 = Roooobb_s2 * Nob;
  const int64_t Rooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooab_s2 = Rooooab_s1 * Nob;
  const int64_t Rooooab_s3 = Rooooab_s2 * Noa;
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoab_s2 = Rvovoab_s1 * Nob;
  const int64_t Rvovoab_s3 = Rvovoab_s2 * Nva;
  const int64_t Rvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoba_s2 = Rvovoba_s1 * Noa;
  const int64_t Rvovoba_s3 = Rvovoba_s2 * Nvb;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  const int64_t Rvvvvaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvvaa_s2 = Rvvvvaa_s1 * Nva;
  const int64_t Rvvvvaa_s3 = Rvvvvaa_s2 * Nva;
  const int64_t Rvvvvbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvvbb_s2 = Rvvvvbb_s1 * Nvb;
  const int64_t Rvvvvbb_s3 = Rvvvvbb_s2 * Nvb;
  const int64_t Rvvvvab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvvab_s2 = Rvvvvab_s1 * Nvb;
  const int64_t Rvvvvab_s3 = Rvvvvab_s2 * Nva;
  if (Fvva != nullptr) {
    {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double acc = 0.0;
              acc += gk_dot(Fvva + Fvva_s1 * a, T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j, static_cast<int64_t>(Nva));
              R2aa[a + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j] += acc;
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t e = 0; e < Nva; ++e) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * e + T2aa_s2 * i + T2aa_s3 * j;
              const double w = Fvva[e + Fvva_s1 * b];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Fooa != nullptr) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
              const double w = Fooa[k + Fooa_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
              const double w = Fooa[k + Fooa_s1 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(T2aa + T2aa_s2 * i + T2aa_s3 * j, Rvvvvaa + Rvvvvaa_s2 * a + Rvvvvaa_s3 * b, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
            R2aa[a + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= gk_dot(T2aa + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j, Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * k, static_cast<int64_t>(Nva));
            }
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= gk_dot(T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k, Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * k, static_cast<int64_t>(Nva));
            }
            R2aa[a + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
              const double w = Rvovoaa[c + Rvovoaa_s1 * j + Rvovoaa_s2 * b + Rvovoaa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * j;
              const double w = Rvovoaa[c + Rvovoaa_s1 * i + Rvovoaa_s2 * b + Rvovoaa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * m;
              const double w = Rvvooab[b + Rvvooab_s1 * d + Rvvooab_s2 * j + Rvvooab_s3 * m];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * d + Rvvooab_s2 * i + Rvvooab_s3 * m;
              const double w = T2ab[b + T2ab_s1 * d + T2ab_s2 * j + T2ab_s3 * m];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * j + T2ab_s3 * m;
              const double w = Rvvooab[b + Rvvooab_s1 * d + Rvvooab_s2 * i + Rvvooab_s3 * m];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * d + Rvvooab_s2 * j + Rvvooab_s3 * m;
              const double w = T2ab[b + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * m];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * l;
              const double w = 0.5 * Rooooaa[k + Rooooaa_s1 * l + Rooooaa_s2 * i + Rooooaa_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Fvvb != nullptr) {
    {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t a = 0; a < Nvb; ++a) {
              double acc = 0.0;
              acc += gk_dot(Fvvb + Fvvb_s1 * a, T2bb + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * j, static_cast<int64_t>(Nvb));
              R2bb[a + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j] += acc;
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t e = 0; e < Nvb; ++e) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * e + T2bb_s2 * i + T2bb_s3 * j;
              const double w = Fvvb[e + Fvvb_s1 * b];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Foob != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * k;
              const double w = Foob[k + Foob_s1 * j];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * j;
              const double w = Foob[k + Foob_s1 * i];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t a = 0; a < Nvb; ++a) {
        for (int64_t j = 0; j < Nob; ++j) {
          for (int64_t i = 0; i < Nob; ++i) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(T2bb + T2bb_s2 * i + T2bb_s3 * j, Rvvvvbb + Rvvvvbb_s2 * a + Rvvvvbb_s3 * b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
            R2bb[a + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < Nob; ++k) {
              acc -= gk_dot(T2bb + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * j, Rvovobb + Rvovobb_s1 * i + Rvovobb_s2 * a + Rvovobb_s3 * k, static_cast<int64_t>(Nvb));
            }
            for (int64_t k = 0; k < Nob; ++k) {
              acc -= gk_dot(T2bb + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * k, Rvovobb + Rvovobb_s1 * j + Rvovobb_s2 * a + Rvovobb_s3 * k, static_cast<int64_t>(Nvb));
            }
            for (int64_t m = 0; m < Noa; ++m) {
              acc += gk_dot(T2ab + T2ab_s1 * a + T2ab_s2 * m + T2ab_s3 * i, Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * m + Rvvooab_s3 * j, static_cast<int64_t>(Nva));
            }
            for (int64_t m = 0; m < Noa; ++m) {
              acc += gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * m + T2ab_s3 * j, Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * m + Rvvooab_s3 * i, static_cast<int64_t>(Nva));
            }
            for (int64_t m = 0; m < Noa; ++m) {
              acc -= gk_dot(T2ab + T2ab_s1 * a + T2ab_s2 * m + T2ab_s3 * j, Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * m + Rvvooab_s3 * i, static_cast<int64_t>(Nva));
            }
            for (int64_t m = 0; m < Noa; ++m) {
              acc -= gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * m + T2ab_s3 * i, Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * m + Rvvooab_s3 * j, static_cast<int64_t>(Nva));
            }
            R2bb[a + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * k;
              const double w = Rvovobb[c + Rvovobb_s1 * j + Rvovobb_s2 * b + Rvovobb_s3 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * j;
              const double w = Rvovobb[c + Rvovobb_s1 * i + Rvovobb_s2 * b + Rvovobb_s3 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * l;
              const double w = 0.5 * Roooobb[k + Roooobb_s1 * l + Roooobb_s2 * i + Roooobb_s3 * j];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Fvva != nullptr) {
    {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double acc = 0.0;
              acc += gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j, Fvva + Fvva_s1 * a, static_cast<int64_t>(Nva));
              R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
            }
          }
        }
      }
    }
  }
  if (Fvvb != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t f = 0; f < Nvb; ++f) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * f + T2ab_s2 * i + T2ab_s3 * j;
              const double w = Fvvb[f + Fvvb_s1 * b];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Fooa != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * j;
              const double w = Fooa[k + Fooa_s1 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Foob != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t l = 0; l < Nob; ++l) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * l;
              const double w = Foob[l + Foob_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t j = 0; j < Nob; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += gk_dot(T2ab + T2ab_s2 * i + T2ab_s3 * j, Rvvvvab + Rvvvvab_s2 * a + Rvvvvab_s3 * b, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
            R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < Nob; ++l) {
              acc -= gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * l, Rvovoab + Rvovoab_s1 * j + Rvovoab_s2 * a + Rvovoab_s3 * l, static_cast<int64_t>(Nva));
            }
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * j, Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * k, static_cast<int64_t>(Nva));
            }
            R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * d + Rvvooab_s2 * i + Rvvooab_s3 * l;
              const double w = T2bb[d + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * l;
              const double w = Rvovobb[d + Rvovobb_s1 * j + Rvovobb_s2 * b + Rvovobb_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
              const double w = Rvvooab[c + Rvvooab_s1 * b + Rvvooab_s2 * k + Rvvooab_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * k + T2ab_s3 * j;
              const double w = Rvovoba[d + Rvovoba_s1 * i + Rvovoba_s2 * b + Rvovoba_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * l;
              const double w = Rooooab[k + Rooooab_s1 * l + Rooooab_s2 * i + Rooooab_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
}

void gk_r_ci_r2_t2(double* R2, const double* T2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  if (Fvv != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              acc += gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j, Fvv + Fvv_s1 * a, static_cast<int64_t>(Nv));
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
              const double w = Fvv[e + Fvv_s1 * b];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Foo != nullptr) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j;
              const double w = Foo[k + Foo_s1 * i];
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
              const double w = Foo[k + Foo_s1 * j];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * i + T2_s3 * j, Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 2.0 * gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i, T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot_strided(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i, 1, T2 + b + T2_s2 * k + T2_s3 * j, T2_s1, Nv);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * a + T2_s2 * k + T2_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= gk_dot(T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * k, static_cast<int64_t>(Nv));
            }
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
              const double w = 2.0 * Rvvoo[c + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * j];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
              const double w = Roooo[k + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j];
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

void gk_u_ci_r2ab_t2ab(double* R2ab, const double* T2ab, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooab_s2 = Rooooab_s1 * Nob;
  const int64_t Rooooab_s3 = Rooooab_s2 * Noa;
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoab_s2 = Rvovoab_s1 * Nob;
  const int64_t Rvovoab_s3 = Rvovoab_s2 * Nva;
  const int64_t Rvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoba_s2 = Rvovoba_s1 * Noa;
  const int64_t Rvovoba_s3 = Rvovoba_s2 * Nvb;
  const int64_t Rvvvvab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvvab_s2 = Rvvvvab_s1 * Nvb;
  const int64_t Rvvvvab_s3 = Rvvvvab_s2 * Nva;
  if (Fvva != nullptr) {
    {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double acc = 0.0;
              acc += gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j, Fvva + Fvva_s1 * a, static_cast<int64_t>(Nva));
              R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
            }
          }
        }
      }
    }
  }
  if (Fvvb != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t f = 0; f < Nvb; ++f) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * f + T2ab_s2 * i + T2ab_s3 * j;
              const double w = Fvvb[f + Fvvb_s1 * b];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Fooa != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * j;
              const double w = Fooa[k + Fooa_s1 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Foob != nullptr) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t l = 0; l < Nob; ++l) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * l;
              const double w = Foob[l + Foob_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t j = 0; j < Nob; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += gk_dot(T2ab + T2ab_s2 * i + T2ab_s3 * j, Rvvvvab + Rvvvvab_s2 * a + Rvvvvab_s3 * b, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
            R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < Nob; ++l) {
              acc -= gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * l, Rvovoab + Rvovoab_s1 * j + Rvovoab_s2 * a + Rvovoab_s3 * l, static_cast<int64_t>(Nva));
            }
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= gk_dot(T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * j, Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * k, static_cast<int64_t>(Nva));
            }
            R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * l;
              const double w = Rvovobb[d + Rvovobb_s1 * j + Rvovobb_s2 * b + Rvovobb_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * d + T2ab_s2 * k + T2ab_s3 * j;
              const double w = Rvovoba[d + Rvovoba_s1 * i + Rvovoba_s2 * b + Rvovoba_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * k + T2ab_s3 * l;
              const double w = Rooooab[k + Rooooab_s1 * l + Rooooab_s2 * i + Rooooab_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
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
