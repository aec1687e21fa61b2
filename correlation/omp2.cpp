// OMP2: second-order energy with an optimised virtual space (closed shell).
#include "correlation/omp2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "correlation/doubles.h"
#include "correlation/transform.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

void corr_ovs_multiply(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, bool ta, bool tb,
                       double alpha, double beta) {
  if (m == 0 || n == 0) return;
  if (k == 0) {
    for (int64_t p = 0; p < int64_t{m} * n; ++p) C[p] *= beta;
    return;
  }
  la_multiply_blocked(A, B, C, m, k, n, ta ? 1 : -1, tb ? 1 : -1, -1, alpha, beta);
}

namespace {

using Vec = std::vector<double>;

constexpr auto& mul = corr_ovs_multiply;

const double* kept(const Omp2Space& s) { return s.C.data() + int64_t{s.nc + s.no} * s.N; }
const double* discarded(const Omp2Space& s) { return s.C.data() + int64_t{s.nc + s.no + s.nv} * s.N; }

// 4 sum_ij B_ij (Tt_ij X)_a for the nv rows X (each N long): out (nv x N).
void lagrangian_rows(const Omp2Space& s, const Omp2Terms& w, const double* X, double* out) {
  const int32_t N = s.N, no = s.no, nv = s.nv;
  const int64_t vv = int64_t{nv} * nv;
  Vec Tt(static_cast<size_t>(vv)), W(static_cast<size_t>(int64_t{nv} * N));
  std::fill(out, out + int64_t{nv} * N, 0.0);
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      const double* t = &w.t[(int64_t{i} * no + j) * vv];
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) Tt[a * nv + b] = 2 * t[a * nv + b] - t[b * nv + a];
      // W(a, sig) = sum_b Tt(a,b) X_b(sig); out_a(mu) += 4 sum_sig B_ij(mu,sig) W(a,sig)
      mul(Tt.data(), X, W.data(), nv, nv, N, false, false, 1.0, 0.0);
      mul(W.data(), corr_ovs_pair_block(s.B, i, j, no, N), out, nv, N, N, false, true, 4.0, 1.0);
    }
  corr_doubles_sum_everywhere(out, int64_t{nv} * N);
}

}  // namespace

void corr_ovs_local_pair_blocks(const char* record, int32_t count, int32_t N, bool packed, std::vector<double>* out) {
  const int64_t NN = int64_t{N} * N, d = int64_t{N} * (N + 1) / 2;
  const int64_t L = corr_local_count(count);
  out->assign(static_cast<size_t>(L * count * NN), 0.0);
  if (!packed) {
    if (L > 0) rec_read(record, 0, out->data(), 8 * L * count * NN);
    return;
  }
  Vec tri(static_cast<size_t>(d));
  for (int64_t k = 0; k < L * count; ++k) {
    rec_read(record, 8 * k * d, tri.data(), 8 * d);
    double* blk = out->data() + k * NN;
    for (int32_t m = 0; m < N; ++m)
      for (int32_t n = 0; n <= m; ++n) blk[int64_t{m} * N + n] = blk[int64_t{n} * N + m] = tri[int64_t{m} * (m + 1) / 2 + n];
  }
}

const double* corr_ovs_pair_block(const std::vector<double>& blocks, int32_t p, int32_t q, int32_t count, int32_t N) {
  if (p % run_state.nodes != run_state.node) return nullptr;
  return blocks.data() + (int64_t{p / run_state.nodes} * count + q) * N * N;
}

Omp2Space corr_ovs_read_space(const char* fock, const char* Ca, const char* ea, int32_t nc, int32_t no, int32_t nv,
                              int32_t N) {
  const int32_t nu = N - nc - no - nv;
  Omp2Space s;
  s.N = N;
  s.nc = nc;
  s.no = no;
  s.nv = nv;
  s.nu = nu;
  const int64_t NN = int64_t{N} * N, d = int64_t{N} * (N + 1) / 2;
  s.C.assign(static_cast<size_t>(NN), 0.0);
  s.e.assign(static_cast<size_t>(N), 0.0);
  s.F.assign(static_cast<size_t>(NN), 0.0);
  Vec packed(static_cast<size_t>(d));
  if (run_state.master) {
    rec_read(Ca, 0, s.C.data(), 8 * NN);
    rec_read(ea, 0, s.e.data(), 8 * int64_t{N});
    rec_read(fock, 0, packed.data(), 8 * d);
  }
  if (run_state.nodes > 1) {
    msg_transfer(s.C.data(), static_cast<int32_t>(NN), 2, 0, 'b');
    msg_transfer(s.e.data(), N, 2, 0, 'b');
    msg_transfer(packed.data(), static_cast<int32_t>(d), 2, 0, 'b');
  }
  for (int32_t m = 0; m < N; ++m)
    for (int32_t n = 0; n <= m; ++n) s.F[int64_t{m} * N + n] = s.F[int64_t{n} * N + m] = packed[int64_t{m} * (m + 1) / 2 + n];

  return s;
}

