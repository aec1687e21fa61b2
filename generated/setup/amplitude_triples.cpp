/*
 * Adds energy-weighted residuals to triples and quadruples arrays in place, and forms a weighted
 * inner product of two triples arrays. The spin-orbital steps compute one element per index set
 * and leave the signed copies to the fill routines, while the other flavours share one loop over a
 * whole block. The closed-shell step follows that loop with a projection, so its order of work
 * matters. Nothing is kept between calls.
 */
#include "generated/setup/amplitude_triples.h"

#include <cstdint>

#include "generated/quad_kernels/signed_fill.h"

namespace kelvane {

namespace {

// Diagonal element k of an n x n block.
inline double diag(const double* F, int64_t n, int64_t k) { return F[k * (n + 1)]; }

// Every element of a triples block: occupied energies of i, j, k from
// fi, fj, fk (extents ni, nj, nk), virtual ones of a, b, c from fa, fb, fc.
void t3_update_full(double* T, const double* R, const double* fi, const double* fj, const double* fk,
                    const double* fa, const double* fb, const double* fc, double shift, int64_t ni, int64_t nj,
                    int64_t nk, int64_t na, int64_t nb, int64_t nc) {
  // A running offset replaces index arithmetic, so the nest must stay in storage order, a fastest
  // and k slowest. Swapping two loops would pair elements with the wrong energies.
  int64_t e = 0;
  for (int64_t k = 0; k < nk; ++k)
    for (int64_t j = 0; j < nj; ++j)
      for (int64_t i = 0; i < ni; ++i) {
        // With occupied diagonals of -1 each and virtual ones of 0.5 each, the divisor at zero
        // shift is -3 - 1.5 = -4.5, so a residual of 0.9 changes T by -0.2.
        const double fijk = diag(fi, ni, i) + diag(fj, nj, j) + diag(fk, nk, k);
        for (int64_t c = 0; c < nc; ++c)
          for (int64_t b = 0; b < nb; ++b) {
            const double fcc = diag(fc, nc, c), fbb = diag(fb, nb, b);
            for (int64_t a = 0; a < na; ++a, ++e) T[e] += R[e] / (fijk - diag(fa, na, a) - fbb - fcc + shift);
          }
      }
}

}  // namespace

void gk_s_amp_t3_update(double* T3, const double* R3, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv) {
  const int64_t no = No, nv = Nv;
  const int64_t s1 = nv, s2 = s1 * nv, s3 = s2 * nv, s4 = s3 * no, s5 = s4 * no;
  // The bounds i <= j <= k and a <= b <= c keep coinciding indices in, so those positions are
  // visited and written too.
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j <= k; ++j)
      for (int64_t i = 0; i <= j; ++i) {
        const double fo = diag(Foo, no, i) + diag(Foo, no, j) + diag(Foo, no, k);
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b <= c; ++b)
            for (int64_t a = 0; a <= b; ++a) {
              const int64_t e = a + s1 * b + s2 * c + s3 * i + s4 * j + s5 * k;
              const double D = fo - diag(Fvv, nv, a) - diag(Fvv, nv, b) - diag(Fvv, nv, c) + shift;
              // The new value is formed from the old T3[e] before the fill overwrites it. Each
              // index set has a single ascending element, so no fill disturbs one still to be
              // read.
              gk_signed_fill_r3(T3, a, b, c, i, j, k, no, nv, T3[e] + R3[e] / D);
            }
      }
}

void gk_s_amp_t4_update(double* T4, const double* R4, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv) {
  const int64_t no = No, nv = Nv;
  // With four virtual indices the first occupied stride is s4 = nv^4, where the triples use s3.
  const int64_t s1 = nv, s2 = s1 * nv, s3 = s2 * nv, s4 = s3 * nv, s5 = s4 * no, s6 = s5 * no, s7 = s6 * no;
  for (int64_t l = 0; l < no; ++l)
    for (int64_t k = 0; k <= l; ++k)
      for (int64_t j = 0; j <= k; ++j)
        for (int64_t i = 0; i <= j; ++i) {
          const double fo = diag(Foo, no, i) + diag(Foo, no, j) + diag(Foo, no, k) + diag(Foo, no, l);
          for (int64_t d = 0; d < nv; ++d)
            for (int64_t c = 0; c <= d; ++c)
              for (int64_t b = 0; b <= c; ++b)
                for (int64_t a = 0; a <= b; ++a) {
                  const int64_t e = a + s1 * b + s2 * c + s3 * d + s4 * i + s5 * j + s6 * k + s7 * l;
                  const double D =
                      fo - diag(Fvv, nv, a) - diag(Fvv, nv, b) - diag(Fvv, nv, c) - diag(Fvv, nv, d) + shift;
                  gk_signed_fill_r4(T4, a, b, c, d, i, j, k, l, no, nv, T4[e] + R4[e] / D);
                }
        }
}

