// Written by generated/tools/gen_kernels.py from generated/tools/trip_r2_t3.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <cstdint>

namespace kelvane {

void gk_s_trip_r2_t3_reference(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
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
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = Fvo[c + Fvo_s1 * k];
              for (int64_t a = 0; a < b + 1; ++a) {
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
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.5 * gk_dot(T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv));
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * d + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                const double w = 0.5 * Rvvvo[d + Rvvvo_s1 * c + Rvvvo_s2 * b + Rvvvo_s3 * k];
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * l + T3_s5 * k;
                const double w = 0.5 * Rvooo[c + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l];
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
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * l + T3_s4 * j + T3_s5 * k;
                const double w = 0.5 * Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l];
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

void gk_s_trip_r2_t3(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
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
  if (rt_reference_kernels()) {
    gk_s_trip_r2_t3_reference(R2, T3, Fvo, Rvooo, Rvvvo, No, Nv);
    return;
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s1, 0, 1}, {static_cast<int64_t>(Nv), T3_s2, 0, 0}, {static_cast<int64_t>(No), T3_s4, 0, zs1}, {static_cast<int64_t>(No), T3_s5, 0, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T3_s3, Fvo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {2, 3}};
    gk_gathered_product_pairs_set_ms(z, T3, Fvo, 1.0, axes, 4, 0, 2, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2)];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s2, 0, 1}, {static_cast<int64_t>(No), T3_s4, 0, zs1}, {static_cast<int64_t>(No), T3_s5, 0, 0}, {static_cast<int64_t>(Nv), 0, Rvvvo_s2, zs2}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), T3_s1, Rvvvo_s1, 0}, {static_cast<int64_t>(No), T3_s3, Rvvvo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0}, {1, 0, -1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{1, 2}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, T3, Rvvvo, 1.0, axes, 3, 1, 3, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += 0.5 * z[a + zs1 * (i + j * (j - 1) / 2) + zs2 * b];
            acc += -0.5 * z[b + zs1 * (i + j * (j - 1) / 2) + zs2 * a];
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
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), T3_s1, 0, 1}, {static_cast<int64_t>(Nv), T3_s2, 0, 0}, {static_cast<int64_t>(No), T3_s5, 0, zs1}, {static_cast<int64_t>(No), 0, Rvooo_s1, zs2}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), T3_s3, Rvooo_s3, 0}, {static_cast<int64_t>(No), T3_s4, Rvooo_s2, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {5, 6}};
    gk_gathered_product_pairs_set_ms(z, T3, Rvooo, 1.0, axes, 3, 1, 3, pairs, 2, spin);
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b; ++a) {
            double acc = 0.0;
            acc += -0.5 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * j];
            acc += 0.5 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * i];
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

