// The spin-orbital integral transformation of the in-core CI and CC methods:
// Fock blocks and antisymmetrised two-electron blocks over spin orbitals,
// one outer orbital at a time (one sweep of the stored integrals each), with
// the frozen core folded into a one-electron operator.
#include <cstdio>

#include "correlation/incore/incore.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

}  // namespace

void icci_transform_first_index(double* U, const double* C, const double* G, int32_t n, int32_t k) {
  const int64_t m = tri(n);
  vec_fill(U, 0.0, k * n * m);
  // The two places over P = pair(p,q) of every integral are gathered by rows
  // of A (P slowest), the two over R = pair(x,y) go straight into U.
  double* A = mem_take(m * n);
  for (int32_t t = 0; t < k; ++t) {
    const double* c = C + static_cast<int64_t>(t) * n;
    double* Ut = U + t * n * m;
    vec_fill(A, 0.0, m * n);
    for (int32_t p = 0; p < n; ++p)
      for (int32_t q = 0; q <= p; ++q) {
        const int64_t P = tri(p) + q;
        const double* g = G + tri(P);
        double* a = A + P * n;
        // U[q][R] += C_p g, U[p][R] += C_q g for R < P (once when p = q).
        if (P > 0) {
          vec_axpy(Ut + static_cast<int64_t>(q) * m, g, c[p], P);
          if (p != q) vec_axpy(Ut + static_cast<int64_t>(p) * m, g, c[q], P);
        }
        // A[P][y] += C_x g, A[P][x] += C_y g over R = pair(x,y) <= P.
        const double* gr = g;
        for (int32_t x = 0; x <= p; ++x) {
          const int32_t len = x < p ? x + 1 : q + 1;
          const int32_t off = len - 1 == x ? len - 1 : len;  // off-diagonal part s < x
          const double cx = c[x];
          double dot = 0.0;
          for (int32_t y = 0; y < off; ++y) {
            a[y] += cx * gr[y];
            dot += c[y] * gr[y];
          }
          if (off < len) a[x] += cx * gr[x];  // x = y: one place
          a[x] += dot;
          gr += len;
        }
      }
    for (int64_t P = 0; P < m; ++P)
      for (int32_t x = 0; x < n; ++x) Ut[x * m + P] += A[P * n + x];
  }
  mem_release(A);
}

