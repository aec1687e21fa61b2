// Loops of the level-exchange classes (+1,-1) and (-1,+1): one electron of
// one spin leaves a reference orbital for a virtual one while one of the
// other spin comes back; the coupling is the single integral
// (p_alpha h_alpha | p_beta h_beta) times the product of the two spins'
// one-electron phases. The loops run over the second block (ka, kb); the
// first block is (ka+1, kb-1) (down) or (ka-1, kb+1) (up).
#pragma once

#include "correlation/ci/dci_frame.h"

namespace kelvane {
namespace dci {

// Adds the couplings between a block (ka, kb) and the neighbour that has one excitation moved from
// one spin to the other, handing single terms to an accumulator. A caller sizes the frame's set
// storage with the slot functions and then runs the loops, which carve that storage, so both must
// count the same sets. The loops walk the hole sets of the second block, pass over combined hole
// indices dealt to other nodes, then walk the particle sets and rank the neighbour's determinant
// from the changed sets. Down and up are mirror images with alpha and beta exchanged.
inline int32_t shift_down_slots(int32_t ka, int32_t kb) { return 2 * ka + 4 * kb + 14; }
// Both counts are the entries the loops take plus two per set for the bounds at positions -1 and
// k. Up takes four sets of ka and two of kb + 1: 4 ka + 2 (kb + 1) + 12 = 4 ka + 2 kb + 14.
// Another set in the loops needs its share added here.
inline int32_t shift_up_slots(int32_t ka, int32_t kb) { return 4 * ka + 2 * kb + 14; }

// Requires kb >= 1, since a beta hole and a beta particle are removed, and a table that reaches ka
// + 1. Different hole indices of this block can lead to the same neighbour determinant, so the
// nodes' results overlap and have to be summed.
template <class Acc>
void shift_down_loops(const Acc& acc, const Frame& fr, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  const Table T = fr.table();
  const int32_t LPa = n - Na, LPb = n - Nb;
  SetCarver c{fr.sets()};
  int32_t* Ha = c.take(ka + 1);
  int32_t* Pa = c.take(ka + 1);
  int32_t* Hb = c.take(kb);
  int32_t* Pb = c.take(kb);
  int32_t* Hb1 = c.take(kb);
  int32_t* Pb1 = c.take(kb);
  const int32_t NHa = T.count(Na, ka), NPa = T.count(LPa, ka), NPb = T.count(LPb, kb);
  const int64_t NHa1 = T.count(Na, ka + 1), NPa1 = T.count(LPa, ka + 1), NPb1 = T.count(LPb, kb - 1);
  const int64_t NP = int64_t{NPa} * NPb;
  set_reset(Hb, kb, Nb);
  for (int32_t rHb = 0;; ++rHb) {
    set_reset(Ha, ka, Na);
    for (int32_t rHa = 0;; ++rHa) {
      const int64_t h = rHa + int64_t{NHa} * rHb;
      if (fr.mine(h)) {
        for (int32_t k = 0; k < kb; ++k) {
          const uint32_t hb = Hb[k];
          set_remove(Hb, kb, k, Hb1);
          const int64_t rHb1 = T.rank(Hb1, kb - 1);
          for (int32_t g = 0; g < ka + 1; ++g) {
            // The free orbitals between two neighbouring holes, with -1 and Na as outer bounds.
            // For Na = 6 and Ha = {1, 4} the gaps 0, 1 and 2 cover 0..0, 2..3 and 5..5. With Na =
            // ka all gaps are empty and nothing is added.
            const int32_t lo = Ha[g - 1] + 1, hi = Ha[g];
            if (lo >= hi) continue;
            const int32_t baseHa = T.rank_gap(Ha, ka, g);
            const int32_t* rowh = T.row(g);
            // s restarts for each removed hole and gap, then counts the particle sets in storage
            // order, alpha fastest.
            int64_t s = h * NP;
            set_reset(Pb, kb, LPb);
            for (;;) {
              set_reset(Pa, ka, LPa);
              for (;; ++s) {
                for (int32_t y = 0; y < kb; ++y) {
                  const uint32_t pb = Nb + Pb[y];
                  // pb >= Nb > hb, so the larger orbital picks the row of the packed pair.
                  const uint32_t beta_pair = tri(pb) + hb;
                  set_remove(Pb, kb, y, Pb1);
                  const int64_t rPb1 = T.rank(Pb1, kb - 1);
                  for (int32_t gp = 0; gp < ka + 1; ++gp) {
                    const int32_t xlo = Pa[gp - 1] + 1, xhi = Pa[gp];
                    if (xlo >= xhi) continue;
                    const int32_t basePa = T.rank_gap(Pa, ka, gp);
                    const int32_t* rowp = T.row(gp);
                    // The sign depends on positions alone, so one value serves the whole gap in ha
                    // and x. For k = 1, g = 0, y = 0, gp = 2 the sum is 3, which is odd.
                    const double ph = parity_phase(k + g + y + gp);
                    for (int32_t ha = lo; ha < hi; ++ha) {
                      // In the neighbour's index the alpha particles run fastest, then beta
                      // particles, alpha holes and beta holes. A gap base plus a row entry is the
                      // rank of the set with the new orbital inserted, so that set is not built.
                      const int64_t f0 = basePa + NPa1 * (rPb1 + NPb1 * ((baseHa + rowh[ha]) + NHa1 * rHb1));
                      each_element_split(xlo, xhi, Na, ha, beta_pair,
                                         [&](int32_t x, uint32_t e) { acc.one(2, e, ph, f0 + rowp[x], s); });
                    }
                  }
                }
                if (!set_next(Pa, ka, LPa)) break;
              }
              // The inner loop breaks before it counts its last alpha set; without this step s
              // would fall one behind per beta set.
              ++s;
              if (!set_next(Pb, kb, LPb)) break;
            }
          }
        }
      }
      if (!set_next(Ha, ka, Na)) break;
    }
    if (!set_next(Hb, kb, Nb)) break;
  }
}

// Requires ka >= 1 and a table that reaches kb + 1. Here the beta sets gain an orbital and the
// alpha sets lose one.
template <class Acc>
void shift_up_loops(const Acc& acc, const Frame& fr, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  const Table T = fr.table();
  const int32_t LPa = n - Na, LPb = n - Nb;
  SetCarver c{fr.sets()};
  int32_t* Ha = c.take(ka);
  int32_t* Pa = c.take(ka);
  int32_t* Ha1 = c.take(ka);
  int32_t* Pa1 = c.take(ka);
  int32_t* Hb = c.take(kb + 1);
  int32_t* Pb = c.take(kb + 1);
  const int32_t NHa = T.count(Na, ka), NPa = T.count(LPa, ka), NPb = T.count(LPb, kb);
  const int64_t NHa1 = T.count(Na, ka - 1), NPa1 = T.count(LPa, ka - 1), NPb1 = T.count(LPb, kb + 1);
  const int64_t NP = int64_t{NPa} * NPb;
  set_reset(Hb, kb, Nb);
  for (int32_t rHb = 0;; ++rHb) {
    set_reset(Ha, ka, Na);
    for (int32_t rHa = 0;; ++rHa) {
      const int64_t h = rHa + int64_t{NHa} * rHb;
      if (fr.mine(h)) {
        for (int32_t g = 0; g < kb + 1; ++g) {
          const int32_t lo = Hb[g - 1] + 1, hi = Hb[g];
          if (lo >= hi) continue;
          const int32_t baseHb = T.rank_gap(Hb, kb, g);
          const int32_t* rowh = T.row(g);
          for (int32_t k = 0; k < ka; ++k) {
            const uint32_t ha = Ha[k];
            set_remove(Ha, ka, k, Ha1);
            const int64_t rHa1 = T.rank(Ha1, ka - 1);
            int64_t s = h * NP;
            set_reset(Pb, kb, LPb);
            for (;;) {
              set_reset(Pa, ka, LPa);
              for (;; ++s) {
                for (int32_t gp = 0; gp < kb + 1; ++gp) {
                  const int32_t xlo = Pb[gp - 1] + 1, xhi = Pb[gp];
                  if (xlo >= xhi) continue;
                  const int32_t basePb = T.rank_gap(Pb, kb, gp);
                  const int32_t* rowp = T.row(gp);
                  for (int32_t y = 0; y < ka; ++y) {
                    const uint32_t pa = Na + Pa[y];
                    const uint32_t alpha_pair = tri(pa) + ha;
                    set_remove(Pa, ka, y, Pa1);
                    const int64_t rPa1 = T.rank(Pa1, ka - 1);
                    const double ph = parity_phase(k + g + y + gp);
                    for (int32_t hb = lo; hb < hi; ++hb) {
                      const int64_t hpart = NPb1 * (rHa1 + NHa1 * (baseHb + rowh[hb]));
                      // Beta particles are the second-fastest index, so the row entry of the
                      // inserted one is multiplied by NPa1 below, which the down loops do not need
                      // for their alpha particle.
                      const int64_t f0 = rPa1 + NPa1 * (basePb + hpart);
                      each_element_split(xlo, xhi, Nb, hb, alpha_pair,
                                         [&](int32_t x, uint32_t e) { acc.one(2, e, ph, f0 + NPa1 * rowp[x], s); });
                    }
                  }
                }
                if (!set_next(Pa, ka, LPa)) break;
              }
              ++s;
              if (!set_next(Pb, kb, LPb)) break;
            }
          }
        }
      }
      if (!set_next(Ha, ka, Na)) break;
    }
    if (!set_next(Hb, kb, Nb)) break;
  }
}

}  // namespace dci
}  // namespace kelvane
