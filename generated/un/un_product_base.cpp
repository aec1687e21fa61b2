// Written by generated/tools/gen_kernels.py from generated/tools/un_product_base.terms; do not edit.
#include "generated/un/un.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"

#include <cstdint>

namespace kelvane {

void oo_un_kernel_product_base(double* Rcoa, double* Rcob, double* Rcva, double* Rcvb, double* Rova, double* Rovb, double* Raa, double* Rbb, double* Rab, const double* T2aa, const double* T2bb, const double* T2ab, const double* Zcoa, const double* Zcob, const double* Zcva, const double* Zcvb, const double* Zova, const double* Zovb, const double* Zaa, const double* Zbb, const double* Zab, const double* h_caca, const double* h_cbcb, const double* h_oaca, const double* h_obcb, const double* h_vaca, const double* h_vbcb, const double* h_oaoa, const double* h_obob, const double* h_vaoa, const double* h_vbob, const double* h_vava, const double* h_vbvb, const double* x_cacacaca, const double* x_cbcbcbcb, const double* v_cacbcacb, const double* x_oacacaca, const double* x_obcbcbcb, const double* v_oacbcacb, const double* v_obcacbca, const double* x_vacacaca, const double* x_vbcbcbcb, const double* v_vacbcacb, const double* v_vbcacbca, const double* x_oacaoaca, const double* x_obcbobcb, const double* v_oacboacb, const double* v_obcaobca, const double* x_vacaoaca, const double* x_vbcbobcb, const double* v_vacboacb, const double* v_vbcaobca, const double* v_cavboacb, const double* v_cbvaobca, const double* x_vaoacaca, const double* x_vbobcbcb, const double* v_vaobcacb, const double* v_vboacbca, const double* x_vacavaca, const double* x_vbcbvbcb, const double* v_vacbvacb, const double* v_vbcavbca, const double* x_vavacaca, const double* x_vbvbcbcb, const double* v_vavbcacb, const double* x_oaoaoaca, const double* x_obobobcb, const double* v_oaoboacb, const double* v_oboaobca, const double* x_vaoaoaca, const double* x_vbobobcb, const double* v_vaoboacb, const double* v_vboaobca, const double* v_vaobcaob, const double* v_vboacboa, const double* x_oaoavaca, const double* x_obobvbcb, const double* v_oaobvacb, const double* v_oboavbca, const double* x_vaoavaca, const double* x_vbobvbcb, const double* v_vaobvacb, const double* v_vboavbca, const double* v_oavbvacb, const double* v_obvavbca, const double* x_vavaoaca, const double* x_vbvbobcb, const double* v_vavboacb, const double* v_vbvaobca, const double* x_vavavaca, const double* x_vbvbvbcb, const double* v_vavbvacb, const double* v_vbvavbca, const double* x_oaoaoaoa, const double* x_obobobob, const double* v_oaoboaob, const double* x_vaoaoaoa, const double* x_vbobobob, const double* v_vaoboaob, const double* v_vboaoboa, const double* x_vaoavaoa, const double* x_vbobvbob, const double* v_vaobvaob, const double* v_vboavboa, const double* x_vavaoaoa, const double* x_vbvbobob, const double* v_vavboaob, const double* x_vavavaoa, const double* x_vbvbvbob, const double* v_vavbvaob, const double* v_vbvavboa, const double* x_vavavava, const double* x_vbvbvbvb, const double* v_vavbvavb, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Rcoa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rcob_s1 = static_cast<int64_t>(Nob);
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
  const int64_t x_vaoacaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vaoacaca_s2 = x_vaoacaca_s1 * Noa;
  const int64_t x_vaoacaca_s3 = x_vaoacaca_s2 * Nc;
  const int64_t x_vbobcbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbobcbcb_s2 = x_vbobcbcb_s1 * Nob;
  const int64_t x_vbobcbcb_s3 = x_vbobcbcb_s2 * Nc;
  const int64_t v_vaobcacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaobcacb_s2 = v_vaobcacb_s1 * Nob;
  const int64_t v_vaobcacb_s3 = v_vaobcacb_s2 * Nc;
  const int64_t v_vboacbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboacbca_s2 = v_vboacbca_s1 * Noa;
  const int64_t v_vboacbca_s3 = v_vboacbca_s2 * Nc;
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
  const int64_t x_vavacaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vavacaca_s2 = x_vavacaca_s1 * Nva;
  const int64_t x_vavacaca_s3 = x_vavacaca_s2 * Nc;
  const int64_t x_vbvbcbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbvbcbcb_s2 = x_vbvbcbcb_s1 * Nvb;
  const int64_t x_vbvbcbcb_s3 = x_vbvbcbcb_s2 * Nc;
  const int64_t v_vavbcacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavbcacb_s2 = v_vavbcacb_s1 * Nvb;
  const int64_t v_vavbcacb_s3 = v_vavbcacb_s2 * Nc;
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
  const int64_t v_vaoboacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaoboacb_s2 = v_vaoboacb_s1 * Nob;
  const int64_t v_vaoboacb_s3 = v_vaoboacb_s2 * Noa;
  const int64_t v_vboaobca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboaobca_s2 = v_vboaobca_s1 * Noa;
  const int64_t v_vboaobca_s3 = v_vboaobca_s2 * Nob;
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
  const int64_t x_vaoavaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vaoavaca_s2 = x_vaoavaca_s1 * Noa;
  const int64_t x_vaoavaca_s3 = x_vaoavaca_s2 * Nva;
  const int64_t x_vbobvbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbobvbcb_s2 = x_vbobvbcb_s1 * Nob;
  const int64_t x_vbobvbcb_s3 = x_vbobvbcb_s2 * Nvb;
  const int64_t v_vaobvacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vaobvacb_s2 = v_vaobvacb_s1 * Nob;
  const int64_t v_vaobvacb_s3 = v_vaobvacb_s2 * Nva;
  const int64_t v_vboavbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vboavbca_s2 = v_vboavbca_s1 * Noa;
  const int64_t v_vboavbca_s3 = v_vboavbca_s2 * Nvb;
  const int64_t x_vavaoaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vavaoaca_s2 = x_vavaoaca_s1 * Nva;
  const int64_t x_vavaoaca_s3 = x_vavaoaca_s2 * Noa;
  const int64_t x_vbvbobcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbvbobcb_s2 = x_vbvbobcb_s1 * Nvb;
  const int64_t x_vbvbobcb_s3 = x_vbvbobcb_s2 * Nob;
  const int64_t v_vavboacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavboacb_s2 = v_vavboacb_s1 * Nvb;
  const int64_t v_vavboacb_s3 = v_vavboacb_s2 * Noa;
  const int64_t v_vbvaobca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbvaobca_s2 = v_vbvaobca_s1 * Nva;
  const int64_t v_vbvaobca_s3 = v_vbvaobca_s2 * Nob;
  const int64_t x_vavavaca_s1 = static_cast<int64_t>(Nva);
  const int64_t x_vavavaca_s2 = x_vavavaca_s1 * Nva;
  const int64_t x_vavavaca_s3 = x_vavavaca_s2 * Nva;
  const int64_t x_vbvbvbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x_vbvbvbcb_s2 = x_vbvbvbcb_s1 * Nvb;
  const int64_t x_vbvbvbcb_s3 = x_vbvbvbcb_s2 * Nvb;
  const int64_t v_vavbvacb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavbvacb_s2 = v_vavbvacb_s1 * Nvb;
  const int64_t v_vavbvacb_s3 = v_vavbvacb_s2 * Nva;
  const int64_t v_vbvavbca_s1 = static_cast<int64_t>(Nvb);
  const int64_t v_vbvavbca_s2 = v_vbvavbca_s1 * Nva;
  const int64_t v_vbvavbca_s3 = v_vbvavbca_s2 * Nvb;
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
  const int64_t v_vavbvavb_s1 = static_cast<int64_t>(Nva);
  const int64_t v_vavbvavb_s2 = v_vavbvavb_s1 * Nvb;
  const int64_t v_vavbvavb_s3 = v_vavbvavb_s2 * Nva;
  const int64_t f_caca_s1 = static_cast<int64_t>(Nc);
  const int64_t f_cbcb_s1 = static_cast<int64_t>(Nc);
  const int64_t f_oaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t f_obob_s1 = static_cast<int64_t>(Nob);
  const int64_t f_vava_s1 = static_cast<int64_t>(Nva);
  const int64_t f_vbvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t f_oaca_s1 = static_cast<int64_t>(Noa);
  const int64_t f_obcb_s1 = static_cast<int64_t>(Nob);
  const int64_t f_vaca_s1 = static_cast<int64_t>(Nva);
  const int64_t f_vbcb_s1 = static_cast<int64_t>(Nvb);
  const int64_t f_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t f_vbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t fz_oaoa_s1 = static_cast<int64_t>(Noa);
  const int64_t fz_obob_s1 = static_cast<int64_t>(Nob);
  const int64_t fz_vava_s1 = static_cast<int64_t>(Nva);
  const int64_t fz_vbvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t fz_vaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t fz_vbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vzx_vaoaoaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Vzx_vaoaoaoa_s2 = Vzx_vaoaoaoa_s1 * Noa;
  const int64_t Vzx_vaoaoaoa_s3 = Vzx_vaoaoaoa_s2 * Noa;
  const int64_t Vzx_vbobobob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vzx_vbobobob_s2 = Vzx_vbobobob_s1 * Nob;
  const int64_t Vzx_vbobobob_s3 = Vzx_vbobobob_s2 * Nob;
  const int64_t Vzv_vaoboaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Vzv_vaoboaob_s2 = Vzv_vaoboaob_s1 * Nob;
  const int64_t Vzv_vaoboaob_s3 = Vzv_vaoboaob_s2 * Noa;
  const int64_t Vzv_vboaoboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vzv_vboaoboa_s2 = Vzv_vboaoboa_s1 * Noa;
  const int64_t Vzv_vboaoboa_s3 = Vzv_vboaoboa_s2 * Nob;
  const int64_t Vzx_vavavaoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Vzx_vavavaoa_s2 = Vzx_vavavaoa_s1 * Nva;
  const int64_t Vzx_vavavaoa_s3 = Vzx_vavavaoa_s2 * Nva;
  const int64_t Vzx_vbvbvbob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vzx_vbvbvbob_s2 = Vzx_vbvbvbob_s1 * Nvb;
  const int64_t Vzx_vbvbvbob_s3 = Vzx_vbvbvbob_s2 * Nvb;
  const int64_t Vzv_vavbvaob_s1 = static_cast<int64_t>(Nva);
  const int64_t Vzv_vavbvaob_s2 = Vzv_vavbvaob_s1 * Nvb;
  const int64_t Vzv_vavbvaob_s3 = Vzv_vavbvaob_s2 * Nva;
  const int64_t Vzv_vbvavboa_s1 = static_cast<int64_t>(Nvb);
  const int64_t Vzv_vbvavboa_s2 = Vzv_vbvavboa_s1 * Nva;
  const int64_t Vzv_vbvavboa_s3 = Vzv_vbvavboa_s2 * Nvb;
  const int64_t f_caca_n = static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc);
  const int64_t f_cbcb_n = static_cast<int64_t>(Nc) * static_cast<int64_t>(Nc);
  const int64_t f_oaoa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t f_obob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t f_vava_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t f_vbvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t f_oaca_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Nc);
  const int64_t f_obcb_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nc);
  const int64_t f_vaca_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nc);
  const int64_t f_vbcb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nc);
  const int64_t f_vaoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t f_vbob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t fz_oaoa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t fz_obob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t fz_vava_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t fz_vbvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t fz_vaoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t fz_vbob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Vzx_vaoaoaoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Vzx_vbobobob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Vzv_vaoboaob_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob);
  const int64_t Vzv_vboaoboa_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa);
  const int64_t Vzx_vavavaoa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Vzx_vbvbvbob_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Vzv_vavbvaob_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  const int64_t Vzv_vbvavboa_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n + Vzv_vboaoboa_n + Vzx_vavavaoa_n + Vzx_vbvbvbob_n + Vzv_vavbvaob_n + Vzv_vbvavboa_n), 1));
  double* const __restrict f_caca = scratch + 0;
  double* const __restrict f_cbcb = scratch + f_caca_n;
  double* const __restrict f_oaoa = scratch + f_caca_n + f_cbcb_n;
  double* const __restrict f_obob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n;
  double* const __restrict f_vava = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n;
  double* const __restrict f_vbvb = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n;
  double* const __restrict f_oaca = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n;
  double* const __restrict f_obcb = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n;
  double* const __restrict f_vaca = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n;
  double* const __restrict f_vbcb = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n;
  double* const __restrict f_vaoa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n;
  double* const __restrict f_vbob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n;
  double* const __restrict fz_oaoa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n;
  double* const __restrict fz_obob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n;
  double* const __restrict fz_vava = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n;
  double* const __restrict fz_vbvb = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n;
  double* const __restrict fz_vaoa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n;
  double* const __restrict fz_vbob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n;
  double* const __restrict Vzx_vaoaoaoa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n;
  double* const __restrict Vzx_vbobobob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n;
  double* const __restrict Vzv_vaoboaob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n;
  double* const __restrict Vzv_vboaoboa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n;
  double* const __restrict Vzx_vavavaoa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n + Vzv_vboaoboa_n;
  double* const __restrict Vzx_vbvbvbob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n + Vzv_vboaoboa_n + Vzx_vavavaoa_n;
  double* const __restrict Vzv_vavbvaob = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n + Vzv_vboaoboa_n + Vzx_vavavaoa_n + Vzx_vbvbvbob_n;
  double* const __restrict Vzv_vbvavboa = scratch + f_caca_n + f_cbcb_n + f_oaoa_n + f_obob_n + f_vava_n + f_vbvb_n + f_oaca_n + f_obcb_n + f_vaca_n + f_vbcb_n + f_vaoa_n + f_vbob_n + fz_oaoa_n + fz_obob_n + fz_vava_n + fz_vbvb_n + fz_vaoa_n + fz_vbob_n + Vzx_vaoaoaoa_n + Vzx_vbobobob_n + Vzv_vaoboaob_n + Vzv_vboaoboa_n + Vzx_vavavaoa_n + Vzx_vbvbvbob_n + Vzv_vavbvaob_n;
  for (int64_t n = 0; n < f_caca_n; ++n) {
    f_caca[n] = 0.0;
  }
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
        f_caca[x + f_caca_s1 * y] += acc;
      }
    }
  }
  for (int64_t y = 0; y < Nc; ++y) {
    {
      double* __restrict r = f_caca + f_caca_s1 * y;
      const double* __restrict p0 = h_caca + h_caca_s1 * y;
      for (int64_t x = 0; x < Nc; ++x) {
        r[x] += p0[x];
      }
    }
  }
  for (int64_t y = 0; y < Nc; ++y) {
    for (int64_t z = 0; z < Nc; ++z) {
      {
        double* __restrict r = f_caca + f_caca_s1 * y;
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
        double* __restrict r = f_caca + f_caca_s1 * y;
        const double* __restrict p0 = v_cacbcacb + v_cacbcacb_s1 * Z + v_cacbcacb_s2 * y + v_cacbcacb_s3 * Z;
        for (int64_t x = 0; x < Nc; ++x) {
          r[x] += p0[x];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_cbcb_n; ++n) {
    f_cbcb[n] = 0.0;
  }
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
        f_cbcb[X + f_cbcb_s1 * Y] += acc;
      }
    }
  }
  for (int64_t Y = 0; Y < Nc; ++Y) {
    {
      double* __restrict r = f_cbcb + f_cbcb_s1 * Y;
      const double* __restrict p0 = h_cbcb + h_cbcb_s1 * Y;
      for (int64_t X = 0; X < Nc; ++X) {
        r[X] += p0[X];
      }
    }
  }
  for (int64_t Y = 0; Y < Nc; ++Y) {
    for (int64_t Z = 0; Z < Nc; ++Z) {
      {
        double* __restrict r = f_cbcb + f_cbcb_s1 * Y;
        const double* __restrict p0 = x_cbcbcbcb + x_cbcbcbcb_s1 * Z + x_cbcbcbcb_s2 * Y + x_cbcbcbcb_s3 * Z;
        for (int64_t X = 0; X < Nc; ++X) {
          r[X] += p0[X];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_oaoa_n; ++n) {
    f_oaoa[n] = 0.0;
  }
  for (int64_t j = 0; j < Noa; ++j) {
    {
      double* __restrict r = f_oaoa + f_oaoa_s1 * j;
      const double* __restrict p0 = h_oaoa + h_oaoa_s1 * j;
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = f_oaoa + f_oaoa_s1 * j;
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
        double* __restrict r = f_oaoa + f_oaoa_s1 * j;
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
        double* __restrict r = f_oaoa + f_oaoa_s1 * j;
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
        double* __restrict r = f_oaoa + f_oaoa_s1 * j;
        const double* __restrict p0 = v_oaoboaob + v_oaoboaob_s1 * K + v_oaoboaob_s2 * j + v_oaoboaob_s3 * K;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_obob_n; ++n) {
    f_obob[n] = 0.0;
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        for (int64_t k = 0; k < Noa; ++k) {
          acc += v_oaoboaob[k + v_oaoboaob_s1 * I + v_oaoboaob_s2 * k + v_oaoboaob_s3 * J];
        }
        f_obob[I + f_obob_s1 * J] += acc;
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    {
      double* __restrict r = f_obob + f_obob_s1 * J;
      const double* __restrict p0 = h_obob + h_obob_s1 * J;
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] += p0[I];
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = f_obob + f_obob_s1 * J;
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
        double* __restrict r = f_obob + f_obob_s1 * J;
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
        double* __restrict r = f_obob + f_obob_s1 * J;
        const double* __restrict p0 = x_obobobob + x_obobobob_s1 * K + x_obobobob_s2 * J + x_obobobob_s3 * K;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vava_n; ++n) {
    f_vava[n] = 0.0;
  }
  for (int64_t b = 0; b < Nva; ++b) {
    {
      double* __restrict r = f_vava + f_vava_s1 * b;
      const double* __restrict p0 = h_vava + h_vava_s1 * b;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = f_vava + f_vava_s1 * b;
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
        double* __restrict r = f_vava + f_vava_s1 * b;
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
        double* __restrict r = f_vava + f_vava_s1 * b;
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
        double* __restrict r = f_vava + f_vava_s1 * b;
        const double* __restrict p0 = v_vaobvaob + v_vaobvaob_s1 * K + v_vaobvaob_s2 * b + v_vaobvaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vbvb_n; ++n) {
    f_vbvb[n] = 0.0;
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    {
      double* __restrict r = f_vbvb + f_vbvb_s1 * B;
      const double* __restrict p0 = h_vbvb + h_vbvb_s1 * B;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = f_vbvb + f_vbvb_s1 * B;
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
        double* __restrict r = f_vbvb + f_vbvb_s1 * B;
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
        double* __restrict r = f_vbvb + f_vbvb_s1 * B;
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
        double* __restrict r = f_vbvb + f_vbvb_s1 * B;
        const double* __restrict p0 = v_vboavboa + v_vboavboa_s1 * k + v_vboavboa_s2 * B + v_vboavboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_oaca_n; ++n) {
    f_oaca[n] = 0.0;
  }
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
        f_oaca[i + f_oaca_s1 * x] += acc;
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = f_oaca + f_oaca_s1 * x;
      const double* __restrict p0 = h_oaca + h_oaca_s1 * x;
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] += p0[i];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = f_oaca + f_oaca_s1 * x;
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
        double* __restrict r = f_oaca + f_oaca_s1 * x;
        const double* __restrict p0 = v_oacbcacb + v_oacbcacb_s1 * Y + v_oacbcacb_s2 * x + v_oacbcacb_s3 * Y;
        for (int64_t i = 0; i < Noa; ++i) {
          r[i] += p0[i];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_obcb_n; ++n) {
    f_obcb[n] = 0.0;
  }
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
        f_obcb[I + f_obcb_s1 * X] += acc;
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = f_obcb + f_obcb_s1 * X;
      const double* __restrict p0 = h_obcb + h_obcb_s1 * X;
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] += p0[I];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = f_obcb + f_obcb_s1 * X;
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
        double* __restrict r = f_obcb + f_obcb_s1 * X;
        const double* __restrict p0 = v_obcacbca + v_obcacbca_s1 * y + v_obcacbca_s2 * X + v_obcacbca_s3 * y;
        for (int64_t I = 0; I < Nob; ++I) {
          r[I] += p0[I];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vaca_n; ++n) {
    f_vaca[n] = 0.0;
  }
  for (int64_t x = 0; x < Nc; ++x) {
    {
      double* __restrict r = f_vaca + f_vaca_s1 * x;
      const double* __restrict p0 = h_vaca + h_vaca_s1 * x;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      {
        double* __restrict r = f_vaca + f_vaca_s1 * x;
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
        double* __restrict r = f_vaca + f_vaca_s1 * x;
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
        double* __restrict r = f_vaca + f_vaca_s1 * x;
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
        double* __restrict r = f_vaca + f_vaca_s1 * x;
        const double* __restrict p0 = v_vaobcaob + v_vaobcaob_s1 * K + v_vaobcaob_s2 * x + v_vaobcaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vbcb_n; ++n) {
    f_vbcb[n] = 0.0;
  }
  for (int64_t X = 0; X < Nc; ++X) {
    {
      double* __restrict r = f_vbcb + f_vbcb_s1 * X;
      const double* __restrict p0 = h_vbcb + h_vbcb_s1 * X;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      {
        double* __restrict r = f_vbcb + f_vbcb_s1 * X;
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
        double* __restrict r = f_vbcb + f_vbcb_s1 * X;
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
        double* __restrict r = f_vbcb + f_vbcb_s1 * X;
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
        double* __restrict r = f_vbcb + f_vbcb_s1 * X;
        const double* __restrict p0 = v_vboacboa + v_vboacboa_s1 * k + v_vboacboa_s2 * X + v_vboacboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vaoa_n; ++n) {
    f_vaoa[n] = 0.0;
  }
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = f_vaoa + f_vaoa_s1 * i;
      const double* __restrict p0 = h_vaoa + h_vaoa_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t x = 0; x < Nc; ++x) {
      {
        double* __restrict r = f_vaoa + f_vaoa_s1 * i;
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
        double* __restrict r = f_vaoa + f_vaoa_s1 * i;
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
        double* __restrict r = f_vaoa + f_vaoa_s1 * i;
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
        double* __restrict r = f_vaoa + f_vaoa_s1 * i;
        const double* __restrict p0 = v_vaoboaob + v_vaoboaob_s1 * K + v_vaoboaob_s2 * i + v_vaoboaob_s3 * K;
        for (int64_t a = 0; a < Nva; ++a) {
          r[a] += p0[a];
        }
      }
    }
  }
  for (int64_t n = 0; n < f_vbob_n; ++n) {
    f_vbob[n] = 0.0;
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = f_vbob + f_vbob_s1 * I;
      const double* __restrict p0 = h_vbob + h_vbob_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t X = 0; X < Nc; ++X) {
      {
        double* __restrict r = f_vbob + f_vbob_s1 * I;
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
        double* __restrict r = f_vbob + f_vbob_s1 * I;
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
        double* __restrict r = f_vbob + f_vbob_s1 * I;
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
        double* __restrict r = f_vbob + f_vbob_s1 * I;
        const double* __restrict p0 = v_vboaoboa + v_vboaoboa_s1 * k + v_vboaoboa_s2 * I + v_vboaoboa_s3 * k;
        for (int64_t A = 0; A < Nvb; ++A) {
          r[A] += p0[A];
        }
      }
    }
  }
  for (int64_t n = 0; n < fz_oaoa_n; ++n) {
    fz_oaoa[n] = 0.0;
  }
  la_multiply_blocked(f_oaca, Zcoa, fz_oaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcoa, f_oaca, fz_oaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vaoa, Zova, fz_oaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, -1, 1.0, 1.0);
  la_multiply_blocked(Zova, f_vaoa, fz_oaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, -1, 1.0, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t x = 0; x < Nc; ++x) {
          acc -= gk_dot(Zcva + Zcva_s1 * x, x_vaoaoaca + x_vaoaoaca_s1 * i + x_vaoaoaca_s2 * j + x_vaoaoaca_s3 * x, static_cast<int64_t>(Nva));
        }
        for (int64_t x = 0; x < Nc; ++x) {
          acc -= gk_dot(Zcva + Zcva_s1 * x, x_vaoaoaca + x_vaoaoaca_s1 * j + x_vaoaoaca_s2 * i + x_vaoaoaca_s3 * x, static_cast<int64_t>(Nva));
        }
        for (int64_t X = 0; X < Nc; ++X) {
          acc += gk_dot(Zcvb + Zcvb_s1 * X, v_vboacboa + v_vboacboa_s1 * i + v_vboacboa_s2 * X + v_vboacboa_s3 * j, static_cast<int64_t>(Nvb));
        }
        for (int64_t X = 0; X < Nc; ++X) {
          acc += gk_dot(Zcvb + Zcvb_s1 * X, v_vboacboa + v_vboacboa_s1 * j + v_vboacboa_s2 * X + v_vboacboa_s3 * i, static_cast<int64_t>(Nvb));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc -= gk_dot(Zova + Zova_s1 * k, x_vaoaoaoa + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * j + x_vaoaoaoa_s3 * k, static_cast<int64_t>(Nva));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc -= gk_dot(Zova + Zova_s1 * k, x_vaoaoaoa + x_vaoaoaoa_s1 * j + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * k, static_cast<int64_t>(Nva));
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += gk_dot(Zovb + Zovb_s1 * K, v_vboaoboa + v_vboaoboa_s1 * i + v_vboaoboa_s2 * K + v_vboaoboa_s3 * j, static_cast<int64_t>(Nvb));
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc += gk_dot(Zovb + Zovb_s1 * K, v_vboaoboa + v_vboaoboa_s1 * j + v_vboaoboa_s2 * K + v_vboaoboa_s3 * i, static_cast<int64_t>(Nvb));
        }
        fz_oaoa[i + fz_oaoa_s1 * j] += acc;
      }
    }
  }
  for (int64_t n = 0; n < fz_obob_n; ++n) {
    fz_obob[n] = 0.0;
  }
  la_multiply_blocked(f_obcb, Zcob, fz_obob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcob, f_obcb, fz_obob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vbob, Zovb, fz_obob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, 1.0, 1.0);
  la_multiply_blocked(Zovb, f_vbob, fz_obob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, 1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        for (int64_t X = 0; X < Nc; ++X) {
          acc -= gk_dot(Zcvb + Zcvb_s1 * X, x_vbobobcb + x_vbobobcb_s1 * I + x_vbobobcb_s2 * J + x_vbobobcb_s3 * X, static_cast<int64_t>(Nvb));
        }
        for (int64_t X = 0; X < Nc; ++X) {
          acc -= gk_dot(Zcvb + Zcvb_s1 * X, x_vbobobcb + x_vbobobcb_s1 * J + x_vbobobcb_s2 * I + x_vbobobcb_s3 * X, static_cast<int64_t>(Nvb));
        }
        for (int64_t x = 0; x < Nc; ++x) {
          acc += gk_dot(Zcva + Zcva_s1 * x, v_vaobcaob + v_vaobcaob_s1 * I + v_vaobcaob_s2 * x + v_vaobcaob_s3 * J, static_cast<int64_t>(Nva));
        }
        for (int64_t x = 0; x < Nc; ++x) {
          acc += gk_dot(Zcva + Zcva_s1 * x, v_vaobcaob + v_vaobcaob_s1 * J + v_vaobcaob_s2 * x + v_vaobcaob_s3 * I, static_cast<int64_t>(Nva));
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc -= gk_dot(Zovb + Zovb_s1 * K, x_vbobobob + x_vbobobob_s1 * I + x_vbobobob_s2 * J + x_vbobobob_s3 * K, static_cast<int64_t>(Nvb));
        }
        for (int64_t K = 0; K < Nob; ++K) {
          acc -= gk_dot(Zovb + Zovb_s1 * K, x_vbobobob + x_vbobobob_s1 * J + x_vbobobob_s2 * I + x_vbobobob_s3 * K, static_cast<int64_t>(Nvb));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(Zova + Zova_s1 * k, v_vaoboaob + v_vaoboaob_s1 * I + v_vaoboaob_s2 * k + v_vaoboaob_s3 * J, static_cast<int64_t>(Nva));
        }
        for (int64_t k = 0; k < Noa; ++k) {
          acc += gk_dot(Zova + Zova_s1 * k, v_vaoboaob + v_vaoboaob_s1 * J + v_vaoboaob_s2 * k + v_vaoboaob_s3 * I, static_cast<int64_t>(Nva));
        }
        fz_obob[I + fz_obob_s1 * J] += acc;
      }
    }
  }
  for (int64_t n = 0; n < fz_vava_n; ++n) {
    fz_vava[n] = 0.0;
  }
  la_multiply_blocked(f_vaca, Zcva, fz_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcva, f_vaca, fz_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vaoa, Zova, fz_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zova, f_vaoa, fz_vava, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t x = 0; x < Nc; ++x) {
          acc += gk_dot_strided(Zcva + Zcva_s1 * x, 1, x_vavavaca + b + x_vavavaca_s2 * a + x_vavavaca_s3 * x, x_vavavaca_s1, Nva);
        }
        for (int64_t X = 0; X < Nc; ++X) {
          acc += gk_dot_strided(Zcvb + Zcvb_s1 * X, 1, v_vavbvacb + b + v_vavbvacb_s2 * a + v_vavbvacb_s3 * X, v_vavbvacb_s1, Nvb);
        }
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot_strided(Zova + Zova_s1 * i, 1, x_vavavaoa + b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * i, x_vavavaoa_s1, Nva);
        }
        for (int64_t I = 0; I < Nob; ++I) {
          acc += gk_dot_strided(Zovb + Zovb_s1 * I, 1, v_vavbvaob + b + v_vavbvaob_s2 * a + v_vavbvaob_s3 * I, v_vavbvaob_s1, Nvb);
        }
        fz_vava[a + fz_vava_s1 * b] += acc;
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = fz_vava + fz_vava_s1 * b;
          const double* __restrict p0 = x_vavavaca + x_vavavaca_s1 * c + x_vavavaca_s2 * b + x_vavavaca_s3 * x;
          const double w = Zcva[c + Zcva_s1 * x];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = fz_vava + fz_vava_s1 * b;
          const double* __restrict p0 = v_vavbvacb + v_vavbvacb_s1 * C + v_vavbvacb_s2 * b + v_vavbvacb_s3 * X;
          const double w = Zcvb[C + Zcvb_s1 * X];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = fz_vava + fz_vava_s1 * b;
          const double* __restrict p0 = x_vavavaoa + x_vavavaoa_s1 * c + x_vavavaoa_s2 * b + x_vavavaoa_s3 * i;
          const double w = Zova[c + Zova_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t b = 0; b < Nva; ++b) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = fz_vava + fz_vava_s1 * b;
          const double* __restrict p0 = v_vavbvaob + v_vavbvaob_s1 * C + v_vavbvaob_s2 * b + v_vavbvaob_s3 * I;
          const double w = Zovb[C + Zovb_s1 * I];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < fz_vbvb_n; ++n) {
    fz_vbvb[n] = 0.0;
  }
  la_multiply_blocked(f_vbcb, Zcvb, fz_vbvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcvb, f_vbcb, fz_vbvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vbob, Zovb, fz_vbvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zovb, f_vbob, fz_vbvb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t X = 0; X < Nc; ++X) {
          acc += gk_dot_strided(Zcvb + Zcvb_s1 * X, 1, x_vbvbvbcb + B + x_vbvbvbcb_s2 * A + x_vbvbvbcb_s3 * X, x_vbvbvbcb_s1, Nvb);
        }
        for (int64_t x = 0; x < Nc; ++x) {
          acc += gk_dot_strided(Zcva + Zcva_s1 * x, 1, v_vbvavbca + B + v_vbvavbca_s2 * A + v_vbvavbca_s3 * x, v_vbvavbca_s1, Nva);
        }
        for (int64_t I = 0; I < Nob; ++I) {
          acc += gk_dot_strided(Zovb + Zovb_s1 * I, 1, x_vbvbvbob + B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * I, x_vbvbvbob_s1, Nvb);
        }
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot_strided(Zova + Zova_s1 * i, 1, v_vbvavboa + B + v_vbvavboa_s2 * A + v_vbvavboa_s3 * i, v_vbvavboa_s1, Nva);
        }
        fz_vbvb[A + fz_vbvb_s1 * B] += acc;
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = fz_vbvb + fz_vbvb_s1 * B;
          const double* __restrict p0 = x_vbvbvbcb + x_vbvbvbcb_s1 * C + x_vbvbvbcb_s2 * B + x_vbvbvbcb_s3 * X;
          const double w = Zcvb[C + Zcvb_s1 * X];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = fz_vbvb + fz_vbvb_s1 * B;
          const double* __restrict p0 = v_vbvavbca + v_vbvavbca_s1 * c + v_vbvavbca_s2 * B + v_vbvavbca_s3 * x;
          const double w = Zcva[c + Zcva_s1 * x];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = fz_vbvb + fz_vbvb_s1 * B;
          const double* __restrict p0 = x_vbvbvbob + x_vbvbvbob_s1 * C + x_vbvbvbob_s2 * B + x_vbvbvbob_s3 * I;
          const double w = Zovb[C + Zovb_s1 * I];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t B = 0; B < Nvb; ++B) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = fz_vbvb + fz_vbvb_s1 * B;
          const double* __restrict p0 = v_vbvavboa + v_vbvavboa_s1 * c + v_vbvavboa_s2 * B + v_vbvavboa_s3 * i;
          const double w = Zova[c + Zova_s1 * i];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < fz_vaoa_n; ++n) {
    fz_vaoa[n] = 0.0;
  }
  la_multiply_blocked(f_oaca, Zcva, fz_vaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_oaoa, Zova, fz_vaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcoa, f_vaca, fz_vaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zova, f_vava, fz_vaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t x = 0; x < Nc; ++x) {
          acc -= gk_dot(Zcva + Zcva_s1 * x, x_vaoavaca + x_vaoavaca_s1 * i + x_vaoavaca_s2 * a + x_vaoavaca_s3 * x, static_cast<int64_t>(Nva));
        }
        fz_vaoa[a + fz_vaoa_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = fz_vaoa + fz_vaoa_s1 * i;
          const double* __restrict p0 = x_vavaoaca + x_vavaoaca_s1 * b + x_vavaoaca_s2 * i + x_vavaoaca_s3 * x;
          const double w = Zcva[b + Zcva_s1 * x];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = fz_vaoa + fz_vaoa_s1 * i;
          const double* __restrict p0 = v_vavboacb + v_vavboacb_s1 * B + v_vavboacb_s2 * i + v_vavboacb_s3 * X;
          const double w = 2.0 * Zcvb[B + Zcvb_s1 * X];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = fz_vaoa + fz_vaoa_s1 * i;
          const double* __restrict p0 = x_vavaoaoa + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * i + x_vavaoaoa_s3 * j;
          const double w = Zova[b + Zova_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict r = fz_vaoa + fz_vaoa_s1 * i;
          const double* __restrict p0 = x_vaoavaoa + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * i;
          const double w = Zova[b + Zova_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = fz_vaoa + fz_vaoa_s1 * i;
          const double* __restrict p0 = v_vavboaob + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
          const double w = 2.0 * Zovb[B + Zovb_s1 * J];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < fz_vbob_n; ++n) {
    fz_vbob[n] = 0.0;
  }
  la_multiply_blocked(f_obcb, Zcvb, fz_vbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_obob, Zovb, fz_vbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcob, f_vbcb, fz_vbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zovb, f_vbvb, fz_vbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t X = 0; X < Nc; ++X) {
          acc -= gk_dot(Zcvb + Zcvb_s1 * X, x_vbobvbcb + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * A + x_vbobvbcb_s3 * X, static_cast<int64_t>(Nvb));
        }
        for (int64_t j = 0; j < Noa; ++j) {
          acc += 2.0 * gk_dot(Zova + Zova_s1 * j, v_vavboaob + v_vavboaob_s1 * A + v_vavboaob_s2 * j + v_vavboaob_s3 * I, static_cast<int64_t>(Nva));
        }
        fz_vbob[A + fz_vbob_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = fz_vbob + fz_vbob_s1 * I;
          const double* __restrict p0 = x_vbvbobcb + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * I + x_vbvbobcb_s3 * X;
          const double w = Zcvb[B + Zcvb_s1 * X];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = fz_vbob + fz_vbob_s1 * I;
          const double* __restrict p0 = v_vbvaobca + v_vbvaobca_s1 * b + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
          const double w = 2.0 * Zcva[b + Zcva_s1 * x];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = fz_vbob + fz_vbob_s1 * I;
          const double* __restrict p0 = x_vbvbobob + x_vbvbobob_s1 * B + x_vbvbobob_s2 * I + x_vbvbobob_s3 * J;
          const double w = Zovb[B + Zovb_s1 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = fz_vbob + fz_vbob_s1 * I;
          const double* __restrict p0 = x_vbobvbob + x_vbobvbob_s1 * J + x_vbobvbob_s2 * B + x_vbobvbob_s3 * I;
          const double w = Zovb[B + Zovb_s1 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Vzx_vaoaoaoa_n; ++n) {
    Vzx_vaoaoaoa[n] = 0.0;
  }
  la_multiply_blocked(x_oaoaoaoa, Zova, Vzx_vaoaoaoa, static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcoa, x_vaoaoaca, Vzx_vaoaoaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, -1, -1, 1.0, 1.0);
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t j = 0;
        for (; j + 4 <= Noa; j += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t11 = op[Vzx_vaoaoaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t21 = op[Vzx_vaoaoaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              double t31 = op[Vzx_vaoaoaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_oaoaoaca + j + x_oaoaoaca_s1 * k + x_oaoaoaca_s2 * i + x_oaoaoaca_s3 * x;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10; op[Vzx_vaoaoaoa_s2 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s2 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s2 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s2 * 2] = t20; op[Vzx_vaoaoaoa_s2 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s2 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s2 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s2 * 3] = t30; op[Vzx_vaoaoaoa_s2 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s2 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoaoaca + j + x_oaoaoaca_s1 * k + x_oaoaoaca_s2 * i + x_oaoaoaca_s3 * x;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10;
              op[Vzx_vaoaoaoa_s2 * 2] = t20;
              op[Vzx_vaoaoaoa_s2 * 3] = t30;
            }
          }
        }
        for (; j < Noa; ++j) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoaoaca + j + x_oaoaoaca_s1 * k + x_oaoaoaca_s2 * i + x_oaoaoaca_s3 * x;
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
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s1 * 1];
              double t11 = op[Vzx_vaoaoaoa_s1 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s1 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s1 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s1 * 2];
              double t21 = op[Vzx_vaoaoaoa_s1 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s1 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s1 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s1 * 3];
              double t31 = op[Vzx_vaoaoaoa_s1 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s1 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s1 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + j + x_oaoavaca_s1 * k + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[x_oaoavaca_s2 * 1];
                const double x2 = xp0[x_oaoavaca_s2 * 2];
                const double x3 = xp0[x_oaoavaca_s2 * 3];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzx_vaoaoaoa_s1 * 1] = t10; op[Vzx_vaoaoaoa_s1 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s1 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s1 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s1 * 2] = t20; op[Vzx_vaoaoaoa_s1 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s1 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s1 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s1 * 3] = t30; op[Vzx_vaoaoaoa_s1 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s1 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s1 * 1];
              double t20 = op[Vzx_vaoaoaoa_s1 * 2];
              double t30 = op[Vzx_vaoaoaoa_s1 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + j + x_oaoavaca_s1 * k + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzx_vaoaoaoa_s1 * 1] = t10;
              op[Vzx_vaoaoaoa_s1 * 2] = t20;
              op[Vzx_vaoaoaoa_s1 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + j + x_oaoavaca_s1 * k + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t j = 0;
        for (; j + 4 <= Noa; j += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t11 = op[Vzx_vaoaoaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t21 = op[Vzx_vaoaoaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              double t31 = op[Vzx_vaoaoaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoaoaca + a + x_vaoaoaca_s1 * i + x_vaoaoaca_s2 * k + x_vaoaoaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcoa + j + Zcoa_s1 * x;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10; op[Vzx_vaoaoaoa_s2 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s2 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s2 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s2 * 2] = t20; op[Vzx_vaoaoaoa_s2 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s2 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s2 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s2 * 3] = t30; op[Vzx_vaoaoaoa_s2 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s2 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoaoaca + a + x_vaoaoaca_s1 * i + x_vaoaoaca_s2 * k + x_vaoaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + j + Zcoa_s1 * x;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10;
              op[Vzx_vaoaoaoa_s2 * 2] = t20;
              op[Vzx_vaoaoaoa_s2 * 3] = t30;
            }
          }
        }
        for (; j < Noa; ++j) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoaoaca + a + x_vaoaoaca_s1 * i + x_vaoaoaca_s2 * k + x_vaoaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + j + Zcoa_s1 * x;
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
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t j = 0; j < Noa; ++j) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s1 * 1];
              double t11 = op[Vzx_vaoaoaoa_s1 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s1 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s1 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s1 * 2];
              double t21 = op[Vzx_vaoaoaoa_s1 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s1 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s1 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s1 * 3];
              double t31 = op[Vzx_vaoaoaoa_s1 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s1 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s1 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzx_vaoaoaoa_s1 * 1] = t10; op[Vzx_vaoaoaoa_s1 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s1 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s1 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s1 * 2] = t20; op[Vzx_vaoaoaoa_s1 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s1 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s1 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s1 * 3] = t30; op[Vzx_vaoaoaoa_s1 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s1 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s1 * 1];
              double t20 = op[Vzx_vaoaoaoa_s1 * 2];
              double t30 = op[Vzx_vaoaoaoa_s1 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzx_vaoaoaoa_s1 * 1] = t10;
              op[Vzx_vaoaoaoa_s1 * 2] = t20;
              op[Vzx_vaoaoaoa_s1 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t j = 0;
        for (; j + 4 <= Noa; j += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t11 = op[Vzx_vaoaoaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t21 = op[Vzx_vaoaoaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              double t31 = op[Vzx_vaoaoaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s2 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10; op[Vzx_vaoaoaoa_s2 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s2 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s2 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s2 * 2] = t20; op[Vzx_vaoaoaoa_s2 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s2 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s2 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s2 * 3] = t30; op[Vzx_vaoaoaoa_s2 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s2 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s2 * 1];
              double t20 = op[Vzx_vaoaoaoa_s2 * 2];
              double t30 = op[Vzx_vaoaoaoa_s2 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzx_vaoaoaoa_s2 * 1] = t10;
              op[Vzx_vaoaoaoa_s2 * 2] = t20;
              op[Vzx_vaoaoaoa_s2 * 3] = t30;
            }
          }
        }
        for (; j < Noa; ++j) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
        int64_t k = 0;
        for (; k + 4 <= Noa; k += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vaoaoaoa_s3 * 1];
              double t11 = op[Vzx_vaoaoaoa_s3 * 1 + 1];
              double t12 = op[Vzx_vaoaoaoa_s3 * 1 + 2];
              double t13 = op[Vzx_vaoaoaoa_s3 * 1 + 3];
              double t20 = op[Vzx_vaoaoaoa_s3 * 2];
              double t21 = op[Vzx_vaoaoaoa_s3 * 2 + 1];
              double t22 = op[Vzx_vaoaoaoa_s3 * 2 + 2];
              double t23 = op[Vzx_vaoaoaoa_s3 * 2 + 3];
              double t30 = op[Vzx_vaoaoaoa_s3 * 3];
              double t31 = op[Vzx_vaoaoaoa_s3 * 3 + 1];
              double t32 = op[Vzx_vaoaoaoa_s3 * 3 + 2];
              double t33 = op[Vzx_vaoaoaoa_s3 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Vzx_vaoaoaoa_s3 * 1] = t10; op[Vzx_vaoaoaoa_s3 * 1 + 1] = t11; op[Vzx_vaoaoaoa_s3 * 1 + 2] = t12; op[Vzx_vaoaoaoa_s3 * 1 + 3] = t13;
              op[Vzx_vaoaoaoa_s3 * 2] = t20; op[Vzx_vaoaoaoa_s3 * 2 + 1] = t21; op[Vzx_vaoaoaoa_s3 * 2 + 2] = t22; op[Vzx_vaoaoaoa_s3 * 2 + 3] = t23;
              op[Vzx_vaoaoaoa_s3 * 3] = t30; op[Vzx_vaoaoaoa_s3 * 3 + 1] = t31; op[Vzx_vaoaoaoa_s3 * 3 + 2] = t32; op[Vzx_vaoaoaoa_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              double t10 = op[Vzx_vaoaoaoa_s3 * 1];
              double t20 = op[Vzx_vaoaoaoa_s3 * 2];
              double t30 = op[Vzx_vaoaoaoa_s3 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Vzx_vaoaoaoa_s3 * 1] = t10;
              op[Vzx_vaoaoaoa_s3 * 2] = t20;
              op[Vzx_vaoaoaoa_s3 * 3] = t30;
            }
          }
        }
        for (; k < Noa; ++k) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vaoaoaoa + a + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * i + x_vaoavaoa_s2 * b + x_vaoavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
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
  for (int64_t n = 0; n < Vzx_vbobobob_n; ++n) {
    Vzx_vbobobob[n] = 0.0;
  }
  la_multiply_blocked(x_obobobob, Zovb, Vzx_vbobobob, static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcob, x_vbobobcb, Vzx_vbobobob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, -1, -1, 1.0, 1.0);
  {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t11 = op[Vzx_vbobobob_s2 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s2 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s2 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t21 = op[Vzx_vbobobob_s2 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s2 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s2 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              double t31 = op[Vzx_vbobobob_s2 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s2 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_obobobcb + J + x_obobobcb_s1 * K + x_obobobcb_s2 * I + x_obobobcb_s3 * X;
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
              op[Vzx_vbobobob_s2 * 1] = t10; op[Vzx_vbobobob_s2 * 1 + 1] = t11; op[Vzx_vbobobob_s2 * 1 + 2] = t12; op[Vzx_vbobobob_s2 * 1 + 3] = t13;
              op[Vzx_vbobobob_s2 * 2] = t20; op[Vzx_vbobobob_s2 * 2 + 1] = t21; op[Vzx_vbobobob_s2 * 2 + 2] = t22; op[Vzx_vbobobob_s2 * 2 + 3] = t23;
              op[Vzx_vbobobob_s2 * 3] = t30; op[Vzx_vbobobob_s2 * 3 + 1] = t31; op[Vzx_vbobobob_s2 * 3 + 2] = t32; op[Vzx_vbobobob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobobcb + J + x_obobobcb_s1 * K + x_obobobcb_s2 * I + x_obobobcb_s3 * X;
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
              op[Vzx_vbobobob_s2 * 1] = t10;
              op[Vzx_vbobobob_s2 * 2] = t20;
              op[Vzx_vbobobob_s2 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobobcb + J + x_obobobcb_s1 * K + x_obobobcb_s2 * I + x_obobobcb_s3 * X;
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
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t J = 0; J < Nob; ++J) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s1 * 1];
              double t11 = op[Vzx_vbobobob_s1 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s1 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s1 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s1 * 2];
              double t21 = op[Vzx_vbobobob_s1 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s1 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s1 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s1 * 3];
              double t31 = op[Vzx_vbobobob_s1 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s1 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + J + x_obobvbcb_s1 * K + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[x_obobvbcb_s2 * 1];
                const double x2 = xp0[x_obobvbcb_s2 * 2];
                const double x3 = xp0[x_obobvbcb_s2 * 3];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzx_vbobobob_s1 * 1] = t10; op[Vzx_vbobobob_s1 * 1 + 1] = t11; op[Vzx_vbobobob_s1 * 1 + 2] = t12; op[Vzx_vbobobob_s1 * 1 + 3] = t13;
              op[Vzx_vbobobob_s1 * 2] = t20; op[Vzx_vbobobob_s1 * 2 + 1] = t21; op[Vzx_vbobobob_s1 * 2 + 2] = t22; op[Vzx_vbobobob_s1 * 2 + 3] = t23;
              op[Vzx_vbobobob_s1 * 3] = t30; op[Vzx_vbobobob_s1 * 3 + 1] = t31; op[Vzx_vbobobob_s1 * 3 + 2] = t32; op[Vzx_vbobobob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s1 * 1];
              double t20 = op[Vzx_vbobobob_s1 * 2];
              double t30 = op[Vzx_vbobobob_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + J + x_obobvbcb_s1 * K + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzx_vbobobob_s1 * 1] = t10;
              op[Vzx_vbobobob_s1 * 2] = t20;
              op[Vzx_vbobobob_s1 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + J + x_obobvbcb_s1 * K + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t11 = op[Vzx_vbobobob_s2 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s2 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s2 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t21 = op[Vzx_vbobobob_s2 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s2 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s2 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              double t31 = op[Vzx_vbobobob_s2 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s2 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobobcb + A + x_vbobobcb_s1 * I + x_vbobobcb_s2 * K + x_vbobobcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcob + J + Zcob_s1 * X;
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
              op[Vzx_vbobobob_s2 * 1] = t10; op[Vzx_vbobobob_s2 * 1 + 1] = t11; op[Vzx_vbobobob_s2 * 1 + 2] = t12; op[Vzx_vbobobob_s2 * 1 + 3] = t13;
              op[Vzx_vbobobob_s2 * 2] = t20; op[Vzx_vbobobob_s2 * 2 + 1] = t21; op[Vzx_vbobobob_s2 * 2 + 2] = t22; op[Vzx_vbobobob_s2 * 2 + 3] = t23;
              op[Vzx_vbobobob_s2 * 3] = t30; op[Vzx_vbobobob_s2 * 3 + 1] = t31; op[Vzx_vbobobob_s2 * 3 + 2] = t32; op[Vzx_vbobobob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobobcb + A + x_vbobobcb_s1 * I + x_vbobobcb_s2 * K + x_vbobobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + J + Zcob_s1 * X;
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
              op[Vzx_vbobobob_s2 * 1] = t10;
              op[Vzx_vbobobob_s2 * 2] = t20;
              op[Vzx_vbobobob_s2 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobobcb + A + x_vbobobcb_s1 * I + x_vbobobcb_s2 * K + x_vbobobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + J + Zcob_s1 * X;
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
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t J = 0; J < Nob; ++J) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s1 * 1];
              double t11 = op[Vzx_vbobobob_s1 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s1 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s1 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s1 * 2];
              double t21 = op[Vzx_vbobobob_s1 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s1 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s1 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s1 * 3];
              double t31 = op[Vzx_vbobobob_s1 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s1 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzx_vbobobob_s1 * 1] = t10; op[Vzx_vbobobob_s1 * 1 + 1] = t11; op[Vzx_vbobobob_s1 * 1 + 2] = t12; op[Vzx_vbobobob_s1 * 1 + 3] = t13;
              op[Vzx_vbobobob_s1 * 2] = t20; op[Vzx_vbobobob_s1 * 2 + 1] = t21; op[Vzx_vbobobob_s1 * 2 + 2] = t22; op[Vzx_vbobobob_s1 * 2 + 3] = t23;
              op[Vzx_vbobobob_s1 * 3] = t30; op[Vzx_vbobobob_s1 * 3 + 1] = t31; op[Vzx_vbobobob_s1 * 3 + 2] = t32; op[Vzx_vbobobob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s1 * 1];
              double t20 = op[Vzx_vbobobob_s1 * 2];
              double t30 = op[Vzx_vbobobob_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzx_vbobobob_s1 * 1] = t10;
              op[Vzx_vbobobob_s1 * 2] = t20;
              op[Vzx_vbobobob_s1 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t11 = op[Vzx_vbobobob_s2 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s2 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s2 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t21 = op[Vzx_vbobobob_s2 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s2 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s2 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              double t31 = op[Vzx_vbobobob_s2 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s2 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s2 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzx_vbobobob_s2 * 1] = t10; op[Vzx_vbobobob_s2 * 1 + 1] = t11; op[Vzx_vbobobob_s2 * 1 + 2] = t12; op[Vzx_vbobobob_s2 * 1 + 3] = t13;
              op[Vzx_vbobobob_s2 * 2] = t20; op[Vzx_vbobobob_s2 * 2 + 1] = t21; op[Vzx_vbobobob_s2 * 2 + 2] = t22; op[Vzx_vbobobob_s2 * 2 + 3] = t23;
              op[Vzx_vbobobob_s2 * 3] = t30; op[Vzx_vbobobob_s2 * 3 + 1] = t31; op[Vzx_vbobobob_s2 * 3 + 2] = t32; op[Vzx_vbobobob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s2 * 1];
              double t20 = op[Vzx_vbobobob_s2 * 2];
              double t30 = op[Vzx_vbobobob_s2 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzx_vbobobob_s2 * 1] = t10;
              op[Vzx_vbobobob_s2 * 2] = t20;
              op[Vzx_vbobobob_s2 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
        int64_t K = 0;
        for (; K + 4 <= Nob; K += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbobobob_s3 * 1];
              double t11 = op[Vzx_vbobobob_s3 * 1 + 1];
              double t12 = op[Vzx_vbobobob_s3 * 1 + 2];
              double t13 = op[Vzx_vbobobob_s3 * 1 + 3];
              double t20 = op[Vzx_vbobobob_s3 * 2];
              double t21 = op[Vzx_vbobobob_s3 * 2 + 1];
              double t22 = op[Vzx_vbobobob_s3 * 2 + 2];
              double t23 = op[Vzx_vbobobob_s3 * 2 + 3];
              double t30 = op[Vzx_vbobobob_s3 * 3];
              double t31 = op[Vzx_vbobobob_s3 * 3 + 1];
              double t32 = op[Vzx_vbobobob_s3 * 3 + 2];
              double t33 = op[Vzx_vbobobob_s3 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Vzx_vbobobob_s3 * 1] = t10; op[Vzx_vbobobob_s3 * 1 + 1] = t11; op[Vzx_vbobobob_s3 * 1 + 2] = t12; op[Vzx_vbobobob_s3 * 1 + 3] = t13;
              op[Vzx_vbobobob_s3 * 2] = t20; op[Vzx_vbobobob_s3 * 2 + 1] = t21; op[Vzx_vbobobob_s3 * 2 + 2] = t22; op[Vzx_vbobobob_s3 * 2 + 3] = t23;
              op[Vzx_vbobobob_s3 * 3] = t30; op[Vzx_vbobobob_s3 * 3 + 1] = t31; op[Vzx_vbobobob_s3 * 3 + 2] = t32; op[Vzx_vbobobob_s3 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              double t10 = op[Vzx_vbobobob_s3 * 1];
              double t20 = op[Vzx_vbobobob_s3 * 2];
              double t30 = op[Vzx_vbobobob_s3 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Vzx_vbobobob_s3 * 1] = t10;
              op[Vzx_vbobobob_s3 * 2] = t20;
              op[Vzx_vbobobob_s3 * 3] = t30;
            }
          }
        }
        for (; K < Nob; ++K) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbobobob + A + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * I + x_vbobvbob_s2 * B + x_vbobvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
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
  for (int64_t n = 0; n < Vzv_vaoboaob_n; ++n) {
    Vzv_vaoboaob[n] = 0.0;
  }
  la_multiply_blocked(v_oaoboaob, Zova, Vzv_vaoboaob, static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcob, v_vaoboacb, Vzv_vaoboaob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)), 1, -1, -1, 1.0, 1.0);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s3 * 1];
              double t11 = op[Vzv_vaoboaob_s3 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s3 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s3 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s3 * 2];
              double t21 = op[Vzv_vaoboaob_s3 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s3 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s3 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s3 * 3];
              double t31 = op[Vzv_vaoboaob_s3 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s3 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s3 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_oboaobca + J + v_oboaobca_s1 * i + v_oboaobca_s2 * I + v_oboaobca_s3 * x;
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
              op[Vzv_vaoboaob_s3 * 1] = t10; op[Vzv_vaoboaob_s3 * 1 + 1] = t11; op[Vzv_vaoboaob_s3 * 1 + 2] = t12; op[Vzv_vaoboaob_s3 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s3 * 2] = t20; op[Vzv_vaoboaob_s3 * 2 + 1] = t21; op[Vzv_vaoboaob_s3 * 2 + 2] = t22; op[Vzv_vaoboaob_s3 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s3 * 3] = t30; op[Vzv_vaoboaob_s3 * 3 + 1] = t31; op[Vzv_vaoboaob_s3 * 3 + 2] = t32; op[Vzv_vaoboaob_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s3 * 1];
              double t20 = op[Vzv_vaoboaob_s3 * 2];
              double t30 = op[Vzv_vaoboaob_s3 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboaobca + J + v_oboaobca_s1 * i + v_oboaobca_s2 * I + v_oboaobca_s3 * x;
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
              op[Vzv_vaoboaob_s3 * 1] = t10;
              op[Vzv_vaoboaob_s3 * 2] = t20;
              op[Vzv_vaoboaob_s3 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboaobca + J + v_oboaobca_s1 * i + v_oboaobca_s2 * I + v_oboaobca_s3 * x;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s1 * 1];
              double t11 = op[Vzv_vaoboaob_s1 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s1 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s1 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s1 * 2];
              double t21 = op[Vzv_vaoboaob_s1 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s1 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s1 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s1 * 3];
              double t31 = op[Vzv_vaoboaob_s1 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s1 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * J + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[v_oaobvacb_s2 * 1];
                const double x2 = xp0[v_oaobvacb_s2 * 2];
                const double x3 = xp0[v_oaobvacb_s2 * 3];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzv_vaoboaob_s1 * 1] = t10; op[Vzv_vaoboaob_s1 * 1 + 1] = t11; op[Vzv_vaoboaob_s1 * 1 + 2] = t12; op[Vzv_vaoboaob_s1 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s1 * 2] = t20; op[Vzv_vaoboaob_s1 * 2 + 1] = t21; op[Vzv_vaoboaob_s1 * 2 + 2] = t22; op[Vzv_vaoboaob_s1 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s1 * 3] = t30; op[Vzv_vaoboaob_s1 * 3 + 1] = t31; op[Vzv_vaoboaob_s1 * 3 + 2] = t32; op[Vzv_vaoboaob_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s1 * 1];
              double t20 = op[Vzv_vaoboaob_s1 * 2];
              double t30 = op[Vzv_vaoboaob_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * J + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzv_vaoboaob_s1 * 1] = t10;
              op[Vzv_vaoboaob_s1 * 2] = t20;
              op[Vzv_vaoboaob_s1 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * J + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s2 * 1];
              double t11 = op[Vzv_vaoboaob_s2 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s2 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s2 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s2 * 2];
              double t21 = op[Vzv_vaoboaob_s2 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s2 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s2 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s2 * 3];
              double t31 = op[Vzv_vaoboaob_s2 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s2 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vaobcaob + a + v_vaobcaob_s1 * I + v_vaobcaob_s2 * x + v_vaobcaob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzv_vaoboaob_s2 * 1] = t10; op[Vzv_vaoboaob_s2 * 1 + 1] = t11; op[Vzv_vaoboaob_s2 * 1 + 2] = t12; op[Vzv_vaoboaob_s2 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s2 * 2] = t20; op[Vzv_vaoboaob_s2 * 2 + 1] = t21; op[Vzv_vaoboaob_s2 * 2 + 2] = t22; op[Vzv_vaoboaob_s2 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s2 * 3] = t30; op[Vzv_vaoboaob_s2 * 3 + 1] = t31; op[Vzv_vaoboaob_s2 * 3 + 2] = t32; op[Vzv_vaoboaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s2 * 1];
              double t20 = op[Vzv_vaoboaob_s2 * 2];
              double t30 = op[Vzv_vaoboaob_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vaobcaob + a + v_vaobcaob_s1 * I + v_vaobcaob_s2 * x + v_vaobcaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzv_vaoboaob_s2 * 1] = t10;
              op[Vzv_vaoboaob_s2 * 2] = t20;
              op[Vzv_vaoboaob_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vaobcaob + a + v_vaobcaob_s1 * I + v_vaobcaob_s2 * x + v_vaobcaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s2 * 1];
              double t11 = op[Vzv_vaoboaob_s2 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s2 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s2 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s2 * 2];
              double t21 = op[Vzv_vaoboaob_s2 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s2 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s2 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s2 * 3];
              double t31 = op[Vzv_vaoboaob_s2 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s2 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s2 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * I + v_vaobvaob_s2 * b + v_vaobvaob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzv_vaoboaob_s2 * 1] = t10; op[Vzv_vaoboaob_s2 * 1 + 1] = t11; op[Vzv_vaoboaob_s2 * 1 + 2] = t12; op[Vzv_vaoboaob_s2 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s2 * 2] = t20; op[Vzv_vaoboaob_s2 * 2 + 1] = t21; op[Vzv_vaoboaob_s2 * 2 + 2] = t22; op[Vzv_vaoboaob_s2 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s2 * 3] = t30; op[Vzv_vaoboaob_s2 * 3 + 1] = t31; op[Vzv_vaoboaob_s2 * 3 + 2] = t32; op[Vzv_vaoboaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s2 * 1];
              double t20 = op[Vzv_vaoboaob_s2 * 2];
              double t30 = op[Vzv_vaoboaob_s2 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * I + v_vaobvaob_s2 * b + v_vaobvaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzv_vaoboaob_s2 * 1] = t10;
              op[Vzv_vaoboaob_s2 * 2] = t20;
              op[Vzv_vaoboaob_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * I + v_vaobvaob_s2 * b + v_vaobvaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s1 * 1];
              double t11 = op[Vzv_vaoboaob_s1 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s1 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s1 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s1 * 2];
              double t21 = op[Vzv_vaoboaob_s1 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s1 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s1 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s1 * 3];
              double t31 = op[Vzv_vaoboaob_s1 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s1 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzv_vaoboaob_s1 * 1] = t10; op[Vzv_vaoboaob_s1 * 1 + 1] = t11; op[Vzv_vaoboaob_s1 * 1 + 2] = t12; op[Vzv_vaoboaob_s1 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s1 * 2] = t20; op[Vzv_vaoboaob_s1 * 2 + 1] = t21; op[Vzv_vaoboaob_s1 * 2 + 2] = t22; op[Vzv_vaoboaob_s1 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s1 * 3] = t30; op[Vzv_vaoboaob_s1 * 3 + 1] = t31; op[Vzv_vaoboaob_s1 * 3 + 2] = t32; op[Vzv_vaoboaob_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s1 * 1];
              double t20 = op[Vzv_vaoboaob_s1 * 2];
              double t30 = op[Vzv_vaoboaob_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzv_vaoboaob_s1 * 1] = t10;
              op[Vzv_vaoboaob_s1 * 2] = t20;
              op[Vzv_vaoboaob_s1 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vaoboaob_s3 * 1];
              double t11 = op[Vzv_vaoboaob_s3 * 1 + 1];
              double t12 = op[Vzv_vaoboaob_s3 * 1 + 2];
              double t13 = op[Vzv_vaoboaob_s3 * 1 + 3];
              double t20 = op[Vzv_vaoboaob_s3 * 2];
              double t21 = op[Vzv_vaoboaob_s3 * 2 + 1];
              double t22 = op[Vzv_vaoboaob_s3 * 2 + 2];
              double t23 = op[Vzv_vaoboaob_s3 * 2 + 3];
              double t30 = op[Vzv_vaoboaob_s3 * 3];
              double t31 = op[Vzv_vaoboaob_s3 * 3 + 1];
              double t32 = op[Vzv_vaoboaob_s3 * 3 + 2];
              double t33 = op[Vzv_vaoboaob_s3 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzv_vaoboaob_s3 * 1] = t10; op[Vzv_vaoboaob_s3 * 1 + 1] = t11; op[Vzv_vaoboaob_s3 * 1 + 2] = t12; op[Vzv_vaoboaob_s3 * 1 + 3] = t13;
              op[Vzv_vaoboaob_s3 * 2] = t20; op[Vzv_vaoboaob_s3 * 2 + 1] = t21; op[Vzv_vaoboaob_s3 * 2 + 2] = t22; op[Vzv_vaoboaob_s3 * 2 + 3] = t23;
              op[Vzv_vaoboaob_s3 * 3] = t30; op[Vzv_vaoboaob_s3 * 3 + 1] = t31; op[Vzv_vaoboaob_s3 * 3 + 2] = t32; op[Vzv_vaoboaob_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              double t10 = op[Vzv_vaoboaob_s3 * 1];
              double t20 = op[Vzv_vaoboaob_s3 * 2];
              double t30 = op[Vzv_vaoboaob_s3 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzv_vaoboaob_s3 * 1] = t10;
              op[Vzv_vaoboaob_s3 * 2] = t20;
              op[Vzv_vaoboaob_s3 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
  for (int64_t n = 0; n < Vzv_vboaoboa_n; ++n) {
    Vzv_vboaoboa[n] = 0.0;
  }
  la_multiply_blocked(Zcoa, v_vboaobca, Vzv_vboaoboa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zova, v_vavboaob, Vzv_vboaoboa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), -1, 1, -1, -1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t j = 0;
        for (; j + 4 <= Noa; j += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s3 * 1];
              double t11 = op[Vzv_vboaoboa_s3 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s3 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s3 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s3 * 2];
              double t21 = op[Vzv_vboaoboa_s3 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s3 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s3 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s3 * 3];
              double t31 = op[Vzv_vboaoboa_s3 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s3 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s3 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_oaoboacb + j + v_oaoboacb_s1 * I + v_oaoboacb_s2 * i + v_oaoboacb_s3 * X;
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
              op[Vzv_vboaoboa_s3 * 1] = t10; op[Vzv_vboaoboa_s3 * 1 + 1] = t11; op[Vzv_vboaoboa_s3 * 1 + 2] = t12; op[Vzv_vboaoboa_s3 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s3 * 2] = t20; op[Vzv_vboaoboa_s3 * 2 + 1] = t21; op[Vzv_vboaoboa_s3 * 2 + 2] = t22; op[Vzv_vboaoboa_s3 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s3 * 3] = t30; op[Vzv_vboaoboa_s3 * 3 + 1] = t31; op[Vzv_vboaoboa_s3 * 3 + 2] = t32; op[Vzv_vboaoboa_s3 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s3 * 1];
              double t20 = op[Vzv_vboaoboa_s3 * 2];
              double t30 = op[Vzv_vboaoboa_s3 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaoboacb + j + v_oaoboacb_s1 * I + v_oaoboacb_s2 * i + v_oaoboacb_s3 * X;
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
              op[Vzv_vboaoboa_s3 * 1] = t10;
              op[Vzv_vboaoboa_s3 * 2] = t20;
              op[Vzv_vboaoboa_s3 * 3] = t30;
            }
          }
        }
        for (; j < Noa; ++j) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaoboacb + j + v_oaoboacb_s1 * I + v_oaoboacb_s2 * i + v_oaoboacb_s3 * X;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t11 = op[Vzv_vboaoboa_s1 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s1 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s1 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t21 = op[Vzv_vboaoboa_s1 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s1 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s1 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              double t31 = op[Vzv_vboaoboa_s1 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s1 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s1 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_oaoboaob + i + v_oaoboaob_s1 * J + v_oaoboaob_s2 * j + v_oaoboaob_s3 * I;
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
              op[Vzv_vboaoboa_s1 * 1] = t10; op[Vzv_vboaoboa_s1 * 1 + 1] = t11; op[Vzv_vboaoboa_s1 * 1 + 2] = t12; op[Vzv_vboaoboa_s1 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s1 * 2] = t20; op[Vzv_vboaoboa_s1 * 2 + 1] = t21; op[Vzv_vboaoboa_s1 * 2 + 2] = t22; op[Vzv_vboaoboa_s1 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s1 * 3] = t30; op[Vzv_vboaoboa_s1 * 3 + 1] = t31; op[Vzv_vboaoboa_s1 * 3 + 2] = t32; op[Vzv_vboaoboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaoboaob + i + v_oaoboaob_s1 * J + v_oaoboaob_s2 * j + v_oaoboaob_s3 * I;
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
              op[Vzv_vboaoboa_s1 * 1] = t10;
              op[Vzv_vboaoboa_s1 * 2] = t20;
              op[Vzv_vboaoboa_s1 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oaoboaob + i + v_oaoboaob_s1 * J + v_oaoboaob_s2 * j + v_oaoboaob_s3 * I;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t11 = op[Vzv_vboaoboa_s1 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s1 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s1 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t21 = op[Vzv_vboaoboa_s1 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s1 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s1 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              double t31 = op[Vzv_vboaoboa_s1 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s1 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s1 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_oboavbca + I + v_oboavbca_s1 * j + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[v_oboavbca_s2 * 1];
                const double x2 = xp0[v_oboavbca_s2 * 2];
                const double x3 = xp0[v_oboavbca_s2 * 3];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzv_vboaoboa_s1 * 1] = t10; op[Vzv_vboaoboa_s1 * 1 + 1] = t11; op[Vzv_vboaoboa_s1 * 1 + 2] = t12; op[Vzv_vboaoboa_s1 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s1 * 2] = t20; op[Vzv_vboaoboa_s1 * 2 + 1] = t21; op[Vzv_vboaoboa_s1 * 2 + 2] = t22; op[Vzv_vboaoboa_s1 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s1 * 3] = t30; op[Vzv_vboaoboa_s1 * 3 + 1] = t31; op[Vzv_vboaoboa_s1 * 3 + 2] = t32; op[Vzv_vboaoboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_oboavbca + I + v_oboavbca_s1 * j + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Vzv_vboaoboa_s1 * 1] = t10;
              op[Vzv_vboaoboa_s1 * 2] = t20;
              op[Vzv_vboaoboa_s1 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_oboavbca + I + v_oboavbca_s1 * j + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s2 * 1];
              double t11 = op[Vzv_vboaoboa_s2 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s2 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s2 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s2 * 2];
              double t21 = op[Vzv_vboaoboa_s2 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s2 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s2 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s2 * 3];
              double t31 = op[Vzv_vboaoboa_s2 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s2 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vboacboa + A + v_vboacboa_s1 * i + v_vboacboa_s2 * X + v_vboacboa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzv_vboaoboa_s2 * 1] = t10; op[Vzv_vboaoboa_s2 * 1 + 1] = t11; op[Vzv_vboaoboa_s2 * 1 + 2] = t12; op[Vzv_vboaoboa_s2 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s2 * 2] = t20; op[Vzv_vboaoboa_s2 * 2 + 1] = t21; op[Vzv_vboaoboa_s2 * 2 + 2] = t22; op[Vzv_vboaoboa_s2 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s2 * 3] = t30; op[Vzv_vboaoboa_s2 * 3 + 1] = t31; op[Vzv_vboaoboa_s2 * 3 + 2] = t32; op[Vzv_vboaoboa_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s2 * 1];
              double t20 = op[Vzv_vboaoboa_s2 * 2];
              double t30 = op[Vzv_vboaoboa_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vboacboa + A + v_vboacboa_s1 * i + v_vboacboa_s2 * X + v_vboacboa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Vzv_vboaoboa_s2 * 1] = t10;
              op[Vzv_vboaoboa_s2 * 2] = t20;
              op[Vzv_vboaoboa_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vboacboa + A + v_vboacboa_s1 * i + v_vboacboa_s2 * X + v_vboacboa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s2 * 1];
              double t11 = op[Vzv_vboaoboa_s2 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s2 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s2 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s2 * 2];
              double t21 = op[Vzv_vboaoboa_s2 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s2 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s2 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s2 * 3];
              double t31 = op[Vzv_vboaoboa_s2 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s2 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s2 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * i + v_vboavboa_s2 * B + v_vboavboa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzv_vboaoboa_s2 * 1] = t10; op[Vzv_vboaoboa_s2 * 1 + 1] = t11; op[Vzv_vboaoboa_s2 * 1 + 2] = t12; op[Vzv_vboaoboa_s2 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s2 * 2] = t20; op[Vzv_vboaoboa_s2 * 2 + 1] = t21; op[Vzv_vboaoboa_s2 * 2 + 2] = t22; op[Vzv_vboaoboa_s2 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s2 * 3] = t30; op[Vzv_vboaoboa_s2 * 3 + 1] = t31; op[Vzv_vboaoboa_s2 * 3 + 2] = t32; op[Vzv_vboaoboa_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s2 * 1];
              double t20 = op[Vzv_vboaoboa_s2 * 2];
              double t30 = op[Vzv_vboaoboa_s2 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * i + v_vboavboa_s2 * B + v_vboavboa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
              op[Vzv_vboaoboa_s2 * 1] = t10;
              op[Vzv_vboaoboa_s2 * 2] = t20;
              op[Vzv_vboaoboa_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * i + v_vboavboa_s2 * B + v_vboavboa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t11 = op[Vzv_vboaoboa_s1 * 1 + 1];
              double t12 = op[Vzv_vboaoboa_s1 * 1 + 2];
              double t13 = op[Vzv_vboaoboa_s1 * 1 + 3];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t21 = op[Vzv_vboaoboa_s1 * 2 + 1];
              double t22 = op[Vzv_vboaoboa_s1 * 2 + 2];
              double t23 = op[Vzv_vboaoboa_s1 * 2 + 3];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              double t31 = op[Vzv_vboaoboa_s1 * 3 + 1];
              double t32 = op[Vzv_vboaoboa_s1 * 3 + 2];
              double t33 = op[Vzv_vboaoboa_s1 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * j + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavboaob_s1 * 1];
                const double x2 = xp0[v_vavboaob_s1 * 2];
                const double x3 = xp0[v_vavboaob_s1 * 3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzv_vboaoboa_s1 * 1] = t10; op[Vzv_vboaoboa_s1 * 1 + 1] = t11; op[Vzv_vboaoboa_s1 * 1 + 2] = t12; op[Vzv_vboaoboa_s1 * 1 + 3] = t13;
              op[Vzv_vboaoboa_s1 * 2] = t20; op[Vzv_vboaoboa_s1 * 2 + 1] = t21; op[Vzv_vboaoboa_s1 * 2 + 2] = t22; op[Vzv_vboaoboa_s1 * 2 + 3] = t23;
              op[Vzv_vboaoboa_s1 * 3] = t30; op[Vzv_vboaoboa_s1 * 3 + 1] = t31; op[Vzv_vboaoboa_s1 * 3 + 2] = t32; op[Vzv_vboaoboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              double t10 = op[Vzv_vboaoboa_s1 * 1];
              double t20 = op[Vzv_vboaoboa_s1 * 2];
              double t30 = op[Vzv_vboaoboa_s1 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * j + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
              op[Vzv_vboaoboa_s1 * 1] = t10;
              op[Vzv_vboaoboa_s1 * 2] = t20;
              op[Vzv_vboaoboa_s1 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * j + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
  for (int64_t n = 0; n < Vzx_vavavaoa_n; ++n) {
    Vzx_vavavaoa[n] = 0.0;
  }
  la_multiply_blocked(Zcoa, x_vavavaca, Vzx_vavavaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zova, x_vavavava, Vzx_vavavaoa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t11 = op[Vzx_vavavaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t21 = op[Vzx_vavavaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              double t31 = op[Vzx_vavavaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * b + x_vaoavaca_s3 * x;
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
              op[Vzx_vavavaoa_s2 * 1] = t10; op[Vzx_vavavaoa_s2 * 1 + 1] = t11; op[Vzx_vavavaoa_s2 * 1 + 2] = t12; op[Vzx_vavavaoa_s2 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s2 * 2] = t20; op[Vzx_vavavaoa_s2 * 2 + 1] = t21; op[Vzx_vavavaoa_s2 * 2 + 2] = t22; op[Vzx_vavavaoa_s2 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s2 * 3] = t30; op[Vzx_vavavaoa_s2 * 3 + 1] = t31; op[Vzx_vavavaoa_s2 * 3 + 2] = t32; op[Vzx_vavavaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * b + x_vaoavaca_s3 * x;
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
              op[Vzx_vavavaoa_s2 * 1] = t10;
              op[Vzx_vavavaoa_s2 * 2] = t20;
              op[Vzx_vavavaoa_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * b + x_vaoavaca_s3 * x;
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
      for (int64_t c = 0; c < Nva; ++c) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t11 = op[Vzx_vavavaoa_s1 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s1 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s1 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t21 = op[Vzx_vavavaoa_s1 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s1 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s1 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              double t31 = op[Vzx_vavavaoa_s1 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s1 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s1 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * a + x_vaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vaoavaca_s2 * 1];
                const double x2 = xp0[x_vaoavaca_s2 * 2];
                const double x3 = xp0[x_vaoavaca_s2 * 3];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Vzx_vavavaoa_s1 * 1] = t10; op[Vzx_vavavaoa_s1 * 1 + 1] = t11; op[Vzx_vavavaoa_s1 * 1 + 2] = t12; op[Vzx_vavavaoa_s1 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s1 * 2] = t20; op[Vzx_vavavaoa_s1 * 2 + 1] = t21; op[Vzx_vavavaoa_s1 * 2 + 2] = t22; op[Vzx_vavavaoa_s1 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s1 * 3] = t30; op[Vzx_vavavaoa_s1 * 3 + 1] = t31; op[Vzx_vavavaoa_s1 * 3 + 2] = t32; op[Vzx_vavavaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * a + x_vaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Vzx_vavavaoa_s1 * 1] = t10;
              op[Vzx_vavavaoa_s1 * 2] = t20;
              op[Vzx_vavavaoa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vaoavaca + c + x_vaoavaca_s1 * i + x_vaoavaca_s2 * a + x_vaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t11 = op[Vzx_vavavaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t21 = op[Vzx_vavavaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              double t31 = op[Vzx_vavavaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * i + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
              op[Vzx_vavavaoa_s2 * 1] = t10; op[Vzx_vavavaoa_s2 * 1 + 1] = t11; op[Vzx_vavavaoa_s2 * 1 + 2] = t12; op[Vzx_vavavaoa_s2 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s2 * 2] = t20; op[Vzx_vavavaoa_s2 * 2 + 1] = t21; op[Vzx_vavavaoa_s2 * 2 + 2] = t22; op[Vzx_vavavaoa_s2 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s2 * 3] = t30; op[Vzx_vavavaoa_s2 * 3 + 1] = t31; op[Vzx_vavavaoa_s2 * 3 + 2] = t32; op[Vzx_vavavaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * i + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
              op[Vzx_vavavaoa_s2 * 1] = t10;
              op[Vzx_vavavaoa_s2 * 2] = t20;
              op[Vzx_vavavaoa_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * i + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
      for (int64_t c = 0; c < Nva; ++c) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t11 = op[Vzx_vavavaoa_s1 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s1 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s1 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t21 = op[Vzx_vavavaoa_s1 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s1 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s1 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              double t31 = op[Vzx_vavavaoa_s1 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s1 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s1 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vaoavaoa + b + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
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
              op[Vzx_vavavaoa_s1 * 1] = t10; op[Vzx_vavavaoa_s1 * 1 + 1] = t11; op[Vzx_vavavaoa_s1 * 1 + 2] = t12; op[Vzx_vavavaoa_s1 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s1 * 2] = t20; op[Vzx_vavavaoa_s1 * 2 + 1] = t21; op[Vzx_vavavaoa_s1 * 2 + 2] = t22; op[Vzx_vavavaoa_s1 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s1 * 3] = t30; op[Vzx_vavavaoa_s1 * 3 + 1] = t31; op[Vzx_vavavaoa_s1 * 3 + 2] = t32; op[Vzx_vavavaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoavaoa + b + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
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
              op[Vzx_vavavaoa_s1 * 1] = t10;
              op[Vzx_vavavaoa_s1 * 2] = t20;
              op[Vzx_vavavaoa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoavaoa + b + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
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
      for (int64_t c = 0; c < Nva; ++c) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t11 = op[Vzx_vavavaoa_s1 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s1 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s1 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t21 = op[Vzx_vavavaoa_s1 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s1 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s1 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              double t31 = op[Vzx_vavavaoa_s1 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s1 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s1 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzx_vavavaoa_s1 * 1] = t10; op[Vzx_vavavaoa_s1 * 1 + 1] = t11; op[Vzx_vavavaoa_s1 * 1 + 2] = t12; op[Vzx_vavavaoa_s1 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s1 * 2] = t20; op[Vzx_vavavaoa_s1 * 2 + 1] = t21; op[Vzx_vavavaoa_s1 * 2 + 2] = t22; op[Vzx_vavavaoa_s1 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s1 * 3] = t30; op[Vzx_vavavaoa_s1 * 3 + 1] = t31; op[Vzx_vavavaoa_s1 * 3 + 2] = t32; op[Vzx_vavavaoa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s1 * 1];
              double t20 = op[Vzx_vavavaoa_s1 * 2];
              double t30 = op[Vzx_vavavaoa_s1 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzx_vavavaoa_s1 * 1] = t10;
              op[Vzx_vavavaoa_s1 * 2] = t20;
              op[Vzx_vavavaoa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vaoavaoa + a + x_vaoavaoa_s1 * j + x_vaoavaoa_s2 * c + x_vaoavaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t11 = op[Vzx_vavavaoa_s2 * 1 + 1];
              double t12 = op[Vzx_vavavaoa_s2 * 1 + 2];
              double t13 = op[Vzx_vavavaoa_s2 * 1 + 3];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t21 = op[Vzx_vavavaoa_s2 * 2 + 1];
              double t22 = op[Vzx_vavavaoa_s2 * 2 + 2];
              double t23 = op[Vzx_vavavaoa_s2 * 2 + 3];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              double t31 = op[Vzx_vavavaoa_s2 * 3 + 1];
              double t32 = op[Vzx_vavavaoa_s2 * 3 + 2];
              double t33 = op[Vzx_vavavaoa_s2 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Vzx_vavavaoa_s2 * 1] = t10; op[Vzx_vavavaoa_s2 * 1 + 1] = t11; op[Vzx_vavavaoa_s2 * 1 + 2] = t12; op[Vzx_vavavaoa_s2 * 1 + 3] = t13;
              op[Vzx_vavavaoa_s2 * 2] = t20; op[Vzx_vavavaoa_s2 * 2 + 1] = t21; op[Vzx_vavavaoa_s2 * 2 + 2] = t22; op[Vzx_vavavaoa_s2 * 2 + 3] = t23;
              op[Vzx_vavavaoa_s2 * 3] = t30; op[Vzx_vavavaoa_s2 * 3 + 1] = t31; op[Vzx_vavavaoa_s2 * 3 + 2] = t32; op[Vzx_vavavaoa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzx_vavavaoa_s2 * 1];
              double t20 = op[Vzx_vavavaoa_s2 * 2];
              double t30 = op[Vzx_vavavaoa_s2 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Vzx_vavavaoa_s2 * 1] = t10;
              op[Vzx_vavavaoa_s2 * 2] = t20;
              op[Vzx_vavavaoa_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzx_vavavaoa + a + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * c + Vzx_vavavaoa_s3 * i;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = x_vavaoaoa + a + x_vavaoaoa_s1 * b + x_vavaoaoa_s2 * j + x_vavaoaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
  for (int64_t n = 0; n < Vzx_vbvbvbob_n; ++n) {
    Vzx_vbvbvbob[n] = 0.0;
  }
  la_multiply_blocked(Zcob, x_vbvbvbcb, Vzx_vbvbvbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zovb, x_vbvbvbvb, Vzx_vbvbvbob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t11 = op[Vzx_vbvbvbob_s2 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s2 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s2 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t21 = op[Vzx_vbvbvbob_s2 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s2 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s2 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              double t31 = op[Vzx_vbvbvbob_s2 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s2 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * B + x_vbobvbcb_s3 * X;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10; op[Vzx_vbvbvbob_s2 * 1 + 1] = t11; op[Vzx_vbvbvbob_s2 * 1 + 2] = t12; op[Vzx_vbvbvbob_s2 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s2 * 2] = t20; op[Vzx_vbvbvbob_s2 * 2 + 1] = t21; op[Vzx_vbvbvbob_s2 * 2 + 2] = t22; op[Vzx_vbvbvbob_s2 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s2 * 3] = t30; op[Vzx_vbvbvbob_s2 * 3 + 1] = t31; op[Vzx_vbvbvbob_s2 * 3 + 2] = t32; op[Vzx_vbvbvbob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * B + x_vbobvbcb_s3 * X;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10;
              op[Vzx_vbvbvbob_s2 * 2] = t20;
              op[Vzx_vbvbvbob_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * B + x_vbobvbcb_s3 * X;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t11 = op[Vzx_vbvbvbob_s1 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s1 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s1 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t21 = op[Vzx_vbvbvbob_s1 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s1 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s1 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              double t31 = op[Vzx_vbvbvbob_s1 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s1 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * A + x_vbobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vbobvbcb_s2 * 1];
                const double x2 = xp0[x_vbobvbcb_s2 * 2];
                const double x3 = xp0[x_vbobvbcb_s2 * 3];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10; op[Vzx_vbvbvbob_s1 * 1 + 1] = t11; op[Vzx_vbvbvbob_s1 * 1 + 2] = t12; op[Vzx_vbvbvbob_s1 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s1 * 2] = t20; op[Vzx_vbvbvbob_s1 * 2 + 1] = t21; op[Vzx_vbvbvbob_s1 * 2 + 2] = t22; op[Vzx_vbvbvbob_s1 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s1 * 3] = t30; op[Vzx_vbvbvbob_s1 * 3 + 1] = t31; op[Vzx_vbvbvbob_s1 * 3 + 2] = t32; op[Vzx_vbvbvbob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * A + x_vbobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10;
              op[Vzx_vbvbvbob_s1 * 2] = t20;
              op[Vzx_vbvbvbob_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbobvbcb + C + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * A + x_vbobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t11 = op[Vzx_vbvbvbob_s2 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s2 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s2 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t21 = op[Vzx_vbvbvbob_s2 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s2 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s2 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              double t31 = op[Vzx_vbvbvbob_s2 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s2 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * I + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10; op[Vzx_vbvbvbob_s2 * 1 + 1] = t11; op[Vzx_vbvbvbob_s2 * 1 + 2] = t12; op[Vzx_vbvbvbob_s2 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s2 * 2] = t20; op[Vzx_vbvbvbob_s2 * 2 + 1] = t21; op[Vzx_vbvbvbob_s2 * 2 + 2] = t22; op[Vzx_vbvbvbob_s2 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s2 * 3] = t30; op[Vzx_vbvbvbob_s2 * 3 + 1] = t31; op[Vzx_vbvbvbob_s2 * 3 + 2] = t32; op[Vzx_vbvbvbob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * I + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10;
              op[Vzx_vbvbvbob_s2 * 2] = t20;
              op[Vzx_vbvbvbob_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * I + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t11 = op[Vzx_vbvbvbob_s1 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s1 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s1 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t21 = op[Vzx_vbvbvbob_s1 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s1 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s1 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              double t31 = op[Vzx_vbvbvbob_s1 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s1 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s1 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vbobvbob + B + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10; op[Vzx_vbvbvbob_s1 * 1 + 1] = t11; op[Vzx_vbvbvbob_s1 * 1 + 2] = t12; op[Vzx_vbvbvbob_s1 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s1 * 2] = t20; op[Vzx_vbvbvbob_s1 * 2 + 1] = t21; op[Vzx_vbvbvbob_s1 * 2 + 2] = t22; op[Vzx_vbvbvbob_s1 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s1 * 3] = t30; op[Vzx_vbvbvbob_s1 * 3 + 1] = t31; op[Vzx_vbvbvbob_s1 * 3 + 2] = t32; op[Vzx_vbvbvbob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobvbob + B + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10;
              op[Vzx_vbvbvbob_s1 * 2] = t20;
              op[Vzx_vbvbvbob_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobvbob + B + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t11 = op[Vzx_vbvbvbob_s1 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s1 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s1 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t21 = op[Vzx_vbvbvbob_s1 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s1 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s1 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              double t31 = op[Vzx_vbvbvbob_s1 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s1 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s1 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10; op[Vzx_vbvbvbob_s1 * 1 + 1] = t11; op[Vzx_vbvbvbob_s1 * 1 + 2] = t12; op[Vzx_vbvbvbob_s1 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s1 * 2] = t20; op[Vzx_vbvbvbob_s1 * 2 + 1] = t21; op[Vzx_vbvbvbob_s1 * 2 + 2] = t22; op[Vzx_vbvbvbob_s1 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s1 * 3] = t30; op[Vzx_vbvbvbob_s1 * 3 + 1] = t31; op[Vzx_vbvbvbob_s1 * 3 + 2] = t32; op[Vzx_vbvbvbob_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s1 * 1];
              double t20 = op[Vzx_vbvbvbob_s1 * 2];
              double t30 = op[Vzx_vbvbvbob_s1 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzx_vbvbvbob_s1 * 1] = t10;
              op[Vzx_vbvbvbob_s1 * 2] = t20;
              op[Vzx_vbvbvbob_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbobvbob + A + x_vbobvbob_s1 * J + x_vbobvbob_s2 * C + x_vbobvbob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t11 = op[Vzx_vbvbvbob_s2 * 1 + 1];
              double t12 = op[Vzx_vbvbvbob_s2 * 1 + 2];
              double t13 = op[Vzx_vbvbvbob_s2 * 1 + 3];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t21 = op[Vzx_vbvbvbob_s2 * 2 + 1];
              double t22 = op[Vzx_vbvbvbob_s2 * 2 + 2];
              double t23 = op[Vzx_vbvbvbob_s2 * 2 + 3];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              double t31 = op[Vzx_vbvbvbob_s2 * 3 + 1];
              double t32 = op[Vzx_vbvbvbob_s2 * 3 + 2];
              double t33 = op[Vzx_vbvbvbob_s2 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10; op[Vzx_vbvbvbob_s2 * 1 + 1] = t11; op[Vzx_vbvbvbob_s2 * 1 + 2] = t12; op[Vzx_vbvbvbob_s2 * 1 + 3] = t13;
              op[Vzx_vbvbvbob_s2 * 2] = t20; op[Vzx_vbvbvbob_s2 * 2 + 1] = t21; op[Vzx_vbvbvbob_s2 * 2 + 2] = t22; op[Vzx_vbvbvbob_s2 * 2 + 3] = t23;
              op[Vzx_vbvbvbob_s2 * 3] = t30; op[Vzx_vbvbvbob_s2 * 3 + 1] = t31; op[Vzx_vbvbvbob_s2 * 3 + 2] = t32; op[Vzx_vbvbvbob_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzx_vbvbvbob_s2 * 1];
              double t20 = op[Vzx_vbvbvbob_s2 * 2];
              double t30 = op[Vzx_vbvbvbob_s2 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Vzx_vbvbvbob_s2 * 1] = t10;
              op[Vzx_vbvbvbob_s2 * 2] = t20;
              op[Vzx_vbvbvbob_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzx_vbvbvbob + A + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * C + Vzx_vbvbvbob_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = x_vbvbobob + A + x_vbvbobob_s1 * B + x_vbvbobob_s2 * J + x_vbvbobob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
  for (int64_t n = 0; n < Vzv_vavbvaob_n; ++n) {
    Vzv_vavbvaob[n] = 0.0;
  }
  la_multiply_blocked(v_vbvaobca, Zcva, Vzv_vavbvaob, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcob, v_vavbvacb, Vzv_vavbvaob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zovb, v_vavbvavb, Vzv_vavbvaob, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t11 = op[Vzv_vavbvaob_s2 * 1 + 1];
              double t12 = op[Vzv_vavbvaob_s2 * 1 + 2];
              double t13 = op[Vzv_vavbvaob_s2 * 1 + 3];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t21 = op[Vzv_vavbvaob_s2 * 2 + 1];
              double t22 = op[Vzv_vavbvaob_s2 * 2 + 2];
              double t23 = op[Vzv_vavbvaob_s2 * 2 + 3];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              double t31 = op[Vzv_vavbvaob_s2 * 3 + 1];
              double t32 = op[Vzv_vavbvaob_s2 * 3 + 2];
              double t33 = op[Vzv_vavbvaob_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + B + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvaobca_s1 * 1];
                const double x2 = xp0[v_vbvaobca_s1 * 2];
                const double x3 = xp0[v_vbvaobca_s1 * 3];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
              op[Vzv_vavbvaob_s2 * 1] = t10; op[Vzv_vavbvaob_s2 * 1 + 1] = t11; op[Vzv_vavbvaob_s2 * 1 + 2] = t12; op[Vzv_vavbvaob_s2 * 1 + 3] = t13;
              op[Vzv_vavbvaob_s2 * 2] = t20; op[Vzv_vavbvaob_s2 * 2 + 1] = t21; op[Vzv_vavbvaob_s2 * 2 + 2] = t22; op[Vzv_vavbvaob_s2 * 2 + 3] = t23;
              op[Vzv_vavbvaob_s2 * 3] = t30; op[Vzv_vavbvaob_s2 * 3 + 1] = t31; op[Vzv_vavbvaob_s2 * 3 + 2] = t32; op[Vzv_vavbvaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + B + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
              op[Vzv_vavbvaob_s2 * 1] = t10;
              op[Vzv_vavbvaob_s2 * 2] = t20;
              op[Vzv_vavbvaob_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + B + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + c + Zcva_s1 * x;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t c = 0; c < Nva; ++c) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vavbvaob_s1 * 1];
              double t11 = op[Vzv_vavbvaob_s1 * 1 + 1];
              double t12 = op[Vzv_vavbvaob_s1 * 1 + 2];
              double t13 = op[Vzv_vavbvaob_s1 * 1 + 3];
              double t20 = op[Vzv_vavbvaob_s1 * 2];
              double t21 = op[Vzv_vavbvaob_s1 * 2 + 1];
              double t22 = op[Vzv_vavbvaob_s1 * 2 + 2];
              double t23 = op[Vzv_vavbvaob_s1 * 2 + 3];
              double t30 = op[Vzv_vavbvaob_s1 * 3];
              double t31 = op[Vzv_vavbvaob_s1 * 3 + 1];
              double t32 = op[Vzv_vavbvaob_s1 * 3 + 2];
              double t33 = op[Vzv_vavbvaob_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vaobvacb + c + v_vaobvacb_s1 * I + v_vaobvacb_s2 * a + v_vaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vaobvacb_s2 * 1];
                const double x2 = xp0[v_vaobvacb_s2 * 2];
                const double x3 = xp0[v_vaobvacb_s2 * 3];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Vzv_vavbvaob_s1 * 1] = t10; op[Vzv_vavbvaob_s1 * 1 + 1] = t11; op[Vzv_vavbvaob_s1 * 1 + 2] = t12; op[Vzv_vavbvaob_s1 * 1 + 3] = t13;
              op[Vzv_vavbvaob_s1 * 2] = t20; op[Vzv_vavbvaob_s1 * 2 + 1] = t21; op[Vzv_vavbvaob_s1 * 2 + 2] = t22; op[Vzv_vavbvaob_s1 * 2 + 3] = t23;
              op[Vzv_vavbvaob_s1 * 3] = t30; op[Vzv_vavbvaob_s1 * 3 + 1] = t31; op[Vzv_vavbvaob_s1 * 3 + 2] = t32; op[Vzv_vavbvaob_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzv_vavbvaob_s1 * 1];
              double t20 = op[Vzv_vavbvaob_s1 * 2];
              double t30 = op[Vzv_vavbvaob_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vaobvacb + c + v_vaobvacb_s1 * I + v_vaobvacb_s2 * a + v_vaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Vzv_vavbvaob_s1 * 1] = t10;
              op[Vzv_vavbvaob_s1 * 2] = t20;
              op[Vzv_vavbvaob_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vaobvacb + c + v_vaobvacb_s1 * I + v_vaobvacb_s2 * a + v_vaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t11 = op[Vzv_vavbvaob_s2 * 1 + 1];
              double t12 = op[Vzv_vavbvaob_s2 * 1 + 2];
              double t13 = op[Vzv_vavbvaob_s2 * 1 + 3];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t21 = op[Vzv_vavbvaob_s2 * 2 + 1];
              double t22 = op[Vzv_vavbvaob_s2 * 2 + 2];
              double t23 = op[Vzv_vavbvaob_s2 * 2 + 3];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              double t31 = op[Vzv_vavbvaob_s2 * 3 + 1];
              double t32 = op[Vzv_vavbvaob_s2 * 3 + 2];
              double t33 = op[Vzv_vavbvaob_s2 * 3 + 3];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_vavboaob + c + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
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
              op[Vzv_vavbvaob_s2 * 1] = t10; op[Vzv_vavbvaob_s2 * 1 + 1] = t11; op[Vzv_vavbvaob_s2 * 1 + 2] = t12; op[Vzv_vavbvaob_s2 * 1 + 3] = t13;
              op[Vzv_vavbvaob_s2 * 2] = t20; op[Vzv_vavbvaob_s2 * 2 + 1] = t21; op[Vzv_vavbvaob_s2 * 2 + 2] = t22; op[Vzv_vavbvaob_s2 * 2 + 3] = t23;
              op[Vzv_vavbvaob_s2 * 3] = t30; op[Vzv_vavbvaob_s2 * 3 + 1] = t31; op[Vzv_vavbvaob_s2 * 3 + 2] = t32; op[Vzv_vavbvaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vavboaob + c + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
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
              op[Vzv_vavbvaob_s2 * 1] = t10;
              op[Vzv_vavbvaob_s2 * 2] = t20;
              op[Vzv_vavbvaob_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vavboaob + c + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t c = 0;
        for (; c + 4 <= Nva; c += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t11 = op[Vzv_vavbvaob_s2 * 1 + 1];
              double t12 = op[Vzv_vavbvaob_s2 * 1 + 2];
              double t13 = op[Vzv_vavbvaob_s2 * 1 + 3];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t21 = op[Vzv_vavbvaob_s2 * 2 + 1];
              double t22 = op[Vzv_vavbvaob_s2 * 2 + 2];
              double t23 = op[Vzv_vavbvaob_s2 * 2 + 3];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              double t31 = op[Vzv_vavbvaob_s2 * 3 + 1];
              double t32 = op[Vzv_vavbvaob_s2 * 3 + 2];
              double t33 = op[Vzv_vavbvaob_s2 * 3 + 3];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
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
              op[Vzv_vavbvaob_s2 * 1] = t10; op[Vzv_vavbvaob_s2 * 1 + 1] = t11; op[Vzv_vavbvaob_s2 * 1 + 2] = t12; op[Vzv_vavbvaob_s2 * 1 + 3] = t13;
              op[Vzv_vavbvaob_s2 * 2] = t20; op[Vzv_vavbvaob_s2 * 2 + 1] = t21; op[Vzv_vavbvaob_s2 * 2 + 2] = t22; op[Vzv_vavbvaob_s2 * 2 + 3] = t23;
              op[Vzv_vavbvaob_s2 * 3] = t30; op[Vzv_vavbvaob_s2 * 3 + 1] = t31; op[Vzv_vavbvaob_s2 * 3 + 2] = t32; op[Vzv_vavbvaob_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzv_vavbvaob_s2 * 1];
              double t20 = op[Vzv_vavbvaob_s2 * 2];
              double t30 = op[Vzv_vavbvaob_s2 * 3];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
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
              op[Vzv_vavbvaob_s2 * 1] = t10;
              op[Vzv_vavbvaob_s2 * 2] = t20;
              op[Vzv_vavbvaob_s2 * 3] = t30;
            }
          }
        }
        for (; c < Nva; ++c) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t i = 0; i < Noa; ++i) {
                const double* __restrict xp0 = v_vavboaob + a + v_vavboaob_s1 * B + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t c = 0; c < Nva; ++c) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vavbvaob_s1 * 1];
              double t11 = op[Vzv_vavbvaob_s1 * 1 + 1];
              double t12 = op[Vzv_vavbvaob_s1 * 1 + 2];
              double t13 = op[Vzv_vavbvaob_s1 * 1 + 3];
              double t20 = op[Vzv_vavbvaob_s1 * 2];
              double t21 = op[Vzv_vavbvaob_s1 * 2 + 1];
              double t22 = op[Vzv_vavbvaob_s1 * 2 + 2];
              double t23 = op[Vzv_vavbvaob_s1 * 2 + 3];
              double t30 = op[Vzv_vavbvaob_s1 * 3];
              double t31 = op[Vzv_vavbvaob_s1 * 3 + 1];
              double t32 = op[Vzv_vavbvaob_s1 * 3 + 2];
              double t33 = op[Vzv_vavbvaob_s1 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * J + v_vaobvaob_s2 * c + v_vaobvaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzv_vavbvaob_s1 * 1] = t10; op[Vzv_vavbvaob_s1 * 1 + 1] = t11; op[Vzv_vavbvaob_s1 * 1 + 2] = t12; op[Vzv_vavbvaob_s1 * 1 + 3] = t13;
              op[Vzv_vavbvaob_s1 * 2] = t20; op[Vzv_vavbvaob_s1 * 2 + 1] = t21; op[Vzv_vavbvaob_s1 * 2 + 2] = t22; op[Vzv_vavbvaob_s1 * 2 + 3] = t23;
              op[Vzv_vavbvaob_s1 * 3] = t30; op[Vzv_vavbvaob_s1 * 3 + 1] = t31; op[Vzv_vavbvaob_s1 * 3 + 2] = t32; op[Vzv_vavbvaob_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              double t10 = op[Vzv_vavbvaob_s1 * 1];
              double t20 = op[Vzv_vavbvaob_s1 * 2];
              double t30 = op[Vzv_vavbvaob_s1 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * J + v_vaobvaob_s2 * c + v_vaobvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
              op[Vzv_vavbvaob_s1 * 1] = t10;
              op[Vzv_vavbvaob_s1 * 2] = t20;
              op[Vzv_vavbvaob_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Vzv_vavbvaob + a + Vzv_vavbvaob_s1 * B + Vzv_vavbvaob_s2 * c + Vzv_vavbvaob_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaobvaob + a + v_vaobvaob_s1 * J + v_vaobvaob_s2 * c + v_vaobvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * J;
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
  for (int64_t n = 0; n < Vzv_vbvavboa_n; ++n) {
    Vzv_vbvavboa[n] = 0.0;
  }
  la_multiply_blocked(v_vavboacb, Zcvb, Vzv_vbvavboa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(v_vavboaob, Zovb, Vzv_vbvavboa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcoa, v_vbvavbca, Vzv_vbvavboa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb)), 1, -1, -1, -1.0, 1.0);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vbvavboa_s2 * 1];
              double t11 = op[Vzv_vbvavboa_s2 * 1 + 1];
              double t12 = op[Vzv_vbvavboa_s2 * 1 + 2];
              double t13 = op[Vzv_vbvavboa_s2 * 1 + 3];
              double t20 = op[Vzv_vbvavboa_s2 * 2];
              double t21 = op[Vzv_vbvavboa_s2 * 2 + 1];
              double t22 = op[Vzv_vbvavboa_s2 * 2 + 2];
              double t23 = op[Vzv_vbvavboa_s2 * 2 + 3];
              double t30 = op[Vzv_vbvavboa_s2 * 3];
              double t31 = op[Vzv_vbvavboa_s2 * 3 + 1];
              double t32 = op[Vzv_vbvavboa_s2 * 3 + 2];
              double t33 = op[Vzv_vbvavboa_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vavboacb + b + v_vavboacb_s1 * A + v_vavboacb_s2 * i + v_vavboacb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavboacb_s1 * 1];
                const double x2 = xp0[v_vavboacb_s1 * 2];
                const double x3 = xp0[v_vavboacb_s1 * 3];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
              op[Vzv_vbvavboa_s2 * 1] = t10; op[Vzv_vbvavboa_s2 * 1 + 1] = t11; op[Vzv_vbvavboa_s2 * 1 + 2] = t12; op[Vzv_vbvavboa_s2 * 1 + 3] = t13;
              op[Vzv_vbvavboa_s2 * 2] = t20; op[Vzv_vbvavboa_s2 * 2 + 1] = t21; op[Vzv_vbvavboa_s2 * 2 + 2] = t22; op[Vzv_vbvavboa_s2 * 2 + 3] = t23;
              op[Vzv_vbvavboa_s2 * 3] = t30; op[Vzv_vbvavboa_s2 * 3 + 1] = t31; op[Vzv_vbvavboa_s2 * 3 + 2] = t32; op[Vzv_vbvavboa_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzv_vbvavboa_s2 * 1];
              double t20 = op[Vzv_vbvavboa_s2 * 2];
              double t30 = op[Vzv_vbvavboa_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vavboacb + b + v_vavboacb_s1 * A + v_vavboacb_s2 * i + v_vavboacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
              op[Vzv_vbvavboa_s2 * 1] = t10;
              op[Vzv_vbvavboa_s2 * 2] = t20;
              op[Vzv_vbvavboa_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_vavboacb + b + v_vavboacb_s1 * A + v_vavboacb_s2 * i + v_vavboacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + C + Zcvb_s1 * X;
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
      for (int64_t C = 0; C < Nvb; ++C) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vbvavboa_s1 * 1];
              double t11 = op[Vzv_vbvavboa_s1 * 1 + 1];
              double t12 = op[Vzv_vbvavboa_s1 * 1 + 2];
              double t13 = op[Vzv_vbvavboa_s1 * 1 + 3];
              double t20 = op[Vzv_vbvavboa_s1 * 2];
              double t21 = op[Vzv_vbvavboa_s1 * 2 + 1];
              double t22 = op[Vzv_vbvavboa_s1 * 2 + 2];
              double t23 = op[Vzv_vbvavboa_s1 * 2 + 3];
              double t30 = op[Vzv_vbvavboa_s1 * 3];
              double t31 = op[Vzv_vbvavboa_s1 * 3 + 1];
              double t32 = op[Vzv_vbvavboa_s1 * 3 + 2];
              double t33 = op[Vzv_vbvavboa_s1 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vboavbca + C + v_vboavbca_s1 * i + v_vboavbca_s2 * A + v_vboavbca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vboavbca_s2 * 1];
                const double x2 = xp0[v_vboavbca_s2 * 2];
                const double x3 = xp0[v_vboavbca_s2 * 3];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Vzv_vbvavboa_s1 * 1] = t10; op[Vzv_vbvavboa_s1 * 1 + 1] = t11; op[Vzv_vbvavboa_s1 * 1 + 2] = t12; op[Vzv_vbvavboa_s1 * 1 + 3] = t13;
              op[Vzv_vbvavboa_s1 * 2] = t20; op[Vzv_vbvavboa_s1 * 2 + 1] = t21; op[Vzv_vbvavboa_s1 * 2 + 2] = t22; op[Vzv_vbvavboa_s1 * 2 + 3] = t23;
              op[Vzv_vbvavboa_s1 * 3] = t30; op[Vzv_vbvavboa_s1 * 3 + 1] = t31; op[Vzv_vbvavboa_s1 * 3 + 2] = t32; op[Vzv_vbvavboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzv_vbvavboa_s1 * 1];
              double t20 = op[Vzv_vbvavboa_s1 * 2];
              double t30 = op[Vzv_vbvavboa_s1 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vboavbca + C + v_vboavbca_s1 * i + v_vboavbca_s2 * A + v_vboavbca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Vzv_vbvavboa_s1 * 1] = t10;
              op[Vzv_vbvavboa_s1 * 2] = t20;
              op[Vzv_vbvavboa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vboavbca + C + v_vboavbca_s1 * i + v_vboavbca_s2 * A + v_vboavbca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
        int64_t C = 0;
        for (; C + 4 <= Nvb; C += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vbvavboa_s2 * 1];
              double t11 = op[Vzv_vbvavboa_s2 * 1 + 1];
              double t12 = op[Vzv_vbvavboa_s2 * 1 + 2];
              double t13 = op[Vzv_vbvavboa_s2 * 1 + 3];
              double t20 = op[Vzv_vbvavboa_s2 * 2];
              double t21 = op[Vzv_vbvavboa_s2 * 2 + 1];
              double t22 = op[Vzv_vbvavboa_s2 * 2 + 2];
              double t23 = op[Vzv_vbvavboa_s2 * 2 + 3];
              double t30 = op[Vzv_vbvavboa_s2 * 3];
              double t31 = op[Vzv_vbvavboa_s2 * 3 + 1];
              double t32 = op[Vzv_vbvavboa_s2 * 3 + 2];
              double t33 = op[Vzv_vbvavboa_s2 * 3 + 3];
              for (int64_t I = 0; I < Nob; ++I) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavboaob_s1 * 1];
                const double x2 = xp0[v_vavboaob_s1 * 2];
                const double x3 = xp0[v_vavboaob_s1 * 3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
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
              op[Vzv_vbvavboa_s2 * 1] = t10; op[Vzv_vbvavboa_s2 * 1 + 1] = t11; op[Vzv_vbvavboa_s2 * 1 + 2] = t12; op[Vzv_vbvavboa_s2 * 1 + 3] = t13;
              op[Vzv_vbvavboa_s2 * 2] = t20; op[Vzv_vbvavboa_s2 * 2 + 1] = t21; op[Vzv_vbvavboa_s2 * 2 + 2] = t22; op[Vzv_vbvavboa_s2 * 2 + 3] = t23;
              op[Vzv_vbvavboa_s2 * 3] = t30; op[Vzv_vbvavboa_s2 * 3 + 1] = t31; op[Vzv_vbvavboa_s2 * 3 + 2] = t32; op[Vzv_vbvavboa_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzv_vbvavboa_s2 * 1];
              double t20 = op[Vzv_vbvavboa_s2 * 2];
              double t30 = op[Vzv_vbvavboa_s2 * 3];
              for (int64_t I = 0; I < Nob; ++I) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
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
              op[Vzv_vbvavboa_s2 * 1] = t10;
              op[Vzv_vbvavboa_s2 * 2] = t20;
              op[Vzv_vbvavboa_s2 * 3] = t30;
            }
          }
        }
        for (; C < Nvb; ++C) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t I = 0; I < Nob; ++I) {
                const double* __restrict xp0 = v_vavboaob + b + v_vavboaob_s1 * A + v_vavboaob_s2 * i + v_vavboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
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
      for (int64_t C = 0; C < Nvb; ++C) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vbvavboa_s1 * 1];
              double t11 = op[Vzv_vbvavboa_s1 * 1 + 1];
              double t12 = op[Vzv_vbvavboa_s1 * 1 + 2];
              double t13 = op[Vzv_vbvavboa_s1 * 1 + 3];
              double t20 = op[Vzv_vbvavboa_s1 * 2];
              double t21 = op[Vzv_vbvavboa_s1 * 2 + 1];
              double t22 = op[Vzv_vbvavboa_s1 * 2 + 2];
              double t23 = op[Vzv_vbvavboa_s1 * 2 + 3];
              double t30 = op[Vzv_vbvavboa_s1 * 3];
              double t31 = op[Vzv_vbvavboa_s1 * 3 + 1];
              double t32 = op[Vzv_vbvavboa_s1 * 3 + 2];
              double t33 = op[Vzv_vbvavboa_s1 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * j + v_vboavboa_s2 * C + v_vboavboa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzv_vbvavboa_s1 * 1] = t10; op[Vzv_vbvavboa_s1 * 1 + 1] = t11; op[Vzv_vbvavboa_s1 * 1 + 2] = t12; op[Vzv_vbvavboa_s1 * 1 + 3] = t13;
              op[Vzv_vbvavboa_s1 * 2] = t20; op[Vzv_vbvavboa_s1 * 2 + 1] = t21; op[Vzv_vbvavboa_s1 * 2 + 2] = t22; op[Vzv_vbvavboa_s1 * 2 + 3] = t23;
              op[Vzv_vbvavboa_s1 * 3] = t30; op[Vzv_vbvavboa_s1 * 3 + 1] = t31; op[Vzv_vbvavboa_s1 * 3 + 2] = t32; op[Vzv_vbvavboa_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzv_vbvavboa_s1 * 1];
              double t20 = op[Vzv_vbvavboa_s1 * 2];
              double t30 = op[Vzv_vbvavboa_s1 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * j + v_vboavboa_s2 * C + v_vboavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
              op[Vzv_vbvavboa_s1 * 1] = t10;
              op[Vzv_vbvavboa_s1 * 2] = t20;
              op[Vzv_vbvavboa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = v_vboavboa + A + v_vboavboa_s1 * j + v_vboavboa_s2 * C + v_vboavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * j;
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
    for (int64_t C = 0; C < Nvb; ++C) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Vzv_vbvavboa_s3 * 1];
              double t11 = op[Vzv_vbvavboa_s3 * 1 + 1];
              double t12 = op[Vzv_vbvavboa_s3 * 1 + 2];
              double t13 = op[Vzv_vbvavboa_s3 * 1 + 3];
              double t20 = op[Vzv_vbvavboa_s3 * 2];
              double t21 = op[Vzv_vbvavboa_s3 * 2 + 1];
              double t22 = op[Vzv_vbvavboa_s3 * 2 + 2];
              double t23 = op[Vzv_vbvavboa_s3 * 2 + 3];
              double t30 = op[Vzv_vbvavboa_s3 * 3];
              double t31 = op[Vzv_vbvavboa_s3 * 3 + 1];
              double t32 = op[Vzv_vbvavboa_s3 * 3 + 2];
              double t33 = op[Vzv_vbvavboa_s3 * 3 + 3];
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvavb + b + v_vavbvavb_s1 * A + v_vavbvavb_s2 * d + v_vavbvavb_s3 * C;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavbvavb_s1 * 1];
                const double x2 = xp0[v_vavbvavb_s1 * 2];
                const double x3 = xp0[v_vavbvavb_s1 * 3];
                const double* __restrict yp0 = Zova + d + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Vzv_vbvavboa_s3 * 1] = t10; op[Vzv_vbvavboa_s3 * 1 + 1] = t11; op[Vzv_vbvavboa_s3 * 1 + 2] = t12; op[Vzv_vbvavboa_s3 * 1 + 3] = t13;
              op[Vzv_vbvavboa_s3 * 2] = t20; op[Vzv_vbvavboa_s3 * 2 + 1] = t21; op[Vzv_vbvavboa_s3 * 2 + 2] = t22; op[Vzv_vbvavboa_s3 * 2 + 3] = t23;
              op[Vzv_vbvavboa_s3 * 3] = t30; op[Vzv_vbvavboa_s3 * 3 + 1] = t31; op[Vzv_vbvavboa_s3 * 3 + 2] = t32; op[Vzv_vbvavboa_s3 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              double t10 = op[Vzv_vbvavboa_s3 * 1];
              double t20 = op[Vzv_vbvavboa_s3 * 2];
              double t30 = op[Vzv_vbvavboa_s3 * 3];
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvavb + b + v_vavbvavb_s1 * A + v_vavbvavb_s2 * d + v_vavbvavb_s3 * C;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + d + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Vzv_vbvavboa_s3 * 1] = t10;
              op[Vzv_vbvavboa_s3 * 2] = t20;
              op[Vzv_vbvavboa_s3 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Vzv_vbvavboa + A + Vzv_vbvavboa_s1 * b + Vzv_vbvavboa_s2 * C + Vzv_vbvavboa_s3 * i;
              double t00 = op[0];
              for (int64_t d = 0; d < Nva; ++d) {
                const double* __restrict xp0 = v_vavbvavb + b + v_vavbvavb_s1 * A + v_vavbvavb_s2 * d + v_vavbvavb_s3 * C;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + d + Zova_s1 * i;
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
  la_multiply_blocked(f_caca, Zcoa, Rcoa, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vaca, Zova, Rcoa, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcoa, f_oaoa, Rcoa, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcva, f_vaoa, Rcoa, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, -1, 1.0, 1.0);
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        for (int64_t y = 0; y < Nc; ++y) {
          acc -= gk_dot(Zcva + Zcva_s1 * y, x_vaoacaca + x_vaoacaca_s1 * i + x_vaoacaca_s2 * x + x_vaoacaca_s3 * y, static_cast<int64_t>(Nva));
        }
        for (int64_t y = 0; y < Nc; ++y) {
          acc -= gk_dot(Zcva + Zcva_s1 * y, x_vacaoaca + x_vacaoaca_s1 * x + x_vacaoaca_s2 * i + x_vacaoaca_s3 * y, static_cast<int64_t>(Nva));
        }
        for (int64_t X = 0; X < Nc; ++X) {
          acc += 2.0 * gk_dot(Zcvb + Zcvb_s1 * X, v_vboacbca + v_vboacbca_s1 * i + v_vboacbca_s2 * X + v_vboacbca_s3 * x, static_cast<int64_t>(Nvb));
        }
        for (int64_t j = 0; j < Noa; ++j) {
          acc += gk_dot(Zova + Zova_s1 * j, x_vaoaoaca + x_vaoaoaca_s1 * i + x_vaoaoaca_s2 * j + x_vaoaoaca_s3 * x, static_cast<int64_t>(Nva));
        }
        for (int64_t a = 0; a < Nva; ++a) {
          acc += gk_dot_strided(Zova + a, Zova_s1, x_oaoavaca + x_oaoavaca_s1 * i + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x, 1, Noa);
        }
        for (int64_t I = 0; I < Nob; ++I) {
          acc += gk_dot(Zovb + Zovb_s1 * I, v_vboaobca + v_vboaobca_s1 * i + v_vboaobca_s2 * I + v_vboaobca_s3 * x, static_cast<int64_t>(Nvb));
        }
        for (int64_t A = 0; A < Nvb; ++A) {
          acc += gk_dot_strided(Zovb + A, Zovb_s1, v_oboavbca + v_oboavbca_s1 * i + v_oboavbca_s2 * A + v_oboavbca_s3 * x, 1, Nob);
        }
        Rcoa[i + Rcoa_s1 * x] += acc;
      }
    }
  }
  la_multiply_blocked(f_cbcb, Zcob, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_vbcb, Zovb, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcob, f_obob, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcvb, f_vbob, Rcob, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, -1, 1.0, 1.0);
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        for (int64_t Y = 0; Y < Nc; ++Y) {
          acc -= gk_dot(Zcvb + Zcvb_s1 * Y, x_vbobcbcb + x_vbobcbcb_s1 * I + x_vbobcbcb_s2 * X + x_vbobcbcb_s3 * Y, static_cast<int64_t>(Nvb));
        }
        for (int64_t Y = 0; Y < Nc; ++Y) {
          acc -= gk_dot(Zcvb + Zcvb_s1 * Y, x_vbcbobcb + x_vbcbobcb_s1 * X + x_vbcbobcb_s2 * I + x_vbcbobcb_s3 * Y, static_cast<int64_t>(Nvb));
        }
        for (int64_t x = 0; x < Nc; ++x) {
          acc += 2.0 * gk_dot(Zcva + Zcva_s1 * x, v_vaobcacb + v_vaobcacb_s1 * I + v_vaobcacb_s2 * x + v_vaobcacb_s3 * X, static_cast<int64_t>(Nva));
        }
        for (int64_t J = 0; J < Nob; ++J) {
          acc += gk_dot(Zovb + Zovb_s1 * J, x_vbobobcb + x_vbobobcb_s1 * I + x_vbobobcb_s2 * J + x_vbobobcb_s3 * X, static_cast<int64_t>(Nvb));
        }
        for (int64_t A = 0; A < Nvb; ++A) {
          acc += gk_dot_strided(Zovb + A, Zovb_s1, x_obobvbcb + x_obobvbcb_s1 * I + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X, 1, Nob);
        }
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot(Zova + Zova_s1 * i, v_vaoboacb + v_vaoboacb_s1 * I + v_vaoboacb_s2 * i + v_vaoboacb_s3 * X, static_cast<int64_t>(Nva));
        }
        for (int64_t a = 0; a < Nva; ++a) {
          acc += gk_dot_strided(Zova + a, Zova_s1, v_oaobvacb + v_oaobvacb_s1 * I + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X, 1, Noa);
        }
        Rcob[I + Rcob_s1 * X] += acc;
      }
    }
  }
  la_multiply_blocked(f_caca, Zcva, Rcva, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_oaca, Zova, Rcva, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcoa, f_vaoa, Rcva, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcva, f_vava, Rcva, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t x = 0; x < Nc; ++x) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t I = 0; I < Nob; ++I) {
          acc += 2.0 * gk_dot(Zovb + Zovb_s1 * I, v_vbvaobca + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x, static_cast<int64_t>(Nvb));
        }
        Rcva[a + Rcva_s1 * x] += acc;
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t y = 0; y < Nc; ++y) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Rcva + Rcva_s1 * x;
          const double* __restrict p0 = x_vavacaca + x_vavacaca_s1 * b + x_vavacaca_s2 * x + x_vavacaca_s3 * y;
          const double w = Zcva[b + Zcva_s1 * y];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t y = 0; y < Nc; ++y) {
        {
          double* __restrict r = Rcva + Rcva_s1 * x;
          const double* __restrict p0 = x_vacavaca + x_vacavaca_s1 * y + x_vacavaca_s2 * b + x_vacavaca_s3 * x;
          const double w = Zcva[b + Zcva_s1 * y];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict r = Rcva + Rcva_s1 * x;
          const double* __restrict p0 = v_vavbcacb + v_vavbcacb_s1 * A + v_vavbcacb_s2 * x + v_vavbcacb_s3 * X;
          const double w = 2.0 * Zcvb[A + Zcvb_s1 * X];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Rcva + Rcva_s1 * x;
          const double* __restrict p0 = x_vavaoaca + x_vavaoaca_s1 * b + x_vavaoaca_s2 * i + x_vavaoaca_s3 * x;
          const double w = Zova[b + Zova_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t x = 0; x < Nc; ++x) {
    for (int64_t b = 0; b < Nva; ++b) {
      for (int64_t i = 0; i < Noa; ++i) {
        {
          double* __restrict r = Rcva + Rcva_s1 * x;
          const double* __restrict p0 = x_vaoavaca + x_vaoavaca_s1 * i + x_vaoavaca_s2 * b + x_vaoavaca_s3 * x;
          const double w = Zova[b + Zova_s1 * i];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  la_multiply_blocked(f_cbcb, Zcvb, Rcvb, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(f_obcb, Zovb, Rcvb, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zcob, f_vbob, Rcvb, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(Zcvb, f_vbvb, Rcvb, static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t X = 0; X < Nc; ++X) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t x = 0; x < Nc; ++x) {
          acc += 2.0 * gk_dot(Zcva + Zcva_s1 * x, v_vavbcacb + v_vavbcacb_s1 * A + v_vavbcacb_s2 * x + v_vavbcacb_s3 * X, static_cast<int64_t>(Nva));
        }
        for (int64_t i = 0; i < Noa; ++i) {
          acc += 2.0 * gk_dot(Zova + Zova_s1 * i, v_vavboacb + v_vavboacb_s1 * A + v_vavboacb_s2 * i + v_vavboacb_s3 * X, static_cast<int64_t>(Nva));
        }
        Rcvb[A + Rcvb_s1 * X] += acc;
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t Y = 0; Y < Nc; ++Y) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rcvb + Rcvb_s1 * X;
          const double* __restrict p0 = x_vbvbcbcb + x_vbvbcbcb_s1 * B + x_vbvbcbcb_s2 * X + x_vbvbcbcb_s3 * Y;
          const double w = Zcvb[B + Zcvb_s1 * Y];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t Y = 0; Y < Nc; ++Y) {
        {
          double* __restrict r = Rcvb + Rcvb_s1 * X;
          const double* __restrict p0 = x_vbcbvbcb + x_vbcbvbcb_s1 * Y + x_vbcbvbcb_s2 * B + x_vbcbvbcb_s3 * X;
          const double w = Zcvb[B + Zcvb_s1 * Y];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rcvb + Rcvb_s1 * X;
          const double* __restrict p0 = x_vbvbobcb + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * I + x_vbvbobcb_s3 * X;
          const double w = Zovb[B + Zovb_s1 * I];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t X = 0; X < Nc; ++X) {
    for (int64_t B = 0; B < Nvb; ++B) {
      for (int64_t I = 0; I < Nob; ++I) {
        {
          double* __restrict r = Rcvb + Rcvb_s1 * X;
          const double* __restrict p0 = x_vbobvbcb + x_vbobvbcb_s1 * I + x_vbobvbcb_s2 * B + x_vbobvbcb_s3 * X;
          const double w = Zovb[B + Zovb_s1 * I];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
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
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[T2aa_s1 * 1];
                const double x2 = xp0[T2aa_s1 * 2];
                const double x3 = xp0[T2aa_s1 * 3];
                const double* __restrict yp0 = Vzx_vaoaoaoa + b + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 1];
                const double y2 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 2];
                const double y3 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 3];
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
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzx_vaoaoaoa + b + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 1];
                const double y2 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 2];
                const double y3 = 0.5 * yp0[Vzx_vaoaoaoa_s1 * 3];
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
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = T2aa + b + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzx_vaoaoaoa + b + Vzx_vaoaoaoa_s1 * i + Vzx_vaoaoaoa_s2 * j + Vzx_vaoaoaoa_s3 * k;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Vzx_vavavaoa + c + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * a + Vzx_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[Vzx_vavavaoa_s2 * 1];
                const double x2 = xp0[Vzx_vavavaoa_s2 * 2];
                const double x3 = xp0[Vzx_vavavaoa_s2 * 3];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Vzx_vavavaoa + c + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * a + Vzx_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Vzx_vavavaoa + c + Vzx_vavavaoa_s1 * b + Vzx_vavavaoa_s2 * a + Vzx_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2aa + c + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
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
          for (int64_t k = 0; k < Noa; ++k) {
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Zaa + b + Zaa_s1 * a + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[Zaa_s1 * 1];
                const double x2 = xp0[Zaa_s1 * 2];
                const double x3 = xp0[Zaa_s1 * 3];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * j + x_vaoaoaoa_s3 * k;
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
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Zaa + b + Zaa_s1 * a + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * j + x_vaoaoaoa_s3 * k;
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
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Zaa + b + Zaa_s1 * a + Zaa_s2 * j + Zaa_s3 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * i + x_vaoaoaoa_s2 * j + x_vaoaoaoa_s3 * k;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vavavaoa_s2 * 1];
                const double x2 = xp0[x_vavavaoa_s2 * 2];
                const double x3 = xp0[x_vavavaoa_s2 * 3];
                const double* __restrict yp0 = Zaa + c + Zaa_s1 * b + Zaa_s2 * i + Zaa_s3 * j;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Zaa_s2 * 1];
                const double y2 = 0.5 * yp0[Zaa_s2 * 2];
                const double y3 = 0.5 * yp0[Zaa_s2 * 3];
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zaa + c + Zaa_s1 * b + Zaa_s2 * i + Zaa_s3 * j;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Zaa_s2 * 1];
                const double y2 = 0.5 * yp0[Zaa_s2 * 2];
                const double y3 = 0.5 * yp0[Zaa_s2 * 3];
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t b = 0; b < Nva; ++b) {
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + c + x_vavavaoa_s1 * b + x_vavavaoa_s2 * a + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zaa + c + Zaa_s1 * b + Zaa_s2 * i + Zaa_s3 * j;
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
                const double y0 = yp0[0];
                const double y1 = yp0[Vzv_vboaoboa_s1 * 1];
                const double y2 = yp0[Vzv_vboaoboa_s1 * 2];
                const double y3 = yp0[Vzv_vboaoboa_s1 * 3];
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
                const double y0 = yp0[0];
                const double y1 = yp0[Vzv_vboaoboa_s1 * 1];
                const double y2 = yp0[Vzv_vboaoboa_s1 * 2];
                const double y3 = yp0[Vzv_vboaoboa_s1 * 3];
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t j = 0; j < Noa; ++j) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzv_vboaoboa + A + Vzv_vboaoboa_s1 * i + Vzv_vboaoboa_s2 * I + Vzv_vboaoboa_s3 * j;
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Vzv_vavbvaob + b + Vzv_vavbvaob_s1 * A + Vzv_vavbvaob_s2 * a + Vzv_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[Vzv_vavbvaob_s2 * 1];
                const double x2 = xp0[Vzv_vavbvaob_s2 * 2];
                const double x3 = xp0[Vzv_vavbvaob_s2 * 3];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * I;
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Vzv_vavbvaob + b + Vzv_vavbvaob_s1 * A + Vzv_vavbvaob_s2 * a + Vzv_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * I;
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = Vzv_vavbvaob + b + Vzv_vavbvaob_s1 * A + Vzv_vavbvaob_s2 * a + Vzv_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + b + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * I;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t I = 0; I < Nob; ++I) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * i + v_vboaoboa_s2 * I + v_vboaoboa_s3 * j;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t I = 0; I < Nob; ++I) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * i + v_vboaoboa_s2 * I + v_vboaoboa_s3 * j;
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
          for (int64_t j = 0; j < Noa; ++j) {
            for (int64_t I = 0; I < Nob; ++I) {
              for (int64_t A = 0; A < Nvb; ++A) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * i + v_vboaoboa_s2 * I + v_vboaoboa_s3 * j;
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * A + v_vavbvaob_s2 * a + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vavbvaob_s2 * 1];
                const double x2 = xp0[v_vavbvaob_s2 * 2];
                const double x3 = xp0[v_vavbvaob_s2 * 3];
                const double* __restrict yp0 = Zab + b + Zab_s1 * A + Zab_s2 * i + Zab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zab_s2 * 1];
                const double y2 = yp0[Zab_s2 * 2];
                const double y3 = yp0[Zab_s2 * 3];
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * A + v_vavbvaob_s2 * a + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zab + b + Zab_s1 * A + Zab_s2 * i + Zab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zab_s2 * 1];
                const double y2 = yp0[Zab_s2 * 2];
                const double y3 = yp0[Zab_s2 * 3];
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
          for (int64_t I = 0; I < Nob; ++I) {
            for (int64_t A = 0; A < Nvb; ++A) {
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + b + v_vavbvaob_s1 * A + v_vavbvaob_s2 * a + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zab + b + Zab_s1 * A + Zab_s2 * i + Zab_s3 * I;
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
      const double* __restrict p0 = fz_vaoa + fz_vaoa_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Rova + Rova_s1 * i;
          const double* __restrict p0 = T2aa + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j;
          const double w = fz_vaoa[b + fz_vaoa_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = Rova + Rova_s1 * i;
          const double* __restrict p0 = Zaa + Zaa_s1 * b + Zaa_s2 * i + Zaa_s3 * j;
          const double w = f_vaoa[b + f_vaoa_s1 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict r = Rova + Rova_s1 * i;
          const double* __restrict p0 = T2ab + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * I;
          const double w = fz_vbob[A + fz_vbob_s1 * I];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict r = Rova + Rova_s1 * i;
          const double* __restrict p0 = Zab + Zab_s1 * A + Zab_s2 * i + Zab_s3 * I;
          const double w = f_vbob[A + f_vbob_s1 * I];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * J + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[T2bb_s1 * 1];
                const double x2 = xp0[T2bb_s1 * 2];
                const double x3 = xp0[T2bb_s1 * 3];
                const double* __restrict yp0 = Vzx_vbobobob + B + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Vzx_vbobobob_s1 * 1];
                const double y2 = 0.5 * yp0[Vzx_vbobobob_s1 * 2];
                const double y3 = 0.5 * yp0[Vzx_vbobobob_s1 * 3];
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * J + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzx_vbobobob + B + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Vzx_vbobobob_s1 * 1];
                const double y2 = 0.5 * yp0[Vzx_vbobobob_s1 * 2];
                const double y3 = 0.5 * yp0[Vzx_vbobobob_s1 * 3];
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2bb + B + T2bb_s1 * A + T2bb_s2 * J + T2bb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzx_vbobobob + B + Vzx_vbobobob_s1 * I + Vzx_vbobobob_s2 * J + Vzx_vbobobob_s3 * K;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Vzx_vbvbvbob + C + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * A + Vzx_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[Vzx_vbvbvbob_s2 * 1];
                const double x2 = xp0[Vzx_vbvbvbob_s2 * 2];
                const double x3 = xp0[Vzx_vbvbvbob_s2 * 3];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Vzx_vbvbvbob + C + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * A + Vzx_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Vzx_vbvbvbob + C + Vzx_vbvbvbob_s1 * B + Vzx_vbvbvbob_s2 * A + Vzx_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2bb + C + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zbb + B + Zbb_s1 * A + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[Zbb_s1 * 1];
                const double x2 = xp0[Zbb_s1 * 2];
                const double x3 = xp0[Zbb_s1 * 3];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * I + x_vbobobob_s2 * J + x_vbobobob_s3 * K;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zbb + B + Zbb_s1 * A + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * I + x_vbobobob_s2 * J + x_vbobobob_s3 * K;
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t K = 0; K < Nob; ++K) {
            for (int64_t J = 0; J < Nob; ++J) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zbb + B + Zbb_s1 * A + Zbb_s2 * J + Zbb_s3 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * I + x_vbobobob_s2 * J + x_vbobobob_s3 * K;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[x_vbvbvbob_s2 * 1];
                const double x2 = xp0[x_vbvbvbob_s2 * 2];
                const double x3 = xp0[x_vbvbvbob_s2 * 3];
                const double* __restrict yp0 = Zbb + C + Zbb_s1 * B + Zbb_s2 * I + Zbb_s3 * J;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Zbb_s2 * 1];
                const double y2 = 0.5 * yp0[Zbb_s2 * 2];
                const double y3 = 0.5 * yp0[Zbb_s2 * 3];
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zbb + C + Zbb_s1 * B + Zbb_s2 * I + Zbb_s3 * J;
                const double y0 = 0.5 * yp0[0];
                const double y1 = 0.5 * yp0[Zbb_s2 * 1];
                const double y2 = 0.5 * yp0[Zbb_s2 * 2];
                const double y3 = 0.5 * yp0[Zbb_s2 * 3];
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + C + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * A + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zbb + C + Zbb_s1 * B + Zbb_s2 * I + Zbb_s3 * J;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[T2ab_s1 * 1];
                const double x2 = xp0[T2ab_s1 * 2];
                const double x3 = xp0[T2ab_s1 * 3];
                const double* __restrict yp0 = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
                const double y0 = yp0[0];
                const double y1 = yp0[Vzv_vaoboaob_s1 * 1];
                const double y2 = yp0[Vzv_vaoboaob_s1 * 2];
                const double y3 = yp0[Vzv_vaoboaob_s1 * 3];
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
                const double y0 = yp0[0];
                const double y1 = yp0[Vzv_vaoboaob_s1 * 1];
                const double y2 = yp0[Vzv_vaoboaob_s1 * 2];
                const double y3 = yp0[Vzv_vaoboaob_s1 * 3];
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Vzv_vaoboaob + a + Vzv_vaoboaob_s1 * I + Vzv_vaoboaob_s2 * i + Vzv_vaoboaob_s3 * J;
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
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Vzv_vbvavboa + B + Vzv_vbvavboa_s1 * a + Vzv_vbvavboa_s2 * A + Vzv_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[Vzv_vbvavboa_s2 * 1];
                const double x2 = xp0[Vzv_vbvavboa_s2 * 2];
                const double x3 = xp0[Vzv_vbvavboa_s2 * 3];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Vzv_vbvavboa + B + Vzv_vbvavboa_s1 * a + Vzv_vbvavboa_s2 * A + Vzv_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t B = 0; B < Nvb; ++B) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Vzv_vbvavboa + B + Vzv_vbvavboa_s1 * a + Vzv_vbvavboa_s2 * A + Vzv_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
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
    int64_t I = 0;
    for (; I + 4 <= Nob; I += 4) {
      int64_t A = 0;
      for (; A + 4 <= Nvb; A += 4) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[Zab_s1 * 1];
                const double x2 = xp0[Zab_s1 * 2];
                const double x3 = xp0[Zab_s1 * 3];
                const double* __restrict yp0 = v_vaoboaob + a + v_vaoboaob_s1 * I + v_vaoboaob_s2 * i + v_vaoboaob_s3 * J;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + a + v_vaoboaob_s1 * I + v_vaoboaob_s2 * i + v_vaoboaob_s3 * J;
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t J = 0; J < Nob; ++J) {
            for (int64_t i = 0; i < Noa; ++i) {
              for (int64_t a = 0; a < Nva; ++a) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * i + Zab_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vaoboaob + a + v_vaoboaob_s1 * I + v_vaoboaob_s2 * i + v_vaoboaob_s3 * J;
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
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
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t a = 0; a < Nva; ++a) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * a + v_vbvavboa_s2 * A + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvavboa_s2 * 1];
                const double x2 = xp0[v_vbvavboa_s2 * 2];
                const double x3 = xp0[v_vbvavboa_s2 * 3];
                const double* __restrict yp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zab_s3 * 1];
                const double y2 = yp0[Zab_s3 * 2];
                const double y3 = yp0[Zab_s3 * 3];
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
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          double t10 = op[Rovb_s1 * 1];
          double t20 = op[Rovb_s1 * 2];
          double t30 = op[Rovb_s1 * 3];
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t a = 0; a < Nva; ++a) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * a + v_vbvavboa_s2 * A + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zab_s3 * 1];
                const double y2 = yp0[Zab_s3 * 2];
                const double y3 = yp0[Zab_s3 * 3];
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
    for (; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        {
          double* __restrict op = Rovb + A + Rovb_s1 * I;
          double t00 = op[0];
          for (int64_t i = 0; i < Noa; ++i) {
            for (int64_t a = 0; a < Nva; ++a) {
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + B + v_vbvavboa_s1 * a + v_vbvavboa_s2 * A + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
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
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot(fz_vaoa + fz_vaoa_s1 * i, T2ab + T2ab_s1 * A + T2ab_s2 * i + T2ab_s3 * I, static_cast<int64_t>(Nva));
        }
        for (int64_t i = 0; i < Noa; ++i) {
          acc += gk_dot(Zab + Zab_s1 * A + Zab_s2 * i + Zab_s3 * I, f_vaoa + f_vaoa_s1 * i, static_cast<int64_t>(Nva));
        }
        Rovb[A + Rovb_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = Rovb + Rovb_s1 * I;
      const double* __restrict p0 = fz_vbob + fz_vbob_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rovb + Rovb_s1 * I;
          const double* __restrict p0 = T2bb + T2bb_s1 * B + T2bb_s2 * I + T2bb_s3 * J;
          const double w = fz_vbob[B + fz_vbob_s1 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = Rovb + Rovb_s1 * I;
          const double* __restrict p0 = Zbb + Zbb_s1 * B + Zbb_s2 * I + Zbb_s3 * J;
          const double w = f_vbob[B + f_vbob_s1 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  la_multiply_blocked(Zcoa, x_vavaoaca, Raa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(fz_oaoa, T2aa, Raa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2aa, fz_vava, Raa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(f_oaoa, Zaa, Raa, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zaa, f_vava, Raa, static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s2 * 1];
              double t11 = op[Raa_s2 * 1 + 1];
              double t12 = op[Raa_s2 * 1 + 2];
              double t13 = op[Raa_s2 * 1 + 3];
              double t20 = op[Raa_s2 * 2];
              double t21 = op[Raa_s2 * 2 + 1];
              double t22 = op[Raa_s2 * 2 + 2];
              double t23 = op[Raa_s2 * 2 + 3];
              double t30 = op[Raa_s2 * 3];
              double t31 = op[Raa_s2 * 3 + 1];
              double t32 = op[Raa_s2 * 3 + 2];
              double t33 = op[Raa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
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
              op[Raa_s2 * 1] = t10; op[Raa_s2 * 1 + 1] = t11; op[Raa_s2 * 1 + 2] = t12; op[Raa_s2 * 1 + 3] = t13;
              op[Raa_s2 * 2] = t20; op[Raa_s2 * 2 + 1] = t21; op[Raa_s2 * 2 + 2] = t22; op[Raa_s2 * 2 + 3] = t23;
              op[Raa_s2 * 3] = t30; op[Raa_s2 * 3 + 1] = t31; op[Raa_s2 * 3 + 2] = t32; op[Raa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s2 * 1];
              double t20 = op[Raa_s2 * 2];
              double t30 = op[Raa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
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
              op[Raa_s2 * 1] = t10;
              op[Raa_s2 * 2] = t20;
              op[Raa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * b + x_oaoavaca_s3 * x;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s1 * 1];
              double t11 = op[Raa_s1 * 1 + 1];
              double t12 = op[Raa_s1 * 1 + 2];
              double t13 = op[Raa_s1 * 1 + 3];
              double t20 = op[Raa_s1 * 2];
              double t21 = op[Raa_s1 * 2 + 1];
              double t22 = op[Raa_s1 * 2 + 2];
              double t23 = op[Raa_s1 * 2 + 3];
              double t30 = op[Raa_s1 * 3];
              double t31 = op[Raa_s1 * 3 + 1];
              double t32 = op[Raa_s1 * 3 + 2];
              double t33 = op[Raa_s1 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[x_oaoavaca_s2 * 1];
                const double x2 = xp0[x_oaoavaca_s2 * 2];
                const double x3 = xp0[x_oaoavaca_s2 * 3];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Raa_s1 * 1] = t10; op[Raa_s1 * 1 + 1] = t11; op[Raa_s1 * 1 + 2] = t12; op[Raa_s1 * 1 + 3] = t13;
              op[Raa_s1 * 2] = t20; op[Raa_s1 * 2 + 1] = t21; op[Raa_s1 * 2 + 2] = t22; op[Raa_s1 * 2 + 3] = t23;
              op[Raa_s1 * 3] = t30; op[Raa_s1 * 3 + 1] = t31; op[Raa_s1 * 3 + 2] = t32; op[Raa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s1 * 1];
              double t20 = op[Raa_s1 * 2];
              double t30 = op[Raa_s1 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              op[Raa_s1 * 1] = t10;
              op[Raa_s1 * 2] = t20;
              op[Raa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_oaoavaca + i + x_oaoavaca_s1 * j + x_oaoavaca_s2 * a + x_oaoavaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcva + b + Zcva_s1 * x;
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
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s1 * 1];
              double t11 = op[Raa_s1 * 1 + 1];
              double t12 = op[Raa_s1 * 1 + 2];
              double t13 = op[Raa_s1 * 1 + 3];
              double t20 = op[Raa_s1 * 2];
              double t21 = op[Raa_s1 * 2 + 1];
              double t22 = op[Raa_s1 * 2 + 2];
              double t23 = op[Raa_s1 * 2 + 3];
              double t30 = op[Raa_s1 * 3];
              double t31 = op[Raa_s1 * 3 + 1];
              double t32 = op[Raa_s1 * 3 + 2];
              double t33 = op[Raa_s1 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * k;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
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
              op[Raa_s1 * 1] = t10; op[Raa_s1 * 1 + 1] = t11; op[Raa_s1 * 1 + 2] = t12; op[Raa_s1 * 1 + 3] = t13;
              op[Raa_s1 * 2] = t20; op[Raa_s1 * 2 + 1] = t21; op[Raa_s1 * 2 + 2] = t22; op[Raa_s1 * 2 + 3] = t23;
              op[Raa_s1 * 3] = t30; op[Raa_s1 * 3 + 1] = t31; op[Raa_s1 * 3 + 2] = t32; op[Raa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s1 * 1];
              double t20 = op[Raa_s1 * 2];
              double t30 = op[Raa_s1 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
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
              op[Raa_s1 * 1] = t10;
              op[Raa_s1 * 2] = t20;
              op[Raa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * k;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vaoaoaoa + b + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t b = 0;
        for (; b + 4 <= Nva; b += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s1 * 1];
              double t11 = op[Raa_s1 * 1 + 1];
              double t12 = op[Raa_s1 * 1 + 2];
              double t13 = op[Raa_s1 * 1 + 3];
              double t20 = op[Raa_s1 * 2];
              double t21 = op[Raa_s1 * 2 + 1];
              double t22 = op[Raa_s1 * 2 + 2];
              double t23 = op[Raa_s1 * 2 + 3];
              double t30 = op[Raa_s1 * 3];
              double t31 = op[Raa_s1 * 3 + 1];
              double t32 = op[Raa_s1 * 3 + 2];
              double t33 = op[Raa_s1 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = x_vaoaoaoa + a + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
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
              op[Raa_s1 * 1] = t10; op[Raa_s1 * 1 + 1] = t11; op[Raa_s1 * 1 + 2] = t12; op[Raa_s1 * 1 + 3] = t13;
              op[Raa_s1 * 2] = t20; op[Raa_s1 * 2 + 1] = t21; op[Raa_s1 * 2 + 2] = t22; op[Raa_s1 * 2 + 3] = t23;
              op[Raa_s1 * 3] = t30; op[Raa_s1 * 3 + 1] = t31; op[Raa_s1 * 3 + 2] = t32; op[Raa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s1 * 1];
              double t20 = op[Raa_s1 * 2];
              double t30 = op[Raa_s1 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = x_vaoaoaoa + a + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * k;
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
              op[Raa_s1 * 1] = t10;
              op[Raa_s1 * 2] = t20;
              op[Raa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = x_vaoaoaoa + a + x_vaoaoaoa_s1 * k + x_vaoaoaoa_s2 * i + x_vaoaoaoa_s3 * j;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s2 * 1];
              double t11 = op[Raa_s2 * 1 + 1];
              double t12 = op[Raa_s2 * 1 + 2];
              double t13 = op[Raa_s2 * 1 + 3];
              double t20 = op[Raa_s2 * 2];
              double t21 = op[Raa_s2 * 2 + 1];
              double t22 = op[Raa_s2 * 2 + 2];
              double t23 = op[Raa_s2 * 2 + 3];
              double t30 = op[Raa_s2 * 3];
              double t31 = op[Raa_s2 * 3 + 1];
              double t32 = op[Raa_s2 * 3 + 2];
              double t33 = op[Raa_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * j + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Raa_s2 * 1] = t10; op[Raa_s2 * 1 + 1] = t11; op[Raa_s2 * 1 + 2] = t12; op[Raa_s2 * 1 + 3] = t13;
              op[Raa_s2 * 2] = t20; op[Raa_s2 * 2 + 1] = t21; op[Raa_s2 * 2 + 2] = t22; op[Raa_s2 * 2 + 3] = t23;
              op[Raa_s2 * 3] = t30; op[Raa_s2 * 3 + 1] = t31; op[Raa_s2 * 3 + 2] = t32; op[Raa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s2 * 1];
              double t20 = op[Raa_s2 * 2];
              double t30 = op[Raa_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * j + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Raa_s2 * 1] = t10;
              op[Raa_s2 * 2] = t20;
              op[Raa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = x_vavaoaca + a + x_vavaoaca_s1 * b + x_vavaoaca_s2 * j + x_vavaoaca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s2 * 1];
              double t11 = op[Raa_s2 * 1 + 1];
              double t12 = op[Raa_s2 * 1 + 2];
              double t13 = op[Raa_s2 * 1 + 3];
              double t20 = op[Raa_s2 * 2];
              double t21 = op[Raa_s2 * 2 + 1];
              double t22 = op[Raa_s2 * 2 + 2];
              double t23 = op[Raa_s2 * 2 + 3];
              double t30 = op[Raa_s2 * 3];
              double t31 = op[Raa_s2 * 3 + 1];
              double t32 = op[Raa_s2 * 3 + 2];
              double t33 = op[Raa_s2 * 3 + 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Raa_s2 * 1] = t10; op[Raa_s2 * 1 + 1] = t11; op[Raa_s2 * 1 + 2] = t12; op[Raa_s2 * 1 + 3] = t13;
              op[Raa_s2 * 2] = t20; op[Raa_s2 * 2 + 1] = t21; op[Raa_s2 * 2 + 2] = t22; op[Raa_s2 * 2 + 3] = t23;
              op[Raa_s2 * 3] = t30; op[Raa_s2 * 3 + 1] = t31; op[Raa_s2 * 3 + 2] = t32; op[Raa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s2 * 1];
              double t20 = op[Raa_s2 * 2];
              double t30 = op[Raa_s2 * 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Raa_s2 * 1] = t10;
              op[Raa_s2 * 2] = t20;
              op[Raa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * i;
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
        int64_t j = 0;
        for (; j + 4 <= Noa; j += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s3 * 1];
              double t11 = op[Raa_s3 * 1 + 1];
              double t12 = op[Raa_s3 * 1 + 2];
              double t13 = op[Raa_s3 * 1 + 3];
              double t20 = op[Raa_s3 * 2];
              double t21 = op[Raa_s3 * 2 + 1];
              double t22 = op[Raa_s3 * 2 + 2];
              double t23 = op[Raa_s3 * 2 + 3];
              double t30 = op[Raa_s3 * 3];
              double t31 = op[Raa_s3 * 3 + 1];
              double t32 = op[Raa_s3 * 3 + 2];
              double t33 = op[Raa_s3 * 3 + 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Raa_s3 * 1] = t10; op[Raa_s3 * 1 + 1] = t11; op[Raa_s3 * 1 + 2] = t12; op[Raa_s3 * 1 + 3] = t13;
              op[Raa_s3 * 2] = t20; op[Raa_s3 * 2 + 1] = t21; op[Raa_s3 * 2 + 2] = t22; op[Raa_s3 * 2 + 3] = t23;
              op[Raa_s3 * 3] = t30; op[Raa_s3 * 3 + 1] = t31; op[Raa_s3 * 3 + 2] = t32; op[Raa_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s3 * 1];
              double t20 = op[Raa_s3 * 2];
              double t30 = op[Raa_s3 * 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
              op[Raa_s3 * 1] = t10;
              op[Raa_s3 * 2] = t20;
              op[Raa_s3 * 3] = t30;
            }
          }
        }
        for (; j < Noa; ++j) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = x_vavavaoa + a + x_vavavaoa_s1 * b + x_vavavaoa_s2 * c + x_vavavaoa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + c + Zova_s1 * j;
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
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s2 * 1];
              double t11 = op[Raa_s2 * 1 + 1];
              double t12 = op[Raa_s2 * 1 + 2];
              double t13 = op[Raa_s2 * 1 + 3];
              double t20 = op[Raa_s2 * 2];
              double t21 = op[Raa_s2 * 2 + 1];
              double t22 = op[Raa_s2 * 2 + 2];
              double t23 = op[Raa_s2 * 2 + 3];
              double t30 = op[Raa_s2 * 3];
              double t31 = op[Raa_s2 * 3 + 1];
              double t32 = op[Raa_s2 * 3 + 2];
              double t33 = op[Raa_s2 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * k;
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
              op[Raa_s2 * 1] = t10; op[Raa_s2 * 1 + 1] = t11; op[Raa_s2 * 1 + 2] = t12; op[Raa_s2 * 1 + 3] = t13;
              op[Raa_s2 * 2] = t20; op[Raa_s2 * 2 + 1] = t21; op[Raa_s2 * 2 + 2] = t22; op[Raa_s2 * 2 + 3] = t23;
              op[Raa_s2 * 3] = t30; op[Raa_s2 * 3 + 1] = t31; op[Raa_s2 * 3 + 2] = t32; op[Raa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s2 * 1];
              double t20 = op[Raa_s2 * 2];
              double t30 = op[Raa_s2 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * k;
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
              op[Raa_s2 * 1] = t10;
              op[Raa_s2 * 2] = t20;
              op[Raa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * k;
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
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s1 * 1];
              double t11 = op[Raa_s1 * 1 + 1];
              double t12 = op[Raa_s1 * 1 + 2];
              double t13 = op[Raa_s1 * 1 + 3];
              double t20 = op[Raa_s1 * 2];
              double t21 = op[Raa_s1 * 2 + 1];
              double t22 = op[Raa_s1 * 2 + 2];
              double t23 = op[Raa_s1 * 2 + 3];
              double t30 = op[Raa_s1 * 3];
              double t31 = op[Raa_s1 * 3 + 1];
              double t32 = op[Raa_s1 * 3 + 2];
              double t33 = op[Raa_s1 * 3 + 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_vava + b + fz_vava_s1 * c;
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
              op[Raa_s1 * 1] = t10; op[Raa_s1 * 1 + 1] = t11; op[Raa_s1 * 1 + 2] = t12; op[Raa_s1 * 1 + 3] = t13;
              op[Raa_s1 * 2] = t20; op[Raa_s1 * 2 + 1] = t21; op[Raa_s1 * 2 + 2] = t22; op[Raa_s1 * 2 + 3] = t23;
              op[Raa_s1 * 3] = t30; op[Raa_s1 * 3 + 1] = t31; op[Raa_s1 * 3 + 2] = t32; op[Raa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s1 * 1];
              double t20 = op[Raa_s1 * 2];
              double t30 = op[Raa_s1 * 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vava + b + fz_vava_s1 * c;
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
              op[Raa_s1 * 1] = t10;
              op[Raa_s1 * 2] = t20;
              op[Raa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = T2aa + a + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vava + b + fz_vava_s1 * c;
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
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t b = 0; b < Nva; ++b) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s2 * 1];
              double t11 = op[Raa_s2 * 1 + 1];
              double t12 = op[Raa_s2 * 1 + 2];
              double t13 = op[Raa_s2 * 1 + 3];
              double t20 = op[Raa_s2 * 2];
              double t21 = op[Raa_s2 * 2 + 1];
              double t22 = op[Raa_s2 * 2 + 2];
              double t23 = op[Raa_s2 * 2 + 3];
              double t30 = op[Raa_s2 * 3];
              double t31 = op[Raa_s2 * 3 + 1];
              double t32 = op[Raa_s2 * 3 + 2];
              double t33 = op[Raa_s2 * 3 + 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * k + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * k;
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
              op[Raa_s2 * 1] = t10; op[Raa_s2 * 1 + 1] = t11; op[Raa_s2 * 1 + 2] = t12; op[Raa_s2 * 1 + 3] = t13;
              op[Raa_s2 * 2] = t20; op[Raa_s2 * 2 + 1] = t21; op[Raa_s2 * 2 + 2] = t22; op[Raa_s2 * 2 + 3] = t23;
              op[Raa_s2 * 3] = t30; op[Raa_s2 * 3 + 1] = t31; op[Raa_s2 * 3 + 2] = t32; op[Raa_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s2 * 1];
              double t20 = op[Raa_s2 * 2];
              double t30 = op[Raa_s2 * 3];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * k + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * k;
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
              op[Raa_s2 * 1] = t10;
              op[Raa_s2 * 2] = t20;
              op[Raa_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t k = 0; k < Noa; ++k) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * b + Zaa_s2 * k + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * k;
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
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Raa_s1 * 1];
              double t11 = op[Raa_s1 * 1 + 1];
              double t12 = op[Raa_s1 * 1 + 2];
              double t13 = op[Raa_s1 * 1 + 3];
              double t20 = op[Raa_s1 * 2];
              double t21 = op[Raa_s1 * 2 + 1];
              double t22 = op[Raa_s1 * 2 + 2];
              double t23 = op[Raa_s1 * 2 + 3];
              double t30 = op[Raa_s1 * 3];
              double t31 = op[Raa_s1 * 3 + 1];
              double t32 = op[Raa_s1 * 3 + 2];
              double t33 = op[Raa_s1 * 3 + 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * c + Zaa_s2 * i + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_vava + b + f_vava_s1 * c;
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
              op[Raa_s1 * 1] = t10; op[Raa_s1 * 1 + 1] = t11; op[Raa_s1 * 1 + 2] = t12; op[Raa_s1 * 1 + 3] = t13;
              op[Raa_s1 * 2] = t20; op[Raa_s1 * 2 + 1] = t21; op[Raa_s1 * 2 + 2] = t22; op[Raa_s1 * 2 + 3] = t23;
              op[Raa_s1 * 3] = t30; op[Raa_s1 * 3 + 1] = t31; op[Raa_s1 * 3 + 2] = t32; op[Raa_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              double t10 = op[Raa_s1 * 1];
              double t20 = op[Raa_s1 * 2];
              double t30 = op[Raa_s1 * 3];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * c + Zaa_s2 * i + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vava + b + f_vava_s1 * c;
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
              op[Raa_s1 * 1] = t10;
              op[Raa_s1 * 2] = t20;
              op[Raa_s1 * 3] = t30;
            }
          }
        }
        for (; b < Nva; ++b) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Raa + a + Raa_s1 * b + Raa_s2 * i + Raa_s3 * j;
              double t00 = op[0];
              for (int64_t c = 0; c < Nva; ++c) {
                const double* __restrict xp0 = Zaa + a + Zaa_s1 * c + Zaa_s2 * i + Zaa_s3 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vava + b + f_vava_s1 * c;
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
  la_multiply_blocked(Zcob, x_vbvbobcb, Rbb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(fz_obob, T2bb, Rbb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2bb, fz_vbvb, Rbb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(f_obob, Zbb, Rbb, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zbb, f_vbvb, Rbb, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s2 * 1];
              double t11 = op[Rbb_s2 * 1 + 1];
              double t12 = op[Rbb_s2 * 1 + 2];
              double t13 = op[Rbb_s2 * 1 + 3];
              double t20 = op[Rbb_s2 * 2];
              double t21 = op[Rbb_s2 * 2 + 1];
              double t22 = op[Rbb_s2 * 2 + 2];
              double t23 = op[Rbb_s2 * 2 + 3];
              double t30 = op[Rbb_s2 * 3];
              double t31 = op[Rbb_s2 * 3 + 1];
              double t32 = op[Rbb_s2 * 3 + 2];
              double t33 = op[Rbb_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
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
              op[Rbb_s2 * 1] = t10; op[Rbb_s2 * 1 + 1] = t11; op[Rbb_s2 * 1 + 2] = t12; op[Rbb_s2 * 1 + 3] = t13;
              op[Rbb_s2 * 2] = t20; op[Rbb_s2 * 2 + 1] = t21; op[Rbb_s2 * 2 + 2] = t22; op[Rbb_s2 * 2 + 3] = t23;
              op[Rbb_s2 * 3] = t30; op[Rbb_s2 * 3 + 1] = t31; op[Rbb_s2 * 3 + 2] = t32; op[Rbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s2 * 1];
              double t20 = op[Rbb_s2 * 2];
              double t30 = op[Rbb_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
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
              op[Rbb_s2 * 1] = t10;
              op[Rbb_s2 * 2] = t20;
              op[Rbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = Zcvb + A + Zcvb_s1 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * B + x_obobvbcb_s3 * X;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s1 * 1];
              double t11 = op[Rbb_s1 * 1 + 1];
              double t12 = op[Rbb_s1 * 1 + 2];
              double t13 = op[Rbb_s1 * 1 + 3];
              double t20 = op[Rbb_s1 * 2];
              double t21 = op[Rbb_s1 * 2 + 1];
              double t22 = op[Rbb_s1 * 2 + 2];
              double t23 = op[Rbb_s1 * 2 + 3];
              double t30 = op[Rbb_s1 * 3];
              double t31 = op[Rbb_s1 * 3 + 1];
              double t32 = op[Rbb_s1 * 3 + 2];
              double t33 = op[Rbb_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[x_obobvbcb_s2 * 1];
                const double x2 = xp0[x_obobvbcb_s2 * 2];
                const double x3 = xp0[x_obobvbcb_s2 * 3];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Rbb_s1 * 1] = t10; op[Rbb_s1 * 1 + 1] = t11; op[Rbb_s1 * 1 + 2] = t12; op[Rbb_s1 * 1 + 3] = t13;
              op[Rbb_s1 * 2] = t20; op[Rbb_s1 * 2 + 1] = t21; op[Rbb_s1 * 2 + 2] = t22; op[Rbb_s1 * 2 + 3] = t23;
              op[Rbb_s1 * 3] = t30; op[Rbb_s1 * 3 + 1] = t31; op[Rbb_s1 * 3 + 2] = t32; op[Rbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s1 * 1];
              double t20 = op[Rbb_s1 * 2];
              double t30 = op[Rbb_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              op[Rbb_s1 * 1] = t10;
              op[Rbb_s1 * 2] = t20;
              op[Rbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_obobvbcb + I + x_obobvbcb_s1 * J + x_obobvbcb_s2 * A + x_obobvbcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + B + Zcvb_s1 * X;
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
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s1 * 1];
              double t11 = op[Rbb_s1 * 1 + 1];
              double t12 = op[Rbb_s1 * 1 + 2];
              double t13 = op[Rbb_s1 * 1 + 3];
              double t20 = op[Rbb_s1 * 2];
              double t21 = op[Rbb_s1 * 2 + 1];
              double t22 = op[Rbb_s1 * 2 + 2];
              double t23 = op[Rbb_s1 * 2 + 3];
              double t30 = op[Rbb_s1 * 3];
              double t31 = op[Rbb_s1 * 3 + 1];
              double t32 = op[Rbb_s1 * 3 + 2];
              double t33 = op[Rbb_s1 * 3 + 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * K;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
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
              op[Rbb_s1 * 1] = t10; op[Rbb_s1 * 1 + 1] = t11; op[Rbb_s1 * 1 + 2] = t12; op[Rbb_s1 * 1 + 3] = t13;
              op[Rbb_s1 * 2] = t20; op[Rbb_s1 * 2 + 1] = t21; op[Rbb_s1 * 2 + 2] = t22; op[Rbb_s1 * 2 + 3] = t23;
              op[Rbb_s1 * 3] = t30; op[Rbb_s1 * 3 + 1] = t31; op[Rbb_s1 * 3 + 2] = t32; op[Rbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s1 * 1];
              double t20 = op[Rbb_s1 * 2];
              double t30 = op[Rbb_s1 * 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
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
              op[Rbb_s1 * 1] = t10;
              op[Rbb_s1 * 2] = t20;
              op[Rbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zovb + A + Zovb_s1 * K;
                const double x0 = xp0[0];
                const double* __restrict yp0 = x_vbobobob + B + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        int64_t B = 0;
        for (; B + 4 <= Nvb; B += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s1 * 1];
              double t11 = op[Rbb_s1 * 1 + 1];
              double t12 = op[Rbb_s1 * 1 + 2];
              double t13 = op[Rbb_s1 * 1 + 3];
              double t20 = op[Rbb_s1 * 2];
              double t21 = op[Rbb_s1 * 2 + 1];
              double t22 = op[Rbb_s1 * 2 + 2];
              double t23 = op[Rbb_s1 * 2 + 3];
              double t30 = op[Rbb_s1 * 3];
              double t31 = op[Rbb_s1 * 3 + 1];
              double t32 = op[Rbb_s1 * 3 + 2];
              double t33 = op[Rbb_s1 * 3 + 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = x_vbobobob + A + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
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
              op[Rbb_s1 * 1] = t10; op[Rbb_s1 * 1 + 1] = t11; op[Rbb_s1 * 1 + 2] = t12; op[Rbb_s1 * 1 + 3] = t13;
              op[Rbb_s1 * 2] = t20; op[Rbb_s1 * 2 + 1] = t21; op[Rbb_s1 * 2 + 2] = t22; op[Rbb_s1 * 2 + 3] = t23;
              op[Rbb_s1 * 3] = t30; op[Rbb_s1 * 3 + 1] = t31; op[Rbb_s1 * 3 + 2] = t32; op[Rbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s1 * 1];
              double t20 = op[Rbb_s1 * 2];
              double t30 = op[Rbb_s1 * 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = x_vbobobob + A + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * K;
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
              op[Rbb_s1 * 1] = t10;
              op[Rbb_s1 * 2] = t20;
              op[Rbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = x_vbobobob + A + x_vbobobob_s1 * K + x_vbobobob_s2 * I + x_vbobobob_s3 * J;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s2 * 1];
              double t11 = op[Rbb_s2 * 1 + 1];
              double t12 = op[Rbb_s2 * 1 + 2];
              double t13 = op[Rbb_s2 * 1 + 3];
              double t20 = op[Rbb_s2 * 2];
              double t21 = op[Rbb_s2 * 2 + 1];
              double t22 = op[Rbb_s2 * 2 + 2];
              double t23 = op[Rbb_s2 * 2 + 3];
              double t30 = op[Rbb_s2 * 3];
              double t31 = op[Rbb_s2 * 3 + 1];
              double t32 = op[Rbb_s2 * 3 + 2];
              double t33 = op[Rbb_s2 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * J + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Rbb_s2 * 1] = t10; op[Rbb_s2 * 1 + 1] = t11; op[Rbb_s2 * 1 + 2] = t12; op[Rbb_s2 * 1 + 3] = t13;
              op[Rbb_s2 * 2] = t20; op[Rbb_s2 * 2 + 1] = t21; op[Rbb_s2 * 2 + 2] = t22; op[Rbb_s2 * 2 + 3] = t23;
              op[Rbb_s2 * 3] = t30; op[Rbb_s2 * 3 + 1] = t31; op[Rbb_s2 * 3 + 2] = t32; op[Rbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s2 * 1];
              double t20 = op[Rbb_s2 * 2];
              double t30 = op[Rbb_s2 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * J + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
              op[Rbb_s2 * 1] = t10;
              op[Rbb_s2 * 2] = t20;
              op[Rbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = x_vbvbobcb + A + x_vbvbobcb_s1 * B + x_vbvbobcb_s2 * J + x_vbvbobcb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcob + I + Zcob_s1 * X;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s2 * 1];
              double t11 = op[Rbb_s2 * 1 + 1];
              double t12 = op[Rbb_s2 * 1 + 2];
              double t13 = op[Rbb_s2 * 1 + 3];
              double t20 = op[Rbb_s2 * 2];
              double t21 = op[Rbb_s2 * 2 + 1];
              double t22 = op[Rbb_s2 * 2 + 2];
              double t23 = op[Rbb_s2 * 2 + 3];
              double t30 = op[Rbb_s2 * 3];
              double t31 = op[Rbb_s2 * 3 + 1];
              double t32 = op[Rbb_s2 * 3 + 2];
              double t33 = op[Rbb_s2 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Rbb_s2 * 1] = t10; op[Rbb_s2 * 1 + 1] = t11; op[Rbb_s2 * 1 + 2] = t12; op[Rbb_s2 * 1 + 3] = t13;
              op[Rbb_s2 * 2] = t20; op[Rbb_s2 * 2 + 1] = t21; op[Rbb_s2 * 2 + 2] = t22; op[Rbb_s2 * 2 + 3] = t23;
              op[Rbb_s2 * 3] = t30; op[Rbb_s2 * 3 + 1] = t31; op[Rbb_s2 * 3 + 2] = t32; op[Rbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s2 * 1];
              double t20 = op[Rbb_s2 * 2];
              double t30 = op[Rbb_s2 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Rbb_s2 * 1] = t10;
              op[Rbb_s2 * 2] = t20;
              op[Rbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * I;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t J = 0;
        for (; J + 4 <= Nob; J += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s3 * 1];
              double t11 = op[Rbb_s3 * 1 + 1];
              double t12 = op[Rbb_s3 * 1 + 2];
              double t13 = op[Rbb_s3 * 1 + 3];
              double t20 = op[Rbb_s3 * 2];
              double t21 = op[Rbb_s3 * 2 + 1];
              double t22 = op[Rbb_s3 * 2 + 2];
              double t23 = op[Rbb_s3 * 2 + 3];
              double t30 = op[Rbb_s3 * 3];
              double t31 = op[Rbb_s3 * 3 + 1];
              double t32 = op[Rbb_s3 * 3 + 2];
              double t33 = op[Rbb_s3 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Rbb_s3 * 1] = t10; op[Rbb_s3 * 1 + 1] = t11; op[Rbb_s3 * 1 + 2] = t12; op[Rbb_s3 * 1 + 3] = t13;
              op[Rbb_s3 * 2] = t20; op[Rbb_s3 * 2 + 1] = t21; op[Rbb_s3 * 2 + 2] = t22; op[Rbb_s3 * 2 + 3] = t23;
              op[Rbb_s3 * 3] = t30; op[Rbb_s3 * 3 + 1] = t31; op[Rbb_s3 * 3 + 2] = t32; op[Rbb_s3 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s3 * 1];
              double t20 = op[Rbb_s3 * 2];
              double t30 = op[Rbb_s3 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
              op[Rbb_s3 * 1] = t10;
              op[Rbb_s3 * 2] = t20;
              op[Rbb_s3 * 3] = t30;
            }
          }
        }
        for (; J < Nob; ++J) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = x_vbvbvbob + A + x_vbvbvbob_s1 * B + x_vbvbvbob_s2 * C + x_vbvbvbob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + C + Zovb_s1 * J;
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
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s2 * 1];
              double t11 = op[Rbb_s2 * 1 + 1];
              double t12 = op[Rbb_s2 * 1 + 2];
              double t13 = op[Rbb_s2 * 1 + 3];
              double t20 = op[Rbb_s2 * 2];
              double t21 = op[Rbb_s2 * 2 + 1];
              double t22 = op[Rbb_s2 * 2 + 2];
              double t23 = op[Rbb_s2 * 2 + 3];
              double t30 = op[Rbb_s2 * 3];
              double t31 = op[Rbb_s2 * 3 + 1];
              double t32 = op[Rbb_s2 * 3 + 2];
              double t33 = op[Rbb_s2 * 3 + 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_obob + I + fz_obob_s1 * K;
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
              op[Rbb_s2 * 1] = t10; op[Rbb_s2 * 1 + 1] = t11; op[Rbb_s2 * 1 + 2] = t12; op[Rbb_s2 * 1 + 3] = t13;
              op[Rbb_s2 * 2] = t20; op[Rbb_s2 * 2 + 1] = t21; op[Rbb_s2 * 2 + 2] = t22; op[Rbb_s2 * 2 + 3] = t23;
              op[Rbb_s2 * 3] = t30; op[Rbb_s2 * 3 + 1] = t31; op[Rbb_s2 * 3 + 2] = t32; op[Rbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s2 * 1];
              double t20 = op[Rbb_s2 * 2];
              double t30 = op[Rbb_s2 * 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_obob + I + fz_obob_s1 * K;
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
              op[Rbb_s2 * 1] = t10;
              op[Rbb_s2 * 2] = t20;
              op[Rbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * B + T2bb_s2 * K + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_obob + I + fz_obob_s1 * K;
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
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s1 * 1];
              double t11 = op[Rbb_s1 * 1 + 1];
              double t12 = op[Rbb_s1 * 1 + 2];
              double t13 = op[Rbb_s1 * 1 + 3];
              double t20 = op[Rbb_s1 * 2];
              double t21 = op[Rbb_s1 * 2 + 1];
              double t22 = op[Rbb_s1 * 2 + 2];
              double t23 = op[Rbb_s1 * 2 + 3];
              double t30 = op[Rbb_s1 * 3];
              double t31 = op[Rbb_s1 * 3 + 1];
              double t32 = op[Rbb_s1 * 3 + 2];
              double t33 = op[Rbb_s1 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_vbvb + B + fz_vbvb_s1 * C;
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
              op[Rbb_s1 * 1] = t10; op[Rbb_s1 * 1 + 1] = t11; op[Rbb_s1 * 1 + 2] = t12; op[Rbb_s1 * 1 + 3] = t13;
              op[Rbb_s1 * 2] = t20; op[Rbb_s1 * 2 + 1] = t21; op[Rbb_s1 * 2 + 2] = t22; op[Rbb_s1 * 2 + 3] = t23;
              op[Rbb_s1 * 3] = t30; op[Rbb_s1 * 3 + 1] = t31; op[Rbb_s1 * 3 + 2] = t32; op[Rbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s1 * 1];
              double t20 = op[Rbb_s1 * 2];
              double t30 = op[Rbb_s1 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vbvb + B + fz_vbvb_s1 * C;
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
              op[Rbb_s1 * 1] = t10;
              op[Rbb_s1 * 2] = t20;
              op[Rbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = T2bb + A + T2bb_s1 * C + T2bb_s2 * I + T2bb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vbvb + B + fz_vbvb_s1 * C;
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
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t B = 0; B < Nvb; ++B) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t A = 0;
          for (; A + 4 <= Nvb; A += 4) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s2 * 1];
              double t11 = op[Rbb_s2 * 1 + 1];
              double t12 = op[Rbb_s2 * 1 + 2];
              double t13 = op[Rbb_s2 * 1 + 3];
              double t20 = op[Rbb_s2 * 2];
              double t21 = op[Rbb_s2 * 2 + 1];
              double t22 = op[Rbb_s2 * 2 + 2];
              double t23 = op[Rbb_s2 * 2 + 3];
              double t30 = op[Rbb_s2 * 3];
              double t31 = op[Rbb_s2 * 3 + 1];
              double t32 = op[Rbb_s2 * 3 + 2];
              double t33 = op[Rbb_s2 * 3 + 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * K + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_obob + I + f_obob_s1 * K;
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
              op[Rbb_s2 * 1] = t10; op[Rbb_s2 * 1 + 1] = t11; op[Rbb_s2 * 1 + 2] = t12; op[Rbb_s2 * 1 + 3] = t13;
              op[Rbb_s2 * 2] = t20; op[Rbb_s2 * 2 + 1] = t21; op[Rbb_s2 * 2 + 2] = t22; op[Rbb_s2 * 2 + 3] = t23;
              op[Rbb_s2 * 3] = t30; op[Rbb_s2 * 3 + 1] = t31; op[Rbb_s2 * 3 + 2] = t32; op[Rbb_s2 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s2 * 1];
              double t20 = op[Rbb_s2 * 2];
              double t30 = op[Rbb_s2 * 3];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * K + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_obob + I + f_obob_s1 * K;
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
              op[Rbb_s2 * 1] = t10;
              op[Rbb_s2 * 2] = t20;
              op[Rbb_s2 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t K = 0; K < Nob; ++K) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * B + Zbb_s2 * K + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_obob + I + f_obob_s1 * K;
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
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rbb_s1 * 1];
              double t11 = op[Rbb_s1 * 1 + 1];
              double t12 = op[Rbb_s1 * 1 + 2];
              double t13 = op[Rbb_s1 * 1 + 3];
              double t20 = op[Rbb_s1 * 2];
              double t21 = op[Rbb_s1 * 2 + 1];
              double t22 = op[Rbb_s1 * 2 + 2];
              double t23 = op[Rbb_s1 * 2 + 3];
              double t30 = op[Rbb_s1 * 3];
              double t31 = op[Rbb_s1 * 3 + 1];
              double t32 = op[Rbb_s1 * 3 + 2];
              double t33 = op[Rbb_s1 * 3 + 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * C + Zbb_s2 * I + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_vbvb + B + f_vbvb_s1 * C;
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
              op[Rbb_s1 * 1] = t10; op[Rbb_s1 * 1 + 1] = t11; op[Rbb_s1 * 1 + 2] = t12; op[Rbb_s1 * 1 + 3] = t13;
              op[Rbb_s1 * 2] = t20; op[Rbb_s1 * 2 + 1] = t21; op[Rbb_s1 * 2 + 2] = t22; op[Rbb_s1 * 2 + 3] = t23;
              op[Rbb_s1 * 3] = t30; op[Rbb_s1 * 3 + 1] = t31; op[Rbb_s1 * 3 + 2] = t32; op[Rbb_s1 * 3 + 3] = t33;
            }
          }
          for (; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              double t10 = op[Rbb_s1 * 1];
              double t20 = op[Rbb_s1 * 2];
              double t30 = op[Rbb_s1 * 3];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * C + Zbb_s2 * I + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vbvb + B + f_vbvb_s1 * C;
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
              op[Rbb_s1 * 1] = t10;
              op[Rbb_s1 * 2] = t20;
              op[Rbb_s1 * 3] = t30;
            }
          }
        }
        for (; B < Nvb; ++B) {
          for (int64_t A = 0; A < Nvb; ++A) {
            {
              double* __restrict op = Rbb + A + Rbb_s1 * B + Rbb_s2 * I + Rbb_s3 * J;
              double t00 = op[0];
              for (int64_t C = 0; C < Nvb; ++C) {
                const double* __restrict xp0 = Zbb + A + Zbb_s1 * C + Zbb_s2 * I + Zbb_s3 * J;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vbvb + B + f_vbvb_s1 * C;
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
  la_multiply_blocked(Zcob, v_vavboacb, Rab, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nc)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(fz_obob, T2ab, Rab, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(T2ab, fz_vava, Rab, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  la_multiply_blocked(f_obob, Zab, Rab, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)), 1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(Zab, f_vava, Rab, static_cast<int32_t>(static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), -1, -1, -1, 1.0, 1.0);
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s3 * 1];
              double t11 = op[Rab_s3 * 1 + 1];
              double t12 = op[Rab_s3 * 1 + 2];
              double t13 = op[Rab_s3 * 1 + 3];
              double t20 = op[Rab_s3 * 2];
              double t21 = op[Rab_s3 * 2 + 1];
              double t22 = op[Rab_s3 * 2 + 2];
              double t23 = op[Rab_s3 * 2 + 3];
              double t30 = op[Rab_s3 * 3];
              double t31 = op[Rab_s3 * 3 + 1];
              double t32 = op[Rab_s3 * 3 + 2];
              double t33 = op[Rab_s3 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_oboavbca + I + v_oboavbca_s1 * i + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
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
              op[Rab_s3 * 1] = t10; op[Rab_s3 * 1 + 1] = t11; op[Rab_s3 * 1 + 2] = t12; op[Rab_s3 * 1 + 3] = t13;
              op[Rab_s3 * 2] = t20; op[Rab_s3 * 2 + 1] = t21; op[Rab_s3 * 2 + 2] = t22; op[Rab_s3 * 2 + 3] = t23;
              op[Rab_s3 * 3] = t30; op[Rab_s3 * 3 + 1] = t31; op[Rab_s3 * 3 + 2] = t32; op[Rab_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s3 * 1];
              double t20 = op[Rab_s3 * 2];
              double t30 = op[Rab_s3 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboavbca + I + v_oboavbca_s1 * i + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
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
              op[Rab_s3 * 1] = t10;
              op[Rab_s3 * 2] = t20;
              op[Rab_s3 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = Zcva + a + Zcva_s1 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_oboavbca + I + v_oboavbca_s1 * i + v_oboavbca_s2 * A + v_oboavbca_s3 * x;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t A = 0;
        for (; A + 4 <= Nvb; A += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s1 * 1];
              double t11 = op[Rab_s1 * 1 + 1];
              double t12 = op[Rab_s1 * 1 + 2];
              double t13 = op[Rab_s1 * 1 + 3];
              double t20 = op[Rab_s1 * 2];
              double t21 = op[Rab_s1 * 2 + 1];
              double t22 = op[Rab_s1 * 2 + 2];
              double t23 = op[Rab_s1 * 2 + 3];
              double t30 = op[Rab_s1 * 3];
              double t31 = op[Rab_s1 * 3 + 1];
              double t32 = op[Rab_s1 * 3 + 2];
              double t33 = op[Rab_s1 * 3 + 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * I + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double x1 = xp0[v_oaobvacb_s2 * 1];
                const double x2 = xp0[v_oaobvacb_s2 * 2];
                const double x3 = xp0[v_oaobvacb_s2 * 3];
                const double* __restrict yp0 = Zcvb + A + Zcvb_s1 * X;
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
              op[Rab_s1 * 1] = t10; op[Rab_s1 * 1 + 1] = t11; op[Rab_s1 * 1 + 2] = t12; op[Rab_s1 * 1 + 3] = t13;
              op[Rab_s1 * 2] = t20; op[Rab_s1 * 2 + 1] = t21; op[Rab_s1 * 2 + 2] = t22; op[Rab_s1 * 2 + 3] = t23;
              op[Rab_s1 * 3] = t30; op[Rab_s1 * 3 + 1] = t31; op[Rab_s1 * 3 + 2] = t32; op[Rab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s1 * 1];
              double t20 = op[Rab_s1 * 2];
              double t30 = op[Rab_s1 * 3];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * I + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + A + Zcvb_s1 * X;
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
              op[Rab_s1 * 1] = t10;
              op[Rab_s1 * 2] = t20;
              op[Rab_s1 * 3] = t30;
            }
          }
        }
        for (; A < Nvb; ++A) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t X = 0; X < Nc; ++X) {
                const double* __restrict xp0 = v_oaobvacb + i + v_oaobvacb_s1 * I + v_oaobvacb_s2 * a + v_oaobvacb_s3 * X;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcvb + A + Zcvb_s1 * X;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t A = 0;
        for (; A + 4 <= Nvb; A += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s1 * 1];
              double t11 = op[Rab_s1 * 1 + 1];
              double t12 = op[Rab_s1 * 1 + 2];
              double t13 = op[Rab_s1 * 1 + 3];
              double t20 = op[Rab_s1 * 2];
              double t21 = op[Rab_s1 * 2 + 1];
              double t22 = op[Rab_s1 * 2 + 2];
              double t23 = op[Rab_s1 * 2 + 3];
              double t30 = op[Rab_s1 * 3];
              double t31 = op[Rab_s1 * 3 + 1];
              double t32 = op[Rab_s1 * 3 + 2];
              double t33 = op[Rab_s1 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * j + v_vboaoboa_s2 * I + v_vboaoboa_s3 * i;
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
              op[Rab_s1 * 1] = t10; op[Rab_s1 * 1 + 1] = t11; op[Rab_s1 * 1 + 2] = t12; op[Rab_s1 * 1 + 3] = t13;
              op[Rab_s1 * 2] = t20; op[Rab_s1 * 2 + 1] = t21; op[Rab_s1 * 2 + 2] = t22; op[Rab_s1 * 2 + 3] = t23;
              op[Rab_s1 * 3] = t30; op[Rab_s1 * 3 + 1] = t31; op[Rab_s1 * 3 + 2] = t32; op[Rab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s1 * 1];
              double t20 = op[Rab_s1 * 2];
              double t30 = op[Rab_s1 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * j + v_vboaoboa_s2 * I + v_vboaoboa_s3 * i;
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
              op[Rab_s1 * 1] = t10;
              op[Rab_s1 * 2] = t20;
              op[Rab_s1 * 3] = t30;
            }
          }
        }
        for (; A < Nvb; ++A) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zova + a + Zova_s1 * j;
                const double x0 = xp0[0];
                const double* __restrict yp0 = v_vboaoboa + A + v_vboaoboa_s1 * j + v_vboaoboa_s2 * I + v_vboaoboa_s3 * i;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t A = 0;
        for (; A + 4 <= Nvb; A += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s1 * 1];
              double t11 = op[Rab_s1 * 1 + 1];
              double t12 = op[Rab_s1 * 1 + 2];
              double t13 = op[Rab_s1 * 1 + 3];
              double t20 = op[Rab_s1 * 2];
              double t21 = op[Rab_s1 * 2 + 1];
              double t22 = op[Rab_s1 * 2 + 2];
              double t23 = op[Rab_s1 * 2 + 3];
              double t30 = op[Rab_s1 * 3];
              double t31 = op[Rab_s1 * 3 + 1];
              double t32 = op[Rab_s1 * 3 + 2];
              double t33 = op[Rab_s1 * 3 + 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaoboaob + a + v_vaoboaob_s1 * J + v_vaoboaob_s2 * i + v_vaoboaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zovb + A + Zovb_s1 * J;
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
              op[Rab_s1 * 1] = t10; op[Rab_s1 * 1 + 1] = t11; op[Rab_s1 * 1 + 2] = t12; op[Rab_s1 * 1 + 3] = t13;
              op[Rab_s1 * 2] = t20; op[Rab_s1 * 2 + 1] = t21; op[Rab_s1 * 2 + 2] = t22; op[Rab_s1 * 2 + 3] = t23;
              op[Rab_s1 * 3] = t30; op[Rab_s1 * 3 + 1] = t31; op[Rab_s1 * 3 + 2] = t32; op[Rab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s1 * 1];
              double t20 = op[Rab_s1 * 2];
              double t30 = op[Rab_s1 * 3];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaoboaob + a + v_vaoboaob_s1 * J + v_vaoboaob_s2 * i + v_vaoboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + A + Zovb_s1 * J;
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
              op[Rab_s1 * 1] = t10;
              op[Rab_s1 * 2] = t20;
              op[Rab_s1 * 3] = t30;
            }
          }
        }
        for (; A < Nvb; ++A) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t J = 0; J < Nob; ++J) {
                const double* __restrict xp0 = v_vaoboaob + a + v_vaoboaob_s1 * J + v_vaoboaob_s2 * i + v_vaoboaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + A + Zovb_s1 * J;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s2 * 1];
              double t11 = op[Rab_s2 * 1 + 1];
              double t12 = op[Rab_s2 * 1 + 2];
              double t13 = op[Rab_s2 * 1 + 3];
              double t20 = op[Rab_s2 * 2];
              double t21 = op[Rab_s2 * 2 + 1];
              double t22 = op[Rab_s2 * 2 + 2];
              double t23 = op[Rab_s2 * 2 + 3];
              double t30 = op[Rab_s2 * 3];
              double t31 = op[Rab_s2 * 3 + 1];
              double t32 = op[Rab_s2 * 3 + 2];
              double t33 = op[Rab_s2 * 3 + 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + A + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvaobca_s1 * 1];
                const double x2 = xp0[v_vbvaobca_s1 * 2];
                const double x3 = xp0[v_vbvaobca_s1 * 3];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Rab_s2 * 1] = t10; op[Rab_s2 * 1 + 1] = t11; op[Rab_s2 * 1 + 2] = t12; op[Rab_s2 * 1 + 3] = t13;
              op[Rab_s2 * 2] = t20; op[Rab_s2 * 2 + 1] = t21; op[Rab_s2 * 2 + 2] = t22; op[Rab_s2 * 2 + 3] = t23;
              op[Rab_s2 * 3] = t30; op[Rab_s2 * 3 + 1] = t31; op[Rab_s2 * 3 + 2] = t32; op[Rab_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s2 * 1];
              double t20 = op[Rab_s2 * 2];
              double t30 = op[Rab_s2 * 3];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + A + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
              op[Rab_s2 * 1] = t10;
              op[Rab_s2 * 2] = t20;
              op[Rab_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t x = 0; x < Nc; ++x) {
                const double* __restrict xp0 = v_vbvaobca + A + v_vbvaobca_s1 * a + v_vbvaobca_s2 * I + v_vbvaobca_s3 * x;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zcoa + i + Zcoa_s1 * x;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s2 * 1];
              double t11 = op[Rab_s2 * 1 + 1];
              double t12 = op[Rab_s2 * 1 + 2];
              double t13 = op[Rab_s2 * 1 + 3];
              double t20 = op[Rab_s2 * 2];
              double t21 = op[Rab_s2 * 2 + 1];
              double t22 = op[Rab_s2 * 2 + 2];
              double t23 = op[Rab_s2 * 2 + 3];
              double t30 = op[Rab_s2 * 3];
              double t31 = op[Rab_s2 * 3 + 1];
              double t32 = op[Rab_s2 * 3 + 2];
              double t33 = op[Rab_s2 * 3 + 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + a + v_vavbvaob_s1 * A + v_vavbvaob_s2 * b + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Rab_s2 * 1] = t10; op[Rab_s2 * 1 + 1] = t11; op[Rab_s2 * 1 + 2] = t12; op[Rab_s2 * 1 + 3] = t13;
              op[Rab_s2 * 2] = t20; op[Rab_s2 * 2 + 1] = t21; op[Rab_s2 * 2 + 2] = t22; op[Rab_s2 * 2 + 3] = t23;
              op[Rab_s2 * 3] = t30; op[Rab_s2 * 3 + 1] = t31; op[Rab_s2 * 3 + 2] = t32; op[Rab_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s2 * 1];
              double t20 = op[Rab_s2 * 2];
              double t30 = op[Rab_s2 * 3];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + a + v_vavbvaob_s1 * A + v_vavbvaob_s2 * b + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
                const double y0 = yp0[0];
                const double y1 = yp0[Zova_s1 * 1];
                const double y2 = yp0[Zova_s1 * 2];
                const double y3 = yp0[Zova_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Rab_s2 * 1] = t10;
              op[Rab_s2 * 2] = t20;
              op[Rab_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t b = 0; b < Nva; ++b) {
                const double* __restrict xp0 = v_vavbvaob + a + v_vavbvaob_s1 * A + v_vavbvaob_s2 * b + v_vavbvaob_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zova + b + Zova_s1 * i;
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
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t I = 0;
        for (; I + 4 <= Nob; I += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s3 * 1];
              double t11 = op[Rab_s3 * 1 + 1];
              double t12 = op[Rab_s3 * 1 + 2];
              double t13 = op[Rab_s3 * 1 + 3];
              double t20 = op[Rab_s3 * 2];
              double t21 = op[Rab_s3 * 2 + 1];
              double t22 = op[Rab_s3 * 2 + 2];
              double t23 = op[Rab_s3 * 2 + 3];
              double t30 = op[Rab_s3 * 3];
              double t31 = op[Rab_s3 * 3 + 1];
              double t32 = op[Rab_s3 * 3 + 2];
              double t33 = op[Rab_s3 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + A + v_vbvavboa_s1 * a + v_vbvavboa_s2 * B + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double x1 = xp0[v_vbvavboa_s1 * 1];
                const double x2 = xp0[v_vbvavboa_s1 * 2];
                const double x3 = xp0[v_vbvavboa_s1 * 3];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0; t01 += y0 * x1; t02 += y0 * x2; t03 += y0 * x3;
                t10 += y1 * x0; t11 += y1 * x1; t12 += y1 * x2; t13 += y1 * x3;
                t20 += y2 * x0; t21 += y2 * x1; t22 += y2 * x2; t23 += y2 * x3;
                t30 += y3 * x0; t31 += y3 * x1; t32 += y3 * x2; t33 += y3 * x3;
              }
              op[0] = t00; op[1] = t01; op[2] = t02; op[3] = t03;
              op[Rab_s3 * 1] = t10; op[Rab_s3 * 1 + 1] = t11; op[Rab_s3 * 1 + 2] = t12; op[Rab_s3 * 1 + 3] = t13;
              op[Rab_s3 * 2] = t20; op[Rab_s3 * 2 + 1] = t21; op[Rab_s3 * 2 + 2] = t22; op[Rab_s3 * 2 + 3] = t23;
              op[Rab_s3 * 3] = t30; op[Rab_s3 * 3 + 1] = t31; op[Rab_s3 * 3 + 2] = t32; op[Rab_s3 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s3 * 1];
              double t20 = op[Rab_s3 * 2];
              double t30 = op[Rab_s3 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + A + v_vbvavboa_s1 * a + v_vbvavboa_s2 * B + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
                const double y0 = yp0[0];
                const double y1 = yp0[Zovb_s1 * 1];
                const double y2 = yp0[Zovb_s1 * 2];
                const double y3 = yp0[Zovb_s1 * 3];
                t00 += y0 * x0;
                t10 += y1 * x0;
                t20 += y2 * x0;
                t30 += y3 * x0;
              }
              op[0] = t00;
              op[Rab_s3 * 1] = t10;
              op[Rab_s3 * 2] = t20;
              op[Rab_s3 * 3] = t30;
            }
          }
        }
        for (; I < Nob; ++I) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = v_vbvavboa + A + v_vbvavboa_s1 * a + v_vbvavboa_s2 * B + v_vbvavboa_s3 * i;
                const double x0 = xp0[0];
                const double* __restrict yp0 = Zovb + B + Zovb_s1 * I;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s2 * 1];
              double t11 = op[Rab_s2 * 1 + 1];
              double t12 = op[Rab_s2 * 1 + 2];
              double t13 = op[Rab_s2 * 1 + 3];
              double t20 = op[Rab_s2 * 2];
              double t21 = op[Rab_s2 * 2 + 1];
              double t22 = op[Rab_s2 * 2 + 2];
              double t23 = op[Rab_s2 * 2 + 3];
              double t30 = op[Rab_s2 * 3];
              double t31 = op[Rab_s2 * 3 + 1];
              double t32 = op[Rab_s2 * 3 + 2];
              double t33 = op[Rab_s2 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * j;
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
              op[Rab_s2 * 1] = t10; op[Rab_s2 * 1 + 1] = t11; op[Rab_s2 * 1 + 2] = t12; op[Rab_s2 * 1 + 3] = t13;
              op[Rab_s2 * 2] = t20; op[Rab_s2 * 2 + 1] = t21; op[Rab_s2 * 2 + 2] = t22; op[Rab_s2 * 2 + 3] = t23;
              op[Rab_s2 * 3] = t30; op[Rab_s2 * 3 + 1] = t31; op[Rab_s2 * 3 + 2] = t32; op[Rab_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s2 * 1];
              double t20 = op[Rab_s2 * 2];
              double t30 = op[Rab_s2 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * j;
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
              op[Rab_s2 * 1] = t10;
              op[Rab_s2 * 2] = t20;
              op[Rab_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * A + T2ab_s2 * j + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_oaoa + i + fz_oaoa_s1 * j;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t A = 0;
        for (; A + 4 <= Nvb; A += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s1 * 1];
              double t11 = op[Rab_s1 * 1 + 1];
              double t12 = op[Rab_s1 * 1 + 2];
              double t13 = op[Rab_s1 * 1 + 3];
              double t20 = op[Rab_s1 * 2];
              double t21 = op[Rab_s1 * 2 + 1];
              double t22 = op[Rab_s1 * 2 + 2];
              double t23 = op[Rab_s1 * 2 + 3];
              double t30 = op[Rab_s1 * 3];
              double t31 = op[Rab_s1 * 3 + 1];
              double t32 = op[Rab_s1 * 3 + 2];
              double t33 = op[Rab_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = fz_vbvb + A + fz_vbvb_s1 * B;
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
              op[Rab_s1 * 1] = t10; op[Rab_s1 * 1 + 1] = t11; op[Rab_s1 * 1 + 2] = t12; op[Rab_s1 * 1 + 3] = t13;
              op[Rab_s1 * 2] = t20; op[Rab_s1 * 2 + 1] = t21; op[Rab_s1 * 2 + 2] = t22; op[Rab_s1 * 2 + 3] = t23;
              op[Rab_s1 * 3] = t30; op[Rab_s1 * 3 + 1] = t31; op[Rab_s1 * 3 + 2] = t32; op[Rab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s1 * 1];
              double t20 = op[Rab_s1 * 2];
              double t30 = op[Rab_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vbvb + A + fz_vbvb_s1 * B;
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
              op[Rab_s1 * 1] = t10;
              op[Rab_s1 * 2] = t20;
              op[Rab_s1 * 3] = t30;
            }
          }
        }
        for (; A < Nvb; ++A) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = T2ab + a + T2ab_s1 * B + T2ab_s2 * i + T2ab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = fz_vbvb + A + fz_vbvb_s1 * B;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        int64_t i = 0;
        for (; i + 4 <= Noa; i += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s2 * 1];
              double t11 = op[Rab_s2 * 1 + 1];
              double t12 = op[Rab_s2 * 1 + 2];
              double t13 = op[Rab_s2 * 1 + 3];
              double t20 = op[Rab_s2 * 2];
              double t21 = op[Rab_s2 * 2 + 1];
              double t22 = op[Rab_s2 * 2 + 2];
              double t23 = op[Rab_s2 * 2 + 3];
              double t30 = op[Rab_s2 * 3];
              double t31 = op[Rab_s2 * 3 + 1];
              double t32 = op[Rab_s2 * 3 + 2];
              double t33 = op[Rab_s2 * 3 + 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * j;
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
              op[Rab_s2 * 1] = t10; op[Rab_s2 * 1 + 1] = t11; op[Rab_s2 * 1 + 2] = t12; op[Rab_s2 * 1 + 3] = t13;
              op[Rab_s2 * 2] = t20; op[Rab_s2 * 2 + 1] = t21; op[Rab_s2 * 2 + 2] = t22; op[Rab_s2 * 2 + 3] = t23;
              op[Rab_s2 * 3] = t30; op[Rab_s2 * 3 + 1] = t31; op[Rab_s2 * 3 + 2] = t32; op[Rab_s2 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s2 * 1];
              double t20 = op[Rab_s2 * 2];
              double t30 = op[Rab_s2 * 3];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * j;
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
              op[Rab_s2 * 1] = t10;
              op[Rab_s2 * 2] = t20;
              op[Rab_s2 * 3] = t30;
            }
          }
        }
        for (; i < Noa; ++i) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t j = 0; j < Noa; ++j) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * A + Zab_s2 * j + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_oaoa + i + f_oaoa_s1 * j;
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
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t i = 0; i < Noa; ++i) {
        int64_t A = 0;
        for (; A + 4 <= Nvb; A += 4) {
          int64_t a = 0;
          for (; a + 4 <= Nva; a += 4) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t01 = op[1];
              double t02 = op[2];
              double t03 = op[3];
              double t10 = op[Rab_s1 * 1];
              double t11 = op[Rab_s1 * 1 + 1];
              double t12 = op[Rab_s1 * 1 + 2];
              double t13 = op[Rab_s1 * 1 + 3];
              double t20 = op[Rab_s1 * 2];
              double t21 = op[Rab_s1 * 2 + 1];
              double t22 = op[Rab_s1 * 2 + 2];
              double t23 = op[Rab_s1 * 2 + 3];
              double t30 = op[Rab_s1 * 3];
              double t31 = op[Rab_s1 * 3 + 1];
              double t32 = op[Rab_s1 * 3 + 2];
              double t33 = op[Rab_s1 * 3 + 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
                const double x0 = xp0[0];
                const double x1 = xp0[1];
                const double x2 = xp0[2];
                const double x3 = xp0[3];
                const double* __restrict yp0 = f_vbvb + A + f_vbvb_s1 * B;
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
              op[Rab_s1 * 1] = t10; op[Rab_s1 * 1 + 1] = t11; op[Rab_s1 * 1 + 2] = t12; op[Rab_s1 * 1 + 3] = t13;
              op[Rab_s1 * 2] = t20; op[Rab_s1 * 2 + 1] = t21; op[Rab_s1 * 2 + 2] = t22; op[Rab_s1 * 2 + 3] = t23;
              op[Rab_s1 * 3] = t30; op[Rab_s1 * 3 + 1] = t31; op[Rab_s1 * 3 + 2] = t32; op[Rab_s1 * 3 + 3] = t33;
            }
          }
          for (; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              double t10 = op[Rab_s1 * 1];
              double t20 = op[Rab_s1 * 2];
              double t30 = op[Rab_s1 * 3];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vbvb + A + f_vbvb_s1 * B;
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
              op[Rab_s1 * 1] = t10;
              op[Rab_s1 * 2] = t20;
              op[Rab_s1 * 3] = t30;
            }
          }
        }
        for (; A < Nvb; ++A) {
          for (int64_t a = 0; a < Nva; ++a) {
            {
              double* __restrict op = Rab + a + Rab_s1 * A + Rab_s2 * i + Rab_s3 * I;
              double t00 = op[0];
              for (int64_t B = 0; B < Nvb; ++B) {
                const double* __restrict xp0 = Zab + a + Zab_s1 * B + Zab_s2 * i + Zab_s3 * I;
                const double x0 = xp0[0];
                const double* __restrict yp0 = f_vbvb + A + f_vbvb_s1 * B;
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
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
