// Written by generated/tools/gen_kernels.py from generated/tools/trip_r3_t2.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

void gk_s_trip_r3_t2_reference(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc += Fvo[b + Fvo_s1 * k] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j];
                acc += Fvo[b + Fvo_s1 * i] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k];
                acc += Fvo[b + Fvo_s1 * j] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
              const double w = Fvo[c + Fvo_s1 * k];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k;
              const double w = Fvo[c + Fvo_s1 * i];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * i;
              const double w = Fvo[c + Fvo_s1 * j];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Fvo + Fvo_s1 * k;
              const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Fvo + Fvo_s1 * i;
              const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < c + 1; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Fvo + Fvo_s1 * j;
              const double w = T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * i];
              for (int64_t a = 0; a < b + 1; ++a) {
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
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * k, Rvvvo_s2, T2 + T2_s1 * c + T2_s2 * i + T2_s3 * j, 1, Nv);
                acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k, 1, Nv);
                acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * j, Rvvvo_s2, T2 + T2_s1 * c + T2_s2 * k + T2_s3 * i, 1, Nv);
                acc += gk_dot_strided(Rvvvo + c + Rvvvo_s1 * b + Rvvvo_s3 * k, Rvvvo_s2, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, 1, Nv);
                acc += gk_dot_strided(Rvvvo + c + Rvvvo_s1 * b + Rvvvo_s3 * i, Rvvvo_s2, T2 + T2_s1 * a + T2_s2 * j + T2_s3 * k, 1, Nv);
                acc += gk_dot_strided(Rvvvo + c + Rvvvo_s1 * b + Rvvvo_s3 * j, Rvvvo_s2, T2 + T2_s1 * a + T2_s2 * k + T2_s3 * i, 1, Nv);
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k;
                const double w = T2[d + T2_s1 * b + T2_s2 * i + T2_s3 * j];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * i;
                const double w = T2[d + T2_s1 * b + T2_s2 * j + T2_s3 * k];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * j;
                const double w = T2[d + T2_s1 * b + T2_s2 * k + T2_s3 * i];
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
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * k, T2_s2, Rvooo + b + Rvooo_s2 * i + Rvooo_s3 * j, Rvooo_s1, No);
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * i, T2_s2, Rvooo + b + Rvooo_s2 * j + Rvooo_s3 * k, Rvooo_s1, No);
                acc -= gk_dot_strided(T2 + c + T2_s1 * a + T2_s3 * j, T2_s2, Rvooo + b + Rvooo_s2 * k + Rvooo_s3 * i, Rvooo_s1, No);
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * l + T2_s3 * k;
                const double w = Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * l + T2_s3 * i;
                const double w = Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * l + T2_s3 * j;
                const double w = Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
                const double w = T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k;
                const double w = T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * i];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i;
                const double w = T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * j];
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

