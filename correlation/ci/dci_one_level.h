// Loops of the one-level classes (-1,0) and (0,-1) (and their up mirrors):
// the changing spin has one hole and one particle more in the higher block
// (ka, kb) than in the lower one; the other spin is the spectator. Five term
// families per lower determinant J = (A, B; G, Q): the Fock element F(a, m),
// a changing-spin hole replaced, a spectator hole replaced, a changing-spin
// particle replaced, a spectator particle replaced (replacement by the same
// orbital included: it corrects the Fock element for shared orbitals).
// The loops run over the lower block; array 0 is the changing spin's F or D1.
#pragma once

#include "correlation/ci/dci_frame.h"

namespace kelvane {
namespace dci {

inline int32_t one_level_slots(int32_t ka, int32_t kb) { return 4 * ka + 8 + 4 * kb + 8; }

struct BlockStrides {
  int64_t alpha_particle, beta_particle, alpha_hole, beta_hole;
};
inline BlockStrides block_strides(const Table& T, int32_t Na, int32_t Nb, int32_t n, int32_t la, int32_t lb) {
  const int64_t NPa = T.count(n - Na, la), NPb = T.count(n - Nb, lb), NHa = T.count(Na, la);
  return {1, NPa, NPa * NPb, NPa * NPb * NHa};
}

template <bool kAlpha, class Acc>
void one_level_loops(const Acc& acc, const Frame& fr, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  const Table T = fr.table();
  const int32_t Nc = kAlpha ? Na : Nb, Ns = kAlpha ? Nb : Na;
  const int32_t k = kAlpha ? ka : kb, ks = kAlpha ? kb : ka;
  const int32_t Lc = n - Nc, Ls = n - Ns;
  const int32_t la = kAlpha ? ka - 1 : ka, lb = kAlpha ? kb : kb - 1;
  SetCarver c{fr.sets()};
  int32_t* A = c.take(k);
  int32_t* B = c.take(k);
  int32_t* A1 = c.take(k);
  int32_t* B1 = c.take(k);
  int32_t* G = c.take(ks);
  int32_t* Q = c.take(ks);
  int32_t* G1 = c.take(ks);
  int32_t* Q1 = c.take(ks);
  const BlockStrides hs = block_strides(T, Na, Nb, n, ka, kb);
  const int64_t sB = kAlpha ? hs.alpha_particle : hs.beta_particle;
  const int64_t sQ = kAlpha ? hs.beta_particle : hs.alpha_particle;
  const int64_t sA = kAlpha ? hs.alpha_hole : hs.beta_hole;
  const int64_t sG = kAlpha ? hs.beta_hole : hs.alpha_hole;
  const int64_t NHla = T.count(Na, la);
  const int64_t NPl = int64_t{T.count(n - Na, la)} * T.count(n - Nb, lb);
  // Beta sets outer, alpha sets inner, as the block layout.
  int32_t* Hout = kAlpha ? G : A;
  int32_t* Hin = kAlpha ? A : G;
  const int32_t kHout = kAlpha ? ks : k - 1, kHin = kAlpha ? k - 1 : ks;
  int32_t* Pout = kAlpha ? Q : B;
  int32_t* Pin = kAlpha ? B : Q;
  const int32_t kPout = kAlpha ? ks : k - 1, kPin = kAlpha ? k - 1 : ks;
  const int32_t LPout = kAlpha ? Ls : Lc, LPin = kAlpha ? Lc : Ls;

  set_reset(Hout, kHout, Nb);
  for (int32_t rOut = 0;; ++rOut) {
    set_reset(Hin, kHin, Na);
    for (int32_t rIn = 0;; ++rIn) {
      const int64_t h = rIn + NHla * rOut;
      if (fr.mine(h)) {
        const int64_t rG = kAlpha ? rOut : rIn;
        // The particle sets of the lower determinant: body(J, rank B, rank Q).
        auto particles = [&](auto&& body) {
          int64_t J = h * NPl;
          set_reset(Pout, kPout, LPout);
          for (int32_t ro = 0;; ++ro) {
            set_reset(Pin, kPin, LPin);
            for (int32_t ri = 0;; ++ri, ++J) {
              body(J, kAlpha ? ri : ro, kAlpha ? ro : ri);
              if (!set_next(Pin, kPin, LPin)) break;
            }
            ++J;
            if (!set_next(Pout, kPout, LPout)) break;
          }
        };
        // 1. The Fock element.
        for (int32_t i = 0; i < k; ++i) {
          const int32_t mlo = A[i - 1] + 1, mhi = A[i];
          if (mlo >= mhi) continue;
          const int64_t bA = T.rank_gap(A, k - 1, i);
          particles([&](int64_t J, int64_t rB, int64_t rQ) {
            for (int32_t l = 0; l < k; ++l) {
              const int64_t bB = T.rank_gap(B, k - 1, l);
              const int32_t* rowB = T.row(l);
              const double ph = parity_phase(i + l);
              for (int32_t m = mlo; m < mhi; ++m) {
                const int64_t I0 = rQ * sQ + (bA + T(i, m)) * sA + rG * sG + bB * sB;
                for (int32_t e = B[l - 1] + 1; e < B[l]; ++e) acc.one(0, tri(Nc + e) + m, ph, J, I0 + rowB[e] * sB);
              }
            }
          });
        }
        // 2. A changing-spin hole x replaced: two new holes d < g.
        for (int32_t r = 0; r + 1 < k; ++r) {
          const int32_t x = A[r];
          set_remove(A, k - 1, r, A1);
          for (int32_t j = 0; j <= k - 2; ++j)
            for (int32_t jp = 0; jp <= j; ++jp) {
              const int64_t bA = T.rank_gap2(A1, k - 2, jp, j);
              particles([&](int64_t J, int64_t rB, int64_t rQ) {
                for (int32_t l = 0; l < k; ++l) {
                  const int64_t bB = T.rank_gap(B, k - 1, l);
                  const int32_t* rowB = T.row(l);
                  const double ph = parity_phase(r + jp + j + 1 + l);
                  for (int32_t g = A1[j - 1] + 1; g < A1[j]; ++g) {
                    const int32_t dhi = jp == j ? g : A1[jp];
                    const uint32_t pgx = pair(g, x);
                    for (int32_t d = A1[jp - 1] + 1; d < dhi; ++d) {
                      const uint32_t pdx = pair(d, x);
                      const int64_t I0 = rQ * sQ + (bA + T(jp, d) + T(j + 1, g)) * sA + rG * sG + bB * sB;
                      for (int32_t e = B[l - 1] + 1; e < B[l]; ++e) {
                        const uint32_t ta = tri(Nc + e);
                        acc.two(2, tri(ta + d) + pgx, tri(ta + g) + pdx, ph, J, I0 + rowB[e] * sB);
                      }
                    }
                  }
                }
              });
            }
        }
        // 3. A spectator hole y replaced by u.
        for (int32_t r = 0; r < ks; ++r) {
          const int32_t y = G[r];
          set_remove(G, ks, r, G1);
          for (int32_t j = 0; j < ks; ++j) {
            const int64_t bG = T.rank_gap(G1, ks - 1, j);
            for (int32_t i = 0; i < k; ++i) {
              const int64_t bA = T.rank_gap(A, k - 1, i);
              particles([&](int64_t J, int64_t rB, int64_t rQ) {
                for (int32_t l = 0; l < k; ++l) {
                  const int64_t bB = T.rank_gap(B, k - 1, l);
                  const int32_t* rowB = T.row(l);
                  const double ph = hole_phase(r + j + i + l);
                  for (int32_t u = G1[j - 1] + 1; u < G1[j]; ++u) {
                    const uint32_t pyu = pair(y, u);
                    for (int32_t m = A[i - 1] + 1; m < A[i]; ++m) {
                      const int64_t I0 = rQ * sQ + (bA + T(i, m)) * sA + (bG + T(j, u)) * sG + bB * sB;
                      each_element_split(B[l - 1] + 1, B[l], Nc, m, pyu,
                                         [&](int32_t e, uint32_t el) { acc.one(2, el, ph, J, I0 + rowB[e] * sB); });
                    }
                  }
                }
              });
            }
          }
        }
        // 4. Particles: a changing-spin particle z replaced by e1 < e2 (4a),
        // then a spectator particle t replaced by b (4b).
        for (int32_t i = 0; i < k; ++i) {
          const int32_t mlo = A[i - 1] + 1, mhi = A[i];
          if (mlo >= mhi) continue;
          const int64_t bA = T.rank_gap(A, k - 1, i);
          particles([&](int64_t J, int64_t rB, int64_t rQ) {
            for (int32_t r = 0; r + 1 < k; ++r) {
              const uint32_t Z = Nc + B[r];
              set_remove(B, k - 1, r, B1);
              for (int32_t j = 0; j <= k - 2; ++j)
                for (int32_t jp = 0; jp <= j; ++jp) {
                  const int64_t bB = T.rank_gap2(B1, k - 2, jp, j);
                  const double ph = hole_phase(r + jp + j + 1 + i);
                  for (int32_t m = mlo; m < mhi; ++m) {
                    const int64_t I0 = rQ * sQ + (bA + T(i, m)) * sA + rG * sG + bB * sB;
                    for (int32_t e2 = B1[j - 1] + 1; e2 < B1[j]; ++e2) {
                      const uint32_t P2 = Nc + e2;
                      const int64_t I1 = I0 + T(j + 1, e2) * sB;
                      // P1 < P2: (Z P2) outranks (P1 m); (Z P1) outranks
                      // (P2 m) exactly when Z >= P2.
                      const uint32_t tZ2 = tri(pair(Z, P2)), p2m = tri(P2) + m, t2m = tri(p2m);
                      const int32_t ehi = jp == j ? e2 : B1[jp];
                      const int32_t* row1 = T.row(jp);
                      for (int32_t e1 = B1[jp - 1] + 1; e1 < ehi; ++e1) {
                        const uint32_t P1 = Nc + e1, pZ1 = pair(Z, P1);
                        acc.two(2, tZ2 + tri(P1) + m, Z >= P2 ? tri(pZ1) + p2m : t2m + pZ1, ph, J, I1 + row1[e1] * sB);
                      }
                    }
                  }
                }
            }
            for (int32_t r = 0; r < ks; ++r) {
              const uint32_t Tt = Ns + Q[r];
              set_remove(Q, ks, r, Q1);
              for (int32_t j = 0; j < ks; ++j) {
                const int64_t bQ = T.rank_gap(Q1, ks - 1, j);
                for (int32_t l = 0; l < k; ++l) {
                  const int64_t bB = T.rank_gap(B, k - 1, l);
                  const int32_t* rowB = T.row(l);
                  const double ph = parity_phase(r + j + i + l);
                  for (int32_t m = mlo; m < mhi; ++m)
                    for (int32_t b = Q1[j - 1] + 1; b < Q1[j]; ++b) {
                      const uint32_t pTU = pair(Tt, Ns + b);
                      const int64_t I0 = (bQ + T(j, b)) * sQ + (bA + T(i, m)) * sA + rG * sG + bB * sB;
                      each_element_split(B[l - 1] + 1, B[l], Nc, m, pTU,
                                         [&](int32_t e, uint32_t el) { acc.one(2, el, ph, J, I0 + rowB[e] * sB); });
                    }
                }
              }
            }
          });
        }
      }
      if (!set_next(Hin, kHin, Na)) break;
    }
    if (!set_next(Hout, kHout, Nb)) break;
  }
}

}  // namespace dci
}  // namespace kelvane
