/*
 * Packs the negated hole-hole Fock matrix as a start matrix and takes diagonally scaled correction
 * steps on amplitudes with one to four holes. Two helpers do the block work for several spin
 * flavours, and the exported functions choose which Fock blocks and sizes go with each amplitude
 * block. The spin-orbital updates of two holes and more instead walk ordered index tuples and hand
 * each new value to a signed-fill routine. Nothing is kept between calls, and the amplitudes are
 * changed in place.
 */
#include "generated/ionised_kernels/ionised_updates.h"

#include "generated/quad_kernels/signed_fill.h"

namespace kelvane {

namespace {

// Packs -F(j,i), j <= i, of one spin's occupied block into the rows and
// columns from `first` of a packed triangle.
void pack_minus(double* P, const double* F, int64_t n, int64_t first) {
  // Columns before `first` in these rows are not written, so a caller with a nonzero `first` has
  // to fill them itself.
  for (int64_t i = 0; i < n; ++i) {
    // With first = 2 and i = 0 the packed row is 2, which starts at 3, so `row` points at element
    // 5, the diagonal of that row.
    double* row = P + (first + i) * (first + i + 1) / 2 + first;
    // Only F(j,i) with j <= i is read; the other triangle of F has no effect.
    for (int64_t j = 0; j <= i; ++j) row[j] = -F[j + n * i];
  }
}

// x(a,i,j) += g / (Fi(i,i) + Fj(j,j) - Fa(a,a) + shift) for one block whose
// holes i, j and particle a carry the Fock blocks Fi, Fj and Fa.
void update_x2_block(double* x, const double* g, const double* Fi, const double* Fj, const double* Fa, double shift,
                     int64_t ni, int64_t nj, int64_t nv) {
  for (int64_t j = 0; j < nj; ++j)
    for (int64_t i = 0; i < ni; ++i) {
      // A step of ni + 1 walks the diagonal of an ni by ni block; the two holes may differ in spin
      // and so in count.
      const double hole = Fi[i * (ni + 1)] + Fj[j * (nj + 1)] + shift;
      const int64_t base = nv * (i + ni * j);
      for (int64_t a = 0; a < nv; ++a) x[base + a] += g[base + a] / (hole - Fa[a * (nv + 1)]);
    }
}

}  // namespace

void gk_s_ip_h11_pack(double* P, const double* Foo, int32_t No) { pack_minus(P, Foo, No, 0); }

void gk_r_ip_h11_pack(double* P, const double* Foo, int32_t No) { pack_minus(P, Foo, No, 0); }

// Alpha holes take the first Noa rows and beta holes follow, giving one triangle of order Noa +
// Nob.
void gk_u_ip_h11_pack(double* P, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob) {
  pack_minus(P, Fooa, Noa, 0);
  pack_minus(P, Foob, Nob, Noa);
  // Clears the alpha columns of the beta rows, which pack_minus skips; without this the spin
  // coupling elements would keep whatever P held.
  for (int64_t i = Noa; i < int64_t{Noa} + Nob; ++i) {
    double* row = P + i * (i + 1) / 2;
    for (int64_t j = 0; j < Noa; ++j) row[j] = 0.0;
  }
}

void gk_s_ip_x1_update(double* x1, const double* g1, const double* Foo, double shift, int32_t No) {
  for (int64_t i = 0; i < No; ++i) x1[i] += g1[i] / (Foo[i * (No + 1)] + shift);
}

void gk_r_ip_x1_update(double* x1, const double* g1, const double* Foo, double shift, int32_t No) {
  gk_s_ip_x1_update(x1, g1, Foo, shift, No);
}

void gk_u_ip_x1_update(double* x1a, double* x1b, const double* g1a, const double* g1b, const double* Fooa,
                       const double* Foob, double shift, int32_t Noa, int32_t Nob, int32_t, int32_t) {
  // The spins separate completely here, and the two unnamed virtual counts are not used.
  gk_s_ip_x1_update(x1a, g1a, Fooa, shift, Noa);
  gk_s_ip_x1_update(x1b, g1b, Foob, shift, Nob);
}

void gk_s_ip_x2_update(double* x2, const double* g2, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv) {
  const int64_t o = No, v = Nv;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i <= j; ++i) {
      const double hole = Foo[i * (o + 1)] + Foo[j * (o + 1)] + shift;
      const int64_t base = v * (i + o * j);
      for (int64_t a = 0; a < v; ++a)
        gk_signed_fill_h2p1(x2, a, i, j, o, v, x2[base + a] + g2[base + a] / (hole - Fvv[a * (v + 1)]));
    }
}

