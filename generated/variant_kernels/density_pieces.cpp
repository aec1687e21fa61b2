// Written by generated/tools/gen_kernels.py from generated/tools/density_pieces.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc -= 0.5 * gk_dot(A + A_s1 * i, B + B_s1 * j, static_cast<int64_t>(Nv));
        acc -= 0.5 * gk_dot(B + B_s1 * i, A + A_s1 * j, static_cast<int64_t>(Nv));
        Doo[i + Doo_s1 * j] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvv + Dvv_s1 * b;
        const double* __restrict p0 = A + A_s1 * k;
        const double w = 0.5 * B[b + B_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvv + Dvv_s1 * b;
        const double* __restrict p0 = B + B_s1 * k;
        const double w = 0.5 * A[b + A_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  if (Pvovo != nullptr) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
            const double* __restrict p0 = A + A_s1 * j;
            const double w = 0.5 * B[b + B_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
            const double* __restrict p0 = B + B_s1 * j;
            const double w = 0.5 * A[b + A_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_r_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, double* Pvvoo, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvvoo == nullptr || !gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Pvvoo == nullptr || !gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvv + Dvv_s1 * b;
        const double* __restrict p0 = A + A_s1 * k;
        const double w = B[b + B_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = Dvv + Dvv_s1 * b;
        const double* __restrict p0 = B + B_s1 * k;
        const double w = A[b + A_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc -= gk_dot(A + A_s1 * i, B + B_s1 * j, static_cast<int64_t>(Nv));
        acc -= gk_dot(B + B_s1 * i, A + A_s1 * j, static_cast<int64_t>(Nv));
        Doo[i + Doo_s1 * j] += acc;
      }
    }
  }
  if (Pvvoo != nullptr) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = A + A_s1 * i;
            const double w = 2.0 * B[b + B_s1 * j];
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
            double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
            const double* __restrict p0 = B + B_s1 * i;
            const double w = 2.0 * A[b + A_s1 * j];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  if (Pvvoo != nullptr && Pvovo != nullptr) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
            const double* __restrict p0 = A + A_s1 * j;
            const double w = B[b + B_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
            const double* __restrict p0 = B + B_s1 * j;
            const double w = A[b + A_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_s_dens_d_z1t2(const double* A, const double* B, double* Dvo, double* Pvooo, double* Pvvvo, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  const int64_t Pvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvo_s2 = Pvvvo_s1 * Nv;
  const int64_t Pvvvo_s3 = Pvvvo_s2 * Nv;
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        double acc = 0.0;
        for (int64_t i = 0; i < No; ++i) {
          acc += gk_dot(A + A_s1 * i, B + B_s1 * b + B_s2 * i + B_s3 * j, static_cast<int64_t>(Nv));
        }
        Dvo[b + Dvo_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * j;
            const double* __restrict p0 = B + B_s1 * b + B_s2 * i + B_s3 * j;
            const double w = 0.5 * A[c + A_s1 * i];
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
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(A + A_s1 * i, B + B_s1 * a + B_s2 * j + B_s3 * k, static_cast<int64_t>(Nv));
            Pvooo[a + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
}

void gk_r_dens_d_z1t2(const double* A, const double* B, double* Dvo, double* Pvooo, double* Pvvvo, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvooo_s2 = Pvooo_s1 * No;
  const int64_t Pvooo_s3 = Pvooo_s2 * No;
  const int64_t Pvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvo_s2 = Pvvvo_s1 * Nv;
  const int64_t Pvvvo_s3 = Pvvvo_s2 * Nv;
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Pvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Dvo == nullptr || !gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(Dvo == nullptr || !gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  if (Dvo != nullptr) {
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          double acc = 0.0;
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot(A + A_s1 * k, B + B_s1 * b + B_s2 * i + B_s3 * k, static_cast<int64_t>(Nv));
          }
          Dvo[b + Dvo_s1 * i] += acc;
        }
      }
    }
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Dvo + Dvo_s1 * i;
            const double* __restrict p0 = B + B_s1 * c + B_s2 * i + B_s3 * k;
            const double w = 4.0 * A[c + A_s1 * k];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= 2.0 * gk_dot_strided(A + c, A_s1, B + b + B_s1 * a + B_s3 * i, B_s2, No);
            Pvvvo[a + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i] += acc;
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Pvvvo + Pvvvo_s1 * b + Pvvvo_s2 * c + Pvvvo_s3 * i;
            const double* __restrict p0 = B + B_s1 * b + B_s2 * k + B_s3 * i;
            const double w = 4.0 * A[c + A_s1 * k];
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
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += 2.0 * gk_dot(A + A_s1 * i, B + B_s1 * a + B_s2 * j + B_s3 * k, static_cast<int64_t>(Nv));
            Pvooo[a + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Pvooo + Pvooo_s1 * i + Pvooo_s2 * j + Pvooo_s3 * k;
            const double* __restrict p0 = B + B_s1 * c + B_s2 * j + B_s3 * k;
            const double w = 4.0 * A[c + A_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
}

void gk_s_dens_d_z2t2(const double* A, const double* B, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvvv, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t A_s2 = A_s1 * Nv;
  const int64_t A_s3 = A_s2 * No;
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Poooo_s1 = static_cast<int64_t>(No);
  const int64_t Poooo_s2 = Poooo_s1 * No;
  const int64_t Poooo_s3 = Poooo_s2 * No;
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  const int64_t Pvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvv_s2 = Pvvvv_s1 * Nv;
  const int64_t Pvvvv_s3 = Pvvvv_s2 * Nv;
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Poooo == nullptr || !gk_storage_overlaps(Poooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Poooo == nullptr || !gk_storage_overlaps(Poooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvvv == nullptr || !gk_storage_overlaps(Pvvvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvvv == nullptr || !gk_storage_overlaps(Pvvvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc -= 0.25 * gk_dot(A + A_s3 * i, B + B_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        acc -= 0.25 * gk_dot(B + B_s3 * i, A + A_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
        Doo[i + Doo_s1 * j] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Dvv + Dvv_s1 * b;
            const double* __restrict p0 = A + A_s1 * c + A_s2 * k + A_s3 * l;
            const double w = 0.25 * B[b + B_s1 * c + B_s2 * k + B_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nv; ++b) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Dvv + Dvv_s1 * b;
            const double* __restrict p0 = B + B_s1 * c + B_s2 * k + B_s3 * l;
            const double w = 0.25 * A[b + A_s1 * c + A_s2 * k + A_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  if (Poooo != nullptr) {
    {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            for (int64_t i = 0; i < No; ++i) {
              double acc = 0.0;
              acc += 0.0625 * gk_dot(A + A_s2 * i + A_s3 * j, B + B_s2 * k + B_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              acc += 0.0625 * gk_dot(B + B_s2 * i + B_s3 * j, A + A_s2 * k + A_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              Poooo[i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l] += acc;
            }
          }
        }
      }
    }
  }
  if (Pvovo != nullptr) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = A + A_s1 * c + A_s2 * j + A_s3 * k;
                const double w = 0.5 * B[b + B_s1 * c + B_s2 * i + B_s3 * k];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = B + B_s1 * c + B_s2 * j + B_s3 * k;
                const double w = 0.5 * A[b + A_s1 * c + A_s2 * i + A_s3 * k];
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
  if (Pvvvv != nullptr) {
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              {
                double* __restrict r = Pvvvv + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                const double* __restrict p0 = A + A_s1 * b + A_s2 * k + A_s3 * l;
                const double w = 0.0625 * B[c + B_s1 * d + B_s2 * k + B_s3 * l];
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
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              {
                double* __restrict r = Pvvvv + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                const double* __restrict p0 = B + B_s1 * b + B_s2 * k + B_s3 * l;
                const double w = 0.0625 * A[c + A_s1 * d + A_s2 * k + A_s3 * l];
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

void gk_r_dens_d_z2t2(const double* A, const double* B, double* Doo, double* Dvv, double* Poooo, double* Pvovo, double* Pvvoo, double* Pvvvv, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t A_s2 = A_s1 * Nv;
  const int64_t A_s3 = A_s2 * No;
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Poooo_s1 = static_cast<int64_t>(No);
  const int64_t Poooo_s2 = Poooo_s1 * No;
  const int64_t Poooo_s3 = Poooo_s2 * No;
  const int64_t Pvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvovo_s2 = Pvovo_s1 * No;
  const int64_t Pvovo_s3 = Pvovo_s2 * Nv;
  const int64_t Pvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvoo_s2 = Pvvoo_s1 * Nv;
  const int64_t Pvvoo_s3 = Pvvoo_s2 * No;
  const int64_t Pvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Pvvvv_s2 = Pvvvv_s1 * Nv;
  const int64_t Pvvvv_s3 = Pvvvv_s2 * Nv;
  assert(Doo == nullptr || !gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Doo == nullptr || !gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Dvv == nullptr || !gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Dvv == nullptr || !gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Poooo == nullptr || !gk_storage_overlaps(Poooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Poooo == nullptr || !gk_storage_overlaps(Poooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvovo == nullptr || !gk_storage_overlaps(Pvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvoo == nullptr || !gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvoo == nullptr || !gk_storage_overlaps(Pvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvvv == nullptr || !gk_storage_overlaps(Pvvvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Pvvvv == nullptr || !gk_storage_overlaps(Pvvvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  if (Doo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          double acc = 0.0;
          acc -= 2.0 * gk_dot(A + A_s3 * i, B + B_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot_strided(A + A_s1 * b + A_s2 * k + A_s3 * i, 1, B + b + B_s2 * k + B_s3 * j, B_s1, Nv);
            }
          }
          acc -= 2.0 * gk_dot(B + B_s3 * i, A + A_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
          for (int64_t a = 0; a < Nv; ++a) {
            for (int64_t k = 0; k < No; ++k) {
              acc += gk_dot_strided(B + B_s1 * a + B_s2 * k + B_s3 * i, 1, A + a + A_s2 * k + A_s3 * j, A_s1, Nv);
            }
          }
          Doo[i + Doo_s1 * j] += acc;
        }
      }
    }
  }
  if (Dvv != nullptr) {
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= gk_dot_strided(B + B_s1 * a + B_s2 * k + B_s3 * l, 1, A + b + A_s2 * k + A_s3 * l, A_s1, Nv);
            }
          }
          Dvv[a + Dvv_s1 * b] += acc;
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = A + A_s1 * c + A_s2 * k + A_s3 * l;
              const double w = 2.0 * B[b + B_s1 * c + B_s2 * k + B_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = A + A_s1 * c + A_s2 * k + A_s3 * l;
              const double w = B[c + B_s1 * b + B_s2 * k + B_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = B + B_s1 * c + B_s2 * k + B_s3 * l;
              const double w = 2.0 * A[b + A_s1 * c + A_s2 * k + A_s3 * l];
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  if (Poooo != nullptr) {
    {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t j = 0; j < No; ++j) {
            for (int64_t i = 0; i < No; ++i) {
              double acc = 0.0;
              acc += gk_dot(B + B_s2 * i + B_s3 * j, A + A_s2 * k + A_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              for (int64_t a = 0; a < Nv; ++a) {
                acc -= 0.5 * gk_dot_strided(B + B_s1 * a + B_s2 * i + B_s3 * j, 1, A + a + A_s2 * k + A_s3 * l, A_s1, Nv);
              }
              acc += gk_dot(A + A_s2 * i + A_s3 * j, B + B_s2 * k + B_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
              for (int64_t b = 0; b < Nv; ++b) {
                acc -= 0.5 * gk_dot_strided(A + A_s1 * b + A_s2 * i + A_s3 * j, 1, B + b + B_s2 * k + B_s3 * l, B_s1, Nv);
              }
              Poooo[i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l] += acc;
            }
          }
        }
      }
    }
  }
  if (Pvovo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t i = 0; i < No; ++i) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              for (int64_t k = 0; k < No; ++k) {
                acc -= 2.0 * gk_dot(A + A_s1 * a + A_s2 * j + A_s3 * k, B + B_s1 * b + B_s2 * i + B_s3 * k, static_cast<int64_t>(Nv));
              }
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot_strided(A + A_s1 * a + A_s2 * j + A_s3 * k, 1, B + b + B_s2 * i + B_s3 * k, B_s1, Nv);
              }
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot_strided(B + B_s1 * a + B_s2 * j + B_s3 * k, 1, A + b + A_s2 * i + A_s3 * k, A_s1, Nv);
              }
              for (int64_t k = 0; k < No; ++k) {
                acc -= 2.0 * gk_dot(B + B_s1 * a + B_s2 * j + B_s3 * k, A + A_s1 * b + A_s2 * i + A_s3 * k, static_cast<int64_t>(Nv));
              }
              Pvovo[a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j] += acc;
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = A + A_s1 * c + A_s2 * j + A_s3 * k;
                const double w = 2.0 * B[b + B_s1 * c + B_s2 * i + B_s3 * k];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = A + A_s1 * c + A_s2 * j + A_s3 * k;
                const double w = B[c + B_s1 * b + B_s2 * i + B_s3 * k];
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
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = B + B_s1 * c + B_s2 * j + B_s3 * k;
                const double w = 2.0 * A[b + A_s1 * c + A_s2 * i + A_s3 * k];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvovo + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                const double* __restrict p0 = B + B_s1 * c + B_s2 * j + B_s3 * k;
                const double w = A[c + A_s1 * b + A_s2 * i + A_s3 * k];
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
  if (Pvvoo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              for (int64_t k = 0; k < No; ++k) {
                acc -= 2.0 * gk_dot_strided(B + B_s1 * a + B_s2 * i + B_s3 * k, 1, A + b + A_s2 * j + A_s3 * k, A_s1, Nv);
              }
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot(B + B_s1 * a + B_s2 * i + B_s3 * k, A + A_s1 * b + A_s2 * j + A_s3 * k, static_cast<int64_t>(Nv));
              }
              for (int64_t k = 0; k < No; ++k) {
                acc -= 2.0 * gk_dot_strided(A + A_s1 * a + A_s2 * i + A_s3 * k, 1, B + b + B_s2 * j + B_s3 * k, B_s1, Nv);
              }
              for (int64_t k = 0; k < No; ++k) {
                acc += gk_dot(A + A_s1 * a + A_s2 * i + A_s3 * k, B + B_s1 * b + B_s2 * j + B_s3 * k, static_cast<int64_t>(Nv));
              }
              Pvvoo[a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j] += acc;
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                const double* __restrict p0 = B + B_s1 * c + B_s2 * i + B_s3 * k;
                const double w = 4.0 * A[b + A_s1 * c + A_s2 * j + A_s3 * k];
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
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                const double* __restrict p0 = B + B_s1 * c + B_s2 * i + B_s3 * k;
                const double w = 2.0 * A[c + A_s1 * b + A_s2 * j + A_s3 * k];
                for (int64_t a = 0; a < Nv; ++a) {
                  r[a] -= w * p0[a];
                }
              }
            }
          }
        }
      }
    }
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                const double* __restrict p0 = A + A_s1 * c + A_s2 * i + A_s3 * k;
                const double w = 4.0 * B[b + B_s1 * c + B_s2 * j + B_s3 * k];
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
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t c = 0; c < Nv; ++c) {
              {
                double* __restrict r = Pvvoo + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                const double* __restrict p0 = A + A_s1 * c + A_s2 * i + A_s3 * k;
                const double w = 2.0 * B[c + B_s1 * b + B_s2 * j + B_s3 * k];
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
  if (Pvvvv != nullptr) {
    {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double acc = 0.0;
              for (int64_t l = 0; l < No; ++l) {
                acc -= 0.5 * gk_dot_strided(B + b + B_s1 * a + B_s3 * l, B_s2, A + c + A_s1 * d + A_s3 * l, A_s2, No);
              }
              Pvvvv[a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d] += acc;
            }
          }
        }
      }
    }
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              {
                double* __restrict r = Pvvvv + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                const double* __restrict p0 = B + B_s1 * b + B_s2 * k + B_s3 * l;
                const double w = A[c + A_s1 * d + A_s2 * k + A_s3 * l];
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
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              {
                double* __restrict r = Pvvvv + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                const double* __restrict p0 = A + A_s1 * b + A_s2 * k + A_s3 * l;
                const double w = B[c + B_s1 * d + B_s2 * k + B_s3 * l];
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
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              {
                double* __restrict r = Pvvvv + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                const double* __restrict p0 = A + A_s1 * b + A_s2 * k + A_s3 * l;
                const double w = 0.5 * B[d + B_s1 * c + B_s2 * k + B_s3 * l];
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

void gk_r_dens_d_z2t2_scaled(const double* A, const double* B, double* Doo, double* Dvv, double s, int32_t No, int32_t Nv) {
  const int64_t A_s1 = static_cast<int64_t>(Nv);
  const int64_t A_s2 = A_s1 * Nv;
  const int64_t A_s3 = A_s2 * No;
  const int64_t B_s1 = static_cast<int64_t>(Nv);
  const int64_t B_s2 = B_s1 * Nv;
  const int64_t B_s3 = B_s2 * No;
  const int64_t Doo_s1 = static_cast<int64_t>(No);
  const int64_t Dvv_s1 = static_cast<int64_t>(Nv);
  assert(Doo == nullptr || !gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Doo == nullptr || !gk_storage_overlaps(Doo, static_cast<int64_t>(No) * static_cast<int64_t>(No), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Dvv == nullptr || !gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), A, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(Dvv == nullptr || !gk_storage_overlaps(Dvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), B, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  if (Doo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          double acc = 0.0;
          acc -= 2.0 * s * gk_dot(A + A_s3 * i, B + B_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t k = 0; k < No; ++k) {
              acc += s * gk_dot_strided(A + A_s1 * b + A_s2 * k + A_s3 * i, 1, B + b + B_s2 * k + B_s3 * j, B_s1, Nv);
            }
          }
          acc -= 2.0 * s * gk_dot(B + B_s3 * i, A + A_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No));
          for (int64_t a = 0; a < Nv; ++a) {
            for (int64_t k = 0; k < No; ++k) {
              acc += s * gk_dot_strided(B + B_s1 * a + B_s2 * k + B_s3 * i, 1, A + a + A_s2 * k + A_s3 * j, A_s1, Nv);
            }
          }
          Doo[i + Doo_s1 * j] += acc;
        }
      }
    }
  }
  if (Dvv != nullptr) {
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t l = 0; l < No; ++l) {
              acc -= s * gk_dot_strided(B + B_s1 * a + B_s2 * k + B_s3 * l, 1, A + b + A_s2 * k + A_s3 * l, A_s1, Nv);
            }
          }
          Dvv[a + Dvv_s1 * b] += acc;
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = A + A_s1 * c + A_s2 * k + A_s3 * l;
              const double w = 2.0 * B[b + B_s1 * c + B_s2 * k + B_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = A + A_s1 * c + A_s2 * k + A_s3 * l;
              const double w = B[c + B_s1 * b + B_s2 * k + B_s3 * l] * s;
              for (int64_t a = 0; a < Nv; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
    for (int64_t b = 0; b < Nv; ++b) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t k = 0; k < No; ++k) {
          for (int64_t c = 0; c < Nv; ++c) {
            {
              double* __restrict r = Dvv + Dvv_s1 * b;
              const double* __restrict p0 = B + B_s1 * c + B_s2 * k + B_s3 * l;
              const double w = 2.0 * A[b + A_s1 * c + A_s2 * k + A_s3 * l] * s;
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

void gk_r_dens_dvo_t1(const double* X, double* Dvo, double s, int32_t No, int32_t Nv) {
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t Dvo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(Dvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), X, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Dvo + Dvo_s1 * i;
      const double* __restrict p0 = X + X_s1 * i;
      const double w = 2.0 * s;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += w * p0[a];
      }
    }
  }
}

void gk_r_amp_t2_spin_adapt(const double* X, double* Y, double s, int32_t No, int32_t Nv) {
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t X_s2 = X_s1 * Nv;
  const int64_t X_s3 = X_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(Nv);
  const int64_t Y_s2 = Y_s1 * Nv;
  const int64_t Y_s3 = Y_s2 * No;
  assert(!gk_storage_overlaps(Y, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= X[b + X_s1 * a + X_s2 * i + X_s3 * j] * s;
            Y[a + Y_s1 * b + Y_s2 * i + Y_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Y + Y_s1 * b + Y_s2 * i + Y_s3 * j;
          const double* __restrict p0 = X + X_s1 * b + X_s2 * i + X_s3 * j;
          const double w = 2.0 * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

}  // namespace kelvane
