// Written by generated/tools/gen_kernels.py from generated/tools/mp4_t3_energy.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "runtime/runtime.h"

#include <cstdint>
#include <cstdio>

namespace kelvane {

void gk_s_mp4_t3_energy(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo, double* E, int32_t No, int32_t Nv) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  double E3 = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < No; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1[a + T1_s1 * i] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
                num1 += T1[a + T1_s1 * j] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * i];
                num2 += T1[a + T1_s1 * k] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * j];
                num3 += T1[b + T1_s1 * i] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * k];
                num0 += T1[b + T1_s1 * j] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i];
                num1 += T1[b + T1_s1 * k] * Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
                num2 += T1[c + T1_s1 * i] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k];
                num3 += T1[c + T1_s1 * j] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i];
                num0 += T1[c + T1_s1 * k] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j];
                num1 += Fvo[a + Fvo_s1 * i] * T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k];
                num2 += Fvo[a + Fvo_s1 * j] * T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * i];
                num3 += Fvo[a + Fvo_s1 * k] * T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j];
                num0 += Fvo[b + Fvo_s1 * i] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k];
                num1 += Fvo[b + Fvo_s1 * j] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i];
                num2 += Fvo[b + Fvo_s1 * k] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j];
                num3 += Fvo[c + Fvo_s1 * i] * T2[a + T2_s1 * b + T2_s2 * j + T2_s3 * k];
                num0 += Fvo[c + Fvo_s1 * j] * T2[a + T2_s1 * b + T2_s2 * k + T2_s3 * i];
                num1 += Fvo[c + Fvo_s1 * k] * T2[a + T2_s1 * b + T2_s2 * i + T2_s3 * j];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nv; ++d) {
                  num0 += T2[d + T2_s1 * a + T2_s2 * j + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num1 += T2[d + T2_s1 * a + T2_s2 * k + T2_s3 * i] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num2 += T2[d + T2_s1 * a + T2_s2 * i + T2_s3 * j] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num3 += T2[d + T2_s1 * b + T2_s2 * j + T2_s3 * k] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num0 += T2[d + T2_s1 * b + T2_s2 * k + T2_s3 * i] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num1 += T2[d + T2_s1 * b + T2_s2 * i + T2_s3 * j] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num2 += T2[d + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num3 += T2[d + T2_s1 * c + T2_s2 * k + T2_s3 * i] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num0 += T2[d + T2_s1 * c + T2_s2 * i + T2_s3 * j] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < No; ++l) {
                  num0 -= T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * i] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
                  num1 -= T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * j] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
                  num2 -= T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
                  num3 -= T2[c + T2_s1 * a + T2_s2 * l + T2_s3 * i] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
                  num0 -= T2[c + T2_s1 * a + T2_s2 * l + T2_s3 * j] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
                  num1 -= T2[c + T2_s1 * a + T2_s2 * l + T2_s3 * k] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
                  num2 -= T2[a + T2_s1 * b + T2_s2 * l + T2_s3 * i] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
                  num3 -= T2[a + T2_s1 * b + T2_s2 * l + T2_s3 * j] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
                  num0 -= T2[a + T2_s1 * b + T2_s2 * l + T2_s3 * k] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              double den = Foo[j + Foo_s1 * j];
              den += Foo[i + Foo_s1 * i];
              den += Foo[k + Foo_s1 * k];
              den -= Fvv[a + Fvv_s1 * a];
              den -= Fvv[b + Fvv_s1 * b];
              den -= Fvv[c + Fvv_s1 * c];
              E3 += num * (num / den);
            }
          }
        }
      }
    }
  }
  *E = E3 * 0.027777777777777776;
}

