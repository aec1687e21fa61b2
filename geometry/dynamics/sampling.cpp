// Random displacements, histograms of internal coordinates, radial counts
// and the block analysis of the sampling tasks.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "linalg/special.h"

namespace kelvane {

using namespace dyn;

// Maps a uniform deviate through the inverse error function, so each component has a density
// proportional to exp(-x^2): variance 1/2, not 1.
void dyn_random_gaussian_vector(double* v, int32_t n) {
  for (int32_t i = 0; i < n; ++i) v[i] = vec_inverse_erf(2.0 * vec_random_uniform(0) - 1.0);
}

// The ring holds 2K vectors of n doubles; ring, phase and position are the state to carry from
// call to call. A null `out` resets them, and the phase of 1 left behind makes the next call draw
// a vector even for a zero step.
void dyn_smooth_noise(double* out, double* ring, double* phase, int32_t* position, double step, int32_t n,
                      int32_t K) {
  const int32_t slots = 2 * K;
  if (out == nullptr) {
    *phase = 1.0;
    *position = 0;
    for (int64_t i = 0; i < static_cast<int64_t>(slots) * n; ++i) ring[i] = 0.0;
    return;
  }
  const double q = *phase + step;
  const double whole = std::floor(q);
  *phase = q - whole;
  // Each new grid point fills the slot K ahead of the new position. Of more
  // than a whole ring of new points only the last 2K are drawn (the earlier
  // ones would be overwritten unread).
  double skip = whole - slots;
  // Skipped points still move the position. With K = 5 and 23 new points, skip is 13 and the
  // position moves by 3; the ten draws bring it round to the same slot. Taking fmod first keeps
  // the cast in range.
  if (skip > 0.0) *position = static_cast<int32_t>((*position + static_cast<int64_t>(std::fmod(skip, slots))) % slots);
  const int32_t count = static_cast<int32_t>(std::fmin(whole, static_cast<double>(slots)));
  for (int32_t c = 0; c < count; ++c) {
    *position = (*position + 1) % slots;
    dyn_random_gaussian_vector(ring + static_cast<int64_t>((K + *position) % slots) * n, n);
  }
  for (int32_t i = 0; i < n; ++i) out[i] = 0.0;
  // The window visits each of the 2K slots once. A new vector enters at j = K with a weight near
  // exp(-2 K^2), and the oldest has faded as far when its slot is refilled, so the output has no
  // visible jumps.
  for (int32_t j = 1 - K; j <= K; ++j) {
    const double d = *phase - j;
    const double w = std::exp(-2.0 * d * d);
    // The second modulo is for negative sums: position 0, j = -4 and ten slots give slot 6.
    const double* v = ring + static_cast<int64_t>(((*position + j) % slots + slots) % slots) * n;
    for (int32_t i = 0; i < n; ++i) out[i] += w * v[i];
  }
}

// Needs room for nh + 1 offsets; coordinate i owns the bins offsets[i] to offsets[i + 1] - 1.
int32_t dyn_histogram_layout(int32_t* offsets, double* widths, const InternalCoordinate* list,
                             const double* limits, const double* step, int32_t nh) {
  offsets[0] = 0;
  for (int32_t i = 0; i < nh; ++i) {
    const int32_t t = list[i].type;
    int32_t bins = 0;
    if (t == 2 || t >= 3) {
      const double width = t == 2 ? step[1] : step[2];
      if (!(width > 0.0)) stop("\n histo: the bin width of %s must be positive (step=)\n", t == 2 ? "bends" : "torsions");
      // The width shrinks so that whole bins span pi exactly: a step of 0.2 gives 16 bins of
      // pi/16, and a torsion gets 32 for the full turn.
      const int32_t c = static_cast<int32_t>(std::ceil(kPi / width));
      bins = t == 2 ? c : 2 * c;
      widths[i] = kPi / c;
    } else {
      if (!(step[0] > 0.0)) stop("\n histo: the bin width of stretches must be positive (step=)\n");
      widths[i] = step[0];
      bins = static_cast<int32_t>(std::ceil(limits[i] / step[0]));
      // The clamp in dyn_histogram_add relies on at least one bin; with none it would index below
      // the coordinate's own range.
      if (bins < 1) bins = 1;
    }
    offsets[i + 1] = offsets[i] + bins;
  }
  return offsets[nh];
}

void dyn_histogram_add(int32_t* counts, const int32_t* offsets, const InternalCoordinate* list,
                       const double* values, const double* widths, int32_t nh) {
  for (int32_t i = 0; i < nh; ++i) {
    double v = values[i];
    // Torsion bins run from 0 to 2 pi, so -0.1 becomes 6.183 and falls into bin 31 of 32.
    if (list[i].type > 2 && v < 0.0) v += 2.0 * kPi;
    const int32_t bins = offsets[i + 1] - offsets[i];
    const double f = std::floor(v / widths[i]);
    // Values outside the range go to the first or last bin instead of being dropped; comparing as
    // doubles keeps large values away from the cast.
    const int32_t j = f < 0.0 ? 0 : (f >= bins ? bins - 1 : static_cast<int32_t>(f));
    ++counts[offsets[i] + j];
  }
}

void dyn_histogram_print(const int32_t* counts, const int32_t* offsets, const InternalCoordinate* list,
                         const double* widths, int32_t nh, int64_t steps) {
  for (int32_t c = 1; c <= 3; ++c) {
    double width = -1.0;
    int32_t jmin = -1, jmax = -1;
    bool bad = false;
    for (int32_t i = 0; i < nh; ++i) {
      const int32_t t = list[i].type <= 0 ? 1 : list[i].type;
      if (t != c) continue;
      const int32_t bins = offsets[i + 1] - offsets[i];
      int32_t first = -1, last = -1;
      for (int32_t j = 0; j < bins; ++j)
        if (counts[offsets[i] + j] > 0) {
          if (first < 0) first = j;
          last = j;
        }
      if (first < 0) continue;
      if (width < 0.0) width = widths[i];
      // All columns of a class share one column of bin middles, so their widths must be identical.
      // Coordinates without counts were passed over above and cannot cause the error.
      if (widths[i] != width || width < 0.0) bad = true;
      jmin = jmin < 0 ? first : std::min(jmin, first);
      jmax = std::max(jmax, last);
    }
    if (bad) {
      std::printf("error!\n");
      continue;
    }
    if (jmin < 0) continue;
    std::printf(c == 1 ? "\nh1># Bond\n" : c == 2 ? "\nh2># Angle\n" : "\nh3># Torsion\n");
    for (int32_t p = 1; p <= c + 1; ++p) {
      std::printf("h%d>#%9s", c, "");
      for (int32_t i = 0; i < nh; ++i) {
        const int32_t t = list[i].type <= 0 ? 1 : list[i].type;
        if (t != c) continue;
        const int32_t atoms[4] = {list[i].i, list[i].j, list[i].k, list[i].l};
        std::printf(" %8d", atoms[p - 1] + 1);
      }
      std::printf("\n");
    }
    for (int32_t j = jmin; j <= jmax; ++j) {
      if (c == 1)
        std::printf("h%d>%10.6lf", c, (j + 0.5) * width * kBohrAngstrom);
      else
        std::printf("h%d>%10.4lf", c, (j + 0.5) * width * kDegree);
      for (int32_t i = 0; i < nh; ++i) {
        const int32_t t = list[i].type <= 0 ? 1 : list[i].type;
        if (t != c) continue;
        const int32_t bins = offsets[i + 1] - offsets[i];
        // Stretches may have different numbers of bins; past its own last bin a column prints zero
        // rather than reading its neighbour's counts.
        const double f = j < bins && steps > 0 ? static_cast<double>(counts[offsets[i] + j]) / steps : 0.0;
        std::printf(" %8.6lf", f);
      }
      std::printf("\n");
    }
  }
}

void dyn_radial_count(int32_t* counts, const double* xyz, const double* centre, double w, int32_t nbins,
                      int32_t natom) {
  for (int32_t a = 0; a < natom; ++a) {
    const double d[3] = {xyz[3 * a] - centre[0], xyz[3 * a + 1] - centre[1], xyz[3 * a + 2] - centre[2]};
    const double f = std::floor(norm(d, 3) / w);
    // The last bin also collects everything farther out: with w = 0.5 and 10 bins, a distance of
    // 7.3 goes to bin 9.
    const int32_t j = f >= nbins - 1 ? nbins - 1 : static_cast<int32_t>(f);
    ++counts[j];
  }
}

void dyn_radial_print(const int32_t* counts, double w, int32_t nbins, int64_t steps) {
  int32_t last = 0;
  // Trailing empty bins are cut off, but bin 0 is kept even when nothing was counted.
  for (int32_t i = nbins - 1; i >= 1; --i)
    if (counts[i] > 0) {
      last = i;
      break;
    }
  std::printf("\n    r              n\n");
  if (nbins < 1) return;
  const double st = steps > 0 ? static_cast<double>(steps) : 1.0;
  int64_t cumulative = 0;
  for (int32_t i = 0; i <= last; ++i) {
    const double r_in = i * w, r_out = (i + 1) * w;
    cumulative += counts[i];
    // The factor is 4 pi/3: the third column is the mean number density within the shell, the
    // fourth that of the whole sphere out to its outer edge.
    const double shell = 4.1887902047863905 * (r_out * r_out * r_out - r_in * r_in * r_in) * st;
    const double inside = 4.1887902047863905 * r_out * r_out * r_out * st;
    // The radius of the shell's middle.
    std::printf(" %10.6lf %8d %11.8lf %11.8lf\n", 0.5 * (r_in + r_out), counts[i], counts[i] / shell,
                cumulative / inside);
  }
}

// The number of binary digits of `end`, between 1 and 40: 7 gives 3, 1000 gives 10, 1024 gives 11.
int32_t dyn_block_levels(int64_t end) {
  for (int32_t i = 1; i <= 39; ++i)
    if ((end >> i) == 0) return i;
  return 40;
}

// Level j averages blocks of 2^j steps. The step number k must start at 0 and rise by one per
// call, since its bits alone decide which blocks end.
int32_t dyn_block_add(BlockAverages* b, double q, double w, int64_t k, int32_t L, int32_t lw,
                      int32_t count_width) {
  for (int32_t j = 0; j < L; ++j) {
    b->weight[j] += w;
    b->sum[j] += w * q;
  }
  int32_t c = 0;
  while (c < 63 && ((k >> c) & 1) != 0) ++c;
  // The trailing one bits of k count the levels above 0 that finish now: k = 3 (binary 11) ends
  // the blocks of levels 0, 1 and 2.
  if (c > L - 1) c = L - 1;
  for (int32_t j = 0; j <= c; ++j) {
    const double avg = b->weight[j] != 0.0 ? b->sum[j] / b->weight[j] : 0.0;
    b->s1[j] += avg;
    b->s2[j] += avg * avg;
    // Levels below lw are only left unprinted; their sums are already updated for
    // dyn_block_print_errors.
    if (j < lw) continue;
    const int64_t nb = (k + 1) >> j;
    if (nb % 2 != 0) {
      std::printf("P%02d> %*ld %14.8e\n", j, count_width, static_cast<long>(k + 1), avg);
    } else {
      // The spread of the block means so far: means 0 and 1 give m = 0.5, var = 0.25 and a printed
      // 0.5. Rounding can make var slightly negative, hence the fmax.
      const double m = b->s1[j] / nb, var = b->s2[j] / nb - m * m;
      std::printf("P%02d> %*ld %14.8e %11.5e\n", j, count_width, static_cast<long>(k + 1), avg,
                  std::sqrt(std::fmax(var, 0.0)));
    }
  }
  std::fflush(stdout);
  // Only finished levels restart; the longer blocks above c keep accumulating.
  for (int32_t j = 0; j <= c; ++j) b->weight[j] = b->sum[j] = 0.0;
  return c;
}

void dyn_block_print_errors(const BlockAverages* b, int64_t steps, int32_t L, double q_mean) {
  // The top level is left out: with L from dyn_block_levels it holds a single block and has no
  // spread.
  for (int32_t j = 0; j + 1 < L; ++j) {
    const int64_t nb = steps >> j;
    double sigma = 0.0, err = 0.0;
    if (nb > 0 && steps > 0) {
      const double m = b->s1[j] / nb, var = b->s2[j] / nb - m * m;
      // Scaling by the block length makes err the standard error of the mean: 16 steps at level 2
      // are 4 blocks, and sqrt(4 var / 16) = sqrt(var / 4). For uncorrelated steps sigma stays
      // about level with j; correlation makes it grow.
      sigma = std::sqrt(std::fmax(var, 0.0) * std::ldexp(1.0, j));
      err = sigma * std::sqrt(1.0 / steps);
    }
    std::printf("dp: %2d %11.8lf %14.12lf %12.10lf\n", j, sigma, err, q_mean != 0.0 ? err / q_mean : 0.0);
  }
}

}  // namespace kelvane
