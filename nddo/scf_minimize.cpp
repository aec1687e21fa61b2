// Quasi-Newton orbital-rotation SCF shared by the overlap and reference-
// density members; each member supplies its energy evaluation.
#include "nddo/scf_minimize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/fock_kernels.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"

namespace kelvane {

namespace {

// Two direction arrays of this many vectors of length L are reserved per run, so raising it costs
// memory as well as work in each step.
constexpr int32_t kHistory = 32;

// What distinguishes the block-sparse member from the supermatrix members.
struct Rules {
  // Also the capacity of U and V. At most one pair is added per iteration and a full history
  // forces a reset on the next one, so the index never passes the end.
  int32_t history = kHistory;    // pairs before the history is reset
  bool householder = false;      // block eigensolver: Householder, else Jacobi
  // When false, a rise in energy is tolerated once the largest angle is down to 0.01. When true,
  // halving goes on until 1e-11, and reaching that ends the minimisation. Either way the sixteenth
  // trial is taken as it stands.
  bool strict_search = false;    // accept only a lower energy; stop on a vanishing step
  // Iteration 0 is a reset and has no predecessor, so 1 is the earliest iteration that can form a
  // pair; 2 also skips the change between iterations 0 and 1.
  int32_t first_update = 1;      // first iteration that adds a BFGS pair
  double converged = 1e-9;       // largest gradient element
  // Consumed by printf in run() with an int and three doubles in this order: iteration, energy,
  // largest gradient element, largest angle.
  const char* line = " it=%3d: E=%18.12lf g=%12.10lf x=%12.10lf\n";
};

// Lower triangle with diagonal, row i starting at i(i+1)/2; n = 3 gives 6. The cast comes before
// the product because n(n+1) leaves 32 bits from n = 46341 on.
inline int64_t packed_size(int32_t n) { return static_cast<int64_t>(n) * (n + 1) / 2; }

// D = sum over rows p < rows of c_p c_p^T (packed).
void orbital_density(double* D, const double* C, int32_t rows, int32_t n) {
  // The rows are accumulated, so the matrix must start at zero; with rows = 0 this zero matrix is
  // the result.
  std::memset(D, 0, sizeof(double) * packed_size(n));
  for (int32_t p = 0; p < rows; ++p) {
    const double* c = C + static_cast<int64_t>(p) * n;
    // Row i of the triangle receives c[i] times the first i + 1 elements of c, which covers every
    // pair j <= i once.
    for (int32_t i = 0; i < n; ++i) vec_axpy(D + static_cast<int64_t>(i) * (i + 1) / 2, c, c[i], i + 1);
  }
}

// out = X A X (all packed); T an n x n scratch.
void sandwich(double* out, const double* X, const double* A, double* T, int32_t n) {
  // In these calls the three flags describe the two factors and the result: 0 is packed, -1 dense,
  // 1 dense and transposed. The half product X A is not symmetric and therefore needs the dense T.
  la_multiply_blocked(X, A, T, n, n, n, 0, 0, -1, 1.0, 0.0);
  la_multiply_blocked(T, X, out, n, n, n, -1, 0, 0, 1.0, 0.0);
}

// T = C F C^T (dense), W an n x n scratch.
void orbital_matrix(double* T, const double* C, const double* F, double* W, int32_t n) {
  // Orbitals are the rows of C, so element (p, q) of T couples orbital p with orbital q. W holds C
  // F between the two products and must not overlap C or T.
  la_multiply_blocked(C, F, W, n, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(W, C, T, n, n, n, -1, 1, -1, 1.0, 0.0);
}

// The energy of the current orbitals, with the Fock matrices Fa and Fb in
// the orthonormal basis (Fb may be Fa in the closed shell).
struct Evaluation {
  // Must also refresh the Fock matrices for the same C: the minimiser reads them after the call
  // without passing the orbitals again.
  virtual double energy(const double* C) = 0;
  virtual const double* fock_alpha() const = 0;
  virtual const double* fock_beta() const = 0;
  virtual ~Evaluation() = default;
};

// State of one minimisation over L rotation angles. Angles, gradient and preconditioner share one
// layout: closed-open, then closed-virtual, then open-virtual, with the lower orbital as the slow
// index. For n = 6, Na = 3, Nb = 2 the blocks hold 2, 6 and 3 angles, starting at 0, 2 and 8. The
// sizes and rules must be set before take().
struct Minimizer {
  int32_t n, Na, Nb, L;
  bool closed;
  Rules rules;
  bool stop = false;  // the line search asks for a last iteration
  // Borrowed from the caller and updated in place; release() leaves them alone.
  double *C, *e;
  double *Ta, *Tb, *Tw;            // C F C^T of alpha, beta; scratch
  // P is the diagonal starting inverse Hessian, d the unsigned direction, x the trial angles and s
  // the accepted ones; gp and dp keep the previous gradient and direction. U and V store the
  // update pairs, one vector of length L after another.
  double *g, *P, *d, *x, *s, *gp, *dp, *U, *V, *pairs, *saved, *block, *vectors, *rows;
  int32_t npairs = 0;

  void take(double* orbitals, double* energies) {
    C = orbitals;
    e = energies;
    // L is zero when there is nothing to rotate, for example with every orbital doubly occupied;
    // the floor of 1 keeps the requests non-empty.
    const int64_t nn = static_cast<int64_t>(n) * n, l = std::max<int64_t>(L, 1);
    Ta = mem_take<double>(nn);
    Tb = mem_take<double>(nn);
    Tw = mem_take<double>(nn);
    g = mem_take<double>(l);
    P = mem_take<double>(l);
    d = mem_take<double>(l);
    x = mem_take<double>(l);
    s = mem_take<double>(l);
    gp = mem_take<double>(l);
    dp = mem_take<double>(l);
    U = mem_take<double>(rules.history * l);
    V = mem_take<double>(rules.history * l);
    pairs = mem_take<double>(2 * l);
    saved = mem_take<double>(nn);
    block = mem_take<double>(packed_size(n));
    vectors = mem_take<double>(nn);
    rows = mem_take<double>(nn);
  }
  void release() {
    // Exact reverse of the order in take(); a new array has to be added in both places.
    for (double* p : {rows, vectors, block, saved, pairs, V, U, dp, gp, s, x, d, P, g, Tw, Tb, Ta}) mem_release(p);
  }

  void orbital_matrices(const Evaluation& ev) {
    orbital_matrix(Ta, C, ev.fock_alpha(), Tw, n);
    // In the closed shell Tb stays unfilled. That holds because average() then reads Ta alone and
    // the closed-open block, which reads Tb, is empty.
    if (!closed) orbital_matrix(Tb, C, ev.fock_beta(), Tw, n);
  }
  // (C F C^T)_pq of the averaged operator.
  double average(int32_t p, int32_t q) const {
    const int64_t k = static_cast<int64_t>(p) * n + q;
    return closed ? Ta[k] : 0.5 * (Ta[k] + Tb[k]);
  }

  // Diagonalises the closed, open and virtual blocks and turns the rows of
  // each class into its eigenvectors.
  void canonicalise() {
    // Row ranges of the classes: [0, Nb), [Nb, Na) and [Na, n), which presumes Nb <= Na. Mixing
    // rows inside one class leaves both spin densities unchanged, so the energy does not move.
    const int32_t first[3] = {0, Nb, Na}, last[3] = {Nb, Na, n};
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t a0 = first[c], m = last[c] - first[c];
      if (m < 1) continue;
      for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j <= i; ++j) block[static_cast<int64_t>(i) * (i + 1) / 2 + j] = average(a0 + i, a0 + j);
      if (rules.householder)
        la_eigen_symmetric(block, vectors, e + a0, m);
      else
        la_jacobi_eigen(block, vectors, e + a0, m, 0);
      double* Cc = C + static_cast<int64_t>(a0) * n;
      // The new rows are combinations of the old ones, so they are built in scratch and copied
      // back; writing straight into Cc would destroy its own input.
      la_multiply_blocked(vectors, Cc, rows, m, m, n, -1, -1, -1, 1.0, 0.0);
      vec_copy(Cc, rows, static_cast<int64_t>(m) * n);
    }
  }

