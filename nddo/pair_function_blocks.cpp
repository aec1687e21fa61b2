// Evaluators of the two-centre parameter functions and the rotated blocks:
// axial blocks in the bond frame turned by the rotation matrices of the real
// solid harmonics, with their derivatives through the frame and the distance.
#include "nddo/pair_function_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/angular/frames.h"
#include "linalg/print.h"
#include "nddo/axial_blocks.h"
#include "nddo/blocked_dot.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/one_variable_fits.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// P(r) and P'(r) by Horner's rule; no coefficients give zero.
void polynomial(double* p, double* dp, const NddoFunction2* fn, double r) {
  // The slope is updated before the value because it needs the value from the previous step;
  // swapping the two lines would give a wrong derivative. With c = {1, 2, 3} and r = 2, v runs 3,
  // 8, 17 and d runs 0, 3, 14, which are P(2) and P'(2).
  double v = 0.0, d = 0.0;
  // At most 15 coefficients are read, however large n is, and n <= 0 skips the loop.
  for (int32_t k = std::min(fn->n, 15) - 1; k >= 0; --k) {
    d = d * r + v;
    v = v * r + fn->c[k];
  }
  *p = v;
  *dp = d;
}

// The fixed buffers below are sized for this limit: 49 is the square of 2 * 3 + 1, and the sum
// over third atoms keeps 4 x 4 shell pairs. Raising it means enlarging them too.
constexpr int32_t kMaxL = 3;

// M = D2 B D1^T for a block B of rows l2, columns l1, with the rotation
// matrices stored column by column (read row-major as their transposes); U
// scratch. Both products round as the blocked multiply does.
void rotate_block(double* M, const double* D2, const double* B, const double* D1, int32_t n1, int32_t n2, double* U) {
  // First half, U = B D1^T, with n2 rows of n1. U must not overlap the inputs or M, since the
  // second product reads it while M is being written. The added 0.0 turns a negative zero into a
  // positive one.
  for (int32_t a = 0; a < n2; ++a)
    for (int32_t c = 0; c < n1; ++c)
      U[a * n1 + c] =
          nddo_blocked_dot(n1, [&](int32_t l) { return B[a * n1 + l]; }, [&](int32_t l) { return D1[c * n1 + l]; }) +
          0.0;
  // Second half, M = D2 U, which runs down the columns of U and so needs the whole first product
  // finished.
  for (int32_t a = 0; a < n2; ++a)
    for (int32_t c = 0; c < n1; ++c)
      M[a * n1 + c] =
          nddo_blocked_dot(n2, [&](int32_t l) { return D2[a * n2 + l]; }, [&](int32_t l) { return U[l * n1 + c]; }) +
          0.0;
}

// Stores the (2l2+1) x (2l1+1) block M at row l2^2, column l1^2 of a matrix
// with `cols` columns, and with `mirror` its transpose at the mirror place.
void store_block(double* out, const double* M, int32_t cols, int32_t l1, int32_t l2, bool mirror) {
  // The shells below l hold l^2 components together, hence the offsets. With l1 = 1, l2 = 2 and
  // cols = 9 the first element goes to row 4, column 1 (index 37) and its mirror to row 1, column
  // 4 (index 13). The mirror place lies inside the matrix only if l2 is also a shell of the first
  // set.
  const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
  for (int32_t a = 0; a < n2; ++a)
    for (int32_t b = 0; b < n1; ++b) {
      out[static_cast<int64_t>(l2 * l2 + a) * cols + l1 * l1 + b] = M[a * n1 + b];
      if (mirror) out[static_cast<int64_t>(l1 * l1 + b) * cols + l2 * l2 + a] = M[a * n1 + b];
    }
}

}  // namespace

void nddo_eval_pair_function(double* f, double* df, const NddoFunction2* fn, double r) {
  double p, dp;
  // The polynomial and its slope come first, so that the exponential is formed once and multiplies
  // both.
  polynomial(&p, &dp, fn, r);
  const double e = std::exp(-fn->a * r);
  *f = e * p;
  // Product rule: the exponential contributes -a P. A null df asks for the value alone.
  if (df != nullptr) *df = e * (dp - fn->a * p);
}

