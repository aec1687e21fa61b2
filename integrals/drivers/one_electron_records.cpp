/*
 * Builds the one-electron matrices of a molecule and stores them as records. The record operations
 * share one path: all nodes read molecule and basis, the master takes a work buffer, the drivers
 * fill it, and the master writes it out before its contents are replaced. The buffer is null off
 * the master, so writes are guarded, while the driver calls are collective and are not. Two index
 * helpers at the end work on arrays in memory alone.
 */
#include "integrals/drivers/one_electron_records.h"

#include <cmath>
#include <cstdio>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/potential_properties.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "One-Electron Integrals";
constexpr int64_t kAtomPotentialBytes = 840;  // one entry of the "ECP" record

// The "ECP" record read on the master and broadcast; its kind is the first
// int32 (1 effective core potentials, -2 kinetic-energy corrections).
int32_t* read_ecp(const char* ecp, int32_t natom) {
  const int64_t bytes = kAtomPotentialBytes * natom;
  auto* data = static_cast<int32_t*>(mem_hook(nullptr, bytes, 1));
  if (run_state.master) rec_read(ecp, 0, data, bytes);
  msg_transfer(data, static_cast<int32_t>(bytes), 0, 0, 'b');
  return data;
}

// The scalar-relativistic (kinetically balanced) S, moments, T and H.
void scalar_relativistic_records(double* buffer, const Basis* bas, const Molecule* mol, const char* S,
                                 const char* H, const char* T, const char* moments, int64_t np, double threshold) {
  // Each quantity reuses the start of buffer, so its record is written before the next driver
  // runs. With moments wanted the master's buffer must hold 9 np doubles.
  if (S) {
    intd_overlap_dirac(buffer, bas, 1, threshold);
    if (run_state.master) rec_write(S, 0, buffer, 8 * np);
  }
  if (moments) {
    intd_moments_dirac(buffer, bas, threshold);
    if (run_state.master) {
      rec_allocate(moments, 72 * np);
      rec_write(moments, 0, buffer, 72 * np);
    }
  }
  if (H) {
    // The kinetic matrix is built first and the nuclear attraction is then added to the same
    // buffer, so T has to be saved between the two calls; afterwards only their sum is left.
    intd_kinetic_dirac(buffer, bas, 1, threshold);
    if (run_state.master && T) rec_write(T, 0, buffer, 8 * np);
    intd_nuclear_attraction_dirac(buffer, bas, mol, 1, threshold);
    tim_section(kIntegrals, 'r');
    if (run_state.master) rec_write(H, 0, buffer, 8 * np);
  }
}

}  // namespace

