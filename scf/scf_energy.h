// SCF energy, Fock matrices, orbital-rotation gradient and energy-weighted
// density.
//
// Spin cases: closed shell (restricted, Na = Nb; only alpha records),
// restricted open shell (restricted, Na > Nb; one orbital record, Nb closed,
// Na - Nb open orbitals), unrestricted (two orbital records). Matrices over
// the basis are packed records; orbital records hold orbitals as rows.
// Two-electron records as the builds leave them: J of the total density
// (J[2 Da] for a closed shell) and minus the exchange matrix of each spin.
//
// Gradient vector, occupied-major blocks (element (i, a) at i nvirt + a):
//   closed: Na x (count - Na) of c_a Fa c_i;
//   unrestricted: that, then Nb x (count - Nb) with Fb and Cb;
//   restricted open: closed-open Nb x no of c_t Fb c_i, closed-virtual
//   Nb x nv of (c_a Fa c_i + c_a Fb c_i)/2, open-virtual no x nv of c_a Fa c_t.
#pragma once

#include <cstdint>

namespace kelvane {

// Number of rotation parameters of the gradient vector.
int64_t scf_rotation_count(int32_t count, int32_t na, int32_t nb, int32_t restricted);

// Master only. E1 = Tr(H D), EJ = Tr(J D)/2, EK = sum_s Tr(x K_s D_s)/2,
// total = E1 + constant + EJ + EK. Writes J := H + J, Fa (Fb) = H + J + x K
// (plus the previous Fock content when the exchange record is not the Fock
// record) and D = Da + Db when a total-density record is named.
void scf_energy_and_fock(const char* h, const char* j, const char* ka, const char* kb, const char* fa,
                         const char* fb, const char* da, const char* db, const char* total_density,
                         const double* constant, double* one_electron, double* coulomb, double* exchange,
                         double* total, double exchange_scale, int32_t n, int32_t closed_shell);

// Collective. Writes the gradient vector of orbitals first .. first+count-1
// and sets *largest (master) to its largest magnitude.
void scf_orbital_gradient(const char* out, const char* fa, const char* fb, const char* ca, const char* cb,
                          double* largest, int32_t n, int32_t first, int32_t count, int32_t na, int32_t nb,
                          int32_t restricted);

// Stops the run, saying so, when the orbital gradient g of iteration
// `iteration` (the same on every node) is no finite number.
void scf_stop_unless_finite(double g, int32_t iteration);
// Collective. Passes the master's largest orbital-gradient element *g on to
// every node, as a no-number when the master's energy is no finite number,
// and stops the run when it is none (scf_stop_unless_finite).
void scf_share_gradient_or_stop(double* g, double energy, int32_t iteration);

// Collective. W = -sum over spins of C_o e C_o^T with e the occupied block
// of the Fock matrix (twice the alpha term for a closed shell).
void scf_energy_weighted_density(const char* w, const char* fa, const char* fb, const char* ca,
                                 const char* cb, int32_t n, int32_t na, int32_t nb, int32_t restricted);

}  // namespace kelvane
