// The stored four-index integral list ("VNNNN" and its kin, one record per
// node) expanded into the packed supermatrix (pq|rs) over orbital-basis
// function pairs, held and written by the master.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. out (master): N2(N2 + 1)/2 doubles, N2 = N(N + 1)/2, element
// (pq|rs) at P(P(p, q), P(r, s)), P(p, q) = max(p,q)(max(p,q)+1)/2 + min.
// scale != 0 undoes the symmetry weights of the list: factor 2 for a = b, 2
// for c = d and 2 for (a, b) = (c, d) (shell indices of the block label).
void ri_expand_integral_list(const char* out, const char* list, int32_t scale);
// Stores one block of nfun(a) nfun(b) nfun(c) nfun(d) values (d outermost,
// a fastest; value (l k|j i) for l in a, k in b, j in c, i in d) times
// factor into the supermatrix.
void ri_expand_integral_block(double* supermatrix, const double* values, const int32_t* offsets, double factor,
                              int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace kelvane
