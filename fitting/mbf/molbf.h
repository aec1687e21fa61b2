// Task MOLBF: per-element molecular basis functions (contractions of the
// element's primitive radial functions, nc core and no open per l) fitted
// so that the occupied orbital energy sums of a training set of molecules,
// in the basis of the MBF, come as close as possible to those of the full
// primitive basis (the converged Fock and overlap matrices of every
// molecule come from its data file).
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

struct MbfMoleculeList;
struct MbfMoleculeTables;

// Every task goes, in order of decreasing cost (the first on ties), to the
// node of least load (the lowest on ties).
void mbf_assign_tasks_to_nodes(double* load, const double* cost, int32_t* owner, int32_t tasks, int32_t nodes);

// Occupied orbital energy sum of (F', S') (packed, m functions): the a and
// b lowest eigenvalues of F' c = e S' c. F' becomes dE/dF' = D and S'
// dE/dS' = -W (packed). Returns 0, or 1 when S' is not positive definite,
// 2 when a or b exceeds m.
int32_t mbf_occupied_energy(double* E, double* F, double* S, int32_t m, int32_t a, int32_t b);
// The same with mc core functions (first) and mo open functions, the open
// functions orthogonalised against the core ones and the core-open Fock
// block dropped.
int32_t mbf_occupied_energy_core(double* E, double* F, double* S, int32_t mc, int32_t mo, int32_t a, int32_t b);

// Full-basis energy of one molecule; adds the averaged atom blocks of its
// density to `density` and of S to `metric`. Returns 0 or 1 (S not
// positive definite).
int32_t mbf_molecule_reference_energy(double* E, MbfBlocks density, MbfBlocks metric, const double* F,
                                      const double* S, const int32_t* kinds, const int32_t* lmax, MbfCounts n,
                                      int32_t atoms, int32_t N, int32_t a, int32_t b);

// The molecule's energy in its MBF basis (core and open classes of C); with
// G, dE/dC is added into G. Returns the status of the energy.
int32_t mbf_molecule_energy(double* E, const double* F, const double* S, MbfBlocks C, MbfBlocks G,
                            const int32_t* kinds, const int32_t* lmax, MbfCounts n, MbfCounts nc, MbfCounts no,
                            int32_t atoms, int32_t a, int32_t b, int32_t inner);

// Three-class energy (core, open, rest) with second-order corrections.
int32_t mbf_molecule_final_energy(double* E, const double* F, const double* S, MbfBlocks C, const int32_t* kinds,
                                  const int32_t* lmax, MbfCounts n, MbfCounts nc, MbfCounts no, MbfCounts rest,
                                  int32_t atoms, int32_t a, int32_t b, int32_t print);

// Newton optimisation of C over the training set (collective); on the
// master E[k] holds E_k - E_ref_k of the last evaluation.
void mbf_optimize_basis_functions(double* E, const double* Eref, MbfBlocks C, const double* matrices,
                                  const int64_t* offsets, const MbfMoleculeTables& t, const MbfMoleculeList& list,
                                  const int32_t* owner, MbfCounts n, MbfCounts nc, MbfCounts no, const int32_t* lmax,
                                  int32_t molecules, int32_t inner, int32_t limit, double radius, double threshold);

// The handler of task MOLBF (collective; no set-up).
void mbf_task_molbf();

}  // namespace kelvane
