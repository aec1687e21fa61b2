// One evaluation of the domain orbital functional with everything its
// gradient and its Hessian-vector product need (internal to the orbital
// solvers). Collective: every node constructs it and calls its members in
// the same order; the data live on the master.
#pragma once

#include <cstdint>
#include <vector>

#include "qmmodel/sparse_scf/domain_change.h"
#include "qmmodel/sparse_scf/orbitals.h"

namespace kelvane {

struct QmDomainSetting {
  const double* F;
  const double* coordinates;
  const int32_t* off1;
  const int32_t* k;  // pivots or null
  double r, w;
  QmDomainWeights weights;
  int32_t n, h, natoms;
};

// Linearised domains frozen at C0 (the mixing forms): per orbital the
// weights and the arrays Dw and Dr.
struct QmFrozenDomains {
  const double* C0;
  const double* weights;
  const double* Dw;
  const double* Dr;
};

class QmDomainEvaluation {
 public:
  explicit QmDomainEvaluation(const QmDomainSetting& s);
  // Omega and the coefficient gradient G (h rows of n, master) at C; with
  // `full` the second-order domain arrays are kept for hessian(). With
  // frozen domains no domain call is made. Updates the centres.
  double evaluate(const double* C, double* centres, double* G, bool full, const QmFrozenDomains* frozen = nullptr);
  // O = the derivative of the gradient of the last full evaluation along N.
  void hessian(const double* N, double* O);
  // The diagonal of A = U F U^T of the last evaluation (before it is cleared).
  const std::vector<double>& a_diagonal() const { return adiag_; }

 private:
  QmDomainSetting s_;
  bool master_;
  std::vector<double> T_, V_, U_, X_, FU_, scale_, wgt_, Dw_, Dr_, A_, S_, g_, y_, adiag_, t_;
  std::vector<QmDomainFull> full_;
};

}  // namespace kelvane
