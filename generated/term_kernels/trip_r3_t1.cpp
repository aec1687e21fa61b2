// Written by generated/tools/gen_kernels.py from generated/tools/trip_r3_t1.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/gathered_product.h"
#include "runtime/build_options.h"

#include <algorithm>
#include <cstdint>

namespace kelvane {

void gk_s_trip_r3_t1_reference(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < c + 1; ++b) {
              for (int64_t a = 0; a < b + 1; ++a) {
                double acc = 0.0;
                acc += T1[b + T1_s1 * k] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
                acc += T1[b + T1_s1 * i] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * k];
                acc += T1[b + T1_s1 * j] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i];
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
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
              const double w = T1[c + T1_s1 * k];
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
              const double* __restrict p0 = T1 + T1_s1 * k;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * j];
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
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k;
              const double w = T1[c + T1_s1 * i];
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
              const double* __restrict p0 = T1 + T1_s1 * i;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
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
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i;
              const double w = T1[c + T1_s1 * j];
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
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * i];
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
            for (int64_t a = 0; a < b + 1; ++a) {
              gk_signed_fill_r3(R3, a, b, c, i, j, k, No, Nv, R3[a + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k]);
            }
          }
        }
      }
    }
  }
}

void gk_s_trip_r3_t1(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t1_reference(R3, T1, Rvvoo, No, Nv);
    return;
  }
  gk_s_trip_r3_t1_unfilled(R3, T1, Rvvoo, No, Nv);
  gk_signed_fill_array_r3(R3, No, Nv, false);
}

// the canonical sums, written where the layout places them
static void gk_s_trip_r3_t1_rows(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv, const GkTriplesOut& R3_out) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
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
                acc += T1[c + T1_s1 * k] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j];
                acc += T1[a + T1_s1 * k] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * j];
                acc += T1[b + T1_s1 * k] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
                acc += T1[c + T1_s1 * i] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k];
                acc += T1[a + T1_s1 * i] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
                acc += T1[b + T1_s1 * i] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * k];
                acc += T1[c + T1_s1 * j] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i];
                acc += T1[a + T1_s1 * j] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * i];
                acc += T1[b + T1_s1 * j] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i];
                R3[R3_row + a] += acc;
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_trip_r3_t1_unfilled(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv) {
  if (rt_reference_kernels()) {
    gk_s_trip_r3_t1_reference(R3, T1, Rvvoo, No, Nv);
    return;
  }
  gk_s_trip_r3_t1_rows(R3, T1, Rvvoo, No, Nv, gk_triples_whole(No, Nv));
}

void gk_s_trip_r3_t1_packed(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv) {
  gk_s_trip_r3_t1_rows(R3, T1, Rvvoo, No, Nv, gk_triples_packed(No, Nv));
}

void gk_u_trip_r3_t1(double* R3aaa, double* R3bbb, double* R3aab, double* R3abb, const double* T1a, const double* T1b, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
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
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t c = 0; c < Nva; ++c) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                double acc = 0.0;
                acc += T1a[b + T1a_s1 * k] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
                acc += T1a[b + T1a_s1 * i] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
                acc += T1a[b + T1a_s1 * j] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * k + Rvvooaa_s3 * i];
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
              const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * b + Rvvooaa_s2 * i + Rvvooaa_s3 * j;
              const double w = T1a[c + T1a_s1 * k];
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
              const double* __restrict p0 = T1a + T1a_s1 * k;
              const double w = Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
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
              const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * b + Rvvooaa_s2 * j + Rvvooaa_s3 * k;
              const double w = T1a[c + T1a_s1 * i];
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
              const double* __restrict p0 = T1a + T1a_s1 * i;
              const double w = Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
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
              const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * b + Rvvooaa_s2 * k + Rvvooaa_s3 * i;
              const double w = T1a[c + T1a_s1 * j];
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
              const double* __restrict p0 = T1a + T1a_s1 * j;
              const double w = Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * k + Rvvooaa_s3 * i];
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
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t c = 0; c < Nvb; ++c) {
            for (int64_t b = 0; b < Nvb; ++b) {
              for (int64_t a = 0; a < Nvb; ++a) {
                double acc = 0.0;
                acc += T1b[b + T1b_s1 * k] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * i + Rvvoobb_s3 * j];
                acc += T1b[b + T1b_s1 * i] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
                acc += T1b[b + T1b_s1 * j] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * k + Rvvoobb_s3 * i];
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
              const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * b + Rvvoobb_s2 * i + Rvvoobb_s3 * j;
              const double w = T1b[c + T1b_s1 * k];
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
              const double* __restrict p0 = T1b + T1b_s1 * k;
              const double w = Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * i + Rvvoobb_s3 * j];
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
              const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * b + Rvvoobb_s2 * j + Rvvoobb_s3 * k;
              const double w = T1b[c + T1b_s1 * i];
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
              const double* __restrict p0 = T1b + T1b_s1 * i;
              const double w = Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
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
              const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * b + Rvvoobb_s2 * k + Rvvoobb_s3 * i;
              const double w = T1b[c + T1b_s1 * j];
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
              const double* __restrict p0 = T1b + T1b_s1 * j;
              const double w = Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * k + Rvvoobb_s3 * i];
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            {
              double* __restrict r = R3aab + R3aab_s1 * b + R3aab_s2 * c + R3aab_s3 * i + R3aab_s4 * j + R3aab_s5 * k;
              const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * b + Rvvooaa_s2 * i + Rvvooaa_s3 * j;
              const double w = T1b[c + T1b_s1 * k];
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
              const double* __restrict p0 = T1a + T1a_s1 * i;
              const double w = Rvvooab[b + Rvvooab_s1 * c + Rvvooab_s2 * j + Rvvooab_s3 * k];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * j + Rvvooab_s3 * k;
              const double w = T1a[b + T1a_s1 * i];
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
              const double* __restrict p0 = T1a + T1a_s1 * j;
              const double w = Rvvooab[b + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k;
              const double w = T1a[b + T1a_s1 * j];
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
              const double* __restrict p0 = T1a + T1a_s1 * i;
              const double w = Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * i + Rvvooab_s3 * j;
              const double w = T1b[c + T1b_s1 * k];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * j;
              const double w = T1b[b + T1b_s1 * k];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * b + Rvvooab_s2 * i + Rvvooab_s3 * k;
              const double w = T1b[c + T1b_s1 * j];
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
              const double* __restrict p0 = Rvvooab + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k;
              const double w = T1b[b + T1b_s1 * j];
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

void gk_r_trip_r3_t1(double* R3, const double* T1, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R3_s1 = static_cast<int64_t>(Nv);
  const int64_t R3_s2 = R3_s1 * Nv;
  const int64_t R3_s3 = R3_s2 * Nv;
  const int64_t R3_s4 = R3_s3 * No;
  const int64_t R3_s5 = R3_s4 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                double acc = 0.0;
                acc -= T1[c + T1_s1 * k] * Rvvoo[b + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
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
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
              const double w = T1[c + T1_s1 * k];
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
              const double* __restrict p0 = T1 + T1_s1 * i;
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
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            {
              double* __restrict r = R3 + R3_s1 * b + R3_s2 * c + R3_s3 * i + R3_s4 * j + R3_s5 * k;
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k;
              const double w = T1[b + T1_s1 * i];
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
              const double* __restrict p0 = T1 + T1_s1 * j;
              const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k];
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
              const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k;
              const double w = T1[b + T1_s1 * j];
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
