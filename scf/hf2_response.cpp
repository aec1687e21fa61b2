// The second-order outer-orbital energy of HF2, its Sylvester-type response
// solver, and the finite-difference checks of its derivatives.
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "integrals/fock/coulomb_exchange.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/hf2.h"
#include "scf/hf2_dense.h"
#include "scf/scf_records.h"

namespace kelvane {

using hf2_dense::gemm;
using hf2_dense::Mat;
using hf2_dense::product;

namespace {

// The solver on the master with the matrices in memory; with `share` the
// other nodes take part in the broadcast of the converged flag (they hold
// no data); `quiet` suppresses the iteration lines.
void solve_pcg(double* x, const double* g, const double* fo, const double* fv, int32_t rows, int32_t columns,
               int32_t limit, double tolerance, bool share, bool quiet) {
  // The loop solves Fo X - X Fv = g for a rows by columns matrix X stored row by row. With A X = X
  // Fv - Fo X, R holds g + A X and is driven to zero. For a 1 by 1 case with Fo = -0.5, Fv = 0.5
  // and g = 0.1, the gap is -1, Z and AP are -0.1, alpha is 1, and one pass ends with X = -0.1 and
  // R = 0.
  const int64_t b = static_cast<int64_t>(rows) * columns;
  // An empty block leaves x untouched and skips the broadcast too, so nodes sharing a solve must
  // pass the same rows and columns.
  if (b < 1) return;
  // Without share the calling node is taken to own the data, whichever node it is.
  const bool master = run_state.master != 0 || !share;
  Mat R, Z, AP, P, Fo, Fv, gap;
  if (master) {
    R.assign(g, g + b);
    Z.assign(b, 0.0);
    AP.assign(b, 0.0);
    // Starting from X = 0 makes the copy of g in R the exact initial residual.
    vec_fill(x, 0.0, b);
    Fo = hf2_dense::unpack(fo, rows);
    Fv = hf2_dense::unpack(fv, columns);
    gap.resize(b);
    for (int32_t j = 0; j < rows; ++j)
      for (int32_t k = 0; k < columns; ++k) {
        // The gap is the negated diagonal of A, so R / gap is the preconditioned step with its
        // minus sign already in it. Diagonals of -0.5 and 0.3 give -0.8. Only a vanishing gap
        // stops the run; its sign is not tested.
        const double d = Fo[static_cast<size_t>(j) * rows + j] - Fv[static_cast<size_t>(k) * columns + k];
        if (std::fabs(d) < 1e-12)
          run_fatal_stop_printf("\n HF2: occupied orbital %d and outer orbital %d have equal diagonal Fock"
                                " elements (%.10f); the second-order equations cannot be preconditioned\n",
                                j + 1, k + 1, Fo[static_cast<size_t>(j) * rows + j]);
        gap[static_cast<size_t>(j) * columns + k] = d;
      }
  }
  double pAp = 0;
  // The limit is tested at the bottom, so at least one pass is made; with a limit of 64 the last i
  // is 63. Reaching the limit returns the current x without an error.
  for (int32_t i = 0;; ++i) {
    int32_t converged = 0;
    if (master) {
      for (int64_t k = 0; k < b; ++k) Z[k] = R[k] / gap[k];
      // Makes the new direction conjugate to the previous one. P, AP and pAp still belong to the
      // previous pass here, so this has to come before the products below overwrite AP.
      if (i > 0) vec_axpy(Z.data(), P.data(), -vec_dot(Z.data(), AP.data(), b) / pAp, b);
      // AP = Z Fv - Fo Z
      gemm(Z.data(), false, Fv.data(), false, AP.data(), rows, columns, columns, 1.0, 0.0);
      gemm(Fo.data(), false, Z.data(), false, AP.data(), rows, rows, columns, -1.0, 1.0);
      P = Z;
      pAp = vec_dot(Z.data(), AP.data(), b);
      // This step length makes the new residual orthogonal to the direction: Z.(R + alpha AP) =
      // Z.R - Z.R = 0.
      const double alpha = -vec_dot(Z.data(), R.data(), b) / pAp;
      vec_axpy(x, Z.data(), alpha, b);
      vec_axpy(R.data(), AP.data(), alpha, b);
      const double gmax = vec_max_abs(R.data(), b);
      converged = gmax <= tolerance ? 1 : 0;
      if (!quiet) {
        std::printf(" it=%2d: g=%14.12lf\n", i, gmax);
        std::fflush(stdout);
      }
    }
    // Only the master can judge convergence, and the other nodes need its verdict to leave the
    // loop on the same pass.
    if (share) msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged != 0 || i + 1 >= limit) break;
  }
}

}  // namespace

