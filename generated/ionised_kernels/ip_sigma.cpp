// Written by generated/tools/gen_kernels.py from generated/tools/ip_sigma.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_ip_s1_x1(double* s1, const double* x1, const double* Foo, int32_t No) {
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  for (int64_t j = 0; j < No; ++j) {
    {
      double* __restrict r = s1 + 0;
      const double* __restrict p0 = Foo + Foo_s1 * j;
      const double w = x1[j];
      for (int64_t i = 0; i < No; ++i) {
        r[i] -= w * p0[i];
      }
    }
  }
}

void gk_u_ip_s1_x1(double* s1a, double* s1b, const double* x1a, const double* x1b, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob) {
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      acc -= gk_dot(Fooa + Fooa_s1 * i, x1a + 0, static_cast<int64_t>(Noa));
      s1a[i] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      acc -= gk_dot(Foob + Foob_s1 * I, x1b + 0, static_cast<int64_t>(Nob));
      s1b[I] += acc;
    }
  }
}

void gk_r_ip_s1_x1(double* s1, const double* x1, const double* Foo, int32_t No) {
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc -= gk_dot(Foo + Foo_s1 * i, x1 + 0, static_cast<int64_t>(No));
      s1[i] += acc;
    }
  }
}

void gk_s_ip_s1_x2(double* s1, const double* x2, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv) {
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < No; ++j) {
        acc -= gk_dot(Fvo + Fvo_s1 * j, x2 + x2_s1 * i + x2_s2 * j, static_cast<int64_t>(Nv));
      }
      s1[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          acc -= 0.5 * gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * j + Rvooo_s3 * k, x2 + x2_s1 * j + x2_s2 * k, static_cast<int64_t>(Nv));
        }
      }
      s1[i] += acc;
    }
  }
}

void gk_u_ip_s1_x2(double* s1a, double* s1b, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t x2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t x2aa_s2 = x2aa_s1 * Noa;
  const int64_t x2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2bb_s2 = x2bb_s1 * Nob;
  const int64_t x2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t x2ab_s2 = x2ab_s1 * Noa;
  const int64_t x2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2ba_s2 = x2ba_s1 * Nob;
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
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      acc += gk_dot(Fvoa + 0, x2aa + x2aa_s2 * i, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
      acc += gk_dot(Fvob + 0, x2ba + x2ba_s2 * i, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
      s1a[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          acc -= 0.5 * gk_dot(Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * j + Rvoooaa_s3 * k, x2aa + x2aa_s1 * j + x2aa_s2 * k, static_cast<int64_t>(Nva));
        }
      }
      s1a[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      double acc = 0.0;
      for (int64_t K = 0; K < Nob; ++K) {
        for (int64_t j = 0; j < Noa; ++j) {
          acc -= gk_dot(Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * K + Rvoooba_s3 * j, x2ba + x2ba_s1 * K + x2ba_s2 * j, static_cast<int64_t>(Nvb));
        }
      }
      s1a[i] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      acc += gk_dot(Fvob + 0, x2bb + x2bb_s2 * I, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
      acc += gk_dot(Fvoa + 0, x2ab + x2ab_s2 * I, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
      s1b[I] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          acc -= 0.5 * gk_dot(Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * J + Rvooobb_s3 * K, x2bb + x2bb_s1 * J + x2bb_s2 * K, static_cast<int64_t>(Nvb));
        }
      }
      s1b[I] += acc;
    }
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      double acc = 0.0;
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t J = 0; J < Nob; ++J) {
          acc -= gk_dot(Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * k + Rvoooab_s3 * J, x2ab + x2ab_s1 * k + x2ab_s2 * J, static_cast<int64_t>(Nva));
        }
      }
      s1b[I] += acc;
    }
  }
}

