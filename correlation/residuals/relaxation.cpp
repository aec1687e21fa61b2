// Orbital relaxation of correlated densities and the Z-vector steps.
//
// The matrices are small (N x N): the master reads them, does the
// products with the blocked multiply and writes the results; the other
// nodes take part in the two-electron builds and the convergence flag.
#include "correlation/residuals/relaxation.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "correlation/solvers.h"
#include "integrals/fock/coulomb_exchange.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

bool master() { return run_state.master != 0; }

// Offset and length are counted in doubles and turned into bytes for the record call, so first = N
// * N starts at the second N x N slot of a work record.
Vec read(const char* name, int64_t n, int64_t first = 0) {
  Vec v(static_cast<size_t>(n));
  rec_read(name, 8 * first, v.data(), 8 * n);
  return v;
}
// The length is that of the vector, so a vector shorter than its slot replaces just the front of
// the slot and leaves the rest as it was.
void write(const char* name, const Vec& v, int64_t first = 0) {
  rec_write(name, 8 * first, v.data(), 8 * static_cast<int64_t>(v.size()));
}
// Length of a packed lower triangle, diagonal included: N = 3 gives 6. The product is formed in 64
// bits because N (N + 1) leaves the 32-bit range from N = 46341 on.
int64_t packed_size(int32_t N) { return int64_t{N} * (N + 1) / 2; }

// C (m x n, first index fastest) := alpha op(A) op(B) + beta C; codes of
// the blocked multiply (1 as stored, -1 transposed).
void mul(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, int32_t ca,
         int32_t cb, double alpha = 1.0, double beta = 0.0) {
  la_multiply_blocked(A, B, C, m, k, n, ca, cb, 1, alpha, beta);
}

// L(p,q) = sum_mu W(mu,p) C(mu,q).
Vec mo_lagrangian(const Vec& W, const Vec& C, int32_t N) {
  // L is not symmetric in general. Its antisymmetric part drives the density and the right-hand
  // side of the response, its symmetric part the energy-weighted matrix.
  Vec L(static_cast<size_t>(N) * N);
  mul(W.data(), C.data(), L.data(), N, N, N, -1, 1);
  return L;
}

// The lower triangle of a symmetric square matrix, packed; and back.
Vec pack(const Vec& S, int32_t N, double scale = 1.0) {
  Vec P(static_cast<size_t>(packed_size(N)));
  // Element (i,j) with j <= i lands at i (i + 1) / 2 + j, so (2,1) is at 4. The upper triangle of
  // S is not read, which is why callers symmetrise first. The scale acts on diagonal and
  // off-diagonal elements alike; the latter are not doubled.
  for (int64_t i = 0, e = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++e) P[e] = scale * S[i + N * j];
  return P;
}
Vec unpack(const Vec& P, int32_t N) {
  Vec S(static_cast<size_t>(N) * N);
  for (int64_t i = 0, e = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++e) S[i + N * j] = S[j + N * i] = P[e];
  return S;
}

// C P C^T (square).
Vec ao_of(const Vec& P, const Vec& C, int32_t N) {
  Vec T(static_cast<size_t>(N) * N), R(T.size());
  mul(C.data(), P.data(), T.data(), N, N, N, 1, 1);
  mul(T.data(), C.data(), R.data(), N, N, N, 1, -1);
  return R;
}

// C_o C_o^T (square) over the first n orbitals from `first`.
Vec occupied_density(const Vec& C, int32_t N, int32_t first, int32_t n) {
  Vec R(static_cast<size_t>(N) * N, 0.0);
  if (n > 0) mul(C.data() + int64_t{N} * first, C.data() + int64_t{N} * first, R.data(), N, n, N, 1, -1);
  return R;
}

// C_x^T F C_y for the column ranges x = [fx, fx+nx), y = [fy, fy+ny) (nx x ny).
Vec mo_block(const Vec& F, const Vec& C, int32_t N, int32_t fx, int32_t nx, int32_t fy, int32_t ny) {
  Vec T(static_cast<size_t>(N) * ny), R(static_cast<size_t>(nx) * ny);
  // An empty range returns before the multiply with an empty block, which the callers can still
  // add or subtract as a vector of length 0.
  if (nx == 0 || ny == 0) return R;
  mul(F.data(), C.data() + int64_t{N} * fy, T.data(), N, N, ny, 1, 1);
  mul(C.data() + int64_t{N} * fx, T.data(), R.data(), nx, N, ny, -1, 1);
  return R;
}

// C_v x C_o^T + C_o x^T C_v^T (square), x Nv x Nocc.
Vec vo_density(const Vec& x, const Vec& C, int32_t N, int32_t Nocc) {
  const int32_t Nv = N - Nocc;
  Vec T(static_cast<size_t>(N) * Nocc), R(static_cast<size_t>(N) * N);
  if (Nv == 0 || Nocc == 0) return Vec(R.size(), 0.0);
  // First T = C_v x, then R = T C_o^T with the leading Nocc columns of C. Adding the transpose
  // puts x into both off-diagonal blocks of the MO density, so the result is symmetric and can be
  // packed.
  mul(C.data() + int64_t{N} * Nocc, x.data(), T.data(), N, Nv, Nocc, 1, 1);
  mul(T.data(), C.data(), R.data(), N, Nocc, N, 1, -1);
  Vec S(R.size());
  for (int64_t q = 0; q < N; ++q)
    for (int64_t p = 0; p < N; ++p) S[p + N * q] = R[p + N * q] + R[q + N * p];
  return S;
}