  void reset_preconditioner() {
    // Borrowing d is possible because step() overwrites it first thing, and the previous direction
    // it needs lives in dp.
    double* gap = d;  // scratch until the direction is formed
    const int32_t no = Na - Nb, nv = n - Na;
    // The three calls follow the block layout of the gradient, so that P[k] and g[k] belong to the
    // same rotation.
    scf_apply_energy_gaps(gap, nullptr, e, e + Nb, Nb, no);
    scf_apply_energy_gaps(gap + static_cast<int64_t>(Nb) * no, nullptr, e, e + Na, Nb, nv);
    scf_apply_energy_gaps(gap + static_cast<int64_t>(Nb) * (n - Nb), nullptr, e + Nb, e + Na, no, nv);
    // Starting at 0.25 makes the shift zero when all gaps are at least that large. Otherwise the
    // shift added to every gap lifts the lowest to 0.25: a smallest gap of -0.05 gives a shift of
    // 0.30. This keeps P positive and no element above 4.
    double smallest = 0.25;
    for (int32_t k = 0; k < L; ++k) smallest = std::min(smallest, gap[k]);
    vec_fill(P, 1.0, L);
    vec_divide_shifted(P, P, gap, std::max(0.0, 0.25 - smallest), L);
    // Stored pairs refer to the rows of C before they were mixed and to the old P, so they cannot
    // be carried over.
    npairs = 0;
  }

  // The operator depends on which spin occupation a rotation changes. Closed and open rows are
  // both occupied in alpha, so their mixing sees beta alone; open and virtual rows are both empty
  // in beta, so theirs sees alpha alone; closed-virtual mixing changes both and uses the average.
  void gradient_vector() {
    const int32_t no = Na - Nb, nv = n - Na;
    const auto at = [&](const double* T, int32_t p, int32_t q) { return T[static_cast<int64_t>(p) * n + q]; };
    double* g2 = g + static_cast<int64_t>(Nb) * no;
    double* g3 = g + static_cast<int64_t>(Nb) * (n - Nb);
    for (int32_t i = 0; i < Nb; ++i)
      for (int32_t a = 0; a < no; ++a) g[static_cast<int64_t>(i) * no + a] = at(Tb, Nb + a, i);
    for (int32_t i = 0; i < Nb; ++i)
      for (int32_t a = 0; a < nv; ++a) g2[static_cast<int64_t>(i) * nv + a] = average(Na + a, i);
    for (int32_t i = 0; i < no; ++i)
      for (int32_t a = 0; a < nv; ++a) g3[static_cast<int64_t>(i) * nv + a] = at(Ta, Na + a, Nb + i);
  }

