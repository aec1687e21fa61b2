// Z-vector equations of the second-order corrections: preconditioned
// conjugate gradients over the closed-open, closed-virtual and open-virtual
// rotations of the o-space SCF, then the relaxed densities, the response
// terms of the derivative with respect to the orthonormal basis and the
// relaxed two-particle density.
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/dense_blocks.h"
#include "nddo/fock_kernels.h"
#include "nddo/second_order.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"

namespace kelvane {

namespace {

using nddo_dense::tri;
constexpr auto mul = nddo_dense::multiply;

// What both solvers keep of one solution: the SCF densities (orthonormal Ds,
// over the functions S), the Fock matrices F, the relaxed densities
// (orthonormal R, over the functions P).
struct Solution {
  std::vector<double> Dsa, Dsb, Sa, Sb, Fa, Fb, Ra, Rb, Pa, Pb;
};

// The SCF over the No o functions: its basis Too (No x No; the identity for
// the reference solver), orbitals, energies, spin densities and Fock
// matrices, and the two-electron builder of a pair of spin densities.
struct Response {
  int32_t No, Na, Nb, nc, nop, nv;
  const double *C, *e, *R, *Too;  // Too null: orthonormal functions
  bool coulomb_only;
  std::vector<double> A, B;  // C F' C^T, alpha and beta

  int64_t length() const { return int64_t{nc} * nop + int64_t{nc} * nv + int64_t{nop} * nv; }

  // Packed No matrix of the orthonormal-basis matrix X (dense): Too^T X Too.
  void to_functions(double* P, const double* X) const {
    const int64_t oo = int64_t{No} * No;
    std::vector<double> W(oo), V(oo);
    if (Too == nullptr) {
      for (int32_t i = 0; i < No; ++i)
        for (int32_t j = 0; j <= i; ++j) P[tri(i) + j] = 0.5 * (X[int64_t{i} * No + j] + X[int64_t{j} * No + i]);
      return;
    }
    mul(X, Too, W.data(), No, No, No, -1, -1, -1, 1.0, 0.0);
    mul(Too, W.data(), V.data(), No, No, No, 1, -1, -1, 1.0, 0.0);
    for (int32_t i = 0; i < No; ++i)
      for (int32_t j = 0; j <= i; ++j) P[tri(i) + j] = 0.5 * (V[int64_t{i} * No + j] + V[int64_t{j} * No + i]);
  }
  // Dense C (Too G Too^T) C^T of a packed G over the No functions.
  void orbital_matrix(double* M, const double* G) const {
    const int64_t oo = int64_t{No} * No;
    std::vector<double> W(oo), V(oo);
    if (Too == nullptr) {
      mul(C, G, W.data(), No, No, No, -1, 0, -1, 1.0, 0.0);
    } else {
      mul(Too, G, V.data(), No, No, No, -1, 0, -1, 1.0, 0.0);
      mul(V.data(), Too, W.data(), No, No, No, -1, 1, -1, 1.0, 0.0);
      mul(C, W.data(), V.data(), No, No, No, -1, -1, -1, 1.0, 0.0);
      W.swap(V);
    }
    mul(W.data(), C, M, No, No, No, -1, 1, -1, 1.0, 0.0);
  }
  void two_electron(double* Ga, double* Gb, const double* Da, const double* Db) const {
    nddo_dense::spin_two_electron(Ga, Gb, Da, Db, R, No, coulomb_only);
  }

  double a(int32_t p, int32_t q) const { return A[int64_t{p} * No + q]; }
  double b(int32_t p, int32_t q) const { return B[int64_t{p} * No + q]; }

