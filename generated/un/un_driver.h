// The unrestricted orbital-optimised method "UN_" (CC02C over alpha and beta
// orbitals, core included) on dense copies of the AO arrays.
//
// Records of a run, created in this order and freed newest first:
//   "ci_Snn", "ci_Hnn"   N^2   overlap and core Hamiltonian, full squares
//   "ci_Vnnnn"           N^4   V[p + N q + N^2 r + N^3 s] = (pq|rs)
//   "ci_Dnn"             N^2   relaxed one-particle density
//   "ci_Pnnnn"           N^4   relaxed two-particle density, layout of V
// Element counts and offsets are formed in 64 bits.
#pragma once

#include <cstdint>

#include "generated/restricted_full_space/full_space_driver.h"

namespace kelvane {

// Before the SCF, on every node: stops with a message naming the theory when
// the evaluation cannot run (a name other than "UN_" and "UN_CC02C", more
// than one node, a derivative task, integral-direct mode, "four", a core
// beyond the electrons, arrays that do not fit, or a part not built yet).
void oo_check_un_theory(const FullSpaceRequest &q);

// Record bytes of a run over N basis functions.
int64_t oo_un_record_bytes(int64_t N);

// The driver: prints the counts, declares and fills the five records, runs
// the solver and frees the records newest first. Ca, Cb: the orbital records
// (the same name for a restricted reference; with Noa != Nob the beta
// orbitals then go to "Cb", which the driver says); `method` the text after
// the prefix (checked before the SCF); `energy` receives the total energy.
void oo_un_run(const char *S, const char *H, const char *integrals,
               const char *unused, const char *Ca, const char *Cb,
               const char *method, double nuclear_repulsion, int32_t N,
               int32_t Nc, int32_t Noa, int32_t Nob, double *energy);

// The solver, called through the forwarding function with the theory text.
void oo_un_call_solver(const char *ci_Hnn, const char *ci_Vnnnn, const char *Ca,
                       const char *Cb, const char *ci_Dnn, const char *ci_Pnnnn,
                       double *energy, double nuclear_repulsion, int32_t N,
                       int32_t Nc, int32_t Noa, int32_t Nob,
                       const char *method);
// The joint orbital and amplitude loop, then, when ci_Dnn is named, the
// response equations and the relaxed densities written to ci_Dnn and
// ci_Pnnnn. Rewrites both orbital records; E is the energy of the last
// evaluation. A loop that reaches its cap warns and keeps the last
// evaluated pass; norms that are not numbers and zero update denominators
// stop the run.
void oo_un_solve(const char *ci_Hnn, const char *ci_Vnnnn, const char *Ca,
                 const char *Cb, const char *ci_Dnn, const char *ci_Pnnnn,
                 double *energy, double nuclear_repulsion, int32_t N,
                 int32_t Nc, int32_t Noa, int32_t Nob);

} // namespace kelvane
