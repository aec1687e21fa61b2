// Hartree-Fock of the in-core program: Coulomb and exchange matrices by one
// sequential pass over the stored two-electron array (or from the fitted
// three-index tensor), DIIS over at most four Fock matrices, diagonalisation
// in the fixed orthonormal basis of the starting orbitals.
#include <cmath>
#include <cstdio>
#include <functional>

#include "correlation/incore/incore.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves the SCF with one loop that does not know how Coulomb and exchange are made: the exact and
// the fitted solver each hand it a callable that fills J and puts the exchange, with its minus
// sign, into the newest Fock slot. A round runs from densities through J and exchange, energy,
// Fock matrices, error vectors and DIIS weights to new orbitals, and the energy must be taken
// before H and J are added to the slots. Orbitals are rows, symmetric matrices are packed lower
// triangles, and a spin density has no factor of two.
constexpr int32_t kMaxIterations = 48;
// The layout in scf_iterate depends on this value: the 9 in its block size is 1 + 2 * 4, and the
// 10 elements of Bm are tri(4).
constexpr int32_t kHistory = 4;

// Element (p, q) with q <= p sits at tri(p) + q; (3, 1) is at 6 + 1 = 7.
inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// One pass over G: Coulomb into Jp (packed, weight w per density element of
// Dc), exchange of each of the `spins` dense densities Dd[k] into the dense
// accumulators Kd[k] (n x n, either orientation); see the caller for the
// final symmetrisation.
void jk_sweep(double* Jp, const double* Dc, double w, int32_t spins, const double* const* Dd, double* const* Kd,
              const double* G, int32_t n) {
  // The pointer only moves forward, so the loops must follow the storage order of G exactly: pair
  // pq outside, pair rs up to pq inside. For n = 2 the order is (00|00), (10|00), (10|10),
  // (11|00), (11|10), (11|11).
  const double* g = G;
  for (int32_t p = 0; p < n; ++p) {
    for (int32_t q = 0; q <= p; ++q) {
      // Integrals with coinciding indices would be counted too often by the updates below, so each
      // coincidence halves the value. This factor covers p = q.
      const double fpq = p == q ? 0.5 : 1.0;
      const int64_t P = tri(p) + q;
      double jpq = 0.0;
      const double dpq = w * Dc[P];
      for (int32_t r = 0; r <= p; ++r) {
        // For r = p the row ends at s = q, so no pair rs beyond pq is visited.
        const int32_t len = r < p ? r + 1 : q + 1;  // s = 0 .. len-1
        // The last element carries the extra halvings (r = s, P = R).
        const int32_t last = len - 1;
        // Only the last element of a row can have r = s or be the pair pq itself, which keeps the
        // inner loops free of tests. For n = 2, (10|10) gets 0.5, (11|00) gets 0.5 * 0.5 = 0.25
        // and (11|11) gets 0.125.
        const double flast = (last == r ? 0.5 : 1.0) * (r == p && last == q ? 0.5 : 1.0);
        double* jr = Jp + tri(r);
        const double* dr = Dc + tri(r);
        // Coulomb: J_rs += w D_pq x; J_pq += w D_rs x.
        double acc = 0.0;
        for (int32_t s = 0; s < last; ++s) {
          const double x = g[s] * fpq;
          jr[s] += dpq * x;
          acc += dr[s] * x;
        }
        {
          const double x = g[last] * fpq * flast;
          jr[last] += dpq * x;
          acc += dr[last] * x;
        }
        jpq += w * acc;
        // Exchange: K_qs -= D_pr x, K_ps -= D_qr x, K_qr -= D_ps x, K_pr -= D_qs x.
        for (int32_t k = 0; k < spins; ++k) {
          const double* D = Dd[k];
          double* K = Kd[k];
          const double dpr = D[static_cast<int64_t>(p) * n + r], dqr = D[static_cast<int64_t>(q) * n + r];
          const double* dp = D + static_cast<int64_t>(p) * n;
          const double* dq = D + static_cast<int64_t>(q) * n;
          double* kq = K + static_cast<int64_t>(q) * n;
          double* kp = K + static_cast<int64_t>(p) * n;
          double sqr = 0.0, spr = 0.0;
          for (int32_t s = 0; s < last; ++s) {
            const double x = g[s] * fpq;
            kq[s] -= dpr * x;
            kp[s] -= dqr * x;
            sqr += dp[s] * x;
            spr += dq[s] * x;
          }
          const double x = g[last] * fpq * flast;
          kq[last] -= dpr * x;
          kp[last] -= dqr * x;
          sqr += dp[last] * x;
          spr += dq[last] * x;
          // The two sums over s belong to single elements in column r, so they are gathered
          // locally and stored once per row.
          kq[r] -= sqr;
          kp[r] -= spr;
        }
        g += len;
      }
      // Added to what is already in Jp[P], because the r = p row has just updated that same
      // element through jr.
      Jp[P] += jpq;
    }
  }
}

