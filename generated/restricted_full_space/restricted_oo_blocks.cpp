// Written by generated/tools/gen_kernels.py from generated/tools/restricted_oo_blocks.terms; do not edit.
#include "generated/restricted_full_space/restricted_full_space.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"

#include <cstdint>

namespace kelvane {

void gk_r_oo_energy_gradient(double* E0, double* E2, double* Goc, double* Gvc, double* Gvo, double* R2, double* Fcc, double* Foo, double* Fvv, const double* T, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t Goc_s1 = static_cast<int64_t>(No);
  const int64_t Gvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvo_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t Fcc_s1 = static_cast<int64_t>(Nc);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t hcc_s1 = static_cast<int64_t>(Nc);
  const int64_t hoc_s1 = static_cast<int64_t>(No);
  const int64_t hvc_s1 = static_cast<int64_t>(Nv);
  const int64_t hoo_s1 = static_cast<int64_t>(No);
  const int64_t hvo_s1 = static_cast<int64_t>(Nv);
  const int64_t hvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Vcccc_s1 = static_cast<int64_t>(Nc);
  const int64_t Vcccc_s2 = Vcccc_s1 * Nc;
  const int64_t Vcccc_s3 = Vcccc_s2 * Nc;
  const int64_t Voccc_s1 = static_cast<int64_t>(No);
  const int64_t Voccc_s2 = Voccc_s1 * Nc;
  const int64_t Voccc_s3 = Voccc_s2 * Nc;
  const int64_t Vvccc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvccc_s2 = Vvccc_s1 * Nc;
  const int64_t Vvccc_s3 = Vvccc_s2 * Nc;
  const int64_t Vococ_s1 = static_cast<int64_t>(No);
  const int64_t Vococ_s2 = Vococ_s1 * Nc;
  const int64_t Vococ_s3 = Vococ_s2 * No;
  const int64_t Voocc_s1 = static_cast<int64_t>(No);
  const int64_t Voocc_s2 = Voocc_s1 * No;
  const int64_t Voocc_s3 = Voocc_s2 * Nc;
  const int64_t Vvcoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcoc_s2 = Vvcoc_s1 * Nc;
  const int64_t Vvcoc_s3 = Vvcoc_s2 * No;
  const int64_t Vvocc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvocc_s2 = Vvocc_s1 * No;
  const int64_t Vvocc_s3 = Vvocc_s2 * Nc;
  const int64_t Vvcvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcvc_s2 = Vvcvc_s1 * Nc;
  const int64_t Vvcvc_s3 = Vvcvc_s2 * Nv;
  const int64_t Vvvcc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvcc_s2 = Vvvcc_s1 * Nv;
  const int64_t Vvvcc_s3 = Vvvcc_s2 * Nc;
  const int64_t Voooc_s1 = static_cast<int64_t>(No);
  const int64_t Voooc_s2 = Voooc_s1 * No;
  const int64_t Voooc_s3 = Voooc_s2 * No;
  const int64_t Vvooc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooc_s2 = Vvooc_s1 * No;
  const int64_t Vvooc_s3 = Vvooc_s2 * No;
  const int64_t Vovoc_s1 = static_cast<int64_t>(No);
  const int64_t Vovoc_s2 = Vovoc_s1 * Nv;
  const int64_t Vovoc_s3 = Vovoc_s2 * No;
  const int64_t Voooo_s1 = static_cast<int64_t>(No);
  const int64_t Voooo_s2 = Voooo_s1 * No;
  const int64_t Voooo_s3 = Voooo_s2 * No;
  const int64_t Vvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooo_s2 = Vvooo_s1 * No;
  const int64_t Vvooo_s3 = Vvooo_s2 * No;
  const int64_t Vvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvovo_s2 = Vvovo_s1 * No;
  const int64_t Vvovo_s3 = Vvovo_s2 * Nv;
  const int64_t Vvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoo_s2 = Vvvoo_s1 * Nv;
  const int64_t Vvvoo_s3 = Vvvoo_s2 * No;
  const int64_t Vvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvo_s2 = Vvvvo_s1 * Nv;
  const int64_t Vvvvo_s3 = Vvvvo_s2 * Nv;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Fvo_n), 1));
  double* const __restrict Fvo = scratch + 0;
  {
    double acc = 0.0;
    for (int64_t m = 0; m < Nc; ++m) {
      acc += 2.0 * hcc[m + hcc_s1 * m];
    }
    for (int64_t i = 0; i < No; ++i) {
      acc += 2.0 * hoo[i + hoo_s1 * i];
    }
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        acc += 2.0 * Vcccc[m + Vcccc_s1 * n + Vcccc_s2 * m + Vcccc_s3 * n];
      }
    }
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        acc -= Vcccc[m + Vcccc_s1 * m + Vcccc_s2 * n + Vcccc_s3 * n];
      }
    }
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        acc += 4.0 * Vococ[i + Vococ_s1 * m + Vococ_s2 * i + Vococ_s3 * m];
      }
    }
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        acc -= 2.0 * Voocc[i + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * m];
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        acc += 2.0 * Voooo[i + Voooo_s1 * j + Voooo_s2 * i + Voooo_s3 * j];
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        acc -= Voooo[i + Voooo_s1 * i + Voooo_s2 * j + Voooo_s3 * j];
      }
    }
    *E0 = acc;
  }
  {
    double acc = 0.0;
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            acc += 2.0 * T[a + T_s1 * b + T_s2 * i + T_s3 * j] * Vvvoo[a + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * j];
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            acc -= T[a + T_s1 * b + T_s2 * i + T_s3 * j] * Vvvoo[b + Vvvoo_s1 * a + Vvvoo_s2 * i + Vvvoo_s3 * j];
          }
        }
      }
    }
    *E2 = acc;
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc); ++p) Fcc[p] = 0.0;
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        double acc = 0.0;
        for (int64_t p = 0; p < Nc; ++p) {
          acc -= Vcccc[p + Vcccc_s1 * m + Vcccc_s2 * n + Vcccc_s3 * p];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vococ[i + Vococ_s1 * m + Vococ_s2 * i + Vococ_s3 * n];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= Voocc[i + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * n];
        }
        Fcc[m + Fcc_s1 * n] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    {
      double* __restrict r = Fcc + Fcc_s1 * n;
      const double* __restrict p0 = hcc + hcc_s1 * n;
      for (int64_t m = 0; m < Nc; ++m) {
        r[m] += p0[m];
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    for (int64_t p = 0; p < Nc; ++p) {
      {
        double* __restrict r = Fcc + Fcc_s1 * n;
        const double* __restrict p0 = Vcccc + Vcccc_s1 * p + Vcccc_s2 * n + Vcccc_s3 * p;
        const double w = 2.0 * 1.0;
        for (int64_t m = 0; m < Nc; ++m) {
          r[m] += w * p0[m];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Foo[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= Voocc[j + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * m];
        }
        Foo[i + Foo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    {
      double* __restrict r = Foo + Foo_s1 * j;
      const double* __restrict p0 = hoo + hoo_s1 * j;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Vococ + Vococ_s1 * m + Vococ_s2 * j + Vococ_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Voooo + Voooo_s1 * k + Voooo_s2 * j + Voooo_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Voooo + Voooo_s1 * j + Voooo_s2 * k + Voooo_s3 * k;
        for (int64_t i = 0; i < No; ++i) {
          r[i] -= p0[i];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) Fvv[p] = 0.0;
  for (int64_t b = 0; b < Nv; ++b) {
    {
      double* __restrict r = Fvv + Fvv_s1 * b;
      const double* __restrict p0 = hvv + hvv_s1 * b;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvcvc + Vvcvc_s1 * m + Vvcvc_s2 * b + Vvcvc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvvcc + Vvvcc_s1 * b + Vvvcc_s2 * m + Vvvcc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvovo + Vvovo_s1 * i + Vvovo_s2 * b + Vvovo_s3 * i;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * i;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvo_n; ++n) {
    Fvo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Fvo + Fvo_s1 * i;
      const double* __restrict p0 = hvo + hvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvcoc + Vvcoc_s1 * m + Vvcoc_s2 * i + Vvcoc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * j;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * j;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(Nc); ++p) Goc[p] = 0.0;
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * Voooc[j + Voooc_s1 * i + Voooc_s2 * j + Voooc_s3 * m];
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= Voooc[j + Voooc_s1 * j + Voooc_s2 * i + Voooc_s3 * m];
        }
        Goc[i + Goc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Goc + Goc_s1 * m;
      const double* __restrict p0 = hoc + hoc_s1 * m;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Goc + Goc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * n + Voccc_s2 * m + Voccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Goc + Goc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * m + Voccc_s2 * n + Voccc_s3 * n;
        for (int64_t i = 0; i < No; ++i) {
          r[i] -= p0[i];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc); ++p) Gvc[p] = 0.0;
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vovoc[i + Vovoc_s1 * a + Vovoc_s2 * i + Vovoc_s3 * m];
        }
        Gvc[a + Gvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Gvc + Gvc_s1 * m;
      const double* __restrict p0 = hvc + hvc_s1 * m;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Gvc + Gvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * n + Vvccc_s2 * m + Vvccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Gvc + Gvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * m + Vvccc_s2 * n + Vvccc_s3 * n;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Gvc + Gvc_s1 * m;
        const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * i + Vvooc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Gvo[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(T + T_s1 * a + T_s2 * i + T_s3 * j, Fvo + Fvo_s1 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot(T + T_s1 * a + T_s2 * j + T_s3 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * gk_dot(T + T_s2 * i + T_s3 * j, Vvvvo + Vvvvo_s2 * a + Vvvvo_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= gk_dot_strided(T + T_s1 * c + T_s2 * i + T_s3 * j, 1, Vvvvo + c + Vvvvo_s2 * a + Vvvvo_s3 * j, Vvvvo_s1, Nv);
          }
        }
        Gvo[a + Gvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Gvo + Gvo_s1 * i;
      const double* __restrict p0 = Fvo + Fvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Gvo + Gvo_s1 * i;
          const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
          const double w = 2.0 * Fvo[b + Fvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Gvo + Gvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = Vvooo[b + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) R2[p] = 0.0;
  la_multiply_blocked(Fvv, T, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(T, Foo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * j;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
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
            const double* __restrict p0 = T + T_s1 * c + T_s2 * i + T_s3 * j;
            const double w = Fvv[b + Fvv_s1 * c];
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
            const double* __restrict p0 = T + T_s1 * b + T_s2 * k + T_s3 * j;
            const double w = Foo[i + Foo_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_oo_multiplier_rhs(double* Boc, double* Bvc, double* Bvo, double* B2, const double* T, const double* hvc, const double* hvo, const double* Vvccc, const double* Vvcoc, const double* Vvocc, const double* Vvooc, const double* Vovoc, const double* Vvvoc, const double* Vvooo, const double* Vvvoo, const double* Vvvvo, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t Boc_s1 = static_cast<int64_t>(No);
  const int64_t Bvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Bvo_s1 = static_cast<int64_t>(Nv);
  const int64_t B2_s1 = static_cast<int64_t>(Nv);
  const int64_t B2_s2 = B2_s1 * Nv;
  const int64_t B2_s3 = B2_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t hvc_s1 = static_cast<int64_t>(Nv);
  const int64_t hvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvccc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvccc_s2 = Vvccc_s1 * Nc;
  const int64_t Vvccc_s3 = Vvccc_s2 * Nc;
  const int64_t Vvcoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcoc_s2 = Vvcoc_s1 * Nc;
  const int64_t Vvcoc_s3 = Vvcoc_s2 * No;
  const int64_t Vvocc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvocc_s2 = Vvocc_s1 * No;
  const int64_t Vvocc_s3 = Vvocc_s2 * Nc;
  const int64_t Vvooc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooc_s2 = Vvooc_s1 * No;
  const int64_t Vvooc_s3 = Vvooc_s2 * No;
  const int64_t Vovoc_s1 = static_cast<int64_t>(No);
  const int64_t Vovoc_s2 = Vovoc_s1 * Nv;
  const int64_t Vovoc_s3 = Vovoc_s2 * No;
  const int64_t Vvvoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoc_s2 = Vvvoc_s1 * Nv;
  const int64_t Vvvoc_s3 = Vvvoc_s2 * No;
  const int64_t Vvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooo_s2 = Vvooo_s1 * No;
  const int64_t Vvooo_s3 = Vvooo_s2 * No;
  const int64_t Vvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoo_s2 = Vvvoo_s1 * Nv;
  const int64_t Vvvoo_s3 = Vvvoo_s2 * No;
  const int64_t Vvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvo_s2 = Vvvvo_s1 * Nv;
  const int64_t Vvvvo_s3 = Vvvvo_s2 * Nv;
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(Nc); ++p) Boc[p] = 0.0;
  la_multiply_blocked(T, Vvvoc, Boc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, -2.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc += gk_dot_strided(T + T_s1 * b + T_s2 * j + T_s3 * i, 1, Vvvoc + b + Vvvoc_s2 * j + Vvvoc_s3 * m, Vvvoc_s1, Nv);
          }
        }
        Boc[i + Boc_s1 * m] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc); ++p) Bvc[p] = 0.0;
  la_multiply_blocked(T, Vvooc, Bvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -2.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          acc += 4.0 * Vovoc[i + Vovoc_s1 * a + Vovoc_s2 * i + Vovoc_s3 * m];
        }
        Bvc[a + Bvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Bvc + Bvc_s1 * m;
      const double* __restrict p0 = hvc + hvc_s1 * m;
      const double w = 2.0 * 1.0;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += w * p0[a];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Bvc + Bvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * n + Vvccc_s2 * m + Vvccc_s3 * n;
        const double w = 4.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Bvc + Bvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * m + Vvccc_s2 * n + Vvccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Bvc + Bvc_s1 * m;
        const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * i + Vvooc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Bvc + Bvc_s1 * m;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
            const double w = Vvooc[b + Vvooc_s1 * j + Vvooc_s2 * i + Vvooc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Bvo[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot(T + T_s1 * a + T_s2 * j + T_s3 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * gk_dot(T + T_s2 * i + T_s3 * j, Vvvvo + Vvvvo_s2 * a + Vvvvo_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= gk_dot_strided(T + T_s1 * c + T_s2 * i + T_s3 * j, 1, Vvvvo + c + Vvvvo_s2 * a + Vvvvo_s3 * j, Vvvvo_s1, Nv);
          }
        }
        Bvo[a + Bvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Bvo + Bvo_s1 * i;
      const double* __restrict p0 = hvo + hvo_s1 * i;
      const double w = 2.0 * 1.0;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += w * p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Bvo + Bvo_s1 * i;
        const double* __restrict p0 = Vvcoc + Vvcoc_s1 * m + Vvcoc_s2 * i + Vvcoc_s3 * m;
        const double w = 4.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Bvo + Bvo_s1 * i;
        const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Bvo + Bvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * j;
        const double w = 4.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Bvo + Bvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * j;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Bvo + Bvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = Vvooo[b + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) B2[p] = 0.0;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = B2 + B2_s1 * b + B2_s2 * i + B2_s3 * j;
          const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * j;
          const double w = 0.25 * 1.0;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_r_oo_jacobian(double* Roc, double* Rvc, double* Rvo, double* R2, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Vvovc, const double* Vvvoc, const double* Vvvvc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, const double* Vvvvv, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t Roc_s1 = static_cast<int64_t>(No);
  const int64_t Rvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvo_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t Zoc_s1 = static_cast<int64_t>(No);
  const int64_t Zvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t hcc_s1 = static_cast<int64_t>(Nc);
  const int64_t hoc_s1 = static_cast<int64_t>(No);
  const int64_t hvc_s1 = static_cast<int64_t>(Nv);
  const int64_t hoo_s1 = static_cast<int64_t>(No);
  const int64_t hvo_s1 = static_cast<int64_t>(Nv);
  const int64_t hvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Vcccc_s1 = static_cast<int64_t>(Nc);
  const int64_t Vcccc_s2 = Vcccc_s1 * Nc;
  const int64_t Vcccc_s3 = Vcccc_s2 * Nc;
  const int64_t Voccc_s1 = static_cast<int64_t>(No);
  const int64_t Voccc_s2 = Voccc_s1 * Nc;
  const int64_t Voccc_s3 = Voccc_s2 * Nc;
  const int64_t Vvccc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvccc_s2 = Vvccc_s1 * Nc;
  const int64_t Vvccc_s3 = Vvccc_s2 * Nc;
  const int64_t Vococ_s1 = static_cast<int64_t>(No);
  const int64_t Vococ_s2 = Vococ_s1 * Nc;
  const int64_t Vococ_s3 = Vococ_s2 * No;
  const int64_t Voocc_s1 = static_cast<int64_t>(No);
  const int64_t Voocc_s2 = Voocc_s1 * No;
  const int64_t Voocc_s3 = Voocc_s2 * Nc;
  const int64_t Vvcoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcoc_s2 = Vvcoc_s1 * Nc;
  const int64_t Vvcoc_s3 = Vvcoc_s2 * No;
  const int64_t Vvocc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvocc_s2 = Vvocc_s1 * No;
  const int64_t Vvocc_s3 = Vvocc_s2 * Nc;
  const int64_t Vvcvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcvc_s2 = Vvcvc_s1 * Nc;
  const int64_t Vvcvc_s3 = Vvcvc_s2 * Nv;
  const int64_t Vvvcc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvcc_s2 = Vvvcc_s1 * Nv;
  const int64_t Vvvcc_s3 = Vvvcc_s2 * Nc;
  const int64_t Voooc_s1 = static_cast<int64_t>(No);
  const int64_t Voooc_s2 = Voooc_s1 * No;
  const int64_t Voooc_s3 = Voooc_s2 * No;
  const int64_t Vvooc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooc_s2 = Vvooc_s1 * No;
  const int64_t Vvooc_s3 = Vvooc_s2 * No;
  const int64_t Vovoc_s1 = static_cast<int64_t>(No);
  const int64_t Vovoc_s2 = Vovoc_s1 * Nv;
  const int64_t Vovoc_s3 = Vovoc_s2 * No;
  const int64_t Vvovc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvovc_s2 = Vvovc_s1 * No;
  const int64_t Vvovc_s3 = Vvovc_s2 * Nv;
  const int64_t Vvvoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoc_s2 = Vvvoc_s1 * Nv;
  const int64_t Vvvoc_s3 = Vvvoc_s2 * No;
  const int64_t Vvvvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvc_s2 = Vvvvc_s1 * Nv;
  const int64_t Vvvvc_s3 = Vvvvc_s2 * Nv;
  const int64_t Voooo_s1 = static_cast<int64_t>(No);
  const int64_t Voooo_s2 = Voooo_s1 * No;
  const int64_t Voooo_s3 = Voooo_s2 * No;
  const int64_t Vvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooo_s2 = Vvooo_s1 * No;
  const int64_t Vvooo_s3 = Vvooo_s2 * No;
  const int64_t Vvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvovo_s2 = Vvovo_s1 * No;
  const int64_t Vvovo_s3 = Vvovo_s2 * Nv;
  const int64_t Vvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoo_s2 = Vvvoo_s1 * Nv;
  const int64_t Vvvoo_s3 = Vvvoo_s2 * No;
  const int64_t Vvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvo_s2 = Vvvvo_s1 * Nv;
  const int64_t Vvvvo_s3 = Vvvvo_s2 * Nv;
  const int64_t Fcc_s1 = static_cast<int64_t>(Nc);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Foc_s1 = static_cast<int64_t>(No);
  const int64_t Fvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xoo_s1 = static_cast<int64_t>(No);
  const int64_t Xvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s2 = Xvooo_s1 * No;
  const int64_t Xvooo_s3 = Xvooo_s2 * No;
  const int64_t Xvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvvvo_s2 = Xvvvo_s1 * Nv;
  const int64_t Xvvvo_s3 = Xvvvo_s2 * Nv;
  const int64_t Fcc_n = static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc);
  const int64_t Foo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Fvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Foc_n = static_cast<int64_t>(No) * static_cast<int64_t>(Nc);
  const int64_t Fvc_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc);
  const int64_t Fvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Xoo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Xvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Xvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Xvooo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Xvvvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Xoo_n + Xvv_n + Xvo_n + Xvooo_n + Xvvvo_n), 1));
  double* const __restrict Fcc = scratch + 0;
  double* const __restrict Foo = scratch + Fcc_n;
  double* const __restrict Fvv = scratch + Fcc_n + Foo_n;
  double* const __restrict Foc = scratch + Fcc_n + Foo_n + Fvv_n;
  double* const __restrict Fvc = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n;
  double* const __restrict Fvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n;
  double* const __restrict Xoo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n;
  double* const __restrict Xvv = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Xoo_n;
  double* const __restrict Xvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Xoo_n + Xvv_n;
  double* const __restrict Xvooo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Xoo_n + Xvv_n + Xvo_n;
  double* const __restrict Xvvvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Xoo_n + Xvv_n + Xvo_n + Xvooo_n;
  for (int64_t n = 0; n < Fcc_n; ++n) {
    Fcc[n] = 0.0;
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        double acc = 0.0;
        for (int64_t p = 0; p < Nc; ++p) {
          acc -= Vcccc[p + Vcccc_s1 * m + Vcccc_s2 * n + Vcccc_s3 * p];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vococ[i + Vococ_s1 * m + Vococ_s2 * i + Vococ_s3 * n];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= Voocc[i + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * n];
        }
        Fcc[m + Fcc_s1 * n] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    {
      double* __restrict r = Fcc + Fcc_s1 * n;
      const double* __restrict p0 = hcc + hcc_s1 * n;
      for (int64_t m = 0; m < Nc; ++m) {
        r[m] += p0[m];
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    for (int64_t p = 0; p < Nc; ++p) {
      {
        double* __restrict r = Fcc + Fcc_s1 * n;
        const double* __restrict p0 = Vcccc + Vcccc_s1 * p + Vcccc_s2 * n + Vcccc_s3 * p;
        const double w = 2.0 * 1.0;
        for (int64_t m = 0; m < Nc; ++m) {
          r[m] += w * p0[m];
        }
      }
    }
  }
  for (int64_t n = 0; n < Foo_n; ++n) {
    Foo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= Voocc[j + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * m];
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= Voooo[k + Voooo_s1 * i + Voooo_s2 * j + Voooo_s3 * k];
        }
        Foo[i + Foo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    {
      double* __restrict r = Foo + Foo_s1 * j;
      const double* __restrict p0 = hoo + hoo_s1 * j;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Vococ + Vococ_s1 * m + Vococ_s2 * j + Vococ_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Voooo + Voooo_s1 * k + Voooo_s2 * j + Voooo_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvv_n; ++n) {
    Fvv[n] = 0.0;
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= Vvvcc[b + Vvvcc_s1 * a + Vvvcc_s2 * m + Vvvcc_s3 * m];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= Vvvoo[b + Vvvoo_s1 * a + Vvvoo_s2 * i + Vvvoo_s3 * i];
        }
        Fvv[a + Fvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    {
      double* __restrict r = Fvv + Fvv_s1 * b;
      const double* __restrict p0 = hvv + hvv_s1 * b;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvcvc + Vvcvc_s1 * m + Vvcvc_s2 * b + Vvcvc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvovo + Vvovo_s1 * i + Vvovo_s2 * b + Vvovo_s3 * i;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Foc_n; ++n) {
    Foc[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * Voooc[j + Voooc_s1 * i + Voooc_s2 * j + Voooc_s3 * m];
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= Voooc[j + Voooc_s1 * j + Voooc_s2 * i + Voooc_s3 * m];
        }
        Foc[i + Foc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Foc + Foc_s1 * m;
      const double* __restrict p0 = hoc + hoc_s1 * m;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Foc + Foc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * n + Voccc_s2 * m + Voccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Foc + Foc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * m + Voccc_s2 * n + Voccc_s3 * n;
        for (int64_t i = 0; i < No; ++i) {
          r[i] -= p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvc_n; ++n) {
    Fvc[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vovoc[i + Vovoc_s1 * a + Vovoc_s2 * i + Vovoc_s3 * m];
        }
        Fvc[a + Fvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Fvc + Fvc_s1 * m;
      const double* __restrict p0 = hvc + hvc_s1 * m;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * n + Vvccc_s2 * m + Vvccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * m + Vvccc_s2 * n + Vvccc_s3 * n;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * i + Vvooc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvo_n; ++n) {
    Fvo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Fvo + Fvo_s1 * i;
      const double* __restrict p0 = hvo + hvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvcoc + Vvcoc_s1 * m + Vvcoc_s2 * i + Vvcoc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * j;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * j;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Xoo_n; ++n) {
    Xoo[n] = 0.0;
  }
  la_multiply_blocked(Fvo, Zvo, Xoo, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvo, Fvo, Xoo, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zoc, Foc, Xoo, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Foc, Zoc, Xoo, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc += 2.0 * gk_dot_strided(Zvc + Zvc_s1 * m, 1, Vovoc + j + Vovoc_s2 * i + Vovoc_s3 * m, Vovoc_s1, Nv);
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvooc + Vvooc_s1 * i + Vvooc_s2 * j + Vvooc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvooc + Vvooc_s1 * j + Vvooc_s2 * i + Vvooc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(Zvo + Zvo_s1 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * k + Vvooo_s3 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(Zvo + Zvo_s1 * k, Vvooo + Vvooo_s1 * j + Vvooo_s2 * k + Vvooo_s3 * i, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Zvo + Zvo_s1 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Zvo + Zvo_s1 * k, Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * k, static_cast<int64_t>(Nv));
        }
        Xoo[i + Xoo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        {
          double* __restrict r = Xoo + Xoo_s1 * j;
          const double* __restrict p0 = Vovoc + Vovoc_s1 * a + Vovoc_s2 * j + Vovoc_s3 * m;
          const double w = 2.0 * Zvc[a + Zvc_s1 * m];
          for (int64_t i = 0; i < No; ++i) {
            r[i] += w * p0[i];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xvv_n; ++n) {
    Xvv[n] = 0.0;
  }
  la_multiply_blocked(Fvo, Zvo, Xvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Zvo, Fvo, Xvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Zvc, Fvc, Xvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvc, Zvc, Xvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -1.0, 1.0);
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc += 2.0 * gk_dot_strided(Zvc + Zvc_s1 * m, 1, Vvvvc + b + Vvvvc_s2 * a + Vvvvc_s3 * m, Vvvvc_s1, Nv);
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvvvc + Vvvvc_s1 * a + Vvvvc_s2 * b + Vvvvc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvvvc + Vvvvc_s1 * b + Vvvvc_s2 * a + Vvvvc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * gk_dot_strided(Zvo + Zvo_s1 * i, 1, Vvvvo + b + Vvvvo_s2 * a + Vvvvo_s3 * i, Vvvvo_s1, Nv);
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= gk_dot(Zvo + Zvo_s1 * i, Vvvvo + Vvvvo_s1 * a + Vvvvo_s2 * b + Vvvvo_s3 * i, static_cast<int64_t>(Nv));
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= gk_dot(Zvo + Zvo_s1 * i, Vvvvo + Vvvvo_s1 * b + Vvvvo_s2 * a + Vvvvo_s3 * i, static_cast<int64_t>(Nv));
        }
        Xvv[a + Xvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Xvv + Xvv_s1 * b;
          const double* __restrict p0 = Vvvvc + Vvvvc_s1 * c + Vvvvc_s2 * b + Vvvvc_s3 * m;
          const double w = 2.0 * Zvc[c + Zvc_s1 * m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = Xvv + Xvv_s1 * b;
          const double* __restrict p0 = Vvvvo + Vvvvo_s1 * c + Vvvvo_s2 * b + Vvvvo_s3 * i;
          const double w = 2.0 * Zvo[c + Zvo_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xvo_n; ++n) {
    Xvo[n] = 0.0;
  }
  la_multiply_blocked(Fvv, Zvo, Xvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvo, Foo, Xvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvc, Zoc, Xvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Zvc, Foc, Xvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvvoc + Vvvoc_s1 * a + Vvvoc_s2 * i + Vvvoc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvovc + Vvovc_s1 * i + Vvovc_s2 * a + Vvovc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(Zvo + Zvo_s1 * j, Vvvoo + Vvvoo_s1 * a + Vvvoo_s2 * i + Vvvoo_s3 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += gk_dot(Zvo + Zvo_s1 * j, Vvvoo + Vvvoo_s1 * a + Vvvoo_s2 * j + Vvvoo_s3 * i, static_cast<int64_t>(Nv));
        }
        Xvo[a + Xvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Xvo + Xvo_s1 * i;
          const double* __restrict p0 = Vvvoc + Vvvoc_s1 * b + Vvvoc_s2 * i + Vvvoc_s3 * m;
          const double w = 4.0 * Zvc[b + Zvc_s1 * m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Xvo + Xvo_s1 * i;
          const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * j;
          const double w = 3.0 * Zvo[b + Zvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Xvo + Xvo_s1 * i;
          const double* __restrict p0 = Vvovo + Vvovo_s1 * j + Vvovo_s2 * b + Vvovo_s3 * i;
          const double w = Zvo[b + Zvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xvooo_n; ++n) {
    Xvooo[n] = 0.0;
  }
  la_multiply_blocked(Zvo, Voooo, Xvooo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Vvooc, Zoc, Xvooo, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, 1.0, 1.0);
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += gk_dot_strided(Zoc + j, Zoc_s1, Vovoc + i + Vovoc_s1 * a + Vovoc_s2 * k, Vovoc_s3, Nc);
            Xvooo[a + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * k;
            const double w = Zvo[b + Zvo_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * i;
            const double w = Zvo[b + Zvo_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k;
            const double* __restrict p0 = Vvovo + Vvovo_s1 * i + Vvovo_s2 * b + Vvovo_s3 * k;
            const double w = Zvo[b + Zvo_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < Nc; ++m) {
          {
            double* __restrict r = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k;
            const double* __restrict p0 = Vvooc + Vvooc_s1 * k + Vvooc_s2 * j + Vvooc_s3 * m;
            const double w = Zoc[i + Zoc_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < Nc; ++m) {
          {
            double* __restrict r = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k;
            const double* __restrict p0 = Zvc + Zvc_s1 * m;
            const double w = Voooc[k + Voooc_s1 * j + Voooc_s2 * i + Voooc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xvvvo_n; ++n) {
    Xvvvo[n] = 0.0;
  }
  la_multiply_blocked(Vvvvv, Zvo, Xvvvo, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Vvvvc, Zoc, Xvvvo, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Zvc, Vvvoc, Xvvvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= gk_dot_strided(Zvc + c, Zvc_s1, Vvvoc + b + Vvvoc_s1 * a + Vvvoc_s2 * i, Vvvoc_s3, Nc);
            acc -= gk_dot_strided(Zvc + b, Zvc_s1, Vvovc + c + Vvovc_s1 * i + Vvovc_s2 * a, Vvovc_s3, Nc);
            Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * i;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * i;
            const double w = Zvo[c + Zvo_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * i;
            const double* __restrict p0 = Zvo + Zvo_s1 * j;
            const double w = Vvvoo[c + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * i;
            const double* __restrict p0 = Vvovo + Vvovo_s1 * j + Vvovo_s2 * c + Vvovo_s3 * i;
            const double w = Zvo[b + Zvo_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Foo, Zoc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zoc, Fcc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvo, Zvc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvo, Fvc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t n = 0; n < Nc; ++n) {
          acc += 4.0 * gk_dot(Zvc + Zvc_s1 * n, Vvocc + Vvocc_s1 * i + Vvocc_s2 * n + Vvocc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t n = 0; n < Nc; ++n) {
          acc -= gk_dot(Zvc + Zvc_s1 * n, Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * n, static_cast<int64_t>(Nv));
        }
        for (int64_t n = 0; n < Nc; ++n) {
          acc -= gk_dot(Zvc + Zvc_s1 * n, Vvcoc + Vvcoc_s1 * m + Vvcoc_s2 * i + Vvcoc_s3 * n, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 4.0 * gk_dot(Zvo + Zvo_s1 * j, Vvooc + Vvooc_s1 * i + Vvooc_s2 * j + Vvooc_s3 * m, static_cast<int64_t>(Nv));
        }
        acc -= gk_dot(Zvo + 0, Vvooc + Vvooc_s2 * i + Vvooc_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        Roc[i + Roc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t a = 0; a < Nv; ++a) {
        {
          double* __restrict r = Roc + Roc_s1 * m;
          const double* __restrict p0 = Vovoc + Vovoc_s1 * a + Vovoc_s2 * j + Vovoc_s3 * m;
          const double w = Zvo[a + Zvo_s1 * j];
          for (int64_t i = 0; i < No; ++i) {
            r[i] -= w * p0[i];
          }
        }
      }
    }
  }
  la_multiply_blocked(Fvv, Zvc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvc, Fcc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvo, Zoc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvo, Foc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t n = 0; n < Nc; ++n) {
          acc -= gk_dot(Zvc + Zvc_s1 * n, Vvvcc + Vvvcc_s1 * a + Vvvcc_s2 * m + Vvvcc_s3 * n, static_cast<int64_t>(Nv));
        }
        for (int64_t n = 0; n < Nc; ++n) {
          acc += gk_dot(Zvc + Zvc_s1 * n, Vvvcc + Vvvcc_s1 * a + Vvvcc_s2 * n + Vvvcc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 4.0 * gk_dot(Zvo + Zvo_s1 * i, Vvvoc + Vvvoc_s1 * a + Vvvoc_s2 * i + Vvvoc_s3 * m, static_cast<int64_t>(Nv));
        }
        Rvc[a + Rvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvcc + Vvvcc_s1 * b + Vvvcc_s2 * m + Vvvcc_s3 * n;
          const double w = 3.0 * Zvc[b + Zvc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t n = 0; n < Nc; ++n) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvcvc + Vvcvc_s1 * n + Vvcvc_s2 * b + Vvcvc_s3 * m;
          const double w = Zvc[b + Zvc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvoc + Vvvoc_s1 * b + Vvvoc_s2 * i + Vvvoc_s3 * m;
          const double w = Zvo[b + Zvo_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvovc + Vvovc_s1 * i + Vvovc_s2 * b + Vvovc_s3 * m;
          const double w = Zvo[b + Zvo_s1 * i];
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
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(T + T_s1 * a + T_s2 * i + T_s3 * j, Xvo + Xvo_s1 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 0.5 * gk_dot(T + T_s1 * a + T_s2 * j + T_s3 * k, Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 0.5 * gk_dot(T + T_s1 * a + T_s2 * j + T_s3 * k, Xvooo + Xvooo_s1 * i + Xvooo_s2 * k + Xvooo_s3 * j, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * gk_dot(T + T_s2 * i + T_s3 * j, Xvvvo + Xvvvo_s2 * a + Xvvvo_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= gk_dot_strided(T + T_s1 * c + T_s2 * i + T_s3 * j, 1, Xvvvo + c + Xvvvo_s2 * a + Xvvvo_s3 * j, Xvvvo_s1, Nv);
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(Fvo + Fvo_s1 * j, Z2 + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 0.5 * gk_dot(Z2 + Z2_s1 * a + Z2_s2 * j + Z2_s3 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            acc += 0.5 * gk_dot(Z2 + Z2_s1 * a + Z2_s2 * k + Z2_s3 * j, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * gk_dot(Z2 + Z2_s2 * i + Z2_s3 * j, Vvvvo + Vvvvo_s2 * a + Vvvvo_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= gk_dot_strided(Z2 + Z2_s1 * b + Z2_s2 * i + Z2_s3 * j, 1, Vvvvo + b + Vvvvo_s2 * a + Vvvvo_s3 * j, Vvvvo_s1, Nv);
          }
        }
        Rvo[a + Rvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Rvo + Rvo_s1 * i;
      const double* __restrict p0 = Xvo + Xvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
          const double w = 2.0 * Xvo[b + Xvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = 0.5 * Xvooo[b + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = 1.5 * Xvooo[b + Xvooo_s1 * i + Xvooo_s2 * k + Xvooo_s3 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * i + Z2_s3 * j;
          const double w = 2.0 * Fvo[b + Fvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * j + Z2_s3 * k;
            const double w = 0.5 * Vvooo[b + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * k + Z2_s3 * j;
            const double w = 1.5 * Vvooo[b + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Xvv, T, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(T, Xoo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvv, Z2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Z2, Foo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Vvvoc, Zoc, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Zvc, Vvooc, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += gk_dot_strided(Zvo + Zvo_s1 * j, 1, Vvvvo + b + Vvvvo_s1 * a + Vvvvo_s3 * i, Vvvvo_s2, Nv);
            acc -= gk_dot_strided(Zoc + i, Zoc_s1, Vvvoc + b + Vvvoc_s1 * a + Vvvoc_s2 * j, Vvvoc_s3, Nc);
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
            const double* __restrict p0 = T + T_s1 * c + T_s2 * i + T_s3 * j;
            const double w = Xvv[b + Xvv_s1 * c];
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
            const double* __restrict p0 = T + T_s1 * b + T_s2 * k + T_s3 * j;
            const double w = Xoo[i + Xoo_s1 * k];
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Z2 + Z2_s1 * c + Z2_s2 * i + Z2_s3 * j;
            const double w = Fvv[b + Fvv_s1 * c];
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
            const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * k + Z2_s3 * j;
            const double w = Foo[i + Foo_s1 * k];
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
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Vvvvo + Vvvvo_s1 * b + Vvvvo_s2 * c + Vvvvo_s3 * j;
            const double w = Zvo[c + Zvo_s1 * i];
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
            const double* __restrict p0 = Vvooo + Vvooo_s1 * k + Vvooo_s2 * i + Vvooo_s3 * j;
            const double w = Zvo[b + Zvo_s1 * k];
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
            const double* __restrict p0 = Zvo + Zvo_s1 * k;
            const double w = Vvooo[b + Vvooo_s1 * k + Vvooo_s2 * j + Vvooo_s3 * i];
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
        for (int64_t m = 0; m < Nc; ++m) {
          {
            double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
            const double* __restrict p0 = Vvooc + Vvooc_s1 * j + Vvooc_s2 * i + Vvooc_s3 * m;
            const double w = Zvc[b + Zvc_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_oo_jacobian_adjoint(double* Roc, double* Rvc, double* Rvo, double* R2, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, const double* hcc, const double* hoc, const double* hvc, const double* hoo, const double* hvo, const double* hvv, const double* Vcccc, const double* Voccc, const double* Vvccc, const double* Vococ, const double* Voocc, const double* Vvcoc, const double* Vvocc, const double* Vvcvc, const double* Vvvcc, const double* Voooc, const double* Vvooc, const double* Vovoc, const double* Vvovc, const double* Vvvoc, const double* Vvvvc, const double* Voooo, const double* Vvooo, const double* Vvovo, const double* Vvvoo, const double* Vvvvo, const double* Vvvvv, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t Roc_s1 = static_cast<int64_t>(No);
  const int64_t Rvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvo_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t Zoc_s1 = static_cast<int64_t>(No);
  const int64_t Zvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t hcc_s1 = static_cast<int64_t>(Nc);
  const int64_t hoc_s1 = static_cast<int64_t>(No);
  const int64_t hvc_s1 = static_cast<int64_t>(Nv);
  const int64_t hoo_s1 = static_cast<int64_t>(No);
  const int64_t hvo_s1 = static_cast<int64_t>(Nv);
  const int64_t hvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Vcccc_s1 = static_cast<int64_t>(Nc);
  const int64_t Vcccc_s2 = Vcccc_s1 * Nc;
  const int64_t Vcccc_s3 = Vcccc_s2 * Nc;
  const int64_t Voccc_s1 = static_cast<int64_t>(No);
  const int64_t Voccc_s2 = Voccc_s1 * Nc;
  const int64_t Voccc_s3 = Voccc_s2 * Nc;
  const int64_t Vvccc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvccc_s2 = Vvccc_s1 * Nc;
  const int64_t Vvccc_s3 = Vvccc_s2 * Nc;
  const int64_t Vococ_s1 = static_cast<int64_t>(No);
  const int64_t Vococ_s2 = Vococ_s1 * Nc;
  const int64_t Vococ_s3 = Vococ_s2 * No;
  const int64_t Voocc_s1 = static_cast<int64_t>(No);
  const int64_t Voocc_s2 = Voocc_s1 * No;
  const int64_t Voocc_s3 = Voocc_s2 * Nc;
  const int64_t Vvcoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcoc_s2 = Vvcoc_s1 * Nc;
  const int64_t Vvcoc_s3 = Vvcoc_s2 * No;
  const int64_t Vvocc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvocc_s2 = Vvocc_s1 * No;
  const int64_t Vvocc_s3 = Vvocc_s2 * Nc;
  const int64_t Vvcvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvcvc_s2 = Vvcvc_s1 * Nc;
  const int64_t Vvcvc_s3 = Vvcvc_s2 * Nv;
  const int64_t Vvvcc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvcc_s2 = Vvvcc_s1 * Nv;
  const int64_t Vvvcc_s3 = Vvvcc_s2 * Nc;
  const int64_t Voooc_s1 = static_cast<int64_t>(No);
  const int64_t Voooc_s2 = Voooc_s1 * No;
  const int64_t Voooc_s3 = Voooc_s2 * No;
  const int64_t Vvooc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooc_s2 = Vvooc_s1 * No;
  const int64_t Vvooc_s3 = Vvooc_s2 * No;
  const int64_t Vovoc_s1 = static_cast<int64_t>(No);
  const int64_t Vovoc_s2 = Vovoc_s1 * Nv;
  const int64_t Vovoc_s3 = Vovoc_s2 * No;
  const int64_t Vvovc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvovc_s2 = Vvovc_s1 * No;
  const int64_t Vvovc_s3 = Vvovc_s2 * Nv;
  const int64_t Vvvoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoc_s2 = Vvvoc_s1 * Nv;
  const int64_t Vvvoc_s3 = Vvvoc_s2 * No;
  const int64_t Vvvvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvc_s2 = Vvvvc_s1 * Nv;
  const int64_t Vvvvc_s3 = Vvvvc_s2 * Nv;
  const int64_t Voooo_s1 = static_cast<int64_t>(No);
  const int64_t Voooo_s2 = Voooo_s1 * No;
  const int64_t Voooo_s3 = Voooo_s2 * No;
  const int64_t Vvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvooo_s2 = Vvooo_s1 * No;
  const int64_t Vvooo_s3 = Vvooo_s2 * No;
  const int64_t Vvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvovo_s2 = Vvovo_s1 * No;
  const int64_t Vvovo_s3 = Vvovo_s2 * Nv;
  const int64_t Vvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvoo_s2 = Vvvoo_s1 * Nv;
  const int64_t Vvvoo_s3 = Vvvoo_s2 * No;
  const int64_t Vvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Vvvvo_s2 = Vvvvo_s1 * Nv;
  const int64_t Vvvvo_s3 = Vvvvo_s2 * Nv;
  const int64_t Fcc_s1 = static_cast<int64_t>(Nc);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Foc_s1 = static_cast<int64_t>(No);
  const int64_t Fvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Yoo_s1 = static_cast<int64_t>(No);
  const int64_t Yvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Yvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Uoc_s1 = static_cast<int64_t>(No);
  const int64_t Uoo_s1 = static_cast<int64_t>(No);
  const int64_t Avooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Avooo_s2 = Avooo_s1 * No;
  const int64_t Avooo_s3 = Avooo_s2 * No;
  const int64_t Bvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Bvooo_s2 = Bvooo_s1 * No;
  const int64_t Bvooo_s3 = Bvooo_s2 * No;
  const int64_t Bvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Bvvvo_s2 = Bvvvo_s1 * Nv;
  const int64_t Bvvvo_s3 = Bvvvo_s2 * Nv;
  const int64_t Boovc_s1 = static_cast<int64_t>(No);
  const int64_t Boovc_s2 = Boovc_s1 * No;
  const int64_t Boovc_s3 = Boovc_s2 * Nv;
  const int64_t Bvvoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Bvvoc_s2 = Bvvoc_s1 * Nv;
  const int64_t Bvvoc_s3 = Bvvoc_s2 * No;
  const int64_t Fcc_n = static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc);
  const int64_t Foo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Fvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Foc_n = static_cast<int64_t>(No) * static_cast<int64_t>(Nc);
  const int64_t Fvc_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc);
  const int64_t Fvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Yoo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Yvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Yvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Uoc_n = static_cast<int64_t>(No) * static_cast<int64_t>(Nc);
  const int64_t Uoo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Avooo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Bvooo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Bvvvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Boovc_n = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc);
  const int64_t Bvvoc_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nc);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n + Avooo_n + Bvooo_n + Bvvvo_n + Boovc_n + Bvvoc_n), 1));
  double* const __restrict Fcc = scratch + 0;
  double* const __restrict Foo = scratch + Fcc_n;
  double* const __restrict Fvv = scratch + Fcc_n + Foo_n;
  double* const __restrict Foc = scratch + Fcc_n + Foo_n + Fvv_n;
  double* const __restrict Fvc = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n;
  double* const __restrict Fvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n;
  double* const __restrict Yoo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n;
  double* const __restrict Yvv = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n;
  double* const __restrict Yvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n;
  double* const __restrict Uoc = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n;
  double* const __restrict Uoo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n;
  double* const __restrict Avooo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n;
  double* const __restrict Bvooo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n + Avooo_n;
  double* const __restrict Bvvvo = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n + Avooo_n + Bvooo_n;
  double* const __restrict Boovc = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n + Avooo_n + Bvooo_n + Bvvvo_n;
  double* const __restrict Bvvoc = scratch + Fcc_n + Foo_n + Fvv_n + Foc_n + Fvc_n + Fvo_n + Yoo_n + Yvv_n + Yvo_n + Uoc_n + Uoo_n + Avooo_n + Bvooo_n + Bvvvo_n + Boovc_n;
  for (int64_t n = 0; n < Fcc_n; ++n) {
    Fcc[n] = 0.0;
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        double acc = 0.0;
        for (int64_t p = 0; p < Nc; ++p) {
          acc -= Vcccc[p + Vcccc_s1 * m + Vcccc_s2 * n + Vcccc_s3 * p];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vococ[i + Vococ_s1 * m + Vococ_s2 * i + Vococ_s3 * n];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= Voocc[i + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * n];
        }
        Fcc[m + Fcc_s1 * n] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    {
      double* __restrict r = Fcc + Fcc_s1 * n;
      const double* __restrict p0 = hcc + hcc_s1 * n;
      for (int64_t m = 0; m < Nc; ++m) {
        r[m] += p0[m];
      }
    }
  }
  for (int64_t n = 0; n < Nc; ++n) {
    for (int64_t p = 0; p < Nc; ++p) {
      {
        double* __restrict r = Fcc + Fcc_s1 * n;
        const double* __restrict p0 = Vcccc + Vcccc_s1 * p + Vcccc_s2 * n + Vcccc_s3 * p;
        const double w = 2.0 * 1.0;
        for (int64_t m = 0; m < Nc; ++m) {
          r[m] += w * p0[m];
        }
      }
    }
  }
  for (int64_t n = 0; n < Foo_n; ++n) {
    Foo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= Voocc[j + Voocc_s1 * i + Voocc_s2 * m + Voocc_s3 * m];
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= Voooo[k + Voooo_s1 * i + Voooo_s2 * j + Voooo_s3 * k];
        }
        Foo[i + Foo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    {
      double* __restrict r = Foo + Foo_s1 * j;
      const double* __restrict p0 = hoo + hoo_s1 * j;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Vococ + Vococ_s1 * m + Vococ_s2 * j + Vococ_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Foo + Foo_s1 * j;
        const double* __restrict p0 = Voooo + Voooo_s1 * k + Voooo_s2 * j + Voooo_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvv_n; ++n) {
    Fvv[n] = 0.0;
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= Vvvcc[b + Vvvcc_s1 * a + Vvvcc_s2 * m + Vvvcc_s3 * m];
        }
        for (int64_t i = 0; i < No; ++i) {
          acc -= Vvvoo[b + Vvvoo_s1 * a + Vvvoo_s2 * i + Vvvoo_s3 * i];
        }
        Fvv[a + Fvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    {
      double* __restrict r = Fvv + Fvv_s1 * b;
      const double* __restrict p0 = hvv + hvv_s1 * b;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvcvc + Vvcvc_s1 * m + Vvcvc_s2 * b + Vvcvc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvv + Fvv_s1 * b;
        const double* __restrict p0 = Vvovo + Vvovo_s1 * i + Vvovo_s2 * b + Vvovo_s3 * i;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Foc_n; ++n) {
    Foc[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc += 2.0 * Voooc[j + Voooc_s1 * i + Voooc_s2 * j + Voooc_s3 * m];
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= Voooc[j + Voooc_s1 * j + Voooc_s2 * i + Voooc_s3 * m];
        }
        Foc[i + Foc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Foc + Foc_s1 * m;
      const double* __restrict p0 = hoc + hoc_s1 * m;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Foc + Foc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * n + Voccc_s2 * m + Voccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t i = 0; i < No; ++i) {
          r[i] += w * p0[i];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Foc + Foc_s1 * m;
        const double* __restrict p0 = Voccc + Voccc_s1 * m + Voccc_s2 * n + Voccc_s3 * n;
        for (int64_t i = 0; i < No; ++i) {
          r[i] -= p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvc_n; ++n) {
    Fvc[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          acc += 2.0 * Vovoc[i + Vovoc_s1 * a + Vovoc_s2 * i + Vovoc_s3 * m];
        }
        Fvc[a + Fvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Fvc + Fvc_s1 * m;
      const double* __restrict p0 = hvc + hvc_s1 * m;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * n + Vvccc_s2 * m + Vvccc_s3 * n;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvccc + Vvccc_s1 * m + Vvccc_s2 * n + Vvccc_s3 * n;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = Fvc + Fvc_s1 * m;
        const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * i + Vvooc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Fvo_n; ++n) {
    Fvo[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Fvo + Fvo_s1 * i;
      const double* __restrict p0 = hvo + hvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvcoc + Vvcoc_s1 * m + Vvcoc_s2 * i + Vvcoc_s3 * m;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * m;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * j;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      {
        double* __restrict r = Fvo + Fvo_s1 * i;
        const double* __restrict p0 = Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * j;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Yoo_n; ++n) {
    Yoo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 4.0 * gk_dot(T + T_s2 * i + T_s3 * k, Z2 + Z2_s2 * j + Z2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(T + T_s1 * b + T_s2 * i + T_s3 * k, 1, Z2 + b + Z2_s2 * j + Z2_s3 * k, Z2_s1, Nv);
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 4.0 * gk_dot(T + T_s2 * j + T_s3 * k, Z2 + Z2_s2 * i + Z2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(T + T_s1 * b + T_s2 * j + T_s3 * k, 1, Z2 + b + Z2_s2 * i + Z2_s3 * k, Z2_s1, Nv);
          }
        }
        Yoo[i + Yoo_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Yvv_n; ++n) {
    Yvv[n] = 0.0;
  }
  la_multiply_blocked(T, Z2, Yvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 4.0, 1.0);
  la_multiply_blocked(Z2, T, Yvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 4.0, 1.0);
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 2.0 * gk_dot_strided(T + b + T_s2 * i + T_s3 * j, T_s1, Z2 + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j, 1, Nv);
          }
        }
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 2.0 * gk_dot_strided(T + T_s1 * a + T_s2 * i + T_s3 * j, 1, Z2 + b + Z2_s2 * i + Z2_s3 * j, Z2_s1, Nv);
          }
        }
        Yvv[a + Yvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Yvo_n; ++n) {
    Yvo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(T + T_s1 * a + T_s2 * i + T_s3 * j, Zvo + Zvo_s1 * j, static_cast<int64_t>(Nv));
        }
        Yvo[a + Yvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Yvo + Yvo_s1 * i;
      const double* __restrict p0 = Zvo + Zvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Yvo + Yvo_s1 * i;
          const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
          const double w = 2.0 * Zvo[b + Zvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Uoc_n; ++n) {
    Uoc[n] = 0.0;
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc += 4.0 * gk_dot_strided(T + T_s1 * b + T_s2 * i + T_s3 * j, 1, Vvvoc + b + Vvvoc_s2 * j + Vvvoc_s3 * m, Vvvoc_s1, Nv);
          }
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 2.0 * gk_dot_strided(T + T_s1 * b + T_s2 * j + T_s3 * i, 1, Vvvoc + b + Vvvoc_s2 * j + Vvvoc_s3 * m, Vvvoc_s1, Nv);
          }
        }
        Uoc[i + Uoc_s1 * m] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Uoo_n; ++n) {
    Uoo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 4.0 * gk_dot(T + T_s2 * j + T_s3 * k, Vvvoo + Vvvoo_s2 * i + Vvvoo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot_strided(T + T_s1 * b + T_s2 * j + T_s3 * k, 1, Vvvoo + b + Vvvoo_s2 * i + Vvvoo_s3 * k, Vvvoo_s1, Nv);
          }
        }
        Uoo[i + Uoo_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Avooo_n; ++n) {
    Avooo[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Avooo + Avooo_s1 * i + Avooo_s2 * j + Avooo_s3 * k;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = Zvo[b + Zvo_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Bvooo_n; ++n) {
    Bvooo[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Bvooo + Bvooo_s1 * i + Bvooo_s2 * j + Bvooo_s3 * k;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * i;
            const double w = Zvo[b + Zvo_s1 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Bvooo + Bvooo_s1 * i + Bvooo_s2 * j + Bvooo_s3 * k;
            const double* __restrict p0 = Vvovo + Vvovo_s1 * i + Vvovo_s2 * b + Vvovo_s3 * k;
            const double w = Zvo[b + Zvo_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Bvvvo_n; ++n) {
    Bvvvo[n] = 0.0;
  }
  la_multiply_blocked(Vvvvv, Zvo, Bvvvo, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Boovc_n; ++n) {
    Boovc[n] = 0.0;
  }
  la_multiply_blocked(Zvo, Vvovc, Boovc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot_strided(Zvo + Zvo_s1 * j, 1, Vvvoc + a + Vvvoc_s2 * i + Vvvoc_s3 * m, Vvvoc_s1, Nv);
            Boovc[i + Boovc_s1 * j + Boovc_s2 * a + Boovc_s3 * m] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Bvvoc_n; ++n) {
    Bvvoc[n] = 0.0;
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Bvvoc + Bvvoc_s1 * b + Bvvoc_s2 * i + Bvvoc_s3 * m;
            const double* __restrict p0 = Vvvvc + Vvvvc_s1 * b + Vvvvc_s2 * c + Vvvvc_s3 * m;
            const double w = Zvo[c + Zvo_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Foo, Zoc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zoc, Fcc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvo, Zvc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Yvo, Fvc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, -1.0, 1.0);
  la_multiply_blocked(Yoo, Foc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, 2.0, 1.0);
  la_multiply_blocked(Avooo, Vvooc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 2.0, 1.0);
  la_multiply_blocked(T, Bvvoc, Roc, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, -2.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc += 4.0 * gk_dot(Z2 + Z2_s2 * i + Z2_s3 * j, Vvvoc + Vvvoc_s2 * j + Vvvoc_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t a = 0; a < Nv; ++a) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 8.0 * gk_dot_strided(Z2 + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j, 1, Vvvoc + a + Vvvoc_s2 * j + Vvvoc_s3 * m, Vvvoc_s1, Nv);
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot(Avooo + Avooo_s1 * i + Avooo_s2 * j + Avooo_s3 * k, Vvooc + Vvooc_s1 * j + Vvooc_s2 * k + Vvooc_s3 * m, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            acc += 2.0 * gk_dot(Avooo + Avooo_s1 * i + Avooo_s2 * k + Avooo_s3 * j, Vvooc + Vvooc_s1 * j + Vvooc_s2 * k + Vvooc_s3 * m, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= gk_dot(Avooo + Avooo_s2 * i + Avooo_s3 * k, Vvooc + Vvooc_s2 * k + Vvooc_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 2.0 * gk_dot_strided(Avooo + Avooo_s1 * j + Avooo_s2 * i + Avooo_s3 * k, 1, Vovoc + j + Vovoc_s2 * k + Vovoc_s3 * m, Vovoc_s1, Nv);
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot_strided(Avooo + Avooo_s1 * j + Avooo_s2 * k + Avooo_s3 * i, 1, Vovoc + j + Vovoc_s2 * k + Vovoc_s3 * m, Vovoc_s1, Nv);
          }
        }
        for (int64_t a = 0; a < Nv; ++a) {
          for (int64_t j = 0; j < No; ++j) {
            acc += gk_dot_strided(Bvvoc + Bvvoc_s1 * a + Bvvoc_s2 * j + Bvvoc_s3 * m, 1, T + a + T_s2 * j + T_s3 * i, T_s1, Nv);
          }
        }
        Roc[i + Roc_s1 * m] += acc;
      }
    }
  }
  la_multiply_blocked(Fvv, Zvc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvc, Fcc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvo, Zoc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Yvo, Foc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -1.0, 1.0);
  la_multiply_blocked(Yvv, Fvc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -2.0, 1.0);
  la_multiply_blocked(Zvo, Uoc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -0.5, 1.0);
  la_multiply_blocked(Z2, Vvooc, Rvc, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nc)), 1, 1, 1, -8.0, 1.0);
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t n = 0; n < Nc; ++n) {
          acc -= gk_dot(Zvc + Zvc_s1 * n, Vvcvc + Vvcvc_s1 * m + Vvcvc_s2 * a + Vvcvc_s3 * n, static_cast<int64_t>(Nv));
        }
        for (int64_t i = 0; i < No; ++i) {
          acc += 4.0 * gk_dot(Yvo + Yvo_s1 * i, Vvvoc + Vvvoc_s1 * a + Vvvoc_s2 * i + Vvvoc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          acc += 4.0 * gk_dot(Yvv + Yvv_s1 * c, Vvvvc + Vvvvc_s1 * a + Vvvvc_s2 * c + Vvvvc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= 4.0 * gk_dot(Yoo + Yoo_s1 * j, Vovoc + Vovoc_s1 * a + Vovoc_s2 * j + Vovoc_s3 * m, static_cast<int64_t>(No));
        }
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t j = 0; j < No; ++j) {
            acc += 4.0 * gk_dot(Z2 + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j, Vvooc + Vvooc_s1 * i + Vvooc_s2 * j + Vvooc_s3 * m, static_cast<int64_t>(Nv));
          }
        }
        Rvc[a + Rvc_s1 * m] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvcc + Vvvcc_s1 * b + Vvvcc_s2 * m + Vvvcc_s3 * n;
          const double w = 4.0 * Zvc[b + Zvc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvcc + Vvvcc_s1 * b + Vvvcc_s2 * n + Vvvcc_s3 * m;
          const double w = Zvc[b + Zvc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * m + Vvocc_s3 * n;
          const double w = 4.0 * Zoc[i + Zoc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvocc + Vvocc_s1 * i + Vvocc_s2 * n + Vvocc_s3 * m;
          const double w = Zoc[i + Zoc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t n = 0; n < Nc; ++n) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvcoc + Vvcoc_s1 * n + Vvcoc_s2 * i + Vvcoc_s3 * m;
          const double w = Zoc[i + Zoc_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvoc + Vvvoc_s1 * b + Vvvoc_s2 * i + Vvvoc_s3 * m;
          const double w = Yvo[b + Yvo_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvovc + Vvovc_s1 * i + Vvovc_s2 * b + Vvovc_s3 * m;
          const double w = Yvo[b + Yvo_s1 * i];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvvvc + Vvvvc_s1 * b + Vvvvc_s2 * c + Vvvvc_s3 * m;
          const double w = 2.0 * Yvv[b + Yvv_s1 * c];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rvc + Rvc_s1 * m;
          const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * j + Vvooc_s3 * m;
          const double w = 2.0 * Yoo[i + Yoo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Rvc + Rvc_s1 * m;
            const double* __restrict p0 = Avooo + Avooo_s1 * k + Avooo_s2 * i + Avooo_s3 * j;
            const double w = Voooc[i + Voooc_s1 * j + Voooc_s2 * k + Voooc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Rvc + Rvc_s1 * m;
            const double* __restrict p0 = Avooo + Avooo_s1 * k + Avooo_s2 * j + Avooo_s3 * i;
            const double w = 2.0 * Voooc[i + Voooc_s1 * j + Voooc_s2 * k + Voooc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvc + Rvc_s1 * m;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
            const double w = Boovc[i + Boovc_s1 * j + Boovc_s2 * b + Boovc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvc + Rvc_s1 * m;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
            const double w = 2.0 * Boovc[j + Boovc_s1 * i + Boovc_s2 * b + Boovc_s3 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Fvv, Yvo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Yvo, Foo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvc, Zoc, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, 1.0, 1.0);
  la_multiply_blocked(Zvc, Foc, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Fvo, Yoo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -2.0, 1.0);
  la_multiply_blocked(Yvv, Fvo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -2.0, 1.0);
  la_multiply_blocked(Zvo, Uoo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -0.5, 1.0);
  la_multiply_blocked(Vvvoo, Avooo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -2.0, 1.0);
  la_multiply_blocked(Avooo, Voooo, Rvo, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, 2.0, 1.0);
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zoc + Zoc_s1 * m, Vovoc + Vovoc_s1 * a + Vovoc_s2 * i + Vovoc_s3 * m, static_cast<int64_t>(No));
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvvoc + Vvvoc_s1 * a + Vvvoc_s2 * i + Vvvoc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t m = 0; m < Nc; ++m) {
          acc -= gk_dot(Zvc + Zvc_s1 * m, Vvovc + Vvovc_s1 * i + Vvovc_s2 * a + Vvovc_s3 * m, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(Yvo + Yvo_s1 * j, Vvovo + Vvovo_s1 * i + Vvovo_s2 * a + Vvovo_s3 * j, static_cast<int64_t>(Nv));
        }
        for (int64_t c = 0; c < Nv; ++c) {
          acc += 4.0 * gk_dot(Yvv + Yvv_s1 * c, Vvvvo + Vvvvo_s1 * a + Vvvvo_s2 * c + Vvvvo_s3 * i, static_cast<int64_t>(Nv));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc += 8.0 * gk_dot(Z2 + Z2_s2 * i + Z2_s3 * j, Vvvvo + Vvvvo_s2 * a + Vvvvo_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 4.0 * gk_dot_strided(Z2 + Z2_s1 * b + Z2_s2 * i + Z2_s3 * j, 1, Vvvvo + b + Vvvvo_s2 * a + Vvvvo_s3 * j, Vvvvo_s1, Nv);
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 8.0 * gk_dot(Z2 + Z2_s1 * a + Z2_s2 * j + Z2_s3 * k, Vvooo + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot(Avooo + Avooo_s1 * i + Avooo_s2 * j + Avooo_s3 * k, Vvvoo + Vvvoo_s1 * a + Vvvoo_s2 * j + Vvvoo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t k = 0; k < No; ++k) {
          acc -= 2.0 * gk_dot(Avooo + Avooo_s2 * i + Avooo_s3 * k, Vvovo + Vvovo_s2 * a + Vvovo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += gk_dot(Avooo + Avooo_s2 * k + Avooo_s3 * i, Vvovo + Vvovo_s2 * a + Vvovo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        }
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(Bvvvo + Bvvvo_s2 * a + Bvvvo_s3 * j, T + T_s2 * j + T_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            acc += 2.0 * gk_dot_strided(Bvvvo + Bvvvo_s1 * b + Bvvvo_s2 * a + Bvvvo_s3 * j, 1, T + b + T_s2 * j + T_s3 * i, T_s1, Nv);
          }
        }
        Rvo[a + Rvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvooc + Vvooc_s1 * j + Vvooc_s2 * i + Vvooc_s3 * m;
          const double w = 4.0 * Zoc[j + Zoc_s1 * m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvooc + Vvooc_s1 * i + Vvooc_s2 * j + Vvooc_s3 * m;
          const double w = Zoc[j + Zoc_s1 * m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvvoc + Vvvoc_s1 * b + Vvvoc_s2 * i + Vvvoc_s3 * m;
          const double w = 4.0 * Zvc[b + Zvc_s1 * m];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * i + Vvvoo_s3 * j;
          const double w = 4.0 * Yvo[b + Yvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * i;
          const double w = Yvo[b + Yvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvvvo + Vvvvo_s1 * b + Vvvvo_s2 * c + Vvvvo_s3 * i;
          const double w = 2.0 * Yvv[b + Yvv_s1 * c];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * k + Vvooo_s3 * i;
          const double w = 2.0 * Yoo[j + Yoo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Rvo + Rvo_s1 * i;
          const double* __restrict p0 = Vvooo + Vvooo_s1 * j + Vvooo_s2 * i + Vvooo_s3 * k;
          const double w = 4.0 * Yoo[j + Yoo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * j + Z2_s3 * k;
            const double w = 4.0 * Vvooo[b + Vvooo_s1 * i + Vvooo_s2 * j + Vvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * k;
            const double w = Avooo[b + Avooo_s1 * i + Avooo_s2 * j + Avooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Vvvoo + Vvvoo_s1 * b + Vvvoo_s2 * j + Vvvoo_s3 * k;
            const double w = Avooo[b + Avooo_s1 * j + Avooo_s2 * i + Avooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = Avooo + Avooo_s1 * j + Avooo_s2 * l + Avooo_s3 * k;
            const double w = Voooo[i + Voooo_s1 * j + Voooo_s2 * k + Voooo_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = Bvooo[b + Bvooo_s1 * i + Bvooo_s2 * j + Bvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Rvo + Rvo_s1 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = 2.0 * Bvooo[b + Bvooo_s1 * i + Bvooo_s2 * k + Bvooo_s3 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  la_multiply_blocked(Fvv, Z2, R2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Z2, Foo, R2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 0.25 * gk_dot_strided(Zvo + Zvo_s1 * j, 1, Vvvvo + b + Vvvvo_s1 * a + Vvvvo_s3 * i, Vvvvo_s2, Nv);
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
            const double* __restrict p0 = Z2 + Z2_s1 * c + Z2_s2 * i + Z2_s3 * j;
            const double w = Fvv[c + Fvv_s1 * b];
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
            const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * k + Z2_s3 * j;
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
        {
          double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
          const double* __restrict p0 = Fvo + Fvo_s1 * i;
          const double w = 0.25 * Zvo[b + Zvo_s1 * j];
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
          const double* __restrict p0 = Zvo + Zvo_s1 * i;
          const double w = 0.25 * Fvo[b + Fvo_s1 * j];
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
            const double* __restrict p0 = Vvvvo + Vvvvo_s1 * b + Vvvvo_s2 * c + Vvvvo_s3 * j;
            const double w = 0.25 * Zvo[c + Zvo_s1 * i];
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
            const double* __restrict p0 = Vvooo + Vvooo_s1 * k + Vvooo_s2 * i + Vvooo_s3 * j;
            const double w = 0.25 * Zvo[b + Zvo_s1 * k];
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
            const double* __restrict p0 = Zvo + Zvo_s1 * k;
            const double w = 0.25 * Vvooo[b + Vvooo_s1 * k + Vvooo_s2 * j + Vvooo_s3 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_oo_densities(double* Dcc, double* Doc, double* Dvc, double* Doo, double* Dvo, double* Dvv, double* Pcccc, double* Poccc, double* Pvccc, double* Pococ, double* Poocc, double* Pvcoc, double* Pvocc, double* Pvcvc, double* Pvvcc, double* Poooc, double* Pvooc, double* Povoc, double* Poooo, double* Pvooo, double* Pvovo, double* Pvvoo, double* Pvvvo, const double* T, const double* Zoc, const double* Zvc, const double* Zvo, const double* Z2, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t Dcc_s1 = static_cast<int64_t>(Nc);
  const int64_t Doc_s1 = static_cast<int64_t>(No);
  const int64_t Dvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pcccc_s1 = static_cast<int64_t>(Nc);
  const int64_t Pcccc_s2 = Pcccc_s1 * Nc;
  const int64_t Pcccc_s3 = Pcccc_s2 * Nc;
  const int64_t Poccc_s1 = static_cast<int64_t>(No);
  const int64_t Poccc_s2 = Poccc_s1 * Nc;
  const int64_t Poccc_s3 = Poccc_s2 * Nc;
  const int64_t Pvccc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvccc_s2 = Pvccc_s1 * Nc;
  const int64_t Pvccc_s3 = Pvccc_s2 * Nc;
  const int64_t Pococ_s1 = static_cast<int64_t>(No);
  const int64_t Pococ_s2 = Pococ_s1 * Nc;
  const int64_t Pococ_s3 = Pococ_s2 * No;
  const int64_t Poocc_s1 = static_cast<int64_t>(No);
  const int64_t Poocc_s2 = Poocc_s1 * No;
  const int64_t Poocc_s3 = Poocc_s2 * Nc;
  const int64_t Pvcoc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvcoc_s2 = Pvcoc_s1 * Nc;
  const int64_t Pvcoc_s3 = Pvcoc_s2 * No;
  const int64_t Pvocc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvocc_s2 = Pvocc_s1 * No;
  const int64_t Pvocc_s3 = Pvocc_s2 * Nc;
  const int64_t Pvcvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvcvc_s2 = Pvcvc_s1 * Nc;
  const int64_t Pvcvc_s3 = Pvcvc_s2 * Nv;
  const int64_t Pvvcc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvcc_s2 = Pvvcc_s1 * Nv;
  const int64_t Pvvcc_s3 = Pvvcc_s2 * Nc;
  const int64_t Poooc_s1 = static_cast<int64_t>(No);
  const int64_t Poooc_s2 = Poooc_s1 * No;
  const int64_t Poooc_s3 = Poooc_s2 * No;
  const int64_t Pvooc_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooc_s2 = Pvooc_s1 * No;
  const int64_t Pvooc_s3 = Pvooc_s2 * No;
  const int64_t Povoc_s1 = static_cast<int64_t>(No);
  const int64_t Povoc_s2 = Povoc_s1 * Nv;
  const int64_t Povoc_s3 = Povoc_s2 * No;
  const int64_t Poooo_s1 = static_cast<int64_t>(No);
  const int64_t Poooo_s2 = Poooo_s1 * No;
  const int64_t Poooo_s3 = Poooo_s2 * No;
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  const int64_t Pvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvo_s2 = Pvvvo_s1 * Nv;
  const int64_t Pvvvo_s3 = Pvvvo_s2 * Nv;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t Zoc_s1 = static_cast<int64_t>(No);
  const int64_t Zvc_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s1 = static_cast<int64_t>(Nv);
  const int64_t Z2_s2 = Z2_s1 * Nv;
  const int64_t Z2_s3 = Z2_s2 * No;
  const int64_t Qoo_s1 = static_cast<int64_t>(No);
  const int64_t Qvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Qvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Qoo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Qvo_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Qoo_n + Qvv_n + Qvo_n), 1));
  double* const __restrict Qoo = scratch + 0;
  double* const __restrict Qvv = scratch + Qoo_n;
  double* const __restrict Qvo = scratch + Qoo_n + Qvv_n;
  for (int64_t n = 0; n < Qoo_n; ++n) {
    Qoo[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= 8.0 * gk_dot(T + T_s2 * j + T_s3 * k, Z2 + Z2_s2 * i + Z2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 4.0 * gk_dot_strided(T + T_s1 * b + T_s2 * j + T_s3 * k, 1, Z2 + b + Z2_s2 * i + Z2_s3 * k, Z2_s1, Nv);
          }
        }
        Qoo[i + Qoo_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < Qvv_n; ++n) {
    Qvv[n] = 0.0;
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t j = 0; j < No; ++j) {
            acc -= 4.0 * gk_dot_strided(T + b + T_s2 * i + T_s3 * j, T_s1, Z2 + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j, 1, Nv);
          }
        }
        Qvv[a + Qvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Qvv + Qvv_s1 * b;
            const double* __restrict p0 = Z2 + Z2_s1 * c + Z2_s2 * i + Z2_s3 * j;
            const double w = 8.0 * T[b + T_s1 * c + T_s2 * i + T_s3 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qvo_n; ++n) {
    Qvo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t j = 0; j < No; ++j) {
          acc -= gk_dot(T + T_s1 * a + T_s2 * i + T_s3 * j, Zvo + Zvo_s1 * j, static_cast<int64_t>(Nv));
        }
        Qvo[a + Qvo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Qvo + Qvo_s1 * i;
      const double* __restrict p0 = Zvo + Zvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Qvo + Qvo_s1 * i;
          const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
          const double w = 2.0 * Zvo[b + Zvo_s1 * j];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        double acc = 0.0;
        acc += (m == n ? 1.0 : 0.0);
        Dcc[m + Dcc_s1 * n] += acc;
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Doc + Doc_s1 * m;
      const double* __restrict p0 = Zoc + Zoc_s1 * m;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t m = 0; m < Nc; ++m) {
    {
      double* __restrict r = Dvc + Dvc_s1 * m;
      const double* __restrict p0 = Zvc + Zvc_s1 * m;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += (i == j ? 1.0 : 0.0);
        Doo[i + Doo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    {
      double* __restrict r = Doo + Doo_s1 * j;
      const double* __restrict p0 = Qoo + Qoo_s1 * j;
      for (int64_t i = 0; i < No; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Dvo + Dvo_s1 * i;
      const double* __restrict p0 = Qvo + Qvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    {
      double* __restrict r = Dvv + Dvv_s1 * b;
      const double* __restrict p0 = Qvv + Qvv_s1 * b;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  {
    for (int64_t q = 0; q < Nc; ++q) {
      for (int64_t p = 0; p < Nc; ++p) {
        for (int64_t n = 0; n < Nc; ++n) {
          for (int64_t m = 0; m < Nc; ++m) {
            double acc = 0.0;
            acc += (m == p && n == q ? 2.0 * 1.0 : 0.0);
            acc -= (m == n && p == q ? 1.0 : 0.0);
            Pcccc[m + Pcccc_s1 * n + Pcccc_s2 * p + Pcccc_s3 * q] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t p = 0; p < Nc; ++p) {
      for (int64_t n = 0; n < Nc; ++n) {
        for (int64_t m = 0; m < Nc; ++m) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += (m == p ? 4.0 * Zoc[i + Zoc_s1 * n] : 0.0);
            acc -= (n == p ? 2.0 * Zoc[i + Zoc_s1 * m] : 0.0);
            Poccc[i + Poccc_s1 * m + Poccc_s2 * n + Poccc_s3 * p] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t p = 0; p < Nc; ++p) {
      for (int64_t n = 0; n < Nc; ++n) {
        for (int64_t m = 0; m < Nc; ++m) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += (m == p ? 4.0 * Zvc[a + Zvc_s1 * n] : 0.0);
            acc -= (n == p ? 2.0 * Zvc[a + Zvc_s1 * m] : 0.0);
            Pvccc[a + Pvccc_s1 * m + Pvccc_s2 * n + Pvccc_s3 * p] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t m = 0; m < Nc; ++m) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += (i == j && m == n ? 4.0 * 1.0 : 0.0);
            acc += (m == n ? 4.0 * Qoo[i + Qoo_s1 * j] : 0.0);
            Pococ[i + Pococ_s1 * m + Pococ_s2 * j + Pococ_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc -= (i == j && m == n ? 2.0 * 1.0 : 0.0);
            acc -= (m == n ? 2.0 * Qoo[i + Qoo_s1 * j] : 0.0);
            Poocc[i + Poocc_s1 * j + Poocc_s2 * m + Poocc_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < Nc; ++m) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += (m == n ? 4.0 * Qvo[a + Qvo_s1 * i] : 0.0);
            Pvcoc[a + Pvcoc_s1 * m + Pvcoc_s2 * i + Pvcoc_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= (m == n ? 2.0 * Qvo[a + Qvo_s1 * i] : 0.0);
            Pvocc[a + Pvocc_s1 * i + Pvocc_s2 * m + Pvocc_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < Nc; ++m) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += (m == n ? 4.0 * Qvv[a + Qvv_s1 * b] : 0.0);
            Pvcvc[a + Pvcvc_s1 * m + Pvcvc_s2 * b + Pvcvc_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t n = 0; n < Nc; ++n) {
      for (int64_t m = 0; m < Nc; ++m) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= (m == n ? 2.0 * Qvv[a + Qvv_s1 * b] : 0.0);
            Pvvcc[a + Pvvcc_s1 * b + Pvvcc_s2 * m + Pvvcc_s3 * n] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += (i == k ? 4.0 * Zoc[j + Zoc_s1 * m] : 0.0);
            acc -= (i == j ? 2.0 * Zoc[k + Zoc_s1 * m] : 0.0);
            Poooc[i + Poooc_s1 * j + Poooc_s2 * k + Poooc_s3 * m] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= (i == j ? 2.0 * Zvc[a + Zvc_s1 * m] : 0.0);
            Pvooc[a + Pvooc_s1 * i + Pvooc_s2 * j + Pvooc_s3 * m] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t m = 0; m < Nc; ++m) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t a = 0; a < Nv; ++a) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += (i == j ? 4.0 * Zvc[a + Zvc_s1 * m] : 0.0);
            Povoc[i + Povoc_s1 * a + Povoc_s2 * j + Povoc_s3 * m] += acc;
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
            acc += (i == k && j == l ? 2.0 * 1.0 : 0.0);
            acc -= (i == j && k == l ? 1.0 : 0.0);
            acc += (j == l ? 4.0 * Qoo[i + Qoo_s1 * k] : 0.0);
            acc -= (k == l ? 2.0 * Qoo[i + Qoo_s1 * j] : 0.0);
            Poooo[i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += (i == k ? 4.0 * Qvo[a + Qvo_s1 * j] : 0.0);
            acc -= (i == j ? 2.0 * Qvo[a + Qvo_s1 * k] : 0.0);
            acc += 2.0 * gk_dot(T + T_s1 * a + T_s2 * j + T_s3 * k, Zvo + Zvo_s1 * i, static_cast<int64_t>(Nv));
            Pvooo[a + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
            const double w = 4.0 * Zvo[b + Zvo_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += (i == j ? 4.0 * Qvv[a + Qvv_s1 * b] : 0.0);
            Pvovo[a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j] += acc;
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
            acc -= (i == j ? 2.0 * Qvv[a + Qvv_s1 * b] : 0.0);
            acc -= T[b + T_s1 * a + T_s2 * i + T_s3 * j];
            acc -= 4.0 * Z2[b + Z2_s1 * a + Z2_s2 * i + Z2_s3 * j];
            Pvvoo[a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
          const double w = 2.0 * 1.0;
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
          double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
          const double* __restrict p0 = Z2 + Z2_s1 * b + Z2_s2 * i + Z2_s3 * j;
          const double w = 8.0 * 1.0;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= 2.0 * gk_dot_strided(T + b + T_s1 * a + T_s3 * i, T_s2, Zvo + c, Zvo_s1, No);
            Pvvvo[a + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t j = 0; j < No; ++j) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * i;
            const double w = 4.0 * Zvo[c + Zvo_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
