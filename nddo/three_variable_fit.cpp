// Staged fits in the three variables of a point triple: the two-variable
// product-basis fits of the r slices with their common exponent, the order
// loops, the Laguerre fits of the coefficient profiles over r and the
// conversion to monomials.
#include "nddo/three_variable_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "nddo/exponent_search.h"
#include "nddo/one_variable_fits.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Fits functions of t, s and r by weighted least squares, either in stages over a product grid or
// directly over a list of point triples. The t, s stage and the direct fit climb the same ladder:
// a linear solve at a fixed exponent, a Newton search that repeats this solve, a scan of starting
// exponents, and loops that raise the orders until the error meets the target. The staged fit then
// treats the slice coefficients as profiles over r and converts to monomials at the end, while the
// direct fit converts after each solve. An order n counts functions, so its highest degree is n -
// 1.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// new_i' = sum_i T[i][i'] old_i along one index of a three-index array
// (extent n, stride `stride`, the other indices over `outer` blocks of
// `inner` elements); T packed by rows in ascending powers.
void transform_index(double* c, const double* T, int32_t n, int64_t stride, int64_t inner, int64_t outer,
                     double* work) {
  // For a 2 x 3 x 4 array with the first index fastest, the second index has stride 2, inner 2 and
  // outer 4. Blocks then lie 2 * 3 = 6 elements apart, and the 2 * 4 = 8 lines of length 3 are
  // visited once each.
  for (int64_t o = 0; o < outer; ++o)
    for (int64_t q = 0; q < inner; ++q) {
      double* base = c + o * stride * n + q;
      for (int32_t ip = 0; ip < n; ++ip) {
        double v = 0.0;
        // The sum starts at ip because polynomial i has no power above i. Packed row i ends at
        // T[tri(i) + i], so a smaller i would read into a later row.
        for (int32_t i = ip; i < n; ++i) v += T[tri(i) + ip] * base[i * stride];
        work[ip] = v;
      }
      for (int32_t ip = 0; ip < n; ++ip) base[ip * stride] = work[ip];
    }
}

}  // namespace

// Evaluates the basis at a single point. The order l * lt + k, t fastest, is shared with the
// coefficients, the norms and the normal matrix of the slice fit, so it can only be changed in all
// of them together.
void nddo_two_variable_basis_row(double* row, double* gradient_row, double t, double s, double beta, int32_t lt,
                                 int32_t ls) {
  // Callers must keep lt and ls within 64, the room in these two buffers.
  double p[64], f[64];
  nddo_legendre_values(p, t, lt - 1);
  nddo_laguerre_functions(f, 4.0 * beta * s, 2, ls - 1);
  for (int32_t l = 0; l < ls; ++l)
    for (int32_t k = 0; k < lt; ++k) row[l * lt + k] = p[k] * f[l];
  // The factor 2s comes from the exponential exp(-2 beta s) alone, with the sign reversed. The
  // change of the Laguerre argument with beta is left out, for the reason given at the gradient
  // sum of the slice fit.
  if (gradient_row != nullptr)
    for (int32_t i = 0; i < lt * ls; ++i) gradient_row[i] = 2.0 * s * row[i];
}

