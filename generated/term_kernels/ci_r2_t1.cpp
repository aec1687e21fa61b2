// Written by generated/tools/gen_kernels.py from generated/tools/ci_r2_t1.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_ci_r2_t1(double* R2, const double* T1, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, T1 + T1_s1 * j, 1, Nv);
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
          const double w = Fvo[b + Fvo_s1 * j];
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
          const double* __restrict p0 = Fvo + Fvo_s1 * i;
          const double w = T1[b + T1_s1 * j];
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
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = Fvo[b + Fvo_s1 * i];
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
          const double* __restrict p0 = Fvo + Fvo_s1 * j;
          const double w = T1[b + T1_s1 * i];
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * c + Rvvvo_s3 * j;
            const double w = T1[c + T1_s1 * i];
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Rvooo[b + Rvooo_s1 * k + Rvooo_s2 * j + Rvooo_s3 * i];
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
            const double* __restrict p0 = Rvooo + Rvooo_s1 * k + Rvooo_s2 * i + Rvooo_s3 * j;
            const double w = T1[b + T1_s1 * k];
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

void gk_u_ci_r2_t1(double* R2aa, double* R2bb, double* R2ab, const double* T1a, const double* T1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t R2aa_s2 = R2aa_s1 * Nva;
  const int64_t R2aa_s3 = R2aa_s2 * Noa;
  const int64_t R2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R2bb_s2 = R2bb_s1 * Nvb;
  const int64_t R2bb_s3 = R2bb_s2 * Nob;
  const int64_t R2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t R2ab_s2 = R2ab_s1 * Nvb;
  const int64_t R2ab_s3 = R2ab_s2 * Noa;
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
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
            acc += gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * i, Rvvvoaa_s2, T1a + T1a_s1 * j, 1, Nva);
            R2aa[a + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = Fvoa[b + Fvoa_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
          const double w = T1a[b + T1a_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * j;
          const double w = Fvoa[b + Fvoa_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
          const double* __restrict p0 = Fvoa + Fvoa_s1 * j;
          const double w = T1a[b + T1a_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = R2aa + R2aa_s1 * b + R2aa_s2 * i + R2aa_s3 * j;
            const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * b + Rvvvoaa_s2 * c + Rvvvoaa_s3 * j;
            const double w = T1a[c + T1a_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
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
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = Rvoooaa[b + Rvoooaa_s1 * k + Rvoooaa_s2 * j + Rvoooaa_s3 * i];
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
            const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * k + Rvoooaa_s2 * i + Rvoooaa_s3 * j;
            const double w = T1a[b + T1a_s1 * k];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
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
            acc += gk_dot_strided(Rvvvobb + b + Rvvvobb_s1 * a + Rvvvobb_s3 * i, Rvvvobb_s2, T1b + T1b_s1 * j, 1, Nvb);
            R2bb[a + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = T1b + T1b_s1 * i;
          const double w = Fvob[b + Fvob_s1 * j];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Fvob + Fvob_s1 * i;
          const double w = T1b[b + T1b_s1 * j];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = T1b + T1b_s1 * j;
          const double w = Fvob[b + Fvob_s1 * i];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
          const double* __restrict p0 = Fvob + Fvob_s1 * j;
          const double w = T1b[b + T1b_s1 * i];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = R2bb + R2bb_s1 * b + R2bb_s2 * i + R2bb_s3 * j;
            const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * b + Rvvvobb_s2 * c + Rvvvobb_s3 * j;
            const double w = T1b[c + T1b_s1 * i];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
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
            const double* __restrict p0 = T1b + T1b_s1 * k;
            const double w = Rvooobb[b + Rvooobb_s1 * k + Rvooobb_s2 * j + Rvooobb_s3 * i];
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
            const double* __restrict p0 = Rvooobb + Rvooobb_s1 * k + Rvooobb_s2 * i + Rvooobb_s3 * j;
            const double w = T1b[b + T1b_s1 * k];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] -= w * p0[a];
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
            acc += gk_dot_strided(T1b + T1b_s1 * j, 1, Rvvvoba + b + Rvvvoba_s1 * a + Rvvvoba_s3 * i, Rvvvoba_s2, Nvb);
            R2ab[a + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = Fvob[b + Fvob_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
          const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
          const double w = T1b[b + T1b_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
            const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * b + Rvvvoab_s2 * c + Rvvvoab_s3 * j;
            const double w = T1a[c + T1a_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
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
          {
            double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
            const double* __restrict p0 = T1a + T1a_s1 * k;
            const double w = Rvoooba[b + Rvoooba_s1 * k + Rvoooba_s2 * j + Rvoooba_s3 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          {
            double* __restrict r = R2ab + R2ab_s1 * b + R2ab_s2 * i + R2ab_s3 * j;
            const double* __restrict p0 = Rvoooab + Rvoooab_s1 * k + Rvoooab_s2 * i + Rvoooab_s3 * j;
            const double w = T1b[b + T1b_s1 * k];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_r_ci_r2_t1(double* R2, const double* T1, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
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
            acc += gk_dot_strided(T1 + T1_s1 * j, 1, Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, Nv);
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Fvo + Fvo_s1 * i;
          const double w = T1[b + T1_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = Fvo[b + Fvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * c + Rvvvo_s3 * j;
            const double w = T1[c + T1_s1 * i];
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Rvooo[b + Rvooo_s1 * k + Rvooo_s2 * j + Rvooo_s3 * i];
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
            const double* __restrict p0 = Rvooo + Rvooo_s1 * k + Rvooo_s2 * i + Rvooo_s3 * j;
            const double w = T1[b + T1_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_r_ci_r2_t1_nofock(double* R2, const double* T1, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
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
            acc += gk_dot_strided(T1 + T1_s1 * j, 1, Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, Nv);
            R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * c + Rvvvo_s3 * j;
            const double w = T1[c + T1_s1 * i];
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
            const double* __restrict p0 = T1 + T1_s1 * k;
            const double w = Rvooo[b + Rvooo_s1 * k + Rvooo_s2 * j + Rvooo_s3 * i];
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
            const double* __restrict p0 = Rvooo + Rvooo_s1 * k + Rvooo_s2 * i + Rvooo_s3 * j;
            const double w = T1[b + T1_s1 * k];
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