void nddo_eval_pair_function_with_coulomb(double* f, double* df, const NddoFunction2* fn, double r) {
  double p, dp;
  polynomial(&p, &dp, fn, r);
  // The Coulomb term joins the polynomial under the same exponential, so r must not be zero here.
  const double e = std::exp(-fn->a * r), s = p + fn->q / r;
  *f = e * s;
  // The slope of q/r is -q/r^2; the exponential's factor -a acts on the full sum s, Coulomb term
  // included.
  if (df != nullptr) *df = e * (dp - fn->q / (r * r) - fn->a * s);
}

void nddo_eval_pair_function_with_tail(double* f, double* df, const NddoFunction2* fn, double r) {
  nddo_eval_pair_function(f, df, fn, r);
  // Without a tail the plain function and its slope, already written by the call above, are the
  // result.
  if (fn->m < 1) return;
  const double am = std::pow(fn->a, fn->m);
  *f += fn->q * am * nddo_scaled_incomplete_gamma(fn->a * r, fn->m - 1);
  // The slope of the tail uses the gamma function one order higher: the function of order m - 1
  // falls at m times the one of order m, and the inner derivative brings the additional factor a.
  // It is subtracted from the slope left by the plain evaluation, so that call has to come first.
  if (df != nullptr) *df -= fn->q * fn->m * am * fn->a * nddo_scaled_incomplete_gamma(fn->a * r, fn->m);
}

void nddo_two_centre_function_block(double* out, const double* A, const double* B, const NddoFunction2* records,
                                    int32_t lA, int32_t lB, int32_t mode, int32_t deriv) {
  // This test has to precede the calls below, whose stack buffers have room for l = 3 at most.
  if (lA > kMaxL || lB > kMaxL)
    run_fatal_stop_printf("\n NDDO two-centre functions: shells above f (l=%d) are not available\n",
                          std::max(lA, lB));
  const double v[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Written as a negation so that a distance that is not a number stops the run as well as a zero
  // one.
  if (!(r > 0.0))
    run_fatal_stop_printf("\n NDDO two-centre functions: the two centres coincide at (%.6f, %.6f, %.6f)\n", A[0],
                          A[1], A[2]);
  const int32_t order = deriv != 0 ? 1 : 0, lmax = std::max(lA, lB);
  // The frame takes 9 numbers plus 9 for its derivative by each component of v. Every D[l]
  // likewise holds the matrix first and then its three derivatives, each of (2l+1)^2 numbers
  // packed without gaps.
  double frame[36], Dstore[4][4 * 49];
  double* D[4] = {Dstore[0], Dstore[1], Dstore[2], Dstore[3]};
  ang_axis_frame(frame, v, order);
  ang_rotation_matrices(D, frame, lmax, order);
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  // Clearing matters in mode 0 when lA exceeds lB: the columns of shells l1 > lB get no block and
  // must read as zero.
  std::memset(out, 0, sizeof(double) * size * (deriv != 0 ? 3 : 1));
  double values[4], slopes[4], T[49], Td[49], U[49], X[49], Y[49], Z[49];
  const NddoFunction2* rec = records;
  const auto store = [&](const double* M, int32_t k, int32_t l1, int32_t l2) {
    // A pair with l1 = l2 already fills its own square on the diagonal, so mirroring it would
    // overwrite the block with its transpose.
    store_block(out + k * size, M, cols, l1, l2, mode == 0 && l1 != l2);
  };
  // The loop order fixes which record belongs to which pair, as rec simply advances. With lA = lB
  // = 1 mode 0 consumes 1 + 1 + 2 = 4 records, the other modes 5, because they also visit l1 = 1,
  // l2 = 0.
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= (mode == 0 ? std::min(l2, lA) : lA); ++l1) {
      const int32_t count = std::min(l1, l2) + 1, n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
      // The slopes are evaluated even for a value-only call, which then ignores them.
      for (int32_t k = 0; k < count; ++k) nddo_eval_pair_function(values + k, slopes + k, rec++, r);
      // The axial block (rows l2, columns l1) of the values and of the slopes.
      const auto axial = [&](double* block, const double* w) {
        // The same axial builder serves values and slopes, so the mode has to be decided in one
        // place only.
        if (mode >= 1)
          nddo_axial_coupling_matrix(block, w, l1, l2);
        else
          nddo_axial_multipole_matrix(block, w, l1, l2, l1 + l2);
      };
      axial(T, values);
      // M = D2 T D1^T with D stored column by column (read row-major as its
      // transpose): rows of the second set, columns of the first.
      const auto rotate = [&](double* M, const double* D2, const double* Tb, const double* D1) {
        rotate_block(M, D2, Tb, D1, n1, n2, U);
      };
      if (deriv == 0) {
        rotate(X, D[l2], T, D[l1]);
        store(X, 0, l1, l2);
        continue;
      }
      // The derivative has three parts: the turning of the second set's rotation, that of the
      // first set's, and the change of the axial block with the distance.
      axial(Td, slopes);
      rotate(Z, D[l2], Td, D[l1]);  // the slopes' block, the same for every k
      for (int32_t k = 0; k < 3; ++k) {
        // Matrix 0 of each D is the value, so the derivative by component k is matrix k + 1.
        const double* d1 = D[l1] + (k + 1) * n1 * n1;
        const double* d2 = D[l2] + (k + 1) * n2 * n2;
        rotate(X, d2, T, D[l1]);
        rotate(Y, D[l2], T, d1);
        for (int32_t e = 0; e < n1 * n2; ++e) X[e] += Y[e];
        // dr/dA_k = v_k / r turns the slope block into the derivative by this coordinate. Z was
        // rotated with the undifferentiated matrices before the loop.
        for (int32_t e = 0; e < n1 * n2; ++e) X[e] += v[k] / r * Z[e];
        store(X, k, l1, l2);
      }
    }
}

