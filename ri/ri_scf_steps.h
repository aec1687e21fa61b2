// Steps shared by the SCF drivers with fitted exchange (Hartree-Fock and
// Kohn-Sham): the (m|no) records of the occupied orbitals, the exchange
// matrices and the canonicalisation of the orbitals. Spin cases: closed
// shell (restricted, na = nb), restricted open shell, unrestricted. All
// nodes call together.
#pragma once

#include <cstdint>

namespace kelvane {

// Where the three-centre integrals come from: the stored records (layout
// and values) or, with a null layout, the atom-pair lists of the
// integral-direct code.
struct RiIntegralSource {
  const char *layout, *values;
  const char *molecule, *basis, *fit_basis, *owners, *partners;
  int32_t relativistic;
  double cutoff;
};

// "VmnoA" from the first na orbitals of ca; unrestricted also "VmnoB" from
// the first nb orbitals of cb.
void ri_scf_occupied_mno(const RiIntegralSource& source, const char* vmno_a, const char* vmno_b, const char* ca,
                         const char* cb, int32_t na, int32_t nb, int32_t restricted);

// -K into out_a (out_b): the full exchange matrices when full is set,
// otherwise the exchange columns of the occupied orbitals (into the column
// records) turned into matrices exact where they act. An unrestricted run
// with a second metric adds the terms of the other spin's orbitals.
void ri_scf_exchange_matrices(const char* out_a, const char* out_b, const char* columns_a, const char* columns_b,
                              const char* overlap, const char* ca, const char* cb, const char* vmno_a,
                              const char* vmno_b, const char* metric, const char* second_metric, int32_t n,
                              int32_t na, int32_t nb, int32_t restricted, int32_t full);

// Canonical orbitals and energies within the occupied and virtual blocks
// (and the open shell of a restricted open shell).
void ri_scf_canonicalize(const char* fa, const char* fb, const char* ca, const char* cb, const char* ea,
                         const char* eb, int32_t n, int32_t na, int32_t nb, int32_t restricted);

// One quasi-Newton orbital step: the orbital gradient into scf_g, the step
// into scf_x (no element beyond step_limit; the BFGS update from the second
// iteration on) and the line " it energy change gradient step time" on the
// master, the time being that of the timing section `timer`. A total energy
// (master) or gradient that is no number stops the run. Returns the largest
// gradient element on every node; *previous is the energy of the last line.
double ri_scf_quasi_newton_line(const char* scf_g, const char* scf_x, const char* history, const char* fa,
                                const char* fb, const char* ca, const char* cb, double total, double* previous,
                                double step_limit, int32_t* pairs, int32_t it, int32_t n, int32_t na, int32_t nb,
                                int32_t restricted, const char* timer);

// After a quasi-Newton line: rotates the orbitals by the step in scf_x and
// returns, on every node, 1 when the next pass is the last one: the master
// decides it from g below the threshold (printing " converged!") or from
// `last` (the iteration limit is reached).
int32_t ri_scf_rotate_and_decide(const char* scf_x, const char* ca, const char* cb, int32_t n, int32_t na,
                                 int32_t nb, int32_t restricted, double g, double threshold, bool last);

}  // namespace kelvane
