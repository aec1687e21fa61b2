// Nuclear gradient of the Dirac-Coulomb Kohn-Sham energy.
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

// Sums the nuclear gradient of the energy from stored records into one master array G, three
// numbers per atom. dc_ks_gradient adds nuclear repulsion, overlap, coupling and nuclear
// attraction terms, then the fit terms, and last the grid term, and writes the record when all are
// in. dc_coupling_gradient supplies the coupling term: it runs over ordered pairs of different
// atoms and returns at once on other nodes. The densities, potentials and grid have to come from
// the same last SCF pass, since the fit terms combine them.
void dc_coupling_gradient(double* G, const double* DSL, const Basis* basis, double threshold) {
  if (!run_state.master) return;
  const int32_t natom = basis->natom, N = basis->nfunc;
  const int32_t* off = basis->atom_function_offset;
  const double c = basis->speed_of_light;
  const int64_t F = basis->max_atom_functions;
  // One buffer sized for the largest atom pair serves every pair; smaller pairs fill just its
  // front.
  std::vector<double> block(static_cast<size_t>(3 * F * F));
  // Atom a carries the large component (its derivative is the kernel's),
  // atom b the small one; equal atoms contribute nothing.
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t b = 0; b < natom; ++b) {
      const int32_t na = off[a + 1] - off[a], nb = off[b + 1] - off[b];
      if (a == b || na == 0 || nb == 0) continue;
      const AtomBasis small = intd_small_component_view(basis->blocks[b]);
      oei_kernel_kinetic_deriv(basis->xyz + 3 * a, basis->xyz + 3 * b, basis->blocks[a], &small, block.data(),
                               threshold);
      // The three components lie packed by the actual pair size, not by F * F. With na = 5 and nb
      // = 3, size is 15 and the z component starts at 30.
      const int64_t size = static_cast<int64_t>(na) * nb;
      for (int32_t x = 0; x < 3; ++x) {
        double sum = 0;
        const double* k = block.data() + x * size;
        for (int32_t s = 0; s < nb; ++s)
          for (int32_t l = 0; l < na; ++l)
            sum += DSL[static_cast<int64_t>(off[b] + s) * N + off[a] + l] * k[static_cast<int64_t>(s) * na + l];
        // The factor 2 counts the large-small block and its transpose. The integral depends on the
        // difference of the two centres only, so the derivative for atom b is minus that for atom
        // a, which is also why a == b drops out.
        G[3 * a + x] += 2 * c * sum;
        G[3 * b + x] -= 2 * c * sum;
      }
    }
}