void corr_ovs_canonicalize(Omp2Space& s) {
  const int32_t N = s.N;
  Vec W, Fp, V, ev, R;
  for (int32_t block = 0; block < 2; ++block) {
    const int32_t n = block == 0 ? s.nv : s.nu;
    const int32_t first = s.nc + s.no + (block == 0 ? 0 : s.nv);
    if (n == 0) continue;
    double* rows = s.C.data() + int64_t{first} * N;
    W.assign(static_cast<size_t>(int64_t{n} * N), 0.0);
    mul(rows, s.F.data(), W.data(), n, N, N, false, false, 1.0, 0.0);
    Vec Fb(static_cast<size_t>(int64_t{n} * n));
    mul(W.data(), rows, Fb.data(), n, N, n, false, true, 1.0, 0.0);
    Fp.assign(static_cast<size_t>(int64_t{n} * (n + 1) / 2), 0.0);
    for (int32_t p = 0; p < n; ++p)
      for (int32_t q = 0; q <= p; ++q) Fp[int64_t{p} * (p + 1) / 2 + q] = 0.5 * (Fb[p * n + q] + Fb[q * n + p]);
    V.assign(static_cast<size_t>(int64_t{n} * n), 0.0);
    ev.assign(static_cast<size_t>(n), 0.0);
    la_eigen_symmetric(Fp.data(), V.data(), ev.data(), n);
    R.assign(rows, rows + int64_t{n} * N);
    mul(V.data(), R.data(), rows, n, n, N, false, false, 1.0, 0.0);
    std::copy(ev.begin(), ev.end(), s.e.begin() + first);
  }
}

Omp2Terms corr_omp2_terms(const Omp2Space& s) {
  const int32_t N = s.N, no = s.no, nv = s.nv;
  const int64_t vv = int64_t{nv} * nv, nt = int64_t{no} * no * vv;
  Omp2Terms w;
  w.K.assign(static_cast<size_t>(nt), 0.0);
  w.t.assign(static_cast<size_t>(nt), 0.0);
  const double* Cv = kept(s);
  const double* eo = s.e.data() + s.nc;
  const double* ev = s.e.data() + s.nc + no;
  Vec H(static_cast<size_t>(int64_t{nv} * N));
  // K_ij = v B_ij v^T from the outer i of each node, then on every node
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      mul(Cv, corr_ovs_pair_block(s.B, i, j, no, N), H.data(), nv, N, N, false, false, 1.0, 0.0);
      mul(H.data(), Cv, &w.K[(int64_t{i} * no + j) * vv], nv, N, nv, false, true, 1.0, 0.0);
    }
  corr_doubles_sum_everywhere(w.K.data(), nt);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j) {
      const double* K = &w.K[(int64_t{i} * no + j) * vv];
      double* t = &w.t[(int64_t{i} * no + j) * vv];
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) {
          const double d = ev[a] + ev[b] - eo[i] - eo[j];
          if (!(d > 0))
            run_fatal_stop_printf("\n OMP2: vanishing orbital-energy denominator (occupied %d and %d, kept virtuals"
                                  " %d and %d)\n", s.nc + i + 1, s.nc + j + 1, s.nc + no + a + 1, s.nc + no + b + 1);
          t[a * nv + b] = -K[a * nv + b] / d;
        }
    }
  corr_doubles_dots(w.K.data(), w.t.data(), no, nv, &w.e_same, &w.e_opposite);
  corr_doubles_dots(w.t.data(), w.t.data(), no, nv, &w.t_same, &w.t_opposite);
  // D(a,b) = 2 sum_ijc Tt_ij(a,c) t_ij(b,c)
  w.D.assign(static_cast<size_t>(vv), 0.0);
  Vec Tt(static_cast<size_t>(vv));
  for (int64_t ij = 0; ij < int64_t{no} * no; ++ij) {
    const double* t = &w.t[ij * vv];
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t c = 0; c < nv; ++c) Tt[a * nv + c] = 2 * t[a * nv + c] - t[c * nv + a];
    mul(Tt.data(), t, w.D.data(), nv, nv, nv, false, true, 2.0, 1.0);
  }
  corr_omp2_z_rows(s, &w);
  return w;
}

