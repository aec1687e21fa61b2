#pragma once

#include <cstdint>

// What the libraries of this build were compiled with, and which arithmetic
// the kernels run, asked at run time. Tests ask these instead of testing the
// macros themselves, so that a test program compiled once links against
// either build of the libraries.

// Fresh pool memory is filled with NaN bytes (the sanitizer build).
bool rt_pool_poisons();

// Kernels check their inputs on entry with a full pass over them (the builds
// with debugging information).
bool rt_entry_checks();

// The kernels' arithmetic, chosen once per run by the environment variable
// KELVANE_KERNELS:
//
//   (unset)     the default arithmetic: kernels may use fused multiply-adds
//               (written out in the kernel, never left to the compiler),
//               wider vectors, other blockings, orders of sums and
//               evaluation schemes. It is deterministic: the same bits on
//               every run, and each kernel's vector and plain forms agree bit
//               for bit.
//   plain       the default arithmetic in the plain forms that processors
//               without AVX2 take (the same bits as the vector forms).
//   reference   every kernel in its reference form: its written summation
//               order, no fused multiply-add, its own evaluation scheme. The
//               results are those of the reference routines, bit for bit.
//   generic     the reference arithmetic in its plain forms (the same bits as
//               "reference").
//
// Another value stops the run at its start (rt_kernels_setting_error).

// The reference arithmetic ("reference" or "generic").
bool rt_reference_kernels();

// Whether kernels may take the processor's vector extensions. False for
// "generic" and "plain": every kernel then takes its plain form, which gives
// the same results as its vector form, so that a machine with AVX2 can run
// the forms that processors without it take.
bool rt_vector_kernels();

// The widest vectors the kernels may take, chosen once per run by the
// environment variable KELVANE_VECTORS:
//
//   (unset)     the widest the processor has.
//   avx512      the same (no cap).
//   avx2        no AVX-512 form: every kernel takes the form that processors
//               with AVX2 and without AVX-512 take, so that a machine with
//               AVX-512 runs (and times) the AVX2 forms. The results are the
//               same bits, as every kernel's forms agree bit for bit.
//
// Another value stops the run at its start (rt_kernels_setting_error).

// Whether kernels may take the AVX-512 extensions (false under
// KELVANE_VECTORS=avx2).
bool rt_wide_vectors();

// Null when KELVANE_KERNELS and KELVANE_VECTORS are unset or hold one of the
// values above, else the message that names the variable, its wrong value and
// the values allowed.
const char* rt_kernels_setting_error();

// Whether an extension's name is one of the AVX-512 family ("avx512f",
// "avx512dq", ...), which KELVANE_VECTORS=avx2 turns off.
constexpr bool rt_wide_feature(const char* feature) {
  const char* wide = "avx512";
  for (int k = 0; wide[k] != '\0'; ++k)
    if (feature[k] != wide[k]) return false;
  return true;
}

// A kernel's test for one extension, honouring rt_vector_kernels() and
// rt_wide_vectors().
#define RT_CPU_SUPPORTS(feature)                                                                   \
  (rt_vector_kernels() && (!rt_wide_feature(feature) || rt_wide_vectors()) && __builtin_cpu_supports(feature))

// The widest form of a kernel whose forms are numbered 0 (plain) to
// `widest`: form(k) is null where the processor lacks form k's extension or
// the vector forms are turned off (form(0) never is).
template <class Fn>
Fn rt_widest_form(Fn (*form)(int32_t), int32_t widest) {
  for (int32_t k = widest; k >= 1; --k)
    if (Fn f = form(k)) return f;
  return form(0);
}