// Packed K(a,b) = Kd[a][b] + Kd[b][a] (a > b), 2 Kd[a][a] on the diagonal.
void fold_exchange(double* K, const double* Kd, int32_t n) {
  // The sweep leaves each contribution in just one of the two orientations, so the sum of both is
  // the full matrix element.
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b)
      K[tri(a) + b] = Kd[static_cast<int64_t>(a) * n + b] + Kd[static_cast<int64_t>(b) * n + a];
    K[tri(a) + a] = 2.0 * Kd[static_cast<int64_t>(a) * n + a];
  }
}

// Writes both triangles, so the sweep can read density rows without ordering the indices.
void unpack(double* dense, const double* packed, int32_t n) {
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b)
      dense[static_cast<int64_t>(a) * n + b] = dense[static_cast<int64_t>(b) * n + a] = packed[tri(a) + b];
}

// Dc with weight w is the density behind J, while D holds the spin densities for exchange. Each
// spin gets two n x n squares of scratch, its unpacked density and its accumulator.
void build_jk(double* J, double* const* K, const double* const* D, int32_t spins, const double* Dc, double w,
              const double* G, int32_t n) {
  const int64_t m = tri(n), nn = static_cast<int64_t>(n) * n;
  double* work = mem_take(2 * spins * nn);
  const double* Dd[2];
  double* Kd[2];
  for (int32_t k = 0; k < spins; ++k) {
    double* d = work + 2 * k * nn;
    unpack(d, D[k], n);
    Dd[k] = d;
    Kd[k] = d + nn;
    vec_fill(Kd[k], 0.0, nn);
  }
  vec_fill(J, 0.0, m);
  jk_sweep(J, Dc, w, spins, Dd, Kd, G, n);
  // The first step takes back the halving of diagonal pairs, the second counts rs and sr. For n =
  // 1 and integral g the sweep leaves 2 * w D g / 8 in J, and the two doublings make it w D g. The
  // exchange gets four times -D g / 8, which the fold doubles to -D g.
  for (int32_t a = 0; a < n; ++a) J[tri(a) + a] *= 2.0;
  vec_scale(J, 2.0, m);
  for (int32_t k = 0; k < spins; ++k) fold_exchange(K[k], Kd[k], n);
  mem_release(work);
}

}  // namespace

// Trace of the product of two symmetric matrices; each stored off-diagonal element stands for two.
// A = (1, 2, 3) and B = (4, 5, 6) give 2 * 10 + 4 + 18 = 42.
double icci_trace_packed(const double* A, const double* B, int32_t n) {
  double s = 0.0, d = 0.0;
  for (int32_t a = 0; a < n; ++a) {
    const double* x = A + tri(a);
    const double* y = B + tri(a);
    for (int32_t b = 0; b < a; ++b) s += x[b] * y[b];
    d += x[a] * y[a];
  }
  return 2.0 * s + d;
}