void gk_u_trip_r2_t3(double* R2aa, double* R2bb, double* R2ab, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t T3aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t T3aaa_s2 = T3aaa_s1 * Nva;
  const int64_t T3aaa_s3 = T3aaa_s2 * Nva;
  const int64_t T3aaa_s4 = T3aaa_s3 * Noa;
  const int64_t T3aaa_s5 = T3aaa_s4 * Noa;
  const int64_t T3bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T3bbb_s2 = T3bbb_s1 * Nvb;
  const int64_t T3bbb_s3 = T3bbb_s2 * Nvb;
  const int64_t T3bbb_s4 = T3bbb_s3 * Nob;
  const int64_t T3bbb_s5 = T3bbb_s4 * Nob;
  const int64_t T3aab_s1 = static_cast<int64_t>(Nva);
  const int64_t T3aab_s2 = T3aab_s1 * Nva;
  const int64_t T3aab_s3 = T3aab_s2 * Nvb;
  const int64_t T3aab_s4 = T3aab_s3 * Noa;
  const int64_t T3aab_s5 = T3aab_s4 * Noa;
  const int64_t T3abb_s1 = static_cast<int64_t>(Nva);
  const int64_t T3abb_s2 = T3abb_s1 * Nvb;
  const int64_t T3abb_s3 = T3abb_s2 * Nvb;
  const int64_t T3abb_s4 = T3abb_s3 * Noa;
  const int64_t T3abb_s5 = T3abb_s4 * Nob;
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooaa_s2 = Rvoooaa_s1 * Noa;
  const int64_t Rvoooaa_s3 = Rvoooaa_s2 * Noa;
  const int64_t Rvooobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooobb_s2 = Rvooobb_s1 * Nob;
  const int64_t Rvooobb_s3 = Rvooobb_s2 * Nob;
  const int64_t Rvoooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooab_s2 = Rvoooab_s1 * Nob;
  const int64_t Rvoooab_s3 = Rvoooab_s2 * Noa;
  const int64_t Rvoooba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooba_s2 = Rvoooba_s1 * Noa;
  const int64_t Rvoooba_s3 = Rvoooba_s2 * Nob;
  const int64_t Rvvvoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoaa_s2 = Rvvvoaa_s1 * Nva;
  const int64_t Rvvvoaa_s3 = Rvvvoaa_s2 * Nva;
  const int64_t Rvvvobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvobb_s2 = Rvvvobb_s1 * Nvb;
  const int64_t Rvvvobb_s3 = Rvvvobb_s2 * Nvb;
  const int64_t Rvvvoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoab_s2 = Rvvvoab_s1 * Nvb;
  const int64_t Rvvvoab_s3 = Rvvvoab_s2 * Nva;
  const int64_t Rvvvoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvoba_s2 = Rvvvoba_s1 * Nva;
  const int64_t Rvvvoba_s3 = Rvvvoba_s2 * Nvb;
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t c = 0; c < Nva; ++c) {
              for (int64_t k = 0; k < Noa; ++k) {
                acc += 0.5 * gk_dot(T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k, Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * k, static_cast<int64_t>(Nva));
              }
            }
            for (int64_t e = 0; e < Nvb; ++e) {
              for (int64_t m = 0; m < Nob; ++m) {
                acc += gk_dot(T3aab + T3aab_s1 * b + T3aab_s2 * e + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * m, Rvvvoab + Rvvvoab_s1 * e + Rvvvoab_s2 * a + Rvvvoab_s3 * m, static_cast<int64_t>(Nva));
              }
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
              const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
              const double w = Fvoa[c + Fvoa_s1 * k];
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
          for (int64_t e = 0; e < Nvb; ++e) {
            {
              double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
              const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * e + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * m;
              const double w = Fvob[e + Fvob_s1 * m];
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
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * d + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
                const double w = 0.5 * Rvvvoaa[d + Rvvvoaa_s1 * c + Rvvvoaa_s2 * b + Rvvvoaa_s3 * k];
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
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t e = 0; e < Nvb; ++e) {
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aab + T3aab_s1 * d + T3aab_s2 * e + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * m;
                const double w = Rvvvoab[d + Rvvvoab_s1 * e + Rvvvoab_s2 * b + Rvvvoab_s3 * m];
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
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Noa; ++l) {
            for (int64_t c = 0; c < Nva; ++c) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * l + T3aaa_s5 * k;
                const double w = 0.5 * Rvoooaa[c + Rvoooaa_s1 * j + Rvoooaa_s2 * k + Rvoooaa_s3 * l];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
          for (int64_t l = 0; l < Noa; ++l) {
            for (int64_t c = 0; c < Nva; ++c) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * l + T3aaa_s4 * j + T3aaa_s5 * k;
                const double w = 0.5 * Rvoooaa[c + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
          for (int64_t l = 0; l < Noa; ++l) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * e + T3aab_s3 * i + T3aab_s4 * l + T3aab_s5 * m;
                const double w = Rvoooba[e + Rvoooba_s1 * j + Rvoooba_s2 * m + Rvoooba_s3 * l];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
          for (int64_t l = 0; l < Noa; ++l) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * e + T3aab_s3 * l + T3aab_s4 * j + T3aab_s5 * m;
                const double w = Rvoooba[e + Rvoooba_s1 * i + Rvoooba_s2 * m + Rvoooba_s3 * l];
                for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < Noa; ++k) {
              acc += gk_dot(T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * k + T3abb_s4 * i + T3abb_s5 * j, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
            }
            for (int64_t f = 0; f < Nvb; ++f) {
              for (int64_t k = 0; k < Noa; ++k) {
                acc += gk_dot_strided(T3abb + T3abb_s1 * a + T3abb_s2 * f + T3abb_s3 * k + T3abb_s4 * i + T3abb_s5 * j, 1, Rvvvoba + f + Rvvvoba_s2 * b + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
              }
            }
            for (int64_t f = 0; f < Nvb; ++f) {
              for (int64_t k = 0; k < Noa; ++k) {
                acc += gk_dot_strided(T3abb + T3abb_s1 * f + T3abb_s2 * b + T3abb_s3 * k + T3abb_s4 * i + T3abb_s5 * j, 1, Rvvvoba + f + Rvvvoba_s2 * a + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
              }
            }
            for (int64_t e = 0; e < Nvb; ++e) {
              for (int64_t m = 0; m < Nob; ++m) {
                acc += 0.5 * gk_dot(T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m, Rvvvobb + Rvvvobb_s1 * e + Rvvvobb_s2 * a + Rvvvobb_s3 * m, static_cast<int64_t>(Nvb));
              }
            }
            for (int64_t k = 0; k < Noa; ++k) {
              for (int64_t n = 0; n < Nob; ++n) {
                acc -= gk_dot(T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * k + T3abb_s4 * i + T3abb_s5 * n, Rvoooab + Rvoooab_s1 * j + Rvoooab_s2 * k + Rvoooab_s3 * n, static_cast<int64_t>(Nva));
              }
            }
            for (int64_t k = 0; k < Noa; ++k) {
              for (int64_t n = 0; n < Nob; ++n) {
                acc -= gk_dot(T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * k + T3abb_s4 * n + T3abb_s5 * j, Rvoooab + Rvoooab_s1 * i + Rvoooab_s2 * k + Rvoooab_s3 * n, static_cast<int64_t>(Nva));
              }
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t e = 0; e < Nvb; ++e) {
            {
              double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
              const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m;
              const double w = Fvob[e + Fvob_s1 * m];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t e = 0; e < Nvb; ++e) {
            for (int64_t f = 0; f < Nvb; ++f) {
              {
                double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * f + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m;
                const double w = 0.5 * Rvvvobb[f + Rvvvobb_s1 * e + Rvvvobb_s2 * b + Rvvvobb_s3 * m];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] += w * p0[a];
                }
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t n = 0; n < Nob; ++n) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * n + T3bbb_s5 * m;
                const double w = 0.5 * Rvooobb[e + Rvooobb_s1 * j + Rvooobb_s2 * m + Rvooobb_s3 * n];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] -= w * p0[a];
                }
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t n = 0; n < Nob; ++n) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * n + T3bbb_s4 * j + T3bbb_s5 * m;
                const double w = 0.5 * Rvooobb[e + Rvooobb_s1 * i + Rvooobb_s2 * m + Rvooobb_s3 * n];
                for (int64_t a = 0; a < Nvb; ++a) {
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
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t b = 0; b < Nvb; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            for (int64_t c = 0; c < Nva; ++c) {
              for (int64_t k = 0; k < Noa; ++k) {
                acc += 0.5 * gk_dot_strided(T3aab + T3aab_s1 * c + T3aab_s2 * b + T3aab_s3 * k + T3aab_s4 * i + T3aab_s5 * j, 1, Rvvvoaa + c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * k, Rvvvoaa_s1, Nva);
              }
            }
            for (int64_t f = 0; f < Nvb; ++f) {
              for (int64_t k = 0; k < Noa; ++k) {
                acc += gk_dot_strided(T3aab + T3aab_s1 * a + T3aab_s2 * f + T3aab_s3 * k + T3aab_s4 * i + T3aab_s5 * j, 1, Rvvvoba + f + Rvvvoba_s2 * b + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
              }
            }
            for (int64_t f = 0; f < Nvb; ++f) {
              for (int64_t m = 0; m < Nob; ++m) {
                acc += gk_dot(T3abb + T3abb_s1 * b + T3abb_s2 * f + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * m, Rvvvoab + Rvvvoab_s1 * f + Rvvvoab_s2 * a + Rvvvoab_s3 * m, static_cast<int64_t>(Nva));
              }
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
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * b + T3aab_s3 * i + T3aab_s4 * k + T3aab_s5 * j;
              const double w = Fvoa[c + Fvoa_s1 * k];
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t e = 0; e < Nvb; ++e) {
            {
              double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
              const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * e + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * m;
              const double w = Fvob[e + Fvob_s1 * m];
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t f = 0; f < Nvb; ++f) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
                const double* __restrict p0 = T3abb + T3abb_s1 * e + T3abb_s2 * f + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * m;
                const double w = 0.5 * Rvvvobb[e + Rvvvobb_s1 * f + Rvvvobb_s2 * b + Rvvvobb_s3 * m];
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
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Noa; ++l) {
            for (int64_t c = 0; c < Nva; ++c) {
              {
                double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
                const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * b + T3aab_s3 * l + T3aab_s4 * k + T3aab_s5 * j;
                const double w = 0.5 * Rvoooaa[c + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
        for (int64_t m = 0; m < Nob; ++m) {
          for (int64_t n = 0; n < Nob; ++n) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * e + T3abb_s3 * i + T3abb_s4 * n + T3abb_s5 * m;
                const double w = 0.5 * Rvooobb[e + Rvooobb_s1 * j + Rvooobb_s2 * m + Rvooobb_s3 * n];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
        for (int64_t n = 0; n < Nob; ++n) {
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t c = 0; c < Nva; ++c) {
              {
                double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
                const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * b + T3aab_s3 * i + T3aab_s4 * k + T3aab_s5 * n;
                const double w = Rvoooab[c + Rvoooab_s1 * j + Rvoooab_s2 * k + Rvoooab_s3 * n];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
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
        for (int64_t n = 0; n < Nob; ++n) {
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * e + T3abb_s3 * k + T3abb_s4 * j + T3abb_s5 * n;
                const double w = Rvoooba[e + Rvoooba_s1 * i + Rvoooba_s2 * n + Rvoooba_s3 * k];
                for (int64_t a = 0; a < Nva; ++a) {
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

void gk_r_trip_r2_t3(double* R2, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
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
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot_strided(T3 + b + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * i, T3_s1, Fvo + Fvo_s1 * k, 1, Nv);
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.5 * gk_dot_strided(Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * a + Rvvvo_s3 * k, 1, T3 + d + T3_s2 * b + T3_s3 * k + T3_s4 * i + T3_s5 * j, T3_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= 0.5 * gk_dot(Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, T3 + T3_s2 * b + T3_s3 * k + T3_s4 * i + T3_s5 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * e + T3_s3 * k + T3_s4 * i + T3_s5 * j, 1, Rvvvo + e + Rvvvo_s2 * b + Rvvvo_s3 * k, Rvvvo_s1, Nv);
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot_strided(T3 + b + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * i, T3_s1, Rvvvo + d + Rvvvo_s2 * a + Rvvvo_s3 * k, Rvvvo_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.5 * gk_dot(Rvvvo + Rvvvo_s2 * b + Rvvvo_s3 * k, T3 + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.5 * gk_dot_strided(Rvvvo + Rvvvo_s1 * e + Rvvvo_s2 * b + Rvvvo_s3 * k, 1, T3 + e + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * i, T3_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l = 0; l < No; ++l) {
                acc -= 0.5 * gk_dot_strided(Rvooo + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l, 1, T3 + b + T3_s2 * a + T3_s3 * l + T3_s4 * k + T3_s5 * i, T3_s1, Nv);
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.5 * gk_dot_strided(Rvooo + Rvooo_s1 * j + Rvooo_s2 * l + Rvooo_s3 * k, 1, T3 + b + T3_s2 * a + T3_s3 * l + T3_s4 * k + T3_s5 * i, T3_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l = 0; l < No; ++l) {
                acc -= gk_dot_strided(T3 + b + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * l, T3_s1, Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, 1, Nv);
              }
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
              const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * i + T3_s4 * k + T3_s5 * j;
              const double w = Fvo[c + Fvo_s1 * k];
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * l + T3_s4 * k + T3_s5 * j;
                const double w = 0.5 * Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] -= w * p0[a];
                }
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
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * l + T3_s4 * k + T3_s5 * j;
                const double w = 0.5 * Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k];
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
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * i + T3_s4 * k + T3_s5 * l;
                const double w = Rvooo[c + Rvooo_s1 * j + Rvooo_s2 * k + Rvooo_s3 * l];
                for (int64_t a = 0; a < Nv; ++a) {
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

}  // namespace kelvane