void nddo_two_centre_function_block_value(double* out, const double* A, const double* B,
                                          const NddoFunction2* records, int32_t lA, int32_t lB, int32_t mode) {
  nddo_two_centre_function_block(out, A, B, records, lA, lB, mode, 0);
}

double nddo_check_two_centre_function_derivatives(double* A, const double* B, const NddoFunction2* records,
                                                  int32_t lA, int32_t lB, int32_t mode) {
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  // One allocation holds the three analytic matrices, the two displaced ones and the numerical
  // one, so releasing d frees them together.
  double* d = mem_take<double>(6 * size);
  double* plus = d + 3 * size;
  double* minus = plus + size;
  double* numeric = minus + size;
  nddo_two_centre_function_block(d, A, B, records, lA, lB, mode, 1);
  const char letter[3] = {'x', 'y', 'z'};
  double worst = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    // The coordinate is put back from this copy rather than by undoing the steps, which could
    // leave a rounding error in the caller's position.
    const double keep = A[k];
    A[k] = keep + 1e-4;
    nddo_two_centre_function_block_value(plus, A, B, records, lA, lB, mode);
    A[k] = keep - 1e-4;
    nddo_two_centre_function_block_value(minus, A, B, records, lA, lB, mode);
    A[k] = keep;
    for (int64_t e = 0; e < size; ++e) {
      // The factor 5000 is 1 / (2 * 1e-4), the inverse of the full distance between the two
      // displaced points.
      numeric[e] = (plus[e] - minus[e]) * 5000.0;
      worst = std::max(worst, std::fabs(numeric[e] - d[k * size + e]));
    }
    std::printf("F%c:\n", letter[k]);
    vec_print_matrix(d + k * size, cols, rows, 0);
    std::printf("F%c':\n", letter[k]);
    vec_print_matrix(numeric, cols, rows, 0);
  }
  std::fflush(stdout);
  mem_release(d);
  return worst;
}

// ------------------------------------------------------ three-centre terms