  // Quasi-Newton direction and step; returns whether the history is full.
  bool step(bool just_reset, int32_t it) {
    // Applies the current inverse Hessian to g: the diagonal P plus, for each pair, u u^T + u v^T
    // + v u^T. This has to finish before a new pair is formed, because dp came from the same set
    // of pairs and the difference dp - d is meaningful only then.
    vec_multiply_elementwise(d, P, g, L);
    for (int32_t j = 0; j < npairs; ++j) {
      const double* u = U + static_cast<int64_t>(j) * L;
      const double* v = V + static_cast<int64_t>(j) * L;
      const double a = vec_dot(u, g, L), b = vec_dot(v, g, L);
      vec_axpy(d, u, a + b, L);
      vec_axpy(d, v, a, L);
    }
    // Right after a reset, gp and dp belong to other orbitals, or at iteration 0 hold nothing yet,
    // so no pair can be made from them.
    if (!just_reset && it >= rules.first_update && L > 0) {
      // y' = gp - g and z = dp - d, kept in gp and dp.
      vec_axpy(gp, g, -1.0, L);
      vec_axpy(dp, d, -1.0, L);
      // gp now holds minus the gradient change, hence the minus sign in t, which is the reciprocal
      // of step times gradient change.
      const double sy = vec_dot(s, gp, L);
      if (sy != 0.0) {
        // BFGS update q s s^T + t (s z^T + z s^T), split over two vectors. With sy = -2 and gp.dp
        // = 1, t = 0.5 and q = (0.5 + 1) * 0.5 = 0.75, so u = 0.866 s and v = 0.577 z, and the
        // cross factor 0.866 * 0.577 returns t = 0.5.
        const double t = -1.0 / sy, q = (t * vec_dot(gp, dp, L) + 1.0) * t;
        // Both scale factors need the square root of q; a pair with q <= 0 is dropped and d stays
        // as the older pairs gave it.
        if (q > 0.0) {
          double* u = U + static_cast<int64_t>(npairs) * L;
          double* v = V + static_cast<int64_t>(npairs) * L;
          vec_copy(u, s, L);
          vec_scale(u, std::sqrt(q), L);
          vec_copy(v, dp, L);
          vec_scale(v, t / std::sqrt(q), L);
          // The new pair also acts on the direction of this iteration, by the same formula as in
          // the loop above.
          const double ug = vec_dot(u, g, L), vg = vec_dot(v, g, L);
          vec_axpy(d, u, vg + ug, L);
          vec_axpy(d, v, ug, L);
          ++npairs;
        }
      }
    }
    // gp and dp were turned into differences above, so they are refilled here. dp is taken after
    // the update and before the sign change and the cap, so that it remains exactly the inverse
    // Hessian times g.
    vec_copy(gp, g, L);
    vec_copy(dp, d, L);
    vec_copy(x, d, L);
    vec_scale(x, -1.0, L);
    const double big = L > 0 ? vec_max_abs(x, L) : 0.0;
    // Caps the largest angle at 0.25 radian and scales the others alike, which keeps the
    // direction: a largest angle of 0.8 scales all by 0.3125.
    if (big > 0.25) vec_scale(x, 0.25 / big, L);
    return npairs >= rules.history;
  }

  // Plane rotations keep the rows of C orthonormal, so no reorthogonalisation follows. The three
  // blocks are applied one after another and do not commute in general, so their order is part of
  // what x means. Offsets into pairs are doubled because each angle stores two numbers.
  void rotate() {
    for (int32_t k = 0; k < L; ++k) {
      pairs[2 * k] = -std::sin(x[k]);
      pairs[2 * k + 1] = std::cos(x[k]);
    }
    const int32_t no = Na - Nb, nv = n - Na;
    vec_apply_pair_rotations(C + static_cast<int64_t>(Nb) * n, C, pairs, n, no, Nb);
    vec_apply_pair_rotations(C + static_cast<int64_t>(Na) * n, C, pairs + 2 * static_cast<int64_t>(Nb) * no, n, nv,
                             Nb);
    vec_apply_pair_rotations(C + static_cast<int64_t>(Na) * n, C + static_cast<int64_t>(Nb) * n,
                             pairs + 2 * static_cast<int64_t>(Nb) * (n - Nb), n, nv, no);
  }

  // Backtracking search along x from the current orbitals.
  double line_search(Evaluation& ev, double E_old, int32_t print) {
    const int64_t nn = static_cast<int64_t>(n) * n;
    // Every trial restarts from this copy, because rotating already rotated rows by the halved
    // angles would not give the shorter step.
    vec_copy(saved, C, nn);
    double E = E_old;
    for (int32_t trial = 1; trial <= 16; ++trial) {
      vec_copy(C, saved, nn);
      rotate();
      E = ev.energy(C);
      const double big = L > 0 ? vec_max_abs(x, L) : 0.0;
      if (trial >= 2 && print >= 1) std::printf("    %3d: dE=%20.15lf x=%12.10lf\n", trial, E - E_old, big);
      if (E <= E_old || trial == 16) break;
      // With the loose rule, a first step of 0.25 that keeps raising the energy is halved to
      // 0.0078125 and accepted at trial 6. Under the strict rule the same step runs to trial 16,
      // as fifteen halvings leave about 7.6e-6, far above 1e-11.
      if (rules.strict_search ? big <= 1e-11 : big <= 0.01) {
        stop = rules.strict_search;
        break;
      }
      vec_scale(x, 0.5, L);
    }
    // The next update needs the step really taken, after cap and halvings, and step() will
    // overwrite x.
    vec_copy(s, x, L);
    return E;
  }

