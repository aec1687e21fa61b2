// Written by generated/tools/gen_kernels.py from generated/tools/ip_dressing_u.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_u_ip_t1_dressed_blocks(double* Foo_da, double* Foo_db, double* Fov_da, double* Fov_db, double* Fvv_da, double* Fvv_db, double* Fvo_da, double* Fvo_db, double* Rooo_xaa, double* Rooo_xbb, double* Rooo_xab, double* Rooo_xba, double* Rvooo_xaa, double* Rvooo_xbb, double* Rvooo_xab, double* Rvooo_xba, double* Roooo_daa, double* Roooo_dbb, double* Roooo_dab, double* Rvovo_daa, double* Rvovo_dbb, double* Rvovo_dab, double* Rvovo_dba, double* Rvovo_dxab, double* Rvovo_dxba, double* Rvvvo_daa, double* Rvvvo_dbb, double* Rvvvo_dab, double* Rvvvo_dba, const double* T1a, const double* T1b, const double* Fooa, const double* Foob, const double* Fvoa, const double* Fvob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t Foo_da_s1 = static_cast<int64_t>(Noa);
  const int64_t Foo_db_s1 = static_cast<int64_t>(Nob);
  const int64_t Fov_da_s1 = static_cast<int64_t>(Nva);
  const int64_t Fov_db_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fvv_da_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvv_db_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fvo_da_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvo_db_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooo_xaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rooo_xaa_s2 = Rooo_xaa_s1 * Noa;
  const int64_t Rooo_xaa_s3 = Rooo_xaa_s2 * Noa;
  const int64_t Rooo_xbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooo_xbb_s2 = Rooo_xbb_s1 * Nob;
  const int64_t Rooo_xbb_s3 = Rooo_xbb_s2 * Nob;
  const int64_t Rooo_xab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rooo_xab_s2 = Rooo_xab_s1 * Nob;
  const int64_t Rooo_xab_s3 = Rooo_xab_s2 * Noa;
  const int64_t Rooo_xba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooo_xba_s2 = Rooo_xba_s1 * Noa;
  const int64_t Rooo_xba_s3 = Rooo_xba_s2 * Nob;
  const int64_t Rvooo_xaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvooo_xaa_s2 = Rvooo_xaa_s1 * Noa;
  const int64_t Rvooo_xaa_s3 = Rvooo_xaa_s2 * Noa;
  const int64_t Rvooo_xbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooo_xbb_s2 = Rvooo_xbb_s1 * Nob;
  const int64_t Rvooo_xbb_s3 = Rvooo_xbb_s2 * Nob;
  const int64_t Rvooo_xab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvooo_xab_s2 = Rvooo_xab_s1 * Nob;
  const int64_t Rvooo_xab_s3 = Rvooo_xab_s2 * Noa;
  const int64_t Rvooo_xba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooo_xba_s2 = Rvooo_xba_s1 * Noa;
  const int64_t Rvooo_xba_s3 = Rvooo_xba_s2 * Nob;
  const int64_t Roooo_daa_s1 = static_cast<int64_t>(Noa);
  const int64_t Roooo_daa_s2 = Roooo_daa_s1 * Noa;
  const int64_t Roooo_daa_s3 = Roooo_daa_s2 * Noa;
  const int64_t Roooo_dbb_s1 = static_cast<int64_t>(Nob);
  const int64_t Roooo_dbb_s2 = Roooo_dbb_s1 * Nob;
  const int64_t Roooo_dbb_s3 = Roooo_dbb_s2 * Nob;
  const int64_t Roooo_dab_s1 = static_cast<int64_t>(Noa);
  const int64_t Roooo_dab_s2 = Roooo_dab_s1 * Nob;
  const int64_t Roooo_dab_s3 = Roooo_dab_s2 * Noa;
  const int64_t Rvovo_daa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovo_daa_s2 = Rvovo_daa_s1 * Noa;
  const int64_t Rvovo_daa_s3 = Rvovo_daa_s2 * Nva;
  const int64_t Rvovo_dbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovo_dbb_s2 = Rvovo_dbb_s1 * Nob;
  const int64_t Rvovo_dbb_s3 = Rvovo_dbb_s2 * Nvb;
  const int64_t Rvovo_dab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovo_dab_s2 = Rvovo_dab_s1 * Nob;
  const int64_t Rvovo_dab_s3 = Rvovo_dab_s2 * Nva;
  const int64_t Rvovo_dba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovo_dba_s2 = Rvovo_dba_s1 * Noa;
  const int64_t Rvovo_dba_s3 = Rvovo_dba_s2 * Nvb;
  const int64_t Rvovo_dxab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovo_dxab_s2 = Rvovo_dxab_s1 * Nob;
  const int64_t Rvovo_dxab_s3 = Rvovo_dxab_s2 * Nvb;
  const int64_t Rvovo_dxba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovo_dxba_s2 = Rvovo_dxba_s1 * Noa;
  const int64_t Rvovo_dxba_s3 = Rvovo_dxba_s2 * Nva;
  const int64_t Rvvvo_daa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvo_daa_s2 = Rvvvo_daa_s1 * Nva;
  const int64_t Rvvvo_daa_s3 = Rvvvo_daa_s2 * Nva;
  const int64_t Rvvvo_dbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvo_dbb_s2 = Rvvvo_dbb_s1 * Nvb;
  const int64_t Rvvvo_dbb_s3 = Rvvvo_dbb_s2 * Nvb;
  const int64_t Rvvvo_dab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvo_dab_s2 = Rvvvo_dab_s1 * Nvb;
  const int64_t Rvvvo_dab_s3 = Rvvvo_dab_s2 * Nva;
  const int64_t Rvvvo_dba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvo_dba_s2 = Rvvvo_dba_s1 * Nva;
  const int64_t Rvvvo_dba_s3 = Rvvvo_dba_s2 * Nvb;
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooooaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooaa_s2 = Rooooaa_s1 * Noa;
  const int64_t Rooooaa_s3 = Rooooaa_s2 * Noa;
  const int64_t Roooobb_s1 = static_cast<int64_t>(Nob);
  const int64_t Roooobb_s2 = Roooobb_s1 * Nob;
  const int64_t Roooobb_s3 = Roooobb_s2 * Nob;
  const int64_t Rooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooab_s2 = Rooooab_s1 * Nob;
  const int64_t Rooooab_s3 = Rooooab_s2 * Noa;
  const int64_t Rvoooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooaa_s2 = Rvoooaa_s1 * Noa;
  const int64_t Rvoooaa_s3 = Rvoooaa_s2 * Noa;
  const int64_t Rvooobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvooobb_s2 = Rvooobb_s1 * Nob;
  const int64_t Rvooobb_s3 = Rvooobb_s2 * Nob;
  const int64_t Rvoooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvoooab_s2 = Rvoooab_s1 * Nob;
  const int64_t Rvoooab_s3 = Rvoooab_s2 * Noa;
  const int64_t Rvoooba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvoooba_s2 = Rvoooba_s1 * Noa;
  const int64_t Rvoooba_s3 = Rvoooba_s2 * Nob;
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoab_s2 = Rvovoab_s1 * Nob;
  const int64_t Rvovoab_s3 = Rvovoab_s2 * Nva;
  const int64_t Rvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoba_s2 = Rvovoba_s1 * Noa;
  const int64_t Rvovoba_s3 = Rvovoba_s2 * Nvb;
  const int64_t Rvvvoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoaa_s2 = Rvvvoaa_s1 * Nva;
  const int64_t Rvvvoaa_s3 = Rvvvoaa_s2 * Nva;
  const int64_t Rvvvobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvobb_s2 = Rvvvobb_s1 * Nvb;
  const int64_t Rvvvobb_s3 = Rvvvobb_s2 * Nvb;
  const int64_t Rvvvoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvvoab_s2 = Rvvvoab_s1 * Nvb;
  const int64_t Rvvvoab_s3 = Rvvvoab_s2 * Nva;
  const int64_t Rvvvoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvvoba_s2 = Rvvvoba_s1 * Nva;
  const int64_t Rvvvoba_s3 = Rvvvoba_s2 * Nvb;
  const int64_t Pooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Poob_s1 = static_cast<int64_t>(Nob);
  const int64_t Pvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Pvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Mhaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Mhaa_s2 = Mhaa_s1 * Noa;
  const int64_t Mhaa_s3 = Mhaa_s2 * Nva;
  const int64_t Mhbb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Mhbb_s2 = Mhbb_s1 * Nob;
  const int64_t Mhbb_s3 = Mhbb_s2 * Nvb;
  const int64_t Mhab_s1 = static_cast<int64_t>(Nva);
  const int64_t Mhab_s2 = Mhab_s1 * Nob;
  const int64_t Mhab_s3 = Mhab_s2 * Nva;
  const int64_t Mhba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Mhba_s2 = Mhba_s1 * Noa;
  const int64_t Mhba_s3 = Mhba_s2 * Nvb;
  const int64_t Mhxab_s1 = static_cast<int64_t>(Nva);
  const int64_t Mhxab_s2 = Mhxab_s1 * Nob;
  const int64_t Mhxab_s3 = Mhxab_s2 * Nvb;
  const int64_t Mhxba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Mhxba_s2 = Mhxba_s1 * Noa;
  const int64_t Mhxba_s3 = Mhxba_s2 * Nva;
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_da, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Foo_db, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fov_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvv_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_da, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Fvo_db, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvooo_xba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_daa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dbb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Roooo_dab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvovo_dxba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_daa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dbb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1a, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), T1b, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fooa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Foob, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvva, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Fvvb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooaa, static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Roooobb, static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rooooab, static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvooobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvoooba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvoobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvooab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvovoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoaa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvobb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(Rvvvo_dba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa), Rvvvoba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa)));
  const int64_t Pooa_n = static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa);
  const int64_t Poob_n = static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob);
  const int64_t Pvva_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva);
  const int64_t Pvvb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb);
  const int64_t Mhaa_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa);
  const int64_t Mhbb_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob);
  const int64_t Mhab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  const int64_t Mhba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  const int64_t Mhxab_n = static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa);
  const int64_t Mhxba_n = static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n + Mhbb_n + Mhab_n + Mhba_n + Mhxab_n + Mhxba_n), 1));
  double* const __restrict Pooa = scratch + 0;
  double* const __restrict Poob = scratch + Pooa_n;
  double* const __restrict Pvva = scratch + Pooa_n + Poob_n;
  double* const __restrict Pvvb = scratch + Pooa_n + Poob_n + Pvva_n;
  double* const __restrict Mhaa = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n;
  double* const __restrict Mhbb = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n;
  double* const __restrict Mhab = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n + Mhbb_n;
  double* const __restrict Mhba = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n + Mhbb_n + Mhab_n;
  double* const __restrict Mhxab = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n + Mhbb_n + Mhab_n + Mhba_n;
  double* const __restrict Mhxba = scratch + Pooa_n + Poob_n + Pvva_n + Pvvb_n + Mhaa_n + Mhbb_n + Mhab_n + Mhba_n + Mhxab_n;
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Fov_da[p] = 0.0;
  for (int64_t k = 0; k < Noa; ++k) {
    {
      double* __restrict r = Fov_da + Fov_da_s1 * k;
      const double* __restrict p0 = Fvoa + Fvoa_s1 * k;
      for (int64_t c = 0; c < Nva; ++c) {
        r[c] += p0[c];
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t d = 0; d < Nva; ++d) {
        {
          double* __restrict r = Fov_da + Fov_da_s1 * k;
          const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * d + Rvvooaa_s2 * k + Rvvooaa_s3 * l;
          const double w = T1a[d + T1a_s1 * l];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Fov_da + Fov_da_s1 * k;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * D + Rvvooab_s2 * k + Rvvooab_s3 * L;
          const double w = T1b[D + T1b_s1 * L];
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Fov_db[p] = 0.0;
  {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t C = 0; C < Nvb; ++C) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot(Rvvooab + Rvvooab_s1 * C + Rvvooab_s2 * l + Rvvooab_s3 * K, T1a + T1a_s1 * l, static_cast<int64_t>(Nva));
        }
        Fov_db[C + Fov_db_s1 * K] += acc;
      }
    }
  }
  for (int64_t K = 0; K < Nob; ++K) {
    {
      double* __restrict r = Fov_db + Fov_db_s1 * K;
      const double* __restrict p0 = Fvob + Fvob_s1 * K;
      for (int64_t C = 0; C < Nvb; ++C) {
        r[C] += p0[C];
      }
    }
  }
  for (int64_t K = 0; K < Nob; ++K) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Fov_db + Fov_db_s1 * K;
          const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * D + Rvvoobb_s2 * K + Rvvoobb_s3 * L;
          const double w = T1b[D + T1b_s1 * L];
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += w * p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Pooa_n; ++n) {
    Pooa[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t k = 0; k < Noa; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc -= gk_dot(Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l, T1a + T1a_s1 * l, static_cast<int64_t>(Nva));
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc += gk_dot(Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * k, T1b + T1b_s1 * L, static_cast<int64_t>(Nvb));
        }
        Pooa[k + Pooa_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = Pooa + Pooa_s1 * i;
      const double* __restrict p0 = Fooa + Fooa_s1 * i;
      for (int64_t k = 0; k < Noa; ++k) {
        r[k] += p0[k];
      }
    }
  }
  for (int64_t n = 0; n < Poob_n; ++n) {
    Poob[n] = 0.0;
  }
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t K = 0; K < Nob; ++K) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot(Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * l + Rvoooab_s3 * K, T1a + T1a_s1 * l, static_cast<int64_t>(Nva));
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc -= gk_dot(Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * K + Rvooobb_s3 * L, T1b + T1b_s1 * L, static_cast<int64_t>(Nvb));
        }
        Poob[K + Poob_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = Poob + Poob_s1 * I;
      const double* __restrict p0 = Foob + Foob_s1 * I;
      for (int64_t K = 0; K < Nob; ++K) {
        r[K] += p0[K];
      }
    }
  }
  for (int64_t n = 0; n < Pvva_n; ++n) {
    Pvva[n] = 0.0;
  }
  {
    for (int64_t c = 0; c < Nva; ++c) {
      for (int64_t a = 0; a < Nva; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot_strided(Rvvvoaa + c + Rvvvoaa_s2 * a + Rvvvoaa_s3 * l, Rvvvoaa_s1, T1a + T1a_s1 * l, 1, Nva);
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc += gk_dot_strided(Rvvvoab + c + Rvvvoab_s2 * a + Rvvvoab_s3 * L, Rvvvoab_s1, T1b + T1b_s1 * L, 1, Nvb);
        }
        Pvva[a + Pvva_s1 * c] += acc;
      }
    }
  }
  for (int64_t c = 0; c < Nva; ++c) {
    {
      double* __restrict r = Pvva + Pvva_s1 * c;
      const double* __restrict p0 = Fvva + Fvva_s1 * c;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t n = 0; n < Pvvb_n; ++n) {
    Pvvb[n] = 0.0;
  }
  {
    for (int64_t C = 0; C < Nvb; ++C) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot_strided(Rvvvoba + C + Rvvvoba_s2 * A + Rvvvoba_s3 * l, Rvvvoba_s1, T1a + T1a_s1 * l, 1, Nva);
        }
        for (int64_t L = 0; L < Nob; ++L) {
          acc += gk_dot_strided(Rvvvobb + C + Rvvvobb_s2 * A + Rvvvobb_s3 * L, Rvvvobb_s1, T1b + T1b_s1 * L, 1, Nvb);
        }
        Pvvb[A + Pvvb_s1 * C] += acc;
      }
    }
  }
  for (int64_t C = 0; C < Nvb; ++C) {
    {
      double* __restrict r = Pvvb + Pvvb_s1 * C;
      const double* __restrict p0 = Fvvb + Fvvb_s1 * C;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Foo_da[p] = 0.0;
  la_multiply_blocked(T1a, Fov_da, Foo_da, static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t i = 0; i < Noa; ++i) {
        double acc = 0.0;
        acc += Pooa[k + Pooa_s1 * i];
        Foo_da[i + Foo_da_s1 * k] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Foo_db[p] = 0.0;
  la_multiply_blocked(T1b, Fov_db, Foo_db, static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t K = 0; K < Nob; ++K) {
      for (int64_t I = 0; I < Nob; ++I) {
        double acc = 0.0;
        acc += Poob[K + Poob_s1 * I];
        Foo_db[I + Foo_db_s1 * K] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva); ++p) Fvv_da[p] = 0.0;
  la_multiply_blocked(T1a, Fov_da, Fvv_da, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nva)), 1, -1, 1, -1.0, 1.0);
  for (int64_t c = 0; c < Nva; ++c) {
    {
      double* __restrict r = Fvv_da + Fvv_da_s1 * c;
      const double* __restrict p0 = Pvva + Pvva_s1 * c;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb); ++p) Fvv_db[p] = 0.0;
  la_multiply_blocked(T1b, Fov_db, Fvv_db, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), 1, -1, 1, -1.0, 1.0);
  for (int64_t C = 0; C < Nvb; ++C) {
    {
      double* __restrict r = Fvv_db + Fvv_db_s1 * C;
      const double* __restrict p0 = Pvvb + Pvvb_s1 * C;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Fvo_da[p] = 0.0;
  la_multiply_blocked(T1a, Foo_da, Fvo_da, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Pvva, T1a, Fvo_da, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), 1, 1, 1, 1.0, 1.0);
  for (int64_t i = 0; i < Noa; ++i) {
    {
      double* __restrict r = Fvo_da + Fvo_da_s1 * i;
      const double* __restrict p0 = Fvoa + Fvoa_s1 * i;
      for (int64_t a = 0; a < Nva; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t d = 0; d < Nva; ++d) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = Fvo_da + Fvo_da_s1 * i;
          const double* __restrict p0 = Rvovoaa + Rvovoaa_s1 * l + Rvovoaa_s2 * d + Rvovoaa_s3 * i;
          const double w = T1a[d + T1a_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < Noa; ++i) {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Fvo_da + Fvo_da_s1 * i;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * D + Rvvooab_s2 * i + Rvvooab_s3 * L;
          const double w = T1b[D + T1b_s1 * L];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Fvo_db[p] = 0.0;
  la_multiply_blocked(T1b, Foo_db, Fvo_db, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Pvvb, T1b, Fvo_db, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), 1, 1, 1, 1.0, 1.0);
  {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t A = 0; A < Nvb; ++A) {
        double acc = 0.0;
        for (int64_t l = 0; l < Noa; ++l) {
          acc += gk_dot(Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * I, T1a + T1a_s1 * l, static_cast<int64_t>(Nva));
        }
        Fvo_db[A + Fvo_db_s1 * I] += acc;
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    {
      double* __restrict r = Fvo_db + Fvo_db_s1 * I;
      const double* __restrict p0 = Fvob + Fvob_s1 * I;
      for (int64_t A = 0; A < Nvb; ++A) {
        r[A] += p0[A];
      }
    }
  }
  for (int64_t I = 0; I < Nob; ++I) {
    for (int64_t D = 0; D < Nvb; ++D) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = Fvo_db + Fvo_db_s1 * I;
          const double* __restrict p0 = Rvovobb + Rvovobb_s1 * L + Rvovobb_s2 * D + Rvovobb_s3 * I;
          const double w = T1b[D + T1b_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Rooo_xaa[p] = 0.0;
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        {
          double* __restrict r = Rooo_xaa + Rooo_xaa_s1 * i + Rooo_xaa_s2 * j + Rooo_xaa_s3 * k;
          const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * j + Rvoooaa_s3 * k;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t d = 0; d < Nva; ++d) {
          {
            double* __restrict r = Rooo_xaa + Rooo_xaa_s1 * i + Rooo_xaa_s2 * j + Rooo_xaa_s3 * k;
            const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * d + Rvvooaa_s2 * j + Rvvooaa_s3 * k;
            const double w = T1a[d + T1a_s1 * i];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Rooo_xbb[p] = 0.0;
  for (int64_t K = 0; K < Nob; ++K) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        {
          double* __restrict r = Rooo_xbb + Rooo_xbb_s1 * I + Rooo_xbb_s2 * J + Rooo_xbb_s3 * K;
          const double* __restrict p0 = Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * J + Rvooobb_s3 * K;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t K = 0; K < Nob; ++K) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Rooo_xbb + Rooo_xbb_s1 * I + Rooo_xbb_s2 * J + Rooo_xbb_s3 * K;
            const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * D + Rvvoobb_s2 * J + Rvvoobb_s3 * K;
            const double w = T1b[D + T1b_s1 * I];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob); ++p) Rooo_xab[p] = 0.0;
  for (int64_t K = 0; K < Nob; ++K) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        {
          double* __restrict r = Rooo_xab + Rooo_xab_s1 * I + Rooo_xab_s2 * j + Rooo_xab_s3 * K;
          const double* __restrict p0 = Rvoooab + Rvoooab_s1 * I + Rvoooab_s2 * j + Rvoooab_s3 * K;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t K = 0; K < Nob; ++K) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Rooo_xab + Rooo_xab_s1 * I + Rooo_xab_s2 * j + Rooo_xab_s3 * K;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * D + Rvvooab_s2 * j + Rvvooab_s3 * K;
            const double w = T1b[D + T1b_s1 * I];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa); ++p) Rooo_xba[p] = 0.0;
  {
    for (int64_t k = 0; k < Noa; ++k) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t i = 0; i < Noa; ++i) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += gk_dot(Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * k + Rvvooab_s3 * J, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
            Rooo_xba[A + Rooo_xba_s1 * i + Rooo_xba_s2 * J + Rooo_xba_s3 * k] += acc;
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        {
          double* __restrict r = Rooo_xba + Rooo_xba_s1 * i + Rooo_xba_s2 * J + Rooo_xba_s3 * k;
          const double* __restrict p0 = Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * J + Rvoooba_s3 * k;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Roooo_daa[p] = 0.0;
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t k = 0; k < Noa; ++k) {
            double acc = 0.0;
            acc += gk_dot(Rooo_xaa + Rooo_xaa_s1 * j + Rooo_xaa_s2 * k + Rooo_xaa_s3 * l, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
            acc -= gk_dot(Rvoooaa + Rvoooaa_s1 * i + Rvoooaa_s2 * k + Rvoooaa_s3 * l, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Roooo_daa[k + Roooo_daa_s1 * l + Roooo_daa_s2 * i + Roooo_daa_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = Roooo_daa + Roooo_daa_s1 * l + Roooo_daa_s2 * i + Roooo_daa_s3 * j;
          const double* __restrict p0 = Rooooaa + Rooooaa_s1 * l + Rooooaa_s2 * i + Rooooaa_s3 * j;
          for (int64_t k = 0; k < Noa; ++k) {
            r[k] += p0[k];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Roooo_dbb[p] = 0.0;
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t K = 0; K < Nob; ++K) {
            double acc = 0.0;
            acc += gk_dot(Rooo_xbb + Rooo_xbb_s1 * J + Rooo_xbb_s2 * K + Rooo_xbb_s3 * L, T1b + T1b_s1 * I, static_cast<int64_t>(Nvb));
            acc -= gk_dot(Rvooobb + Rvooobb_s1 * I + Rvooobb_s2 * K + Rvooobb_s3 * L, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Roooo_dbb[K + Roooo_dbb_s1 * L + Roooo_dbb_s2 * I + Roooo_dbb_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = Roooo_dbb + Roooo_dbb_s1 * L + Roooo_dbb_s2 * I + Roooo_dbb_s3 * J;
          const double* __restrict p0 = Roooobb + Roooobb_s1 * L + Roooobb_s2 * I + Roooobb_s3 * J;
          for (int64_t K = 0; K < Nob; ++K) {
            r[K] += p0[K];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob); ++p) Roooo_dab[p] = 0.0;
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t k = 0; k < Noa; ++k) {
            double acc = 0.0;
            acc += gk_dot(Rooo_xab + Rooo_xab_s1 * J + Rooo_xab_s2 * k + Rooo_xab_s3 * L, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
            acc += gk_dot(Rvoooba + Rvoooba_s1 * i + Rvoooba_s2 * L + Rvoooba_s3 * k, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Roooo_dab[k + Roooo_dab_s1 * L + Roooo_dab_s2 * i + Roooo_dab_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = Roooo_dab + Roooo_dab_s1 * L + Roooo_dab_s2 * i + Roooo_dab_s3 * J;
          const double* __restrict p0 = Rooooab + Rooooab_s1 * L + Rooooab_s2 * i + Rooooab_s3 * J;
          for (int64_t k = 0; k < Noa; ++k) {
            r[k] += p0[k];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Rvovo_daa[p] = 0.0;
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict r = Rvovo_daa + Rvovo_daa_s1 * j + Rvovo_daa_s2 * a + Rvovo_daa_s3 * l;
          const double* __restrict p0 = Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * l;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Rvovo_daa + Rvovo_daa_s1 * j + Rvovo_daa_s2 * a + Rvovo_daa_s3 * l;
            const double* __restrict p0 = Rooo_xaa + Rooo_xaa_s1 * j + Rooo_xaa_s2 * k + Rooo_xaa_s3 * l;
            const double w = T1a[a + T1a_s1 * k];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t d = 0; d < Nva; ++d) {
          {
            double* __restrict r = Rvovo_daa + Rvovo_daa_s1 * j + Rvovo_daa_s2 * a + Rvovo_daa_s3 * l;
            const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * d + Rvvvoaa_s2 * a + Rvvvoaa_s3 * l;
            const double w = T1a[d + T1a_s1 * j];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Rvovo_dbb[p] = 0.0;
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Rvovo_dbb + Rvovo_dbb_s1 * J + Rvovo_dbb_s2 * A + Rvovo_dbb_s3 * L;
          const double* __restrict p0 = Rvovobb + Rvovobb_s1 * J + Rvovobb_s2 * A + Rvovobb_s3 * L;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = Rvovo_dbb + Rvovo_dbb_s1 * J + Rvovo_dbb_s2 * A + Rvovo_dbb_s3 * L;
            const double* __restrict p0 = Rooo_xbb + Rooo_xbb_s1 * J + Rooo_xbb_s2 * K + Rooo_xbb_s3 * L;
            const double w = T1b[A + T1b_s1 * K];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] -= w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Rvovo_dbb + Rvovo_dbb_s1 * J + Rvovo_dbb_s2 * A + Rvovo_dbb_s3 * L;
            const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * D + Rvvvobb_s2 * A + Rvvvobb_s3 * L;
            const double w = T1b[D + T1b_s1 * J];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] += w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob); ++p) Rvovo_dab[p] = 0.0;
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Rvovo_dab + Rvovo_dab_s1 * J + Rvovo_dab_s2 * a + Rvovo_dab_s3 * L;
          const double* __restrict p0 = Rvovoab + Rvovoab_s1 * J + Rvovoab_s2 * a + Rvovoab_s3 * L;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Rvovo_dab + Rvovo_dab_s1 * J + Rvovo_dab_s2 * a + Rvovo_dab_s3 * L;
            const double* __restrict p0 = Rooo_xab + Rooo_xab_s1 * J + Rooo_xab_s2 * k + Rooo_xab_s3 * L;
            const double w = T1a[a + T1a_s1 * k];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Rvovo_dab + Rvovo_dab_s1 * J + Rvovo_dab_s2 * a + Rvovo_dab_s3 * L;
            const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * D + Rvvvoab_s2 * a + Rvvvoab_s3 * L;
            const double w = T1b[D + T1b_s1 * J];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa); ++p) Rvovo_dba[p] = 0.0;
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict r = Rvovo_dba + Rvovo_dba_s1 * j + Rvovo_dba_s2 * A + Rvovo_dba_s3 * l;
          const double* __restrict p0 = Rvovoba + Rvovoba_s1 * j + Rvovoba_s2 * A + Rvovoba_s3 * l;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = Rvovo_dba + Rvovo_dba_s1 * j + Rvovo_dba_s2 * A + Rvovo_dba_s3 * l;
            const double* __restrict p0 = Rooo_xba + Rooo_xba_s1 * j + Rooo_xba_s2 * K + Rooo_xba_s3 * l;
            const double w = T1b[A + T1b_s1 * K];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] -= w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t d = 0; d < Nva; ++d) {
          {
            double* __restrict r = Rvovo_dba + Rvovo_dba_s1 * j + Rvovo_dba_s2 * A + Rvovo_dba_s3 * l;
            const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * d + Rvvvoba_s2 * A + Rvvvoba_s3 * l;
            const double w = T1a[d + T1a_s1 * j];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] += w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa); ++p) Rvovo_dxab[p] = 0.0;
  {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t c = 0; c < Nva; ++c) {
            double acc = 0.0;
            acc -= gk_dot(Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * l, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Rvovo_dxab[c + Rvovo_dxab_s1 * J + Rvovo_dxab_s2 * A + Rvovo_dxab_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Rvovo_dxab + Rvovo_dxab_s1 * J + Rvovo_dxab_s2 * A + Rvovo_dxab_s3 * l;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * J;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] -= p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = Rvovo_dxab + Rvovo_dxab_s1 * J + Rvovo_dxab_s2 * A + Rvovo_dxab_s3 * l;
            const double* __restrict p0 = Rooo_xab + Rooo_xab_s1 * J + Rooo_xab_s2 * l + Rooo_xab_s3 * K;
            const double w = T1b[A + T1b_s1 * K];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob); ++p) Rvovo_dxba[p] = 0.0;
  {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t C = 0; C < Nvb; ++C) {
            double acc = 0.0;
            acc -= Rvvooab[a + Rvvooab_s1 * C + Rvvooab_s2 * j + Rvvooab_s3 * L];
            acc -= gk_dot(Rvvvoab + Rvvvoab_s1 * C + Rvvvoab_s2 * a + Rvvvoab_s3 * L, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Rvovo_dxba[C + Rvovo_dxba_s1 * j + Rvovo_dxba_s2 * a + Rvovo_dxba_s3 * L] += acc;
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Rvovo_dxba + Rvovo_dxba_s1 * j + Rvovo_dxba_s2 * a + Rvovo_dxba_s3 * L;
            const double* __restrict p0 = Rooo_xba + Rooo_xba_s1 * j + Rooo_xba_s2 * L + Rooo_xba_s3 * k;
            const double w = T1a[a + T1a_s1 * k];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] += w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa); ++p) Rvvvo_daa[p] = 0.0;
  for (int64_t m = 0; m < Noa; ++m) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t d = 0; d < Nva; ++d) {
        {
          double* __restrict r = Rvvvo_daa + Rvvvo_daa_s1 * d + Rvvvo_daa_s2 * a + Rvvvo_daa_s3 * m;
          const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * d + Rvvvoaa_s2 * a + Rvvvoaa_s3 * m;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Noa; ++m) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t d = 0; d < Nva; ++d) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Rvvvo_daa + Rvvvo_daa_s1 * d + Rvvvo_daa_s2 * a + Rvvvo_daa_s3 * m;
            const double* __restrict p0 = Rvvooaa + Rvvooaa_s1 * d + Rvvooaa_s2 * k + Rvvooaa_s3 * m;
            const double w = T1a[a + T1a_s1 * k];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob); ++p) Rvvvo_dbb[p] = 0.0;
  for (int64_t M = 0; M < Nob; ++M) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Rvvvo_dbb + Rvvvo_dbb_s1 * D + Rvvvo_dbb_s2 * A + Rvvvo_dbb_s3 * M;
          const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * D + Rvvvobb_s2 * A + Rvvvobb_s3 * M;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t M = 0; M < Nob; ++M) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t D = 0; D < Nvb; ++D) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = Rvvvo_dbb + Rvvvo_dbb_s1 * D + Rvvvo_dbb_s2 * A + Rvvvo_dbb_s3 * M;
            const double* __restrict p0 = Rvvoobb + Rvvoobb_s1 * D + Rvvoobb_s2 * K + Rvvoobb_s3 * M;
            const double w = T1b[A + T1b_s1 * K];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] -= w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob); ++p) Rvvvo_dab[p] = 0.0;
  for (int64_t M = 0; M < Nob; ++M) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t D = 0; D < Nvb; ++D) {
        {
          double* __restrict r = Rvvvo_dab + Rvvvo_dab_s1 * D + Rvvvo_dab_s2 * a + Rvvvo_dab_s3 * M;
          const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * D + Rvvvoab_s2 * a + Rvvvoab_s3 * M;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t M = 0; M < Nob; ++M) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t D = 0; D < Nvb; ++D) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = Rvvvo_dab + Rvvvo_dab_s1 * D + Rvvvo_dab_s2 * a + Rvvvo_dab_s3 * M;
            const double* __restrict p0 = Rvvooab + Rvvooab_s1 * D + Rvvooab_s2 * k + Rvvooab_s3 * M;
            const double w = T1a[a + T1a_s1 * k];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa); ++p) Rvvvo_dba[p] = 0.0;
  {
    for (int64_t m = 0; m < Noa; ++m) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t d = 0; d < Nva; ++d) {
          for (int64_t C = 0; C < Nvb; ++C) {
            double acc = 0.0;
            acc -= gk_dot_strided(T1b + A, T1b_s1, Rvvooab + d + Rvvooab_s1 * C + Rvvooab_s2 * m, Rvvooab_s3, Nob);
            Rvvvo_dba[C + Rvvvo_dba_s1 * d + Rvvvo_dba_s2 * A + Rvvvo_dba_s3 * m] += acc;
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < Noa; ++m) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t d = 0; d < Nva; ++d) {
        {
          double* __restrict r = Rvvvo_dba + Rvvvo_dba_s1 * d + Rvvvo_dba_s2 * A + Rvvvo_dba_s3 * m;
          const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * d + Rvvvoba_s2 * A + Rvvvoba_s3 * m;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhaa_n; ++n) {
    Mhaa[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict r = Mhaa + Mhaa_s1 * j + Mhaa_s2 * a + Mhaa_s3 * l;
          const double* __restrict p0 = Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * l;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t d = 0; d < Nva; ++d) {
          {
            double* __restrict r = Mhaa + Mhaa_s1 * j + Mhaa_s2 * a + Mhaa_s3 * l;
            const double* __restrict p0 = Rvvvoaa + Rvvvoaa_s1 * d + Rvvvoaa_s2 * a + Rvvvoaa_s3 * l;
            const double w = 0.5 * T1a[d + T1a_s1 * j];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhbb_n; ++n) {
    Mhbb[n] = 0.0;
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Mhbb + Mhbb_s1 * J + Mhbb_s2 * A + Mhbb_s3 * L;
          const double* __restrict p0 = Rvovobb + Rvovobb_s1 * J + Rvovobb_s2 * A + Rvovobb_s3 * L;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Mhbb + Mhbb_s1 * J + Mhbb_s2 * A + Mhbb_s3 * L;
            const double* __restrict p0 = Rvvvobb + Rvvvobb_s1 * D + Rvvvobb_s2 * A + Rvvvobb_s3 * L;
            const double w = 0.5 * T1b[D + T1b_s1 * J];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] += w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhab_n; ++n) {
    Mhab[n] = 0.0;
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Mhab + Mhab_s1 * J + Mhab_s2 * a + Mhab_s3 * L;
          const double* __restrict p0 = Rvovoab + Rvovoab_s1 * J + Rvovoab_s2 * a + Rvovoab_s3 * L;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t L = 0; L < Nob; ++L) {
    for (int64_t a = 0; a < Nva; ++a) {
      for (int64_t J = 0; J < Nob; ++J) {
        for (int64_t D = 0; D < Nvb; ++D) {
          {
            double* __restrict r = Mhab + Mhab_s1 * J + Mhab_s2 * a + Mhab_s3 * L;
            const double* __restrict p0 = Rvvvoab + Rvvvoab_s1 * D + Rvvvoab_s2 * a + Rvvvoab_s3 * L;
            const double w = 0.5 * T1b[D + T1b_s1 * J];
            for (int64_t c = 0; c < Nva; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhba_n; ++n) {
    Mhba[n] = 0.0;
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t j = 0; j < Noa; ++j) {
        {
          double* __restrict r = Mhba + Mhba_s1 * j + Mhba_s2 * A + Mhba_s3 * l;
          const double* __restrict p0 = Rvovoba + Rvovoba_s1 * j + Rvovoba_s2 * A + Rvovoba_s3 * l;
          for (int64_t C = 0; C < Nvb; ++C) {
            r[C] += p0[C];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t j = 0; j < Noa; ++j) {
        for (int64_t d = 0; d < Nva; ++d) {
          {
            double* __restrict r = Mhba + Mhba_s1 * j + Mhba_s2 * A + Mhba_s3 * l;
            const double* __restrict p0 = Rvvvoba + Rvvvoba_s1 * d + Rvvvoba_s2 * A + Rvvvoba_s3 * l;
            const double w = 0.5 * T1a[d + T1a_s1 * j];
            for (int64_t C = 0; C < Nvb; ++C) {
              r[C] += w * p0[C];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhxab_n; ++n) {
    Mhxab[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < Noa; ++l) {
      for (int64_t A = 0; A < Nvb; ++A) {
        for (int64_t J = 0; J < Nob; ++J) {
          for (int64_t c = 0; c < Nva; ++c) {
            double acc = 0.0;
            acc -= 0.5 * gk_dot(Rvvvoba + Rvvvoba_s1 * c + Rvvvoba_s2 * A + Rvvvoba_s3 * l, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Mhxab[c + Mhxab_s1 * J + Mhxab_s2 * A + Mhxab_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < Noa; ++l) {
    for (int64_t A = 0; A < Nvb; ++A) {
      for (int64_t J = 0; J < Nob; ++J) {
        {
          double* __restrict r = Mhxab + Mhxab_s1 * J + Mhxab_s2 * A + Mhxab_s3 * l;
          const double* __restrict p0 = Rvvooab + Rvvooab_s1 * A + Rvvooab_s2 * l + Rvvooab_s3 * J;
          for (int64_t c = 0; c < Nva; ++c) {
            r[c] -= p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Mhxba_n; ++n) {
    Mhxba[n] = 0.0;
  }
  {
    for (int64_t L = 0; L < Nob; ++L) {
      for (int64_t a = 0; a < Nva; ++a) {
        for (int64_t j = 0; j < Noa; ++j) {
          for (int64_t C = 0; C < Nvb; ++C) {
            double acc = 0.0;
            acc -= Rvvooab[a + Rvvooab_s1 * C + Rvvooab_s2 * j + Rvvooab_s3 * L];
            acc -= 0.5 * gk_dot(Rvvvoab + Rvvvoab_s1 * C + Rvvvoab_s2 * a + Rvvvoab_s3 * L, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Mhxba[C + Mhxba_s1 * j + Mhxba_s2 * a + Mhxba_s3 * L] += acc;
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa); ++p) Rvooo_xaa[p] = 0.0;
  la_multiply_blocked(T1a, Roooo_daa, Rvooo_xaa, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += gk_dot(Mhaa + Mhaa_s1 * j + Mhaa_s2 * a + Mhaa_s3 * l, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
            acc -= gk_dot(Mhaa + Mhaa_s1 * i + Mhaa_s2 * a + Mhaa_s3 * l, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Rvooo_xaa[a + Rvooo_xaa_s1 * l + Rvooo_xaa_s2 * i + Rvooo_xaa_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = Rvooo_xaa + Rvooo_xaa_s1 * l + Rvooo_xaa_s2 * i + Rvooo_xaa_s3 * j;
          const double* __restrict p0 = Rvoooaa + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob); ++p) Rvooo_xbb[p] = 0.0;
  la_multiply_blocked(T1b, Roooo_dbb, Rvooo_xbb, static_cast<int32_t>(static_cast<int64_t>(Nvb)), static_cast<int32_t>(static_cast<int64_t>(Nob)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += gk_dot(Mhbb + Mhbb_s1 * J + Mhbb_s2 * A + Mhbb_s3 * L, T1b + T1b_s1 * I, static_cast<int64_t>(Nvb));
            acc -= gk_dot(Mhbb + Mhbb_s1 * I + Mhbb_s2 * A + Mhbb_s3 * L, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Rvooo_xbb[A + Rvooo_xbb_s1 * L + Rvooo_xbb_s2 * I + Rvooo_xbb_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = Rvooo_xbb + Rvooo_xbb_s1 * L + Rvooo_xbb_s2 * I + Rvooo_xbb_s3 * J;
          const double* __restrict p0 = Rvooobb + Rvooobb_s1 * L + Rvooobb_s2 * I + Rvooobb_s3 * J;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nva) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob); ++p) Rvooo_xab[p] = 0.0;
  la_multiply_blocked(T1a, Roooo_dab, Rvooo_xab, static_cast<int32_t>(static_cast<int64_t>(Nva)), static_cast<int32_t>(static_cast<int64_t>(Noa)), static_cast<int32_t>(static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t L = 0; L < Nob; ++L) {
          for (int64_t a = 0; a < Nva; ++a) {
            double acc = 0.0;
            acc += gk_dot(Mhab + Mhab_s1 * J + Mhab_s2 * a + Mhab_s3 * L, T1a + T1a_s1 * i, static_cast<int64_t>(Nva));
            acc -= gk_dot(Mhxba + Mhxba_s1 * i + Mhxba_s2 * a + Mhxba_s3 * L, T1b + T1b_s1 * J, static_cast<int64_t>(Nvb));
            Rvooo_xab[a + Rvooo_xab_s1 * L + Rvooo_xab_s2 * i + Rvooo_xab_s3 * J] += acc;
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = Rvooo_xab + Rvooo_xab_s1 * L + Rvooo_xab_s2 * i + Rvooo_xab_s3 * J;
          const double* __restrict p0 = Rvoooab + Rvoooab_s1 * L + Rvoooab_s2 * i + Rvoooab_s3 * J;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa); ++p) Rvooo_xba[p] = 0.0;
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t l = 0; l < Noa; ++l) {
          for (int64_t A = 0; A < Nvb; ++A) {
            double acc = 0.0;
            acc += gk_dot(Mhba + Mhba_s1 * j + Mhba_s2 * A + Mhba_s3 * l, T1b + T1b_s1 * I, static_cast<int64_t>(Nvb));
            acc -= gk_dot(Mhxab + Mhxab_s1 * I + Mhxab_s2 * A + Mhxab_s3 * l, T1a + T1a_s1 * j, static_cast<int64_t>(Nva));
            Rvooo_xba[A + Rvooo_xba_s1 * l + Rvooo_xba_s2 * I + Rvooo_xba_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = Rvooo_xba + Rvooo_xba_s1 * l + Rvooo_xba_s2 * I + Rvooo_xba_s3 * j;
          const double* __restrict p0 = Rvoooba + Rvoooba_s1 * l + Rvoooba_s2 * I + Rvoooba_s3 * j;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = Rvooo_xba + Rvooo_xba_s1 * l + Rvooo_xba_s2 * I + Rvooo_xba_s3 * j;
            const double* __restrict p0 = T1b + T1b_s1 * K;
            const double w = Roooo_dab[l + Roooo_dab_s1 * K + Roooo_dab_s2 * j + Roooo_dab_s3 * I];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] -= w * p0[A];
            }
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_u_ip_s1_x1_dressed(double* s1a, double* s1b, const double* x1a, const double* x1b, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob) {
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  for (int64_t j = 0; j < Noa; ++j) {
    {
      double* __restrict r = s1a + 0;
      const double* __restrict p0 = Fooa + Fooa_s1 * j;
      const double w = x1a[j];
      for (int64_t i = 0; i < Noa; ++i) {
        r[i] -= w * p0[i];
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    {
      double* __restrict r = s1b + 0;
      const double* __restrict p0 = Foob + Foob_s1 * J;
      const double w = x1b[J];
      for (int64_t I = 0; I < Nob; ++I) {
        r[I] -= w * p0[I];
      }
    }
  }
}

void gk_u_ip_s2_x2_dressed(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* x2aa, const double* x2bb, const double* x2ab, const double* x2ba, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab, const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab, const double* Rvovoba, const double* Rvovoxab, const double* Rvovoxba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
  const int64_t x2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t x2aa_s2 = x2aa_s1 * Noa;
  const int64_t x2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2bb_s2 = x2bb_s1 * Nob;
  const int64_t x2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t x2ab_s2 = x2ab_s1 * Noa;
  const int64_t x2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t x2ba_s2 = x2ba_s1 * Nob;
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rooooaa_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooaa_s2 = Rooooaa_s1 * Noa;
  const int64_t Rooooaa_s3 = Rooooaa_s2 * Noa;
  const int64_t Roooobb_s1 = static_cast<int64_t>(Nob);
  const int64_t Roooobb_s2 = Roooobb_s1 * Nob;
  const int64_t Roooobb_s3 = Roooobb_s2 * Nob;
  const int64_t Rooooab_s1 = static_cast<int64_t>(Noa);
  const int64_t Rooooab_s2 = Rooooab_s1 * Nob;
  const int64_t Rooooab_s3 = Rooooab_s2 * Noa;
  const int64_t Rvovoaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoaa_s2 = Rvovoaa_s1 * Noa;
  const int64_t Rvovoaa_s3 = Rvovoaa_s2 * Nva;
  const int64_t Rvovobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovobb_s2 = Rvovobb_s1 * Nob;
  const int64_t Rvovobb_s3 = Rvovobb_s2 * Nvb;
  const int64_t Rvovoab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoab_s2 = Rvovoab_s1 * Nob;
  const int64_t Rvovoab_s3 = Rvovoab_s2 * Nva;
  const int64_t Rvovoba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoba_s2 = Rvovoba_s1 * Noa;
  const int64_t Rvovoba_s3 = Rvovoba_s2 * Nvb;
  const int64_t Rvovoxab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvovoxab_s2 = Rvovoxab_s1 * Nob;
  const int64_t Rvovoxab_s3 = Rvovoxab_s2 * Nvb;
  const int64_t Rvovoxba_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvovoxba_s2 = Rvovoxba_s1 * Noa;
  const int64_t Rvovoxba_s3 = Rvovoxba_s2 * Nva;
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = Fvva + Fvva_s1 * c;
          const double w = x2aa[c + x2aa_s1 * i + x2aa_s2 * j];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * i + x2aa_s2 * l;
          const double w = Fooa[j + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = x2aa + x2aa_s1 * l + x2aa_s2 * j;
          const double w = Fooa[i + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * j + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2aa + x2aa_s1 * i + x2aa_s2 * l, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc += gk_dot(Rvovoxba + Rvovoxba_s1 * j + Rvovoxba_s2 * a + Rvovoxba_s3 * L, x2ba + x2ba_s1 * L + x2ba_s2 * i, static_cast<int64_t>(Nvb));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2aa + x2aa_s1 * l + x2aa_s2 * j, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovoxba + Rvovoxba_s1 * i + Rvovoxba_s2 * a + Rvovoxba_s3 * L, x2ba + x2ba_s1 * L + x2ba_s2 * j, static_cast<int64_t>(Nvb));
          }
          s2aa[a + s2aa_s1 * i + s2aa_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
            const double* __restrict p0 = x2aa + x2aa_s1 * k + x2aa_s2 * l;
            const double w = 0.5 * Rooooaa[k + Rooooaa_s1 * l + Rooooaa_s2 * i + Rooooaa_s3 * j];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = Fvvb + Fvvb_s1 * C;
          const double w = x2bb[C + x2bb_s1 * I + x2bb_s2 * J];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * I + x2bb_s2 * L;
          const double w = Foob[J + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = x2bb + x2bb_s1 * L + x2bb_s2 * J;
          const double w = Foob[I + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc += gk_dot(Rvovoxab + Rvovoxab_s1 * J + Rvovoxab_s2 * A + Rvovoxab_s3 * l, x2ab + x2ab_s1 * l + x2ab_s2 * I, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * J + Rvovobb_s2 * A + Rvovobb_s3 * L, x2bb + x2bb_s1 * I + x2bb_s2 * L, static_cast<int64_t>(Nvb));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoxab + Rvovoxab_s1 * I + Rvovoxab_s2 * A + Rvovoxab_s3 * l, x2ab + x2ab_s1 * l + x2ab_s2 * J, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * I + Rvovobb_s2 * A + Rvovobb_s3 * L, x2bb + x2bb_s1 * L + x2bb_s2 * J, static_cast<int64_t>(Nvb));
          }
          s2bb[A + s2bb_s1 * I + s2bb_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t K = 0; K < Nob; ++K) {
          {
            double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
            const double* __restrict p0 = x2bb + x2bb_s1 * K + x2bb_s2 * L;
            const double w = 0.5 * Roooobb[K + Roooobb_s1 * L + Roooobb_s2 * I + Roooobb_s3 * J];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t c = 0; c < Nva; ++c) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = Fvva + Fvva_s1 * c;
          const double w = x2ab[c + x2ab_s1 * i + x2ab_s2 * J];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * i + x2ab_s2 * L;
          const double w = Foob[J + Foob_s1 * L];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = x2ab + x2ab_s1 * l + x2ab_s2 * J;
          const double w = Fooa[i + Fooa_s1 * l];
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t J = 0; J < Nob; ++J) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t a = 0; a < Nva; ++a) {
          double acc = 0.0;
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovoab + Rvovoab_s1 * J + Rvovoab_s2 * a + Rvovoab_s3 * L, x2ab + x2ab_s1 * i + x2ab_s2 * L, static_cast<int64_t>(Nva));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoaa + Rvovoaa_s1 * i + Rvovoaa_s2 * a + Rvovoaa_s3 * l, x2ab + x2ab_s1 * l + x2ab_s2 * J, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovoxba + Rvovoxba_s1 * i + Rvovoxba_s2 * a + Rvovoxba_s3 * L, x2bb + x2bb_s1 * L + x2bb_s2 * J, static_cast<int64_t>(Nvb));
          }
          s2ab[a + s2ab_s1 * i + s2ab_s2 * J] += acc;
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t L = 0; L < Nob; ++L) {
        for (int64_t k = 0; k < Noa; ++k) {
          {
            double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
            const double* __restrict p0 = x2ab + x2ab_s1 * k + x2ab_s2 * L;
            const double w = Rooooab[k + Rooooab_s1 * L + Rooooab_s2 * i + Rooooab_s3 * J];
            for (int64_t a = 0; a < Nva; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t C = 0; C < Nvb; ++C) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = Fvvb + Fvvb_s1 * C;
          const double w = x2ba[C + x2ba_s1 * I + x2ba_s2 * j];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] += w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t l = 0; l < Noa; ++l) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * I + x2ba_s2 * l;
          const double w = Fooa[j + Fooa_s1 * l];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t L = 0; L < Nob; ++L) {
        {
          double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
          const double* __restrict p0 = x2ba + x2ba_s1 * L + x2ba_s2 * j;
          const double w = Foob[I + Foob_s1 * L];
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoba + Rvovoba_s1 * j + Rvovoba_s2 * A + Rvovoba_s3 * l, x2ba + x2ba_s1 * I + x2ba_s2 * l, static_cast<int64_t>(Nvb));
          }
          for (int64_t l = 0; l < Noa; ++l) {
            acc -= gk_dot(Rvovoxab + Rvovoxab_s1 * I + Rvovoxab_s2 * A + Rvovoxab_s3 * l, x2aa + x2aa_s1 * l + x2aa_s2 * j, static_cast<int64_t>(Nva));
          }
          for (int64_t L = 0; L < Nob; ++L) {
            acc -= gk_dot(Rvovobb + Rvovobb_s1 * I + Rvovobb_s2 * A + Rvovobb_s3 * L, x2ba + x2ba_s1 * L + x2ba_s2 * j, static_cast<int64_t>(Nvb));
          }
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t k = 0; k < Noa; ++k) {
        for (int64_t L = 0; L < Nob; ++L) {
          {
            double* __restrict r = s2ba + s2ba_s1 * I + s2ba_s2 * j;
            const double* __restrict p0 = x2ba + x2ba_s1 * L + x2ba_s2 * k;
            const double w = Rooooab[k + Rooooab_s1 * L + Rooooab_s2 * j + Rooooab_s3 * I];
            for (int64_t A = 0; A < Nvb; ++A) {
              r[A] += w * p0[A];
            }
          }
        }
      }
    }
  }
}

void gk_u_ip_s2_x1t2_fov(double* s2aa, double* s2bb, double* s2ab, double* s2ba, const double* X2aa, const double* X2bb, const double* X2ab, const double* x1a, const double* x1b, const double* Fvoa, const double* Fvob, double s, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t s2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t s2aa_s2 = s2aa_s1 * Noa;
  const int64_t s2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2bb_s2 = s2bb_s1 * Nob;
  const int64_t s2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t s2ab_s2 = s2ab_s1 * Noa;
  const int64_t s2ba_s1 = static_cast<int64_t>(Nvb);
  const int64_t s2ba_s2 = s2ba_s1 * Nob;
  const int64_t X2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t X2aa_s2 = X2aa_s1 * Nva;
  const int64_t X2aa_s3 = X2aa_s2 * Noa;
  const int64_t X2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t X2bb_s2 = X2bb_s1 * Nvb;
  const int64_t X2bb_s3 = X2bb_s2 * Nob;
  const int64_t X2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t X2ab_s2 = X2ab_s1 * Nvb;
  const int64_t X2ab_s3 = X2ab_s2 * Noa;
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2aa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2bb, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), X2ab, static_cast<int64_t>(Nva) * static_cast<int64_t>(Nvb) * static_cast<int64_t>(Noa) * static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x1a, static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), x1b, static_cast<int64_t>(Nob)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvoa, static_cast<int64_t>(Nva) * static_cast<int64_t>(Noa)));
  assert(!gk_storage_overlaps(s2ba, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob) * static_cast<int64_t>(Noa), Fvob, static_cast<int64_t>(Nvb) * static_cast<int64_t>(Nob)));
  const int64_t fa_n = static_cast<int64_t>(Nva);
  const int64_t fb_n = static_cast<int64_t>(Nvb);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (fa_n + fb_n), 1));
  double* const __restrict fa = scratch + 0;
  double* const __restrict fb = scratch + fa_n;
  for (int64_t n = 0; n < fa_n; ++n) {
    fa[n] = 0.0;
  }
  for (int64_t m = 0; m < Noa; ++m) {
    {
      double* __restrict r = fa + 0;
      const double* __restrict p0 = Fvoa + Fvoa_s1 * m;
      const double w = x1a[m];
      for (int64_t b = 0; b < Nva; ++b) {
        r[b] += w * p0[b];
      }
    }
  }
  for (int64_t n = 0; n < fb_n; ++n) {
    fb[n] = 0.0;
  }
  for (int64_t M = 0; M < Nob; ++M) {
    {
      double* __restrict r = fb + 0;
      const double* __restrict p0 = Fvob + Fvob_s1 * M;
      const double w = x1b[M];
      for (int64_t B = 0; B < Nvb; ++B) {
        r[B] += w * p0[B];
      }
    }
  }
  for (int64_t j = 0; j < Noa; ++j) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t b = 0; b < Nva; ++b) {
        {
          double* __restrict r = s2aa + s2aa_s1 * i + s2aa_s2 * j;
          const double* __restrict p0 = X2aa + X2aa_s1 * b + X2aa_s2 * i + X2aa_s3 * j;
          const double w = 0.5 * fa[b] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t I = 0; I < Nob; ++I) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = s2bb + s2bb_s1 * I + s2bb_s2 * J;
          const double* __restrict p0 = X2bb + X2bb_s1 * B + X2bb_s2 * I + X2bb_s3 * J;
          const double w = 0.5 * fb[B] * s;
          for (int64_t A = 0; A < Nvb; ++A) {
            r[A] -= w * p0[A];
          }
        }
      }
    }
  }
  for (int64_t J = 0; J < Nob; ++J) {
    for (int64_t i = 0; i < Noa; ++i) {
      for (int64_t B = 0; B < Nvb; ++B) {
        {
          double* __restrict r = s2ab + s2ab_s1 * i + s2ab_s2 * J;
          const double* __restrict p0 = X2ab + X2ab_s1 * B + X2ab_s2 * i + X2ab_s3 * J;
          const double w = 0.5 * fb[B] * s;
          for (int64_t a = 0; a < Nva; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t I = 0; I < Nob; ++I) {
        for (int64_t A = 0; A < Nvb; ++A) {
          double acc = 0.0;
          acc -= 0.5 * s * gk_dot(X2ab + X2ab_s1 * A + X2ab_s2 * j + X2ab_s3 * I, fa + 0, static_cast<int64_t>(Nva));
          s2ba[A + s2ba_s1 * I + s2ba_s2 * j] += acc;
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
