#include "generated/term_kernels/mp4_t3_energy_mm.h"

#include <algorithm>
#include <cstdio>

#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// C = beta C + alpha A B with A an m x k matrix stored by columns and B a
// k x n matrix stored by columns, or by rows when `b_rows`.
void product(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, bool b_rows, double alpha,
             double beta) {
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), 1,
                      b_rows ? -1 : 1, 1, alpha, beta);
}

// The numerators of three occupied and three virtual orbitals of one spin
// (or of spin orbitals), every ordered triple of each: sum of
// (x / den) x, to be divided by 36. M and N hold Nv^3 doubles each.
double same_spin_triples(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv,
                         const double* Rvvoo, const double* Rvooo, const double* Rvvvo, int64_t o, int64_t v, double* M,
                         double* N) {
  if (v == 0) return 0.0;
  const int64_t v2 = v * v, v3 = v2 * v;
  auto slice2 = [&](const double* x, int64_t p, int64_t q) { return x + v2 * (p + o * q); };
  auto t1 = [&](int64_t a, int64_t i) { return T1[a + v * i]; };
  auto fvo = [&](int64_t a, int64_t i) { return Fvo[a + v * i]; };
  double e = 0.0;
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i) {
        // M(c,b,a) = sum_d Rvvvo(c,b,d,x) T2(d,a,y,z) over the three cyclic
        // orders (x,y,z) of (i,j,k); N(b,c,a) = sum_l T2(b,c,l,x)
        // Rvooo(a,l,y,z).
        const int64_t cyc[3][3] = {{i, j, k}, {j, k, i}, {k, i, j}};
        for (int n = 0; n < 3; ++n) {
          const int64_t x = cyc[n][0], y = cyc[n][1], z = cyc[n][2];
          product(Rvvvo + v3 * x, slice2(T2, y, z), M, v2, v, v, false, 1.0, n ? 1.0 : 0.0);
          product(T2 + v2 * o * x, Rvooo + v * o * (y + o * z), N, v2, o, v, true, 1.0, n ? 1.0 : 0.0);
        }
        const double* const Vjk = slice2(Rvvoo, j, k);
        const double* const Vki = slice2(Rvvoo, k, i);
        const double* const Vij = slice2(Rvvoo, i, j);
        const double* const Tjk = slice2(T2, j, k);
        const double* const Tki = slice2(T2, k, i);
        const double* const Tij = slice2(T2, i, j);
        const double dijk = Foo[j + o * j] + Foo[i + o * i] + Foo[k + o * k];
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t a = 0; a < v; ++a) {
              const int64_t bc = b + v * c, ca = c + v * a, ab = a + v * b;
              double x = M[c + v * b + v2 * a] + M[a + v * c + v2 * b] + M[b + v * a + v2 * c];
              x -= N[b + v * c + v2 * a] + N[c + v * a + v2 * b] + N[a + v * b + v2 * c];
              x += t1(a, i) * Vjk[bc] + t1(a, j) * Vki[bc] + t1(a, k) * Vij[bc];
              x += t1(b, i) * Vjk[ca] + t1(b, j) * Vki[ca] + t1(b, k) * Vij[ca];
              x += t1(c, i) * Vjk[ab] + t1(c, j) * Vki[ab] + t1(c, k) * Vij[ab];
              x += fvo(a, i) * Tjk[bc] + fvo(a, j) * Tki[bc] + fvo(a, k) * Tij[bc];
              x += fvo(b, i) * Tjk[ca] + fvo(b, j) * Tki[ca] + fvo(b, k) * Tij[ca];
              x += fvo(c, i) * Tjk[ab] + fvo(c, j) * Tki[ab] + fvo(c, k) * Tij[ab];
              const double den = dijk - Fvv[a + v * a] - Fvv[b + v * b] - Fvv[c + v * c];
              e += (x / den) * x;
            }
      }
  return e;
}