  // The whole minimisation; returns the final energy and the last largest
  // gradient element.
  double run(Evaluation& ev, double* g0, int32_t maxit, int32_t print, double* gmax_out) {
    double E = ev.energy(C);
    // With maxit below 2 the starting orbitals are canonicalised and evaluated, and no step is
    // taken.
    bool last = maxit < 2, full = false;
    double gmax = 0.0;
    for (int32_t it = 0;; ++it) {
      if (it > 0) E = line_search(ev, E, print);
      orbital_matrices(ev);
      const bool reset = it == 0 || full;
      if (reset || last) {
        // The densities are unchanged by this, so the Fock matrices stay valid without another
        // energy call; their orbital matrices do change and are rebuilt.
        canonicalise();
        orbital_matrices(ev);
        if (reset) reset_preconditioner();
      }
      gradient_vector();
      // Taken after the first canonicalisation, so g0 refers to those rows and not to the orbitals
      // passed in. It needs room for L elements.
      if (it == 0 && g0 != nullptr) vec_copy(g0, g, L);
      full = step(reset, it);
      gmax = L > 0 ? vec_max_abs(g, L) : 0.0;
      if (print >= 1) {
        std::printf(rules.line, it, E, gmax, L > 0 ? vec_max_abs(x, L) : 0.0);
        std::fflush(stdout);
      }
      if (last) break;
      // Testing maxit - 2 leaves room for the closing pass: maxit = 5 runs iterations 0 to 4.
      if (gmax < rules.converged || it == maxit - 2 || stop) last = true;
    }
    *gmax_out = gmax;
    return E;
  }
};

// Runs the minimisation of one member; raises `count` when the largest
// orbital gradient ends above 1e-6.
double minimize_orbitals(Evaluation& ev, double* C, double* e, double* g0, int32_t* count, int32_t Na, int32_t Nb,
                         int32_t n, int32_t maxit, int32_t print, const Rules& rules = Rules{}) {
  Minimizer mz{};
  mz.rules = rules;
  mz.n = n;
  mz.Na = Na;
  mz.Nb = Nb;
  mz.closed = Na == Nb;
  // Closed-virtual and open-virtual together make Na(n - Na); for n = 6, Na = 3, Nb = 2 this is 2
  // + 9 = 11.
  mz.L = Nb * (Na - Nb) + Na * (n - Na);
  mz.take(C, e);
  double gmax = 0.0;
  const double E = mz.run(ev, g0, maxit, print, &gmax);
  mz.release();
  // The counter is incremented, not set, so one counter can collect several calls. The bound is
  // looser than the convergence threshold, so a run that ends slightly short of it is not counted.
  if (count != nullptr && gmax > 1e-6) ++*count;
  return E;
}

void print_orbitals(const double* e, const double* C, int32_t n) {
  std::printf("e:\n");
  vec_print_matrix(e, 1, n, 0);
  std::printf("C:\n");
  vec_print_matrix(C, n, n, 0);
}

// X = S^-1/2 = Z^T Z (packed), Z = U with row k scaled by s_k^-1/4 (U the
// eigenvector rows of S, s its eigenvalues); H' = X H X; the rows of C
// orthonormalised on the way. T is n x n scratch.
struct OrthogonalBasis {
  // Owned by the struct but freed by an explicit release(); there is no destructor. U and s stay
  // unscaled because overlap_derivative() needs them.
  double *s, *U, *Z, *X, *Hp, *T;
  // H and C may be null (no H', no orthonormalisation).
  OrthogonalBasis(const double* S, const double* H, double* C, int32_t n, bool householder) {
    const int64_t m = packed_size(n), nn = static_cast<int64_t>(n) * n;
    s = mem_take<double>(n);
    U = mem_take<double>(nn);
    Z = mem_take<double>(nn);
    X = mem_take<double>(m);
    Hp = mem_take<double>(m);
    T = mem_take<double>(nn);
    // X serves first as the solver's working copy of S, which is const, and is overwritten by the
    // real X below.
    vec_copy(X, S, m);
    if (householder)
      la_eigen_symmetric(X, U, s, n);
    else
      la_jacobi_eigen(X, U, s, n, 0);
    vec_copy(Z, U, nn);
    // Splitting the power over both factors makes the product symmetric by construction: an
    // eigenvalue of 16 scales its row by 0.5 and contributes 0.25 = 16^-1/2. The eigenvalues must
    // be positive.
    vec_scale_rows_power(Z, s, n, n, 2);
    la_multiply_blocked(Z, Z, X, n, n, n, 1, -1, 0, 1.0, 0.0);
    if (H != nullptr) sandwich(Hp, X, H, T, n);
    if (C != nullptr) la_gram_schmidt(nullptr, C, n);
  }
  void release() {
    for (double* p : {T, Hp, X, Z, U, s}) mem_release(p);
  }
};

// W = dE/dS from T = dE/dX X-side terms: M = U (T + T^T) U^T scaled by the
// divided differences of s^-1/2, W = U^T M U (packed). T is overwritten; Y
// is scratch.
void overlap_derivative(double* W, double* T, double* Y, const double* U, const double* s, int32_t n) {
  vec_add_transposed(T, T, 1.0, 1.0, n);
  la_multiply_blocked(U, T, Y, n, n, n, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(Y, U, T, n, n, n, -1, 1, -1, 1.0, 0.0);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t l = 0; l < n; ++l) {
      // This closed form of (1/a - 1/b) / (a^2 - b^2) has no vanishing denominator for equal
      // eigenvalues. For 1 and 4 it gives -1/6; for 4 and 4 it gives -1/16, the derivative of
      // s^-1/2 at 4.
      const double a = std::sqrt(s[k]), b = std::sqrt(s[l]);
      T[static_cast<int64_t>(k) * n + l] *= -1.0 / (a * b * (a + b));
    }
  la_multiply_blocked(U, T, Y, n, n, n, 1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(Y, U, W, n, n, n, -1, -1, 0, 1.0, 0.0);
}

// Two-electron matrices Ga, Gb of the spin densities Da, Db (Gb may be Ga in
// the closed shell, where Db is Da); J and K scratch.
void two_electron_matrices(double* Ga, double* Gb, const double* Da, const double* Db, const double* R, double* J,
                           double* K, bool closed, int32_t df, int32_t n) {
  const int64_t m = packed_size(n);
  // Coulomb term alone, which is the same for both spins; the closed shell doubles the alpha
  // result in place of a second call.
  if (df != 0) {
    nddo_coulomb_matrix(Ga, Da, R, n);
    if (closed) {
      vec_scale(Ga, 2.0, m);
    } else {
      nddo_coulomb_matrix(J, Db, R, n);
      vec_axpy(Ga, J, 1.0, m);
      vec_copy(Gb, Ga, m);
    }
    return;
  }
  if (closed) {
    nddo_coulomb_exchange_matrices(J, Ga, Ga, Da, Da, R, n);
    vec_axpy(Ga, J, 1.0, m);
    return;
  }
  nddo_coulomb_exchange_matrices(J, Ga, Gb, Da, Db, R, n);
  vec_axpy(Ga, J, 1.0, m);
  vec_axpy(Gb, J, 1.0, m);
}

// Energy of the non-orthogonal member.
struct OverlapEvaluation : Evaluation {
  const double *X, *Hp, *H, *R;
  double *Dpa, *Dpb, *Da, *Db, *Ga, *Gb, *Fa, *Fb, *J, *K, *T;
  double E0;
  int32_t n, Na, Nb, df;
  bool closed;

  double energy(const double* C) override {
    const int64_t m = packed_size(n);
    orbital_density(Dpa, C, Na, n);
    sandwich(Da, X, Dpa, T, n);
    if (!closed) {
      orbital_density(Dpb, C, Nb, n);
      sandwich(Db, X, Dpb, T, n);
    }
    two_electron_matrices(Ga, Gb, Da, closed ? Da : Db, R, J, K, closed, df, n);
    sandwich(Fa, X, Ga, T, n);
    vec_axpy(Fa, Hp, 1.0, m);
    double E = E0;
    // 1/2 tr(D' (F' + H')) per spin.
    vec_copy(J, Fa, m);
    vec_axpy(J, Hp, 1.0, m);
    const double ea = 0.5 * vec_trace_product(Dpa, J, n, 0, 0);
    if (closed) return E + 2.0 * ea;
    sandwich(Fb, X, Gb, T, n);
    vec_axpy(Fb, Hp, 1.0, m);
    vec_copy(J, Fb, m);
    vec_axpy(J, Hp, 1.0, m);
    return E + ea + 0.5 * vec_trace_product(Dpb, J, n, 0, 0);
  }
  const double* fock_alpha() const override { return Fa; }
  const double* fock_beta() const override { return closed ? Fa : Fb; }
};

}  // namespace

// *E brings in a constant energy and returns the total. C is orthonormalised and then replaced by
// the final orbitals. With gradient set, W and Dt are filled and R is overwritten by the pair
// density, so the integrals are gone afterwards.
void nddo_scf_minimize_nonorthogonal(const double* S, const double* H, double* R, double* W, double* Dt, double* C,
                                     double* e, double* E, double* g0, const int32_t* offsets, int32_t* count,
                                     int32_t Na, int32_t Nb, int32_t n, int32_t natom, int32_t df, int32_t maxit,
                                     int32_t gradient, int32_t print) {
  const int64_t m = packed_size(n), nn = static_cast<int64_t>(n) * n;
  const bool closed = Na == Nb;
  OrthogonalBasis ob(S, H, C, n, false);
  double *s = ob.s, *U = ob.U, *Z = ob.Z, *X = ob.X, *Hp = ob.Hp, *T = ob.T;

  OverlapEvaluation ev;
  ev.X = X;
  ev.Hp = Hp;
  ev.H = H;
  ev.R = R;
  ev.T = T;
  ev.E0 = *E;
  ev.n = n;
  ev.Na = Na;
  ev.Nb = Nb;
  ev.df = df;
  ev.closed = closed;
  double** arrays[] = {&ev.Dpa, &ev.Dpb, &ev.Da, &ev.Db, &ev.Ga, &ev.Gb, &ev.Fa, &ev.Fb, &ev.J, &ev.K};
  for (double** a : arrays) *a = mem_take<double>(m);

  *E = minimize_orbitals(ev, C, e, g0, count, Na, Nb, n, maxit, print);

  if (print >= 2) {
    print_orbitals(e, C, n);
    // The second print shows C X, the same orbitals expressed over the functions.
    la_multiply_blocked(C, X, T, n, n, n, -1, 0, -1, 1.0, 0.0);
    print_orbitals(e, T, n);
    nddo_print_populations(ev.Dpa, closed ? ev.Dpa : ev.Dpb, offsets, natom);
  }

  if (gradient != 0) {
    const double* Db = closed ? ev.Da : ev.Db;
    vec_copy(Dt, ev.Da, m);
    vec_axpy(Dt, Db, 1.0, m);
    // F_s = G_s + H over the functions; T = Fa X Da' + Fb X Db'.
    double* F = ev.Fa;
    double* Y = Z;
    std::memset(T, 0, sizeof(double) * nn);
    for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
      vec_copy(F, spin == 0 ? ev.Ga : ev.Gb, m);
      vec_axpy(F, H, 1.0, m);
      la_multiply_blocked(F, X, Y, n, n, n, 0, 0, -1, 1.0, 0.0);
      // Accumulates over the spins, hence the cleared T. The closed shell runs one pass with
      // weight 2.
      la_multiply_blocked(Y, spin == 0 ? ev.Dpa : ev.Dpb, T, n, n, n, -1, 0, -1, closed ? 2.0 : 1.0, 1.0);
    }
    overlap_derivative(W, T, Y, U, s, n);
    if (df == 0)
      nddo_pair_density(R, ev.Da, Db, ev.Da, Db, n);
    else
      nddo_coulomb_pair_density(R, Dt, Dt, n);
  }

