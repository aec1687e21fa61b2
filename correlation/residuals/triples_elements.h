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
// The form of the element passes of both sweeps in use: 0 plain, 1 AVX2,
// 2 AVX-512 (the widest the processor and the kernel setting allow unless
// cc_triples_select_element_form chose another). Every form gives the same
// values bit for bit.
int32_t element_form();
// S(a,b,c) = (W(a,b,c) - W(c,b,a)) - W(a,c,b) in one pass, in the given form.
void cyclic_sum_one_pass(const double* W, double* S, int32_t n, int32_t form);
// W(a,b,c) = X(a,b,c) - X(b,a,c), in the given form.
void antisymmetrized_copy(const double* X, double* W, int32_t n, int32_t form);
// out(c,b,a) = in(a,b,c), in the given form (AVX2 by transpose_strided).
void swap_outer_copy(const double* in, double* out, int32_t n, int32_t form);
// out(x,a) = in(a,x) (add: out(x,a) += in(a,x)) for a, x < n, with in(a,x)
// at a + ld x and out(x,a) at x + ld a: plain, or (form >= 1) four by four
// blocks transposed in AVX2 registers. Every form the same values.
void transpose_strided(const double* in, double* out, int32_t n, int64_t ld, bool add,
                       int32_t form);
// The energy pass of one ordered triple (i, j, k) of weight w, in the form
// element_form() names: acc[0..3] += E_q, E_p, E_s, E_r; V (and with
// singles VU) := the derivatives with respect to Y (and U); the
// orbital-energy derivatives added to d_o and d_v. W1, A, Y13 (and with
// singles Wz, Az, U13) are scratch of Nv^3 doubles each, row of 6 Nv, dvb of
// Nv^2; without singles U, Wz, Az, U13 and VU are not read.
void ordered_triple_energy(bool singles, const double* Y, const double* U, double* W1, double* A,
                           double* Y13, double* Wz, double* Az, double* U13, double* V, double* VU,
                           const double* eo, const double* ev, double* d_o, double* d_v,
                           double* acc, double* row, double* dvb, int32_t j, int32_t i, int32_t k,
                           double w, int32_t Nv);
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
