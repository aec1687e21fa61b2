// Shared set-up of the density-matrix exchange-correlation tests: the
// general-contraction water of the grid tests with made-up atomic solutions
// (for the atomic-density partition), small grids, positive semidefinite
// density matrices and descriptors as the job set-up fills them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "grid/tests/grid_test_support.h"
#include "grid/tests/uniform_grid.h"
#include "grid/xc_dm.h"
#include "runtime/tests/test_support.h"

namespace kelvane::xc_dm_test {

using namespace grid_test;

constexpr int32_t kNew = -1, kOld = 0, kB4 = 4;

// A descriptor as the job set-up fills it for `name`.
inline FunctionalDescriptor descriptor(const char* name) {
  FunctionalDescriptor d;
  std::memset(&d, 0, sizeof d);
  d.density_floor = kFunctionalDensityFloor;
  EXPECT_EQ(xc_parse_functional(&d, name), 0) << name;
  const bool becke = d.exchange_kind == 3 || d.exchange_kind == 6;
  d.zero[0] = becke ? 1.52587890625e-05 : 7.62939453125e-06;
  d.zero[1] = becke ? 0.0001220703125 : 6.103515625e-05;
  return d;
}

// Positive semidefinite packed matrix C C^T of `rank` random columns,
// scaled by `scale`; with `diagonal`, C diag(diagonal) C^T, whose density
// is bounded by that of C C^T times the largest |diagonal| at every point
// (a perturbation that keeps the density positive).
inline std::vector<double> density(int64_t n, int rank, unsigned seed, double scale = 0.3,
                                   const double* diagonal = nullptr) {
  const std::vector<double> C = random_numbers(static_cast<size_t>(n * rank), seed);
  std::vector<double> D(n * (n + 1) / 2);
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) {
      double s = 0;
      for (int r = 0; r < rank; ++r) s += (diagonal ? diagonal[r] : 1.0) * C[i * rank + r] * C[j * rank + r];
      D[k] = scale * s;
    }
  return D;
}

class XcDmTest : public GeneralBasisTest {
 protected:
  // The basis library of the molecule (the general-contraction one with
  // shells up to g by default).
  virtual const char* library() const { return kGeneralLibrary; }
  void SetUp() override {
    sys.load_text(water_like(), library());
    bas_compute_extents(sys.bas, 1e-14);
    list = all_atoms(sys.N);
    testing_support::install_fatal_hook();
    for (int32_t a = 0; a < sys.N; ++a) {
      AtomBasis* b = sys.bas->blocks[a];
      const std::vector<double> c = random_numbers(static_cast<size_t>(b->nfunc) * b->nfunc, 11 + a);
      for (int32_t k = 0; k < b->nfunc * b->nfunc; ++k) b->atomic_matrix[k] = c[k];
      for (int32_t k = 0; k < b->nfunc; ++k) b->atomic_vector2[k] = k < 3 ? 2.0 - 0.5 * k : 0.0;
    }
    n = sys.bas->nfunc;
    M = n * (n + 1) / 2;
    mark_ = mem_hook(nullptr, 8, 1);
  }
  void TearDown() override {
    grid_xc_set_point_share(0, 0);
    mem_release(mark_);
  }
  // A grid of `shells` radial shells per atom (scale 2 bohr), every shell
  // with `code` points in both grids, frames from the current geometry.
  Grid* make_grid(int32_t partition, int32_t shells = 8, int32_t code = 50, double cutoff = 1e-12) {
    return uniform_grid(sys.bas->xyz, sys.N, partition, shells, code, code, 2.0, cutoff);
  }
  std::vector<double> weights(const Grid* g, int32_t selector = 1) {
    std::vector<double> w(g->npoints[selector ? 0 : 1] + 1);
    grid_expand_points(w.data(), nullptr, nullptr, sys.bas, g, selector);
    return w;
  }
  // Ex + Ec with the weights recomputed for the current geometry; V out.
  double energy(const Grid* g, const FunctionalDescriptor& f, const std::vector<double>& Da,
                const std::vector<double>& Db, int32_t closed, std::vector<double>* Va = nullptr,
                std::vector<double>* Vb = nullptr) {
    const std::vector<double> w = weights(g);
    std::vector<double> a(M), b(M);
    double ex = 0, ec = 0;
    grid_xc_energy_matrix(&ex, &ec, a.data(), closed ? a.data() : b.data(), Da.data(), Db.data(), sys.bas, g,
                          w.data(), &f, closed, 1);
    if (Va) *Va = a;
    if (Vb) *Vb = b;
    return ex + ec;
  }
  // f evaluated with the atoms (and the basis centres) at x.
  double at(const double* x, const std::function<double()>& f) {
    double* xyz = sys.bas->xyz;
    const std::vector<double> saved(xyz, xyz + 3 * sys.N);
    for (int32_t i = 0; i < 3 * sys.N; ++i) xyz[i] = x[i];
    const double v = f();
    for (int32_t i = 0; i < 3 * sys.N; ++i) xyz[i] = saved[i];
    return v;
  }
  // Central differences of a vector-valued function of the coordinates:
  // column i (length of the function's value) for coordinate i.
  std::vector<std::vector<double>> coordinate_differences(const std::function<std::vector<double>()>& f,
                                                          double h = 2e-5) {
    std::vector<std::vector<double>> out;
    double* xyz = sys.bas->xyz;
    for (int32_t i = 0; i < 3 * sys.N; ++i) {
      const double x0 = xyz[i];
      xyz[i] = x0 + h;
      const std::vector<double> p = f();
      xyz[i] = x0 - h;
      const std::vector<double> m = f();
      xyz[i] = x0;
      std::vector<double> d(p.size());
      for (size_t k = 0; k < p.size(); ++k) d[k] = (p[k] - m[k]) / (2 * h);
      out.push_back(d);
    }
    return out;
  }
  int64_t n = 0, M = 0;

 private:
  void* mark_ = nullptr;
};

// The water of the fitted-Coulomb tests' small library (s, p and d shells).
class XcDmSmallTest : public XcDmTest {
 protected:
  const char* library() const override { return fit_test::kSmallLibrary; }
};

}  // namespace kelvane::xc_dm_test