  // Hessian product q = A(p).
  void product(double* q, const double* p) const {
    const double* pco = p;
    const double* pcv = p + int64_t{nc} * nop;
    const double* pov = pcv + int64_t{nc} * nv;
    double* qco = q;
    double* qcv = q + int64_t{nc} * nop;
    double* qov = qcv + int64_t{nc} * nv;
    const int32_t o0 = Nb, v0 = Na;
    const auto Pco = [&](int32_t i, int32_t a) { return pco[int64_t{i} * nop + a]; };
    const auto Pcv = [&](int32_t i, int32_t a) { return pcv[int64_t{i} * nv + a]; };
    const auto Pov = [&](int32_t i, int32_t a) { return pov[int64_t{i} * nv + a]; };
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t x = 0; x < nop; ++x) {
        double s = 0.0;
        for (int32_t y = 0; y < nop; ++y) s += Pco(i, y) * b(o0 + y, o0 + x);
        for (int32_t j = 0; j < nc; ++j) s -= b(i, j) * Pco(j, x);
        for (int32_t v = 0; v < nv; ++v) s += Pcv(i, v) * (b(o0 + x, v0 + v) + 0.5 * a(o0 + x, v0 + v));
        for (int32_t v = 0; v < nv; ++v) s += 0.5 * (b(i, v0 + v) - a(i, v0 + v)) * Pov(x, v);
        qco[int64_t{i} * nop + x] = s;
      }
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t v = 0; v < nv; ++v) {
        double s = 0.0;
        for (int32_t w = 0; w < nv; ++w) s += Pcv(i, w) * (a(v0 + w, v0 + v) + b(v0 + w, v0 + v));
        for (int32_t j = 0; j < nc; ++j) s -= (a(i, j) + b(i, j)) * Pcv(j, v);
        for (int32_t x = 0; x < nop; ++x) s += Pco(i, x) * (b(o0 + x, v0 + v) + 0.5 * a(o0 + x, v0 + v));
        for (int32_t x = 0; x < nop; ++x) s -= (a(i, o0 + x) + 0.5 * b(i, o0 + x)) * Pov(x, v);
        qcv[int64_t{i} * nv + v] = s;
      }
    for (int32_t x = 0; x < nop; ++x)
      for (int32_t v = 0; v < nv; ++v) {
        double s = 0.0;
        for (int32_t w = 0; w < nv; ++w) s += Pov(x, w) * a(v0 + w, v0 + v);
        for (int32_t y = 0; y < nop; ++y) s -= a(o0 + x, o0 + y) * Pov(y, v);
        for (int32_t i = 0; i < nc; ++i) s += 0.5 * Pco(i, x) * (b(i, v0 + v) - a(i, v0 + v));
        for (int32_t i = 0; i < nc; ++i) s -= (a(i, o0 + x) + 0.5 * b(i, o0 + x)) * Pcv(i, v);
        qov[int64_t{x} * nv + v] = s;
      }
    // Two-electron part: the density change of the rotation.
    const int64_t oo = int64_t{No} * No;
    std::vector<double> dC(oo, 0.0), dDa(oo), dDb(oo);
    const auto row = [&](int32_t r) { return C + int64_t{r} * No; };
    for (int32_t i = 0; i < nc; ++i) {
      double* d = dC.data() + int64_t{i} * No;
      for (int32_t x = 0; x < nop; ++x) vec_axpy(d, row(o0 + x), Pco(i, x), No);
      for (int32_t v = 0; v < nv; ++v) vec_axpy(d, row(v0 + v), Pcv(i, v), No);
    }
    for (int32_t x = 0; x < nop; ++x) {
      double* d = dC.data() + int64_t{o0 + x} * No;
      for (int32_t i = 0; i < nc; ++i) vec_axpy(d, row(i), -Pco(i, x), No);
      for (int32_t v = 0; v < nv; ++v) vec_axpy(d, row(v0 + v), Pov(x, v), No);
    }
    // dD = dC^T C + C^T dC over the occupied rows of each spin.
    mul(dC.data(), C, dDa.data(), No, Na, No, 1, -1, -1, 1.0, 0.0);
    mul(C, dC.data(), dDa.data(), No, Na, No, 1, -1, -1, 1.0, 1.0);
    mul(dC.data(), C, dDb.data(), No, Nb, No, 1, -1, -1, 1.0, 0.0);
    mul(C, dC.data(), dDb.data(), No, Nb, No, 1, -1, -1, 1.0, 1.0);
    const int64_t pn = tri(No);
    std::vector<double> Pa(pn), Pb(pn), Ga(pn), Gb(pn), Ma(oo), Mb(oo);
    to_functions(Pa.data(), dDa.data());
    to_functions(Pb.data(), dDb.data());
    two_electron(Ga.data(), Gb.data(), Pa.data(), Pb.data());
    orbital_matrix(Ma.data(), Ga.data());
    orbital_matrix(Mb.data(), Gb.data());
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t x = 0; x < nop; ++x) qco[int64_t{i} * nop + x] += Mb[int64_t{o0 + x} * No + i];
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t v = 0; v < nv; ++v)
        qcv[int64_t{i} * nv + v] += Ma[int64_t{v0 + v} * No + i] + Mb[int64_t{v0 + v} * No + i];
    for (int32_t x = 0; x < nop; ++x)
      for (int32_t v = 0; v < nv; ++v) qov[int64_t{x} * nv + v] += Ma[int64_t{v0 + v} * No + o0 + x];
  }

  // Solves A x = -b by preconditioned conjugate gradients; x returned.
  std::vector<double> solve(const double* Z, int32_t print) const {
    const int64_t L = length(), oo = int64_t{No} * No;
    std::vector<double> W(oo), b(std::max<int64_t>(L, 1)), M(b.size()), x(b.size(), 0.0);
    // W = C Z^T - Z C^T.
    mul(C, Z, W.data(), No, No, No, -1, 1, -1, 1.0, 0.0);
    mul(Z, C, W.data(), No, No, No, -1, 1, -1, -1.0, 1.0);
    double* bco = b.data();
    double* bcv = bco + int64_t{nc} * nop;
    double* bov = bcv + int64_t{nc} * nv;
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t x2 = 0; x2 < nop; ++x2) bco[int64_t{i} * nop + x2] = W[int64_t{Nb + x2} * No + i];
    for (int32_t i = 0; i < nc; ++i)
      for (int32_t v = 0; v < nv; ++v) bcv[int64_t{i} * nv + v] = W[int64_t{Na + v} * No + i];
    for (int32_t x2 = 0; x2 < nop; ++x2)
      for (int32_t v = 0; v < nv; ++v) bov[int64_t{x2} * nv + v] = W[int64_t{Na + v} * No + Nb + x2];
    // Preconditioner: 1 / gaps, the closed-virtual block halved.
    std::vector<double> ones(M.size(), 1.0);
    scf_divide_by_energy_gaps(M.data(), ones.data(), e, e + Nb, 0.0, nc, nop);
    scf_divide_by_energy_gaps(M.data() + int64_t{nc} * nop, ones.data(), e, e + Na, 0.0, nc, nv);
    scf_divide_by_energy_gaps(M.data() + int64_t{nc} * (nop + nv), ones.data(), e + Nb, e + Na, 0.0, nop, nv);
    vec_scale(M.data() + int64_t{nc} * nop, 0.5, int64_t{nc} * nv);
    if (L == 0) return x;
    std::vector<double> r(b), p(L), q(L), z(L);
    vec_multiply_elementwise(p.data(), M.data(), b.data(), L);
    for (int32_t it = 0;; ++it) {
      const double pn = std::sqrt(vec_dot(p.data(), p.data(), L));
      if (pn < 1e-10) break;
      vec_scale(p.data(), 1.0 / pn, L);
      product(q.data(), p.data());
      const double alpha = -vec_dot(p.data(), r.data(), L) / vec_dot(p.data(), q.data(), L);
      vec_axpy(x.data(), p.data(), alpha, L);
      vec_axpy(r.data(), q.data(), alpha, L);
      const double rn = std::sqrt(vec_dot(r.data(), r.data(), L));
      if (print != 0) std::printf(" it=%2d: g=%12.10lf\n", it, rn);
      if (rn <= 1e-9 || it == 63) break;
      vec_multiply_elementwise(z.data(), M.data(), r.data(), L);
      const double beta = vec_dot(z.data(), q.data(), L) / vec_dot(p.data(), q.data(), L);
      for (int64_t k = 0; k < L; ++k) p[k] = z[k] - beta * p[k];
    }
    if (print != 0) std::fflush(stdout);
    return x;
  }

  // The Fock blocks of the SCF (two-electron terms of the SCF densities less
  // D0 when given), the solution of the equations and the relaxed densities.
  void run(Solution& s, const double* H, const double* D0, const double* Z, int32_t print);

  // Relaxed density of one spin in the orthonormal basis (dense No x No):
  // C^T (projector + x/2 blocks) C.
  void relaxed(double* D, const std::vector<double>& x, bool alpha) const {
    const int64_t oo = int64_t{No} * No;
    std::vector<double> K(oo, 0.0), W(oo);
    const int32_t occ = alpha ? Na : Nb;
    for (int32_t i = 0; i < occ; ++i) K[int64_t{i} * No + i] = 1.0;
    const double* xco = x.data();
    const double* xcv = xco + int64_t{nc} * nop;
    const double* xov = xcv + int64_t{nc} * nv;
    const auto put = [&](const double* X, int32_t r, int32_t c, int32_t k1, int32_t k2) {
      for (int32_t i = 0; i < k1; ++i)
        for (int32_t a2 = 0; a2 < k2; ++a2) {
          const double v = 0.5 * X[int64_t{i} * k2 + a2];
          K[int64_t{r + i} * No + c + a2] += v;
          K[int64_t{c + a2} * No + r + i] += v;
        }
    };
    put(xcv, 0, Na, nc, nv);
    if (alpha)
      put(xov, Nb, Na, nop, nv);
    else
      put(xco, 0, Nb, nc, nop);
    mul(K.data(), C, W.data(), No, No, No, -1, -1, -1, 1.0, 0.0);
    mul(C, W.data(), D, No, No, No, 1, -1, -1, 1.0, 0.0);
  }
};

