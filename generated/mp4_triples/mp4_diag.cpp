// Written by generated/tools/gen_kernels.py from generated/tools/mp4_diag.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_fock_diag(double* Dvooo, double* Dvvvo, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  const int64_t Dvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Dvooo_s2 = Dvooo_s1 * No;
  const int64_t Dvooo_s3 = Dvooo_s2 * No;
  const int64_t Dvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Dvvvo_s2 = Dvvvo_s1 * Nv;
  const int64_t Dvvvo_s3 = Dvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Dvooo[p] = 0.0;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            if (j == k) continue;
            double acc = 0.0;
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t d = 0; d < Nv; ++d) {
                for (int64_t l = 0; l < No; ++l) {
                  acc += 0.5 * T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * l] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * d + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                acc += 0.5 * T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * l] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv));
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                acc += 0.5 * Fvv[a + Fvv_s1 * b] * gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * l, T2_s1, T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Nv);
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                acc += 0.5 * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * l] * gk_dot_strided(Fvv + a, Fvv_s1, T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Nv);
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t d = 0; d < Nv; ++d) {
                acc -= 0.5 * T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * j] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * d + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv));
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t d = 0; d < Nv; ++d) {
                acc -= 0.5 * T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * k] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * d + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv));
              }
            }
            acc -= 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc -= 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot(T2 + T2_s2 * i + T2_s3 * k, T2 + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            for (int64_t c = 0; c < Nv; ++c) {
              acc -= 0.5 * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Fvv + a, Fvv_s1, T2 + T2_s1 * c + T2_s2 * i + T2_s3 * j, 1, Nv);
            }
            for (int64_t c = 0; c < Nv; ++c) {
              acc -= 0.5 * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Fvv + a, Fvv_s1, T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k, 1, Nv);
            }
            for (int64_t b = 0; b < Nv; ++b) {
              acc -= 0.5 * Fvv[a + Fvv_s1 * b] * gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * j, T2_s1, T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j, 1, Nv);
            }
            for (int64_t b = 0; b < Nv; ++b) {
              acc -= 0.5 * Fvv[a + Fvv_s1 * b] * gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * i + T2_s3 * k, 1, Nv);
            }
            for (int64_t c = 0; c < Nv; ++c) {
              acc -= 0.5 * T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * j] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t c = 0; c < Nv; ++c) {
              acc -= 0.5 * T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * k] * gk_dot(Fvv + Fvv_s1 * c, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * Foo[l + Foo_s1 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * i + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * Foo[l + Foo_s1 * m] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * i + T2_s3 * m, T2_s1, Nv);
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * Foo[l + Foo_s1 * m] * gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * l, T2_s1, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * m, 1, Nv);
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.5 * Foo[l + Foo_s1 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.5 * Foo[j + Foo_s1 * l] * gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * Foo[j + Foo_s1 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * Foo[k + Foo_s1 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * i + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += Foo[k + Foo_s1 * l] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, 1, T2 + a + T2_s2 * i + T2_s3 * l, T2_s1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += Foo[j + Foo_s1 * l] * gk_dot_strided(T2 + a + T2_s2 * i + T2_s3 * j, T2_s1, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * l, 1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * Foo[j + Foo_s1 * j] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * i + T2_s3 * l, T2_s1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * Foo[k + Foo_s1 * k] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * i + T2_s3 * l, T2_s1, Nv);
            }
            acc += 0.25 * Foo[j + Foo_s1 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * k, T2 + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc += 0.25 * Foo[k + Foo_s1 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc -= 0.25 * Foo[k + Foo_s1 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * k, T2 + T2_s2 * i + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc -= 0.25 * Foo[j + Foo_s1 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * i + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc += 0.5 * Foo[j + Foo_s1 * j] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, 1, T2 + a + T2_s2 * i + T2_s3 * k, T2_s1, Nv);
            acc += 0.5 * Foo[k + Foo_s1 * k] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, 1, T2 + a + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            acc -= 0.5 * Foo[k + Foo_s1 * j] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * k, 1, T2 + a + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            acc -= 0.5 * Foo[j + Foo_s1 * k] * gk_dot_strided(T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, 1, T2 + a + T2_s2 * i + T2_s3 * k, T2_s1, Nv);
            Dvooo[a + Dvooo_s1 * i + Dvooo_s2 * j + Dvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Dvvvo[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            if (a == b) continue;
            double acc = 0.0;
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  acc += 0.25 * T2[c + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Fvv + Fvv_s1 * e, 1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc += 0.25 * Fvv[b + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.5 * T2[c + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Fvv + b, Fvv_s1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.5 * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Fvv + Fvv_s1 * a, 1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.25 * Fvv[b + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.25 * Fvv[a + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc -= 0.25 * Fvv[b + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, No);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t j = 0; j < No; ++j) {
                acc += 0.25 * T2[c + T2_s1 * e + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Fvv + Fvv_s1 * e, 1, T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              acc += 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc += 0.25 * Fvv[b + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc -= 0.5 * T2[c + T2_s1 * b + T2_s2 * j + T2_s3 * i] * gk_dot_strided(Fvv + b, Fvv_s1, T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc -= 0.5 * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Fvv + Fvv_s1 * a, 1, T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
            }
            acc += 0.5 * Fvv[b + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s1 * b + T2_s2 * i, T2_s3, T2 + c + T2_s1 * a + T2_s3 * i, T2_s2, No);
            acc += 0.5 * Fvv[a + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s1 * a + T2_s2 * i, T2_s3, T2 + c + T2_s1 * b + T2_s3 * i, T2_s2, No);
            acc -= 0.5 * Fvv[a + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s1 * b + T2_s2 * i, T2_s3, T2 + c + T2_s1 * b + T2_s3 * i, T2_s2, No);
            acc -= 0.5 * Fvv[b + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s1 * a + T2_s2 * i, T2_s3, T2 + c + T2_s1 * a + T2_s3 * i, T2_s2, No);
            for (int64_t e = 0; e < Nv; ++e) {
              for (int64_t j = 0; j < No; ++j) {
                acc += 0.25 * T2[c + T2_s1 * e + T2_s2 * j + T2_s3 * i] * gk_dot_strided(Fvv + Fvv_s1 * e, 1, T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              acc += 0.25 * Fvv[a + Fvv_s1 * a] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc += 0.25 * Fvv[b + Fvv_s1 * b] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc -= 0.5 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Fvv + b, Fvv_s1, T2 + c + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
            }
            for (int64_t j = 0; j < No; ++j) {
              acc -= 0.5 * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * i] * gk_dot_strided(Fvv + Fvv_s1 * a, 1, T2 + c + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t d = 0; d < Nv; ++d) {
                for (int64_t l = 0; l < No; ++l) {
                  acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * d + T2_s3 * l, T2_s2, No);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l = 0; l < No; ++l) {
                  acc -= 0.25 * Foo[j + Foo_s1 * k] * gk_dot_strided(T2 + c + T2_s2 * l + T2_s3 * j, T2_s1, T2 + c + T2_s2 * l + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l = 0; l < No; ++l) {
                acc += 0.5 * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * a + T2_s3 * l, T2_s2, No);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l = 0; l < No; ++l) {
                acc += 0.5 * T2[c + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * b + T2_s3 * l, T2_s2, No);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.25 * Foo[i + Foo_s1 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.25 * Foo[i + Foo_s1 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * k, T2_s1, T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.25 * Foo[i + Foo_s1 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * i, T2_s1, T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                acc -= 0.5 * Foo[j + Foo_s1 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + c + T2_s2 * i + T2_s3 * k, T2_s1, Nv);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t d = 0; d < Nv; ++d) {
                acc -= 0.5 * T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * d + T2_s3 * i, T2_s2, No);
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.5 * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * a + T2_s3 * i, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.5 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Foo + Foo_s1 * k, 1, T2 + c + T2_s1 * b + T2_s3 * i, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i] * gk_dot_strided(Foo + i, Foo_s1, T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += T2[c + T2_s1 * b + T2_s2 * k + T2_s3 * i] * gk_dot_strided(Foo + i, Foo_s1, T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.25 * Foo[i + Foo_s1 * i] * gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, No);
            }
            for (int64_t k = 0; k < No; ++k) {
              acc += 0.25 * Foo[i + Foo_s1 * i] * gk_dot_strided(T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, T2 + c + T2_s1 * b + T2_s3 * k, T2_s2, No);
            }
            Dvvvo[a + Dvvvo_s1 * b + Dvvvo_s2 * c + Dvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
}

}  // namespace kelvane
