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
    int64_t j = 0;
    for (; j + 4 <= No; j += 4) {
      int64_t i = 0;
      for (; i + 4 <= No; i += 4) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Doo_s1 * 1];
          double t11 = op[Doo_s1 * 1 + 1];
          double t12 = op[Doo_s1 * 1 + 2];
          double t13 = op[Doo_s1 * 1 + 3];
          double t20 = op[Doo_s1 * 2];
          double t21 = op[Doo_s1 * 2 + 1];
          double t22 = op[Doo_s1 * 2 + 2];
          double t23 = op[Doo_s1 * 2 + 3];
          double t30 = op[Doo_s1 * 3];
          double t31 = op[Doo_s1 * 3 + 1];
          double t32 = op[Doo_s1 * 3 + 2];
          double t33 = op[Doo_s1 * 3 + 3];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[A_s3 * 1];
                const double x2 = xp0[A_s3 * 2];
                const double x3 = xp0[A_s3 * 3];
                const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                const double y0 = -0.25 * yp0[0];
                const double y1 = -0.25 * yp0[B_s3 * 1];
                const double y2 = -0.25 * yp0[B_s3 * 2];
                const double y3 = -0.25 * yp0[B_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
          op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
          op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
        }
      }
      for (; i < No; ++i) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          double t10 = op[Doo_s1 * 1];
          double t20 = op[Doo_s1 * 2];
          double t30 = op[Doo_s1 * 3];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                const double y0 = -0.25 * yp0[0];
                const double y1 = -0.25 * yp0[B_s3 * 1];
                const double y2 = -0.25 * yp0[B_s3 * 2];
                const double y3 = -0.25 * yp0[B_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Doo_s1 * 1] = t10;
          op[Doo_s1 * 2] = t20;
          op[Doo_s1 * 3] = t30;
        }
      }
    }
    for (; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                const double y0 = -0.25 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  {
    int64_t j = 0;
    for (; j + 4 <= No; j += 4) {
      int64_t i = 0;
      for (; i + 4 <= No; i += 4) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Doo_s1 * 1];
          double t11 = op[Doo_s1 * 1 + 1];
          double t12 = op[Doo_s1 * 1 + 2];
          double t13 = op[Doo_s1 * 1 + 3];
          double t20 = op[Doo_s1 * 2];
          double t21 = op[Doo_s1 * 2 + 1];
          double t22 = op[Doo_s1 * 2 + 2];
          double t23 = op[Doo_s1 * 2 + 3];
          double t30 = op[Doo_s1 * 3];
          double t31 = op[Doo_s1 * 3 + 1];
          double t32 = op[Doo_s1 * 3 + 2];
          double t33 = op[Doo_s1 * 3 + 3];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[B_s3 * 1];
                const double x2 = xp0[B_s3 * 2];
                const double x3 = xp0[B_s3 * 3];
                const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                const double y0 = -0.25 * yp0[0];
                const double y1 = -0.25 * yp0[A_s3 * 1];
                const double y2 = -0.25 * yp0[A_s3 * 2];
                const double y3 = -0.25 * yp0[A_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
          op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
          op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
        }
      }
      for (; i < No; ++i) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          double t10 = op[Doo_s1 * 1];
          double t20 = op[Doo_s1 * 2];
          double t30 = op[Doo_s1 * 3];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                const double y0 = -0.25 * yp0[0];
                const double y1 = -0.25 * yp0[A_s3 * 1];
                const double y2 = -0.25 * yp0[A_s3 * 2];
                const double y3 = -0.25 * yp0[A_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Doo_s1 * 1] = t10;
          op[Doo_s1 * 2] = t20;
          op[Doo_s1 * 3] = t30;
        }
      }
    }
    for (; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict op = Doo + i + Doo_s1 * j;
          double t00 = op[0];
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t a = 0; a < Nv; ++a) {
                const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                const double y0 = -0.25 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  {
    int64_t b = 0;
    for (; b + 4 <= Nv; b += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nv; a += 4) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Dvv_s1 * 1];
          double t11 = op[Dvv_s1 * 1 + 1];
          double t12 = op[Dvv_s1 * 1 + 2];
          double t13 = op[Dvv_s1 * 1 + 3];
          double t20 = op[Dvv_s1 * 2];
          double t21 = op[Dvv_s1 * 2 + 1];
          double t22 = op[Dvv_s1 * 2 + 2];
          double t23 = op[Dvv_s1 * 2 + 3];
          double t30 = op[Dvv_s1 * 3];
          double t31 = op[Dvv_s1 * 3 + 1];
          double t32 = op[Dvv_s1 * 3 + 2];
          double t33 = op[Dvv_s1 * 3 + 3];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                const double y0 = 0.25 * yp0[0];
                const double y1 = 0.25 * yp0[1];
                const double y2 = 0.25 * yp0[2];
                const double y3 = 0.25 * yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
          op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
          op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nv; ++a) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          double t10 = op[Dvv_s1 * 1];
          double t20 = op[Dvv_s1 * 2];
          double t30 = op[Dvv_s1 * 3];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                const double x0 = xp0[0];
                const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                const double y0 = 0.25 * yp0[0];
                const double y1 = 0.25 * yp0[1];
                const double y2 = 0.25 * yp0[2];
                const double y3 = 0.25 * yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Dvv_s1 * 1] = t10;
          op[Dvv_s1 * 2] = t20;
          op[Dvv_s1 * 3] = t30;
        }
      }
    }
    for (; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                const double x0 = xp0[0];
                const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                const double y0 = 0.25 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  {
    int64_t b = 0;
    for (; b + 4 <= Nv; b += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nv; a += 4) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Dvv_s1 * 1];
          double t11 = op[Dvv_s1 * 1 + 1];
          double t12 = op[Dvv_s1 * 1 + 2];
          double t13 = op[Dvv_s1 * 1 + 3];
          double t20 = op[Dvv_s1 * 2];
          double t21 = op[Dvv_s1 * 2 + 1];
          double t22 = op[Dvv_s1 * 2 + 2];
          double t23 = op[Dvv_s1 * 2 + 3];
          double t30 = op[Dvv_s1 * 3];
          double t31 = op[Dvv_s1 * 3 + 1];
          double t32 = op[Dvv_s1 * 3 + 2];
          double t33 = op[Dvv_s1 * 3 + 3];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                const double y0 = 0.25 * yp0[0];
                const double y1 = 0.25 * yp0[1];
                const double y2 = 0.25 * yp0[2];
                const double y3 = 0.25 * yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
          op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
          op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nv; ++a) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          double t10 = op[Dvv_s1 * 1];
          double t20 = op[Dvv_s1 * 2];
          double t30 = op[Dvv_s1 * 3];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                const double x0 = xp0[0];
                const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                const double y0 = 0.25 * yp0[0];
                const double y1 = 0.25 * yp0[1];
                const double y2 = 0.25 * yp0[2];
                const double y3 = 0.25 * yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Dvv_s1 * 1] = t10;
          op[Dvv_s1 * 2] = t20;
          op[Dvv_s1 * 3] = t30;
        }
      }
    }
    for (; b < Nv; ++b) {
      for (int64_t a = 0; a < Nv; ++a) {
        {
          double* __restrict op = Dvv + a + Dvv_s1 * b;
          double t00 = op[0];
          for (int64_t l = 0; l < No; ++l) {
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t c = 0; c < Nv; ++c) {
                const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                const double x0 = xp0[0];
                const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                const double y0 = 0.25 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  if (Poooo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t l = 0; l < No; ++l) {
          int64_t k = 0;
          for (; k + 4 <= No; k += 4) {
            int64_t i = 0;
            for (; i + 4 <= No; i += 4) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Poooo_s2 * 1];
                double t11 = op[Poooo_s2 * 1 + 1];
                double t12 = op[Poooo_s2 * 1 + 2];
                double t13 = op[Poooo_s2 * 1 + 3];
                double t20 = op[Poooo_s2 * 2];
                double t21 = op[Poooo_s2 * 2 + 1];
                double t22 = op[Poooo_s2 * 2 + 2];
                double t23 = op[Poooo_s2 * 2 + 3];
                double t30 = op[Poooo_s2 * 3];
                double t31 = op[Poooo_s2 * 3 + 1];
                double t32 = op[Poooo_s2 * 3 + 2];
                double t33 = op[Poooo_s2 * 3 + 3];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double x1 = xp0[A_s2 * 1];
                    const double x2 = xp0[A_s2 * 2];
                    const double x3 = xp0[A_s2 * 3];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[B_s2 * 1];
                    const double y2 = 0.0625 * yp0[B_s2 * 2];
                    const double y3 = 0.0625 * yp0[B_s2 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Poooo_s2 * 1] = t10; op[Poooo_s2 * 1 + 1] = t11; op[Poooo_s2 * 1 + 2] = t12; op[Poooo_s2 * 1 + 3] = t13;
                op[Poooo_s2 * 2] = t20; op[Poooo_s2 * 2 + 1] = t21; op[Poooo_s2 * 2 + 2] = t22; op[Poooo_s2 * 2 + 3] = t23;
                op[Poooo_s2 * 3] = t30; op[Poooo_s2 * 3 + 1] = t31; op[Poooo_s2 * 3 + 2] = t32; op[Poooo_s2 * 3 + 3] = t33;
              }
            }
            for (; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t10 = op[Poooo_s2 * 1];
                double t20 = op[Poooo_s2 * 2];
                double t30 = op[Poooo_s2 * 3];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[B_s2 * 1];
                    const double y2 = 0.0625 * yp0[B_s2 * 2];
                    const double y3 = 0.0625 * yp0[B_s2 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Poooo_s2 * 1] = t10;
                op[Poooo_s2 * 2] = t20;
                op[Poooo_s2 * 3] = t30;
              }
            }
          }
          for (; k < No; ++k) {
            for (int64_t i = 0; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t l = 0; l < No; ++l) {
          int64_t k = 0;
          for (; k + 4 <= No; k += 4) {
            int64_t i = 0;
            for (; i + 4 <= No; i += 4) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Poooo_s2 * 1];
                double t11 = op[Poooo_s2 * 1 + 1];
                double t12 = op[Poooo_s2 * 1 + 2];
                double t13 = op[Poooo_s2 * 1 + 3];
                double t20 = op[Poooo_s2 * 2];
                double t21 = op[Poooo_s2 * 2 + 1];
                double t22 = op[Poooo_s2 * 2 + 2];
                double t23 = op[Poooo_s2 * 2 + 3];
                double t30 = op[Poooo_s2 * 3];
                double t31 = op[Poooo_s2 * 3 + 1];
                double t32 = op[Poooo_s2 * 3 + 2];
                double t33 = op[Poooo_s2 * 3 + 3];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0];
                    const double x1 = xp0[B_s2 * 1];
                    const double x2 = xp0[B_s2 * 2];
                    const double x3 = xp0[B_s2 * 3];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[A_s2 * 1];
                    const double y2 = 0.0625 * yp0[A_s2 * 2];
                    const double y3 = 0.0625 * yp0[A_s2 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Poooo_s2 * 1] = t10; op[Poooo_s2 * 1 + 1] = t11; op[Poooo_s2 * 1 + 2] = t12; op[Poooo_s2 * 1 + 3] = t13;
                op[Poooo_s2 * 2] = t20; op[Poooo_s2 * 2 + 1] = t21; op[Poooo_s2 * 2 + 2] = t22; op[Poooo_s2 * 2 + 3] = t23;
                op[Poooo_s2 * 3] = t30; op[Poooo_s2 * 3 + 1] = t31; op[Poooo_s2 * 3 + 2] = t32; op[Poooo_s2 * 3 + 3] = t33;
              }
            }
            for (; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t10 = op[Poooo_s2 * 1];
                double t20 = op[Poooo_s2 * 2];
                double t30 = op[Poooo_s2 * 3];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[A_s2 * 1];
                    const double y2 = 0.0625 * yp0[A_s2 * 2];
                    const double y3 = 0.0625 * yp0[A_s2 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Poooo_s2 * 1] = t10;
                op[Poooo_s2 * 2] = t20;
                op[Poooo_s2 * 3] = t30;
              }
            }
          }
          for (; k < No; ++k) {
            for (int64_t i = 0; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                for (int64_t b = 0; b < Nv; ++b) {
                  for (int64_t a = 0; a < Nv; ++a) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
  }
  if (Pvovo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = -0.5 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
  }
  if (Pvvvv != nullptr) {
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t d = 0; d < Nv; ++d) {
          int64_t c = 0;
          for (; c + 4 <= Nv; c += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvvv_s2 * 1];
                double t11 = op[Pvvvv_s2 * 1 + 1];
                double t12 = op[Pvvvv_s2 * 1 + 2];
                double t13 = op[Pvvvv_s2 * 1 + 3];
                double t20 = op[Pvvvv_s2 * 2];
                double t21 = op[Pvvvv_s2 * 2 + 1];
                double t22 = op[Pvvvv_s2 * 2 + 2];
                double t23 = op[Pvvvv_s2 * 2 + 3];
                double t30 = op[Pvvvv_s2 * 3];
                double t31 = op[Pvvvv_s2 * 3 + 1];
                double t32 = op[Pvvvv_s2 * 3 + 2];
                double t33 = op[Pvvvv_s2 * 3 + 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[1];
                    const double y2 = 0.0625 * yp0[2];
                    const double y3 = 0.0625 * yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvvv_s2 * 1] = t10; op[Pvvvv_s2 * 1 + 1] = t11; op[Pvvvv_s2 * 1 + 2] = t12; op[Pvvvv_s2 * 1 + 3] = t13;
                op[Pvvvv_s2 * 2] = t20; op[Pvvvv_s2 * 2 + 1] = t21; op[Pvvvv_s2 * 2 + 2] = t22; op[Pvvvv_s2 * 2 + 3] = t23;
                op[Pvvvv_s2 * 3] = t30; op[Pvvvv_s2 * 3 + 1] = t31; op[Pvvvv_s2 * 3 + 2] = t32; op[Pvvvv_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t10 = op[Pvvvv_s2 * 1];
                double t20 = op[Pvvvv_s2 * 2];
                double t30 = op[Pvvvv_s2 * 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[1];
                    const double y2 = 0.0625 * yp0[2];
                    const double y3 = 0.0625 * yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvvv_s2 * 1] = t10;
                op[Pvvvv_s2 * 2] = t20;
                op[Pvvvv_s2 * 3] = t30;
              }
            }
          }
          for (; c < Nv; ++c) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t d = 0; d < Nv; ++d) {
          int64_t c = 0;
          for (; c + 4 <= Nv; c += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvvv_s2 * 1];
                double t11 = op[Pvvvv_s2 * 1 + 1];
                double t12 = op[Pvvvv_s2 * 1 + 2];
                double t13 = op[Pvvvv_s2 * 1 + 3];
                double t20 = op[Pvvvv_s2 * 2];
                double t21 = op[Pvvvv_s2 * 2 + 1];
                double t22 = op[Pvvvv_s2 * 2 + 2];
                double t23 = op[Pvvvv_s2 * 2 + 3];
                double t30 = op[Pvvvv_s2 * 3];
                double t31 = op[Pvvvv_s2 * 3 + 1];
                double t32 = op[Pvvvv_s2 * 3 + 2];
                double t33 = op[Pvvvv_s2 * 3 + 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[1];
                    const double y2 = 0.0625 * yp0[2];
                    const double y3 = 0.0625 * yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvvv_s2 * 1] = t10; op[Pvvvv_s2 * 1 + 1] = t11; op[Pvvvv_s2 * 1 + 2] = t12; op[Pvvvv_s2 * 1 + 3] = t13;
                op[Pvvvv_s2 * 2] = t20; op[Pvvvv_s2 * 2 + 1] = t21; op[Pvvvv_s2 * 2 + 2] = t22; op[Pvvvv_s2 * 2 + 3] = t23;
                op[Pvvvv_s2 * 3] = t30; op[Pvvvv_s2 * 3 + 1] = t31; op[Pvvvv_s2 * 3 + 2] = t32; op[Pvvvv_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t10 = op[Pvvvv_s2 * 1];
                double t20 = op[Pvvvv_s2 * 2];
                double t30 = op[Pvvvv_s2 * 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    const double y1 = 0.0625 * yp0[1];
                    const double y2 = 0.0625 * yp0[2];
                    const double y3 = 0.0625 * yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvvv_s2 * 1] = t10;
                op[Pvvvv_s2 * 2] = t20;
                op[Pvvvv_s2 * 3] = t30;
              }
            }
          }
          for (; c < Nv; ++c) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = 0.0625 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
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
      int64_t j = 0;
      for (; j + 4 <= No; j += 4) {
        int64_t i = 0;
        for (; i + 4 <= No; i += 4) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Doo_s1 * 1];
            double t11 = op[Doo_s1 * 1 + 1];
            double t12 = op[Doo_s1 * 1 + 2];
            double t13 = op[Doo_s1 * 1 + 3];
            double t20 = op[Doo_s1 * 2];
            double t21 = op[Doo_s1 * 2 + 1];
            double t22 = op[Doo_s1 * 2 + 2];
            double t23 = op[Doo_s1 * 2 + 3];
            double t30 = op[Doo_s1 * 3];
            double t31 = op[Doo_s1 * 3 + 1];
            double t32 = op[Doo_s1 * 3 + 2];
            double t33 = op[Doo_s1 * 3 + 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double x1 = xp0[A_s3 * 1];
                  const double x2 = xp0[A_s3 * 2];
                  const double x3 = xp0[A_s3 * 3];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * yp0[0] + yp1[0];
                  const double y1 = -2.0 * yp0[B_s3 * 1] + yp1[B_s3 * 1];
                  const double y2 = -2.0 * yp0[B_s3 * 2] + yp1[B_s3 * 2];
                  const double y3 = -2.0 * yp0[B_s3 * 3] + yp1[B_s3 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
            op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
            op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
          }
        }
        for (; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t10 = op[Doo_s1 * 1];
            double t20 = op[Doo_s1 * 2];
            double t30 = op[Doo_s1 * 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * yp0[0] + yp1[0];
                  const double y1 = -2.0 * yp0[B_s3 * 1] + yp1[B_s3 * 1];
                  const double y2 = -2.0 * yp0[B_s3 * 2] + yp1[B_s3 * 2];
                  const double y3 = -2.0 * yp0[B_s3 * 3] + yp1[B_s3 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Doo_s1 * 1] = t10;
            op[Doo_s1 * 2] = t20;
            op[Doo_s1 * 3] = t30;
          }
        }
      }
      for (; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * yp0[0] + yp1[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
    {
      int64_t j = 0;
      for (; j + 4 <= No; j += 4) {
        int64_t i = 0;
        for (; i + 4 <= No; i += 4) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Doo_s1 * 1];
            double t11 = op[Doo_s1 * 1 + 1];
            double t12 = op[Doo_s1 * 1 + 2];
            double t13 = op[Doo_s1 * 1 + 3];
            double t20 = op[Doo_s1 * 2];
            double t21 = op[Doo_s1 * 2 + 1];
            double t22 = op[Doo_s1 * 2 + 2];
            double t23 = op[Doo_s1 * 2 + 3];
            double t30 = op[Doo_s1 * 3];
            double t31 = op[Doo_s1 * 3 + 1];
            double t32 = op[Doo_s1 * 3 + 2];
            double t33 = op[Doo_s1 * 3 + 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * xp0[0] + xp1[0];
                  const double x1 = -2.0 * xp0[B_s3 * 1] + xp1[B_s3 * 1];
                  const double x2 = -2.0 * xp0[B_s3 * 2] + xp1[B_s3 * 2];
                  const double x3 = -2.0 * xp0[B_s3 * 3] + xp1[B_s3 * 3];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  const double y1 = yp0[A_s3 * 1];
                  const double y2 = yp0[A_s3 * 2];
                  const double y3 = yp0[A_s3 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
            op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
            op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
          }
        }
        for (; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t10 = op[Doo_s1 * 1];
            double t20 = op[Doo_s1 * 2];
            double t30 = op[Doo_s1 * 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * xp0[0] + xp1[0];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  const double y1 = yp0[A_s3 * 1];
                  const double y2 = yp0[A_s3 * 2];
                  const double y3 = yp0[A_s3 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Doo_s1 * 1] = t10;
            op[Doo_s1 * 2] = t20;
            op[Doo_s1 * 3] = t30;
          }
        }
      }
      for (; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * xp0[0] + xp1[0];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
  }
  if (Dvv != nullptr) {
    {
      int64_t b = 0;
      for (; b + 4 <= Nv; b += 4) {
        int64_t a = 0;
        for (; a + 4 <= Nv; a += 4) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Dvv_s1 * 1];
            double t11 = op[Dvv_s1 * 1 + 1];
            double t12 = op[Dvv_s1 * 1 + 2];
            double t13 = op[Dvv_s1 * 1 + 3];
            double t20 = op[Dvv_s1 * 2];
            double t21 = op[Dvv_s1 * 2 + 1];
            double t22 = op[Dvv_s1 * 2 + 2];
            double t23 = op[Dvv_s1 * 2 + 3];
            double t30 = op[Dvv_s1 * 3];
            double t31 = op[Dvv_s1 * 3 + 1];
            double t32 = op[Dvv_s1 * 3 + 2];
            double t33 = op[Dvv_s1 * 3 + 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double x1 = xp0[1];
                  const double x2 = xp0[2];
                  const double x3 = xp0[3];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * yp0[0] - yp1[0];
                  const double y1 = 2.0 * yp0[1] - yp1[B_s1 * 1];
                  const double y2 = 2.0 * yp0[2] - yp1[B_s1 * 2];
                  const double y3 = 2.0 * yp0[3] - yp1[B_s1 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
            op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
            op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
          }
        }
        for (; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t10 = op[Dvv_s1 * 1];
            double t20 = op[Dvv_s1 * 2];
            double t30 = op[Dvv_s1 * 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * yp0[0] - yp1[0];
                  const double y1 = 2.0 * yp0[1] - yp1[B_s1 * 1];
                  const double y2 = 2.0 * yp0[2] - yp1[B_s1 * 2];
                  const double y3 = 2.0 * yp0[3] - yp1[B_s1 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Dvv_s1 * 1] = t10;
            op[Dvv_s1 * 2] = t20;
            op[Dvv_s1 * 3] = t30;
          }
        }
      }
      for (; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * yp0[0] - yp1[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
    {
      int64_t b = 0;
      for (; b + 4 <= Nv; b += 4) {
        int64_t a = 0;
        for (; a + 4 <= Nv; a += 4) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Dvv_s1 * 1];
            double t11 = op[Dvv_s1 * 1 + 1];
            double t12 = op[Dvv_s1 * 1 + 2];
            double t13 = op[Dvv_s1 * 1 + 3];
            double t20 = op[Dvv_s1 * 2];
            double t21 = op[Dvv_s1 * 2 + 1];
            double t22 = op[Dvv_s1 * 2 + 2];
            double t23 = op[Dvv_s1 * 2 + 3];
            double t30 = op[Dvv_s1 * 3];
            double t31 = op[Dvv_s1 * 3 + 1];
            double t32 = op[Dvv_s1 * 3 + 2];
            double t33 = op[Dvv_s1 * 3 + 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * xp0[0] - xp1[0];
                  const double x1 = 2.0 * xp0[1] - xp1[B_s1 * 1];
                  const double x2 = 2.0 * xp0[2] - xp1[B_s1 * 2];
                  const double x3 = 2.0 * xp0[3] - xp1[B_s1 * 3];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  const double y1 = yp0[1];
                  const double y2 = yp0[2];
                  const double y3 = yp0[3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
            op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
            op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
          }
        }
        for (; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t10 = op[Dvv_s1 * 1];
            double t20 = op[Dvv_s1 * 2];
            double t30 = op[Dvv_s1 * 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * xp0[0] - xp1[0];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  const double y1 = yp0[1];
                  const double y2 = yp0[2];
                  const double y3 = yp0[3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Dvv_s1 * 1] = t10;
            op[Dvv_s1 * 2] = t20;
            op[Dvv_s1 * 3] = t30;
          }
        }
      }
      for (; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * xp0[0] - xp1[0];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
  }
  if (Poooo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t l = 0; l < No; ++l) {
          int64_t k = 0;
          for (; k + 4 <= No; k += 4) {
            int64_t i = 0;
            for (; i + 4 <= No; i += 4) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Poooo_s2 * 1];
                double t11 = op[Poooo_s2 * 1 + 1];
                double t12 = op[Poooo_s2 * 1 + 2];
                double t13 = op[Poooo_s2 * 1 + 3];
                double t20 = op[Poooo_s2 * 2];
                double t21 = op[Poooo_s2 * 2 + 1];
                double t22 = op[Poooo_s2 * 2 + 2];
                double t23 = op[Poooo_s2 * 2 + 3];
                double t30 = op[Poooo_s2 * 3];
                double t31 = op[Poooo_s2 * 3 + 1];
                double t32 = op[Poooo_s2 * 3 + 2];
                double t33 = op[Poooo_s2 * 3 + 3];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double x1 = xp0[B_s2 * 1] - 0.5 * xp1[B_s2 * 1];
                    const double x2 = xp0[B_s2 * 2] - 0.5 * xp1[B_s2 * 2];
                    const double x3 = xp0[B_s2 * 3] - 0.5 * xp1[B_s2 * 3];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[A_s2 * 1];
                    const double y2 = yp0[A_s2 * 2];
                    const double y3 = yp0[A_s2 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Poooo_s2 * 1] = t10; op[Poooo_s2 * 1 + 1] = t11; op[Poooo_s2 * 1 + 2] = t12; op[Poooo_s2 * 1 + 3] = t13;
                op[Poooo_s2 * 2] = t20; op[Poooo_s2 * 2 + 1] = t21; op[Poooo_s2 * 2 + 2] = t22; op[Poooo_s2 * 2 + 3] = t23;
                op[Poooo_s2 * 3] = t30; op[Poooo_s2 * 3 + 1] = t31; op[Poooo_s2 * 3 + 2] = t32; op[Poooo_s2 * 3 + 3] = t33;
              }
            }
            for (; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t10 = op[Poooo_s2 * 1];
                double t20 = op[Poooo_s2 * 2];
                double t30 = op[Poooo_s2 * 3];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[A_s2 * 1];
                    const double y2 = yp0[A_s2 * 2];
                    const double y3 = yp0[A_s2 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Poooo_s2 * 1] = t10;
                op[Poooo_s2 * 2] = t20;
                op[Poooo_s2 * 3] = t30;
              }
            }
          }
          for (; k < No; ++k) {
            for (int64_t i = 0; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * i + B_s3 * j;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * i + B_s3 * j;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t l = 0; l < No; ++l) {
          int64_t k = 0;
          for (; k + 4 <= No; k += 4) {
            int64_t i = 0;
            for (; i + 4 <= No; i += 4) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Poooo_s2 * 1];
                double t11 = op[Poooo_s2 * 1 + 1];
                double t12 = op[Poooo_s2 * 1 + 2];
                double t13 = op[Poooo_s2 * 1 + 3];
                double t20 = op[Poooo_s2 * 2];
                double t21 = op[Poooo_s2 * 2 + 1];
                double t22 = op[Poooo_s2 * 2 + 2];
                double t23 = op[Poooo_s2 * 2 + 3];
                double t30 = op[Poooo_s2 * 3];
                double t31 = op[Poooo_s2 * 3 + 1];
                double t32 = op[Poooo_s2 * 3 + 2];
                double t33 = op[Poooo_s2 * 3 + 3];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double x1 = xp0[A_s2 * 1];
                    const double x2 = xp0[A_s2 * 2];
                    const double x3 = xp0[A_s2 * 3];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0] - 0.5 * yp1[0];
                    const double y1 = yp0[B_s2 * 1] - 0.5 * yp1[B_s2 * 1];
                    const double y2 = yp0[B_s2 * 2] - 0.5 * yp1[B_s2 * 2];
                    const double y3 = yp0[B_s2 * 3] - 0.5 * yp1[B_s2 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Poooo_s2 * 1] = t10; op[Poooo_s2 * 1 + 1] = t11; op[Poooo_s2 * 1 + 2] = t12; op[Poooo_s2 * 1 + 3] = t13;
                op[Poooo_s2 * 2] = t20; op[Poooo_s2 * 2 + 1] = t21; op[Poooo_s2 * 2 + 2] = t22; op[Poooo_s2 * 2 + 3] = t23;
                op[Poooo_s2 * 3] = t30; op[Poooo_s2 * 3 + 1] = t31; op[Poooo_s2 * 3 + 2] = t32; op[Poooo_s2 * 3 + 3] = t33;
              }
            }
            for (; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                double t10 = op[Poooo_s2 * 1];
                double t20 = op[Poooo_s2 * 2];
                double t30 = op[Poooo_s2 * 3];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0] - 0.5 * yp1[0];
                    const double y1 = yp0[B_s2 * 1] - 0.5 * yp1[B_s2 * 1];
                    const double y2 = yp0[B_s2 * 2] - 0.5 * yp1[B_s2 * 2];
                    const double y3 = yp0[B_s2 * 3] - 0.5 * yp1[B_s2 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Poooo_s2 * 1] = t10;
                op[Poooo_s2 * 2] = t20;
                op[Poooo_s2 * 3] = t30;
              }
            }
          }
          for (; k < No; ++k) {
            for (int64_t i = 0; i < No; ++i) {
              {
                double* __restrict op = Poooo + i + Poooo_s1 * j + Poooo_s2 * k + Poooo_s3 * l;
                double t00 = op[0];
                for (int64_t a = 0; a < Nv; ++a) {
                  for (int64_t b = 0; b < Nv; ++b) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * i + A_s3 * j;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0] - 0.5 * yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
  }
  if (Pvovo != nullptr) {
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[B_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[B_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[B_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[B_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[B_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[B_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[A_s1 * 1];
                    const double x2 = xp0[A_s1 * 2];
                    const double x3 = xp0[A_s1 * 3];
                    const double* __restrict yp0 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[B_s1 * 1] + yp1[1];
                    const double y2 = -2.0 * yp0[B_s1 * 2] + yp1[2];
                    const double y3 = -2.0 * yp0[B_s1 * 3] + yp1[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[B_s1 * 1] + yp1[1];
                    const double y2 = -2.0 * yp0[B_s1 * 2] + yp1[2];
                    const double y3 = -2.0 * yp0[B_s1 * 3] + yp1[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * j + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * b + B_s2 * i + B_s3 * k;
                    const double* __restrict yp1 = B + b + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double x1 = -2.0 * xp0[1] + xp1[B_s1 * 1];
                    const double x2 = -2.0 * xp0[2] + xp1[B_s1 * 2];
                    const double x3 = -2.0 * xp0[3] + xp1[B_s1 * 3];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvovo_s2 * 1];
                double t11 = op[Pvovo_s2 * 1 + 1];
                double t12 = op[Pvovo_s2 * 1 + 2];
                double t13 = op[Pvovo_s2 * 1 + 3];
                double t20 = op[Pvovo_s2 * 2];
                double t21 = op[Pvovo_s2 * 2 + 1];
                double t22 = op[Pvovo_s2 * 2 + 2];
                double t23 = op[Pvovo_s2 * 2 + 3];
                double t30 = op[Pvovo_s2 * 3];
                double t31 = op[Pvovo_s2 * 3 + 1];
                double t32 = op[Pvovo_s2 * 3 + 2];
                double t33 = op[Pvovo_s2 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double x1 = -2.0 * xp0[B_s1 * 1] + xp1[1];
                    const double x2 = -2.0 * xp0[B_s1 * 2] + xp1[2];
                    const double x3 = -2.0 * xp0[B_s1 * 3] + xp1[3];
                    const double* __restrict yp0 = A + c + A_s1 * b + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    const double y1 = yp0[A_s1 * 1];
                    const double y2 = yp0[A_s1 * 2];
                    const double y3 = yp0[A_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvovo_s2 * 1] = t10; op[Pvovo_s2 * 1 + 1] = t11; op[Pvovo_s2 * 1 + 2] = t12; op[Pvovo_s2 * 1 + 3] = t13;
                op[Pvovo_s2 * 2] = t20; op[Pvovo_s2 * 2 + 1] = t21; op[Pvovo_s2 * 2 + 2] = t22; op[Pvovo_s2 * 2 + 3] = t23;
                op[Pvovo_s2 * 3] = t30; op[Pvovo_s2 * 3 + 1] = t31; op[Pvovo_s2 * 3 + 2] = t32; op[Pvovo_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvovo_s2 * 1];
                double t20 = op[Pvovo_s2 * 2];
                double t30 = op[Pvovo_s2 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double* __restrict yp0 = A + c + A_s1 * b + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    const double y1 = yp0[A_s1 * 1];
                    const double y2 = yp0[A_s1 * 2];
                    const double y3 = yp0[A_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvovo_s2 * 1] = t10;
                op[Pvovo_s2 * 2] = t20;
                op[Pvovo_s2 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvovo + a + Pvovo_s1 * i + Pvovo_s2 * b + Pvovo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * j + B_s3 * k;
                    const double* __restrict xp1 = B + a + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double x0 = -2.0 * xp0[0] + xp1[0];
                    const double* __restrict yp0 = A + c + A_s1 * b + A_s2 * i + A_s3 * k;
                    const double y0 = yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
  }
  if (Pvvoo != nullptr) {
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t j = 0; j < No; ++j) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvoo_s1 * 1];
                double t11 = op[Pvvoo_s1 * 1 + 1];
                double t12 = op[Pvvoo_s1 * 1 + 2];
                double t13 = op[Pvvoo_s1 * 1 + 3];
                double t20 = op[Pvvoo_s1 * 2];
                double t21 = op[Pvvoo_s1 * 2 + 1];
                double t22 = op[Pvvoo_s1 * 2 + 2];
                double t23 = op[Pvvoo_s1 * 2 + 3];
                double t30 = op[Pvvoo_s1 * 3];
                double t31 = op[Pvvoo_s1 * 3 + 1];
                double t32 = op[Pvvoo_s1 * 3 + 2];
                double t33 = op[Pvvoo_s1 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    const double y1 = 4.0 * yp0[1] - 2.0 * yp1[A_s1 * 1];
                    const double y2 = 4.0 * yp0[2] - 2.0 * yp1[A_s1 * 2];
                    const double y3 = 4.0 * yp0[3] - 2.0 * yp1[A_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvoo_s1 * 1] = t10; op[Pvvoo_s1 * 1 + 1] = t11; op[Pvvoo_s1 * 1 + 2] = t12; op[Pvvoo_s1 * 1 + 3] = t13;
                op[Pvvoo_s1 * 2] = t20; op[Pvvoo_s1 * 2 + 1] = t21; op[Pvvoo_s1 * 2 + 2] = t22; op[Pvvoo_s1 * 2 + 3] = t23;
                op[Pvvoo_s1 * 3] = t30; op[Pvvoo_s1 * 3 + 1] = t31; op[Pvvoo_s1 * 3 + 2] = t32; op[Pvvoo_s1 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvvoo_s1 * 1];
                double t20 = op[Pvvoo_s1 * 2];
                double t30 = op[Pvvoo_s1 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    const double y1 = 4.0 * yp0[1] - 2.0 * yp1[A_s1 * 1];
                    const double y2 = 4.0 * yp0[2] - 2.0 * yp1[A_s1 * 2];
                    const double y3 = 4.0 * yp0[3] - 2.0 * yp1[A_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvoo_s1 * 1] = t10;
                op[Pvvoo_s1 * 2] = t20;
                op[Pvvoo_s1 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t j = 0; j < No; ++j) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvoo_s1 * 1];
                double t11 = op[Pvvoo_s1 * 1 + 1];
                double t12 = op[Pvvoo_s1 * 1 + 2];
                double t13 = op[Pvvoo_s1 * 1 + 3];
                double t20 = op[Pvvoo_s1 * 2];
                double t21 = op[Pvvoo_s1 * 2 + 1];
                double t22 = op[Pvvoo_s1 * 2 + 2];
                double t23 = op[Pvvoo_s1 * 2 + 3];
                double t30 = op[Pvvoo_s1 * 3];
                double t31 = op[Pvvoo_s1 * 3 + 1];
                double t32 = op[Pvvoo_s1 * 3 + 2];
                double t33 = op[Pvvoo_s1 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[B_s1 * 1];
                    const double x2 = xp0[B_s1 * 2];
                    const double x3 = xp0[B_s1 * 3];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[A_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[A_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[A_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvoo_s1 * 1] = t10; op[Pvvoo_s1 * 1 + 1] = t11; op[Pvvoo_s1 * 1 + 2] = t12; op[Pvvoo_s1 * 1 + 3] = t13;
                op[Pvvoo_s1 * 2] = t20; op[Pvvoo_s1 * 2 + 1] = t21; op[Pvvoo_s1 * 2 + 2] = t22; op[Pvvoo_s1 * 2 + 3] = t23;
                op[Pvvoo_s1 * 3] = t30; op[Pvvoo_s1 * 3 + 1] = t31; op[Pvvoo_s1 * 3 + 2] = t32; op[Pvvoo_s1 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvvoo_s1 * 1];
                double t20 = op[Pvvoo_s1 * 2];
                double t30 = op[Pvvoo_s1 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[A_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[A_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[A_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvoo_s1 * 1] = t10;
                op[Pvvoo_s1 * 2] = t20;
                op[Pvvoo_s1 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = B + c + B_s1 * a + B_s2 * i + B_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * j + A_s3 * k;
                    const double* __restrict yp1 = A + c + A_s1 * b + A_s2 * j + A_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t j = 0; j < No; ++j) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvoo_s1 * 1];
                double t11 = op[Pvvoo_s1 * 1 + 1];
                double t12 = op[Pvvoo_s1 * 1 + 2];
                double t13 = op[Pvvoo_s1 * 1 + 3];
                double t20 = op[Pvvoo_s1 * 2];
                double t21 = op[Pvvoo_s1 * 2 + 1];
                double t22 = op[Pvvoo_s1 * 2 + 2];
                double t23 = op[Pvvoo_s1 * 2 + 3];
                double t30 = op[Pvvoo_s1 * 3];
                double t31 = op[Pvvoo_s1 * 3 + 1];
                double t32 = op[Pvvoo_s1 * 3 + 2];
                double t33 = op[Pvvoo_s1 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    const double y1 = 4.0 * yp0[1] - 2.0 * yp1[B_s1 * 1];
                    const double y2 = 4.0 * yp0[2] - 2.0 * yp1[B_s1 * 2];
                    const double y3 = 4.0 * yp0[3] - 2.0 * yp1[B_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvoo_s1 * 1] = t10; op[Pvvoo_s1 * 1 + 1] = t11; op[Pvvoo_s1 * 1 + 2] = t12; op[Pvvoo_s1 * 1 + 3] = t13;
                op[Pvvoo_s1 * 2] = t20; op[Pvvoo_s1 * 2 + 1] = t21; op[Pvvoo_s1 * 2 + 2] = t22; op[Pvvoo_s1 * 2 + 3] = t23;
                op[Pvvoo_s1 * 3] = t30; op[Pvvoo_s1 * 3 + 1] = t31; op[Pvvoo_s1 * 3 + 2] = t32; op[Pvvoo_s1 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvvoo_s1 * 1];
                double t20 = op[Pvvoo_s1 * 2];
                double t30 = op[Pvvoo_s1 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    const double y1 = 4.0 * yp0[1] - 2.0 * yp1[B_s1 * 1];
                    const double y2 = 4.0 * yp0[2] - 2.0 * yp1[B_s1 * 2];
                    const double y3 = 4.0 * yp0[3] - 2.0 * yp1[B_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvoo_s1 * 1] = t10;
                op[Pvvoo_s1 * 2] = t20;
                op[Pvvoo_s1 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = 4.0 * yp0[0] - 2.0 * yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t j = 0; j < No; ++j) {
          int64_t b = 0;
          for (; b + 4 <= Nv; b += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvoo_s1 * 1];
                double t11 = op[Pvvoo_s1 * 1 + 1];
                double t12 = op[Pvvoo_s1 * 1 + 2];
                double t13 = op[Pvvoo_s1 * 1 + 3];
                double t20 = op[Pvvoo_s1 * 2];
                double t21 = op[Pvvoo_s1 * 2 + 1];
                double t22 = op[Pvvoo_s1 * 2 + 2];
                double t23 = op[Pvvoo_s1 * 2 + 3];
                double t30 = op[Pvvoo_s1 * 3];
                double t31 = op[Pvvoo_s1 * 3 + 1];
                double t32 = op[Pvvoo_s1 * 3 + 2];
                double t33 = op[Pvvoo_s1 * 3 + 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double x1 = xp0[A_s1 * 1];
                    const double x2 = xp0[A_s1 * 2];
                    const double x3 = xp0[A_s1 * 3];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[B_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[B_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[B_s1 * 3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvoo_s1 * 1] = t10; op[Pvvoo_s1 * 1 + 1] = t11; op[Pvvoo_s1 * 1 + 2] = t12; op[Pvvoo_s1 * 1 + 3] = t13;
                op[Pvvoo_s1 * 2] = t20; op[Pvvoo_s1 * 2 + 1] = t21; op[Pvvoo_s1 * 2 + 2] = t22; op[Pvvoo_s1 * 2 + 3] = t23;
                op[Pvvoo_s1 * 3] = t30; op[Pvvoo_s1 * 3 + 1] = t31; op[Pvvoo_s1 * 3 + 2] = t32; op[Pvvoo_s1 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                double t10 = op[Pvvoo_s1 * 1];
                double t20 = op[Pvvoo_s1 * 2];
                double t30 = op[Pvvoo_s1 * 3];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    const double y1 = -2.0 * yp0[1] + yp1[B_s1 * 1];
                    const double y2 = -2.0 * yp0[2] + yp1[B_s1 * 2];
                    const double y3 = -2.0 * yp0[3] + yp1[B_s1 * 3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvoo_s1 * 1] = t10;
                op[Pvvoo_s1 * 2] = t20;
                op[Pvvoo_s1 * 3] = t30;
              }
            }
          }
          for (; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvoo + a + Pvvoo_s1 * b + Pvvoo_s2 * i + Pvvoo_s3 * j;
                double t00 = op[0];
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t c = 0; c < Nv; ++c) {
                    const double* __restrict xp0 = A + c + A_s1 * a + A_s2 * i + A_s3 * k;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * j + B_s3 * k;
                    const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * j + B_s3 * k;
                    const double y0 = -2.0 * yp0[0] + yp1[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
  }
  if (Pvvvv != nullptr) {
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t d = 0; d < Nv; ++d) {
          int64_t c = 0;
          for (; c + 4 <= Nv; c += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvvv_s2 * 1];
                double t11 = op[Pvvvv_s2 * 1 + 1];
                double t12 = op[Pvvvv_s2 * 1 + 2];
                double t13 = op[Pvvvv_s2 * 1 + 3];
                double t20 = op[Pvvvv_s2 * 2];
                double t21 = op[Pvvvv_s2 * 2 + 1];
                double t22 = op[Pvvvv_s2 * 2 + 2];
                double t23 = op[Pvvvv_s2 * 2 + 3];
                double t30 = op[Pvvvv_s2 * 3];
                double t31 = op[Pvvvv_s2 * 3 + 1];
                double t32 = op[Pvvvv_s2 * 3 + 2];
                double t33 = op[Pvvvv_s2 * 3 + 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double x1 = xp0[1] - 0.5 * xp1[B_s1 * 1];
                    const double x2 = xp0[2] - 0.5 * xp1[B_s1 * 2];
                    const double x3 = xp0[3] - 0.5 * xp1[B_s1 * 3];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvvv_s2 * 1] = t10; op[Pvvvv_s2 * 1 + 1] = t11; op[Pvvvv_s2 * 1 + 2] = t12; op[Pvvvv_s2 * 1 + 3] = t13;
                op[Pvvvv_s2 * 2] = t20; op[Pvvvv_s2 * 2 + 1] = t21; op[Pvvvv_s2 * 2 + 2] = t22; op[Pvvvv_s2 * 2 + 3] = t23;
                op[Pvvvv_s2 * 3] = t30; op[Pvvvv_s2 * 3 + 1] = t31; op[Pvvvv_s2 * 3 + 2] = t32; op[Pvvvv_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t10 = op[Pvvvv_s2 * 1];
                double t20 = op[Pvvvv_s2 * 2];
                double t30 = op[Pvvvv_s2 * 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvvv_s2 * 1] = t10;
                op[Pvvvv_s2 * 2] = t20;
                op[Pvvvv_s2 * 3] = t30;
              }
            }
          }
          for (; c < Nv; ++c) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * l;
                    const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * l;
                    const double x0 = xp0[0] - 0.5 * xp1[0];
                    const double* __restrict yp0 = A + c + A_s1 * d + A_s2 * k + A_s3 * l;
                    const double y0 = yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t d = 0; d < Nv; ++d) {
          int64_t c = 0;
          for (; c + 4 <= Nv; c += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvvv_s2 * 1];
                double t11 = op[Pvvvv_s2 * 1 + 1];
                double t12 = op[Pvvvv_s2 * 1 + 2];
                double t13 = op[Pvvvv_s2 * 1 + 3];
                double t20 = op[Pvvvv_s2 * 2];
                double t21 = op[Pvvvv_s2 * 2 + 1];
                double t22 = op[Pvvvv_s2 * 2 + 2];
                double t23 = op[Pvvvv_s2 * 2 + 3];
                double t30 = op[Pvvvv_s2 * 3];
                double t31 = op[Pvvvv_s2 * 3 + 1];
                double t32 = op[Pvvvv_s2 * 3 + 2];
                double t33 = op[Pvvvv_s2 * 3 + 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvvv_s2 * 1] = t10; op[Pvvvv_s2 * 1 + 1] = t11; op[Pvvvv_s2 * 1 + 2] = t12; op[Pvvvv_s2 * 1 + 3] = t13;
                op[Pvvvv_s2 * 2] = t20; op[Pvvvv_s2 * 2 + 1] = t21; op[Pvvvv_s2 * 2 + 2] = t22; op[Pvvvv_s2 * 2 + 3] = t23;
                op[Pvvvv_s2 * 3] = t30; op[Pvvvv_s2 * 3 + 1] = t31; op[Pvvvv_s2 * 3 + 2] = t32; op[Pvvvv_s2 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t10 = op[Pvvvv_s2 * 1];
                double t20 = op[Pvvvv_s2 * 2];
                double t30 = op[Pvvvv_s2 * 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0];
                    const double y1 = yp0[1];
                    const double y2 = yp0[2];
                    const double y3 = yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvvv_s2 * 1] = t10;
                op[Pvvvv_s2 * 2] = t20;
                op[Pvvvv_s2 * 3] = t30;
              }
            }
          }
          for (; c < Nv; ++c) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + c + B_s1 * d + B_s2 * k + B_s3 * l;
                    const double y0 = yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
              }
            }
          }
        }
      }
    }
    {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t c = 0; c < Nv; ++c) {
          int64_t d = 0;
          for (; d + 4 <= Nv; d += 4) {
            int64_t a = 0;
            for (; a + 4 <= Nv; a += 4) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t01 = op[1];
                double t02 = op[2];
                double t03 = op[3];
                double t10 = op[Pvvvv_s3 * 1];
                double t11 = op[Pvvvv_s3 * 1 + 1];
                double t12 = op[Pvvvv_s3 * 1 + 2];
                double t13 = op[Pvvvv_s3 * 1 + 3];
                double t20 = op[Pvvvv_s3 * 2];
                double t21 = op[Pvvvv_s3 * 2 + 1];
                double t22 = op[Pvvvv_s3 * 2 + 2];
                double t23 = op[Pvvvv_s3 * 2 + 3];
                double t30 = op[Pvvvv_s3 * 3];
                double t31 = op[Pvvvv_s3 * 3 + 1];
                double t32 = op[Pvvvv_s3 * 3 + 2];
                double t33 = op[Pvvvv_s3 * 3 + 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double x1 = xp0[1];
                    const double x2 = xp0[2];
                    const double x3 = xp0[3];
                    const double* __restrict yp0 = B + d + B_s1 * c + B_s2 * k + B_s3 * l;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                    t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                    t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                    t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                  }
                }
                op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
                op[Pvvvv_s3 * 1] = t10; op[Pvvvv_s3 * 1 + 1] = t11; op[Pvvvv_s3 * 1 + 2] = t12; op[Pvvvv_s3 * 1 + 3] = t13;
                op[Pvvvv_s3 * 2] = t20; op[Pvvvv_s3 * 2 + 1] = t21; op[Pvvvv_s3 * 2 + 2] = t22; op[Pvvvv_s3 * 2 + 3] = t23;
                op[Pvvvv_s3 * 3] = t30; op[Pvvvv_s3 * 3 + 1] = t31; op[Pvvvv_s3 * 3 + 2] = t32; op[Pvvvv_s3 * 3 + 3] = t33;
              }
            }
            for (; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                double t10 = op[Pvvvv_s3 * 1];
                double t20 = op[Pvvvv_s3 * 2];
                double t30 = op[Pvvvv_s3 * 3];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + d + B_s1 * c + B_s2 * k + B_s3 * l;
                    const double y0 = -0.5 * yp0[0];
                    const double y1 = -0.5 * yp0[1];
                    const double y2 = -0.5 * yp0[2];
                    const double y3 = -0.5 * yp0[3];
                    t00 += y0 * x0;
                    t10 += y1 * x0;
                    t20 += y2 * x0;
                    t30 += y3 * x0;
                  }
                }
                op[0] = t00;
                op[Pvvvv_s3 * 1] = t10;
                op[Pvvvv_s3 * 2] = t20;
                op[Pvvvv_s3 * 3] = t30;
              }
            }
          }
          for (; d < Nv; ++d) {
            for (int64_t a = 0; a < Nv; ++a) {
              {
                double* __restrict op = Pvvvv + a + Pvvvv_s1 * b + Pvvvv_s2 * c + Pvvvv_s3 * d;
                double t00 = op[0];
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t k = 0; k < No; ++k) {
                    const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * l;
                    const double x0 = xp0[0];
                    const double* __restrict yp0 = B + d + B_s1 * c + B_s2 * k + B_s3 * l;
                    const double y0 = -0.5 * yp0[0];
                    t00 += y0 * x0;
                  }
                }
                op[0] = t00;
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
      int64_t j = 0;
      for (; j + 4 <= No; j += 4) {
        int64_t i = 0;
        for (; i + 4 <= No; i += 4) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Doo_s1 * 1];
            double t11 = op[Doo_s1 * 1 + 1];
            double t12 = op[Doo_s1 * 1 + 2];
            double t13 = op[Doo_s1 * 1 + 3];
            double t20 = op[Doo_s1 * 2];
            double t21 = op[Doo_s1 * 2 + 1];
            double t22 = op[Doo_s1 * 2 + 2];
            double t23 = op[Doo_s1 * 2 + 3];
            double t30 = op[Doo_s1 * 3];
            double t31 = op[Doo_s1 * 3 + 1];
            double t32 = op[Doo_s1 * 3 + 2];
            double t33 = op[Doo_s1 * 3 + 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double x1 = xp0[A_s3 * 1];
                  const double x2 = xp0[A_s3 * 2];
                  const double x3 = xp0[A_s3 * 3];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * s * yp0[0] + s * yp1[0];
                  const double y1 = -2.0 * s * yp0[B_s3 * 1] + s * yp1[B_s3 * 1];
                  const double y2 = -2.0 * s * yp0[B_s3 * 2] + s * yp1[B_s3 * 2];
                  const double y3 = -2.0 * s * yp0[B_s3 * 3] + s * yp1[B_s3 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
            op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
            op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
          }
        }
        for (; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t10 = op[Doo_s1 * 1];
            double t20 = op[Doo_s1 * 2];
            double t30 = op[Doo_s1 * 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * s * yp0[0] + s * yp1[0];
                  const double y1 = -2.0 * s * yp0[B_s3 * 1] + s * yp1[B_s3 * 1];
                  const double y2 = -2.0 * s * yp0[B_s3 * 2] + s * yp1[B_s3 * 2];
                  const double y3 = -2.0 * s * yp0[B_s3 * 3] + s * yp1[B_s3 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Doo_s1 * 1] = t10;
            op[Doo_s1 * 2] = t20;
            op[Doo_s1 * 3] = t30;
          }
        }
      }
      for (; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * i;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * j;
                  const double* __restrict yp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * j;
                  const double y0 = -2.0 * s * yp0[0] + s * yp1[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
    {
      int64_t j = 0;
      for (; j + 4 <= No; j += 4) {
        int64_t i = 0;
        for (; i + 4 <= No; i += 4) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Doo_s1 * 1];
            double t11 = op[Doo_s1 * 1 + 1];
            double t12 = op[Doo_s1 * 1 + 2];
            double t13 = op[Doo_s1 * 1 + 3];
            double t20 = op[Doo_s1 * 2];
            double t21 = op[Doo_s1 * 2 + 1];
            double t22 = op[Doo_s1 * 2 + 2];
            double t23 = op[Doo_s1 * 2 + 3];
            double t30 = op[Doo_s1 * 3];
            double t31 = op[Doo_s1 * 3 + 1];
            double t32 = op[Doo_s1 * 3 + 2];
            double t33 = op[Doo_s1 * 3 + 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * s * xp0[0] + s * xp1[0];
                  const double x1 = -2.0 * s * xp0[B_s3 * 1] + s * xp1[B_s3 * 1];
                  const double x2 = -2.0 * s * xp0[B_s3 * 2] + s * xp1[B_s3 * 2];
                  const double x3 = -2.0 * s * xp0[B_s3 * 3] + s * xp1[B_s3 * 3];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  const double y1 = yp0[A_s3 * 1];
                  const double y2 = yp0[A_s3 * 2];
                  const double y3 = yp0[A_s3 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Doo_s1 * 1] = t10; op[Doo_s1 * 1 + 1] = t11; op[Doo_s1 * 1 + 2] = t12; op[Doo_s1 * 1 + 3] = t13;
            op[Doo_s1 * 2] = t20; op[Doo_s1 * 2 + 1] = t21; op[Doo_s1 * 2 + 2] = t22; op[Doo_s1 * 2 + 3] = t23;
            op[Doo_s1 * 3] = t30; op[Doo_s1 * 3 + 1] = t31; op[Doo_s1 * 3 + 2] = t32; op[Doo_s1 * 3 + 3] = t33;
          }
        }
        for (; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            double t10 = op[Doo_s1 * 1];
            double t20 = op[Doo_s1 * 2];
            double t30 = op[Doo_s1 * 3];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * s * xp0[0] + s * xp1[0];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  const double y1 = yp0[A_s3 * 1];
                  const double y2 = yp0[A_s3 * 2];
                  const double y3 = yp0[A_s3 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Doo_s1 * 1] = t10;
            op[Doo_s1 * 2] = t20;
            op[Doo_s1 * 3] = t30;
          }
        }
      }
      for (; j < No; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          {
            double* __restrict op = Doo + i + Doo_s1 * j;
            double t00 = op[0];
            for (int64_t k = 0; k < No; ++k) {
              for (int64_t a = 0; a < Nv; ++a) {
                for (int64_t b = 0; b < Nv; ++b) {
                  const double* __restrict xp0 = B + a + B_s1 * b + B_s2 * k + B_s3 * i;
                  const double* __restrict xp1 = B + b + B_s1 * a + B_s2 * k + B_s3 * i;
                  const double x0 = -2.0 * s * xp0[0] + s * xp1[0];
                  const double* __restrict yp0 = A + a + A_s1 * b + A_s2 * k + A_s3 * j;
                  const double y0 = yp0[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
  }
  if (Dvv != nullptr) {
    {
      int64_t b = 0;
      for (; b + 4 <= Nv; b += 4) {
        int64_t a = 0;
        for (; a + 4 <= Nv; a += 4) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Dvv_s1 * 1];
            double t11 = op[Dvv_s1 * 1 + 1];
            double t12 = op[Dvv_s1 * 1 + 2];
            double t13 = op[Dvv_s1 * 1 + 3];
            double t20 = op[Dvv_s1 * 2];
            double t21 = op[Dvv_s1 * 2 + 1];
            double t22 = op[Dvv_s1 * 2 + 2];
            double t23 = op[Dvv_s1 * 2 + 3];
            double t30 = op[Dvv_s1 * 3];
            double t31 = op[Dvv_s1 * 3 + 1];
            double t32 = op[Dvv_s1 * 3 + 2];
            double t33 = op[Dvv_s1 * 3 + 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double x1 = xp0[1];
                  const double x2 = xp0[2];
                  const double x3 = xp0[3];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * s * yp0[0] - s * yp1[0];
                  const double y1 = 2.0 * s * yp0[1] - s * yp1[B_s1 * 1];
                  const double y2 = 2.0 * s * yp0[2] - s * yp1[B_s1 * 2];
                  const double y3 = 2.0 * s * yp0[3] - s * yp1[B_s1 * 3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
            op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
            op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
          }
        }
        for (; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t10 = op[Dvv_s1 * 1];
            double t20 = op[Dvv_s1 * 2];
            double t30 = op[Dvv_s1 * 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * s * yp0[0] - s * yp1[0];
                  const double y1 = 2.0 * s * yp0[1] - s * yp1[B_s1 * 1];
                  const double y2 = 2.0 * s * yp0[2] - s * yp1[B_s1 * 2];
                  const double y3 = 2.0 * s * yp0[3] - s * yp1[B_s1 * 3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Dvv_s1 * 1] = t10;
            op[Dvv_s1 * 2] = t20;
            op[Dvv_s1 * 3] = t30;
          }
        }
      }
      for (; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = A + a + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double x0 = xp0[0];
                  const double* __restrict yp0 = B + b + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict yp1 = B + c + B_s1 * b + B_s2 * k + B_s3 * l;
                  const double y0 = 2.0 * s * yp0[0] - s * yp1[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
          }
        }
      }
    }
    {
      int64_t b = 0;
      for (; b + 4 <= Nv; b += 4) {
        int64_t a = 0;
        for (; a + 4 <= Nv; a += 4) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t01 = op[1];
            double t02 = op[2];
            double t03 = op[3];
            double t10 = op[Dvv_s1 * 1];
            double t11 = op[Dvv_s1 * 1 + 1];
            double t12 = op[Dvv_s1 * 1 + 2];
            double t13 = op[Dvv_s1 * 1 + 3];
            double t20 = op[Dvv_s1 * 2];
            double t21 = op[Dvv_s1 * 2 + 1];
            double t22 = op[Dvv_s1 * 2 + 2];
            double t23 = op[Dvv_s1 * 2 + 3];
            double t30 = op[Dvv_s1 * 3];
            double t31 = op[Dvv_s1 * 3 + 1];
            double t32 = op[Dvv_s1 * 3 + 2];
            double t33 = op[Dvv_s1 * 3 + 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * s * xp0[0] - s * xp1[0];
                  const double x1 = 2.0 * s * xp0[1] - s * xp1[B_s1 * 1];
                  const double x2 = 2.0 * s * xp0[2] - s * xp1[B_s1 * 2];
                  const double x3 = 2.0 * s * xp0[3] - s * xp1[B_s1 * 3];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  const double y1 = yp0[1];
                  const double y2 = yp0[2];
                  const double y3 = yp0[3];
                  t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                  t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                  t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                  t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
                }
              }
            }
            op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
            op[Dvv_s1 * 1] = t10; op[Dvv_s1 * 1 + 1] = t11; op[Dvv_s1 * 1 + 2] = t12; op[Dvv_s1 * 1 + 3] = t13;
            op[Dvv_s1 * 2] = t20; op[Dvv_s1 * 2 + 1] = t21; op[Dvv_s1 * 2 + 2] = t22; op[Dvv_s1 * 2 + 3] = t23;
            op[Dvv_s1 * 3] = t30; op[Dvv_s1 * 3 + 1] = t31; op[Dvv_s1 * 3 + 2] = t32; op[Dvv_s1 * 3 + 3] = t33;
          }
        }
        for (; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            double t10 = op[Dvv_s1 * 1];
            double t20 = op[Dvv_s1 * 2];
            double t30 = op[Dvv_s1 * 3];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * s * xp0[0] - s * xp1[0];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  const double y1 = yp0[1];
                  const double y2 = yp0[2];
                  const double y3 = yp0[3];
                  t00 += y0 * x0;
                  t10 += y1 * x0;
                  t20 += y2 * x0;
                  t30 += y3 * x0;
                }
              }
            }
            op[0] = t00;
            op[Dvv_s1 * 1] = t10;
            op[Dvv_s1 * 2] = t20;
            op[Dvv_s1 * 3] = t30;
          }
        }
      }
      for (; b < Nv; ++b) {
        for (int64_t a = 0; a < Nv; ++a) {
          {
            double* __restrict op = Dvv + a + Dvv_s1 * b;
            double t00 = op[0];
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t c = 0; c < Nv; ++c) {
                  const double* __restrict xp0 = B + a + B_s1 * c + B_s2 * k + B_s3 * l;
                  const double* __restrict xp1 = B + c + B_s1 * a + B_s2 * k + B_s3 * l;
                  const double x0 = 2.0 * s * xp0[0] - s * xp1[0];
                  const double* __restrict yp0 = A + b + A_s1 * c + A_s2 * k + A_s3 * l;
                  const double y0 = yp0[0];
                  t00 += y0 * x0;
                }
              }
            }
            op[0] = t00;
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
