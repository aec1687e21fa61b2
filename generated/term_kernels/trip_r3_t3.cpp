// Written by generated/tools/gen_kernels.py from generated/tools/trip_r3_t3.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

void gk_s_trip_r3_t3_reference(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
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
  if (Fvv != nullptr) {
    {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < k + 1; ++j) {
          for (int64_t i = 0; i < j + 1; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                for (int64_t a = 0; a < b + 1; ++a) {
                  double acc = 0.0;
                  acc += gk_dot(Fvv + Fvv_s1 * a, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                  R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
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
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvv[e + Fvv_s1 * b];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvv[e + Fvv_s1 * c];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
  if (Foo != nullptr) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                  const double w = Foo[m + Foo_s1 * i];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * k;
                  const double w = Foo[m + Foo_s1 * j];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                  const double w = Foo[m + Foo_s1 * k];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, T3 + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                for (int64_t f = 0; f < Nv; ++f) {
                  acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s1 * f + Rvvvv_s2 * a + Rvvvv_s3 * c, T3 + T3_s1 * b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = 0.5 * Rvvvv[e + Rvvvv_s1 * f + Rvvvv_s2 * b + Rvvvv_s3 * c];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < No; ++m) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t m = 0; m < No; ++m) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * m, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * m, static_cast<int64_t>(Nv));
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * c + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * m + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                  const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                  const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * m];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * n + T3_s5 * k;
                  const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * j];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * n;
                  const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * k];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * n;
                  const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * j + Roooo_s3 * k];
                  for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t a = 0; a < b + 1; ++a) {
              gk_signed_fill_r3(R3, a, b, c, i, j, k, No, Nv, R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k]);
            }
          }
        }
      }
    }
  }
}

