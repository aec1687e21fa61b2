// Contractions of two arrays by one matrix multiply: each factor is gathered
// into a matrix (its free indices by the summed ones), the product is formed
// by la_multiply_blocked and added into the output at its strides. The
// generated kernels call it for their two-factor intermediates in the
// default arithmetic; their element loops stay the reference form.
#pragma once

#include <cstdint>

namespace kelvane {

// One index of a contraction: its range and its strides (in elements) in
// the first factor, the second factor and the output, 0 where it is absent.
struct GkProductAxis {
  int64_t n, sa, sb, sc;
};

// C += alpha sum A B over the summed indices. axes holds the na indices of
// the output that only A carries, then the nb that only B carries, then the
// ns summed ones (carried by A and B, not by C). Every index appears at most
// once in each array; C shares no storage with A or B. The working matrices
// are one buffer kept between calls: not re-entrant.
void gk_gathered_product(double* C, const double* A, const double* B, double alpha,
                         const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns);

// A buffer of at least n doubles for a contraction's full result, kept
// between calls (its contents are not), apart from the working matrices of
// gk_gathered_product: not re-entrant.
double* gk_gathered_buffer(int64_t n);

}  // namespace kelvane
