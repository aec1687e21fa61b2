// Loops of the two-level classes: two electrons of one spin (-2,0), (0,-2),
// or one of each spin (-1,-1), move from reference orbitals to virtual ones
// between the lower block and the higher block (ka, kb). The coupling is
// (a d|b g) - (b d|a g) (same spin: holes g < d, particles b < a) or
// (a u|b v) (alpha u -> a, beta v -> b). The loops run over the lower block.
#pragma once

#include "correlation/ci/dci_frame.h"
#include "correlation/ci/dci_one_level.h"

namespace kelvane {
namespace dci {

// Four sets are carved from these slots, two of ka and two of kb entries, with two extra places
// each because the gap loops read one entry before the first member and one after the last. For ka
// = 2 and kb = 1 this gives 2*2 + 4 + 2*1 + 4 = 14.
inline int32_t two_level_slots(int32_t ka, int32_t kb) { return 2 * ka + 4 + 2 * kb + 4; }

// Same spin: alpha when kAlpha.
template <bool kAlpha, class Acc>
void two_level_same_spin_loops(const Acc& acc, const Frame& fr, int32_t Na, int32_t Nb, int32_t n, int32_t ka,
                               int32_t kb) {
  const Table T = fr.table();
  const int32_t Nc = kAlpha ? Na : Nb;
  // ka and kb name the higher block, so the strings looped over are two levels lower in the
  // changing spin and equal in the spectator.
  const int32_t la = kAlpha ? ka - 2 : ka, lb = kAlpha ? kb : kb - 2;
  SetCarver c{fr.sets()};
  int32_t* HA = c.take(ka);
  int32_t* PA = c.take(ka);
  int32_t* HB = c.take(kb);
  int32_t* PB = c.take(kb);
  // The changing spin's sets (A holes, B particles) and the spectator's.
  int32_t* A = kAlpha ? HA : HB;
  int32_t* B = kAlpha ? PA : PB;
  const int32_t kc = kAlpha ? la : lb;  // changing level of the lower block
  const BlockStrides hs = block_strides(T, Na, Nb, n, ka, kb);
  const int64_t sB = kAlpha ? hs.alpha_particle : hs.beta_particle;
  const int64_t sA = kAlpha ? hs.alpha_hole : hs.beta_hole;
  const int64_t NHla = T.count(Na, la);
  const int64_t NPla = T.count(n - Na, la);
  const int64_t NPl = NPla * T.count(n - Nb, lb);
  set_reset(HB, lb, Nb);
  // The counters rHB, rHA, rPB and rPA serve as string ranks, so set_next must step through the
  // sets in rank order.
  for (int32_t rHB = 0;; ++rHB) {
    set_reset(HA, la, Na);
    for (int32_t rHA = 0;; ++rHA) {
      const int64_t h = rHA + NHla * rHB;
      // J is rebuilt from h below, so hole pairs that are not taken here can be skipped without
      // counting their determinants.
      if (fr.mine(h)) {
        const int64_t rSpecHole = kAlpha ? rHB : rHA;
        const int64_t sSpecHole = kAlpha ? hs.beta_hole : hs.alpha_hole;
        const int64_t sSpecPart = kAlpha ? hs.beta_particle : hs.alpha_particle;
        // i and j are the gaps between the holes of A that receive d and g. With A = {1, 4}, gap 1
        // offers the orbitals 2 and 3, and gap 0 offers 0.
        for (int32_t i = 0; i <= kc; ++i)
          for (int32_t j = 0; j <= i; ++j) {
            const int64_t bA = T.rank_gap2(A, kc, j, i) * sA + rSpecHole * sSpecHole;
            // Once both holes are in, g < d pushes d up one place, so d stands at position i + 1
            // and g at j. Adding d = 3 and g = 0 to {1, 4} gives {0, 1, 3, 4}, with d at position
            // 2 for i = 1.
            const int32_t* rowd = T.row(i + 1);
            const int32_t* rowg = T.row(j);
            // Every gap pair (i, j) passes over all particle strings of this hole pair again, so J
            // restarts here.
            int64_t J = h * NPl;
            set_reset(PB, lb, n - Nb);
            for (int32_t rPB = 0;; ++rPB) {
              set_reset(PA, la, n - Na);
              for (int32_t rPA = 0;; ++rPA, ++J) {
                const int64_t rSpecPart = kAlpha ? rPB : rPA;
                const int64_t base = bA + rSpecPart * sSpecPart;
                for (int32_t z = 0; z <= kc; ++z)
                  for (int32_t cc = 0; cc <= z; ++cc) {
                    const int64_t bB = base + T.rank_gap2(B, kc, cc, z) * sB;
                    const int32_t* rowa = T.row(z + 1);
                    const int32_t* rowb = T.row(cc);
                    // The sign depends on the four gap positions alone and so holds for all
                    // orbitals inside these gaps.
                    const double ph = parity_phase(i + j + z + cc);
                    for (int32_t d = A[i - 1] + 1; d < A[i]; ++d) {
                      // In a shared gap g stops below d, so each hole pair is formed once; in
                      // different gaps j < i already orders them.
                      const int32_t ghi = j == i ? d : A[j];
                      for (int32_t g = A[j - 1] + 1; g < ghi; ++g) {
                        const int64_t I0 = bB + (rowd[d] + rowg[g]) * sA;
                        for (int32_t ap = B[z - 1] + 1; ap < B[z]; ++ap) {
                          const uint32_t a = Nc + ap;
                          const uint32_t ta = tri(a);
                          // Since a > b and holes lie below Nc, the pair with a is the larger one
                          // in both integrals, and no index swap is needed.
                          const uint32_t tad = tri(ta + d), tag = tri(ta + g);
                          const int64_t I1 = I0 + rowa[ap] * sB;
                          const int32_t bhi = cc == z ? ap : B[cc];
                          for (int32_t bp = B[cc - 1] + 1; bp < bhi; ++bp) {
                            const uint32_t tb = tri(Nc + bp);
                            acc.two(2, tad + tb + g, tag + tb + d, ph, J, I1 + rowb[bp] * sB);
                          }
                        }
                      }
                    }
                  }
                if (!set_next(PA, la, n - Na)) break;
              }
              // The break on the last PA string skips the loop's own ++J, so that string is
              // counted here.
              ++J;
              if (!set_next(PB, lb, n - Nb)) break;
            }
          }
      }
      if (!set_next(HA, la, Na)) break;
    }
    if (!set_next(HB, lb, Nb)) break;
  }
}

// One alpha and one beta electron.
template <class Acc>
void two_level_both_loops(const Acc& acc, const Frame& fr, int32_t Na, int32_t Nb, int32_t n, int32_t ka,
                          int32_t kb) {
  const Table T = fr.table();
  const int32_t la = ka - 1, lb = kb - 1;
  SetCarver c{fr.sets()};
  int32_t* A = c.take(ka);
  int32_t* B = c.take(ka);
  int32_t* G = c.take(kb);
  int32_t* Q = c.take(kb);
  const BlockStrides hs = block_strides(T, Na, Nb, n, ka, kb);
  const int64_t NHla = T.count(Na, la);
  const int64_t NPl = int64_t{T.count(n - Na, la)} * T.count(n - Nb, lb);
  set_reset(G, lb, Nb);
  for (int32_t rG = 0;; ++rG) {
    set_reset(A, la, Na);
    for (int32_t rA = 0;; ++rA) {
      const int64_t h = rA + NHla * rG;
      if (fr.mine(h)) {
        for (int32_t i = 0; i <= lb; ++i) {
          const int32_t vlo = G[i - 1] + 1, vhi = G[i];
          // Neighbouring holes leave an empty gap, and leaving early saves a whole pass over the
          // particle strings.
          if (vlo >= vhi) continue;
          const int64_t bG = T.rank_gap(G, lb, i);
          for (int32_t j = 0; j <= la; ++j) {
            const int32_t ulo = A[j - 1] + 1, uhi = A[j];
            if (ulo >= uhi) continue;
            const int64_t bA = T.rank_gap(A, la, j);
            int64_t J = h * NPl;
            set_reset(Q, lb, n - Nb);
            for (;;) {
              set_reset(B, la, n - Na);
              for (;; ++J) {
                for (int32_t s = 0; s <= lb; ++s) {
                  const int64_t bQ = T.rank_gap(Q, lb, s);
                  for (int32_t t = 0; t <= la; ++t) {
                    const int64_t bB = T.rank_gap(B, la, t);
                    const double ph = parity_phase(i + j + s + t);
                    for (int32_t v = vlo; v < vhi; ++v) {
                      // bB and rowx[x] enter without a stride because alpha particles run fastest
                      // in a block.
                      const int64_t Iv = (bG + T(i, v)) * hs.beta_hole + bB;
                      for (int32_t u = ulo; u < uhi; ++u) {
                        const int64_t Iu = Iv + (bA + T(j, u)) * hs.alpha_hole;
                        for (int32_t y = Q[s - 1] + 1; y < Q[s]; ++y) {
                          const uint32_t pb = tri(Nb + y) + v;
                          const int64_t Iy = Iu + (bQ + T(s, y)) * hs.beta_particle;
                          const int32_t* rowx = T.row(t);
                          // Unlike the same-spin case, the alpha pair made from x and u can fall
                          // on either side of the beta pair pb, so the order of the two pairs has
                          // to be settled along the range of x.
                          each_element_split(B[t - 1] + 1, B[t], Na, u, pb,
                                             [&](int32_t x, uint32_t e) { acc.one(2, e, ph, J, Iy + rowx[x]); });
                        }
                      }
                    }
                  }
                }
                if (!set_next(B, la, n - Na)) break;
              }
              // As in the same-spin loops, this counts the last B string, whose break bypasses
              // ++J.
              ++J;
              if (!set_next(Q, lb, n - Nb)) break;
            }
          }
        }
      }
      if (!set_next(A, la, Na)) break;
    }
    if (!set_next(G, lb, Nb)) break;
  }
}

}  // namespace dci
}  // namespace kelvane
