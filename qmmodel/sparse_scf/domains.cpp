// Orbital-centroid domains: weights, centres and their derivatives.
#include "qmmodel/sparse_scf/domains.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "linalg/special.h"

namespace kelvane {
namespace {

inline int32_t pair3(int32_t a, int32_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }

// The derivative pieces of the residual at a centre.
struct Residual {
  double F[3], jac[9], second[18];  // jac[3 j + k] = dF_k/dX_j; second[3 pair3(a, b) + k]
  double W;
};

Residual residual_at(const double* X, const double* positions, const double* populations, double r, double h,
                     int32_t n) {
  Residual s{};
  qm_eval_domain_residual(s.F, s.jac, s.second, X, positions, populations, r, h, n);
  double W = 0.0;
  for (int32_t A = 0; A < n; ++A) {
    double w = 0.0;
    qm_eval_domain_weight(&w, nullptr, nullptr, X, positions + 3 * A, r, h);
    W += w * w * populations[A];
  }
  s.W = W;
  return s;
}

// G = (Jr Jr^T)^-1 from its eigen-decomposition (singular directions left
// out) and M = G Jr.
void inverse_pieces(double* G, double* M, const double* jac) {
  double A[6], V[9], e[3];
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      double s = 0.0;
      for (int32_t k = 0; k < 3; ++k) s += jac[3 * a + k] * jac[3 * b + k];
      A[pair3(a, b)] = s;
    }
  la_jacobi_eigen(A, V, e, 3, 0);
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t b = 0; b < 3; ++b) {
      double s = 0.0;
      for (int32_t k = 0; k < 3; ++k)
        if (std::fabs(e[k]) > 0.0) s += V[3 * k + a] * V[3 * k + b] / std::fabs(e[k]);
      G[3 * a + b] = s;
    }
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t k = 0; k < 3; ++k) {
      double s = 0.0;
      for (int32_t b = 0; b < 3; ++b) s += G[3 * a + b] * jac[3 * b + k];
      M[3 * a + k] = s;
    }
}

// Newton steps with a trust region on |F|^2/2 from X. Returns 0 when the
// final |F|^2/2 is at most 1e-16 (and the weights do not all vanish).
int32_t search_centre(Residual* out, double* X, const double* positions, const double* populations, double r, double h,
                      int32_t n, int32_t print) {
  for (int32_t it = 0; it < 32; ++it) {
    const Residual s = residual_at(X, positions, populations, r, h, n);
    const double f = 0.5 * (s.F[0] * s.F[0] + s.F[1] * s.F[1] + s.F[2] * s.F[2]);
    double g[3], A[6], V[9], e[3], ge[3], step_e[3], step[3] = {0.0, 0.0, 0.0};
    for (int32_t j = 0; j < 3; ++j) g[j] = s.F[0] * s.jac[3 * j] + s.F[1] * s.jac[3 * j + 1] + s.F[2] * s.jac[3 * j + 2];
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        double v = 0.0;
        for (int32_t k = 0; k < 3; ++k) v += s.jac[3 * a + k] * s.jac[3 * b + k] + s.F[k] * s.second[3 * pair3(a, b) + k];
        A[pair3(a, b)] = v;
      }
    la_jacobi_eigen(A, V, e, 3, 0);
    for (int32_t k = 0; k < 3; ++k) ge[k] = V[3 * k] * g[0] + V[3 * k + 1] * g[1] + V[3 * k + 2] * g[2];
    la_trust_region_step(step_e, ge, e, nullptr, nullptr, h / 8.0, 3);
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t a = 0; a < 3; ++a) step[a] += V[3 * k + a] * step_e[k];
    if (print != 0) std::printf("it=%2d: f=%7.1e\n", it, f);
    for (int32_t a = 0; a < 3; ++a) X[a] += step[a];
    if (step[0] * step[0] + step[1] * step[1] + step[2] * step[2] <= 1e-16) break;
  }
  *out = residual_at(X, positions, populations, r, h, n);
  const double f = 0.5 * (out->F[0] * out->F[0] + out->F[1] * out->F[1] + out->F[2] * out->F[2]);
  return f <= 1e-16 && out->W > 0.0 ? 0 : -1;
}

