// Written by generated/tools/gen_kernels.py from generated/tools/trip_r1_t3.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <cstdint>

namespace kelvane {

void gk_s_trip_r1_t3_reference(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = 0.25 * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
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

void gk_s_trip_r1_t3(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  if (rt_reference_kernels()) {
    gk_s_trip_r1_t3_reference(R1, T3, Rvvoo, No, Nv);
    return;
  }
  {
    const GkProductAxis axes[] = {{static_cast<int64_t>(Nv), 1, 0, 1}, {static_cast<int64_t>(No), T3_s3, 0, R1_s1}, {static_cast<int64_t>(Nv), T3_s1, 1, 0}, {static_cast<int64_t>(Nv), T3_s2, Rvvoo_s1, 0}, {static_cast<int64_t>(No), T3_s4, Rvvoo_s2, 0}, {static_cast<int64_t>(No), T3_s5, Rvvoo_s3, 0}};
    const GkSpinAxis spin[] = {{1, 1, 0, 0}, {0, -1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, -1, -1, 0}, {0, -1, -1, 0}};
    const GkProductPair pairs[] = {{2, 3}, {4, 5}};
    gk_gathered_product_pairs_ms(R1, T3, Rvvoo, 0.25, axes, 2, 0, 4, pairs, 2, spin);
  }
}

void gk_u_trip_r1_t3(double* R1a, double* R1b, const double* T3aaa, const double* T3bbb, const double* T3aab, const double* T3abb, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t R1a_s1 = static_cast<int64_t>(Nva);
  const int64_t R1b_s1 = static_cast<int64_t>(Nvb);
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
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            {
              double* __restrict r = R1a + R1a_s1 * i;
              const double* __restrict p0 = T3aaa + T3aaa_s1 * b + T3aaa_s2 * c + T3aaa_s3 * i + T3aaa_s4 * j + T3aaa_s5 * k;
              const double w = 0.25 * Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t m = 0; m < Nob; ++m) {
      for (int64_t l = 0; l < Nob; ++l) {
        for (int64_t e = 0; e < Nvb; ++e) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R1a + R1a_s1 * i;
              const double* __restrict p0 = T3abb + T3abb_s1 * d + T3abb_s2 * e + T3abb_s3 * i + T3abb_s4 * l + T3abb_s5 * m;
              const double w = 0.25 * Rvvoobb[d + Rvvoobb_s1 * e + Rvvoobb_s2 * l + Rvvoobb_s3 * m];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t m = 0; m < Nob; ++m) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t e = 0; e < Nvb; ++e) {
          for (int64_t b = 0; b < Nva; ++b) {
            {
              double* __restrict r = R1a + R1a_s1 * i;
              const double* __restrict p0 = T3aab + T3aab_s1 * b + T3aab_s2 * e + T3aab_s3 * i + T3aab_s4 * j + T3aab_s5 * m;
              const double w = Rvvooab[b + Rvvooab_s1 * e + Rvvooab_s2 * j + Rvvooab_s3 * m];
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
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t k = 0; k < Noa; ++k) {
            acc += 0.25 * gk_dot(T3aab + T3aab_s2 * a + T3aab_s3 * j + T3aab_s4 * k + T3aab_s5 * i, Rvvooaa + Rvvooaa_s2 * j + Rvvooaa_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
          }
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Nob; ++i) {
    for (int64_t m = 0; m < Nob; ++m) {
      for (int64_t l = 0; l < Nob; ++l) {
        for (int64_t e = 0; e < Nvb; ++e) {
          for (int64_t d = 0; d < Nvb; ++d) {
            {
              double* __restrict r = R1b + R1b_s1 * i;
              const double* __restrict p0 = T3bbb + T3bbb_s1 * d + T3bbb_s2 * e + T3bbb_s3 * i + T3bbb_s4 * l + T3bbb_s5 * m;
              const double w = 0.25 * Rvvoobb[d + Rvvoobb_s1 * e + Rvvoobb_s2 * l + Rvvoobb_s3 * m];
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
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t e = 0; e < Nvb; ++e) {
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t m = 0; m < Nob; ++m) {
              acc += gk_dot(T3abb + T3abb_s1 * a + T3abb_s2 * e + T3abb_s3 * j + T3abb_s4 * i + T3abb_s5 * m, Rvvooab + Rvvooab_s1 * e + Rvvooab_s2 * j + Rvvooab_s3 * m, static_cast<int64_t>(Nva));
            }
          }
        }
        R1b[a + R1b_s1 * i] += acc;
      }
    }
  }
}

void gk_r_trip_r1_t3(double* R1, const double* T3, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t j = 0; j < No; ++j) {
            for (int64_t k = 0; k < No; ++k) {
              acc -= 0.25 * gk_dot_strided(T3 + T3_s1 * b + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * k, 1, Rvvoo + b + Rvvoo_s2 * j + Rvvoo_s3 * k, Rvvoo_s1, Nv);
            }
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 0.25 * gk_dot(T3 + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * k, Rvvoo + Rvvoo_s2 * j + Rvvoo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
          }
        }
        for (int64_t j = 0; j < No; ++j) {
          for (int64_t k = 0; k < No; ++k) {
            acc += 0.25 * gk_dot(T3 + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * i, Rvvoo + Rvvoo_s2 * j + Rvvoo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
          }
        }
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t j = 0; j < No; ++j) {
            for (int64_t k = 0; k < No; ++k) {
              acc -= 0.25 * gk_dot_strided(T3 + T3_s1 * c + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * i, 1, Rvvoo + c + Rvvoo_s2 * j + Rvvoo_s3 * k, Rvvoo_s1, Nv);
            }
          }
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = 0.25 * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = 0.25 * Rvvoo[c + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = 0.25 * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = 0.25 * Rvvoo[c + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = R1 + R1_s1 * i;
              const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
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

}  // namespace kelvane
