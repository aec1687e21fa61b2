// Spin-orbital CC2 ground state: the residual by explicit contractions and
// the Jacobi iteration.
#include <cmath>
#include <cstdio>

#include "correlation/solvers.h"
#include "generated/setup/block_index.h"
#include "generated/drivers/cc_support.h"
#include "generated/drivers/drivers_cc2.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves the spin-orbital CC2 equations for the ground state and for one excited state. Everything
// rests on gen_s_cc2_residual, which maps amplitudes to an energy and a residual. gen_s_cc2 drives
// that residual to zero and writes the amplitudes to records. gen_s_cc2_response reads them back
// and looks for an eigenvector of the residual's derivative, which gen_s_cc2_jacobian gets by
// calling the residual at displaced amplitudes. A change to the residual therefore reaches the
// excitation energies without further work.
constexpr double kSpinOrbitalThreshold = 1e-8;
constexpr int32_t kSpinOrbitalIterations = 128;
// Number of trial and residual pairs the response solver keeps; it also sizes the DIIS matrix
// there. The ground state uses gen_diis_depth() instead.
constexpr int32_t kHistory = 8;

using Ix = GenBlockIndex;

}  // namespace

// Overwrites E, R1 and R2. The amplitudes need not be converged, since the Jacobian passes
// displaced ones. The outputs must not overlap t1 or t2, which are still read after R1 has been
// started.
void gen_s_cc2_residual(double* E, double* R1, double* R2, const double* t1, const double* t2, const double* Foo,
                        const double* Fvo, const double* Fvv, const double* Roooo, const double* Rvooo,
                        const double* Rvvoo, const double* Rvovo, const double* Rvvvo, const double* Rvvvv,
                        int32_t No, int32_t Nv) {
  const Ix x{No, Nv};
  // Both doubles index pairs run over their full range, with no packing. Sums over antisymmetric
  // pairs therefore count each pair twice and carry 1/2, or 1/4 for two such pairs.
  const int64_t o = No, v = Nv, n1 = v * o, n2 = n1 * n1;
  // Scratch: oo, vo, vv, vooo (two), vvvo, oooo, vvoo.
  double* Xoo = mem_take(o * o + v * o + v * v + 2 * v * o * o * o + v * v * v * o + o * o * o * o + n2);
  double* Xvo = Xoo + o * o;
  double* Xvv = Xvo + v * o;
  double* L = Xvv + v * v;
  double* H = L + v * o * o * o;
  double* X4 = H + v * o * o * o;
  double* O4 = X4 + v * v * v * o;
  double* Y = O4 + o * o * o * o;

  // Energy.
  double e = vec_dot(Fvo, t1, n1) + vec_dot(Rvvoo, t2, n2) / 4, e3 = 0.0;
  // The weight is 1/2 where t2 has 1/4, because t1 t1 is not antisymmetrised: its exchange part
  // would give the same sum again.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) e3 += Rvvoo[x.vvoo(a, b, i, j)] * t1[x.vo(a, i)] * t1[x.vo(b, j)];
  *E = e + 0.5 * e3;

  // ---------------------------------------------------------- singles
  vec_copy(R1, Fvo, n1);
  // q(c,k) = sum_ld t(d,l) Rvvoo(c,d,k,l)
  double* q = Xvo;
  // Built first because P and the t2 term both use it. Adding q to Fvo lets terms 8 and 14 share
  // the loops of terms 6 and 9.
  for (int64_t k = 0; k < o; ++k)
    for (int64_t c = 0; c < v; ++c) {
      double s = 0.0;
      for (int64_t l = 0; l < o; ++l)
        for (int64_t d = 0; d < v; ++d) s += t1[x.vo(d, l)] * Rvvoo[x.vvoo(c, d, k, l)];
      q[x.vo(c, k)] = s;
    }
  // W(c,a) = sum_kd t(d,k) Rvvvo(c,d,a,k) (term 5) and, in the same vv
  // array afterwards, the term-13 intermediate.
  double* W = Xvv;
  // W stays valid only until the R1 loop has used it, since Z takes over the same memory.
  for (int64_t a = 0; a < v; ++a)
    for (int64_t c = 0; c < v; ++c) {
      double s = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d) s += t1[x.vo(d, k)] * Rvvvo[x.vvvo(c, d, a, k)];
      W[x.vv(c, a)] = s;
    }
  // P(k,i) = sum_c t(c,i) Fvo(c,k) + sum_ld t(d,l) Rvooo(d,i,l,k) + sum_c t(c,i) q(c,k)
  //          + 1/2 sum_lcd t(d,c,i,l) Rvvoo(d,c,k,l)          (terms 6, 7, 8, 12)
  double* P = Xoo;
  // P gathers the factors of -t(a,k), so four terms cost one contraction in the R1 loop. It needs
  // the finished q.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t k = 0; k < o; ++k) {
      double s = 0.0;
      for (int64_t c = 0; c < v; ++c) s += t1[x.vo(c, i)] * (Fvo[x.vo(c, k)] + q[x.vo(c, k)]);
      for (int64_t l = 0; l < o; ++l)
        for (int64_t d = 0; d < v; ++d) s += t1[x.vo(d, l)] * Rvooo[x.vooo(d, i, l, k)];
      // Here c and d run over both orders, hence the 1/2 when this is added.
      double s12 = 0.0;
      for (int64_t l = 0; l < o; ++l)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t d = 0; d < v; ++d) s12 += t2[x.vvoo(d, c, i, l)] * Rvvoo[x.vvoo(d, c, k, l)];
      P[x.oo(k, i)] = s + 0.5 * s12;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double s = 0.0;
      for (int64_t c = 0; c < v; ++c) s += Fvv[x.vv(a, c)] * t1[x.vo(c, i)];                       // 2
      for (int64_t k = 0; k < o; ++k) s -= Foo[x.oo(i, k)] * t1[x.vo(a, k)];                       // 3
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) s -= Rvovo[x.vovo(a, k, c, i)] * t1[x.vo(c, k)];           // 4
      for (int64_t c = 0; c < v; ++c) s += t1[x.vo(c, i)] * W[x.vv(c, a)];                         // 5
      for (int64_t k = 0; k < o; ++k) s -= t1[x.vo(a, k)] * P[x.oo(k, i)];                         // 6-8, 12
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) s += t2[x.vvoo(a, c, i, k)] * (Fvo[x.vo(c, k)] + q[x.vo(c, k)]);  // 9, 14
      // Terms 10 and 11 share h because both need the same 1/2: one sums over both orders of c and
      // d, the other over both orders of k and l.
      double h = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t d = 0; d < v; ++d) h += t2[x.vvoo(d, c, i, k)] * Rvvvo[x.vvvo(d, c, a, k)];  // 10
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t d = 0; d < v; ++d) h -= t2[x.vvoo(d, a, l, k)] * Rvooo[x.vooo(d, i, l, k)];  // 11
      R1[x.vo(a, i)] += s + 0.5 * h;
    }
  // Term 13: -1/2 sum_c t(c,i) Z(c,a), Z(c,a) = sum_dlk t(a,d,l,k) Rvvoo(c,d,l,k).
  double* Z = Xvv;
  // Overwrites W, so this loop cannot move above the R1 loop that reads W.
  for (int64_t a = 0; a < v; ++a)
    for (int64_t c = 0; c < v; ++c) {
      double s = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t d = 0; d < v; ++d) s += t2[x.vvoo(a, d, l, k)] * Rvvoo[x.vvoo(c, d, l, k)];
      Z[x.vv(c, a)] = s;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double s = 0.0;
      for (int64_t c = 0; c < v; ++c) s += t1[x.vo(c, i)] * Z[x.vv(c, a)];
      R1[x.vo(a, i)] -= 0.5 * s;
    }

  // ---------------------------------------------------------- doubles
  vec_copy(R2, Rvvoo, n2);
  // X4(a,b,c,j) = Rvvvo(a,b,c,j) + sum_d Rvvvv(a,b,c,d) t(d,j)   (terms 2 and 4)
  for (int64_t j = 0; j < o; ++j)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // Putting the bare integral into X4 lets one later contraction with t(c,i) yield both
          // terms. This is the one step that scales as v^4 o, and the only use of Rvvvv.
          double s = Rvvvo[x.vvvo(a, b, c, j)];
          for (int64_t d = 0; d < v; ++d) s += Rvvvv[x.vvvv(a, b, c, d)] * t1[x.vo(d, j)];
          X4[x.vvvo(a, b, c, j)] = s;
        }
  // L(a,k,i,j) = Rvooo(a,k,i,j) - sum_c t(c,j) Rvovo(a,k,c,i) + sum_c t(c,i) Rvovo(a,k,c,j)   (3, 6)
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t a = 0; a < v; ++a) {
          double s = Rvooo[x.vooo(a, k, i, j)];
          for (int64_t c = 0; c < v; ++c)
            s += t1[x.vo(c, i)] * Rvovo[x.vovo(a, k, c, j)] - t1[x.vo(c, j)] * Rvovo[x.vovo(a, k, c, i)];
          L[x.vooo(a, k, i, j)] = s;
        }
  // H(b,k,i,j) = sum_cd t(d,i) t(c,j) Rvvvo(d,c,b,k)   (term 7), through
  // Y(c,b,k,i) = sum_d t(d,i) Rvvvo(d,c,b,k).
  for (int64_t i = 0; i < o; ++i)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t c = 0; c < v; ++c) {
          // Contracting one t at a time costs about o^2 v^3 and then o^3 v^2 steps, instead of o^3
          // v^3 for both sums together.
          double s = 0.0;
          for (int64_t d = 0; d < v; ++d) s += t1[x.vo(d, i)] * Rvvvo[x.vvvo(d, c, b, k)];
          Y[x.vvoo(c, b, k, i)] = s;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b) {
          double s = 0.0;
          for (int64_t c = 0; c < v; ++c) s += t1[x.vo(c, j)] * Y[x.vvoo(c, b, k, i)];
          H[x.vooo(b, k, i, j)] = s;
        }
  // O4(l,k,i,j) = Roooo(l,k,i,j) + K(j,l,k,i) - K(i,l,k,j) + sum_cd t(c,i) t(d,j) Rvvoo(c,d,l,k)
  // with K(j,l,k,i) = sum_c t(c,i) Rvooo(c,j,l,k)   (terms 5, 8, 9); the
  // last sum through Y(d,l,k,i) = sum_c t(c,i) Rvvoo(c,d,l,k).
  for (int64_t i = 0; i < o; ++i)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t l = 0; l < o; ++l)
        for (int64_t d = 0; d < v; ++d) {
          double s = 0.0;
          for (int64_t c = 0; c < v; ++c) s += t1[x.vo(c, i)] * Rvvoo[x.vvoo(c, d, l, k)];
          Y[x.vooo(d, l, k, i)] = s;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l) {
          double s = Roooo[x.oooo(l, k, i, j)];
          // The two products differ by exchanging i and j, with opposite signs, so O4 stays
          // antisymmetric in that pair.
          for (int64_t c = 0; c < v; ++c)
            s += t1[x.vo(c, i)] * Rvooo[x.vooo(c, j, l, k)] - t1[x.vo(c, j)] * Rvooo[x.vooo(c, i, l, k)];
          for (int64_t d = 0; d < v; ++d) s += t1[x.vo(d, j)] * Y[x.vooo(d, l, k, i)];
          O4[x.oooo(l, k, i, j)] = s;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double s = 0.0;
          // Term 2 needs the exchange of i and j. Reading Rvvvo with b and a swapped supplies its
          // minus sign. Term 4 needs no second part, as the sum over c and d in X4 already covers
          // both orders.
          for (int64_t c = 0; c < v; ++c)
            s += t1[x.vo(c, i)] * X4[x.vvvo(a, b, c, j)] + t1[x.vo(c, j)] * Rvvvo[x.vvvo(b, a, c, i)];  // 2, 4
          // The second product is the exchange of a and b, with opposite sign. L changes sign with
          // i and j, so reading it as (b,k,j,i) gives the minus; H is read in the original order
          // and gets the minus explicitly.
          for (int64_t k = 0; k < o; ++k)
            s -= t1[x.vo(b, k)] * (L[x.vooo(a, k, i, j)] + H[x.vooo(a, k, i, j)]) +
                 t1[x.vo(a, k)] * (L[x.vooo(b, k, j, i)] - H[x.vooo(b, k, i, j)]);                  // 3, 6, 7
          // No exchange of a and b is added here: O4 changes sign when l and k are swapped, so the
          // double sum already contains it.
          for (int64_t k = 0; k < o; ++k) {
            double u = 0.0;
            for (int64_t l = 0; l < o; ++l) u += t1[x.vo(a, l)] * O4[x.oooo(l, k, i, j)];
            s += t1[x.vo(b, k)] * u;                                                                // 5, 8, 9
          }
          // The doubles amplitudes enter this residual through the Fock blocks alone; the rest is
          // V and its products with t1. This is what sets CC2 apart from CCSD.
          for (int64_t c = 0; c < v; ++c)
            s += Fvv[x.vv(b, c)] * t2[x.vvoo(a, c, i, j)] + Fvv[x.vv(a, c)] * t2[x.vvoo(c, b, i, j)];  // 10
          for (int64_t k = 0; k < o; ++k)
            s -= Foo[x.oo(i, k)] * t2[x.vvoo(a, b, k, j)] + Foo[x.oo(j, k)] * t2[x.vvoo(a, b, i, k)];
          R2[x.vvoo(a, b, i, j)] += s;
        }
  // Xoo is the start of the whole scratch area, so this releases the other pieces too.
  mem_release(Xoo);
}