// The blocks of one mixed spin case: i, j, a, b of the paired spin p, k, c
// of the other spin q. Mixed blocks keep their indices in the order p, q, p,
// q (T2pq, Rvvoopq, Rvooopq, Rvvvopq) or q, p, q, p (Rvooo_qp, Rvvvo_qp);
// T2pq_x(a,c,l,i) = T2pq(a,c,i,l).
struct MixedCase {
  const double *T1p, *T1q, *T2pp, *T2pq, *T2pq_x, *Fvop, *Fvoq, *Foop, *Fooq, *Fvvp, *Fvvq;
  const double *Rvvoopp, *Rvvoopq, *Rvooopp, *Rvooopq, *Rvoooqp, *Rvvvopp, *Rvvvopq, *Rvvvoqp;
  int64_t P, Q, p, q;  // occupied and virtual counts of the two spins
};

// Sum of (x / den) x over i, j, k, a, b, c of one mixed case, to be divided
// by 4. W, G, U and R hold p^2 q doubles each.
double mixed_triples(const MixedCase& s, double* W, double* G, double* U, double* R) {
  const int64_t P = s.P, Q = s.Q, p = s.p, q = s.q, pp = p * p, pq = p * q;
  if (p == 0 || q == 0) return 0.0;
  auto pq4 = [&](const double* x, int64_t a, int64_t c, int64_t i, int64_t k) {
    return x[a + p * c + pq * (i + P * k)];
  };
  double e = 0.0;
  for (int64_t k = 0; k < Q; ++k)
    for (int64_t j = 0; j < P; ++j)
      for (int64_t i = 0; i < P; ++i) {
        const double* const Tpp_ij = s.T2pp + pp * (i + P * j);
        const double* const Tpq_ik = s.T2pq + pq * (i + P * k);
        const double* const Tpq_jk = s.T2pq + pq * (j + P * k);
        // W(b,c,a), entering as W(b,c,a) - W(a,c,b): the products of
        // Rvvvopq with T2pp, of T2pq with Rvooopp and of T2pq_x with Rvooopq.
        product(s.Rvvvopq + pq * p * k, Tpp_ij, W, pq, p, p, false, -1.0, 0.0);
        product(s.T2pq + pq * P * k, s.Rvooopp + p * P * (i + P * j), W, pq, P, p, true, -1.0, 1.0);
        product(s.T2pq_x + pq * Q * i, s.Rvooopq + p * Q * (j + P * k), W, pq, Q, p, true, 1.0, 1.0);
        product(s.T2pq_x + pq * Q * j, s.Rvooopq + p * Q * (i + P * k), W, pq, Q, p, true, -1.0, 1.0);
        // G(b,a,c) = sum_d Rvvvopp(b,a,d,i) T2pq(d,c,j,k) - (i <-> j).
        product(s.Rvvvopp + pp * p * i, Tpq_jk, G, pp, p, q, false, 1.0, 0.0);
        product(s.Rvvvopp + pp * p * j, Tpq_ik, G, pp, p, q, false, -1.0, 1.0);
        // U(a,b,c) = sum_l T2pp(a,b,l,i) Rvoooqp(c,l,k,j) - (i <-> j).
        product(s.T2pp + pp * P * i, s.Rvoooqp + q * P * (k + Q * j), U, pp, P, q, true, 1.0, 0.0);
        product(s.T2pp + pp * P * j, s.Rvoooqp + q * P * (k + Q * i), U, pp, P, q, true, -1.0, 1.0);
        // R(c,b,a) = sum_d Rvvvoqp(c,b,d,j) T2pq(a,d,i,k) - (i <-> j),
        // entering as R(c,b,a) - R(c,a,b).
        product(s.Rvvvoqp + pq * q * j, Tpq_ik, R, pq, q, p, true, 1.0, 0.0);
        product(s.Rvvvoqp + pq * q * i, Tpq_jk, R, pq, q, p, true, -1.0, 1.0);
        const double dijk = s.Foop[j + P * j] + s.Foop[i + P * i] + s.Fooq[k + Q * k];
        for (int64_t c = 0; c < q; ++c)
          for (int64_t b = 0; b < p; ++b)
            for (int64_t a = 0; a < p; ++a) {
              double x = W[b + p * c + pq * a] - W[a + p * c + pq * b];
              x += G[b + p * a + pp * c] + U[a + p * b + pp * c];
              x += R[c + q * b + pq * a] - R[c + q * a + pq * b];
              // The disconnected terms: singles with Rvvoo, Fvo with doubles.
              x += s.T1p[b + p * j] * pq4(s.Rvvoopq, a, c, i, k) + s.T1p[a + p * i] * pq4(s.Rvvoopq, b, c, j, k) +
                   s.T1q[c + q * k] * s.Rvvoopp[a + p * b + pp * (i + P * j)] -
                   s.T1p[b + p * i] * pq4(s.Rvvoopq, a, c, j, k) - s.T1p[a + p * j] * pq4(s.Rvvoopq, b, c, i, k);
              x += Tpp_ij[a + p * b] * s.Fvoq[c + q * k] + Tpq_jk[b + p * c] * s.Fvop[a + p * i] -
                   Tpq_jk[a + p * c] * s.Fvop[b + p * i] - Tpq_ik[b + p * c] * s.Fvop[a + p * j] +
                   Tpq_ik[a + p * c] * s.Fvop[b + p * j];
              const double den = dijk - s.Fvvp[a + p * a] - s.Fvvp[b + p * b] - s.Fvvq[c + q * c];
              e += (x / den) * x;
            }
      }
  return e;
}

}  // namespace

