// Written by generated/tools/gen_kernels.py from generated/tools/cis_matrix.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"


#include <cstdint>

namespace kelvane {

void gk_s_cis_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv) {
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          const int64_t row = a + Nv * i;
          const int64_t col = b + Nv * j;
          if (col <= row) {
            double v = 0.0;
            v += (j == i ? Fvv[b + Fvv_s1 * a] : 0.0);
            v -= (b == a ? Foo[j + Foo_s1 * i] : 0.0);
            v -= Rvovo[b + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * j];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
}

void gk_u_cis_matrix(double* A, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvovoaa, const double* Rvovobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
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
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t b = 0; b < Nva; ++b) {
          const int64_t row = a + Nva * i;
          const int64_t col = b + Nva * j;
          if (col <= row) {
            double v = 0.0;
            v += (j == i ? Fvva[b + Fvva_s1 * a] : 0.0);
            v -= (b == a ? Fooa[j + Fooa_s1 * i] : 0.0);
            v -= Rvovoaa[b + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * j];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Nob; ++i) {
    for (int64_t a = 0; a < Nvb; ++a) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t b = 0; b < Nvb; ++b) {
          const int64_t row = static_cast<int64_t>(Noa) * Nva + a + Nvb * i;
          const int64_t col = static_cast<int64_t>(Noa) * Nva + b + Nvb * j;
          if (col <= row) {
            double v = 0.0;
            v += (j == i ? Fvvb[b + Fvvb_s1 * a] : 0.0);
            v -= (b == a ? Foob[j + Foob_s1 * i] : 0.0);
            v -= Rvovobb[b + Rvovobb_s1 * i + Rvovobb_s2 * a + Rvovobb_s3 * j];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Nob; ++i) {
    for (int64_t a = 0; a < Nvb; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t b = 0; b < Nva; ++b) {
          const int64_t row = static_cast<int64_t>(Noa) * Nva + a + Nvb * i;
          const int64_t col = b + Nva * j;
          if (col <= row) {
            double v = 0.0;
            v += Rvvooab[b + Rvvooab_s1 * a + Rvvooab_s2 * j + Rvvooab_s3 * i];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
}

void gk_r_cis_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, const double* Rvvoo, int32_t No, int32_t Nv, int32_t flag) {
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t b = 0; b < Nv; ++b) {
          const int64_t row = a + Nv * i;
          const int64_t col = b + Nv * j;
          if (col <= row) {
            double v = 0.0;
            v += (j == i ? Fvv[b + Fvv_s1 * a] : 0.0);
            v -= (b == a ? Foo[j + Foo_s1 * i] : 0.0);
            v += (flag == 0 ? 2.0 * Rvvoo[b + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * i] : 0.0);
            v -= Rvovo[b + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * j];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
}

void gk_u_cis_flip_matrix(double* A, const double* Foo, const double* Fvv, const double* Rvovo, int32_t No, int32_t Nv) {
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          const int64_t row = a + Nv * i;
          const int64_t col = b + Nv * j;
          if (col <= row) {
            double v = 0.0;
            v += (j == i ? Fvv[b + Fvv_s1 * a] : 0.0);
            v -= (b == a ? Foo[j + Foo_s1 * i] : 0.0);
            v -= Rvovo[b + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * j];
            A[row * (row + 1) / 2 + col] = v;
          }
        }
      }
    }
  }
}

}  // namespace kelvane
