// The joint orbital and amplitude loop of the unrestricted orbital-optimised
// method: orbitals of both spins, core included, rotated together with the
// first-order doubles by diagonally scaled steps until every coupling and
// residual vanishes.
#include <cmath>
#include <cstdio>

#include "correlation/solvers.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/un/un_driver.h"
#include "generated/un/un_stages.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kThreshold = 1e-9;
constexpr int32_t kIterationLimit = 64;

// The nine blocks of a parameter set (rotations, then doubles).
struct UnSet {
  double* co_a;
  double* co_b;
  double* cv_a;
  double* cv_b;
  double* ov_a;
  double* ov_b;
  double* aa;
  double* bb;
  double* ab;
};

struct UnCounts {
  int64_t co_a, co_b, cv_a, cv_b, ov_a, ov_b, aa, bb, ab, total;
};

UnCounts counts_of(int64_t Nc, int64_t Noa, int64_t Nob, int64_t Nva, int64_t Nvb) {
  UnCounts c{};
  c.co_a = Nc * Noa;
  c.co_b = Nc * Nob;
  c.cv_a = Nc * Nva;
  c.cv_b = Nc * Nvb;
  c.ov_a = Noa * Nva;
  c.ov_b = Nob * Nvb;
  c.aa = Nva * Nva * Noa * Noa;
  c.bb = Nvb * Nvb * Nob * Nob;
  c.ab = Nva * Nvb * Noa * Nob;
  c.total = c.co_a + c.co_b + c.cv_a + c.cv_b + c.ov_a + c.ov_b + c.aa + c.bb + c.ab;
  return c;
}

UnSet set_at(double* p, const UnCounts& c) {
  UnSet s{};
  s.co_a = p;
  s.co_b = s.co_a + c.co_a;
  s.cv_a = s.co_b + c.co_b;
  s.cv_b = s.cv_a + c.cv_a;
  s.ov_a = s.cv_b + c.cv_b;
  s.ov_b = s.ov_a + c.ov_a;
  s.aa = s.ov_b + c.ov_b;
  s.bb = s.aa + c.aa;
  s.ab = s.bb + c.bb;
  return s;
}

// g1..g4: core-occupied, core-virtual, occupied-virtual and doubles norms,
// each independent same-spin doubles element counted once.
void norms(const UnSet& g, const UnCounts& c, double out[4]) {
  auto sq = [](const double* x, int64_t n) { return vec_dot(x, x, n); };
  out[0] = std::sqrt(sq(g.co_a, c.co_a) + sq(g.co_b, c.co_b));
  out[1] = std::sqrt(sq(g.cv_a, c.cv_a) + sq(g.cv_b, c.cv_b));
  out[2] = std::sqrt(sq(g.ov_a, c.ov_a) + sq(g.ov_b, c.ov_b));
  out[3] = std::sqrt(sq(g.ab, c.ab) + (sq(g.aa, c.aa) / 4 + sq(g.bb, c.bb) / 4));
}

// A sum of norms that is not a number ends the run: no loop can converge on
// it and nothing it would write is meaningful.
bool converged(const double g[4], const char* loop) {
  const double sum = ((g[0] + g[1]) + g[2]) + g[3];
  if (std::isnan(sum))
    run_fatal_stop_printf("\n unrestricted orbital-optimised CC02C: the residual norms of the %s are not numbers; "
                          "nothing is written\n",
                          loop);
  return kThreshold > sum;
}

// The Fock-like diagonal blocks of the last evaluation.
struct Diagonals {
  const double *Fcc_a, *Fcc_b, *Foo_a, *Foo_b, *Fvv_a, *Fvv_b;
  int32_t Nc, Noa, Nob, Nva, Nvb;
};

double diag(const double* F, int32_t n, int32_t p) { return F[int64_t{p} * (n + 1)]; }