// (e_a - e_i) scaling (apply) or division (divide) of an Nv x Nocc vector.
void gaps(Vec& out, const Vec& in, const double* e, int32_t Nocc, int32_t Nv, bool divide) {
  // The two modes treat out differently: division overwrites it, while scaling adds to what it
  // holds. The Hessian product relies on the latter, with the two-electron part already in out. A
  // caller that wants the scaled vector alone must pass zeros. The energies in e run over the
  // occupied orbitals first, then the virtual ones.
  for (int64_t i = 0; i < Nocc; ++i)
    for (int64_t a = 0; a < Nv; ++a) {
      const double d = e[Nocc + a] - e[i];
      out[a + Nv * i] = divide ? in[a + Nv * i] / d : out[a + Nv * i] + d * in[a + Nv * i];
    }
}

double dot(const Vec& x, const Vec& y) { return vec_dot(x.data(), y.data(), static_cast<int64_t>(x.size())); }

// The length is taken from y, so x must hold at least as many elements.
void axpy(Vec& y, const Vec& x, double a) { vec_axpy(y.data(), x.data(), a, static_cast<int64_t>(y.size())); }

// The master's convergence decision, on every node.
int32_t share_flag(int32_t flag) {
  // The flag is passed by value, so the caller has to test the returned value: its own variable on
  // the other nodes stays 0. Every node must come here in the same iteration, or the transfer has
  // no partner.
  if (run_state.nodes > 1) msg_transfer(&flag, 1, 1, 0, 'b');
  return flag;
}

void report_unconverged(const char* what, int32_t iterations, double g) {
  std::printf(" %s not converged in %d iterations (g = %.3e); the last solution is used\n", what,
              iterations, g);
  std::fflush(stdout);
}

// One slot of a work record with N x N slots.
int64_t slot_offset(int32_t N, int32_t slot) { return int64_t{slot} * N * N; }

void fock(const char* out, const char* density, const char* integrals, int32_t N) {
  jk_fock_stored_multi(out, density, integrals, N, 1);
}

// X += the orbital-energy weighting of P: -(e_p + e_q)/2 P(p,q) within the
// occupied and the virtual block, -e_i P(a,i) between them.
void energy_weight(Vec& X, const Vec& P, const Vec& ev, int32_t N, int32_t Nocc) {
  for (int64_t q = 0; q < N; ++q)
    for (int64_t p = 0; p < N; ++p) {
      // Example for the same-block case: e_p = -0.5, e_q = -0.3 and P(p,q) = 0.1 add -0.5 * (-0.8)
      // * 0.1 = 0.04. In the mixed case the energy is that of whichever index is occupied, so both
      // triangles receive the same value.
      const bool po = p < Nocc, qo = q < Nocc;
      if (po == qo) X[p + N * q] += -0.5 * (ev[p] + ev[q]) * P[p + N * q];
      else X[p + N * q] += -ev[po ? p : q] * P[p + N * q];
    }
}

// The MO blocks before the response, for spin factor f (1 closed shell,
// 1/2 per spin): P := the correlation density blocks at the correlated
// occupied and virtual orbitals and the core-occupied block f (L(c,j) +
// L(j,c)) / (2 (e_j - e_c)); X := -f/4 (L + L^T) with -f/2 L(a,i) in the
// virtual-occupied block; Z(a,i) := f/2 (L(a,i) - L(i,a)).
void start_blocks(const Vec& L, const Vec& doo, const Vec& dvv, const Vec& ev, int32_t N, int32_t Nc,
                  int32_t No, int32_t Nv, double f, Vec& P, Vec& X, Vec& Z) {
  // P must come in zeroed, because the core-core, core-virtual and occupied-virtual blocks are not
  // set here; the last of these is filled later by insert_response. X needs no such start, as the
  // loop below sets all of it.
  const int32_t Nocc = Nc + No;
  for (int64_t q = 0; q < No; ++q)
    for (int64_t p = 0; p < No; ++p) P[(Nc + p) + N * (Nc + q)] = doo[p + No * q];
  for (int64_t q = 0; q < Nv; ++q)
    for (int64_t p = 0; p < Nv; ++p) P[(Nocc + p) + N * (Nocc + q)] = dvv[p + Nv * q];
  for (int64_t q = 0; q < N; ++q)
    for (int64_t p = 0; p < N; ++p) X[p + N * q] = -0.25 * f * (L[p + N * q] + L[q + N * p]);
  // This has to follow the loop over the whole of X, whose symmetrised value it replaces in the
  // virtual-occupied block. There X keeps L(a,i) alone, and the difference from L(i,a) goes to Z.
  for (int64_t i = 0; i < Nocc; ++i)
    for (int64_t a = 0; a < Nv; ++a) {
      const double lai = L[(Nocc + a) + N * i], lia = L[i + N * (Nocc + a)];
      X[(Nocc + a) + N * i] = X[i + N * (Nocc + a)] = -0.5 * f * lai;
      Z[a + Nv * i] = 0.5 * f * lai - 0.5 * f * lia;
    }
  for (int64_t c = 0; c < Nc; ++c)
    for (int64_t j = Nc; j < Nocc; ++j)
      P[c + N * j] = P[j + N * c] = f * (L[c + N * j] + L[j + N * c]) / (2.0 * (ev[j] - ev[c]));
}

// The energy-weighted matrix after the response: X -= C_o^T F C_o over the
// occupied block, P(i,i) += shift, then the orbital-energy weighting of P.
void finish_weights(Vec& X, Vec& P, const Vec& F, const Vec& Cm, const Vec& ev, int32_t N, int32_t Nocc,
                    double shift) {
  // F must have been built from the relaxed density, response included, since this term carries
  // the two-electron part of the occupied block.
  const Vec foo = mo_block(unpack(F, N), Cm, N, 0, Nocc, 0, Nocc);
  for (int64_t j = 0; j < Nocc; ++j)
    for (int64_t i = 0; i < Nocc; ++i) X[i + N * j] -= foo[i + Nocc * j];
  // The shift adds the reference occupation and must precede the weighting, which then gives X its
  // reference part too: a shift of 2 at e_i = -0.5 adds -0.5 * (-1.0) * 2 = 1.0 to X(i,i).
  for (int64_t i = 0; i < Nocc; ++i) P[i + N * i] += shift;
  energy_weight(X, P, ev, N, Nocc);
}

