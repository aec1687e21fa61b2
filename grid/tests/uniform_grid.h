// A Grid with fixed codes for the exchange-correlation tests: the same
// Lebedev sizes on every radial shell of every atom.
#pragma once

#include <cstdint>

#include "grid/grid_record.h"
#include "grid/grid_sphere.h"

namespace kelvane {

// N atoms at `centres` (3 per atom): `shells` radial shells per atom at
// scale `scale` bohr, every shell with code1 points on grid 1 and code2 on
// grid 2, the frames of the centres, accuracies 1e-8 and 1e-6, use43 set.
inline Grid* uniform_grid(const double* centres, int32_t N, int32_t partition, int32_t shells, int32_t code1,
                          int32_t code2, double scale, double cutoff = 1e-12) {
  Grid* g = grid_allocate(N, shells * N);
  g->accuracy[0] = 1e-8;
  g->accuracy[1] = 1e-6;
  g->cutoff[0] = g->cutoff[1] = cutoff;
  g->partition = partition;
  g->use43 = 1;
  for (int32_t a = 0; a < N; ++a) {
    g->shell_count[a] = shells;
    g->radial_scale[a] = scale;
    grid_atom_frame(g->frame + 9 * a, centres, a, N);
    g->atom_points[2 * a] = shells * code1;
    g->atom_points[2 * a + 1] = shells * code2;
  }
  grid_set_atom_codes(g);
  for (int32_t s = 0; s < N * shells; ++s) {
    g->codes[2 * s] = code1;
    g->codes[2 * s + 1] = code2;
  }
  g->npoints[0] = N * shells * code1;
  g->npoints[1] = N * shells * code2;
  return g;
}

}  // namespace kelvane
