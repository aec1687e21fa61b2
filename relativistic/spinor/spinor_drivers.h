// The Dirac-Coulomb Hartree-Fock and MP2 drivers of the energy engine
// ("four" 2 or more, every theory outside the DFT family and "PS_"): on the
// stored four-index spinor list ("fit" 0: HF, MP2 and their gradients) or on
// fitted three-index integrals ("fit" non-zero: HF, RIMP2 and the integral
// checks TEST_VNNNN and TEST_VMNN). Every node calls them.
#pragma once

#include <cstdint>

namespace kelvane {

// What the engine passes to the drivers (broadcast to every node).
struct DiracRun {
  const char* theory;
  const char* save;  // the spinor file ("scfsave"), empty for none
  int32_t level;
  int32_t n, nc, no, M;
  int32_t limit;
  double threshold, cutoff, vcut;
};

// The re-converged spinor path of the "SN_" theories, filled by the job
// layer (null in a build without it): packed overlap and core Hamiltonian
// records, the integral list, the orbital record, the word after "SN_", the
// nuclear repulsion energy, N, the frozen-core and active-occupied spinor
// counts; energies receives E0, E2 and the CISD total.
using DcSpinorPathHook = void (*)(const char* S, const char* H, const char* list, const char* orbitals,
                                  const char* word, double enuc, int32_t n, int32_t nc, int32_t no,
                                  double* energies);
extern DcSpinorPathHook dc_spinor_path_hook;

void dc_run_stored_integrals(const DiracRun& run);
void dc_run_fitted_integrals(const DiracRun& run);

// Stops with a message naming what the four-component driver of `fit` runs
// when it has no method of this name ("SN_" names: the spinor path's words).
void dc_check_theory_name(const char* theory, int32_t fit);

// The engine's entry: reads the counts of "scf_data", refuses what the
// drivers cannot do before any work, and runs the driver of "fit".
void dc_run_theory(const char* theory, int32_t level, int32_t fit, const unsigned char* scf_data,
                   const char* save);

// Every node (the algebra on the master): reorders the occupied spinors so
// that those with a core weight above 0.75 on the atoms' core spinors come
// first; stops with a message naming the counts when not exactly nc are
// found.
void dc_order_core_spinors(const char* S, const char* core, const char* spinors, const char* energies, int32_t n,
                           int32_t nc, int32_t nocc);
// Master only: W = -C_o (C_o^H F C_o) C_o^H.
void dc_energy_weighted_density(const char* W, const char* fock, const char* spinors, int32_t n, int32_t nocc);

}  // namespace kelvane