void icci_density(double* D, const double* C, int32_t n, int32_t count) {
  // A spin without electrons, such as beta in a hydrogen atom, gets a zero density and skips the
  // product.
  if (count <= 0) {
    vec_fill(D, 0.0, tri(n));
    return;
  }
  // C^T C over the first count rows, stored packed, so the occupied orbitals must come first in C.
  la_multiply_blocked(C, C, D, n, count, n, 1, -1, 0, 1.0, 0.0);
}

// D is the density of one spin. The weight 2 makes J the Coulomb matrix of both spins, while
// exchange acts within one spin and takes D once.
void icci_build_jk_restricted(double* J, double* K, const double* D, const double* G, int32_t n) {
  double* Ks[1] = {K};
  const double* Ds[1] = {D};
  build_jk(J, Ks, Ds, 1, D, 2.0, G, n);
}

void icci_build_jk_unrestricted(double* J, double* Ka, double* Kb, const double* Da, const double* Db,
                                const double* G, int32_t n) {
  const int64_t m = tri(n);
  double* Dt = mem_take(m);
  // J needs the sum of the spin densities, so its weight is 1 here, and each exchange matrix takes
  // its own density.
  for (int64_t i = 0; i < m; ++i) Dt[i] = Da[i] + Db[i];
  double* Ks[2] = {Ka, Kb};
  const double* Ds[2] = {Da, Db};
  build_jk(J, Ks, Ds, 2, Dt, 1.0, G, n);
  mem_release(Dt);
}

