// The driver of the "RN_" theories: restricted methods on dense in-memory
// copies of the overlap, the core Hamiltonian and the complete four-index
// integral array, with the densities the methods leave handed back for the
// gradient.
//
// Full-space records, created in this order and freed newest first:
//   "ci_Snn", "ci_Hnn"   N^2   overlap and core Hamiltonian, full squares
//   "ci_Vnnnn"           N^4   V[p + N q + N^2 r + N^3 s] = (pq|rs), all eight copies
//   "ci_Wnn", "ci_Dnn"   N^2   dE/dS and dE/dH (zeroed before the method)
//   "ci_Pnnnn"           N^4   dE/dV, every element independent (zeroed)
//   "ci_T"               N^4   work store of the methods
//   with a second basis of M > 0 functions also "ci_Snm" (N M), "ci_Smm"
//   (M^2), "ci_Wnm" (N M), "ci_Wmm" (M^2).
#pragma once

#include <cstdint>

namespace kelvane {

// What the job knows of an "RN_" evaluation before its SCF.
struct FullSpaceRequest {
  const char* theory;     // the whole name, "RN_HF"
  int32_t level;          // derivative level (0 energy)
  int32_t direct;         // nonzero: integral-direct SCF, no stored list
  const char* integrals;  // the stored AO integral list, null when direct
  const char* field_integrals;  // "RM_": the field-derivative list, null when not stored
  int32_t four;           // relativistic switch "four"
  int32_t na, nb, ncore, nbasis;
  int32_t nbasis1;  // "SN_": functions of the second basis (0: none)
};

// Before the SCF, on every node: stops with a message naming the theory
// when the evaluation cannot run (a method or option not in the table or
// not built, a shell the method does not serve, a task the method leaves no
// result for, integral-direct mode, "four", more than one node, a basis whose
// N^4 arrays do not fit).
void oo_check_restricted_full_space(const FullSpaceRequest& q);
// The same for "RM_", which assembles its complex arrays, prints nothing of
// them and stores no energy: task ENERGY only.
void oo_check_complex_full_space(const FullSpaceRequest& q);

// The 23-argument driver; `energy` receives the total energy of the method.
void oo_run_restricted_full_space(const char* S, const char* H, const char* W, const char* D, const char* integrals,
                                  const char* dipoles, const char* proj_sfp, const char* proj_spp, const char* Ca,
                                  const char* ea, const char* T, const char* Vq, const char* D0, const char* nr_b,
                                  const char* method, double* energy, double nuclear_repulsion, int32_t natoms,
                                  int32_t N, int32_t M, int32_t Nc, int32_t No, int32_t Ns);

// Fills the full-space squares and the four-index array from the packed
// records and the AO integral list (M = 0: no second basis).
void oo_fill_full_space_arrays(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                               const char* ci_Smm, const char* S, const char* H, const char* integrals,
                               const char* proj_sfp, const char* proj_spp, int32_t N, int32_t M);

// Runs the method of the name; stops when no row runs.
void oo_dispatch_restricted_method(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                   const char* ci_Snm, const char* ci_Smm, const char* ci_Wnn, const char* ci_Dnn,
                                   const char* ci_Pnnnn, const char* ci_Wnm, const char* ci_Wmm, const char* Ca,
                                   const char* ea, const char* ci_T, const char* method, double* energy,
                                   double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No,
                                   int32_t Ns);

// "W" and "D" (packed, symmetrised) and the integral list rewritten with the
// two-particle density in its own block order.
void oo_hand_over_densities(const char* ci_Wnn, const char* ci_Dnn, const char* ci_Pnnnn, const char* W,
                            const char* D, const char* integrals, int32_t N);

}  // namespace kelvane