// One line of the response iteration; the master's convergence flag.
int32_t iteration_line(int32_t k, double g, double threshold) {
  std::printf(" iter. %2d: g = %10.8lf\n", k, g);
  std::fflush(stdout);
  // A g that is not a number fails the comparison and counts as unconverged, so the iteration then
  // runs on to its limit.
  return g <= threshold ? 1 : 0;
}

// The solution x (slot 0 of X) as the virtual-occupied block of the MO
// density in record P; D1 := C P C^T.
void insert_response(const char* P_name, const char* X, const char* D1, const Vec& Cm, int32_t N,
                     int32_t Nocc, int32_t Nv) {
  // P_name must still hold the packed matrix over molecular orbitals. Both triangles are set
  // because ao_of multiplies the full square. The records end up in different bases: P_name stays
  // in the orbital basis, D1 is in the atomic one.
  Vec P = unpack(read(P_name, packed_size(N)), N);
  const Vec x = read(X, int64_t{Nv} * Nocc, 0);
  for (int64_t i = 0; i < Nocc; ++i)
    for (int64_t a = 0; a < Nv; ++a) P[(Nocc + a) + N * i] = P[i + N * (Nocc + a)] = x[a + Nv * i];
  write(P_name, pack(P, N));
  write(D1, pack(ao_of(P, Cm, N), N));
}

}  // namespace

// ====================================================== Z-vector steps
void ten_relax_diagonal_block(double* P, double* Wout, const double* M, const double* e,
                              int32_t n, double threshold) {
  for (int64_t q = 0; q < n; ++q)
    for (int64_t p = 0; p < n; ++p) {
      // Numerator and denominator both change sign when p and q are swapped, so P is symmetric.
      // With M(p,q) = 0.3, M(q,p) = 0.1, e_p = -0.5 and e_q = -0.9, x = -0.2 / 0.8 = -0.25 and
      // Wout = -0.1 - 0.175 = -0.275. The diagonal and pairs closer in energy than the threshold
      // get x = 0, and Wout keeps just its symmetric part.
      const double mpq = M[p + n * q], mqp = M[q + n * p], d = e[p] - e[q];
      const double x = p != q && std::fabs(d) > threshold ? -(mpq - mqp) / (2.0 * d) : 0.0;
      P[p + n * q] = x;
      Wout[p + n * q] = -(mpq + mqp) / 4.0 - x * (e[p] + e[q]) / 2.0;
    }
}

// Starts the response without a frozen core. The density of the two diagonal blocks is transformed
// and added to D, which must therefore already hold a packed matrix in the atomic basis. W is
// overwritten and stays in the orbital basis until cc_energy_weighted_density_to_ao.
void ten_relax_lagrangian_blocks(const char* D, const char* W, const char* Wno, const char* C,
                                 const char* G, const char* e, int32_t N, int32_t No) {
  if (!master()) return;
  const int32_t Nv = N - No;
  const int64_t NN = int64_t{N} * N;
  const Vec ev = read(e, N), Cm = read(C, NN);
  const Vec L = mo_lagrangian(read(Wno, NN), Cm, N);
  // M(p,q) = L(q,p) over each diagonal block.
  auto block = [&](int32_t f, int32_t n, Vec& P, Vec& X) {
    Vec M(static_cast<size_t>(n) * n);
    for (int64_t q = 0; q < n; ++q)
      for (int64_t p = 0; p < n; ++p) M[p + n * q] = L[(f + q) + N * (f + p)];
    P.assign(M.size(), 0.0);
    X.assign(M.size(), 0.0);
    ten_relax_diagonal_block(P.data(), X.data(), M.data(), ev.data() + f, n, 1e-12);
  };
  Vec Poo, Woo, Pvv, Wvv;
  block(0, No, Poo, Woo);
  block(No, Nv, Pvv, Wvv);
  Vec P(static_cast<size_t>(NN), 0.0), X(static_cast<size_t>(NN), 0.0);
  for (int64_t q = 0; q < No; ++q)
    for (int64_t p = 0; p < No; ++p) {
      P[p + N * q] = Poo[p + No * q];
      X[p + N * q] = Woo[p + No * q];
    }
  for (int64_t q = 0; q < Nv; ++q)
    for (int64_t p = 0; p < Nv; ++p) {
      P[(No + p) + N * (No + q)] = Pvv[p + Nv * q];
      X[(No + p) + N * (No + q)] = Wvv[p + Nv * q];
    }
  Vec Gv(static_cast<size_t>(Nv) * No);
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < Nv; ++a) {
      const double lai = L[(No + a) + N * i], lia = L[i + N * (No + a)];
      X[(No + a) + N * i] = X[i + N * (No + a)] = -0.5 * lai;
      // The sign is opposite to that of Z in start_blocks. ten_solve_zvector_cg accounts for it by
      // solving A x = -G.
      Gv[a + Nv * i] = 0.5 * lia - 0.5 * lai;
    }
  Vec Dp = read(D, packed_size(N));
  axpy(Dp, pack(ao_of(P, Cm, N), N), 1.0);
  write(D, Dp);
  write(W, pack(X, N));
  write(G, Gv);
}

void ten_add_fock_vo_block(const char* F, const char* C, const char* G, int32_t N, int32_t No) {
  if (!master()) return;
  const int32_t Nv = N - No;
  Vec g = read(G, int64_t{Nv} * No);
  axpy(g, mo_block(unpack(read(F, packed_size(N)), N), read(C, int64_t{N} * N), N, No, Nv, 0, No), 1.0);
  write(G, g);
}