void gk_s_trip_r3_t3(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t3_reference(R3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
    return;
  }
  gk_s_trip_r3_t3_unfilled(R3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, false);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_t3_rows(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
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
  if (Fvv != nullptr) {
    {
      const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
      const int64_t zs2 = zs1 * (No * (No - 1) * (No - 2) / 6);
      const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) * (No - 2) / 6) * static_cast<int64_t>(Nv);
      double* const __restrict z = gk_gathered_buffer(z_n);
      const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Fvv_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, T3_s1, 1}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s3, zs1}, {static_cast<int64_t>(No), 0, T3_s4, 0}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}};
      const GkSpinAxis spin[] = {{1, -1, 0, -1}, {1, 0, 1, -1}, {1, 0, 1, -1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {1, 1, 1, 0}};
      const GkProductPair pairs[] = {{1, 2}, {3, 4}, {4, 5}};
      gk_gathered_product_pairs_set_ms(z, Fvv, T3, 1.0, axes, 1, 5, 1, pairs, 3, spin);
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
            const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
            for (int64_t c = sr.c0; c < sr.c1; ++c) {
              for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
                const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
                for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                  double acc = 0.0;
                  acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * a];
                  acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * b];
                  acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6) + zs2 * c];
                  R3[R3_row + a] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  if (Foo != nullptr) {
    {
      const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6);
      const int64_t zs2 = zs1 * (No * (No - 1) / 2);
      const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(No);
      double* const __restrict z = gk_gathered_buffer(z_n);
      const GkProductAxis axes[] = {{static_cast<int64_t>(No), Foo_s1, 0, zs2}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, T3_s1, 0}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s4, zs1}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(No), 1, T3_s3, 0}};
      const GkSpinAxis spin[] = {{0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 1, -1, 0}};
      const GkProductPair pairs[] = {{1, 2}, {2, 3}, {4, 5}};
      gk_gathered_product_pairs_set_ms(z, Foo, T3, 1.0, axes, 1, 5, 1, pairs, 3, spin);
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
            const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
            for (int64_t c = sr.c0; c < sr.c1; ++c) {
              for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
                const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
                for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                  double acc = 0.0;
                  acc += -1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (j + k * (k - 1) / 2) + zs2 * i];
                  acc += 1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + k * (k - 1) / 2) + zs2 * j];
                  acc += -1.0 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * (i + j * (j - 1) / 2) + zs2 * k];
                  R3[R3_row + a] += acc;
                }
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) * (No - 2) / 6);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), Rvvvv_s2, 0, 1}, {static_cast<int64_t>(Nv), Rvvvv_s3, 0, 0}, {static_cast<int64_t>(Nv), 0, T3_s2, zs1}, {static_cast<int64_t>(No), 0, T3_s3, zs2}, {static_cast<int64_t>(No), 0, T3_s4, 0}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(Nv), Rvvvv_s1, T3_s1, 0}};
    const GkSpinAxis spin[] = {{1, -1, 0, -1}, {1, -1, 0, -1}, {1, 0, 1, -1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {3, 4}, {4, 5}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, Rvvvv, T3, 1.0, axes, 2, 4, 2, pairs, 4, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += 0.5 * z[(a + b * (b - 1) / 2) + zs1 * c + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += -0.5 * z[(a + c * (c - 1) / 2) + zs1 * b + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                acc += 0.5 * z[(b + c * (c - 1) / 2) + zs1 * a + zs2 * (i + j * (j - 1) / 2 + k * (k - 1) * (k - 2) / 6)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) / 2);
    const int64_t zs2 = zs1 * (No * (No - 1) / 2);
    const int64_t zs3 = zs2 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No * (No - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Rvovo_s1, 0, zs2}, {static_cast<int64_t>(Nv), Rvovo_s2, 0, zs3}, {static_cast<int64_t>(Nv), 0, T3_s1, 1}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s4, zs1}, {static_cast<int64_t>(No), 0, T3_s5, 0}, {static_cast<int64_t>(Nv), 1, 1, 0}, {static_cast<int64_t>(No), Rvovo_s3, T3_s3, 0}};
    const GkSpinAxis spin[] = {{0, 1, 0, 1}, {1, -1, 0, -1}, {1, 0, 1, -1}, {1, 0, 1, -1}, {0, 0, -1, 1}, {0, 0, -1, 1}, {1, 1, 1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{2, 3}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Rvovo, T3, 1.0, axes, 2, 4, 2, pairs, 2, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * a];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * b];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (j + k * (k - 1) / 2) + zs2 * i + zs3 * c];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * a];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * b];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + k * (k - 1) / 2) + zs2 * j + zs3 * c];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * a];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * b];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * (i + j * (j - 1) / 2) + zs2 * k + zs3 * c];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    const int64_t zs1 = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6);
    const int64_t zs2 = zs1 * (No);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) * (Nv - 2) / 6) * static_cast<int64_t>(No) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(No), Roooo_s2, 0, zs2}, {static_cast<int64_t>(No), Roooo_s3, 0, 0}, {static_cast<int64_t>(Nv), 0, 1, 1}, {static_cast<int64_t>(Nv), 0, T3_s1, 0}, {static_cast<int64_t>(Nv), 0, T3_s2, 0}, {static_cast<int64_t>(No), 0, T3_s5, zs1}, {static_cast<int64_t>(No), 1, T3_s3, 0}, {static_cast<int64_t>(No), Roooo_s1, T3_s4, 0}};
    const GkSpinAxis spin[] = {{0, -1, 0, -1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 1, -1, 0}, {0, 1, -1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {2, 3}, {3, 4}, {6, 7}};
    gk_gathered_product_pairs_set_ms(z, Roooo, T3, 1.0, axes, 2, 4, 2, pairs, 4, spin);
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, Nv);
          const GkTriplesBlock tb = gk_triples_block(R3_out, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c) {
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b) {
              const int64_t R3_row = gk_triples_row(R3_out, tb, b, c);
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) {
                double acc = 0.0;
                acc += 0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * k + zs2 * (i + j * (j - 1) / 2)];
                acc += -0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * j + zs2 * (i + k * (k - 1) / 2)];
                acc += 0.5 * z[(a + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6) + zs1 * i + zs2 * (j + k * (k - 1) / 2)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_trip_r3_t3_unfilled(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t3_reference(R3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
    return;
  }
  gk_s_trip_r3_t3_rows(R3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_t3_packed(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  gk_s_trip_r3_t3_rows(R3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv, gk_triples_packed(No, Nv));
}

void gk_s_trip_r3_t3_fock(double* R3, const double* T3, const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc += gk_dot(Fvv + Fvv_s1 * a, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                const double w = Fvv[e + Fvv_s1 * b];
                for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t e = 0; e < Nv; ++e) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                const double w = Fvv[e + Fvv_s1 * c];
                for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                const double w = Foo[m + Foo_s1 * i];
                for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * k;
                const double w = Foo[m + Foo_s1 * j];
                for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t m = 0; m < No; ++m) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                const double w = Foo[m + Foo_s1 * k];
                for (int64_t a = 0; a < b + 1; ++a) {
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
    for (int64_t j = 0; j < k + 1; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            for (int64_t a = 0; a < b + 1; ++a) {
              gk_signed_fill_r3(R3, a, b, c, i, j, k, No, Nv, R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k]);
            }
          }
        }
      }
    }
  }
}