void scf_solve_response_pcg(double* x, const double* g, const double* fo, const double* fv, int32_t rows,
                            int32_t columns, int32_t limit, double tolerance) {
  // Collective: the nodes must all enter with the same counts and limit, while x, g, fo and fv are
  // used on the master only.
  solve_pcg(x, g, fo, fv, rows, columns, limit, tolerance, true, false);
}

namespace {

// The second-order terms on the master from matrices in memory: Fa, Fb
// square, C all n orbitals. Fills D1a, D1b (square), Y (rows nc .. n-1) and
// the two energies.
struct SecondOrder {
  // The rows of C are ordered as nc, nd, ns, the rest of the no block, and then the nx = n - nc -
  // no outer orbitals. The offsets in run() depend on this order.
  int32_t n, nc, no, nd, ns;
  bool quiet = false;
  Mat D1a, D1b, Y;
  double e2a = 0, e2b = 0;

  void run(const Mat& Fa, const Mat& Fb, const Mat& C) {
    const int32_t nx = n - nc - no;
    Mat F0(Fa.size());
    // The doubly occupied and outer blocks use this spin average, while the singly occupied rows
    // see Fa alone. That split decides which terms reach D1a, D1b or both.
    for (size_t k = 0; k < F0.size(); ++k) F0[k] = 0.5 * (Fa[k] + Fb[k]);
    auto rows = [&](int32_t first, int32_t count) {
      return Mat(C.begin() + static_cast<int64_t>(first) * n, C.begin() + static_cast<int64_t>(first + count) * n);
    };
    // The first nc rows and the rows between nc + nd + ns and nc + no are not extracted, so the
    // energies do not depend on them.
    const Mat Cd = rows(nc, nd), Cs = rows(nc + nd, ns), Cx = rows(nc + no, nx);
    const Mat Ad = product(Cd, false, F0, false, nd, n, n);  // rows F0 c_i
    const Mat As = product(Cs, false, Fa, false, ns, n, n);  // rows Fa c_t
    const Mat Ax = product(Cx, false, F0, false, nx, n, n);  // rows F0 c_x
    const Mat Bx = product(Cx, false, Fa, false, nx, n, n);  // rows Fa c_x
    const Mat Fdd = product(Ad, false, Cd, true, nd, n, nd), Fss = product(As, false, Cs, true, ns, n, ns);
    const Mat Fxx = product(Ax, false, Cx, true, nx, n, nx);
    const Mat Gd = product(Ad, false, Cx, true, nd, n, nx), Gs = product(As, false, Cx, true, ns, n, nx);
    const Mat pdd = hf2_dense::pack(Fdd, nd), pss = hf2_dense::pack(Fss, ns), pxx = hf2_dense::pack(Fxx, nx);
    Mat X(Gd.size(), 0.0), Xs(Gs.size(), 0.0);
    // The solve runs without share because run() is called on the master only, and a broadcast
    // would find no partner there. The tight tolerance matters for the derivatives below, which
    // assume converged amplitudes.
    solve_pcg(X.data(), Gd.data(), pdd.data(), pxx.data(), nd, nx, 64, 1e-10, false, quiet);
    solve_pcg(Xs.data(), Gs.data(), pss.data(), pxx.data(), ns, nx, 64, 1e-10, false, quiet);
    // With no occupied or no outer orbitals the amplitudes are empty and the energy is zero.
    // Otherwise a single pair with G = 0.1 and X = -0.1 gives 2 * -0.1 * 0.1 = -0.02.
    e2a = X.empty() ? 0.0 : 2 * vec_dot(X.data(), Gd.data(), static_cast<int64_t>(X.size()));
    e2b = Xs.empty() ? 0.0 : vec_dot(Xs.data(), Gs.data(), static_cast<int64_t>(Xs.size()));
    // At the solution e2a equals 4 X.G - 2 X.(Fdd X - X Fxx), which is stationary in X, so no
    // derivative of X is needed. Its derivatives are -2 X X^T for Fdd, 2 X^T X for Fxx and 4 X for
    // G. The singly occupied part has half of each factor.
    const Mat Ddd = product(X, false, X, true, nd, nx, nd, -2.0);
    const Mat Dss = product(Xs, false, Xs, true, ns, nx, ns, -1.0);
    Mat Dxx = product(X, true, X, false, nx, nd, nx, 2.0);
    gemm(Xs.data(), true, Xs.data(), false, Dxx.data(), nx, ns, nx, 1.0, 1.0);
    // orbital derivative, rows d, s, u (zero), x
    Y.assign(static_cast<size_t>(n - nc) * n, 0.0);
    // Y starts at orbital nc, so the outer rows begin at row no of Y and not at nc + no. The rows
    // between the s and x parts keep the zeros assigned above.
    double* yd = Y.data();
    double* ys = yd + static_cast<size_t>(nd) * n;
    double* yx = Y.data() + static_cast<size_t>(no) * n;
    // Each block is the chain rule through C F C^T: a diagonal block brings a factor 2, a coupling
    // block its own 4 X or 2 Xs. The first product of a block overwrites with weight 0.0 and the
    // later ones accumulate.
    gemm(Ddd.data(), true, Ad.data(), false, yd, nd, nd, n, 2.0, 0.0);
    gemm(X.data(), false, Ax.data(), false, yd, nd, nx, n, 4.0, 1.0);
    gemm(Dss.data(), true, As.data(), false, ys, ns, ns, n, 2.0, 0.0);
    gemm(Xs.data(), false, Bx.data(), false, ys, ns, nx, n, 2.0, 1.0);
    gemm(Dxx.data(), true, Ax.data(), false, yx, nx, nx, n, 2.0, 0.0);
    gemm(X.data(), true, Ad.data(), false, yx, nx, nd, n, 4.0, 1.0);
    gemm(Xs.data(), true, As.data(), false, yx, nx, ns, n, 2.0, 1.0);
    // density derivatives: P + P^T with P = Cd^T X Cx + (Cd^T Ddd Cd + Cx^T Dxx Cx)/4
    Mat P(static_cast<size_t>(n) * n, 0.0);
    const Mat XCx = product(X, false, Cx, false, nd, nx, n);
    // F0 is half of Fa plus half of Fb, so each spin receives half of the F0 derivative. That
    // turns 4 X into 2 X, and the symmetrization splits it once more to the factor 1 used here.
    gemm(Cd.data(), true, XCx.data(), false, P.data(), n, nd, n, 1.0, 0.0);
    const Mat DCd = product(Ddd, false, Cd, false, nd, nd, n), DCx = product(Dxx, false, Cx, false, nx, nx, n);
    gemm(Cd.data(), true, DCd.data(), false, P.data(), n, nd, n, 0.25, 1.0);
    gemm(Cx.data(), true, DCx.data(), false, P.data(), n, nx, n, 0.25, 1.0);
    // The copy is taken before the Cs terms are added because those arise from Fa alone. With ns =
    // 0 both matrices are equal.
    D1b = P;
    const Mat XsCx = product(Xs, false, Cx, false, ns, nx, n), DCs = product(Dss, false, Cs, false, ns, ns, n);
    gemm(Cs.data(), true, XsCx.data(), false, P.data(), n, ns, n, 1.0, 1.0);
    gemm(Cs.data(), true, DCs.data(), false, P.data(), n, ns, n, 0.5, 1.0);
    D1a = P;
    for (Mat* D : {&D1a, &D1b})
      for (size_t k = 0; k < D->size(); ++k) (*D)[k] *= 2.0;  // pack() takes the symmetric half
  }
};

// One evaluation of a check, without the solver's iteration lines.
double energy_quietly(SecondOrder& s, const Mat& Fa, const Mat& Fb, const Mat& C) {
  // The flag stays set in s, and each call also replaces D1a, D1b and Y, so these belong to the
  // most recent matrices evaluated.
  s.quiet = true;
  s.run(Fa, Fb, C);
  return s.e2a + s.e2b;
}

// Prints the numerical matrix, the difference analytic - numerical and its
// largest magnitude (a packed or square matrix of order n).
double report_difference(const char* label, const Mat& numeric, const Mat& analytic, int32_t n, bool packed) {
  Mat diff(numeric.size());
  for (size_t k = 0; k < diff.size(); ++k) diff[k] = analytic[k] - numeric[k];
  const double worst = vec_max_abs(diff.data(), static_cast<int64_t>(diff.size()));
  std::printf("%s(num):\n", label);
  // The sign and size of the third argument tell the printer the layout: 0 for packed, -n for
  // square.
  vec_print_matrix(numeric.data(), n, packed ? 0 : -n, 0);
  std::printf("%s(diff): max=%7.1e\n", label, worst);
  vec_print_matrix(diff.data(), n, packed ? 0 : -n, 0);
  std::fflush(stdout);
  return worst;
}

}  // namespace

