// Written by generated/tools/gen_kernels.py from generated/tools/quad_r4_t4.terms; do not edit.
#include "generated/quad_kernels/quad_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_quad_r4_t4(double* R4, const double* T4, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R4_s1 = static_cast<int64_t>(Nv);
  const int64_t R4_s2 = R4_s1 * Nv;
  const int64_t R4_s3 = R4_s2 * Nv;
  const int64_t R4_s4 = R4_s3 * Nv;
  const int64_t R4_s5 = R4_s4 * No;
  const int64_t R4_s6 = R4_s5 * No;
  const int64_t R4_s7 = R4_s6 * No;
  const int64_t T4_s1 = static_cast<int64_t>(Nv);
  const int64_t T4_s2 = T4_s1 * Nv;
  const int64_t T4_s3 = T4_s2 * Nv;
  const int64_t T4_s4 = T4_s3 * Nv;
  const int64_t T4_s5 = T4_s4 * No;
  const int64_t T4_s6 = T4_s5 * No;
  const int64_t T4_s7 = T4_s6 * No;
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
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < d; ++c) {
                for (int64_t b = 0; b < c; ++b) {
                  for (int64_t a = 0; a < b; ++a) {
                    double acc = 0.0;
                    acc += gk_dot(Fvv + Fvv_s1 * a, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv));
                    R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l] += acc;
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
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
                    const double w = Fvv[e + Fvv_s1 * d];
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
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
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
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < d; ++c) {
                for (int64_t b = 0; b < c; ++b) {
                  for (int64_t a = 0; a < b; ++a) {
                    double acc = 0.0;
                    acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, T4 + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                    for (int64_t f = 0; f < Nv; ++f) {
                      acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s1 * f + Rvvvv_s2 * a + Rvvvv_s3 * c, T4 + T4_s1 * b + T4_s2 * f + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv));
                    }
                    for (int64_t f = 0; f < Nv; ++f) {
                      acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s1 * f + Rvvvv_s2 * a + Rvvvv_s3 * d, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv));
                    }
                    R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l] += acc;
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
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * f + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
                      const double w = 0.5 * Rvvvv[e + Rvvvv_s1 * f + Rvvvv_s2 * b + Rvvvv_s3 * d];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * f + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * l;
                      const double w = 0.5 * Rvvvv[e + Rvvvv_s1 * f + Rvvvv_s2 * c + Rvvvv_s3 * d];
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
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < d; ++c) {
                for (int64_t b = 0; b < c; ++b) {
                  for (int64_t a = 0; a < b; ++a) {
                    double acc = 0.0;
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * m, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv));
                    }
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * l, static_cast<int64_t>(Nv));
                    }
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * l, static_cast<int64_t>(Nv));
                    }
                    for (int64_t m = 0; m < No; ++m) {
                      acc -= gk_dot(Rvovo + Rvovo_s1 * l + Rvovo_s2 * a + Rvovo_s3 * m, T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m, static_cast<int64_t>(Nv));
                    }
                    R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l] += acc;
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
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * l;
                      const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * d + Rvovo_s3 * m];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * l;
                      const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * d + Rvovo_s3 * m];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * l;
                      const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * d + Rvovo_s3 * m];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * e + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * e + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * e + T4_s4 * i + T4_s5 * j + T4_s6 * k + T4_s7 * m;
                      const double w = Rvovo[e + Rvovo_s1 * l + Rvovo_s2 * d + Rvovo_s3 * m];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * n + T4_s6 * k + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * n + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * n + T4_s7 * l;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * m + T4_s5 * j + T4_s6 * k + T4_s7 * n;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * m + T4_s6 * k + T4_s7 * n;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    {
                      double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                      const double* __restrict p0 = T4 + T4_s1 * b + T4_s2 * c + T4_s3 * d + T4_s4 * i + T4_s5 * j + T4_s6 * m + T4_s7 * n;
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  gk_signed_fill_r4(R4, a, b, c, d, i, j, k, l, No, Nv, R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l]);
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