// The SCF iteration shared by the exact and the fitted solver. `build` gets
// (J, alpha slot 0, beta slot 0, Da, Db, Ca, Cb); `after_energy` prints what
// the fitted solver adds before the iteration line.
static void scf_iterate(const double* S, const double* H, double* Ca, double* Cb, double* ea, double* eb, double* E,
                      int32_t n, int32_t Na, int32_t Nb, int32_t closed, double threshold,
                      const std::function<void(double*, double*, double*, const double*, const double*,
                                               const double*, const double*)>& build,
                      const std::function<void(const double*, const double*, const double*)>& after_energy) {
  icci_require_single_process();
  tim_section("SCF Equations", '0');
  tim_section("SCF Equations", '-');
  const int64_t f = tri(n), nn = static_cast<int64_t>(n) * n;
  const int32_t spins = closed ? 1 : 2;
  // Densities, J, Fock and error histories per spin, C0 and scratch.
  double* block = mem_take((1 + 9 * spins) * f + 4 * nn + 24);
  double* Da = block;
  // With the alias, the closed-shell energy can be written as a sum over two spins.
  double* Db = closed ? Da : Da + f;
  double* J = Da + spins * f;
  // Each history has four packed slots, the newest in slot 0. In a closed shell the second pointer
  // of Fh lands inside the error history, so only the first `spins` entries may be used.
  double* Fh[2] = {J + f, J + f + kHistory * f};
  double* Eh[2] = {J + f + spins * kHistory * f, J + f + spins * kHistory * f + kHistory * f};
  double* C0 = J + f + 2 * spins * kHistory * f;
  double* X1 = C0 + nn;
  double* X2 = X1 + nn;
  double* X3 = X2 + nn;
  double* Bm = X3 + nn;   // packed 4 x 4
  double* w = Bm + 10;    // weights
  double* Cs[2] = {Ca, Cb};
  double* es[2] = {ea, eb};
  double* Ds[2] = {Da, Db};
  const int32_t occ[2] = {Na, Nb};

  // The starting orbitals may belong to another geometry, as in the displaced runs of the
  // gradient, and must first be made orthonormal in the present overlap.
  la_gram_schmidt(S, Ca, n);
  if (!closed) la_gram_schmidt(S, Cb, n);
  // C0 stays fixed for the whole run and serves both spins. Error vectors of different rounds are
  // then in the same basis, which their dot products need.
  vec_copy(C0, Ca, nn);
  std::printf("\n it.       energy       energy change    gradient     time\n");
  *E = 0.0;
  int32_t L = 1;
  bool converged = false;
  for (int32_t it = 0;; ++it) {
    for (int32_t k = 0; k < spins; ++k) icci_density(Ds[k], Cs[k], n, occ[k]);
    build(J, Fh[0], closed ? nullptr : Fh[1], Da, Db, Ca, closed ? Ca : Cb);
    // Slot 0 still holds bare exchange here, and J is bare Coulomb. Both are quadratic in the
    // density, hence the factors 0.5; H enters in full.
    double e_new = icci_trace_packed(H, Da, n) + icci_trace_packed(H, Db, n) +
                   0.5 * icci_trace_packed(J, Da, n) + 0.5 * icci_trace_packed(J, Db, n) +
                   0.5 * icci_trace_packed(Fh[0], Da, n) +
                   0.5 * icci_trace_packed(closed ? Fh[0] : Fh[1], Db, n);
    // Must run before H is added to J, since the fitted solver prints the Coulomb energy from it.
    if (after_energy) after_energy(J, Da, Db);
    const double change = it == 0 ? 0.0 : e_new - *E;
    *E = e_new;
    // J now holds H + J, the part common to both spins, and adding it to the exchange in slot 0
    // completes each Fock matrix.
    for (int64_t i = 0; i < f; ++i) J[i] += H[i];
    for (int32_t k = 0; k < spins; ++k) vec_axpy(Fh[k], J, 1.0, f);
    // Error vectors C0 (F D S - S D F) C0^T, packed lower triangle.
    for (int32_t k = 0; k < spins; ++k) {
      // X2 becomes F D S; its transpose is S D F because all three matrices are symmetric, so one
      // triple product gives the whole difference.
      la_multiply_blocked(Fh[k], Ds[k], X1, n, n, n, 0, 0, -1, 1.0, 0.0);
      la_multiply_blocked(X1, S, X2, n, n, n, -1, 0, -1, 1.0, 0.0);
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b)
          X1[static_cast<int64_t>(a) * n + b] = X2[static_cast<int64_t>(a) * n + b] - X2[static_cast<int64_t>(b) * n + a];
      la_multiply_blocked(C0, X1, X2, n, n, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(X2, C0, X3, n, n, n, -1, 1, -1, 1.0, 0.0);
      double* e = Eh[k];
      // The commutator is antisymmetric, so the lower triangle holds all of it.
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b <= a; ++b) e[tri(a) + b] = X3[static_cast<int64_t>(a) * n + b];
    }
    for (int32_t a = 0; a < L; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        double s = 0.0;
        // Both spins add to one overlap matrix, so they share one set of weights.
        for (int32_t k = 0; k < spins; ++k) s += vec_dot(Eh[k] + a * f, Eh[k] + b * f, f);
        Bm[tri(a) + b] = s;
      }
    // Slot 0 is the present round, so this is the norm of its error over all spins.
    const double gradient = std::sqrt(Bm[0]);
    std::printf(" %3d%18.10lf%15.10lf%13.8lf%9.1lf\n", it, *E, change, gradient, tim_section("SCF Equations", 't'));
    std::fflush(stdout);
    la_diis_coefficients(Bm, w, L);
    // The first round never counts as converged, because no diagonalisation has yet filled the
    // orbital energies. Leaving here keeps the orbitals from which the energy was formed.
    if (it > 0 && gradient < threshold) {
      converged = true;
      break;
    }
    for (int32_t k = 0; k < spins; ++k) {
      // X3 serves as a packed matrix here, using only its first tri(n) elements, for the weighted
      // sum of the stored Fock matrices.
      vec_fill(X3, 0.0, f);
      for (int32_t l = 0; l < L; ++l) vec_axpy(X3, Fh[k] + l * f, w[l], f);
      la_multiply_blocked(C0, X3, X1, n, n, n, -1, 0, -1, 1.0, 0.0);
      la_multiply_blocked(X1, C0, X2, n, n, n, -1, 1, 0, 1.0, 0.0);
      la_eigen_symmetric(X2, X1, es[k], n);
      // The eigenvectors are rows in the basis C0; multiplying by C0 returns them to basis
      // functions, still orthonormal in S because C0 is.
      la_multiply_blocked(X1, C0, Cs[k], n, n, n, -1, -1, -1, 1.0, 0.0);
    }
    if (it == kMaxIterations - 1) break;
    // The history grows 1, 2, 3, 4 and then stays at 4, the oldest entry being overwritten.
    L = L + 1 < kHistory ? L + 1 : kHistory;
    for (int32_t k = 0; k < spins; ++k)
      for (int32_t l = L - 2; l >= 0; --l) {
        // The shift starts at the old end, so no entry is overwritten before it has moved. Slot 0
        // keeps its old content until the next round replaces it.
        vec_copy(Fh[k] + (l + 1) * f, Fh[k] + l * f, f);
        vec_copy(Eh[k] + (l + 1) * f, Eh[k] + l * f, f);
      }
  }
  if (!converged)
    std::printf("\n warning: the in-core SCF did not converge in %d iterations; its last orbitals are used\n",
                kMaxIterations);
  mem_release(block);
  tim_section("SCF Equations", '+');
  tim_section("SCF Equations", 'r');
}