// SCF spin densities of the rows of C (dense No x No, orthonormal basis).
void scf_density(double* D, const double* C, int32_t rows, int32_t No) {
  mul(C, C, D, No, rows, No, 1, -1, -1, 1.0, 0.0);
}

// Packed No matrix embedded into a packed m matrix (added with factor s).
void embed_add(double* big, const double* small, int32_t No, double s) {
  vec_axpy(big, small, s, tri(No));
}

void Response::run(Solution& s, const double* H, const double* D0, const double* Z, int32_t print) {
  const int64_t oo = int64_t{No} * No, pn = tri(No);
  for (std::vector<double>* v : {&s.Dsa, &s.Dsb, &s.Ra, &s.Rb}) v->assign(oo, 0.0);
  for (std::vector<double>* v : {&s.Sa, &s.Sb, &s.Fa, &s.Fb, &s.Pa, &s.Pb}) v->assign(pn, 0.0);
  scf_density(s.Dsa.data(), C, Na, No);
  scf_density(s.Dsb.data(), C, Nb, No);
  to_functions(s.Sa.data(), s.Dsa.data());
  to_functions(s.Sb.data(), s.Dsb.data());
  std::vector<double> Qa(s.Sa), Qb(s.Sb);
  if (D0 != nullptr) {
    vec_axpy(Qa.data(), D0, -1.0, pn);
    vec_axpy(Qb.data(), D0, -1.0, pn);
  }
  two_electron(s.Fa.data(), s.Fb.data(), Qa.data(), Qb.data());
  vec_axpy(s.Fa.data(), H, 1.0, pn);
  vec_axpy(s.Fb.data(), H, 1.0, pn);
  A.resize(oo);
  B.resize(oo);
  orbital_matrix(A.data(), s.Fa.data());
  orbital_matrix(B.data(), s.Fb.data());
  const std::vector<double> x = solve(Z, print);
  relaxed(s.Ra.data(), x, true);
  relaxed(s.Rb.data(), x, false);
  to_functions(s.Pa.data(), s.Ra.data());
  to_functions(s.Pb.data(), s.Rb.data());
}

}  // namespace