void corr_omp2_z_rows(const Omp2Space& s, Omp2Terms* w) {
  const int32_t N = s.N, nv = s.nv;
  const double* Cv = kept(s);
  // Z_a = Y_a + 2 sum_b D(a,b) (F v_b)
  w->Z.assign(static_cast<size_t>(int64_t{nv} * N), 0.0);
  lagrangian_rows(s, *w, Cv, w->Z.data());
  Vec FV(static_cast<size_t>(int64_t{nv} * N));
  mul(Cv, s.F.data(), FV.data(), nv, N, N, false, false, 1.0, 0.0);
  mul(w->D.data(), FV.data(), w->Z.data(), nv, nv, N, false, false, 2.0, 1.0);
}

void corr_ovs_gradient_rows(const Omp2Space& s, const Omp2Terms& w, double* G) {
  mul(w.Z.data(), discarded(s), G, s.nv, s.N, s.nu, false, true, 1.0, 0.0);
}

void corr_ovs_hessian_apply(const Omp2Space& s, const Omp2Terms& w, const double* x, double* sigma) {
  const int32_t N = s.N, nv = s.nv, nu = s.nu;
  Vec c1(static_cast<size_t>(int64_t{nv} * N)), c1u(static_cast<size_t>(int64_t{nu} * N)),
      Z1(static_cast<size_t>(int64_t{nv} * N)), FC(static_cast<size_t>(int64_t{nv} * N));
  mul(x, discarded(s), c1.data(), nv, nu, N, false, false, 1.0, 0.0);
  mul(x, kept(s), c1u.data(), nu, nv, N, true, false, -1.0, 0.0);
  lagrangian_rows(s, w, c1.data(), Z1.data());
  mul(c1.data(), s.F.data(), FC.data(), nv, N, N, false, false, 1.0, 0.0);
  mul(w.D.data(), FC.data(), Z1.data(), nv, nv, N, false, false, 2.0, 1.0);
  mul(Z1.data(), discarded(s), sigma, nv, N, nu, false, true, 1.0, 0.0);
  mul(w.Z.data(), c1u.data(), sigma, nv, N, nu, false, true, 1.0, 1.0);
}

void corr_ovs_rotate_space(Omp2Space& s, const double* x) {
  const int32_t N = s.N, nv = s.nv, nu = s.nu;
  double* v = s.C.data() + int64_t{s.nc + s.no} * N;
  double* u = v + int64_t{nv} * N;
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t j = 0; j < nu; ++j) {
      const double th = x[int64_t{a} * nu + j];
      if (th == 0) continue;
      const double c = std::cos(th), sn = std::sin(th);
      double* va = v + int64_t{a} * N;
      double* uj = u + int64_t{j} * N;
      for (int32_t m = 0; m < N; ++m) {
        const double p = va[m], q = uj[m];
        va[m] = c * p + sn * q;
        uj[m] = c * q - sn * p;
      }
    }
}

void corr_mp2_energy_split(const Omp2Space& s, double* e_vv, double* e_vu, double* e_uu) {
  const int32_t N = s.N, no = s.no, nvirt = s.nv + s.nu, keep = s.nv;
  const double* Cv = kept(s);
  const double* eo = s.e.data() + s.nc;
  const double* ev = s.e.data() + s.nc + no;
  Vec H(static_cast<size_t>(int64_t{nvirt} * N)), K(static_cast<size_t>(int64_t{nvirt} * nvirt));
  double sum[3] = {0, 0, 0};
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      mul(Cv, corr_ovs_pair_block(s.B, i, j, no, N), H.data(), nvirt, N, N, false, false, 1.0, 0.0);
      mul(H.data(), Cv, K.data(), nvirt, N, nvirt, false, true, 1.0, 0.0);
      for (int32_t c = 0; c < nvirt; ++c)
        for (int32_t d = 0; d < nvirt; ++d) {
          const double k = K[int64_t{c} * nvirt + d];
          const double t = k / (eo[i] + eo[j] - ev[c] - ev[d]);
          sum[(c < keep ? 0 : 1) + (d < keep ? 0 : 1)] += (2 * k - K[int64_t{d} * nvirt + c]) * t;
        }
    }
  corr_doubles_sum_everywhere(sum, 3);
  *e_vv = sum[0];
  *e_vu = sum[1];
  *e_uu = sum[2];
}

