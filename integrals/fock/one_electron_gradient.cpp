/*
 * Assembles the one-electron contributions to the energy gradient, the Hessian and the
 * first-derivative matrices. The drivers open their inputs the same way and call the integral
 * routines on every node, while result and density arrays exist on the master only and are null
 * elsewhere. Terms build up in one result array, and buffers are reloaded between terms, so the
 * order of calls matters. The molecule is the first block taken, so releasing it at the end frees
 * everything else.
 */
#include "integrals/fock/one_electron_gradient.h"

#include <cmath>
#include <cstdio>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "integrals/drivers/ecp_drivers.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Inputs common to the three drivers: Molecule and Basis (broadcast), the
// ECP entries (broadcast as bytes) and their kind.
struct OneElectronInputs {
  Molecule* molecule = nullptr;
  Basis* basis = nullptr;
  AtomPotential* potentials = nullptr;
  // The sign selects the terms: negative brings in the kinetic correction, positive the local and
  // semilocal potentials, zero neither.
  int32_t kind = 0;
};

[[noreturn]] void unavailable(const char* what) {
  if (run_state.master) std::printf("\n %s are not available yet\n", what);
  run_fatal_stop();
}

OneElectronInputs open_inputs(const char* molecule, const char* basis, const char* ecp, int32_t level,
                              int32_t highest_level = 1) {
  OneElectronInputs in;
  in.molecule = mol_read(1, molecule);
  in.basis = bas_read(1, basis, in.molecule);
  if (ecp != nullptr) {
    const int32_t bytes = 840 * in.molecule->natom;
    in.potentials = mem_take<AtomPotential>(in.molecule->natom);
    if (run_state.master) rec_read(ecp, 0, in.potentials, bytes);
    msg_transfer(in.potentials, bytes, 0, 0, 'b');
    // The first atom's entry decides for the whole molecule; without atoms or without an ECP
    // record the kind stays 0.
    in.kind = in.molecule->natom > 0 ? in.potentials[0].kind : 0;
  }
  if (level > highest_level) {
    unavailable("four-component one-electron derivative integrals");
  }
  // Level 1 therefore never continues with a nonzero kind, which is why the Hessian driver can
  // test kind without looking at the level.
  if (level == 1 && in.kind != 0) unavailable("scalar-relativistic derivatives of effective core potentials");
  return in;
}

// Widened before the multiplication, because nfunc (nfunc + 1) exceeds the 32-bit range from 46341
// functions on.
int64_t packed_size(const Basis* basis) { return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2; }

// g -= F . dP/dR of the electrons (dipole derivatives of D) and += the
// field's force on the nuclear charges.
using DipoleDerivatives = void (*)(double* P, const double* D, const Basis* basis, double threshold);
// Has to be entered by all nodes together, since the derivative routine runs on each of them; g
// and field are used on the master only.
void add_field_terms(double* g, const double* D, const OneElectronInputs& in, const double* field,
                     DipoleDerivatives derivatives, double threshold) {
  const int64_t n3 = 3 * static_cast<int64_t>(in.molecule->natom);
  // Three dipole components, each with 3N coordinate derivatives.
  double* dipole = run_state.master ? mem_take(3 * n3) : nullptr;
  derivatives(dipole, D, in.basis, threshold);
  if (run_state.master) {
    vec_matrix_vector(dipole, field, g, static_cast<int32_t>(n3), 3, 1, -1.0, 1.0);
    // Adds field component k times the charge to element k of each atom: charge 8 in a field of
    // 0.01 along z adds 0.08 to that atom's z element.
    vec_rank_update(g, field, in.molecule->charge, 3, in.molecule->natom, 1, 1.0, 1.0);
    mem_release(dipole);
  }
}

}  // namespace