void icci_transform_pair_matrix(double* W, const double* M, const double* C1, const double* C2, int32_t n,
                                int32_t k1, int32_t k2, double* X) {
  if (k1 <= 0 || k2 <= 0) return;
  la_multiply_blocked(C1, M, X, k1, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(X, C2, W, k1, n, k2, -1, 1, -1, 1.0, 0.0);
}

void icci_frozen_core(double* ha, double* hb, double* E, const double* Ca, const double* Cb, const double* H,
                      const double* G, int32_t Nc, int32_t n, double* work) {
  const int64_t m = tri(n);
  if (Nc < 1) {
    vec_copy(ha, H, m);
    vec_copy(hb, H, m);
    return;
  }
  double* Dca = work;
  double* Dcb = work + m;
  double* J = work + 2 * m;
  icci_density(Dca, Ca, n, Nc);
  icci_density(Dcb, Cb, n, Nc);
  *E += icci_trace_packed(H, Dca, n) + icci_trace_packed(H, Dcb, n);
  icci_build_jk_unrestricted(J, ha, hb, Dca, Dcb, G, n);
  vec_axpy(ha, J, 1.0, m);
  vec_axpy(hb, J, 1.0, m);
  *E += 0.5 * icci_trace_packed(ha, Dca, n) + 0.5 * icci_trace_packed(hb, Dcb, n);
  vec_axpy(ha, H, 1.0, m);
  vec_axpy(hb, H, 1.0, m);
}

namespace {

// A spin orbital: its spin (0 alpha, 1 beta) and its row in Ca or Cb.
struct SpinOrbital {
  int32_t spin, row;
};

// The integrals (r a|b c) of one outer spin orbital r over every spatial
// orbital a of r's spin and b, c of either spin.
struct OuterIntegrals {
  int32_t spin, n;
  const double* I[2];  // I[tau][(a n + b) n + c]
  double get(SpinOrbital a, SpinOrbital b, SpinOrbital c) const {
    if (a.spin != spin || b.spin != c.spin) return 0.0;
    return I[b.spin][(static_cast<int64_t>(a.row) * n + b.row) * n + c.row];
  }
};

inline int64_t pair_index(int32_t i, int32_t j) { return static_cast<int64_t>(i) * (i - 1) / 2 + j; }

}  // namespace

void icci_transform_spin_orbital(double* E, double* Foo, double* Fvv, double* Fov, double* Woooo, double* Woovv,
                                 double* Wovov, double* Wvvvv, double* Wooov, double* Wovvv, const double* Ca_active,
                                 const double* Cb_active, const double* H, const double* G, int32_t Nc, int32_t oa,
                                 int32_t ob, int32_t n) {
  tim_section("Integral Transformation", '0');
  tim_section("Integral Transformation", '-');
  const int64_t m = tri(n), nn = static_cast<int64_t>(n) * n;
  const double* C[2] = {Ca_active - static_cast<int64_t>(Nc) * n, Cb_active - static_cast<int64_t>(Nc) * n};
  const int32_t Na = Nc + oa, Nb = Nc + ob;
  const int32_t No = oa + ob, Nv = 2 * n - Na - Nb, va = n - Na;
  const int64_t noo = static_cast<int64_t>(No) * (No - 1) / 2, nvv = static_cast<int64_t>(Nv) * (Nv - 1) / 2;
  const int64_t nov = static_cast<int64_t>(No) * Nv;
  int64_t sizes[9];
  icci_spin_orbital_sizes(sizes, No, Nv);
  double* arrays[9] = {Foo, Fvv, Fov, Woooo, Woovv, Wovov, Wvvvv, Wooov, Wovvv};
  for (int k = 0; k < 9; ++k) vec_fill(arrays[k], 0.0, sizes[k]);

  // Scratch: U and V (n m each), the two integral cubes, X and the frozen-core
  // operators with their work and the two MO one-electron matrices.
  double* U = mem_take(2 * n * m + 2 * nn * n + 2 * nn + 5 * m + 2 * nn);
  double* V = U + n * m;
  double* Icube[2] = {V + n * m, V + n * m + nn * n};
  double* X = Icube[1] + nn * n;
  double* hp[2] = {X + 2 * nn, X + 2 * nn + m};
  double* work = hp[1] + m;
  double* Hmo[2] = {work + 3 * m, work + 3 * m + nn};

  icci_frozen_core(hp[0], hp[1], E, C[0], C[1], H, G, Nc, n, work);

  SpinOrbital* occ = mem_take<SpinOrbital>(No + Nv + 1);
  SpinOrbital* vir = occ + No;
  for (int32_t I = 0; I < No; ++I) occ[I] = I < oa ? SpinOrbital{0, Nc + I} : SpinOrbital{1, Nc + I - oa};
  for (int32_t A = 0; A < Nv; ++A) vir[A] = A < va ? SpinOrbital{0, Na + A} : SpinOrbital{1, Nb + A - va};

  OuterIntegrals R{0, n, {Icube[0], Icube[1]}};
  auto prepare = [&](SpinOrbital r) {
    icci_transform_first_index(U, C[r.spin] + static_cast<int64_t>(r.row) * n, G, n, 1);
    la_multiply_blocked(C[r.spin], U, V, n, n, static_cast<int32_t>(m), -1, -1, -1, 1.0, 0.0);
    for (int32_t tau = 0; tau < 2; ++tau)
      for (int32_t a = 0; a < n; ++a)
        icci_transform_pair_matrix(Icube[tau] + a * nn, V + a * m, C[tau], C[tau], n, n, n, X);
    R.spin = r.spin;
  };

  for (int32_t I = 0; I < No; ++I) {
    prepare(occ[I]);
    const SpinOrbital oI = occ[I];
    // Woooo, Woovv: pairs (I, J), J < I.
    for (int32_t J = 0; J < I; ++J) {
      const SpinOrbital oJ = occ[J];
      const int64_t IJ = pair_index(I, J);
      for (int32_t K = 0; K <= I; ++K)
        for (int32_t L = 0; L < K; ++L) {
          const int64_t KL = pair_index(K, L);
          if (KL > IJ) break;
          Woooo[tri(IJ) + KL] = R.get(occ[K], oJ, occ[L]) - R.get(occ[L], oJ, occ[K]);
        }
      for (int32_t A = 0; A < Nv; ++A)
        for (int32_t B = 0; B < A; ++B)
          Woovv[IJ * nvv + pair_index(A, B)] = R.get(vir[A], oJ, vir[B]) - R.get(vir[B], oJ, vir[A]);
    }
    // Wovov ((IA),(JB)), J <= I, (JB) <= (IA): <IB||AJ> = (IA|BJ) - (IJ|BA).
    for (int32_t A = 0; A < Nv; ++A) {
      const int64_t IA = static_cast<int64_t>(I) * Nv + A;
      for (int32_t J = 0; J <= I; ++J)
        for (int32_t B = 0; B < Nv; ++B) {
          const int64_t JB = static_cast<int64_t>(J) * Nv + B;
          if (JB > IA) break;
          Wovov[tri(IA) + JB] = R.get(vir[A], vir[B], occ[J]) - R.get(occ[J], vir[B], vir[A]);
        }
    }
    // Wooov ((I'A),(KL)) with K = I: <KL||I'A> = (KI'|LA) - (KA|LI').
    for (int32_t L = 0; L < I; ++L) {
      const int64_t KL = pair_index(I, L);
      for (int32_t J = 0; J < No; ++J)
        for (int32_t A = 0; A < Nv; ++A)
          Wooov[(static_cast<int64_t>(J) * Nv + A) * noo + KL] =
              R.get(occ[J], occ[L], vir[A]) - R.get(vir[A], occ[L], occ[J]);
    }
    // Wovvv ((IA),(BC)): <IA||BC> = (IB|AC) - (IC|AB).
    for (int32_t A = 0; A < Nv; ++A)
      for (int32_t B = 0; B < Nv; ++B)
        for (int32_t Cc = 0; Cc < B; ++Cc)
          Wovvv[(static_cast<int64_t>(I) * Nv + A) * nvv + pair_index(B, Cc)] =
              R.get(vir[B], vir[A], vir[Cc]) - R.get(vir[Cc], vir[A], vir[B]);
    (void)oI;
  }
  // Wvvvv ((AB),(CD)), outer A: <AB||CD> = (AC|BD) - (AD|BC).
  for (int32_t A = 0; A < Nv; ++A) {
    if (A == 0) continue;  // no pair (A, B) with B < 0
    prepare(vir[A]);
    for (int32_t B = 0; B < A; ++B) {
      const int64_t AB = pair_index(A, B);
      for (int32_t Cc = 0; Cc <= A; ++Cc)
        for (int32_t D = 0; D < Cc; ++D) {
          const int64_t CD = pair_index(Cc, D);
          if (CD > AB) break;
          Wvvvv[tri(AB) + CD] = R.get(vir[Cc], vir[B], vir[D]) - R.get(vir[D], vir[B], vir[Cc]);
        }
    }
  }

  // Fock blocks: the frozen-core operator over the orbitals of each spin.
  for (int32_t s = 0; s < 2; ++s) {
    la_multiply_blocked(C[s], hp[s], X, n, n, n, -1, 0, -1, 1.0, 0.0);
    la_multiply_blocked(X, C[s], Hmo[s], n, n, n, -1, 1, -1, 1.0, 0.0);
  }
  auto h1 = [&](SpinOrbital p, SpinOrbital q) {
    return p.spin == q.spin ? Hmo[p.spin][static_cast<int64_t>(p.row) * n + q.row] : 0.0;
  };
  for (int32_t I = 0; I < No; ++I)
    for (int32_t J = 0; J <= I; ++J) Foo[tri(I) + J] = h1(occ[I], occ[J]);
  for (int32_t A = 0; A < Nv; ++A)
    for (int32_t B = 0; B <= A; ++B) Fvv[tri(A) + B] = h1(vir[A], vir[B]);
  for (int32_t I = 0; I < No; ++I)
    for (int32_t A = 0; A < Nv; ++A) Fov[static_cast<int64_t>(I) * Nv + A] = h1(occ[I], vir[A]);
  for (int32_t I = 0; I < No; ++I) *E += 0.5 * Foo[tri(I) + I];

  // <IK||JK> from Woooo with the sign of the pair orders.
  auto woooo = [&](int32_t I, int32_t K, int32_t J, int32_t L) {
    if (I == K || J == L) return 0.0;
    double sign = 1.0;
    int64_t P1, P2;
    if (I > K) P1 = pair_index(I, K); else { P1 = pair_index(K, I); sign = -sign; }
    if (J > L) P2 = pair_index(J, L); else { P2 = pair_index(L, J); sign = -sign; }
    return sign * (P1 >= P2 ? Woooo[tri(P1) + P2] : Woooo[tri(P2) + P1]);
  };
  for (int32_t I = 0; I < No; ++I)
    for (int32_t J = 0; J <= I; ++J) {
      double s = 0.0;
      for (int32_t K = 0; K < No; ++K) s += woooo(I, K, J, K);
      Foo[tri(I) + J] += s;
    }
  for (int32_t I = 0; I < No; ++I) *E += 0.5 * Foo[tri(I) + I];
  for (int32_t A = 0; A < Nv; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      double s = 0.0;
      for (int32_t I = 0; I < No; ++I) s += Wovov[tri(static_cast<int64_t>(I) * Nv + A) + static_cast<int64_t>(I) * Nv + B];
      Fvv[tri(A) + B] -= s;
    }
  std::printf("E[0] = %16.10lf\n", *E);
  std::printf("Foo:\n");
  vec_print_matrix(Foo, No, 0, 0);
  std::printf("Fvv:\n");
  vec_print_matrix(Fvv, Nv, 0, 0);
  // Fov(I,A) += sum_K <KI||KA>, row (K A) of Wooov, column pair (K, I).
  for (int32_t I = 0; I < No; ++I)
    for (int32_t A = 0; A < Nv; ++A) {
      double s = 0.0;
      for (int32_t K = 0; K < No; ++K) {
        if (K == I) continue;
        const double* row = Wooov + (static_cast<int64_t>(K) * Nv + A) * noo;
        s += K > I ? row[pair_index(K, I)] : -row[pair_index(I, K)];
      }
      Fov[static_cast<int64_t>(I) * Nv + A] += s;
    }
  std::printf("Fov:\n");
  vec_print_matrix(Fov, Nv, No, 0);
  (void)nov;
  mem_release(U);
  tim_section("Integral Transformation", '+');
  tim_section("Integral Transformation", 'r');
}

}  // namespace kelvane
