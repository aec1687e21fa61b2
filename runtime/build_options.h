#pragma once

// What the libraries of this build were compiled with, asked at run time.
// Tests ask these instead of testing the macros themselves, so that a test
// program compiled once links against either build of the libraries.

// Fresh pool memory is filled with NaN bytes (the sanitizer build).
bool rt_pool_poisons();

// Kernels check their inputs on entry with a full pass over them (the builds
// with debugging information).
bool rt_entry_checks();