// The block takes Nv * No doubles at the front of its N x N slot, so neighbouring slots are not
// touched.
void ten_fock_vo_block(const char* F, const char* C, const char* T, int32_t N, int32_t No,
                       int32_t slot) {
  if (!master()) return;
  write(T, mo_block(unpack(read(F, packed_size(N)), N), read(C, int64_t{N} * N), N, No, N - No, 0, No),
        slot_offset(N, slot));
}

void ten_add_vo_density(const char* D, const char* C, const char* X, int32_t N, int32_t No,
                        int32_t slot, int32_t accumulate) {
  if (!master()) return;
  const Vec x = read(X, int64_t{N - No} * No, slot_offset(N, slot));
  Vec P = pack(vo_density(x, read(C, int64_t{N} * N), N, No), N);
  // Without accumulate D is not read, so a scratch record with no valid content may be passed.
  // With it, D must hold a packed matrix of size N.
  if (accumulate != 0) axpy(P, read(D, packed_size(N)), 1.0);
  write(D, P);
}

void ten_add_vo_energy_weighted(const char* W, const char* X, const char* e, int32_t N,
                                int32_t No) {
  if (!master()) return;
  const int32_t Nv = N - No;
  Vec w = read(W, packed_size(N));
  const Vec x = read(X, int64_t{Nv} * No), ev = read(e, N);
  for (int64_t a = 0; a < Nv; ++a) {
    // Start of the packed row of virtual orbital a. Every occupied i is below No + a, so row + i
    // stays within the lower triangle: No = 2 and a = 1 give row 6, and i = 1 is element 7. W must
    // still be in the orbital basis.
    const int64_t row = int64_t{No + a} * (No + a + 1) / 2;
    for (int64_t i = 0; i < No; ++i) w[row + i] -= ev[i] * x[a + Nv * i];
  }
  write(W, w);
}

void ten_subtract_fock_oo_block(const char* F, const char* C, const char* W, int32_t N,
                                int32_t No) {
  if (!master()) return;
  const Vec f = mo_block(unpack(read(F, packed_size(N)), N), read(C, int64_t{N} * N), N, 0, No, 0, No);
  // The occupied orbitals come first, so the occupied block of the packed N x N triangle is
  // exactly its first No (No + 1) / 2 elements. Reading and writing that prefix leaves the other
  // blocks unchanged.
  Vec w = read(W, packed_size(No));
  for (int64_t i = 0, e = 0; i < No; ++i)
    for (int64_t j = 0; j <= i; ++j, ++e) w[e] -= f[i + No * j];
  write(W, w);
}

// Preconditioned conjugate gradients for A x = -G, where A p is the orbital-energy gap times p
// plus the virtual-occupied Fock block of the density of p. Slot 0 of Z holds the direction, slot
// 1 A p and slot 2 the residual G + A x. Dscratch and F are overwritten in each iteration. With
// limit below 1 the loop is skipped and X is returned as zero.
void ten_solve_zvector_cg(const char* integrals, const char* F, const char* Dscratch,
                          const char* C, const char* e, const char* X, const char* G,
                          const char* Z, int32_t N, int32_t No, int32_t limit, double threshold) {
  const int32_t Nv = N - No;
  const int64_t n = int64_t{Nv} * No;
  Vec ev;
  if (master()) {
    rec_allocate(Z, 8 * 3 * int64_t{N} * N);
    write(X, Vec(static_cast<size_t>(n), 0.0));
    write(Z, read(G, n), slot_offset(N, 2));
    ev = read(e, N);
  }
  int32_t converged = 0, it = 0;
  double pi_prev = 1.0, g = 0.0;
  for (; limit >= 1; ++it) {
    Vec p(static_cast<size_t>(n)), r;
    if (master()) {
      r = read(Z, n, slot_offset(N, 2));
      // The residual divided by the gaps is the new trial direction. Below, its component along
      // the previous direction is removed, using the stored A p, so that successive directions are
      // conjugate.
      gaps(p, r, ev.data(), No, Nv, true);
      if (it > 0) {
        const Vec q = read(Z, n, slot_offset(N, 1)), pp = read(Z, n, 0);
        axpy(p, pp, -dot(q, p) / pi_prev);
      }
      write(Z, p, 0);
    }
    // These three calls run on every node. The first and last return at once off the master, but
    // the Fock build between them needs the other nodes.
    ten_add_vo_density(Dscratch, C, Z, N, No, 0, 0);
    fock(F, Dscratch, integrals, N);
    ten_fock_vo_block(F, C, Z, N, No, 1);
    if (master()) {
      Vec Ap = read(Z, n, slot_offset(N, 1));
      // Slot 1 holds just the two-electron part at this point. The gap term is added to it, and
      // the full product is stored for the next conjugation.
      gaps(Ap, p, ev.data(), No, Nv, false);
      write(Z, Ap, slot_offset(N, 1));
      const double gamma = dot(p, r), pi = dot(p, Ap);
      // A zero product (a zero right-hand side) takes no step: X stays 0.
      const double alpha = pi != 0.0 ? -gamma / pi : 0.0;
      pi_prev = pi != 0.0 ? pi : 1.0;
      axpy(r, Ap, alpha);
      write(Z, r, slot_offset(N, 2));
      g = std::sqrt(dot(r, r));
      Vec x = read(X, n);
      axpy(x, p, alpha);
      write(X, x);
      std::printf(" it. %2d: g=%7.1e\n", it, g);
      std::fflush(stdout);
      converged = g <= threshold ? 1 : 0;
    }
    // The flag comes first in the condition, so the transfer also takes place in the last
    // permitted iteration. At most limit steps are made.
    if (share_flag(converged) != 0 || it + 1 >= limit) break;
  }
  if (master()) {
    if (limit >= 1 && converged == 0) report_unconverged("Z-vector equations", limit, g);
    rec_free(Z);
  }
}