void jk_one_electron_gradient(const char* molecule, const char* basis, const char* ecp, const char* density,
                              const char* weighted_density, const char* gradient, const double* field,
                              int32_t repulsion, int32_t attraction, int32_t level, double threshold) {
  const OneElectronInputs in = open_inputs(molecule, basis, ecp, level, 1);
  const int32_t N = in.molecule->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(N);
  const int64_t P = packed_size(in.basis);
  double* g = nullptr;
  int32_t field_switch = 0;
  if (run_state.master) {
    g = mem_take(n3);
    // The repulsion routine clears g itself, so only the other branch needs the fill. The later
    // terms add to g and rely on this start.
    if (repulsion != 0) jk_nuclear_repulsion(g, nullptr, in.molecule->xyz, in.molecule->charge, N);
    else vec_fill(g, 0.0, n3);
    // The field is examined on the master alone. The flag is broadcast before it is tested, so
    // that all nodes agree on entering the field terms.
    field_switch = std::fmax(std::fmax(std::fabs(field[0]), std::fabs(field[1])), std::fabs(field[2])) != 0.0;
  }
  tim_section("One-Electron Gradient", '0');
  double* matrix = nullptr;
  if (run_state.master) {
    matrix = mem_take(P);
    rec_read(weighted_density, 0, matrix, 8 * P);
  }
  if (level == 1) {
    // scalar-relativistic: the kinetically balanced overlap, kinetic energy,
    // attraction and field terms
    msg_transfer(&field_switch, 1, 1, 0, 'b');
    // The next call needs both densities at once, so D gets its own buffer instead of reusing
    // matrix.
    double* D = run_state.master ? mem_take(P) : nullptr;
    if (D) rec_read(density, 0, D, 8 * P);
    intd_overlap_kinetic_gradient_dirac(g, matrix, D, in.basis, threshold);
    if (attraction != 0) intd_nuclear_attraction_gradient_dirac(g, D, in.basis, in.molecule, 1, threshold);
    if (field_switch != 0) add_field_terms(g, D, in, field, intd_dipole_derivatives_dirac, threshold);
    tim_section("One-Electron Gradient", 'r');
    if (run_state.master) rec_write(gradient, 0, g, 8 * n3);
    mem_release(in.molecule);
    return;
  }
  intd_overlap_gradient(g, matrix, in.basis, threshold);
  // Overwrites the weighted density, so the overlap term must be finished by now; everything below
  // uses the density itself.
  if (run_state.master) rec_read(density, 0, matrix, 8 * P);
  intd_kinetic_gradient(g, matrix, in.basis, threshold);
  if (in.kind < 0) oei_kinetic_correction_gradient(g, matrix, in.basis, in.potentials, threshold);
  if (attraction != 0) {
    // the terms on the nuclei alone go to a scratch vector here
    double* nuclei = run_state.master ? mem_take(n3) : nullptr;
    // This vector is released unread: g receives the nuclear repulsion only at the start, under
    // the repulsion switch.
    if (nuclei != nullptr) vec_fill(nuclei, 0.0, n3);
    intd_nuclear_attraction_gradient(g, nuclei, matrix, in.basis, in.molecule, threshold);
    if (nuclei != nullptr) mem_release(nuclei);
  }
  if (in.kind > 0) {
    oei_ecp_local_gradient(g, matrix, in.basis, in.potentials);
    oei_ecp_semilocal_gradient(g, matrix, in.basis, in.potentials);
  }
  msg_transfer(&field_switch, 1, 1, 0, 'b');
  if (field_switch != 0) add_field_terms(g, matrix, in, field, intd_dipole_derivatives, threshold);
  tim_section("One-Electron Gradient", 'r');
  if (run_state.master) rec_write(gradient, 0, g, 8 * n3);
  mem_release(in.molecule);  // every block taken after it too
}

void jk_one_electron_hessian(const char* molecule, const char* basis, const char* ecp, const char* density,
                             const char* weighted_density, const char* output, int32_t level, double threshold) {
  tim_section("One-Electron 2nd Derivatives", '0');
  const OneElectronInputs in = open_inputs(molecule, basis, ecp, level, 1);
  const int32_t N = in.molecule->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(N);
  // Three rows for the field components follow the 3N coordinate rows. For N = 3, n3 = 9 and m =
  // 12, and the packed triangle has 78 elements.
  const int64_t m = n3 + 3;
  const int64_t size = m * (m + 1) / 2;
  const int64_t P = packed_size(in.basis);
  double* H = nullptr;
  double* matrix = nullptr;
  if (run_state.master) {
    H = mem_take(size + P);
    matrix = H + size;
  }
  // Clears only the coordinate part, the first n3 (n3 + 1) / 2 elements, and must precede the
  // terms that add to it. The field rows are filled further down.
  jk_nuclear_repulsion(nullptr, H, in.molecule->xyz, in.molecule->charge, N);
  if (run_state.master) rec_read(weighted_density, 0, matrix, 8 * P);
  if (level == 1) intd_overlap_hessian_dirac(H, matrix, in.basis, 1, threshold);
  else intd_overlap_hessian(H, matrix, in.basis, threshold);
  if (run_state.master) rec_read(density, 0, matrix, 8 * P);
  if (level == 1) {
    intd_kinetic_hessian_dirac(H, matrix, in.basis, threshold);
    intd_nuclear_attraction_hessian_dirac(H, matrix, in.basis, in.molecule, threshold);
  } else {
    intd_kinetic_hessian(H, matrix, in.basis, threshold);
    intd_nuclear_attraction_hessian(H, matrix, in.basis, in.molecule, threshold);
  }
  if (in.kind < 0) oei_kinetic_correction_hessian(H, matrix, in.basis, in.potentials, threshold);
  // dipole derivatives 3 doubles into row 3N, so that z lands on row 3N + 2
  const int64_t row = n3 * (n3 + 1) / 2;  // start of row 3N
  (level == 1 ? intd_dipole_derivatives_dirac : intd_dipole_derivatives)(run_state.master ? H + row + 3 : nullptr,
                                                                         matrix, in.basis, threshold);
  if (run_state.master) {
    double* P3 = H + row + 3;
    vec_scale(P3, -1.0, 3 * n3);
    // Moving atom a along k changes only component k of the nuclear dipole, by the atom's charge;
    // the electrons entered with a minus sign just above.
    for (int32_t a = 0; a < N; ++a)
      for (int64_t k = 0; k < 3; ++k) P3[k * n3 + 3 * a + k] += in.molecule->charge[a];
    // The x and y parts move down in place, for N = 3 from 48 to 45 and from 57 to 55. Source and
    // target overlap, so the index has to run upward.
    for (int64_t c = 0; c < n3; ++c) H[row + c] = P3[c];
    const int64_t row1 = row + n3 + 1;
    for (int64_t c = 0; c < n3; ++c) H[row1 + c] = P3[n3 + c];
    const int64_t row2 = row1 + n3 + 2;
    // The field-field elements are zeroed only after the copies, because some of these slots held
    // values still to be moved: 54, 64 and 65 in the example.
    H[row + n3] = 0.0;
    H[row1 + n3] = H[row1 + n3 + 1] = 0.0;
    H[row2 + n3] = H[row2 + n3 + 1] = H[row2 + n3 + 2] = 0.0;
  }
  tim_section("One-Electron 2nd Derivatives", 'r');
  if (in.kind > 0) {
    tim_section("ECP 2nd Derivatives", '0');
    // matrix still holds the density here, as these terms need.
    oei_ecp_semilocal_hessian(H, matrix, in.basis, in.potentials);
    oei_ecp_local_hessian(H, matrix, in.basis, in.potentials);
    tim_section("ECP 2nd Derivatives", 'r');
  }
  if (run_state.master) rec_write(output, 0, H, 8 * size);
  mem_release(in.molecule);
}