void scf_hf2_second_order_terms(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                const char* d1b, const char* y, double* e2a, double* e2b, int32_t n, int32_t nc,
                                int32_t no, int32_t nd, int32_t ns) {
  if (!run_state.master) return;
  SecondOrder s{n, nc, no, nd, ns, false, {}, {}, {}};
  s.run(hf2_dense::read_packed(fa, n), hf2_dense::read_packed(fb, n), hf2_dense::read_rows(orbitals, n, 0, n));
  *e2a = s.e2a;
  *e2b = s.e2b;
  hf2_dense::write_packed(d1a, s.D1a, n);
  hf2_dense::write_packed(d1b, s.D1b, n);
  // The record is written from row nc on; its first nc rows keep what they held, and scf_hf2
  // clears them itself.
  scf_write_doubles(y, static_cast<int64_t>(n) * nc, s.Y.data(), static_cast<int64_t>(s.Y.size()));
}

double scf_check_fock_derivative(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                 const char* d1b, const char* y, int32_t n, int32_t nc, int32_t no, int32_t nd,
                                 int32_t ns, int32_t which) {
  if (!run_state.master) return 0;
  // Equal names mean both spins share one matrix, so a displacement must move both copies
  // together.
  const bool same = fa == fb || std::string_view(fa) == std::string_view(fb);
  Mat Fa = hf2_dense::read_packed(fa, n), Fb = hf2_dense::read_packed(fb, n);
  const Mat C = hf2_dense::read_rows(orbitals, n, 0, n);
  SecondOrder s{n, nc, no, nd, ns, false, {}, {}, {}};
  const int64_t np = scf_packed_size(n);
  Mat numeric(np);
  constexpr double h = 1e-4;
  // k runs through the packed lower triangle by rows, k = i(i+1)/2 + j, so i = 2, j = 1 is element
  // 4. The loop needs n(n+1) energy evaluations, 110 for n = 10.
  for (int32_t i = 0, k = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) {
      Mat& F = which == 0 ? Fa : Fb;
      auto set = [&](double delta) {
        // When the names differ, both list entries are the same matrix, and the break below keeps
        // the displacement from being applied twice.
        for (Mat* M : {&F, same ? (which == 0 ? &Fb : &Fa) : &F}) {
          (*M)[static_cast<size_t>(i) * n + j] += delta;
          // The mirrored element moves as well, which keeps the Fock matrix symmetric.
          if (i != j) (*M)[static_cast<size_t>(j) * n + i] += delta;
          if (!same) break;
        }
      };
      set(h);
      const double ep = energy_quietly(s, Fa, Fb, C);
      set(-2 * h);
      const double em = energy_quietly(s, Fa, Fb, C);
      set(h);
      // 1/(2h) is 5000 for h = 1e-4. Off the diagonal two elements moved at once, so the
      // difference holds the derivative twice and the factor drops to 2500.
      double value = (ep - em) * (i == j ? 5000.0 : 2500.0);
      // Moving both spins gives the sum of the two derivatives, and half of it is comparable with
      // one of them.
      if (same) value *= 0.5;
      numeric[k] = value;
    }
  // Evaluated once more at the restored matrices, since s still holds the derivatives of the last
  // displaced point.
  energy_quietly(s, Fa, Fb, C);
  const Mat analytic = hf2_dense::pack(which == 0 ? s.D1a : s.D1b, n);
  hf2_dense::write_packed(d1a, s.D1a, n);
  hf2_dense::write_packed(d1b, s.D1b, n);
  scf_write_doubles(y, static_cast<int64_t>(n) * nc, s.Y.data(), static_cast<int64_t>(s.Y.size()));
  return report_difference("D", numeric, analytic, n, true);
}