void gk_r_ip_s1_x2(double* s1, const double* x2, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv) {
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      acc += 2.0 * gk_dot(Fvo + 0, x2 + x2_s2 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
      for (int64_t j = 0; j < No; ++j) {
        acc -= gk_dot(Fvo + Fvo_s1 * j, x2 + x2_s1 * i + x2_s2 * j, static_cast<int64_t>(Nv));
      }
      s1[i] += acc;
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          acc -= 2.0 * gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * j + Rvooo_s3 * k, x2 + x2_s1 * j + x2_s2 * k, static_cast<int64_t>(Nv));
        }
      }
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * j + Rvooo_s3 * k, x2 + x2_s1 * k + x2_s2 * j, static_cast<int64_t>(Nv));
        }
      }
      s1[i] += acc;
    }
  }
}

void gk_s_ip_s2_x1(double* s2, const double* x1, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = Fvo + Fvo_s1 * i;
        const double w = x1[j];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = Fvo + Fvo_s1 * j;
        const double w = x1[i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
          const double w = x1[l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        gk_signed_fill_h2p1(s2, a, i, j, No, Nv, s2[a + s2_s1 * i + s2_s2 * j]);
      }
    }
  }
}

void gk_u_ip_s2_x1(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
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
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
        const double w = x1a[j];
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
        const double* __restrict p0 = Fvoa + Fvoa_s1 * j;
        const double w = x1a[i];
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j;
          const double w = x1a[l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = Fvob + Fvob_s1 * I;
        const double w = x1b[J];
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
        const double* __restrict p0 = Fvob + Fvob_s1 * J;
        const double w = x1b[I];
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = Rvooobb + Rvooobb_s1 * L + Rvooobb_s2 * I + Rvooobb_s3 * J;
          const double w = x1b[L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      {
        double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
        const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
        const double w = x1b[J];
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = Rvoooab + Rvoooab_s1 * L + Rvoooab_s2 * i + Rvoooab_s3 * J;
          const double w = x1b[L];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      {
        double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
        const double* __restrict p0 = Fvob + Fvob_s1 * I;
        const double w = x1a[j];
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = Rvoooba + Rvoooba_s1 * l + Rvoooba_s2 * I + Rvoooba_s3 * j;
          const double w = x1a[l];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
}

void gk_r_ip_s2_x1(double* s2, const double* x1, const double* Fvo, const double* Rvooo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = Fvo + Fvo_s1 * i;
        const double w = x1[j];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
          const double w = x1[l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
}

void gk_s_ip_s2_x2(double* s2, const double* x2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = Fvv + Fvv_s1 * c;
          const double w = x2[c + x2_s1 * i + x2_s2 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * l;
          const double w = Foo[j + Foo_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * l + x2_s2 * j;
          const double w = Foo[i + Foo_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, x2 + x2_s1 * i + x2_s2 * l, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, x2 + x2_s1 * l + x2_s2 * j, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * l;
            const double w = 0.5 * Roooo[k + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        gk_signed_fill_h2p1(s2, a, i, j, No, Nv, s2[a + s2_s1 * i + s2_s2 * j]);
      }
    }
  }
}

void gk_u_ip_s2_x2(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
  const int64_t x2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t x2aa_s2 = x2aa_s1 * Noa;
  const int64_t x2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2bb_s2 = x2bb_s1 * Nob;
  const int64_t x2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t x2ab_s2 = x2ab_s1 * Noa;
  const int64_t x2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2ba_s2 = x2ba_s1 * Nob;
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
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = Fvva + Fvva_s1 * c;
          const double w = x2aa[c + x2aa_s1 * i + x2aa_s2 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * i + x2aa_s2 * l;
          const double w = Fooa[j + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * l + x2aa_s2 * j;
          const double w = Fooa[i + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2aa + x2aa_s1 * i + x2aa_s2 * l, static_cast<int64_t>(Nva));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2aa + x2aa_s1 * l + x2aa_s2 * j, static_cast<int64_t>(Nva));
          }
          s2aa[a + s2aa_s1 * i + s2aa_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = x2aa + x2aa_s1 * k + x2aa_s2 * l;
            const double w = 0.5 * Rooooaa[k + Rooooaa_s1 * l + Rooooaa_s2 * i + Rooooaa_s3 * j];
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * i + Rvvooab_s3 * L;
            const double w = x2ba[C + x2ba_s1 * L + x2ba_s2 * j];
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
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * j + Rvvooab_s3 * L;
            const double w = x2ba[C + x2ba_s1 * L + x2ba_s2 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = Fvvb + Fvvb_s1 * C;
          const double w = x2bb[C + x2bb_s1 * I + x2bb_s2 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * I + x2bb_s2 * L;
          const double w = Foob[J + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * L + x2bb_s2 * J;
          const double w = Foob[I + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * J + Rvovobb_s2 * A + Rvovobb_s3 * L, x2bb + x2bb_s1 * I + x2bb_s2 * L, static_cast<int64_t>(Nvb));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * I + Rvovobb_s2 * A + Rvovobb_s3 * L, x2bb + x2bb_s1 * L + x2bb_s2 * J, static_cast<int64_t>(Nvb));
          }
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = x2bb + x2bb_s1 * K + x2bb_s2 * L;
            const double w = 0.5 * Roooobb[K + Roooobb_s1 * L + Roooobb_s2 * I + Roooobb_s3 * J];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc += gk_dot(Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * I, x2ab + x2ab_s1 * l + x2ab_s2 * J, static_cast<int64_t>(Nva));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * J, x2ab + x2ab_s1 * l + x2ab_s2 * I, static_cast<int64_t>(Nva));
          }
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = Fvva + Fvva_s1 * c;
          const double w = x2ab[c + x2ab_s1 * i + x2ab_s2 * J];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * l + x2ab_s2 * J;
          const double w = Fooa[i + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * i + x2ab_s2 * L;
          const double w = Foob[J + Foob_s1 * L];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2ab + x2ab_s1 * l + x2ab_s2 * J, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovoab + Rvovoab_s1 * J + Rvovoab_s2 * a + Rvovoab_s3 * L, x2ab + x2ab_s1 * i + x2ab_s2 * L, static_cast<int64_t>(Nva));
          }
          s2ab[a + s2ab_s1 * i + s2ab_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t C = 0; C < Nvb; ++C) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * i + Rvvooab_s3 * L;
            const double w = x2bb[C + x2bb_s1 * L + x2bb_s2 * J];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = x2ab + x2ab_s1 * k + x2ab_s2 * L;
            const double w = Rooooab[k + Rooooab_s1 * L + Rooooab_s2 * i + Rooooab_s3 * J];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = Fvvb + Fvvb_s1 * C;
          const double w = x2ba[C + x2ba_s1 * I + x2ba_s2 * j];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * L + x2ba_s2 * j;
          const double w = Foob[I + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * I + x2ba_s2 * l;
          const double w = Fooa[j + Fooa_s1 * l];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * I + Rvovobb_s2 * A + Rvovobb_s3 * L, x2ba + x2ba_s1 * L + x2ba_s2 * j, static_cast<int64_t>(Nvb));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoba + Rvovoba_s1 * j + Rvovoba_s2 * A + Rvovoba_s3 * l, x2ba + x2ba_s1 * I + x2ba_s2 * l, static_cast<int64_t>(Nvb));
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc += gk_dot(Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * I, x2aa + x2aa_s1 * l + x2aa_s2 * j, static_cast<int64_t>(Nva));
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t M = 0; M < Nob; ++M) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = x2ba + x2ba_s1 * M + x2ba_s2 * l;
            const double w = Rooooab[l + Rooooab_s1 * M + Rooooab_s2 * j + Rooooab_s3 * I];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
}

void gk_r_ip_s2_x2(double* s2, const double* x2, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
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
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = Fvv + Fvv_s1 * c;
          const double w = x2[c + x2_s1 * i + x2_s2 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * l + x2_s2 * j;
          const double w = Foo[i + Foo_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * l;
          const double w = Foo[j + Foo_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc += 2.0 * gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * i, x2 + x2_s1 * l + x2_s2 * j, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * i, x2 + x2_s1 * j + x2_s2 * l, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, x2 + x2_s1 * l + x2_s2 * j, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, x2 + x2_s1 * i + x2_s2 * l, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * l;
            const double w = Roooo[l + Roooo_s1 * k + Roooo_s2 * j + Roooo_s3 * i];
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
