// Random numbers, inverse error function, switching functions, cut-offs and
// splines.
#include "linalg/special.h"

#include <cmath>
#include <cstdio>

namespace kelvane {

namespace {

// Closed formulas give the functions and their derivatives, with shared kernels behind the public
// variants. Both switching functions compute f and 1 - f^2 in their own way and pass them to
// tanh_chain; the cut-offs lead to cutoff_core; the two spline routines share the knot search.
// Random numbers come from this one state, which each draw advances, so points in the ball also
// shift the later numbers of the sequence.
uint64_t random_state = 1;

constexpr uint64_t kMultiplier = 0x2875A2E7B175ull;  // 44485709377909
// The 64-bit product wraps modulo 2^64, a multiple of 2^48, so masking still leaves the exact
// residue.
constexpr uint64_t kMask48 = (uint64_t{1} << 48) - 1;
const double kSqrt3 = std::sqrt(3.0);

void write_order(double* out, int32_t order, double v0, double v1, double v2, double v3) {
  out[0] = v0;
  if (order >= 1) out[1] = v1;
  if (order >= 2) out[2] = v2;
  if (order >= 3) out[3] = v3;
}

// Derivatives of tanh(u(x)), u = sqrt(3) x / (1 - x^2), from the value f and
// T = 1 - f^2.
void tanh_chain(double* out, double x, double f, double T, int32_t order) {
  const double x2 = x * x, w = 1.0 - x2;
  const double u1 = kSqrt3 * (1.0 + x2) / (w * w);
  const double u2 = 2.0 * kSqrt3 * x * (3.0 + x2) / (w * w * w);
  const double u3 = 6.0 * kSqrt3 * (1.0 + 6.0 * x2 + x2 * x2) / (w * w * w * w);
  const double d1 = T * u1;
  const double d2 = T * (u2 - 2.0 * f * u1 * u1);
  // This is d2 differentiated once more with T' = -2 f T u1; the part from T' collapses to -2 f u1
  // d2.
  const double d3 = -2.0 * f * u1 * d2 + T * (u3 - 2.0 * T * u1 * u1 * u1 - 4.0 * f * u1 * u2);
  write_order(out, order, f, d1, d2, d3);
}

// prefactor * exp(-u (1 + H/v)) with H = K e^(-Q/u) and v falling as u grows
// (dv/du = -1), with derivatives with respect to u.
void cutoff_core(double* out, double u, double v, double Q, double K, double prefactor,
                 int32_t order) {
  // With H left at zero p1 is 1 and p2 = p3 = 0, so the result is the plain exponential F, -F, F,
  // -F.
  double H = 0.0, H1 = 0.0, H2 = 0.0, H3 = 0.0;
  const double E = u > 0.0 ? std::exp(-Q / u) : 0.0;
  // The test also keeps 0 times infinity, a NaN, out of H2 and H3: at u = 1e-100 the power 1/u^4
  // exceeds the double range.
  if (E > 0.0) {
    // Where e^(-Q/u) underflows all its derivatives vanish as well.
    const double iu = 1.0 / u, iu2 = iu * iu, iu3 = iu2 * iu, iu4 = iu2 * iu2;
    const double a = Q * Q * iu4 - 2.0 * Q * iu3;
    const double a1 = -4.0 * Q * Q * iu4 * iu + 6.0 * Q * iu4;
    H = K * E;
    H1 = H * Q * iu2;
    H2 = H * a;
    H3 = H * (Q * iu2 * a + a1);
  }
  // N = u H turns the exponent into -(u + N/v); p1, p2 and p3 are the derivatives of u + N/v,
  // where each derivative of 1/v adds a positive term because v falls.
  const double N = u * H, N1 = H + u * H1, N2 = 2.0 * H1 + u * H2, N3 = 3.0 * H2 + u * H3;
  const double iv = 1.0 / v, iv2 = iv * iv, iv3 = iv2 * iv, iv4 = iv2 * iv2;
  const double p1 = 1.0 + (N1 * iv + N * iv2);
  const double p2 = N2 * iv + 2.0 * N1 * iv2 + 2.0 * N * iv3;
  const double p3 = N3 * iv + 3.0 * N2 * iv2 + 6.0 * N1 * iv3 + 6.0 * N * iv4;
  const double F = prefactor * std::exp(-u * (1.0 + H / v));
  write_order(out, order, F, -p1 * F, (p1 * p1 - p2) * F, (-p1 * p1 * p1 + 3.0 * p1 * p2 - p3) * F);
}

void exp_cutoff(double* out, double x, double xc, int32_t order, double W, double K, double Q) {
  if (x >= xc) {
    write_order(out, order, 0.0, 0.0, 0.0, 0.0);
  } else if (x <= xc - W) {
    const double e = std::exp(-x);
    write_order(out, order, e, -e, e, -e);
  } else {
    // u runs from 0 to W and v = W - u. The prefactor restores e^-x: for W = 1.48, xc = 10 and x =
    // 9, u is 0.48 and e^-8.52 e^-0.48 = e^-9. The damping term vanishes with its derivatives as u
    // goes to 0, which joins the plain branch smoothly.
    cutoff_core(out, x - xc + W, xc - x, Q, K, std::exp(W - xc), order);
  }
}

// Knot interval of t: the largest i from last-1 down to 1 with x_i <= t, else 0.
int32_t spline_interval(const double* x, int32_t last, double t) {
  // The knots must ascend. A t beyond the last knot stays in the last interval and one before the
  // first ends in interval 0, so extrapolation uses the end intervals.
  int32_t i = last - 1;
  while (i > 0 && !(x[i] <= t)) --i;
  return i < 0 ? 0 : i;
}

}  // namespace

double vec_random_uniform(uint32_t seed) {
  // Seed 0 continues the sequence. The multiplier is odd and a seed is nonzero and below 2^48, so
  // the state never becomes 0 and the result lies strictly between 0 and 1.
  if (seed != 0) random_state = seed;
  random_state = (random_state * kMultiplier) & kMask48;
  return std::ldexp(static_cast<double>(random_state), -48);
}

void vec_random_in_unit_ball(double* v, int32_t n) {
  // The accepted share is the ball's part of the cube, about 0.79 for n = 2, 0.52 for n = 3 and
  // 0.0025 for n = 10, so the number of rounds grows fast with n.
  for (;;) {
    double r2 = 0.0;
    for (int32_t i = 0; i < n; ++i) v[i] = 2.0 * vec_random_uniform(0) - 1.0;
    for (int32_t i = 0; i < n; ++i) r2 += v[i] * v[i];
    if (r2 > 0.0 && r2 <= 1.0) return;
  }
}

double vec_inverse_erf_estimate(double y) {
  const double l = std::log1p(-y * y);
  const double b = 0.5 * l + 4.546884979448285;
  // l is not positive, so the inner root is at least abs(b) and the outer root has a real value; y
  // = 0 gives 0.
  const double x = std::sqrt(std::sqrt(b * b - 7.142230224076254 * l) - b);
  return y < 0.0 ? -x : x;
}

double vec_inverse_erf(double y) {
  double x = vec_inverse_erf_estimate(y);
  for (int step = 0; step < 4; ++step) {
    // The divisor is the slope of erf, 2/sqrt(pi) e^(-x^2). Newton's error shrinks quadratically,
    // so a step of 1e-8, already added when it is tested, leaves an error near rounding.
    const double delta = (y - std::erf(x)) / (1.1283791670955126 * std::exp(-x * x));
    x += delta;
    if (std::fabs(delta) <= 1e-8) break;
  }
  return x;
}

void vec_inverse_erf_test(double x, int32_t count) {
  for (int32_t i = 0; i <= count; ++i) {
    const double y = 1.0 - std::exp(-i * x);
    if (y >= 1.0) break;
    const double inverse = vec_inverse_erf(y);
    std::printf("x=%18.15lf y=%18.15lf d=%18.15lf\n", inverse, y, y - std::erf(inverse));
  }
}

void vec_switching_function(double* out, double x, int32_t order) {
  if (x <= -1.0 || x >= 1.0) {
    write_order(out, order, x < 0.0 ? -1.0 : 1.0, 0.0, 0.0, 0.0);
    return;
  }
  // g is -2u at abs(x), so e cannot exceed 1 and tanh u = (1 - e)/(1 + e); expm1 keeps the digits
  // of 1 - e near x = 0. At x = 0.5, e is 0.0993 and the magnitude 0.8193.
  const double g = -2.0 * kSqrt3 * std::fabs(x) / (1.0 - x * x);
  const double e = std::exp(g);
  const double magnitude = -std::expm1(g) / (e + 1.0);
  const double f = x < 0.0 ? -magnitude : magnitude;
  // 1 - tanh^2 from the same exponential, without cancellation near +-1.
  const double T = 4.0 * e / ((1.0 + e) * (1.0 + e));
  tanh_chain(out, x, f, T, order);
}

void vec_switching_function_ratio(double* out, double x, int32_t order) {
  if (x <= -1.0 || x >= 1.0) {
    write_order(out, order, x < 0.0 ? -1.0 : 1.0, 0.0, 0.0, 0.0);
    return;
  }
  // (e^a - e^b) / (e^a + e^b), both exponentials divided by the larger one so
  // that nothing overflows near the ends of the interval.
  const double a = kSqrt3 / (1.0 - x), b = kSqrt3 / (1.0 + x);
  const double top = a > b ? a : b;
  const double ea = std::exp(a - top), eb = std::exp(b - top);
  const double sum = ea + eb;
  tanh_chain(out, x, (ea - eb) / sum, 4.0 * ea * eb / (sum * sum), order);
}

void vec_switching_function_test() {
  const double h = 1e-5;
  for (int32_t k = 0; k <= 1000; ++k) {
    const double x = -1.0 + 0.002 * k;
    double f[4], fp[4], fm[4];
    vec_switching_function(f, x, 3);
    vec_switching_function(fp, x + h, 3);
    vec_switching_function(fm, x - h, 3);
    std::printf("%9.6lf %18.15lf %18.15lf %18.15lf %18.15lf %18.15lf %18.15lf %18.15lf\n", x, f[0],
                f[1], (fp[0] - fm[0]) / (2 * h), f[2], (fp[1] - fm[1]) / (2 * h), f[3],
                (fp[2] - fm[2]) / (2 * h));
  }
}

void vec_exp_cutoff_narrow(double* out, double x, double xc, int32_t order) {
  exp_cutoff(out, x, xc, order, 1.4825738233405736, 1.0970752212239354, 1.4851353844781423);
}

void vec_exp_cutoff_wide(double* out, double x, double xc, int32_t order) {
  exp_cutoff(out, x, xc, order, 3.158310080245582, 2.6261617624290743, 3.443525747889548);
}

void vec_exp_cutoff_general(double* out, double x, double b, double c, double d, int32_t order) {
  // x must stay below b, since v = b - x is a divisor; x <= 0 gives plain e^-x.
  cutoff_core(out, x, b - x, c, d, 1.0, order);
}

double vec_spline_value(const double* x, const double* y, const double* z, int32_t last,
                        double t) {
  const int32_t i = spline_interval(x, last, t);
  const double h = x[i + 1] - x[i], d = t - x[i], e = x[i + 1] - t;
  // Left of the knots the cubic term is replaced by its tangent at x_i, so value and slope join.
  // Knots 0, 1 with y = 0, 1 and z = 1/3 (x^2) give 0 at t = -1.
  if (d < 0.0) return (e * y[i] + d * y[i + 1] - d * h * (2.0 * h * z[i] + h * z[i + 1])) / h;
  if (e < 0.0) return (e * y[i] + d * y[i + 1] - e * h * (h * z[i] + 2.0 * h * z[i + 1])) / h;
  return (e * y[i] + d * y[i + 1] - e * d * ((h + e) * z[i] + (h + d) * z[i + 1])) / h;
}

double vec_spline_derivative(const double* x, const double* y, const double* z, int32_t last,
                             double t) {
  // Clamping returns the end slope outside the knots, the constant slope of the linear
  // extrapolation in vec_spline_value.
  const double c = t < x[0] ? x[0] : (t > x[last] ? x[last] : t);
  const int32_t i = spline_interval(x, last, c);
  const double h = x[i + 1] - x[i], e = x[i + 1] - c, d = c - x[i];
  return (((e + h) * z[i] + (d + h) * z[i + 1]) * (d - e) + (y[i + 1] - y[i]) -
          (z[i + 1] - z[i]) * e * d) /
         h;
}

}  // namespace kelvane