void gk_s_trip_r3_t2(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t2_reference(R3, T2, Fvo, Rvooo, Rvvvo, No, Nv);
    return;
  }
  gk_s_trip_r3_t2_unfilled(R3, T2, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, false);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_t2_rows(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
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
                acc += Fvo[c + Fvo_s1 * k] * T2[a + T2_s1 * b + T2_s2 * i + T2_s3 * j];
                acc += Fvo[c + Fvo_s1 * i] * T2[a + T2_s1 * b + T2_s2 * j + T2_s3 * k];
                acc += Fvo[c + Fvo_s1 * j] * T2[a + T2_s1 * b + T2_s2 * k + T2_s3 * i];
                acc += Fvo[a + Fvo_s1 * k] * T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j];
                acc += Fvo[a + Fvo_s1 * i] * T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k];
                acc += Fvo[a + Fvo_s1 * j] * T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * i];
                acc += Fvo[b + Fvo_s1 * k] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j];
                acc += Fvo[b + Fvo_s1 * i] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k];
                acc += Fvo[b + Fvo_s1 * j] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i];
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
    const int64_t zs2 = zs1 * (No);
    const int64_t zs3 = zs2 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), Rvvvo_s1, 0, 0}, {static_cast<int64_t>(No), Rvvvo_s3, 0, zs1}, {static_cast<int64_t>(Nv), 0, T2_s1, zs2}, {static_cast<int64_t>(No), 0, T2_s2, zs3}, {static_cast<int64_t>(No), 0, T2_s3, 0}, {static_cast<int64_t>(Nv), Rvvvo_s2, 1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {1, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, Rvvvo, T2, 1.0, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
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
    const int64_t zs2 = zs1 * (No);
    const int64_t zs3 = zs2 * (Nv);
    const int64_t z_n = static_cast<int64_t>(Nv * (Nv - 1) / 2) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No * (No - 1) / 2);
    double* const __restrict z = gk_gathered_buffer(z_n);
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(Nv), T2_s1, 0, 0}, {static_cast<int64_t>(No), T2_s3, 0, zs1}, {static_cast<int64_t>(Nv), 0, 1, zs2}, {static_cast<int64_t>(No), 0, Rvooo_s2, zs3}, {static_cast<int64_t>(No), 0, Rvooo_s3, 0}, {static_cast<int64_t>(No), T2_s2, Rvooo_s1, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, -1, 0, -1}, {1, 0, 1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, -1, 1, 0}};
    const GkProductPair pairs[] = {{0, 1}, {4, 5}};
    gk_gathered_product_pairs_set_ms(z, T2, Rvooo, 1.0, axes, 3, 3, 1, pairs, 2, spin);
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
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * k + zs2 * c + zs3 * (i + j * (j - 1) / 2)];
                acc += -1.0 * z[(a + b * (b - 1) / 2) + zs1 * i + zs2 * c + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + b * (b - 1) / 2) + zs1 * j + zs2 * c + zs3 * (i + k * (k - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * k + zs2 * a + zs3 * (i + j * (j - 1) / 2)];
                acc += -1.0 * z[(b + c * (c - 1) / 2) + zs1 * i + zs2 * a + zs3 * (j + k * (k - 1) / 2)];
                acc += 1.0 * z[(b + c * (c - 1) / 2) + zs1 * j + zs2 * a + zs3 * (i + k * (k - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * k + zs2 * b + zs3 * (i + j * (j - 1) / 2)];
                acc += 1.0 * z[(a + c * (c - 1) / 2) + zs1 * i + zs2 * b + zs3 * (j + k * (k - 1) / 2)];
                acc += -1.0 * z[(a + c * (c - 1) / 2) + zs1 * j + zs2 * b + zs3 * (i + k * (k - 1) / 2)];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_trip_r3_t2_unfilled(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t2_reference(R3, T2, Fvo, Rvooo, Rvvvo, No, Nv);
    return;
  }
  gk_s_trip_r3_t2_rows(R3, T2, Fvo, Rvooo, Rvvvo, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_t2_packed(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  gk_s_trip_r3_t2_rows(R3, T2, Fvo, Rvooo, Rvvvo, No, Nv, gk_triples_packed(No, Nv));
}

void gk_u_trip_r3_t2(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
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
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooaa_s2 = Rvoooaa_s1 * Noa;
  const int64_t Rvoooaa_s3 = Rvoooaa_s2 * Noa;
  const int64_t Rvooobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooobb_s2 = Rvooobb_s1 * Nob;
  const int64_t Rvooobb_s3 = Rvooobb_s2 * Nob;
  const int64_t Rvoooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooab_s2 = Rvoooab_s1 * Nob;
  const int64_t Rvoooab_s3 = Rvoooab_s2 * Noa;
  const int64_t Rvoooba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooba_s2 = Rvoooba_s1 * Noa;
  const int64_t Rvoooba_s3 = Rvoooba_s2 * Nob;
  const int64_t Rvvvoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoaa_s2 = Rvvvoaa_s1 * Nva;
  const int64_t Rvvvoaa_s3 = Rvvvoaa_s2 * Nva;
  const int64_t Rvvvobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvobb_s2 = Rvvvobb_s1 * Nvb;
  const int64_t Rvvvobb_s3 = Rvvvobb_s2 * Nvb;
  const int64_t Rvvvoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoab_s2 = Rvvvoab_s1 * Nvb;
  const int64_t Rvvvoab_s3 = Rvvvoab_s2 * Nva;
  const int64_t Rvvvoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvoba_s2 = Rvvvoba_s1 * Nva;
  const int64_t Rvvvoba_s3 = Rvvvoba_s2 * Nvb;
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += Fvoa[b + Fvoa_s1 * k] * T2aa[c + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j];
                acc += Fvoa[b + Fvoa_s1 * i] * T2aa[c + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k];
                acc += Fvoa[b + Fvoa_s1 * j] * T2aa[c + T2aa_s1 * a + T2aa_s2 * k + T2aa_s3 * i];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
              const double w = Fvoa[c + Fvoa_s1 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * k;
              const double w = Fvoa[c + Fvoa_s1 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * i;
              const double w = Fvoa[c + Fvoa_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * k;
              const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
              const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * j + T2aa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * j;
              const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
                acc += gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * k, Rvvvoaa_s2, T2aa + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * i, Rvvvoaa_s2, T2aa + T2aa_s1 * c + T2aa_s2 * j + T2aa_s3 * k, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * j, Rvvvoaa_s2, T2aa + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * i, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + c + Rvvvoaa_s1 * b + Rvvvoaa_s3 * k, Rvvvoaa_s2, T2aa + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + c + Rvvvoaa_s1 * b + Rvvvoaa_s3 * i, Rvvvoaa_s2, T2aa + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + c + Rvvvoaa_s1 * b + Rvvvoaa_s3 * j, Rvvvoaa_s2, T2aa + T2aa_s1 * a + T2aa_s2 * k + T2aa_s3 * i, 1, Nva);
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * k;
                const double w = T2aa[d + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j];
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * i;
                const double w = T2aa[d + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * k];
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * j;
                const double w = T2aa[d + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * i];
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
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc -= gk_dot_strided(T2aa + c + T2aa_s1 * a + T2aa_s3 * k, T2aa_s2, Rvoooaa + b + Rvoooaa_s2 * i + Rvoooaa_s3 * j, Rvoooaa_s1, Noa);
                acc -= gk_dot_strided(T2aa + c + T2aa_s1 * a + T2aa_s3 * i, T2aa_s2, Rvoooaa + b + Rvoooaa_s2 * j + Rvoooaa_s3 * k, Rvoooaa_s1, Noa);
                acc -= gk_dot_strided(T2aa + c + T2aa_s1 * a + T2aa_s3 * j, T2aa_s2, Rvoooaa + b + Rvoooaa_s2 * k + Rvoooaa_s3 * i, Rvoooaa_s1, Noa);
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * k;
                const double w = Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * i;
                const double w = Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * j + Rvoooaa_s3 * k];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * j;
                const double w = Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * k + Rvoooaa_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j;
                const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * k];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * j + Rvoooaa_s3 * k;
                const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aaa + R3aaa_s1 * b + R3aaa_s2 * c + R3aaa_s3 * i + R3aaa_s4 * j + R3aaa_s5 * k;
                const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * k + Rvoooaa_s3 * i;
                const double w = T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * j];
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
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                acc += Fvob[b + Fvob_s1 * k] * T2bb[c + T2bb_s1 * a + T2bb_s2 * i + T2bb_s3 * j];
                acc += Fvob[b + Fvob_s1 * i] * T2bb[c + T2bb_s1 * a + T2bb_s2 * j + T2bb_s3 * k];
                acc += Fvob[b + Fvob_s1 * j] * T2bb[c + T2bb_s1 * a + T2bb_s2 * k + T2bb_s3 * i];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * j;
              const double w = Fvob[c + Fvob_s1 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k;
              const double w = Fvob[c + Fvob_s1 * i];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * i;
              const double w = Fvob[c + Fvob_s1 * j];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = Fvob + Fvob_s1 * k;
              const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * j];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = Fvob + Fvob_s1 * i;
              const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
              const double* __restrict p0 = Fvob + Fvob_s1 * j;
              const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * i];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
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
                acc += gk_dot_strided(Rvvvobb + b + Rvvvobb_s1 * a + Rvvvobb_s3 * k, Rvvvobb_s2, T2bb + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * j, 1, Nvb);
                acc += gk_dot_strided(Rvvvobb + b + Rvvvobb_s1 * a + Rvvvobb_s3 * i, Rvvvobb_s2, T2bb + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k, 1, Nvb);
                acc += gk_dot_strided(Rvvvobb + b + Rvvvobb_s1 * a + Rvvvobb_s3 * j, Rvvvobb_s2, T2bb + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * i, 1, Nvb);
                acc += gk_dot_strided(Rvvvobb + c + Rvvvobb_s1 * b + Rvvvobb_s3 * k, Rvvvobb_s2, T2bb + T2bb_s1 * a + T2bb_s2 * i + T2bb_s3 * j, 1, Nvb);
                acc += gk_dot_strided(Rvvvobb + c + Rvvvobb_s1 * b + Rvvvobb_s3 * i, Rvvvobb_s2, T2bb + T2bb_s1 * a + T2bb_s2 * j + T2bb_s3 * k, 1, Nvb);
                acc += gk_dot_strided(Rvvvobb + c + Rvvvobb_s1 * b + Rvvvobb_s3 * j, Rvvvobb_s2, T2bb + T2bb_s1 * a + T2bb_s2 * k + T2bb_s3 * i, 1, Nvb);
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
            for (int64_t d = 0; d < Nvb; ++d) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * k;
                const double w = T2bb[d + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * j];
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
            for (int64_t d = 0; d < Nvb; ++d) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * i;
                const double w = T2bb[d + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k];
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
            for (int64_t d = 0; d < Nvb; ++d) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * j;
                const double w = T2bb[d + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * i];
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
  {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                acc -= gk_dot_strided(T2bb + c + T2bb_s1 * a + T2bb_s3 * k, T2bb_s2, Rvooobb + b + Rvooobb_s2 * i + Rvooobb_s3 * j, Rvooobb_s1, Nob);
                acc -= gk_dot_strided(T2bb + c + T2bb_s1 * a + T2bb_s3 * i, T2bb_s2, Rvooobb + b + Rvooobb_s2 * j + Rvooobb_s3 * k, Rvooobb_s1, Nob);
                acc -= gk_dot_strided(T2bb + c + T2bb_s1 * a + T2bb_s3 * j, T2bb_s2, Rvooobb + b + Rvooobb_s2 * k + Rvooobb_s3 * i, Rvooobb_s1, Nob);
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * k;
                const double w = Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * i + Rvooobb_s3 * j];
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * i;
                const double w = Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = T2bb + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * j;
                const double w = Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * k + Rvooobb_s3 * i];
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvooobb + Rvooobb_s1 * l + Rvooobb_s2 * i + Rvooobb_s3 * j;
                const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * k];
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvooobb + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k;
                const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * i];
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
            for (int64_t l = 0; l < Nob; ++l) {
              {
                double* __restrict r = R3bbb + R3bbb_s1 * b + R3bbb_s2 * c + R3bbb_s3 * i + R3bbb_s4 * j + R3bbb_s5 * k;
                const double* __restrict p0 = Rvooobb + Rvooobb_s1 * l + Rvooobb_s2 * k + Rvooobb_s3 * i;
                const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * j];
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
              const double w = Fvob[c + Fvob_s1 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
              const double w = T2ab[b + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k;
              const double w = Fvoa[b + Fvoa_s1 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * j;
              const double w = T2ab[b + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k;
              const double w = Fvoa[b + Fvoa_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
                acc -= gk_dot_strided(Rvvvoab + b + Rvvvoab_s1 * c + Rvvvoab_s3 * k, Rvvvoab_s2, T2aa + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j, 1, Nva);
                acc += gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * i, Rvvvoaa_s2, T2ab + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k, 1, Nva);
                acc -= gk_dot_strided(Rvvvoaa + b + Rvvvoaa_s1 * a + Rvvvoaa_s3 * j, Rvvvoaa_s2, T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k, 1, Nva);
                acc += gk_dot_strided(T2ab + b + T2ab_s2 * j + T2ab_s3 * k, T2ab_s1, Rvvvoba + c + Rvvvoba_s1 * a + Rvvvoba_s3 * i, Rvvvoba_s2, Nvb);
                acc -= gk_dot_strided(T2ab + b + T2ab_s2 * i + T2ab_s3 * k, T2ab_s1, Rvvvoba + c + Rvvvoba_s1 * a + Rvvvoba_s3 * j, Rvvvoba_s2, Nvb);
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * k;
                const double w = T2aa[d + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j];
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
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * e + T2ab_s2 * j + T2ab_s3 * k;
                const double w = Rvvvoba[c + Rvvvoba_s1 * b + Rvvvoba_s2 * e + Rvvvoba_s3 * i];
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
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * e + T2ab_s2 * i + T2ab_s3 * k;
                const double w = Rvvvoba[c + Rvvvoba_s1 * b + Rvvvoba_s2 * e + Rvvvoba_s3 * j];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * j;
                const double w = Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * i;
                const double w = Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * j];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j;
                const double w = T2ab[b + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k;
                const double w = Rvoooaa[b + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = Rvoooab + Rvoooab_s1 * m + Rvoooab_s2 * i + Rvoooab_s3 * k;
                const double w = T2ab[b + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * m];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * m;
                const double w = Rvoooab[b + Rvoooab_s1 * m + Rvoooab_s2 * i + Rvoooab_s3 * k];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = Rvoooab + Rvoooab_s1 * m + Rvoooab_s2 * j + Rvoooab_s3 * k;
                const double w = T2ab[b + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * m];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * m;
                const double w = Rvoooab[b + Rvoooab_s1 * m + Rvoooab_s2 * j + Rvoooab_s3 * k];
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
            {
              double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
              const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
              const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j;
              const double w = Fvob[c + Fvob_s1 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * j;
              const double w = Fvob[b + Fvob_s1 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * k;
              const double w = Fvob[c + Fvob_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
              const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k;
              const double w = Fvob[b + Fvob_s1 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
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
                acc += gk_dot_strided(T2bb + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k, 1, Rvvvoba + b + Rvvvoba_s1 * a + Rvvvoba_s3 * i, Rvvvoba_s2, Nvb);
                acc -= gk_dot_strided(T2bb + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k, 1, Rvvvoba + c + Rvvvoba_s1 * a + Rvvvoba_s3 * i, Rvvvoba_s2, Nvb);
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * k;
                const double w = T2ab[d + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j];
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * b + Rvvvoab_s2 * d + Rvvvoab_s3 * k;
                const double w = T2ab[d + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * j];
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * j;
                const double w = T2ab[d + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * k];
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
            for (int64_t d = 0; d < Nva; ++d) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * b + Rvvvoab_s2 * d + Rvvvoab_s3 * j;
                const double w = T2ab[d + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k];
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
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * e + T2ab_s2 * i + T2ab_s3 * k;
                const double w = Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * e + Rvvvobb_s3 * j];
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
            for (int64_t e = 0; e < Nvb; ++e) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * e + T2ab_s2 * i + T2ab_s3 * j;
                const double w = Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * e + Rvvvobb_s3 * k];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * l + T2ab_s3 * j;
                const double w = Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * j;
                const double w = Rvoooba[b + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * l + T2ab_s3 * k;
                const double w = Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * j + Rvoooba_s3 * i];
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
            for (int64_t l = 0; l < Noa; ++l) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k;
                const double w = Rvoooba[b + Rvoooba_s1 * l + Rvoooba_s2 * j + Rvoooba_s3 * i];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * m;
                const double w = Rvooobb[b + Rvooobb_s1 * m + Rvooobb_s2 * j + Rvooobb_s3 * k];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = T2ab + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * m;
                const double w = Rvooobb[c + Rvooobb_s1 * m + Rvooobb_s2 * j + Rvooobb_s3 * k];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvoooab + Rvoooab_s1 * m + Rvoooab_s2 * i + Rvoooab_s3 * j;
                const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * m + T2bb_s3 * k];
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
            for (int64_t m = 0; m < Nob; ++m) {
              {
                double* __restrict r = R3abb + R3abb_s1 * b + R3abb_s2 * c + R3abb_s3 * i + R3abb_s4 * j + R3abb_s5 * k;
                const double* __restrict p0 = Rvoooab + Rvoooab_s1 * m + Rvoooab_s2 * i + Rvoooab_s3 * k;
                const double w = T2bb[b + T2bb_s1 * c + T2bb_s2 * m + T2bb_s3 * j];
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

void gk_r_trip_r3_t2(double* R3, const double* T2, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc -= Fvo[c + Fvo_s1 * k] * T2[b + T2_s1 * a + T2_s2 * i + T2_s3 * j];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
              const double w = Fvo[c + Fvo_s1 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Fvo + Fvo_s1 * i;
              const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k;
              const double w = Fvo[b + Fvo_s1 * i];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Fvo + Fvo_s1 * j;
              const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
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
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k;
              const double w = Fvo[b + Fvo_s1 * j];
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
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc -= gk_dot_strided(Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * k, Rvvvo_s2, T2 + T2_s1 * a + T2_s2 * i + T2_s3 * j, 1, Nv);
                acc += gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, T2 + T2_s1 * c + T2_s2 * j + T2_s3 * k, 1, Nv);
                acc -= gk_dot_strided(Rvvvo + b + Rvvvo_s1 * a + Rvvvo_s3 * j, Rvvvo_s2, T2 + T2_s1 * c + T2_s2 * i + T2_s3 * k, 1, Nv);
                acc += gk_dot_strided(T2 + b + T2_s2 * j + T2_s3 * k, T2_s1, Rvvvo + c + Rvvvo_s1 * a + Rvvvo_s3 * i, Rvvvo_s2, Nv);
                acc -= gk_dot_strided(T2 + b + T2_s2 * i + T2_s3 * k, T2_s1, Rvvvo + c + Rvvvo_s1 * a + Rvvvo_s3 * j, Rvvvo_s2, Nv);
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k;
                const double w = T2[d + T2_s1 * b + T2_s2 * i + T2_s3 * j];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k;
                const double w = T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * j];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * i + T2_s3 * j;
                const double w = Rvvvo[b + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * i;
                const double w = T2[d + T2_s1 * c + T2_s2 * j + T2_s3 * k];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * j;
                const double w = T2[d + T2_s1 * c + T2_s2 * i + T2_s3 * k];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * j + T2_s3 * k;
                const double w = Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * i];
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
            for (int64_t d = 0; d < Nv; ++d) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * i + T2_s3 * k;
                const double w = Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * j];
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
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc += gk_dot_strided(T2 + b + T2_s1 * a + T2_s3 * j, T2_s2, Rvooo + c + Rvooo_s2 * k + Rvooo_s3 * i, Rvooo_s1, No);
                acc -= gk_dot_strided(T2 + b + T2_s1 * a + T2_s3 * i, T2_s2, Rvooo + c + Rvooo_s2 * k + Rvooo_s3 * j, Rvooo_s1, No);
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * l + T2_s3 * j;
                const double w = Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * l + T2_s3 * i;
                const double w = Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * j];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
                const double w = T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * i;
                const double w = T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * l + T2_s3 * k;
                const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * l + T2_s3 * k;
                const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * i];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * k;
                const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * l];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * j + T2_s3 * l;
                const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * k];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k;
                const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * l];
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
            for (int64_t l = 0; l < No; ++l) {
              {
                double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
                const double* __restrict p0 = T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l;
                const double w = Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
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

}  // namespace kelvane
