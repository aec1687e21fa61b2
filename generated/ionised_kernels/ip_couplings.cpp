// Written by generated/tools/gen_kernels.py from generated/tools/ip_couplings.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_ip_s1_x3(double* s1, const double* x3, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  {
    for (int64_t i = 0; i < No; ++i) {
      double acc = 0.0;
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t m = 0; m < No; ++m) {
          acc += 0.25 * gk_dot(Rvvoo + Rvvoo_s2 * l + Rvvoo_s3 * m, x3 + x3_s2 * i + x3_s3 * l + x3_s4 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
      }
      s1[i] += acc;
    }
  }
}

void gk_s_ip_s2_x3(double* s2, const double* x3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * l;
            const double w = Fvo[c + Fvo_s1 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc -= 0.5 * gk_dot(Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * l, x3 + x3_s2 * i + x3_s3 * j + x3_s4 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
              const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * l + x3_s4 * m;
              const double w = 0.5 * Rvooo[c + Rvooo_s1 * j + Rvooo_s2 * m + Rvooo_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
              const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * l + x3_s3 * j + x3_s4 * m;
              const double w = 0.5 * Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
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

void gk_s_ip_s3_x1(double* s3, const double* x1, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t s3_s1 = static_cast<int64_t>(Nv);
  const int64_t s3_s2 = s3_s1 * Nv;
  const int64_t s3_s3 = s3_s2 * No;
  const int64_t s3_s4 = s3_s3 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
            const double w = x1[k];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k;
            const double w = x1[i];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i;
            const double w = x1[j];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(s3, a, b, i, j, k, No, Nv, s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_s3_x2(double* s3, const double* x2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t s3_s1 = static_cast<int64_t>(Nv);
  const int64_t s3_s2 = s3_s1 * Nv;
  const int64_t s3_s3 = s3_s2 * No;
  const int64_t s3_s4 = s3_s3 * No;
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Fvo + Fvo_s1 * k;
            const double w = x2[b + x2_s1 * i + x2_s2 * j];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * j;
            const double w = Fvo[b + Fvo_s1 * k];
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Fvo + Fvo_s1 * i;
            const double w = x2[b + x2_s1 * j + x2_s2 * k];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * k;
            const double w = Fvo[b + Fvo_s1 * i];
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = Fvo + Fvo_s1 * j;
            const double w = x2[b + x2_s1 * k + x2_s2 * i];
            for (int64_t a = 0; a < b; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
            const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * i;
            const double w = Fvo[b + Fvo_s1 * j];
            for (int64_t a = 0; a < b; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < b; ++a) {
              double acc = 0.0;
              acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * k, Rvvvo_s2, x2 + x2_s1 * i + x2_s2 * j, 1, Nv);
              acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, x2 + x2_s1 * j + x2_s2 * k, 1, Nv);
              acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * j, Rvvvo_s2, x2 + x2_s1 * k + x2_s2 * i, 1, Nv);
              s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
              const double w = x2[b + x2_s1 * l + x2_s2 * k];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x2 + x2_s1 * l + x2_s2 * k;
              const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k;
              const double w = x2[b + x2_s1 * l + x2_s2 * i];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x2 + x2_s1 * l + x2_s2 * i;
              const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i;
              const double w = x2[b + x2_s1 * l + x2_s2 * j];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x2 + x2_s1 * l + x2_s2 * j;
              const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(s3, a, b, i, j, k, No, Nv, s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_s3_x3(double* s3, const double* x3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t s3_s1 = static_cast<int64_t>(Nv);
  const int64_t s3_s2 = s3_s1 * Nv;
  const int64_t s3_s3 = s3_s2 * No;
  const int64_t s3_s4 = s3_s3 * No;
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < b; ++a) {
              double acc = 0.0;
              acc += gk_dot(Fvv + Fvv_s1 * a, x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k, static_cast<int64_t>(Nv));
              s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * k;
              const double w = Fvv[c + Fvv_s1 * b];
              for (int64_t a = 0; a < b; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * l + x3_s3 * j + x3_s4 * k;
              const double w = Foo[l + Foo_s1 * i];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * l + x3_s4 * k;
              const double w = Foo[l + Foo_s1 * j];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            {
              double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
              const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * l;
              const double w = Foo[l + Foo_s1 * k];
              for (int64_t a = 0; a < b; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t a = 0; a < b; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < k; ++j) {
            for (int64_t i = 0; i < j; ++i) {
              double acc = 0.0;
              acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, x3 + x3_s2 * i + x3_s3 * j + x3_s4 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k] += acc;
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < b; ++a) {
              double acc = 0.0;
              for (int64_t l = 0; l < No; ++l) {
                acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * l, x3 + x3_s1 * b + x3_s2 * l + x3_s3 * j + x3_s4 * k, static_cast<int64_t>(Nv));
              }
              for (int64_t l = 0; l < No; ++l) {
                acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l, x3 + x3_s1 * b + x3_s2 * i + x3_s3 * l + x3_s4 * k, static_cast<int64_t>(Nv));
              }
              for (int64_t l = 0; l < No; ++l) {
                acc -= gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * l, x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * l, static_cast<int64_t>(Nv));
              }
              s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * l + x3_s3 * j + x3_s4 * k;
                const double w = Rvovo[c + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * l + x3_s4 * k;
                const double w = Rvovo[c + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * l;
                const double w = Rvovo[c + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * l + x3_s3 * m + x3_s4 * k;
                const double w = 0.5 * Roooo[l + Roooo_s1 * m + Roooo_s2 * i + Roooo_s3 * j];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * l + x3_s3 * j + x3_s4 * m;
                const double w = 0.5 * Roooo[l + Roooo_s1 * m + Roooo_s2 * i + Roooo_s3 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * l + x3_s4 * m;
                const double w = 0.5 * Roooo[l + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(s3, a, b, i, j, k, No, Nv, s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_s4_x2(double* s4, const double* x2, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t s4_s1 = static_cast<int64_t>(Nv);
  const int64_t s4_s2 = s4_s1 * Nv;
  const int64_t s4_s3 = s4_s2 * Nv;
  const int64_t s4_s4 = s4_s3 * No;
  const int64_t s4_s5 = s4_s4 * No;
  const int64_t s4_s6 = s4_s5 * No;
  const int64_t x2_s1 = static_cast<int64_t>(Nv);
  const int64_t x2_s2 = x2_s1 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * i + x2_s2 * j] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * l];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * j;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l;
                const double w = x2[c + x2_s1 * i + x2_s2 * j];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * k + x2_s2 * l] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * l;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * j];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
                const double w = x2[c + x2_s1 * k + x2_s2 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * i + x2_s2 * l] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * k];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * i + x2_s2 * l;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k;
                const double w = x2[c + x2_s1 * i + x2_s2 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * j + x2_s2 * k] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * l];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * k;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * l;
                const double w = x2[c + x2_s1 * j + x2_s2 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * k + x2_s2 * i] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * l];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * k + x2_s2 * i;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * l;
                const double w = x2[c + x2_s1 * k + x2_s2 * i];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += x2[b + x2_s1 * j + x2_s2 * l] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i];
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x2 + x2_s1 * j + x2_s2 * l;
                const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * i];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i;
                const double w = x2[c + x2_s1 * j + x2_s2 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                gk_signed_fill_h4p3(s4, a, b, c, i, j, k, l, No, Nv, s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l]);
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_ip_s2_x4(double* s2, const double* x4, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t x4_s1 = static_cast<int64_t>(Nv);
  const int64_t x4_s2 = x4_s1 * Nv;
  const int64_t x4_s3 = x4_s2 * Nv;
  const int64_t x4_s4 = x4_s3 * No;
  const int64_t x4_s5 = x4_s4 * No;
  const int64_t x4_s6 = x4_s5 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j; ++i) {
      for (int64_t n = 0; n < No; ++n) {
        for (int64_t m = 0; m < No; ++m) {
          for (int64_t e = 0; e < Nv; ++e) {
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
                const double* __restrict p0 = x4 + x4_s1 * d + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * n;
                const double w = 0.25 * Rvvoo[d + Rvvoo_s1 * e + Rvvoo_s2 * m + Rvvoo_s3 * n];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] += w * p0[a];
                }
              }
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

void gk_s_ip_s3_x4(double* s3, const double* x4, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t s3_s1 = static_cast<int64_t>(Nv);
  const int64_t s3_s2 = s3_s1 * Nv;
  const int64_t s3_s3 = s3_s2 * No;
  const int64_t s3_s4 = s3_s3 * No;
  const int64_t x4_s1 = static_cast<int64_t>(Nv);
  const int64_t x4_s2 = x4_s1 * Nv;
  const int64_t x4_s3 = x4_s2 * Nv;
  const int64_t x4_s4 = x4_s3 * No;
  const int64_t x4_s5 = x4_s4 * No;
  const int64_t x4_s6 = x4_s5 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                const double w = Fvo[e + Fvo_s1 * m];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * n + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                  const double w = 0.5 * Rvooo[e + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * n];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * n + x4_s5 * k + x4_s6 * m;
                  const double w = 0.5 * Rvooo[e + Rvooo_s1 * j + Rvooo_s2 * m + Rvooo_s3 * n];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * n + x4_s6 * m;
                  const double w = 0.5 * Rvooo[e + Rvooo_s1 * k + Rvooo_s2 * m + Rvooo_s3 * n];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < b; ++a) {
              double acc = 0.0;
              for (int64_t f = 0; f < Nv; ++f) {
                for (int64_t m = 0; m < No; ++m) {
                  acc -= 0.5 * gk_dot(Rvvvo + Rvvvo_s1 * f + Rvvvo_s2 * a + Rvvvo_s3 * m, x4 + x4_s1 * b + x4_s2 * f + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m, static_cast<int64_t>(Nv));
                }
              }
              s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k] += acc;
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k; ++j) {
      for (int64_t i = 0; i < j; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t m = 0; m < No; ++m) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s3 + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k;
                  const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * f + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                  const double w = 0.5 * Rvvvo[e + Rvvvo_s1 * f + Rvvvo_s2 * b + Rvvvo_s3 * m];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            gk_signed_fill_h3p2(s3, a, b, i, j, k, No, Nv, s3[a + s3_s1 * b + s3_s2 * i + s3_s3 * j + s3_s4 * k]);
          }
        }
      }
    }
  }
}

void gk_s_ip_s4_x3(double* s4, const double* x3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t s4_s1 = static_cast<int64_t>(Nv);
  const int64_t s4_s2 = s4_s1 * Nv;
  const int64_t s4_s3 = s4_s2 * Nv;
  const int64_t s4_s4 = s4_s3 * No;
  const int64_t s4_s5 = s4_s4 * No;
  const int64_t s4_s6 = s4_s5 * No;
  const int64_t x3_s1 = static_cast<int64_t>(Nv);
  const int64_t x3_s2 = x3_s1 * Nv;
  const int64_t x3_s3 = x3_s2 * No;
  const int64_t x3_s4 = x3_s3 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Fvo + Fvo_s1 * i;
                const double w = x3[b + x3_s1 * c + x3_s2 * j + x3_s3 * k + x3_s4 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Fvo + Fvo_s1 * j;
                const double w = x3[b + x3_s1 * c + x3_s2 * i + x3_s3 * k + x3_s4 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Fvo + Fvo_s1 * k;
                const double w = x3[b + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = Fvo + Fvo_s1 * l;
                const double w = x3[b + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * j + x3_s3 * k + x3_s4 * l;
                const double w = Fvo[b + Fvo_s1 * i];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * k + x3_s4 * l;
                const double w = Fvo[b + Fvo_s1 * j];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * l;
                const double w = Fvo[b + Fvo_s1 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * k;
                const double w = Fvo[b + Fvo_s1 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * j + x3_s3 * k + x3_s4 * l;
                const double w = Fvo[c + Fvo_s1 * i];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * k + x3_s4 * l;
                const double w = Fvo[c + Fvo_s1 * j];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * l;
                const double w = Fvo[c + Fvo_s1 * k];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              {
                double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k;
                const double w = Fvo[c + Fvo_s1 * l];
                for (int64_t a = 0; a < b; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * k + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * j + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * j + x3_s4 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l;
                  const double w = x3[b + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * j];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * k + x3_s4 * l;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * j + x3_s4 * l;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * j + x3_s4 * k;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * l;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * k;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * c + x3_s2 * m + x3_s3 * i + x3_s4 * j;
                  const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * k + x3_s4 * l;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * j + x3_s4 * l;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * j + x3_s4 * k;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * i + x3_s4 * l;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * i + x3_s4 * k;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x3 + x3_s1 * b + x3_s2 * m + x3_s3 * i + x3_s4 * j;
                  const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc -= gk_dot_strided(Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * i, Rvvvo_s2, x3 + x3_s1 * a + x3_s2 * j + x3_s3 * k + x3_s4 * l, 1, Nv);
                  acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * j, Rvvvo_s2, x3 + x3_s1 * a + x3_s2 * i + x3_s3 * k + x3_s4 * l, 1, Nv);
                  acc -= gk_dot_strided(Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * k, Rvvvo_s2, x3 + x3_s1 * a + x3_s2 * i + x3_s3 * j + x3_s4 * l, 1, Nv);
                  acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * l, Rvvvo_s2, x3 + x3_s1 * a + x3_s2 * i + x3_s3 * j + x3_s4 * k, 1, Nv);
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * i;
                  const double w = x3[e + x3_s1 * c + x3_s2 * j + x3_s3 * k + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * j;
                  const double w = x3[e + x3_s1 * c + x3_s2 * i + x3_s3 * k + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * k;
                  const double w = x3[e + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * l;
                  const double w = x3[e + x3_s1 * c + x3_s2 * i + x3_s3 * j + x3_s4 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * i;
                  const double w = x3[e + x3_s1 * b + x3_s2 * j + x3_s3 * k + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * j;
                  const double w = x3[e + x3_s1 * b + x3_s2 * i + x3_s3 * k + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * k;
                  const double w = x3[e + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * l;
                  const double w = x3[e + x3_s1 * b + x3_s2 * i + x3_s3 * j + x3_s4 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                gk_signed_fill_h4p3(s4, a, b, c, i, j, k, l, No, Nv, s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l]);
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_ip_s4_x4(double* s4, const double* x4, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t s4_s1 = static_cast<int64_t>(Nv);
  const int64_t s4_s2 = s4_s1 * Nv;
  const int64_t s4_s3 = s4_s2 * Nv;
  const int64_t s4_s4 = s4_s3 * No;
  const int64_t s4_s5 = s4_s4 * No;
  const int64_t s4_s6 = s4_s5 * No;
  const int64_t x4_s1 = static_cast<int64_t>(Nv);
  const int64_t x4_s2 = x4_s1 * Nv;
  const int64_t x4_s3 = x4_s2 * Nv;
  const int64_t x4_s4 = x4_s3 * No;
  const int64_t x4_s5 = x4_s4 * No;
  const int64_t x4_s6 = x4_s5 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += gk_dot(Fvv + Fvv_s1 * a, x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l, static_cast<int64_t>(Nv));
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                  const double w = Fvv[e + Fvv_s1 * b];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                  const double w = Fvv[e + Fvv_s1 * c];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * m + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                  const double w = Foo[m + Foo_s1 * i];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * m + x4_s5 * k + x4_s6 * l;
                  const double w = Foo[m + Foo_s1 * j];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * l;
                  const double w = Foo[m + Foo_s1 * k];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                  const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                  const double w = Foo[m + Foo_s1 * l];
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, x4 + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  for (int64_t f = 0; f < Nv; ++f) {
                    acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s1 * f + Rvvvv_s2 * a + Rvvvv_s3 * c, x4 + x4_s1 * b + x4_s2 * f + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l, static_cast<int64_t>(Nv));
                  }
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t f = 0; f < Nv; ++f) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * f + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                    const double w = 0.5 * Rvvvv[e + Rvvvv_s1 * f + Rvvvv_s2 * b + Rvvvv_s3 * c];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  double acc = 0.0;
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * m, x4 + x4_s1 * b + x4_s2 * c + x4_s3 * m + x4_s4 * j + x4_s5 * k + x4_s6 * l, static_cast<int64_t>(Nv));
                  }
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * m + x4_s5 * k + x4_s6 * l, static_cast<int64_t>(Nv));
                  }
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * l, static_cast<int64_t>(Nv));
                  }
                  for (int64_t m = 0; m < No; ++m) {
                    acc -= gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m, static_cast<int64_t>(Nv));
                  }
                  s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * c + x4_s3 * m + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * c + x4_s3 * i + x4_s4 * m + x4_s5 * k + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * e + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                    const double w = Rvovo[e + Rvovo_s1 * l + Rvovo_s2 * b + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * m + x4_s4 * j + x4_s5 * k + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * c + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * m + x4_s5 * k + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * l;
                    const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * e + x4_s3 * i + x4_s4 * j + x4_s5 * k + x4_s6 * m;
                    const double w = Rvovo[e + Rvovo_s1 * l + Rvovo_s2 * c + Rvovo_s3 * m];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] -= w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * m + x4_s4 * n + x4_s5 * k + x4_s6 * l;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * j];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * m + x4_s4 * j + x4_s5 * n + x4_s6 * l;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * k];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * m + x4_s4 * j + x4_s5 * k + x4_s6 * n;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * l];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * m + x4_s5 * n + x4_s6 * l;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * j + Roooo_s3 * k];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * m + x4_s5 * k + x4_s6 * n;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * j + Roooo_s3 * l];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c; ++b) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = s4 + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l;
                    const double* __restrict p0 = x4 + x4_s1 * b + x4_s2 * c + x4_s3 * i + x4_s4 * j + x4_s5 * m + x4_s6 * n;
                    const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * k + Roooo_s3 * l];
                    for (int64_t a = 0; a < b; ++a) {
                      r[a] += w * p0[a];
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                gk_signed_fill_h4p3(s4, a, b, c, i, j, k, l, No, Nv, s4[a + s4_s1 * b + s4_s2 * c + s4_s3 * i + s4_s4 * j + s4_s5 * k + s4_s6 * l]);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