// Solves the normal equations N c = rhs of one slice and then measures the error with that
// solution. The coefficients stay in the product basis, because the profiles over r are fitted in
// that form.
void nddo_fit_two_variable_coefficients(double* error, double* gradient, double* coefficients, const double* values,
                                        const double* weights, const double* t, const double* s, double beta,
                                        int32_t Mt, int32_t Ms, int32_t lt, int32_t ls) {
  // The product functions p_k(t) f_l(s) let every sum over the points run
  // in two stages: first over the t nodes of each s value (those sums do not
  // depend on beta), then over the s values with the Laguerre functions, as
  // one matrix product for all pairs of Laguerre functions at once.
  const int32_t nb = lt * ls, npair = ls * (ls + 1) / 2;
  const int64_t tl = int64_t{lt} * lt;
  // One block holds all work arrays, so a further array needs its share in this sum as well as an
  // offset below. With lt = 2 and ls = 3, tl is 4 and npair and nb are both 6, so the packed N
  // takes 21 elements.
  double* P = mem_take<double>(int64_t{Mt} * lt * (Ms + 1) + int64_t{Ms} * (ls + tl + lt + npair) + npair * tl +
                               tri(nb) + nb + lt);
  double* WP = P + int64_t{Mt} * lt;  // w p_k(t): row (s, k), one column per t node
  double* F = WP + int64_t{Mt} * lt * Ms;
  double* M = F + int64_t{Ms} * ls;   // per s value: sum_t w p_k p_k', lt x lt
  double* R = M + Ms * tl;            // per s value: sum_t w y p_k
  double* G = R + int64_t{Ms} * lt;   // f_l f_l' per pair (l >= l') and s value
  double* blocks = G + int64_t{npair} * Ms;  // sum_s f_l f_l' M_s per pair
  double* N = blocks + npair * tl;
  double* rhs = N + tri(nb);
  double* q = rhs + nb;
  for (int32_t it = 0; it < Mt; ++it) nddo_legendre_values(P + int64_t{it} * lt, t[it], lt - 1);
  for (int32_t is = 0; is < Ms; ++is) nddo_laguerre_functions(F + int64_t{is} * ls, 4.0 * beta * s[is], 2, ls - 1);
  for (int32_t is = 0; is < Ms; ++is) {
    const double* w = weights + int64_t{is} * Mt;
    const double* y = values + int64_t{is} * Mt;
    for (int32_t k = 0; k < lt; ++k) {
      double* row = WP + (int64_t{is} * lt + k) * Mt;
      double sum = 0.0;
      for (int32_t it = 0; it < Mt; ++it) {
        // The weight enters here, once. R and the M_s are both built from WP and must not be
        // multiplied by w again.
        row[it] = w[it] * P[int64_t{it} * lt + k];
        sum += row[it] * y[it];
      }
      R[int64_t{is} * lt + k] = sum;
    }
  }
  // M_s for every s value in one product: rows (s, k) of WP times P.
  la_multiply_blocked(WP, P, M, Ms * lt, Mt, lt, -1, -1, -1, 1.0, 0.0);
  // Pairs are numbered tri(l) + ll, so l = 2, ll = 1 is pair 4. The assembly of N finds its blocks
  // with that formula and depends on this loop order.
  for (int32_t l = 0, pair = 0; l < ls; ++l)
    for (int32_t ll = 0; ll <= l; ++ll, ++pair)
      for (int32_t is = 0; is < Ms; ++is)
        G[int64_t{pair} * Ms + is] = F[int64_t{is} * ls + l] * F[int64_t{is} * ls + ll];
  // M is read here as Ms rows of tl elements, each M_s flattened into one row, so a single product
  // sums over s for every pair and every k, k'.
  la_multiply_blocked(G, M, blocks, npair, Ms, static_cast<int32_t>(tl), -1, -1, -1, 1.0, 0.0);
  // N((l, k), (l', k')), packed by rows of l lt + k.
  for (int32_t l = 0; l < ls; ++l)
    for (int32_t k = 0; k < lt; ++k) {
      double* row = N + tri(int64_t{l} * lt + k);
      for (int32_t ll = 0; ll <= l; ++ll) {
        const double* b = blocks + (tri(l) + ll) * tl + int64_t{k} * lt;
        // Only the lower triangle is stored: blocks with ll < l are copied in full, the diagonal
        // block up to kk = k. With lt = 2, the row l = 1, k = 0 is row 2 and gets 2 + 1 = 3
        // elements, which is its packed length.
        const int32_t kmax = ll < l ? lt : k + 1;
        for (int32_t kk = 0; kk < kmax; ++kk) row[int64_t{ll} * lt + kk] = b[kk];
      }
    }
  // F enters transposed, as ls x Ms, so the result is ls x lt and its element l * lt + k lines up
  // with the rows of N.
  la_multiply_blocked(F, R, rhs, ls, Ms, lt, 1, -1, -1, 1.0, 0.0);
  // N is overwritten by its inverse, which the next product applies to rhs. The normal matrix
  // itself is not available after this call.
  nddo_normal_matrix_inverse(N, nb, true);
  la_multiply_blocked(N, rhs, coefficients, nb, nb, 1, 0, -1, -1, 1.0, 0.0);
  double err = 0.0, grad = 0.0;
  for (int32_t is = 0; is < Ms; ++is) {
    const double* f = F + int64_t{is} * ls;
    // Summing over l first gives the slice's polynomial in t at this s. Each t node then costs lt
    // products instead of lt * ls.
    for (int32_t k = 0; k < lt; ++k) q[k] = 0.0;
    for (int32_t l = 0; l < ls; ++l)
      for (int32_t k = 0; k < lt; ++k) q[k] += f[l] * coefficients[l * lt + k];
    for (int32_t it = 0; it < Mt; ++it) {
      const int32_t i = is * Mt + it;
      const double* p = P + int64_t{it} * lt;
      double model = 0.0;
      for (int32_t k = 0; k < lt; ++k) model += q[k] * p[k];
      const double e = values[i] - model;
      err += weights[i] * e * e;
      // This is half of d error / d beta although only the exponential is differentiated. The
      // derivative of L_l(4 beta s) with respect to beta is a polynomial in s of degree l at most,
      // so it stays within the basis, and the residual of a least-squares solution is orthogonal
      // to the whole basis under the weights. The shortcut therefore holds only for coefficients
      // that solve the normal equations at this same beta.
      grad += weights[i] * e * 2.0 * s[is] * model;
    }
  }
  *error = err;
  if (gradient != nullptr) *gradient = grad;
  mem_release(P);
}

