// Written by generated/tools/gen_kernels.py from generated/tools/un_energy_gradient.terms; do not edit.
#include "generated/un/un.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"

#include <cstdint>

namespace kelvane {

void oo_un_kernel_energy_gradient(double* E0, double* E2, double* Gcoa, double* Gcob, double* Gcva, double* Gcvb, double* Gova, double* Govb, double* Gaa, double* Gbb, double* Gab, double* Fcc_a, double* Fcc_b, double* Foo_a, double* Foo_b, double* Fvv_a, double* Fvv_b, const double* T2aa, const double* T2bb, const double* T2ab, const double* h_caca, const double* h_cbcb, const double* h_oaca, const double* h_obcb, const double* h_vaca, const double* h_vbcb, const double* h_oaoa, const double* h_obob, const double* h_vaoa, const double* h_vbob, const double* h_vava, const double* h_vbvb, const double* x_cacacaca, const double* x_cbcbcbcb, const double* v_cacbcacb, const double* x_oacacaca, const double* x_obcbcbcb, const double* v_oacbcacb, const double* v_obcacbca, const double* x_vacacaca, const double* x_vbcbcbcb, const double* v_vacbcacb, const double* v_vbcacbca, const double* x_oacaoaca, const double* x_obcbobcb, const double* v_oacboacb, const double* v_obcaobca, const double* x_vacaoaca, const double* x_vbcbobcb, const double* v_vacboacb, const double* v_vbcaobca, const double* x_vacavaca, const double* x_vbcbvbcb, const double* v_vacbvacb, const double* v_vbcavbca, const double* x_oaoaoaca, const double* x_obobobcb, const double* v_oaoboacb, const double* v_oboaobca, const double* x_vaoaoaca, const double* x_vbobobcb, const double* v_vaobcaob, const double* v_vboacboa, const double* x_oaoaoaoa, const double* x_obobobob, const double* v_oaoboaob, const double* x_vaoaoaoa, const double* x_vbobobob, const double* v_vaoboaob, const double* v_vboaoboa, const double* x_vaoavaoa, const double* x_vbobvbob, const double* v_vaobvaob, const double* v_vboavboa, const double* x_vavaoaoa, const double* x_vbvbobob, const double* v_vavboaob, const double* x_vavavaoa, const double* x_vbvbvbob, const double* v_vavbvaob, const double* v_vbvavboa, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Gcoa_s1 = static_cast<int64_t>(Noa);
  const int64_t Gcob_s1 = static_cast<int64_t>(Nob);
  const int64_t Gcva_s1 = static_cast<int64_t>(Nva);
  const int64_t Gcvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Gova_s1 = static_cast<int64_t>(Nva);
  const int64_t Govb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Gaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Gaa_s2 = Gaa_s1 * Nva;
  const int64_t Gaa_s3 = Gaa_s2 * Noa;
  const int64_t Gbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Gbb_s2 = Gbb_s1 * Nvb;
  const int64_t Gbb_s3 = Gbb_s2 * Nob;
  const int64_t Gab_s1 = static_cast<int64_t>(Nva);
  const int64_t Gab_s2 = Gab_s1 * Nvb;
  const int64_t Gab_s3 = Gab_s2 * Noa;
  const int64_t Fcc_a_s1 = static_cast<int64_t>(Nc);
  const int64_t Fcc_b_s1 = static_cast<int64_t>(Nc);
  const int64_t Foo_a_s1 = static_cast<int64_t>(Noa);
  const int64_t Foo_b_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvv_a_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvv_b_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t h_caca_s1 = static_cast<int64_t>(Nc);
  const int64_t h_cbcb_s1 = static_cast<int64_t>(Nc);
  const int64_t h_oaca_s1 = static_cast<int64_t>(Noa);
  const int64_t h_obcb_s1 = static_cast<int64_t>(Nob);
  const int64_t h_vaca_s1 = static_cast<int64_t>(Nva);
  const int64_t h_vbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t h_oaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t h_obob_s1 = static_cast<int64_t>(Nob);
  const int64_t h_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t h_vbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t h_vava_s1 = static_cast<int64_t>(Nva);
  const int64_t h_vbvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_cacacaca_s1 = static_cast<int64_t>(Nc);
  const int64_t x_cacacaca_s2 = x_cacacaca_s1 * Nc;
  const int64_t x_cacacaca_s3 = x_cacacaca_s2 * Nc;
  const int64_t x_cbcbcbcb_s1 = static_cast<int64_t>(Nc);
  const int64_t x_cbcbcbcb_s2 = x_cbcbcbcb_s1 * Nc;
  const int64_t x_cbcbcbcb_s3 = x_cbcbcbcb_s2 * Nc;
  const int64_t v_cacbcacb_s1 = static_cast<int64_t>(Nc);
  const int64_t v_cacbcacb_s2 = v_cacbcacb_s1 * Nc;
  const int64_t v_cacbcacb_s3 = v_cacbcacb_s2 * Nc;
  const int64_t x_oacacaca_s1 = static_cast<int64_t>(Noa);
  const int64_t x_oacacaca_s2 = x_oacacaca_s1 * Nc;
  const int64_t x_oacacaca_s3 = x_oacacaca_s2 * Nc;
  const int64_t x_obcbcbcb_s1 = static_cast<int64_t>(Nob);
  const int64_t x_obcbcbcb_s2 = x_obcbcbcb_s1 * Nc;
  const int64_t x_obcbcbcb_s3 = x_obcbcbcb_s2 * Nc;
  const int64_t v_oacbcacb_s1 = static_cast<int64_t>(Noa);
  const int64_t v_oacbcacb_s2 = v_oacbcacb_s1 * Nc;
  const int64_t v_oacbcacb_s3 = v_oacbcacb_s2 * Nc;
  const int64_t v_obcacbca_s1 = static_cast<int64_t>(Nob);
  const int64_t v_obcacbca_s2 = v_obcacbca_s1 * Nc;
  const int64_t v_obcacbca_s3 = v_obcacbca_s2 * Nc;
  const int64_t x_vacacaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vacacaca_s2 = x_vacacaca_s1 * Nc;
  const int64_t x_vacacaca_s3 = x_vacacaca_s2 * Nc;
  const int64_t x_vbcbcbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbcbcbcb_s2 = x_vbcbcbcb_s1 * Nc;
  const int64_t x_vbcbcbcb_s3 = x_vbcbcbcb_s2 * Nc;
  const int64_t v_vacbcacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vacbcacb_s2 = v_vacbcacb_s1 * Nc;
  const int64_t v_vacbcacb_s3 = v_vacbcacb_s2 * Nc;
  const int64_t v_vbcacbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbcacbca_s2 = v_vbcacbca_s1 * Nc;
  const int64_t v_vbcacbca_s3 = v_vbcacbca_s2 * Nc;
  const int64_t x_oacaoaca_s1 = static_cast<int64_t>(Noa);
  const int64_t x_oacaoaca_s2 = x_oacaoaca_s1 * Nc;
  const int64_t x_oacaoaca_s3 = x_oacaoaca_s2 * Noa;
  const int64_t x_obcbobcb_s1 = static_cast<int64_t>(Nob);
  const int64_t x_obcbobcb_s2 = x_obcbobcb_s1 * Nc;
  const int64_t x_obcbobcb_s3 = x_obcbobcb_s2 * Nob;
  const int64_t v_oacboacb_s1 = static_cast<int64_t>(Noa);
  const int64_t v_oacboacb_s2 = v_oacboacb_s1 * Nc;
  const int64_t v_oacboacb_s3 = v_oacboacb_s2 * Noa;
  const int64_t v_obcaobca_s1 = static_cast<int64_t>(Nob);
  const int64_t v_obcaobca_s2 = v_obcaobca_s1 * Nc;
  const int64_t v_obcaobca_s3 = v_obcaobca_s2 * Nob;
  const int64_t x_vacaoaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vacaoaca_s2 = x_vacaoaca_s1 * Nc;
  const int64_t x_vacaoaca_s3 = x_vacaoaca_s2 * Noa;
  const int64_t x_vbcbobcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbcbobcb_s2 = x_vbcbobcb_s1 * Nc;
  const int64_t x_vbcbobcb_s3 = x_vbcbobcb_s2 * Nob;
  const int64_t v_vacboacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vacboacb_s2 = v_vacboacb_s1 * Nc;
  const int64_t v_vacboacb_s3 = v_vacboacb_s2 * Noa;
  const int64_t v_vbcaobca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbcaobca_s2 = v_vbcaobca_s1 * Nc;
  const int64_t v_vbcaobca_s3 = v_vbcaobca_s2 * Nob;
  const int64_t x_vacavaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vacavaca_s2 = x_vacavaca_s1 * Nc;
  const int64_t x_vacavaca_s3 = x_vacavaca_s2 * Nva;
  const int64_t x_vbcbvbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbcbvbcb_s2 = x_vbcbvbcb_s1 * Nc;
  const int64_t x_vbcbvbcb_s3 = x_vbcbvbcb_s2 * Nvb;
  const int64_t v_vacbvacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vacbvacb_s2 = v_vacbvacb_s1 * Nc;
  const int64_t v_vacbvacb_s3 = v_vacbvacb_s2 * Nva;
  const int64_t v_vbcavbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbcavbca_s2 = v_vbcavbca_s1 * Nc;
  const int64_t v_vbcavbca_s3 = v_vbcavbca_s2 * Nvb;
  const int64_t x_oaoaoaca_s1 = static_cast<int64_t>(Noa);
  const int64_t x_oaoaoaca_s2 = x_oaoaoaca_s1 * Noa;
  const int64_t x_oaoaoaca_s3 = x_oaoaoaca_s2 * Noa;
  const int64_t x_obobobcb_s1 = static_cast<int64_t>(Nob);
  const int64_t x_obobobcb_s2 = x_obobobcb_s1 * Nob;
  const int64_t x_obobobcb_s3 = x_obobobcb_s2 * Nob;
  const int64_t v_oaoboacb_s1 = static_cast<int64_t>(Noa);
  const int64_t v_oaoboacb_s2 = v_oaoboacb_s1 * Nob;
  const int64_t v_oaoboacb_s3 = v_oaoboacb_s2 * Noa;
  const int64_t v_oboaobca_s1 = static_cast<int64_t>(Nob);
  const int64_t v_oboaobca_s2 = v_oboaobca_s1 * Noa;
  const int64_t v_oboaobca_s3 = v_oboaobca_s2 * Nob;
  const int64_t x_vaoaoaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vaoaoaca_s2 = x_vaoaoaca_s1 * Noa;
  const int64_t x_vaoaoaca_s3 = x_vaoaoaca_s2 * Noa;
  const int64_t x_vbobobcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbobobcb_s2 = x_vbobobcb_s1 * Nob;
  const int64_t x_vbobobcb_s3 = x_vbobobcb_s2 * Nob;
  const int64_t v_vaobcaob_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaobcaob_s2 = v_vaobcaob_s1 * Nob;
  const int64_t v_vaobcaob_s3 = v_vaobcaob_s2 * Nc;
  const int64_t v_vboacboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboacboa_s2 = v_vboacboa_s1 * Noa;
  const int64_t v_vboacboa_s3 = v_vboacboa_s2 * Nc;
  const int64_t x_oaoaoaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t x_oaoaoaoa_s2 = x_oaoaoaoa_s1 * Noa;
  const int64_t x_oaoaoaoa_s3 = x_oaoaoaoa_s2 * Noa;
  const int64_t x_obobobob_s1 = static_cast<int64_t>(Nob);
  const int64_t x_obobobob_s2 = x_obobobob_s1 * Nob;
  const int64_t x_obobobob_s3 = x_obobobob_s2 * Nob;
  const int64_t v_oaoboaob_s1 = static_cast<int64_t>(Noa);
  const int64_t v_oaoboaob_s2 = v_oaoboaob_s1 * Nob;
  const int64_t v_oaoboaob_s3 = v_oaoboaob_s2 * Noa;
  const int64_t x_vaoaoaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vaoaoaoa_s2 = x_vaoaoaoa_s1 * Noa;
  const int64_t x_vaoaoaoa_s3 = x_vaoaoaoa_s2 * Noa;
  const int64_t x_vbobobob_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbobobob_s2 = x_vbobobob_s1 * Nob;
  const int64_t x_vbobobob_s3 = x_vbobobob_s2 * Nob;
  const int64_t v_vaoboaob_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaoboaob_s2 = v_vaoboaob_s1 * Nob;
  const int64_t v_vaoboaob_s3 = v_vaoboaob_s2 * Noa;
  const int64_t v_vboaoboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboaoboa_s2 = v_vboaoboa_s1 * Noa;
  const int64_t v_vboaoboa_s3 = v_vboaoboa_s2 * Nob;
  const int64_t x_vaoavaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vaoavaoa_s2 = x_vaoavaoa_s1 * Noa;
  const int64_t x_vaoavaoa_s3 = x_vaoavaoa_s2 * Nva;
  const int64_t x_vbobvbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbobvbob_s2 = x_vbobvbob_s1 * Nob;
  const int64_t x_vbobvbob_s3 = x_vbobvbob_s2 * Nvb;
  const int64_t v_vaobvaob_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaobvaob_s2 = v_vaobvaob_s1 * Nob;
  const int64_t v_vaobvaob_s3 = v_vaobvaob_s2 * Nva;
  const int64_t v_vboavboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboavboa_s2 = v_vboavboa_s1 * Noa;
  const int64_t v_vboavboa_s3 = v_vboavboa_s2 * Nvb;
  const int64_t x_vavaoaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vavaoaoa_s2 = x_vavaoaoa_s1 * Nva;
  const int64_t x_vavaoaoa_s3 = x_vavaoaoa_s2 * Noa;
  const int64_t x_vbvbobob_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbvbobob_s2 = x_vbvbobob_s1 * Nvb;
  const int64_t x_vbvbobob_s3 = x_vbvbobob_s2 * Nob;
  const int64_t v_vavboaob_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavboaob_s2 = v_vavboaob_s1 * Nvb;
  const int64_t v_vavboaob_s3 = v_vavboaob_s2 * Noa;
  const int64_t x_vavavaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vavavaoa_s2 = x_vavavaoa_s1 * Nva;
  const int64_t x_vavavaoa_s3 = x_vavavaoa_s2 * Nva;
  const int64_t x_vbvbvbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbvbvbob_s2 = x_vbvbvbob_s1 * Nvb;
  const int64_t x_vbvbvbob_s3 = x_vbvbvbob_s2 * Nvb;
  const int64_t v_vavbvaob_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavbvaob_s2 = v_vavbvaob_s1 * Nvb;
  const int64_t v_vavbvaob_s3 = v_vavbvaob_s2 * Nva;
  const int64_t v_vbvavboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbvavboa_s2 = v_vbvavboa_s1 * Nva;
  const int64_t v_vbvavboa_s3 = v_vbvavboa_s2 * Nvb;
  const int64_t Fvo_a_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvo_b_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fvo_a_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Fvo_b_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Fvo_a_n + Fvo_b_n), 1));
  double* const __restrict Fvo_a = scratch + 0;
  double* const __restrict Fvo_b = scratch + Fvo_a_n;
  double e0 = 0.0;
  {
    double num = 0.0;
    {
      double num0 = 0.0;
      for (int64_t x = 0; x < Nc; ++x) {
        num0 += h_caca[x + h_caca_s1 * x];
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t X = 0; X < Nc; ++X) {
        num0 += h_cbcb[X + h_cbcb_s1 * X];
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t i = 0; i < Noa; ++i) {
        num0 += h_oaoa[i + h_oaoa_s1 * i];
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t I = 0; I < Nob; ++I) {
        num0 += h_obob[I + h_obob_s1 * I];
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t y = 0; y < Nc; ++y) {
          num0 += 0.5 * x_cacacaca[x + x_cacacaca_s1 * y + x_cacacaca_s2 * x + x_cacacaca_s3 * y];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          num0 += 0.5 * x_cbcbcbcb[X + x_cbcbcbcb_s1 * Y + x_cbcbcbcb_s2 * X + x_cbcbcbcb_s3 * Y];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          num0 += v_cacbcacb[x + v_cacbcacb_s1 * Y + v_cacbcacb_s2 * x + v_cacbcacb_s3 * Y];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t x = 0; x < Nc; ++x) {
          num0 += x_oacaoaca[i + x_oacaoaca_s1 * x + x_oacaoaca_s2 * i + x_oacaoaca_s3 * x];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t X = 0; X < Nc; ++X) {
          num0 += v_oacboacb[i + v_oacboacb_s1 * X + v_oacboacb_s2 * i + v_oacboacb_s3 * X];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t x = 0; x < Nc; ++x) {
          num0 += v_obcaobca[I + v_obcaobca_s1 * x + v_obcaobca_s2 * I + v_obcaobca_s3 * x];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t X = 0; X < Nc; ++X) {
          num0 += x_obcbobcb[I + x_obcbobcb_s1 * X + x_obcbobcb_s2 * I + x_obcbobcb_s3 * X];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t j = 0; j < Noa; ++j) {
          num0 += 0.5 * x_oaoaoaoa[i + x_oaoaoaoa_s1 * j + x_oaoaoaoa_s2 * i + x_oaoaoaoa_s3 * j];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t J = 0; J < Nob; ++J) {
          num0 += 0.5 * x_obobobob[I + x_obobobob_s1 * J + x_obobobob_s2 * I + x_obobobob_s3 * J];
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t J = 0; J < Nob; ++J) {
          num0 += v_oaoboaob[i + v_oaoboaob_s1 * J + v_oaoboaob_s2 * i + v_oaoboaob_s3 * J];
        }
      }
      num += num0;
    }
    e0 += num;
  }
  double e2 = 0.0;
  {
    double num = 0.0;
    {
      double num0 = 0.0;
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t b = 0; b < Nva; ++b) {
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t j = 0; j < Noa; ++j) {
              num0 += 0.25 * T2aa[a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j] * x_vavaoaoa[a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * i + x_vavaoaoa_s3 * j];
            }
          }
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t B = 0; B < Nvb; ++B) {
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t J = 0; J < Nob; ++J) {
              num0 += 0.25 * T2bb[A + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J] * x_vbvbobob[A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * I + x_vbvbobob_s3 * J];
            }
          }
        }
      }
      num += num0;
    }
    {
      double num0 = 0.0;
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t B = 0; B < Nvb; ++B) {
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t J = 0; J < Nob; ++J) {
              num0 += T2ab[a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * J] * v_vavboaob[a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J];
            }
          }
        }
      }
      num += num0;
    }
    e2 += num;
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc); ++p) Fcc_a[p] = 0.0;
  {
    for (int64_t y = 0; y < Nc; ++y) {
      for (int64_t x = 0; x < Nc; ++x) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += x_oacaoaca[k + x_oacaoaca_s1 * x + x_oacaoaca_s2 * k + x_oacaoaca_s3 * y];
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += v_obcaobca[K + v_obcaobca_s1 * x + v_obcaobca_s2 * K + v_obcaobca_s3 * y];
        }
        Fcc_a[x + Fcc_a_s1 * y] += acc;
      }
    }
  }
  for (int64_t y = 0; y < Nc; ++y) {
    {
      double* __restrict r = Fcc_a + Fcc_a_s1 * y;
      const double* __restrict p0 = h_caca + h_caca_s1 * y;
      for (int64_t x = 0; x < Nc; ++x) {
        r[x] += p0[x];
      }
    }
  }
  for (int64_t y = 0; y < Nc; ++y) {
    for (int64_t z = 0; z < Nc; ++z) {
      {
        double* __restrict r = Fcc_a + Fcc_a_s1 * y;
        const double* __restrict p0 = x_cacacaca + x_cacacaca_s1 * z + x_cacacaca_s2 * y + x_cacacaca_s3 * z;
        for (int64_t x = 0; x < Nc; ++x) {
          r[x] += p0[x];
        }
      }
    }
  }
  for (int64_t y = 0; y < Nc; ++y) {
    for (int64_t Z = 0; Z < Nc; ++Z) {
      {
        double* __restrict r = Fcc_a + Fcc_a_s1 * y;
        const double* __restrict p0 = v_cacbcacb + v_cacbcacb_s1 * Z + v_cacbcacb_s2 * y + v_cacbcacb_s3 * Z;
        for (int64_t x = 0; x < Nc; ++x) {
          r[x] += p0[x];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc); ++p) Fcc_b[p] = 0.0;
  {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      for (int64_t X = 0; X < Nc; ++X) {
        double acc = 0.0;
        for (int64_t z = 0; z < Nc; ++z) {
          acc += v_cacbcacb[z + v_cacbcacb_s1 * X + v_cacbcacb_s2 * z + v_cacbcacb_s3 * Y];
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += x_obcbobcb[K + x_obcbobcb_s1 * X + x_obcbobcb_s2 * K + x_obcbobcb_s3 * Y];
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += v_oacboacb[k + v_oacboacb_s1 * X + v_oacboacb_s2 * k + v_oacboacb_s3 * Y];
        }
        Fcc_b[X + Fcc_b_s1 * Y] += acc;
      }
    }
  }
  for (int64_t Y = 0; Y < Nc; ++Y) {
    {
      double* __restrict r = Fcc_b + Fcc_b_s1 * Y;
      const double* __restrict p0 = h_cbcb + h_cbcb_s1 * Y;
      for (int64_t X = 0; X < Nc; ++X) {
        r[X] += p0[X];
      }
    }
  }
  for (int64_t Y = 0; Y < Nc; ++Y) {
    for (int64_t Z = 0; Z < Nc; ++Z) {
      {
        double* __restrict r = Fcc_b + Fcc_b_s1 * Y;
        const double* __restrict p0 = x_cbcbcbcb + x_cbcbcbcb_s1 * Z + x_cbcbcbcb_s2 * Y + x_cbcbcbcb_s3 * Z;
        for (int64_t X = 0; X < Nc; ++X) {
          r[X] += p0[X];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Foo_a[p] = 0.0;
  for (int64_t j = 0; j < Noa; ++j) {
    {
      double* __restrict r = Foo_a + Foo_a_s1 * j;
      const double* __restrict p0 = h_oaoa + h_oaoa_s1 * j;
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Foo_a + Foo_a_s1 * j;
        const double* __restrict p0 = x_oacaoaca + x_oacaoaca_s1 * x + x_oacaoaca_s2 * j + x_oacaoaca_s3 * x;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Foo_a + Foo_a_s1 * j;
        const double* __restrict p0 = v_oacboacb + v_oacboacb_s1 * X + v_oacboacb_s2 * j + v_oacboacb_s3 * X;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Foo_a + Foo_a_s1 * j;
        const double* __restrict p0 = x_oaoaoaoa + x_oaoaoaoa_s1 * k + x_oaoaoaoa_s2 * j + x_oaoaoaoa_s3 * k;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Foo_a + Foo_a_s1 * j;
        const double* __restrict p0 = v_oaoboaob + v_oaoboaob_s1 * K + v_oaoboaob_s2 * j + v_oaoboaob_s3 * K;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Foo_b[p] = 0.0;
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += v_oaoboaob[k + v_oaoboaob_s1 * I + v_oaoboaob_s2 * k + v_oaoboaob_s3 * J];
        }
        Foo_b[I + Foo_b_s1 * J] += acc;
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    {
      double* __restrict r = Foo_b + Foo_b_s1 * J;
      const double* __restrict p0 = h_obob + h_obob_s1 * J;
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] += p0[I];
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Foo_b + Foo_b_s1 * J;
        const double* __restrict p0 = x_obcbobcb + x_obcbobcb_s1 * X + x_obcbobcb_s2 * J + x_obcbobcb_s3 * X;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Foo_b + Foo_b_s1 * J;
        const double* __restrict p0 = v_obcaobca + v_obcaobca_s1 * x + v_obcaobca_s2 * J + v_obcaobca_s3 * x;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Foo_b + Foo_b_s1 * J;
        const double* __restrict p0 = x_obobobob + x_obobobob_s1 * K + x_obobobob_s2 * J + x_obobobob_s3 * K;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva); ++p) Fvv_a[p] = 0.0;
  for (int64_t b = 0; b < Nva; ++b) {
    {
      double* __restrict r = Fvv_a + Fvv_a_s1 * b;
      const double* __restrict p0 = h_vava + h_vava_s1 * b;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Fvv_a + Fvv_a_s1 * b;
        const double* __restrict p0 = x_vacavaca + x_vacavaca_s1 * x + x_vacavaca_s2 * b + x_vacavaca_s3 * x;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Fvv_a + Fvv_a_s1 * b;
        const double* __restrict p0 = v_vacbvacb + v_vacbvacb_s1 * X + v_vacbvacb_s2 * b + v_vacbvacb_s3 * X;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Fvv_a + Fvv_a_s1 * b;
        const double* __restrict p0 = x_vaoavaoa + x_vaoavaoa_s1 * k + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * k;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Fvv_a + Fvv_a_s1 * b;
        const double* __restrict p0 = v_vaobvaob + v_vaobvaob_s1 * K + v_vaobvaob_s2 * b + v_vaobvaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb); ++p) Fvv_b[p] = 0.0;
  for (int64_t B = 0; B < Nvb; ++B) {
    {
      double* __restrict r = Fvv_b + Fvv_b_s1 * B;
      const double* __restrict p0 = h_vbvb + h_vbvb_s1 * B;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Fvv_b + Fvv_b_s1 * B;
        const double* __restrict p0 = x_vbcbvbcb + x_vbcbvbcb_s1 * X + x_vbcbvbcb_s2 * B + x_vbcbvbcb_s3 * X;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Fvv_b + Fvv_b_s1 * B;
        const double* __restrict p0 = v_vbcavbca + v_vbcavbca_s1 * x + v_vbcavbca_s2 * B + v_vbcavbca_s3 * x;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Fvv_b + Fvv_b_s1 * B;
        const double* __restrict p0 = x_vbobvbob + x_vbobvbob_s1 * K + x_vbobvbob_s2 * B + x_vbobvbob_s3 * K;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Fvv_b + Fvv_b_s1 * B;
        const double* __restrict p0 = v_vboavboa + v_vboavboa_s1 * k + v_vboavboa_s2 * B + v_vboavboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Fvo_a[p] = 0.0;
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = Fvo_a + Fvo_a_s1 * i;
      const double* __restrict p0 = h_vaoa + h_vaoa_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Fvo_a + Fvo_a_s1 * i;
        const double* __restrict p0 = x_vacaoaca + x_vacaoaca_s1 * x + x_vacaoaca_s2 * i + x_vacaoaca_s3 * x;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Fvo_a + Fvo_a_s1 * i;
        const double* __restrict p0 = v_vacboacb + v_vacboacb_s1 * X + v_vacboacb_s2 * i + v_vacboacb_s3 * X;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Fvo_a + Fvo_a_s1 * i;
        const double* __restrict p0 = x_vaoaoaoa + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * k;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Fvo_a + Fvo_a_s1 * i;
        const double* __restrict p0 = v_vaoboaob + v_vaoboaob_s1 * K + v_vaoboaob_s2 * i + v_vaoboaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Fvo_b[p] = 0.0;
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = Fvo_b + Fvo_b_s1 * I;
      const double* __restrict p0 = h_vbob + h_vbob_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = Fvo_b + Fvo_b_s1 * I;
        const double* __restrict p0 = x_vbcbobcb + x_vbcbobcb_s1 * X + x_vbcbobcb_s2 * I + x_vbcbobcb_s3 * X;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = Fvo_b + Fvo_b_s1 * I;
        const double* __restrict p0 = v_vbcaobca + v_vbcaobca_s1 * x + v_vbcaobca_s2 * I + v_vbcaobca_s3 * x;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Fvo_b + Fvo_b_s1 * I;
        const double* __restrict p0 = x_vbobobob + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * K;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Fvo_b + Fvo_b_s1 * I;
        const double* __restrict p0 = v_vboaoboa + v_vboaoboa_s1 * k + v_vboaoboa_s2 * I + v_vboaoboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Nc); ++p) Gcoa[p] = 0.0;
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += x_oaoaoaca[k + x_oaoaoaca_s1 * i + x_oaoaoaca_s2 * k + x_oaoaoaca_s3 * x];
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += v_oboaobca[K + v_oboaobca_s1 * i + v_oboaobca_s2 * K + v_oboaobca_s3 * x];
        }
        Gcoa[i + Gcoa_s1 * x] += acc;
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = Gcoa + Gcoa_s1 * x;
      const double* __restrict p0 = h_oaca + h_oaca_s1 * x;
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Gcoa + Gcoa_s1 * x;
        const double* __restrict p0 = x_oacacaca + x_oacacaca_s1 * y + x_oacacaca_s2 * x + x_oacacaca_s3 * y;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Gcoa + Gcoa_s1 * x;
        const double* __restrict p0 = v_oacbcacb + v_oacbcacb_s1 * Y + v_oacbcacb_s2 * x + v_oacbcacb_s3 * Y;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nob) * static_cast<int64_t>(Nc); ++p) Gcob[p] = 0.0;
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        for (int64_t K = 0; K < Nob; ++K) {
          acc += x_obobobcb[K + x_obobobcb_s1 * I + x_obobobcb_s2 * K + x_obobobcb_s3 * X];
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += v_oaoboacb[k + v_oaoboacb_s1 * I + v_oaoboacb_s2 * k + v_oaoboacb_s3 * X];
        }
        Gcob[I + Gcob_s1 * X] += acc;
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = Gcob + Gcob_s1 * X;
      const double* __restrict p0 = h_obcb + h_obcb_s1 * X;
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] += p0[I];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Gcob + Gcob_s1 * X;
        const double* __restrict p0 = x_obcbcbcb + x_obcbcbcb_s1 * Y + x_obcbcbcb_s2 * X + x_obcbcbcb_s3 * Y;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Gcob + Gcob_s1 * X;
        const double* __restrict p0 = v_obcacbca + v_obcacbca_s1 * y + v_obcacbca_s2 * X + v_obcacbca_s3 * y;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nc); ++p) Gcva[p] = 0.0;
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = Gcva + Gcva_s1 * x;
      const double* __restrict p0 = h_vaca + h_vaca_s1 * x;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Gcva + Gcva_s1 * x;
        const double* __restrict p0 = x_vacacaca + x_vacacaca_s1 * y + x_vacacaca_s2 * x + x_vacacaca_s3 * y;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Gcva + Gcva_s1 * x;
        const double* __restrict p0 = v_vacbcacb + v_vacbcacb_s1 * Y + v_vacbcacb_s2 * x + v_vacbcacb_s3 * Y;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Gcva + Gcva_s1 * x;
        const double* __restrict p0 = x_vaoaoaca + x_vaoaoaca_s1 * k + x_vaoaoaca_s2 * k + x_vaoaoaca_s3 * x;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Gcva + Gcva_s1 * x;
        const double* __restrict p0 = v_vaobcaob + v_vaobcaob_s1 * K + v_vaobcaob_s2 * x + v_vaobcaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nc); ++p) Gcvb[p] = 0.0;
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = Gcvb + Gcvb_s1 * X;
      const double* __restrict p0 = h_vbcb + h_vbcb_s1 * X;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Gcvb + Gcvb_s1 * X;
        const double* __restrict p0 = x_vbcbcbcb + x_vbcbcbcb_s1 * Y + x_vbcbcbcb_s2 * X + x_vbcbcbcb_s3 * Y;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Gcvb + Gcvb_s1 * X;
        const double* __restrict p0 = v_vbcacbca + v_vbcacbca_s1 * y + v_vbcacbca_s2 * X + v_vbcacbca_s3 * y;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Gcvb + Gcvb_s1 * X;
        const double* __restrict p0 = x_vbobobcb + x_vbobobcb_s1 * K + x_vbobobcb_s2 * K + x_vbobobcb_s3 * X;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Gcvb + Gcvb_s1 * X;
        const double* __restrict p0 = v_vboacboa + v_vboacboa_s1 * k + v_vboacboa_s2 * X + v_vboacboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Gova[p] = 0.0;
  {
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Gova_s1 * 1];
          double t11 = op[Gova_s1 * 1 + 1];
          double t12 = op[Gova_s1 * 1 + 2];
          double t13 = op[Gova_s1 * 1 + 3];
          double t20 = op[Gova_s1 * 2];
          double t21 = op[Gova_s1 * 2 + 1];
          double t22 = op[Gova_s1 * 2 + 2];
          double t23 = op[Gova_s1 * 2 + 3];
          double t30 = op[Gova_s1 * 3];
          double t31 = op[Gova_s1 * 3 + 1];
          double t32 = op[Gova_s1 * 3 + 2];
          double t33 = op[Gova_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vaoaoaoa + c + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * k + x_vaoaoaoa_s3 * l;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_vaoaoaoa_s1 * 1];
                const double y2 = -0.5 * yp0[x_vaoaoaoa_s1 * 2];
                const double y3 = -0.5 * yp0[x_vaoaoaoa_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Gova_s1 * 1] = t10; op[Gova_s1 * 1 + 1] = t11; op[Gova_s1 * 1 + 2] = t12; op[Gova_s1 * 1 + 3] = t13;
          op[Gova_s1 * 2] = t20; op[Gova_s1 * 2 + 1] = t21; op[Gova_s1 * 2 + 2] = t22; op[Gova_s1 * 2 + 3] = t23;
          op[Gova_s1 * 3] = t30; op[Gova_s1 * 3 + 1] = t31; op[Gova_s1 * 3 + 2] = t32; op[Gova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t10 = op[Gova_s1 * 1];
          double t20 = op[Gova_s1 * 2];
          double t30 = op[Gova_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + c + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * k + x_vaoaoaoa_s3 * l;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_vaoaoaoa_s1 * 1];
                const double y2 = -0.5 * yp0[x_vaoaoaoa_s1 * 2];
                const double y3 = -0.5 * yp0[x_vaoaoaoa_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Gova_s1 * 1] = t10;
          op[Gova_s1 * 2] = t20;
          op[Gova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + c + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * k + x_vaoaoaoa_s3 * l;
                const double y0 = -0.5 * yp0[0];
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
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Gova_s1 * 1];
          double t11 = op[Gova_s1 * 1 + 1];
          double t12 = op[Gova_s1 * 1 + 2];
          double t13 = op[Gova_s1 * 1 + 3];
          double t20 = op[Gova_s1 * 2];
          double t21 = op[Gova_s1 * 2 + 1];
          double t22 = op[Gova_s1 * 2 + 2];
          double t23 = op[Gova_s1 * 2 + 3];
          double t30 = op[Gova_s1 * 3];
          double t31 = op[Gova_s1 * 3 + 1];
          double t32 = op[Gova_s1 * 3 + 2];
          double t33 = op[Gova_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t c = 0; c < Nva; ++c) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = x_vavavaoa + d + x_vavavaoa_s1 * c + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vavavaoa_s2 * 1];
                const double x2 = xp0[x_vavavaoa_s2 * 2];
                const double x3 = xp0[x_vavavaoa_s2 * 3];
                const double* __restrict yp0 = T2aa + d + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[T2aa_s2 * 1];
                const double y2 = 0.5 * yp0[T2aa_s2 * 2];
                const double y3 = 0.5 * yp0[T2aa_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Gova_s1 * 1] = t10; op[Gova_s1 * 1 + 1] = t11; op[Gova_s1 * 1 + 2] = t12; op[Gova_s1 * 1 + 3] = t13;
          op[Gova_s1 * 2] = t20; op[Gova_s1 * 2 + 1] = t21; op[Gova_s1 * 2 + 2] = t22; op[Gova_s1 * 2 + 3] = t23;
          op[Gova_s1 * 3] = t30; op[Gova_s1 * 3 + 1] = t31; op[Gova_s1 * 3 + 2] = t32; op[Gova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t10 = op[Gova_s1 * 1];
          double t20 = op[Gova_s1 * 2];
          double t30 = op[Gova_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t c = 0; c < Nva; ++c) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = x_vavavaoa + d + x_vavavaoa_s1 * c + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + d + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[T2aa_s2 * 1];
                const double y2 = 0.5 * yp0[T2aa_s2 * 2];
                const double y3 = 0.5 * yp0[T2aa_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Gova_s1 * 1] = t10;
          op[Gova_s1 * 2] = t20;
          op[Gova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t c = 0; c < Nva; ++c) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = x_vavavaoa + d + x_vavavaoa_s1 * c + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + d + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = 0.5 * yp0[0];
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
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Gova_s1 * 1];
          double t11 = op[Gova_s1 * 1 + 1];
          double t12 = op[Gova_s1 * 1 + 2];
          double t13 = op[Gova_s1 * 1 + 3];
          double t20 = op[Gova_s1 * 2];
          double t21 = op[Gova_s1 * 2 + 1];
          double t22 = op[Gova_s1 * 2 + 2];
          double t23 = op[Gova_s1 * 2 + 3];
          double t30 = op[Gova_s1 * 3];
          double t31 = op[Gova_s1 * 3 + 1];
          double t32 = op[Gova_s1 * 3 + 2];
          double t33 = op[Gova_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_vboaoboa + C + v_vboaoboa_s1 * i + v_vboaoboa_s2 * K + v_vboaoboa_s3 * l;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vboaoboa_s1 * 1];
                const double y2 = -yp0[v_vboaoboa_s1 * 2];
                const double y3 = -yp0[v_vboaoboa_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Gova_s1 * 1] = t10; op[Gova_s1 * 1 + 1] = t11; op[Gova_s1 * 1 + 2] = t12; op[Gova_s1 * 1 + 3] = t13;
          op[Gova_s1 * 2] = t20; op[Gova_s1 * 2 + 1] = t21; op[Gova_s1 * 2 + 2] = t22; op[Gova_s1 * 2 + 3] = t23;
          op[Gova_s1 * 3] = t30; op[Gova_s1 * 3 + 1] = t31; op[Gova_s1 * 3 + 2] = t32; op[Gova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t10 = op[Gova_s1 * 1];
          double t20 = op[Gova_s1 * 2];
          double t30 = op[Gova_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + C + v_vboaoboa_s1 * i + v_vboaoboa_s2 * K + v_vboaoboa_s3 * l;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vboaoboa_s1 * 1];
                const double y2 = -yp0[v_vboaoboa_s1 * 2];
                const double y3 = -yp0[v_vboaoboa_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Gova_s1 * 1] = t10;
          op[Gova_s1 * 2] = t20;
          op[Gova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + C + v_vboaoboa_s1 * i + v_vboaoboa_s2 * K + v_vboaoboa_s3 * l;
                const double y0 = -yp0[0];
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
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Gova_s1 * 1];
          double t11 = op[Gova_s1 * 1 + 1];
          double t12 = op[Gova_s1 * 1 + 2];
          double t13 = op[Gova_s1 * 1 + 3];
          double t20 = op[Gova_s1 * 2];
          double t21 = op[Gova_s1 * 2 + 1];
          double t22 = op[Gova_s1 * 2 + 2];
          double t23 = op[Gova_s1 * 2 + 3];
          double t30 = op[Gova_s1 * 3];
          double t31 = op[Gova_s1 * 3 + 1];
          double t32 = op[Gova_s1 * 3 + 2];
          double t33 = op[Gova_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvaob + d + v_vavbvaob_s1 * C + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavbvaob_s2 * 1];
                const double x2 = xp0[v_vavbvaob_s2 * 2];
                const double x3 = xp0[v_vavbvaob_s2 * 3];
                const double* __restrict yp0 = T2ab + d + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * K;
                const double y0 = yp0[0];
                const double y1 = yp0[T2ab_s2 * 1];
                const double y2 = yp0[T2ab_s2 * 2];
                const double y3 = yp0[T2ab_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Gova_s1 * 1] = t10; op[Gova_s1 * 1 + 1] = t11; op[Gova_s1 * 1 + 2] = t12; op[Gova_s1 * 1 + 3] = t13;
          op[Gova_s1 * 2] = t20; op[Gova_s1 * 2 + 1] = t21; op[Gova_s1 * 2 + 2] = t22; op[Gova_s1 * 2 + 3] = t23;
          op[Gova_s1 * 3] = t30; op[Gova_s1 * 3 + 1] = t31; op[Gova_s1 * 3 + 2] = t32; op[Gova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          double t10 = op[Gova_s1 * 1];
          double t20 = op[Gova_s1 * 2];
          double t30 = op[Gova_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvaob + d + v_vavbvaob_s1 * C + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + d + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * K;
                const double y0 = yp0[0];
                const double y1 = yp0[T2ab_s2 * 1];
                const double y2 = yp0[T2ab_s2 * 2];
                const double y3 = yp0[T2ab_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Gova_s1 * 1] = t10;
          op[Gova_s1 * 2] = t20;
          op[Gova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Gova + a + Gova_s1 * i;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvaob + d + v_vavbvaob_s1 * C + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + d + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * K;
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
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = Gova + Gova_s1 * i;
      const double* __restrict p0 = Fvo_a + Fvo_a_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = Gova + Gova_s1 * i;
          const double* __restrict p0 = T2aa + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * k;
          const double w = Fvo_a[c + Fvo_a_s1 * k];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = Gova + Gova_s1 * i;
          const double* __restrict p0 = T2ab + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * K;
          const double w = Fvo_b[C + Fvo_b_s1 * K];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Govb[p] = 0.0;
  {
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Govb_s1 * 1];
          double t11 = op[Govb_s1 * 1 + 1];
          double t12 = op[Govb_s1 * 1 + 2];
          double t13 = op[Govb_s1 * 1 + 3];
          double t20 = op[Govb_s1 * 2];
          double t21 = op[Govb_s1 * 2 + 1];
          double t22 = op[Govb_s1 * 2 + 2];
          double t23 = op[Govb_s1 * 2 + 3];
          double t30 = op[Govb_s1 * 3];
          double t31 = op[Govb_s1 * 3 + 1];
          double t32 = op[Govb_s1 * 3 + 2];
          double t33 = op[Govb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vbobobob + C + x_vbobobob_s1 * I + x_vbobobob_s2 * K + x_vbobobob_s3 * L;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_vbobobob_s1 * 1];
                const double y2 = -0.5 * yp0[x_vbobobob_s1 * 2];
                const double y3 = -0.5 * yp0[x_vbobobob_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Govb_s1 * 1] = t10; op[Govb_s1 * 1 + 1] = t11; op[Govb_s1 * 1 + 2] = t12; op[Govb_s1 * 1 + 3] = t13;
          op[Govb_s1 * 2] = t20; op[Govb_s1 * 2 + 1] = t21; op[Govb_s1 * 2 + 2] = t22; op[Govb_s1 * 2 + 3] = t23;
          op[Govb_s1 * 3] = t30; op[Govb_s1 * 3 + 1] = t31; op[Govb_s1 * 3 + 2] = t32; op[Govb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t10 = op[Govb_s1 * 1];
          double t20 = op[Govb_s1 * 2];
          double t30 = op[Govb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + C + x_vbobobob_s1 * I + x_vbobobob_s2 * K + x_vbobobob_s3 * L;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_vbobobob_s1 * 1];
                const double y2 = -0.5 * yp0[x_vbobobob_s1 * 2];
                const double y3 = -0.5 * yp0[x_vbobobob_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Govb_s1 * 1] = t10;
          op[Govb_s1 * 2] = t20;
          op[Govb_s1 * 3] = t30;
        }
      }
    }
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + C + x_vbobobob_s1 * I + x_vbobobob_s2 * K + x_vbobobob_s3 * L;
                const double y0 = -0.5 * yp0[0];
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
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Govb_s1 * 1];
          double t11 = op[Govb_s1 * 1 + 1];
          double t12 = op[Govb_s1 * 1 + 2];
          double t13 = op[Govb_s1 * 1 + 3];
          double t20 = op[Govb_s1 * 2];
          double t21 = op[Govb_s1 * 2 + 1];
          double t22 = op[Govb_s1 * 2 + 2];
          double t23 = op[Govb_s1 * 2 + 3];
          double t30 = op[Govb_s1 * 3];
          double t31 = op[Govb_s1 * 3 + 1];
          double t32 = op[Govb_s1 * 3 + 2];
          double t33 = op[Govb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t D = 0; D < Nvb; ++D) {
                const double* __restrict xp0 = x_vbvbvbob + D + x_vbvbvbob_s1 * C + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vbvbvbob_s2 * 1];
                const double x2 = xp0[x_vbvbvbob_s2 * 2];
                const double x3 = xp0[x_vbvbvbob_s2 * 3];
                const double* __restrict yp0 = T2bb + D + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[T2bb_s2 * 1];
                const double y2 = 0.5 * yp0[T2bb_s2 * 2];
                const double y3 = 0.5 * yp0[T2bb_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Govb_s1 * 1] = t10; op[Govb_s1 * 1 + 1] = t11; op[Govb_s1 * 1 + 2] = t12; op[Govb_s1 * 1 + 3] = t13;
          op[Govb_s1 * 2] = t20; op[Govb_s1 * 2 + 1] = t21; op[Govb_s1 * 2 + 2] = t22; op[Govb_s1 * 2 + 3] = t23;
          op[Govb_s1 * 3] = t30; op[Govb_s1 * 3 + 1] = t31; op[Govb_s1 * 3 + 2] = t32; op[Govb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t10 = op[Govb_s1 * 1];
          double t20 = op[Govb_s1 * 2];
          double t30 = op[Govb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t D = 0; D < Nvb; ++D) {
                const double* __restrict xp0 = x_vbvbvbob + D + x_vbvbvbob_s1 * C + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + D + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[T2bb_s2 * 1];
                const double y2 = 0.5 * yp0[T2bb_s2 * 2];
                const double y3 = 0.5 * yp0[T2bb_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Govb_s1 * 1] = t10;
          op[Govb_s1 * 2] = t20;
          op[Govb_s1 * 3] = t30;
        }
      }
    }
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t C = 0; C < Nvb; ++C) {
              for (int64_t D = 0; D < Nvb; ++D) {
                const double* __restrict xp0 = x_vbvbvbob + D + x_vbvbvbob_s1 * C + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + D + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = 0.5 * yp0[0];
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
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Govb_s1 * 1];
          double t11 = op[Govb_s1 * 1 + 1];
          double t12 = op[Govb_s1 * 1 + 2];
          double t13 = op[Govb_s1 * 1 + 3];
          double t20 = op[Govb_s1 * 2];
          double t21 = op[Govb_s1 * 2 + 1];
          double t22 = op[Govb_s1 * 2 + 2];
          double t23 = op[Govb_s1 * 2 + 3];
          double t30 = op[Govb_s1 * 3];
          double t31 = op[Govb_s1 * 3 + 1];
          double t32 = op[Govb_s1 * 3 + 2];
          double t33 = op[Govb_s1 * 3 + 3];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t k = 0; k < Noa; ++k) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = v_vaoboaob + c + v_vaoboaob_s1 * I + v_vaoboaob_s2 * k + v_vaoboaob_s3 * L;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vaoboaob_s1 * 1];
                const double y2 = -yp0[v_vaoboaob_s1 * 2];
                const double y3 = -yp0[v_vaoboaob_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Govb_s1 * 1] = t10; op[Govb_s1 * 1 + 1] = t11; op[Govb_s1 * 1 + 2] = t12; op[Govb_s1 * 1 + 3] = t13;
          op[Govb_s1 * 2] = t20; op[Govb_s1 * 2 + 1] = t21; op[Govb_s1 * 2 + 2] = t22; op[Govb_s1 * 2 + 3] = t23;
          op[Govb_s1 * 3] = t30; op[Govb_s1 * 3 + 1] = t31; op[Govb_s1 * 3 + 2] = t32; op[Govb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t10 = op[Govb_s1 * 1];
          double t20 = op[Govb_s1 * 2];
          double t30 = op[Govb_s1 * 3];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t k = 0; k < Noa; ++k) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + c + v_vaoboaob_s1 * I + v_vaoboaob_s2 * k + v_vaoboaob_s3 * L;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vaoboaob_s1 * 1];
                const double y2 = -yp0[v_vaoboaob_s1 * 2];
                const double y3 = -yp0[v_vaoboaob_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Govb_s1 * 1] = t10;
          op[Govb_s1 * 2] = t20;
          op[Govb_s1 * 3] = t30;
        }
      }
    }
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t k = 0; k < Noa; ++k) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + c + v_vaoboaob_s1 * I + v_vaoboaob_s2 * k + v_vaoboaob_s3 * L;
                const double y0 = -yp0[0];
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
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Govb_s1 * 1];
          double t11 = op[Govb_s1 * 1 + 1];
          double t12 = op[Govb_s1 * 1 + 2];
          double t13 = op[Govb_s1 * 1 + 3];
          double t20 = op[Govb_s1 * 2];
          double t21 = op[Govb_s1 * 2 + 1];
          double t22 = op[Govb_s1 * 2 + 2];
          double t23 = op[Govb_s1 * 2 + 3];
          double t30 = op[Govb_s1 * 3];
          double t31 = op[Govb_s1 * 3 + 1];
          double t32 = op[Govb_s1 * 3 + 2];
          double t33 = op[Govb_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t D = 0; D < Nvb; ++D) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = v_vbvavboa + D + v_vbvavboa_s1 * c + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvavboa_s2 * 1];
                const double x2 = xp0[v_vbvavboa_s2 * 2];
                const double x3 = xp0[v_vbvavboa_s2 * 3];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * D + T2ab_s2 * k + T2ab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[T2ab_s3 * 1];
                const double y2 = yp0[T2ab_s3 * 2];
                const double y3 = yp0[T2ab_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Govb_s1 * 1] = t10; op[Govb_s1 * 1 + 1] = t11; op[Govb_s1 * 1 + 2] = t12; op[Govb_s1 * 1 + 3] = t13;
          op[Govb_s1 * 2] = t20; op[Govb_s1 * 2 + 1] = t21; op[Govb_s1 * 2 + 2] = t22; op[Govb_s1 * 2 + 3] = t23;
          op[Govb_s1 * 3] = t30; op[Govb_s1 * 3 + 1] = t31; op[Govb_s1 * 3 + 2] = t32; op[Govb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          double t10 = op[Govb_s1 * 1];
          double t20 = op[Govb_s1 * 2];
          double t30 = op[Govb_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t D = 0; D < Nvb; ++D) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = v_vbvavboa + D + v_vbvavboa_s1 * c + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * D + T2ab_s2 * k + T2ab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[T2ab_s3 * 1];
                const double y2 = yp0[T2ab_s3 * 2];
                const double y3 = yp0[T2ab_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Govb_s1 * 1] = t10;
          op[Govb_s1 * 2] = t20;
          op[Govb_s1 * 3] = t30;
        }
      }
    }
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Govb + A + Govb_s1 * I;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t D = 0; D < Nvb; ++D) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = v_vbvavboa + D + v_vbvavboa_s1 * c + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * D + T2ab_s2 * k + T2ab_s3 * I;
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
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(T2ab + T2ab_s1 * A + T2ab_s2 * k + T2ab_s3 * I, Fvo_a + Fvo_a_s1 * k, static_cast<int64_t>(Nva));
        }
        Govb[A + Govb_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = Govb + Govb_s1 * I;
      const double* __restrict p0 = Fvo_b + Fvo_b_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = Govb + Govb_s1 * I;
          const double* __restrict p0 = T2bb + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * K;
          const double w = Fvo_b[C + Fvo_b_s1 * K];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Gaa[p] = 0.0;
  la_multiply_blocked(Foo_a, T2aa, Gaa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2aa, Fvv_a, Gaa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gaa_s2 * 1];
              double t11 = op[Gaa_s2 * 1 + 1];
              double t12 = op[Gaa_s2 * 1 + 2];
              double t13 = op[Gaa_s2 * 1 + 3];
              double t20 = op[Gaa_s2 * 2];
              double t21 = op[Gaa_s2 * 2 + 1];
              double t22 = op[Gaa_s2 * 2 + 2];
              double t23 = op[Gaa_s2 * 2 + 3];
              double t30 = op[Gaa_s2 * 3];
              double t31 = op[Gaa_s2 * 3 + 1];
              double t32 = op[Gaa_s2 * 3 + 2];
              double t33 = op[Gaa_s2 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gaa_s2 * 1] = t10; op[Gaa_s2 * 1 + 1] = t11; op[Gaa_s2 * 1 + 2] = t12; op[Gaa_s2 * 1 + 3] = t13;
              op[Gaa_s2 * 2] = t20; op[Gaa_s2 * 2 + 1] = t21; op[Gaa_s2 * 2 + 2] = t22; op[Gaa_s2 * 2 + 3] = t23;
              op[Gaa_s2 * 3] = t30; op[Gaa_s2 * 3 + 1] = t31; op[Gaa_s2 * 3 + 2] = t32; op[Gaa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              double t10 = op[Gaa_s2 * 1];
              double t20 = op[Gaa_s2 * 2];
              double t30 = op[Gaa_s2 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gaa_s2 * 1] = t10;
              op[Gaa_s2 * 2] = t20;
              op[Gaa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gaa_s1 * 1];
              double t11 = op[Gaa_s1 * 1 + 1];
              double t12 = op[Gaa_s1 * 1 + 2];
              double t13 = op[Gaa_s1 * 1 + 3];
              double t20 = op[Gaa_s1 * 2];
              double t21 = op[Gaa_s1 * 2 + 1];
              double t22 = op[Gaa_s1 * 2 + 2];
              double t23 = op[Gaa_s1 * 2 + 3];
              double t30 = op[Gaa_s1 * 3];
              double t31 = op[Gaa_s1 * 3 + 1];
              double t32 = op[Gaa_s1 * 3 + 2];
              double t33 = op[Gaa_s1 * 3 + 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Fvv_a + b + Fvv_a_s1 * c;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gaa_s1 * 1] = t10; op[Gaa_s1 * 1 + 1] = t11; op[Gaa_s1 * 1 + 2] = t12; op[Gaa_s1 * 1 + 3] = t13;
              op[Gaa_s1 * 2] = t20; op[Gaa_s1 * 2 + 1] = t21; op[Gaa_s1 * 2 + 2] = t22; op[Gaa_s1 * 2 + 3] = t23;
              op[Gaa_s1 * 3] = t30; op[Gaa_s1 * 3 + 1] = t31; op[Gaa_s1 * 3 + 2] = t32; op[Gaa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              double t10 = op[Gaa_s1 * 1];
              double t20 = op[Gaa_s1 * 2];
              double t30 = op[Gaa_s1 * 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_a + b + Fvv_a_s1 * c;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gaa_s1 * 1] = t10;
              op[Gaa_s1 * 2] = t20;
              op[Gaa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Gaa + a + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
              double t00 = op[0];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_a + b + Fvv_a_s1 * c;
                const double y0 = yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Gaa + Gaa_s1 * b + Gaa_s2 * i + Gaa_s3 * j;
          const double* __restrict p0 = x_vavaoaoa + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * i + x_vavaoaoa_s3 * j;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Gbb[p] = 0.0;
  la_multiply_blocked(Foo_b, T2bb, Gbb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2bb, Fvv_b, Gbb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gbb_s2 * 1];
              double t11 = op[Gbb_s2 * 1 + 1];
              double t12 = op[Gbb_s2 * 1 + 2];
              double t13 = op[Gbb_s2 * 1 + 3];
              double t20 = op[Gbb_s2 * 2];
              double t21 = op[Gbb_s2 * 2 + 1];
              double t22 = op[Gbb_s2 * 2 + 2];
              double t23 = op[Gbb_s2 * 2 + 3];
              double t30 = op[Gbb_s2 * 3];
              double t31 = op[Gbb_s2 * 3 + 1];
              double t32 = op[Gbb_s2 * 3 + 2];
              double t33 = op[Gbb_s2 * 3 + 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Foo_b + I + Foo_b_s1 * K;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gbb_s2 * 1] = t10; op[Gbb_s2 * 1 + 1] = t11; op[Gbb_s2 * 1 + 2] = t12; op[Gbb_s2 * 1 + 3] = t13;
              op[Gbb_s2 * 2] = t20; op[Gbb_s2 * 2 + 1] = t21; op[Gbb_s2 * 2 + 2] = t22; op[Gbb_s2 * 2 + 3] = t23;
              op[Gbb_s2 * 3] = t30; op[Gbb_s2 * 3 + 1] = t31; op[Gbb_s2 * 3 + 2] = t32; op[Gbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Gbb_s2 * 1];
              double t20 = op[Gbb_s2 * 2];
              double t30 = op[Gbb_s2 * 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_b + I + Foo_b_s1 * K;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gbb_s2 * 1] = t10;
              op[Gbb_s2 * 2] = t20;
              op[Gbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_b + I + Foo_b_s1 * K;
                const double y0 = -yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gbb_s1 * 1];
              double t11 = op[Gbb_s1 * 1 + 1];
              double t12 = op[Gbb_s1 * 1 + 2];
              double t13 = op[Gbb_s1 * 1 + 3];
              double t20 = op[Gbb_s1 * 2];
              double t21 = op[Gbb_s1 * 2 + 1];
              double t22 = op[Gbb_s1 * 2 + 2];
              double t23 = op[Gbb_s1 * 2 + 3];
              double t30 = op[Gbb_s1 * 3];
              double t31 = op[Gbb_s1 * 3 + 1];
              double t32 = op[Gbb_s1 * 3 + 2];
              double t33 = op[Gbb_s1 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gbb_s1 * 1] = t10; op[Gbb_s1 * 1 + 1] = t11; op[Gbb_s1 * 1 + 2] = t12; op[Gbb_s1 * 1 + 3] = t13;
              op[Gbb_s1 * 2] = t20; op[Gbb_s1 * 2 + 1] = t21; op[Gbb_s1 * 2 + 2] = t22; op[Gbb_s1 * 2 + 3] = t23;
              op[Gbb_s1 * 3] = t30; op[Gbb_s1 * 3 + 1] = t31; op[Gbb_s1 * 3 + 2] = t32; op[Gbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Gbb_s1 * 1];
              double t20 = op[Gbb_s1 * 2];
              double t30 = op[Gbb_s1 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gbb_s1 * 1] = t10;
              op[Gbb_s1 * 2] = t20;
              op[Gbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Gbb + A + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Gbb + Gbb_s1 * B + Gbb_s2 * I + Gbb_s3 * J;
          const double* __restrict p0 = x_vbvbobob + x_vbvbobob_s1 * B + x_vbvbobob_s2 * I + x_vbvbobob_s3 * J;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob); ++p) Gab[p] = 0.0;
  la_multiply_blocked(Foo_b, T2ab, Gab, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2ab, Fvv_a, Gab, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gab_s2 * 1];
              double t11 = op[Gab_s2 * 1 + 1];
              double t12 = op[Gab_s2 * 1 + 2];
              double t13 = op[Gab_s2 * 1 + 3];
              double t20 = op[Gab_s2 * 2];
              double t21 = op[Gab_s2 * 2 + 1];
              double t22 = op[Gab_s2 * 2 + 2];
              double t23 = op[Gab_s2 * 2 + 3];
              double t30 = op[Gab_s2 * 3];
              double t31 = op[Gab_s2 * 3 + 1];
              double t32 = op[Gab_s2 * 3 + 2];
              double t33 = op[Gab_s2 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gab_s2 * 1] = t10; op[Gab_s2 * 1 + 1] = t11; op[Gab_s2 * 1 + 2] = t12; op[Gab_s2 * 1 + 3] = t13;
              op[Gab_s2 * 2] = t20; op[Gab_s2 * 2 + 1] = t21; op[Gab_s2 * 2 + 2] = t22; op[Gab_s2 * 2 + 3] = t23;
              op[Gab_s2 * 3] = t30; op[Gab_s2 * 3 + 1] = t31; op[Gab_s2 * 3 + 2] = t32; op[Gab_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              double t10 = op[Gab_s2 * 1];
              double t20 = op[Gab_s2 * 2];
              double t30 = op[Gab_s2 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[1];
                const double y2 = -yp0[2];
                const double y3 = -yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gab_s2 * 1] = t10;
              op[Gab_s2 * 2] = t20;
              op[Gab_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Foo_a + i + Foo_a_s1 * k;
                const double y0 = -yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Gab_s1 * 1];
              double t11 = op[Gab_s1 * 1 + 1];
              double t12 = op[Gab_s1 * 1 + 2];
              double t13 = op[Gab_s1 * 1 + 3];
              double t20 = op[Gab_s1 * 2];
              double t21 = op[Gab_s1 * 2 + 1];
              double t22 = op[Gab_s1 * 2 + 2];
              double t23 = op[Gab_s1 * 2 + 3];
              double t30 = op[Gab_s1 * 3];
              double t31 = op[Gab_s1 * 3 + 1];
              double t32 = op[Gab_s1 * 3 + 2];
              double t33 = op[Gab_s1 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Gab_s1 * 1] = t10; op[Gab_s1 * 1 + 1] = t11; op[Gab_s1 * 1 + 2] = t12; op[Gab_s1 * 1 + 3] = t13;
              op[Gab_s1 * 2] = t20; op[Gab_s1 * 2 + 1] = t21; op[Gab_s1 * 2 + 2] = t22; op[Gab_s1 * 2 + 3] = t23;
              op[Gab_s1 * 3] = t30; op[Gab_s1 * 3 + 1] = t31; op[Gab_s1 * 3 + 2] = t32; op[Gab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              double t10 = op[Gab_s1 * 1];
              double t20 = op[Gab_s1 * 2];
              double t30 = op[Gab_s1 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                const double y1 = yp0[1];
                const double y2 = yp0[2];
                const double y3 = yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Gab_s1 * 1] = t10;
              op[Gab_s1 * 2] = t20;
              op[Gab_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Gab + a + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * C + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Fvv_b + B + Fvv_b_s1 * C;
                const double y0 = yp0[0];
                t00 += y0 * x0;
              }
              op[0] = t00;
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Gab + Gab_s1 * B + Gab_s2 * i + Gab_s3 * J;
          const double* __restrict p0 = v_vavboaob + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  *E0 = e0;
  *E2 = e2;
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
