#pragma once

// What the libraries of this build were compiled with, asked at run time.
// Tests ask these instead of testing the macros themselves, so that a test
// program compiled once links against either build of the libraries.

// Fresh pool memory is filled with NaN bytes (the sanitizer build).
bool rt_pool_poisons();

// Kernels check their inputs on entry with a full pass over them (the builds
// with debugging information).
bool rt_entry_checks();

// Whether kernels may take the processor's vector extensions. False when the
// environment holds KELVANE_KERNELS=generic: every kernel then takes its
// plain form, which gives the same results, so that a machine with AVX2 can
// run the forms that processors without it take.
bool rt_vector_kernels();

// A kernel's test for one extension, honouring rt_vector_kernels().
#define RT_CPU_SUPPORTS(feature) (rt_vector_kernels() && __builtin_cpu_supports(feature))