  for (int32_t k = 9; k >= 0; --k) mem_release(*arrays[k]);
  ob.release();
}

namespace {

// Energy of the reference-density member.
struct ReferenceEvaluation : Evaluation {
  const double *Hp, *R;
  double *Da, *Db, *Ga, *Gb, *Fa, *Fb, *J, *K;
  double E0;
  int32_t n, Na, Nb, df;
  bool closed;

  double energy(const double* C) override {
    const int64_t m = packed_size(n);
    orbital_density(Da, C, Na, n);
    if (!closed) orbital_density(Db, C, Nb, n);
    two_electron_matrices(Ga, Gb, Da, closed ? Da : Db, R, J, K, closed, df, n);
    vec_copy(Fa, Hp, m);
    vec_axpy(Fa, Ga, 1.0, m);
    vec_copy(J, Fa, m);
    vec_axpy(J, Hp, 1.0, m);
    const double ea = 0.5 * vec_trace_product(Da, J, n, 0, 0);
    if (closed) return E0 + 2.0 * ea;
    vec_copy(Fb, Hp, m);
    vec_axpy(Fb, Gb, 1.0, m);
    vec_copy(J, Fb, m);
    vec_axpy(J, Hp, 1.0, m);
    return E0 + ea + 0.5 * vec_trace_product(Db, J, n, 0, 0);
  }
  const double* fock_alpha() const override { return Fa; }
  const double* fock_beta() const override { return closed ? Fa : Fb; }
};

}  // namespace

