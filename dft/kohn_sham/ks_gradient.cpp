// Nuclear gradient of the fitted-density Kohn-Sham energy.
#include "dft/kohn_sham/ks_gradient.h"

#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

KsGradientNames dft_default_gradient_names(const char* ecp) {
  return {"Molecule", "Basis", "Basis2", ecp, "Grid", "Gradient", "Da", "Db", "D", "W",
          "da", "db", "fa", "fb", "atomic_d"};
}

// The gradient is summed in one array G on the master: the one-electron part comes back through
// the gradient record, then the three-centre, metric and grid terms are added and the record is
// rewritten. Densities and fit vectors are read from the records the SCF left.
void dft_kohn_sham_gradient(const KsGradientNames& x, const ScfData& data, const FunctionalDescriptor& functional,
                            const double* field, double threshold, int32_t four) {
  const bool master = run_state.master != 0;
  // Read before the basis sets and the grid, so that releasing mol at the end frees them too.
  Molecule* mol = mol_read(1, x.molecule);
  Basis* basis = bas_read(1, x.basis, mol);
  Basis* fit = bas_read(1, x.fit_basis, mol);
  Grid* grid = grid_read(1, x.grid);
  const int64_t n3 = 3 * static_cast<int64_t>(mol->natom), m = data.nfit, np = scf_packed_size(data.nbasis);
  // A restricted open shell has na != nb, hence two different spin densities, and takes the
  // two-set path like an unrestricted one.
  const bool closed = data.restricted != 0 && data.na == data.nb;
  const int32_t sets = closed ? 1 : 2;

  // Nuclear repulsion, one-electron, field and ECP terms.
  jk_one_electron_gradient(x.molecule, x.basis, x.ecp, x.d, x.w, x.gradient, field, 1, 1, four, threshold);

  std::vector<double> G, c, D, a, b;
  if (master) {
    G.resize(n3);
    scf_read_doubles(x.gradient, 0, G.data(), n3);
    c.resize(5 * m);  // da, db, fa, fb, atomic_d
    const char* const vectors[5] = {x.fit_da, x.fit_db, x.fit_fa, x.fit_fb, x.atomic};
    for (int32_t k = 0; k < 5; ++k) scf_read_doubles(vectors[k], 0, c.data() + k * m, m);
    D.resize(sets * np);
    scf_read_doubles(x.da, 0, D.data(), np);
    // Da equals Db here, so one doubled matrix contracted with fa gives the sum over both spins.
    if (closed) vec_scale(D.data(), 2.0, np);
    else scf_read_doubles(x.db, 0, D.data() + np, np);
    // Three-centre potentials f_s (one doubled set when closed) and the
    // two-centre pairs (c_s, c/2 - f_s).
    a.resize(2 * sets * m);
    b.resize(sets * m);
    const double* ca = c.data();
    const double* cb = c.data() + m;
    const double* fa = c.data() + 2 * m;
    const double* fb = c.data() + 3 * m;
    vec_copy(a.data(), fa, m);
    if (!closed) vec_copy(a.data() + m, fb, m);
    // The f_s fill the first sets * m elements; the c_s start here, at the offset the metric calls
    // below use again.
    double* pa = a.data() + sets * m;
    if (closed) {
      vec_copy(pa, ca, m);
      vec_copy(b.data(), ca, m);
      vec_axpy(b.data(), fa, -1.0, m);
      // With ca = cb, c/2 is ca itself, and the factor 2 counts both spins: ca = 1.0 and fa = 2.5
      // give 2 * (1.0 - 2.5) = -3.0.
      vec_scale(b.data(), 2.0, m);
    } else {
      vec_copy(pa, ca, m);
      vec_copy(pa + m, cb, m);
      for (int64_t k = 0; k < m; ++k) {
        // Half the total fit is common to both spins: ca = 1.0, cb = 0.5 and fa = 2.0 give half =
        // 0.75 and b = -1.25.
        const double half = 0.5 * (ca[k] + cb[k]);
        b[k] = half - fa[k];
        b[m + k] = half - fb[k];
      }
    }
  }
  tim_section("Coulomb-type Gradient", '0');
  tim_section("Coulomb-type Gradient", '-');
  // Other nodes hold empty vectors and pass null, but still take part in the call.
  ks_coulomb_fit_gradient(master ? G.data() : nullptr, master ? D.data() : nullptr, master ? a.data() : nullptr,
                          basis, fit, sets, four, threshold);
  intd_fit_metric_gradient(master ? G.data() : nullptr, master ? a.data() + sets * m : nullptr,
                           master ? b.data() : nullptr, fit, sets, 0.0);
  // The SCF solved its fit with the same vcut[0] and invert, so this term belongs to the same
  // inverse.
  intd_fit_metric_gradient_of_inverse(master ? G.data() : nullptr, master ? a.data() + sets * m : nullptr,
                                      master ? b.data() : nullptr, fit, sets, data.vcut[0], data.invert);
  tim_section("Coulomb-type Gradient", '+');
  tim_section("Coulomb-type Gradient", 'r');

  tim_section("Ex. - Corr.  Gradient", '0');
  ks_xc_gradient(mol, fit, grid, master ? c.data() : nullptr, master ? c.data() + m : nullptr,
                 master ? c.data() + 4 * m : nullptr, master ? G.data() : nullptr, functional, closed ? 1 : 0);
  tim_section("Ex. - Corr.  Gradient", 'r');
  if (master) scf_write_doubles(x.gradient, 0, G.data(), n3);
  mem_release(mol);
}

}  // namespace kelvane