namespace {

// Triangle of the atoms A, B and a third atom C: v = A - B, the three
// distances and t, s. Two coincident atoms stop the run.
struct Triangle {
  double v[3], ac[3], bc[3], r, rac, rbc, t, s;
  Triangle(const double* A, const double* B, const double* C) {
    for (int32_t k = 0; k < 3; ++k) {
      v[k] = A[k] - B[k];
      ac[k] = A[k] - C[k];
      bc[k] = B[k] - C[k];
    }
    r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    rac = std::sqrt(ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2]);
    rbc = std::sqrt(bc[0] * bc[0] + bc[1] * bc[1] + bc[2] * bc[2]);
    // The negated tests also catch distances that are not numbers. The message gives the position
    // of A when A and B coincide, otherwise that of C, which then sits on one of them.
    if (!(r > 0.0) || !(rac > 0.0) || !(rbc > 0.0)) {
      const double* P = !(r > 0.0) ? A : C;
      run_fatal_stop_printf("\n NDDO three-centre functions: two of the three atoms coincide at (%.6f, %.6f, %.6f)\n",
                            P[0], P[1], P[2]);
    }
    // By the triangle inequality t lies between -1 and 1 and s is not negative, up to rounding.
    // For r = 4, rac = 3 and rbc = 5 this gives t = 0.5 and s = 2.
    t = (rbc - rac) / r;
    s = 0.5 * (rac + rbc - r);
  }
};

// The polynomial of a three-variable function (no exponential), by the
// same nested Horner passes as the evaluator.
double three_variable_polynomial(const NddoFunction3* fn, double t, double s, double r) {
  const int32_t nt = fn->n[0], ns = fn->n[1], nr = fn->n[2];
  // One empty dimension leaves no terms at all, so the polynomial is zero.
  if (nt <= 0 || ns <= 0 || nr <= 0) return 0.0;
  double P = 0.0;
  for (int32_t k = nr - 1; k >= 0; --k) {
    double q = 0.0;
    for (int32_t j = ns - 1; j >= 0; --j) {
      // The power of t varies fastest, then s, then r. With nt = 2 and ns = 3 the coefficient of
      // t^1 s^2 r^1 is c[1 + 2 * (2 + 3 * 1)] = c[11].
      const double* c = fn->c + static_cast<int64_t>(nt) * (j + static_cast<int64_t>(ns) * k);
      double p = 0.0;
      for (int32_t i = nt - 1; i >= 0; --i) p = p * t + c[i];
      q = q * s + p;
    }
    P = P * r + q;
  }
  return P;
}

}  // namespace

void nddo_eval_three_variable_function(double* f, double* df_dt, double* df_ds, double* df_dr,
                                       const NddoFunction3* fn, double t, double s, double r) {
  const int32_t nt = fn->n[0], ns = fn->n[1], nr = fn->n[2];
  const double beta = fn->a[0], alpha = fn->a[1];
  const double e = std::exp(-(alpha * r + 2.0 * beta * s));
  // Nested Horner passes: t inside s inside r, each with its derivative.
  double P = 0.0, Pt = 0.0, Ps = 0.0, Pr = 0.0;
  // Empty dimensions skip the passes and leave the value and the three slopes at zero.
  if (nt > 0 && ns > 0 && nr > 0)
    for (int32_t k = nr - 1; k >= 0; --k) {
      double q = 0.0, qt = 0.0, qs = 0.0;
      for (int32_t j = ns - 1; j >= 0; --j) {
        const double* c = fn->c + static_cast<int64_t>(nt) * (j + static_cast<int64_t>(ns) * k);
        double p = 0.0, pt = 0.0;
        for (int32_t i = nt - 1; i >= 0; --i) {
          // In every pass the slope by the pass's own variable is advanced before the value it is
          // taken from, as it needs the old value.
          pt = pt * t + p;
          p = p * t + c[i];
        }
        qs = qs * s + q;
        q = q * s + p;
        // The slope by t is just another polynomial in s here, and in r further out, so it follows
        // the plain Horner rule with pt as its coefficient.
        qt = qt * s + pt;
      }
      Pr = Pr * r + P;
      P = P * r + q;
      Pt = Pt * r + qt;
      Ps = Ps * r + qs;
    }
  *f = e * P;
  // Only df_dt is tested. When it is given, df_ds and df_dr must be valid too; when it is null,
  // they are not touched. The exponent does not contain t, so the slope by t has no additional
  // term, while those by s and r gain -2 beta P and -alpha P.
  if (df_dt == nullptr) return;
  *df_dt = e * Pt;
  *df_ds = e * (Ps - 2.0 * beta * P);
  *df_dr = e * (Pr - alpha * P);
}

