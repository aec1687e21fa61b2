// One evaluation of the plain orbital functional with what its
// Hessian-vector product needs (internal to the orbital solvers).
// Collective like the domain evaluation.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct QmPlainSetting {
  const double* F;
  const int32_t* off1;
  const int32_t* k;  // pivots or null (then the rows are normalised)
  double wsum, wpair, wovl, wloc;
  int32_t n, h, natoms;
};

class QmPlainEvaluation {
 public:
  explicit QmPlainEvaluation(const QmPlainSetting& s);
  double evaluate(const double* C, double* G);
  void hessian(const double* N, double* O);

 private:
  // The gradient with respect to the working orbitals T (before the chain rule).
  void raw_gradient(const double* T, const double* FT, const double* A, const double* S, double* g);
  QmPlainSetting s_;
  bool master_;
  std::vector<double> C_, T_, FT_, A_, S_, g_, norm_, t_, pop_;
};

}  // namespace kelvane
