// Written by generated/tools/gen_kernels.py from generated/tools/mp4_expand.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_x3_t2vooo(double* X3, const double* T2, const double* Xvooo, int32_t No, int32_t Nv) {
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Xvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s2 = Xvooo_s1 * No;
  const int64_t Xvooo_s3 = Xvooo_s2 * No;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc -= gk_dot_strided(T2 + b + T2_s1 * c + T2_s3 * k, T2_s2, Xvooo + a + Xvooo_s2 * i + Xvooo_s3 * j, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, Xvooo + b + Xvooo_s2 * i + Xvooo_s3 * j, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + a + T2_s1 * b + T2_s3 * k, T2_s2, Xvooo + c + Xvooo_s2 * i + Xvooo_s3 * j, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + b + T2_s1 * c + T2_s3 * i, T2_s2, Xvooo + a + Xvooo_s2 * j + Xvooo_s3 * k, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * i, T2_s2, Xvooo + b + Xvooo_s2 * j + Xvooo_s3 * k, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + a + T2_s1 * b + T2_s3 * i, T2_s2, Xvooo + c + Xvooo_s2 * j + Xvooo_s3 * k, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + b + T2_s1 * c + T2_s3 * j, T2_s2, Xvooo + a + Xvooo_s2 * k + Xvooo_s3 * i, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * j, T2_s2, Xvooo + b + Xvooo_s2 * k + Xvooo_s3 * i, Xvooo_s1, No);
                acc -= gk_dot_strided(T2 + a + T2_s1 * b + T2_s3 * j, T2_s2, Xvooo + c + Xvooo_s2 * k + Xvooo_s3 * i, Xvooo_s1, No);
                X3[a + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_mp4_x3_t2vvvo(double* X3, const double* T2, const double* Xvvvo, int32_t No, int32_t Nv) {
  const int64_t X3_s1 = static_cast<int64_t>(Nv);
  const int64_t X3_s2 = X3_s1 * Nv;
  const int64_t X3_s3 = X3_s2 * Nv;
  const int64_t X3_s4 = X3_s3 * No;
  const int64_t X3_s5 = X3_s4 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Xvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvvvo_s2 = Xvvvo_s1 * Nv;
  const int64_t Xvvvo_s3 = Xvvvo_s2 * Nv;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc += gk_dot_strided(T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k, 1, Xvvvo + b + Xvvvo_s1 * a + Xvvvo_s3 * i, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, 1, Xvvvo + c + Xvvvo_s1 * b + Xvvvo_s3 * i, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k, 1, Xvvvo + a + Xvvvo_s1 * c + Xvvvo_s3 * i, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * c + T2_s2 * k + T2_s3 * i, 1, Xvvvo + b + Xvvvo_s1 * a + Xvvvo_s3 * j, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * a + T2_s2 * k + T2_s3 * i, 1, Xvvvo + c + Xvvvo_s1 * b + Xvvvo_s3 * j, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * b + T2_s2 * k + T2_s3 * i, 1, Xvvvo + a + Xvvvo_s1 * c + Xvvvo_s3 * j, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * j, 1, Xvvvo + b + Xvvvo_s1 * a + Xvvvo_s3 * k, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, 1, Xvvvo + c + Xvvvo_s1 * b + Xvvvo_s3 * k, Xvvvo_s2, Nv);
                acc += gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j, 1, Xvvvo + a + Xvvvo_s1 * c + Xvvvo_s3 * k, Xvvvo_s2, Nv);
                X3[a + X3_s1 * b + X3_s2 * c + X3_s3 * i + X3_s4 * j + X3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_mp4_g_vooo(const double* Y3, double* R2, double* Gvooo, const double* T2, const double* Zvooo, int32_t No, int32_t Nv) {
  const int64_t Y3_s1 = static_cast<int64_t>(Nv);
  const int64_t Y3_s2 = Y3_s1 * Nv;
  const int64_t Y3_s3 = Y3_s2 * Nv;
  const int64_t Y3_s4 = Y3_s3 * No;
  const int64_t Y3_s5 = Y3_s4 * No;
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Zvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvooo_s2 = Zvooo_s1 * No;
  const int64_t Zvooo_s3 = Zvooo_s2 * No;
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Gvooo[p] = 0.0;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t l = 0; l < No; ++l) {
                acc -= 0.25 * gk_dot_strided(Y3 + a + Y3_s2 * f + Y3_s3 * j + Y3_s4 * k + Y3_s5 * l, Y3_s1, T2 + T2_s1 * f + T2_s2 * i + T2_s3 * l, 1, Nv);
              }
            }
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * j + Gvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  if (R2 != nullptr) {
    for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) R2[p] = 0.0;
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l = 0; l < No; ++l) {
                  acc -= 0.25 * gk_dot_strided(Y3 + a + Y3_s1 * b + Y3_s3 * j + Y3_s4 * k + Y3_s5 * l, Y3_s2, Zvooo + Zvooo_s1 * i + Zvooo_s2 * k + Zvooo_s3 * l, 1, Nv);
                }
              }
              R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
            }
          }
        }
      }
    }
  }
}

void gk_s_mp4_g_vvvo(const double* Y3, double* R2, double* Gvvvo, const double* T2, const double* Zvvvo, int32_t No, int32_t Nv) {
  const int64_t Y3_s1 = static_cast<int64_t>(Nv);
  const int64_t Y3_s2 = Y3_s1 * Nv;
  const int64_t Y3_s3 = Y3_s2 * Nv;
  const int64_t Y3_s4 = Y3_s3 * No;
  const int64_t Y3_s5 = Y3_s4 * No;
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Zvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Zvvvo_s2 = Zvvvo_s1 * Nv;
  const int64_t Zvvvo_s3 = Zvvvo_s2 * Nv;
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Gvvvo[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.25 * gk_dot_strided(Y3 + a + Y3_s1 * b + Y3_s3 * i + Y3_s4 * j + Y3_s5 * k, Y3_s2, T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k, 1, Nv);
              }
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  if (R2 != nullptr) {
    for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) R2[p] = 0.0;
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              for (int64_t e = 0; e < Nv; ++e) {
                for (int64_t l = 0; l < No; ++l) {
                  acc += 0.25 * gk_dot_strided(Y3 + a + Y3_s2 * e + Y3_s3 * i + Y3_s4 * j + Y3_s5 * l, Y3_s1, Zvvvo + Zvvvo_s1 * e + Zvvvo_s2 * b + Zvvvo_s3 * l, 1, Nv);
                }
              }
              R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j] += acc;
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