void nddo_three_centre_function_block(double* out, const double* A, const double* B, const double* C,
                                      const NddoFunction3* functions, int32_t lA, int32_t lB, int32_t deriv) {
  if (lA > kMaxL || lB > kMaxL)
    run_fatal_stop_printf("\n NDDO three-centre functions: shells above f (l=%d) are not available\n",
                          std::max(lA, lB));
  // Built before the frame, so coincident atoms stop the run before a direction is taken from v.
  const Triangle tri(A, B, C);
  const double *v = tri.v, *ac = tri.ac, *bc = tri.bc;
  const double r = tri.r, rac = tri.rac, rbc = tri.rbc, t = tri.t, s = tri.s;
  const int32_t order = deriv != 0 ? 1 : 0, lmax = std::max(lA, lB);
  double frame[36], Dstore[4][4 * 49];
  double* D[4] = {Dstore[0], Dstore[1], Dstore[2], Dstore[3]};
  ang_axis_frame(frame, v, order);
  ang_rotation_matrices(D, frame, lmax, order);
  double cm[3];
  // C is measured from the bond's midpoint. The component along the bond is not formed, because t,
  // s and r already fix it.
  for (int32_t k = 0; k < 3; ++k) cm[k] = C[k] - 0.5 * (A[k] + B[k]);
  const double x = frame[0] * cm[0] + frame[1] * cm[1] + frame[2] * cm[2];
  const double y = frame[3] * cm[0] + frame[4] * cm[1] + frame[5] * cm[2];
  // Derivatives of t, s, r, x, y by the six coordinates of A and B.
  double dvar[5][6];
  // The rows of dvar are t, s, r, x, y; columns 0 to 2 belong to A and 3 to 5 to B. Without
  // derivatives the table stays unset and is not read.
  if (deriv != 0)
    for (int32_t k = 0; k < 3; ++k) {
      const double* dF = frame + 9 + 9 * k;  // d frame / d v_k
      const double dF0 = dF[0] * cm[0] + dF[1] * cm[1] + dF[2] * cm[2];
      const double dF1 = dF[3] * cm[0] + dF[4] * cm[1] + dF[5] * cm[2];
      // Moving A changes rac by ac/rac and r by v/r; moving B changes rbc by bc/rbc and r by -v/r.
      // The quotient rule for t = (rbc - rac)/r gives these two lines.
      dvar[0][k] = -ac[k] / (rac * r) - t * v[k] / (r * r);
      dvar[0][3 + k] = bc[k] / (rbc * r) + t * v[k] / (r * r);
      dvar[1][k] = 0.5 * (ac[k] / rac - v[k] / r);
      dvar[1][3 + k] = 0.5 * (bc[k] / rbc + v[k] / r);
      dvar[2][k] = v[k] / r;
      dvar[2][3 + k] = -v[k] / r;
      // Two effects add up: the frame turns with v = A - B, so its part changes sign between A and
      // B, while the midpoint moves by half a step with either atom, giving the same -0.5 for
      // both.
      dvar[3][k] = dF0 - 0.5 * frame[k];
      dvar[3][3 + k] = -dF0 - 0.5 * frame[k];
      dvar[4][k] = dF1 - 0.5 * frame[3 + k];
      dvar[4][3 + k] = -dF1 - 0.5 * frame[3 + k];
    }
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  std::memset(out, 0, sizeof(double) * size * (deriv != 0 ? 6 : 1));
  // The length 25 is the largest number of functions per pair: 1 + 3 + 3 + 2 * 3 * 3 for two f
  // shells.
  double f[25], ft[25], fs[25], fr[25], T[5][49], Tx[49], Ty[49], U[49], X[49], Y1[3][49], Y2[3][49], Cq[49];
  const NddoFunction3* fn = functions;
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= lA; ++l1) {
      const int32_t count = 1 + l1 + l2 + 2 * l1 * l2, n1 = 2 * l1 + 1, n2 = 2 * l2 + 1, nn = n1 * n2;
      // fn runs on through the pairs without a reset, so the functions must be stored in this loop
      // order. The null passed for ft makes the evaluator return before it writes fs or fr.
      for (int32_t k = 0; k < count; ++k, ++fn)
        nddo_eval_three_variable_function(f + k, deriv != 0 ? ft + k : nullptr, fs + k, fr + k, fn, t, s, r);
      nddo_azimuthal_block(T[0], f, x, y, l1, l2);
      if (deriv == 0) {
        rotate_block(X, D[l2], T[0], D[l1], n1, n2, U);
        store_block(out, X, cols, l1, l2, false);
        continue;
      }
      // The block depends linearly on the functions, so feeding it their slopes gives its
      // derivatives by t, s and r. Those by x and y need the separate gradient call.
      nddo_azimuthal_block(T[1], ft, x, y, l1, l2);
      nddo_azimuthal_block(T[2], fs, x, y, l1, l2);
      nddo_azimuthal_block(T[3], fr, x, y, l1, l2);
      nddo_azimuthal_block_gradient(Tx, Ty, f, x, y, l1, l2);
      // The block under the derivatives of the two rotations, by d_k: the
      // same for A (q = k) and B (q = k + 3), with the opposite sign.
      for (int32_t k = 0; k < 3; ++k) {
        rotate_block(Y2[k], D[l2] + (k + 1) * n2 * n2, T[0], D[l1], n1, n2, U);
        rotate_block(Y1[k], D[l2], T[0], D[l1] + (k + 1) * n1 * n1, n1, n2, U);
      }
      for (int32_t q = 0; q < 6; ++q) {
        const int32_t k = q % 3;
        // The rotations depend on the positions through v = A - B alone, hence the opposite sign
        // for B.
        const double sign = q < 3 ? 1.0 : -1.0;
        for (int32_t e = 0; e < nn; ++e)
          Cq[e] = T[1][e] * dvar[0][q] + T[2][e] * dvar[1][q] + T[3][e] * dvar[2][q] + Tx[e] * dvar[3][q] +
                  Ty[e] * dvar[4][q];
        // Cq is the bond-frame block differentiated through its five variables; it is turned with
        // the fixed rotations before the two rotation terms are added.
        rotate_block(X, D[l2], Cq, D[l1], n1, n2, U);
        for (int32_t e = 0; e < nn; ++e) X[e] += sign * Y2[k][e];
        for (int32_t e = 0; e < nn; ++e) X[e] += sign * Y1[k][e];
        store_block(out + q * size, X, cols, l1, l2, false);
      }
    }
}

