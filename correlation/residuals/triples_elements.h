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
// The per-element accumulators of one triple's energy pass, carved from 6 Nv
// doubles: the four energy parts eq, ep, es, er, the orbital-energy sums dva
// (over b and c, by a) and dvc (over a, for the current c).  The first five
// are zeroed.
struct TripleRows {
  double *eq, *ep, *es, *er, *dva, *dvc;
  TripleRows(double* row, int64_t n1);
};
// The end of one triple's energy pass: d_v(b) += sum_a dvb(a,b), d_v(a) +=
// dva(a), d_o(i), d_o(j), d_o(k) -= x_total, acc[0..1] += the sums of eq
// and ep and, with singles, acc[2..3] += those of es and er.
void finish_triple_sums(const TripleRows& r, const double* dvb, double x_total, int32_t j,
                        int32_t i, int32_t k, int64_t n1, bool singles, double* d_o, double* d_v,
                        double* acc);

}  // namespace kelvane::triples_elements
