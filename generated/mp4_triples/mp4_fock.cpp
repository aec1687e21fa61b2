// Written by generated/tools/gen_kernels.py from generated/tools/mp4_fock.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_fock_apply(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
  const int64_t Xvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s2 = Xvooo_s1 * No;
  const int64_t Xvooo_s3 = Xvooo_s2 * No;
  const int64_t Xvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvvvo_s2 = Xvvvo_s1 * Nv;
  const int64_t Xvvvo_s3 = Xvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t FvT2_s1 = static_cast<int64_t>(Nv);
  const int64_t FvT2_s2 = FvT2_s1 * Nv;
  const int64_t FvT2_s3 = FvT2_s2 * No;
  const int64_t FoT2_s1 = static_cast<int64_t>(Nv);
  const int64_t FoT2_s2 = FoT2_s1 * Nv;
  const int64_t FoT2_s3 = FoT2_s2 * No;
  const int64_t FXv_s1 = static_cast<int64_t>(Nv);
  const int64_t FXv_s2 = FXv_s1 * No;
  const int64_t FXv_s3 = FXv_s2 * No;
  const int64_t FXw_s1 = static_cast<int64_t>(Nv);
  const int64_t FXw_s2 = FXw_s1 * Nv;
  const int64_t FXw_s3 = FXw_s2 * Nv;
  const int64_t TFvovo1_s1 = static_cast<int64_t>(Nv);
  const int64_t TFvovo1_s2 = TFvovo1_s1 * No;
  const int64_t TFvovo1_s3 = TFvovo1_s2 * Nv;
  const int64_t TFvovo2_s1 = static_cast<int64_t>(Nv);
  const int64_t TFvovo2_s2 = TFvovo2_s1 * No;
  const int64_t TFvovo2_s3 = TFvovo2_s2 * Nv;
  const int64_t TTvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvovo_s2 = TTvovo_s1 * No;
  const int64_t TTvovo_s3 = TTvovo_s2 * Nv;
  const int64_t TToooo_s1 = static_cast<int64_t>(No);
  const int64_t TToooo_s2 = TToooo_s1 * No;
  const int64_t TToooo_s3 = TToooo_s2 * No;
  const int64_t TFoooo_s1 = static_cast<int64_t>(No);
  const int64_t TFoooo_s2 = TFoooo_s1 * No;
  const int64_t TFoooo_s3 = TFoooo_s2 * No;
  const int64_t TXv1_s1 = static_cast<int64_t>(Nv);
  const int64_t TXv1_s2 = TXv1_s1 * No;
  const int64_t TXv1_s3 = TXv1_s2 * No;
  const int64_t TFXv1_s1 = static_cast<int64_t>(Nv);
  const int64_t TFXv1_s2 = TFXv1_s1 * No;
  const int64_t TFXv1_s3 = TFXv1_s2 * No;
  const int64_t TXw1_s1 = static_cast<int64_t>(Nv);
  const int64_t TXw1_s2 = TXw1_s1 * No;
  const int64_t TXw1_s3 = TXw1_s2 * No;
  const int64_t TFXw1_s1 = static_cast<int64_t>(Nv);
  const int64_t TFXw1_s2 = TFXw1_s1 * No;
  const int64_t TFXw1_s3 = TFXw1_s2 * No;
  const int64_t TXw2_s1 = static_cast<int64_t>(Nv);
  const int64_t TXw2_s2 = TXw2_s1 * Nv;
  const int64_t TXw2_s3 = TXw2_s2 * Nv;
  const int64_t TFXw2_s1 = static_cast<int64_t>(Nv);
  const int64_t TFXw2_s2 = TFXw2_s1 * Nv;
  const int64_t TFXw2_s3 = TFXw2_s2 * Nv;
  const int64_t TXv2_s1 = static_cast<int64_t>(Nv);
  const int64_t TXv2_s2 = TXv2_s1 * Nv;
  const int64_t TXv2_s3 = TXv2_s2 * Nv;
  const int64_t TFXv2_s1 = static_cast<int64_t>(Nv);
  const int64_t TFXv2_s2 = TFXv2_s1 * Nv;
  const int64_t TFXv2_s3 = TFXv2_s2 * Nv;
  const int64_t TTvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvvvv_s2 = TTvvvv_s1 * Nv;
  const int64_t TTvvvv_s3 = TTvvvv_s2 * Nv;
  const int64_t TFvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t TFvvvv_s2 = TFvvvv_s1 * Nv;
  const int64_t TFvvvv_s3 = TFvvvv_s2 * Nv;
  const int64_t TFXv3_s1 = static_cast<int64_t>(Nv);
  const int64_t FoTXw_s1 = static_cast<int64_t>(Nv);
  const int64_t FvTXw_s1 = static_cast<int64_t>(Nv);
  const int64_t TXw3_s1 = static_cast<int64_t>(Nv);
  const int64_t TXv3_s1 = static_cast<int64_t>(Nv);
  const int64_t TFoo_s1 = static_cast<int64_t>(No);
  const int64_t TFvv_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvv_s1 = static_cast<int64_t>(Nv);
  const int64_t scratch_doubles = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* FvT2 = static_cast<double*>(mem_hook(nullptr, 8 * scratch_doubles, 1));
  double* FoT2 = FvT2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* FXv = FoT2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* FXw = FXv + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TFvovo1 = FXw + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFvovo2 = TFvovo1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TTvovo = TFvovo2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TToooo = TTvovo + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFoooo = TToooo + static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TXv1 = TFoooo + static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TFXv1 = TXv1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TXw1 = TFXv1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TFXw1 = TXw1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TXw2 = TFXw1 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TFXw2 = TXw2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TXv2 = TFXw2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFXv2 = TXv2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TTvvvv = TFXv2 + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFvvvv = TTvvvv + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* TFXv3 = TFvvvv + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  double* FoTXw = TFXv3 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* FvTXw = FoTXw + static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TXw3 = FvTXw + static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TXv3 = TXw3 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFoo = TXv3 + static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* TFvv = TFoo + static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TTvv = TFvv + static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) FvT2[p] = 0.0;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = FvT2 + FvT2_s1 * b + FvT2_s2 * i + FvT2_s3 * j;
            const double* __restrict p0 = Fvv + Fvv_s1 * e;
            const double w = 0.25 * T2[e + T2_s1 * b + T2_s2 * i + T2_s3 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) FoT2[p] = 0.0;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = FoT2 + FoT2_s1 * b + FoT2_s2 * i + FoT2_s3 * j;
            const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * m + T2_s3 * j;
            const double w = 0.25 * Foo[i + Foo_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) FXv[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = FXv + FXv_s1 * i + FXv_s2 * j + FXv_s3 * k;
            const double* __restrict p0 = Fvv + Fvv_s1 * e;
            const double w = 0.25 * Xvooo[e + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * k];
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = FXv + FXv_s1 * i + FXv_s2 * j + FXv_s3 * k;
            const double* __restrict p0 = Xvooo + Xvooo_s1 * i + Xvooo_s2 * m + Xvooo_s3 * k;
            const double w = 0.25 * Foo[j + Foo_s1 * m];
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
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = FXv + FXv_s1 * i + FXv_s2 * j + FXv_s3 * k;
            const double* __restrict p0 = Xvooo + Xvooo_s1 * i + Xvooo_s2 * j + Xvooo_s3 * m;
            const double w = 0.25 * Foo[k + Foo_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) FXw[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = FXw + FXw_s1 * b + FXw_s2 * c + FXw_s3 * i;
            const double* __restrict p0 = Fvv + Fvv_s1 * e;
            const double w = 0.25 * Xvvvo[e + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = FXw + FXw_s1 * b + FXw_s2 * c + FXw_s3 * i;
            const double* __restrict p0 = Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * c + Xvvvo_s3 * i;
            const double w = 0.25 * Fvv[b + Fvv_s1 * e];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          {
            double* __restrict r = FXw + FXw_s1 * b + FXw_s2 * c + FXw_s3 * i;
            const double* __restrict p0 = Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * c + Xvvvo_s3 * m;
            const double w = 0.25 * Foo[i + Foo_s1 * m];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TFvovo1[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * m, T2_s1, FoT2 + FoT2_s1 * a + FoT2_s2 * m + FoT2_s3 * i, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * m, T2_s1, FvT2 + FvT2_s1 * a + FvT2_s2 * i + FvT2_s3 * m, 1, Nv);
            }
            TFvovo1[a + TFvovo1_s1 * i + TFvovo1_s2 * b + TFvovo1_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TFvovo1 + TFvovo1_s1 * i + TFvovo1_s2 * b + TFvovo1_s3 * j;
              const double* __restrict p0 = FvT2 + FvT2_s1 * e + FvT2_s2 * i + FvT2_s3 * m;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TFvovo2[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * m, T2_s1, FvT2 + FvT2_s1 * a + FvT2_s2 * m + FvT2_s3 * i, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * m, T2_s1, FoT2 + FoT2_s1 * a + FoT2_s2 * m + FoT2_s3 * i, 1, Nv);
            }
            TFvovo2[a + TFvovo2_s1 * i + TFvovo2_s2 * b + TFvovo2_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TFvovo2 + TFvovo2_s1 * i + TFvovo2_s2 * b + TFvovo2_s3 * j;
              const double* __restrict p0 = FoT2 + FoT2_s1 * e + FoT2_s2 * i + FoT2_s3 * m;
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
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TFoooo[p] = 0.0;
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * k + T2_s3 * l, FvT2 + FvT2_s2 * i + FvT2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            acc -= 0.5 * gk_dot(T2 + T2_s2 * k + T2_s3 * l, FoT2 + FoT2_s2 * j + FoT2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            TFoooo[i + TFoooo_s1 * j + TFoooo_s2 * k + TFoooo_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TXv1[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TXv1 + TXv1_s1 * i + TXv1_s2 * j + TXv1_s3 * k;
              const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * j + T2_s3 * m;
              const double w = Xvooo[e + Xvooo_s1 * i + Xvooo_s2 * m + Xvooo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TFXv1[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TFXv1 + TFXv1_s1 * i + TFXv1_s2 * j + TFXv1_s3 * k;
              const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * j + T2_s3 * m;
              const double w = FXv[e + FXv_s1 * i + FXv_s2 * m + FXv_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TXw1[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * j + T2_s3 * k, Xvvvo + Xvvvo_s2 * a + Xvvvo_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            TXw1[a + TXw1_s1 * i + TXw1_s2 * j + TXw1_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TFXw1[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            double acc = 0.0;
            acc += gk_dot(T2 + T2_s2 * j + T2_s3 * k, FXw + FXw_s2 * a + FXw_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
            TFXw1[a + TFXw1_s1 * i + TFXw1_s2 * j + TFXw1_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TXw2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TXw2 + TXw2_s1 * b + TXw2_s2 * c + TXw2_s3 * i;
              const double* __restrict p0 = Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * c + Xvvvo_s3 * m;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TFXw2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            {
              double* __restrict r = TFXw2 + TFXw2_s1 * b + TFXw2_s2 * c + TFXw2_s3 * i;
              const double* __restrict p0 = FXw + FXw_s1 * e + FXw_s2 * c + FXw_s3 * m;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TXv2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TXv2 + TXv2_s1 * b + TXv2_s2 * c + TXv2_s3 * i;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * m + T2_s3 * n;
              const double w = Xvooo[c + Xvooo_s1 * i + Xvooo_s2 * m + Xvooo_s3 * n];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TFXv2[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TFXv2 + TFXv2_s1 * b + TFXv2_s2 * c + TFXv2_s3 * i;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * m + T2_s3 * n;
              const double w = FXv[c + FXv_s1 * i + FXv_s2 * m + FXv_s3 * n];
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) TFvvvv[p] = 0.0;
  for (int64_t d = 0; d < Nv; ++d) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TFvvvv + TFvvvv_s1 * b + TFvvvv_s2 * c + TFvvvv_s3 * d;
              const double* __restrict p0 = FvT2 + FvT2_s1 * b + FvT2_s2 * m + FvT2_s3 * n;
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
  for (int64_t d = 0; d < Nv; ++d) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t n = 0; n < No; ++n) {
          for (int64_t m = 0; m < No; ++m) {
            {
              double* __restrict r = TFvvvv + TFvvvv_s1 * b + TFvvvv_s2 * c + TFvvvv_s3 * d;
              const double* __restrict p0 = FoT2 + FoT2_s1 * b + FoT2_s2 * m + FoT2_s3 * n;
              const double w = 2.0 * T2[c + T2_s1 * d + T2_s2 * m + T2_s3 * n];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TFXv3[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            acc += gk_dot(T2 + T2_s1 * a + T2_s2 * m + T2_s3 * n, FXv + FXv_s1 * i + FXv_s2 * m + FXv_s3 * n, static_cast<int64_t>(Nv));
          }
        }
        TFXv3[a + TFXv3_s1 * i] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) FoTXw[p] = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = FoTXw + FoTXw_s1 * i;
          const double* __restrict p0 = TXw1 + TXw1_s1 * m + TXw1_s2 * i + TXw1_s3 * n;
          const double w = 0.25 * Foo[m + Foo_s1 * n];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) FvTXw[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        acc += 0.5 * gk_dot(Fvv + 0, TXw2 + TXw2_s2 * a + TXw2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        FvTXw[a + FvTXw_s1 * i] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TXw3[p] = 0.0;
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += gk_dot(T2 + T2_s2 * i + T2_s3 * m, Xvvvo + Xvvvo_s2 * a + Xvvvo_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        TXw3[a + TXw3_s1 * i] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TXv3[p] = 0.0;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            acc += gk_dot(T2 + T2_s1 * a + T2_s2 * m + T2_s3 * n, Xvooo + Xvooo_s1 * i + Xvooo_s2 * m + Xvooo_s3 * n, static_cast<int64_t>(Nv));
          }
        }
        TXv3[a + TXv3_s1 * i] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) TFoo[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          acc += 2.0 * gk_dot(T2 + T2_s2 * j + T2_s3 * m, FvT2 + FvT2_s2 * i + FvT2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        acc += gk_dot(T2 + T2_s3 * j, FoT2 + FoT2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        TFoo[i + TFoo_s1 * j] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) TFvv[p] = 0.0;
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t n = 0; n < No; ++n) {
            acc += gk_dot(T2 + T2_s1 * b + T2_s2 * m + T2_s3 * n, FvT2 + FvT2_s1 * a + FvT2_s2 * m + FvT2_s3 * n, static_cast<int64_t>(Nv));
          }
        }
        TFvv[a + TFvv_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = TFvv + TFvv_s1 * b;
            const double* __restrict p0 = FoT2 + FoT2_s1 * e + FoT2_s2 * m + FoT2_s3 * n;
            const double w = 2.0 * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * n];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) TTvv[p] = 0.0;
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t n = 0; n < No; ++n) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t e = 0; e < Nv; ++e) {
          {
            double* __restrict r = TTvv + TTvv_s1 * b;
            const double* __restrict p0 = T2 + T2_s1 * e + T2_s2 * m + T2_s3 * n;
            const double w = T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * n];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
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
            acc += gk_dot_strided(TFoo + TFoo_s1 * i, 1, Xvooo + a + Xvooo_s2 * j + Xvooo_s3 * k, Xvooo_s1, No);
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot(TFXv1 + TFXv1_s1 * m + TFXv1_s2 * i + TFXv1_s3 * k, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot(TFXv1 + TFXv1_s1 * m + TFXv1_s2 * i + TFXv1_s3 * j, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * j, FoT2 + FoT2_s1 * a + FoT2_s2 * k + FoT2_s3 * m, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot_strided(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * j, 1, FvT2 + a + FvT2_s2 * m + FvT2_s3 * k, FvT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * j, FvT2 + FvT2_s1 * a + FvT2_s2 * m + FvT2_s3 * k, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * k, FvT2 + FvT2_s1 * a + FvT2_s2 * m + FvT2_s3 * j, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * k, 1, FvT2 + a + FvT2_s2 * m + FvT2_s3 * j, FvT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot(TXv1 + TXv1_s1 * m + TXv1_s2 * i + TXv1_s3 * k, FoT2 + FoT2_s1 * a + FoT2_s2 * j + FoT2_s3 * m, static_cast<int64_t>(Nv));
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += gk_dot_strided(TTvovo + e + TTvovo_s2 * e + TTvovo_s3 * i, TTvovo_s1, FXv + a + FXv_s2 * j + FXv_s3 * k, FXv_s1, No);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k, 1, TFvovo1 + a + TFvovo1_s1 * m + TFvovo1_s3 * i, TFvovo1_s2, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(FXv + FXv_s1 * m + FXv_s2 * j + FXv_s3 * k, 1, TTvovo + a + TTvovo_s1 * m + TTvovo_s3 * i, TTvovo_s2, Nv);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(Xvooo + a + Xvooo_s2 * n + Xvooo_s3 * j, Xvooo_s1, TFoooo + TFoooo_s1 * k + TFoooo_s2 * i + TFoooo_s3 * n, 1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(Xvooo + a + Xvooo_s2 * k + Xvooo_s3 * n, Xvooo_s1, TFoooo + TFoooo_s1 * j + TFoooo_s2 * i + TFoooo_s3 * n, 1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += gk_dot_strided(TToooo + TToooo_s1 * k + TToooo_s2 * i + TToooo_s3 * n, 1, FXv + a + FXv_s2 * n + FXv_s3 * j, FXv_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += gk_dot_strided(TToooo + TToooo_s1 * j + TToooo_s2 * i + TToooo_s3 * n, 1, FXv + a + FXv_s2 * k + FXv_s3 * n, FXv_s1, No);
            }
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * j + Gvooo_s3 * k] += acc;
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * k + Gvooo_s3 * j] -= acc;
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
            acc += gk_dot_strided(TXw3 + TXw3_s1 * i, 1, FoT2 + a + FoT2_s2 * k + FoT2_s3 * j, FoT2_s1, Nv);
            acc -= gk_dot_strided(TXw3 + TXw3_s1 * i, 1, FvT2 + a + FvT2_s2 * j + FvT2_s3 * k, FvT2_s1, Nv);
            acc -= gk_dot_strided(TXw3 + TXw3_s1 * i, 1, FoT2 + a + FoT2_s2 * j + FoT2_s3 * k, FoT2_s1, Nv);
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 2.0 * gk_dot_strided(TXw2 + a + TXw2_s2 * e + TXw2_s3 * i, TXw2_s1, FoT2 + e + FoT2_s2 * k + FoT2_s3 * j, FoT2_s1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 2.0 * gk_dot_strided(TXw2 + a + TXw2_s2 * e + TXw2_s3 * i, TXw2_s1, FvT2 + FvT2_s1 * e + FvT2_s2 * j + FvT2_s3 * k, 1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc -= 2.0 * gk_dot_strided(TXw2 + a + TXw2_s2 * e + TXw2_s3 * i, TXw2_s1, FoT2 + e + FoT2_s2 * j + FoT2_s3 * k, FoT2_s1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc += 2.0 * gk_dot_strided(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * k, 1, TFvovo2 + e + TFvovo2_s1 * j + TFvovo2_s3 * i, TFvovo2_s2, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc -= 2.0 * gk_dot_strided(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * j, 1, TFvovo2 + e + TFvovo2_s1 * k + TFvovo2_s3 * i, TFvovo2_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc += 2.0 * gk_dot_strided(FXw + a + FXw_s1 * f + FXw_s3 * j, FXw_s2, TTvovo + TTvovo_s1 * k + TTvovo_s2 * f + TTvovo_s3 * i, 1, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc -= 2.0 * gk_dot_strided(FXw + a + FXw_s1 * f + FXw_s3 * k, FXw_s2, TTvovo + TTvovo_s1 * j + TTvovo_s2 * f + TTvovo_s3 * i, 1, Nv);
            }
            for (int64_t e = 0; e < Nv; ++e) {
              acc -= 2.0 * gk_dot_strided(TFXw2 + a + TFXw2_s2 * e + TFXw2_s3 * i, TFXw2_s1, T2 + e + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
            }
            acc += gk_dot(T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, FoTXw + FoTXw_s1 * i, static_cast<int64_t>(Nv));
            acc += gk_dot(T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, FvTXw + FvTXw_s1 * i, static_cast<int64_t>(Nv));
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot(T2 + T2_s1 * a + T2_s2 * m + T2_s3 * j, TFXw1 + TFXw1_s1 * k + TFXw1_s2 * i + TFXw1_s3 * m, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot(T2 + T2_s1 * a + T2_s2 * k + T2_s3 * m, TFXw1 + TFXw1_s1 * j + TFXw1_s2 * i + TFXw1_s3 * m, static_cast<int64_t>(Nv));
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FoT2 + a + FoT2_s2 * j + FoT2_s3 * m, FoT2_s1, TXw1 + TXw1_s1 * k + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FvT2 + a + FvT2_s2 * m + FvT2_s3 * j, FvT2_s1, TXw1 + TXw1_s1 * k + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FoT2 + a + FoT2_s2 * m + FoT2_s3 * j, FoT2_s1, TXw1 + TXw1_s1 * k + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FoT2 + a + FoT2_s2 * m + FoT2_s3 * k, FoT2_s1, TXw1 + TXw1_s1 * j + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FvT2 + a + FvT2_s2 * k + FvT2_s3 * m, FvT2_s1, TXw1 + TXw1_s1 * j + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FoT2 + a + FoT2_s2 * k + FoT2_s3 * m, FoT2_s1, TXw1 + TXw1_s1 * j + TXw1_s2 * i + TXw1_s3 * m, 1, Nv);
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
            acc += gk_dot_strided(TXv3 + c, TXv3_s1, FvT2 + a + FvT2_s1 * b + FvT2_s2 * i, FvT2_s3, No);
            acc -= gk_dot_strided(TXv3 + c, TXv3_s1, FvT2 + b + FvT2_s1 * a + FvT2_s2 * i, FvT2_s3, No);
            acc -= gk_dot_strided(TXv3 + c, TXv3_s1, FoT2 + b + FoT2_s1 * a + FoT2_s2 * i, FoT2_s3, No);
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(Xvooo + a + Xvooo_s2 * i + Xvooo_s3 * n, Xvooo_s1, TFvovo1 + b + TFvovo1_s2 * c + TFvovo1_s3 * n, TFvovo1_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 2.0 * gk_dot_strided(Xvooo + b + Xvooo_s2 * i + Xvooo_s3 * n, Xvooo_s1, TFvovo1 + a + TFvovo1_s2 * c + TFvovo1_s3 * n, TFvovo1_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(FXv + a + FXv_s2 * i + FXv_s3 * n, FXv_s1, TTvovo + b + TTvovo_s2 * c + TTvovo_s3 * n, TTvovo_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 2.0 * gk_dot_strided(FXv + b + FXv_s2 * i + FXv_s3 * n, FXv_s1, TTvovo + a + TTvovo_s2 * c + TTvovo_s3 * n, TTvovo_s1, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(TXv1 + c + TXv1_s2 * n + TXv1_s3 * i, TXv1_s1, FvT2 + b + FvT2_s1 * a + FvT2_s2 * n, FvT2_s3, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc += 2.0 * gk_dot_strided(TXv1 + c + TXv1_s2 * n + TXv1_s3 * i, TXv1_s1, FoT2 + b + FoT2_s1 * a + FoT2_s2 * n, FoT2_s3, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 2.0 * gk_dot_strided(TXv1 + c + TXv1_s2 * n + TXv1_s3 * i, TXv1_s1, FvT2 + a + FvT2_s1 * b + FvT2_s2 * n, FvT2_s3, No);
            }
            for (int64_t n = 0; n < No; ++n) {
              acc -= 2.0 * gk_dot_strided(TFXv1 + c + TFXv1_s2 * n + TFXv1_s3 * i, TFXv1_s1, T2 + b + T2_s1 * a + T2_s3 * n, T2_s2, No);
            }
            acc += gk_dot_strided(T2 + b + T2_s1 * a + T2_s3 * i, T2_s2, TFXv3 + c, TFXv3_s1, No);
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FoT2 + a + FoT2_s2 * i + FoT2_s3 * m, FoT2_s1, TXv2 + c + TXv2_s2 * b + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FvT2 + FvT2_s1 * a + FvT2_s2 * m + FvT2_s3 * i, 1, TXv2 + c + TXv2_s2 * b + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FvT2 + a + FvT2_s2 * m + FvT2_s3 * i, FvT2_s1, TXv2 + c + TXv2_s2 * b + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FoT2 + FoT2_s1 * b + FoT2_s2 * i + FoT2_s3 * m, 1, TXv2 + c + TXv2_s2 * a + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += gk_dot_strided(FvT2 + b + FvT2_s2 * m + FvT2_s3 * i, FvT2_s1, TXv2 + c + TXv2_s2 * a + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(FvT2 + FvT2_s1 * b + FvT2_s2 * m + FvT2_s3 * i, 1, TXv2 + c + TXv2_s2 * a + TXv2_s3 * m, TXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(T2 + a + T2_s2 * m + T2_s3 * i, T2_s1, TFXv2 + c + TFXv2_s2 * b + TFXv2_s3 * m, TFXv2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= gk_dot_strided(T2 + T2_s1 * b + T2_s2 * m + T2_s3 * i, 1, TFXv2 + c + TFXv2_s2 * a + TFXv2_s3 * m, TFXv2_s1, Nv);
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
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
            acc += gk_dot_strided(TTvv + TTvv_s1 * c, 1, FXw + a + FXw_s1 * b + FXw_s3 * i, FXw_s2, Nv);
            acc += gk_dot_strided(TFvv + TFvv_s1 * c, 1, Xvvvo + a + Xvvvo_s1 * b + Xvvvo_s3 * i, Xvvvo_s2, Nv);
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot_strided(TFXw2 + a + TFXw2_s1 * c + TFXw2_s3 * m, TFXw2_s2, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * i, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(TFXw2 + b + TFXw2_s1 * c + TFXw2_s3 * m, TFXw2_s2, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * i, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot_strided(TXw2 + b + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FoT2 + a + FoT2_s2 * m + FoT2_s3 * i, FoT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot_strided(TXw2 + b + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FvT2 + a + FvT2_s2 * m + FvT2_s3 * i, FvT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(TXw2 + b + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FoT2 + a + FoT2_s2 * i + FoT2_s3 * m, FoT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc += 2.0 * gk_dot_strided(TXw2 + a + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FoT2 + b + FoT2_s2 * i + FoT2_s3 * m, FoT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(TXw2 + a + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FvT2 + b + FvT2_s2 * m + FvT2_s3 * i, FvT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(TXw2 + a + TXw2_s1 * c + TXw2_s3 * m, TXw2_s2, FoT2 + b + FoT2_s2 * m + FoT2_s3 * i, FoT2_s1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(FXw + a + FXw_s1 * b + FXw_s3 * m, FXw_s2, TTvovo + TTvovo_s1 * i + TTvovo_s2 * c + TTvovo_s3 * m, 1, Nv);
            }
            for (int64_t m = 0; m < No; ++m) {
              acc -= 2.0 * gk_dot_strided(Xvvvo + a + Xvvvo_s1 * b + Xvvvo_s3 * m, Xvvvo_s2, TFvovo2 + TFvovo2_s1 * i + TFvovo2_s2 * c + TFvovo2_s3 * m, 1, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc += gk_dot_strided(TFvvvv + b + TFvvvv_s2 * c + TFvvvv_s3 * f, TFvvvv_s1, Xvvvo + a + Xvvvo_s1 * f + Xvvvo_s3 * i, Xvvvo_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc -= gk_dot_strided(TFvvvv + a + TFvvvv_s2 * c + TFvvvv_s3 * f, TFvvvv_s1, Xvvvo + b + Xvvvo_s1 * f + Xvvvo_s3 * i, Xvvvo_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc += gk_dot_strided(TTvvvv + TTvvvv_s1 * a + TTvvvv_s2 * c + TTvvvv_s3 * f, 1, FXw + b + FXw_s1 * f + FXw_s3 * i, FXw_s2, Nv);
            }
            for (int64_t f = 0; f < Nv; ++f) {
              acc -= gk_dot_strided(TTvvvv + TTvvvv_s1 * b + TTvvvv_s2 * c + TTvvvv_s3 * f, 1, FXw + a + FXw_s1 * f + FXw_s3 * i, FXw_s2, Nv);
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
          }
        }
      }
    }
  }
  mem_hook(FvT2, 0, -1);
}

}  // namespace kelvane