// Only beta is searched. The coefficients are linear parameters and are solved anew at every trial
// exponent, so the search stays one-dimensional for any lt, ls and nsets.
void nddo_optimise_two_variable_exponent(double* errors, double* beta, double* coefficients, const double* values,
                                         const double* weights, const double* t, const double* s, int32_t Mt,
                                         int32_t Ms, int32_t lt, int32_t ls, int32_t nsets, double tolerance) {
  const int64_t np = static_cast<int64_t>(Mt) * Ms, nb = static_cast<int64_t>(lt) * ls;
  // A negative tolerance has no meaning of its own here: 16 silent passes.
  const bool print = tolerance >= 0.0;
  if (tolerance < 0.0) tolerance = 0.0;
  // Each evaluation overwrites errors and coefficients for all sets, so they belong to the
  // exponent evaluated last.
  nddo_exponent::newton(beta, 0.001, tolerance, print, errors, nsets, [&](double a) {
    double G = 0.0;
    for (int32_t j = 0; j < nsets; ++j) {
      double g = 0.0;
      nddo_fit_two_variable_coefficients(errors + j, &g, coefficients + j * nb, values + j * np, weights + j * np, t,
                                         s, a, Mt, Ms, lt, ls);
      // The sets share one beta, so the search needs the zero of the summed gradient. The
      // gradients of single sets need not vanish there.
      G += g;
    }
    return G;
  });
}

void nddo_scan_two_variable_exponent(double* errors, double* beta, double* coefficients, const double* values,
                                     const double* weights, const double* t, const double* s, int32_t Mt, int32_t Ms,
                                     int32_t lt, int32_t ls, int32_t nsets, int32_t nscan, double amin, double amax,
                                     double tolerance) {
  // The callback gets a starting exponent by pointer, and Newton refines it in place. errors and
  // coefficients are reused by every callback, so they do not keep the results of earlier starts.
  nddo_exponent::scan(beta, errors, nsets, nscan, amin, amax, [&](double* a) {
    nddo_optimise_two_variable_exponent(errors, a, coefficients, values, weights, t, s, Mt, Ms, lt, ls, nsets,
                                        tolerance);
  });
}

