// The model matrices of theory "QM_N2" and the builds its engine repeats:
// the one-electron blocks and the reference energy (stage "H"), the
// two-electron pair blocks and the R^-6 coupling (stage "R"), the effective
// one-electron matrix, the Coulomb-type and exchange-type builds of a
// symmetric set-1 density and of a set-1/set-2 density, and the nuclear
// gradient. Each node builds the blocks of the pairs it owns; the one-centre
// densities and potentials are summed over the nodes and held whole on
// every node.
//
// The far field (atom pairs outside the union list) is either stored pair
// blocks (`QmCtrl` direct 0) or atom multipoles and R^-6 strengths (direct
// non-zero).
#pragma once

#include <cstdint>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "qmmodel/sparse_n2_algebra.h"

namespace kelvane {

struct QmN2Geometry {
  const double* xyz = nullptr;
  const int32_t* z = nullptr;
  QmData* data = nullptr;
  const QmCtrl* controls = nullptr;
  std::vector<double> half;  // distance[0]/2 per atom: the radii of the distance weights
};

struct QmN2Model {
  bool direct = true;
  std::vector<double> c3, nref, e, u;  // "cf" over set 3, reference occupations, "fa" then "f2a", reference potential
  double e0 = 0.0;                     // reference energy (master)
  QmN2Matrix h11, f13, f13c, h12, h;   // H pattern; H-all (set 3, twice; set 2); P pattern
  QmBlocks b11[2], b12[2], c6[2];      // set-1 pairs, mixed pairs, R^-6 coupling: near, far
  QmBlocks x, v, vm, y;                // one-centre densities and potentials (set 1; set 1 x set 2)
  QmBlocks q, q12, v0, v1;             // far-field moments (set-1, mixed orders) and potentials
  std::vector<double> s, w;            // per-atom R^-6 strengths and their far sums
};

// Lays out every array of the model (zeroed).
void qm_n2_lay_out_model(QmN2Model* m, const QmN2Layout& l, int32_t direct);
// Stage "H": c3, e0 (summed on the master), H11, F13, H12, e, nref.
void qm_n2_build_one_electron(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g);
// Stage "R": the near pair blocks, and with direct 0 the far ones.
void qm_n2_build_pair_blocks(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g);
// H = F13 diag(c3) F13^T off the atom blocks + H11 + diag(u); e0 -= u.nref/2.
void qm_n2_build_effective_one_electron(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g);

// Coulomb-type build of a symmetric density Y (P pattern): x = 2 diag
// blocks of Y, its potentials v (set 1) and vm (set 1 x set 2). Returns
// EJ = 1/2 sum tr(v x).
double qm_n2_coulomb(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& Y);
// The potentials of the last build into the diagonal blocks of F (and F12).
void qm_n2_add_potentials(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& F, QmN2Matrix* F12);
// Coulomb-type build of a set-1/set-2 density Z (mixed pattern): y = 2
// diag blocks of Z; its potential into the diagonal blocks of F.
void qm_n2_add_coulomb_mixed(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& Z,
                             QmN2Matrix& F);
// F -= K(Y), F12 -= K12(Y) over the near pairs (F12 may be null).
void qm_n2_subtract_exchange(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& Y, QmN2Matrix& F, QmN2Matrix* F12);
// F -= K(Z) of a set-1/set-2 density.
void qm_n2_subtract_exchange_mixed(QmN2Model& m, const QmN2Layout& l, QmN2Matrix& Z, QmN2Matrix& F);

// The nuclear gradient (3 n, this node's part; the caller sums it) from the
// matrices of the last outer iteration: D (the density, weighted), F
// (weighted), P, Pw, G and X12, and the per-atom results of the last builds
// (x of D - nref/2, y of X12). Overwrites the pair blocks and G; D comes
// back unchanged.
void qm_n2_add_gradient(QmN2Model& m, const QmN2Layout& l, const QmN2Geometry& g, QmN2Matrix& D, QmN2Matrix& F,
                        QmN2Matrix& P, QmN2Matrix& Pw, QmN2Matrix& G, QmN2Matrix& X12, double* gradient);

}  // namespace kelvane