double scf_check_orbital_derivative(const char* fa, const char* fb, const char* orbitals, const char* d1a,
                                    const char* d1b, const char* y, int32_t n, int32_t nc, int32_t no, int32_t nd,
                                    int32_t ns) {
  if (!run_state.master) return 0;
  const Mat Fa = hf2_dense::read_packed(fa, n), Fb = hf2_dense::read_packed(fb, n);
  Mat C = hf2_dense::read_rows(orbitals, n, 0, n);
  SecondOrder s{n, nc, no, nd, ns, false, {}, {}, {}};
  const int64_t nn = static_cast<int64_t>(n) * n;
  Mat numeric(nn);
  constexpr double h = 1e-4;
  for (int64_t k = 0; k < nn; ++k) {
    // Putting the saved value back avoids the rounding that repeated additions and subtractions
    // would leave in C.
    const double c0 = C[k];
    C[k] = c0 + h;
    const double ep = energy_quietly(s, Fa, Fb, C);
    C[k] = c0 - h;
    const double em = energy_quietly(s, Fa, Fb, C);
    C[k] = c0;
    numeric[k] = (ep - em) * 5000.0;
  }
  energy_quietly(s, Fa, Fb, C);
  // The first nc rows stay zero, as the second-order energy does not read those orbitals. Here y
  // receives all n rows, including these zeros.
  Mat analytic(nn, 0.0);
  std::copy(s.Y.begin(), s.Y.end(), analytic.begin() + static_cast<int64_t>(n) * nc);
  hf2_dense::write_packed(d1a, s.D1a, n);
  hf2_dense::write_packed(d1b, s.D1b, n);
  scf_write_doubles(y, 0, analytic.data(), nn);
  return report_difference("Y", numeric, analytic, n, false);
}