// ====================================================== relaxation
void cc_orbital_relaxation(const char* D, const char* W, const char* Doo, const char* Dvv,
                           const char* e, const char* Xvo, const char* Wvo, const char* Wno,
                           const char* C, const char* D0nn, const char* D1nn, const char* F1nn,
                           const char* integrals, int32_t N, int32_t Nc, int32_t No, int32_t Nv,
                           int32_t reference, int32_t limit, double threshold) {
  // Wvo is used as three N x N slots: right-hand side, residual and A p. Xvo has two: solution and
  // direction. D and W hold packed matrices in the orbital basis until the final transformation.
  const int32_t Nocc = Nc + No;
  const int64_t NN = int64_t{N} * N, n = int64_t{Nv} * Nocc;
  Vec ev, Cm, Z;
  if (master()) {
    std::printf("\n HF Response Contributions:\n");
    std::fflush(stdout);
    ev = read(e, N);
    Cm = read(C, NN);
    const Vec L = mo_lagrangian(read(Wno, NN), Cm, N);
    Vec P(static_cast<size_t>(NN), 0.0), X(static_cast<size_t>(NN));
    Z.assign(static_cast<size_t>(n), 0.0);
    start_blocks(L, read(Doo, int64_t{No} * No), read(Dvv, int64_t{Nv} * Nv), ev, N, Nc, No, Nv, 1.0, P, X, Z);
    write(D, pack(P, N));
    write(W, pack(X, N));
    write(Wvo, Z, 0);
    // Half the density goes in here, and the Fock block comes back with the factor -2 below. The
    // two factors belong together; in the iteration the density of p is used whole, with factor 1.
    write(D1nn, pack(ao_of(P, Cm, N), N, 0.5));
  }
  fock(F1nn, D1nn, integrals, N);
  if (master()) {
    axpy(Z, mo_block(unpack(read(F1nn, packed_size(N)), N), Cm, N, Nocc, Nv, 0, Nocc), -2.0);
    write(Wvo, Z, 0);
    write(Wvo, Z, slot_offset(N, 1));
    write(Xvo, Vec(static_cast<size_t>(n), 0.0), 0);
  }
  // Conjugate gradients on A x = Z with the diagonal preconditioner.
  int32_t converged = 0, k = 0;
  double n_prev = 1.0, g = 0.0;
  for (; limit >= 1; ++k) {
    Vec p(static_cast<size_t>(n));
    if (master()) {
      const Vec r = read(Wvo, n, slot_offset(N, 1));
      gaps(p, r, ev.data(), Nocc, Nv, true);
      if (k > 0) {
        const Vec q = read(Wvo, n, slot_offset(N, 2)), pp = read(Xvo, n, slot_offset(N, 1));
        // The stored norm is 2 p A p, so the factor 2 in the numerator cancels it. Changing one
        // without the other would spoil the conjugacy of the directions.
        axpy(p, pp, -(2.0 * dot(p, q) / n_prev));
      }
      write(Xvo, p, slot_offset(N, 1));
      write(D1nn, pack(vo_density(p, Cm, N, Nocc), N));
    }
    fock(F1nn, D1nn, integrals, N);
    if (master()) {
      Vec Ap = mo_block(unpack(read(F1nn, packed_size(N)), N), Cm, N, Nocc, Nv, 0, Nocc);
      gaps(Ap, p, ev.data(), Nocc, Nv, false);
      write(Wvo, Ap, slot_offset(N, 2));
      Vec r = read(Wvo, n, slot_offset(N, 1));
      const double s = dot(p, r), pAp = dot(p, Ap);
      double nn = 2.0 * pAp, t = 0.0;
      if (nn != 0.0) t = s / pAp;
      else nn = 1.0;
      // Here the residual is Z - A x, so the step is subtracted, unlike in ten_solve_zvector_cg,
      // where the right-hand side has the other sign. For p A p = 0 the step t is 0 and n_prev
      // becomes 1, which keeps the next division defined.
      axpy(r, Ap, -t);
      g = std::sqrt(dot(r, r));
      write(Wvo, r, slot_offset(N, 1));
      Vec x = read(Xvo, n, 0);
      axpy(x, p, t);
      write(Xvo, x, 0);
      n_prev = nn;
      converged = iteration_line(k, g, threshold);
    }
    if (share_flag(converged) != 0 || k + 1 >= limit) break;
  }
  if (master()) {
    if (limit >= 1 && converged == 0) report_unconverged("orbital response", limit, g);
    insert_response(D, Xvo, D1nn, Cm, N, Nocc, Nv);
  }
  // F1nn still belongs to the last search direction. insert_response has just put the relaxed
  // density into D1nn, and finish_weights needs the Fock matrix of that.
  fock(F1nn, D1nn, integrals, N);
  if (!master()) return;
  Vec X = unpack(read(W, packed_size(N)), N);
  Vec P = unpack(read(D, packed_size(N)), N);
  finish_weights(X, P, read(F1nn, packed_size(N)), Cm, ev, N, Nocc, reference != 0 ? 2.0 : 0.0);
  const Vec Dao = ao_of(P, Cm, N), Ref = occupied_density(Cm, N, 0, Nocc);
  write(D, pack(Dao, N));
  write(W, pack(ao_of(X, Cm, N), N));
  Vec d1 = pack(Dao, N, 0.5);
  // With reference set, the shift of 2 has already brought the reference into Dao. Otherwise Dao
  // is the correlation part alone, and half of C_o C_o^T is added to D1nn here, while D stays
  // without it.
  if (reference == 0) axpy(d1, pack(Ref, N, 0.5), 1.0);
  write(D1nn, d1);
  write(D0nn, pack(Ref, N));
}

