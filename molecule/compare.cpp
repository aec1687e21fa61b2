// Selection of distinct structures and classes of equivalent points, both by
// the rigid superposition measure of the rigid-body code.
#include <cstring>

#include "molecule/match.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Smaller of the direct and the mirrored measure; a structure pair without
// any assignment of equal-type atoms counts as not matching.
double match_measure(const double* a, const double* b, const int32_t* types, int32_t n,
                     double bound) {
  // Negative means no assignment found yet; it is also the result when both the direct and the
  // mirrored attempt fail, so callers must test the sign before the bound.
  double best = -1.0;
  for (int32_t mirror = 0; mirror < 2; ++mirror) {
    double m = rig_match_structures(nullptr, a, b, types, types, n, mirror, bound);
    if (m >= 0.0 && (best < 0.0 || m < best)) best = m;
  }
  return best;
}

}  // namespace

// Greedy choice in input order: structure 0 is kept, and each later one is compared only with
// those already kept. If 1 matches 0 and 2 matches 1 but not 0, the result is 0 and 2. indices
// must have room for count entries.
int32_t mol_select_distinct_structures(const double* structures, const int32_t* types,
                                       int32_t* indices, int32_t atoms, int32_t count,
                                       double tolerance) {
  if (count < 1) return 0;
  // The tolerance is per coordinate: 10 atoms at 0.01 give a bound of 0.3.
  const double bound = 3.0 * atoms * tolerance;
  const int64_t stride = 3 * static_cast<int64_t>(atoms);
  int32_t selected = 0;
  indices[selected++] = 0;
  for (int32_t j = 1; j < count; ++j) {
    bool distinct = true;
    for (int32_t s = 0; s < selected && distinct; ++s) {
      double m = match_measure(structures + stride * indices[s], structures + stride * j, types,
                               atoms, bound);
      if (m >= 0.0 && m <= bound) distinct = false;
    }
    if (distinct) indices[selected++] = j;
  }
  return selected;
}

// Each point is appended to the atoms as an extra atom of type 0; two points share a class when
// the two extended structures superimpose. Classes are numbered from 0 by first appearance, so if
// only points 0 and 2 match, three points get 0, 1, 0.
void mol_classify_points(int32_t* classes, const int32_t* types, const double* atoms_xyz,
                         const double* points, int32_t atoms, int32_t count, double tolerance) {
  const double bound = 3.0 * atoms * tolerance;
  const int32_t m = atoms + 1;
  int32_t* t = mem_take<int32_t>(m);
  double* si = mem_take<double>(3 * static_cast<int64_t>(m));
  double* sj = mem_take<double>(3 * static_cast<int64_t>(m));
  std::memcpy(t, types, 4 * static_cast<size_t>(atoms));
  t[atoms] = 0;
  std::memcpy(si, atoms_xyz, 24 * static_cast<size_t>(atoms));
  std::memcpy(sj, atoms_xyz, 24 * static_cast<size_t>(atoms));
  int32_t opened = 0;
  for (int32_t i = 0; i < count; ++i) {
    std::memcpy(si + 3 * atoms, points + 3 * i, 24);
    classes[i] = -1;
    // The first matching earlier point decides the class and ends the search.
    for (int32_t j = 0; j < i && classes[i] < 0; ++j) {
      std::memcpy(sj + 3 * atoms, points + 3 * j, 24);
      double measure = match_measure(sj, si, t, m, bound);
      if (measure >= 0.0 && measure <= bound) classes[i] = classes[j];
    }
    if (classes[i] < 0) classes[i] = opened++;
  }
  mem_release(t);
}

}  // namespace kelvane