// Every difference the update divides by must be nonzero: a vanishing one
// (degenerate orbitals of two classes) stops the run before anything is
// written.
void check_differences(const Diagonals& d) {
  const double* Fo[2] = {d.Foo_a, d.Foo_b};
  const double* Fv[2] = {d.Fvv_a, d.Fvv_b};
  const double* Fc[2] = {d.Fcc_a, d.Fcc_b};
  const int32_t no[2] = {d.Noa, d.Nob}, nv[2] = {d.Nva, d.Nvb};
  const char* spin[2] = {"alpha", "beta"};
  auto stop = [](const char* what, const char* s, int32_t p, int32_t q) {
    run_fatal_stop_printf("\n unrestricted orbital-optimised CC02C: the %s Fock diagonals of %s orbitals %d and %d "
                          "are equal (a zero step denominator); nothing is written\n",
                          what, s, p, q);
  };
  for (int32_t k = 0; k < 2; ++k) {
    for (int32_t x = 0; x < d.Nc; ++x) {
      for (int32_t i = 0; i < no[k]; ++i)
        if (!(diag(Fc[k], d.Nc, x) - diag(Fo[k], no[k], i) != 0.0)) stop("core and occupied", spin[k], x, d.Nc + i);
      for (int32_t a = 0; a < nv[k]; ++a)
        if (!(diag(Fc[k], d.Nc, x) - diag(Fv[k], nv[k], a) != 0.0))
          stop("core and virtual", spin[k], x, d.Nc + no[k] + a);
    }
    for (int32_t i = 0; i < no[k]; ++i)
      for (int32_t a = 0; a < nv[k]; ++a)
        if (!(diag(Fo[k], no[k], i) - diag(Fv[k], nv[k], a) != 0.0))
          stop("occupied and virtual", spin[k], d.Nc + i, d.Nc + no[k] + a);
  }
  // Pair differences vanish only when some pair of virtual levels lies as
  // low as a pair of occupied ones.
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t s1 = k == 1 ? 1 : 0, s2 = k == 0 ? 0 : 1;
    for (int32_t i = 0; i < no[s1]; ++i)
      for (int32_t j = 0; j < no[s2]; ++j)
        for (int32_t a = 0; a < nv[s1]; ++a)
          for (int32_t b = 0; b < nv[s2]; ++b) {
            if (s1 == s2 && (i == j || a == b)) continue;
            const double den = diag(Fo[s1], no[s1], i) + diag(Fo[s2], no[s2], j) - diag(Fv[s1], nv[s1], a) -
                               diag(Fv[s2], nv[s2], b);
            if (!(den != 0.0))
              run_fatal_stop_printf("\n unrestricted orbital-optimised CC02C: a doubles step denominator is zero "
                                    "(occupied levels as high as virtual ones); nothing is written\n");
          }
  }
}

// U += G scaled by the Fock diagonals, block by block; then the same-spin
// doubles of U are antisymmetrised.
void update(const UnSet& U, const UnSet& G, const Diagonals& d) {
  gk_u_amp_t1_update(U.co_a, U.co_b, G.co_a, G.co_b, d.Fcc_a, d.Fcc_b, d.Foo_a, d.Foo_b, 0.0, d.Nc, d.Nc, d.Noa,
                     d.Nob);
  gk_u_amp_t1_update(U.cv_a, U.cv_b, G.cv_a, G.cv_b, d.Fcc_a, d.Fcc_b, d.Fvv_a, d.Fvv_b, 0.0, d.Nc, d.Nc, d.Nva,
                     d.Nvb);
  gk_u_amp_t1_update(U.ov_a, U.ov_b, G.ov_a, G.ov_b, d.Foo_a, d.Foo_b, d.Fvv_a, d.Fvv_b, 0.0, d.Noa, d.Nob, d.Nva,
                     d.Nvb);
  gk_u_amp_t2_update(U.aa, U.bb, U.ab, G.aa, G.bb, G.ab, d.Foo_a, d.Foo_b, d.Fvv_a, d.Fvv_b, 0.0, d.Noa, d.Nob,
                     d.Nva, d.Nvb);
}

}  // namespace

