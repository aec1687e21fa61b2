// MP2 orbital response: the Z-vector equations for the occupied-virtual
// rotations (core orbitals included) solved by preconditioned conjugate
// gradients over Fock-type builds from the stored integrals, then the
// relaxed one-particle and energy-weighted densities.
#include <cmath>
#include <cstdio>

#include "correlation/mp2.h"
#include "correlation/products.h"
#include "correlation/solvers.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Each pass costs one Fock-type build. Using up all of them without convergence leads to
// corr_response_limit_warning rather than to the flat-direction stop.
constexpr int32_t kResponseIterations = 32;

// Working data of one spin. The arrays lie in the pool and end with mem_release. Rows of C are
// orbitals, occupied ones first, and nocc includes the core. offset is where the spin's rotations
// begin in the shared vector: 3 occupied and 4 virtual alpha orbitals put beta at 12.
struct ResponseSpin {
  double *C, *e, *Y, *L, *P, *W0;
  int64_t nocc, nvir, offset;
  const char *dtmp, *ftmp;
};

// Square scratch: two N x N matrices.
struct Scratch {
  // Both transforms overwrite A and B, so a caller hands in its matrices in other buffers and
  // keeps nothing here across a call.
  double *A, *B;
};

// out (packed) = C^T M C, M square over orbitals.
void square_to_ao(const double* M, const double* C, double* out, int64_t N, Scratch s) {
  la_multiply_blocked(C, M, s.A, N, N, N, 1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(s.A, C, s.B, N, N, N, -1, -1, -1, 1.0, 0.0);
  // Only the lower triangle is kept, so M has to be symmetric or half of its content is lost. Row
  // 2, column 1 lands at k = 4.
  for (int64_t p = 0, k = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q, ++k) out[k] = s.B[p * N + q];
}

void unpack(const double* P, double* M, int64_t N) { corr_unpack(P, M, N); }

// out (square) = C G C^T for a packed matrix G over basis functions.
void ao_to_square(const double* G, const double* C, double* out, int64_t N, Scratch s) {
  unpack(G, s.B, N);
  // Two half transformations: C times G goes to s.A, and the product with the transposed C then
  // goes to out.
  la_multiply_blocked(C, s.B, s.A, N, N, N, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(s.A, C, out, N, N, N, -1, 1, -1, 1.0, 0.0);
}

// Accepts the indices in either order and returns a reference, so it also serves for assignment:
// (2, 1) and (1, 2) both reach element 2 * 3 / 2 + 1 = 4.
inline double& packed(double* P, int64_t p, int64_t q) {
  return p >= q ? P[p * (p + 1) / 2 + q] : P[q * (q + 1) / 2 + p];
}

// The Fock-type build of the packed densities in the spins' ".tmp" records;
// G of each spin in its square buffer (master).
void fock_build(ResponseSpin* sp, int32_t nspin, double** G, const char* list, int64_t N, Scratch s,
                double* packed_buf) {
  if (nspin == 1)
    jk_fock_stored_multi(sp[0].ftmp, sp[0].dtmp, list, static_cast<int32_t>(N), 1);
  else
    jk_fock_stored_multi_uhf(sp[0].ftmp, sp[1].ftmp, sp[0].dtmp, sp[1].dtmp, list, static_cast<int32_t>(N), 1);
  // Each process must take part in the build above, but only the master reads the result;
  // elsewhere G stays unset.
  if (!run_state.master) return;
  for (int32_t k = 0; k < nspin; ++k) {
    rec_read(sp[k].ftmp, 0, packed_buf, 8 * N * (N + 1) / 2);
    ao_to_square(packed_buf, sp[k].C, G[k], N, s);
  }
}

// Trial densities of the rotation vector v over basis functions, written to
// the ".tmp" density records (master).
void write_trial_densities(const double* v, ResponseSpin* sp, int32_t nspin, int64_t N, double* M, Scratch s,
                           double* packed_buf) {
  if (!run_state.master) return;
  for (int32_t k = 0; k < nspin; ++k) {
    // M still holds the previous spin or direction. Clearing it leaves the occupied-occupied and
    // virtual-virtual blocks zero, as a pure rotation requires.
    vec_fill(M, 0.0, N * N);
    const ResponseSpin& r = sp[k];
    for (int64_t i = 0; i < r.nocc; ++i)
      for (int64_t a = 0; a < r.nvir; ++a) {
        const double x = v[r.offset + i * r.nvir + a];
        // The full value goes into both halves, which gives square_to_ao the symmetric matrix it
        // needs.
        M[(r.nocc + a) * N + i] = M[i * N + r.nocc + a] = x;
      }
    square_to_ao(M, r.C, packed_buf, N, s);
    rec_write(r.dtmp, 0, packed_buf, 8 * N * (N + 1) / 2);
  }
}

void write_packed_to_ao(const double* P, const char* name, const double* C, int64_t N, double* M, Scratch s,
                        double* packed_buf) {
  unpack(P, M, N);
  square_to_ao(M, C, packed_buf, N, s);
  rec_write(name, 0, packed_buf, 8 * N * (N + 1) / 2);
}

// f(spin, i, a, position in the rotation vector) for every rotation.
template <class F>
void for_each_rotation(const ResponseSpin* sp, int32_t nspin, F f) {
  // The position formula is the one layout shared by b, r, x, p, z and Ap. With 3 virtuals and
  // offset 0, i = 1 and a = 2 give position 5.
  for (int32_t k = 0; k < nspin; ++k)
    for (int64_t i = 0; i < sp[k].nocc; ++i)
      for (int64_t a = 0; a < sp[k].nvir; ++a) f(k, i, a, sp[k].offset + i * sp[k].nvir + a);
}

}  // namespace

// On entry the Pa and Pb records hold the correction density over orbitals; on return they hold
// the relaxed density of each spin, reference included, over basis functions. D and W receive the
// spin sums, D0a and D0b the reference densities. Each process must call this, since the Fock
// builds and the convergence flag are shared.
void corr_mp2_zvector(const char* D0a, const char* D0b, const char* Pa, const char* Pb, const char* D,
                      const char* Wa, const char* Wb, const char* W, const char* Ya, const char* Yb,
                      const char* Ca, const char* Cb, const char* ea, const char* eb, const char* list, int32_t nc,
                      int32_t na, int32_t nb, int32_t N, int32_t closed, double threshold) {
  const int32_t nspin = closed != 0 ? 1 : 2;
  const int64_t n = N, NN = n * n, d = n * (n + 1) / 2;
  const char* Pn[2] = {Pa, Pb};
  const char* Wn[2] = {Wa, Wb};
  const char* D0n[2] = {D0a, D0b};
  const char* Yn[2] = {Ya, Yb};
  const char* Cn[2] = {Ca, Cb};
  const char* en[2] = {ea, eb};
  const int32_t counts[2] = {na, nb};
  const char* dtmp[2] = {"Da.tmp", "Db.tmp"};
  const char* ftmp[2] = {"Fa.tmp", "Fb.tmp"};
  if (run_state.master) {
    for (int32_t k = 0; k < nspin; ++k) rec_allocate(dtmp[k], 8 * d);
    for (int32_t k = 0; k < nspin; ++k) rec_allocate(ftmp[k], 8 * d);
  }

  ResponseSpin sp[2] = {};
  int64_t R = 0;
  for (int32_t k = 0; k < nspin; ++k) {
    sp[k].nocc = nc + counts[k];
    sp[k].nvir = n - sp[k].nocc;
    sp[k].offset = R;
    sp[k].dtmp = dtmp[k];
    sp[k].ftmp = ftmp[k];
    R += sp[k].nocc * sp[k].nvir;
  }
  // Master storage (every node takes it so that the pool stays in step).
  double* base = mem_take(1);
  for (int32_t k = 0; k < nspin; ++k) {
    sp[k].C = mem_take(NN);
    sp[k].e = mem_take(n);
    sp[k].Y = mem_take(NN);
    sp[k].L = mem_take(NN);
    sp[k].P = mem_take(d);
    sp[k].W0 = mem_take(d);
  }
  double* G[2] = {mem_take(NN), nspin == 2 ? mem_take(NN) : nullptr};
  Scratch s = {mem_take(NN), mem_take(NN)};
  double* M = mem_take(NN);
  double* pbuf = mem_take(d);
  // Without virtual orbitals there are no rotations and R is 0; each vector still takes one
  // element.
  const int64_t Rv = R > 0 ? R : 1;
  double *b = mem_take(Rv), *r = mem_take(Rv), *x = mem_take(Rv), *p = mem_take(Rv), *Ap = mem_take(Rv),
         *z = mem_take(Rv), *best = mem_take(Rv);

  if (run_state.master) {
    for (int32_t k = 0; k < nspin; ++k) {
      ResponseSpin& q = sp[k];
      rec_read(Cn[k], 0, q.C, 8 * NN);
      rec_read(en[k], 0, q.e, 8 * n);
      rec_read(Yn[k], 0, q.Y, 8 * NN);
      rec_read(Pn[k], 0, q.P, 8 * d);
      la_multiply_blocked(q.Y, q.C, q.L, N, N, N, -1, 1, -1, 1.0, 0.0);  // L(p, q) = sum Y(p, mu) C(q, mu)
      // Starts the energy-weighted density as minus a quarter of L plus its transpose: elements
      // 0.2 and 0.4 give -0.15.
      for (int64_t i = 0, kk = 0; i < n; ++i)
        for (int64_t j = 0; j <= i; ++j, ++kk) q.W0[kk] = -0.25 * (q.L[i * n + j] + q.L[j * n + i]);
      // Replaces the virtual-occupied block of the symmetric start, so it must come after it. The
      // antisymmetric part of L begins the right-hand side: L(A, i) = 0.3 and L(i, A) = 0.1 give
      // W0 = -0.15 and b = 0.1.
      for (int64_t i = 0; i < q.nocc; ++i)
        for (int64_t a = 0; a < q.nvir; ++a) {
          const int64_t A = q.nocc + a;
          packed(q.W0, A, i) = -0.5 * q.L[A * n + i];
          b[q.offset + i * q.nvir + a] = 0.5 * (q.L[A * n + i] - q.L[i * n + A]);
        }
      for (int64_t j = nc; j < q.nocc; ++j)
        for (int64_t c = 0; c < nc; ++c) {
          const double gap = q.e[j] - q.e[c];
          // The negated comparison also catches a gap that is not a number, which a plain test for
          // a small gap would let through.
          if (!(std::fabs(gap) > 1e-10)) {
            std::printf("\n MP2 response: a core orbital (%lld) and a correlated occupied orbital (%lld) have "
                        "the same energy; choose another core count\n",
                        static_cast<long long>(c + 1), static_cast<long long>(j + 1));
            run_fatal_stop();
          }
          // Core-correlated rotations need no iteration, as they follow directly from the orbital
          // energies: W0 = -0.15 and a gap of 19 give 0.3 / 19, about 0.0158.
          packed(q.P, j, c) = -2.0 * packed(q.W0, j, c) / gap;
        }
      rec_write(Pn[k], 0, q.P, 8 * d);
      rec_write(Wn[k], 0, q.W0, 8 * d);
      // The density goes out only after the core block is filled, because the next build supplies
      // the two-electron part of the right-hand side from it.
      write_packed_to_ao(q.P, dtmp[k], q.C, n, M, s, pbuf);
    }
  }
  fock_build(sp, nspin, G, list, n, s, pbuf);
  if (run_state.master) {
    for_each_rotation(sp, nspin, [&](int32_t k, int64_t i, int64_t a, int64_t at) {
      b[at] -= G[k][(sp[k].nocc + a) * n + i];
    });
    // The solution starts at zero, so the first residual is b itself, and that zero vector is also
    // the first entry for best.
    vec_copy(r, b, R);
    vec_fill(x, 0.0, R);
    vec_fill(best, 0.0, R);
  }

  // Preconditioned conjugate gradients.
  int32_t converged = 0, it = 0;
  double g = 0.0, g_best = run_state.master && R > 0 ? vec_max_abs(r, R) : 0.0;
  for (; it < kResponseIterations && converged == 0; ++it) {
    if (run_state.master) {
      for_each_rotation(sp, nspin, [&](int32_t k, int64_t i, int64_t a, int64_t at) {
        // Divides by the orbital energy difference, the dominant diagonal of the equations: a
        // residual of 0.02 over a gap of 0.5 gives 0.04.
        z[at] = r[at] / (sp[k].e[sp[k].nocc + a] - sp[k].e[i]);
      });
      if (it == 0) {
        vec_copy(p, z, R);
      } else {
        // Ap still belongs to the previous direction here. Subtracting beta times that direction
        // makes the new p conjugate to it: z.Ap = 0.2 and p.Ap = 0.8 give beta = 0.25. A zero p.Ap
        // gives beta = 0 and restarts from z.
        const double pAp = vec_dot(p, Ap, R);
        const double beta = pAp != 0.0 ? vec_dot(z, Ap, R) / pAp : 0.0;
        for (int64_t t = 0; t < R; ++t) p[t] = z[t] - beta * p[t];
      }
      write_trial_densities(p, sp, nspin, n, M, s, pbuf);
    }
    fock_build(sp, nspin, G, list, n, s, pbuf);
    if (run_state.master) {
      for_each_rotation(sp, nspin, [&](int32_t k, int64_t i, int64_t a, int64_t at) {
        // The matrix is never formed. Its product with p is the energy difference times p plus the
        // Fock-type response to the trial density of p.
        Ap[at] = (sp[k].e[sp[k].nocc + a] - sp[k].e[i]) * p[at] + G[k][(sp[k].nocc + a) * n + i];
      });
      // The diagonal part of p.Ap alone, which gives the flatness test a scale to compare the full
      // curvature with.
      double pDp = 0.0;
      for_each_rotation(sp, nspin, [&](int32_t k, int64_t i, int64_t a, int64_t at) {
        pDp += (sp[k].e[sp[k].nocc + a] - sp[k].e[i]) * p[at] * p[at];
      });
      if (corr_response_direction_is_flat(vec_dot(p, Ap, R), pDp)) {
        // No step along a flat direction; the steps before it may have
        // drifted there too.
        converged = -1;
        // g and x go back together, so the reported residual belongs to the restored solution.
        g = g_best;
        vec_copy(x, best, R);
      } else {
        double pAp = 0.0;
        g = corr_response_update(p, Ap, r, x, R, it, " iter %2d: g = %12.10lf\n", &pAp);
        converged = g <= threshold ? 1 : 0;
        // The residual need not fall at each step, so the solution with the smallest g so far is
        // kept for the flat case.
        if (g < g_best) g_best = g, vec_copy(best, x, R);
      }
    }
    // Only the master decides, yet each process tests converged in the loop condition. Without
    // this transfer they would leave the loop at different passes and the shared builds would no
    // longer match.
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  if (run_state.master && converged == 0) corr_response_limit_warning(kResponseIterations, g, threshold);
  // The loop still increments it after the flat pass, so it - 1 is the index of that pass.
  if (run_state.master && converged < 0) corr_response_flat_stop("MP2 orbital response", it - 1, g);

  // Relaxed densities.
  if (run_state.master) {
    for (int32_t k = 0; k < nspin; ++k) {
      ResponseSpin& q = sp[k];
      for (int64_t i = 0; i < q.nocc; ++i)
        for (int64_t a = 0; a < q.nvir; ++a) packed(q.P, q.nocc + a, i) = x[q.offset + i * q.nvir + a];
      rec_write(Pn[k], 0, q.P, 8 * d);
      write_packed_to_ao(q.P, dtmp[k], q.C, n, M, s, pbuf);
    }
  }
  // The energy-weighted density needs the response to the complete correction density, so G is
  // built once more.
  fock_build(sp, nspin, G, list, n, s, pbuf);
  if (run_state.master) {
    double* Dsum = mem_take(d);
    double* Wsum = mem_take(d);
    vec_fill(Dsum, 0.0, d);
    vec_fill(Wsum, 0.0, d);
    // In the closed case one spin stands for both and counts twice in the sums.
    const double factor = nspin == 1 ? 2.0 : 1.0;
    for (int32_t k = 0; k < nspin; ++k) {
      ResponseSpin& q = sp[k];
      double* Wm = q.W0;
      for (int64_t i = 0; i < q.nocc; ++i)
        for (int64_t j = 0; j <= i; ++j) packed(Wm, i, j) -= G[k][i * n + j];
      // The reference occupation is added only now, after the build, so that G contains the
      // response to the correction alone.
      for (int64_t i = 0; i < q.nocc; ++i) packed(q.P, i, i) += 1.0;
      for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j <= i; ++j) {
          const bool io = i < q.nocc, jo = j < q.nocc;
          // Within a block the two orbital energies are averaged; the mixed block uses the
          // occupied one. On the diagonal, an energy of -0.5 and an occupation of 0.98 add 0.49.
          if (io == jo)
            packed(Wm, i, j) += -0.5 * (q.e[i] + q.e[j]) * packed(q.P, i, j);
          else
            packed(Wm, i, j) += -q.e[j] * packed(q.P, i, j);  // i virtual, j occupied
        }
      write_packed_to_ao(q.P, Pn[k], q.C, n, M, s, pbuf);
      vec_axpy(Dsum, pbuf, factor, d);
      unpack(Wm, M, n);
      square_to_ao(M, q.C, pbuf, n, s);
      vec_axpy(Wsum, pbuf, factor, d);
      // SCF density of the spin.
      if (q.nocc > 0)
        la_multiply_blocked(q.C, q.C, s.B, N, static_cast<int32_t>(q.nocc), N, 1, -1, -1, 1.0, 0.0);
      else
        vec_fill(s.B, 0.0, NN);
      // pbuf is free again because the spin's energy-weighted density is already in Wsum. A spin
      // without electrons, such as beta in a hydrogen atom, gets a zero record.
      for (int64_t i = 0, kk = 0; i < n; ++i)
        for (int64_t j = 0; j <= i; ++j, ++kk) pbuf[kk] = s.B[i * n + j];
      rec_write(D0n[k], 0, pbuf, 8 * d);
    }
    rec_write(D, 0, Dsum, 8 * d);
    rec_write(W, 0, Wsum, 8 * d);
  }
  // Gives back everything taken since base, including the two sums that only the master took, so
  // the pool is level again on each process.
  mem_release(base);
  if (run_state.master) {
    for (int32_t k = nspin - 1; k >= 0; --k) rec_free(ftmp[k]);
    for (int32_t k = nspin - 1; k >= 0; --k) rec_free(dtmp[k]);
  }
}

}  // namespace kelvane