// A direction of non-positive curvature, or a step leaving the trust radius,
// ends at the radius.

void corr_ovs_newton_step(const Omp2Space& s, const std::vector<double>& density, const double* G, double* x,
                          double threshold, double* xnorm,
                          const std::function<void(const double*, double*)>& hessian) {
  const int32_t nv = s.nv, nu = s.nu;
  const int64_t L = int64_t{nv} * nu;
  const double radius = 0.5;
  const double* ev = s.e.data() + s.nc + s.no;
  const double* eu = ev + nv;
  const double shift = std::max(0.0, 0.25 - eu[0] + ev[nv - 1]);
  Vec A(static_cast<size_t>(L)), r(static_cast<size_t>(L)), z(static_cast<size_t>(L)), p(static_cast<size_t>(L)),
      q(static_cast<size_t>(L));
  for (int32_t a = 0; a < nv; ++a) {
    // a vanishing density element gets a floor instead of a division by zero
    const double daa = std::max(std::fabs(density[int64_t{a} * nv + a]), 1e-8);
    for (int32_t j = 0; j < nu; ++j) A[int64_t{a} * nu + j] = 1.0 / (2 * daa * (eu[j] - ev[a] + shift));
  }
  std::fill(x, x + L, 0.0);
  auto dot = [&](const Vec& u, const Vec& v) {
    double d = 0;
    for (int64_t k = 0; k < L; ++k) d += u[k] * v[k];
    return d;
  };
  for (int64_t k = 0; k < L; ++k) r[k] = -G[k];
  auto xn = [&] {
    double d = 0;
    for (int64_t k = 0; k < L; ++k) d += x[k] * x[k];
    return std::sqrt(d);
  };
  double rnorm = std::sqrt(dot(r, r));
  *xnorm = 0;
  // A converged space (the residual within the solver threshold) takes a zero step.
  if (!(rnorm > threshold)) return;
  for (int64_t k = 0; k < L; ++k) p[k] = z[k] = A[k] * r[k];
  double rz = dot(r, z);
  for (int32_t it = 0; it < 32; ++it) {
    hessian(p.data(), q.data());
    const double pq = dot(p, q);
    // the step to the boundary along p: |x + tau p| = radius
    auto to_boundary = [&] {
      double xp = 0, pp = 0, xx = 0;
      for (int64_t k = 0; k < L; ++k) {
        xp += x[k] * p[k];
        pp += p[k] * p[k];
        xx += x[k] * x[k];
      }
      const double tau = (-xp + std::sqrt(xp * xp + pp * (radius * radius - xx))) / pp;
      for (int64_t k = 0; k < L; ++k) x[k] += tau * p[k];
    };
    if (!(pq > 0)) {
      to_boundary();
      *xnorm = xn();
      if (run_state.master) std::printf(" subspace %2d: g = %11.8lf, x = %11.8lf\n", it, rnorm, *xnorm);
      return;
    }
    const double alpha = rz / pq;
    double xx = 0;
    for (int64_t k = 0; k < L; ++k) xx += (x[k] + alpha * p[k]) * (x[k] + alpha * p[k]);
    if (std::sqrt(xx) > radius) {
      to_boundary();
      *xnorm = xn();
      if (run_state.master) std::printf(" subspace %2d: g = %11.8lf, x = %11.8lf\n", it, rnorm, *xnorm);
      return;
    }
    for (int64_t k = 0; k < L; ++k) {
      x[k] += alpha * p[k];
      r[k] -= alpha * q[k];
    }
    rnorm = std::sqrt(dot(r, r));
    *xnorm = xn();
    if (run_state.master) std::printf(" subspace %2d: g = %11.8lf, x = %11.8lf\n", it, rnorm, *xnorm);
    if (rnorm <= threshold) return;
    for (int64_t k = 0; k < L; ++k) z[k] = A[k] * r[k];
    const double rz_new = dot(r, z);
    for (int64_t k = 0; k < L; ++k) p[k] = z[k] + rz_new / rz * p[k];
    rz = rz_new;
  }
}