void nddo_three_centre_function_block_value(double* out, const double* A, const double* B, const double* C,
                                            const NddoFunction3* functions, int32_t lA, int32_t lB) {
  nddo_three_centre_function_block(out, A, B, C, functions, lA, lB, 0);
}

void nddo_three_centre_function_sum(double* out, const double* A, const double* B, const double* const* C,
                                    const NddoFunction3* const* functions, int32_t count, int32_t lA, int32_t lB) {
  if (lA > kMaxL || lB > kMaxL)
    run_fatal_stop_printf("\n NDDO three-centre functions: shells above f (l=%d) are not available\n",
                          std::max(lA, lB));
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  std::memset(out, 0, sizeof(double) * rows * cols);
  // Without third atoms the result is the zero matrix already written above.
  if (count < 1) return;
  double v[3];
  for (int32_t k = 0; k < 3; ++k) v[k] = A[k] - B[k];
  double frame[36], Dstore[4][4 * 49];
  double* D[4] = {Dstore[0], Dstore[1], Dstore[2], Dstore[3]};
  ang_axis_frame(frame, v, 0);
  ang_rotation_matrices(D, frame, std::max(lA, lB), 0);
  // Bond-frame blocks of every shell pair, summed over the third atoms.
  double sum[16][49], T[49], f[25];
  // Row l2 * 4 + l1 collects one shell pair, whatever lA and lB are.
  std::memset(sum, 0, sizeof sum);
  for (int32_t c = 0; c < count; ++c) {
    const Triangle tri(A, B, C[c]);
    double cm[3];
    for (int32_t k = 0; k < 3; ++k) cm[k] = C[c][k] - 0.5 * (A[k] + B[k]);
    const double x = frame[0] * cm[0] + frame[1] * cm[1] + frame[2] * cm[2];
    const double y = frame[3] * cm[0] + frame[4] * cm[1] + frame[5] * cm[2];
    // Functions of one area mostly share their exponents: the exponential
    // is formed again only when they change.
    double beta = 0.0, alpha = 0.0, e = 1.0;
    const NddoFunction3* fn = functions[c];
    for (int32_t l2 = 0; l2 <= lB; ++l2)
      for (int32_t l1 = 0; l1 <= lA; ++l1) {
        const int32_t n = 1 + l1 + l2 + 2 * l1 * l2, nn = (2 * l1 + 1) * (2 * l2 + 1);
        for (int32_t k = 0; k < n; ++k, ++fn) {
          // An exact comparison suffices: for one triangle the exponential depends on nothing but
          // these two numbers. The start values 0, 0 and 1 already fit, as exp(0) = 1, and they
          // are set anew for every third atom because s changes.
          if (fn->a[0] != beta || fn->a[1] != alpha) {
            beta = fn->a[0];
            alpha = fn->a[1];
            e = std::exp(-(alpha * tri.r + 2.0 * beta * tri.s));
          }
          f[k] = e * three_variable_polynomial(fn, tri.t, tri.s, tri.r);
        }
        nddo_azimuthal_block(T, f, x, y, l1, l2);
        double* acc = sum[l2 * 4 + l1];
        // The rotation is linear and the same for all third atoms, so adding the blocks here and
        // turning the sum once gives the same matrix, up to rounding, as turning each.
        for (int32_t q = 0; q < nn; ++q) acc[q] += T[q];
      }
  }
  double X[49], U[49];
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= lA; ++l1) {
      rotate_block(X, D[l2], sum[l2 * 4 + l1], D[l1], 2 * l1 + 1, 2 * l2 + 1, U);
      store_block(out, X, cols, l1, l2, false);
    }
}