void nddo_fit_two_variable_orders(double* errors, double* beta, double* coefficients, const double* values,
                                  const double* weights, const double* t, const double* s, int32_t* lt, int32_t* ls,
                                  int32_t Mt, int32_t Ms, int32_t nsets, int32_t ltmin, int32_t ltmax, int32_t lsmin,
                                  int32_t lsmax, int32_t nscan, double amin, double amax, double tolerance,
                                  double target) {
  *lt = ltmin;
  *ls = lsmin;
  // With an empty range the minimum orders are returned without a fit, and errors, beta and
  // coefficients stay as they came in.
  if (ltmin > ltmax || lsmin > lsmax) return;
  // For each number of t functions, ls starts again from lsmin. Every fit replaces the results of
  // the one before, so if the target is not met, the orders and coefficients returned are those of
  // the last fit and not of a selected best one.
  for (int32_t a = ltmin;; ++a) {
    double previous = 0.0;
    for (int32_t b = lsmin;; ++b) {
      nddo_scan_two_variable_exponent(errors, beta, coefficients, values, weights, t, s, Mt, Ms, a, b, nsets, nscan,
                                      amin, amax, tolerance);
      double total = 0.0;
      for (int32_t j = 0; j < nsets; ++j) total += errors[j];
      // The error compared with target is the root of the sum over all sets, not a mean, so a
      // fixed target becomes stricter as nsets grows.
      const double e = std::sqrt(total);
      std::printf("Nt=%d Ns=%d e=%10.8lf\n", a, b, e);
      std::fflush(stdout);
      *lt = a;
      *ls = b;
      if (e <= target) return;
      // More s functions are tried only while each adds a gain of more than a quarter of target.
      // With target = 0.01, a step from 0.050 to 0.048 gains 0.002, less than 0.0025, and ends the
      // inner loop. The first ls has no predecessor and skips this test.
      if ((b > lsmin && previous - e <= 0.25 * target) || b == lsmax) break;
      previous = e;
    }
    if (a == ltmax) return;
  }
}

// The norms are the diagonal of the slice's normal matrix, summed point by point.
void nddo_product_basis_norms(double* norms, const double* weights, const double* t, const double* s, double beta,
                              int32_t Mt, int32_t Ms, int32_t lt, int32_t ls) {
  const int32_t nb = lt * ls;
  // Room for 64 * 64 basis functions, in line with the limits of the row function.
  double row[4096];
  std::memset(norms, 0, sizeof(double) * nb);
  for (int32_t is = 0; is < Ms; ++is)
    for (int32_t it = 0; it < Mt; ++it) {
      nddo_two_variable_basis_row(row, nullptr, t[it], s[is], beta, lt, ls);
      const double w = weights[is * Mt + it];
      for (int32_t k = 0; k < nb; ++k) norms[k] += w * row[k] * row[k];
    }
}

// Each pass works on one index and leaves the other two alone. For nt = 2, ns = 3, nr = 4 the
// strides are 1, 2 and 6. The exponential factors are not expanded, so the result is valid only
// together with the same beta and alpha.
void nddo_function3_to_monomials(double* coefficients, double beta, double alpha, int32_t nt, int32_t ns, int32_t nr) {
  const int32_t nmax = std::max(nt, std::max(ns, nr));
  double* T = mem_take<double>(tri(nmax) + nmax);
  double* work = T + tri(nmax);
  nddo_legendre_coefficients(T, nt - 1);
  transform_index(coefficients, T, nt, 1, 1, static_cast<int64_t>(ns) * nr, work);
  // The scale must equal the Laguerre argument of the basis, 4 beta s here and 2 alpha r in the
  // next pass, or the monomials would describe another function.
  nddo_laguerre_coefficients(T, 0.0, 4.0 * beta, 2, ns - 1);
  transform_index(coefficients, T, ns, nt, nt, nr, work);
  nddo_laguerre_coefficients(T, 0.0, 2.0 * alpha, 2, nr - 1);
  transform_index(coefficients, T, nr, static_cast<int64_t>(nt) * ns, static_cast<int64_t>(nt) * ns, 1, work);
  mem_release(T);
}

