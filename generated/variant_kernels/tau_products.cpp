// Written by generated/tools/gen_kernels.py from generated/tools/tau_products.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_cc_tau_t1t1(double* X2, const double* T1, const double* U1, double s, int32_t No, int32_t Nv) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t U1_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), U1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = U1[b + U1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = U1 + U1_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * j;
          const double w = U1[b + U1_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = U1 + U1_s1 * j;
          const double w = T1[b + T1_s1 * i] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
}

void gk_u_cc_tau_t1t1(double* X2aa, double* X2bb, double* X2ab, const double* T1a, const double* T1b, const double* U1a, const double* U1b, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t X2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t X2aa_s2 = X2aa_s1 * Nva;
  const int64_t X2aa_s3 = X2aa_s2 * Noa;
  const int64_t X2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t X2bb_s2 = X2bb_s1 * Nvb;
  const int64_t X2bb_s3 = X2bb_s2 * Nob;
  const int64_t X2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t X2ab_s2 = X2ab_s1 * Nvb;
  const int64_t X2ab_s3 = X2ab_s2 * Noa;
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t U1a_s1 = static_cast<int64_t>(Nva);
  const int64_t U1b_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), U1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), U1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), U1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), U1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), U1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), U1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = U1a[b + U1a_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double* __restrict p0 = U1a + U1a_s1 * i;
          const double w = T1a[b + T1a_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * j;
          const double w = U1a[b + U1a_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double* __restrict p0 = U1a + U1a_s1 * j;
          const double w = T1a[b + T1a_s1 * i] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2bb + X2bb_s1 * b + X2bb_s2 * i + X2bb_s3 * j;
          const double* __restrict p0 = T1b + T1b_s1 * i;
          const double w = U1b[b + U1b_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2bb + X2bb_s1 * b + X2bb_s2 * i + X2bb_s3 * j;
          const double* __restrict p0 = U1b + U1b_s1 * i;
          const double w = T1b[b + T1b_s1 * j] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2bb + X2bb_s1 * b + X2bb_s2 * i + X2bb_s3 * j;
          const double* __restrict p0 = T1b + T1b_s1 * j;
          const double w = U1b[b + U1b_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Nob; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2bb + X2bb_s1 * b + X2bb_s2 * i + X2bb_s3 * j;
          const double* __restrict p0 = U1b + U1b_s1 * j;
          const double w = T1b[b + T1b_s1 * i] * s;
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2ab + X2ab_s1 * b + X2ab_s2 * i + X2ab_s3 * j;
          const double* __restrict p0 = T1a + T1a_s1 * i;
          const double w = U1b[b + U1b_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        {
          double* __restrict r = X2ab + X2ab_s1 * b + X2ab_s2 * i + X2ab_s3 * j;
          const double* __restrict p0 = U1a + U1a_s1 * i;
          const double w = T1b[b + T1b_s1 * j] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_r_cc_tau_t1t1(double* X2, const double* T1, const double* U1, double s, int32_t No, int32_t Nv) {
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t U1_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), U1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = T1 + T1_s1 * i;
          const double w = U1[b + U1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double* __restrict p0 = U1 + U1_s1 * i;
          const double w = T1[b + T1_s1 * j] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_s_cc_r1_x2t1(double* R1, const double* T1, const double* X2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * k;
          const double w = T1[c + T1_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_r_cc_r1_x2t1(double* R1, const double* T1, const double* X2, double s, int32_t No, int32_t Nv) {
  const int64_t R1_s1 = static_cast<int64_t>(Nv);
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= s * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * k, T1 + T1_s1 * k, static_cast<int64_t>(Nv));
        }
        R1[a + R1_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t c = 0; c < Nv; ++c) {
        {
          double* __restrict r = R1 + R1_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * k;
          const double w = 2.0 * T1[c + T1_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

}  // namespace kelvane
