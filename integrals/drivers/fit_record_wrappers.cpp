/*
 * Runs the fitted-Coulomb drivers on named records instead of arrays in memory. Each entry point
 * loads the molecule and basis images on every node, and the master alone takes one work block,
 * fills its input parts from records and later writes the result part back. The driver between
 * these steps is called on every node, with null array pointers off the master. Images are taken
 * before the work block and released after it, so releases run newest first.
 */
#include "integrals/drivers/fit_record_wrappers.h"

#include <cstdio>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The master alone prints, but every node that gets here goes on to the fatal stop.
[[noreturn]] void relativistic_not_built(const char* what) {
  if (run_state.master) std::printf("\n %s are not available in this build\n", what);
  run_fatal_stop();
}

// The Molecule and both basis images on every node; released newest first.
struct FitImages {
  Molecule* mol;
  Basis* basis;
  Basis* fit;
  // highest: the largest relativistic level the caller has drivers for
  FitImages(const char* molecule, const char* basis_name, const char* fit_name, int32_t relativistic,
            int32_t highest = 0) {
    // Tested before anything is read, so a refused level stops with no image taken. The callers
    // here pass highest = 1: level 1 goes on, level 2 stops.
    if (relativistic > highest)
      relativistic_not_built("four-component fitted Coulomb integrals of the record drivers");
    // The molecule comes first because both basis reads take it as an argument.
    mol = mol_read(1, molecule);
    basis = bas_read(1, basis_name, mol);
    fit = bas_read(1, fit_name, mol);
  }
  // Length of one packed triangle, diagonal included: nfunc = 3 gives 6. The cast comes before the
  // product, which could overflow 32 bits.
  int64_t packed() const { return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2; }
  ~FitImages() {
    mem_release(fit);
    mem_release(basis);
    mem_release(mol);
  }
};

// Counts are in doubles; the record calls below turn them into bytes with the factor 8. Off the
// master the result is null, so callers test it before adding an offset.
double* master_block(int64_t count) { return run_state.master ? mem_take<double>(count) : nullptr; }
void master_read(const char* name, double* at, int64_t count) {
  if (run_state.master) rec_read(name, 0, at, 8 * count);
}
// `from` may point inside the block, while `block` must be the pointer that mem_take returned,
// since that is what gets released.
void master_write_release(const char* name, double* from, int64_t count, double* block) {
  if (!run_state.master) return;
  rec_write(name, 0, from, 8 * count);
  mem_release(block);
}

}  // namespace

void intd_fit_project_density_records(const char* out, const char* density, const char* molecule,
                                      const char* basis, const char* fit_basis, int32_t sets, int32_t relativistic,
                                      double threshold) {
  FitImages im(molecule, basis, fit_basis, relativistic, 1);
  // Densities come first in the block, projections after them: 2 sets with nfunc = 3 and nfit = 5
  // give nd = 12 and nv = 10.
  const int64_t nd = sets * im.packed(), nv = sets * static_cast<int64_t>(im.fit->nfunc);
  double* D = master_block(nd + nv);
  master_read(density, D, nd);
  if (relativistic == 1) intd_fit_project_density_dirac(D, D ? D + nd : nullptr, im.basis, im.fit, sets, 1, threshold);
  else intd_fit_project_density(D, D ? D + nd : nullptr, im.basis, im.fit, sets, 0.0, threshold);
  master_write_release(out, D ? D + nd : nullptr, nv, D);
}

void intd_coulomb_from_fit_records(const char* out, const char* coefficients, const char* molecule,
                                   const char* basis, const char* fit_basis, int32_t sets, int32_t relativistic,
                                   double threshold) {
  FitImages im(molecule, basis, fit_basis, relativistic, 1);
  const int64_t nj = sets * im.packed(), nv = sets * static_cast<int64_t>(im.fit->nfunc);
  // Here the coefficients lead and the matrices follow, starting at c + nv.
  double* c = master_block(nv + nj);
  master_read(coefficients, c, nv);
  // No record fills the matrix part, so it is cleared before the driver receives it.
  if (c) vec_fill(c + nv, 0.0, nj);
  if (relativistic == 1) intd_coulomb_from_fit_dirac(c ? c + nv : nullptr, c, im.basis, im.fit, sets, 1, threshold);
  else intd_coulomb_from_fit(c ? c + nv : nullptr, c, im.basis, im.fit, sets, 0.0, threshold);
  master_write_release(out, c ? c + nv : nullptr, nj, c);
}

void intd_direct_coulomb_fit_gradient_records(const char* coefficients, const char* density, const char* gradient,
                                              const char* molecule, const char* basis, const char* fit_basis,
                                              int32_t sets, int32_t relativistic, double threshold) {
  FitImages im(molecule, basis, fit_basis, relativistic, 1);
  // Three parts in a row: densities, coefficients, gradient. With nd = 12, nv = 10 and two atoms,
  // the gradient's 6 doubles start at D + 22.
  const int64_t nd = sets * im.packed(), nv = sets * static_cast<int64_t>(im.fit->nfunc), ng = 3 * im.mol->natom;
  double* D = master_block(nd + nv + ng);
  master_read(density, D, nd);
  master_read(coefficients, D ? D + nd : nullptr, nv);
  // The old gradient is loaded first because the driver adds to it and the sum overwrites the same
  // record; running this twice adds the term twice.
  master_read(gradient, D ? D + nd + nv : nullptr, ng);
  if (relativistic == 1)
    intd_coulomb_fit_gradient_dirac(D ? D + nd + nv : nullptr, D, D ? D + nd : nullptr, im.basis, im.fit, sets, 1,
                                    threshold);
  else
    intd_coulomb_fit_gradient(D ? D + nd + nv : nullptr, D, D ? D + nd : nullptr, im.basis, im.fit, sets, 0.0,
                              threshold);
  master_write_release(gradient, D ? D + nd + nv : nullptr, ng, D);
}

void intd_fit_metric_gradient_records(const char* matrix, const char* gradient, const char* molecule,
                                      const char* fit_basis, double attenuation) {
  const char* kGradient = "Coulomb-type Gradient";
  tim_section(kGradient, '0');
  tim_section(kGradient, '-');
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  // Only the fitting basis is needed, so the images are handled by hand and the matrix length
  // comes from its function count.
  const int64_t ng = 3 * mol->natom, nm = static_cast<int64_t>(fit->nfunc) * (fit->nfunc + 1) / 2;
  double* G = master_block(ng);
  double* M = master_block(nm);
  master_read(gradient, G, ng);
  master_read(matrix, M, nm);
  intd_fit_metric_gradient_matrix(G, M, fit, attenuation);
  if (run_state.master) {
    // M was taken after G and goes first; G stays until its record is written.
    mem_release(M);
    rec_write(gradient, 0, G, 8 * ng);
    mem_release(G);
  }
  mem_release(fit);
  mem_release(mol);
  tim_section(kGradient, '+');
}

}  // namespace kelvane
