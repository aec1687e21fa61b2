// Centre derivatives of Hermite expansion coefficients. Every member writes,
// for each output row (i, j), a short linear combination of rows of E with
// raised and lowered powers. A term whose integer factor vanishes is left out
// (its row is never read), and a term row contributes only up to its own top
// order i' + j', so neither negative rows nor the zeros stored above a row of
// E are ever read.
#include "integrals/primitives/hermite_derivatives.h"

#include "integrals/primitives/hermite.h"

namespace kelvane {

namespace {

constexpr int kSI = kHermiteCoeffStrideI;
constexpr int kSJ = kHermiteCoeffStrideJ;

struct Term {
  double c;
  int di, dj;  // row offsets of the term relative to (i, j)
};

// Row (i, j) of a derivative table of total order k from the terms in their
// written order. The first term is always the fully raised one (top order
// i + j + k), so it starts the sum over the whole row; the others add in order
// over their own shorter ranges, which keeps the left-to-right summation of
// the formula for every t.
inline void derive_row(double* out, const double* E, int i, int j, int k, const Term* terms, int n) {
  double* o = out + kSI * i + kSJ * j;
  const int top = i + j + k;
  {
    const double* r = E + kSI * (i + terms[0].di) + kSJ * (j + terms[0].dj);
    const double c = terms[0].c;
    for (int t = 0; t <= top; ++t) o[t] = c * r[t];
  }
  for (int q = 1; q < n; ++q) {
    const int ii = i + terms[q].di, jj = j + terms[q].dj;
    const double* r = E + kSI * ii + kSJ * jj;
    const double c = terms[q].c;
    const int rtop = ii + jj;
    for (int t = 0; t <= rtop; ++t) o[t] = o[t] + c * r[t];
  }
  for (int t = top + 1; t <= i + j + 4; ++t) o[t] = 0.0;
}

// Adds a term unless its integer factor is zero.
inline void push(Term* terms, int& n, double factor, double c, int di, int dj) {
  if (factor != 0.0) terms[n++] = Term{c, di, dj};
}

// First- and second-order operators on one index (n the power, e2 = 2e):
// D1 f(n) = 2e f(n+1) - n f(n-1), D2 f(n) = (2e)^2 f(n+2) - 2e(2n+1) f(n) +
// n(n-1) f(n-2). Each writes its terms in written order, with the row offset
// placed on the i or the j index.
inline int d1_terms(Term* out, int n, double e2, int on_j) {
  int m = 0;
  push(out, m, 1.0, e2, on_j ? 0 : 1, on_j ? 1 : 0);
  push(out, m, n, -static_cast<double>(n), on_j ? 0 : -1, on_j ? -1 : 0);
  return m;
}

inline int d2_terms(Term* out, int n, double e2, int on_j) {
  int m = 0;
  push(out, m, 1.0, e2 * e2, on_j ? 0 : 2, on_j ? 2 : 0);
  push(out, m, 1.0, -(e2 * (2 * n + 1)), 0, 0);
  push(out, m, n * (n - 1), static_cast<double>(n * (n - 1)), on_j ? 0 : -2, on_j ? -2 : 0);
  return m;
}

// D3 f(n) = (2e)^3 f(n+3) - 3 (2e)^2 (n+1) f(n+1) + 3 (2e) n^2 f(n-1)
// - n(n-1)(n-2) f(n-3).
inline int d3_terms(Term* out, int n, double e2, int on_j) {
  int m = 0;
  const double q = static_cast<double>(n) * (n - 1) * (n - 2);
  push(out, m, 1.0, e2 * e2 * e2, on_j ? 0 : 3, on_j ? 3 : 0);
  push(out, m, 1.0, -(3 * e2 * e2 * (n + 1)), on_j ? 0 : 1, on_j ? 1 : 0);
  push(out, m, n, 3 * e2 * n * n, on_j ? 0 : -1, on_j ? -1 : 0);
  push(out, m, q, -q, on_j ? 0 : -3, on_j ? -3 : 0);
  return m;
}

// Product of an operator on i (terms ti) and one on j (terms tj), in the
// order of the written formulas: the i operator's terms outer, the j
// operator's inner, coefficient (i part)(j part).
inline int product_terms(Term* out, const Term* ti, int ni, const Term* tj, int nj) {
  int m = 0;
  for (int p = 0; p < ni; ++p)
    for (int q = 0; q < nj; ++q) out[m++] = Term{ti[p].c * tj[q].c, ti[p].di, tj[q].dj};
  return m;
}

enum class Op { none, first, second, third };

int operator_terms(Term* out, Op op, int n, double e2, int on_j) {
  if (op == Op::first) return d1_terms(out, n, e2, on_j);
  if (op == Op::second) return d2_terms(out, n, e2, on_j);
  if (op == Op::third) return d3_terms(out, n, e2, on_j);
  out[0] = Term{1.0, 0, 0};
  return 1;
}

void derive_table(double* out, const double* E, int imax, int jmax, Op op_a, double alpha, Op op_b, double beta) {
  const int k = static_cast<int>(op_a) + static_cast<int>(op_b);
  const double a2 = 2 * alpha, b2 = 2 * beta;
  Term ti[4], tj[4], terms[9];
  for (int j = 0; j <= jmax; ++j) {
    const int nj = operator_terms(tj, op_b, j, b2, 1);
    for (int i = 0; i <= imax; ++i) {
      const int ni = operator_terms(ti, op_a, i, a2, 0);
      const int n = product_terms(terms, ti, ni, tj, nj);
      derive_row(out, E, i, j, k, terms, n);
    }
  }
}

}  // namespace

void prim_gauss_deriv_a1(double* out, const double* E, int imax, int jmax, double alpha) {
  derive_table(out, E, imax, jmax, Op::first, alpha, Op::none, 0.0);
}

void prim_gauss_deriv_a2(double* out, const double* E, int imax, int jmax, double alpha) {
  derive_table(out, E, imax, jmax, Op::second, alpha, Op::none, 0.0);
}

void prim_gauss_deriv_b1(double* out, const double* E, int imax, int jmax, double beta) {
  derive_table(out, E, imax, jmax, Op::none, 0.0, Op::first, beta);
}

void prim_gauss_deriv_b2(double* out, const double* E, int imax, int jmax, double beta) {
  derive_table(out, E, imax, jmax, Op::none, 0.0, Op::second, beta);
}

void prim_gauss_deriv_a1b1(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::first, alpha, Op::first, beta);
}

void prim_gauss_deriv_a2b1(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::second, alpha, Op::first, beta);
}

void prim_gauss_deriv_a1b2(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::first, alpha, Op::second, beta);
}

void prim_gauss_deriv_a3b1(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::third, alpha, Op::first, beta);
}

void prim_gauss_deriv_a2b2(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::second, alpha, Op::second, beta);
}

void prim_gauss_deriv_a1b3(double* out, const double* E, int imax, int jmax, double alpha, double beta) {
  derive_table(out, E, imax, jmax, Op::first, alpha, Op::third, beta);
}

}  // namespace kelvane
