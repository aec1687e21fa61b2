// Written by generated/tools/gen_kernels.py from generated/tools/un_response_rhs.terms; do not edit.
#include "generated/un/un.h"

#include "linalg/matrix.h"

#include <cstdint>

namespace kelvane {

void oo_un_kernel_response_rhs(double* Rcoa, double* Rcob, double* Rcva, double* Rcvb, double* Rova, double* Rovb, double* Raa, double* Rbb, double* Rab, const double* T2aa, const double* T2bb, const double* T2ab, const double* h_vaca, const double* h_vbcb, const double* h_vaoa, const double* h_vbob, const double* x_vacacaca, const double* x_vbcbcbcb, const double* v_vacbcacb, const double* v_vbcacbca, const double* x_vacaoaca, const double* x_vbcbobcb, const double* v_vacboacb, const double* v_vbcaobca, const double* x_vaoaoaca, const double* x_vbobobcb, const double* v_vaobcaob, const double* v_vboacboa, const double* x_oaoavaca, const double* x_obobvbcb, const double* v_oaobvacb, const double* v_oboavbca, const double* x_vavaoaca, const double* x_vbvbobcb, const double* v_vavboacb, const double* v_vbvaobca, const double* x_vaoaoaoa, const double* x_vbobobob, const double* v_vaoboaob, const double* v_vboaoboa, const double* x_vavaoaoa, const double* x_vbvbobob, const double* v_vavboaob, const double* x_vavavaoa, const double* x_vbvbvbob, const double* v_vavbvaob, const double* v_vbvavboa, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Rcoa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rcva_s1 = static_cast<int64_t>(Nva);
  const int64_t Rcvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rova_s1 = static_cast<int64_t>(Nva);
  const int64_t Rovb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Raa_s1 = static_cast<int64_t>(Nva);
  const int64_t Raa_s2 = Raa_s1 * Nva;
  const int64_t Raa_s3 = Raa_s2 * Noa;
  const int64_t Rbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rbb_s2 = Rbb_s1 * Nvb;
  const int64_t Rbb_s3 = Rbb_s2 * Nob;
  const int64_t Rab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rab_s2 = Rab_s1 * Nvb;
  const int64_t Rab_s3 = Rab_s2 * Noa;
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t h_vaca_s1 = static_cast<int64_t>(Nva);
  const int64_t h_vbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t h_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t h_vbob_s1 = static_cast<int64_t>(Nvb);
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
  const int64_t x_oaoavaca_s1 = static_cast<int64_t>(Noa);
  const int64_t x_oaoavaca_s2 = x_oaoavaca_s1 * Noa;
  const int64_t x_oaoavaca_s3 = x_oaoavaca_s2 * Nva;
  const int64_t x_obobvbcb_s1 = static_cast<int64_t>(Nob);
  const int64_t x_obobvbcb_s2 = x_obobvbcb_s1 * Nob;
  const int64_t x_obobvbcb_s3 = x_obobvbcb_s2 * Nvb;
  const int64_t v_oaobvacb_s1 = static_cast<int64_t>(Noa);
  const int64_t v_oaobvacb_s2 = v_oaobvacb_s1 * Nob;
  const int64_t v_oaobvacb_s3 = v_oaobvacb_s2 * Nva;
  const int64_t v_oboavbca_s1 = static_cast<int64_t>(Nob);
  const int64_t v_oboavbca_s2 = v_oboavbca_s1 * Noa;
  const int64_t v_oboavbca_s3 = v_oboavbca_s2 * Nvb;
  const int64_t v_vbvaobca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbvaobca_s2 = v_vbvaobca_s1 * Nva;
  const int64_t v_vbvaobca_s3 = v_vbvaobca_s2 * Nob;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nc); ++p) Rcva[p] = 0.0;
  {
    int64_t x = 0;
    for (; x + 4 <= Nc; x += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rcva_s1 * 1];
          double t11 = op[Rcva_s1 * 1 + 1];
          double t12 = op[Rcva_s1 * 1 + 2];
          double t13 = op[Rcva_s1 * 1 + 3];
          double t20 = op[Rcva_s1 * 2];
          double t21 = op[Rcva_s1 * 2 + 1];
          double t22 = op[Rcva_s1 * 2 + 2];
          double t23 = op[Rcva_s1 * 2 + 3];
          double t30 = op[Rcva_s1 * 3];
          double t31 = op[Rcva_s1 * 3 + 1];
          double t32 = op[Rcva_s1 * 3 + 2];
          double t33 = op[Rcva_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[T2aa_s1 * 1];
                const double x2 = xp0[T2aa_s1 * 2];
                const double x3 = xp0[T2aa_s1 * 3];
                const double* __restrict yp0 = x_oaoavaca + l + x_oaoavaca_s1 * k + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_oaoavaca_s3 * 1];
                const double y2 = -0.5 * yp0[x_oaoavaca_s3 * 2];
                const double y3 = -0.5 * yp0[x_oaoavaca_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Rcva_s1 * 1] = t10; op[Rcva_s1 * 1 + 1] = t11; op[Rcva_s1 * 1 + 2] = t12; op[Rcva_s1 * 1 + 3] = t13;
          op[Rcva_s1 * 2] = t20; op[Rcva_s1 * 2 + 1] = t21; op[Rcva_s1 * 2 + 2] = t22; op[Rcva_s1 * 2 + 3] = t23;
          op[Rcva_s1 * 3] = t30; op[Rcva_s1 * 3 + 1] = t31; op[Rcva_s1 * 3 + 2] = t32; op[Rcva_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          double t10 = op[Rcva_s1 * 1];
          double t20 = op[Rcva_s1 * 2];
          double t30 = op[Rcva_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoavaca + l + x_oaoavaca_s1 * k + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_oaoavaca_s3 * 1];
                const double y2 = -0.5 * yp0[x_oaoavaca_s3 * 2];
                const double y3 = -0.5 * yp0[x_oaoavaca_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Rcva_s1 * 1] = t10;
          op[Rcva_s1 * 2] = t20;
          op[Rcva_s1 * 3] = t30;
        }
      }
    }
    for (; x < Nc; ++x) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoavaca + l + x_oaoavaca_s1 * k + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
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
    int64_t x = 0;
    for (; x + 4 <= Nc; x += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rcva_s1 * 1];
          double t11 = op[Rcva_s1 * 1 + 1];
          double t12 = op[Rcva_s1 * 1 + 2];
          double t13 = op[Rcva_s1 * 1 + 3];
          double t20 = op[Rcva_s1 * 2];
          double t21 = op[Rcva_s1 * 2 + 1];
          double t22 = op[Rcva_s1 * 2 + 2];
          double t23 = op[Rcva_s1 * 2 + 3];
          double t30 = op[Rcva_s1 * 3];
          double t31 = op[Rcva_s1 * 3 + 1];
          double t32 = op[Rcva_s1 * 3 + 2];
          double t33 = op[Rcva_s1 * 3 + 3];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_oboavbca + L + v_oboavbca_s1 * k + v_oboavbca_s2 * B + v_oboavbca_s3 * x;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_oboavbca_s3 * 1];
                const double y2 = -yp0[v_oboavbca_s3 * 2];
                const double y3 = -yp0[v_oboavbca_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Rcva_s1 * 1] = t10; op[Rcva_s1 * 1 + 1] = t11; op[Rcva_s1 * 1 + 2] = t12; op[Rcva_s1 * 1 + 3] = t13;
          op[Rcva_s1 * 2] = t20; op[Rcva_s1 * 2 + 1] = t21; op[Rcva_s1 * 2 + 2] = t22; op[Rcva_s1 * 2 + 3] = t23;
          op[Rcva_s1 * 3] = t30; op[Rcva_s1 * 3 + 1] = t31; op[Rcva_s1 * 3 + 2] = t32; op[Rcva_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          double t10 = op[Rcva_s1 * 1];
          double t20 = op[Rcva_s1 * 2];
          double t30 = op[Rcva_s1 * 3];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboavbca + L + v_oboavbca_s1 * k + v_oboavbca_s2 * B + v_oboavbca_s3 * x;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_oboavbca_s3 * 1];
                const double y2 = -yp0[v_oboavbca_s3 * 2];
                const double y3 = -yp0[v_oboavbca_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Rcva_s1 * 1] = t10;
          op[Rcva_s1 * 2] = t20;
          op[Rcva_s1 * 3] = t30;
        }
      }
    }
    for (; x < Nc; ++x) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rcva + a + Rcva_s1 * x;
          double t00 = op[0];
          for (int64_t L = 0; L < Nob; ++L) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboavbca + L + v_oboavbca_s1 * k + v_oboavbca_s2 * B + v_oboavbca_s3 * x;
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
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = Rcva + Rcva_s1 * x;
      const double* __restrict p0 = h_vaca + h_vaca_s1 * x;
      const double w = 2.0 * 1.0;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += w * p0[a];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Rcva + Rcva_s1 * x;
        const double* __restrict p0 = x_vacacaca + x_vacacaca_s1 * y + x_vacacaca_s2 * x + x_vacacaca_s3 * y;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Rcva + Rcva_s1 * x;
        const double* __restrict p0 = v_vacbcacb + v_vacbcacb_s1 * Y + v_vacbcacb_s2 * x + v_vacbcacb_s3 * Y;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Rcva + Rcva_s1 * x;
        const double* __restrict p0 = x_vaoaoaca + x_vaoaoaca_s1 * k + x_vaoaoaca_s2 * k + x_vaoaoaca_s3 * x;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Rcva + Rcva_s1 * x;
        const double* __restrict p0 = v_vaobcaob + v_vaobcaob_s1 * K + v_vaobcaob_s2 * x + v_vaobcaob_s3 * K;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nc); ++p) Rcvb[p] = 0.0;
  {
    int64_t X = 0;
    for (; X + 4 <= Nc; X += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rcvb_s1 * 1];
          double t11 = op[Rcvb_s1 * 1 + 1];
          double t12 = op[Rcvb_s1 * 1 + 2];
          double t13 = op[Rcvb_s1 * 1 + 3];
          double t20 = op[Rcvb_s1 * 2];
          double t21 = op[Rcvb_s1 * 2 + 1];
          double t22 = op[Rcvb_s1 * 2 + 2];
          double t23 = op[Rcvb_s1 * 2 + 3];
          double t30 = op[Rcvb_s1 * 3];
          double t31 = op[Rcvb_s1 * 3 + 1];
          double t32 = op[Rcvb_s1 * 3 + 2];
          double t33 = op[Rcvb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2bb_s1 * 1];
                const double x2 = xp0[T2bb_s1 * 2];
                const double x3 = xp0[T2bb_s1 * 3];
                const double* __restrict yp0 = x_obobvbcb + L + x_obobvbcb_s1 * K + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_obobvbcb_s3 * 1];
                const double y2 = -0.5 * yp0[x_obobvbcb_s3 * 2];
                const double y3 = -0.5 * yp0[x_obobvbcb_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Rcvb_s1 * 1] = t10; op[Rcvb_s1 * 1 + 1] = t11; op[Rcvb_s1 * 1 + 2] = t12; op[Rcvb_s1 * 1 + 3] = t13;
          op[Rcvb_s1 * 2] = t20; op[Rcvb_s1 * 2 + 1] = t21; op[Rcvb_s1 * 2 + 2] = t22; op[Rcvb_s1 * 2 + 3] = t23;
          op[Rcvb_s1 * 3] = t30; op[Rcvb_s1 * 3 + 1] = t31; op[Rcvb_s1 * 3 + 2] = t32; op[Rcvb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          double t10 = op[Rcvb_s1 * 1];
          double t20 = op[Rcvb_s1 * 2];
          double t30 = op[Rcvb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobvbcb + L + x_obobvbcb_s1 * K + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[x_obobvbcb_s3 * 1];
                const double y2 = -0.5 * yp0[x_obobvbcb_s3 * 2];
                const double y3 = -0.5 * yp0[x_obobvbcb_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Rcvb_s1 * 1] = t10;
          op[Rcvb_s1 * 2] = t20;
          op[Rcvb_s1 * 3] = t30;
        }
      }
    }
    for (; X < Nc; ++X) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobvbcb + L + x_obobvbcb_s1 * K + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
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
    int64_t X = 0;
    for (; X + 4 <= Nc; X += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rcvb_s1 * 1];
          double t11 = op[Rcvb_s1 * 1 + 1];
          double t12 = op[Rcvb_s1 * 1 + 2];
          double t13 = op[Rcvb_s1 * 1 + 3];
          double t20 = op[Rcvb_s1 * 2];
          double t21 = op[Rcvb_s1 * 2 + 1];
          double t22 = op[Rcvb_s1 * 2 + 2];
          double t23 = op[Rcvb_s1 * 2 + 3];
          double t30 = op[Rcvb_s1 * 3];
          double t31 = op[Rcvb_s1 * 3 + 1];
          double t32 = op[Rcvb_s1 * 3 + 2];
          double t33 = op[Rcvb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t l = 0; l < Noa; ++l) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = v_oaobvacb + l + v_oaobvacb_s1 * K + v_oaobvacb_s2 * b + v_oaobvacb_s3 * X;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_oaobvacb_s3 * 1];
                const double y2 = -yp0[v_oaobvacb_s3 * 2];
                const double y3 = -yp0[v_oaobvacb_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Rcvb_s1 * 1] = t10; op[Rcvb_s1 * 1 + 1] = t11; op[Rcvb_s1 * 1 + 2] = t12; op[Rcvb_s1 * 1 + 3] = t13;
          op[Rcvb_s1 * 2] = t20; op[Rcvb_s1 * 2 + 1] = t21; op[Rcvb_s1 * 2 + 2] = t22; op[Rcvb_s1 * 2 + 3] = t23;
          op[Rcvb_s1 * 3] = t30; op[Rcvb_s1 * 3 + 1] = t31; op[Rcvb_s1 * 3 + 2] = t32; op[Rcvb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          double t10 = op[Rcvb_s1 * 1];
          double t20 = op[Rcvb_s1 * 2];
          double t30 = op[Rcvb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t l = 0; l < Noa; ++l) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaobvacb + l + v_oaobvacb_s1 * K + v_oaobvacb_s2 * b + v_oaobvacb_s3 * X;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_oaobvacb_s3 * 1];
                const double y2 = -yp0[v_oaobvacb_s3 * 2];
                const double y3 = -yp0[v_oaobvacb_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Rcvb_s1 * 1] = t10;
          op[Rcvb_s1 * 2] = t20;
          op[Rcvb_s1 * 3] = t30;
        }
      }
    }
    for (; X < Nc; ++X) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rcvb + A + Rcvb_s1 * X;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t l = 0; l < Noa; ++l) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaobvacb + l + v_oaobvacb_s1 * K + v_oaobvacb_s2 * b + v_oaobvacb_s3 * X;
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
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = Rcvb + Rcvb_s1 * X;
      const double* __restrict p0 = h_vbcb + h_vbcb_s1 * X;
      const double w = 2.0 * 1.0;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += w * p0[A];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Rcvb + Rcvb_s1 * X;
        const double* __restrict p0 = x_vbcbcbcb + x_vbcbcbcb_s1 * Y + x_vbcbcbcb_s2 * X + x_vbcbcbcb_s3 * Y;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Rcvb + Rcvb_s1 * X;
        const double* __restrict p0 = v_vbcacbca + v_vbcacbca_s1 * y + v_vbcacbca_s2 * X + v_vbcacbca_s3 * y;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Rcvb + Rcvb_s1 * X;
        const double* __restrict p0 = x_vbobobcb + x_vbobobcb_s1 * K + x_vbobobcb_s2 * K + x_vbobobcb_s3 * X;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] -= w * p0[A];
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Rcvb + Rcvb_s1 * X;
        const double* __restrict p0 = v_vboacboa + v_vboacboa_s1 * k + v_vboacboa_s2 * X + v_vboacboa_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Rova[p] = 0.0;
  {
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t a = 0;
      for (; a + 4 <= Nva; a += 4) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rova_s1 * 1];
          double t11 = op[Rova_s1 * 1 + 1];
          double t12 = op[Rova_s1 * 1 + 2];
          double t13 = op[Rova_s1 * 1 + 3];
          double t20 = op[Rova_s1 * 2];
          double t21 = op[Rova_s1 * 2 + 1];
          double t22 = op[Rova_s1 * 2 + 2];
          double t23 = op[Rova_s1 * 2 + 3];
          double t30 = op[Rova_s1 * 3];
          double t31 = op[Rova_s1 * 3 + 1];
          double t32 = op[Rova_s1 * 3 + 2];
          double t33 = op[Rova_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[T2aa_s1 * 1];
                const double x2 = xp0[T2aa_s1 * 2];
                const double x3 = xp0[T2aa_s1 * 3];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * l + x_vaoaoaoa_s3 * k;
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
          op[Rova_s1 * 1] = t10; op[Rova_s1 * 1 + 1] = t11; op[Rova_s1 * 1 + 2] = t12; op[Rova_s1 * 1 + 3] = t13;
          op[Rova_s1 * 2] = t20; op[Rova_s1 * 2 + 1] = t21; op[Rova_s1 * 2 + 2] = t22; op[Rova_s1 * 2 + 3] = t23;
          op[Rova_s1 * 3] = t30; op[Rova_s1 * 3 + 1] = t31; op[Rova_s1 * 3 + 2] = t32; op[Rova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t10 = op[Rova_s1 * 1];
          double t20 = op[Rova_s1 * 2];
          double t30 = op[Rova_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * l + x_vaoaoaoa_s3 * k;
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
          op[Rova_s1 * 1] = t10;
          op[Rova_s1 * 2] = t20;
          op[Rova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * l + x_vaoaoaoa_s3 * k;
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
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rova_s1 * 1];
          double t11 = op[Rova_s1 * 1 + 1];
          double t12 = op[Rova_s1 * 1 + 2];
          double t13 = op[Rova_s1 * 1 + 3];
          double t20 = op[Rova_s1 * 2];
          double t21 = op[Rova_s1 * 2 + 1];
          double t22 = op[Rova_s1 * 2 + 2];
          double t23 = op[Rova_s1 * 2 + 3];
          double t30 = op[Rova_s1 * 3];
          double t31 = op[Rova_s1 * 3 + 1];
          double t32 = op[Rova_s1 * 3 + 2];
          double t33 = op[Rova_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_vboaoboa + B + v_vboaoboa_s1 * i + v_vboaoboa_s2 * L + v_vboaoboa_s3 * k;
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
          op[Rova_s1 * 1] = t10; op[Rova_s1 * 1 + 1] = t11; op[Rova_s1 * 1 + 2] = t12; op[Rova_s1 * 1 + 3] = t13;
          op[Rova_s1 * 2] = t20; op[Rova_s1 * 2 + 1] = t21; op[Rova_s1 * 2 + 2] = t22; op[Rova_s1 * 2 + 3] = t23;
          op[Rova_s1 * 3] = t30; op[Rova_s1 * 3 + 1] = t31; op[Rova_s1 * 3 + 2] = t32; op[Rova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t10 = op[Rova_s1 * 1];
          double t20 = op[Rova_s1 * 2];
          double t30 = op[Rova_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + B + v_vboaoboa_s1 * i + v_vboaoboa_s2 * L + v_vboaoboa_s3 * k;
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
          op[Rova_s1 * 1] = t10;
          op[Rova_s1 * 2] = t20;
          op[Rova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * L;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + B + v_vboaoboa_s1 * i + v_vboaoboa_s2 * L + v_vboaoboa_s3 * k;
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
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rova_s1 * 1];
          double t11 = op[Rova_s1 * 1 + 1];
          double t12 = op[Rova_s1 * 1 + 2];
          double t13 = op[Rova_s1 * 1 + 3];
          double t20 = op[Rova_s1 * 2];
          double t21 = op[Rova_s1 * 2 + 1];
          double t22 = op[Rova_s1 * 2 + 2];
          double t23 = op[Rova_s1 * 2 + 3];
          double t30 = op[Rova_s1 * 3];
          double t31 = op[Rova_s1 * 3 + 1];
          double t32 = op[Rova_s1 * 3 + 2];
          double t33 = op[Rova_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vavavaoa_s2 * 1];
                const double x2 = xp0[x_vavavaoa_s2 * 2];
                const double x3 = xp0[x_vavavaoa_s2 * 3];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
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
          op[Rova_s1 * 1] = t10; op[Rova_s1 * 1 + 1] = t11; op[Rova_s1 * 1 + 2] = t12; op[Rova_s1 * 1 + 3] = t13;
          op[Rova_s1 * 2] = t20; op[Rova_s1 * 2 + 1] = t21; op[Rova_s1 * 2 + 2] = t22; op[Rova_s1 * 2 + 3] = t23;
          op[Rova_s1 * 3] = t30; op[Rova_s1 * 3 + 1] = t31; op[Rova_s1 * 3 + 2] = t32; op[Rova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t10 = op[Rova_s1 * 1];
          double t20 = op[Rova_s1 * 2];
          double t30 = op[Rova_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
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
          op[Rova_s1 * 1] = t10;
          op[Rova_s1 * 2] = t20;
          op[Rova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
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
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rova_s1 * 1];
          double t11 = op[Rova_s1 * 1 + 1];
          double t12 = op[Rova_s1 * 1 + 2];
          double t13 = op[Rova_s1 * 1 + 3];
          double t20 = op[Rova_s1 * 2];
          double t21 = op[Rova_s1 * 2 + 1];
          double t22 = op[Rova_s1 * 2 + 2];
          double t23 = op[Rova_s1 * 2 + 3];
          double t30 = op[Rova_s1 * 3];
          double t31 = op[Rova_s1 * 3 + 1];
          double t32 = op[Rova_s1 * 3 + 2];
          double t33 = op[Rova_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * B + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavbvaob_s2 * 1];
                const double x2 = xp0[v_vavbvaob_s2 * 2];
                const double x3 = xp0[v_vavbvaob_s2 * 3];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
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
          op[Rova_s1 * 1] = t10; op[Rova_s1 * 1 + 1] = t11; op[Rova_s1 * 1 + 2] = t12; op[Rova_s1 * 1 + 3] = t13;
          op[Rova_s1 * 2] = t20; op[Rova_s1 * 2 + 1] = t21; op[Rova_s1 * 2 + 2] = t22; op[Rova_s1 * 2 + 3] = t23;
          op[Rova_s1 * 3] = t30; op[Rova_s1 * 3 + 1] = t31; op[Rova_s1 * 3 + 2] = t32; op[Rova_s1 * 3 + 3] = t33;
        }
      }
      for (; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          double t10 = op[Rova_s1 * 1];
          double t20 = op[Rova_s1 * 2];
          double t30 = op[Rova_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * B + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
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
          op[Rova_s1 * 1] = t10;
          op[Rova_s1 * 2] = t20;
          op[Rova_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        {
          double* __restrict op = Rova + a + Rova_s1 * i;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * B + v_vavbvaob_s2 * a + v_vavbvaob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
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
      double* __restrict r = Rova + Rova_s1 * i;
      const double* __restrict p0 = h_vaoa + h_vaoa_s1 * i;
      const double w = 2.0 * 1.0;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += w * p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Rova + Rova_s1 * i;
        const double* __restrict p0 = x_vacaoaca + x_vacaoaca_s1 * y + x_vacaoaca_s2 * i + x_vacaoaca_s3 * y;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Rova + Rova_s1 * i;
        const double* __restrict p0 = v_vacboacb + v_vacboacb_s1 * Y + v_vacboacb_s2 * i + v_vacboacb_s3 * Y;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Rova + Rova_s1 * i;
        const double* __restrict p0 = x_vaoaoaoa + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Rova + Rova_s1 * i;
        const double* __restrict p0 = v_vaoboaob + v_vaoboaob_s1 * K + v_vaoboaob_s2 * i + v_vaoboaob_s3 * K;
        const double w = 2.0 * 1.0;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Rovb[p] = 0.0;
  {
    int64_t J = 0;
    for (; J + 4 <= Nob; J += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rovb_s1 * 1];
          double t11 = op[Rovb_s1 * 1 + 1];
          double t12 = op[Rovb_s1 * 1 + 2];
          double t13 = op[Rovb_s1 * 1 + 3];
          double t20 = op[Rovb_s1 * 2];
          double t21 = op[Rovb_s1 * 2 + 1];
          double t22 = op[Rovb_s1 * 2 + 2];
          double t23 = op[Rovb_s1 * 2 + 3];
          double t30 = op[Rovb_s1 * 3];
          double t31 = op[Rovb_s1 * 3 + 1];
          double t32 = op[Rovb_s1 * 3 + 2];
          double t33 = op[Rovb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2bb_s1 * 1];
                const double x2 = xp0[T2bb_s1 * 2];
                const double x3 = xp0[T2bb_s1 * 3];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * J + x_vbobobob_s2 * L + x_vbobobob_s3 * K;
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
          op[Rovb_s1 * 1] = t10; op[Rovb_s1 * 1 + 1] = t11; op[Rovb_s1 * 1 + 2] = t12; op[Rovb_s1 * 1 + 3] = t13;
          op[Rovb_s1 * 2] = t20; op[Rovb_s1 * 2 + 1] = t21; op[Rovb_s1 * 2 + 2] = t22; op[Rovb_s1 * 2 + 3] = t23;
          op[Rovb_s1 * 3] = t30; op[Rovb_s1 * 3 + 1] = t31; op[Rovb_s1 * 3 + 2] = t32; op[Rovb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * J + x_vbobobob_s2 * L + x_vbobobob_s3 * K;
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
          op[Rovb_s1 * 1] = t10;
          op[Rovb_s1 * 2] = t20;
          op[Rovb_s1 * 3] = t30;
        }
      }
    }
    for (; J < Nob; ++J) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t L = 0; L < Nob; ++L) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * L + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * J + x_vbobobob_s2 * L + x_vbobobob_s3 * K;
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
    int64_t J = 0;
    for (; J + 4 <= Nob; J += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rovb_s1 * 1];
          double t11 = op[Rovb_s1 * 1 + 1];
          double t12 = op[Rovb_s1 * 1 + 2];
          double t13 = op[Rovb_s1 * 1 + 3];
          double t20 = op[Rovb_s1 * 2];
          double t21 = op[Rovb_s1 * 2 + 1];
          double t22 = op[Rovb_s1 * 2 + 2];
          double t23 = op[Rovb_s1 * 2 + 3];
          double t30 = op[Rovb_s1 * 3];
          double t31 = op[Rovb_s1 * 3 + 1];
          double t32 = op[Rovb_s1 * 3 + 2];
          double t33 = op[Rovb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = v_vaoboaob + b + v_vaoboaob_s1 * J + v_vaoboaob_s2 * l + v_vaoboaob_s3 * K;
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
          op[Rovb_s1 * 1] = t10; op[Rovb_s1 * 1 + 1] = t11; op[Rovb_s1 * 1 + 2] = t12; op[Rovb_s1 * 1 + 3] = t13;
          op[Rovb_s1 * 2] = t20; op[Rovb_s1 * 2 + 1] = t21; op[Rovb_s1 * 2 + 2] = t22; op[Rovb_s1 * 2 + 3] = t23;
          op[Rovb_s1 * 3] = t30; op[Rovb_s1 * 3 + 1] = t31; op[Rovb_s1 * 3 + 2] = t32; op[Rovb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + b + v_vaoboaob_s1 * J + v_vaoboaob_s2 * l + v_vaoboaob_s3 * K;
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
          op[Rovb_s1 * 1] = t10;
          op[Rovb_s1 * 2] = t20;
          op[Rovb_s1 * 3] = t30;
        }
      }
    }
    for (; J < Nob; ++J) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t l = 0; l < Noa; ++l) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * l + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + b + v_vaoboaob_s1 * J + v_vaoboaob_s2 * l + v_vaoboaob_s3 * K;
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
    int64_t J = 0;
    for (; J + 4 <= Nob; J += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rovb_s1 * 1];
          double t11 = op[Rovb_s1 * 1 + 1];
          double t12 = op[Rovb_s1 * 1 + 2];
          double t13 = op[Rovb_s1 * 1 + 3];
          double t20 = op[Rovb_s1 * 2];
          double t21 = op[Rovb_s1 * 2 + 1];
          double t22 = op[Rovb_s1 * 2 + 2];
          double t23 = op[Rovb_s1 * 2 + 3];
          double t30 = op[Rovb_s1 * 3];
          double t31 = op[Rovb_s1 * 3 + 1];
          double t32 = op[Rovb_s1 * 3 + 2];
          double t33 = op[Rovb_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vbvbvbob_s2 * 1];
                const double x2 = xp0[x_vbvbvbob_s2 * 2];
                const double x3 = xp0[x_vbvbvbob_s2 * 3];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * K;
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
          op[Rovb_s1 * 1] = t10; op[Rovb_s1 * 1 + 1] = t11; op[Rovb_s1 * 1 + 2] = t12; op[Rovb_s1 * 1 + 3] = t13;
          op[Rovb_s1 * 2] = t20; op[Rovb_s1 * 2 + 1] = t21; op[Rovb_s1 * 2 + 2] = t22; op[Rovb_s1 * 2 + 3] = t23;
          op[Rovb_s1 * 3] = t30; op[Rovb_s1 * 3 + 1] = t31; op[Rovb_s1 * 3 + 2] = t32; op[Rovb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * K;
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
          op[Rovb_s1 * 1] = t10;
          op[Rovb_s1 * 2] = t20;
          op[Rovb_s1 * 3] = t30;
        }
      }
    }
    for (; J < Nob; ++J) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * K;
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
    int64_t J = 0;
    for (; J + 4 <= Nob; J += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rovb_s1 * 1];
          double t11 = op[Rovb_s1 * 1 + 1];
          double t12 = op[Rovb_s1 * 1 + 2];
          double t13 = op[Rovb_s1 * 1 + 3];
          double t20 = op[Rovb_s1 * 2];
          double t21 = op[Rovb_s1 * 2 + 1];
          double t22 = op[Rovb_s1 * 2 + 2];
          double t23 = op[Rovb_s1 * 2 + 3];
          double t30 = op[Rovb_s1 * 3];
          double t31 = op[Rovb_s1 * 3 + 1];
          double t32 = op[Rovb_s1 * 3 + 2];
          double t33 = op[Rovb_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * b + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvavboa_s2 * 1];
                const double x2 = xp0[v_vbvavboa_s2 * 2];
                const double x3 = xp0[v_vbvavboa_s2 * 3];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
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
          op[Rovb_s1 * 1] = t10; op[Rovb_s1 * 1 + 1] = t11; op[Rovb_s1 * 1 + 2] = t12; op[Rovb_s1 * 1 + 3] = t13;
          op[Rovb_s1 * 2] = t20; op[Rovb_s1 * 2 + 1] = t21; op[Rovb_s1 * 2 + 2] = t22; op[Rovb_s1 * 2 + 3] = t23;
          op[Rovb_s1 * 3] = t30; op[Rovb_s1 * 3 + 1] = t31; op[Rovb_s1 * 3 + 2] = t32; op[Rovb_s1 * 3 + 3] = t33;
        }
      }
      for (; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * b + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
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
          op[Rovb_s1 * 1] = t10;
          op[Rovb_s1 * 2] = t20;
          op[Rovb_s1 * 3] = t30;
        }
      }
    }
    for (; J < Nob; ++J) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * J;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * b + v_vbvavboa_s2 * A + v_vbvavboa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * k + T2ab_s3 * J;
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
  for (int64_t J = 0; J < Nob; ++J) {
    {
      double* __restrict r = Rovb + Rovb_s1 * J;
      const double* __restrict p0 = h_vbob + h_vbob_s1 * J;
      const double w = 2.0 * 1.0;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += w * p0[A];
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = Rovb + Rovb_s1 * J;
        const double* __restrict p0 = x_vbcbobcb + x_vbcbobcb_s1 * Y + x_vbcbobcb_s2 * J + x_vbcbobcb_s3 * Y;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = Rovb + Rovb_s1 * J;
        const double* __restrict p0 = v_vbcaobca + v_vbcaobca_s1 * y + v_vbcaobca_s2 * J + v_vbcaobca_s3 * y;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t K = 0; K < Nob; ++K) {
      {
        double* __restrict r = Rovb + Rovb_s1 * J;
        const double* __restrict p0 = x_vbobobob + x_vbobobob_s1 * K + x_vbobobob_s2 * J + x_vbobobob_s3 * K;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t k = 0; k < Noa; ++k) {
      {
        double* __restrict r = Rovb + Rovb_s1 * J;
        const double* __restrict p0 = v_vboaoboa + v_vboaoboa_s1 * k + v_vboaoboa_s2 * J + v_vboaoboa_s3 * k;
        const double w = 2.0 * 1.0;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += w * p0[A];
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Nc); ++p) Rcoa[p] = 0.0;
  la_multiply_blocked(x_vavaoaca, T2aa, Rcoa, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, -1, -0.5, 1.0);
  {
    int64_t x = 0;
    for (; x + 4 <= Nc; x += 4) {
      int64_t j = 0;
      for (; j + 4 <= Noa; j += 4) {
        {
          double* __restrict op = Rcoa + j + Rcoa_s1 * x;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[Rcoa_s1 * 1];
          double t11 = op[Rcoa_s1 * 1 + 1];
          double t12 = op[Rcoa_s1 * 1 + 2];
          double t13 = op[Rcoa_s1 * 1 + 3];
          double t20 = op[Rcoa_s1 * 2];
          double t21 = op[Rcoa_s1 * 2 + 1];
          double t22 = op[Rcoa_s1 * 2 + 2];
          double t23 = op[Rcoa_s1 * 2 + 3];
          double t30 = op[Rcoa_s1 * 3];
          double t31 = op[Rcoa_s1 * 3 + 1];
          double t32 = op[Rcoa_s1 * 3 + 2];
          double t33 = op[Rcoa_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s2 * 1];
                const double x2 = xp0[T2ab_s2 * 2];
                const double x3 = xp0[T2ab_s2 * 3];
                const double* __restrict yp0 = v_vbvaobca + B + v_vbvaobca_s1 * b + v_vbvaobca_s2 * K + v_vbvaobca_s3 * x;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vbvaobca_s3 * 1];
                const double y2 = -yp0[v_vbvaobca_s3 * 2];
                const double y3 = -yp0[v_vbvaobca_s3 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[Rcoa_s1 * 1] = t10; op[Rcoa_s1 * 1 + 1] = t11; op[Rcoa_s1 * 1 + 2] = t12; op[Rcoa_s1 * 1 + 3] = t13;
          op[Rcoa_s1 * 2] = t20; op[Rcoa_s1 * 2 + 1] = t21; op[Rcoa_s1 * 2 + 2] = t22; op[Rcoa_s1 * 2 + 3] = t23;
          op[Rcoa_s1 * 3] = t30; op[Rcoa_s1 * 3 + 1] = t31; op[Rcoa_s1 * 3 + 2] = t32; op[Rcoa_s1 * 3 + 3] = t33;
        }
      }
      for (; j < Noa; ++j) {
        {
          double* __restrict op = Rcoa + j + Rcoa_s1 * x;
          double t00 = op[0];
          double t10 = op[Rcoa_s1 * 1];
          double t20 = op[Rcoa_s1 * 2];
          double t30 = op[Rcoa_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vbvaobca + B + v_vbvaobca_s1 * b + v_vbvaobca_s2 * K + v_vbvaobca_s3 * x;
                const double y0 = -yp0[0];
                const double y1 = -yp0[v_vbvaobca_s3 * 1];
                const double y2 = -yp0[v_vbvaobca_s3 * 2];
                const double y3 = -yp0[v_vbvaobca_s3 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[Rcoa_s1 * 1] = t10;
          op[Rcoa_s1 * 2] = t20;
          op[Rcoa_s1 * 3] = t30;
        }
      }
    }
    for (; x < Nc; ++x) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict op = Rcoa + j + Rcoa_s1 * x;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vbvaobca + B + v_vbvaobca_s1 * b + v_vbvaobca_s2 * K + v_vbvaobca_s3 * x;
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
  for (int64_t p = 0; p < static_cast<int64_t>(Nob) * static_cast<int64_t>(Nc); ++p) Rcob[p] = 0.0;
  la_multiply_blocked(x_vbvbobcb, T2bb, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, -0.5, 1.0);
  la_multiply_blocked(v_vavboacb, T2ab, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, -1.0, 1.0);
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Raa[p] = 0.0;
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Raa + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
          const double* __restrict p0 = x_vavaoaoa + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * i + x_vavaoaoa_s3 * j;
          const double w = 0.25 * 1.0;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Rbb[p] = 0.0;
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rbb + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
          const double* __restrict p0 = x_vbvbobob + x_vbvbobob_s1 * B + x_vbvbobob_s2 * I + x_vbvbobob_s3 * J;
          const double w = 0.25 * 1.0;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob); ++p) Rab[p] = 0.0;
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rab + Rab_s1 * B + Rab_s2 * i + Rab_s3 * J;
          const double* __restrict p0 = v_vavboaob + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
          const double w = 0.25 * 1.0;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
}

}  // namespace kelvane
