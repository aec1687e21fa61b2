// Orbital response of restricted open-shell MP2: the Z-vector equations for
// the three rotation blocks of the reference (doubly to singly, doubly to
// virtual, singly to virtual; core orbitals included) solved by
// preconditioned conjugate gradients over unrestricted Fock-type builds,
// then the relaxed spin densities and the energy-weighted density.
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/products.h"
#include "correlation/solvers.h"
#include "integrals/fock/coulomb_exchange.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Bounds the conjugate-gradient loop below; reaching it gives a warning, not a stop, and the
// densities are then built from the last x.
constexpr int32_t kOpenShellResponseIterations = 48;

// Dense matrices over orbitals and basis functions of one run (master).
struct OpenShellResponse {
  // Orbitals are ordered doubly occupied (core first), singly occupied, virtual, and nco + ns + nv
  // = n. These dimensions are set on all nodes, whereas the matrices below are filled on the
  // master.
  int64_t n, nco, ns, nv;
  // C has one orbital per row and one basis function per column. work and ao are scratch that
  // to_ao and to_mo overwrite, so they must have n * n elements before either is called, and
  // neither keeps a result between calls.
  std::vector<double> C, e, Fa, Fb, Fbar, work, ao;
  double& at(std::vector<double>& M, int64_t p, int64_t q) const { return M[p * n + q]; }
  int64_t t0() const { return nco; }
  int64_t v0() const { return nco + ns; }
  // The three blocks lie one after another. With nco = 3, ns = 1, nv = 4 the length is 3 + 12 + 4
  // = 19: positions 0-2 hold doubly-singly, 3-14 doubly-virtual and 15-18 singly-virtual
  // rotations.
  int64_t size() const { return nco * ns + nco * nv + ns * nv; }
  // Positions in the rotation vector.
  int64_t sd(int64_t j, int64_t t) const { return j * ns + t; }
  int64_t vd(int64_t j, int64_t a) const { return nco * ns + j * nv + a; }
  int64_t vs(int64_t t, int64_t a) const { return nco * ns + nco * nv + t * nv + a; }

  // M (square, over orbitals) -> packed over basis functions: C^T M C.
  std::vector<double> to_ao(const std::vector<double>& M) {
    // The flag 1 transposes a factor and -1 takes it as it is, so work becomes C^T M here and the
    // next product completes C^T M C.
    corr_multiply(C.data(), M.data(), work.data(), n, n, n, 1, -1, 1.0, 0.0);
    corr_multiply(work.data(), C.data(), ao.data(), n, n, n, -1, -1, 1.0, 0.0);
    std::vector<double> P(n * (n + 1) / 2);
    // One triangle survives the packing, so M has to be symmetric or half of its content is lost.
    corr_pack_lower(ao.data(), P.data(), n);
    return P;
  }
  // Packed over basis functions -> square over orbitals: C M C^T.
  std::vector<double> to_mo(const std::vector<double>& P) {
    corr_unpack(P.data(), ao.data(), n);
    std::vector<double> M(n * n);
    corr_multiply(C.data(), ao.data(), work.data(), n, n, n, -1, -1, 1.0, 0.0);
    corr_multiply(work.data(), C.data(), M.data(), n, n, n, -1, 1, 1.0, 0.0);
    return M;
  }
};

// Declared as not returning, which lets gap() hand back its argument without a further branch.
[[noreturn]] void vanishing_gap(const char* what) {
  std::printf("\n restricted open-shell MP2 response: a vanishing orbital energy difference between %s; the "
              "orbital response is not defined\n",
              what);
  run_fatal_stop();
}

inline double gap(double d, const char* what) {
  // Written as a negated comparison so that a NaN difference stops the run as well. The difference
  // keeps its sign on return.
  if (!(std::fabs(d) > 1e-10)) vanishing_gap(what);
  return d;
}