// Returns the orders it reached through nt, ns and nr. The caller's coefficients array must have
// room for ntmax * nsmax * nrmax values.
void nddo_fit_function3_staged(double* exponents, double* coefficients, const double* values, const double* weights,
                               const double* t, const double* s, const double* r, int32_t* nt, int32_t* ns,
                               int32_t* nr, int32_t Mt, int32_t Ms, int32_t Mr, int32_t ntmax, int32_t nsmax,
                               int32_t nrmax, int32_t nscan, double amin, double amax, double tolerance,
                               double target) {
  const int64_t nbmax = static_cast<int64_t>(ntmax) * nsmax, np = static_cast<int64_t>(Mt) * Ms;
  // The arrays are sized for the maximum orders because the orders actually used are known only
  // after the fits. Inside them the data is packed by the actual orders.
  double* rows = mem_take<double>(2 * Mr * nbmax + Mr + nbmax * nrmax + nbmax);
  double* profiles = rows + Mr * nbmax;  // values, then weights below
  double* errors = profiles + Mr * nbmax;
  double* fitted = errors + Mr;  // Laguerre coefficients, nbmax nrmax
  double* norms = fitted + nbmax * nrmax;
  double* profile_weights = mem_take<double>(Mr * nbmax + nbmax);
  double* profile_errors = profile_weights + Mr * nbmax;

  // Stage one: t and s at every r with one common beta.
  int32_t lt = 1, ls = 1;
  // The Mr slices act as the sets of one fit, which forces one beta and one pair of orders on all
  // of them. Without that, a coefficient could not be followed as a function of r.
  nddo_fit_two_variable_orders(errors, exponents, rows, values, weights, t, s, &lt, &ls, Mt, Ms, Mr, 1, ntmax, 1,
                               nsmax, nscan, amin, amax, tolerance, target);
  const double beta = exponents[0];
  const int32_t nb = lt * ls;
  // Profiles over r, weighted by the basis norms of each slice.
  for (int32_t j = 0; j < Mr; ++j) {
    nddo_product_basis_norms(norms, weights + j * np, t, s, beta, Mt, Ms, lt, ls);
    for (int32_t kl = 0; kl < nb; ++kl) {
      // Swaps the order from all coefficients of one r to all r values of one coefficient, as the
      // fits over r need it.
      profiles[kl * Mr + j] = rows[j * nb + kl];
      // At the optimum of a slice, a shift d of coefficient kl alone raises the squared error by d
      // * d * norms[kl]. This weight therefore makes the fit over r count deviations by their
      // effect on the slice; cross terms between coefficients are neglected.
      profile_weights[kl * Mr + j] = norms[kl];
    }
  }
  // Stage two: every profile in r, starting from alpha = beta.
  double alpha = beta;
  int32_t order = 1;
  // One alpha and one order serve all nb profiles, which gives the full nt x ns x nr product form.
  nddo_fit_laguerre_order(profile_errors, &alpha, fitted, profiles, profile_weights, r, &order, Mr, nb, 1, nrmax, -1,
                          amin, amax, tolerance, target);
  exponents[1] = alpha;
  // kl = l * lt + k already equals i + nt * j, so only the r index has to move from fastest to
  // slowest. With lt = 2, ls = 3 and m = 2, kl = 3 goes to 3 + 6 * 2 = 15.
  for (int32_t m = 0; m < order; ++m)
    for (int32_t kl = 0; kl < nb; ++kl) coefficients[kl + nb * m] = fitted[kl * order + m];
  nddo_function3_to_monomials(coefficients, beta, alpha, lt, ls, order);
  std::printf("c:\n");
  vec_print_matrix(coefficients, lt, ls * order, 0);
  std::fflush(stdout);
  *nt = lt;
  *ns = ls;
  *nr = order;
  mem_release(profile_weights);
  mem_release(rows);
}

