// Written by generated/tools/gen_kernels.py from generated/tools/ip_ccsd_r.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_r_ip_s2_x2t2(double* s2, const double* X2, const double* y2, const double* Rvvoo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t y2_s1 = static_cast<int64_t>(Nv);
  const int64_t y2_s2 = y2_s1 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Xas_s1 = static_cast<int64_t>(Nv);
  const int64_t Xas_s2 = Xas_s1 * Nv;
  const int64_t Xas_s3 = Xas_s2 * No;
  const int64_t Vas_s1 = static_cast<int64_t>(Nv);
  const int64_t Vas_s2 = Vas_s1 * Nv;
  const int64_t Vas_s3 = Vas_s2 * No;
  const int64_t Xt_s1 = static_cast<int64_t>(Nv);
  const int64_t Xt_s2 = Xt_s1 * Nv;
  const int64_t Xt_s3 = Xt_s2 * No;
  const int64_t Vt_s1 = static_cast<int64_t>(Nv);
  const int64_t Vt_s2 = Vt_s1 * Nv;
  const int64_t Vt_s3 = Vt_s2 * No;
  const int64_t Xs_s1 = static_cast<int64_t>(Nv);
  const int64_t Xs_s2 = Xs_s1 * Nv;
  const int64_t Xs_s3 = Xs_s2 * No;
  const int64_t Vs_s1 = static_cast<int64_t>(Nv);
  const int64_t Vs_s2 = Vs_s1 * Nv;
  const int64_t Vs_s3 = Vs_s2 * No;
  const int64_t yt_s1 = static_cast<int64_t>(Nv);
  const int64_t yt_s2 = yt_s1 * No;
  const int64_t Zaaa_s1 = static_cast<int64_t>(Nv);
  const int64_t Zaaa_s2 = Zaaa_s1 * No;
  const int64_t Zabb_s1 = static_cast<int64_t>(Nv);
  const int64_t Zabb_s2 = Zabb_s1 * No;
  const int64_t Zbba_s1 = static_cast<int64_t>(Nv);
  const int64_t Zbba_s2 = Zbba_s1 * No;
  const int64_t Zooa_s1 = static_cast<int64_t>(No);
  const int64_t Zoob_s1 = static_cast<int64_t>(No);
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  const int64_t Xas_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Vas_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Xt_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Vt_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Xs_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Vs_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t yt_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zvvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Zaaa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zabb_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zbba_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zva_n = static_cast<int64_t>(Nv);
  const int64_t Zvvb_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Zooa_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Zoob_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n + Zbba_n + Zva_n + Zvvb_n + Zooa_n + Zoob_n), 1));
  double* const __restrict Xas = scratch + 0;
  double* const __restrict Vas = scratch + Xas_n;
  double* const __restrict Xt = scratch + Xas_n + Vas_n;
  double* const __restrict Vt = scratch + Xas_n + Vas_n + Xt_n;
  double* const Xs = Xas;  // based on the region it reuses
  double* const Vs = Vas;  // based on the region it reuses
  double* const __restrict yt = scratch + Xas_n + Vas_n + Xt_n + Vt_n;
  double* const __restrict Zvvv = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n;
  double* const __restrict Zaaa = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n;
  double* const __restrict Zabb = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n;
  double* const __restrict Zbba = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n;
  double* const __restrict Zva = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n + Zbba_n;
  double* const __restrict Zvvb = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n + Zbba_n + Zva_n;
  double* const __restrict Zooa = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n + Zbba_n + Zva_n + Zvvb_n;
  double* const __restrict Zoob = scratch + Xas_n + Vas_n + Xt_n + Vt_n + yt_n + Zvvv_n + Zaaa_n + Zabb_n + Zbba_n + Zva_n + Zvvb_n + Zooa_n;
  for (int64_t n = 0; n < Xas_n; ++n) {
    Xas[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= X2[b + X2_s1 * a + X2_s2 * i + X2_s3 * j];
            Xas[a + Xas_s1 * b + Xas_s2 * i + Xas_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Xas + Xas_s1 * b + Xas_s2 * i + Xas_s3 * j;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Vas_n; ++n) {
    Vas[n] = 0.0;
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc -= Rvvoo[b + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
            Vas[a + Vas_s1 * b + Vas_s2 * i + Vas_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Vas + Vas_s1 * b + Vas_s2 * i + Vas_s3 * j;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xt_n; ++n) {
    Xt[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Xt + Xt_s1 * b + Xt_s2 * i + Xt_s3 * j;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * j + X2_s3 * i;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Vt_n; ++n) {
    Vt[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = Vt + Vt_s1 * b + Vt_s2 * i + Vt_s3 * j;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * i;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < yt_n; ++n) {
    yt[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < No; ++k) {
      {
        double* __restrict r = yt + yt_s1 * k + yt_s2 * l;
        const double* __restrict p0 = y2 + y2_s1 * l + y2_s2 * k;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < Zvvv_n; ++n) {
    Zvvv[n] = 0.0;
  }
  la_multiply_blocked(yt, Rvvoo, Zvvv, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), 1, -1, 1, -2.0, 1.0);
  for (int64_t n = 0; n < Zaaa_n; ++n) {
    Zaaa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t b = 0; b < Nv; ++b) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l, y2 + y2_s1 * i + y2_s2 * l, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc += gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l, y2 + y2_s1 * l + y2_s2 * i, static_cast<int64_t>(Nv));
          }
          Zaaa[b + Zaaa_s1 * k + Zaaa_s2 * i] += acc;
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zaaa + Zaaa_s1 * k + Zaaa_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l;
            const double w = y2[c + y2_s1 * i + y2_s2 * l];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] += w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zaaa + Zaaa_s1 * k + Zaaa_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l;
            const double w = y2[c + y2_s1 * l + y2_s2 * i];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zaaa + Zaaa_s1 * k + Zaaa_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l;
            const double w = y2[c + y2_s1 * l + y2_s2 * i];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zabb_n; ++n) {
    Zabb[n] = 0.0;
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zabb + Zabb_s1 * k + Zabb_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * l + Rvvoo_s3 * k;
            const double w = y2[c + y2_s1 * i + y2_s2 * l];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zbba_n; ++n) {
    Zbba[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t b = 0; b < Nv; ++b) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc += gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * l + Rvvoo_s3 * j, y2 + y2_s1 * i + y2_s2 * l, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * l + Rvvoo_s3 * j, y2 + y2_s1 * l + y2_s2 * i, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc += gk_dot(Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * l, y2 + y2_s1 * l + y2_s2 * i, static_cast<int64_t>(Nv));
          }
          Zbba[b + Zbba_s1 * j + Zbba_s2 * i] += acc;
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = Zbba + Zbba_s1 * j + Zbba_s2 * i;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * l;
            const double w = y2[c + y2_s1 * l + y2_s2 * i];
            for (int64_t b = 0; b < Nv; ++b) {
              r[b] -= w * p0[b];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Zva_n; ++n) {
    Zva[n] = 0.0;
  }
  for (int64_t k = 0; k < No; ++k) {
    {
      double* __restrict r = Zva + 0;
      const double* __restrict p0 = Zaaa + Zaaa_s1 * k + Zaaa_s2 * k;
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    {
      double* __restrict r = Zva + 0;
      const double* __restrict p0 = Zabb + Zabb_s1 * k + Zabb_s2 * k;
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t n = 0; n < Zoob_n; ++n) {
    Zoob[n] = 0.0;
  }
  la_multiply_blocked(Xas, Vas, Zoob, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(X2, Rvvoo, Zoob, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < Zooa_n; ++n) {
    Zooa[n] = 0.0;
  }
  la_multiply_blocked(Xas, Vas, Zooa, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  la_multiply_blocked(Xt, Vt, Zooa, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 2.0, 1.0);
  for (int64_t n = 0; n < Zvvb_n; ++n) {
    Zvvb[n] = 0.0;
  }
  la_multiply_blocked(Xas, Vas, Zvvb, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 1.0, 1.0);
  for (int64_t n = 0; n < Xs_n; ++n) {
    Xs[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += X2[c + X2_s1 * a + X2_s2 * k + X2_s3 * l];
            Xs[a + Xs_s1 * c + Xs_s2 * k + Xs_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Vs_n; ++n) {
    Vs[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            double acc = 0.0;
            acc += Rvvoo[c + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l];
            Vs[b + Vs_s1 * c + Vs_s2 * k + Vs_s3 * l] += acc;
          }
        }
      }
    }
  }
  la_multiply_blocked(Xs, Vs, Zvvb, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, 2.0, 1.0);
  la_multiply_blocked(Zvvv, Xt, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, -0.5 * s, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          acc += 0.5 * s * gk_dot(Zva + 0, X2 + X2_s1 * a + X2_s2 * j + X2_s3 * i, static_cast<int64_t>(Nv));
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t k = 0; k < No; ++k) {
            acc += s * gk_dot(Zbba + Zbba_s1 * k + Zbba_s2 * j, X2 + X2_s1 * a + X2_s2 * i + X2_s3 * k, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t b = 0; b < Nv; ++b) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * k;
            const double w = Zbba[b + Zbba_s1 * k + Zbba_s2 * j] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t k = 0; k < No; ++k) {
            acc -= s * gk_dot(Zabb + Zabb_s1 * k + Zabb_s2 * i, X2 + X2_s1 * a + X2_s2 * j + X2_s3 * k, static_cast<int64_t>(Nv));
          }
          for (int64_t k = 0; k < No; ++k) {
            acc -= s * gk_dot(Zaaa + Zaaa_s1 * k + Zaaa_s2 * j, X2 + X2_s1 * a + X2_s2 * k + X2_s3 * i, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  la_multiply_blocked(Zvvb, y2, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, -0.5 * s, 1.0);
  la_multiply_blocked(y2, Zooa, s2, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -0.5 * s, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = y2 + y2_s1 * k + y2_s2 * j;
          const double w = 0.5 * Zoob[i + Zoob_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = y2 + y2_s1 * i + y2_s2 * j;
          const double w = 0.25 * Zooa[k + Zooa_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = y2 + y2_s1 * i + y2_s2 * j;
          const double w = 0.25 * Zoob[k + Zoob_s1 * k] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_ip_s2_x1t2(double* s2, const double* X2, const double* x1, const double* Fvo, const double* Rvooo, const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Gx_s1 = static_cast<int64_t>(Nv);
  const int64_t Gx_s2 = Gx_s1 * Nv;
  const int64_t Gx_s3 = Gx_s2 * No;
  const int64_t Xt_s1 = static_cast<int64_t>(Nv);
  const int64_t Xt_s2 = Xt_s1 * Nv;
  const int64_t Xt_s3 = Xt_s2 * No;
  const int64_t P_s1 = static_cast<int64_t>(Nv);
  const int64_t P_s2 = P_s1 * Nv;
  const int64_t rb_s1 = static_cast<int64_t>(Nv);
  const int64_t Qaa_s1 = static_cast<int64_t>(Nv);
  const int64_t Qaa_s2 = Qaa_s1 * No;
  const int64_t Qba_s1 = static_cast<int64_t>(Nv);
  const int64_t Qba_s2 = Qba_s1 * No;
  const int64_t Oab_s1 = static_cast<int64_t>(Nv);
  const int64_t Oab_s2 = Oab_s1 * No;
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t Gx_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Xt_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t P_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t rb_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t fa_n = static_cast<int64_t>(Nv);
  const int64_t Qaa_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Qba_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Oab_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Gx_n + Xt_n + P_n + rb_n + fa_n + Qaa_n + Qba_n + Oab_n), 1));
  double* const __restrict Gx = scratch + 0;
  double* const __restrict Xt = scratch + Gx_n;
  double* const __restrict P = scratch + Gx_n + Xt_n;
  double* const __restrict rb = scratch + Gx_n + Xt_n + P_n;
  double* const __restrict fa = scratch + Gx_n + Xt_n + P_n + rb_n;
  double* const __restrict Qaa = scratch + Gx_n + Xt_n + P_n + rb_n + fa_n;
  double* const __restrict Qba = scratch + Gx_n + Xt_n + P_n + rb_n + fa_n + Qaa_n;
  double* const __restrict Oab = scratch + Gx_n + Xt_n + P_n + rb_n + fa_n + Qaa_n + Qba_n;
  for (int64_t n = 0; n < fa_n; ++n) {
    fa[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    {
      double* __restrict r = fa + 0;
      const double* __restrict p0 = Fvo + Fvo_s1 * m;
      const double w = x1[m];
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += w * p0[b];
      }
    }
  }
  for (int64_t n = 0; n < Gx_n; ++n) {
    Gx[n] = 0.0;
  }
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t d = 0; d < Nv; ++d) {
          for (int64_t c = 0; c < Nv; ++c) {
            double acc = 0.0;
            acc -= X2[d + X2_s1 * c + X2_s2 * i + X2_s3 * k];
            acc += X2[d + X2_s1 * c + X2_s2 * k + X2_s3 * i];
            Gx[c + Gx_s1 * d + Gx_s2 * i + Gx_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Gx + Gx_s1 * d + Gx_s2 * i + Gx_s3 * k;
          const double* __restrict p0 = X2 + X2_s1 * d + X2_s2 * i + X2_s3 * k;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Xt_n; ++n) {
    Xt[n] = 0.0;
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Xt + Xt_s1 * d + Xt_s2 * i + Xt_s3 * j;
          const double* __restrict p0 = X2 + X2_s1 * d + X2_s2 * j + X2_s3 * i;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < P_n; ++n) {
    P[n] = 0.0;
  }
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t c = 0; c < Nv; ++c) {
          double acc = 0.0;
          acc += gk_dot_strided(Rvvvo + d + Rvvvo_s1 * c + Rvvvo_s2 * a, Rvvvo_s3, x1 + 0, 1, No);
          P[c + P_s1 * d + P_s2 * a] += acc;
        }
      }
    }
  }
  for (int64_t n = 0; n < rb_n; ++n) {
    rb[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc -= 2.0 * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * k, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
        }
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(X2 + X2_s1 * a + X2_s2 * k + X2_s3 * i, Fvo + Fvo_s1 * k, static_cast<int64_t>(Nv));
        }
        rb[a + rb_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = rb + rb_s1 * i;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * k;
          const double w = 2.0 * Fvo[b + Fvo_s1 * k];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < No; ++k) {
          acc += 2.0 * gk_dot(Gx + Gx_s2 * i + Gx_s3 * k, Rvvvo + Rvvvo_s2 * a + Rvvvo_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
        }
        rb[a + rb_s1 * i] += acc;
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * k, Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc += gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * k, Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, static_cast<int64_t>(Nv));
          }
        }
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            acc -= 2.0 * gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * k, Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, static_cast<int64_t>(Nv));
          }
        }
        rb[a + rb_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = rb + rb_s1 * i;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * l + X2_s3 * k;
            const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = rb + rb_s1 * i;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * l + X2_s3 * k;
            const double w = Rvooo[c + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qaa_n; ++n) {
    Qaa[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Qaa + Qaa_s1 * i + Qaa_s2 * l;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * m;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Qaa + Qaa_s1 * i + Qaa_s2 * l;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * l;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Qba_n; ++n) {
    Qba[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Qba + Qba_s1 * i + Qba_s2 * l;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * m;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Oab_n; ++n) {
    Oab[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t m = 0; m < No; ++m) {
        {
          double* __restrict r = Oab + Oab_s1 * i + Oab_s2 * l;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * m + Rvooo_s3 * l;
          const double w = x1[m];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          acc -= 0.5 * s * gk_dot(X2 + X2_s1 * a + X2_s2 * j + X2_s3 * i, fa + 0, static_cast<int64_t>(Nv));
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      {
        double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
        const double* __restrict p0 = rb + rb_s1 * i;
        const double w = 0.5 * x1[j] * s;
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  la_multiply_blocked(P, Xt, s2, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No)), -1, 1, 1, -1.0 * s, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t a = 0; a < Nv; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < No; ++l) {
            acc += s * gk_dot(X2 + X2_s1 * a + X2_s2 * i + X2_s3 * l, Qba + Qba_s1 * j + Qba_s2 * l, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= s * gk_dot(X2 + X2_s1 * a + X2_s2 * j + X2_s3 * l, Oab + Oab_s1 * i + Oab_s2 * l, static_cast<int64_t>(Nv));
          }
          for (int64_t l = 0; l < No; ++l) {
            acc -= s * gk_dot(X2 + X2_s1 * a + X2_s2 * l + X2_s3 * i, Qaa + Qaa_s1 * j + Qaa_s2 * l, static_cast<int64_t>(Nv));
          }
          s2[a + s2_s1 * i + s2_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        for (int64_t c = 0; c < Nv; ++c) {
          {
            double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
            const double* __restrict p0 = X2 + X2_s1 * c + X2_s2 * i + X2_s3 * l;
            const double w = Qba[c + Qba_s1 * j + Qba_s2 * l] * s;
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