// Works in a basis taken as orthonormal, so no overlap matrix enters. D0 is the density of one
// spin and is used for both. Dt and Gdef are written on every call; R is replaced by the pair
// density of the deformation when gradient is set.
void nddo_scf_minimize_reference(double* R, const double* H, const double* D0, double* Dt, double* Gdef,
                                 double* C, double* e, double* E, double* g0, const int32_t* offsets,
                                 int32_t* count, int32_t Na, int32_t Nb, int32_t n, int32_t natom, int32_t df,
                                 int32_t maxit, int32_t gradient, int32_t print) {
  const int64_t m = packed_size(n);
  const bool closed = Na == Nb;
  ReferenceEvaluation ev;
  double** arrays[] = {&ev.Da, &ev.Db, &ev.Ga, &ev.Gb, &ev.Fa, &ev.Fb, &ev.J, &ev.K};
  for (double** a : arrays) *a = mem_take<double>(m);
  double* Hp = mem_take<double>(m);
  double* G0 = mem_take<double>(m);
  // H' = H - G0, G0 the two-electron matrix of the reference (both spins);
  // c0 = tr(D0 G0).
  two_electron_matrices(G0, G0, D0, D0, R, ev.J, ev.K, true, df, n);
  vec_copy(Hp, H, m);
  vec_axpy(Hp, G0, -1.0, m);
  // Together with H - G0 this constant turns the two-electron energy into that of the deformation
  // densities Da - D0 and Db - D0, so it vanishes when both spins equal the reference.
  const double c0 = vec_trace_product(D0, G0, n, 0, 0);
  la_gram_schmidt(nullptr, C, n);

  ev.Hp = Hp;
  ev.R = R;
  ev.E0 = *E + c0;
  ev.n = n;
  ev.Na = Na;
  ev.Nb = Nb;
  ev.df = df;
  ev.closed = closed;

  *E = minimize_orbitals(ev, C, e, g0, count, Na, Nb, n, maxit, print);
  if (print >= 2) {
    print_orbitals(e, C, n);
    nddo_print_populations(ev.Da, closed ? ev.Da : ev.Db, offsets, natom);
  }

  const double* Db = closed ? ev.Da : ev.Db;
  vec_copy(Dt, ev.Da, m);
  vec_axpy(Dt, Db, 1.0, m);
  // Gdef = Ga + Gb - 2 G0: the matrices of the deformation densities.
  vec_copy(Gdef, ev.Ga, m);
  vec_axpy(Gdef, closed ? ev.Ga : ev.Gb, 1.0, m);
  vec_axpy(Gdef, G0, -2.0, m);
  if (gradient != 0) {
    // Uses the Fock storage for the deformation densities, which is possible because the
    // minimisation has ended.
    double* pa = ev.Fa;
    double* pb = ev.Fb;
    vec_copy(pa, ev.Da, m);
    vec_axpy(pa, D0, -1.0, m);
    vec_copy(pb, Db, m);
    vec_axpy(pb, D0, -1.0, m);
    if (df == 0) {
      nddo_pair_density(R, pa, pb, pa, pb, n);
    } else {
      // Without exchange only the sum over spins matters, so both deformations are merged before
      // the product.
      vec_axpy(pa, pb, 1.0, m);
      nddo_coulomb_pair_density(R, pa, pa, n);
    }
  }
  mem_release(G0);
  mem_release(Hp);
  for (int32_t k = 7; k >= 0; --k) mem_release(*arrays[k]);
}

namespace {

// Energy of the block-sparse member: the two-electron terms from the
// one-centre row store in the mixed orthonormal / atomic-function form.
struct BlockEvaluation : Evaluation {
  const double *X, *Hp, *V;
  const int32_t* offsets;
  double *Dpa, *Dpb, *Dpt, *Dao, *A, *J, *Ka, *Kb, *Ya, *Yb, *Ha, *Hb, *Fa, *Fb, *T;
  double E0;
  int32_t n, Na, Nb, natom;
  bool closed;

