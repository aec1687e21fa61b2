/*
 * Forms sigma = H x one pair of classes at a time, so that at most two trial and two sigma blocks
 * are held in memory. One walk, sigma_over_class_pairs, does the record traffic, broadcasts and
 * sums; the two-string and spin-orbital entry points hand it slice patterns, a label maker and a
 * function that picks the kernel for a pair. Each pair is visited once with inner <= outer and
 * updates both sigma blocks. The sigma record doubles as storage between steps, so the class loop
 * must run in ascending order.
 */
#include "correlation/gci/gci_sigma.h"

#include <algorithm>
#include <cstdio>

#include "correlation/gci/gci_class_pairs.h"
#include "correlation/gci/gci_external_kernels.h"
#include "correlation/gci/gci_transfer.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void broadcast_block(double* x, int64_t count) {
  // The message count is an int32, so long blocks go out in pieces of 2^27 doubles (1 GiB). A
  // block of 2^27 + 5 doubles takes two messages, the second of 5. Empty blocks send nothing.
  if (run_state.nodes <= 1 || count <= 0) return;
  constexpr int64_t kPiece = int64_t{1} << 27;
  for (int64_t first = 0; first < count; first += kPiece)
    msg_transfer(x + first, static_cast<int32_t>(count - first < kPiece ? count - first : kPiece), 2, 0, 'b');
}

}  // namespace

int64_t gci_vector_length(const int64_t* nto_offset, const GciClass* classes, int32_t nclass, int32_t m) {
  int64_t L = 0;
  for (int32_t k = 0; k < nclass; ++k)
    L += (nto_offset[k + 1] - nto_offset[k]) * gci_slice_size(gci_external_pattern(classes[k]), m);
  return L;
}

