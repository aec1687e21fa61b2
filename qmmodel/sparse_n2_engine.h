// Theory "QM_N2": the energy and nuclear gradient of the QM model with work
// and storage that grow linearly with the number of atoms. The variable is
// a symmetric block-sparse matrix P over the set-1 functions (one block per
// pair of atoms closer than distance[0]), the density the purified D = 3 P^2
// - 2 P^3; the energy is minimised over P by a truncated Newton method whose
// directions come from preconditioned conjugate gradients. No orbitals, no
// diagonalisation; closed-shell singlets only, no field (the engine gives
// no dipole). The sparse path carries the shared terms of the model: the
// normalised folding of set 2 without "f0", always with exchange, without
// "ha", the "ec"/"eo"/"es" and u-family modes, "yb" and the one-centre spin
// Coulomb term.
//
// Between evaluations P is kept in a restart record (one copy per node):
// a header with its own sizes, the node's P pattern, the master's copy of
// the global distance pairs with their owners, and the node's blocks. A
// record that does not match the molecule and the process count is not
// read; one that cannot be replaced is marked unusable, and the next
// evaluation starts by purification.
#pragma once

#include <cstdint>
#include <vector>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

struct QmN2Request {
  const double* xyz = nullptr;  // 3 n, bohr
  const int32_t* z = nullptr;
  const QmCtrl* controls = nullptr;
  const char* record = nullptr;  // restart record, or null for none
  int32_t n = 0, charge = 0, multiplicity = 1;
  int32_t open_shell = 0;  // refused
  int32_t restart = 0;     // start from the restart record when it is usable
};

struct QmN2Outputs {
  double* energy = nullptr;          // master
  double* gradient = nullptr;        // 3 n on the master, or null for the energy only
  double* dipole = nullptr;          // 3, master: zero
  int32_t* not_converged = nullptr;  // master: 1 when iterations[0] was reached
};

// Collective: every node calls it. Returns the number of outer iterations.
int32_t qm_evaluate_sparse_n2(const QmN2Outputs& out, const QmN2Request& in, QmData* data);

// For checks of the engine's derivatives: the energy (with both penalties)
// at P, half its derivative G in P, and the exact Hessian times the
// direction d (so that the change of G along d is Hd). P, d, G and Hd are
// packed over the set-1 functions on the master; collective.
struct QmN2Probe {
  double energy = 0.0;
  std::vector<double> G, Hd;
};
void qm_n2_probe(QmN2Probe* out, const QmN2Request& in, QmData* data, const double* P, const double* d);

}  // namespace kelvane