std::vector<double> populations_of(const double* c, const int32_t* offsets, int32_t n) {
  std::vector<double> p(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t A = 0; A < n; ++A)
    for (int32_t m = offsets[A]; m < offsets[A + 1]; ++m) p[A] += c[m] * c[m];
  return p;
}

}  // namespace

void qm_eval_domain_weight(double* weight, double* gradient, double* hessian, const double* X, const double* R,
                           double r, double h) {
  const double v[3] = {X[0] - R[0], X[1] - R[1], X[2] - R[2]};
  const double d = std::max(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1e-15);
  if (!(h > 0.0)) {
    // A width of zero is a hard cut: 1 inside the radius, 0 from it on.
    *weight = d < r ? 1.0 : 0.0;
    if (gradient) std::fill(gradient, gradient + 3, 0.0);
    if (hessian) std::fill(hessian, hessian + 6, 0.0);
    return;
  }
  double S[4] = {0.0, 0.0, 0.0, 0.0};
  vec_switching_function(S, 2.0 * (d - r + h) / h - 1.0, hessian ? 2 : gradient ? 1 : 0);
  *weight = 0.5 * (1.0 - S[0]);
  if (!gradient && !hessian) return;
  const double t = -S[1] / (h * d);
  if (gradient)
    for (int32_t k = 0; k < 3; ++k) gradient[k] = t * v[k];
  if (hessian) {
    const double a = (-2.0 * S[2] / (h * h) - t) / (d * d);
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j <= i; ++j) hessian[pair3(i, j)] = a * v[i] * v[j] + (i == j ? t : 0.0);
  }
}

void qm_eval_centroid_weights(double* X, double* weights, double* gradients, double* hessians, double* x, double* y,
                              double* s, const double* positions, const double* populations, double r, double h,
                              int32_t n) {
  if (n < 1) return;
  double P = 0.0, c[3] = {0.0, 0.0, 0.0};
  for (int32_t A = 0; A < n; ++A) {
    P += populations[A];
    for (int32_t k = 0; k < 3; ++k) c[k] += populations[A] * positions[3 * A + k];
  }
  // An orbital without population has no centroid: it sits on the first
  // atom and its centre does not move.
  const bool empty = !(P > 0.0);
  for (int32_t k = 0; k < 3; ++k) X[k] = empty ? positions[k] : c[k] / P;
  for (int32_t A = 0; A < n; ++A) {
    qm_eval_domain_weight(weights + A, gradients ? gradients + 3 * A : nullptr, hessians ? hessians + 6 * A : nullptr,
                          X, positions + 3 * A, r, h);
    for (int32_t k = 0; k < 3; ++k) {
      const double xa = empty ? 0.0 : (positions[3 * A + k] - X[k]) / P;
      if (x) x[3 * A + k] = xa;
      if (y) y[3 * A + k] = empty ? 0.0 : -2.0 * xa / P;
    }
    if (y) s[A] = 1.0;
  }
}

