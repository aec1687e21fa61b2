// Loops of the same-block class (0,0), shared by the sigma, transition-density
// and density kernels: every level-keeping replacement of holes and particles
// of both spins, the trivial ones included (they give the diagonal).
//
// Hole sets: a one-element replacement x -> y (y into gap g of the set
// without x, at position r) has phase -(-1)^(r+g); particle sets (-1)^(r+g).
// Two-element replacements (x1, x2) -> (y1, y2): (-1)^(r1+r2+g1+g2).
#pragma once

#include <utility>

#include "correlation/ci/dci_frame.h"

namespace kelvane {
namespace dci {

struct SameBlockSets {
  int32_t *HA, *HB, *PA, *PB, *HA1, *HB1, *PA1, *PB1, *HA2, *HB2, *PA2, *PB2;
};

inline SameBlockSets carve_same_block(int32_t* base, int32_t ka, int32_t kb) {
  SetCarver c{base};
  SameBlockSets s;
  s.HA = c.take(ka), s.HB = c.take(kb), s.PA = c.take(ka), s.PB = c.take(kb);
  s.HA1 = c.take(ka), s.HB1 = c.take(kb), s.PA1 = c.take(ka), s.PB1 = c.take(kb);
  s.HA2 = c.take(ka), s.HB2 = c.take(kb), s.PA2 = c.take(ka), s.PB2 = c.take(kb);
  return s;
}
inline int32_t same_block_slots(int32_t ka, int32_t kb) { return 6 * ka + 12 + 6 * kb + 12; }


// Each one-element replacement of S (k elements): f(x, y, rank of the new set,
// r + g). S1 receives S without x.
template <class F>
inline void each_single(const Table& T, const int32_t* S, int32_t k, int32_t* S1, F&& f) {
  for (int32_t r = 0; r < k; ++r) {
    set_remove(S, k, r, S1);
    const int32_t x = S[r];
    for (int32_t g = 0; g < k; ++g) {
      const int32_t base = T.rank_gap(S1, k - 1, g);
      const int32_t* row = T.row(g);
      for (int32_t y = S1[g - 1] + 1; y < S1[g]; ++y) f(x, y, base + row[y], r + g);
    }
  }
}

// Each two-element replacement of S: f(x1, x2, y1, y2, new rank, r1+r2+g1+g2).
template <class F>
inline void each_double(const Table& T, const int32_t* S, int32_t k, int32_t* S2, F&& f) {
  for (int32_t r2 = 1; r2 < k; ++r2)
    for (int32_t r1 = 0; r1 < r2; ++r1) {
      set_remove2(S, k, r1, r2, S2);
      const int32_t x1 = S[r1], x2 = S[r2];
      for (int32_t g2 = 0; g2 <= k - 2; ++g2)
        for (int32_t g1 = 0; g1 <= g2; ++g1) {
          const int32_t base = T.rank_gap2(S2, k - 2, g1, g2);
          const int32_t* row1 = T.row(g1);
          const int32_t* row2 = T.row(g2 + 1);
          const int32_t parity = r1 + r2 + g1 + g2 + 1;
          for (int32_t y2 = S2[g2 - 1] + 1; y2 < S2[g2]; ++y2) {
            const int32_t b2 = base + row2[y2];
            const int32_t top = g1 == g2 ? y2 : S2[g1];
            for (int32_t y1 = S2[g1 - 1] + 1; y1 < top; ++y1) f(x1, x2, y1, y2, b2 + row1[y1], parity);
          }
        }
    }
}

// Each pair of one-element replacements, one in the beta set SB (kb
// elements) and one in the alpha set SA (ka), looping over the position out
// of SB, the position out of SA, the gap in SB, the gap in SA, the new beta
// value, the new alpha value: f(xb, yb, new rank of SB, xa, ya, new rank of
// SA, r_b + g_b + r_a + g_a). For two hole sets and for two particle sets
// alike the phase is (-1) to that sum.
template <class F>
inline void each_opposite_single(const Table& T, const int32_t* SB, int32_t kb, int32_t* SB1, const int32_t* SA,
                                 int32_t ka, int32_t* SA1, F&& f) {
  for (int32_t rb = 0; rb < kb; ++rb) {
    set_remove(SB, kb, rb, SB1);
    for (int32_t ra = 0; ra < ka; ++ra) {
      set_remove(SA, ka, ra, SA1);
      for (int32_t gb = 0; gb < kb; ++gb) {
        const int32_t bb = T.rank_gap(SB1, kb - 1, gb);
        for (int32_t ga = 0; ga < ka; ++ga) {
          const int32_t ba = T.rank_gap(SA1, ka - 1, ga);
          const int32_t par = rb + gb + ra + ga;
          for (int32_t yb = SB1[gb - 1] + 1; yb < SB1[gb]; ++yb)
            for (int32_t ya = SA1[ga - 1] + 1; ya < SA1[ga]; ++ya)
              f(SB[rb], yb, bb + T(gb, yb), SA[ra], ya, ba + T(ga, ya), par);
        }
      }
    }
  }
}

// One particle u -> v of the set P (k elements, particle orbitals from N)
// together with the hole replacement x -> y of gap [ylo, yhi), whose new
// hole pair is hole_pair(y); the new determinant is
// hole_pair * NP + fixed + stride * (rank of the new particle set).
// kSame: hole and particle of one spin, (x y|u v) - (x u|y v); otherwise
// (x y|u v). A particle pair outranks a hole pair and a particle its hole.
template <bool kSame, class Acc, class HolePair>
inline void particle_with_hole(const Acc& acc, const Table& T, const int32_t* P, int32_t k, int32_t* P1, int32_t N,
                               int32_t x, int32_t ylo, int32_t yhi, const HolePair& hole_pair, double sh, int64_t NP,
                               int64_t fixed, int64_t stride, int64_t I) {
  for (int32_t rp = 0; rp < k; ++rp) {
    set_remove(P, k, rp, P1);
    const uint32_t u = N + P[rp];
    for (int32_t gp = 0; gp < k; ++gp) {
      const int64_t pbase = T.rank_gap(P1, k - 1, gp);
      const int32_t* prow = T.row(gp);
      const double ph = sh * particle_phase(rp + gp);
      for (int32_t y = ylo; y < yhi; ++y) {
        const int64_t J0 = hole_pair(y) * NP + fixed + stride * pbase;
        const uint32_t pxy = pair(x, y);
        const int32_t vlo = P1[gp - 1] + 1, vhi = P1[gp];
        if constexpr (kSame) {
          // Below u the pairs with u are led by u, above it by v; v = u
          // (the particle put back) compares the holes.
          const int32_t vu = static_cast<int32_t>(u) - N;
          const uint32_t tu = tri(u), ux = tu + x;
          int32_t v = vlo;
          for (; v < vhi && v < vu; ++v) {
            const uint32_t V = N + v;
            acc.two(2, tri(tu + V) + pxy, tri(ux) + tri(V) + y, ph, J0 + stride * prow[v], I);
          }
          if (v < vhi && v == vu) {
            acc.two(2, tri(tu + u) + pxy, elem(ux, tu + y), ph, J0 + stride * prow[v], I);
            ++v;
          }
          for (; v < vhi; ++v) {
            const uint32_t V = N + v, tV = tri(V);
            acc.two(2, tri(tV + u) + pxy, tri(tV + y) + ux, ph, J0 + stride * prow[v], I);
          }
        } else {
          for (int32_t v = vlo; v < vhi; ++v)
            acc.one(2, elem(pxy, pair(u, N + v)), ph, J0 + stride * prow[v], I);
        }
      }
    }
  }
}

// Steps 8 and 9: a hole of one spin (alpha when kAlpha) replaced together
// with one particle of the alpha and then of the beta spin, per element.
template <bool kAlpha, class Acc>
inline void hole_with_particle(const Acc& acc, const Table& T, const SameBlockSets& s, int32_t ka, int32_t kb,
                               int32_t rHA, int32_t rHB, int64_t h, int32_t NHa, int32_t NPa, int64_t NP,
                               int32_t Na, int32_t Nb, int32_t LPa, int32_t LPb) {
  const int32_t* H = kAlpha ? s.HA : s.HB;
  int32_t* H1 = kAlpha ? s.HA1 : s.HB1;
  const int32_t kh = kAlpha ? ka : kb;
  int32_t *PA = s.PA, *PB = s.PB;
  for (int32_t r = 0; r < kh; ++r) {
    set_remove(H, kh, r, H1);
    const int32_t x = H[r];
    for (int32_t g = 0; g < kh; ++g) {
      const int32_t hbase = T.rank_gap(H1, kh - 1, g);
      const int32_t* hrow = T.row(g);
      const double sh = hole_phase(r + g);
      const int32_t ylo = H1[g - 1] + 1, yhi = H1[g];
      if (ylo >= yhi) continue;
      int64_t I = h * NP;
      set_reset(PB, kb, LPb);
      for (int32_t rPB = 0;; ++rPB) {
        set_reset(PA, ka, LPa);
        for (int32_t rPA = 0;; ++rPA) {
          const auto hole_pair = [&](int32_t y) {
            return kAlpha ? hbase + hrow[y] + int64_t{NHa} * rHB : rHA + int64_t{NHa} * (hbase + hrow[y]);
          };
          particle_with_hole<kAlpha>(acc, T, PA, ka, s.PA1, Na, x, ylo, yhi, hole_pair, sh, NP, int64_t{NPa} * rPB, 1, I);
          particle_with_hole<!kAlpha>(acc, T, PB, kb, s.PB1, Nb, x, ylo, yhi, hole_pair, sh, NP, rPA, NPa, I);
          ++I;
          if (!set_next(PA, ka, LPa)) break;
        }
        if (!set_next(PB, kb, LPb)) break;
      }
    }
  }
}

template <class Acc>
void same_block_loops(const Acc& acc, const Frame& fr, const SameBlockSets& s, int32_t Na, int32_t Nb, int32_t n,
                      int32_t ka, int32_t kb) {
  const Table T = fr.table();
  const int32_t LPa = n - Na, LPb = n - Nb;
  const int32_t NHa = T.count(Na, ka), NPa = T.count(LPa, ka), NPb = T.count(LPb, kb);
  const int64_t NP = int64_t{NPa} * NPb;
  int32_t *HA = s.HA, *HB = s.HB, *PA = s.PA, *PB = s.PB;
  set_reset(HB, kb, Nb);
  for (int32_t rHB = 0;; ++rHB) {
    set_reset(HA, ka, Na);
    for (int32_t rHA = 0;; ++rHA) {
      const int64_t h = rHA + int64_t{NHa} * rHB;
      if (fr.mine(h)) {
        // 1, 2: one hole replaced, a whole run at once.
        each_single(T, HB, kb, s.HB1, [&](int32_t x, int32_t y, int32_t rank, int32_t par) {
          acc.run_one(1, pair(x, y), hole_phase(par), rHA + int64_t{NHa} * rank, h);
        });
        each_single(T, HA, ka, s.HA1, [&](int32_t x, int32_t y, int32_t rank, int32_t par) {
          acc.run_one(0, pair(x, y), hole_phase(par), rank + int64_t{NHa} * rHB, h);
        });
        // 3: one particle replaced, element by element.
        {
          int64_t I = h * NP;
          set_reset(PB, kb, LPb);
          for (int32_t rPB = 0;; ++rPB) {
            set_reset(PA, ka, LPa);
            for (int32_t rPA = 0;; ++rPA) {
              const int64_t Jrun = h * NP;
              each_single(T, PA, ka, s.PA1, [&](int32_t x, int32_t y, int32_t rank, int32_t par) {
                acc.one(0, pair(Na + x, Na + y), particle_phase(par), Jrun + rank + int64_t{NPa} * rPB, I);
              });
              each_single(T, PB, kb, s.PB1, [&](int32_t x, int32_t y, int32_t rank, int32_t par) {
                acc.one(1, pair(Nb + x, Nb + y), particle_phase(par), Jrun + rPA + int64_t{NPa} * rank, I);
              });
              ++I;
          if (!set_next(PA, ka, LPa)) break;
            }
            if (!set_next(PB, kb, LPb)) break;
          }
        }
        // 4, 5: two holes of one spin replaced.
        auto hole_pair = [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
          return std::pair<uint32_t, uint32_t>(elem4(x1, y1, x2, y2), elem4(x1, y2, x2, y1));
        };
        each_double(T, HA, ka, s.HA2, [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t rank, int32_t par) {
          auto e = hole_pair(x1, x2, y1, y2);
          acc.run_two(2, e.first, e.second, particle_phase(par), rank + int64_t{NHa} * rHB, h);
        });
        each_double(T, HB, kb, s.HB2, [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t rank, int32_t par) {
          auto e = hole_pair(x1, x2, y1, y2);
          acc.run_two(2, e.first, e.second, particle_phase(par), rHA + int64_t{NHa} * rank, h);
        });
        // 6: one alpha and one beta hole replaced.
        each_opposite_single(T, HB, kb, s.HB1, HA, ka, s.HA1,
                             [&](int32_t xb, int32_t yb, int32_t rb, int32_t xa, int32_t ya, int32_t ra, int32_t par) {
                               acc.run_one(2, elem(pair(xa, ya), pair(xb, yb)), parity_phase(par),
                                           int64_t{NHa} * rb + ra, h);
                             });
        // 7: two particles replaced, element by element.
        {
          int64_t I = h * NP;
          set_reset(PB, kb, LPb);
          for (int32_t rPB = 0;; ++rPB) {
            set_reset(PA, ka, LPa);
            for (int32_t rPA = 0;; ++rPA) {
              const int64_t Jrun = h * NP;
              each_double(T, PA, ka, s.PA2,
                          [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t rank, int32_t par) {
                            const int32_t a1 = Na + x1, a2 = Na + x2, b1 = Na + y1, b2 = Na + y2;
                            acc.two(2, elem4(a1, b1, a2, b2), elem4(a1, b2, a2, b1), particle_phase(par),
                                    Jrun + rank + int64_t{NPa} * rPB, I);
                          });
              each_double(T, PB, kb, s.PB2,
                          [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t rank, int32_t par) {
                            const int32_t a1 = Nb + x1, a2 = Nb + x2, b1 = Nb + y1, b2 = Nb + y2;
                            acc.two(2, elem4(a1, b1, a2, b2), elem4(a1, b2, a2, b1), particle_phase(par),
                                    Jrun + rPA + int64_t{NPa} * rank, I);
                          });
              each_opposite_single(
                  T, PB, kb, s.PB1, PA, ka, s.PA1,
                  [&](int32_t xb, int32_t yb, int32_t rb, int32_t xa, int32_t ya, int32_t ra, int32_t par) {
                    acc.one(2, elem(pair(Na + xa, Na + ya), pair(Nb + xb, Nb + yb)), parity_phase(par),
                            Jrun + ra + int64_t{NPa} * rb, I);
                  });
              ++I;
          if (!set_next(PA, ka, LPa)) break;
            }
            if (!set_next(PB, kb, LPb)) break;
          }
        }
        // 8: a beta hole with a particle of either spin; 9: an alpha hole.
        hole_with_particle<false>(acc, T, s, ka, kb, rHA, rHB, h, NHa, NPa, NP, Na, Nb, LPa, LPb);
        hole_with_particle<true>(acc, T, s, ka, kb, rHA, rHB, h, NHa, NPa, NP, Na, Nb, LPa, LPb);
      }
      if (!set_next(HA, ka, Na)) break;
    }
    if (!set_next(HB, kb, Nb)) break;
  }
}

}  // namespace dci
}  // namespace kelvane