// The steps depend on each other: the moments must be on record before the field step reads them,
// and H before the field step rewrites it. The optional names also decide which collective drivers
// run, so they must be null on all nodes or on none.
void intd_stv_records(const char* molecule, const char* ecp, const char* basis, const char* S, const char* H,
                      const char* T, const char* moments, const char* magnetic_S, const char* magnetic_H,
                      const char* atom_offsets, const char* shell_offsets, double* energy, const double* field,
                      double* nuclear_moments, int32_t mode, double threshold) {
  if (run_state.master) std::printf("\n S,T,V Integrals:\n");
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t N = bas->natom;
  const int64_t n = bas->nfunc, np = n * (n + 1) / 2;
  // Every relativistic level takes the spin-free kinetically balanced
  // records (real matrices over the basis); the four-component codes build
  // their own.
  if (mode != 0) mode = 1;
  int32_t* ecp_data = ecp ? read_ecp(ecp, N) : nullptr;
  const int32_t kind = ecp_data ? ecp_data[0] : 0;
  if (kind != 0) oei_ecp_check_local_powers(reinterpret_cast<const AtomPotential*>(ecp_data), N);
  if (mode == 1 && (kind != 0 || magnetic_S)) {
    if (run_state.master)
      std::printf("\n %s with the scalar-relativistic Hamiltonian (four=1) are not available in this build\n",
                  kind != 0 ? "effective core potentials" : "magnetic one-electron integrals");
    run_fatal_stop();
  }

  double* buffer = nullptr;
  if (run_state.master) {
    if (atom_offsets) {
      rec_write(atom_offsets, 0, bas->atom_function_offset, 4 * int64_t{N + 1});
      if (shell_offsets) rec_write(shell_offsets, 0, bas->shell_function_offset, 4 * int64_t{bas->nshell + 1});
    }
    if (energy) {
      *energy = jk_nuclear_repulsion(nullptr, nullptr, mol->xyz, mol->charge, mol->natom);
      // The electrons enter H with -F . r, so the nuclei, of opposite charge, enter the energy
      // with +F . sum Z R. The first three entries of m are these sums.
      if (field) {
        double m[9];
        jk_point_charge_moments(m, mol->xyz, mol->charge, mol->natom);
        *energy += field[0] * m[0] + field[1] * m[1] + field[2] * m[2];
        if (nuclear_moments) vec_copy(nuclear_moments, m, 9);
      }
    }
    // The relativistic moments come as nine matrices in one call. The other path makes three first
    // moments and then six second moments, so six matrices suffice there; the London-orbital
    // matrices need three.
    buffer = mem_take<double>((mode == 1 ? 9 : 6) * np);
  }
  tim_section(kIntegrals, '0');

  if (mode == 1) {
    scalar_relativistic_records(buffer, bas, mol, S, H, T, moments, np, threshold);
  } else if (S) {
    intd_overlap(buffer, bas, threshold);
    if (run_state.master) rec_write(S, 0, buffer, 8 * np);
  }
  if (moments && mode == 0) {
    intd_dipole(buffer, bas, threshold);
    if (run_state.master) {
      rec_allocate(moments, 72 * np);
      // First moments fill bytes 0 to 24 np, the second moments the 48 np after them. The field
      // step counts on X, Y, Z standing first.
      rec_write(moments, 0, buffer, 24 * np);
    }
    intd_second_moments(bas, buffer, threshold);
    if (run_state.master) rec_write(moments, 24 * np, buffer, 48 * np);
  }
  if (H && mode == 0) {
    intd_kinetic(buffer, bas, threshold);
    // The correction goes in before T is written, so both T and H contain it.
    if (kind < 0) oei_kinetic_correction_matrix(buffer, bas, reinterpret_cast<const AtomPotential*>(ecp_data), threshold);
    if (run_state.master && T) rec_write(T, 0, buffer, 8 * np);
    intd_nuclear_attraction(buffer, bas, mol, threshold);
    tim_section(kIntegrals, 'r');
    if (kind > 0) {
      const auto* entries = reinterpret_cast<const AtomPotential*>(ecp_data);
      tim_section("ECP Integrals", '0');
      oei_ecp_local_matrix(buffer, bas, entries);
      oei_ecp_semilocal_matrix(buffer, bas, entries, 0);
      tim_section("ECP Integrals", 'r');
    }
    if (run_state.master) rec_write(H, 0, buffer, 8 * np);
  }
  if (H) {
    if (run_state.master) {
      // A zero field leaves H as written. Otherwise X, Y, Z are read from the record, so moments
      // must be named along with field.
      if (field && std::fmax(std::fabs(field[0]), std::fmax(std::fabs(field[1]), std::fabs(field[2]))) > 0) {
        // H - (F_x X + F_y Y + F_z Z), with X, Y, Z read back from the moments
        rec_read(moments, 0, buffer, 24 * np);
        // X is scaled in place and Y and Z are folded into it, which frees the second matrix slot
        // for H; loading H any earlier would overwrite Y. With F = (0, 0, 0.01) the first slot
        // becomes -0.01 Z before H is added.
        vec_scale(buffer, -field[0], np);
        vec_axpy(buffer, buffer + np, -field[1], np);
        vec_axpy(buffer, buffer + 2 * np, -field[2], np);
        rec_read(H, 0, buffer + np, 8 * np);
        vec_axpy(buffer, buffer + np, 1.0, np);
        rec_write(H, 0, buffer, 8 * np);
      }
    }
  }
  if (magnetic_S) {
    // field derivatives over London orbitals: overlap, then kinetic energy
    // plus nuclear attraction
    intd_overlap_magnetic(buffer, bas, threshold);
    if (run_state.master) rec_write(magnetic_S, 0, buffer, 24 * np);
    // The kinetic derivatives replace the overlap ones, just written; the attraction then adds to
    // them, giving the sum stored as magnetic_H.
    intd_kinetic_magnetic(buffer, bas, threshold);
    intd_nuclear_attraction_magnetic(buffer, bas, mol, threshold);
    if (run_state.master && magnetic_H) rec_write(magnetic_H, 0, buffer, 24 * np);
  }

  if (buffer) mem_release(buffer);
  if (ecp_data) mem_release(ecp_data);
  mem_release(bas);
  mem_release(mol);
}