// ------------------------------------------- direct fit over point triples

void nddo_function3_basis_row(double* row, double* gradient_row, const double* A, const double* B, const double* C,
                              double a, int32_t nt, int32_t ns, int32_t nr) {
  auto distance = [](const double* p, const double* q) {
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
  };
  const double r = distance(A, B), ac = distance(A, C), bc = distance(B, C);
  // A and B must not coincide, since r is a divisor. By the triangle inequality t lies in [-1, 1]
  // and s is not negative. Distances r = 4, ac = 3 and bc = 5 give t = 0.5 and s = 2.
  const double t = (bc - ac) / r, s = 0.5 * (ac + bc - r);
  double p[64], fs[64], fr[64];
  nddo_legendre_values(p, t, nt - 1);
  nddo_laguerre_functions(fs, 4.0 * a * s, 2, ns - 1);
  nddo_laguerre_functions(fr, 2.0 * a * r, 2, nr - 1);
  for (int32_t k = 0; k < nr; ++k)
    for (int32_t j = 0; j < ns; ++j)
      for (int32_t i = 0; i < nt; ++i) row[i + nt * (j + ns * k)] = p[i] * fs[j] * fr[k];
  // 2s + r equals ac + bc, so the common exponential is exp(-a (ac + bc)) and this factor is its
  // derivative with the sign reversed. As in the slice fit, the Laguerre arguments drop out of the
  // gradient.
  if (gradient_row != nullptr)
    for (int32_t i = 0; i < nt * ns * nr; ++i) gradient_row[i] = (2.0 * s + r) * row[i];
}

// The sets share points and weights, so one normal matrix and one inverse serve them all and each
// further set only adds a right-hand side. This differs from the slice fits, where every set has
// its own weights.
void nddo_fit_function3_coefficients(double* errors, double* gradients, double* coefficients, const double* values,
                                     const double* points, const double* weights, double a, int32_t npoints,
                                     int32_t nt, int32_t ns, int32_t nr, int32_t nsets) {
  const int64_t nb = static_cast<int64_t>(nt) * ns * nr;
  double* N = mem_take<double>(tri(nb) + nb * nsets + 2 * nb);
  double* rhs = N + tri(nb);  // nb x nsets
  double* row = rhs + nb * nsets;
  double* drow = row + nb;
  // N and rhs are adjacent, so one call clears both accumulators.
  std::memset(N, 0, sizeof(double) * (tri(nb) + nb * nsets));
  for (int32_t i = 0; i < npoints; ++i) {
    // A triple is nine consecutive doubles: A, B and C with three coordinates each.
    const double* x = points + 9 * static_cast<int64_t>(i);
    nddo_function3_basis_row(row, nullptr, x, x + 3, x + 6, a, nt, ns, nr);
    for (int64_t k = 0; k < nb; ++k) {
      const double wk = weights[i] * row[k];
      double* Nk = N + tri(k);
      for (int64_t l = 0; l <= k; ++l) Nk[l] += wk * row[l];
      for (int32_t j = 0; j < nsets; ++j) rhs[k * nsets + j] += wk * values[static_cast<int64_t>(j) * npoints + i];
    }
  }
  nddo_normal_matrix_inverse(N, static_cast<int32_t>(nb), true);
  // coefficients[j nb + k] = sum_l Ninv[k][l] rhs[l][j].
  la_multiply_blocked(rhs, N, coefficients, nsets, static_cast<int32_t>(nb), static_cast<int32_t>(nb), 1, 0, -1, 1.0,
                      0.0);
  for (int32_t j = 0; j < nsets; ++j) {
    errors[j] = 0.0;
    if (gradients != nullptr) gradients[j] = 0.0;
  }
  // The basis rows are computed a second time because the coefficients are known only now, and
  // keeping all rows would take npoints * nb elements.
  for (int32_t i = 0; i < npoints; ++i) {
    const double* x = points + 9 * static_cast<int64_t>(i);
    nddo_function3_basis_row(row, drow, x, x + 3, x + 6, a, nt, ns, nr);
    for (int32_t j = 0; j < nsets; ++j) {
      const double* c = coefficients + j * nb;
      double model = 0.0, dmodel = 0.0;
      for (int64_t k = 0; k < nb; ++k) {
        model += row[k] * c[k];
        dmodel += drow[k] * c[k];
      }
      const double e = values[static_cast<int64_t>(j) * npoints + i] - model;
      errors[j] += weights[i] * e * e;
      if (gradients != nullptr) gradients[j] += weights[i] * e * dmodel;
    }
  }
  // This has to follow the error loop, which combines the coefficients with product-basis rows.
  // One exponent serves both factors, hence a for beta and for alpha.
  for (int32_t j = 0; j < nsets; ++j) nddo_function3_to_monomials(coefficients + j * nb, a, a, nt, ns, nr);
  mem_release(N);
}

