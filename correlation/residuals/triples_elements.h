// Element passes over the Nv^3 arrays of one occupied triple that both
// closed-shell triples sweeps use (first index fastest, element (a,b,c) at
// a + Nv b + Nv^2 c).  Local.
#pragma once

#include <cstdint>

namespace kelvane::triples_elements {

// out(c,b,a) (+)= in(a,b,c): the swap of the first and last index.
void swap_outer(const double* in, double* out, int32_t n, bool add);
// Every slab B(.,.,c) := B - B^T.
void antisymmetrize_slabs(double* W, int32_t n);
// S(a,b,c) = (W(a,b,c) - W(c,b,a)) - W(a,c,b) in one pass, in the AVX2 form
// when `vector` is set and the processor has it (the same values either way).
void cyclic_sum_one_pass(const double* W, double* S, int32_t n, bool vector);
// Sum of n doubles in index order.
double sum_of(const double* x, int64_t n);

}  // namespace kelvane::triples_elements
