// Task RIOPT: optimises the exponents and free contraction coefficients of
// the fitting basis so that Coulomb-metric fitting reproduces the
// self-repulsions of the products of Hartree-Fock orbitals; trust-region
// Newton steps in the logarithms of the parameters with a Hessian from
// finite differences of the analytic gradient.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "correlation/incore/incore.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/incore_three_centre.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/fock/fit_parameter_gradient.h"
#include "integrals/fock/incore_integrals.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"
#include "scf/guess.h"

namespace kelvane {

namespace {

// Tunes a fitting basis by maximising half the sum of fitted orbital-product self-repulsions plus
// a small negative penalty on exponents that lie close together. The task first runs Hartree-Fock,
// computes the exact self-repulsions as a yardstick, and then iterates on one FitObjective, whose
// buffers are carved out once and refilled by every evaluation. Parameters are changed in place
// through pointers into the fitting basis, so the next evaluation sees them without any copying.
// The objective must be opened before it is evaluated, and the printout after the loop reads what
// the last evaluation left behind.
constexpr int32_t kNameBytes = 64;
constexpr int32_t kMaxIterations = 32;
// Negative because the objective is maximised: two exponents drawing together lower it.
constexpr double kPenaltyWeight = -1e-4;
constexpr double kStepUp = 1.0001000050001667;    // exp(1e-4)
constexpr double kStepDown = 0.9999000049998333;  // exp(-1e-4)

// Length of a packed lower triangle of order p, and also the offset of its row p: element (3,1)
// sits at tri(3) + 1 = 7.
inline int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// The core merge of the slot list: slot (0,0) holds the sum of the core
// pairs (j,j), every other slot with a core index is zero.
void merge_core(double* X, int32_t Na, int32_t K, int32_t Nc, int32_t nfit) {
  // The sum has to come before the zeroing, which wipes the slots (j,j) it reads. With Nc = 2,
  // slot (0,0) becomes (0,0) + (1,1), and the rest of rows and columns 0 and 1 is cleared.
  if (Nc <= 0) return;
  auto slot = [&](int32_t i, int32_t k) { return X + (static_cast<int64_t>(i) * K + k) * nfit; };
  for (int32_t j = 1; j < Nc; ++j) vec_axpy(slot(0, 0), slot(j, j), 1.0, nfit);
  for (int32_t i = 0; i < Na; ++i)
    for (int32_t k = 0; k < K; ++k)
      if ((i < Nc || k < Nc) && !(i == 0 && k == 0)) vec_fill(slot(i, k), 0.0, nfit);
}

}  // namespace

// Adds w * exp(-ln^2(x_l/x_k)) for each pair of primitives on the same atom and returns the sum.
// Equal exponents give the full w with zero gradient; a ratio of e gives 0.368 w. The derivatives
// are taken with respect to the exponents themselves, not their logarithms, and are added to grad,
// so the caller must have initialised it. grad runs over the primitives atom after atom.
double icci_exponent_penalty(const Basis* fit, double* grad, double w) {
  double R = 0.0;
  int64_t offset = 0;
  for (int32_t a = 0; a < fit->natom; ++a) {
    const AtomBasis* block = fit->blocks[a];
    const double* x = block->exponents;
    for (int32_t k = 0; k < block->nprim; ++k)
      for (int32_t l = 0; l < k; ++l) {
        const double b = std::log(x[l] / x[k]);
        const double c = std::exp(-b * b);
        R += w * c;
        grad[offset + l] -= 2.0 * w * b * c / x[l];
        grad[offset + k] += 2.0 * w * b * c / x[k];
      }
    offset += block->nprim;
  }
  return R;
}

// Carries coefficients u[i][k][Q] over orbital pairs back to packed basis-function pairs, one
// fitting function at a time. It is the reverse of icci_transform_three_index_ov, with W laid out
// like the integrals B: pair first, fitting function fastest.
void icci_back_transform_fit(const double* u, double* W, const double* C1, const double* C2, int32_t n, int32_t k1,
                             int32_t k2, int32_t nfit) {
  const int64_t m = tri(n), nn = static_cast<int64_t>(n) * n;
  // Per fitting function Q: Y = C1^T u_Q C2 (n x n), W[xy][Q] = Y_xy + Y_yx.
  double* Y = mem_take(nn + static_cast<int64_t>(n) * k1 + static_cast<int64_t>(k1) * k2);
  double* Z = Y + nn;
  double* uq = Z + static_cast<int64_t>(n) * k1;
  for (int32_t Q = 0; Q < nfit; ++Q) {
    // The values for one Q lie nfit apart in u, so they are gathered into a dense k1 by k2 matrix
    // for the products.
    for (int64_t s = 0; s < static_cast<int64_t>(k1) * k2; ++s) uq[s] = u[s * nfit + Q];
    if (k1 > 0 && k2 > 0) {
      la_multiply_blocked(uq, C2, Z, k1, k2, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(C1, Z, Y, n, k1, n, 1, -1, -1, 1.0, 0.0);
    } else {
      // With an empty orbital range the products are skipped, and a zero Y makes W zero instead of
      // leaving it unset.
      vec_fill(Y, 0.0, nn);
    }
    for (int32_t x = 0; x < n; ++x) {
      for (int32_t y = 0; y < x; ++y)
        W[(tri(x) + y) * nfit + Q] = Y[static_cast<int64_t>(x) * n + y] + Y[static_cast<int64_t>(y) * n + x];
      // An off-diagonal packed entry stands for both (x,y) and (y,x) and takes the sum of the two;
      // the diagonal exists once and must not be doubled.
      W[(tri(x) + x) * nfit + Q] = Y[static_cast<int64_t>(x) * n + x];
    }
  }
  (void)m;
  mem_release(Y);
}

// Binds the inputs and lays out the work space. The basis, the fitting basis and C are kept as
// pointers, so they must outlive the objective.
void icci_fit_objective_open(FitObjective* f, const Basis* basis, Basis* fit, const double* C, int32_t n,
                             int32_t Na, int32_t K, int32_t Nc) {
  f->basis = basis;
  f->fit = fit;
  f->C = C;
  f->n = n;
  f->Na = Na;
  f->K = K;
  f->Nc = Nc;
  f->nfit = fit->nfunc;
  int32_t ne = 0, nc = 0, P = 0;
  // This call with null arrays just obtains the counts that size the buffers; the second call
  // below fills the pointer lists once eg and cg exist.
  bas_list_free_parameters(fit, nullptr, nullptr, nullptr, nullptr, &ne, &nc, &P);
  f->P = P;
  const int64_t m = tri(n), mf = tri(f->nfit), slots = static_cast<int64_t>(Na) * K * f->nfit;
  // Two lists of P pointers at 8 bytes each, params then slots; the extra entry keeps the size
  // above zero when nothing is free to vary.
  f->params = static_cast<double**>(mem_hook(nullptr, 16 * static_cast<int64_t>(P + 1), 1));
  f->slots = f->params + P;
  f->B = mem_take(2 * m * f->nfit + 3 * mf + 2 * slots + ne + nc + 2);
  f->V = f->B + m * f->nfit;
  f->Vinv = f->V + mf;
  f->M = f->Vinv + mf;
  f->T = f->M + mf;
  f->u = f->T + slots;
  f->W = f->u + slots;
  f->eg = f->W + m * f->nfit;
  f->cg = f->eg + ne + 1;
  bas_list_free_parameters(fit, f->eg, f->cg, f->params, f->slots, &ne, &nc, &P);
  f->vmin = f->vmax = f->R = 0.0;
}

// Releases the first block taken by icci_fit_objective_open and relies on that to give back B,
// taken after it, as well.
void icci_fit_objective_close(FitObjective* f) { mem_release(f->params); }

// Rebuilds everything that depends on the fitting parameters and returns the objective, penalty
// included. T, u, R, vmin and vmax stay in f for the caller. With g null the gradient is still
// formed internally but not handed out.
double icci_fit_objective_evaluate(FitObjective* f, double* g) {
  const int32_t n = f->n, nfit = f->nfit, Na = f->Na, K = f->K;
  const int64_t m = tri(n), slots = static_cast<int64_t>(Na) * K;
  int32_t ne = 0, nc = 0, P = 0;
  bas_list_free_parameters(f->fit, nullptr, nullptr, nullptr, nullptr, &ne, &nc, &P);
  intd_fit_metric(f->V, f->fit, 0.0);
  intd_coulomb_integrals_in_core(f->basis, f->fit, f->B, 1e-16);
  icci_invert_fit_metric(f->V, f->Vinv, nfit, &f->vmin, &f->vmax, 1);
  icci_transform_three_index_ov(f->T, f->B, f->C, f->C, n, Na, K, nfit);
  la_multiply_blocked(f->T, f->Vinv, f->u, static_cast<int32_t>(slots), nfit, nfit, -1, 0, -1, 1.0, 0.0);
  // Merging after the solve is allowed because u is linear in T: summing the core slots of both
  // equals solving for the summed density. It must precede the dot product below so that slot
  // (0,0) is the counterpart of the exact core term.
  merge_core(f->T, Na, K, f->Nc, nfit);
  merge_core(f->u, Na, K, f->Nc, nfit);
  // Differentiating half of t Vinv t with respect to the metric gives -1/2 u dV u, so the
  // two-centre derivatives are weighted with -1/2 times u^T u.
  la_multiply_blocked(f->u, f->u, f->M, nfit, static_cast<int32_t>(slots), nfit, 1, -1, 0, -0.5, 0.0);
  icci_back_transform_fit(f->u, f->W, f->C, f->C, n, Na, K, nfit);
  double H = 0.5 * vec_dot(f->T, f->u, slots * nfit);
  vec_fill(f->eg, 0.0, ne);
  vec_fill(f->cg, 0.0, nc);
  jk_fit_parameter_gradient_two_centre(f->fit, f->M, f->eg, f->cg);
  jk_fit_parameter_gradient_three_centre(f->basis, f->fit, f->W, f->eg, f->cg, 1e-16);
  // Comes after the integral derivatives because eg is cleared above and each contribution is
  // added to it.
  f->R = icci_exponent_penalty(f->fit, f->eg, kPenaltyWeight);
  H += f->R;
  // Chain rule for logarithmic variables: dH/d(ln p) = p dH/dp. Each slot points at the raw
  // derivative of the parameter with the same index.
  if (g != nullptr)
    for (int32_t j = 0; j < f->P; ++j) g[j] = *f->slots[j] * *f->params[j];
  (void)m;
  return H;
}

void icci_task_riopt() {
  icci_require_single_process();
  char theory[kNameBytes] = {};
  rec_read("theory", 0, theory, kNameBytes);
  theory[kNameBytes - 1] = '\0';
  // The orbitals must come from a plain Hartree-Fock run, so the stored theory is replaced for its
  // duration and put back afterwards. The local copy still decides K and Nc below.
  rec_write("theory", 0, "HF", 3);
  guess_initial_orbitals();
  icci_run_methods();
  rec_write("theory", 0, theory, kNameBytes);

  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t n = basis->nfunc;
  const int64_t m = tri(n), nn = static_cast<int64_t>(n) * n;
  int32_t Na = 0, Ncore = 0;
  rec_read("Na", 0, &Na, 4);
  rec_read("Ncore", 0, &Ncore, 4);
  // K bounds the second orbital of the products: occupied ones suffice for RIHF, while the other
  // theories fit occupied orbitals with the full set.
  const int32_t K = std::strcmp(theory, "RIHF") == 0 ? Na : n;
  const int32_t Nc = std::strcmp(theory, "DFT") == 0 ? Ncore : 0;
  double* C = mem_take(nn + static_cast<int64_t>(Na) * K);
  double* X = C + nn;
  rec_read("Ca", 0, C, 8 * nn);

  // Exact self-repulsions (ik|ik) and, with a frozen core, (Dc|Dc).
  {
    double* G = mem_take(tri(m) + n * m + 2 * nn + m);
    double* U = G + tri(m);
    double* Y = U + n * m;
    double* Z = Y + nn;
    double* Dc = Z + nn;
    jk_two_electron_incore(basis, G, 1e-16);
    // Slots touching the core stay zero except X[0], the same pattern merge_core gives the fitted
    // side, so the two can be subtracted slot by slot.
    vec_fill(X, 0.0, static_cast<int64_t>(Na) * K);
    if (Nc > 0) {
      icci_density(Dc, C, n, Nc);
      double s = 0.0;
      for (int32_t p = 0; p < n; ++p)
        for (int32_t q = 0; q <= p; ++q)
          for (int32_t r = 0; r < n; ++r)
            for (int32_t t = 0; t <= r; ++t) {
              // The loops visit p >= q and r >= t, so each off-diagonal pair counts twice: weight
              // 4 when both are off-diagonal, 1 when neither is.
              const double w = (p == q ? 1.0 : 2.0) * (r == t ? 1.0 : 2.0);
              s += w * Dc[tri(p) + q] * G[jk_incore_slot(p, q, r, t)] * Dc[tri(r) + t];
            }
      X[0] = s;
    }
    // Two contractions with c_i give Y_xy = (ix|iy); applying row k of C on both sides then leaves
    // the diagonal element (ik|ik).
    for (int32_t i = Nc; i < Na; ++i) {
      const double* ci = C + static_cast<int64_t>(i) * n;
      icci_transform_first_index(U, ci, G, n, 1);
      for (int32_t x = 0; x < n; ++x)
        la_multiply_blocked(U + x * m, ci, Y + static_cast<int64_t>(x) * n, n, n, 1, 0, -1, -1, 1.0, 0.0);
      la_multiply_blocked(C, Y, Z, n, n, n, -1, -1, -1, 1.0, 0.0);
      for (int32_t k = Nc; k < K; ++k)
        X[static_cast<int64_t>(i) * K + k] = vec_dot(Z + static_cast<int64_t>(k) * n, C + static_cast<int64_t>(k) * n, n);
    }
    mem_release(G);
  }
  const double s_exact = 0.5 * vec_sum(X, static_cast<int64_t>(Na) * K);
  std::printf("(ij|ij):\n");
  vec_print_matrix(X, K, Na, 0);

  FitObjective f{};
  icci_fit_objective_open(&f, basis, fit, C, n, Na, K, Nc);
  const int32_t P = f.P;
  const int64_t pp = static_cast<int64_t>(P) * P;
  double* g = mem_take(P + tri(P) + pp + pp + 4 * static_cast<int64_t>(P) + 1);
  double* Hp = g + P;
  double* rows = Hp + tri(P);
  double* Uh = rows + pp;
  double* lambda = Uh + pp;
  double* gt = lambda + P;
  double* step = gt + P;
  double* dx = step + P;
  for (int32_t j = 0; j < P; ++j) std::printf("x=%12.6lf\n", *f.params[j]);

  bool converged = false;
  for (int32_t it = 0; it < kMaxIterations; ++it) {
    double H = 0.0;
    // Forward differences: P evaluations with one parameter raised by a factor exp(1e-4), then one
    // at the unshifted point. That one must be last, because H, f.T, f.u and f.R are read
    // afterwards and have to belong to the current parameters.
    for (int32_t e = 0; e <= P; ++e) {
      if (e < P) *f.params[e] *= kStepUp;
      H = icci_fit_objective_evaluate(&f, e < P ? rows + static_cast<int64_t>(e) * P : g);
      if (e < P) *f.params[e] *= kStepDown;
    }
    double gmax = 0.0;
    for (int32_t j = 0; j < P; ++j) gmax = std::fabs(g[j]) > gmax ? std::fabs(g[j]) : gmax;
    for (int32_t e = 0; e < P; ++e) {
      double* row = rows + static_cast<int64_t>(e) * P;
      // Dividing by the step 1e-4 in the logarithm turns gradient differences into Hessian rows.
      // The lower triangle is kept with its sign reversed, as is g below, so the maximisation
      // becomes a minimisation for the step solver.
      for (int32_t j = 0; j < P; ++j) row[j] = (row[j] - g[j]) * 10000.0;
      for (int32_t j = 0; j <= e; ++j) Hp[tri(e) + j] = -row[j];
    }
    for (int32_t j = 0; j < P; ++j) g[j] = -g[j];
    la_jacobi_eigen(Hp, Uh, lambda, P, 0);
    // The step is found in the eigenvector basis, where the Hessian is diagonal, and then rotated
    // back into dx.
    for (int32_t k = 0; k < P; ++k) gt[k] = vec_dot(Uh + static_cast<int64_t>(k) * P, g, P);
    double predicted = 0.0;
    la_trust_region_step(step, gt, lambda, nullptr, &predicted, 0.25, P);
    vec_fill(dx, 0.0, P);
    for (int32_t k = 0; k < P; ++k) vec_axpy(dx, Uh + static_cast<int64_t>(k) * P, step[k], P);
    double d = 0.0;
    for (int32_t j = 0; j < P; ++j) d = std::fabs(dx[j]) > d ? std::fabs(dx[j]) : d;
    std::printf("iter=%3d E=%15.12lf dE=%15.12lf g=%15.12lf d=%15.12lf e=%11.8lf\n", it, H - f.R - s_exact,
                predicted, gmax, d, f.R);
    std::fflush(stdout);
    // d is the largest change of a logarithm, hence a relative change. Leaving before the update
    // keeps the printed parameters equal to those behind f.T and f.u.
    if (d < 1e-7) {
      std::printf("\n CONVERGED!\n");
      converged = true;
      break;
    }
    // A multiplicative update keeps the sign of each parameter, so a positive exponent cannot turn
    // negative.
    for (int32_t j = 0; j < P; ++j) *f.params[j] *= std::exp(dx[j]);
  }
  if (!converged)
    std::printf("\n warning: the fitting basis did not converge in %d iterations; the last parameters are printed\n",
                kMaxIterations);
  std::printf(" vmin=%8.1e, vmax=%8.1e, vmin/vmax=%8.1e\n", f.vmin, f.vmax, f.vmin / f.vmax);

  const int32_t nfit = f.nfit;
  // T . u is the fitted self-repulsion of a slot, so X now holds the fitting error. This must run
  // before f.u is rescaled below.
  for (int64_t s = 0; s < static_cast<int64_t>(Na) * K; ++s) X[s] -= vec_dot(f.T + s * nfit, f.u + s * nfit, nfit);
  std::printf("(ij|ij):\n");
  vec_print_matrix(X, K, Na, 0);

  double* S = mem_take(tri(nfit) + nfit);
  double* r = S + tri(nfit);
  intd_overlap(S, fit, 1e-16);
  // The root of a function's self-overlap is its norm; multiplying by it expresses the
  // coefficients for fitting functions normalised to one.
  for (int32_t Q = 0; Q < nfit; ++Q) r[Q] = std::sqrt(S[tri(Q) + Q]);
  std::printf("D:\n");
  for (int32_t i = 0; i < Na; ++i) {
    double* ui = f.u + static_cast<int64_t>(i) * K * nfit;
    for (int32_t k = 0; k < K; ++k) vec_multiply_elementwise(ui + static_cast<int64_t>(k) * nfit, ui + static_cast<int64_t>(k) * nfit, r, nfit);
    std::printf("j=%2d\n", i);
    vec_print_matrix(ui, nfit, K, 0);
  }
  std::printf("\n");
  out_print_matrix_columns(Uh, lambda, P, P);
  bas_print_library_format(mol, fit, 0);
  mem_release(S);
  mem_release(g);
  icci_fit_objective_close(&f);
  mem_release(mol);
}

}  // namespace kelvane