void qm_eval_domain_residual(double* F, double* jacobian, double* second, const double* X, const double* positions,
                             const double* populations, double r, double h, int32_t n) {
  double W = 0.0, Sv[3] = {0, 0, 0}, dW[3] = {0, 0, 0}, dSv[9] = {0}, d2W[6] = {0}, d2Sv[18] = {0};
  for (int32_t A = 0; A < n; ++A) {
    const double* R = positions + 3 * A;
    const double p = populations[A];
    double w = 0.0, g[3], H[6];
    qm_eval_domain_weight(&w, jacobian ? g : nullptr, second && jacobian ? H : nullptr, X, R, r, h);
    W += w * w * p;
    for (int32_t k = 0; k < 3; ++k) Sv[k] += w * w * p * R[k];
    if (!jacobian) continue;
    for (int32_t j = 0; j < 3; ++j) {
      dW[j] += 2.0 * w * p * g[j];
      for (int32_t k = 0; k < 3; ++k) dSv[3 * j + k] += 2.0 * w * p * g[j] * R[k];
    }
    if (!second) continue;
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        const double part = 2.0 * p * (g[a] * g[b] + w * H[pair3(a, b)]);
        d2W[pair3(a, b)] += part;
        for (int32_t k = 0; k < 3; ++k) d2Sv[3 * pair3(a, b) + k] += R[k] * part;
      }
  }
  // Without any weight the centroid is undefined: F = 0 and the unit
  // Jacobian leave the centre where it is (the search reports it).
  const bool empty = !(W > 0.0);
  for (int32_t k = 0; k < 3; ++k) F[k] = empty ? 0.0 : X[k] - Sv[k] / W;
  if (!jacobian) return;
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t k = 0; k < 3; ++k)
      jacobian[3 * j + k] =
          (j == k ? 1.0 : 0.0) - (empty ? 0.0 : dSv[3 * j + k] / W - dW[j] * Sv[k] / (W * W));
  if (!second) return;
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t b = 0; b <= a; ++b)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t p = pair3(a, b);
        second[3 * p + k] = empty ? 0.0
                                  : -d2Sv[3 * p + k] / W + (dW[a] * dSv[3 * b + k] + dW[b] * dSv[3 * a + k]) / (W * W) +
                                        d2W[p] * Sv[k] / (W * W) - 2.0 * dW[a] * dW[b] * Sv[k] / (W * W * W);
      }
}

void qm_eval_centre_weights(double* weights, double* gradients, double* hessians, double* e, double* q, double* s,
                            double* B, const double* X, const double* positions, const double* populations, double r,
                            double h, int32_t n) {
  std::vector<double> w(static_cast<size_t>(n) + 1), g(3 * static_cast<size_t>(n) + 3);
  double W = 0.0, Sv[3] = {0, 0, 0}, dW[3] = {0, 0, 0}, dSv[9] = {0};
  for (int32_t A = 0; A < n; ++A) {
    const double* R = positions + 3 * A;
    qm_eval_domain_weight(&w[A], &g[3 * A], hessians ? hessians + 6 * A : nullptr, X, R, r, h);
    if (weights) weights[A] = w[A];
    if (gradients)
      for (int32_t k = 0; k < 3; ++k) gradients[3 * A + k] = g[3 * A + k];
    const double p = populations[A];
    W += w[A] * w[A] * p;
    for (int32_t j = 0; j < 3; ++j) {
      Sv[j] += w[A] * w[A] * p * R[j];
      dW[j] += 2.0 * w[A] * p * g[3 * A + j];
      for (int32_t k = 0; k < 3; ++k) dSv[3 * j + k] += 2.0 * w[A] * p * g[3 * A + j] * R[k];
    }
  }
  const bool empty = !(W > 0.0);
  const double iW = empty ? 0.0 : 1.0 / W;
  double Xc[3], dXc[9];
  for (int32_t k = 0; k < 3; ++k) Xc[k] = Sv[k] * iW;
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t k = 0; k < 3; ++k) dXc[3 * j + k] = dSv[3 * j + k] * iW - Sv[k] * dW[j] * iW * iW;
  for (int32_t A = 0; A < n; ++A) {
    const double* R = positions + 3 * A;
    const double w2 = w[A] * w[A];
    if (s) s[A] = w2;
    for (int32_t k = 0; k < 3; ++k) {
      const double d = R[k] - Xc[k];
      if (e) e[3 * A + k] = -w2 * iW * d;
      if (q) q[3 * A + k] = 2.0 * w2 * iW * iW * d;
    }
    if (B)
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t k = 0; k < 3; ++k) {
          const double d = R[k] - Xc[k];
          B[9 * A + 3 * j + k] =
              -2.0 * w[A] * g[3 * A + j] * iW * d + w2 * dW[j] * iW * iW * d + w2 * iW * dXc[3 * j + k];
        }
  }
}