namespace {

// The SCF part (Tr(Da Fa) + Tr(Db Fb) + Tr(Da H) + Tr(Db H))/2 of orbitals
// written to the orbital record, with Fa, Fb rebuilt from the stored
// integrals (collective); the master's Fock matrices come back square.
double scf_part(const char* h, const char* integrals, const char* fa, const char* fb, const char* orbitals,
                const char* da, const char* db, int32_t n, int32_t na, int32_t nb, Mat* Fa, Mat* Fb) {
  scf_density_from_orbitals(da, nullptr, orbitals, n, na);
  scf_density_from_orbitals(db, nullptr, orbitals, n, nb);
  // The records fa and fb receive only the two-electron part; the one-electron matrix is added to
  // the copies in memory further down.
  jk_coulomb_exchange_stored_uhf(nullptr, fa, fb, da, db, integrals, n);
  if (!run_state.master) return 0;
  const Mat H = hf2_dense::read_packed(h, n), Da = hf2_dense::read_packed(da, n), Db = hf2_dense::read_packed(db, n);
  *Fa = hf2_dense::read_packed(fa, n);
  *Fb = hf2_dense::read_packed(fb, n);
  double e = 0;
  for (size_t k = 0; k < H.size(); ++k) {
    (*Fa)[k] += H[k];
    (*Fb)[k] += H[k];
    // F already contains H, so adding H again and halving counts it once and the two-electron part
    // half. With D = 2, H = -1 and a two-electron part of 0.6, F is -0.4 and the term is 0.5 * 2 *
    // (-0.4 - 1) = -1.4, the same as 2 * -1 + 0.5 * 2 * 0.6.
    e += 0.5 * (Da[k] * ((*Fa)[k] + H[k]) + Db[k] * ((*Fb)[k] + H[k]));
  }
  return e;
}

}  // namespace