void oo_un_solve(const char* ci_Hnn, const char* ci_Vnnnn, const char* Ca_name, const char* Cb_name,
                 const char* ci_Dnn, const char* ci_Pnnnn, double* energy, double nuclear_repulsion, int32_t N,
                 int32_t Nc, int32_t Noa, int32_t Nob) {
  const int32_t Nva = N - Nc - Noa, Nvb = N - Nc - Nob;
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2;
  const UnCounts c = counts_of(Nc, Noa, Nob, Nva, Nvb);
  const int64_t fock = 2 * int64_t{Nc} * Nc + int64_t{Noa} * Noa + int64_t{Nob} * Nob + int64_t{Nva} * Nva +
                       int64_t{Nvb} * Nvb;
  const int64_t t2 = c.aa + c.bb + c.ab;
  double* H = mem_take(4 * n2 + 2 * n4 + fock + t2 + 4 * c.total);
  double* Dnn = H + n2;
  double* V = Dnn + n2;
  double* Pnnnn = V + n4;
  double* Ca = Pnnnn + n4;
  double* Cb = Ca + n2;
  double* Fcc_a = Cb + n2;
  double* Foo_a = Fcc_a + int64_t{Nc} * Nc;
  double* Fvv_a = Foo_a + int64_t{Noa} * Noa;
  double* Fcc_b = Fvv_a + int64_t{Nva} * Nva;
  double* Foo_b = Fcc_b + int64_t{Nc} * Nc;
  double* Fvv_b = Foo_b + int64_t{Nob} * Nob;
  double* T2aa = Fvv_b + int64_t{Nvb} * Nvb;
  double* T2bb = T2aa + c.aa;
  double* T2ab = T2bb + c.bb;
  const UnSet G = set_at(T2ab + c.ab, c), X = set_at(G.co_a + c.total, c), R = set_at(X.co_a + c.total, c),
              Z = set_at(R.co_a + c.total, c);
  rec_read(ci_Hnn, 0, H, 8 * n2);
  rec_read(ci_Vnnnn, 0, V, 8 * n4);
  rec_read(Ca_name, 0, Ca, 8 * n2);
  rec_read(Cb_name, 0, Cb, 8 * n2);
  vec_fill(T2aa, 0.0, t2);
  const Diagonals d{Fcc_a, Fcc_b, Foo_a, Foo_b, Fvv_a, Fvv_b, Nc, Noa, Nob, Nva, Nvb};
  double g[4] = {};
  bool done = false;
  for (int32_t it = 0; it < kIterationLimit; ++it) {
    double E0 = 0.0, E2 = 0.0;
    oo_un_energy_gradient(H, V, Ca, Cb, T2aa, T2bb, T2ab, &E0, &E2, G.co_a, G.co_b, G.cv_a, G.cv_b, G.ov_a, G.ov_b,
                          G.aa, G.bb, G.ab, Fcc_a, Fcc_b, Foo_a, Foo_b, Fvv_a, Fvv_b, N, Nc, Noa, Nob);
    E0 += nuclear_repulsion;
    *energy = E0 + E2;
    std::printf("E0=%15.10lf\n", E0);
    std::printf("E2=%15.10lf\n", E2);
    std::printf("E =%15.10lf\n", E0 + E2);
    norms(G, c, g);
    std::printf("it=%2d: E=%15.10lf g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, E0 + E2, g[0], g[1], g[2], g[3]);
    std::fflush(stdout);
    if (converged(g, "orbital and amplitude equations")) {
      done = true;
      break;
    }
    // The last pass takes no step: energy, orbitals and amplitudes stay
    // those of one evaluation.
    if (it + 1 == kIterationLimit) break;
    check_differences(d);
    vec_fill(G.co_a + c.total, 0.0, c.total);
    update(X, G, d);
    double* a[3] = {Ca, Ca + int64_t{N} * Nc, Ca + int64_t{N} * (Nc + Noa)};
    double* b[3] = {Cb, Cb + int64_t{N} * Nc, Cb + int64_t{N} * (Nc + Nob)};
    oo_rotate_orbital_pairs(a[0], a[1], X.co_a, N, Nc, Noa);
    oo_rotate_orbital_pairs(b[0], b[1], X.co_b, N, Nc, Nob);
    oo_rotate_orbital_pairs(a[0], a[2], X.cv_a, N, Nc, Nva);
    oo_rotate_orbital_pairs(b[0], b[2], X.cv_b, N, Nc, Nvb);
    oo_rotate_orbital_pairs(a[1], a[2], X.ov_a, N, Noa, Nva);
    oo_rotate_orbital_pairs(b[1], b[2], X.ov_b, N, Nob, Nvb);
    vec_axpy(T2aa, X.aa, 1.0, t2);
  }
  // The sum of the four norms is what the test compares.
  corr_stop_unless_converged(done, "Unrestricted orbital-optimised CC02C", kIterationLimit,
                             ((g[0] + g[1]) + g[2]) + g[3], kThreshold);
  // The response updates divide by the same differences: a vanishing one
  // stops the run before anything is written.
  if (ci_Dnn != nullptr) check_differences(d);
  rec_write(Ca_name, 0, Ca, 8 * n2);
  rec_write(Cb_name, 0, Cb, 8 * n2);
  if (ci_Dnn == nullptr) {
    mem_release(H);
    return;
  }
  // Response equations: the residual is the right-hand side plus the
  // transposed response product; the orbitals stay fixed, so the product's
  // orbital blocks are formed once for the whole loop.
  oo_un_response_rhs(H, V, Ca, Cb, T2aa, T2bb, T2ab, R.co_a, R.co_b, R.cv_a, R.cv_b, R.ov_a, R.ov_b, R.aa, R.bb,
                     R.ab, N, Nc, Noa, Nob);
  vec_fill(Z.co_a, 0.0, c.total);
  const UnSpaces s = oo_un_spaces(Ca, Cb, N, Nc, Noa, Nob);
  double* blocks = mem_take(oo_un_blocks_size(kUnProductBlocks, 93, s));
  double* b[93];
  oo_un_form_blocks(blocks, b, kUnProductBlocks, 93, s, H, V);
  done = false;
  for (int32_t it = 0; it < kIterationLimit; ++it) {
    vec_copy(G.co_a, R.co_a, c.total);
    oo_un_product_with_blocks(b, T2aa, T2bb, T2ab, G.co_a, G.co_b, G.cv_a, G.cv_b, G.ov_a, G.ov_b, G.aa, G.bb, G.ab,
                              Z.co_a, Z.co_b, Z.cv_a, Z.cv_b, Z.ov_a, Z.ov_b, Z.aa, Z.bb, Z.ab, N, Nc, Noa, Nob, 1);
    norms(G, c, g);
    std::printf("it=%2d: g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, g[0], g[1], g[2], g[3]);
    std::fflush(stdout);
    if (converged(g, "response equations")) {
      done = true;
      break;
    }
    if (it + 1 == kIterationLimit) break;
    update(Z, G, d);
  }
  mem_release(blocks);
  // The response feeds the densities only: at its limit it warns.
  if (!done)
    std::printf(" warning: unrestricted orbital-optimised CC02C response equations not converged in %d iterations "
                "(g=%10.8lf,%10.8lf,%10.8lf,%10.8lf); the densities use the last multipliers\n",
                kIterationLimit, g[0], g[1], g[2], g[3]);
  oo_un_densities(Dnn, Pnnnn, Ca, Cb, T2aa, T2bb, T2ab, Z.co_a, Z.co_b, Z.cv_a, Z.cv_b, Z.ov_a, Z.ov_b, Z.aa, Z.bb,
                  Z.ab, N, Nc, Noa, Nob);
  rec_write(ci_Dnn, 0, Dnn, 8 * n2);
  rec_write(ci_Pnnnn, 0, Pnnnn, 8 * n4);
  mem_release(H);
}

}  // namespace kelvane
