// Front ends of the generated correlation engines: theories "S_name" (spin
// orbitals), "U_name" (alpha and beta blocks) and "R_name" (closed-shell
// orbitals). Each front end declares the records its engine works in, has
// the molecular-orbital blocks built, runs the method named after the
// prefix through its method table, and frees its records newest first, so
// that the store afterwards holds what it held before.
//
// Energy rule. Before its table runs a front end sets its energy cell to
// NaN (the restricted one the whole state block E[0 .. nstates]). A row that
// stores an energy leaves the correlation energy in the cell: "Energy" is
// then E_SCF + cell and "Ec" the cell; a cell that is not finite stops the
// run. An analysis row prints its results only: the run ends normally after
// " theory %s: printed results only, no energy is stored", without an
// energy. What a request cannot do is refused before the SCF.
#pragma once

#include <cstdint>

namespace kelvane {

// What the method dispatcher knows of one evaluation of a generated-engine
// theory, before and after its SCF.
struct GenEngineRequest {
  const char* theory;     // the whole name, "S_MP2"
  int32_t level;          // derivative level of the evaluation
  int32_t direct;         // nonzero: integral-direct SCF, no stored list
  int32_t restricted;     // restricted-orbital switch of the SCF
  int32_t na, nb;         // alpha and beta electrons
  int32_t ncore;          // frozen core orbitals
  int32_t nbasis;         // basis functions
  int32_t natoms;
  int32_t state[3];       // selected state, its pair, number of states
  const char* integrals;  // the stored AO integral list ("VNNNN"), null when direct
};

// Before the SCF, on every node: stops the run with a message naming the
// theory when the request cannot run (more than one node, a name no table
// row holds, a method whose drivers are not built, a derivative level other
// than 0, an analysis under a task other than "ENERGY", integral-direct
// integrals, a closed-shell method after an open-shell SCF, a state outside
// the method's roots).
void gen_check_engine_request(const GenEngineRequest& q);

// After the SCF: runs the front end of the prefix with the SCF records
// ("Ca", "Cb", "ea", "Fa", "Fb", "S", "Sxyz") and applies the energy rule.
// `states` is the dispatcher's state block, E[0 .. q.state[2]]; on return
// E[0] = escf + the correlation energy, and the master has written
// "Energy" and "Ec". An analysis does not return.
void gen_run_engine(const GenEngineRequest& q, double escf, double* states);

// The front ends. `method` is the name after the prefix; `energy` the cell
// (for the restricted one the state block of nstates + 1 values). They
// return after freeing their records.
void gen_run_spin_orbital(const char* calpha, const char* cbeta, const char* falpha, const char* fbeta,
                          const char* integrals, const char* method, int32_t N, int32_t Nf, int32_t Noa,
                          int32_t Nob, int32_t NE, int32_t IE, double* energy);
void gen_run_unrestricted(const char* calpha, const char* cbeta, const char* falpha, const char* fbeta,
                          const char* integrals, const char* method, int32_t N, int32_t Nf, int32_t Noa,
                          int32_t Nob, int32_t nstates, int32_t state, double* energy);
void gen_run_restricted(const char* C, const char* e, const char* S, const char* F, const char* integrals,
                        const char* properties, const char* FJ, const char* method, double* energy,
                        int32_t natoms, int32_t N, int32_t Nf, int32_t No, int32_t nstates, int32_t istate);

}  // namespace kelvane