  double energy(const double* C) override {
    const int64_t m = packed_size(n);
    orbital_density(Dpa, C, Na, n);
    if (closed) {
      vec_copy(Dpt, Dpa, m);
      vec_scale(Dpt, 2.0, m);
    } else {
      orbital_density(Dpb, C, Nb, n);
      vec_copy(Dpt, Dpa, m);
      vec_axpy(Dpt, Dpb, 1.0, m);
    }
    nddo_block_coulomb_operator(J, A, Dao, X, Dpt, V, offsets, natom);
    // J now holds everything common to both spins, so the loop adds just the exchange part of its
    // own spin.
    vec_axpy(J, Hp, 1.0, m);  // H' + Coulomb
    double E = E0;
    for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
      double* F = spin == 0 ? Fa : Fb;
      const double* D = spin == 0 ? Dpa : Dpb;
      nddo_block_exchange_operator(spin == 0 ? Ka : Kb, spin == 0 ? Ya : Yb, spin == 0 ? Ha : Hb, X, D, V, offsets,
                                   natom);
      vec_copy(F, J, m);
      vec_axpy(F, spin == 0 ? Ka : Kb, 1.0, m);
      vec_copy(T, F, m);
      vec_axpy(T, Hp, 1.0, m);
      // D is a one-spin density, so the closed shell takes twice the usual one half.
      E += (closed ? 1.0 : 0.5) * vec_trace_product(D, T, n, 0, 0);
    }
    return E;
  }
  const double* fock_alpha() const override { return Fa; }
  const double* fock_beta() const override { return closed ? Fa : Fb; }
};

}  // namespace

// *E is a constant on entry and the total on return. The derivative quantities W, Dt and G are
// produced on every call, from the intermediates of the last energy evaluation.
void nddo_scf_minimize_blocks(const double* S, const double* H, const double* V, double* W, double* Dt, double* G,
                              double* C, double* e, double* E, double* g0, const int32_t* offsets, int32_t Na,
                              int32_t Nb, int32_t n, int32_t natom, int32_t maxit, int32_t print) {
  const int64_t m = packed_size(n), nn = static_cast<int64_t>(n) * n;
  const bool closed = Na == Nb;
  OrthogonalBasis ob(S, H, C, n, true);
  double *s = ob.s, *U = ob.U, *Z = ob.Z, *X = ob.X, *Hp = ob.Hp, *T = ob.T;

  BlockEvaluation ev;
  ev.X = X;
  ev.Hp = Hp;
  ev.V = V;
  ev.offsets = offsets;
  ev.T = T;
  ev.E0 = *E;
  ev.n = n;
  ev.Na = Na;
  ev.Nb = Nb;
  ev.natom = natom;
  ev.closed = closed;
  double** packed[] = {&ev.Dpa, &ev.Dpb, &ev.Dpt, &ev.A, &ev.J, &ev.Ka, &ev.Kb, &ev.Fa, &ev.Fb};
  double** dense[] = {&ev.Ya, &ev.Yb, &ev.Ha, &ev.Hb};
  for (double** a : packed) *a = mem_take<double>(m);
  for (double** a : dense) *a = mem_take<double>(nn);
  // The caller's Dt doubles as the evaluation's density over the functions, so it is current as
  // soon as the minimisation returns.
  ev.Dao = Dt;

  Rules rules;
  rules.history = 24;
  rules.householder = true;
  rules.strict_search = true;
  rules.first_update = 2;
  rules.converged = 1e-10;
  rules.line = " it=%3d: E=%21.15lf g=%12.10lf x=%12.10lf\n";
  const int32_t level = print != 0 ? 2 : 0;
  *E = minimize_orbitals(ev, C, e, g0, nullptr, Na, Nb, n, maxit, level, rules);
  if (level >= 2) {
    print_orbitals(e, C, n);
    nddo_print_populations(ev.Dpa, closed ? ev.Dpa : ev.Dpb, offsets, natom);
  }

  // T = (H + A) X Dt' + (Ya^T Da' + Yb^T Db')/2; W from T.
  const double* Dpb = closed ? ev.Dpa : ev.Dpb;
  // In the closed shell the alpha arrays stand in for beta, so the two half-weighted exchange
  // terms below add up to the full one.
  const double* Yb = closed ? ev.Ya : ev.Yb;
  const double* Hb = closed ? ev.Ha : ev.Hb;
  vec_copy(ev.J, H, m);
  vec_axpy(ev.J, ev.A, 1.0, m);
  // Z was needed only to build X and is free as scratch from here on.
  la_multiply_blocked(ev.J, X, Z, n, n, n, 0, 0, -1, 1.0, 0.0);
  la_multiply_blocked(Z, ev.Dpt, T, n, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(ev.Ya, ev.Dpa, T, n, n, n, 1, 0, -1, 0.5, 1.0);
  la_multiply_blocked(Yb, Dpb, T, n, n, n, 1, 0, -1, 0.5, 1.0);
  overlap_derivative(W, T, Z, U, s, n);
  nddo_block_coulomb_pair_density(ev.Dpt, Dt, G, offsets, natom);
  nddo_block_exchange_pair_density(ev.Dpa, ev.Ha, G, offsets, natom);
  nddo_block_exchange_pair_density(Dpb, Hb, G, offsets, natom);

  for (int32_t k = 3; k >= 0; --k) mem_release(*dense[k]);
  for (int32_t k = 8; k >= 0; --k) mem_release(*packed[k]);
  ob.release();
}

// Closed-shell linear response: for each of three packed matrices in M it iterates x towards (gaps
// + two-electron response) x = -f by preconditioned steepest descent. C and e must be matching
// canonical orbitals in the orthonormal basis, as the minimiser leaves them.
void nddo_polarizability(const double* S, const double* V, const double* M, const double* C, const double* e,
                         double* alpha, const int32_t* offsets, int32_t Na, int32_t Nb, int32_t n, int32_t natom,
                         int32_t print) {
  vec_fill(alpha, 0.0, 9);
  // An open shell yields the zero tensor; returning before any allocation leaves nothing to
  // release.
  if (Na != Nb) return;
  const int32_t nv = n - Na;
  const int64_t m = packed_size(n), nn = static_cast<int64_t>(n) * n, L = static_cast<int64_t>(Na) * nv;
  OrthogonalBasis ob(S, nullptr, nullptr, n, true);
  double* d = mem_take<double>(L);
  double* f = mem_take<double>(3 * L);
  double* x = mem_take<double>(3 * L);
  double* r = mem_take<double>(L);
  double* u = mem_take<double>(L);
  double* v = mem_take<double>(L);
  double* dC = mem_take<double>(nn);
  double* dD = mem_take<double>(m);
  double* G = mem_take<double>(m);
  double* K = mem_take<double>(m);
  double* A = mem_take<double>(m);
  double* Dao = mem_take<double>(m);
  double* Y = mem_take<double>(nn);
  double* Dh = mem_take<double>(nn);
  double* Q = mem_take<double>(nn);
  double* W = mem_take<double>(nn);
  scf_apply_energy_gaps(d, nullptr, e, e + Na, Na, nv);
  // (C_virt B C_occ^T)(a, i) of a packed operator B in the orthonormal basis,
  // occupied-major.
  const auto virtual_occupied = [&](double* out, const double* B) {
    orbital_matrix(Q, C, B, W, n);
    for (int32_t i = 0; i < Na; ++i)
      for (int32_t a = 0; a < nv; ++a) out[static_cast<int64_t>(i) * nv + a] = Q[static_cast<int64_t>(Na + a) * n + i];
  };
  for (int32_t k = 0; k < 3; ++k) {
    sandwich(G, ob.X, M + k * m, ob.T, n);
    virtual_occupied(f + k * L, G);
  }
  for (int32_t k = 0; k < 3 && L > 0; ++k) {
    double* xk = x + k * L;
    vec_fill(xk, 0.0, L);
    vec_copy(r, f + k * L, L);
    // If 64 steps do not bring the residual to 1e-8, the x reached so far is used.
    for (int32_t step = 0; step < 64; ++step) {
      vec_copy(u, r, L);
      for (int64_t p = 0; p < L; ++p) u[p] /= d[p];
      // Occupied rows moved by u: dc_i = sum_a u(i, a) c_a; dD' = sum over
      // the occupied rows of dc c^T + c dc^T.
      la_multiply_blocked(u, C + static_cast<int64_t>(Na) * n, dC, Na, nv, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(dC, C, Q, n, Na, n, 1, -1, -1, 1.0, 0.0);
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j)
          dD[static_cast<int64_t>(i) * (i + 1) / 2 + j] = Q[static_cast<int64_t>(i) * n + j] + Q[static_cast<int64_t>(j) * n + i];
      nddo_block_coulomb_operator(G, A, Dao, ob.X, dD, V, offsets, natom);
      // dD is the change for one spin; the Coulomb term responds to both, the exchange term to its
      // own.
      vec_scale(G, 2.0, m);
      nddo_block_exchange_operator(K, Y, Dh, ob.X, dD, V, offsets, natom);
      vec_axpy(G, K, 1.0, m);
      virtual_occupied(v, G);
      for (int64_t p = 0; p < L; ++p) v[p] += d[p] * u[p];
      const double uv = vec_dot(u, v, L);
      // Exact minimum along u. With one rotation, d = 0.5, a two-electron part of 0.3 and f = 0.2:
      // u = 0.4, v = 0.32, t = -0.08 / 0.128 = -0.625, so x = -0.25 and the residual is zero after
      // one step.
      const double t = uv != 0.0 ? -vec_dot(u, r, L) / uv : 0.0;
      vec_axpy(xk, u, t, L);
      vec_axpy(r, v, t, L);
      const double norm = std::sqrt(vec_dot(r, r, L));
      if (print != 0) std::printf(" it=%2d: g=%12.10lf\n", step, norm);
      if (norm <= 1e-8) break;
    }
  }
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t l = 0; l < 3; ++l) alpha[3 * k + l] = 4.0 * vec_dot(f + k * L, x + l * L, L);
  if (print != 0) {
    std::printf("a:\n");
    vec_print_matrix(alpha, 3, 3, 0);
    std::fflush(stdout);
  }
  for (double* p : {W, Q, Dh, Y, Dao, A, K, G, dD, dC, v, u, r, x, f, d}) mem_release(p);
  ob.release();
}

