// Lebedev orbits and rules, the degree table and the Gauss-Legendre rules.
#include "grid/grid_rules.h"

#include <cmath>

namespace kelvane {

namespace {

// Supplies quadrature points and weights for the unit sphere and for an interval. A sphere rule is
// a list of orbits: grid_lebedev_sphere finds the rule by its point count and has
// grid_generate_orbit expand each orbit's code and parameters into points, appended one after
// another. The interval rules are computed together on first use and then copied out by
// grid_interval_rule_half. The public functions return the number of points, with 0 for an
// argument they do not support; the degree lookup can also return a negative count.
struct LebedevOrbit {
  int32_t code;
  double a, b, weight;
};

#include "grid/grid_lebedev_table.inc"

// Entry k: the rule exact to degrees 2k and 2k + 1 (negative: none stored).
constexpr int32_t kCountByDegree[66] = {
    0,     6,     14,    26,    38,    50,    74,    86,    110,   146,   170,
    194,   230,   266,   302,   350,   -386,  434,   -482,  -530,  590,   -650,
    -698,  770,   -830,  -890,  974,   -1046, -1118, 1202,  -1274, -1358, 1454,
    -1538, -1622, 1730,  -1814, -1910, 2030,  -2126, -2222, 2354,  -2450, -2558,
    2702,  -2810, -2930, 3074,  -3182, -3314, 3470,  -3590, -3722, 3890,  -4010,
    -4154, 4334,  -4466, -4610, 4802,  -4934, -5090, 5294,  -5438, -5606, 5810};

// Takes the pointer by reference and moves it on by one point, so successive calls append.
inline void put(double*& p, double x, double y, double z) {
  p[0] = x;
  p[1] = y;
  p[2] = z;
  p += 3;
}

// The eight sign patterns of (p, q, r), the last coordinate fastest.
inline void signs(double*& out, double p, double q, double r) {
  // Writes eight points. A zero coordinate would give duplicates, which is why the orbits on axes
  // and coordinate planes are written out separately.
  put(out, p, q, r);
  put(out, p, q, -r);
  put(out, p, -q, r);
  put(out, p, -q, -r);
  put(out, -p, q, r);
  put(out, -p, q, -r);
  put(out, -p, -q, r);
  put(out, -p, -q, -r);
}

// Gauss-Legendre half rules of 2n points, n = 1 ... 30: pair n(n-1)/2 + i
// holds node i of rule n. Newton on P_2n in long double, then rounded.
struct IntervalRules {
  // Rules 1 to 30 hold 30 * 31 / 2 = 465 pairs of node and weight, hence 930 doubles.
  double pair[930];
  IntervalRules() {
    // P_N(x) and P_N'(x) by the three-term recurrence.
    auto legendre = [](int N, long double x, long double* derivative) {
      // At the end p1 is P_N and p0 is P_(N-1), which the derivative formula needs. It divides by
      // x * x - 1, so x must stay away from -1 and 1; the roots lie strictly between them.
      long double p0 = 1, p1 = x;
      for (int k = 2; k <= N; ++k) {
        const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      *derivative = N * (x * p1 - p0) / (x * x - 1);
      return p1;
    };
    for (int n = 1; n <= 30; ++n) {
      const int N = 2 * n;
      for (int i = 0; i < n; ++i) {
        // Root i + 1 counted from the largest, stored from the smallest.
        long double x = std::cos(3.14159265358979323846264338327950288L * (i + 0.75L) / (N + 0.5L));
        long double derivative = 0;
        for (int iteration = 0; iteration < 100; ++iteration) {
          const long double step = legendre(N, x, &derivative) / derivative;
          x -= step;
          // Rounding may keep the step above this limit, in which case the cap of 100 iterations
          // ends the loop.
          if (std::fabs(step) < 1e-19L) break;
        }
        // The loop leaves the derivative of the point before the last step, so it is evaluated
        // again at the final x for the weight.
        legendre(N, x, &derivative);
        // For n = 1, x * x = 1/3 and the squared derivative is 3, so the weight is 2 / (2/3 * 3) =
        // 1.
        const long double w = 2 / ((1 - x * x) * derivative * derivative);
        // Roots are found from the largest down but stored ascending: for n = 2 the pairs start at
        // 1, and i = 0 goes to pair 2.
        double* slot = pair + 2 * (n * (n - 1) / 2 + (n - 1 - i));
        slot[0] = static_cast<double>(x);
        slot[1] = static_cast<double>(w);
      }
    }
  }
};

}  // namespace

const int32_t kLebedevRuleSizes[kLebedevSizeCount] = {
    6,   14,  26,  38,  50,   74,   86,   110,  146,  170,  194,  230,  266,  302,  350,  434,
    590, 770, 974, 1202, 1454, 1730, 2030, 2354, 2702, 3074, 3470, 3890, 4334, 4802, 5294, 5810};
// Runs parallel to the sizes above: entry 15 pairs 434 points with degree 35. Both lists must be
// changed together.
const int32_t kLebedevRuleDegrees[kLebedevSizeCount] = {
    3,  5,  7,  9,  11, 13, 15, 17,  19,  21,  23,  25,  27,  29,  31,  35,
    41, 47, 53, 59, 65, 71, 77, 83, 89, 95, 101, 107, 113, 119, 125, 131};

// The caller provides room for the orbit, up to 48 points. Parameters a and b are read only by the
// codes that need them, and weight applies to each point, not to the orbit as a whole. An unknown
// code writes nothing and returns 0.
int32_t grid_generate_orbit(double* points, double* weights, int32_t code, double a, double b,
                            double weight) {
  double* p = points;
  int32_t n = 0;
  switch (code) {
    case 1:
      put(p, 1, 0, 0);
      put(p, -1, 0, 0);
      put(p, 0, 1, 0);
      put(p, 0, -1, 0);
      put(p, 0, 0, 1);
      put(p, 0, 0, -1);
      n = 6;
      break;
    case 2: {
      const double s = 0.7071067811865475;
      put(p, 0, s, s);
      put(p, 0, s, -s);
      put(p, 0, -s, s);
      put(p, 0, -s, -s);
      put(p, s, 0, s);
      put(p, s, 0, -s);
      put(p, -s, 0, s);
      put(p, -s, 0, -s);
      put(p, s, s, 0);
      put(p, s, -s, 0);
      put(p, -s, s, 0);
      put(p, -s, -s, 0);
      n = 12;
      break;
    }
    case 3:
      signs(p, 0.5773502691896258, 0.5773502691896258, 0.5773502691896258);
      n = 8;
      break;
    case 4: {
      // Follows from 2 a a + c c = 1, so a a must not exceed 1/2; a = 0.5 gives c = 0.7071.
      const double c = std::sqrt(1.0 - (a + a) * a);
      signs(p, a, a, c);
      // (+-a, +-c, +-a): the middle sign turns before the last.
      put(p, a, c, a);
      put(p, a, -c, a);
      put(p, a, c, -a);
      put(p, a, -c, -a);
      put(p, -a, c, a);
      put(p, -a, -c, a);
      put(p, -a, c, -a);
      put(p, -a, -c, -a);
      // (+-c, +-a, +-a): the first sign fastest, then the last, then the middle.
      put(p, c, a, a);
      put(p, -c, a, a);
      put(p, c, a, -a);
      put(p, -c, a, -a);
      put(p, c, -a, a);
      put(p, -c, -a, a);
      put(p, c, -a, -a);
      put(p, -c, -a, -a);
      n = 24;
      break;
    }
    case 5: {
      const double c = std::sqrt(1.0 - a * a);
      // Six placements of (u, v) around the zero coordinate, each with the
      // signs ++, +-, -+, --.
      const double uv[6][2] = {{a, c}, {c, a}, {a, c}, {c, a}, {a, c}, {c, a}};
      const int zero[6] = {2, 2, 1, 1, 0, 0};
      for (int g = 0; g < 6; ++g) {
        for (int s = 0; s < 4; ++s) {
          // Bit 1 of s flips u and bit 0 flips v, so s = 1 gives (+, -) and s = 2 gives (-, +).
          const double u = (s & 2) ? -uv[g][0] : uv[g][0], v = (s & 1) ? -uv[g][1] : uv[g][1];
          if (zero[g] == 2) put(p, u, v, 0);
          else if (zero[g] == 1) put(p, u, 0, v);
          else put(p, 0, u, v);
        }
      }
      n = 24;
      break;
    }
    case 6: {
      // Puts the point on the unit sphere; a a + b b must not exceed 1. The six calls below cover
      // all orders of the three coordinates.
      const double c = std::sqrt(1.0 - a * a - b * b);
      signs(p, a, b, c);
      signs(p, a, c, b);
      signs(p, b, a, c);
      signs(p, b, c, a);
      signs(p, c, a, b);
      signs(p, c, b, a);
      n = 48;
      break;
    }
    default:
      return 0;
  }
  for (int32_t i = 0; i < n; ++i) weights[i] = weight;
  return n;
}

int32_t grid_lebedev_count_for_degree(int32_t degree) {
  // Degrees 16 and 17 share entry 8 and give 110. Degree 33 gives -386, so a caller has to test
  // the sign before using the result as a count.
  if (degree < 2 || degree > 131) return 0;
  return kCountByDegree[degree / 2];
}

int32_t grid_lebedev_sphere(double* points, double* weights, int32_t count) {
  int32_t rule = -1;
  for (int32_t k = 0; k < kLebedevRuleCount; ++k)
    if (kLebedevSizes[k] == count) rule = k;
  if (rule < 0) return 0;
  int32_t total = 0;
  // The orbits of a rule end where those of the next begin, so the offset table needs one entry
  // more than there are rules.
  for (int32_t o = kLebedevFirstOrbit[rule]; o < kLebedevFirstOrbit[rule + 1]; ++o) {
    const LebedevOrbit& orbit = kLebedevOrbits[o];
    // The running total is also the write position, three doubles per point and one weight. The
    // arrays must hold count points.
    total += grid_generate_orbit(points + 3 * total, weights + total, orbit.code, orbit.a, orbit.b,
                                 orbit.weight);
  }
  return total;
}

int32_t grid_interval_rule_half(double* nodes, double* weights, int32_t n) {
  if (n < 1 || n > 30) return 0;
  // Built on the first valid call and kept; C++ initialises a local static once, even with
  // concurrent callers.
  static const IntervalRules rules;
  // Rule n starts at pair n(n - 1)/2, thus at double n(n - 1). Only the positive nodes of the
  // 2n-point rule on (-1, 1) are returned; the negative ones mirror them with equal weights.
  const double* pair = rules.pair + n * (n - 1);
  for (int32_t i = 0; i < n; ++i) {
    nodes[i] = pair[2 * i];
    weights[i] = pair[2 * i + 1];
  }
  return n;
}

}  // namespace kelvane