void gk_u_amp_t3_update(double* T3aaa, double* T3bbb, double* T3aab, double* T3abb, const double* R3aaa,
                        const double* R3bbb, const double* R3aab, const double* R3abb, const double* Fooa,
                        const double* Foob, const double* Fvva, const double* Fvvb, double shift, int Noa, int Nob,
                        int Nva, int Nvb) {
  // The order of the Fock arguments and extents sets the spin of each position: in aab only the
  // third pair, c and k, takes beta energies.
  t3_update_full(T3aaa, R3aaa, Fooa, Fooa, Fooa, Fvva, Fvva, Fvva, shift, Noa, Noa, Noa, Nva, Nva, Nva);
  t3_update_full(T3bbb, R3bbb, Foob, Foob, Foob, Fvvb, Fvvb, Fvvb, shift, Nob, Nob, Nob, Nvb, Nvb, Nvb);
  t3_update_full(T3aab, R3aab, Fooa, Fooa, Foob, Fvva, Fvva, Fvvb, shift, Noa, Noa, Nob, Nva, Nva, Nvb);
  t3_update_full(T3abb, R3abb, Fooa, Foob, Foob, Fvva, Fvvb, Fvvb, shift, Noa, Nob, Nob, Nva, Nvb, Nvb);
}

void gk_r_amp_t3_update(double* T3, const double* R3, const double* Foo, const double* Fvv, double shift, int No,
                        int Nv) {
  const int64_t no = No, nv = Nv;
  t3_update_full(T3, R3, Foo, Foo, Foo, Fvv, Fvv, Fvv, shift, no, no, no, nv, nv, nv);
  // Every class of four elements, whatever the order of the third indices
  // relative to the first two, so that the whole array comes out
  // antisymmetric in (a, b) and in (i, j).
  const int64_t s1 = nv, s2 = s1 * nv, s3 = s2 * nv, s4 = s3 * no, s5 = s4 * no;
  // This pass needs every element already updated, since each result mixes four of them.
  // Restricting a <= b and i <= j visits each class once; c and k run freely.
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < no; ++j)
      for (int64_t i = 0; i <= j; ++i)
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b < nv; ++b)
            for (int64_t a = 0; a <= b; ++a) {
              const int64_t base = s2 * c + s5 * k;
              const int64_t p = base + a + s1 * b + s3 * i + s4 * j, q = base + b + s1 * a + s3 * i + s4 * j;
              const int64_t r = base + a + s1 * b + s3 * j + s4 * i, s = base + b + s1 * a + s3 * j + s4 * i;
              // Grouped so that a class with a = b or i = j gives exactly 0.
              const double x = (T3[p] - T3[q]) - (T3[r] - T3[s]);
              // All four old values are already in x, so the stores cannot feed back. Values 4, 0,
              // 0, 0 at p, q, r, s give x = 4 and become 1, -1, -1, 1; projecting again leaves
              // them unchanged.
              T3[p] = 0.25 * x;
              T3[q] = -0.25 * x;
              T3[r] = -0.25 * x;
              T3[s] = 0.25 * x;
            }
}

void gk_r_amp_t3_dot(const double* X, const double* Y, double* out, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  const int64_t s1 = nv, s2 = s1 * nv, s3 = s2 * nv;
  const int64_t occupied = no * no * no;
  double sum = 0.0;
  // Only virtual indices are cycled, so each occupied triple is a self-contained slice of nv^3
  // elements and one counter covers i, j and k.
  for (int64_t o = 0; o < occupied; ++o) {
    const double* x = X + s3 * o;
    const double* y = Y + s3 * o;
    for (int64_t c = 0; c < nv; ++c)
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a < nv; ++a) {
          // For nv = 3 and a, b, c = 0, 1, 2 the offsets are 21, 7 and 11.
          const int64_t abc = a + s1 * b + s2 * c, bca = b + s1 * c + s2 * a, cab = c + s1 * a + s2 * b;
          const double sx = x[abc] + x[bca] + x[cab];
          const double sy = y[abc] + y[bca] + y[cab];
          // The three cyclic positions share the same sx and sy, so their product enters three
          // times over the full loop; the divisor 18 applies to that repeated sum.
          sum += sy * sx / 18.0 + y[abc] * x[abc] / 2.0;
        }
  }
  *out = sum;
}

}  // namespace kelvane