void nddo_optimise_function3_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                      const double* points, const double* weights, int32_t npoints, int32_t nt,
                                      int32_t ns, int32_t nr, int32_t nsets, double tolerance) {
  double* g = mem_take<double>(nsets);
  // The coefficients are already monomial after every evaluation, so nothing is left to convert
  // when the search ends.
  nddo_exponent::newton(exponent, 0.001, tolerance, true, errors, nsets, [&](double a) {
    nddo_fit_function3_coefficients(errors, g, coefficients, values, points, weights, a, npoints, nt, ns, nr, nsets);
    double G = 0.0;
    for (int32_t j = 0; j < nsets; ++j) G += g[j];
    return G;
  });
  mem_release(g);
}

void nddo_scan_function3_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                  const double* points, const double* weights, int32_t npoints, int32_t nt,
                                  int32_t ns, int32_t nr, int32_t nsets, int32_t nscan, double amin, double amax,
                                  double tolerance) {
  nddo_exponent::scan(exponent, errors, nsets, nscan, amin, amax, [&](double* a) {
    nddo_optimise_function3_exponent(errors, a, coefficients, values, points, weights, npoints, nt, ns, nr, nsets,
                                     tolerance);
  });
}

void nddo_fit_function3_orders(double* errors, double* exponent, double* coefficients, const double* values,
                               const double* points, const double* weights, int32_t* nt, int32_t* ns, int32_t* nr,
                               int32_t npoints, int32_t nsets, int32_t ntmin, int32_t ntmax, int32_t nsmin,
                               int32_t nsmax, int32_t nrmin, int32_t nrmax, int32_t nscan, double amin, double amax,
                               double tolerance, double target) {
  *nt = ntmin;
  *ns = nsmin;
  *nr = nrmin;
  if (ntmin > ntmax || nsmin > nsmax || nrmin > nrmax) return;
  // The loops nest as nt, ns, nr. The inner orders restart from their minimum whenever an outer
  // one grows, and the results of the last fit are the ones returned.
  for (int32_t a = ntmin;; ++a) {
    double previous_s = 0.0;
    for (int32_t b = nsmin;; ++b) {
      double previous_r = 0.0, e = 0.0;
      for (int32_t c = nrmin;; ++c) {
        nddo_scan_function3_exponent(errors, exponent, coefficients, values, points, weights, npoints, a, b, c, nsets,
                                     nscan, amin, amax, tolerance);
        double total = 0.0;
        for (int32_t j = 0; j < nsets; ++j) total += errors[j];
        e = std::sqrt(total);
        std::printf("Nt=%d Ns=%d Nr=%d e=%10.8lf\n", a, b, c, e);
        std::fflush(stdout);
        *nt = a;
        *ns = b;
        *nr = c;
        if (e <= target) return;
        if ((c > nrmin && previous_r - e <= 0.25 * target) || c == nrmax) break;
        previous_r = e;
      }
      // e is the error at the last nr tried for this ns. A further s function must gain more than
      // half of target, a further r function more than a quarter: with target = 0.02 these are
      // 0.01 and 0.005.
      if ((b > nsmin && previous_s - e <= 0.5 * target) || b == nsmax) break;
      previous_s = e;
    }
    if (a == ntmax) return;
  }
}