namespace {

// The walk shared by the two forms: the occupation rows (w entries) and the
// integrals read on the master and shared, then for each outer class its
// trial and sigma blocks, for each inner class up to it the routine of the
// pair, and the block sums onto the master. slice[k] is the slice pattern
// of class k; label(out, inner, outer) names the pair's timer section;
// pair(yi, yn, xi, xn, g, oi, on, ni, nn, inner, outer) adds the pair's
// coupling (and, for inner = outer, the class's own block).
template <class Label, class Pair>
void sigma_over_class_pairs(const char* sigma_record, const char* trial_record, const char* h_name,
                            const char* r_name, const char* k_name, const int64_t* nto_offset, const int32_t* slice,
                            int32_t nclass, int32_t n, int32_t c, int64_t w, int64_t sigma_row, int64_t trial_row,
                            Label&& label_of, Pair&& pair) {
  tim_section("H", '-');
  const bool master = run_state.master != 0;
  const int32_t m = n - c;
  const int64_t nto = nto_offset[nclass];
  int64_t offset[kGciMaxClasses + 1], size[kGciMaxClasses];
  offset[0] = 0;
  for (int32_t k = 0; k < nclass; ++k) {
    size[k] = (nto_offset[k + 1] - nto_offset[k]) * gci_slice_size(slice[k], m);
    offset[k + 1] = offset[k] + size[k];
  }
  const int64_t L = offset[nclass];

  // One block holds the occupation rows and, behind them, a flag per class telling whether its
  // trial block is all zero.
  int32_t* occ = mem_take<int32_t>(nto * w + nclass + 1);
  int32_t* zero = occ + nto * w;
  gci_read_broadcast(k_name, 0, occ, nto * w);
  const int64_t hp = int64_t{n} * (n + 1) / 2, rp = hp * (hp + 1) / 2;
  // h, the packed two-electron integrals and the tables derived from them lie one after the other
  // in this block, so g is built right behind R.
  double* h = mem_take<double>(hp + rp + gci_sigma_integrals_size(c, m) + 1);
  double* R = h + hp;
  gci_read_broadcast(h_name, 0, h, hp);
  gci_read_broadcast(r_name, 0, R, rp);
  const GciSigmaIntegrals g = gci_fill_sigma_integrals(R + rp, h, R, c, m);

  // Byte offsets of the chosen rows; a row is one whole vector of L doubles.
  const int64_t sigma_base = 8 * sigma_row * L, trial_base = 8 * trial_row * L;
  for (int32_t outer = 0; outer < nclass; ++outer) {
    double* yn = mem_take<double>(2 * size[outer] + 1);
    double* xn = yn + size[outer];
    if (master && size[outer] > 0) rec_read(trial_record, trial_base + 8 * offset[outer], xn, 8 * size[outer]);
    broadcast_block(xn, size[outer]);
    // Tested after the broadcast, on data that is the same on all nodes. The nodes must agree on
    // which pairs to skip, or the collective calls below would no longer match up.
    zero[outer] = vec_max_abs(xn, size[outer]) == 0.0;
    vec_fill(yn, 0.0, size[outer]);
    for (int32_t inner = 0; inner <= outer; ++inner) {
      // The pair adds H x_inner to the outer sigma and H x_outer to the inner one, so it can be
      // dropped only if both trial blocks vanish. The flag of an inner class was set when that
      // class was the outer one.
      if (zero[inner] && zero[outer]) continue;
      // On the diagonal both sides name the same blocks, and the sum and write are left to the end
      // of the outer step.
      double *yi = yn, *xi = xn;
      if (inner != outer) {
        yi = mem_take<double>(2 * size[inner] + 1);
        xi = yi + size[inner];
        vec_fill(yi, 0.0, size[inner]);
        // Only the master loads the sigma gathered so far; the other nodes start from zero. The
        // sum below then counts the stored part once, where loading it on each node would multiply
        // it by the number of nodes.
        if (master && size[inner] > 0) {
          rec_read(trial_record, trial_base + 8 * offset[inner], xi, 8 * size[inner]);
          rec_read(sigma_record, sigma_base + 8 * offset[inner], yi, 8 * size[inner]);
        }
        broadcast_block(xi, size[inner]);
      }
      char label[32];
      label_of(label, sizeof label, inner, outer);
      tim_section(label, '0');
      tim_section(label, '-');
      const int64_t ni = nto_offset[inner + 1] - nto_offset[inner], nn = nto_offset[outer + 1] - nto_offset[outer];
      pair(yi, yn, xi, xn, g, occ + nto_offset[inner] * w, occ + nto_offset[outer] * w, ni, nn, inner, outer, R);
      if (inner != outer) {
        gci_sum_onto_master(yi, size[inner]);
        if (master && size[inner] > 0) rec_write(sigma_record, sigma_base + 8 * offset[inner], yi, 8 * size[inner]);
        mem_release(yi);
      }
      tim_section(label, '+');
    }
    gci_sum_onto_master(yn, size[outer]);
    if (master) {
      // Written even if the block is all zero, because later outer classes read it back and add to
      // it. Without this write they would add to whatever the record held before.
      if (size[outer] > 0) rec_write(sigma_record, sigma_base + 8 * offset[outer], yn, 8 * size[outer]);
      std::printf(".");
      std::fflush(stdout);
    }
    mem_release(yn);
  }
  if (master) {
    std::printf("\n");
    std::fflush(stdout);
  }
  mem_release(occ);
  tim_section("H", '+');
}

// Slice pattern of a spin-orbital class: its external electrons as one
// spin's (scalar, vector, triangle).
int32_t spin_orbital_slice(int32_t particles) { return particles == 0 ? 0 : particles == 1 ? 1 : 3; }

}  // namespace

void gci_sigma_class_pairs(const char* sigma_record, const char* trial_record, const char* h_name,
                           const char* r_name, const char* k_name, const int64_t* nto_offset, const GciClass* classes,
                           int32_t n, int32_t wa, int32_t wb, int32_t c, int32_t nclass, int64_t sigma_row,
                           int64_t trial_row) {
  const int32_t m = n - c;
  int32_t pattern[kGciMaxClasses];
  for (int32_t k = 0; k < nclass; ++k) pattern[k] = gci_external_pattern(classes[k]);
  sigma_over_class_pairs(
      sigma_record, trial_record, h_name, r_name, k_name, nto_offset, pattern, nclass, n, c, wa + wb, sigma_row,
      trial_row,
      [&](char* label, size_t size, int32_t inner, int32_t outer) {
        // Puts the smaller pattern first, so both orders of a pair share one timer section.
        // Patterns 3 and 1 give "10:20" whichever of them is the inner class.
        const bool inner_first = pattern[outer] >= pattern[inner];
        const GciClass& l1 = classes[inner_first ? inner : outer];
        const GciClass& l2 = classes[inner_first ? outer : inner];
        std::snprintf(label, size, "%d%d:%d%d", l1.particles_alpha, l1.particles_beta, l2.particles_alpha,
                      l2.particles_beta);
      },
      [&](double* yi, double* yn, const double* xi, const double* xn, const GciSigmaIntegrals& g, const int32_t* oi,
          const int32_t* on, int64_t ni, int64_t nn, int32_t inner, int32_t outer, const double* R) {
        // A pair of patterns may have its routine under one order only. If the second lookup finds
        // it, both sides are exchanged together: sigma, trial, rows and counts. The diagonal flag
        // can be 0 there, since for inner == outer the two lookups are the same. If neither finds
        // a routine, the pair adds nothing here.
        if (GciPairRoutine r = gci_pair_routine(pattern[inner], pattern[outer]))
          r(yi, yn, xi, xn, g, oi, on, ni, nn, inner == outer, wa, wb, c, m);
        else if (GciPairRoutine r2 = gci_pair_routine(pattern[outer], pattern[inner]))
          r2(yn, yi, xn, xi, g, on, oi, nn, ni, 0, wa, wb, c, m);
        // Integrals with four external indices leave the internal configuration as it is, so they
        // act within one class. Patterns 3 and 5 hold two external electrons of one spin
        // (triangle), pattern 4 one of each (square); patterns 0 to 2 have fewer than two and need
        // no such term.
        if (inner == outer) {
          if (pattern[outer] == 3 || pattern[outer] == 5) gci_apply_vvvv_triangle(yn, xn, R, c, m, nn);
          else if (pattern[outer] == 4) gci_apply_vvvv_square(yn, xn, R, c, m, nn);
          else if (pattern[outer] > 2) run_fatal_stop();
        }
      });
}