void nddo_zvector_nonorthogonal(const double* H, double* R, double* Dt, const double* T, const double* C,
                                const double* e, double* Da, double* Db, double* Y, const double* Z, int32_t Na,
                                int32_t Nb, int32_t No, int32_t Nv, int32_t print) {
  const int32_t m = No + Nv;
  const int64_t oo = int64_t{No} * No, pn = tri(No), pm = tri(m);
  std::vector<double> Too(oo);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) Too[int64_t{i} * No + j] = T[int64_t{i} * m + j];
  Response rs{No, Na, Nb, Nb, Na - Nb, No - Na, C, e, R, Too.data(), false, {}, {}};
  Solution sol;
  rs.run(sol, H, nullptr, Z, print);
  std::vector<double>&Dsa = sol.Dsa, &Dsb = sol.Dsb, &Sa = sol.Sa, &Sb = sol.Sb, &Fa = sol.Fa, &Fb = sol.Fb;
  std::vector<double>&Ra = sol.Ra, &Rb = sol.Rb, &Pa = sol.Pa, &Pb = sol.Pb;
  std::vector<double> FT(oo), Yoo(oo, 0.0);
  // Y_oo += 2 D' Too F for the relaxed densities, and 2 D'(SCF) Too G(Delta).
  const auto add_y = [&](const double* Dp, const double* F) {
    mul(Too.data(), F, FT.data(), No, No, No, -1, 0, -1, 1.0, 0.0);
    mul(Dp, FT.data(), Yoo.data(), No, No, No, -1, -1, -1, 2.0, 1.0);
  };
  add_y(Ra.data(), Fa.data());
  add_y(Rb.data(), Fb.data());
  std::vector<double> Xa(Pa), Xb(Pb), Ga(pn), Gb(pn);
  vec_axpy(Xa.data(), Sa.data(), -1.0, pn);
  vec_axpy(Xb.data(), Sb.data(), -1.0, pn);
  rs.two_electron(Ga.data(), Gb.data(), Xa.data(), Xb.data());
  add_y(Dsa.data(), Ga.data());
  add_y(Dsb.data(), Gb.data());
  for (int32_t i = 0; i < No; ++i) vec_axpy(Y + int64_t{i} * m, Yoo.data() + int64_t{i} * No, 1.0, No);
  embed_add(Da, Pa.data(), No, 1.0);
  embed_add(Db, Pb.data(), No, 1.0);
  vec_copy(Dt, Da, pm);
  vec_axpy(Dt, Db, 1.0, pm);
  // R := relaxed two-particle density of (SCF, 2 final - SCF) over m.
  std::vector<double> Qa(pm, 0.0), Qb(pm, 0.0), Ua(pm), Ub(pm);
  embed_add(Qa.data(), Sa.data(), No, 1.0);
  embed_add(Qb.data(), Sb.data(), No, 1.0);
  for (int64_t k = 0; k < pm; ++k) {
    Ua[k] = 2.0 * Da[k] - Qa[k];
    Ub[k] = 2.0 * Db[k] - Qb[k];
  }
  nddo_pair_density(R, Qa.data(), Qb.data(), Ua.data(), Ub.data(), m);
}

