// Orbitals grouped in three classes, core (nc), other occupied (no) and
// virtual (nv), numbered 1 .. nc+no+nv in that order: printers of a
// per-orbital quantity by class, and two kernels on orbital pairs.
#pragma once

#include <cstdint>

namespace kelvane {

// Master only: reads nc+no+nv energies and prints them by class, a header
// " nc=%4d:" (" no=", " nv=") then four entries "%c%4d%15.8lf" a line.
void scf_print_orbital_energies_by_class(const char* energies, int32_t nc, int32_t no, int32_t nv);
// Master only: reads nc+no+nv occupations and prints them by class with the
// class sum in the header, five entries "%c%4d%12.8lf" a line.
void scf_print_occupation_numbers(const char* occupations, int32_t nc, int32_t no, int32_t nv);

// out (packed n x n): out_ij = -(Q_ij - Q_ji) / (2 (e_j - e_i)) for i > j
// when |e_j - e_i| > threshold, else 0; zero diagonal. Q is n x n row-major.
void scf_pair_gap_quotients(double* out, const double* Q, const double* e, int32_t n, double threshold);

// All n_o n_v pairs (virtual index, occupied index), two int32 each, in
// ascending order of e_v[a] - e_o[i] (virtual energies ascending); among
// equal gaps the lower occupied index first.
void scf_order_excitations_by_gap(int32_t* pairs, const double* occupied, const double* virtuals, int32_t n_o,
                                  int32_t n_v);

}  // namespace kelvane