// The callable ignores the orbitals it is given and works from the densities; Kb is null in a
// closed shell and is not touched.
void icci_scf_solve(const double* S, const double* H, const double* G, double* Ca, double* Cb, double* ea,
                    double* eb, double* E, int32_t n, int32_t Na, int32_t Nb, int32_t closed, double threshold) {
  scf_iterate(
      S, H, Ca, Cb, ea, eb, E, n, Na, Nb, closed, threshold,
      [&](double* J, double* Ka, double* Kb, const double* Da, const double* Db, const double*, const double*) {
        if (closed)
          icci_build_jk_restricted(J, Ka, Da, G, n);
        else
          icci_build_jk_unrestricted(J, Ka, Kb, Da, Db, G, n);
      },
      nullptr);
}

// T holds, for each occupied orbital i, an n x nfit block with the sum over y of C(i, y) B(xy) in
// row x. The caller provides nocc * n * nfit elements.
void icci_transform_three_index_occupied(double* T, const double* B, const double* C, int32_t n, int32_t nocc,
                                         int32_t nfit) {
  const int64_t block = static_cast<int64_t>(n) * nfit;
  vec_fill(T, 0.0, nocc * block);
  for (int32_t x = 0; x < n; ++x)
    for (int32_t y = 0; y <= x; ++y) {
      const double* b = B + (tri(x) + y) * nfit;
      for (int32_t i = 0; i < nocc; ++i) {
        const double* c = C + static_cast<int64_t>(i) * n;
        vec_axpy(T + i * block + static_cast<int64_t>(x) * nfit, b, c[y], nfit);
        // B stores each pair once, so an off-diagonal pair also feeds row y; a diagonal pair must
        // be added only once.
        if (x != y) vec_axpy(T + i * block + static_cast<int64_t>(y) * nfit, b, c[x], nfit);
      }
    }
}

namespace {

// Exchange of one spin into K (added) and its fitted density into d (added),
// from the transformed block T of its nocc orbitals; a null K or d is not
// formed.
void ri_exchange_spin(double* K, double* d, const double* T, double* Q, const double* C, const double* Vinv,
                      int32_t n, int32_t nocc, int32_t nfit) {
  const int64_t block = static_cast<int64_t>(n) * nfit;
  for (int32_t i = 0; i < nocc; ++i) {
    const double* Ti = T + i * block;
    // Q = Ti V^-1 is shared: times Ti^T it gives the exchange of orbital i, and contracted with
    // the orbital's coefficients its share of the fitted density.
    la_multiply_blocked(Ti, Vinv, Q, n, nfit, nfit, -1, 0, -1, 1.0, 0.0);
    if (K) la_multiply_blocked(Ti, Q, K, n, nfit, n, -1, 1, 0, -1.0, 1.0);
    if (d) la_multiply_blocked(C + static_cast<int64_t>(i) * n, Q, d, 1, n, nfit, -1, -1, -1, 1.0, 1.0);
  }
}

}  // namespace