// The unrestricted Fock-type build of the spin densities alpha and beta
// (square over orbitals); Ga and Gb over orbitals on the master.
void open_shell_fock_build(OpenShellResponse* o, const std::vector<double>& alpha, const std::vector<double>& beta,
                           std::vector<double>* Ga, std::vector<double>* Gb, const char* list, int32_t N) {
  // Length of a packed triangle; N = 4 gives 10 elements, or 80 bytes in the record calls.
  const int64_t d = int64_t{N} * (N + 1) / 2;
  // alpha and beta are read on the master alone; other nodes take part through the records and may
  // pass matrices without meaningful content.
  if (run_state.master) {
    const std::vector<double> a = o->to_ao(alpha), b = o->to_ao(beta);
    rec_write("tmp.Xa", 0, a.data(), 8 * d);
    rec_write("tmp.Xb", 0, b.data(), 8 * d);
  }
  // Called on all nodes, outside the master branches, so whoever calls this function must do so on
  // all nodes and equally often.
  jk_fock_stored_multi_uhf("tmp.Za", "tmp.Zb", "tmp.Xa", "tmp.Xb", list, N, 1);
  if (run_state.master) {
    std::vector<double> P(d);
    rec_read("tmp.Za", 0, P.data(), 8 * d);
    *Ga = o->to_mo(P);
    rec_read("tmp.Zb", 0, P.data(), 8 * d);
    *Gb = o->to_mo(P);
  }
}

// Spin densities over orbitals of a rotation vector x on top of `base_a`
// and `base_b` (square, symmetric).
void rotation_densities(const OpenShellResponse& o, const double* x, std::vector<double>* alpha,
                        std::vector<double>* beta) {
  const int64_t n = o.n;
  // Assigns rather than adds: whatever the matrices hold in the three off-diagonal blocks is
  // replaced, and the blocks within one class are left alone. Writing both triangles keeps the
  // symmetry that to_ao relies on.
  auto set = [&](std::vector<double>* M, int64_t p, int64_t q, double v) { (*M)[p * n + q] = (*M)[q * n + p] = v; };
  for (int64_t j = 0; j < o.nco; ++j) {
    // Doubly and singly occupied orbitals are both filled in alpha, so mixing them changes the
    // beta density alone. Doubly-virtual mixing changes both spins.
    for (int64_t t = 0; t < o.ns; ++t) set(beta, o.t0() + t, j, x[o.sd(j, t)]);
    for (int64_t a = 0; a < o.nv; ++a) {
      set(alpha, o.v0() + a, j, x[o.vd(j, a)]);
      set(beta, o.v0() + a, j, x[o.vd(j, a)]);
    }
  }
  // Both classes are empty in beta, hence only alpha changes.
  for (int64_t t = 0; t < o.ns; ++t)
    for (int64_t a = 0; a < o.nv; ++a) set(alpha, o.v0() + a, o.t0() + t, x[o.vs(t, a)]);
}

// Spin densities of the correction density Dc (square over orbitals):
// alpha = 0.5 Dc + 0.5 diag(lambda), beta = 0.5 Dc - 0.5 diag(lambda).
void correction_spin_densities(const std::vector<double>& Dc, const std::vector<double>& lambda,
                               std::vector<double>* alpha, std::vector<double>* beta, int64_t n) {
  // Overwrites both matrices completely, so rotation_densities has to come after this function
  // when the two are combined.
  for (int64_t k = 0; k < n * n; ++k) (*alpha)[k] = (*beta)[k] = 0.5 * Dc[k];
  // The shift moves density between the spins and leaves the sum at Dc. With a diagonal Dc of 0.02
  // and lambda of 0.01, alpha gets 0.015 and beta 0.005.
  for (int64_t p = 0; p < n; ++p) {
    (*alpha)[p * n + p] += 0.5 * lambda[p];
    (*beta)[p * n + p] -= 0.5 * lambda[p];
  }
}

}  // namespace