namespace {

// The records and sizes of one spin of the open-shell relaxation.
struct Spin {
  // The order of these members must match the initialiser lists in cc_orbital_relaxation_open: all
  // are plain strings, so the compiler would accept two swapped names.
  const char *P, *X, *Doo, *Dvv, *e, *Xvo, *Wvo, *Wno, *C, *D0nn, *D1nn, *F1nn;
  int32_t No, Nv, Nocc;
  Vec ev, Cm;
};

// sum over both spins of p (e_a - e_i) p.
double preconditioned_norm(const Vec (&p)[2], const Spin (&spins)[2]) {
  double sum = 0.0;
  for (int w = 0; w < 2; ++w) {
    const Spin& s = spins[w];
    // Starts from zero because gaps adds to its output in this mode.
    Vec q(p[w].size(), 0.0);
    gaps(q, p[w], s.ev.data(), s.Nocc, s.Nv, false);
    sum += dot(p[w], q);
  }
  return sum;
}

}  // namespace

void cc_orbital_relaxation_open(const char* Da, const char* Db, const char* D, const char* Wnna,
                                const char* Wnnb, const char* W, const char* Dooa,
                                const char* Doob, const char* Dvva, const char* Dvvb,
                                const char* ea, const char* eb, const char* Xvoa,
                                const char* Xvob, const char* Wvoa, const char* Wvob,
                                const char* Wnoa, const char* Wnob, const char* Ca, const char* Cb,
                                const char* D0nna, const char* D0nnb, const char* D1nna,
                                const char* D1nnb, const char* F1nna, const char* F1nnb,
                                const char* integrals, int32_t N, int32_t Nc, int32_t Noa,
                                int32_t Nob, int32_t Nva, int32_t Nvb, int32_t limit,
                                double threshold) {
  const int64_t NN = int64_t{N} * N;
  Spin spins[2] = {{Da, Wnna, Dooa, Dvva, ea, Xvoa, Wvoa, Wnoa, Ca, D0nna, D1nna, F1nna, Noa, Nva,
                    Nc + Noa, {}, {}},
                   {Db, Wnnb, Doob, Dvvb, eb, Xvob, Wvob, Wnob, Cb, D0nnb, D1nnb, F1nnb, Nob, Nvb,
                    Nc + Nob, {}, {}}};
  // The slots of Xvo and Wvo are spaced by this size here, not by N * N as in the closed-shell
  // routine: in Wvo the right-hand side is at 0, the residual at size and A p at 2 * size.
  auto size = [](const Spin& s) { return int64_t{s.Nv} * s.Nocc; };
  auto uhf_fock = [&] { jk_fock_stored_multi_uhf(F1nna, F1nnb, D1nna, D1nnb, integrals, N, 1); };
  auto vo_fock = [&](const Spin& s) {
    return mo_block(unpack(read(s.F1nn, packed_size(N)), N), s.Cm, N, s.Nocc, s.Nv, 0, s.Nocc);
  };
  if (master()) {
    std::printf("\n HF Response Contributions:\n");
    std::fflush(stdout);
    for (Spin& s : spins) {
      s.ev = read(s.e, N);
      s.Cm = read(s.C, NN);
      const Vec L = mo_lagrangian(read(s.Wno, NN), s.Cm, N);
      const int32_t No = s.No, Nv = s.Nv;
      Vec P(static_cast<size_t>(NN), 0.0), X(static_cast<size_t>(NN)), Z(static_cast<size_t>(size(s)));
      start_blocks(L, read(s.Doo, int64_t{No} * No), read(s.Dvv, int64_t{Nv} * Nv), s.ev, N, Nc, No, Nv, 0.5,
                   P, X, Z);
      write(s.P, pack(P, N));
      write(s.X, pack(X, N));
      write(s.Wvo, Z, 0);
      write(s.D1nn, pack(ao_of(P, s.Cm, N), N));
    }
  }
  uhf_fock();
  if (master())
    for (Spin& s : spins) {
      Vec Z = read(s.Wvo, size(s));
      // D1nn holds the whole density of one spin, so the factor is -1, not -2 as in the
      // closed-shell routine.
      axpy(Z, vo_fock(s), -1.0);
      write(s.Wvo, Z, 0);
      write(s.Wvo, Z, size(s));
      write(s.Xvo, Vec(static_cast<size_t>(size(s)), 0.0), 0);
    }
  int32_t converged = 0, k = 0;
  double n_prev = 1.0, g = 0.0, g_best = 0.0;
  Vec best[2];  // the solution of the smallest residual g_best, at first 0
  if (master())
    for (int w = 0; w < 2; ++w) {
      const Vec z = read(spins[w].Wvo, size(spins[w]));
      // The residual of the zero solution is the right-hand side itself. The factor 2 matches the
      // one in the iteration, so g and g_best are comparable: two spin residuals of norm 0.5 each
      // give g = sqrt(2 * 0.5) = 1.
      g_best += 2.0 * dot(z, z);
      best[w].assign(z.size(), 0.0);
    }
  g_best = std::sqrt(g_best);
  for (; limit >= 1; ++k) {
    Vec p[2];
    if (master()) {
      Vec z[2];
      double zq = 0.0;
      // The spins are coupled through the Fock build and form one linear system. The conjugation
      // factor therefore needs the sum over both, which is why this loop ends before any direction
      // is updated.
      for (int w = 0; w < 2; ++w) {
        const Spin& s = spins[w];
        z[w].assign(static_cast<size_t>(size(s)), 0.0);
        gaps(z[w], read(s.Wvo, size(s), size(s)), s.ev.data(), s.Nocc, s.Nv, true);
        if (k > 0) zq += dot(z[w], read(s.Wvo, size(s), 2 * size(s)));
      }
      for (int w = 0; w < 2; ++w) {
        const Spin& s = spins[w];
        if (k > 0) axpy(z[w], read(s.Xvo, size(s), size(s)), -zq / n_prev);
        p[w] = z[w];
        write(s.Xvo, p[w], size(s));
        write(s.D1nn, pack(vo_density(p[w], s.Cm, N, s.Nocc), N));
      }
    }
    uhf_fock();
    if (master()) {
      Vec Ap[2], r[2];
      double sr = 0.0, pAp = 0.0;
      for (int w = 0; w < 2; ++w) {
        const Spin& s = spins[w];
        Ap[w] = vo_fock(s);
        gaps(Ap[w], p[w], s.ev.data(), s.Nocc, s.Nv, false);
        write(s.Wvo, Ap[w], 2 * size(s));
        r[w] = read(s.Wvo, size(s), size(s));
        sr += dot(p[w], r[w]);
        pAp += dot(p[w], Ap[w]);
      }
      if (corr_response_direction_is_flat(pAp, preconditioned_norm(p, spins))) {
        // No step along a flat direction; the steps just before may have
        // drifted there too: the solution of the smallest residual is kept.
        converged = -1;
        g = g_best;
        for (int w = 0; w < 2; ++w) write(spins[w].Xvo, best[w], 0);
      } else {
        double nn = pAp, t = 0.0;
        if (nn != 0.0) t = sr / nn;
        else nn = 1.0;
        double rr = 0.0;
        Vec x[2];
        for (int w = 0; w < 2; ++w) {
          const Spin& s = spins[w];
          axpy(r[w], Ap[w], -t);
          rr += 2.0 * dot(r[w], r[w]);
          write(s.Wvo, r[w], size(s));
          x[w] = read(s.Xvo, size(s), 0);
          axpy(x[w], p[w], t);
          write(s.Xvo, x[w], 0);
        }
        g = std::sqrt(rr);
        n_prev = nn;
        converged = iteration_line(k, g, threshold);
        if (g < g_best) {
          g_best = g;
          // x has already been written to its record, so its storage can be handed over. The copy
          // in best is needed because later steps overwrite the record.
          for (int w = 0; w < 2; ++w) best[w] = std::move(x[w]);
        }
      }
    }
    if (share_flag(converged) != 0 || k + 1 >= limit) break;
  }
  if (master()) {
    if (limit >= 1 && converged == 0) report_unconverged("orbital response", limit, g);
    if (converged < 0) corr_response_flat_stop("orbital response", k, g);
    for (Spin& s : spins) insert_response(s.P, s.Xvo, s.D1nn, s.Cm, N, s.Nocc, s.Nv);
  }
  uhf_fock();
  if (!master()) return;
  Vec Dsum(static_cast<size_t>(packed_size(N)), 0.0), Wsum(Dsum.size(), 0.0);
  for (Spin& s : spins) {
    Vec X = unpack(read(s.X, packed_size(N)), N);
    Vec P = unpack(read(s.P, packed_size(N)), N);
    const int32_t Nocc = s.Nocc;
    // The shift is 1 because each spin orbital of the reference holds one electron. From here on
    // the records P and X change from the orbital to the atomic basis.
    finish_weights(X, P, read(s.F1nn, packed_size(N)), s.Cm, s.ev, N, Nocc, 1.0);
    const Vec Dao = pack(ao_of(P, s.Cm, N), N), Wao = pack(ao_of(X, s.Cm, N), N);
    write(s.P, Dao);
    write(s.X, Wao);
    write(s.D1nn, Dao);
    write(s.D0nn, pack(occupied_density(s.Cm, N, 0, Nocc), N));
    axpy(Dsum, Dao, 1.0);
    axpy(Wsum, Wao, 1.0);
  }
  write(D, Dsum);
  write(W, Wsum);
}