void nddo_zvector_reference(double* R, const double* H, const double* D0, double* Dt, double* Da, double* Db,
                            double* Gdef, const double* Z, const double* C, const double* e, int32_t Na, int32_t Nb,
                            int32_t No, int32_t Nv, int32_t df, int32_t print) {
  const int32_t m = No + Nv;
  const int64_t pm = tri(m);
  Response rs{No, Na, Nb, Nb, Na - Nb, No - Na, C, e, R, nullptr, df != 0, {}, {}};
  Solution sol;
  rs.run(sol, H, D0, Z, print);
  std::vector<double>&Sa = sol.Sa, &Sb = sol.Sb, &Pa = sol.Pa, &Pb = sol.Pb;
  embed_add(Da, Pa.data(), No, 1.0);
  embed_add(Db, Pb.data(), No, 1.0);
  vec_copy(Dt, Da, pm);
  vec_axpy(Dt, Db, 1.0, pm);
  // Total deformation densities P_s = D_s - D0 and the SCF ones Q_s over m.
  std::vector<double> TPa(Da, Da + pm), TPb(Db, Db + pm), SQa(pm, 0.0), SQb(pm, 0.0), Ga(pm), Gb(pm);
  vec_axpy(TPa.data(), D0, -1.0, pm);
  vec_axpy(TPb.data(), D0, -1.0, pm);
  embed_add(SQa.data(), Sa.data(), No, 1.0);
  embed_add(SQb.data(), Sb.data(), No, 1.0);
  vec_axpy(SQa.data(), D0, -1.0, pm);
  vec_axpy(SQb.data(), D0, -1.0, pm);
  std::vector<double> J(pm);
  if (df != 0) {
    for (int64_t k = 0; k < pm; ++k) J[k] = TPa[k] + TPb[k];
    nddo_coulomb_matrix(Gdef, J.data(), R, m);
    vec_scale(Gdef, 2.0, pm);
  } else {
    nddo_coulomb_exchange_matrices(J.data(), Ga.data(), Gb.data(), TPa.data(), TPb.data(), R, m);
    for (int64_t k = 0; k < pm; ++k) Gdef[k] = 2.0 * J[k] + Ga[k] + Gb[k];
  }
  std::vector<double> Ua(pm), Ub(pm);
  for (int64_t k = 0; k < pm; ++k) {
    Ua[k] = 2.0 * TPa[k] - SQa[k];
    Ub[k] = 2.0 * TPb[k] - SQb[k];
  }
  if (df != 0) {
    for (int64_t k = 0; k < pm; ++k) {
      SQa[k] += SQb[k];
      Ua[k] += Ub[k];
    }
    nddo_coulomb_pair_density(R, SQa.data(), Ua.data(), m);
  } else {
    nddo_pair_density(R, SQa.data(), SQb.data(), Ua.data(), Ub.data(), m);
  }
}

}  // namespace kelvane