void gk_u_mp4_t3_energy(const double* T1a, const double* T1b, const double* T2aa, const double* T2bb, const double* T2ab, const double* Fvoa, const double* Fvob, const double* Fooa, const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvvooaa, const double* Rvvoobb, const double* Rvvooab, const double* Rvoooaa, const double* Rvooobb, const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb, const double* Rvvvoab, const double* Rvvvoba, double* E, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t T1a_s1 = static_cast<int64_t>(Nva);
  const int64_t T1b_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2aa_s1 = static_cast<int64_t>(Nva);
  const int64_t T2aa_s2 = T2aa_s1 * Nva;
  const int64_t T2aa_s3 = T2aa_s2 * Noa;
  const int64_t T2bb_s1 = static_cast<int64_t>(Nvb);
  const int64_t T2bb_s2 = T2bb_s1 * Nvb;
  const int64_t T2bb_s3 = T2bb_s2 * Nob;
  const int64_t T2ab_s1 = static_cast<int64_t>(Nva);
  const int64_t T2ab_s2 = T2ab_s1 * Nvb;
  const int64_t T2ab_s3 = T2ab_s2 * Noa;
  const int64_t Fvoa_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvob_s1 = static_cast<int64_t>(Nvb);
  const int64_t Fooa_s1 = static_cast<int64_t>(Noa);
  const int64_t Foob_s1 = static_cast<int64_t>(Nob);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nva);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvooaa_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooaa_s2 = Rvvooaa_s1 * Nva;
  const int64_t Rvvooaa_s3 = Rvvooaa_s2 * Noa;
  const int64_t Rvvoobb_s1 = static_cast<int64_t>(Nvb);
  const int64_t Rvvoobb_s2 = Rvvoobb_s1 * Nvb;
  const int64_t Rvvoobb_s3 = Rvvoobb_s2 * Nob;
  const int64_t Rvvooab_s1 = static_cast<int64_t>(Nva);
  const int64_t Rvvooab_s2 = Rvvooab_s1 * Nvb;
  const int64_t Rvvooab_s3 = Rvvooab_s2 * Noa;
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
  double Eaaa = 0.0;
  for (int64_t k = 0; k < Noa; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nva; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1a[a + T1a_s1 * i] * Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
                num1 += T1a[a + T1a_s1 * j] * Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * k + Rvvooaa_s3 * i];
                num2 += T1a[a + T1a_s1 * k] * Rvvooaa[b + Rvvooaa_s1 * c + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
                num3 += T1a[b + T1a_s1 * i] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
                num0 += T1a[b + T1a_s1 * j] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * k + Rvvooaa_s3 * i];
                num1 += T1a[b + T1a_s1 * k] * Rvvooaa[c + Rvvooaa_s1 * a + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
                num2 += T1a[c + T1a_s1 * i] * Rvvooaa[a + Rvvooaa_s1 * b + Rvvooaa_s2 * j + Rvvooaa_s3 * k];
                num3 += T1a[c + T1a_s1 * j] * Rvvooaa[a + Rvvooaa_s1 * b + Rvvooaa_s2 * k + Rvvooaa_s3 * i];
                num0 += T1a[c + T1a_s1 * k] * Rvvooaa[a + Rvvooaa_s1 * b + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
                num1 += Fvoa[a + Fvoa_s1 * i] * T2aa[b + T2aa_s1 * c + T2aa_s2 * j + T2aa_s3 * k];
                num2 += Fvoa[a + Fvoa_s1 * j] * T2aa[b + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * i];
                num3 += Fvoa[a + Fvoa_s1 * k] * T2aa[b + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j];
                num0 += Fvoa[b + Fvoa_s1 * i] * T2aa[c + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k];
                num1 += Fvoa[b + Fvoa_s1 * j] * T2aa[c + T2aa_s1 * a + T2aa_s2 * k + T2aa_s3 * i];
                num2 += Fvoa[b + Fvoa_s1 * k] * T2aa[c + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j];
                num3 += Fvoa[c + Fvoa_s1 * i] * T2aa[a + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * k];
                num0 += Fvoa[c + Fvoa_s1 * j] * T2aa[a + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * i];
                num1 += Fvoa[c + Fvoa_s1 * k] * T2aa[a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nva; ++d) {
                  num0 += T2aa[d + T2aa_s1 * a + T2aa_s2 * j + T2aa_s3 * k] * Rvvvoaa[c + Rvvvoaa_s1 * b + Rvvvoaa_s2 * d + Rvvvoaa_s3 * i];
                  num1 += T2aa[d + T2aa_s1 * a + T2aa_s2 * k + T2aa_s3 * i] * Rvvvoaa[c + Rvvvoaa_s1 * b + Rvvvoaa_s2 * d + Rvvvoaa_s3 * j];
                  num2 += T2aa[d + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j] * Rvvvoaa[c + Rvvvoaa_s1 * b + Rvvvoaa_s2 * d + Rvvvoaa_s3 * k];
                  num3 += T2aa[d + T2aa_s1 * b + T2aa_s2 * j + T2aa_s3 * k] * Rvvvoaa[a + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * i];
                  num0 += T2aa[d + T2aa_s1 * b + T2aa_s2 * k + T2aa_s3 * i] * Rvvvoaa[a + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * j];
                  num1 += T2aa[d + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j] * Rvvvoaa[a + Rvvvoaa_s1 * c + Rvvvoaa_s2 * d + Rvvvoaa_s3 * k];
                  num2 += T2aa[d + T2aa_s1 * c + T2aa_s2 * j + T2aa_s3 * k] * Rvvvoaa[b + Rvvvoaa_s1 * a + Rvvvoaa_s2 * d + Rvvvoaa_s3 * i];
                  num3 += T2aa[d + T2aa_s1 * c + T2aa_s2 * k + T2aa_s3 * i] * Rvvvoaa[b + Rvvvoaa_s1 * a + Rvvvoaa_s2 * d + Rvvvoaa_s3 * j];
                  num0 += T2aa[d + T2aa_s1 * c + T2aa_s2 * i + T2aa_s3 * j] * Rvvvoaa[b + Rvvvoaa_s1 * a + Rvvvoaa_s2 * d + Rvvvoaa_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Noa; ++l) {
                  num0 -= T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * i] * Rvoooaa[a + Rvoooaa_s1 * l + Rvoooaa_s2 * j + Rvoooaa_s3 * k];
                  num1 -= T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * j] * Rvoooaa[a + Rvoooaa_s1 * l + Rvoooaa_s2 * k + Rvoooaa_s3 * i];
                  num2 -= T2aa[b + T2aa_s1 * c + T2aa_s2 * l + T2aa_s3 * k] * Rvoooaa[a + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
                  num3 -= T2aa[c + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * i] * Rvoooaa[b + Rvoooaa_s1 * l + Rvoooaa_s2 * j + Rvoooaa_s3 * k];
                  num0 -= T2aa[c + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * j] * Rvoooaa[b + Rvoooaa_s1 * l + Rvoooaa_s2 * k + Rvoooaa_s3 * i];
                  num1 -= T2aa[c + T2aa_s1 * a + T2aa_s2 * l + T2aa_s3 * k] * Rvoooaa[b + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
                  num2 -= T2aa[a + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * i] * Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * j + Rvoooaa_s3 * k];
                  num3 -= T2aa[a + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * j] * Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * k + Rvoooaa_s3 * i];
                  num0 -= T2aa[a + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * k] * Rvoooaa[c + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              double den = Fooa[j + Fooa_s1 * j];
              den += Fooa[i + Fooa_s1 * i];
              den += Fooa[k + Fooa_s1 * k];
              den -= Fvva[a + Fvva_s1 * a];
              den -= Fvva[b + Fvva_s1 * b];
              den -= Fvva[c + Fvva_s1 * c];
              Eaaa += ((num / den) * num) / 36;
            }
          }
        }
      }
    }
  }
  double Ebbb = 0.0;
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Nob; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t a = 0; a < Nvb; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1b[a + T1b_s1 * i] * Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
                num1 += T1b[a + T1b_s1 * j] * Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * k + Rvvoobb_s3 * i];
                num2 += T1b[a + T1b_s1 * k] * Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * i + Rvvoobb_s3 * j];
                num3 += T1b[b + T1b_s1 * i] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
                num0 += T1b[b + T1b_s1 * j] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * k + Rvvoobb_s3 * i];
                num1 += T1b[b + T1b_s1 * k] * Rvvoobb[c + Rvvoobb_s1 * a + Rvvoobb_s2 * i + Rvvoobb_s3 * j];
                num2 += T1b[c + T1b_s1 * i] * Rvvoobb[a + Rvvoobb_s1 * b + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
                num3 += T1b[c + T1b_s1 * j] * Rvvoobb[a + Rvvoobb_s1 * b + Rvvoobb_s2 * k + Rvvoobb_s3 * i];
                num0 += T1b[c + T1b_s1 * k] * Rvvoobb[a + Rvvoobb_s1 * b + Rvvoobb_s2 * i + Rvvoobb_s3 * j];
                num1 += Fvob[a + Fvob_s1 * i] * T2bb[b + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k];
                num2 += Fvob[a + Fvob_s1 * j] * T2bb[b + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * i];
                num3 += Fvob[a + Fvob_s1 * k] * T2bb[b + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * j];
                num0 += Fvob[b + Fvob_s1 * i] * T2bb[c + T2bb_s1 * a + T2bb_s2 * j + T2bb_s3 * k];
                num1 += Fvob[b + Fvob_s1 * j] * T2bb[c + T2bb_s1 * a + T2bb_s2 * k + T2bb_s3 * i];
                num2 += Fvob[b + Fvob_s1 * k] * T2bb[c + T2bb_s1 * a + T2bb_s2 * i + T2bb_s3 * j];
                num3 += Fvob[c + Fvob_s1 * i] * T2bb[a + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k];
                num0 += Fvob[c + Fvob_s1 * j] * T2bb[a + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * i];
                num1 += Fvob[c + Fvob_s1 * k] * T2bb[a + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * j];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nvb; ++d) {
                  num0 += T2bb[d + T2bb_s1 * a + T2bb_s2 * j + T2bb_s3 * k] * Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * d + Rvvvobb_s3 * i];
                  num1 += T2bb[d + T2bb_s1 * a + T2bb_s2 * k + T2bb_s3 * i] * Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * d + Rvvvobb_s3 * j];
                  num2 += T2bb[d + T2bb_s1 * a + T2bb_s2 * i + T2bb_s3 * j] * Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * d + Rvvvobb_s3 * k];
                  num3 += T2bb[d + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k] * Rvvvobb[a + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * i];
                  num0 += T2bb[d + T2bb_s1 * b + T2bb_s2 * k + T2bb_s3 * i] * Rvvvobb[a + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * j];
                  num1 += T2bb[d + T2bb_s1 * b + T2bb_s2 * i + T2bb_s3 * j] * Rvvvobb[a + Rvvvobb_s1 * c + Rvvvobb_s2 * d + Rvvvobb_s3 * k];
                  num2 += T2bb[d + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k] * Rvvvobb[b + Rvvvobb_s1 * a + Rvvvobb_s2 * d + Rvvvobb_s3 * i];
                  num3 += T2bb[d + T2bb_s1 * c + T2bb_s2 * k + T2bb_s3 * i] * Rvvvobb[b + Rvvvobb_s1 * a + Rvvvobb_s2 * d + Rvvvobb_s3 * j];
                  num0 += T2bb[d + T2bb_s1 * c + T2bb_s2 * i + T2bb_s3 * j] * Rvvvobb[b + Rvvvobb_s1 * a + Rvvvobb_s2 * d + Rvvvobb_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Nob; ++l) {
                  num0 -= T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * i] * Rvooobb[a + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
                  num1 -= T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * j] * Rvooobb[a + Rvooobb_s1 * l + Rvooobb_s2 * k + Rvooobb_s3 * i];
                  num2 -= T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * k] * Rvooobb[a + Rvooobb_s1 * l + Rvooobb_s2 * i + Rvooobb_s3 * j];
                  num3 -= T2bb[c + T2bb_s1 * a + T2bb_s2 * l + T2bb_s3 * i] * Rvooobb[b + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
                  num0 -= T2bb[c + T2bb_s1 * a + T2bb_s2 * l + T2bb_s3 * j] * Rvooobb[b + Rvooobb_s1 * l + Rvooobb_s2 * k + Rvooobb_s3 * i];
                  num1 -= T2bb[c + T2bb_s1 * a + T2bb_s2 * l + T2bb_s3 * k] * Rvooobb[b + Rvooobb_s1 * l + Rvooobb_s2 * i + Rvooobb_s3 * j];
                  num2 -= T2bb[a + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * i] * Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
                  num3 -= T2bb[a + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * j] * Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * k + Rvooobb_s3 * i];
                  num0 -= T2bb[a + T2bb_s1 * b + T2bb_s2 * l + T2bb_s3 * k] * Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * i + Rvooobb_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              double den = Foob[j + Foob_s1 * j];
              den += Foob[i + Foob_s1 * i];
              den += Foob[k + Foob_s1 * k];
              den -= Fvvb[a + Fvvb_s1 * a];
              den -= Fvvb[b + Fvvb_s1 * b];
              den -= Fvvb[c + Fvvb_s1 * c];
              Ebbb += ((num / den) * num) / 36;
            }
          }
        }
      }
    }
  }
  double Eaab = 0.0;
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Noa; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nva; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1a[b + T1a_s1 * j] * Rvvooab[a + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k];
                num1 += T1a[a + T1a_s1 * i] * Rvvooab[b + Rvvooab_s1 * c + Rvvooab_s2 * j + Rvvooab_s3 * k];
                num2 += T1b[c + T1b_s1 * k] * Rvvooaa[a + Rvvooaa_s1 * b + Rvvooaa_s2 * i + Rvvooaa_s3 * j];
                num3 -= T1a[b + T1a_s1 * i] * Rvvooab[a + Rvvooab_s1 * c + Rvvooab_s2 * j + Rvvooab_s3 * k];
                num0 -= T1a[a + T1a_s1 * j] * Rvvooab[b + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k];
                num1 += T2aa[a + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j] * Fvob[c + Fvob_s1 * k];
                num2 += T2ab[b + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k] * Fvoa[a + Fvoa_s1 * i];
                num3 -= T2ab[a + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k] * Fvoa[b + Fvoa_s1 * i];
                num0 -= T2ab[b + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k] * Fvoa[a + Fvoa_s1 * j];
                num1 += T2ab[a + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k] * Fvoa[b + Fvoa_s1 * j];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nva; ++d) {
                  num0 += T2aa[d + T2aa_s1 * b + T2aa_s2 * i + T2aa_s3 * j] * Rvvvoab[a + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * k];
                  num1 += T2ab[d + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * k] * Rvvvoaa[b + Rvvvoaa_s1 * a + Rvvvoaa_s2 * d + Rvvvoaa_s3 * i];
                  num2 -= T2ab[d + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k] * Rvvvoaa[b + Rvvvoaa_s1 * a + Rvvvoaa_s2 * d + Rvvvoaa_s3 * j];
                  num3 -= T2aa[d + T2aa_s1 * a + T2aa_s2 * i + T2aa_s3 * j] * Rvvvoab[b + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nvb; ++d) {
                  num0 += T2ab[a + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * k] * Rvvvoba[c + Rvvvoba_s1 * b + Rvvvoba_s2 * d + Rvvvoba_s3 * j];
                  num1 -= T2ab[a + T2ab_s1 * d + T2ab_s2 * j + T2ab_s3 * k] * Rvvvoba[c + Rvvvoba_s1 * b + Rvvvoba_s2 * d + Rvvvoba_s3 * i];
                  num2 += T2ab[b + T2ab_s1 * d + T2ab_s2 * j + T2ab_s3 * k] * Rvvvoba[c + Rvvvoba_s1 * a + Rvvvoba_s2 * d + Rvvvoba_s3 * i];
                  num3 -= T2ab[b + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * k] * Rvvvoba[c + Rvvvoba_s1 * a + Rvvvoba_s2 * d + Rvvvoba_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Noa; ++l) {
                  num0 -= T2aa[a + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * j] * Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
                  num1 -= T2ab[b + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k] * Rvoooaa[a + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
                  num2 += T2ab[a + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k] * Rvoooaa[b + Rvoooaa_s1 * l + Rvoooaa_s2 * i + Rvoooaa_s3 * j];
                  num3 += T2aa[a + T2aa_s1 * b + T2aa_s2 * l + T2aa_s3 * i] * Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Nob; ++l) {
                  num0 -= T2ab[b + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * l] * Rvoooab[a + Rvoooab_s1 * l + Rvoooab_s2 * i + Rvoooab_s3 * k];
                  num1 += T2ab[b + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * l] * Rvoooab[a + Rvoooab_s1 * l + Rvoooab_s2 * j + Rvoooab_s3 * k];
                  num2 -= T2ab[a + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * l] * Rvoooab[b + Rvoooab_s1 * l + Rvoooab_s2 * j + Rvoooab_s3 * k];
                  num3 += T2ab[a + T2ab_s1 * c + T2ab_s2 * j + T2ab_s3 * l] * Rvoooab[b + Rvoooab_s1 * l + Rvoooab_s2 * i + Rvoooab_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              double den = Fooa[j + Fooa_s1 * j];
              den += Fooa[i + Fooa_s1 * i];
              den += Foob[k + Foob_s1 * k];
              den -= Fvva[a + Fvva_s1 * a];
              den -= Fvva[b + Fvva_s1 * b];
              den -= Fvvb[c + Fvvb_s1 * c];
              Eaab += ((num / den) * num) / 4;
            }
          }
        }
      }
    }
  }
  double Eabb = 0.0;
  for (int64_t k = 0; k < Nob; ++k) {
    for (int64_t j = 0; j < Nob; ++j) {
      for (int64_t i = 0; i < Noa; ++i) {
        for (int64_t c = 0; c < Nvb; ++c) {
          for (int64_t b = 0; b < Nvb; ++b) {
            for (int64_t a = 0; a < Nva; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1b[b + T1b_s1 * j] * Rvvooab[a + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * k];
                num1 += T1a[a + T1a_s1 * i] * Rvvoobb[b + Rvvoobb_s1 * c + Rvvoobb_s2 * j + Rvvoobb_s3 * k];
                num2 += T1b[c + T1b_s1 * k] * Rvvooab[a + Rvvooab_s1 * b + Rvvooab_s2 * i + Rvvooab_s3 * j];
                num3 -= T1b[b + T1b_s1 * k] * Rvvooab[a + Rvvooab_s1 * c + Rvvooab_s2 * i + Rvvooab_s3 * j];
                num0 -= T1b[c + T1b_s1 * j] * Rvvooab[a + Rvvooab_s1 * b + Rvvooab_s2 * i + Rvvooab_s3 * k];
                num1 += T2ab[a + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j] * Fvob[c + Fvob_s1 * k];
                num2 += T2ab[a + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k] * Fvob[b + Fvob_s1 * j];
                num3 += T2bb[b + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k] * Fvoa[a + Fvoa_s1 * i];
                num0 -= T2ab[a + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * k] * Fvob[c + Fvob_s1 * j];
                num1 -= T2ab[a + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * j] * Fvob[b + Fvob_s1 * k];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nva; ++d) {
                  num0 += T2ab[d + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * j] * Rvvvoab[a + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * k];
                  num1 += T2ab[d + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * k] * Rvvvoab[a + Rvvvoab_s1 * b + Rvvvoab_s2 * d + Rvvvoab_s3 * j];
                  num2 -= T2ab[d + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * k] * Rvvvoab[a + Rvvvoab_s1 * c + Rvvvoab_s2 * d + Rvvvoab_s3 * j];
                  num3 -= T2ab[d + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * j] * Rvvvoab[a + Rvvvoab_s1 * b + Rvvvoab_s2 * d + Rvvvoab_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nvb; ++d) {
                  num0 += T2ab[a + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * k] * Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * d + Rvvvobb_s3 * j];
                  num1 += T2bb[d + T2bb_s1 * c + T2bb_s2 * j + T2bb_s3 * k] * Rvvvoba[b + Rvvvoba_s1 * a + Rvvvoba_s2 * d + Rvvvoba_s3 * i];
                  num2 -= T2bb[d + T2bb_s1 * b + T2bb_s2 * j + T2bb_s3 * k] * Rvvvoba[c + Rvvvoba_s1 * a + Rvvvoba_s2 * d + Rvvvoba_s3 * i];
                  num3 -= T2ab[a + T2ab_s1 * d + T2ab_s2 * i + T2ab_s3 * j] * Rvvvobb[c + Rvvvobb_s1 * b + Rvvvobb_s2 * d + Rvvvobb_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Noa; ++l) {
                  num0 -= T2ab[a + T2ab_s1 * b + T2ab_s2 * l + T2ab_s3 * j] * Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
                  num1 -= T2ab[a + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * k] * Rvoooba[b + Rvoooba_s1 * l + Rvoooba_s2 * j + Rvoooba_s3 * i];
                  num2 += T2ab[a + T2ab_s1 * b + T2ab_s2 * l + T2ab_s3 * k] * Rvoooba[c + Rvoooba_s1 * l + Rvoooba_s2 * j + Rvoooba_s3 * i];
                  num3 += T2ab[a + T2ab_s1 * c + T2ab_s2 * l + T2ab_s3 * j] * Rvoooba[b + Rvoooba_s1 * l + Rvoooba_s2 * k + Rvoooba_s3 * i];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < Nob; ++l) {
                  num0 -= T2ab[a + T2ab_s1 * c + T2ab_s2 * i + T2ab_s3 * l] * Rvooobb[b + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
                  num1 -= T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * k] * Rvoooab[a + Rvoooab_s1 * l + Rvoooab_s2 * i + Rvoooab_s3 * j];
                  num2 += T2ab[a + T2ab_s1 * b + T2ab_s2 * i + T2ab_s3 * l] * Rvooobb[c + Rvooobb_s1 * l + Rvooobb_s2 * j + Rvooobb_s3 * k];
                  num3 += T2bb[b + T2bb_s1 * c + T2bb_s2 * l + T2bb_s3 * j] * Rvoooab[a + Rvoooab_s1 * l + Rvoooab_s2 * i + Rvoooab_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              double den = Foob[j + Foob_s1 * j];
              den += Fooa[i + Fooa_s1 * i];
              den += Foob[k + Foob_s1 * k];
              den -= Fvva[a + Fvva_s1 * a];
              den -= Fvvb[b + Fvvb_s1 * b];
              den -= Fvvb[c + Fvvb_s1 * c];
              Eabb += ((num / den) * num) / 4;
            }
          }
        }
      }
    }
  }
  std::printf("Eaaa=%15.12lf\nEbbb=%15.12lf\nEaab=%15.12lf\nEabb=%15.12lf\n", Eaaa, Ebbb, Eaab, Eabb);
  *E = Eaaa + Ebbb + Eaab + Eabb;
}

void gk_r_mp4_t3_energy(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo, double* E, int32_t No, int32_t Nv) {
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  const int64_t nvvv = static_cast<int64_t>(Nv) * Nv * Nv;
  double* Xvvv = static_cast<double*>(mem_hook(nullptr, 8 * nvvv, 1));
  double Eaaa = 0.0;
  double Eaab = 0.0;
  for (int64_t k = 0; k < No; ++k) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < b + 1; ++a) {
              double num = 0.0;
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                num0 += T1[b + T1_s1 * j] * Rvvoo[a + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k];
                num1 += T1[a + T1_s1 * i] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
                num2 += T1[c + T1_s1 * k] * Rvvoo[a + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j];
                num3 -= T1[c + T1_s1 * k] * Rvvoo[b + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j];
                num0 -= T1[b + T1_s1 * i] * Rvvoo[a + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
                num1 -= T1[a + T1_s1 * j] * Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * k];
                num2 += T2[a + T2_s1 * b + T2_s2 * i + T2_s3 * j] * Fvo[c + Fvo_s1 * k];
                num3 -= T2[b + T2_s1 * a + T2_s2 * i + T2_s3 * j] * Fvo[c + Fvo_s1 * k];
                num0 += T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Fvo[a + Fvo_s1 * i];
                num1 -= T2[a + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Fvo[b + Fvo_s1 * i];
                num2 -= T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * k] * Fvo[a + Fvo_s1 * j];
                num3 += T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * k] * Fvo[b + Fvo_s1 * j];
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t d = 0; d < Nv; ++d) {
                  num0 += T2[d + T2_s1 * b + T2_s2 * i + T2_s3 * j] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num1 -= T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * j] * Rvvvo[a + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num2 += T2[d + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num3 -= T2[d + T2_s1 * c + T2_s2 * j + T2_s3 * k] * Rvvvo[a + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num0 -= T2[d + T2_s1 * c + T2_s2 * i + T2_s3 * k] * Rvvvo[b + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num1 += T2[d + T2_s1 * c + T2_s2 * i + T2_s3 * k] * Rvvvo[a + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num2 -= T2[d + T2_s1 * a + T2_s2 * i + T2_s3 * j] * Rvvvo[b + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num3 += T2[a + T2_s1 * d + T2_s2 * i + T2_s3 * j] * Rvvvo[b + Rvvvo_s1 * c + Rvvvo_s2 * d + Rvvvo_s3 * k];
                  num0 += T2[a + T2_s1 * d + T2_s2 * i + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * j];
                  num1 -= T2[a + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * b + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num2 += T2[b + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * i];
                  num3 -= T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * k] * Rvvvo[c + Rvvvo_s1 * a + Rvvvo_s2 * d + Rvvvo_s3 * j];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              {
                double num0 = 0.0;
                double num1 = 0.0;
                double num2 = 0.0;
                double num3 = 0.0;
                for (int64_t l = 0; l < No; ++l) {
                  num0 -= T2[a + T2_s1 * b + T2_s2 * l + T2_s3 * j] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
                  num1 += T2[b + T2_s1 * a + T2_s2 * l + T2_s3 * j] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * i];
                  num2 -= T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
                  num3 += T2[b + T2_s1 * c + T2_s2 * l + T2_s3 * k] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * i];
                  num0 += T2[a + T2_s1 * c + T2_s2 * l + T2_s3 * k] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * j];
                  num1 -= T2[a + T2_s1 * c + T2_s2 * l + T2_s3 * k] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * i];
                  num2 += T2[a + T2_s1 * b + T2_s2 * l + T2_s3 * i] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * j];
                  num3 -= T2[b + T2_s1 * a + T2_s2 * l + T2_s3 * i] * Rvooo[c + Rvooo_s1 * l + Rvooo_s2 * k + Rvooo_s3 * j];
                  num0 -= T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * l] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * k];
                  num1 += T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * l] * Rvooo[a + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
                  num2 -= T2[a + T2_s1 * c + T2_s2 * i + T2_s3 * l] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * j + Rvooo_s3 * k];
                  num3 += T2[a + T2_s1 * c + T2_s2 * j + T2_s3 * l] * Rvooo[b + Rvooo_s1 * l + Rvooo_s2 * i + Rvooo_s3 * k];
                }
                num += ((num0 + num1) + (num2 + num3));
              }
              Xvvv[a + Nv * (b + Nv * c)] = num;
              Xvvv[b + Nv * (a + Nv * c)] = -num;
            }
          }
        }
        const double w = i == j ? 1.0 : 2.0;
        for (int64_t c = 0; c < Nv; ++c) {
          for (int64_t b = 0; b < Nv; ++b) {
            for (int64_t a = 0; a < Nv; ++a) {
              double den = Foo[j + Foo_s1 * j];
              den += Foo[i + Foo_s1 * i];
              den += Foo[k + Foo_s1 * k];
              den -= Fvv[a + Fvv_s1 * a];
              den -= Fvv[b + Fvv_s1 * b];
              den -= Fvv[c + Fvv_s1 * c];
              const double x = Xvvv[a + Nv * (b + Nv * c)];
              Eaab += ((w * (x / den)) * x) / 4;
              const double xaaa = x - Xvvv[c + Nv * (b + Nv * a)] - Xvvv[a + Nv * (c + Nv * b)];
              Eaaa += ((w * (xaaa / den)) * xaaa) / 36;
            }
          }
        }
      }
    }
  }
  *E = (Eaab + Eaab) + (Eaaa + Eaaa);
  std::printf("Eaaa=%12.8lf\nEaab=%12.8lf\n", Eaaa, Eaab);
  mem_hook(Xvvv, 0, -1);
}

}  // namespace kelvane