double nddo_check_three_variable_function(const NddoFunction3* fn, double t, double s, double r) {
  double f, d[3], p, m;
  nddo_eval_three_variable_function(&f, d, d + 1, d + 2, fn, t, s, r);
  std::printf("t,s,r=%15.12lf,%15.12lf,%15.12lf\n", t, s, r);
  const char* names[3] = {"ft", "fs", "fr"};
  double worst = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    double x[3] = {t, s, r};
    x[k] += 1e-4;
    nddo_eval_three_variable_function(&p, nullptr, nullptr, nullptr, fn, x[0], x[1], x[2]);
    // x[k] already stands one step above the point, so taking off two steps lands one step below
    // it.
    x[k] -= 2e-4;
    nddo_eval_three_variable_function(&m, nullptr, nullptr, nullptr, fn, x[0], x[1], x[2]);
    // The difference is analytic minus numerical, the reverse of the matrix check below; the
    // returned maximum uses its size.
    const double diff = d[k] - (p - m) / 2e-4;
    worst = std::max(worst, std::fabs(diff));
    std::printf("%s=%15.12lf (%15.12lf)\n", names[k], d[k], diff);
  }
  std::fflush(stdout);
  return worst;
}

double nddo_check_three_centre_derivatives(double* A, double* B, const double* C, const NddoFunction3* functions,
                                           int32_t lA, int32_t lB) {
  const int32_t cols = (lA + 1) * (lA + 1), rows = (lB + 1) * (lB + 1);
  const int64_t size = static_cast<int64_t>(rows) * cols;
  // Six analytic matrices come first, then one each for the two displaced blocks and the
  // differences.
  double* d = mem_take<double>(9 * size);
  double* plus = d + 6 * size;
  double* minus = plus + size;
  double* diff = minus + size;
  nddo_three_centre_function_block(d, A, B, C, functions, lA, lB, 1);
  const char letter[3] = {'x', 'y', 'z'};
  double worst = 0.0;
  for (int32_t i = 0; i < 6; ++i) {
    // Indices 0 to 2 move A and 3 to 5 move B, matching the order of the derivative matrices.
    double* P = i < 3 ? A : B;
    const double keep = P[i % 3];
    P[i % 3] = keep + 1e-4;
    nddo_three_centre_function_block_value(plus, A, B, C, functions, lA, lB);
    P[i % 3] = keep - 1e-4;
    nddo_three_centre_function_block_value(minus, A, B, C, functions, lA, lB);
    P[i % 3] = keep;
    for (int64_t e = 0; e < size; ++e) {
      diff[e] = (plus[e] - minus[e]) * 5000.0 - d[i * size + e];
      worst = std::max(worst, std::fabs(diff[e]));
    }
    std::printf("F%c%c:\n", letter[i % 3], i < 3 ? 'i' : 'j');
    vec_print_matrix(d + i * size, cols, rows, 0);
    std::printf("d:\n");
    vec_print_matrix(diff, cols, rows, 0);
  }
  std::fflush(stdout);
  mem_release(d);
  return worst;
}