// Both operator sets share one buffer sized for the larger, 9N matrices, so the first is written
// before the second replaces it. For N = 2 and np = 10 the records take 480 and 1440 bytes.
void intd_nuclear_moment_records(const char* molecule, const char* basis, const char* moment,
                                 const char* moment_field, double threshold) {
  if (run_state.master) std::printf("\n Vqmh Integrals:\n");
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t N = bas->natom;
  const int64_t n = bas->nfunc, np = n * (n + 1) / 2;
  double* buffer = run_state.master ? mem_take<double>(9 * N * np) : nullptr;
  tim_section(kIntegrals, '0');
  intd_nuclear_moment_matrices(buffer, bas, mol->xyz, mol->nucleus_exponent, N, threshold);
  if (run_state.master) rec_write(moment, 0, buffer, 24 * N * np);
  intd_nuclear_moment_field_matrices(buffer, bas, mol->xyz, mol->nucleus_exponent, N, threshold);
  if (run_state.master) rec_write(moment_field, 0, buffer, 72 * N * np);
  tim_section(kIntegrals, 'r');
  if (buffer) mem_release(buffer);
  mem_release(bas);
  mem_release(mol);
}

// Keeps the N matrices apart instead of summing them as H does: np doubles per nucleus, with the
// potential terms added to the block of their own atom.
void intd_atom_potential_records(const char* molecule, const char* basis, const char* ecp, const char* out,
                                 int32_t mode, double threshold) {
  if (run_state.master) std::printf("\n Vq Integrals:\n");
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int32_t N = bas->natom;
  const int64_t n = bas->nfunc, np = n * (n + 1) / 2;
  double* buffer = run_state.master ? mem_take<double>(N * np) : nullptr;
  tim_section(kIntegrals, '0');
  if (mode != 0) run_fatal_stop();
  intd_point_charge_potentials(buffer, bas, mol->xyz, mol->charge, mol->nucleus_exponent, N, threshold);
  tim_section(kIntegrals, 'r');
  if (ecp) {
    tim_section("ECP Integrals", '0');
    int32_t* ecp_data = read_ecp(ecp, N);
    if (ecp_data[0] < 1) {
      // the per-nucleus split has no meaning for a kinetic-energy correction
      if (run_state.master)
        std::printf("\n Per-nucleus potentials (Vq) cannot be formed with kinetic-energy corrections\n");
      run_fatal_stop();
    }
    const auto* entries = reinterpret_cast<const AtomPotential*>(ecp_data);
    oei_ecp_check_local_powers(entries, N);
    oei_ecp_local_atom_matrices(buffer, bas, entries, threshold);
    oei_ecp_semilocal_matrix(buffer, bas, entries, 1);
    tim_section("ECP Integrals", 'r');
    mem_release(ecp_data);
  }
  if (run_state.master) rec_write(out, 0, buffer, 8 * N * np);
  if (buffer) mem_release(buffer);
  mem_release(bas);
  mem_release(mol);
}

void intd_mixed_overlap_records(const char* molecule, const char* basis_a, const char* basis_b, const char* mixed,
                                const char* overlap_b, int32_t mode, double threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* A = bas_read(1, basis_a, mol);
  Basis* B = bas_read(1, basis_b, mol);
  const int64_t nA = A->nfunc, nB = B->nfunc;
  double* buffer = run_state.master ? mem_take<double>(nA * nB + nB * (nB + 1) / 2) : nullptr;
  tim_section(kIntegrals, '0');
  if (mode != 0) {
    intd_mixed_overlap_dirac(A, B, buffer, 1, threshold);
    // The other nodes pass null, not an offset from null, and still take part in the call.
    intd_overlap_dirac(buffer ? buffer + nA * nB : nullptr, B, 1, threshold);
  } else {
    intd_mixed_overlap(A, B, buffer, threshold);
    intd_overlap(buffer ? buffer + nA * nB : nullptr, B, threshold);
  }
  if (run_state.master) {
    rec_write(mixed, 0, buffer, 8 * nA * nB);
    // 8 bytes times nB(nB + 1)/2 elements: nB = 3 gives 48 bytes for 6 elements.
    rec_write(overlap_b, 0, buffer + nA * nB, 4 * nB * (nB + 1));
  }
  if (buffer) mem_release(buffer);
  mem_release(mol);
}

// index need not be ascending: ordering each pair as hi, lo reads the stored triangle. For index =
// {4, 1}, out[1], element (1, 0), reads in[4 * 5 / 2 + 1] = in[11]. This suits symmetric matrices;
// an antisymmetric one would lose its sign when a pair is swapped.
void intd_packed_submatrix(double* out, const double* in, const int32_t* index, int32_t m) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const int64_t a = index[i], b = index[j];
      const int64_t hi = a > b ? a : b, lo = a > b ? b : a;
      out[i * (i + 1) / 2 + j] = in[hi * (hi + 1) / 2 + lo];
    }
}

// Columns move within their row. With m = 3 and index = {2, 0, 1}, in[0] goes to out[2]. Every
// output slot is written only if index is a permutation of 0 to m - 1. in and out must be separate
// arrays.
void intd_scatter_columns(double* out, const double* in, const int32_t* index, int32_t m) {
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) out[i * m + index[j]] = in[i * m + j];
}

}  // namespace kelvane