void jk_one_electron_derivative_matrices(const char* molecule, const char* basis, const char* ecp,
                                         const char* overlap, const char* core, int32_t level, int32_t field,
                                         double threshold) {
  tim_section("One-Electron 1st Derivatives", '0');
  tim_section("ECP 1st Derivatives", '0');
  // at the relativistic level the ECP record is ignored
  const OneElectronInputs in = open_inputs(molecule, basis, level == 1 ? nullptr : ecp, level, 1);
  const int32_t N = in.molecule->natom;
  const int64_t P = packed_size(in.basis);
  const int64_t count = 3 * static_cast<int64_t>(N) * P;
  // One buffer serves the overlap, the core and the field matrices in turn, so each set must be
  // written before the next is computed.
  double* M = run_state.master ? mem_take(count) : nullptr;
  // the field matrices follow the 3N coordinate matrices in one record
  auto write = [&](const char* record) {
    if (!run_state.master) return;
    // Space for the three field matrices is reserved only when the record is new; an existing
    // record must already have room for them.
    if (field != 0 && !rec_exists(record)) rec_allocate(record, 8 * (count + 3 * P));
    rec_write(record, 0, M, 8 * count);
  };
  if (overlap != nullptr) {
    if (level == 1) intd_overlap_derivatives_dirac(M, in.basis, 0, N, threshold);
    else intd_overlap_derivatives(M, in.basis, 0, N, threshold);
    write(overlap);
    if (field != 0 && run_state.master) {
      // The overlap does not depend on the field, so zeros fill its three field slots and both
      // records keep the same layout.
      vec_fill(M, 0.0, 3 * P);
      rec_write(overlap, 8 * count, M, 8 * 3 * P);
    }
  }
  if (core != nullptr) {
    // The kinetic term comes first: M is not cleared here and may still hold overlap data, so the
    // attraction and ECP terms build on what the kinetic routine leaves.
    if (level == 1) {
      intd_kinetic_derivatives_dirac(M, in.basis, 0, N, threshold);
      intd_nuclear_attraction_derivatives_dirac(M, in.basis, in.molecule, 0, N, threshold);
    } else {
      intd_kinetic_derivatives(M, in.basis, 0, N, threshold);
      intd_nuclear_attraction_derivatives(M, in.basis, in.molecule, 0, N, threshold);
    }
    if (level == 0 && in.kind < 0)
      oei_kinetic_correction_deriv_matrices(M, in.basis, in.potentials, 0, N, threshold);
    if (level == 0 && in.kind > 0) {
      oei_ecp_semilocal_deriv_matrices(M, in.basis, in.potentials, 0, N);
      oei_ecp_local_deriv_matrices(M, in.basis, in.potentials, 0, N);
    }
    write(core);
    if (field != 0) {
      // The dipole matrices overwrite M, so the coordinate matrices have to be on record by now.
      if (level == 1) intd_dipole_dirac(M, in.basis, 1, threshold);
      else intd_dipole(M, in.basis, threshold);
      if (run_state.master) {
        // The minus sign matches the -F . dP/dR convention of the gradient.
        vec_scale(M, -1.0, 3 * P);
        rec_write(core, 8 * count, M, 8 * 3 * P);
      }
    }
  }
  mem_release(in.molecule);
  tim_section("One-Electron 1st Derivatives", 'r');
  tim_section("ECP 1st Derivatives", 'r');
}

}  // namespace kelvane