void dc_ks_gradient(const ScfData& data, const FunctionalDescriptor& functional) {
  const bool master = run_state.master != 0;
  const bool closed = data.restricted != 0 && data.na == data.nb;
  const int32_t N = data.nbasis, sets = closed ? 1 : 2;
  const int64_t P = dc_packed(N);
  const double thr = data.cutoff[0];
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t m = fit->nfunc;
  const int64_t n3 = 3 * static_cast<int64_t>(mol->natom);

  tim_section("One-Electron Gradient", '0');
  tim_section("One-Electron Gradient", '-');
  // The small-component overlap term is collected in t, not in G, because it must be halved before
  // it is added.
  std::vector<double> G(static_cast<size_t>(n3), 0.0), t(static_cast<size_t>(n3), 0.0), W, D;
  jk_nuclear_repulsion(master ? G.data() : nullptr, nullptr, mol->xyz, mol->charge, mol->natom);
  if (master) {
    W = dc_read("W", 0, 2 * P);
    D = dc_read("D", 0, 2 * P + static_cast<int64_t>(N) * N);
  }
  // Overlap: tr(W_LL dS_LL) + tr(W_SS dS_SS), S_SS = (1/2) T(phi, phi).
  const IntdBasisView small(basis, 1);
  intd_overlap_gradient(master ? G.data() : nullptr, master ? W.data() : nullptr, basis, thr);
  intd_kinetic_gradient(master ? t.data() : nullptr, master ? W.data() + P : nullptr, small.get(), thr);
  if (master) {
    vec_axpy(G.data(), t.data(), 0.5, n3);
    dc_coupling_gradient(G.data(), D.data() + 2 * P, basis, thr);
  }
  intd_nuclear_attraction_gradient_dirac(master ? G.data() : nullptr, master ? D.data() : nullptr, basis, mol, 2,
                                         thr);
  tim_section("One-Electron Gradient", '+');
  tim_section("One-Electron Gradient", 'r');

  // Three-centre and metric terms of the fitted Coulomb and
  // exchange-correlation potential.
  tim_section("Coulomb-type Gradient", '0');
  tim_section("Coulomb-type Gradient", '-');
  std::vector<double> c, Ds, f, a, b;
  if (master) {
    c.resize(static_cast<size_t>(6 * m));  // d, da, db, fa, fb, atomic_d
    const char* const names[6] = {"d", "da", "db", "fa", "fb", "atomic_d"};
    // The later offsets rely on this order. With m = 100, d starts at 0, da at 100, db at 200, fa
    // at 300, fb at 400 and atomic_d at 500.
    for (int32_t k = 0; k < 6; ++k) scf_read_doubles(names[k], 0, c.data() + k * m, m);
    Ds = dc_read("Da", 0, 2 * P);
    if (closed) {
      // A closed shell runs as one set holding the total density, so "Da" is doubled and paired
      // with fa alone.
      vec_scale(Ds.data(), 2.0, 2 * P);
    } else {
      Ds.resize(static_cast<size_t>(4 * P));
      scf_read_doubles("Db", 0, Ds.data() + 2 * P, 2 * P);
    }
    f.assign(c.begin() + 3 * m, c.begin() + (3 + sets) * m);
    // The coefficients in a must match the sets of Ds: the total d for one set, da and db for two.
    if (closed) a.assign(c.begin(), c.begin() + m);
    else a.assign(c.begin() + m, c.begin() + 3 * m);
    b.resize(static_cast<size_t>(sets * m));
    // From f_s = V^-1 v_s + d, b_s equals -d/2 - V^-1 v_s, the factor that multiplies dV d_s when
    // the fit equations are differentiated. The half belongs to the Coulomb energy, which is
    // quadratic in d. With d = 0.6 and V^-1 v = 0.3, f is 0.9 and b is 0.3 - 0.9 = -0.6.
    for (int32_t s = 0; s < sets; ++s)
      for (int32_t k = 0; k < m; ++k) b[s * m + k] = 0.5 * c[k] - c[(3 + s) * m + k];
  }
  intd_coulomb_fit_gradient_dirac(master ? G.data() : nullptr, master ? Ds.data() : nullptr,
                                  master ? f.data() : nullptr, basis, fit, sets, 2, thr);
  intd_fit_metric_gradient(master ? G.data() : nullptr, master ? a.data() : nullptr, master ? b.data() : nullptr,
                           fit, sets, 0.0);
  tim_section("Coulomb-type Gradient", '+');
  tim_section("Coulomb-type Gradient", 'r');

  tim_section("Ex. - Corr.  Gradient", '0');
  tim_section("Ex. - Corr.  Gradient", '-');
  // The stored grid is reused, not rebuilt, so the derivative is taken on the points of the last
  // Fock build that wrote "Grid".
  Grid* grid = grid_read(1, "Grid");
  ks_xc_gradient(mol, fit, grid, master ? c.data() + m : nullptr, master ? c.data() + 2 * m : nullptr,
                 master ? c.data() + 5 * m : nullptr, master ? G.data() : nullptr, functional, closed ? 1 : 0);
  tim_section("Ex. - Corr.  Gradient", '+');
  tim_section("Ex. - Corr.  Gradient", 'r');
  if (master) scf_write_doubles("Gradient", 0, G.data(), n3);
  mem_release(mol);
}

}  // namespace kelvane
