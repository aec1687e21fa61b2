// Written by generated/tools/gen_kernels.py from generated/tools/ci_r1_t1.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_s_ci_r1_t1(double* R1, const double* T1, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  if (Fvv != nullptr) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Fvv + Fvv_s1 * c;
          const double w = T1[c + T1_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (Foo != nullptr) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = T1 + T1_s1 * k;
          const double w = Foo[i + Foo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * i;
          const double w = T1[c + T1_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
}

void gk_u_ci_r1_t1(double* R1a, double* R1b, const double* T1a, const double* T1b, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvovoaa, const double* Rvovobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R1a_s1 = static_cast<int64_t>(Nva);
  const int64_t R1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  if (Fvva != nullptr) {
    {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          acc += gk_dot(Fvva + Fvva_s1 * a, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
          R1a[a + R1a_s1 * i] += acc;
        }
      }
    }
  }
  if (Fooa != nullptr) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = T1a + T1a_s1 * k;
          const double w = Fooa[k + Fooa_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * k, T1a + T1a_s1 * k, static_cast<int64_t>(Nva));
        }
        R1a[a + R1a_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t c = 0; c < Nvb; ++c) {
        {
          double* __restrict r = R1a + R1a_s1 * i;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k;
          const double w = T1b[c + T1b_s1 * k];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  if (Fvvb != nullptr) {
    {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t a = 0; a < Nvb; ++a) {
          double acc = 0.0;
          acc += gk_dot(Fvvb + Fvvb_s1 * a, T1b + T1b_s1 * i, static_cast<int64_t>(Nvb));
          R1b[a + R1b_s1 * i] += acc;
        }
      }
    }
  }
  if (Foob != nullptr) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t k = 0; k < Nob; ++k) {
        {
          double* __restrict r = R1b + R1b_s1 * i;
          const double* __restrict p0 = T1b + T1b_s1 * k;
          const double w = Foob[k + Foob_s1 * i];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Nob; ++k) {
          acc -= gk_dot(Rvovobb + Rvovobb_s1 * i + Rvovobb_s2 * a + Rvovobb_s3 * k, T1b + T1b_s1 * k, static_cast<int64_t>(Nvb));
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * k + Rvvooab_s3 * i, T1a + T1a_s1 * k, static_cast<int64_t>(Nva));
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
}

void gk_r_ci_r1_t1(double* R1, const double* T1, const double* Foo, const double* Fvv, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  if (Fvv != nullptr) {
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          acc += gk_dot(Fvv + Fvv_s1 * a, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
          R1[a + R1_s1 * i] += acc;
        }
      }
    }
  }
  if (Foo != nullptr) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = T1 + T1_s1 * k;
          const double w = Foo[k + Foo_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(T1 + T1_s1 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * k, static_cast<int64_t>(Nv));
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
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k;
          const double w = 2.0 * T1[c + T1_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_r_ci_r1_fock(double* R1, const double* X, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        acc += gk_dot(Fvv + Fvv_s1 * a, X + X_s1 * i, static_cast<int64_t>(Nv));
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = R1 + R1_s1 * i;
        const double* __restrict p0 = X + X_s1 * k;
        const double w = Foo[k + Foo_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
}

}  // namespace kelvane
