/*
 * Adds the terms linear in both the singles T1 and the trial vector x2 to the
 * two-hole-one-particle output of the closed-shell ionised sigma. It works in three rounds, for
 * Fvo, Rvvvo and Rvooo: each contracts its integrals into small intermediates, then combines these
 * with T1 or x2 and adds the result, times s, to s2. The rounds share one scratch block whose
 * slices are refilled, so each round must finish with its intermediates before the next begins.
 * The intermediates of the last two rounds are also printed to standard output.
 */
#include "generated/ionised_kernels/closed_shell_ionised.h"

#include <cstdio>

#include "generated/ionised_kernels/ionised_kernels.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Strided views of the full arrays, first index fastest.
struct Dims {
  int64_t o, v;
  // With v = 3 and o = 2, h(1, 1, 1) = 1 + 3 * (1 + 2 * 1) = 10.
  int64_t h(int64_t a, int64_t i, int64_t j) const { return a + v * (i + o * j); }
  int64_t vooo(int64_t a, int64_t i, int64_t j, int64_t k) const { return a + v * (i + o * (j + o * k)); }
  int64_t vvvo(int64_t a, int64_t b, int64_t c, int64_t i) const { return a + v * (b + v * (c + v * i)); }
};

void print_labelled(const char* label, const double* M, int64_t rows, int64_t cols) {
  std::printf("%s\n", label);
  // The dimensions are narrowed to 32 bits, so a three-index block shown as v by o * v needs o * v
  // to fit.
  vec_print_matrix(M, static_cast<int32_t>(rows), static_cast<int32_t>(cols), 0);
}

}  // namespace