void gk_r_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo,
                           const double* Fvv, const double* Rvvoo, const double* Rvooo, const double* Rvvvo,
                           double* E, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, v2 = v * v, v3 = v2 * v, m = v2 * o * o;
  double* const block = mem_take(4 * v3 + v3 * o + 2 * m + v2 + v * o);
  // X the numerators, U and Q two permuted partial sums; Ranti(x,y,d;i) =
  // Rvvvo(x,y,d,i) - Rvvvo(y,x,d,i); Tanti(a,b,l;x) = T2(a,b,l,x) -
  // T2(b,a,l,x); Tswap(a,b,l,i) = T2(a,b,i,l); A(d,y) = T2(d,y,i,j) -
  // T2(y,d,i,j) and Ra(x,l) = Rvooo(x,l,i,j) - Rvooo(x,l,j,i) of the triple.
  double *X = block, *U = X + v3, *Q = U + v3, *Ranti = Q + v3, *Tanti = Ranti + v3 * o, *Tswap = Tanti + m;
  double *A = Tswap + m, *Ra = A + v2;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t d = 0; d < v; ++d)
      for (int64_t y = 0; y < v; ++y)
        for (int64_t x = 0; x < v; ++x)
          Ranti[x + v * (y + v * (d + v * i))] =
              Rvvvo[x + v * (y + v * (d + v * i))] - Rvvvo[y + v * (x + v * (d + v * i))];
  for (int64_t p = 0; p < o; ++p)
    for (int64_t l = 0; l < o; ++l)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          Tanti[a + v * b + v2 * (l + o * p)] = T2[a + v * b + v2 * (l + o * p)] - T2[b + v * a + v2 * (l + o * p)];
          Tswap[a + v * b + v2 * (l + o * p)] = T2[a + v * b + v2 * (p + o * l)];
        }
  auto t2 = [&](int64_t x, int64_t y, int64_t i, int64_t j) { return T2[x + v * (y + v * (i + o * j))]; };
  auto rvvoo = [&](int64_t x, int64_t y, int64_t i, int64_t j) { return Rvvoo[x + v * (y + v * (i + o * j))]; };
  const int32_t nv2 = static_cast<int32_t>(v2);

  double Eaaa = 0.0;
  double Eaab = 0.0;
  for (int64_t k = 0; k < (v > 0 ? o : 0); ++k) {
    for (int64_t j = 0; j < o; ++j) {
      for (int64_t i = 0; i < j + 1; ++i) {
        const double* const Tik = T2 + v2 * (i + o * k);
        const double* const Tjk = T2 + v2 * (j + o * k);
        for (int64_t y = 0; y < v; ++y)
          for (int64_t d = 0; d < v; ++d) A[d + v * y] = t2(d, y, i, j) - t2(y, d, i, j);
        for (int64_t l = 0; l < o; ++l)
          for (int64_t x = 0; x < v; ++x)
            Ra[x + v * l] = Rvooo[x + v * (l + o * (i + o * j))] - Rvooo[x + v * (l + o * (j + o * i))];
        // X(ab,c): the vvvo terms with Ranti and the occupied-ladder terms
        // with Tanti.
        la_multiply_blocked(Ranti + v3 * i, Tjk, X, nv2, Nv, Nv, 1, 1, 1, -1.0, 0.0);
        la_multiply_blocked(Ranti + v3 * j, Tik, X, nv2, Nv, Nv, 1, 1, 1, 1.0, 1.0);
        la_multiply_blocked(Tanti + m / o * i, Rvooo + v * o * (k + o * j), X, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        la_multiply_blocked(Tanti + m / o * j, Rvooo + v * o * (k + o * i), X, nv2, No, Nv, 1, -1, 1, -1.0, 1.0);
        // U(x,c,y), entering as U(a,c,b) - U(b,c,a).
        la_multiply_blocked(Rvvvo + v3 * k, A, U, nv2, Nv, Nv, 1, 1, 1, 1.0, 0.0);
        la_multiply_blocked(T2 + m / o * k, Ra, U, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        la_multiply_blocked(Tswap + m / o * i, Rvooo + v * o * (j + o * k), U, nv2, No, Nv, 1, -1, 1, -1.0, 1.0);
        la_multiply_blocked(Tswap + m / o * j, Rvooo + v * o * (i + o * k), U, nv2, No, Nv, 1, -1, 1, 1.0, 1.0);
        // Q(c,x,y), entering as Q(c,b,a) - Q(c,a,b).
        la_multiply_blocked(Rvvvo + v3 * j, Tik, Q, nv2, Nv, Nv, 1, -1, 1, 1.0, 0.0);
        la_multiply_blocked(Rvvvo + v3 * i, Tjk, Q, nv2, Nv, Nv, 1, -1, 1, -1.0, 1.0);
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t a = 0; a < v; ++a) {
              double x = X[a + v * (b + v * c)];
              x += U[a + v * (c + v * b)] - U[b + v * (c + v * a)];
              x += Q[c + v * (b + v * a)] - Q[c + v * (a + v * b)];
              // The disconnected terms: singles with Rvvoo, Fvo with doubles.
              x += T1[b + v * j] * rvvoo(a, c, i, k) + T1[a + v * i] * rvvoo(b, c, j, k) +
                   T1[c + v * k] * (rvvoo(a, b, i, j) - rvvoo(b, a, i, j)) - T1[b + v * i] * rvvoo(a, c, j, k) -
                   T1[a + v * j] * rvvoo(b, c, i, k);
              x += (t2(a, b, i, j) - t2(b, a, i, j)) * Fvo[c + v * k] + t2(b, c, j, k) * Fvo[a + v * i] -
                   t2(a, c, j, k) * Fvo[b + v * i] - t2(b, c, i, k) * Fvo[a + v * j] +
                   t2(a, c, i, k) * Fvo[b + v * j];
              X[a + v * (b + v * c)] = x;
            }
        // The numerators are antisymmetric in (a, b): the elements a <= b
        // stand, their partners take the opposite sign.
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t a = 0; a <= b; ++a) X[b + v * (a + v * c)] = -X[a + v * (b + v * c)];
        const double w = i == j ? 1.0 : 2.0;
        for (int64_t c = 0; c < v; ++c) {
          for (int64_t b = 0; b < v; ++b) {
            for (int64_t a = 0; a < v; ++a) {
              double den = Foo[j + o * j];
              den += Foo[i + o * i];
              den += Foo[k + o * k];
              den -= Fvv[a + v * a];
              den -= Fvv[b + v * b];
              den -= Fvv[c + v * c];
              const double x = X[a + v * (b + v * c)];
              Eaab += ((w * (x / den)) * x) / 4;
              const double xaaa = x - X[c + v * (b + v * a)] - X[a + v * (c + v * b)];
              Eaaa += ((w * (xaaa / den)) * xaaa) / 36;
            }
          }
        }
      }
    }
  }
  *E = (Eaab + Eaab) + (Eaaa + Eaaa);
  std::printf("Eaaa=%12.8lf\nEaab=%12.8lf\n", Eaaa, Eaab);
  mem_release(block);
}