// The order of the calls matters. D gains the diagonal blocks first, then the response. F1nn is
// rebuilt after the solver, which uses it and D1nn as scratch. W must stay in the orbital basis
// until all blocks are in, and the reference density is added last so that the Fock builds do not
// see it.
void cc_orbital_relaxation_local(const char* D, const char* W, const char* Wno, const char* C,
                                 const char* e, const char* Wvo, const char* Xvo,
                                 const char* integrals, const char* D0nn, const char* D1nn,
                                 const char* F1nn, int32_t N, int32_t Nocc, int32_t limit,
                                 double threshold) {
  ten_relax_lagrangian_blocks(D, W, Wno, C, Wvo, e, N, Nocc);
  fock(F1nn, D, integrals, N);
  ten_add_fock_vo_block(F1nn, C, Wvo, N, Nocc);
  ten_solve_zvector_cg(integrals, F1nn, D1nn, C, e, Xvo, Wvo, "tmp.Zvo", N, Nocc, limit, threshold);
  ten_add_vo_energy_weighted(W, Xvo, e, N, Nocc);
  ten_add_vo_density(D, C, Xvo, N, Nocc, 0, 1);
  fock(F1nn, D, integrals, N);
  ten_subtract_fock_oo_block(F1nn, C, W, N, Nocc);
  cc_energy_weighted_density_to_ao(W, C, e, N, Nocc);
  cc_add_reference_density(D0nn, D1nn, D, C, N, Nocc);
}

void cc_energy_weighted_density_to_ao(const char* W, const char* C, const char* e, int32_t N,
                                      int32_t Nocc) {
  if (!master()) return;
  Vec X = unpack(read(W, packed_size(N)), N);
  const Vec ev = read(e, N);
  // The reference part of the energy-weighted matrix, equal to what a shift of 2 produces in
  // finish_weights.
  for (int64_t i = 0; i < Nocc; ++i) X[i + N * i] -= 2.0 * ev[i];
  write(W, pack(ao_of(X, read(C, int64_t{N} * N), N), N));
}

