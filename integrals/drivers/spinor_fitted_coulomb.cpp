/*
 * Links the packed spinor matrices to the fit vectors through pair lists of real Hermite charge
 * densities. One frame builds the fit atom lists and walks the atom pairs on the master, and each
 * driver supplies the work for a pair. Projection sends densities to the fit lists, the Coulomb
 * build sends fit potentials back to spinor blocks, and the gradient contracts both sides. A pair
 * whose primitive list comes out empty is skipped and contributes nothing.
 */
#include "integrals/drivers/spinor_fitted_coulomb.h"

#include <vector>

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "integrals/two_electron/fit_coupling.h"
#include "integrals/two_electron/pair_list.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "Coulomb-type Integrals";
constexpr const char* kGradient = "Coulomb-type Gradient";

// The master-only frame of the three drivers: the fit atom lists (with the
// coefficients when given) and pair(i, j, lists, scratch) for every atom pair
// j <= i; done(lists) before the lists are released.
template <class Pair, class Done>
void spinor_fit_frame(const char* label, const Basis* basis, const Basis* fit, const double* coefficients,
                      int32_t sets, Pair&& pair, Done&& done) {
  tim_section(label, '-');
  if (run_state.master) {
    const int64_t F = basis->max_atom_functions;
    std::vector<double> slot(static_cast<size_t>(sets) * fit->max_atom_functions);
    // Room for one complex pair block of the largest atoms per set, 2F x 2F x 2 = 8 F^2 doubles,
    // plus one more that the Coulomb build uses as its spare.
    std::vector<double> scratch(static_cast<size_t>(8 * (sets + 1) * F * F));
    IntdFitAtoms fa;
    fa.take_tables(basis->natom);
    fa.build(basis, fit, coefficients, sets, slot.data());
    for (int32_t i = 0; i < basis->natom; ++i)
      for (int32_t j = 0; j <= i; ++j) pair(i, j, fa, scratch.data());
    // Runs after the last pair because the projection is complete only then, and before the
    // release because it still reads the lists.
    done(fa, slot.data());
    fa.release_lists();
    fa.release_tables();
  }
  tim_section(label, '+');
}

}  // namespace

void intd_fit_project_density_spinor(const Basis* basis, const Basis* fit, const double* D, double* gamma,
                                     int32_t sets, double threshold) {
  spinor_fit_frame(
      kIntegrals, basis, fit, nullptr, sets,
      [&](int32_t i, int32_t j, IntdFitAtoms& fa, double* w) {
        IntdPairList p(basis, i, j, 2, sets, threshold);
        if (!p.count) return;
        intd_read_spinor_pair_blocks(D, w, basis, i, j, sets);
        // The list holds the densities of one j class pair at a time, so the fit loop sits inside
        // the callback; placed after this call it would see the last class pair only.
        intd_spinor_pair_densities(w, p.list, p.count, basis, i, j, sets, 0, [&] {
          for (int32_t f = 0; f < fa.natom; ++f)
            eri_pairs_to_fit(fa.lists[f], fa.suffix(f), p.list, fa.counts[f], p.count, sets, 0.0, threshold);
        });
      },
      [&](IntdFitAtoms& fa, double* slot) { fa.to_vectors(fit, gamma, sets, slot); });
}

void intd_coulomb_from_fit_spinor(const Basis* basis, const Basis* fit, double* J, const double* c, int32_t sets,
                                  double threshold) {
  spinor_fit_frame(
      kIntegrals, basis, fit, c, sets,
      [&](int32_t i, int32_t j, IntdFitAtoms& fa, double* w) {
        IntdPairList p(basis, i, j, 2, sets, threshold);
        if (!p.count) return;
        for (int32_t f = 0; f < fa.natom; ++f)
          eri_fit_to_pairs(p.list, fa.lists[f], fa.suffix(f), p.count, fa.counts[f], sets, 0, 0.0, threshold);
        const int64_t cd = 8 * static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
        intd_spinor_potential_blocks(w, p.list, p.count, basis, i, j, sets);
        intd_add_spinor_pair_blocks(J, w, w + sets * cd, basis, i, j, sets);
      },
      [](IntdFitAtoms&, double*) {});
}

void intd_coulomb_fit_gradient_spinor(const double* D, const double* c, const Basis* basis, const Basis* fit,
                                      double* G, int32_t sets, double threshold) {
  spinor_fit_frame(
      kGradient, basis, fit, c, sets,
      [&](int32_t i, int32_t j, IntdFitAtoms& fa, double* w) {
        IntdPairList p(basis, i, j, 3, 6 * sets, threshold);
        if (!p.count) return;
        intd_read_spinor_pair_blocks(D, w, basis, i, j, sets);
        intd_spinor_pair_densities(w, p.list, p.count, basis, i, j, sets, 1, [&] {
          for (int32_t f = 0; f < fa.natom; ++f) {
            double v[6];
            eri_fit_centre_gradient(fa.lists[f], fa.suffix(f), p.list, v, fa.counts[f], p.count, sets, 6, 0.0,
                                    threshold);
            // v[0..2] belongs to atom j and v[3..5] to atom i; translational invariance gives the
            // fit centre minus their sum. With v[0] = 0.3 and v[3] = -0.1, x of j gains 0.3, of i
            // -0.1 and of f -0.2. Coinciding atoms need no special case, as the contributions
            // simply add up in G.
            for (int k = 0; k < 3; ++k) {
              G[3 * j + k] += v[k];
              G[3 * i + k] += v[3 + k];
              G[3 * f + k] -= v[k] + v[3 + k];
            }
          }
        });
      },
      [](IntdFitAtoms&, double*) {});
}

}  // namespace kelvane