// J and K may each be null, and then that matrix is not formed. C holds the occupied orbitals of
// one spin as rows.
void icci_fit_jk_ri_restricted(double* J, double* K, const double* C, const double* B, const double* Vinv,
                               int32_t n, int32_t nocc, int32_t nfit) {
  const int64_t m = tri(n), block = static_cast<int64_t>(n) * nfit;
  double* T = mem_take(nocc * block + block + nfit);
  double* Q = T + nocc * block;
  double* d = J ? Q + block : nullptr;
  if (d) vec_fill(d, 0.0, nfit);
  if (K) vec_fill(K, 0.0, m);
  icci_transform_three_index_occupied(T, B, C, n, nocc, nfit);
  ri_exchange_spin(K, d, T, Q, C, Vinv, n, nocc, nfit);
  // J(xy) is the product of B(xy) with the fitted density. The factor 2 counts the second spin,
  // which d does not contain.
  if (J) la_multiply_blocked(B, d, J, static_cast<int32_t>(m), nfit, 1, -1, -1, -1, 2.0, 0.0);
  mem_release(T);
}

void icci_build_jk_ri_restricted(double* J, double* K, const double* C, const double* B, const double* Vinv,
                                 int32_t n, int32_t nocc, int32_t nfit) {
  icci_fit_jk_ri_restricted(J, K, C, B, Vinv, n, nocc, nfit);
  std::printf("FK:\n");
  vec_print_matrix(K, n, 0, 0);
}

void icci_build_jk_ri_unrestricted(double* J, double* Ka, double* Kb, const double* Ca, const double* Cb,
                                   const double* B, const double* Vinv, int32_t n, int32_t Na, int32_t Nb,
                                   int32_t nfit) {
  const int64_t m = tri(n), block = static_cast<int64_t>(n) * nfit;
  // One scratch block, sized for the spin with more electrons, serves both spins in turn.
  const int32_t nocc = Na > Nb ? Na : Nb;
  double* T = mem_take(nocc * block + block + nfit);
  double* Q = T + nocc * block;
  double* d = Q + block;
  // Cleared once before the loop and not between spins, so d ends as the fitted density of all
  // electrons and J needs the factor 1, not 2.
  vec_fill(d, 0.0, nfit);
  double* Ks[2] = {Ka, Kb};
  const double* Cs[2] = {Ca, Cb};
  const int32_t occ[2] = {Na, Nb};
  for (int32_t k = 0; k < 2; ++k) {
    vec_fill(Ks[k], 0.0, m);
    icci_transform_three_index_occupied(T, B, Cs[k], n, occ[k], nfit);
    ri_exchange_spin(Ks[k], d, T, Q, Cs[k], Vinv, n, occ[k], nfit);
  }
  la_multiply_blocked(B, d, J, static_cast<int32_t>(m), nfit, 1, -1, -1, -1, 1.0, 0.0);
  mem_release(T);
}

// Unlike the exact solver, the callable here ignores the densities and builds from the current
// orbitals, whose first Na or Nb rows are the occupied ones.
void icci_ri_scf_solve(const double* S, const double* H, const double* Vinv, const double* B, double* Ca, double* Cb,
                       double* ea, double* eb, double* E, int32_t n, int32_t Na, int32_t Nb, int32_t closed,
                       int32_t nfit, double threshold) {
  scf_iterate(
      S, H, Ca, Cb, ea, eb, E, n, Na, Nb, closed, threshold,
      [&](double* J, double* Ka, double* Kb, const double*, const double*, const double* Ca_now,
          const double* Cb_now) {
        if (closed)
          icci_build_jk_ri_restricted(J, Ka, Ca_now, B, Vinv, n, Na, nfit);
        else
          icci_build_jk_ri_unrestricted(J, Ka, Kb, Ca_now, Cb_now, B, Vinv, n, Na, Nb, nfit);
      },
      [&](const double* J, const double* Da, const double* Db) {
        std::printf("EJ=%12.8lf\n", 0.5 * icci_trace_packed(J, Da, n) + 0.5 * icci_trace_packed(J, Db, n));
      });
}

}  // namespace kelvane
