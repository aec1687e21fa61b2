// Counting and selecting MBF over the molecular function order (atom, l,
// radial function, 2l+1 components), and per-function weights.
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

// c_i = sum over l of (2l+1) t[k][l], k = list[i] (or i); 0 for lmax < 0.
// Writes c_i to out when given; returns the sum.
int32_t mbf_count_functions(int32_t* out, MbfCounts t, const int32_t* lmax, const int32_t* list, int32_t count);

// One row per selected function (atom, l, k, component) over the orbital
// basis (row length sum (2l+1) n): radial functions offset + offset2 + k,
// k < selected[.][l] (all n without a table); the coefficients of the
// blocks in the columns of the same component, or unit vectors without
// blocks. The matrix is cleared first.
void mbf_select_functions(double* out, MbfBlocks blocks, MbfCounts n, MbfCounts offset, MbfCounts offset2,
                          MbfCounts selected, const int32_t* lmax, const int32_t* list, int32_t atoms);

// 1 / values[k][l][offset + i] in the 2l+1 slots of every selected radial
// function i < count[k][l], in the order of mbf_select_functions.
void mbf_function_weights(double* out, MbfBlocks values, MbfCounts offset, MbfCounts count, const int32_t* lmax,
                          const int32_t* list, int32_t atoms);

}  // namespace kelvane