void gk_s_mp4_t3_energy_mm(const double* T1, const double* T2, const double* Fvo, const double* Foo, const double* Fvv,
                           const double* Rvvoo, const double* Rvooo, const double* Rvvvo, double* E, int32_t No,
                           int32_t Nv) {
  const int64_t v3 = int64_t{Nv} * Nv * Nv;
  double* const block = mem_take(2 * v3);
  *E = same_spin_triples(T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo, No, Nv, block, block + v3) / 36;
  mem_release(block);
}

void gk_u_mp4_t3_energy_mm(const double* T1a, const double* T1b, const double* T2aa, const double* T2bb,
                           const double* T2ab, const double* Fvoa, const double* Fvob, const double* Fooa,
                           const double* Foob, const double* Fvva, const double* Fvvb, const double* Rvvooaa,
                           const double* Rvvoobb, const double* Rvvooab, const double* Rvoooaa, const double* Rvooobb,
                           const double* Rvoooab, const double* Rvoooba, const double* Rvvvoaa, const double* Rvvvobb,
                           const double* Rvvvoab, const double* Rvvvoba, double* E, int32_t Noa, int32_t Nob,
                           int32_t Nva, int32_t Nvb) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb, m = va * vb * oa * ob;
  const int64_t work = std::max({2 * va * va * va, 2 * vb * vb * vb, 4 * va * va * vb, 4 * va * vb * vb});
  double* const block = mem_take(work + 3 * m);
  double* const w = block;
  double *C0 = block + work, *C1 = C0 + m, *C2 = C1 + m;
  const int64_t q4 = work / 4;
  const double Eaaa =
      same_spin_triples(T1a, T2aa, Fvoa, Fooa, Fvva, Rvvooaa, Rvoooaa, Rvvvoaa, oa, va, w, w + va * va * va) / 36;
  const double Ebbb =
      same_spin_triples(T1b, T2bb, Fvob, Foob, Fvvb, Rvvoobb, Rvooobb, Rvvvobb, ob, vb, w, w + vb * vb * vb) / 36;
  // Alpha pairs with one beta orbital; T2ab with its occupied indices
  // swapped, C0(a,c,l,i) = T2ab(a,c,i,l).
  for (int64_t i = 0; i < oa; ++i)
    for (int64_t l = 0; l < ob; ++l) std::copy_n(T2ab + va * vb * (i + oa * l), va * vb, C0 + va * vb * (l + ob * i));
  const MixedCase aab{T1a,     T1b,     T2aa,    T2ab,    C0,      Fvoa,    Fvob,    Fooa, Foob, Fvva, Fvvb, Rvvooaa,
                      Rvvooab, Rvoooaa, Rvoooab, Rvoooba, Rvvvoaa, Rvvvoab, Rvvvoba, oa,   ob,   va,   vb};
  const double Eaab = mixed_triples(aab, w, w + q4, w + 2 * q4, w + 3 * q4) / 4;
  // Beta pairs with one alpha orbital: the mixed doubles and Rvvoo with the
  // beta indices first, C1(c,a,k,i) = T2ab(a,c,i,k), C2 the same of Rvvooab,
  // and C0(c,a,l,k) = T2ab(a,c,l,k).
  for (int64_t k = 0; k < ob; ++k)
    for (int64_t i = 0; i < oa; ++i)
      for (int64_t c = 0; c < vb; ++c)
        for (int64_t a = 0; a < va; ++a) {
          const int64_t from = a + va * (c + vb * (i + oa * k));
          C1[c + vb * (a + va * (k + ob * i))] = T2ab[from];
          C2[c + vb * (a + va * (k + ob * i))] = Rvvooab[from];
          C0[c + vb * a + va * vb * (i + oa * k)] = T2ab[from];
        }
  const MixedCase abb{T1b, T1a,     T2bb,    C1,      C0,      Fvob,    Fvoa,    Foob, Fooa, Fvvb, Fvva, Rvvoobb,
                      C2,  Rvooobb, Rvoooba, Rvoooab, Rvvvobb, Rvvvoba, Rvvvoab, ob,   oa,   vb,   va};
  const double Eabb = mixed_triples(abb, w, w + q4, w + 2 * q4, w + 3 * q4) / 4;
  std::printf("Eaaa=%15.12lf\nEbbb=%15.12lf\nEaab=%15.12lf\nEabb=%15.12lf\n", Eaaa, Ebbb, Eaab, Eabb);
  *E = Eaaa + Ebbb + Eaab + Eabb;
  mem_release(block);
}

}  // namespace kelvane
