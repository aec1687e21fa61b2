// The common front of the block basis-value routines: for one atom and a
// block of up to kAngBatchPoints points, the points within the atom's
// extent in order of increasing distance, the exponential of every
// primitive at the leading run of points within its own extent, and the
// contracted radial parts with their r^2 derivatives. Written as long
// branch-free loops over points for the vectoriser; included only by the
// value routines, which are compiled for AVX2 and AVX-512 as well.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "grid/grid_exp.h"
#include "integrals/angular/solid_harmonics.h"
#include "molecule/basis.h"

namespace kelvane {

// exp(x) for x in [-700, 0] without branches, so that loops over points
// vectorise: x = k ln 2 + r, |r| <= ln 2 / 2, e^r by its Taylor series to
// degree 13 (relative error below 3e-17), 2^k from the exponent bits. The
// callers keep x in range (arguments within the primitive extents).
inline double grid_exp_nonpositive(double x) {
  constexpr double kLog2e = 1.4426950408889634;
  constexpr double kLn2Hi = 0.6931471803691238;  // 0x3fe62e42fee00000
  constexpr double kLn2Lo = 1.9082149292705877e-10;
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  const double kd = x * kLog2e + kShift;
  const double k = kd - kShift;
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  // The low bits of kd hold k as a two's-complement integer.
  const int64_t ki = std::bit_cast<int64_t>(kd) - std::bit_cast<int64_t>(kShift);
  const double scale = std::bit_cast<double>(static_cast<uint64_t>(ki + 1023) << 52);
  return p * scale;
}

// e[k] = exp(-alpha r2[k]) for k < n, and zero where r2[k] > ext: the
// default arithmetic's exponential (fast), else the series above where
// alpha ext <= 700 and the library's beyond.
[[gnu::always_inline]] inline void grid_masked_exponentials(double* e, const double* r2, int32_t n, double alpha,
                                                            double ext, bool fast) {
  if (fast) {
    for (int32_t k = 0; k < n; ++k) e[k] = -alpha * r2[k];
    grid_exp(e, e, n);
    for (int32_t k = 0; k < n; ++k) {
      const int64_t mask = -static_cast<int64_t>(r2[k] <= ext);
      e[k] = std::bit_cast<double>(std::bit_cast<int64_t>(e[k]) & mask);
    }
  } else if (alpha * ext <= 700.0) {
    // Beyond the extent the exponential may come out as anything (its
    // argument can fall below -700); the mask of all bits clears it.
    for (int32_t k = 0; k < n; ++k) {
      const double v = grid_exp_nonpositive(-alpha * r2[k]);
      const int64_t mask = -static_cast<int64_t>(r2[k] <= ext);
      e[k] = std::bit_cast<double>(std::bit_cast<int64_t>(v) & mask);
    }
  } else {
    for (int32_t k = 0; k < n; ++k) e[k] = r2[k] <= ext ? std::exp(-alpha * r2[k]) : 0.0;
  }
}

// Scratch of one atom's block, all arrays with room for kAngBatchPoints
// points: mono the monomial record of the batch harmonics (slots 1 .. 3
// receive the displacements x, y, z of the points taken), r2 their squared
// distances, e one primitive's exponentials, order their positions in the
// block; radial (G S m doubles: order o of shell s at (G s + o) m + k, G =
// ORDER + 1, m the points taken) and shell_run (S: shell s is not zero
// only on its first shell_run[s] points).
struct GridAtomBlock {
  double *mono, *r2, *e, *radial;
  int32_t *order, *shell_run;
  // The exponential of the default arithmetic (grid_exp) in place of the
  // series below and the library's beyond its range.
  bool fast_exp = false;
};

// Fills the scratch for the atom `block` centred at C from the P points
// (P <= kAngBatchPoints); returns m, the number of points within the
// atom's extent. SORTED false: the points keep their block order and every
// shell in reach of some point gets the run m (the exponentials of a
// primitive are then taken at all m points, zero beyond its extent). Every radial value equals the single-point routine's sum
// c (-2 alpha)^o exp(-alpha r^2) over the primitives in reach, added in
// primitive order, up to the rounding of the exponential.
template <int ORDER, bool SORTED = true>
[[gnu::always_inline]] inline int32_t grid_atom_block_radial(const AtomBasis* block, const double* C,
                                                             const double* points, int32_t P,
                                                             const GridAtomBlock& w) {
  constexpr int G = ORDER + 1;
  constexpr int64_t B = kAngBatchPoints;
  if (block->nprim <= 0) return 0;
  double* dx = w.mono + B;
  double* dy = w.mono + 2 * B;
  double* dz = w.mono + 3 * B;
  double* r2 = w.r2;
  const double extent = block->prim_extent[0];
  // The points in reach, then (SORTED) in order of falling reach: the
  // reach of a point is the number of leading primitives whose extents
  // (taken as running minima, so that they never rise) hold it, and a
  // counting sort by reach, stable in block order, leaves the points within
  // each primitive's extent as a leading run.
  int32_t m = 0;
  double nearest = extent;
  // (Without branches: whether a point is in reach follows no pattern the
  // processor could predict; every point is written to slot m, which only
  // the points in reach advance.)
  for (int32_t p = 0; p < P; ++p) {
    const double x = points[3 * p] - C[0], y = points[3 * p + 1] - C[1], z = points[3 * p + 2] - C[2];
    const double q = x * x + y * y + z * z;
    const bool in = !(q > extent);  // NaN counts as in reach
    const double reach = q > extent ? extent : q;  // never below nearest when out of reach
    nearest = reach < nearest ? reach : nearest;
    r2[m] = q;
    w.order[m] = p;
    m += in;
  }
  if constexpr (SORTED) {
    if (m > 1) {
      // Reach and counts in the tail of the exponential row (B doubles
      // hold 2 B int32: m reaches and up to B + 1 counts).
      int32_t* reach = reinterpret_cast<int32_t*>(w.e);
      int32_t* count = reach + B;
      for (int32_t k = 0; k < m; ++k) reach[k] = 0;
      double bound = extent;
      int32_t levels = 0, j = 0;
      for (; j < block->nprim && levels < B - 1; ++j) {
        bound = block->prim_extent[j] < bound ? block->prim_extent[j] : bound;
        if (nearest > bound) break;
        for (int32_t k = 0; k < m; ++k) reach[k] += r2[k] <= bound;
        ++levels;
      }
      if (j < block->nprim && levels == B - 1) {
        // More levels than the counts have room for: sort by distance.
        for (int32_t k = 0; k < m; ++k) reach[k] = 0;
        for (int32_t i = 1; i < m; ++i) {
          const double q = r2[i];
          const int32_t p = w.order[i];
          int32_t k = i;
          for (; k > 0 && r2[k - 1] > q; --k) {
            r2[k] = r2[k - 1];
            w.order[k] = w.order[k - 1];
          }
          r2[k] = q;
          w.order[k] = p;
        }
        levels = 0;
      }
      for (int32_t c = 0; c <= levels; ++c) count[c] = 0;
      for (int32_t k = 0; k < m; ++k) ++count[levels - reach[k]];
      for (int32_t c = 0, at = 0; c <= levels; ++c) {
        const int32_t n = count[c];
        count[c] = at;
        at += n;
      }
      // Sorted copies through the displacement rows, then back.
      double* sr2 = w.mono + B;
      int32_t* sorder = reinterpret_cast<int32_t*>(w.mono + 2 * B);
      for (int32_t k = 0; k < m; ++k) {
        const int32_t to = count[levels - reach[k]]++;
        sr2[to] = r2[k];
        sorder[to] = w.order[k];
      }
      for (int32_t k = 0; k < m; ++k) {
        r2[k] = sr2[k];
        w.order[k] = sorder[k];
      }
    }
  }
  for (int32_t k = 0; k < m; ++k) {
    const double* point = points + 3 * w.order[k];
    dx[k] = point[0] - C[0];
    dy[k] = point[1] - C[1];
    dz[k] = point[2] - C[2];
  }
  if (m == 0) return 0;
  const int32_t S = block->nshell;
  const bool fast = w.fast_exp;
  double* radial = w.radial;
  double* e = w.e;
  for (int64_t k = 0; k < int64_t{G} * S * m; ++k) radial[k] = 0.0;
  for (int32_t t = 0; t < S; ++t) w.shell_run[t] = 0;
  int32_t run = m;
  for (int32_t j = 0; j < block->nprim; ++j) {
    const double alpha = block->exponents[j];
    const double ext = block->prim_extent[j];
    if constexpr (SORTED) {
      while (run > 0 && r2[run - 1] > ext) --run;
      if (run == 0) break;
      if (fast) {
        for (int32_t k = 0; k < run; ++k) e[k] = -alpha * r2[k];
        grid_exp(e, e, run);
      } else if (alpha * ext <= 700.0) {
        for (int32_t k = 0; k < run; ++k) e[k] = grid_exp_nonpositive(-alpha * r2[k]);
      } else {
        for (int32_t k = 0; k < run; ++k) e[k] = std::exp(-alpha * r2[k]);
      }
    } else {
      // All m points, zero beyond the primitive's extent (which adds
      // nothing, as the single-point routine skips the primitive there).
      if (nearest > ext) break;
      grid_masked_exponentials(e, r2, m, alpha, ext, fast);
    }
    const double m2a = -2.0 * alpha;
    const double* c = block->coef1 + static_cast<int64_t>(j) * S;
    for (int32_t s = 0; s < S; ++s) {
      if (c[s] == 0.0) continue;
      if (run > w.shell_run[s]) w.shell_run[s] = run;
      const double cs = c[s];
      double* g0 = radial + static_cast<int64_t>(G * s) * m;
      for (int32_t k = 0; k < run; ++k) g0[k] += cs * e[k];
      if constexpr (ORDER >= 1) {
        double* g1 = g0 + m;
        for (int32_t k = 0; k < run; ++k) g1[k] += cs * (m2a * e[k]);
      }
      if constexpr (ORDER >= 2) {
        double* g2 = g0 + 2 * m;
        for (int32_t k = 0; k < run; ++k) g2[k] += cs * (m2a * (m2a * e[k]));
      }
      if constexpr (ORDER >= 3) {
        double* g3 = g0 + 3 * m;
        for (int32_t k = 0; k < run; ++k) g3[k] += cs * (m2a * (m2a * (m2a * e[k])));
      }
    }
  }
  return m;
}

// The harmonics (values and derivatives of ORDER) of degrees 0 .. L at the
// m points taken: component c of harmonic q at out[(q K + c) B + k].
template <int ORDER>
inline void grid_block_harmonics(double* out, double* mono, int32_t L, int32_t m) {
  if constexpr (ORDER == 0) ang_solid_harmonics_batch(out, mono, L, m);
  else if constexpr (ORDER == 1) ang_solid_harmonics_grad_batch(out, mono, L, m);
  else if constexpr (ORDER == 2) ang_solid_harmonics_hess_batch(out, mono, L, m);
  else ang_solid_harmonics_third_batch(out, mono, L, m);
}

}  // namespace kelvane