void gk_r_ip_x2_update(double* x2, const double* g2, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv) {
  // All (i,j) pairs are stepped independently, since x2(a,i,j) and x2(a,j,i) are distinct here.
  update_x2_block(x2, g2, Foo, Foo, Fvv, shift, No, No, Nv);
}

void gk_u_ip_x2_update(double* x2aa, double* x2bb, double* x2ab, double* x2ba, const double* g2aa, const double* g2bb,
                       const double* g2ab, const double* g2ba, const double* Fooa, const double* Foob,
                       const double* Fvva, const double* Fvvb, double shift, int32_t Noa, int32_t Nob, int32_t Nva,
                       int32_t Nvb) {
  update_x2_block(x2aa, g2aa, Fooa, Fooa, Fvva, shift, Noa, Noa, Nva);
  update_x2_block(x2bb, g2bb, Foob, Foob, Fvvb, shift, Nob, Nob, Nvb);
  // The particle shares the spin of the first hole, hence Fvva for ab and Fvvb for ba.
  update_x2_block(x2ab, g2ab, Fooa, Foob, Fvva, shift, Noa, Nob, Nva);
  update_x2_block(x2ba, g2ba, Foob, Fooa, Fvvb, shift, Nob, Noa, Nvb);
}

void gk_s_ip_x3_update(double* x3, const double* g3, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv) {
  const int64_t o = No, v = Nv;
  // These are strides of the hole indices: with v = 3 and o = 3 they are 9, 27 and 81, so
  // (a,b,i,j,k) = (0,1,0,1,2) lies at 3 + 0 + 27 + 162 = 192.
  const int64_t s2 = v * v, s3 = s2 * o, s4 = s3 * o;
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j <= k; ++j)
      for (int64_t i = 0; i <= j; ++i) {
        const double hole = Foo[i * (o + 1)] + Foo[j * (o + 1)] + Foo[k * (o + 1)] + shift;
        const int64_t oo = s2 * i + s3 * j + s4 * k;
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a <= b; ++a) {
            const int64_t at = a + v * b + oo;
            const double d = hole - Fvv[a * (v + 1)] - Fvv[b * (v + 1)];
            // The old value is read at the ordered position before the fill overwrites it, and no
            // later pass reads one of its permuted images.
            gk_signed_fill_h3p2(x3, a, b, i, j, k, o, v, x3[at] + g3[at] / d);
          }
      }
}

void gk_s_ip_x4_update(double* x4, const double* g4, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv) {
  const int64_t o = No, v = Nv;
  const int64_t s3 = v * v * v, s4 = s3 * o, s5 = s4 * o, s6 = s5 * o;
  // Ordered loops keep the work small: four holes give 35 tuples instead of 256, repeated indices
  // included.
  for (int64_t l = 0; l < o; ++l)
    for (int64_t k = 0; k <= l; ++k)
      for (int64_t j = 0; j <= k; ++j)
        for (int64_t i = 0; i <= j; ++i) {
          // The hole sum is fixed over the particle loops, so it is formed once per hole tuple.
          const double hole = Foo[i * (o + 1)] + Foo[j * (o + 1)] + Foo[k * (o + 1)] + Foo[l * (o + 1)] + shift;
          const int64_t oo = s3 * i + s4 * j + s5 * k + s6 * l;
          for (int64_t c = 0; c < v; ++c)
            for (int64_t b = 0; b <= c; ++b)
              for (int64_t a = 0; a <= b; ++a) {
                const int64_t at = a + v * (b + v * c) + oo;
                const double d = hole - Fvv[a * (v + 1)] - Fvv[b * (v + 1)] - Fvv[c * (v + 1)];
                gk_signed_fill_h4p3(x4, a, b, c, i, j, k, l, o, v, x4[at] + g4[at] / d);
              }
        }
}

}  // namespace kelvane