// D is both input and output: it supplies the unrelaxed correction density and ends up holding the
// relaxed total density. The master does the algebra, while all nodes join the Fock builds: one
// for the right-hand side, one per iteration and one for W. The records Da0, Db0, Da, Db and W are
// written at the end, packed over basis functions.
void corr_mp2_zvector_restricted_open(const char* Da0, const char* Db0, const char* Da, const char* Db,
                                      const char* D, const char* W, const char* orbitals, const char* energies,
                                      const char* Fa, const char* Fb, const char* lagrangian, const char* shift,
                                      const char* list, int32_t nc, int32_t na, int32_t nd, int32_t N,
                                      double threshold) {
  OpenShellResponse o;
  const int64_t n = N, NN = n * n, d = n * (n + 1) / 2;
  o.n = n;
  // With nc = 1, na = 5, nd = 3 and N = 20 there are nco = 4 doubly occupied, ns = 2 singly
  // occupied and nv = 14 virtual orbitals, so R = 8 + 56 + 28 = 92.
  o.nco = int64_t{nc} + nd;
  o.ns = int64_t{na} - nd;
  o.nv = n - o.nco - o.ns;
  const int64_t R = o.size(), t0 = o.t0(), v0 = o.v0(), nco = o.nco, ns = o.ns, nv = o.nv;
  if (run_state.master)
    for (const char* name : {"tmp.Xa", "tmp.Xb", "tmp.Za", "tmp.Zb"}) rec_allocate(name, 8 * d);
  std::vector<double> L, Dc, lambda, Wm, b, r, x, p, q, y, Ga, Gb;
  // Sized on all nodes because they are passed to each Fock build, though their values matter on
  // the master only.
  std::vector<double> alpha(NN), beta(NN);
  if (run_state.master) {
    o.C.resize(NN);
    o.e.resize(n);
    // Needed before the first to_mo call below, which uses both scratch matrices.
    o.work.resize(NN);
    o.ao.resize(NN);
    rec_read(orbitals, 0, o.C.data(), 8 * NN);
    rec_read(energies, 0, o.e.data(), 8 * n);
    std::vector<double> P(d), Y(NN);
    rec_read(Fa, 0, P.data(), 8 * d);
    o.Fa = o.to_mo(P);
    rec_read(Fb, 0, P.data(), 8 * d);
    o.Fb = o.to_mo(P);
    o.Fbar.resize(NN);
    // The average of the two spin Fock matrices drives the doubly-virtual equations and the Fock
    // terms of the right-hand side.
    for (int64_t k = 0; k < NN; ++k) o.Fbar[k] = 0.5 * (o.Fa[k] + o.Fb[k]);
    rec_read(lagrangian, 0, Y.data(), 8 * NN);
    L.resize(NN);
    corr_multiply(Y.data(), o.C.data(), L.data(), n, n, n, -1, 1, 1.0, 0.0);  // L(p, q) = sum Y(p, mu) C(q, mu)
    lambda.resize(n);
    rec_read(shift, 0, lambda.data(), 8 * n);
    rec_read(D, 0, P.data(), 8 * d);
    Dc.resize(NN);
    corr_unpack(P.data(), Dc.data(), n);
    // Starts W as the symmetrised Lagrangian: L(p, q) = 0.2 and L(q, p) = 0.6 give -0.2. The
    // blocks between different classes are assigned anew below, so this start survives only within
    // a class.
    Wm.resize(NN);
    for (int64_t p1 = 0; p1 < n; ++p1)
      for (int64_t q1 = 0; q1 < n; ++q1) Wm[p1 * n + q1] = -0.25 * (L[p1 * n + q1] + L[q1 * n + p1]);
    // Frozen-core block of the correction density.
    for (int64_t k = 0; k < nc; ++k)
      for (int64_t j = nc; j < nco; ++j) {
        // These elements follow directly from the energy gap and need no iteration. They must be
        // in Dc before the right-hand side is formed, because its sums over doubly occupied k
        // include the core. With nc = 0 nothing happens.
        const double v = 0.5 * (L[k * n + j] + L[j * n + k]) / gap(o.e[j] - o.e[k], "a core and a correlated "
                                                                                     "doubly occupied orbital");
        Dc[k * n + j] = Dc[j * n + k] = v;
      }
    // Right-hand side; W takes the negated first parts.
    b.assign(R + 1, 0.0);
    auto F = [&](int64_t p1, int64_t q1) { return o.Fbar[p1 * n + q1]; };
    auto Dm = [&](int64_t p1, int64_t q1) { return Dc[p1 * n + q1]; };
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t t = 0; t < ns; ++t) {
        // z is built in two stages, and W must take it between them. With L(t, j) = 0.4, L(j, t) =
        // 0.1 and no density terms, W receives -0.2 and b receives 0.2 - 0.05 = 0.15.
        double z = 0.5 * L[(t0 + t) * n + j];
        for (int64_t u = 0; u < ns; ++u) z += Dm(t0 + t, t0 + u) * F(t0 + u, j);
        Wm[j * n + t0 + t] = Wm[(t0 + t) * n + j] = -z;
        // Added after W has taken its share; this term belongs to the right-hand side only.
        for (int64_t k = 0; k < nco; ++k) z -= F(t0 + t, k) * Dm(k, j);
        b[o.sd(j, t)] = z - 0.5 * L[j * n + t0 + t];
      }
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t a = 0; a < nv; ++a) {
        // At a stationary restricted open-shell reference the averaged Fock matrix has no
        // doubly-virtual elements, so the products of density and Fock matrix found in the other
        // two blocks have no counterpart here.
        const double z = 0.5 * L[(v0 + a) * n + j];
        Wm[j * n + v0 + a] = Wm[(v0 + a) * n + j] = -z;
        b[o.vd(j, a)] = z - 0.5 * L[j * n + v0 + a];
      }
    for (int64_t t = 0; t < ns; ++t)
      for (int64_t a = 0; a < nv; ++a) {
        // Same two stages as the doubly-singly block, with the virtual density entering before W
        // is written and the singly occupied density after it.
        double z = 0.5 * L[(v0 + a) * n + t0 + t];
        for (int64_t c = 0; c < nv; ++c) z += Dm(v0 + a, v0 + c) * F(v0 + c, t0 + t);
        Wm[(t0 + t) * n + v0 + a] = Wm[(v0 + a) * n + t0 + t] = -z;
        for (int64_t u = 0; u < ns; ++u) z -= F(v0 + a, t0 + u) * Dm(t0 + u, t0 + t);
        b[o.vs(t, a)] = z - 0.5 * L[(t0 + t) * n + v0 + a];
      }
    // alpha and beta now carry the correction density with its core block, without any rotation
    // part, as the source of the next build.
    correction_spin_densities(Dc, lambda, &alpha, &beta, n);
  }
  open_shell_fock_build(&o, alpha, beta, &Ga, &Gb, list, N);
  if (run_state.master) {
    // Each block takes the response of the spins its rotations change, matching
    // rotation_densities: beta for doubly-singly, both for doubly-virtual, alpha for
    // singly-virtual.
    for (int64_t j = 0; j < nco; ++j) {
      for (int64_t t = 0; t < ns; ++t) b[o.sd(j, t)] -= Gb[(t0 + t) * n + j];
      for (int64_t a = 0; a < nv; ++a) b[o.vd(j, a)] -= Ga[(v0 + a) * n + j] + Gb[(v0 + a) * n + j];
    }
    for (int64_t t = 0; t < ns; ++t)
      for (int64_t a = 0; a < nv; ++a) b[o.vs(t, a)] -= Ga[(v0 + a) * n + t0 + t];
    // The start vector x is zero, so the first residual equals the right-hand side.
    r = b;
    // The extra element is outside all rotation positions; it keeps the vectors non-empty when R
    // is zero.
    x.assign(R + 1, 0.0);
    p.assign(R + 1, 0.0);
    q.assign(R + 1, 0.0);
    y.assign(R + 1, 0.0);
  }

  // Preconditioned conjugate gradients.
  int32_t converged = 0;
  // Kept up to date on the master only; the other nodes learn just the converged flag.
  double g = 0.0, gamma = 0.0;
  for (int32_t it = 0; it < kOpenShellResponseIterations && converged == 0; ++it) {
    if (run_state.master) {
      // Divides the residual by the orbital-energy part of the operator's diagonal. The
      // doubly-virtual block has twice that diagonal: a residual of 0.3 and a gap of 0.75 give 0.2
      // there, but 0.4 in the other two blocks.
      for (int64_t j = 0; j < nco; ++j) {
        for (int64_t t = 0; t < ns; ++t)
          y[o.sd(j, t)] = r[o.sd(j, t)] / gap(o.e[t0 + t] - o.e[j], "a doubly and a singly occupied orbital");
        for (int64_t a = 0; a < nv; ++a)
          y[o.vd(j, a)] =
              r[o.vd(j, a)] / (2.0 * gap(o.e[v0 + a] - o.e[j], "a doubly occupied and a virtual orbital"));
      }
      for (int64_t t = 0; t < ns; ++t)
        for (int64_t a = 0; a < nv; ++a)
          y[o.vs(t, a)] = r[o.vs(t, a)] / gap(o.e[v0 + a] - o.e[t0 + t], "a singly occupied and a virtual orbital");
      if (it == 0) {
        p = y;
      } else {
        // q still holds the operator applied to the previous direction, so this has to run before
        // q is refilled below. If gamma is zero the direction falls back to y.
        const double beta_cg = gamma != 0.0 ? vec_dot(y.data(), q.data(), R) / gamma : 0.0;
        for (int64_t k = 0; k < R; ++k) p[k] = y[k] - beta_cg * p[k];
      }
      // rotation_densities writes only the off-diagonal blocks, so the correction density left
      // from the right-hand side would otherwise leak into the operator.
      vec_fill(alpha.data(), 0.0, NN);
      vec_fill(beta.data(), 0.0, NN);
      rotation_densities(o, p.data(), &alpha, &beta);
    }
    open_shell_fock_build(&o, alpha, beta, &Ga, &Gb, list, N);
    if (run_state.master) {
      auto fa = [&](int64_t p1, int64_t q1) { return o.Fa[p1 * n + q1]; };
      auto fb = [&](int64_t p1, int64_t q1) { return o.Fb[p1 * n + q1]; };
      auto fbar = [&](int64_t p1, int64_t q1) { return o.Fbar[p1 * n + q1]; };
      for (int64_t j = 0; j < nco; ++j)
        for (int64_t t = 0; t < ns; ++t) {
          // The doubly-singly row works with the beta Fock matrix, in which singly occupied and
          // virtual orbitals are both empty; the last sum couples it to the two blocks that
          // involve virtuals.
          double v = Gb[(t0 + t) * n + j];
          for (int64_t u = 0; u < ns; ++u) v += fb(t0 + t, t0 + u) * p[o.sd(j, u)];
          for (int64_t k = 0; k < nco; ++k) v -= fb(j, k) * p[o.sd(k, t)];
          for (int64_t a = 0; a < nv; ++a) v += fb(t0 + t, v0 + a) * p[o.vd(j, a)] + p[o.vs(t, a)] * fb(v0 + a, j);
          q[o.sd(j, t)] = v;
        }
      for (int64_t j = 0; j < nco; ++j)
        for (int64_t a = 0; a < nv; ++a) {
          // Both spins contribute here, hence the sum of Ga and Gb and the factor 2. The orbital
          // energies stand for the diagonal of the averaged Fock matrix, and the coupling to the
          // other blocks runs through the singly occupied orbitals.
          double v = Ga[(v0 + a) * n + j] + Gb[(v0 + a) * n + j] + 2.0 * (o.e[v0 + a] - o.e[j]) * p[o.vd(j, a)];
          for (int64_t t = 0; t < ns; ++t)
            v += 2.0 * fbar(v0 + a, t0 + t) * p[o.sd(j, t)] - 2.0 * p[o.vs(t, a)] * fbar(t0 + t, j);
          q[o.vd(j, a)] = v;
        }
      for (int64_t t = 0; t < ns; ++t)
        for (int64_t a = 0; a < nv; ++a) {
          // The alpha counterpart of the doubly-singly row: doubly and singly occupied orbitals
          // are both filled, and the coupling runs through the doubly occupied ones.
          double v = Ga[(v0 + a) * n + t0 + t];
          for (int64_t c = 0; c < nv; ++c) v += fa(v0 + a, v0 + c) * p[o.vs(t, c)];
          for (int64_t u = 0; u < ns; ++u) v -= fa(t0 + t, t0 + u) * p[o.vs(u, a)];
          for (int64_t j = 0; j < nco; ++j) v -= fa(v0 + a, j) * p[o.sd(j, t)] + p[o.vd(j, a)] * fa(j, t0 + t);
          q[o.vs(t, a)] = v;
        }
      // Receives the direction, its operator product, the residual and the solution; gamma is kept
      // for the next direction.
      g = corr_response_update(p.data(), q.data(), r.data(), x.data(), R, it, " iter %2d: g = %10.8lf\n", &gamma);
      // A NaN g fails this comparison, so the loop goes on to its limit and ends in the warning.
      converged = g <= threshold ? 1 : 0;
    }
    // All nodes must leave the loop in the same iteration, or some would enter a Fock build that
    // the others never join.
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  if (run_state.master && converged == 0) corr_response_limit_warning(kOpenShellResponseIterations, g, threshold);

  // Relaxed spin densities over orbitals and the energy-weighted density.
  if (run_state.master) {
    // The order matters: the first call fills the whole matrices and the second replaces the
    // off-diagonal blocks with the solution.
    correction_spin_densities(Dc, lambda, &alpha, &beta, n);
    rotation_densities(o, x.data(), &alpha, &beta);
    auto cls = [&](int64_t p1) { return p1 < nco ? 0 : p1 < v0 ? 1 : 2; };
    for (int64_t p1 = 0; p1 < n; ++p1)
      for (int64_t q1 = 0; q1 <= p1; ++q1) {
        // Still without the reference density, which is added only after W is complete.
        const double dt = alpha[p1 * n + q1] + beta[p1 * n + q1];
        double v = 0;
        // Within a class the two orbital energies are averaged: -0.5 and -0.3 with a density of
        // 0.1 give 0.04. Virtual-doubly pairs use the doubly occupied energy, and pairs of a
        // singly occupied orbital with another class get nothing here, as the Fock sums below
        // cover them.
        if (cls(p1) == cls(q1))
          v = -0.5 * (o.e[p1] + o.e[q1]) * dt;
        else if (cls(p1) == 2 && cls(q1) == 0)
          v = -o.e[q1] * dt;
        Wm[p1 * n + q1] += v;
        // The diagonal is skipped so that it is not counted twice.
        if (p1 != q1) Wm[q1 * n + p1] += v;
      }
    auto fa = [&](int64_t p1, int64_t q1) { return o.Fa[p1 * n + q1]; };
    auto fb = [&](int64_t p1, int64_t q1) { return o.Fb[p1 * n + q1]; };
    // Used only for pairs from different classes, so the two additions never hit the same element.
    auto addw = [&](int64_t p1, int64_t q1, double v) {
      Wm[p1 * n + q1] += v;
      Wm[q1 * n + p1] += v;
    };
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t t = 0; t < ns; ++t) {
        double v = 0;
        for (int64_t k = 0; k < nco; ++k) v -= fb(j, k) * x[o.sd(k, t)];
        for (int64_t a = 0; a < nv; ++a) v -= x[o.vs(t, a)] * fa(v0 + a, j);
        addw(j, t0 + t, v);
      }
    // Extra doubly-virtual share, present because singly-virtual rotations meet the alpha Fock
    // elements between singly and doubly occupied orbitals. It vanishes without singly occupied
    // orbitals.
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t a = 0; a < nv; ++a) {
        double v = 0;
        for (int64_t t = 0; t < ns; ++t) v -= x[o.vs(t, a)] * fa(t0 + t, j);
        addw(j, v0 + a, v);
      }
    for (int64_t t = 0; t < ns; ++t)
      for (int64_t a = 0; a < nv; ++a) {
        double v = 0;
        for (int64_t u = 0; u < ns; ++u) v -= fa(t0 + t, t0 + u) * x[o.vs(u, a)];
        for (int64_t j = 0; j < nco; ++j) v -= x[o.vd(j, a)] * fa(j, t0 + t);
        addw(t0 + t, v0 + a, v);
      }
  }
  // Must see the relaxed correction before the reference densities are added to alpha and beta
  // further down.
  open_shell_fock_build(&o, alpha, beta, &Ga, &Gb, list, N);
  if (run_state.master) {
    // The response enters only over occupied orbitals of each spin: alpha fills doubly and singly
    // occupied orbitals, beta the doubly occupied ones. Hence both spins here and Ga alone in the
    // next two blocks.
    for (int64_t p1 = 0; p1 < nco; ++p1)
      for (int64_t q1 = 0; q1 < nco; ++q1) Wm[p1 * n + q1] -= Ga[p1 * n + q1] + Gb[p1 * n + q1];
    for (int64_t p1 = t0; p1 < v0; ++p1)
      for (int64_t q1 = t0; q1 < v0; ++q1) Wm[p1 * n + q1] -= Ga[p1 * n + q1];
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t t = t0; t < v0; ++t) {
        Wm[j * n + t] -= Ga[t * n + j];
        Wm[t * n + j] -= Ga[t * n + j];
      }
    // Reference part of the energy-weighted density, over orbitals.
    for (int64_t j = 0; j < nco; ++j) Wm[j * n + j] -= 2.0 * o.e[j];
    // The reference follows the same pattern as the response: the open-shell and mixed blocks take
    // the alpha Fock matrix, while the doubly occupied diagonal takes 2 e for its two spins.
    for (int64_t t = t0; t < v0; ++t)
      for (int64_t u = t0; u < v0; ++u) Wm[t * n + u] -= o.Fa[t * n + u];
    for (int64_t j = 0; j < nco; ++j)
      for (int64_t t = t0; t < v0; ++t) {
        Wm[t * n + j] -= o.Fa[t * n + j];
        Wm[j * n + t] -= o.Fa[j * n + t];
      }
    const std::vector<double> w = o.to_ao(Wm);
    rec_write(W, 0, w.data(), 8 * d);
    // Reference densities and the relaxed totals.
    std::vector<double> a0(NN, 0.0), b0(NN, 0.0);
    // Unit occupations: doubly occupied orbitals count in both spins, singly occupied ones in
    // alpha only.
    for (int64_t j = 0; j < nco; ++j) a0[j * n + j] = b0[j * n + j] = 1.0;
    for (int64_t t = t0; t < v0; ++t) a0[t * n + t] = 1.0;
    const std::vector<double> pa0 = o.to_ao(a0), pb0 = o.to_ao(b0);
    rec_write(Da0, 0, pa0.data(), 8 * d);
    rec_write(Db0, 0, pb0.data(), 8 * d);
    // From here on alpha and beta are total densities and no longer corrections.
    for (int64_t k = 0; k < NN; ++k) {
      alpha[k] += a0[k];
      beta[k] += b0[k];
    }
    std::vector<double> pa = o.to_ao(alpha), pb = o.to_ao(beta);
    rec_write(Da, 0, pa.data(), 8 * d);
    rec_write(Db, 0, pb.data(), 8 * d);
    // Turns pa into the sum of both spins, so Da has to be written before it.
    vec_axpy(pa.data(), pb.data(), 1.0, d);
    rec_write(D, 0, pa.data(), 8 * d);
    // Released in the reverse order of allocation.
    for (const char* name : {"tmp.Zb", "tmp.Za", "tmp.Xb", "tmp.Xa"}) rec_free(name);
  }
}

}  // namespace kelvane
