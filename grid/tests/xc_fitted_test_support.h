// Shared set-up of the fitted-density exchange-correlation tests: an orbital
// and a fitting basis for a small molecule, a Grid with fixed codes,
// functional descriptors, fit vectors and central differences.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "grid/tests/uniform_grid.h"
#include "xc/tests/xc_descriptor.h"
#include "grid/xc_fitted.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"

namespace kelvane::fitted_test {

using fit_test::FitSystem;
using fit_test::random_vector;
using fit_test::TestAtom;

// A descriptor as the job set-up of theory "DFT" fills it for `name`.
inline FunctionalDescriptor descriptor(const char* name) {
  int32_t parsed;
  const FunctionalDescriptor d = xc_job_descriptor(name, &parsed);
  EXPECT_EQ(parsed, 0) << name;
  return d;
}

// A Grid over the molecule's atoms: `shells` radial shells per atom at
// scale 5 bohr, every shell with the codes (code1, code2), the frames of
// the current geometry.
inline Grid* make_grid(const Molecule* mol, int32_t shells, int32_t code1, int32_t code2,
                       int32_t partition, double cutoff = 1e-12) {
  return uniform_grid(mol->xyz, mol->natom, partition, shells, code1, code2, 5.0, cutoff);
}

// A density of one spin over the fitting basis: the first s function of
// every atom with a positive coefficient (the atom's electrons spread
// over it), plus small random admixtures of the other functions.
inline std::vector<double> density_vector(const Basis* fit, unsigned seed, double noise) {
  std::vector<double> c = random_vector(fit->nfunc, seed);
  for (double& x : c) x *= noise;
  for (int32_t a = 0; a < fit->natom; ++a) c[fit->atom_function_offset[a]] += 0.6 + 0.1 * a;
  return c;
}

// Central difference of f along x[k] with step h.
inline double central(const std::function<double()>& f, double& x, double h) {
  const double x0 = x;
  x = x0 + h;
  const double fp = f();
  x = x0 - h;
  const double fm = f();
  x = x0;
  return (fp - fm) / (2 * h);
}

inline double max_abs_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

inline double max_abs(const std::vector<double>& a) {
  double m = 0;
  for (double x : a) m = std::max(m, std::fabs(x));
  return m;
}

// The results of one energy-and-potential call.
struct EnergyPotential {
  std::vector<double> Ex, Ec, Va, Vb;
};

// Runs the fitted driver (blocked or point by point) on grid 1.
inline EnergyPotential energy_potential(const FitSystem& sys, const Grid* grid,
                                        const std::vector<double>& weights,
                                        const std::vector<double>& alpha,
                                        const std::vector<double>& beta,
                                        const FunctionalDescriptor& f, int32_t sets,
                                        int32_t closed, bool blocked = true,
                                        int32_t selector = 1) {
  EnergyPotential r;
  r.Ex.assign(sets, 0.0);
  r.Ec.assign(sets, 0.0);
  r.Va.assign(sets * sys.nfit, 0.0);
  r.Vb.assign(sets * sys.nfit, 0.0);
  auto* driver = blocked ? grid_xc_energy_potential_fitted : grid_xc_energy_potential_fitted_pointwise;
  driver(sys.mol, sys.fit, grid, weights.data(), alpha.data(), beta.data(), r.Va.data(), r.Vb.data(),
         r.Ex.data(), r.Ec.data(), &f, sets, closed, selector);
  return r;
}

inline std::vector<double> point_weights(const FitSystem& sys, const Grid* grid,
                                         const std::vector<double>& atomic, int32_t selector = 1,
                                         std::vector<double>* coordinates = nullptr) {
  const int32_t sel = selector ? 0 : 1;
  std::vector<double> w(grid->npoints[sel]);
  if (coordinates) coordinates->assign(3 * w.size(), 0.0);
  grid_point_weights_fitted(sys.mol, sys.fit, grid, w.data(), coordinates ? coordinates->data() : nullptr,
                            atomic.data(), selector);
  return w;
}

// Distorted water with the small fitting set and three densities: the
// atomic density (s functions only) and alpha and beta densities with small
// admixtures of every fitting function.
class WaterDensities : public testing::Test {
 protected:
  void SetUp() override {
    sys.load_small_water();
    atomic = density_vector(sys.fit, 7, 0.0);
    alpha = density_vector(sys.fit, 11, 0.05);
    beta = density_vector(sys.fit, 12, 0.05);
  }
  // Exchange-correlation energy on grid 1 with the weights of the geometry.
  double energy(const Grid* g, const FunctionalDescriptor& f, int32_t closed) {
    const std::vector<double> w = point_weights(sys, g, atomic);
    const EnergyPotential r = energy_potential(sys, g, w, alpha, closed ? alpha : beta, f, 1, closed);
    return r.Ex[0] + r.Ec[0];
  }
  // The exchange-correlation gradient added to `start` (zeros when empty).
  std::vector<double> gradient(const Grid* g, const FunctionalDescriptor& f, int32_t closed,
                               std::vector<double> start = {}) {
    std::vector<double> G = start.empty() ? std::vector<double>(3 * sys.N, 0.0) : start;
    grid_xc_gradient_fitted(sys.mol, sys.fit, g, alpha.data(), (closed ? alpha : beta).data(),
                            atomic.data(), G.data(), &f, 1, closed);
    return G;
  }
  FitSystem sys;
  std::vector<double> atomic, alpha, beta;
};

}  // namespace kelvane::fitted_test