void corr_omp2_virtual_space(const char* list, const char* fock, const char* Ca, const char* ea, double* energy,
                             int32_t nc, int32_t no, int32_t b, int32_t N, int32_t iterations, double threshold) {
  const int32_t nocc = nc + no, nv = b - nocc, nu = N - b;
  if (no < 1) run_fatal_stop_printf("\n OMP2 needs at least one correlated occupied orbital\n");
  if (nv < 1)
    run_fatal_stop_printf("\n OMP2 needs a kept virtual orbital: the correlated space of %d orbitals (\"Nactive\")"
                          " holds only the %d core and occupied ones\n", b, nocc);
  if (nu < 1)
    run_fatal_stop_printf("\n OMP2 needs a discarded virtual orbital: the correlated space of %d orbitals"
                          " (\"Nactive\") takes all %d basis functions\n", b, N);
  if (iterations < 1) run_fatal_stop_printf("\n OMP2 needs an iteration limit of at least 1\n");
  if (run_state.master) {
    std::printf("\n\n Second-Order Correlation Energy with Optimized Virtual Space:\n Nc= %2d, Noa= %2d, Nob= %2d,"
                " Nva= %3d, Nvb= %3d, NT= %d\n", nc, no, no, nv, nv, (nv * no) * (nv * no));
    std::fflush(stdout);
  }
  const char* timer = "Optimized Virtual Space";
  tim_section(timer, '0');
  tim_section(timer, '-');
  double reference = run_state.master ? *energy : 0.0;
  Omp2Space s = corr_ovs_read_space(fock, Ca, ea, nc, no, nv, N);
  const int64_t NN = int64_t{N} * N;
  // B_ij from the (no|no) blocks of each node's occupied orbitals.
  corr_transform_first_index("Rnnnop", list, Ca, N, nc, no);
  corr_transform_second_index("Rnonopq", nullptr, "Rnnnop", Ca, N, nc, no);
  corr_ovs_local_pair_blocks("Rnonopq", no, N, false, &s.B);
  rec_free("Rnonopq");
  rec_free("Rnnnop");

  corr_ovs_canonicalize(s);
  const int64_t L = int64_t{nv} * nu;
  Vec G(static_cast<size_t>(L)), x(static_cast<size_t>(L));
  // at most 32 cycles: the one with index 30 forces the last
  constexpr int32_t kCycles = 32;
  int32_t last = 0;
  double g_last = 0;
  for (int32_t cycle = 0;; ++cycle) {
    const Omp2Terms w = corr_omp2_terms(s);
    const double e2 = w.energy();
    if (run_state.master) {
      const double Eb[3] = {w.e_same, w.e_same, w.e_opposite}, Nb[3] = {w.t_same, w.t_same, w.t_opposite};
      corr_doubles_print_second_order(Eb, Nb);
      *energy = reference + e2;
      std::printf(" T0  = %12.8lf\n Total Energy = %16.10lf\n", std::sqrt(1.0 / (1.0 + Nb[0] + Nb[1] + Nb[2])),
                  *energy);
      std::fflush(stdout);
    }
    corr_ovs_gradient_rows(s, w, G.data());
    double g = 0;
    for (double v : G) g += v * v;
    g = std::sqrt(g);
    g_last = g;
    if (!std::isfinite(g) || !std::isfinite(e2))
      run_fatal_stop_printf("\n OMP2: the orbital gradient is not finite in cycle %d\n", cycle);
    double xnorm = 0;
    corr_ovs_newton_step(s, w.D, G.data(), x.data(), 0.01 * threshold, &xnorm,
                         [&](const double* p, double* q) { corr_ovs_hessian_apply(s, w, p, q); });
    const int32_t conv = threshold >= g ? 1 : 0;
    if (run_state.master) {
      std::printf(" Cycle    %2d: g = %11.8lf, x = %11.8lf\n", cycle, g, xnorm);
      if (conv && last) std::printf(" converged!\n");
      std::fflush(stdout);
    }
    if (last) break;
    corr_ovs_rotate_space(s, x.data());
    last = conv || cycle + 2 >= kCycles ? 1 : 0;
    corr_ovs_canonicalize(s);
  }
  if (run_state.master && !(threshold >= g_last))
    std::printf(" Warning: OMP2 did not converge in %d cycles\n", kCycles);
  double evv = 0, evu = 0, euu = 0;
  corr_mp2_energy_split(s, &evv, &evu, &euu);
  if (run_state.master) {
    std::printf("  E2vv = %12.8lf\n  E2vu = %12.8lf\n  E2uu = %12.8lf\n  E2   = %12.8lf\n", evv, evu, euu,
                evv + evu + euu);
    rec_write(Ca, 0, s.C.data(), 8 * NN);
    rec_write(ea, 0, s.e.data(), 8 * int64_t{N});
    std::fflush(stdout);
  }
  tim_section(timer, '+');
  tim_section(timer, 'r');
}

}  // namespace kelvane
