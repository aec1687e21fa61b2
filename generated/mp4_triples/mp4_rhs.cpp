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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d_ = 0; d_ < Nv; ++d_) {
                  num0 += T2[d_ + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d_ + Rvvvo_s3 * i];
                  num1 += T2[d_ + T2_s1 * a + T2_s2 * j + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d_ + Rvvvo_s3 * i];
                  num2 += T2[d_ + T2_s1 * b + T2_s2 * j + T2_s3 * k] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_ + Rvvvo_s3 * i];
                  num3 += T2[d_ + T2_s1 * c + T2_s2 * k + T2_s3 * i] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d_ + Rvvvo_s3 * j];
                  num0 += T2[d_ + T2_s1 * a + T2_s2 * k + T2_s3 * i] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d_ + Rvvvo_s3 * j];
                  num1 += T2[d_ + T2_s1 * b + T2_s2 * k + T2_s3 * i] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_ + Rvvvo_s3 * j];
                  num2 += T2[d_ + T2_s1 * c + T2_s2 * i + T2_s3 * j] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d_ + Rvvvo_s3 * k];
                  num3 += T2[d_ + T2_s1 * a + T2_s2 * i + T2_s3 * j] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d_ + Rvvvo_s3 * k];
                  num0 += T2[d_ + T2_s1 * b + T2_s2 * i + T2_s3 * j] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d_ + Rvvvo_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l_ = 0; l_ < No; ++l_) {
                  num0 -= T2[b + T2_s1 * c + T2_s2 * l_ + T2_s3 * k] * Rvooo[a + Rvooo_s1 * l_ + Rvooo_s2 * i + Rvooo_s3 * j];
                  num1 -= T2[c + T2_s1 * a + T2_s2 * l_ + T2_s3 * k] * Rvooo[b + Rvooo_s1 * l_ + Rvooo_s2 * i + Rvooo_s3 * j];
                  num2 -= T2[a + T2_s1 * b + T2_s2 * l_ + T2_s3 * k] * Rvooo[c + Rvooo_s1 * l_ + Rvooo_s2 * i + Rvooo_s3 * j];
                  num3 -= T2[b + T2_s1 * c + T2_s2 * l_ + T2_s3 * i] * Rvooo[a + Rvooo_s1 * l_ + Rvooo_s2 * j + Rvooo_s3 * k];
                  num0 -= T2[c + T2_s1 * a + T2_s2 * l_ + T2_s3 * i] * Rvooo[b + Rvooo_s1 * l_ + Rvooo_s2 * j + Rvooo_s3 * k];
                  num1 -= T2[a + T2_s1 * b + T2_s2 * l_ + T2_s3 * i] * Rvooo[c + Rvooo_s1 * l_ + Rvooo_s2 * j + Rvooo_s3 * k];
                  num2 -= T2[b + T2_s1 * c + T2_s2 * l_ + T2_s3 * j] * Rvooo[a + Rvooo_s1 * l_ + Rvooo_s2 * k + Rvooo_s3 * i];
                  num3 -= T2[c + T2_s1 * a + T2_s2 * l_ + T2_s3 * j] * Rvooo[b + Rvooo_s1 * l_ + Rvooo_s2 * k + Rvooo_s3 * i];
                  num0 -= T2[a + T2_s1 * b + T2_s2 * l_ + T2_s3 * j] * Rvooo[c + Rvooo_s1 * l_ + Rvooo_s2 * k + Rvooo_s3 * i];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              for (int64_t n = 0; n < No; ++n) {
                Gvooo[a + Gvooo_s1 * n + Gvooo_s2 * i + Gvooo_s3 * j] -= 0.25 * T2[b + T2_s1 * c + T2_s2 * n + T2_s3 * k] * num;
              }
              for (int64_t d = 0; d < Nv; ++d) {
                Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * d + Gvvvo_s3 * i] += 0.25 * T2[d + T2_s1 * c + T2_s2 * j + T2_s3 * k] * num;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
