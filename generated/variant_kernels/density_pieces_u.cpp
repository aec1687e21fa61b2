// Written by generated/tools/gen_kernels.py from generated/tools/density_pieces_u.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_u_dens_d_z1t1(const double* Aa, const double* Ab, const double* Ba, const double* Bb, double* Dooa, double* Doob, double* Dvva, double* Dvvb, double* Pvovoaa, double* Pvovobb, double* Pvvooab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Aa_s1 = static_cast<int64_t>(Nva);
  const int64_t Ab_s1 = static_cast<int64_t>(Nvb);
  const int64_t Ba_s1 = static_cast<int64_t>(Nva);
  const int64_t Bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Dooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Doob_s1 = static_cast<int64_t>(Nob);
  const int64_t Dvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Dvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvovoaa_s2 = Pvovoaa_s1 * Noa;
  const int64_t Pvovoaa_s3 = Pvovoaa_s2 * Nva;
  const int64_t Pvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvovobb_s2 = Pvovobb_s1 * Nob;
  const int64_t Pvovobb_s3 = Pvovobb_s2 * Nvb;
  const int64_t Pvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvooab_s2 = Pvvooab_s1 * Nvb;
  const int64_t Pvvooab_s3 = Pvvooab_s2 * Noa;
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Ab, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Ba, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        acc -= 0.5 * gk_dot(Aa + Aa_s1 * i, Ba + Ba_s1 * j, static_cast<int64_t>(Nva));
        acc -= 0.5 * gk_dot(Ba + Ba_s1 * i, Aa + Aa_s1 * j, static_cast<int64_t>(Nva));
        Dooa[i + Dooa_s1 * j] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Dvva + Dvva_s1 * b;
        const double* __restrict p0 = Aa + Aa_s1 * k;
        const double w = 0.5 * Ba[b + Ba_s1 * k];
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Dvva + Dvva_s1 * b;
        const double* __restrict p0 = Ba + Ba_s1 * k;
        const double w = 0.5 * Aa[b + Aa_s1 * k];
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        {
          double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
          const double* __restrict p0 = Aa + Aa_s1 * j;
          const double w = 0.5 * Ba[b + Ba_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        {
          double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
          const double* __restrict p0 = Ba + Ba_s1 * j;
          const double w = 0.5 * Aa[b + Aa_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        double acc = 0.0;
        acc -= 0.5 * gk_dot(Ab + Ab_s1 * i, Bb + Bb_s1 * j, static_cast<int64_t>(Nvb));
        acc -= 0.5 * gk_dot(Bb + Bb_s1 * i, Ab + Ab_s1 * j, static_cast<int64_t>(Nvb));
        Doob[i + Doob_s1 * j] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nvb; ++b) {
    for (int64_t k = 0; k < Nob; ++k) {
      {
        double* __restrict r = Dvvb + Dvvb_s1 * b;
        const double* __restrict p0 = Ab + Ab_s1 * k;
        const double w = 0.5 * Bb[b + Bb_s1 * k];
        for (int64_t a = 0; a < Nvb; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nvb; ++b) {
    for (int64_t k = 0; k < Nob; ++k) {
      {
        double* __restrict r = Dvvb + Dvvb_s1 * b;
        const double* __restrict p0 = Bb + Bb_s1 * k;
        const double w = 0.5 * Ab[b + Ab_s1 * k];
        for (int64_t a = 0; a < Nvb; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        {
          double* __restrict r = Pvovobb + Pvovobb_s1 * i + Pvovobb_s2 * b + Pvovobb_s3 * j;
          const double* __restrict p0 = Ab + Ab_s1 * j;
          const double w = 0.5 * Bb[b + Bb_s1 * i];
          for (int64_t a = 0; a < Nvb; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        {
          double* __restrict r = Pvovobb + Pvovobb_s1 * i + Pvovobb_s2 * b + Pvovobb_s3 * j;
          const double* __restrict p0 = Bb + Bb_s1 * j;
          const double w = 0.5 * Ab[b + Ab_s1 * i];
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
          double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
          const double* __restrict p0 = Aa + Aa_s1 * i;
          const double w = 0.25 * Bb[b + Bb_s1 * j];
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
          double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
          const double* __restrict p0 = Ba + Ba_s1 * i;
          const double w = 0.25 * Ab[b + Ab_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

void gk_u_dens_d_z1t2(const double* Xa, const double* Xb, const double* Taa, const double* Tbb, const double* Tab, double* Dvoa, double* Dvob, double* Pvoooaa, double* Pvooobb, double* Pvoooab, double* Pvoooba, double* Pvvvoaa, double* Pvvvobb, double* Pvvvoab, double* Pvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Xa_s1 = static_cast<int64_t>(Nva);
  const int64_t Xb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Taa_s1 = static_cast<int64_t>(Nva);
  const int64_t Taa_s2 = Taa_s1 * Nva;
  const int64_t Taa_s3 = Taa_s2 * Noa;
  const int64_t Tbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Tbb_s2 = Tbb_s1 * Nvb;
  const int64_t Tbb_s3 = Tbb_s2 * Nob;
  const int64_t Tab_s1 = static_cast<int64_t>(Nva);
  const int64_t Tab_s2 = Tab_s1 * Nvb;
  const int64_t Tab_s3 = Tab_s2 * Noa;
  const int64_t Dvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Dvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvoooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvoooaa_s2 = Pvoooaa_s1 * Noa;
  const int64_t Pvoooaa_s3 = Pvoooaa_s2 * Noa;
  const int64_t Pvooobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvooobb_s2 = Pvooobb_s1 * Nob;
  const int64_t Pvooobb_s3 = Pvooobb_s2 * Nob;
  const int64_t Pvoooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvoooab_s2 = Pvoooab_s1 * Nob;
  const int64_t Pvoooab_s3 = Pvoooab_s2 * Noa;
  const int64_t Pvoooba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvoooba_s2 = Pvoooba_s1 * Noa;
  const int64_t Pvoooba_s3 = Pvoooba_s2 * Nob;
  const int64_t Pvvvoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvvoaa_s2 = Pvvvoaa_s1 * Nva;
  const int64_t Pvvvoaa_s3 = Pvvvoaa_s2 * Nva;
  const int64_t Pvvvobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvvvobb_s2 = Pvvvobb_s1 * Nvb;
  const int64_t Pvvvobb_s3 = Pvvvobb_s2 * Nvb;
  const int64_t Pvvvoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvvoab_s2 = Pvvvoab_s1 * Nvb;
  const int64_t Pvvvoab_s3 = Pvvvoab_s2 * Nva;
  const int64_t Pvvvoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvvvoba_s2 = Pvvvoba_s1 * Nva;
  const int64_t Pvvvoba_s3 = Pvvvoba_s2 * Nvb;
  assert(!gk_storage_overlaps(Dvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Xa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Xb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Taa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Tbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Tab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        double acc = 0.0;
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot(Xa + Xa_s1 * i, Taa + Taa_s1 * b + Taa_s2 * i + Taa_s3 * j, static_cast<int64_t>(Nva));
        }
        Dvoa[b + Dvoa_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t c = 0; c < Nvb; ++c) {
        {
          double* __restrict r = Dvoa + Dvoa_s1 * j;
          const double* __restrict p0 = Tab + Tab_s1 * c + Tab_s2 * j + Tab_s3 * k;
          const double w = Xb[c + Xb_s1 * k];
          for (int64_t b = 0; b < Nva; ++b) {
            r[b] += w * p0[b];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t b = 0; b < Nvb; ++b) {
        double acc = 0.0;
        for (int64_t i = 0; i < Nob; ++i) {
          acc += gk_dot(Xb + Xb_s1 * i, Tbb + Tbb_s1 * b + Tbb_s2 * i + Tbb_s3 * j, static_cast<int64_t>(Nvb));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(Xa + Xa_s1 * k, Tab + Tab_s1 * b + Tab_s2 * k + Tab_s3 * j, static_cast<int64_t>(Nva));
        }
        Dvob[b + Dvob_s1 * j] += acc;
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t i = 0; i < Noa; ++i) {
          {
            double* __restrict r = Pvvvoaa + Pvvvoaa_s1 * b + Pvvvoaa_s2 * c + Pvvvoaa_s3 * j;
            const double* __restrict p0 = Taa + Taa_s1 * b + Taa_s2 * i + Taa_s3 * j;
            const double w = 0.5 * Xa[c + Xa_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t c = 0; c < Nvb; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t i = 0; i < Nob; ++i) {
          {
            double* __restrict r = Pvvvobb + Pvvvobb_s1 * b + Pvvvobb_s2 * c + Pvvvobb_s3 * j;
            const double* __restrict p0 = Tbb + Tbb_s1 * b + Tbb_s2 * i + Tbb_s3 * j;
            const double w = 0.5 * Xb[c + Xb_s1 * i];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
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
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(Xa + Xa_s1 * i, Taa + Taa_s1 * a + Taa_s2 * j + Taa_s3 * k, static_cast<int64_t>(Nva));
            Pvoooaa[a + Pvoooaa_s1 * i + Pvoooaa_s2 * j + Pvoooaa_s3 * k] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Nob; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(Xb + Xb_s1 * i, Tbb + Tbb_s1 * a + Tbb_s2 * j + Tbb_s3 * k, static_cast<int64_t>(Nvb));
            Pvooobb[a + Pvooobb_s1 * i + Pvooobb_s2 * j + Pvooobb_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t i = 0; i < Noa; ++i) {
          {
            double* __restrict r = Pvvvoab + Pvvvoab_s1 * b + Pvvvoab_s2 * c + Pvvvoab_s3 * j;
            const double* __restrict p0 = Tab + Tab_s1 * b + Tab_s2 * i + Tab_s3 * j;
            const double w = Xa[c + Xa_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t c = 0; c < Nvb; ++c) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            acc += gk_dot_strided(Xb + c, Xb_s1, Tab + b + Tab_s1 * a + Tab_s2 * j, Tab_s3, Nob);
            Pvvvoba[a + Pvvvoba_s1 * b + Pvvvoba_s2 * c + Pvvvoba_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = Pvoooab + Pvoooab_s1 * i + Pvoooab_s2 * j + Pvoooab_s3 * k;
            const double* __restrict p0 = Tab + Tab_s1 * c + Tab_s2 * j + Tab_s3 * k;
            const double w = Xb[c + Xb_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] -= w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Nob; ++j) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            acc -= gk_dot(Xa + Xa_s1 * i, Tab + Tab_s1 * a + Tab_s2 * k + Tab_s3 * j, static_cast<int64_t>(Nva));
            Pvoooba[a + Pvoooba_s1 * i + Pvoooba_s2 * j + Pvoooba_s3 * k] += acc;
          }
        }
      }
    }
  }
}

void gk_u_dens_d_z2t2(const double* Aaa, const double* Abb, const double* Aab, const double* Baa, const double* Bbb, const double* Bab, double* Dooa, double* Doob, double* Dvva, double* Dvvb, double* Pooooaa, double* Poooobb, double* Pooooab, double* Pvovoaa, double* Pvovobb, double* Pvovoab, double* Pvovoba, double* Pvvooab, double* Pvvvvaa, double* Pvvvvbb, double* Pvvvvab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Aaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Aaa_s2 = Aaa_s1 * Nva;
  const int64_t Aaa_s3 = Aaa_s2 * Noa;
  const int64_t Abb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Abb_s2 = Abb_s1 * Nvb;
  const int64_t Abb_s3 = Abb_s2 * Nob;
  const int64_t Aab_s1 = static_cast<int64_t>(Nva);
  const int64_t Aab_s2 = Aab_s1 * Nvb;
  const int64_t Aab_s3 = Aab_s2 * Noa;
  const int64_t Baa_s1 = static_cast<int64_t>(Nva);
  const int64_t Baa_s2 = Baa_s1 * Nva;
  const int64_t Baa_s3 = Baa_s2 * Noa;
  const int64_t Bbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Bbb_s2 = Bbb_s1 * Nvb;
  const int64_t Bbb_s3 = Bbb_s2 * Nob;
  const int64_t Bab_s1 = static_cast<int64_t>(Nva);
  const int64_t Bab_s2 = Bab_s1 * Nvb;
  const int64_t Bab_s3 = Bab_s2 * Noa;
  const int64_t Dooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Doob_s1 = static_cast<int64_t>(Nob);
  const int64_t Dvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Dvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pooooaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Pooooaa_s2 = Pooooaa_s1 * Noa;
  const int64_t Pooooaa_s3 = Pooooaa_s2 * Noa;
  const int64_t Poooobb_s1 = static_cast<int64_t>(Nob);
  const int64_t Poooobb_s2 = Poooobb_s1 * Nob;
  const int64_t Poooobb_s3 = Poooobb_s2 * Nob;
  const int64_t Pooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Pooooab_s2 = Pooooab_s1 * Nob;
  const int64_t Pooooab_s3 = Pooooab_s2 * Noa;
  const int64_t Pvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvovoaa_s2 = Pvovoaa_s1 * Noa;
  const int64_t Pvovoaa_s3 = Pvovoaa_s2 * Nva;
  const int64_t Pvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvovobb_s2 = Pvovobb_s1 * Nob;
  const int64_t Pvovobb_s3 = Pvovobb_s2 * Nvb;
  const int64_t Pvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvovoab_s2 = Pvovoab_s1 * Nob;
  const int64_t Pvovoab_s3 = Pvovoab_s2 * Nva;
  const int64_t Pvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvovoba_s2 = Pvovoba_s1 * Noa;
  const int64_t Pvovoba_s3 = Pvovoba_s2 * Nvb;
  const int64_t Pvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvooab_s2 = Pvvooab_s1 * Nvb;
  const int64_t Pvvooab_s3 = Pvvooab_s2 * Noa;
  const int64_t Pvvvvaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvvvaa_s2 = Pvvvvaa_s1 * Nva;
  const int64_t Pvvvvaa_s3 = Pvvvvaa_s2 * Nva;
  const int64_t Pvvvvbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pvvvvbb_s2 = Pvvvvbb_s1 * Nvb;
  const int64_t Pvvvvbb_s3 = Pvvvvbb_s2 * Nvb;
  const int64_t Pvvvvab_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvvvab_s2 = Pvvvvab_s1 * Nvb;
  const int64_t Pvvvvab_s3 = Pvvvvab_s2 * Nva;
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Doob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Dvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Poooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Aaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Abb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Aab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Baa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Bbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Pvvvvab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb), Bab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        acc -= 0.25 * gk_dot(Aaa + Aaa_s3 * i, Baa + Baa_s3 * j, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
        acc -= 0.25 * gk_dot(Baa + Baa_s3 * i, Aaa + Aaa_s3 * j, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa));
        Dooa[i + Dooa_s1 * j] += acc;
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < Nob; ++k) {
          acc -= 0.5 * gk_dot(Aab + Aab_s2 * i + Aab_s3 * k, Bab + Bab_s2 * j + Bab_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        for (int64_t k = 0; k < Nob; ++k) {
          acc -= 0.5 * gk_dot(Bab + Bab_s2 * i + Bab_s3 * k, Aab + Aab_s2 * j + Aab_s3 * k, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
        }
        Dooa[i + Dooa_s1 * j] += acc;
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        double acc = 0.0;
        acc -= 0.25 * gk_dot(Abb + Abb_s3 * i, Bbb + Bbb_s3 * j, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
        acc -= 0.25 * gk_dot(Bbb + Bbb_s3 * i, Abb + Abb_s3 * j, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob));
        Doob[i + Doob_s1 * j] += acc;
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        double acc = 0.0;
        acc -= 0.5 * gk_dot(Aab + Aab_s3 * i, Bab + Bab_s3 * j, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa));
        acc -= 0.5 * gk_dot(Bab + Bab_s3 * i, Aab + Aab_s3 * j, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa));
        Doob[i + Doob_s1 * j] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = Dvva + Dvva_s1 * b;
            const double* __restrict p0 = Aaa + Aaa_s1 * c + Aaa_s2 * k + Aaa_s3 * l;
            const double w = 0.25 * Baa[b + Baa_s1 * c + Baa_s2 * k + Baa_s3 * l];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nva; ++c) {
          {
            double* __restrict r = Dvva + Dvva_s1 * b;
            const double* __restrict p0 = Baa + Baa_s1 * c + Baa_s2 * k + Baa_s3 * l;
            const double w = 0.25 * Aaa[b + Aaa_s1 * c + Aaa_s2 * k + Aaa_s3 * l];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = Dvva + Dvva_s1 * b;
            const double* __restrict p0 = Aab + Aab_s1 * c + Aab_s2 * k + Aab_s3 * l;
            const double w = 0.5 * Bab[b + Bab_s1 * c + Bab_s2 * k + Bab_s3 * l];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = Dvva + Dvva_s1 * b;
            const double* __restrict p0 = Bab + Bab_s1 * c + Bab_s2 * k + Bab_s3 * l;
            const double w = 0.5 * Aab[b + Aab_s1 * c + Aab_s2 * k + Aab_s3 * l];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nvb; ++b) {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Nob; ++k) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = Dvvb + Dvvb_s1 * b;
            const double* __restrict p0 = Abb + Abb_s1 * c + Abb_s2 * k + Abb_s3 * l;
            const double w = 0.25 * Bbb[b + Bbb_s1 * c + Bbb_s2 * k + Bbb_s3 * l];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nvb; ++b) {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Nob; ++k) {
        for (int64_t c = 0; c < Nvb; ++c) {
          {
            double* __restrict r = Dvvb + Dvvb_s1 * b;
            const double* __restrict p0 = Bbb + Bbb_s1 * c + Bbb_s2 * k + Bbb_s3 * l;
            const double w = 0.25 * Abb[b + Abb_s1 * c + Abb_s2 * k + Abb_s3 * l];
            for (int64_t a = 0; a < Nvb; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t a = 0; a < Nvb; ++a) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Nob; ++l) {
            acc += 0.5 * gk_dot(Aab + Aab_s1 * a + Aab_s2 * k + Aab_s3 * l, Bab + Bab_s1 * b + Bab_s2 * k + Bab_s3 * l, static_cast<int64_t>(Nva));
          }
        }
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t l = 0; l < Nob; ++l) {
            acc += 0.5 * gk_dot(Bab + Bab_s1 * a + Bab_s2 * k + Bab_s3 * l, Aab + Aab_s1 * b + Aab_s2 * k + Aab_s3 * l, static_cast<int64_t>(Nva));
          }
        }
        Dvvb[a + Dvvb_s1 * b] += acc;
      }
    }
  }
  {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += 0.0625 * gk_dot(Aaa + Aaa_s2 * i + Aaa_s3 * j, Baa + Baa_s2 * k + Baa_s3 * l, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
            acc += 0.0625 * gk_dot(Baa + Baa_s2 * i + Baa_s3 * j, Aaa + Aaa_s2 * k + Aaa_s3 * l, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva));
            Pooooaa[i + Pooooaa_s1 * j + Pooooaa_s2 * k + Pooooaa_s3 * l] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Nob; ++k) {
        for (int64_t j = 0; j < Nob; ++j) {
          for (int64_t i = 0; i < Nob; ++i) {
            double acc = 0.0;
            acc += 0.0625 * gk_dot(Abb + Abb_s2 * i + Abb_s3 * j, Bbb + Bbb_s2 * k + Bbb_s3 * l, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
            acc += 0.0625 * gk_dot(Bbb + Bbb_s2 * i + Bbb_s3 * j, Abb + Abb_s2 * k + Abb_s3 * l, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb));
            Poooobb[i + Poooobb_s1 * j + Poooobb_s2 * k + Poooobb_s3 * l] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t l = 0; l < Nob; ++l) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t j = 0; j < Nob; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += 0.125 * gk_dot(Aab + Aab_s2 * i + Aab_s3 * j, Bab + Bab_s2 * k + Bab_s3 * l, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
            acc += 0.125 * gk_dot(Bab + Bab_s2 * i + Bab_s3 * j, Aab + Aab_s2 * k + Aab_s3 * l, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb));
            Pooooab[i + Pooooab_s1 * j + Pooooab_s2 * k + Pooooab_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
              const double* __restrict p0 = Aaa + Aaa_s1 * c + Aaa_s2 * j + Aaa_s3 * k;
              const double w = 0.5 * Baa[b + Baa_s1 * c + Baa_s2 * i + Baa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
              const double* __restrict p0 = Baa + Baa_s1 * c + Baa_s2 * j + Baa_s3 * k;
              const double w = 0.5 * Aaa[b + Aaa_s1 * c + Aaa_s2 * i + Aaa_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
              const double* __restrict p0 = Aab + Aab_s1 * c + Aab_s2 * j + Aab_s3 * k;
              const double w = 0.5 * Bab[b + Bab_s1 * c + Bab_s2 * i + Bab_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovoaa + Pvovoaa_s1 * i + Pvovoaa_s2 * b + Pvovoaa_s3 * j;
              const double* __restrict p0 = Bab + Bab_s1 * c + Bab_s2 * j + Bab_s3 * k;
              const double w = 0.5 * Aab[b + Aab_s1 * c + Aab_s2 * i + Aab_s3 * k];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovobb + Pvovobb_s1 * i + Pvovobb_s2 * b + Pvovobb_s3 * j;
              const double* __restrict p0 = Abb + Abb_s1 * c + Abb_s2 * j + Abb_s3 * k;
              const double w = 0.5 * Bbb[b + Bbb_s1 * c + Bbb_s2 * i + Bbb_s3 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nvb; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovobb + Pvovobb_s1 * i + Pvovobb_s2 * b + Pvovobb_s3 * j;
              const double* __restrict p0 = Bbb + Bbb_s1 * c + Bbb_s2 * j + Bbb_s3 * k;
              const double w = 0.5 * Abb[b + Abb_s1 * c + Abb_s2 * i + Abb_s3 * k];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t i = 0; i < Nob; ++i) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= 0.5 * gk_dot(Aab + Aab_s1 * a + Aab_s2 * k + Aab_s3 * j, Bab + Bab_s1 * b + Bab_s2 * k + Bab_s3 * i, static_cast<int64_t>(Nva));
            }
            for (int64_t k = 0; k < Noa; ++k) {
              acc -= 0.5 * gk_dot(Bab + Bab_s1 * a + Bab_s2 * k + Bab_s3 * j, Aab + Aab_s1 * b + Aab_s2 * k + Aab_s3 * i, static_cast<int64_t>(Nva));
            }
            Pvovobb[a + Pvovobb_s1 * i + Pvovobb_s2 * b + Pvovobb_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovoab + Pvovoab_s1 * i + Pvovoab_s2 * b + Pvovoab_s3 * j;
              const double* __restrict p0 = Aab + Aab_s1 * c + Aab_s2 * k + Aab_s3 * j;
              const double w = 0.5 * Bab[b + Bab_s1 * c + Bab_s2 * k + Bab_s3 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvovoab + Pvovoab_s1 * i + Pvovoab_s2 * b + Pvovoab_s3 * j;
              const double* __restrict p0 = Bab + Bab_s1 * c + Bab_s2 * k + Bab_s3 * j;
              const double w = 0.5 * Aab[b + Aab_s1 * c + Aab_s2 * k + Aab_s3 * i];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] -= w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t a = 0; a < Nvb; ++a) {
            double acc = 0.0;
            for (int64_t k = 0; k < Nob; ++k) {
              acc -= 0.5 * gk_dot(Aab + Aab_s1 * a + Aab_s2 * j + Aab_s3 * k, Bab + Bab_s1 * b + Bab_s2 * i + Bab_s3 * k, static_cast<int64_t>(Nva));
            }
            for (int64_t k = 0; k < Nob; ++k) {
              acc -= 0.5 * gk_dot(Bab + Bab_s1 * a + Bab_s2 * j + Bab_s3 * k, Aab + Aab_s1 * b + Aab_s2 * i + Aab_s3 * k, static_cast<int64_t>(Nva));
            }
            Pvovoba[a + Pvovoba_s1 * i + Pvovoba_s2 * b + Pvovoba_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
              const double* __restrict p0 = Bab + Bab_s1 * c + Bab_s2 * i + Bab_s3 * k;
              const double w = 0.25 * Abb[c + Abb_s1 * b + Abb_s2 * k + Abb_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Nob; ++k) {
          for (int64_t c = 0; c < Nvb; ++c) {
            {
              double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
              const double* __restrict p0 = Aab + Aab_s1 * c + Aab_s2 * i + Aab_s3 * k;
              const double w = 0.25 * Bbb[c + Bbb_s1 * b + Bbb_s2 * k + Bbb_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
              const double* __restrict p0 = Aaa + Aaa_s1 * c + Aaa_s2 * i + Aaa_s3 * k;
              const double w = 0.25 * Bab[c + Bab_s1 * b + Bab_s2 * k + Bab_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Nob; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t c = 0; c < Nva; ++c) {
            {
              double* __restrict r = Pvvooab + Pvvooab_s1 * b + Pvvooab_s2 * i + Pvvooab_s3 * j;
              const double* __restrict p0 = Baa + Baa_s1 * c + Baa_s2 * i + Baa_s3 * k;
              const double w = 0.25 * Aab[c + Aab_s1 * b + Aab_s2 * k + Aab_s3 * j];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nva; ++d) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Pvvvvaa + Pvvvvaa_s1 * b + Pvvvvaa_s2 * c + Pvvvvaa_s3 * d;
              const double* __restrict p0 = Aaa + Aaa_s1 * b + Aaa_s2 * k + Aaa_s3 * l;
              const double w = 0.0625 * Baa[c + Baa_s1 * d + Baa_s2 * k + Baa_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nva; ++d) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nva; ++b) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Pvvvvaa + Pvvvvaa_s1 * b + Pvvvvaa_s2 * c + Pvvvvaa_s3 * d;
              const double* __restrict p0 = Baa + Baa_s1 * b + Baa_s2 * k + Baa_s3 * l;
              const double w = 0.0625 * Aaa[c + Aaa_s1 * d + Aaa_s2 * k + Aaa_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nvb; ++d) {
    for (int64_t c = 0; c < Nvb; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = Pvvvvbb + Pvvvvbb_s1 * b + Pvvvvbb_s2 * c + Pvvvvbb_s3 * d;
              const double* __restrict p0 = Abb + Abb_s1 * b + Abb_s2 * k + Abb_s3 * l;
              const double w = 0.0625 * Bbb[c + Bbb_s1 * d + Bbb_s2 * k + Bbb_s3 * l];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nvb; ++d) {
    for (int64_t c = 0; c < Nvb; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Nob; ++k) {
            {
              double* __restrict r = Pvvvvbb + Pvvvvbb_s1 * b + Pvvvvbb_s2 * c + Pvvvvbb_s3 * d;
              const double* __restrict p0 = Bbb + Bbb_s1 * b + Bbb_s2 * k + Bbb_s3 * l;
              const double w = 0.0625 * Abb[c + Abb_s1 * d + Abb_s2 * k + Abb_s3 * l];
              for (int64_t a = 0; a < Nvb; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nvb; ++d) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Pvvvvab + Pvvvvab_s1 * b + Pvvvvab_s2 * c + Pvvvvab_s3 * d;
              const double* __restrict p0 = Aab + Aab_s1 * b + Aab_s2 * k + Aab_s3 * l;
              const double w = 0.125 * Bab[c + Bab_s1 * d + Bab_s2 * k + Bab_s3 * l];
              for (int64_t a = 0; a < Nva; ++a) {
                r[a] += w * p0[a];
              }
            }
          }
        }
      }
    }
  }
  for (int64_t d = 0; d < Nvb; ++d) {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t b = 0; b < Nvb; ++b) {
        for (int64_t l = 0; l < Nob; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            {
              double* __restrict r = Pvvvvab + Pvvvvab_s1 * b + Pvvvvab_s2 * c + Pvvvvab_s3 * d;
              const double* __restrict p0 = Bab + Bab_s1 * b + Bab_s2 * k + Bab_s3 * l;
              const double w = 0.125 * Aab[c + Aab_s1 * d + Aab_s2 * k + Aab_s3 * l];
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

}  // namespace kelvane
