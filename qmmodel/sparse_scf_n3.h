// Theory "QM_N3": the self-consistent QM model with its one- and
// two-electron blocks held as block-sparse matrices over atom pairs shared
// out over the nodes, and dense orbitals on the master. The sparse path
// carries the shared terms of the model only: the normalised folding of set
// 2 without "f0", always with exchange, without "ha", the "ec"/"eo"/"es"
// and u-family modes, "yb" and the one-centre spin Coulomb term.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

struct QmN3Request {
  const double* xyz = nullptr;    // 3 n, bohr
  const double* field = nullptr;  // 3, read on the master
  const int32_t* z = nullptr;
  const QmCtrl* controls = nullptr;
  int32_t n = 0, charge = 0, multiplicity = 1;
  int32_t closed = 1;   // one set of spatial orbitals
  int32_t restart = 0;  // the orbital buffer holds starting orbitals
};

struct QmN3Outputs {
  double* energy = nullptr;    // master
  double* gradient = nullptr;  // 3 n on the master, or null for the energy only
  double* dipole = nullptr;    // 3, master
  // Master: closed C (N x N, rows orbitals) then e (N); open Ca, Cb, ea, eb.
  double* orbitals = nullptr;
  int32_t* not_converged = nullptr;  // master: 1 when the iteration limit was reached
};

// Collective: every node calls it. Returns the number of iterations run.
int32_t qm_scf_sparse_n3(const QmN3Outputs& out, const QmN3Request& in, QmData* data);

// Master: the charge and shell populations of every atom (with the spin
// populations when spin is given); " n(a)=f?" for an atom whose set-1 count
// is not 1, 4, 9 or 16.
void qm_print_atom_populations(const double* P, const double* spin, const double* occ0, const int32_t* set1,
                               const int32_t* z, int32_t n);

}  // namespace kelvane