// ------------------------------------------------------------ diagnostics

void nddo_print_tensor_mode_spectra(const double* array, int32_t na, int32_t nb, int32_t nc, double* top) {
  const int32_t dims[3] = {na, nb, nc};
  const int32_t nmax = std::max(na, std::max(nb, nc));
  double* G = mem_take<double>(tri(nmax) + 2 * int64_t{nmax} * nmax + 2 * nmax);
  double* V = G + tri(nmax);
  double* W = V + int64_t{nmax} * nmax;
  double* e = W + int64_t{nmax} * nmax;
  double* sorted = e + nmax;
  for (int32_t d = 0; d < 3; ++d) {
    const int32_t n = dims[d];
    std::memset(G, 0, sizeof(double) * tri(n));
    // Element (i, j, k) at i + na (j + nb k); the index under study is p.
    for (int32_t k = 0; k < nc; ++k)
      for (int32_t j = 0; j < nb; ++j)
        for (int32_t i = 0; i < na; ++i) {
          const int32_t idx[3] = {i, j, k};
          // Fibres start where the studied index is 0. For a 2 x 3 x 4 array and d = 1 this leaves
          // 2 * 4 = 8 fibres of length 3 with stride 2.
          if (idx[d] != 0) continue;  // one fibre per combination of the other two
          const int64_t stride = d == 0 ? 1 : d == 1 ? na : int64_t{na} * nb;
          const double* fibre = array + i + int64_t{na} * (j + int64_t{nb} * k);
          // Summing the products of all fibres gives a symmetric matrix whose eigenvalues are the
          // squared singular values of the array unfolded along this index. A few dominant ones
          // mean that a few combinations along the index carry most of the array.
          for (int32_t p = 0; p < n; ++p)
            for (int32_t q = 0; q <= p; ++q) G[tri(p) + q] += fibre[p * stride] * fibre[q * stride];
        }
    std::printf("A(%d):\n", d);
    vec_print_matrix(G, n, 0, 0);
    la_jacobi_eigen(G, V, e, n, 0);
    // Ascending order, eigenvectors following their values.
    for (int32_t a = 0; a < n; ++a) {
      int32_t best = 0;
      for (int32_t b = 1; b < n; ++b)
        if (e[b] < e[best]) best = b;
      sorted[a] = e[best];
      std::memcpy(W + int64_t{a} * n, V + int64_t{best} * n, sizeof(double) * n);
      // Marks the value as taken, so e is used up by the sort. From 3, 1, 2 the passes pick 1, 2
      // and 3.
      e[best] = std::numeric_limits<double>::infinity();
    }
    std::printf("a:");
    vec_print_matrix(sorted, 1, -n, 0);
    std::printf("B:\n");
    vec_print_matrix(W, n, -n, 0);
    if (top != nullptr) top[d] = sorted[n - 1];
  }
  std::fflush(stdout);
  mem_release(G);
}

}  // namespace kelvane
