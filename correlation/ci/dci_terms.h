// What the loops of a kernel class do with one term. The loops of each class
// are written once; the three kernel sets differ only in these policies:
//   one(a, e, phase, J, I)       a term of one element e of array a,
//   two(a, e1, e2, phase, J, I)  a term of e1 minus e2,
//   run_one/run_two(..., hJ, hI) the same for every particle pair of the
//                                hole pairs hJ and hI (same-block hole steps).
// J is the determinant on the sigma / bra / row side and I the one on the
// C / ket / column side; the up sigma kernels swap the roles of the blocks.
// Array a: 0 the alpha (or only) one-electron array, 1 the beta one, 2 V or D2.
#pragma once

#include <cstdint>

namespace kelvane {
namespace dci {

// sigma(J) += (factor * phase) * C(I)
struct SigmaTerms {
  double* __restrict out;
  const double* __restrict in;
  const double* A[3];
  int64_t NP;
  void one(int a, uint32_t e, double ph, int64_t J, int64_t I) const { out[J] += (A[a][e] * ph) * in[I]; }
  void two(int a, uint32_t e1, uint32_t e2, double ph, int64_t J, int64_t I) const {
    out[J] += ((A[a][e1] - A[a][e2]) * ph) * in[I];
  }
  void run(double f, int64_t hJ, int64_t hI) const {
    double* __restrict y = out + hJ * NP;
    const double* __restrict x = in + hI * NP;
    for (int64_t u = 0; u < NP; ++u) y[u] += f * x[u];
  }
  void run_one(int a, uint32_t e, double ph, int64_t hJ, int64_t hI) const { run(A[a][e] * ph, hJ, hI); }
  void run_two(int a, uint32_t e1, uint32_t e2, double ph, int64_t hJ, int64_t hI) const {
    run((A[a][e1] - A[a][e2]) * ph, hJ, hI);
  }
};

// sigma(I) += (factor * phase) * C(J): the up kernels.
struct SigmaUpTerms {
  double* __restrict out;
  const double* __restrict in;
  const double* A[3];
  void one(int a, uint32_t e, double ph, int64_t J, int64_t I) const { out[I] += (A[a][e] * ph) * in[J]; }
  void two(int a, uint32_t e1, uint32_t e2, double ph, int64_t J, int64_t I) const {
    out[I] += ((A[a][e1] - A[a][e2]) * ph) * in[J];
  }
};

// Densities from a bra and a ket block: weight bra(J) ket(I), doubled for
// the one- and two-level classes (the mirror block pair is never visited).
template <bool kDoubled>
struct TdmTerms {
  const double* bra;
  const double* ket;
  double* D[3];
  int64_t NP;
  double weight(int64_t J, int64_t I) const { return kDoubled ? (bra[J] + bra[J]) * ket[I] : bra[J] * ket[I]; }
  void one(int a, uint32_t e, double ph, int64_t J, int64_t I) const { D[a][e] += weight(J, I) * ph; }
  void two(int a, uint32_t e1, uint32_t e2, double ph, int64_t J, int64_t I) const {
    const double t = weight(J, I) * ph;
    D[a][e1] += t;
    D[a][e2] -= t;
  }
  double run_dot(int64_t hJ, int64_t hI) const {
    const double* x = bra + hJ * NP;
    const double* y = ket + hI * NP;
    double d = 0.0;
    for (int64_t u = 0; u < NP; ++u) d += x[u] * y[u];
    return d;
  }
  void run_one(int a, uint32_t e, double ph, int64_t hJ, int64_t hI) const { D[a][e] += run_dot(hJ, hI) * ph; }
  void run_two(int a, uint32_t e1, uint32_t e2, double ph, int64_t hJ, int64_t hI) const {
    const double t = run_dot(hJ, hI) * ph;
    D[a][e1] += t;
    D[a][e2] -= t;
  }
};

// Densities from a block pair of P: weight P(J, I) at J + ld*I.
struct DensityTerms {
  const double* P;
  int64_t ld;
  double* D[3];
  int64_t NP;
  void one(int a, uint32_t e, double ph, int64_t J, int64_t I) const { D[a][e] += P[J + ld * I] * ph; }
  void two(int a, uint32_t e1, uint32_t e2, double ph, int64_t J, int64_t I) const {
    const double t = P[J + ld * I] * ph;
    D[a][e1] += t;
    D[a][e2] -= t;
  }
  // Same-block hole steps: the weights of the particle pairs u lie on one
  // diagonal of the sub-square, ld + 1 apart.
  void run_one(int a, uint32_t e, double ph, int64_t hJ, int64_t hI) const {
    const double* x = P + hI * NP * ld + hJ * NP;
    double& d = D[a][e];
    for (int64_t u = 0; u < NP; ++u) d += x[u * (ld + 1)] * ph;
  }
  void run_two(int a, uint32_t e1, uint32_t e2, double ph, int64_t hJ, int64_t hI) const {
    const double* x = P + hI * NP * ld + hJ * NP;
    double& d1 = D[a][e1];
    double& d2 = D[a][e2];
    for (int64_t u = 0; u < NP; ++u) {
      const double t = x[u * (ld + 1)] * ph;
      d1 += t;
      d2 -= t;
    }
  }
};

}  // namespace dci
}  // namespace kelvane
