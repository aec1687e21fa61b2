// Written by generated/tools/gen_kernels.py from generated/tools/ci_r1_t2.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_s_ci_r1_t2(double* R1, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
          const double w = Fvo[c + Fvo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 0.5 * gk_dot(T2 + T2_s2 * i + T2_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * l + T2_s3 * k;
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

void gk_u_ci_r1_t2(double* R1a, double* R1b, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R1a_s1 = static_cast<int64_t>(Nva);
  const int64_t R1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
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
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
          const double w = Fvoa[c + Fvoa_s1 * k];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t c = 0; c < Nvb; ++c) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k;
          const double w = Fvob[c + Fvob_s1 * k];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += 0.5 * gk_dot(T2aa + T2aa_s2 * i + T2aa_s3 * k, Rvvvoaa + Rvvvoaa_s2 * a + Rvvvoaa_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
        }
        R1a[a + R1a_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < Nob; ++k) {
          acc += gk_dot(T2ab + T2ab_s2 * i + T2ab_s3 * k, Rvvvoab + Rvvvoab_s2 * a + Rvvvoab_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        R1a[a + R1a_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = R1a + R1a_s1 * i;
            const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * l;
            const double w = 0.5 * Rvoooaa[c + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t l = 0; l < Nob; ++l) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = R1a + R1a_s1 * i;
            const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * k + T2ab_s3 * l;
            const double w = Rvoooba[c + Rvoooba_s1 * i + Rvoooba_s2 * l + Rvoooba_s3 * k];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(T2ab + T2ab_s1 * a + T2ab_s2 * k + T2ab_s3 * i, Fvoa + Fvoa_s1 * k, static_cast<int64_t>(Nva));
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Nob; ++i) {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t c = 0; c < Nvb; ++c) {
        {
          double* __restrict r = R1b + R1b_s1 * i;
          const double* __restrict p0 = T2bb + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * k;
          const double w = Fvob[c + Fvob_s1 * k];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nvb; ++a) {
      for (int64_t i = 0; i < Nob; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < Nob; ++k) {
          acc += 0.5 * gk_dot(T2bb + T2bb_s2 * i + T2bb_s3 * k, Rvvvobb + Rvvvobb_s2 * a + Rvvvobb_s3 * k, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t k = 0; k < Noa; ++k) {
            acc += gk_dot_strided(T2ab + T2ab_s1 * c + T2ab_s2 * k + T2ab_s3 * i, 1, Rvvvoba + c + Rvvvoba_s2 * a + Rvvvoba_s3 * k, Rvvvoba_s1, Nva);
          }
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Nob; ++i) {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Nob; ++k) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = R1b + R1b_s1 * i;
            const double* __restrict p0 = T2bb + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * l;
            const double w = 0.5 * Rvooobb[c + Rvooobb_s1 * i + Rvooobb_s2 * k + Rvooobb_s3 * l];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Nob; ++l) {
            acc -= gk_dot(T2ab + T2ab_s1 * a + T2ab_s2 * k + T2ab_s3 * l, Rvoooab + Rvoooab_s1 * i + Rvoooab_s2 * k + Rvoooab_s3 * l, static_cast<int64_t>(Nva));
          }
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
}

void gk_r_ci_r1_t2(double* R1, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(T2 + T2_s2 * i + T2_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k, 1, Rvvvo + c + Rvvvo_s2 * a + Rvvvo_s3 * k, Rvvvo_s1, Nv);
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc -= 2.0 * gk_dot(T2 + T2_s1 * a + T2_s2 * k + T2_s3 * l, Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
          const double w = 2.0 * Fvo[c + Fvo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * l;
            const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_r_ci_r1_t2_nofock(double* R1, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(T2 + T2_s2 * i + T2_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k, 1, Rvvvo + c + Rvvvo_s2 * a + Rvvvo_s3 * k, Rvvvo_s1, Nv);
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t l = 0; l < No; ++l) {
            acc -= 2.0 * gk_dot(T2 + T2_s1 * a + T2_s2 * k + T2_s3 * l, Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R1 + R1_s1 * i;
            const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * k + T2_s3 * l;
            const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l];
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