void nddo_print_three_centre_comparison(const double* A, const double* B, const double* C, const NddoSpecies* a,
                                        const NddoSpecies* b, const NddoSpecies* c, const NddoTriple* triple) {
  std::printf("(%d,%d;%d)\n", a->atom, b->atom, c->atom);
  const Triangle tri(A, B, C);
  // The given positions, then the standard placement of the same triangle.
  double placed[2][9];
  for (int32_t k = 0; k < 3; ++k) {
    placed[0][k] = A[k];
    placed[0][3 + k] = B[k];
    placed[0][6 + k] = C[k];
  }
  const double r = tri.r;
  // The height of C above the bond follows from t, s and r. For r = 4, rac = 3, rbc = 5 it is
  // sqrt(2 * 6 * 0.75) = 3, and z is (25 - 9) / 8 = 2, so C lies at (3, 0, 2). The maximum with 0
  // keeps rounding on a collinear triangle from reaching the square root.
  const double height = std::sqrt(std::max(0.0, tri.s * (r + tri.s) * (1.0 - tri.t * tri.t)));
  const double standard[9] = {0.0, 0.0, 0.5 * r, 0.0, 0.0, -0.5 * r,
                              height, 0.0, (tri.rbc * tri.rbc - tri.rac * tri.rac) / (2.0 * r)};
  std::memcpy(placed[1], standard, sizeof standard);
  const char* names[4] = {"oo", "vo", "ov", "vv"};
  double reference[256], model[256];
  // Both passes describe the same triangle, so the printed distances agree up to rounding, while
  // the matrices change with the orientation.
  for (const double* x : placed) {
    const double *xa = x, *xb = x + 3, *xc = x + 6;
    const Triangle t(xa, xb, xc);
    std::printf("ri=%9.6lf,%9.6lf,%9.6lf\n", xa[0], xa[1], xa[2]);
    std::printf("rj=%9.6lf,%9.6lf,%9.6lf\n", xb[0], xb[1], xb[2]);
    std::printf("rk=%9.6lf,%9.6lf,%9.6lf\n", xc[0], xc[1], xc[2]);
    std::printf("rij=%9.6lf rik=%9.6lf rjk=%9.6lf\n", t.r, t.rac, t.rbc);
    for (int32_t area = 0; area < 4; ++area) {
      // Bit 0 picks the set of A and bit 1 that of B, giving the order oo, vo, ov, vv of the
      // names; the lists of the triple are indexed the same way.
      const bool a_v = (area & 1) != 0, b_v = (area & 2) != 0;
      const int32_t La = a_v ? a->Lv : a->Lo, Lb = b_v ? b->Lv : b->Lo;
      // A negative L means that the species lacks this set, so the area is left out.
      if (La < 0 || Lb < 0) continue;
      const int32_t cols = (La + 1) * (La + 1), rows = (Lb + 1) * (Lb + 1), n = rows * cols;
      nddo_third_atom_potential_block(reference, xa, xb, xc, a, b, c, 1.0, a_v ? 1 : 0, b_v ? 1 : 0, 0);
      nddo_three_centre_function_block(model, xa, xb, xc, triple->list[area], La, Lb, 0);
      double worst = 0.0;
      for (int32_t e = 0; e < n; ++e) {
        // The model is overwritten by its deviation from the reference, which is what the second
        // matrix shows.
        model[e] -= reference[e];
        worst = std::max(worst, std::fabs(model[e]));
      }
      std::printf("F%s:\n", names[area]);
      vec_print_matrix(reference, cols, rows, 0);
      std::printf("max(%s)=%12.10lf\n", names[area], worst);
      vec_print_matrix(model, cols, rows, 0);
    }
  }
  std::fflush(stdout);
}

}  // namespace kelvane