void qm_eval_centre_weights_first(double* e, double* q, double* s, double* B, const double* X,
                                  const double* positions, const double* populations, double r, double h, int32_t n) {
  qm_eval_centre_weights(nullptr, nullptr, nullptr, e, q, s, B, X, positions, populations, r, h, n);
}

int32_t qm_find_domain_centre(double* weights, double* gradients, double* hessians, double* x, double* y, double* s,
                              double* e, double* C, double* I, double* X, const double* positions,
                              const double* populations, double r, double h, int32_t n, int32_t print) {
  if (print != 0 && n > 0) {
    int32_t best = 0;
    for (int32_t A = 1; A < n; ++A)
      if (populations[A] > populations[best]) best = A;
    for (int32_t k = 0; k < 3; ++k) X[k] = positions[3 * best + k];
  }
  Residual res{};
  const int32_t status = search_centre(&res, X, positions, populations, r, h, n, print);
  double G[9], M[9];
  inverse_pieces(G, M, res.jac);
  std::vector<double> q(3 * static_cast<size_t>(n) + 3), B(9 * static_cast<size_t>(n) + 9);
  std::vector<double> ee(3 * static_cast<size_t>(n) + 3), ss(static_cast<size_t>(n) + 1);
  qm_eval_centre_weights(weights, gradients, hessians, ee.data(), q.data(), ss.data(), B.data(), X, positions,
                         populations, r, h, n);
  for (int32_t A = 0; A < n; ++A) {
    const double* eA = &ee[3 * A];
    for (int32_t a = 0; a < 3; ++a) {
      double v = 0.0;
      for (int32_t b = 0; b < 3; ++b) v -= M[3 * a + b] * eA[b];
      if (x) x[3 * A + a] = v;
    }
    if (e)
      for (int32_t k = 0; k < 3; ++k) e[3 * A + k] = eA[k];
    if (s) s[A] = ss[A];
    if (!y) continue;
    double xa[3];
    for (int32_t a = 0; a < 3; ++a) {
      xa[a] = 0.0;
      for (int32_t b = 0; b < 3; ++b) xa[a] -= M[3 * a + b] * eA[b];
      double v = 0.0;
      for (int32_t b = 0; b < 3; ++b) v -= M[3 * a + b] * q[3 * A + b];
      y[3 * A + a] = v;
    }
    // K = B + 1/2 sum_b x_b T_b with T_b[a][k] = d2F_k/dX_a dX_b.
    double K[9], P[9], dG[9], T1[9];
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t k = 0; k < 3; ++k) {
        double v = B[9 * A + 3 * a + k];
        for (int32_t b = 0; b < 3; ++b) v += 0.5 * xa[b] * res.second[3 * pair3(a, b) + k];
        K[3 * a + k] = v;
      }
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t c = 0; c < 3; ++c) {
        double v = 0.0;
        for (int32_t k = 0; k < 3; ++k) v += res.jac[3 * a + k] * K[3 * c + k] + K[3 * a + k] * res.jac[3 * c + k];
        P[3 * a + c] = v;
      }
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t c = 0; c < 3; ++c) {
        double v = 0.0;
        for (int32_t b = 0; b < 3; ++b) v += P[3 * a + b] * G[3 * b + c];
        T1[3 * a + c] = v;
      }
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t c = 0; c < 3; ++c) {
        double v = 0.0;
        for (int32_t b = 0; b < 3; ++b) v -= G[3 * a + b] * T1[3 * b + c];
        dG[3 * a + c] = v;
      }
    for (int32_t a = 0; a < 3; ++a)
      for (int32_t k = 0; k < 3; ++k) {
        double v = 0.0, u = 0.0;
        for (int32_t b = 0; b < 3; ++b) {
          v += dG[3 * a + b] * res.jac[3 * b + k] + G[3 * a + b] * K[3 * b + k];
          u += M[3 * a + b] * K[3 * k + b];
        }
        C[9 * A + 3 * a + k] = -v;
        I[9 * A + 3 * a + k] = -u;
      }
  }
  return status;
}