void gk_u_trip_r3_t3(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa, const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R3aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t R3aaa_s2 = R3aaa_s1 * Nva;
  const int64_t R3aaa_s3 = R3aaa_s2 * Nva;
  const int64_t R3aaa_s4 = R3aaa_s3 * Noa;
  const int64_t R3aaa_s5 = R3aaa_s4 * Noa;
  const int64_t R3bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t R3bbb_s2 = R3bbb_s1 * Nvb;
  const int64_t R3bbb_s3 = R3bbb_s2 * Nvb;
  const int64_t R3bbb_s4 = R3bbb_s3 * Nob;
  const int64_t R3bbb_s5 = R3bbb_s4 * Nob;
  const int64_t R3aab_s1 = static_cast<int64_t>(Nva);
  const int64_t R3aab_s2 = R3aab_s1 * Nva;
  const int64_t R3aab_s3 = R3aab_s2 * Nvb;
  const int64_t R3aab_s4 = R3aab_s3 * Noa;
  const int64_t R3aab_s5 = R3aab_s4 * Noa;
  const int64_t R3abb_s1 = static_cast<int64_t>(Nva);
  const int64_t R3abb_s2 = R3abb_s1 * Nvb;
  const int64_t R3abb_s3 = R3abb_s2 * Nvb;
  const int64_t R3abb_s4 = R3abb_s3 * Noa;
  const int64_t R3abb_s5 = R3abb_s4 * Nob;
  const int64_t T3aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t T3aaa_s2 = T3aaa_s1 * Nva;
  const int64_t T3aaa_s3 = T3aaa_s2 * Nva;
  const int64_t T3aaa_s4 = T3aaa_s3 * Noa;
  const int64_t T3aaa_s5 = T3aaa_s4 * Noa;
  const int64_t T3bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T3bbb_s2 = T3bbb_s1 * Nvb;
  const int64_t T3bbb_s3 = T3bbb_s2 * Nvb;
  const int64_t T3bbb_s4 = T3bbb_s3 * Nob;
  const int64_t T3bbb_s5 = T3bbb_s4 * Nob;
  const int64_t T3aab_s1 = static_cast<int64_t>(Nva);
  const int64_t T3aab_s2 = T3aab_s1 * Nva;
  const int64_t T3aab_s3 = T3aab_s2 * Nvb;
  const int64_t T3aab_s4 = T3aab_s3 * Noa;
  const int64_t T3aab_s5 = T3aab_s4 * Noa;
  const int64_t T3abb_s1 = static_cast<int64_t>(Nva);
  const int64_t T3abb_s2 = T3abb_s1 * Nvb;
  const int64_t T3abb_s3 = T3abb_s2 * Nvb;
  const int64_t T3abb_s4 = T3abb_s3 * Noa;
  const int64_t T3abb_s5 = T3abb_s4 * Nob;
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooooaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooaa_s2 = Rooooaa_s1 * Noa;
  const int64_t Rooooaa_s3 = Rooooaa_s2 * Noa;
  const int64_t Roooobb_s1 = static_cast<int64_t>(Nob);
  const int64_t Roooobb_s2 = Roooobb_s1 * Nob;
  const int64_t Roooobb_s3 = Roooobb_s2 * Nob;
  const int64_t Rooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooab_s2 = Rooooab_s1 * Nob;
  const int64_t Rooooab_s3 = Rooooab_s2 * Noa;
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoab_s2 = Rvovoab_s1 * Nob;
  const int64_t Rvovoab_s3 = Rvovoab_s2 * Nva;
  const int64_t Rvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoba_s2 = Rvovoba_s1 * Noa;
  const int64_t Rvovoba_s3 = Rvovoba_s2 * Nvb;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  const int64_t Rvvvvaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvvaa_s2 = Rvvvvaa_s1 * Nva;
  const int64_t Rvvvvaa_s3 = Rvvvvaa_s2 * Nva;
  const int64_t Rvvvvbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvvbb_s2 = Rvvvvbb_s1 * Nvb;
  const int64_t Rvvvvbb_s3 = Rvvvvbb_s2 * Nvb;
  const int64_t Rvvvvab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvvab_s2 = Rvvvvab_s1 * Nvb;
  const int64_t Rvvvvab_s3 = Rvvvvab_s2 * Nva;
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += gk_dot(Fvva + Fvva_s1 * a, T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k, static_cast<int64_t>(Nva));
                R3aaa[a + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t e = 0; e < Nva; ++e) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * e + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
                const double w = Fvva[e + Fvva_s1 * b];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t e = 0; e < Nva; ++e) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * e + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
                const double w = Fvva[e + Fvva_s1 * c];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * m + T3aaa_s4 * j + T3aaa_s5 * k;
                const double w = Fooa[m + Fooa_s1 * i];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * m + T3aaa_s5 * k;
                const double w = Fooa[m + Fooa_s1 * j];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * m;
                const double w = Fooa[m + Fooa_s1 * k];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += 0.5 * gk_dot(Rvvvvaa + Rvvvvaa_s2 * a + Rvvvvaa_s3 * b, T3aaa + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
                for (int64_t f = 0; f < Nva; ++f) {
                  acc += 0.5 * gk_dot(Rvvvvaa + Rvvvvaa_s1 * f + Rvvvvaa_s2 * a + Rvvvvaa_s3 * c, T3aaa + T3aaa_s1 * b + T3aaa_s2 * f + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k, static_cast<int64_t>(Nva));
                }
                R3aaa[a + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t f = 0; f < Nva; ++f) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * e + T3aaa_s2 * f + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
                  const double w = 0.5 * Rvvvvaa[e + Rvvvvaa_s1 * f + Rvvvvaa_s2 * b + Rvvvvaa_s3 * c];
                  for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < Noa; ++m) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * m, T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * m + T3aaa_s4 * j + T3aaa_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t m = 0; m < Noa; ++m) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * m, T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * m + T3aaa_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t m = 0; m < Noa; ++m) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * k + Rvovoaa_s2 * a + Rvovoaa_s3 * m, T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * m, static_cast<int64_t>(Nva));
                }
                R3aaa[a + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * e + T3aaa_s2 * c + T3aaa_s3 * m + T3aaa_s4 * j + T3aaa_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * i + Rvovoaa_s2 * b + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * e + T3aaa_s3 * m + T3aaa_s4 * j + T3aaa_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * i + Rvovoaa_s2 * c + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * e + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * m + T3aaa_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * j + Rvovoaa_s2 * b + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * e + T3aaa_s3 * i + T3aaa_s4 * m + T3aaa_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * j + Rvovoaa_s2 * c + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * e + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * m;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * k + Rvovoaa_s2 * b + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * e + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * m;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * k + Rvovoaa_s2 * c + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p;
                  const double w = T3aab[b + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * j + T3aab_s4 * k + T3aab_s5 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * j + Rvvooab_s3 * p;
                  const double w = T3aab[b + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * k + T3aab_s5 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * k + Rvvooab_s3 * p;
                  const double w = T3aab[b + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * j + T3aab_s4 * k + T3aab_s5 * p;
                  const double w = Rvvooab[b + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * k + T3aab_s5 * p;
                  const double w = Rvvooab[b + Rvvooab_s1 * g + Rvvooab_s2 * j + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * c + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p;
                  const double w = Rvvooab[b + Rvvooab_s1 * g + Rvvooab_s2 * k + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * j + T3aab_s4 * k + T3aab_s5 * p;
                  const double w = Rvvooab[c + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * k + T3aab_s5 * p;
                  const double w = Rvvooab[c + Rvvooab_s1 * g + Rvvooab_s2 * j + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p;
                  const double w = Rvvooab[c + Rvvooab_s1 * g + Rvvooab_s2 * k + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * m + T3aaa_s4 * n + T3aaa_s5 * k;
                  const double w = 0.5 * Rooooaa[m + Rooooaa_s1 * n + Rooooaa_s2 * i + Rooooaa_s3 * j];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * m + T3aaa_s4 * j + T3aaa_s5 * n;
                  const double w = 0.5 * Rooooaa[m + Rooooaa_s1 * n + Rooooaa_s2 * i + Rooooaa_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * m + T3aaa_s5 * n;
                  const double w = 0.5 * Rooooaa[m + Rooooaa_s1 * n + Rooooaa_s2 * j + Rooooaa_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                acc += gk_dot(Fvvb + Fvvb_s1 * a, T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k, static_cast<int64_t>(Nvb));
                R3bbb[a + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * e + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k;
                const double w = Fvvb[e + Fvvb_s1 * b];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k;
                const double w = Fvvb[e + Fvvb_s1 * c];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * m + T3bbb_s4 * j + T3bbb_s5 * k;
                const double w = Foob[m + Foob_s1 * i];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * m + T3bbb_s5 * k;
                const double w = Foob[m + Foob_s1 * j];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m;
                const double w = Foob[m + Foob_s1 * k];
                for (int64_t a = 0; a < Nvb; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                acc += 0.5 * gk_dot(Rvvvvbb + Rvvvvbb_s2 * a + Rvvvvbb_s3 * b, T3bbb + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
                for (int64_t f = 0; f < Nvb; ++f) {
                  acc += 0.5 * gk_dot(Rvvvvbb + Rvvvvbb_s1 * f + Rvvvvbb_s2 * a + Rvvvvbb_s3 * c, T3bbb + T3bbb_s1 * b + T3bbb_s2 * f + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k, static_cast<int64_t>(Nvb));
                }
                R3bbb[a + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t f = 0; f < Nvb; ++f) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * e + T3bbb_s2 * f + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * k;
                  const double w = 0.5 * Rvvvvbb[e + Rvvvvbb_s1 * f + Rvvvvbb_s2 * b + Rvvvvbb_s3 * c];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < Nob; ++m) {
                  acc -= gk_dot(Rvovobb + Rvovobb_s1 * i + Rvovobb_s2 * a + Rvovobb_s3 * m, T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * m + T3bbb_s4 * j + T3bbb_s5 * k, static_cast<int64_t>(Nvb));
                }
                for (int64_t m = 0; m < Nob; ++m) {
                  acc -= gk_dot(Rvovobb + Rvovobb_s1 * j + Rvovobb_s2 * a + Rvovobb_s3 * m, T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * m + T3bbb_s5 * k, static_cast<int64_t>(Nvb));
                }
                for (int64_t m = 0; m < Nob; ++m) {
                  acc -= gk_dot(Rvovobb + Rvovobb_s1 * k + Rvovobb_s2 * a + Rvovobb_s3 * m, T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m, static_cast<int64_t>(Nvb));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc += gk_dot(Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * p + Rvvooab_s3 * i, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc -= gk_dot(Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * p + Rvvooab_s3 * j, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc += gk_dot(Rvvooab + Rvvooab_s1 * a + Rvvooab_s2 * p + Rvvooab_s3 * k, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * j, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc -= gk_dot(Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * p + Rvvooab_s3 * i, T3abb + T3abb_s1 * a + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc += gk_dot(Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * p + Rvvooab_s3 * j, T3abb + T3abb_s1 * a + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc -= gk_dot(Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * p + Rvvooab_s3 * k, T3abb + T3abb_s1 * a + T3abb_s2 * c + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * j, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc += gk_dot(Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * p + Rvvooab_s3 * i, T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * p + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc -= gk_dot(Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * p + Rvvooab_s3 * j, T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Noa; ++p) {
                  acc += gk_dot(Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * p + Rvvooab_s3 * k, T3abb + T3abb_s1 * a + T3abb_s2 * b + T3abb_s3 * p + T3abb_s4 * i + T3abb_s5 * j, static_cast<int64_t>(Nva));
                }
                R3bbb[a + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * e + T3bbb_s2 * c + T3bbb_s3 * m + T3bbb_s4 * j + T3bbb_s5 * k;
                  const double w = Rvovobb[e + Rvovobb_s1 * i + Rvovobb_s2 * b + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * m + T3bbb_s4 * j + T3bbb_s5 * k;
                  const double w = Rvovobb[e + Rvovobb_s1 * i + Rvovobb_s2 * c + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * e + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * m + T3bbb_s5 * k;
                  const double w = Rvovobb[e + Rvovobb_s1 * j + Rvovobb_s2 * b + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * m + T3bbb_s5 * k;
                  const double w = Rvovobb[e + Rvovobb_s1 * j + Rvovobb_s2 * c + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * e + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m;
                  const double w = Rvovobb[e + Rvovobb_s1 * k + Rvovobb_s2 * b + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Nob; ++m) {
              for (int64_t e = 0; e < Nvb; ++e) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * j + T3bbb_s5 * m;
                  const double w = Rvovobb[e + Rvovobb_s1 * k + Rvovobb_s2 * c + Rvovobb_s3 * m];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Nob; ++n) {
              for (int64_t m = 0; m < Nob; ++m) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * m + T3bbb_s4 * n + T3bbb_s5 * k;
                  const double w = 0.5 * Roooobb[m + Roooobb_s1 * n + Roooobb_s2 * i + Roooobb_s3 * j];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Nob; ++n) {
              for (int64_t m = 0; m < Nob; ++m) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * m + T3bbb_s4 * j + T3bbb_s5 * n;
                  const double w = 0.5 * Roooobb[m + Roooobb_s1 * n + Roooobb_s2 * i + Roooobb_s3 * k];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Nob; ++n) {
              for (int64_t m = 0; m < Nob; ++m) {
                {
                  double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                  const double* __restrict p0 = T3bbb + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * i + T3bbb_s4 * m + T3bbb_s5 * n;
                  const double w = 0.5 * Roooobb[m + Roooobb_s1 * n + Roooobb_s2 * j + Roooobb_s3 * k];
                  for (int64_t a = 0; a < Nvb; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += gk_dot(Fvva + Fvva_s1 * a, T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k, static_cast<int64_t>(Nva));
                R3aab[a + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t e = 0; e < Nva; ++e) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k;
                const double w = Fvva[e + Fvva_s1 * b];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t g = 0; g < Nvb; ++g) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k;
                const double w = Fvvb[g + Fvvb_s1 * c];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * m + T3aab_s4 * j + T3aab_s5 * k;
                const double w = Fooa[m + Fooa_s1 * i];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * m + T3aab_s5 * k;
                const double w = Fooa[m + Fooa_s1 * j];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p;
                const double w = Foob[p + Foob_s1 * k];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t c = 0; c < Nvb; ++c) {
                double acc = 0.0;
                acc += 0.5 * gk_dot(Rvvvvaa + Rvvvvaa_s2 * a + Rvvvvaa_s3 * b, T3aab + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
                R3aab[a + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                for (int64_t h = 0; h < Nvb; ++h) {
                  acc += gk_dot(Rvvvvab + Rvvvvab_s1 * h + Rvvvvab_s2 * a + Rvvvvab_s3 * c, T3aab + T3aab_s1 * b + T3aab_s2 * h + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k, static_cast<int64_t>(Nva));
                }
                R3aab[a + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t h = 0; h < Nvb; ++h) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * h + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * k;
                  const double w = Rvvvvab[e + Rvvvvab_s1 * h + Rvvvvab_s2 * b + Rvvvvab_s3 * c];
                  for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                for (int64_t m = 0; m < Noa; ++m) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * m, T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * m + T3aab_s4 * j + T3aab_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t m = 0; m < Noa; ++m) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * m, T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * m + T3aab_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Nob; ++p) {
                  acc -= gk_dot(Rvovoab + Rvovoab_s1 * k + Rvovoab_s2 * a + Rvovoab_s3 * p, T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p, static_cast<int64_t>(Nva));
                }
                R3aab[a + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * m + T3aab_s4 * j + T3aab_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * i + Rvovoaa_s2 * b + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * m + T3aab_s5 * k;
                  const double w = Rvovoaa[e + Rvovoaa_s1 * j + Rvovoaa_s2 * b + Rvovoaa_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * e + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * m;
                  const double w = Rvvooab[e + Rvvooab_s1 * c + Rvvooab_s2 * m + Rvvooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * m + T3aab_s4 * j + T3aab_s5 * k;
                  const double w = Rvovoba[g + Rvovoba_s1 * i + Rvovoba_s2 * c + Rvovoba_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * m + T3aab_s5 * k;
                  const double w = Rvovoba[g + Rvovoba_s1 * j + Rvovoba_s2 * c + Rvovoba_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p;
                  const double w = Rvovoab[e + Rvovoab_s1 * k + Rvovoab_s2 * b + Rvovoab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * g + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * p;
                  const double w = Rvovobb[g + Rvovobb_s1 * k + Rvovobb_s2 * c + Rvovobb_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p;
                  const double w = T3abb[b + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * j + T3abb_s4 * k + T3abb_s5 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * j + Rvvooab_s3 * p;
                  const double w = T3abb[b + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * k + T3abb_s5 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * j + T3abb_s4 * k + T3abb_s5 * p;
                  const double w = Rvvooab[b + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * k + T3abb_s5 * p;
                  const double w = Rvvooab[b + Rvvooab_s1 * g + Rvvooab_s2 * j + Rvvooab_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * m + T3aab_s4 * n + T3aab_s5 * k;
                  const double w = 0.5 * Rooooaa[m + Rooooaa_s1 * n + Rooooaa_s2 * i + Rooooaa_s3 * j];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t q = 0; q < Nob; ++q) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * m + T3aab_s4 * j + T3aab_s5 * q;
                  const double w = Rooooab[m + Rooooab_s1 * q + Rooooab_s2 * i + Rooooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t q = 0; q < Nob; ++q) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * m + T3aab_s5 * q;
                  const double w = Rooooab[m + Rooooab_s1 * q + Rooooab_s2 * j + Rooooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += gk_dot(Fvva + Fvva_s1 * a, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                R3abb[a + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t g = 0; g < Nvb; ++g) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T3abb + T3abb_s1 * g + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k;
                const double w = Fvvb[g + Fvvb_s1 * b];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t g = 0; g < Nvb; ++g) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k;
                const double w = Fvvb[g + Fvvb_s1 * c];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] += w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * m + T3abb_s4 * j + T3abb_s5 * k;
                const double w = Fooa[m + Fooa_s1 * i];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * p + T3abb_s5 * k;
                const double w = Foob[p + Foob_s1 * j];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * p;
                const double w = Foob[p + Foob_s1 * k];
                for (int64_t a = 0; a < Nva; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t h = 0; h < Nvb; ++h) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * g + T3abb_s2 * h + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k;
                  const double w = 0.5 * Rvvvvbb[g + Rvvvvbb_s1 * h + Rvvvvbb_s2 * b + Rvvvvbb_s3 * c];
                  for (int64_t a = 0; a < Nva; ++a) {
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += gk_dot(Rvvvvab + Rvvvvab_s2 * a + Rvvvvab_s3 * b, T3abb + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
                for (int64_t h = 0; h < Nvb; ++h) {
                  acc += gk_dot(Rvvvvab + Rvvvvab_s1 * h + Rvvvvab_s2 * a + Rvvvvab_s3 * c, T3abb + T3abb_s1 * b + T3abb_s2 * h + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                R3abb[a + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                for (int64_t p = 0; p < Nob; ++p) {
                  acc -= gk_dot(Rvovoab + Rvovoab_s1 * j + Rvovoab_s2 * a + Rvovoab_s3 * p, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * p + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                for (int64_t p = 0; p < Nob; ++p) {
                  acc -= gk_dot(Rvovoab + Rvovoab_s1 * k + Rvovoab_s2 * a + Rvovoab_s3 * p, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * p, static_cast<int64_t>(Nva));
                }
                for (int64_t n = 0; n < Noa; ++n) {
                  acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * n, T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * n + T3abb_s4 * j + T3abb_s5 * k, static_cast<int64_t>(Nva));
                }
                R3abb[a + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * k + T3abb_s5 * p;
                  const double w = Rvovobb[g + Rvovobb_s1 * j + Rvovobb_s2 * b + Rvovobb_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * k + T3abb_s5 * p;
                  const double w = Rvovobb[g + Rvovobb_s1 * j + Rvovobb_s2 * c + Rvovobb_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * c + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * p;
                  const double w = Rvovobb[g + Rvovobb_s1 * k + Rvovobb_s2 * b + Rvovobb_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * g + T3abb_s3 * i + T3abb_s4 * j + T3abb_s5 * p;
                  const double w = Rvovobb[g + Rvovobb_s1 * k + Rvovobb_s2 * c + Rvovobb_s3 * p];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t p = 0; p < Nob; ++p) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = Rvvooab + Rvvooab_s1 * g + Rvvooab_s2 * i + Rvvooab_s3 * p;
                  const double w = T3bbb[g + T3bbb_s1 * b + T3bbb_s2 * c + T3bbb_s3 * p + T3bbb_s4 * j + T3bbb_s5 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * g + T3abb_s2 * c + T3abb_s3 * m + T3abb_s4 * j + T3abb_s5 * k;
                  const double w = Rvovoba[g + Rvovoba_s1 * i + Rvovoba_s2 * b + Rvovoba_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t m = 0; m < Noa; ++m) {
              for (int64_t g = 0; g < Nvb; ++g) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * g + T3abb_s3 * m + T3abb_s4 * j + T3abb_s5 * k;
                  const double w = Rvovoba[g + Rvovoba_s1 * i + Rvovoba_s2 * c + Rvovoba_s3 * m];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * n + T3aab_s5 * k;
                  const double w = Rvvooab[e + Rvvooab_s1 * b + Rvvooab_s2 * n + Rvvooab_s3 * j];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * c + T3aab_s3 * i + T3aab_s4 * n + T3aab_s5 * j;
                  const double w = Rvvooab[e + Rvvooab_s1 * b + Rvvooab_s2 * n + Rvvooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * b + T3aab_s3 * i + T3aab_s4 * n + T3aab_s5 * k;
                  const double w = Rvvooab[e + Rvvooab_s1 * c + Rvvooab_s2 * n + Rvvooab_s3 * j];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t n = 0; n < Noa; ++n) {
              for (int64_t e = 0; e < Nva; ++e) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3aab + T3aab_s1 * e + T3aab_s2 * b + T3aab_s3 * i + T3aab_s4 * n + T3aab_s5 * j;
                  const double w = Rvvooab[e + Rvvooab_s1 * c + Rvvooab_s2 * n + Rvvooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t q = 0; q < Nob; ++q) {
              for (int64_t p = 0; p < Nob; ++p) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * i + T3abb_s4 * p + T3abb_s5 * q;
                  const double w = 0.5 * Roooobb[p + Roooobb_s1 * q + Roooobb_s2 * j + Roooobb_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t q = 0; q < Nob; ++q) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * m + T3abb_s4 * q + T3abb_s5 * k;
                  const double w = Rooooab[m + Rooooab_s1 * q + Rooooab_s2 * i + Rooooab_s3 * j];
                  for (int64_t a = 0; a < Nva; ++a) {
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
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t q = 0; q < Nob; ++q) {
              for (int64_t m = 0; m < Noa; ++m) {
                {
                  double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                  const double* __restrict p0 = T3abb + T3abb_s1 * b + T3abb_s2 * c + T3abb_s3 * m + T3abb_s4 * j + T3abb_s5 * q;
                  const double w = Rooooab[m + Rooooab_s1 * q + Rooooab_s2 * i + Rooooab_s3 * k];
                  for (int64_t a = 0; a < Nva; ++a) {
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

void gk_r_trip_r3_t3(double* R3, const double* T3, const double* Foo, const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  if (Fvv != nullptr) {
    {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t i = 0; i < No; ++i) {
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t a = 0; a < Nv; ++a) {
                  double acc = 0.0;
                  acc += gk_dot(Fvv + Fvv_s1 * a, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                  R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
                }
              }
            }
          }
        }
      }
    }
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvv[e + Fvv_s1 * b];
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
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvv[e + Fvv_s1 * c];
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
  }
  if (Foo != nullptr) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                  const double w = Foo[m + Foo_s1 * i];
                  for (int64_t a = 0; a < Nv; ++a) {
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
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * k;
                  const double w = Foo[m + Foo_s1 * j];
                  for (int64_t a = 0; a < Nv; ++a) {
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
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * m;
                  const double w = Foo[m + Foo_s1 * k];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc += 0.5 * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * b, T3 + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                for (int64_t e = 0; e < Nv; ++e) {
                  acc -= 0.5 * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * b, 1, T3 + e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, T3_s1, Nv);
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                for (int64_t f = 0; f < Nv; ++f) {
                  acc += gk_dot(Rvvvv + Rvvvv_s1 * f + Rvvvv_s2 * a + Rvvvv_s3 * c, T3 + T3_s1 * b + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t f = 0; f < Nv; ++f) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * f + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Rvvvv[e + Rvvvv_s1 * f + Rvvvv_s2 * b + Rvvvv_s3 * c];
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
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                for (int64_t n = 0; n < No; ++n) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * i + Rvovo_s2 * a + Rvovo_s3 * n, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * n + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc += gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * n + Rvvoo_s3 * i, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * n + T3_s4 * j + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * n, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * n + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc += gk_dot(Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * n + Rvvoo_s3 * j, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * n + T3_s5 * k, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc -= gk_dot(Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * n + Rvvoo_s3 * k, T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * n, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc -= gk_dot(Rvovo + Rvovo_s1 * k + Rvovo_s2 * a + Rvovo_s3 * n, T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * n, static_cast<int64_t>(Nv));
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc += gk_dot_strided(Rvvoo + b + Rvvoo_s2 * j + Rvvoo_s3 * n, Rvvoo_s1, T3 + c + T3_s2 * a + T3_s3 * k + T3_s4 * n + T3_s5 * i, T3_s1, Nv);
                }
                for (int64_t n = 0; n < No; ++n) {
                  acc -= gk_dot_strided(Rvvoo + b + Rvvoo_s2 * i + Rvvoo_s3 * n, Rvvoo_s1, T3 + c + T3_s2 * a + T3_s3 * k + T3_s4 * n + T3_s5 * j, T3_s1, Nv);
                }
                R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k] += acc;
              }
            }
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * n + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * b + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * n + T3_s5 * k;
                  const double w = Rvvoo[e + Rvvoo_s1 * b + Rvvoo_s2 * n + Rvvoo_s3 * j];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * n + T3_s4 * j + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * b + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * n + T3_s4 * j + T3_s5 * k;
                  const double w = Rvvoo[e + Rvvoo_s1 * b + Rvvoo_s2 * n + Rvvoo_s3 * i];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * n;
                  const double w = Rvvoo[e + Rvvoo_s1 * c + Rvvoo_s2 * n + Rvvoo_s3 * k];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * n;
                  const double w = Rvvoo[e + Rvvoo_s1 * c + Rvvoo_s2 * n + Rvvoo_s3 * k];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * n + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * j + Rvovo_s2 * c + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * n + T3_s4 * j + T3_s5 * k;
                  const double w = Rvovo[e + Rvovo_s1 * i + Rvovo_s2 * c + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * e + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * n;
                  const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * b + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * e + Rvvoo_s2 * i + Rvvoo_s3 * n;
                  const double w = T3[c + T3_s1 * e + T3_s2 * b + T3_s3 * k + T3_s4 * n + T3_s5 * j];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * e + Rvvoo_s2 * j + Rvvoo_s3 * n;
                  const double w = T3[c + T3_s1 * e + T3_s2 * b + T3_s3 * k + T3_s4 * n + T3_s5 * i];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * n;
                  const double w = Rvovo[e + Rvovo_s1 * k + Rvovo_s2 * c + Rvovo_s3 * n];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t e = 0; e < Nv; ++e) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * e + T3_s3 * i + T3_s4 * j + T3_s5 * n;
                  const double w = Rvvoo[e + Rvvoo_s1 * c + Rvvoo_s2 * n + Rvvoo_s3 * k];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * n + T3_s5 * k;
                  const double w = 0.5 * Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * j];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * n + T3_s5 * k;
                  const double w = 0.5 * Roooo[n + Roooo_s1 * m + Roooo_s2 * i + Roooo_s3 * j];
                  for (int64_t a = 0; a < Nv; ++a) {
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
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * m + T3_s5 * n;
                  const double w = Roooo[m + Roooo_s1 * n + Roooo_s2 * j + Roooo_s3 * k];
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
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t n = 0; n < No; ++n) {
              for (int64_t m = 0; m < No; ++m) {
                {
                  double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * n;
                  const double w = Roooo[m + Roooo_s1 * n + Roooo_s2 * i + Roooo_s3 * k];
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
  }
}

}  // namespace kelvane