// s2 is accumulated into, never cleared. It must not overlap x2, which later rounds read after s2
// has been updated.
void gk_r_ip_s2_x2t1(double* s2, const double* T1, const double* x2, const double* Fvo, const double* Rvooo,
                     const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  const Dims d{o, v};
  const int64_t nvvo = o * v * v;
  // One request covers all six slices, at 8 bytes per double. No = 2 and Nv = 3 need 2 + 4 + 9 +
  // 36 + 8 = 59 doubles, or 472 bytes.
  double* const block = static_cast<double*>(mem_hook(nullptr, 8 * (o + o * o + v * v + 2 * nvvo + o * o * o), 1));
  double* const po = block;             // p, then Qo
  double* const oo = po + o;            // Q, then Qoo
  double* const vv = oo + o * o;        // K, then Qvv
  double* const uuo = vv + v * v;       // first, then second "Quuo:"
  double* const vvo = uuo + nvvo;       // first, then second "Qvvo:"
  double* const ooo = vvo + nvvo;       // "Qooo:"

  // Stage 1: the Fock block.
  double tau = 0.0;
  // The factor 2 counts both spins of the closed shell.
  for (int64_t p = 0; p < v * o; ++p) tau += 2.0 * T1[p] * Fvo[p];
  for (int64_t j = 0; j < o; ++j) {
    double t = 0.0;
    for (int64_t k = 0; k < o; ++k)
      for (int64_t c = 0; c < v; ++c) t += (x2[d.h(c, j, k)] - 2.0 * x2[d.h(c, k, j)]) * Fvo[c + v * k];
    // Holds the x2 combination with reversed sign (x_jk - 2 x_kj); the minus sign where it meets
    // T1 below restores it.
    po[j] = t;
  }
  for (int64_t m = 0; m < o; ++m)
    for (int64_t i = 0; i < o; ++i) {
      double t = 0.0;
      for (int64_t c = 0; c < v; ++c) t += T1[c + v * i] * Fvo[c + v * m];
      // Not symmetric: the first index comes from T1 and stays free, the second comes from Fvo and
      // is summed against x2.
      oo[i + o * m] = t;
    }
  for (int64_t c = 0; c < v; ++c)
    for (int64_t a = 0; a < v; ++a) {
      double t = 0.0;
      for (int64_t k = 0; k < o; ++k) t += T1[a + v * k] * Fvo[c + v * k];
      vv[a + v * c] = t;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double* out = s2 + d.h(0, i, j);
      for (int64_t a = 0; a < v; ++a) {
        double t = tau * x2[d.h(a, i, j)] - po[j] * T1[a + v * i];
        // Both products are subtracted; they replace the first and the second hole of x2 in turn.
        for (int64_t m = 0; m < o; ++m) t -= oo[i + o * m] * x2[d.h(a, m, j)] + oo[j + o * m] * x2[d.h(a, i, m)];
        for (int64_t c = 0; c < v; ++c) t -= vv[a + v * c] * x2[d.h(c, i, j)];
        out[a] += s * t;
      }
    }

  // Matrices 1 to 3: the Rvvvo intermediates.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t a = 0; a < v; ++a)
      for (int64_t e = 0; e < v; ++e) {
        double q1 = 0.0, q2 = 0.0;
        for (int64_t m = 0; m < o; ++m)
          for (int64_t c = 0; c < v; ++c) {
            const double x_jm = x2[d.h(c, j, m)], x_mj = x2[d.h(c, m, j)];
            const double r_ce = Rvvvo[d.vvvo(c, e, a, m)], r_ec = Rvvvo[d.vvvo(e, c, a, m)];
            q1 += x_jm * r_ce;
            q2 += (2.0 * x_mj - x_jm) * r_ec - x_mj * r_ce;
          }
        // Summing over c and m once per (e, a, j) keeps the work at o^2 v^3; doing it inside the
        // output loop would cost o^3 v^3.
        uuo[e + v * (a + v * j)] = q1;
        vvo[e + v * (a + v * j)] = q2;
      }
  for (int64_t a = 0; a < v; ++a)
    for (int64_t e = 0; e < v; ++e) {
      double t = 0.0;
      for (int64_t m = 0; m < o; ++m)
        for (int64_t c = 0; c < v; ++c)
          t += (2.0 * Rvvvo[d.vvvo(e, c, a, m)] - Rvvvo[d.vvvo(c, e, a, m)]) * T1[c + v * m];
      // Overwrites the Fock-round vv, already used up, and puts the summed index e first, where
      // the earlier contents had it second.
      vv[e + v * a] = t;
    }
  // Printed now because the next round refills uuo and vvo under the same labels.
  print_labelled("Quuo:", uuo, v, o * v);
  print_labelled("Qvvo:", vvo, v, o * v);
  print_labelled("Qvv:", vv, v, v);
  // The Qvv term, then the first "Qvvo:" and "Quuo:" contracted with T1.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double* out = s2 + d.h(0, i, j);
      for (int64_t a = 0; a < v; ++a) {
        double t = 0.0;
        for (int64_t e = 0; e < v; ++e)
          t += vv[e + v * a] * x2[d.h(e, i, j)] + T1[e + v * i] * vvo[e + v * (a + v * j)] -
               T1[e + v * j] * uuo[e + v * (a + v * i)];
        out[a] += s * t;
      }
    }

  // Matrices 4 to 8: the Rvooo intermediates.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t l = 0; l < o; ++l) {
        double t = 0.0;
        for (int64_t m = 0; m < o; ++m)
          for (int64_t c = 0; c < v; ++c)
            t += (2.0 * x2[d.h(c, m, l)] - x2[d.h(c, l, m)]) * Rvooo[d.vooo(c, k, m, j)] -
                 x2[d.h(c, m, l)] * Rvooo[d.vooo(c, k, j, m)] - x2[d.h(c, k, m)] * Rvooo[d.vooo(c, l, j, m)];
        // Stored as (l, k, j) and read below as (j, i, m): l and k become the output holes j and
        // i, and the last index is summed with T1.
        ooo[l + o * (k + o * j)] = t;
      }
  for (int64_t j = 0; j < o; ++j) {
    double t = 0.0;
    for (int64_t k = 0; k < o; ++k)
      for (int64_t l = 0; l < o; ++l)
        for (int64_t c = 0; c < v; ++c) t += (2.0 * x2[d.h(c, l, k)] - x2[d.h(c, k, l)]) * Rvooo[d.vooo(c, j, l, k)];
    // Replaces the Fock-round po; it too is subtracted with T1 at (a, i), but carries the 2 x - x
    // combination with its natural sign.
    po[j] = t;
  }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t e = 0; e < v; ++e)
      for (int64_t a = 0; a < v; ++a) {
        double q6 = 0.0, q7 = 0.0;
        for (int64_t m = 0; m < o; ++m)
          for (int64_t n = 0; n < o; ++n) {
            const double r = Rvooo[d.vooo(e, j, n, m)];
            // q6 already includes a minus sign, so the subtraction of uuo in the final loop adds
            // this term.
            q6 -= x2[d.h(a, m, n)] * r;
            q7 += x2[d.h(a, n, m)] * r;
          }
        // Here a is the fastest index and e the second, the reverse of the Rvvvo round; the final
        // loop reads it in this order.
        uuo[a + v * (e + v * j)] = q6;
        vvo[a + v * (e + v * j)] = q7;
      }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t k = 0; k < o; ++k) {
      double t = 0.0;
      for (int64_t l = 0; l < o; ++l)
        for (int64_t c = 0; c < v; ++c)
          t += (2.0 * Rvooo[d.vooo(c, k, l, j)] - Rvooo[d.vooo(c, k, j, l)]) * T1[c + v * l];
      // The first index stays free and the second is summed, as in the Fock round, so the final
      // loop can use oo in the same way.
      oo[k + o * j] = t;
    }
  print_labelled("Qooo:", ooo, o, o * o);
  print_labelled("Qo:", po, o, 1);
  print_labelled("Quuo:", uuo, v, o * v);
  print_labelled("Qvvo:", vvo, v, o * v);
  print_labelled("Qoo:", oo, o, o);
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double* out = s2 + d.h(0, i, j);
      for (int64_t a = 0; a < v; ++a) {
        double t = -po[j] * T1[a + v * i];
        for (int64_t e = 0; e < v; ++e)
          t += T1[e + v * i] * vvo[a + v * (e + v * j)] - T1[e + v * j] * uuo[a + v * (e + v * i)];
        for (int64_t m = 0; m < o; ++m)
          t -= T1[a + v * m] * ooo[j + o * (i + o * m)] + oo[i + o * m] * x2[d.h(a, m, j)] +
               oo[j + o * m] * x2[d.h(a, i, m)];
        out[a] += s * t;
      }
    }
  // Releases the whole block; the six slices are pointers into it and have no release of their
  // own.
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
