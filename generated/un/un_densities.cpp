// Written by generated/tools/gen_kernels.py from generated/tools/un_densities.terms; do not edit.
#include "generated/un/un.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"

#include <cstdint>

namespace kelvane {

void oo_un_kernel_densities(double* D_caca, double* D_cbcb, double* D_oaca, double* D_obcb, double* D_vaca, double* D_vbcb, double* D_oaoa, double* D_obob, double* D_vaoa, double* D_vbob, double* D_vava, double* D_vbvb, double* Px_cacacaca, double* Px_cbcbcbcb, double* Pv_cacbcacb, double* Px_oacacaca, double* Px_obcbcbcb, double* Pv_oacbcacb, double* Pv_obcacbca, double* Px_vacacaca, double* Px_vbcbcbcb, double* Pv_vacbcacb, double* Pv_vbcacbca, double* Px_oacaoaca, double* Px_obcbobcb, double* Pv_oacboacb, double* Pv_obcaobca, double* Px_vacaoaca, double* Px_vbcbobcb, double* Pv_vacboacb, double* Pv_vbcaobca, double* Px_vacavaca, double* Px_vbcbvbcb, double* Pv_vacbvacb, double* Pv_vbcavbca, double* Px_oaoaoaca, double* Px_obobobcb, double* Pv_oaoboacb, double* Pv_oboaobca, double* Px_vaoaoaca, double* Px_vbobobcb, double* Pv_vaobcaob, double* Pv_vboacboa, double* Px_oaoaoaoa, double* Px_obobobob, double* Pv_oaoboaob, double* Px_vaoaoaoa, double* Px_vbobobob, double* Pv_vaoboaob, double* Pv_vboaoboa, double* Px_vaoavaoa, double* Px_vbobvbob, double* Pv_vaobvaob, double* Pv_vboavboa, double* Px_vavaoaoa, double* Px_vbvbobob, double* Pv_vavboaob, double* Px_vavavaoa, double* Px_vbvbvbob, double* Pv_vavbvaob, double* Pv_vbvavboa, const double* T2aa, const double* T2bb, const double* T2ab, const double* Zcoa, const double* Zcob, const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb, const double* Zaa, const double* Zbb, const double* Zab, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t D_caca_s1 = static_cast<int64_t>(Nc);
  const int64_t D_cbcb_s1 = static_cast<int64_t>(Nc);
  const int64_t D_oaca_s1 = static_cast<int64_t>(Noa);
  const int64_t D_obcb_s1 = static_cast<int64_t>(Nob);
  const int64_t D_vaca_s1 = static_cast<int64_t>(Nva);
  const int64_t D_vbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t D_oaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t D_obob_s1 = static_cast<int64_t>(Nob);
  const int64_t D_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t D_vbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t D_vava_s1 = static_cast<int64_t>(Nva);
  const int64_t D_vbvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_cacacaca_s1 = static_cast<int64_t>(Nc);
  const int64_t Px_cacacaca_s2 = Px_cacacaca_s1 * Nc;
  const int64_t Px_cacacaca_s3 = Px_cacacaca_s2 * Nc;
  const int64_t Px_cbcbcbcb_s1 = static_cast<int64_t>(Nc);
  const int64_t Px_cbcbcbcb_s2 = Px_cbcbcbcb_s1 * Nc;
  const int64_t Px_cbcbcbcb_s3 = Px_cbcbcbcb_s2 * Nc;
  const int64_t Pv_cacbcacb_s1 = static_cast<int64_t>(Nc);
  const int64_t Pv_cacbcacb_s2 = Pv_cacbcacb_s1 * Nc;
  const int64_t Pv_cacbcacb_s3 = Pv_cacbcacb_s2 * Nc;
  const int64_t Px_oacacaca_s1 = static_cast<int64_t>(Noa);
  const int64_t Px_oacacaca_s2 = Px_oacacaca_s1 * Nc;
  const int64_t Px_oacacaca_s3 = Px_oacacaca_s2 * Nc;
  const int64_t Px_obcbcbcb_s1 = static_cast<int64_t>(Nob);
  const int64_t Px_obcbcbcb_s2 = Px_obcbcbcb_s1 * Nc;
  const int64_t Px_obcbcbcb_s3 = Px_obcbcbcb_s2 * Nc;
  const int64_t Pv_oacbcacb_s1 = static_cast<int64_t>(Noa);
  const int64_t Pv_oacbcacb_s2 = Pv_oacbcacb_s1 * Nc;
  const int64_t Pv_oacbcacb_s3 = Pv_oacbcacb_s2 * Nc;
  const int64_t Pv_obcacbca_s1 = static_cast<int64_t>(Nob);
  const int64_t Pv_obcacbca_s2 = Pv_obcacbca_s1 * Nc;
  const int64_t Pv_obcacbca_s3 = Pv_obcacbca_s2 * Nc;
  const int64_t Px_vacacaca_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vacacaca_s2 = Px_vacacaca_s1 * Nc;
  const int64_t Px_vacacaca_s3 = Px_vacacaca_s2 * Nc;
  const int64_t Px_vbcbcbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbcbcbcb_s2 = Px_vbcbcbcb_s1 * Nc;
  const int64_t Px_vbcbcbcb_s3 = Px_vbcbcbcb_s2 * Nc;
  const int64_t Pv_vacbcacb_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vacbcacb_s2 = Pv_vacbcacb_s1 * Nc;
  const int64_t Pv_vacbcacb_s3 = Pv_vacbcacb_s2 * Nc;
  const int64_t Pv_vbcacbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vbcacbca_s2 = Pv_vbcacbca_s1 * Nc;
  const int64_t Pv_vbcacbca_s3 = Pv_vbcacbca_s2 * Nc;
  const int64_t Px_oacaoaca_s1 = static_cast<int64_t>(Noa);
  const int64_t Px_oacaoaca_s2 = Px_oacaoaca_s1 * Nc;
  const int64_t Px_oacaoaca_s3 = Px_oacaoaca_s2 * Noa;
  const int64_t Px_obcbobcb_s1 = static_cast<int64_t>(Nob);
  const int64_t Px_obcbobcb_s2 = Px_obcbobcb_s1 * Nc;
  const int64_t Px_obcbobcb_s3 = Px_obcbobcb_s2 * Nob;
  const int64_t Pv_oacboacb_s1 = static_cast<int64_t>(Noa);
  const int64_t Pv_oacboacb_s2 = Pv_oacboacb_s1 * Nc;
  const int64_t Pv_oacboacb_s3 = Pv_oacboacb_s2 * Noa;
  const int64_t Pv_obcaobca_s1 = static_cast<int64_t>(Nob);
  const int64_t Pv_obcaobca_s2 = Pv_obcaobca_s1 * Nc;
  const int64_t Pv_obcaobca_s3 = Pv_obcaobca_s2 * Nob;
  const int64_t Px_vacaoaca_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vacaoaca_s2 = Px_vacaoaca_s1 * Nc;
  const int64_t Px_vacaoaca_s3 = Px_vacaoaca_s2 * Noa;
  const int64_t Px_vbcbobcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbcbobcb_s2 = Px_vbcbobcb_s1 * Nc;
  const int64_t Px_vbcbobcb_s3 = Px_vbcbobcb_s2 * Nob;
  const int64_t Pv_vacboacb_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vacboacb_s2 = Pv_vacboacb_s1 * Nc;
  const int64_t Pv_vacboacb_s3 = Pv_vacboacb_s2 * Noa;
  const int64_t Pv_vbcaobca_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vbcaobca_s2 = Pv_vbcaobca_s1 * Nc;
  const int64_t Pv_vbcaobca_s3 = Pv_vbcaobca_s2 * Nob;
  const int64_t Px_vacavaca_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vacavaca_s2 = Px_vacavaca_s1 * Nc;
  const int64_t Px_vacavaca_s3 = Px_vacavaca_s2 * Nva;
  const int64_t Px_vbcbvbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbcbvbcb_s2 = Px_vbcbvbcb_s1 * Nc;
  const int64_t Px_vbcbvbcb_s3 = Px_vbcbvbcb_s2 * Nvb;
  const int64_t Pv_vacbvacb_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vacbvacb_s2 = Pv_vacbvacb_s1 * Nc;
  const int64_t Pv_vacbvacb_s3 = Pv_vacbvacb_s2 * Nva;
  const int64_t Pv_vbcavbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vbcavbca_s2 = Pv_vbcavbca_s1 * Nc;
  const int64_t Pv_vbcavbca_s3 = Pv_vbcavbca_s2 * Nvb;
  const int64_t Px_oaoaoaca_s1 = static_cast<int64_t>(Noa);
  const int64_t Px_oaoaoaca_s2 = Px_oaoaoaca_s1 * Noa;
  const int64_t Px_oaoaoaca_s3 = Px_oaoaoaca_s2 * Noa;
  const int64_t Px_obobobcb_s1 = static_cast<int64_t>(Nob);
  const int64_t Px_obobobcb_s2 = Px_obobobcb_s1 * Nob;
  const int64_t Px_obobobcb_s3 = Px_obobobcb_s2 * Nob;
  const int64_t Pv_oaoboacb_s1 = static_cast<int64_t>(Noa);
  const int64_t Pv_oaoboacb_s2 = Pv_oaoboacb_s1 * Nob;
  const int64_t Pv_oaoboacb_s3 = Pv_oaoboacb_s2 * Noa;
  const int64_t Pv_oboaobca_s1 = static_cast<int64_t>(Nob);
  const int64_t Pv_oboaobca_s2 = Pv_oboaobca_s1 * Noa;
  const int64_t Pv_oboaobca_s3 = Pv_oboaobca_s2 * Nob;
  const int64_t Px_vaoaoaca_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vaoaoaca_s2 = Px_vaoaoaca_s1 * Noa;
  const int64_t Px_vaoaoaca_s3 = Px_vaoaoaca_s2 * Noa;
  const int64_t Px_vbobobcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbobobcb_s2 = Px_vbobobcb_s1 * Nob;
  const int64_t Px_vbobobcb_s3 = Px_vbobobcb_s2 * Nob;
  const int64_t Pv_vaobcaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vaobcaob_s2 = Pv_vaobcaob_s1 * Nob;
  const int64_t Pv_vaobcaob_s3 = Pv_vaobcaob_s2 * Nc;
  const int64_t Pv_vboacboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vboacboa_s2 = Pv_vboacboa_s1 * Noa;
  const int64_t Pv_vboacboa_s3 = Pv_vboacboa_s2 * Nc;
  const int64_t Px_oaoaoaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t Px_oaoaoaoa_s2 = Px_oaoaoaoa_s1 * Noa;
  const int64_t Px_oaoaoaoa_s3 = Px_oaoaoaoa_s2 * Noa;
  const int64_t Px_obobobob_s1 = static_cast<int64_t>(Nob);
  const int64_t Px_obobobob_s2 = Px_obobobob_s1 * Nob;
  const int64_t Px_obobobob_s3 = Px_obobobob_s2 * Nob;
  const int64_t Pv_oaoboaob_s1 = static_cast<int64_t>(Noa);
  const int64_t Pv_oaoboaob_s2 = Pv_oaoboaob_s1 * Nob;
  const int64_t Pv_oaoboaob_s3 = Pv_oaoboaob_s2 * Noa;
  const int64_t Px_vaoaoaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vaoaoaoa_s2 = Px_vaoaoaoa_s1 * Noa;
  const int64_t Px_vaoaoaoa_s3 = Px_vaoaoaoa_s2 * Noa;
  const int64_t Px_vbobobob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbobobob_s2 = Px_vbobobob_s1 * Nob;
  const int64_t Px_vbobobob_s3 = Px_vbobobob_s2 * Nob;
  const int64_t Pv_vaoboaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vaoboaob_s2 = Pv_vaoboaob_s1 * Nob;
  const int64_t Pv_vaoboaob_s3 = Pv_vaoboaob_s2 * Noa;
  const int64_t Pv_vboaoboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vboaoboa_s2 = Pv_vboaoboa_s1 * Noa;
  const int64_t Pv_vboaoboa_s3 = Pv_vboaoboa_s2 * Nob;
  const int64_t Px_vaoavaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vaoavaoa_s2 = Px_vaoavaoa_s1 * Noa;
  const int64_t Px_vaoavaoa_s3 = Px_vaoavaoa_s2 * Nva;
  const int64_t Px_vbobvbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbobvbob_s2 = Px_vbobvbob_s1 * Nob;
  const int64_t Px_vbobvbob_s3 = Px_vbobvbob_s2 * Nvb;
  const int64_t Pv_vaobvaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vaobvaob_s2 = Pv_vaobvaob_s1 * Nob;
  const int64_t Pv_vaobvaob_s3 = Pv_vaobvaob_s2 * Nva;
  const int64_t Pv_vboavboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vboavboa_s2 = Pv_vboavboa_s1 * Noa;
  const int64_t Pv_vboavboa_s3 = Pv_vboavboa_s2 * Nvb;
  const int64_t Px_vavaoaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vavaoaoa_s2 = Px_vavaoaoa_s1 * Nva;
  const int64_t Px_vavaoaoa_s3 = Px_vavaoaoa_s2 * Noa;
  const int64_t Px_vbvbobob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbvbobob_s2 = Px_vbvbobob_s1 * Nvb;
  const int64_t Px_vbvbobob_s3 = Px_vbvbobob_s2 * Nob;
  const int64_t Pv_vavboaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vavboaob_s2 = Pv_vavboaob_s1 * Nvb;
  const int64_t Pv_vavboaob_s3 = Pv_vavboaob_s2 * Noa;
  const int64_t Px_vavavaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Px_vavavaoa_s2 = Px_vavavaoa_s1 * Nva;
  const int64_t Px_vavavaoa_s3 = Px_vavavaoa_s2 * Nva;
  const int64_t Px_vbvbvbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Px_vbvbvbob_s2 = Px_vbvbvbob_s1 * Nvb;
  const int64_t Px_vbvbvbob_s3 = Px_vbvbvbob_s2 * Nvb;
  const int64_t Pv_vavbvaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Pv_vavbvaob_s2 = Pv_vavbvaob_s1 * Nvb;
  const int64_t Pv_vavbvaob_s3 = Pv_vavbvaob_s2 * Nva;
  const int64_t Pv_vbvavboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Pv_vbvavboa_s2 = Pv_vbvavboa_s1 * Nva;
  const int64_t Pv_vbvavboa_s3 = Pv_vbvavboa_s2 * Nvb;
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t Zcoa_s1 = static_cast<int64_t>(Noa);
  const int64_t Zcob_s1 = static_cast<int64_t>(Nob);
  const int64_t Zcva_s1 = static_cast<int64_t>(Nva);
  const int64_t Zcvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zova_s1 = static_cast<int64_t>(Nva);
  const int64_t Zovb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Zaa_s2 = Zaa_s1 * Nva;
  const int64_t Zaa_s3 = Zaa_s2 * Noa;
  const int64_t Zbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Zbb_s2 = Zbb_s1 * Nvb;
  const int64_t Zbb_s3 = Zbb_s2 * Nob;
  const int64_t Zab_s1 = static_cast<int64_t>(Nva);
  const int64_t Zab_s2 = Zab_s1 * Nvb;
  const int64_t Zab_s3 = Zab_s2 * Noa;
  const int64_t d_oaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t d_obob_s1 = static_cast<int64_t>(Nob);
  const int64_t d_vava_s1 = static_cast<int64_t>(Nva);
  const int64_t d_vbvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t d_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t d_vbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t d_oaoa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t d_obob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t d_vava_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t d_vbvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t d_vaoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t d_vbob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (d_oaoa_n + d_obob_n + d_vava_n + d_vbvb_n + d_vaoa_n + d_vbob_n), 1));
  double* const __restrict d_oaoa = scratch + 0;
  double* const __restrict d_obob = scratch + d_oaoa_n;
  double* const __restrict d_vava = scratch + d_oaoa_n + d_obob_n;
  double* const __restrict d_vbvb = scratch + d_oaoa_n + d_obob_n + d_vava_n;
  double* const __restrict d_vaoa = scratch + d_oaoa_n + d_obob_n + d_vava_n + d_vbvb_n;
  double* const __restrict d_vbob = scratch + d_oaoa_n + d_obob_n + d_vava_n + d_vbvb_n + d_vaoa_n;
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t x = 0; x < Nc; ++x) {
        double acc = 0.0;
        acc += (x == x2 ? 1.0 : 0.0);
        D_caca[x + D_caca_s1 * x2] += acc;
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t X = 0; X < Nc; ++X) {
        double acc = 0.0;
        acc += (X == X2 ? 1.0 : 0.0);
        D_cbcb[X + D_cbcb_s1 * X2] += acc;
      }
    }
  }
  {
    for (int64_t i2 = 0; i2 < Noa; ++i2) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        acc += (i == i2 ? 1.0 : 0.0);
        D_oaoa[i + D_oaoa_s1 * i2] += acc;
      }
    }
  }
  {
    for (int64_t I2 = 0; I2 < Nob; ++I2) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        acc += (I == I2 ? 1.0 : 0.0);
        D_obob[I + D_obob_s1 * I2] += acc;
      }
    }
  }
  {
    for (int64_t y2 = 0; y2 < Nc; ++y2) {
      for (int64_t x2 = 0; x2 < Nc; ++x2) {
        for (int64_t y = 0; y < Nc; ++y) {
          for (int64_t x = 0; x < Nc; ++x) {
            double acc = 0.0;
            acc += (x == x2 && y == y2 ? 0.5 * 1.0 : 0.0);
            Px_cacacaca[x + Px_cacacaca_s1 * y + Px_cacacaca_s2 * x2 + Px_cacacaca_s3 * y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t X2 = 0; X2 < Nc; ++X2) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t X = 0; X < Nc; ++X) {
            double acc = 0.0;
            acc += (X == X2 && Y == Y2 ? 0.5 * 1.0 : 0.0);
            Px_cbcbcbcb[X + Px_cbcbcbcb_s1 * Y + Px_cbcbcbcb_s2 * X2 + Px_cbcbcbcb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t x2 = 0; x2 < Nc; ++x2) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t x = 0; x < Nc; ++x) {
            double acc = 0.0;
            acc += (x == x2 && Y == Y2 ? 1.0 : 0.0);
            Pv_cacbcacb[x + Pv_cacbcacb_s1 * Y + Pv_cacbcacb_s2 * x2 + Pv_cacbcacb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t i2 = 0; i2 < Noa; ++i2) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (i == i2 && x == x2 ? 1.0 : 0.0);
            Px_oacaoaca[i + Px_oacaoaca_s1 * x + Px_oacaoaca_s2 * i2 + Px_oacaoaca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t I2 = 0; I2 < Nob; ++I2) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (I == I2 && X == X2 ? 1.0 : 0.0);
            Px_obcbobcb[I + Px_obcbobcb_s1 * X + Px_obcbobcb_s2 * I2 + Px_obcbobcb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t i2 = 0; i2 < Noa; ++i2) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (i == i2 && X == X2 ? 1.0 : 0.0);
            Pv_oacboacb[i + Pv_oacboacb_s1 * X + Pv_oacboacb_s2 * i2 + Pv_oacboacb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t I2 = 0; I2 < Nob; ++I2) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (I == I2 && x == x2 ? 1.0 : 0.0);
            Pv_obcaobca[I + Pv_obcaobca_s1 * x + Pv_obcaobca_s2 * I2 + Pv_obcaobca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t j2 = 0; j2 < Noa; ++j2) {
      for (int64_t i2 = 0; i2 < Noa; ++i2) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (i == i2 && j == j2 ? 0.5 * 1.0 : 0.0);
            Px_oaoaoaoa[i + Px_oaoaoaoa_s1 * j + Px_oaoaoaoa_s2 * i2 + Px_oaoaoaoa_s3 * j2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t J2 = 0; J2 < Nob; ++J2) {
      for (int64_t I2 = 0; I2 < Nob; ++I2) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (I == I2 && J == J2 ? 0.5 * 1.0 : 0.0);
            Px_obobobob[I + Px_obobobob_s1 * J + Px_obobobob_s2 * I2 + Px_obobobob_s3 * J2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t J2 = 0; J2 < Nob; ++J2) {
      for (int64_t i2 = 0; i2 < Noa; ++i2) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (i == i2 && J == J2 ? 1.0 : 0.0);
            Pv_oaoboaob[i + Pv_oaoboaob_s1 * J + Pv_oaoboaob_s2 * i2 + Pv_oaoboaob_s3 * J2] += acc;
          }
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = D_oaca + D_oaca_s1 * x;
      const double* __restrict p0 = Zcoa + Zcoa_s1 * x;
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = D_obcb + D_obcb_s1 * X;
      const double* __restrict p0 = Zcob + Zcob_s1 * X;
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] += p0[I];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = D_vaca + D_vaca_s1 * x;
      const double* __restrict p0 = Zcva + Zcva_s1 * x;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = D_vbcb + D_vbcb_s1 * X;
      const double* __restrict p0 = Zcvb + Zcvb_s1 * X;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t n = 0; n < d_oaoa_n; ++n) {
    d_oaoa[n] = 0.0;
  }
  {
    int64_t i = 0;
    for (; i + 4 <= Noa; i += 4) {
      int64_t j = 0;
      for (; j + 4 <= Noa; j += 4) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[d_oaoa_s1 * 1];
          double t11 = op[d_oaoa_s1 * 1 + 1];
          double t12 = op[d_oaoa_s1 * 1 + 2];
          double t13 = op[d_oaoa_s1 * 1 + 3];
          double t20 = op[d_oaoa_s1 * 2];
          double t21 = op[d_oaoa_s1 * 2 + 1];
          double t22 = op[d_oaoa_s1 * 2 + 2];
          double t23 = op[d_oaoa_s1 * 2 + 3];
          double t30 = op[d_oaoa_s1 * 3];
          double t31 = op[d_oaoa_s1 * 3 + 1];
          double t32 = op[d_oaoa_s1 * 3 + 2];
          double t33 = op[d_oaoa_s1 * 3 + 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[Zaa_s2 * 1];
                const double x2 = xp0[Zaa_s2 * 2];
                const double x3 = xp0[Zaa_s2 * 3];
                const double* __restrict yp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = -2.0 * yp0[0];
                const double y1 = -2.0 * yp0[T2aa_s2 * 1];
                const double y2 = -2.0 * yp0[T2aa_s2 * 2];
                const double y3 = -2.0 * yp0[T2aa_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[d_oaoa_s1 * 1] = t10; op[d_oaoa_s1 * 1 + 1] = t11; op[d_oaoa_s1 * 1 + 2] = t12; op[d_oaoa_s1 * 1 + 3] = t13;
          op[d_oaoa_s1 * 2] = t20; op[d_oaoa_s1 * 2 + 1] = t21; op[d_oaoa_s1 * 2 + 2] = t22; op[d_oaoa_s1 * 2 + 3] = t23;
          op[d_oaoa_s1 * 3] = t30; op[d_oaoa_s1 * 3 + 1] = t31; op[d_oaoa_s1 * 3 + 2] = t32; op[d_oaoa_s1 * 3 + 3] = t33;
        }
      }
      for (; j < Noa; ++j) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          double t10 = op[d_oaoa_s1 * 1];
          double t20 = op[d_oaoa_s1 * 2];
          double t30 = op[d_oaoa_s1 * 3];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = -2.0 * yp0[0];
                const double y1 = -2.0 * yp0[T2aa_s2 * 1];
                const double y2 = -2.0 * yp0[T2aa_s2 * 2];
                const double y3 = -2.0 * yp0[T2aa_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[d_oaoa_s1 * 1] = t10;
          op[d_oaoa_s1 * 2] = t20;
          op[d_oaoa_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * k;
                const double y0 = -2.0 * yp0[0];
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
      int64_t j = 0;
      for (; j + 4 <= Noa; j += 4) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[d_oaoa_s1 * 1];
          double t11 = op[d_oaoa_s1 * 1 + 1];
          double t12 = op[d_oaoa_s1 * 1 + 2];
          double t13 = op[d_oaoa_s1 * 1 + 3];
          double t20 = op[d_oaoa_s1 * 2];
          double t21 = op[d_oaoa_s1 * 2 + 1];
          double t22 = op[d_oaoa_s1 * 2 + 2];
          double t23 = op[d_oaoa_s1 * 2 + 3];
          double t30 = op[d_oaoa_s1 * 3];
          double t31 = op[d_oaoa_s1 * 3 + 1];
          double t32 = op[d_oaoa_s1 * 3 + 2];
          double t33 = op[d_oaoa_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * j + Zab_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[Zab_s2 * 1];
                const double x2 = xp0[Zab_s2 * 2];
                const double x3 = xp0[Zab_s2 * 3];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
                const double y0 = -4.0 * yp0[0];
                const double y1 = -4.0 * yp0[T2ab_s2 * 1];
                const double y2 = -4.0 * yp0[T2ab_s2 * 2];
                const double y3 = -4.0 * yp0[T2ab_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[d_oaoa_s1 * 1] = t10; op[d_oaoa_s1 * 1 + 1] = t11; op[d_oaoa_s1 * 1 + 2] = t12; op[d_oaoa_s1 * 1 + 3] = t13;
          op[d_oaoa_s1 * 2] = t20; op[d_oaoa_s1 * 2 + 1] = t21; op[d_oaoa_s1 * 2 + 2] = t22; op[d_oaoa_s1 * 2 + 3] = t23;
          op[d_oaoa_s1 * 3] = t30; op[d_oaoa_s1 * 3 + 1] = t31; op[d_oaoa_s1 * 3 + 2] = t32; op[d_oaoa_s1 * 3 + 3] = t33;
        }
      }
      for (; j < Noa; ++j) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          double t10 = op[d_oaoa_s1 * 1];
          double t20 = op[d_oaoa_s1 * 2];
          double t30 = op[d_oaoa_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * j + Zab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
                const double y0 = -4.0 * yp0[0];
                const double y1 = -4.0 * yp0[T2ab_s2 * 1];
                const double y2 = -4.0 * yp0[T2ab_s2 * 2];
                const double y3 = -4.0 * yp0[T2ab_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[d_oaoa_s1 * 1] = t10;
          op[d_oaoa_s1 * 2] = t20;
          op[d_oaoa_s1 * 3] = t30;
        }
      }
    }
    for (; i < Noa; ++i) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict op = d_oaoa + j + d_oaoa_s1 * i;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * j + Zab_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * K;
                const double y0 = -4.0 * yp0[0];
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
      double* __restrict r = D_oaoa + D_oaoa_s1 * i;
      const double* __restrict p0 = d_oaoa + d_oaoa_s1 * i;
      for (int64_t j = 0; j < Noa; ++j) {
        r[j] += p0[j];
      }
    }
  }
  for (int64_t n = 0; n < d_obob_n; ++n) {
    d_obob[n] = 0.0;
  }
  la_multiply_blocked(T2ab, Zab, d_obob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, -4.0, 1.0);
  {
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t J = 0;
      for (; J + 4 <= Nob; J += 4) {
        {
          double* __restrict op = d_obob + J + d_obob_s1 * I;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[d_obob_s1 * 1];
          double t11 = op[d_obob_s1 * 1 + 1];
          double t12 = op[d_obob_s1 * 1 + 2];
          double t13 = op[d_obob_s1 * 1 + 3];
          double t20 = op[d_obob_s1 * 2];
          double t21 = op[d_obob_s1 * 2 + 1];
          double t22 = op[d_obob_s1 * 2 + 2];
          double t23 = op[d_obob_s1 * 2 + 3];
          double t30 = op[d_obob_s1 * 3];
          double t31 = op[d_obob_s1 * 3 + 1];
          double t32 = op[d_obob_s1 * 3 + 2];
          double t33 = op[d_obob_s1 * 3 + 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[Zbb_s2 * 1];
                const double x2 = xp0[Zbb_s2 * 2];
                const double x3 = xp0[Zbb_s2 * 3];
                const double* __restrict yp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = -2.0 * yp0[0];
                const double y1 = -2.0 * yp0[T2bb_s2 * 1];
                const double y2 = -2.0 * yp0[T2bb_s2 * 2];
                const double y3 = -2.0 * yp0[T2bb_s2 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[d_obob_s1 * 1] = t10; op[d_obob_s1 * 1 + 1] = t11; op[d_obob_s1 * 1 + 2] = t12; op[d_obob_s1 * 1 + 3] = t13;
          op[d_obob_s1 * 2] = t20; op[d_obob_s1 * 2 + 1] = t21; op[d_obob_s1 * 2 + 2] = t22; op[d_obob_s1 * 2 + 3] = t23;
          op[d_obob_s1 * 3] = t30; op[d_obob_s1 * 3 + 1] = t31; op[d_obob_s1 * 3 + 2] = t32; op[d_obob_s1 * 3 + 3] = t33;
        }
      }
      for (; J < Nob; ++J) {
        {
          double* __restrict op = d_obob + J + d_obob_s1 * I;
          double t00 = op[0];
          double t10 = op[d_obob_s1 * 1];
          double t20 = op[d_obob_s1 * 2];
          double t30 = op[d_obob_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = -2.0 * yp0[0];
                const double y1 = -2.0 * yp0[T2bb_s2 * 1];
                const double y2 = -2.0 * yp0[T2bb_s2 * 2];
                const double y3 = -2.0 * yp0[T2bb_s2 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[d_obob_s1 * 1] = t10;
          op[d_obob_s1 * 2] = t20;
          op[d_obob_s1 * 3] = t30;
        }
      }
    }
    for (; I < Nob; ++I) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict op = d_obob + J + d_obob_s1 * I;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * K;
                const double y0 = -2.0 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = D_obob + D_obob_s1 * I;
      const double* __restrict p0 = d_obob + d_obob_s1 * I;
      for (int64_t J = 0; J < Nob; ++J) {
        r[J] += p0[J];
      }
    }
  }
  for (int64_t n = 0; n < d_vava_n; ++n) {
    d_vava[n] = 0.0;
  }
  la_multiply_blocked(T2aa, Zaa, d_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, 2.0, 1.0);
  la_multiply_blocked(T2ab, Zab, d_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, 4.0, 1.0);
  for (int64_t a = 0; a < Nva; ++a) {
    {
      double* __restrict r = D_vava + D_vava_s1 * a;
      const double* __restrict p0 = d_vava + d_vava_s1 * a;
      for (int64_t b = 0; b < Nva; ++b) {
        r[b] += p0[b];
      }
    }
  }
  for (int64_t n = 0; n < d_vbvb_n; ++n) {
    d_vbvb[n] = 0.0;
  }
  la_multiply_blocked(T2bb, Zbb, d_vbvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, 2.0, 1.0);
  {
    int64_t A = 0;
    for (; A + 4 <= Nvb; A += 4) {
      int64_t B = 0;
      for (; B + 4 <= Nvb; B += 4) {
        {
          double* __restrict op = d_vbvb + B + d_vbvb_s1 * A;
          double t00 = op[0];
          double t01 = op[1];
          double t02 = op[2];
          double t03 = op[3];
          double t10 = op[d_vbvb_s1 * 1];
          double t11 = op[d_vbvb_s1 * 1 + 1];
          double t12 = op[d_vbvb_s1 * 1 + 2];
          double t13 = op[d_vbvb_s1 * 1 + 3];
          double t20 = op[d_vbvb_s1 * 2];
          double t21 = op[d_vbvb_s1 * 2 + 1];
          double t22 = op[d_vbvb_s1 * 2 + 2];
          double t23 = op[d_vbvb_s1 * 2 + 3];
          double t30 = op[d_vbvb_s1 * 3];
          double t31 = op[d_vbvb_s1 * 3 + 1];
          double t32 = op[d_vbvb_s1 * 3 + 2];
          double t33 = op[d_vbvb_s1 * 3 + 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zab + c + Zab_s1 * B + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[Zab_s1 * 1];
                const double x2 = xp0[Zab_s1 * 2];
                const double x3 = xp0[Zab_s1 * 3];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double y0 = 4.0 * yp0[0];
                const double y1 = 4.0 * yp0[T2ab_s1 * 1];
                const double y2 = 4.0 * yp0[T2ab_s1 * 2];
                const double y3 = 4.0 * yp0[T2ab_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
            }
          }
          op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
          op[d_vbvb_s1 * 1] = t10; op[d_vbvb_s1 * 1 + 1] = t11; op[d_vbvb_s1 * 1 + 2] = t12; op[d_vbvb_s1 * 1 + 3] = t13;
          op[d_vbvb_s1 * 2] = t20; op[d_vbvb_s1 * 2 + 1] = t21; op[d_vbvb_s1 * 2 + 2] = t22; op[d_vbvb_s1 * 2 + 3] = t23;
          op[d_vbvb_s1 * 3] = t30; op[d_vbvb_s1 * 3 + 1] = t31; op[d_vbvb_s1 * 3 + 2] = t32; op[d_vbvb_s1 * 3 + 3] = t33;
        }
      }
      for (; B < Nvb; ++B) {
        {
          double* __restrict op = d_vbvb + B + d_vbvb_s1 * A;
          double t00 = op[0];
          double t10 = op[d_vbvb_s1 * 1];
          double t20 = op[d_vbvb_s1 * 2];
          double t30 = op[d_vbvb_s1 * 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zab + c + Zab_s1 * B + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double y0 = 4.0 * yp0[0];
                const double y1 = 4.0 * yp0[T2ab_s1 * 1];
                const double y2 = 4.0 * yp0[T2ab_s1 * 2];
                const double y3 = 4.0 * yp0[T2ab_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
            }
          }
          op[0] = t00;
          op[d_vbvb_s1 * 1] = t10;
          op[d_vbvb_s1 * 2] = t20;
          op[d_vbvb_s1 * 3] = t30;
        }
      }
    }
    for (; A < Nvb; ++A) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict op = d_vbvb + B + d_vbvb_s1 * A;
          double t00 = op[0];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zab + c + Zab_s1 * B + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + c + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double y0 = 4.0 * yp0[0];
                t00 += y0 * x0;
              }
            }
          }
          op[0] = t00;
        }
      }
    }
  }
  for (int64_t A = 0; A < Nvb; ++A) {
    {
      double* __restrict r = D_vbvb + D_vbvb_s1 * A;
      const double* __restrict p0 = d_vbvb + d_vbvb_s1 * A;
      for (int64_t B = 0; B < Nvb; ++B) {
        r[B] += p0[B];
      }
    }
  }
  for (int64_t n = 0; n < d_vaoa_n; ++n) {
    d_vaoa[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = d_vaoa + d_vaoa_s1 * i;
      const double* __restrict p0 = Zova + Zova_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = d_vaoa + d_vaoa_s1 * i;
          const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
          const double w = Zova[b + Zova_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = d_vaoa + d_vaoa_s1 * i;
          const double* __restrict p0 = T2ab + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * J;
          const double w = Zovb[B + Zovb_s1 * J];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = D_vaoa + D_vaoa_s1 * i;
      const double* __restrict p0 = d_vaoa + d_vaoa_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t n = 0; n < d_vbob_n; ++n) {
    d_vbob[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t j = 0; j < Noa; ++j) {
          acc += gk_dot(T2ab + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I, Zova + Zova_s1 * j, static_cast<int64_t>(Nva));
        }
        d_vbob[A + d_vbob_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = d_vbob + d_vbob_s1 * I;
      const double* __restrict p0 = Zovb + Zovb_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = d_vbob + d_vbob_s1 * I;
          const double* __restrict p0 = T2bb + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
          const double w = Zovb[B + Zovb_s1 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = D_vbob + D_vbob_s1 * I;
      const double* __restrict p0 = d_vbob + d_vbob_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (x == x2 ? d_oaoa[i + d_oaoa_s1 * j] : 0.0);
            Px_oacaoaca[i + Px_oacaoaca_s1 * x + Px_oacaoaca_s2 * j + Px_oacaoaca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (X == X2 ? d_obob[I + d_obob_s1 * J] : 0.0);
            Px_obcbobcb[I + Px_obcbobcb_s1 * X + Px_obcbobcb_s2 * J + Px_obcbobcb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (X == X2 ? d_oaoa[i + d_oaoa_s1 * j] : 0.0);
            Pv_oacboacb[i + Pv_oacboacb_s1 * X + Pv_oacboacb_s2 * j + Pv_oacboacb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (x == x2 ? d_obob[I + d_obob_s1 * J] : 0.0);
            Pv_obcaobca[I + Pv_obcaobca_s1 * x + Pv_obcaobca_s2 * J + Pv_obcaobca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k2 = 0; k2 < Noa; ++k2) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (k == k2 ? d_oaoa[i + d_oaoa_s1 * j] : 0.0);
            Px_oaoaoaoa[i + Px_oaoaoaoa_s1 * k + Px_oaoaoaoa_s2 * j + Px_oaoaoaoa_s3 * k2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t K2 = 0; K2 < Nob; ++K2) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (K == K2 ? d_obob[I + d_obob_s1 * J] : 0.0);
            Px_obobobob[I + Px_obobobob_s1 * K + Px_obobobob_s2 * J + Px_obobobob_s3 * K2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t K2 = 0; K2 < Nob; ++K2) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (K == K2 ? d_oaoa[i + d_oaoa_s1 * j] : 0.0);
            Pv_oaoboaob[i + Pv_oaoboaob_s1 * K + Pv_oaoboaob_s2 * j + Pv_oaoboaob_s3 * K2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t k2 = 0; k2 < Noa; ++k2) {
        for (int64_t I = 0; I < Nob; ++I) {
          for (int64_t k = 0; k < Noa; ++k) {
            double acc = 0.0;
            acc += (k == k2 ? d_obob[I + d_obob_s1 * J] : 0.0);
            Pv_oaoboaob[k + Pv_oaoboaob_s1 * I + Pv_oaoboaob_s2 * k2 + Pv_oaoboaob_s3 * J] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t y2 = 0; y2 < Nc; ++y2) {
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t y = 0; y < Nc; ++y) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (y == y2 ? Zcoa[i + Zcoa_s1 * x] : 0.0);
            Px_oacacaca[i + Px_oacacaca_s1 * y + Px_oacacaca_s2 * x + Px_oacacaca_s3 * y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (Y == Y2 ? Zcob[I + Zcob_s1 * X] : 0.0);
            Px_obcbcbcb[I + Px_obcbcbcb_s1 * Y + Px_obcbcbcb_s2 * X + Px_obcbcbcb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t i = 0; i < Noa; ++i) {
            double acc = 0.0;
            acc += (Y == Y2 ? Zcoa[i + Zcoa_s1 * x] : 0.0);
            Pv_oacbcacb[i + Pv_oacbcacb_s1 * Y + Pv_oacbcacb_s2 * x + Pv_oacbcacb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t y2 = 0; y2 < Nc; ++y2) {
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t y = 0; y < Nc; ++y) {
          for (int64_t I = 0; I < Nob; ++I) {
            double acc = 0.0;
            acc += (y == y2 ? Zcob[I + Zcob_s1 * X] : 0.0);
            Pv_obcacbca[I + Pv_obcacbca_s1 * y + Pv_obcacbca_s2 * X + Pv_obcacbca_s3 * y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t k2 = 0; k2 < Noa; ++k2) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t k = 0; k < Noa; ++k) {
            double acc = 0.0;
            acc += (k == k2 ? Zcoa[i + Zcoa_s1 * x] : 0.0);
            Px_oaoaoaca[k + Px_oaoaoaca_s1 * i + Px_oaoaoaca_s2 * k2 + Px_oaoaoaca_s3 * x] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t K2 = 0; K2 < Nob; ++K2) {
        for (int64_t I = 0; I < Nob; ++I) {
          for (int64_t K = 0; K < Nob; ++K) {
            double acc = 0.0;
            acc += (K == K2 ? Zcob[I + Zcob_s1 * X] : 0.0);
            Px_obobobcb[K + Px_obobobcb_s1 * I + Px_obobobcb_s2 * K2 + Px_obobobcb_s3 * X] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t K2 = 0; K2 < Nob; ++K2) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t K = 0; K < Nob; ++K) {
            double acc = 0.0;
            acc += (K == K2 ? Zcoa[i + Zcoa_s1 * x] : 0.0);
            Pv_oboaobca[K + Pv_oboaobca_s1 * i + Pv_oboaobca_s2 * K2 + Pv_oboaobca_s3 * x] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t k2 = 0; k2 < Noa; ++k2) {
        for (int64_t I = 0; I < Nob; ++I) {
          for (int64_t k = 0; k < Noa; ++k) {
            double acc = 0.0;
            acc += (k == k2 ? Zcob[I + Zcob_s1 * X] : 0.0);
            Pv_oaoboacb[k + Pv_oaoboacb_s1 * I + Pv_oaoboacb_s2 * k2 + Pv_oaoboacb_s3 * X] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t y2 = 0; y2 < Nc; ++y2) {
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t y = 0; y < Nc; ++y) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (y == y2 ? Zcva[a + Zcva_s1 * x] : 0.0);
            Px_vacacaca[a + Px_vacacaca_s1 * y + Px_vacacaca_s2 * x + Px_vacacaca_s3 * y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (Y == Y2 ? Zcvb[A + Zcvb_s1 * X] : 0.0);
            Px_vbcbcbcb[A + Px_vbcbcbcb_s1 * Y + Px_vbcbcbcb_s2 * X + Px_vbcbcbcb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t Y2 = 0; Y2 < Nc; ++Y2) {
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t Y = 0; Y < Nc; ++Y) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (Y == Y2 ? Zcva[a + Zcva_s1 * x] : 0.0);
            Pv_vacbcacb[a + Pv_vacbcacb_s1 * Y + Pv_vacbcacb_s2 * x + Pv_vacbcacb_s3 * Y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t y2 = 0; y2 < Nc; ++y2) {
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t y = 0; y < Nc; ++y) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (y == y2 ? Zcvb[A + Zcvb_s1 * X] : 0.0);
            Pv_vbcacbca[A + Pv_vbcacbca_s1 * y + Pv_vbcacbca_s2 * X + Pv_vbcacbca_s3 * y2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t k2 = 0; k2 < Noa; ++k2) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc -= (k == k2 ? Zcva[a + Zcva_s1 * x] : 0.0);
            Px_vaoaoaca[a + Px_vaoaoaca_s1 * k + Px_vaoaoaca_s2 * k2 + Px_vaoaoaca_s3 * x] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t K2 = 0; K2 < Nob; ++K2) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc -= (K == K2 ? Zcvb[A + Zcvb_s1 * X] : 0.0);
            Px_vbobobcb[A + Px_vbobobcb_s1 * K + Px_vbobobcb_s2 * K2 + Px_vbobobcb_s3 * X] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t K2 = 0; K2 < Nob; ++K2) {
      for (int64_t x = 0; x < Nc; ++x) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (K == K2 ? Zcva[a + Zcva_s1 * x] : 0.0);
            Pv_vaobcaob[a + Pv_vaobcaob_s1 * K + Pv_vaobcaob_s2 * x + Pv_vaobcaob_s3 * K2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k2 = 0; k2 < Noa; ++k2) {
      for (int64_t X = 0; X < Nc; ++X) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (k == k2 ? Zcvb[A + Zcvb_s1 * X] : 0.0);
            Pv_vboacboa[A + Pv_vboacboa_s1 * k + Pv_vboacboa_s2 * X + Pv_vboacboa_s3 * k2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (x == x2 ? d_vaoa[a + d_vaoa_s1 * i] : 0.0);
            Px_vacaoaca[a + Px_vacaoaca_s1 * x + Px_vacaoaca_s2 * i + Px_vacaoaca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (X == X2 ? d_vbob[A + d_vbob_s1 * I] : 0.0);
            Px_vbcbobcb[A + Px_vbcbobcb_s1 * X + Px_vbcbobcb_s2 * I + Px_vbcbobcb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (X == X2 ? d_vaoa[a + d_vaoa_s1 * i] : 0.0);
            Pv_vacboacb[a + Pv_vacboacb_s1 * X + Pv_vacboacb_s2 * i + Pv_vacboacb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (x == x2 ? d_vbob[A + d_vbob_s1 * I] : 0.0);
            Pv_vbcaobca[A + Pv_vbcaobca_s1 * x + Pv_vbcaobca_s2 * I + Pv_vbcaobca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k2 = 0; k2 < Noa; ++k2) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (k == k2 ? d_vaoa[a + d_vaoa_s1 * i] : 0.0);
            Px_vaoaoaoa[a + Px_vaoaoaoa_s1 * k + Px_vaoaoaoa_s2 * i + Px_vaoaoaoa_s3 * k2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t K2 = 0; K2 < Nob; ++K2) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (K == K2 ? d_vbob[A + d_vbob_s1 * I] : 0.0);
            Px_vbobobob[A + Px_vbobobob_s1 * K + Px_vbobobob_s2 * I + Px_vbobobob_s3 * K2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t K2 = 0; K2 < Nob; ++K2) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t K = 0; K < Nob; ++K) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += (K == K2 ? d_vaoa[a + d_vaoa_s1 * i] : 0.0);
            Pv_vaoboaob[a + Pv_vaoboaob_s1 * K + Pv_vaoboaob_s2 * i + Pv_vaoboaob_s3 * K2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t k2 = 0; k2 < Noa; ++k2) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t k = 0; k < Noa; ++k) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += (k == k2 ? d_vbob[A + d_vbob_s1 * I] : 0.0);
            Pv_vboaoboa[A + Pv_vboaoboa_s1 * k + Pv_vboaoboa_s2 * I + Pv_vboaoboa_s3 * k2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t b = 0; b < Nva; ++b) {
            double acc = 0.0;
            acc += (x == x2 ? d_vava[b + d_vava_s1 * a] : 0.0);
            Px_vacavaca[b + Px_vacavaca_s1 * x + Px_vacavaca_s2 * a + Px_vacavaca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t B = 0; B < Nvb; ++B) {
            double acc = 0.0;
            acc += (X == X2 ? d_vbvb[B + d_vbvb_s1 * A] : 0.0);
            Px_vbcbvbcb[B + Px_vbcbvbcb_s1 * X + Px_vbcbvbcb_s2 * A + Px_vbcbvbcb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t X2 = 0; X2 < Nc; ++X2) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t X = 0; X < Nc; ++X) {
          for (int64_t b = 0; b < Nva; ++b) {
            double acc = 0.0;
            acc += (X == X2 ? d_vava[b + d_vava_s1 * a] : 0.0);
            Pv_vacbvacb[b + Pv_vacbvacb_s1 * X + Pv_vacbvacb_s2 * a + Pv_vacbvacb_s3 * X2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t x2 = 0; x2 < Nc; ++x2) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t x = 0; x < Nc; ++x) {
          for (int64_t B = 0; B < Nvb; ++B) {
            double acc = 0.0;
            acc += (x == x2 ? d_vbvb[B + d_vbvb_s1 * A] : 0.0);
            Pv_vbcavbca[B + Pv_vbcavbca_s1 * x + Pv_vbcavbca_s2 * A + Pv_vbcavbca_s3 * x2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i2 = 0; i2 < Noa; ++i2) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t b = 0; b < Nva; ++b) {
            double acc = 0.0;
            acc += (i == i2 ? d_vava[b + d_vava_s1 * a] : 0.0);
            Px_vaoavaoa[b + Px_vaoavaoa_s1 * i + Px_vaoavaoa_s2 * a + Px_vaoavaoa_s3 * i2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t I2 = 0; I2 < Nob; ++I2) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t I = 0; I < Nob; ++I) {
          for (int64_t B = 0; B < Nvb; ++B) {
            double acc = 0.0;
            acc += (I == I2 ? d_vbvb[B + d_vbvb_s1 * A] : 0.0);
            Px_vbobvbob[B + Px_vbobvbob_s1 * I + Px_vbobvbob_s2 * A + Px_vbobvbob_s3 * I2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t I2 = 0; I2 < Nob; ++I2) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t I = 0; I < Nob; ++I) {
          for (int64_t b = 0; b < Nva; ++b) {
            double acc = 0.0;
            acc += (I == I2 ? d_vava[b + d_vava_s1 * a] : 0.0);
            Pv_vaobvaob[b + Pv_vaobvaob_s1 * I + Pv_vaobvaob_s2 * a + Pv_vaobvaob_s3 * I2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i2 = 0; i2 < Noa; ++i2) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t B = 0; B < Nvb; ++B) {
            double acc = 0.0;
            acc += (i == i2 ? d_vbvb[B + d_vbvb_s1 * A] : 0.0);
            Pv_vboavboa[B + Pv_vboavboa_s1 * i + Pv_vboavboa_s2 * A + Pv_vboavboa_s3 * i2] += acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t j = 0; j < Noa; ++j) {
        int64_t k = 0;
        for (; k + 4 <= Noa; k += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Px_vaoaoaoa + a + Px_vaoaoaoa_s1 * k + Px_vaoaoaoa_s2 * j + Px_vaoaoaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Px_vaoaoaoa_s1 * 1];
              double t11 = op[Px_vaoaoaoa_s1 * 1 + 1];
              double t12 = op[Px_vaoaoaoa_s1 * 1 + 2];
              double t13 = op[Px_vaoaoaoa_s1 * 1 + 3];
              double t20 = op[Px_vaoaoaoa_s1 * 2];
              double t21 = op[Px_vaoaoaoa_s1 * 2 + 1];
              double t22 = op[Px_vaoaoaoa_s1 * 2 + 2];
              double t23 = op[Px_vaoaoaoa_s1 * 2 + 3];
              double t30 = op[Px_vaoaoaoa_s1 * 3];
              double t31 = op[Px_vaoaoaoa_s1 * 3 + 1];
              double t32 = op[Px_vaoaoaoa_s1 * 3 + 2];
              double t33 = op[Px_vaoaoaoa_s1 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[Zova_s1 * 1];
                const double y2 = -0.5 * yp0[Zova_s1 * 2];
                const double y3 = -0.5 * yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Px_vaoaoaoa_s1 * 1] = t10; op[Px_vaoaoaoa_s1 * 1 + 1] = t11; op[Px_vaoaoaoa_s1 * 1 + 2] = t12; op[Px_vaoaoaoa_s1 * 1 + 3] = t13;
              op[Px_vaoaoaoa_s1 * 2] = t20; op[Px_vaoaoaoa_s1 * 2 + 1] = t21; op[Px_vaoaoaoa_s1 * 2 + 2] = t22; op[Px_vaoaoaoa_s1 * 2 + 3] = t23;
              op[Px_vaoaoaoa_s1 * 3] = t30; op[Px_vaoaoaoa_s1 * 3 + 1] = t31; op[Px_vaoaoaoa_s1 * 3 + 2] = t32; op[Px_vaoaoaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Px_vaoaoaoa + a + Px_vaoaoaoa_s1 * k + Px_vaoaoaoa_s2 * j + Px_vaoaoaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Px_vaoaoaoa_s1 * 1];
              double t20 = op[Px_vaoaoaoa_s1 * 2];
              double t30 = op[Px_vaoaoaoa_s1 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[Zova_s1 * 1];
                const double y2 = -0.5 * yp0[Zova_s1 * 2];
                const double y3 = -0.5 * yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Px_vaoaoaoa_s1 * 1] = t10;
              op[Px_vaoaoaoa_s1 * 2] = t20;
              op[Px_vaoaoaoa_s1 * 3] = t30;
            }
          }
        }
        for (; k < Noa; ++k) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Px_vaoaoaoa + a + Px_vaoaoaoa_s1 * k + Px_vaoaoaoa_s2 * j + Px_vaoaoaoa_s3 * i;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = -0.5 * yp0[0];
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t J = 0; J < Nob; ++J) {
        int64_t K = 0;
        for (; K + 4 <= Nob; K += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Px_vbobobob + A + Px_vbobobob_s1 * K + Px_vbobobob_s2 * J + Px_vbobobob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Px_vbobobob_s1 * 1];
              double t11 = op[Px_vbobobob_s1 * 1 + 1];
              double t12 = op[Px_vbobobob_s1 * 1 + 2];
              double t13 = op[Px_vbobobob_s1 * 1 + 3];
              double t20 = op[Px_vbobobob_s1 * 2];
              double t21 = op[Px_vbobobob_s1 * 2 + 1];
              double t22 = op[Px_vbobobob_s1 * 2 + 2];
              double t23 = op[Px_vbobobob_s1 * 2 + 3];
              double t30 = op[Px_vbobobob_s1 * 3];
              double t31 = op[Px_vbobobob_s1 * 3 + 1];
              double t32 = op[Px_vbobobob_s1 * 3 + 2];
              double t33 = op[Px_vbobobob_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[Zovb_s1 * 1];
                const double y2 = -0.5 * yp0[Zovb_s1 * 2];
                const double y3 = -0.5 * yp0[Zovb_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Px_vbobobob_s1 * 1] = t10; op[Px_vbobobob_s1 * 1 + 1] = t11; op[Px_vbobobob_s1 * 1 + 2] = t12; op[Px_vbobobob_s1 * 1 + 3] = t13;
              op[Px_vbobobob_s1 * 2] = t20; op[Px_vbobobob_s1 * 2 + 1] = t21; op[Px_vbobobob_s1 * 2 + 2] = t22; op[Px_vbobobob_s1 * 2 + 3] = t23;
              op[Px_vbobobob_s1 * 3] = t30; op[Px_vbobobob_s1 * 3 + 1] = t31; op[Px_vbobobob_s1 * 3 + 2] = t32; op[Px_vbobobob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Px_vbobobob + A + Px_vbobobob_s1 * K + Px_vbobobob_s2 * J + Px_vbobobob_s3 * I;
              double t00 = op[0];
              double t10 = op[Px_vbobobob_s1 * 1];
              double t20 = op[Px_vbobobob_s1 * 2];
              double t30 = op[Px_vbobobob_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = -0.5 * yp0[0];
                const double y1 = -0.5 * yp0[Zovb_s1 * 1];
                const double y2 = -0.5 * yp0[Zovb_s1 * 2];
                const double y3 = -0.5 * yp0[Zovb_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Px_vbobobob_s1 * 1] = t10;
              op[Px_vbobobob_s1 * 2] = t20;
              op[Px_vbobobob_s1 * 3] = t30;
            }
          }
        }
        for (; K < Nob; ++K) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Px_vbobobob + A + Px_vbobobob_s1 * K + Px_vbobobob_s2 * J + Px_vbobobob_s3 * I;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = -0.5 * yp0[0];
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t j = 0; j < Noa; ++j) {
        int64_t K = 0;
        for (; K + 4 <= Nob; K += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Pv_vaoboaob + a + Pv_vaoboaob_s1 * K + Pv_vaoboaob_s2 * j + Pv_vaoboaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Pv_vaoboaob_s1 * 1];
              double t11 = op[Pv_vaoboaob_s1 * 1 + 1];
              double t12 = op[Pv_vaoboaob_s1 * 1 + 2];
              double t13 = op[Pv_vaoboaob_s1 * 1 + 3];
              double t20 = op[Pv_vaoboaob_s1 * 2];
              double t21 = op[Pv_vaoboaob_s1 * 2 + 1];
              double t22 = op[Pv_vaoboaob_s1 * 2 + 2];
              double t23 = op[Pv_vaoboaob_s1 * 2 + 3];
              double t30 = op[Pv_vaoboaob_s1 * 3];
              double t31 = op[Pv_vaoboaob_s1 * 3 + 1];
              double t32 = op[Pv_vaoboaob_s1 * 3 + 2];
              double t33 = op[Pv_vaoboaob_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = -yp0[0];
                const double y1 = -yp0[Zovb_s1 * 1];
                const double y2 = -yp0[Zovb_s1 * 2];
                const double y3 = -yp0[Zovb_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Pv_vaoboaob_s1 * 1] = t10; op[Pv_vaoboaob_s1 * 1 + 1] = t11; op[Pv_vaoboaob_s1 * 1 + 2] = t12; op[Pv_vaoboaob_s1 * 1 + 3] = t13;
              op[Pv_vaoboaob_s1 * 2] = t20; op[Pv_vaoboaob_s1 * 2 + 1] = t21; op[Pv_vaoboaob_s1 * 2 + 2] = t22; op[Pv_vaoboaob_s1 * 2 + 3] = t23;
              op[Pv_vaoboaob_s1 * 3] = t30; op[Pv_vaoboaob_s1 * 3 + 1] = t31; op[Pv_vaoboaob_s1 * 3 + 2] = t32; op[Pv_vaoboaob_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Pv_vaoboaob + a + Pv_vaoboaob_s1 * K + Pv_vaoboaob_s2 * j + Pv_vaoboaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Pv_vaoboaob_s1 * 1];
              double t20 = op[Pv_vaoboaob_s1 * 2];
              double t30 = op[Pv_vaoboaob_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = -yp0[0];
                const double y1 = -yp0[Zovb_s1 * 1];
                const double y2 = -yp0[Zovb_s1 * 2];
                const double y3 = -yp0[Zovb_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Pv_vaoboaob_s1 * 1] = t10;
              op[Pv_vaoboaob_s1 * 2] = t20;
              op[Pv_vaoboaob_s1 * 3] = t30;
            }
          }
        }
        for (; K < Nob; ++K) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Pv_vaoboaob + a + Pv_vaoboaob_s1 * K + Pv_vaoboaob_s2 * j + Pv_vaoboaob_s3 * I;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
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
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t J = 0; J < Nob; ++J) {
        int64_t k = 0;
        for (; k + 4 <= Noa; k += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Pv_vboaoboa + A + Pv_vboaoboa_s1 * k + Pv_vboaoboa_s2 * J + Pv_vboaoboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Pv_vboaoboa_s1 * 1];
              double t11 = op[Pv_vboaoboa_s1 * 1 + 1];
              double t12 = op[Pv_vboaoboa_s1 * 1 + 2];
              double t13 = op[Pv_vboaoboa_s1 * 1 + 3];
              double t20 = op[Pv_vboaoboa_s1 * 2];
              double t21 = op[Pv_vboaoboa_s1 * 2 + 1];
              double t22 = op[Pv_vboaoboa_s1 * 2 + 2];
              double t23 = op[Pv_vboaoboa_s1 * 2 + 3];
              double t30 = op[Pv_vboaoboa_s1 * 3];
              double t31 = op[Pv_vboaoboa_s1 * 3 + 1];
              double t32 = op[Pv_vboaoboa_s1 * 3 + 2];
              double t33 = op[Pv_vboaoboa_s1 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[Zova_s1 * 1];
                const double y2 = -yp0[Zova_s1 * 2];
                const double y3 = -yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Pv_vboaoboa_s1 * 1] = t10; op[Pv_vboaoboa_s1 * 1 + 1] = t11; op[Pv_vboaoboa_s1 * 1 + 2] = t12; op[Pv_vboaoboa_s1 * 1 + 3] = t13;
              op[Pv_vboaoboa_s1 * 2] = t20; op[Pv_vboaoboa_s1 * 2 + 1] = t21; op[Pv_vboaoboa_s1 * 2 + 2] = t22; op[Pv_vboaoboa_s1 * 2 + 3] = t23;
              op[Pv_vboaoboa_s1 * 3] = t30; op[Pv_vboaoboa_s1 * 3 + 1] = t31; op[Pv_vboaoboa_s1 * 3 + 2] = t32; op[Pv_vboaoboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Pv_vboaoboa + A + Pv_vboaoboa_s1 * k + Pv_vboaoboa_s2 * J + Pv_vboaoboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Pv_vboaoboa_s1 * 1];
              double t20 = op[Pv_vboaoboa_s1 * 2];
              double t30 = op[Pv_vboaoboa_s1 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = -yp0[0];
                const double y1 = -yp0[Zova_s1 * 1];
                const double y2 = -yp0[Zova_s1 * 2];
                const double y3 = -yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Pv_vboaoboa_s1 * 1] = t10;
              op[Pv_vboaoboa_s1 * 2] = t20;
              op[Pv_vboaoboa_s1 * 3] = t30;
            }
          }
        }
        for (; k < Noa; ++k) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Pv_vboaoboa + A + Pv_vboaoboa_s1 * k + Pv_vboaoboa_s2 * J + Pv_vboaoboa_s3 * i;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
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
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Px_vavavaoa + a + Px_vavavaoa_s1 * b + Px_vavavaoa_s2 * c + Px_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Px_vavavaoa_s2 * 1];
              double t11 = op[Px_vavavaoa_s2 * 1 + 1];
              double t12 = op[Px_vavavaoa_s2 * 1 + 2];
              double t13 = op[Px_vavavaoa_s2 * 1 + 3];
              double t20 = op[Px_vavavaoa_s2 * 2];
              double t21 = op[Px_vavavaoa_s2 * 2 + 1];
              double t22 = op[Px_vavavaoa_s2 * 2 + 2];
              double t23 = op[Px_vavavaoa_s2 * 2 + 3];
              double t30 = op[Px_vavavaoa_s2 * 3];
              double t31 = op[Px_vavavaoa_s2 * 3 + 1];
              double t32 = op[Px_vavavaoa_s2 * 3 + 2];
              double t33 = op[Px_vavavaoa_s2 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[1];
                const double y2 = 0.5 * yp0[2];
                const double y3 = 0.5 * yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Px_vavavaoa_s2 * 1] = t10; op[Px_vavavaoa_s2 * 1 + 1] = t11; op[Px_vavavaoa_s2 * 1 + 2] = t12; op[Px_vavavaoa_s2 * 1 + 3] = t13;
              op[Px_vavavaoa_s2 * 2] = t20; op[Px_vavavaoa_s2 * 2 + 1] = t21; op[Px_vavavaoa_s2 * 2 + 2] = t22; op[Px_vavavaoa_s2 * 2 + 3] = t23;
              op[Px_vavavaoa_s2 * 3] = t30; op[Px_vavavaoa_s2 * 3 + 1] = t31; op[Px_vavavaoa_s2 * 3 + 2] = t32; op[Px_vavavaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Px_vavavaoa + a + Px_vavavaoa_s1 * b + Px_vavavaoa_s2 * c + Px_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Px_vavavaoa_s2 * 1];
              double t20 = op[Px_vavavaoa_s2 * 2];
              double t30 = op[Px_vavavaoa_s2 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[1];
                const double y2 = 0.5 * yp0[2];
                const double y3 = 0.5 * yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Px_vavavaoa_s2 * 1] = t10;
              op[Px_vavavaoa_s2 * 2] = t20;
              op[Px_vavavaoa_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Px_vavavaoa + a + Px_vavavaoa_s1 * b + Px_vavavaoa_s2 * c + Px_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
                const double y0 = 0.5 * yp0[0];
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Px_vbvbvbob + A + Px_vbvbvbob_s1 * B + Px_vbvbvbob_s2 * C + Px_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Px_vbvbvbob_s2 * 1];
              double t11 = op[Px_vbvbvbob_s2 * 1 + 1];
              double t12 = op[Px_vbvbvbob_s2 * 1 + 2];
              double t13 = op[Px_vbvbvbob_s2 * 1 + 3];
              double t20 = op[Px_vbvbvbob_s2 * 2];
              double t21 = op[Px_vbvbvbob_s2 * 2 + 1];
              double t22 = op[Px_vbvbvbob_s2 * 2 + 2];
              double t23 = op[Px_vbvbvbob_s2 * 2 + 3];
              double t30 = op[Px_vbvbvbob_s2 * 3];
              double t31 = op[Px_vbvbvbob_s2 * 3 + 1];
              double t32 = op[Px_vbvbvbob_s2 * 3 + 2];
              double t33 = op[Px_vbvbvbob_s2 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[1];
                const double y2 = 0.5 * yp0[2];
                const double y3 = 0.5 * yp0[3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Px_vbvbvbob_s2 * 1] = t10; op[Px_vbvbvbob_s2 * 1 + 1] = t11; op[Px_vbvbvbob_s2 * 1 + 2] = t12; op[Px_vbvbvbob_s2 * 1 + 3] = t13;
              op[Px_vbvbvbob_s2 * 2] = t20; op[Px_vbvbvbob_s2 * 2 + 1] = t21; op[Px_vbvbvbob_s2 * 2 + 2] = t22; op[Px_vbvbvbob_s2 * 2 + 3] = t23;
              op[Px_vbvbvbob_s2 * 3] = t30; op[Px_vbvbvbob_s2 * 3 + 1] = t31; op[Px_vbvbvbob_s2 * 3 + 2] = t32; op[Px_vbvbvbob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Px_vbvbvbob + A + Px_vbvbvbob_s1 * B + Px_vbvbvbob_s2 * C + Px_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Px_vbvbvbob_s2 * 1];
              double t20 = op[Px_vbvbvbob_s2 * 2];
              double t30 = op[Px_vbvbvbob_s2 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[1];
                const double y2 = 0.5 * yp0[2];
                const double y3 = 0.5 * yp0[3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Px_vbvbvbob_s2 * 1] = t10;
              op[Px_vbvbvbob_s2 * 2] = t20;
              op[Px_vbvbvbob_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Px_vbvbvbob + A + Px_vbvbvbob_s1 * B + Px_vbvbvbob_s2 * C + Px_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * J + T2bb_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
                const double y0 = 0.5 * yp0[0];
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Pv_vavbvaob + a + Pv_vavbvaob_s1 * B + Pv_vavbvaob_s2 * c + Pv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Pv_vavbvaob_s2 * 1];
              double t11 = op[Pv_vavbvaob_s2 * 1 + 1];
              double t12 = op[Pv_vavbvaob_s2 * 1 + 2];
              double t13 = op[Pv_vavbvaob_s2 * 1 + 3];
              double t20 = op[Pv_vavbvaob_s2 * 2];
              double t21 = op[Pv_vavbvaob_s2 * 2 + 1];
              double t22 = op[Pv_vavbvaob_s2 * 2 + 2];
              double t23 = op[Pv_vavbvaob_s2 * 2 + 3];
              double t30 = op[Pv_vavbvaob_s2 * 3];
              double t31 = op[Pv_vavbvaob_s2 * 3 + 1];
              double t32 = op[Pv_vavbvaob_s2 * 3 + 2];
              double t33 = op[Pv_vavbvaob_s2 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Pv_vavbvaob_s2 * 1] = t10; op[Pv_vavbvaob_s2 * 1 + 1] = t11; op[Pv_vavbvaob_s2 * 1 + 2] = t12; op[Pv_vavbvaob_s2 * 1 + 3] = t13;
              op[Pv_vavbvaob_s2 * 2] = t20; op[Pv_vavbvaob_s2 * 2 + 1] = t21; op[Pv_vavbvaob_s2 * 2 + 2] = t22; op[Pv_vavbvaob_s2 * 2 + 3] = t23;
              op[Pv_vavbvaob_s2 * 3] = t30; op[Pv_vavbvaob_s2 * 3 + 1] = t31; op[Pv_vavbvaob_s2 * 3 + 2] = t32; op[Pv_vavbvaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Pv_vavbvaob + a + Pv_vavbvaob_s1 * B + Pv_vavbvaob_s2 * c + Pv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Pv_vavbvaob_s2 * 1];
              double t20 = op[Pv_vavbvaob_s2 * 2];
              double t30 = op[Pv_vavbvaob_s2 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Pv_vavbvaob_s2 * 1] = t10;
              op[Pv_vavbvaob_s2 * 2] = t20;
              op[Pv_vavbvaob_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Pv_vavbvaob + a + Pv_vavbvaob_s1 * B + Pv_vavbvaob_s2 * c + Pv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Pv_vbvavboa + A + Pv_vbvavboa_s1 * b + Pv_vbvavboa_s2 * C + Pv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Pv_vbvavboa_s2 * 1];
              double t11 = op[Pv_vbvavboa_s2 * 1 + 1];
              double t12 = op[Pv_vbvavboa_s2 * 1 + 2];
              double t13 = op[Pv_vbvavboa_s2 * 1 + 3];
              double t20 = op[Pv_vbvavboa_s2 * 2];
              double t21 = op[Pv_vbvavboa_s2 * 2 + 1];
              double t22 = op[Pv_vbvavboa_s2 * 2 + 2];
              double t23 = op[Pv_vbvavboa_s2 * 2 + 3];
              double t30 = op[Pv_vbvavboa_s2 * 3];
              double t31 = op[Pv_vbvavboa_s2 * 3 + 1];
              double t32 = op[Pv_vbvavboa_s2 * 3 + 2];
              double t33 = op[Pv_vbvavboa_s2 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Pv_vbvavboa_s2 * 1] = t10; op[Pv_vbvavboa_s2 * 1 + 1] = t11; op[Pv_vbvavboa_s2 * 1 + 2] = t12; op[Pv_vbvavboa_s2 * 1 + 3] = t13;
              op[Pv_vbvavboa_s2 * 2] = t20; op[Pv_vbvavboa_s2 * 2 + 1] = t21; op[Pv_vbvavboa_s2 * 2 + 2] = t22; op[Pv_vbvavboa_s2 * 2 + 3] = t23;
              op[Pv_vbvavboa_s2 * 3] = t30; op[Pv_vbvavboa_s2 * 3 + 1] = t31; op[Pv_vbvavboa_s2 * 3 + 2] = t32; op[Pv_vbvavboa_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Pv_vbvavboa + A + Pv_vbvavboa_s1 * b + Pv_vbvavboa_s2 * C + Pv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Pv_vbvavboa_s2 * 1];
              double t20 = op[Pv_vbvavboa_s2 * 2];
              double t30 = op[Pv_vbvavboa_s2 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Pv_vbvavboa_s2 * 1] = t10;
              op[Pv_vbvavboa_s2 * 2] = t20;
              op[Pv_vbvavboa_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Pv_vbvavboa + A + Pv_vbvavboa_s1 * b + Pv_vbvavboa_s2 * C + Pv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
          double* __restrict r = Px_vavaoaoa + Px_vavaoaoa_s1 * b + Px_vavaoaoa_s2 * i + Px_vavaoaoa_s3 * j;
          const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
          const double w = 0.25 * 1.0;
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
          double* __restrict r = Px_vavaoaoa + Px_vavaoaoa_s1 * b + Px_vavaoaoa_s2 * i + Px_vavaoaoa_s3 * j;
          const double* __restrict p0 = Zaa + Zaa_s1 * b + Zaa_s2 * i + Zaa_s3 * j;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Px_vbvbobob + Px_vbvbobob_s1 * B + Px_vbvbobob_s2 * I + Px_vbvbobob_s3 * J;
          const double* __restrict p0 = T2bb + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
          const double w = 0.25 * 1.0;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Px_vbvbobob + Px_vbvbobob_s1 * B + Px_vbvbobob_s2 * I + Px_vbvbobob_s3 * J;
          const double* __restrict p0 = Zbb + Zbb_s1 * B + Zbb_s2 * I + Zbb_s3 * J;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Pv_vavboaob + Pv_vavboaob_s1 * B + Pv_vavboaob_s2 * i + Pv_vavboaob_s3 * J;
          const double* __restrict p0 = T2ab + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * J;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Pv_vavboaob + Pv_vavboaob_s1 * B + Pv_vavboaob_s2 * i + Pv_vavboaob_s3 * J;
          const double* __restrict p0 = Zab + Zab_s1 * B + Zab_s2 * i + Zab_s3 * J;
          const double w = 4.0 * 1.0;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
