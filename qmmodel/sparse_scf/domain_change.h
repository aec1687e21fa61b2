// The complete domain arrays of one orbital and their change along a
// direction of its coefficients: the first-order change of the centre, of
// the weights, of the weight-gradient arrays and of the centre-derivative
// arrays, from the second-order group of the domain computation. Used by
// the Hessian-vector products of the domain functionals and by the
// self-tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qmmodel/sparse_scf/domains.h"

namespace kelvane {

struct QmDomainFull {
  int64_t Nc;
  std::vector<double> storage;
  double *weights, *weight_gradient, *centre_derivative, *plain_weight_gradient, *plain_centre_derivative,
      *weight_hessian, *second_order_centre, *weight_square, *residual_derivative, *centre_cross_c, *centre_cross_i,
      *mask;
  explicit QmDomainFull(int64_t nc) : Nc(nc), storage(static_cast<size_t>(48 * nc + 1), 0.0) { point(); }
  QmDomainFull(const QmDomainFull& o) : Nc(o.Nc), storage(o.storage) { point(); }
  QmDomainFull& operator=(const QmDomainFull& o) {
    Nc = o.Nc;
    storage = o.storage;
    point();
    return *this;
  }
  // The arrays lie one after the other in the storage.
  void point() {
    double* p = storage.data();
    auto take = [&](int64_t rows) {
      double* q = p;
      p += rows * Nc;
      return q;
    };
    weights = take(1);
    weight_gradient = take(3);
    centre_derivative = take(3);
    plain_weight_gradient = take(3);
    plain_centre_derivative = take(3);
    weight_hessian = take(9);
    second_order_centre = take(3);
    weight_square = take(1);
    residual_derivative = take(3);
    centre_cross_c = take(9);
    centre_cross_i = take(9);
    mask = take(1);
  }
  QmDomainArrays arrays() const {
    QmDomainArrays a;
    a.weights = weights;
    a.weight_gradient = weight_gradient;
    a.centre_derivative = centre_derivative;
    a.plain_weight_gradient = plain_weight_gradient;
    a.plain_centre_derivative = plain_centre_derivative;
    a.weight_hessian = weight_hessian;
    a.second_order_centre = second_order_centre;
    a.weight_square = weight_square;
    a.residual_derivative = residual_derivative;
    a.centre_cross_c = centre_cross_c;
    a.centre_cross_i = centre_cross_i;
    a.mask = mask;
    return a;
  }
};

// The changes along dT of the arrays of `f` computed for the coefficients T.
struct QmDomainChange {
  double dR[3];
  std::vector<double> dw, dDw, dDr;  // Nc, 3 Nc (weight gradient x c), 3 Nc (centre derivative)
  QmDomainChange(const QmDomainFull& f, const double* T, const double* dT, int64_t Nc)
      : dw(static_cast<size_t>(Nc)), dDw(static_cast<size_t>(3 * Nc)), dDr(static_cast<size_t>(3 * Nc)) {
    auto dot = [&](const double* a) {
      double s = 0.0;
      for (int64_t m = 0; m < Nc; ++m) s += a[m] * dT[m];
      return s;
    };
    double Y[3], E[3], Cacc[9], Iacc[9];
    const double Sg = dot(f.weight_square);
    for (int32_t k = 0; k < 3; ++k) {
      dR[k] = dot(f.centre_derivative + k * Nc);
      Y[k] = dot(f.second_order_centre + k * Nc);
      E[k] = dot(f.residual_derivative + k * Nc);
    }
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t l = 0; l < 3; ++l) {
        Cacc[3 * k + l] = dot(f.centre_cross_c + (k + 3 * l) * Nc);
        Iacc[3 * k + l] = dot(f.centre_cross_i + (k + 3 * l) * Nc);
      }
    (void)T;
    for (int64_t m = 0; m < Nc; ++m) {
      double w = 0.0;
      for (int32_t k = 0; k < 3; ++k) w += f.plain_weight_gradient[k * Nc + m] * dR[k];
      dw[m] = w;
      for (int32_t k = 0; k < 3; ++k) {
        double g = f.plain_weight_gradient[k * Nc + m] * dT[m];
        for (int32_t b = 0; b < 3; ++b) g += f.weight_hessian[(3 * k + b) * Nc + m] * dR[b];
        dDw[k * Nc + m] = g;
        double x = f.weight_square[m] * Y[k] + f.second_order_centre[k * Nc + m] * Sg;
        for (int32_t l = 0; l < 3; ++l)
          x += f.centre_cross_c[(k + 3 * l) * Nc + m] * E[l] + Cacc[3 * k + l] * f.residual_derivative[l * Nc + m] +
               Iacc[3 * k + l] * f.centre_derivative[l * Nc + m] + f.centre_cross_i[(k + 3 * l) * Nc + m] * dR[l];
        dDr[k * Nc + m] = 0.5 * x + f.plain_centre_derivative[k * Nc + m] * dT[m];
      }
    }
  }
};

// d2X/dp_i dp_j from the per-atom second-order group of the centre search.
inline void qm_domain_centre_second(double* v, const double* x, const double* y, const double* s, const double* e,
                                    const double* C, const double* I, int32_t i, int32_t j) {
  for (int32_t r = 0; r < 3; ++r) {
    double t = s[i] * y[3 * j + r] + s[j] * y[3 * i + r];
    for (int32_t l = 0; l < 3; ++l)
      t += C[9 * i + 3 * r + l] * e[3 * j + l] + C[9 * j + 3 * r + l] * e[3 * i + l] + I[9 * j + 3 * r + l] * x[3 * i + l] +
           I[9 * i + 3 * r + l] * x[3 * j + l];
    v[r] = 0.5 * t;
  }
}

}  // namespace kelvane
