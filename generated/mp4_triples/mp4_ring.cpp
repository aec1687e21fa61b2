// Written by generated/tools/gen_kernels.py from generated/tools/mp4_ring.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_ring_vovo(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Rvovo, int32_t No, int32_t Nv) {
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
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t XRvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t XRvooo_s2 = XRvooo_s1 * No;
  const int64_t XRvooo_s3 = XRvooo_s2 * No;
  const int64_t TTvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t TTvovo_s2 = TTvovo_s1 * No;
  const int64_t TTvovo_s3 = TTvovo_s2 * Nv;
  const int64_t TRvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t TRvovo_s2 = TRvovo_s1 * No;
  const int64_t TRvovo_s3 = TRvovo_s2 * Nv;
  const int64_t scratch_doubles = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* XRvooo = static_cast<double*>(mem_hook(nullptr, 8 * scratch_doubles, 1));
  double* TTvovo = XRvooo + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* TRvovo = TTvovo + static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) XRvooo[p] = 0.0;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              acc += gk_dot(Xvooo + Xvooo_s1 * j + Xvooo_s2 * l + Xvooo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
            }
            XRvooo[a + XRvooo_s1 * i + XRvooo_s2 * j + XRvooo_s3 * k] += acc;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) TRvovo[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * k, T2_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * k, 1, Nv);
            }
            TRvovo[a + TRvovo_s1 * i + TRvovo_s2 * b + TRvovo_s3 * j] += acc;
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
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * XRvooo[a + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * XRvooo[a + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * l] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * XRvooo[a + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * XRvooo[a + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * l] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc -= 0.25 * XRvooo[a + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t m = 0; m < No; ++m) {
                acc += 0.25 * XRvooo[a + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * XRvooo[b + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * k] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * XRvooo[b + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * l] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * XRvooo[b + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * j] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * XRvooo[b + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * l] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * XRvooo[b + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * j] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * XRvooo[b + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * k] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * j + XRvooo_s2 * m + XRvooo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * k + XRvooo_s2 * m + XRvooo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, XRvooo + XRvooo_s1 * l + XRvooo_s2 * m + XRvooo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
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
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  acc -= 0.5 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot(TTvovo + TTvovo_s1 * m + TTvovo_s2 * b + TTvovo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  acc -= 0.5 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot(TTvovo + TTvovo_s1 * m + TTvovo_s2 * b + TTvovo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  acc += 0.5 * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot(TTvovo + TTvovo_s1 * m + TTvovo_s2 * b + TTvovo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  acc += 0.5 * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot(TTvovo + TTvovo_s1 * m + TTvovo_s2 * b + TTvovo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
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
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * TRvovo[a + TRvovo_s1 * j + TRvovo_s2 * b + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * TRvovo[a + TRvovo_s1 * k + TRvovo_s2 * b + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * TRvovo[a + TRvovo_s1 * l + TRvovo_s2 * b + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[a + TRvovo_s1 * j + TRvovo_s2 * c + TRvovo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, 1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[a + TRvovo_s1 * k + TRvovo_s2 * c + TRvovo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, 1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[a + TRvovo_s1 * l + TRvovo_s2 * c + TRvovo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k, 1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[b + TRvovo_s1 * j + TRvovo_s2 * a + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[b + TRvovo_s1 * k + TRvovo_s2 * a + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * TRvovo[b + TRvovo_s1 * l + TRvovo_s2 * a + TRvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, TRvovo + TRvovo_s1 * j + TRvovo_s2 * c + TRvovo_s3 * m, 1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, TRvovo + TRvovo_s1 * k + TRvovo_s2 * c + TRvovo_s3 * m, 1, Nv);
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, TRvovo + TRvovo_s1 * l + TRvovo_s2 * c + TRvovo_s3 * m, 1, Nv);
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * j + TRvovo_s2 * a + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * k + TRvovo_s2 * a + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.25 * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * l + TRvovo_s2 * a + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * j + TRvovo_s2 * b + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * k + TRvovo_s2 * b + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t m = 0; m < No; ++m) {
                  acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, TRvovo + TRvovo_s1 * l + TRvovo_s2 * b + TRvovo_s3 * m, static_cast<int64_t>(Nv));
                }
              }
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
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * d + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m] * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * d + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * d + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l] * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * d + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m] * gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, T2 + T2_s1 * b + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, T2 + T2_s1 * b + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, T2 + T2_s1 * b + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, T2 + T2_s1 * b + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m] * gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, T2 + T2_s1 * c + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, T2 + T2_s1 * c + T2_s2 * n + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, T2 + T2_s1 * c + T2_s2 * n + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * j + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m] * T2[a + T2_s1 * d + T2_s2 * n + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[b + T2_s1 * d + T2_s2 * n + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[b + T2_s1 * d + T2_s2 * n + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[b + T2_s1 * d + T2_s2 * n + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[b + T2_s1 * d + T2_s2 * n + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * j + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc -= 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * T2[d + T2_s1 * a + T2_s2 * n + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * n + Xvooo_s2 * m + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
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
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t d = 0; d < Nv; ++d) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= 0.25 * Xvooo[d + Xvooo_s1 * n + Xvooo_s2 * j + Xvooo_s3 * k] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * n + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t d = 0; d < Nv; ++d) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= 0.25 * Xvooo[d + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * l] * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * n + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t d = 0; d < Nv; ++d) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= 0.25 * Xvooo[d + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * j] * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * n + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[a + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * j + Xvooo_s3 * k, Rvovo + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[a + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[a + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[b + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * j + Xvooo_s3 * k, Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[b + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * k + Xvooo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t n = 0; n < No; ++n) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[b + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot(Xvooo + Xvooo_s1 * n + Xvooo_s2 * l + Xvooo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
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
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * k + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * l + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * j + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m] * gk_dot_strided(Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, 1, T2 + e + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j] * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * k + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k] * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * l + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l] * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l] * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * j + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m] * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m] * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m] * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + e + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * k + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * l + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * j] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * k] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * j + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, Xvvvo + b + Xvvvo_s2 * e + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * k + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * l + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * j + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m] * T2[e + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * k + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * l + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * m + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * j + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d = 0; d < Nv; ++d) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m] * T2[e + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * k + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * l + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * j + T2_s3 * m] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t d = 0; d < Nv; ++d) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * Rvovo[d + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m] * T2[e + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * e + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * k + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * l + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * m + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * j + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * m + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * k + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * l + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * m + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * m + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * j + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * c + T2_s2 * j + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * k + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * l + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * j + T2_s3 * m] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t m = 0; m < No; ++m) {
                      acc += 0.25 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[e + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * e + Xvvvo_s3 * m, Rvovo + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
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
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k] * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l] * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i] * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j] * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i] * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, T2 + T2_s1 * e + T2_s2 * m + T2_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[a + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, T2 + T2_s1 * b + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, T2 + T2_s1 * d + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[b + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + a + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc += 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[b + T2_s1 * e + T2_s2 * m + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvooo[d + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, T2 + T2_s1 * a + T2_s2 * m + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[d + T2_s1 * b + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[a + T2_s1 * d + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * i + Xvooo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * j + Xvooo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * k + Xvooo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * i] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc += 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[b + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot(Xvooo + Xvooo_s1 * m + Xvooo_s2 * l + Xvooo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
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
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * i + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * j + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * k + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * i + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, T2 + f + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * i, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * i, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * k] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * j, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * i + T2_s3 * l] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * j, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * j + T2_s3 * l] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * k, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * i] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * k, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * k + T2_s3 * j] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * j + T2_s3 * i] * gk_dot_strided(Xvvvo + a + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * i] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * j] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * i + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * j + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * k] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * l + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * k + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * i + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * Xvvvo[b + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l] * gk_dot_strided(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, 1, T2 + f + T2_s2 * j + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * i, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * i, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * k] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * j, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * i + T2_s3 * l] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * j, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * j + T2_s3 * l] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * k, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * i] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * k, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * k + T2_s3 * j] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * i + T2_s3 * k] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * j + T2_s3 * i] * gk_dot_strided(Xvvvo + b + Xvvvo_s2 * f + Xvvvo_s3 * l, Xvvvo_s1, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * k + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * l + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * i + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * j + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * l + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * k + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * i + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t e = 0; e < Nv; ++e) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l] * T2[f + T2_s1 * e + T2_s2 * j + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * i + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * j + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * k + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * i + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l] * T2[f + T2_s1 * b + T2_s2 * j + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * k + T2_s3 * j, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * f + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * i + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * j + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * l + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * k + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * i + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * b + T2_s2 * j + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * i + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * j + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * l + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * k + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * i + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * d + T2_s2 * j + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * i, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * i + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * j, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * j + T2_s3 * l] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * l + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * k, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * k + T2_s3 * j] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * i + T2_s3 * k] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t j = 0; j < No; ++j) {
                  for (int64_t f = 0; f < Nv; ++f) {
                    for (int64_t l = 0; l < No; ++l) {
                      acc -= 0.25 * T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * j] * T2[f + T2_s1 * a + T2_s2 * j + T2_s3 * i] * gk_dot(Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * f + Xvvvo_s3 * l, Rvovo + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
          }
        }
      }
    }
  }
  mem_hook(XRvooo, 0, -1);
}

}  // namespace kelvane