void cc_add_reference_density(const char* D0nn, const char* D1nn, const char* D, const char* C,
                              int32_t N, int32_t Nocc) {
  if (!master()) return;
  const Vec T = pack(occupied_density(read(C, int64_t{N} * N), N, 0, Nocc), N);
  Vec d = read(D, packed_size(N));
  // D is updated in place, so a second call would add the reference twice. D1nn receives half the
  // total, D0nn the reference with one electron per orbital.
  axpy(d, T, 2.0);
  write(D, d);
  Vec h = d;
  vec_scale(h.data(), 0.5, static_cast<int64_t>(h.size()));
  write(D1nn, h);
  write(D0nn, T);
}

void cc_density_block_from_lagrangian(const char* out, const char* Wno, const char* C,
                                      const char* d, const char* e, double scale,
                                      double threshold, int32_t N, int32_t n, int32_t first) {
  // For an empty block nothing is written, and an existing out record keeps its content.
  if (!master() || n <= 0) return;
  const int64_t NN = int64_t{N} * N;
  const Vec L = mo_lagrangian(read(Wno, NN), read(C, NN), N);
  const Vec dd = read(d, n), ev = read(e, n);
  Vec B(static_cast<size_t>(n) * n, 0.0);
  // T is the transpose of a diagonal block of L. The offset first applies to L alone: d and e are
  // read from their start and must already begin at the first orbital of the block.
  auto T = [&](int64_t k, int64_t j) { return L[(first + j) + N * (first + k)]; };
  for (int64_t j = 0; j < n; ++j) {
    B[j + n * j] = dd[j];
    for (int64_t k = 0; k < j; ++k) {
      const double x = ev[k] - ev[j];
      // The same quotient as in ten_relax_diagonal_block, multiplied by scale. Pairs within the
      // threshold get 0, and the diagonal comes from d instead of being zero.
      const double v = std::fabs(x) > threshold ? scale * (-0.5 * (T(k, j) - T(j, k)) / x) : 0.0;
      B[k + n * j] = B[j + n * k] = v;
    }
  }
  write(out, B);
}

void cc_cis0_response_densities(const char* D, const char* W, const char* Dvo, const char* C,
                                const char* D0nn, const char* D1nn, const char* Fa,
                                const char* F1nn, const char* integrals, int32_t N, int32_t Nc,
                                int32_t No) {
  const int32_t Nocc = Nc + No, Nv = N - Nocc;
  const int64_t NN = int64_t{N} * N;
  Vec Cm, E, H, Ref;
  if (master()) {
    Cm = read(C, NN);
    E = read(Dvo, int64_t{Nv} * No);
    // H = 1/2 C_v E (N x No); D1 = 1/2 (C_o H^T + H C_o^T), C_o the correlated columns.
    H.assign(static_cast<size_t>(N) * No, 0.0);
    if (Nv > 0 && No > 0) mul(Cm.data() + int64_t{N} * Nocc, E.data(), H.data(), N, Nv, No, 1, 1, 0.5);
    Vec R(static_cast<size_t>(NN), 0.0);
    if (No > 0) mul(Cm.data() + int64_t{N} * Nc, H.data(), R.data(), N, No, N, 1, -1);
    Vec S(R.size());
    for (int64_t q = 0; q < N; ++q)
      for (int64_t p = 0; p < N; ++p) S[p + N * q] = 0.5 * (R[p + N * q] + R[q + N * p]);
    write(D1nn, pack(S, N));
    // For a single element E(a,i) = 1, R carries 1/2, S carries 1/4 in each off-diagonal block,
    // and D, being twice S, carries 1/2.
    write(D, pack(S, N, 2.0));
    Ref = occupied_density(Cm, N, 0, Nocc);
    write(D0nn, pack(Ref, N));
  }
  fock(F1nn, D1nn, integrals, N);
  if (!master()) return;
  const Vec Fao = unpack(read(Fa, packed_size(N)), N), F1 = unpack(read(F1nn, packed_size(N)), N);
  // M(mu, p): core columns 0, correlated occupied 1/2 Fa C_v E, virtual
  // 1/2 Fa C_o E^T; every occupied column += 2 F1 C'.
  Vec M(static_cast<size_t>(NN), 0.0), T(static_cast<size_t>(N) * (Nv > No ? Nv : No));
  if (Nv > 0 && No > 0) {
    mul(Fao.data(), H.data(), M.data() + int64_t{N} * Nc, N, N, No, 1, 1);  // Fa (1/2 C_v E)
    mul(Cm.data() + int64_t{N} * Nc, E.data(), T.data(), N, No, Nv, 1, -1, 0.5);  // 1/2 C_o E^T
    mul(Fao.data(), T.data(), M.data() + int64_t{N} * Nocc, N, N, Nv, 1, 1);
  }
  // Adds to M (beta = 1) and so must come after the products above, which overwrite their columns.
  // It covers the first Nocc columns, and for the core columns it is the only contribution.
  if (Nocc > 0) mul(F1.data(), Cm.data(), M.data(), N, N, Nocc, 1, 1, 2.0, 1.0);
  Vec CM(static_cast<size_t>(NN));
  mul(Cm.data(), M.data(), CM.data(), N, N, N, -1, 1);  // C^T M
  Vec X(static_cast<size_t>(NN));
  // C^T M is symmetrised before the back transformation because pack reads one triangle. The minus
  // sign of W enters through the scale of pack.
  for (int64_t q = 0; q < N; ++q)
    for (int64_t p = 0; p < N; ++p) X[p + N * q] = 0.5 * (CM[p + N * q] + CM[q + N * p]);
  write(W, pack(ao_of(X, Cm, N), N, -1.0));
  // The reference may join D1nn only now: the Fock build above had to see the response density
  // alone.
  Vec d1 = read(D1nn, packed_size(N));
  axpy(d1, pack(Ref, N, 0.5), 1.0);
  write(D1nn, d1);
}

}  // namespace kelvane