int32_t qm_find_domain_centre_first(double* weights, double* gradients, double* x, double* X,
                                    const double* positions, const double* populations, double r, double h,
                                    int32_t n) {
  return qm_find_domain_centre(weights, gradients, nullptr, x, nullptr, nullptr, nullptr, nullptr, nullptr, X,
                               positions, populations, r, h, n, 0);
}

int32_t qm_compute_orbital_domains(const QmDomainArrays& out, const double* coefficients, double* centre,
                                   const double* positions, const int32_t* offsets, double r, double h, int32_t n,
                                   int32_t initialise) {
  const std::vector<double> p = populations_of(coefficients, offsets, n);
  const size_t m = static_cast<size_t>(n) + 1;
  std::vector<double> w(m, 0.0), g(3 * m, 0.0), x(3 * m, 0.0), H(6 * m, 0.0), y(3 * m, 0.0), s(m, 0.0),
      e(3 * m, 0.0), C(9 * m, 0.0), I(9 * m, 0.0);
  const bool second = out.weight_hessian != nullptr;
  int32_t status = 0;
  if (!centre) {
    double X[3];
    qm_eval_centroid_weights(X, w.data(), g.data(), second ? H.data() : nullptr, x.data(), second ? y.data() : nullptr,
                             s.data(), positions, p.data(), r, h, n);
  } else {
    status = qm_find_domain_centre(w.data(), g.data(), second ? H.data() : nullptr, x.data(),
                                   second ? y.data() : nullptr, s.data(), e.data(), C.data(), I.data(), centre,
                                   positions, p.data(), r, h, n, initialise);
  }
  for (int32_t A = 0; A < n; ++A)
    for (int32_t mu = offsets[A]; mu < offsets[A + 1]; ++mu) {
      const double c = coefficients[mu];
      const int64_t Nc = offsets[n];
      out.weights[mu] = w[A];
      if (out.mask) out.mask[mu] = w[A] > 0.0 ? 1.0 : 0.0;
      for (int32_t k = 0; k < 3; ++k) {
        if (out.weight_gradient) out.weight_gradient[k * Nc + mu] = g[3 * A + k] * c;
        if (out.centre_derivative) out.centre_derivative[k * Nc + mu] = 2.0 * x[3 * A + k] * c;
        if (out.plain_weight_gradient) out.plain_weight_gradient[k * Nc + mu] = g[3 * A + k];
        if (out.plain_centre_derivative) out.plain_centre_derivative[k * Nc + mu] = 2.0 * x[3 * A + k];
      }
      if (!second) continue;
      for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 3; ++b) out.weight_hessian[(3 * a + b) * Nc + mu] = H[6 * A + pair3(a, b)] * c;
      for (int32_t k = 0; k < 3; ++k) {
        out.second_order_centre[k * Nc + mu] = 2.0 * y[3 * A + k] * c;
        out.residual_derivative[k * Nc + mu] = 2.0 * e[3 * A + k] * c;
      }
      out.weight_square[mu] = 2.0 * s[A] * c;
      for (int32_t rr = 0; rr < 3; ++rr)
        for (int32_t l = 0; l < 3; ++l) {
          out.centre_cross_c[(rr + 3 * l) * Nc + mu] = 2.0 * C[9 * A + 3 * rr + l] * c;
          out.centre_cross_i[(rr + 3 * l) * Nc + mu] = 2.0 * I[9 * A + 3 * rr + l] * c;
        }
    }
  return status;
}

int32_t qm_compute_orbital_domains_first(double* weights, double* weight_gradient, double* centre_derivative,
                                         const double* coefficients, double* centre, const double* positions,
                                         const int32_t* offsets, double r, double h, int32_t n) {
  QmDomainArrays out;
  out.weights = weights;
  out.weight_gradient = weight_gradient;
  out.centre_derivative = centre_derivative;
  return qm_compute_orbital_domains(out, coefficients, centre, positions, offsets, r, h, n, 0);
}

}  // namespace kelvane