void nddo_print_populations(const double* Da, const double* Db, const int32_t* offsets, int32_t natom) {
  const auto at = [](const double* D, int64_t i, int64_t j) { return i >= j ? D[i * (i + 1) / 2 + j] : D[j * (j + 1) / 2 + i]; };
  std::printf(" pop:\n");
  for (int32_t A = 0; A < natom; ++A) {
    const int32_t f = offsets[A], nf = offsets[A + 1] - offsets[A];
    // Expects the functions of an atom ordered by shell with 1, 3, 5, ... members: four functions
    // print two sums, over k = 0 and k = 1 to 3. Functions beyond the last full shell are not
    // printed.
    for (int32_t l = 0; (l + 1) * (l + 1) <= nf; ++l) {
      double p = 0.0;
      for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) p += at(Da, f + k, f + k) + at(Db, f + k, f + k);
      std::printf(" %8.5lf", p);
    }
    std::printf("\n");
  }
  std::printf(" bond:\n");
  double* B = mem_take<double>(packed_size(natom));
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t C = 0; C <= A; ++C) {
      double b = 0.0;
      if (C < A)
        for (int32_t i = offsets[A]; i < offsets[A + 1]; ++i)
          for (int32_t j = offsets[C]; j < offsets[C + 1]; ++j) {
            const double a = at(Da, i, j), c = at(Db, i, j);
            b += a * a + c * c;
          }
      // Twice the sum of squared alpha and beta elements between two atoms: a single pair with
      // both elements 0.5 gives 2 * (0.25 + 0.25) = 1. Diagonal entries stay zero.
      B[static_cast<int64_t>(A) * (A + 1) / 2 + C] = 2.0 * b;
    }
  vec_print_matrix(B, natom, 0, 0);
  mem_release(B);
  std::fflush(stdout);
}

}  // namespace kelvane