double scf_check_total_orbital_derivative(const char* h, const char* integrals, const char* fa, const char* fb,
                                          const char* orbitals, const char* da, const char* db, const char* y,
                                          int32_t n, int32_t nc, int32_t no, int32_t nd, int32_t ns) {
  const bool master = run_state.master != 0;
  const int32_t na = nc + nd + ns, nb = nc + nd;
  const int64_t nn = static_cast<int64_t>(n) * n;
  Mat C0(master ? nn : 0);
  if (master) scf_read_doubles(orbitals, 0, C0.data(), nn);
  SecondOrder s{n, nc, no, nd, ns, false, {}, {}, {}};
  Mat Fa, Fb;
  // analytic derivative at the reference point
  const double e0 = scf_part(h, integrals, fa, fb, orbitals, da, db, n, na, nb, &Fa, &Fb);
  Mat analytic(master ? nn : 0, 0.0);
  if (master) {
    std::printf(" E0=%15.10lf\n", e0);
    // This supplies the explicit orbital derivative Y at fixed Fock matrices, and the D1a and D1b
    // needed for the implicit part.
    energy_quietly(s, Fa, Fb, C0);
    std::copy(s.Y.begin(), s.Y.end(), analytic.begin() + static_cast<int64_t>(n) * nc);
    hf2_dense::write_packed("hf2chkA", s.D1a, n);
    hf2_dense::write_packed("hf2chkB", s.D1b, n);
  }
  // Fock matrices of the densities plus D1a, D1b: the derivative through Fa, Fb
  jk_coulomb_exchange_stored_uhf(nullptr, fa, fb, "hf2chkA", "hf2chkB", integrals, n);
  if (master) {
    // The temporary records served as input densities for the build above and are now reused for
    // the full Fock matrices. The build overwrote fa and fb, so the SCF matrices must come from
    // memory.
    hf2_dense::write_packed("hf2chkA", Fa, n);
    hf2_dense::write_packed("hf2chkB", Fb, n);
    scf_record_axpby("hf2chkA", "hf2chkA", fa, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(scf_packed_size(n)));
    scf_record_axpby("hf2chkB", "hf2chkB", fb, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(scf_packed_size(n)));
    scf_write_doubles(y, 0, analytic.data(), nn);
  }
  // One product covers two terms: 2 F c from the SCF energy and 2 F[D1] c from the change of the
  // Fock matrices with the density. The weight 1.0 keeps the explicit part already in y. The rows
  // start at orbital 0, so the first nc rows become nonzero here.
  scf_add_fock_times_orbitals("hf2chkA", orbitals, y, 2.0, 1.0, n, na);
  scf_add_fock_times_orbitals("hf2chkB", orbitals, y, 2.0, 1.0, n, nb);
  if (master) {
    scf_read_doubles(y, 0, analytic.data(), nn);
    rec_free("hf2chkB");
    rec_free("hf2chkA");
  }
  // central differences of the total energy
  Mat numeric(master ? nn : 0), C = C0;
  constexpr double step = 1e-4;
  // All nodes run the full loop because each displacement rebuilds the Fock matrices collectively,
  // 2 n^2 builds in total, or 200 for n = 10.
  for (int64_t k = 0; k < nn; ++k) {
    double e[2] = {0, 0};
    for (int32_t side = 0; side < 2; ++side) {
      if (master) {
        C[k] = C0[k] + (side == 0 ? step : -step);
        scf_write_doubles(orbitals, 0, C.data(), nn);
      }
      const double scf = scf_part(h, integrals, fa, fb, orbitals, da, db, n, na, nb, &Fa, &Fb);
      // E2 is evaluated with the rebuilt matrices, so the difference contains its dependence
      // through Fa and Fb as well as through C.
      if (master) e[side] = scf + energy_quietly(s, Fa, Fb, C);
    }
    if (master) {
      C[k] = C0[k];
      numeric[k] = (e[0] - e[1]) * 5000.0;
    }
  }
  if (master) scf_write_doubles(orbitals, 0, C0.data(), nn);
  // Run for its side effects: da, db, fa and fb are left from the last displaced orbitals and are
  // rebuilt for the restored ones.
  scf_part(h, integrals, fa, fb, orbitals, da, db, n, na, nb, &Fa, &Fb);
  if (!master) return 0;
  return report_difference("Y", numeric, analytic, n, false);
}

}  // namespace kelvane
