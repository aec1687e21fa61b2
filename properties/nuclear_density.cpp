// Densities, field gradients and spin tensors at the nuclei.
#include "properties/nuclear_density.h"

#include <cstdio>
#include <vector>

#include "integrals/drivers/potential_properties.h"
#include "linalg/eigen.h"
#include "molecule/basis_record.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "properties/esp.h"
#include "runtime/runtime.h"

namespace kelvane {

// Fills 10 doubles per nucleus, of which entries 4 to 9 are the second derivatives xx, yy, zz, xy,
// xz, yz. Only a positive mode adds the nuclear charges; mode 0 and negative modes leave the
// electronic part alone.
void prop_nuclear_potential_blocks(double* blocks, const Molecule* mol, const Basis* bas, const double* D,
                                   int32_t mode, int32_t four) {
  const int32_t natoms = mol->natom;
  if (run_state.master) {
    for (int64_t k = 0; k < 10 * static_cast<int64_t>(natoms); ++k) blocks[k] = 0.0;
    // a nucleus does not act on itself
    if (mode > 0) prop_nuclear_potential_at_points(blocks, mol->xyz, mol->xyz, mol->charge, 2, natoms, natoms);
  }
  // Outside the master block because all ranks take part. The master's blocks must already be
  // zeroed and hold the nuclear terms.
  if (four == 0) intd_density_field_at_nuclei(mol, bas, D, blocks, 2);
  else intd_density_field_at_nuclei_dirac(mol, bas, D, blocks, 2);
}

// Works in place and changes the order to the packed triangle xx, xy, yy, xz, yz, zz, so it may
// run only once per block. All six values are read first because the writes overlap them.
double prop_traceless_field_gradient(double* block) {
  const double xx = block[4], yy = block[5], zz = block[6], xy = block[7], xz = block[8], yz = block[9];
  // Poisson's equation: the trace is -4 pi times the density. A diagonal of 1, 2, 3 gives rho =
  // -0.4775 and the traceless diagonal -1, 0, 1.
  const double rho = -(xx + yy + zz) / 12.566370614359172;
  block[4] = (2 * xx - yy - zz) / 3;
  block[5] = xy;
  block[6] = (2 * yy - zz - xx) / 3;
  block[7] = xz;
  block[8] = yz;
  block[9] = (2 * zz - xx - yy) / 3;
  return rho;
}

void prop_nuclear_density_efg(const char* molecule, const char* basis, const char* alpha, const char* beta,
                              int32_t mode, int32_t four) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t natoms = mol->natom;
  const int64_t N = bas->nfunc, packed = N * (N + 1) / 2;
  std::vector<double> D, blocks(10 * static_cast<size_t>(natoms), 0.0);
  if (master) {
    D.resize(static_cast<size_t>(packed));
    std::vector<double> Db(static_cast<size_t>(packed));
    rec_read(alpha, 0, D.data(), 8 * packed);
    rec_read(beta, 0, Db.data(), 8 * packed);
    // A negative mode turns the sum of the alpha and beta densities into their difference, the
    // spin density.
    const double sign = mode >= 0 ? 1.0 : -1.0;
    for (int64_t k = 0; k < packed; ++k) D[k] += sign * Db[k];
  }
  prop_nuclear_potential_blocks(blocks.data(), mol, bas, master ? D.data() : nullptr, mode, four);
  if (master) {
    std::vector<double> rho(static_cast<size_t>(natoms));
    // Has to precede the printing below, which reads the reordered, traceless tensors.
    for (int32_t A = 0; A < natoms; ++A) rho[A] = prop_traceless_field_gradient(blocks.data() + 10 * A);
    std::printf("\n %s Density at the Nuclei:\n", mode >= 0 ? "Total" : "Spin");
    for (int32_t A = 0; A < natoms; ++A)
      std::printf(" %3d  %2s    %10.6lf\n", A + 1, mol_element_symbol(mol->atomic_number[A]), rho[A]);
    std::printf("\n Electric Field Gradient Tensors:\n");
    for (int32_t A = 0; A < natoms; ++A) {
      const double* q = blocks.data() + 10 * A + 4;
      // The solver gets a copy, as q is still needed for printing. Each row of V is one axis, so
      // V[0], V[3], V[6] are the x components of the three axes, each under its eigenvalue.
      double T[6] = {q[0], q[1], q[2], q[3], q[4], q[5]}, V[9], e[3];
      la_jacobi_eigen(T, V, e, 3, 0);
      std::printf(" atom %3d %3s:                     eigenvalues: %10.6lf %10.6lf %10.6lf\n"
                  " %10.6lf                           axes (x): %10.6lf %10.6lf %10.6lf\n"
                  " %10.6lf %10.6lf                axes (y): %10.6lf %10.6lf %10.6lf\n"
                  " %10.6lf %10.6lf %10.6lf     axes (z): %10.6lf %10.6lf %10.6lf\n",
                  A + 1, mol_element_symbol(mol->atomic_number[A]), e[0], e[1], e[2], q[0], V[0], V[3], V[6],
                  q[1], q[2], V[1], V[4], V[7], q[3], q[4], q[5], V[2], V[5], V[8]);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  mem_release(bas);
  mem_release(mol);
}

}  // namespace kelvane
