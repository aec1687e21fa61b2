// Written by generated/tools/gen_kernels.py from generated/tools/ip_dressing_r.terms; do not edit.
#include "generated/ionised_kernels/ionised_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "runtime/runtime.h"
#include "linalg/matrix.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_r_ip_t1_dressed_blocks(double* Foo_d, double* Fov_d, double* Fvv_d, double* Fvo_d, double* Rooo_x, double* Rvooo_x, double* Roooo_d, double* Rvovo_d, double* Rvvoo_x, double* Rvvvo_d, const double* T1, const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t Foo_d_s1 = static_cast<int64_t>(No);
  const int64_t Fov_d_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvv_d_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvo_d_s1 = static_cast<int64_t>(Nv);
  const int64_t Rooo_x_s1 = static_cast<int64_t>(Nv);
  const int64_t Rooo_x_s2 = Rooo_x_s1 * No;
  const int64_t Rooo_x_s3 = Rooo_x_s2 * No;
  const int64_t Rvooo_x_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_x_s2 = Rvooo_x_s1 * No;
  const int64_t Rvooo_x_s3 = Rvooo_x_s2 * No;
  const int64_t Roooo_d_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_d_s2 = Roooo_d_s1 * No;
  const int64_t Roooo_d_s3 = Roooo_d_s2 * No;
  const int64_t Rvovo_d_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_d_s2 = Rvovo_d_s1 * No;
  const int64_t Rvovo_d_s3 = Rvovo_d_s2 * Nv;
  const int64_t Rvvoo_x_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_x_s2 = Rvvoo_x_s1 * Nv;
  const int64_t Rvvoo_x_s3 = Rvvoo_x_s2 * No;
  const int64_t Rvvvo_d_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_d_s2 = Rvvvo_d_s1 * Nv;
  const int64_t Rvvvo_d_s3 = Rvvvo_d_s2 * Nv;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Rvovo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvovo_s2 = Rvovo_s1 * No;
  const int64_t Rvovo_s3 = Rvovo_s2 * Nv;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t Poo_s1 = static_cast<int64_t>(No);
  const int64_t Pvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Md_s1 = static_cast<int64_t>(Nv);
  const int64_t Md_s2 = Md_s1 * No;
  const int64_t Md_s3 = Md_s2 * Nv;
  const int64_t Me_s1 = static_cast<int64_t>(Nv);
  const int64_t Me_s2 = Me_s1 * No;
  const int64_t Me_s3 = Me_s2 * Nv;
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Foo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fov_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvv_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Fvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvooo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Roooo_d, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvovo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvoo_x, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Foo, static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Fvv, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Roooo, static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvooo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvoo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvovo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(Rvvvo_d, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No), Rvvvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t Poo_n = static_cast<int64_t>(No) * static_cast<int64_t>(No);
  const int64_t Pvv_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv);
  const int64_t Md_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  const int64_t Me_n = static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (Poo_n + Pvv_n + Md_n + Me_n), 1));
  double* const __restrict Poo = scratch + 0;
  double* const __restrict Pvv = scratch + Poo_n;
  double* const __restrict Md = scratch + Poo_n + Pvv_n;
  double* const __restrict Me = scratch + Poo_n + Pvv_n + Md_n;
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Fov_d[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    {
      double* __restrict r = Fov_d + Fov_d_s1 * k;
      const double* __restrict p0 = Fvo + Fvo_s1 * k;
      for (int64_t c = 0; c < Nv; ++c) {
        r[c] += p0[c];
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Fov_d + Fov_d_s1 * k;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l;
          const double w = 2.0 * T1[d + T1_s1 * l];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Fov_d + Fov_d_s1 * k;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * l + Rvvoo_s3 * k;
          const double w = T1[d + T1_s1 * l];
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] -= w * p0[c];
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Poo_n; ++n) {
    Poo[n] = 0.0;
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t k = 0; k < No; ++k) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, T1 + T1_s1 * l, static_cast<int64_t>(Nv));
        }
        for (int64_t l = 0; l < No; ++l) {
          acc -= gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * k + Rvooo_s3 * l, T1 + T1_s1 * l, static_cast<int64_t>(Nv));
        }
        Poo[k + Poo_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Poo + Poo_s1 * i;
      const double* __restrict p0 = Foo + Foo_s1 * i;
      for (int64_t k = 0; k < No; ++k) {
        r[k] += p0[k];
      }
    }
  }
  for (int64_t n = 0; n < Pvv_n; ++n) {
    Pvv[n] = 0.0;
  }
  {
    for (int64_t c = 0; c < Nv; ++c) {
      for (int64_t a = 0; a < Nv; ++a) {
        double acc = 0.0;
        for (int64_t l = 0; l < No; ++l) {
          acc += 2.0 * gk_dot_strided(Rvvvo + c + Rvvvo_s2 * a + Rvvvo_s3 * l, Rvvvo_s1, T1 + T1_s1 * l, 1, Nv);
        }
        for (int64_t l = 0; l < No; ++l) {
          acc -= gk_dot(Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * a + Rvvvo_s3 * l, T1 + T1_s1 * l, static_cast<int64_t>(Nv));
        }
        Pvv[a + Pvv_s1 * c] += acc;
      }
    }
  }
  for (int64_t c = 0; c < Nv; ++c) {
    {
      double* __restrict r = Pvv + Pvv_s1 * c;
      const double* __restrict p0 = Fvv + Fvv_s1 * c;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Foo_d[p] = 0.0;
  la_multiply_blocked(T1, Fov_d, Foo_d, static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t i = 0; i < No; ++i) {
        double acc = 0.0;
        acc += Poo[k + Poo_s1 * i];
        Foo_d[i + Foo_d_s1 * k] += acc;
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv); ++p) Fvv_d[p] = 0.0;
  la_multiply_blocked(T1, Fov_d, Fvv_d, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), 1, -1, 1, -1.0, 1.0);
  for (int64_t c = 0; c < Nv; ++c) {
    {
      double* __restrict r = Fvv_d + Fvv_d_s1 * c;
      const double* __restrict p0 = Pvv + Pvv_s1 * c;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Fvo_d[p] = 0.0;
  la_multiply_blocked(T1, Foo_d, Fvo_d, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, -1, 1, -1.0, 1.0);
  la_multiply_blocked(Pvv, T1, Fvo_d, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), 1, 1, 1, 1.0, 1.0);
  for (int64_t i = 0; i < No; ++i) {
    {
      double* __restrict r = Fvo_d + Fvo_d_s1 * i;
      const double* __restrict p0 = Fvo + Fvo_s1 * i;
      for (int64_t a = 0; a < Nv; ++a) {
        r[a] += p0[a];
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t d = 0; d < Nv; ++d) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Fvo_d + Fvo_d_s1 * i;
          const double* __restrict p0 = Rvovo + Rvovo_s1 * l + Rvovo_s2 * d + Rvovo_s3 * i;
          const double w = T1[d + T1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Fvo_d + Fvo_d_s1 * i;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * l;
          const double w = 2.0 * T1[d + T1_s1 * l];
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += w * p0[a];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Rooo_x[p] = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Rooo_x + Rooo_x_s1 * i + Rooo_x_s2 * j + Rooo_x_s3 * k;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * i + Rvooo_s2 * j + Rvooo_s3 * k;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Rooo_x + Rooo_x_s1 * i + Rooo_x_s2 * j + Rooo_x_s3 * k;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * k;
            const double w = T1[d + T1_s1 * i];
            for (int64_t a = 0; a < Nv; ++a) {
              r[a] += w * p0[a];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Roooo_d[p] = 0.0;
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            double acc = 0.0;
            acc += gk_dot(Rooo_x + Rooo_x_s1 * j + Rooo_x_s2 * k + Rooo_x_s3 * l, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
            acc += gk_dot(Rvooo + Rvooo_s1 * i + Rvooo_s2 * l + Rvooo_s3 * k, T1 + T1_s1 * j, static_cast<int64_t>(Nv));
            Roooo_d[k + Roooo_d_s1 * l + Roooo_d_s2 * i + Roooo_d_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Roooo_d + Roooo_d_s1 * l + Roooo_d_s2 * i + Roooo_d_s3 * j;
          const double* __restrict p0 = Roooo + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j;
          for (int64_t k = 0; k < No; ++k) {
            r[k] += p0[k];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Rvovo_d[p] = 0.0;
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Rvovo_d + Rvovo_d_s1 * j + Rvovo_d_s2 * a + Rvovo_d_s3 * l;
          const double* __restrict p0 = Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Rvovo_d + Rvovo_d_s1 * j + Rvovo_d_s2 * a + Rvovo_d_s3 * l;
            const double* __restrict p0 = Rooo_x + Rooo_x_s1 * j + Rooo_x_s2 * k + Rooo_x_s3 * l;
            const double w = T1[a + T1_s1 * k];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Rvovo_d + Rvovo_d_s1 * j + Rvovo_d_s2 * a + Rvovo_d_s3 * l;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * a + Rvvvo_s3 * l;
            const double w = T1[d + T1_s1 * j];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Rvvoo_x[p] = 0.0;
  la_multiply_blocked(Rvvvo, T1, Rvvoo_x, static_cast<int32_t>(static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), -1, 1, 1, 1.0, 1.0);
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t a = 0; a < Nv; ++a) {
        {
          double* __restrict r = Rvvoo_x + Rvvoo_x_s1 * a + Rvvoo_x_s2 * l + Rvvoo_x_s3 * j;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * j;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Rvvoo_x + Rvvoo_x_s1 * a + Rvvoo_x_s2 * l + Rvvoo_x_s3 * j;
            const double* __restrict p0 = Rooo_x + Rooo_x_s1 * j + Rooo_x_s2 * l + Rooo_x_s3 * k;
            const double w = T1[a + T1_s1 * k];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No); ++p) Rvvvo_d[p] = 0.0;
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t d = 0; d < Nv; ++d) {
        {
          double* __restrict r = Rvvvo_d + Rvvvo_d_s1 * d + Rvvvo_d_s2 * a + Rvvvo_d_s3 * m;
          const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * a + Rvvvo_s3 * m;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t m = 0; m < No; ++m) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t d = 0; d < Nv; ++d) {
        for (int64_t k = 0; k < No; ++k) {
          {
            double* __restrict r = Rvvvo_d + Rvvvo_d_s1 * d + Rvvvo_d_s2 * a + Rvvvo_d_s3 * m;
            const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * m;
            const double w = T1[a + T1_s1 * k];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] -= w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Md_n; ++n) {
    Md[n] = 0.0;
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        {
          double* __restrict r = Md + Md_s1 * j + Md_s2 * a + Md_s3 * l;
          const double* __restrict p0 = Rvovo + Rvovo_s1 * j + Rvovo_s2 * a + Rvovo_s3 * l;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t j = 0; j < No; ++j) {
        for (int64_t d = 0; d < Nv; ++d) {
          {
            double* __restrict r = Md + Md_s1 * j + Md_s2 * a + Md_s3 * l;
            const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * a + Rvvvo_s3 * l;
            const double w = 0.5 * T1[d + T1_s1 * j];
            for (int64_t c = 0; c < Nv; ++c) {
              r[c] += w * p0[c];
            }
          }
        }
      }
    }
  }
  for (int64_t n = 0; n < Me_n; ++n) {
    Me[n] = 0.0;
  }
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t c = 0; c < Nv; ++c) {
            double acc = 0.0;
            acc += 0.5 * gk_dot(Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * a + Rvvvo_s3 * l, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
            Me[c + Me_s1 * i + Me_s2 * a + Me_s3 * l] += acc;
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t a = 0; a < Nv; ++a) {
      for (int64_t i = 0; i < No; ++i) {
        {
          double* __restrict r = Me + Me_s1 * i + Me_s2 * a + Me_s3 * l;
          const double* __restrict p0 = Rvvoo + Rvvoo_s1 * a + Rvvoo_s2 * l + Rvvoo_s3 * i;
          for (int64_t c = 0; c < Nv; ++c) {
            r[c] += p0[c];
          }
        }
      }
    }
  }
  for (int64_t p = 0; p < static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No); ++p) Rvooo_x[p] = 0.0;
  la_multiply_blocked(T1, Roooo_d, Rvooo_x, static_cast<int32_t>(static_cast<int64_t>(Nv)), static_cast<int32_t>(static_cast<int64_t>(No)), static_cast<int32_t>(static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)), 1, 1, 1, -1.0, 1.0);
  {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            acc += gk_dot(Md + Md_s1 * j + Md_s2 * a + Md_s3 * l, T1 + T1_s1 * i, static_cast<int64_t>(Nv));
            acc += gk_dot(Me + Me_s1 * i + Me_s2 * a + Me_s3 * l, T1 + T1_s1 * j, static_cast<int64_t>(Nv));
            Rvooo_x[a + Rvooo_x_s1 * l + Rvooo_x_s2 * i + Rvooo_x_s3 * j] += acc;
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t l = 0; l < No; ++l) {
        {
          double* __restrict r = Rvooo_x + Rvooo_x_s1 * l + Rvooo_x_s2 * i + Rvooo_x_s3 * j;
          const double* __restrict p0 = Rvooo + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] += p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

void gk_r_ip_s2_x1t2_fov(double* s2, const double* X2, const double* x1, const double* Fvo, double s, int32_t No, int32_t Nv) {
  const int64_t s2_s1 = static_cast<int64_t>(Nv);
  const int64_t s2_s2 = s2_s1 * No;
  const int64_t X2_s1 = static_cast<int64_t>(Nv);
  const int64_t X2_s2 = X2_s1 * Nv;
  const int64_t X2_s3 = X2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), x1, static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(s2, static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Fvo, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  const int64_t f_n = static_cast<int64_t>(Nv);
  double* const scratch = static_cast<double*>(mem_hook(nullptr, 8 * (f_n), 1));
  double* const __restrict f = scratch + 0;
  for (int64_t n = 0; n < f_n; ++n) {
    f[n] = 0.0;
  }
  for (int64_t m = 0; m < No; ++m) {
    {
      double* __restrict r = f + 0;
      const double* __restrict p0 = Fvo + Fvo_s1 * m;
      const double w = x1[m];
      for (int64_t b = 0; b < Nv; ++b) {
        r[b] += w * p0[b];
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        {
          double* __restrict r = s2 + s2_s1 * i + s2_s2 * j;
          const double* __restrict p0 = X2 + X2_s1 * b + X2_s2 * i + X2_s3 * j;
          const double w = 0.5 * f[b] * s;
          for (int64_t a = 0; a < Nv; ++a) {
            r[a] -= w * p0[a];
          }
        }
      }
    }
  }
  mem_hook(scratch, 0, -1);
}

}  // namespace kelvane
