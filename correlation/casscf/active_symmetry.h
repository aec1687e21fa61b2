// The point-group symmetry of CAS-SCF orbitals: the active orbitals of a
// CAS with every orbital active made fit for the CI by symmetry (degenerate
// sets rotated into components of one symmetry each), and the symmetry that
// the orbital optimisation keeps.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// Rotates each set of active orbitals of the orbital record (rows Nc to
// Nc + No of n) that the molecule's sign operations mix (degenerate
// orbitals, as the SCF and the re-canonicalisation leave them) into
// components that are each symmetric or antisymmetric under every
// operation; with `restart` the `states` CI vectors of the vector record
// are carried over to the rotated orbitals (the same states). `report`
// prints which orbitals were rotated. Nothing changes when every active
// orbital is already pure, when some set cannot be made pure or when the
// molecule has no symmetry. Master.
void casscf_adapt_active_symmetry(const char* orbitals, const char* vectors, int32_t states, int32_t n, int32_t Nc,
                                  int32_t No, int32_t Na, int32_t Nb, int32_t restart, int32_t report);

// The symmetry of the orbitals that a CAS-SCF keeps: the irrep of every
// orbital under the molecule's abelian point group (bits as in
// mol_orbital_irreps), and the rotation parameters that couple orbitals of
// one irrep. A rotation between orbitals of different irreps has a zero
// gradient at orbitals of the molecule's symmetry; where the energy curves
// down along it, a Newton step amplifies whatever rounding puts there, so
// that the end point would depend on the CI solver, the number of roots
// and the arithmetic. Master data (empty elsewhere).
struct CasscfOrbitalSymmetry {
  std::vector<int32_t> irrep;  // n orbitals; empty: no symmetry kept
  std::vector<uint8_t> keep;   // NX parameters: 1 for a pair of one irrep
};

// Master: the symmetry of the orbitals of the record. Each class (core,
// active, virtual) whose degenerate orbitals the SCF left mixed is rotated
// into components of one irrep each (within a class, which leaves the
// CAS-SCF energy as it is; the active orbitals of a truncated CI are only
// checked), and every orbital is projected onto its irrep; the caller
// orthonormalises them again (which keeps them pure). No symmetry is kept when the molecule has none, when
// the rotation has no parameters, or when some class cannot be made pure
// (a line names the orbital). `report` prints the group that is kept;
// `tolerance` is the largest part of another irrep an orbital may hold (as
// in mol_orbital_irreps).
CasscfOrbitalSymmetry casscf_orbital_symmetry(const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                                              int32_t truncated, int64_t NX, int32_t report,
                                              double tolerance = 1e-6);

// Master: the NX parameters of row `row` of a rotation-vector record that
// couple orbitals of different irreps set to zero (nothing without kept
// symmetry). Returns the largest absolute element left.
double casscf_keep_rotation_symmetry(const CasscfOrbitalSymmetry& sym, const char* record, int32_t row,
                                     int64_t NX);

// Master: whether the occupied orbitals of the record (core and active)
// span spaces of the molecule's symmetry: each class made of orbitals of one
// irrep each within `tolerance` (after the rotation of degenerate sets within
// the class; the active orbitals of a truncated CI as they are). True when
// the molecule has no symmetry.
bool casscf_occupied_orbitals_symmetric(const char* orbitals, int32_t n, int32_t Nc, int32_t No, int32_t truncated,
                                        double tolerance);

// Master: a rotation of largest element `size` along the parameters that
// join orbitals of different irreps, element k a fixed pseudo-random number
// in [-1, 1] times preconditioner[k] (the inverse orbital-energy gap), so
// that the rotations that cost little energy turn most; empty when every
// parameter joins orbitals of one irrep.
std::vector<double> casscf_symmetry_breaking_rotation(const CasscfOrbitalSymmetry& sym,
                                                      const std::vector<double>& preconditioner, double size);

// The parameters of the rotation-vector layout (core-active, [active pairs
// when truncated,] core-virtual, active-virtual) that join orbitals of one
// irrep (irrep: n orbitals).
std::vector<uint8_t> casscf_same_irrep_parameters(const int32_t* irrep, int32_t n, int32_t Nc, int32_t No,
                                                  int32_t truncated);

}  // namespace kelvane
