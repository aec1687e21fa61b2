// Fock-extrapolating (DIIS) steps of the four-index Kohn-Sham SCF (dft_n4)
// in the default arithmetic, for closed shells (the code carries
// unrestricted open shells too, unused: see scf_diis_steps_apply); the
// integral-direct HF, where they took as many builds as its quasi-Newton
// steps or one more (butane, caffeine RHF/cc-pVDZ), keeps those. Each
// iteration's Fock matrices and commutator errors X (S D F - F D S) X^T (X
// the orbitals at the start, so that the errors of all iterations share one
// orthonormal basis) go into a circular history of kSlots; the weights that
// minimise the extrapolated error give an extrapolated Fock matrix, whose
// eigenvectors in the current orbitals, the orbital classes kept apart by
// their largest overlap, become the new orbitals. The quasi-Newton steps in
// rotation angles stay the scheme of the reference arithmetic, the open
// shells and the smaller molecules.
//
// Every node calls these; the master holds the records and does the work.
#pragma once

#include <cstdint>

namespace kelvane {

struct ScfDiisSteps {
  static constexpr int32_t kSlots = 8;
  // largest squared error, relative to the newest, of the slots that take part
  static constexpr double kSpread = 1e6;
  static constexpr int64_t kMinRotations = 1000;  // see scf_diis_steps_apply
  int32_t n = 0, na = 0, nb = 0;
  int64_t rotations = 0;  // independent elements of an error
  bool unrestricted = false;
  int32_t slot = 0, count = 0;             // next slot; slots filled
  double errors[kSlots * kSlots] = {};     // inner products of the stored errors
};

// Whether the DIIS steps serve an SCF: closed shells of at least
// kMinRotations rotation parameters. The unrestricted open shells, which
// the steps can carry, stalled on small atoms. Small molecules keep the
// quasi-Newton steps of the reference arithmetic: their builds are cheap,
// and on another path their results that are not variational (dipoles,
// dispersion coefficients, the counts of screened blocks of a direct MP2)
// part from the reference arithmetic's by the 1e-8 the orbitals keep at
// convergence, beyond what the two arithmetics may differ.
// dft_n4 takes them for an energy alone (a gradient moves with the orbitals
// the steps stop at: see its steps_by_diis).
inline bool scf_diis_steps_apply(int32_t restricted, int32_t na, int32_t nb, int32_t n) {
  return restricted && na == nb && static_cast<int64_t>(na) * (n - na) >= ScfDiisSteps::kMinRotations;
}

// Declares the history records and keeps the current orbitals as the basis
// of the errors.
void scf_diis_steps_begin(ScfDiisSteps* d, const char* ca, const char* cb, int32_t n, int32_t na, int32_t nb,
                          int32_t restricted);
// Frees the records (newest first).
void scf_diis_steps_end(const ScfDiisSteps& d);
// One step from the Fock matrices of the current orbitals: the orbitals and
// their energies are replaced; *mixing (master) = the largest coefficient of
// a new orbital on a current orbital of the other class.
void scf_diis_steps_take(ScfDiisSteps* d, const char* overlap, const char* fa, const char* fb, const char* ca,
                         const char* cb, const char* ea, const char* eb, double* mixing);

}  // namespace kelvane
