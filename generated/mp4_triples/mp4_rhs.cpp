// Written by generated/tools/gen_kernels.py from generated/tools/mp4_rhs.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_rhs(double* Gvooo, double* Gvvvo, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t TToooo_s1 = static_cast<int64_t>(No);
  const int64_t TToooo_s2 = TToooo_s1 * No;
  const int64_t TToooo_s3 = TToooo_s2 * No;
  const int64_t TTvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvovo_s2 = TTvovo_s1 * No;
  const int64_t TTvovo_s3 = TTvovo_s2 * Nv;
  const int64_t TTvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvvvv_s2 = TTvvvv_s1 * Nv;
  const int64_t TTvvvv_s3 = TTvvvv_s2 * Nv;
  const int64_t TRw1_s1 = static_cast<int64_t>(Nv);
  const int64_t TRw1_s2 = TRw1_s1 * No;
  const int64_t TRw1_s3 = TRw1_s2 * No;
  const int64_t TRv1_s1 = static_cast<int64_t>(Nv);
  const int64_t TRv1_s2 = TRv1_s1 * No;
  const int64_t TRv1_s3 = TRv1_s2 * No;
  const int64_t TRv2_s1 = static_cast<int64_t>(Nv);
  const int64_t TRv2_s2 = TRv2_s1 * Nv;
  const int64_t TRv2_s3 = TRv2_s2 * Nv;
  const int64_t TRw2_s1 = static_cast<int64_t>(Nv);
  const int64_t TRw2_s2 = TRw2_s1 * Nv;
  const int64_t TRw2_s3 = TRw2_s2 * Nv;
  const int64_t scratch_doubles = static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TToooo = static_cast<double*>(mem_hook(nullptr, 8 * scratch_doubles, 1));
  double* TTvovo = TToooo + static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TTvvvv = TTvovo + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TRw1 = TTvvvv + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* TRv1 = TRw1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TRv2 = TRv1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TRw2 = TRv2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TToooo[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * i + T2_s3 * j, T2 + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            TToooo[i + TToooo_s1 * j + TToooo_s2 * k + TToooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TTvovo[p] = 0.0;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TTvovo + TTvovo_s1 * i + TTvovo_s2 * b + TTvovo_s3 * j;
              const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * i + T2_s3 * m;
              const double w = T2[b + T2_s1 * e + T2_s2 * j + T2_s3 * m];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) TTvvvv[p] = 0.0;
  for (int64_t d = 0; d < Nv; ++d) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TTvvvv + TTvvvv_s1 * b + TTvvvv_s2 * c + TTvvvv_s3 * d;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * m + T2_s3 * n;
              const double w = T2[c + T2_s1 * d + T2_s2 * m + T2_s3 * n];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TRw1[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * j + T2_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            TRw1[a + TRw1_s1 * i + TRw1_s2 * j + TRw1_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TRv1[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TRv1 + TRv1_s1 * i + TRv1_s2 * j + TRv1_s3 * k;
              const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * j + T2_s3 * m;
              const double w = Rvooo[e + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TRv2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TRv2 + TRv2_s1 * b + TRv2_s2 * c + TRv2_s3 * i;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * m + T2_s3 * n;
              const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * n];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TRw2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TRw2 + TRw2_s1 * b + TRw2_s2 * c + TRw2_s3 * i;
              const double* __restrict p0 = Rvvvo + Rvvvo_s1 * e + Rvvvo_s2 * c + Rvvvo_s3 * m;
              const double w = T2[b + T2_s1 * e + T2_s2 * i + T2_s3 * m];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * gk_dot(TRw1 + TRw1_s1 * l + TRw1_s2 * i + TRw1_s3 * l, T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * gk_dot(TRw1 + TRw1_s1 * k + TRw1_s2 * i + TRw1_s3 * l, T2 + T2_s1 * a + T2_s2 * l + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * gk_dot(TRw1 + TRw1_s1 * j + TRw1_s2 * i + TRw1_s3 * l, T2 + T2_s1 * a + T2_s2 * k + T2_s3 * l, static_cast<int64_t>(Nv));
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc += 0.5 * gk_dot_strided(Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * f + Rvvvo_s3 * k, 1, TTvovo + f + TTvovo_s1 * j + TTvovo_s3 * i, TTvovo_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc -= 0.5 * gk_dot_strided(Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * f + Rvvvo_s3 * j, 1, TTvovo + f + TTvovo_s1 * k + TTvovo_s3 * i, TTvovo_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc -= 0.5 * gk_dot_strided(TRw2 + a + TRw2_s2 * f + TRw2_s3 * i, TRw2_s1, T2 + f + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 0.25 * gk_dot_strided(Rvooo + a + Rvooo_s2 * j + Rvooo_s3 * k, Rvooo_s1, TTvovo + e + TTvovo_s2 * e + TTvovo_s3 * i, TTvovo_s1, No);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * gk_dot_strided(Rvooo + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k, 1, TTvovo + a + TTvovo_s1 * l + TTvovo_s3 * i, TTvovo_s2, Nv);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 0.25 * gk_dot_strided(Rvooo + a + Rvooo_s2 * n + Rvooo_s3 * j, Rvooo_s1, TToooo + TToooo_s1 * k + TToooo_s2 * i + TToooo_s3 * n, 1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 0.25 * gk_dot_strided(Rvooo + a + Rvooo_s2 * k + Rvooo_s3 * n, Rvooo_s1, TToooo + TToooo_s1 * j + TToooo_s2 * i + TToooo_s3 * n, 1, No);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.5 * gk_dot(TRv1 + TRv1_s1 * l + TRv1_s2 * i + TRv1_s3 * k, T2 + T2_s1 * a + T2_s2 * l + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * gk_dot(TRv1 + TRv1_s1 * l + TRv1_s2 * i + TRv1_s3 * j, T2 + T2_s1 * a + T2_s2 * l + T2_s3 * k, static_cast<int64_t>(Nv));
            }
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * j + Gvooo_s3 * k] += acc;
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * k + Gvooo_s3 * j] -= acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.25 * gk_dot_strided(Rvvvo + a + Rvvvo_s1 * b + Rvvvo_s3 * i, Rvvvo_s2, TTvovo + TTvovo_s1 * l + TTvovo_s2 * c + TTvovo_s3 * l, 1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * gk_dot_strided(Rvvvo + a + Rvvvo_s1 * b + Rvvvo_s3 * l, Rvvvo_s2, TTvovo + TTvovo_s1 * i + TTvovo_s2 * c + TTvovo_s3 * l, 1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc += 0.5 * gk_dot_strided(TRw2 + a + TRw2_s1 * c + TRw2_s3 * l, TRw2_s2, T2 + T2_s1 * b + T2_s2 * l + T2_s3 * i, 1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.5 * gk_dot_strided(TRw2 + b + TRw2_s1 * c + TRw2_s3 * l, TRw2_s2, T2 + T2_s1 * a + T2_s2 * l + T2_s3 * i, 1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 0.25 * gk_dot_strided(Rvvvo + b + Rvvvo_s1 * e + Rvvvo_s3 * i, Rvvvo_s2, TTvvvv + TTvvvv_s1 * a + TTvvvv_s2 * c + TTvvvv_s3 * e, 1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 0.25 * gk_dot_strided(Rvvvo + e + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, TTvvvv + TTvvvv_s1 * b + TTvvvv_s2 * c + TTvvvv_s3 * e, 1, Nv);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 0.5 * gk_dot_strided(Rvooo + a + Rvooo_s2 * i + Rvooo_s3 * n, Rvooo_s1, TTvovo + b + TTvovo_s2 * c + TTvovo_s3 * n, TTvovo_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 0.5 * gk_dot_strided(Rvooo + b + Rvooo_s2 * i + Rvooo_s3 * n, Rvooo_s1, TTvovo + a + TTvovo_s2 * c + TTvovo_s3 * n, TTvovo_s1, No);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * gk_dot_strided(TRv2 + c + TRv2_s2 * b + TRv2_s3 * l, TRv2_s1, T2 + a + T2_s2 * l + T2_s3 * i, T2_s1, Nv);
            }
            for (int64_t l = 0; l < No; ++l) {
              acc -= 0.25 * gk_dot_strided(TRv2 + c + TRv2_s2 * a + TRv2_s3 * l, TRv2_s1, T2 + T2_s1 * b + T2_s2 * l + T2_s3 * i, 1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc -= 0.25 * gk_dot_strided(TRv2 + c + TRv2_s1 * e + TRv2_s2 * e, TRv2_s3, T2 + b + T2_s1 * a + T2_s3 * i, T2_s2, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 0.5 * gk_dot_strided(TRv1 + c + TRv1_s2 * n + TRv1_s3 * i, TRv1_s1, T2 + b + T2_s1 * a + T2_s3 * n, T2_s2, No);
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
          }
        }
      }
    }
  }
  mem_hook(TToooo, 0, -1);
}

void gk_s_mp4_rhs_direct(double* Gvooo, double* Gvvvo, const double* T2, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_1 = 0; d_1 < Nv; ++d_1) {
                  acc -= 0.25 * T2[d_1 + T2_s1 * c + T2_s2 * j + T2_s3 * k] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_1 + Rvvvo_s3 * i, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_2 = 0; d_2 < Nv; ++d_2) {
                  acc -= 0.25 * T2[d_2 + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, Rvvvo + c + Rvvvo_s2 * d_2 + Rvvvo_s3 * i, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_3 = 0; d_3 < Nv; ++d_3) {
                  acc -= 0.25 * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_3 + Rvvvo_s3 * i] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + d_3 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_4 = 0; d_4 < Nv; ++d_4) {
                  acc -= 0.25 * T2[d_4 + T2_s1 * c + T2_s2 * k + T2_s3 * i] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_4 + Rvvvo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_5 = 0; d_5 < Nv; ++d_5) {
                  acc -= 0.25 * T2[d_5 + T2_s1 * a + T2_s2 * k + T2_s3 * i] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, Rvvvo + c + Rvvvo_s2 * d_5 + Rvvvo_s3 * j, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_6 = 0; d_6 < Nv; ++d_6) {
                  acc -= 0.25 * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_6 + Rvvvo_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + d_6 + T2_s2 * k + T2_s3 * i, T2_s1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_7 = 0; d_7 < Nv; ++d_7) {
                  acc -= 0.25 * T2[d_7 + T2_s1 * c + T2_s2 * i + T2_s3 * j] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_7 + Rvvvo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_8 = 0; d_8 < Nv; ++d_8) {
                  acc -= 0.25 * T2[d_8 + T2_s1 * a + T2_s2 * i + T2_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, Rvvvo + c + Rvvvo_s2 * d_8 + Rvvvo_s3 * k, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_9 = 0; d_9 < Nv; ++d_9) {
                  acc -= 0.25 * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_9 + Rvvvo_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + d_9 + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l_10 = 0; l_10 < No; ++l_10) {
                acc += 0.25 * Rvooo[a + Rvooo_s1 * l_10 + Rvooo_s2 * i + Rvooo_s3 * j] * gk_dot(T2 + T2_s2 * n + T2_s3 * k, T2 + T2_s2 * l_10 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_11 = 0; l_11 < No; ++l_11) {
                  acc += 0.25 * T2[c + T2_s1 * a + T2_s2 * l_11 + T2_s3 * k] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvooo + Rvooo_s1 * l_11 + Rvooo_s2 * i + Rvooo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_12 = 0; l_12 < No; ++l_12) {
                  acc += 0.25 * Rvooo[c + Rvooo_s1 * l_12 + Rvooo_s2 * i + Rvooo_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + a + T2_s2 * l_12 + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l_13 = 0; l_13 < No; ++l_13) {
                acc += 0.25 * Rvooo[a + Rvooo_s1 * l_13 + Rvooo_s2 * j + Rvooo_s3 * k] * gk_dot(T2 + T2_s2 * n + T2_s3 * k, T2 + T2_s2 * l_13 + T2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_14 = 0; l_14 < No; ++l_14) {
                  acc += 0.25 * T2[c + T2_s1 * a + T2_s2 * l_14 + T2_s3 * i] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvooo + Rvooo_s1 * l_14 + Rvooo_s2 * j + Rvooo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_15 = 0; l_15 < No; ++l_15) {
                  acc += 0.25 * Rvooo[c + Rvooo_s1 * l_15 + Rvooo_s2 * j + Rvooo_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + a + T2_s2 * l_15 + T2_s3 * i, T2_s1, Nv);
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t l_16 = 0; l_16 < No; ++l_16) {
                acc += 0.25 * Rvooo[a + Rvooo_s1 * l_16 + Rvooo_s2 * k + Rvooo_s3 * i] * gk_dot(T2 + T2_s2 * n + T2_s3 * k, T2 + T2_s2 * l_16 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_17 = 0; l_17 < No; ++l_17) {
                  acc += 0.25 * T2[c + T2_s1 * a + T2_s2 * l_17 + T2_s3 * j] * gk_dot(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, Rvooo + Rvooo_s1 * l_17 + Rvooo_s2 * k + Rvooo_s3 * i, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_18 = 0; l_18 < No; ++l_18) {
                  acc += 0.25 * Rvooo[c + Rvooo_s1 * l_18 + Rvooo_s2 * k + Rvooo_s3 * i] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, 1, T2 + a + T2_s2 * l_18 + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            Gvooo[a + Gvooo_s1 * n + Gvooo_s2 * i + Gvooo_s3 * j] += acc;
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
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_19 = 0; d_19 < Nv; ++d_19) {
                  acc += 0.25 * Rvvvo[a + Rvvvo_s1 * b + Rvvvo_s2 * d_19 + Rvvvo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_19 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_20 = 0; d_20 < Nv; ++d_20) {
                  acc += 0.25 * T2[d_20 + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_20 + Rvvvo_s3 * i, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_21 = 0; d_21 < Nv; ++d_21) {
                  acc += 0.25 * T2[d_21 + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + b + Rvvvo_s2 * d_21 + Rvvvo_s3 * i, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_22 = 0; d_22 < Nv; ++d_22) {
                  acc += 0.25 * Rvvvo[a + Rvvvo_s1 * b + Rvvvo_s2 * d_22 + Rvvvo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_22 + T2_s2 * k + T2_s3 * i, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_23 = 0; d_23 < Nv; ++d_23) {
                  acc += 0.25 * T2[d_23 + T2_s1 * b + T2_s2 * k + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_23 + Rvvvo_s3 * j, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_24 = 0; d_24 < Nv; ++d_24) {
                  acc += 0.25 * T2[d_24 + T2_s1 * a + T2_s2 * k + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + b + Rvvvo_s2 * d_24 + Rvvvo_s3 * j, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_25 = 0; d_25 < Nv; ++d_25) {
                  acc += 0.25 * Rvvvo[a + Rvvvo_s1 * b + Rvvvo_s2 * d_25 + Rvvvo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_25 + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_26 = 0; d_26 < Nv; ++d_26) {
                  acc += 0.25 * T2[d_26 + T2_s1 * b + T2_s2 * i + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + Rvvvo_s1 * a + Rvvvo_s2 * d_26 + Rvvvo_s3 * k, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t d_27 = 0; d_27 < Nv; ++d_27) {
                  acc += 0.25 * T2[d_27 + T2_s1 * a + T2_s2 * i + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + b + Rvvvo_s2 * d_27 + Rvvvo_s3 * k, Rvvvo_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_28 = 0; l_28 < No; ++l_28) {
                  acc -= 0.25 * Rvooo[b + Rvooo_s1 * l_28 + Rvooo_s2 * i + Rvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_28 + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_29 = 0; l_29 < No; ++l_29) {
                  acc -= 0.25 * Rvooo[a + Rvooo_s1 * l_29 + Rvooo_s2 * i + Rvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_29 + T2_s3 * k, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_30 = 0; l_30 < No; ++l_30) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * l_30 + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvooo + Rvooo_s1 * l_30 + Rvooo_s2 * i + Rvooo_s3 * j, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_31 = 0; l_31 < No; ++l_31) {
                  acc -= 0.25 * Rvooo[b + Rvooo_s1 * l_31 + Rvooo_s2 * j + Rvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_31 + T2_s3 * i, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_32 = 0; l_32 < No; ++l_32) {
                  acc -= 0.25 * Rvooo[a + Rvooo_s1 * l_32 + Rvooo_s2 * j + Rvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_32 + T2_s3 * i, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_33 = 0; l_33 < No; ++l_33) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * l_33 + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvooo + Rvooo_s1 * l_33 + Rvooo_s2 * j + Rvooo_s3 * k, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_34 = 0; l_34 < No; ++l_34) {
                  acc -= 0.25 * Rvooo[b + Rvooo_s1 * l_34 + Rvooo_s2 * k + Rvooo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_34 + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_35 = 0; l_35 < No; ++l_35) {
                  acc -= 0.25 * Rvooo[a + Rvooo_s1 * l_35 + Rvooo_s2 * k + Rvooo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_35 + T2_s3 * j, 1, Nv);
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t l_36 = 0; l_36 < No; ++l_36) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * l_36 + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Rvooo + Rvooo_s1 * l_36 + Rvooo_s2 * k + Rvooo_s3 * i, 1, Nv);
                }
              }
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
}

}  // namespace kelvane