int64_t gci_spin_orbital_vector_length(const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass,
                                       int32_t m) {
  int64_t L = 0;
  for (int32_t k = 0; k < nclass; ++k)
    L += (nto_offset[k + 1] - nto_offset[k]) * gci_slice_size(spin_orbital_slice(classes[k].particles), m);
  return L;
}

void gci_gsci_sigma_class_pairs(const char* sigma_record, const char* trial_record, const char* h_name,
                                const char* r_name, const char* k_name, const int64_t* nto_offset,
                                const GciSpinClass* classes, int32_t nclass, int32_t n, int32_t c, int32_t w,
                                int64_t sigma_row, int64_t trial_row) {
  const int32_t m = n - c;
  int32_t slice[kGciSpinClasses], P[kGciSpinClasses];
  for (int32_t k = 0; k < nclass; ++k) {
    P[k] = classes[k].particles;
    slice[k] = spin_orbital_slice(P[k]);
  }
  sigma_over_class_pairs(
      sigma_record, trial_record, h_name, r_name, k_name, nto_offset, slice, nclass, n, c, w, sigma_row, trial_row,
      [&](char* label, size_t size, int32_t inner, int32_t outer) {
        std::snprintf(label, size, "%d:%d", std::min(P[inner], P[outer]), std::max(P[inner], P[outer]));
      },
      [&](double* yi, double* yn, const double* xi, const double* xn, const GciSigmaIntegrals& g, const int32_t* oi,
          const int32_t* on, int64_t ni, int64_t nn, int32_t inner, int32_t outer, const double* R) {
        const int32_t pi = P[inner], pn = P[outer];
        // Marks the same class, not merely equal particle counts: classes {0, 1} and {1, 1} share
        // a kernel but are not a diagonal pair.
        const int32_t diag = inner == outer;
        if (pi == pn) {
          GciSpinPairRoutine r = pi == 0 ? gci_gsci_pair_0_0 : pi == 1 ? gci_gsci_pair_1_1 : gci_gsci_pair_2_2;
          r(yi, yn, xi, xn, g, oi, on, ni, nn, diag, w, c, m);
        } else if (pi == 1 && pn == 0) {
          // Reached when the outer class is {2, 0}, which follows {0, 1} and {1, 1} in the table.
          // The kernel wants the class without particles first, so all paired arguments change
          // places.
          gci_gsci_pair_0_1(yn, yi, xn, xi, g, on, oi, nn, ni, 0, w, c, m);
        } else if (pi == 0 && pn == 1) {
          gci_gsci_pair_0_1(yi, yn, xi, xn, g, oi, on, ni, nn, 0, w, c, m);
        } else if (pi == 0 && pn == 2) {
          gci_gsci_pair_0_2(yi, yn, xi, xn, g, oi, on, ni, nn, 0, w, c, m);
        } else if (pi == 1 && pn == 2) {
          gci_gsci_pair_1_2(yi, yn, xi, xn, g, oi, on, ni, nn, 0, w, c, m);
        }
        // (2, 1) is more than two replacements apart in the class order.
        if (diag && pn == 2) gci_apply_vvvv_triangle(yn, xn, R, c, m, nn);
      });
}

}  // namespace kelvane
