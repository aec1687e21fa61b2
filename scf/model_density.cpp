// Model atomic densities and the sign convention of radial orbitals.
#include "scf/model_density.h"

#include <cmath>
#include <cstdlib>

#include "molecule/basis.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"
#include "scf/radial_integrals.h"

namespace kelvane {

namespace {

const AtomModelDensity kTable[kModelDensityElements] = {
#include "scf/model_density_table.inc"
};

}  // namespace

const AtomModelDensity& atom_model_density_terms(int32_t z) {
  int32_t a = std::abs(z);
  // Zero maps to the first entry and anything past the table to the last: z = -8 reads entry 7 and
  // z = 110 reads entry 101.
  if (a < 1) a = 1;
  if (a > kModelDensityElements) a = kModelDensityElements;
  return kTable[a - 1];
}

int32_t atom_model_density_without_core(double* exponents, double* electrons, int32_t z,
                                        const AtomPotential* potential) {
  const AtomModelDensity& m = atom_model_density_terms(z);
  double core = potential && potential->kind > 0 ? potential->ncore : 0.0;
  for (int32_t k = 0; k < m.count; ++k) {
    exponents[k] = m.terms[k][0];
    double w = m.terms[k][1];
    // With core = 10 and terms of 2, 9 and 5 electrons, the first gives up 2 and keeps 0, the
    // second gives up the remaining 8 and keeps 1, and the third stays at 5. Core electrons beyond
    // the sum of the terms are dropped.
    if (core > 0.0) {
      if (w < core) {
        core -= w;
        w = 0.0;
      } else {
        w -= core;
        core = 0.0;
      }
    }
    electrons[k] = w;
  }
  return m.count;
}

// Neighbouring radii have a constant ratio, from 0.005 at i = 0 through about 0.224 at i = 25 to
// 10 at i = 50.
double atom_sign_radius(int32_t i) { return 0.005 * std::pow(2000.0, i / 50.0); }

void atom_fix_orbital_signs(double* const* orbitals, const AtomBasis* basis, const int32_t* counts,
                            int32_t lmax) {
  // Holds one row per radius over all shells, filled once and shared by every orbital. The extra
  // element keeps the request above zero when there are no shells.
  double* values = mem_take<double>(int64_t{kSignRadii} * basis->nshell + 1);
  for (int32_t i = 0; i < kSignRadii; ++i)
    atom_radial_values_plain(values + int64_t{i} * basis->nshell, basis, atom_sign_radius(i));
  for (int32_t l = 0; l <= lmax && l <= basis->lmax; ++l) {
    const int32_t n = atom_shells_of_l(basis, l);
    if (n == 0) continue;
    const int32_t first = basis->first_shell_of_l[l];
    for (int32_t k = 0; k < counts[l]; ++k) {
      double* c = orbitals[l] + int64_t{k} * n;
      double best = 0.0;
      for (int32_t i = 0; i < kSignRadii; ++i) {
        const double r = atom_sign_radius(i);
        double v = 0.0;
        for (int32_t s = 0; s < n; ++s) v += c[s] * values[int64_t{i} * basis->nshell + first + s];
        v *= r;
        if (std::fabs(v) > std::fabs(best)) best = v;
      }
      // An orbital that vanishes at all radii leaves best at 0 and keeps its sign.
      if (best < 0.0)
        for (int32_t s = 0; s < n; ++s) c[s] = -c[s];
    }
  }
  mem_release(values);
}

}  // namespace kelvane