// Sets the energy and writes both amplitude records in the layout that gen_s_cc2_response reads,
// so this has to run first for the same system.
void gen_s_cc2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
               int32_t nv) {
  std::puts("\n CC2:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  // The amplitudes and residuals sit behind the nine integral blocks, starting at b.end.
  double* base = mem_take(gen_nine_blocks_doubles(no, nv) + 2 * (n1 + n2));
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  double* T1 = b.end;
  double* T2 = T1 + n1;
  double* R1 = T2 + n2;
  double* R2 = R1 + n1;
  // T2 follows T1, so one fill clears both. The updates then act on zero amplitudes with Fvo and V
  // as the residual, which gives the first-order start.
  vec_fill(T1, 0.0, n1 + n2);
  gk_s_amp_t1_update(T1, b.fvo, b.foo, b.fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, b.rvvoo, b.foo, b.fvv, 0.0, no, nv);
  {
    const GenSNorms t = gen_s_norms(T1, T2, no, nv);
    // These starting values leave out the t1 t1 part of the energy, which the residual includes
    // from the first pass on.
    const double e1 = vec_dot(b.fvo, T1, n1), e2 = vec_dot(b.rvvoo, T2, n2) / 4;
    std::printf(" E1=%14.10lf, T1=%12.8lf\n", e1, t.n1);
    std::printf(" E2=%14.10lf, T2=%12.8lf\n", e2, t.n2);
    std::printf(" E =%14.10lf, T =%12.8lf\n", e1 + e2, t.n);
    std::fflush(stdout);
  }
  double e = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CC2", kSpinOrbitalIterations);
  const GenDiisPart parts[2] = {{T1, n1}, {T2, n2, 2, no, nv}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t it = 0; it < watch.limit(); ++it) {
    gen_s_cc2_residual(&e, R1, R2, T1, T2, b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo,
                       b.rvvvv, no, nv);
    const GenSNorms t = gen_s_norms(T1, T2, no, nv), r = gen_s_norms(R1, R2, no, nv);
    std::printf(" E=%14.10lf T=%10.8lf,%10.8lf G=%10.8lf,%10.8lf\n", e, t.n1, t.n2, r.n1, r.n2);
    std::fflush(stdout);
    g = r.n;
    watch.check(g, e);
    // Tested before the update, so on convergence the stored amplitudes are the ones that gave e
    // and g.
    if (g <= kSpinOrbitalThreshold) {
      converged = true;
      break;
    }
    // The current amplitudes must be saved before the updates change them in place.
    diis.save();
    gk_s_amp_t1_update(T1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, R2, b.foo, b.fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, g, kSpinOrbitalThreshold);
  rec_write(tvo, 0, T1, 8 * n1);
  rec_write(tvvoo, 0, T2, 8 * n2);
  *energy = e;
  mem_release(base);
}

// Derivative of the residual at T along X, from a four-point central difference with unit steps.
// No small step is needed: the residual is a polynomial of at most fourth degree in the
// amplitudes, and the formula is exact up to that degree apart from rounding. For x^4 at x = 1 it
// gives (1 - 0 + 128 - 81) / 12 = 4.
void gen_s_cc2_jacobian(double* S1, double* S2, const double* T1, const double* T2, const double* X1,
                        const double* X2, const double* Foo, const double* Fvo, const double* Fvv,
                        const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                        const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t n1 = int64_t{Nv} * No, n2 = n1 * n1;
  double* U1 = mem_take(2 * (n1 + n2));
  double* U2 = U1 + n1;
  double* G1 = U2 + n2;
  double* G2 = G1 + n1;
  vec_fill(S1, 0.0, n1);
  vec_fill(S2, 0.0, n2);
  // The weights add up to zero, so the residual at T itself cancels even where it is not exactly
  // zero.
  const double h[4] = {-2.0, -1.0, 1.0, 2.0}, w[4] = {1.0 / 12, -8.0 / 12, 8.0 / 12, -1.0 / 12};
  for (int k = 0; k < 4; ++k) {
    vec_copy(U1, T1, n1);
    vec_copy(U2, T2, n2);
    vec_axpy(U1, X1, h[k], n1);
    vec_axpy(U2, X2, h[k], n2);
    double e = 0.0;
    // The residual overwrites its outputs, so it goes to G1 and G2 and is then added to S1 and S2
    // with its weight.
    gen_s_cc2_residual(&e, G1, G2, U1, U2, Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv, No, Nv);
    vec_axpy(S1, G1, w[k], n1);
    vec_axpy(S2, G2, w[k], n2);
  }
  mem_release(U1);
}

// Adds one excitation energy to the value the caller passes in energy. state counts from zero and
// must be below n1. It only selects the starting vector; nothing later ties the iteration to that
// root.
void gen_s_cc2_response(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy,
                        int32_t state, int32_t no, int32_t nv) {
  std::puts("\n CC2:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1, n = n1 + n2;
  // The CIS matrix is a packed triangle of n1 (n1 + 1) / 2 elements, while its eigenvectors need
  // the full square.
  double* base = mem_take(gen_nine_blocks_doubles(no, nv) + 3 * n + n1 * (n1 + 1) / 2 + n1 * n1 + n1 +
                          2 * kHistory * n + kHistory * kHistory + kHistory);
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  double* T1 = b.end;
  double* T2 = T1 + n1;
  // X2 follows X1 and S2 follows S1, so calls on X1 or S1 with length n treat singles and doubles
  // as one vector.
  double* X1 = T2 + n2;
  double* X2 = X1 + n1;
  double* S1 = X2 + n2;
  double* S2 = S1 + n1;
  double* A = S2 + n2;
  double* V = A + n1 * (n1 + 1) / 2;
  double* ev = V + n1 * n1;
  double* trials = ev + n1;
  double* residuals = trials + kHistory * n;
  double* B = residuals + kHistory * n;
  double* c = B + kHistory * kHistory;
  rec_read(tvo, 0, T1, 8 * n1);
  rec_read(tvvoo, 0, T2, 8 * n2);

  gk_s_cis_matrix(A, b.foo, b.fvv, b.rvovo, no, nv);
  la_jacobi_eigen(A, V, ev, static_cast<int32_t>(n1), 0);
  std::printf(" E1=%13.10lf\n", ev[state]);
  std::puts(" T1:");
  vec_print_matrix(V + n1 * state, nv, no, 0);
  std::fflush(stdout);
  // The start has no doubles; they come in with the first update.
  vec_copy(X1, V + n1 * state, n1);
  vec_fill(X2, 0.0, n2);

  // <x,y> over a whole vector: singles plus a quarter of the doubles.
  auto dot = [&](const double* x, const double* y) { return vec_dot(x, y, n1) + vec_dot(x + n1, y + n1, n2) / 4; };
  // slot is the next place to write and stored the number filled. After eight passes slot returns
  // to 0 and the oldest pair is replaced. Their order does not matter, since a pair and its
  // coefficient share one index.
  int32_t stored = 0, slot = 0;
  double omega = 0.0, g = 0.0;
  bool converged = false;
  for (int32_t it = 0; it < kSpinOrbitalIterations; ++it) {
    gen_s_cc2_jacobian(S1, S2, T1, T2, X1, X2, b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvvoo, b.rvovo, b.rvvvo,
                       b.rvvvv, no, nv);
    // Rayleigh quotient of the trial vector. Subtracting omega X next turns S1 and S2 into the
    // eigenvalue residual.
    omega = dot(X1, S1) / dot(X1, X1);
    vec_axpy(S1, X1, -omega, n);
    g = std::sqrt(dot(S1, S1));
    std::printf(" E=%14.10lf g=%10.8lf\n", omega, g);
    std::fflush(stdout);
    if (g <= kSpinOrbitalThreshold) {
      converged = true;
      break;
    }
    // Copies are needed because X1 and S1 are overwritten by the combination below.
    vec_copy(trials + slot * n, X1, n);
    vec_copy(residuals + slot * n, S1, n);
    if (stored < kHistory) ++stored;
    slot = (slot + 1) % kHistory;
    // Packed lower triangle: k = 2, l = 1 goes to element 4, and eight pairs fill 36 of the 64
    // places. It is rebuilt in full because a slot may have been replaced.
    for (int32_t k = 0; k < stored; ++k)
      for (int32_t l = 0; l <= k; ++l) B[l + k * (k + 1) / 2] = dot(residuals + l * n, residuals + k * n);
    la_diis_coefficients(B, c, stored);
    vec_fill(X1, 0.0, n);
    vec_fill(S1, 0.0, n);
    // Trials and residuals take the same coefficients, so the update below starts from a matching
    // pair.
    for (int32_t k = 0; k < stored; ++k) {
      vec_axpy(X1, trials + k * n, c[k], n);
      vec_axpy(S1, residuals + k * n, c[k], n);
    }
    gk_s_amp_t1_update(X1, S1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(X2, S2, b.foo, b.fvv, 0.0, no, nv);
    // Combination and update change the length of X. The residual norm is compared with an
    // absolute threshold, so X has to be brought back to length one under dot.
    vec_scale(X1, std::sqrt(1.0 / dot(X1, X1)), n);
  }
  corr_stop_unless_converged(converged, "The CC2 excitation", kSpinOrbitalIterations, g, kSpinOrbitalThreshold);
  *energy += omega;
  mem_release(base);
}

}  // namespace kelvane
