// "CCD&MP2" and "CCSD&MP2" in the spin-orbital full space: the virtual
// space split by a second basis into inner and outer orbitals, MP2 doubles
// over all virtuals, then the coupled-cluster terms added inside the inner
// virtuals.
#include <cmath>
#include <cstdio>
#include <string>

#include "correlation/solvers.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/sn/sn_full_space.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kIterationLimit = 64;
// The threshold bounds the residual norm, not the change of the energy between iterations. A norm
// exactly equal to it counts as converged.
constexpr double kThreshold = 1e-10;

// The arrays of one two-basis evaluation, carved from one pool block.
struct TwoBasis {
  // run_two_basis derives Nv = N - Nc - No and Nu = M - Nc - No. With N = 10, M = 6, Nc = 0 and No
  // = 2 there are 8 virtuals, 4 of them inner and 4 outer. M = N gives Nu = Nv and leaves no outer
  // virtuals.
  int32_t N, M, Nc, No, Nv, Nu;
  bool singles;
  // In names such as Rvvoo and Ruouo each v, u or o is one index of length Nv, Nu or No. The
  // pointers lead into one shared block, so none may be released on its own.
  double *H, *V, *C, *Snm, *Smm, *Cv, *ev, *D, *F, *Foo, *Fvv, *Rvvoo, *T2, *R2, *Roooo, *Ruuuu, *Ruouo, *Ruuoo,
      *T2u, *R2u;
  double *Fuu, *Fuo, *Ruooo, *Ruuuo, *tau, *T1, *R1;  // singles only
  // Counts are widened to 64 bits before the first product, because Nv = 500 with No = 100 already
  // gives 2.5e9 elements, beyond a 32-bit integer.
  int64_t vvoo() const { return int64_t{Nv} * Nv * No * No; }
  int64_t uuoo() const { return int64_t{Nu} * Nu * No * No; }
  const double* Co() const { return C + int64_t{Nc} * N; }
};

// Lays the arrays out one after another and returns the total number of doubles. With a null base
// it only counts and sets the pointers to null; a second call with the real block hands out the
// addresses. For N = 4, H starts at 0, V at 16 and C at 272. Both calls need the same dimensions
// and the same singles flag, or the block would not fit the layout.
int64_t carve(TwoBasis& t, double* base) {
  const int64_t N = t.N, M = t.M, No = t.No, Nv = t.Nv, Nu = t.Nu, N2 = N * N;
  int64_t at = 0;
  const auto take = [&](double*& p, int64_t n) {
    p = base != nullptr ? base + at : nullptr;
    at += n;
  };
  take(t.H, N2), take(t.V, N2 * N2), take(t.C, N2), take(t.Snm, N * M), take(t.Smm, M * M);
  take(t.Cv, N * Nv), take(t.ev, Nv), take(t.D, N2), take(t.F, N2), take(t.Foo, No * No), take(t.Fvv, Nv * Nv);
  take(t.Rvvoo, t.vvoo()), take(t.T2, t.vvoo()), take(t.R2, t.vvoo()), take(t.Roooo, No * No * No * No);
  take(t.Ruuuu, Nu * Nu * Nu * Nu), take(t.Ruouo, t.uuoo()), take(t.Ruuoo, t.uuoo()), take(t.T2u, t.uuoo()),
      take(t.R2u, t.uuoo());
  // These stay null for CCD&MP2, so every use must sit behind a test of singles, as in set_up and
  // check_denominators.
  t.Fuu = t.Fuo = t.Ruooo = t.Ruuuo = t.tau = t.T1 = t.R1 = nullptr;
  if (t.singles) {
    take(t.Fuu, Nu * Nu), take(t.Fuo, Nu * No), take(t.Ruooo, Nu * No * No * No), take(t.Ruuuo, Nu * Nu * Nu * No);
    take(t.tau, t.uuoo()), take(t.T1, Nu * No), take(t.R1, Nu * No);
  }
  return at;
}

double norm2(const double* x, int64_t n) { return vec_dot(x, x, n); }

// A zero Jacobi denominator would turn the amplitudes into infinities.
void check_denominators(const TwoBasis& t, const char* name) {
  // Pairs with i < j and a < b are enough: the denominator does not change when i and j or a and b
  // swap, and antisymmetric doubles vanish for equal indices.
  const int64_t No = t.No, Nv = t.Nv, Nu = t.Nu;
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < j; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < b; ++a) {
          // A step of No + 1 walks the diagonal of a square matrix stored without gaps: for No = 4
          // and i = 2 the offset is 10, which is element (2,2).
          const double d = t.Foo[i * (No + 1)] + t.Foo[j * (No + 1)] - t.Fvv[a * (Nv + 1)] - t.Fvv[b * (Nv + 1)];
          if (std::fabs(d) < 1e-12)
            run_fatal_stop_printf("\n %s: the orbital energies of occupied spin orbitals %lld, %lld and virtual spin "
                                  "orbitals %lld, %lld give a vanishing doubles denominator\n",
                                  name, static_cast<long long>(i), static_cast<long long>(j),
                                  static_cast<long long>(a), static_cast<long long>(b));
        }
  if (!t.singles) return;
  for (int64_t i = 0; i < No; ++i)
    for (int64_t a = 0; a < Nu; ++a)
      if (std::fabs(t.Foo[i * (No + 1)] - t.Fuu[a * (Nu + 1)]) < 1e-12)
        run_fatal_stop_printf("\n %s: occupied spin orbital %lld and inner virtual %lld have equal orbital energies "
                              "(a vanishing singles denominator)\n",
                              name, static_cast<long long>(i), static_cast<long long>(a));
}

// A norm that is not a number never meets the threshold: stop instead of
// carrying it into the stored energy.
void check_norm(double g, const char* name, const char* stage, int32_t it) {
  // Infinities are stopped here as well as NaN. Without this test a NaN would fail every
  // comparison with the threshold and the stage would run to its limit.
  if (std::isfinite(g)) return;
  run_fatal_stop_printf("\n %s: the residual norm of the %s stage is not a number at iteration %d\n", name, stage, it);
}

// The stop of a stage that reached its limit with the residual norm g.
void stop_capped(const char* name, const char* stage, double g) {
  // The joined name is a temporary that lives until the end of this full expression, so the
  // pointer from c_str() is valid during the call but must not be kept.
  corr_stop_unless_converged(false, (std::string(name) + " " + stage + " stage").c_str(), kIterationLimit, g,
                             kThreshold);
}

// Set-up common to both methods: reference density, Fock matrix, E0, the
// dual virtuals and the orbital blocks. Returns E0.
double set_up(TwoBasis& t, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
              double nuclear_repulsion) {
  const int32_t N = t.N, No = t.No, Nv = t.Nv, Nu = t.Nu;
  const int64_t N2 = int64_t{N} * N;
  rec_read(H, 0, t.H, 8 * N2);
  rec_read(V, 0, t.V, 8 * N2 * N2);
  rec_read(C, 0, t.C, 8 * N2);
  rec_read(Snm, 0, t.Snm, 8 * int64_t{N} * t.M);
  rec_read(Smm, 0, t.Smm, 8 * int64_t{t.M} * t.M);
  // Core and occupied rows both enter the density, so the core electrons count in F and E0
  // although they receive no amplitudes.
  full_space::add_row_density(t.D, t.C, t.Nc, N, 0.0);
  full_space::add_row_density(t.D, t.Co(), No, N, 1.0);
  vec_copy(t.F, t.H, N2);
  oo_build_coulomb(t.F, t.D, t.V, 1.0, N);
  oo_build_exchange(t.F, t.D, t.V, 1.0, N);
  // F already contains H, so the halves add up to the full one-electron energy plus half of the
  // Coulomb and exchange energy: 0.5 H.D + 0.5 (H + J - K).D = H.D + 0.5 (J - K).D.
  const double E0 = 0.5 * vec_dot(t.H, t.D, N2) + 0.5 * vec_dot(t.F, t.D, N2) + nuclear_repulsion;
  std::printf(" E0=%12.8lf\n", E0);
  std::fflush(stdout);

  // Needs the finished Fock matrix, and has to run before any transformation that uses Cv. Core
  // and occupied rows are skipped together, since neither may mix with the virtuals.
  oo_build_dual_virtuals(t.Cv, t.ev, t.C, t.F, t.Snm, t.Smm, N, t.M, t.Nc + No);
  const double* Co = t.Co();
  oo_transform_two_index(t.Foo, t.F, Co, Co, N, No, No, 0);
  oo_transform_two_index(t.Fvv, t.F, t.Cv, t.Cv, N, Nv, Nv, 0);
  if (t.singles) {
    oo_transform_two_index(t.Fuu, t.F, t.Cv, t.Cv, N, Nu, Nu, 0);
    oo_transform_two_index(t.Fuo, t.F, t.Cv, Co, N, Nu, No, 0);
  }
  // The inner virtuals are the first Nu rows of Cv, so the same pointer serves both spaces and
  // only the row count differs.
  const double* Cu = t.Cv;
  // This is the one integral block that reaches the outer virtuals. The others stop at Nu, which
  // keeps the four-virtual block small: 4 inner of 8 virtuals need 256 elements instead of 4096.
  oo_transform_four_index(t.Rvvoo, t.V, t.Cv, t.Cv, Co, Co, N, Nv, Nv, No, No, 1, 0);
  oo_transform_four_index(t.Roooo, t.V, Co, Co, Co, Co, N, No, No, No, No, 1, 0);
  oo_transform_four_index(t.Ruuuu, t.V, Cu, Cu, Cu, Cu, N, Nu, Nu, Nu, Nu, 1, 0);
  oo_transform_four_index(t.Ruouo, t.V, Cu, Co, Cu, Co, N, Nu, No, Nu, No, 1, 0);
  oo_transform_four_index(t.Ruuoo, t.V, Cu, Cu, Co, Co, N, Nu, Nu, No, No, 1, 0);
  if (t.singles) {
    oo_transform_four_index(t.Ruooo, t.V, Cu, Co, Co, Co, N, Nu, No, No, No, 1, 0);
    oo_transform_four_index(t.Ruuuo, t.V, Cu, Cu, Cu, Co, N, Nu, Nu, Nu, No, 1, 0);
  }
  return E0;
}

// R2 = Rvvoo plus the Fock terms of T2 over all virtuals.
void mp2_residual(const TwoBasis& t) {
  // The copy overwrites R2, so this must run before the inner coupled-cluster terms are added to
  // it in an iteration.
  vec_copy(t.R2, t.Rvvoo, t.vvoo());
  gk_s_ci_r2_fock(t.R2, t.T2, t.Foo, t.Fvv, t.No, t.Nv);
}

// Updates inner and outer amplitudes alike. The coupled-cluster terms reach T2 only through R2,
// while Fock elements between the two groups let the outer amplitudes respond to the inner ones.
void update_t2(const TwoBasis& t) { gk_s_amp_t2_update(t.T2, t.R2, t.Foo, t.Fvv, 0.0, t.No, t.Nv); }

void print_iteration(int32_t it, double E, double g) {
  std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", it, E, g);
  std::fflush(stdout);
}

// Stage 1: first-order amplitudes, then the MP2 equations over all virtuals.
void mp2_stage(const TwoBasis& t, const char* name) {
  vec_fill(t.T2, 0.0, t.vvoo());
  // With zero amplitudes the residual is just Rvvoo, so it stands in for R2 here. Iterations are
  // still needed, because the dual virtuals diagonalise F only within each group and Fvv may
  // couple inner with outer.
  gk_s_amp_t2_update(t.T2, t.Rvvoo, t.Foo, t.Fvv, 0.0, t.No, t.Nv);
  double g = 0.0;
  for (int32_t it = 0; it < kIterationLimit; ++it) {
    mp2_residual(t);
    const double E = 0.25 * vec_dot(t.Rvvoo, t.T2, t.vvoo());
    // Every signed copy is stored, so a distinct element x with i < j and a < b appears four
    // times. The quarter turns 4x^2 back into x^2; the energy above carries the same factor.
    g = std::sqrt(0.25 * norm2(t.R2, t.vvoo()));
    print_iteration(it, E, g);
    check_norm(g, name, "MP2", it);
    if (g <= kThreshold) return;
    update_t2(t);
  }
  stop_capped(name, "MP2", g);
}

// Stage 2 of CCD&MP2; returns the last correlation energy.
double ccd_stage(const TwoBasis& t, const char* name) {
  const int32_t No = t.No, Nu = t.Nu, Nv = t.Nv;
  double E = 0.0, g = 0.0;
  for (int32_t it = 0; it < kIterationLimit; ++it) {
    // T2 continues from the converged MP2 amplitudes. Each pass rebuilds R2 over all virtuals,
    // takes the inner part of T2 into T2u, forms the inner terms in R2u and adds them to the inner
    // part of R2. The norm is meaningful only after that last step.
    mp2_residual(t);
    vec_fill(t.T2u, 0.0, t.uuoo());
    gk_s_amp_t2_subspace_add(t.T2, t.T2u, No, Nv, Nu, 1);
    oo_sn_ccd_inner_terms(t.R2u, t.T2u, t.Roooo, t.Ruouo, t.Ruuuu, t.Ruuoo, No, Nu);
    gk_s_amp_t2_subspace_add(t.R2, t.R2u, No, Nv, Nu, 0);
    E = 0.25 * vec_dot(t.Rvvoo, t.T2, t.vvoo());
    g = std::sqrt(0.25 * norm2(t.R2, t.vvoo()));
    print_iteration(it, E, g);
    check_norm(g, name, "coupled-cluster", it);
    // Returning before the update keeps E consistent with the amplitudes whose residual was
    // tested.
    if (g <= kThreshold) return E;
    update_t2(t);
  }
  stop_capped(name, "coupled-cluster", g);
  return E;
}

// Stage 2 of CCSD&MP2; returns the last correlation energy.
double ccsd_stage(const TwoBasis& t, const char* name) {
  const int32_t No = t.No, Nu = t.Nu, Nv = t.Nv;
  const int64_t ou = int64_t{Nu} * No, uuoo = t.uuoo();
  // With T1 = 0 tau vanishes too, so the first iteration tests the MP2 doubles without any singles
  // contribution to the energy.
  vec_fill(t.T1, 0.0, ou);
  double E = 0.0, g1 = 0.0, g2 = 0.0;
  for (int32_t it = 0; it < kIterationLimit; ++it) {
    mp2_residual(t);
    vec_fill(t.T2u, 0.0, uuoo);
    gk_s_amp_t2_subspace_add(t.T2, t.T2u, No, Nv, Nu, 1);
    // Fills R1, R2u and tau together. The energy below needs this tau, which belongs to the
    // current T1 and not to the updated one.
    const double singles = oo_sn_ccsd_inner_terms(t.R1, t.R2u, t.tau, t.T1, t.T2u, t.Foo, t.Fuu, t.Fuo, t.Roooo,
                                                  t.Ruouo, t.Ruooo, t.Ruuuo, t.Ruuuu, t.Ruuoo, No, Nu);
    gk_s_amp_t2_subspace_add(t.R2, t.R2u, No, Nv, Nu, 0);

    // The singles-Fock term is zero for canonical RHF and UHF orbitals and
    // belongs to the energy of a reference with Fock couplings (ROHF).
    E = singles + 0.25 * vec_dot(t.Rvvoo, t.T2, t.vvoo()) + 0.25 * vec_dot(t.Ruuoo, t.tau, uuoo);
    // Singles have no repeated copies and so take no quarter. Convergence is tested on the root of
    // the summed squares, so neither part can pass while the other is still large.
    const double s1 = norm2(t.R1, ou), s2 = 0.25 * norm2(t.R2, t.vvoo());
    g1 = std::sqrt(s1);
    g2 = std::sqrt(s2);
    std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf,%10.8lf\n", it, E, g1, g2);
    std::fflush(stdout);
    check_norm(std::sqrt(s1 + s2), name, "coupled-cluster", it);
    if (std::sqrt(s1 + s2) <= kThreshold) return E;
    update_t2(t);
    // Both updates use residuals of the same iteration; T1 changes only after everything that
    // depends on it has been evaluated.
    gk_s_amp_t1_update(t.T1, t.R1, t.Foo, t.Fuu, 0.0, No, Nu);
  }
  stop_capped(name, "coupled-cluster", std::sqrt(g1 * g1 + g2 * g2));
  return E;
}

void run_two_basis(bool singles, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
                   double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No) {
  const char* name = singles ? "SN_CCSD&MP2" : "SN_CCD&MP2";
  TwoBasis t{};
  t.N = N, t.M = M, t.Nc = Nc, t.No = No, t.Nv = N - Nc - No, t.Nu = M - Nc - No, t.singles = singles;
  // Checked before the pool is touched, because a negative Nu would give negative array sizes.
  // Together the two tests also ensure 0 <= Nu <= Nv.
  if (t.Nu < 0 || M > N)
    run_fatal_stop_printf("\n theory %s: the second basis spans %d spin functions; it needs at least the %d occupied "
                          "spin orbitals and at most the %d of the first basis\n",
                          name, M, Nc + No, N);
  double* block = mem_take(carve(t, nullptr));
  carve(t, block);
  const double E0 = set_up(t, H, V, C, Snm, Smm, nuclear_repulsion);
  check_denominators(t, name);
  mp2_stage(t, name);
  const double E = singles ? ccsd_stage(t, name) : ccd_stage(t, name);
  *energy = E0 + E;
  mem_release(block);
}

}  // namespace

// Overwrites R2u with the terms that CCD adds to MP2 inside the inner space. The null Fock
// arguments are deliberate: mp2_residual has already put the bare integrals and the Fock terms of
// T2 into R2, and they would count twice.
void oo_sn_ccd_inner_terms(double* R2u, const double* T2u, const double* Roooo, const double* Ruouo,
                           const double* Ruuuu, const double* Ruuoo, int32_t No, int32_t Nu) {
  const int64_t uuoo = int64_t{Nu} * Nu * No * No;
  vec_fill(R2u, 0.0, uuoo);
  gk_s_ci_r2_t2(R2u, T2u, nullptr, nullptr, Roooo, Ruouo, Ruuuu, No, Nu);
  gk_s_cc_r2_x2y2(R2u, T2u, T2u, Ruuoo, 1.0, No, Nu);
  // Eu is the correlation energy of the inner doubles alone. Subtracting Eu times T2u removes the
  // energy term of the projected doubles equation; outer doubles do not enter it.
  const double Eu = 0.25 * vec_dot(Ruuoo, T2u, uuoo);
  vec_axpy(R2u, T2u, -Eu, uuoo);
}

// Builds the singles and doubles residuals from the expansion of exp(T1 + T2), with tau as the
// doubles made of two singles. R1, R2u and tau are overwritten; the return value is the
// Fock-singles energy alone, which the caller adds to its own doubles energy.
double oo_sn_ccsd_inner_terms(double* R1, double* R2u, double* tau, const double* T1, const double* T2u,
                              const double* Foo, const double* Fuu, const double* Fuo, const double* Roooo,
                              const double* Ruouo, const double* Ruooo, const double* Ruuuo, const double* Ruuuu,
                              const double* Ruuoo, int32_t No, int32_t Nu) {
  const int64_t ou = int64_t{Nu} * No, uuoo = ou * ou;
  // The third corrects products whose factors all come from T1. With tau = T1^2/2, T1 times tau
  // gives 1/2, and a third of it is the 1/6 of the cubic term. Likewise half of tau times tau
  // gives 1/8, and a third of that is the 1/24 of the quartic term.
  const double third = 1.0 / 3.0;
  vec_fill(tau, 0.0, uuoo);
  gk_s_cc_tau_t1t1(tau, T1, T1, 0.5, No, Nu);
  // R1 starts from its constant term Fuo, but R2u starts from zero because the caller's R2 already
  // holds the doubles integrals.
  vec_copy(R1, Fuo, ou);
  vec_fill(R2u, 0.0, uuoo);

  gk_s_ci_r1_t1(R1, T1, Foo, Fuu, Ruouo, No, Nu);
  gk_s_ci_r1_t2(R1, T2u, Fuo, Ruooo, Ruuuo, No, Nu);
  gk_s_ci_r1_t2(R1, tau, Fuo, Ruooo, Ruuuo, No, Nu);
  gk_s_cc_r1_t1x2(R1, T1, T2u, Ruuoo, 1.0, No, Nu);
  gk_s_cc_r1_t1x2(R1, T1, tau, Ruuoo, third, No, Nu);

  gk_s_ci_r2_t1(R2u, T1, Fuo, Ruooo, Ruuuo, No, Nu);
  gk_s_ci_r2_t2(R2u, T2u, nullptr, nullptr, Roooo, Ruouo, Ruuuu, No, Nu);
  // Unlike T2u, tau gets its Fock terms here: it is not part of T2, so mp2_residual has not seen
  // it.
  gk_s_ci_r2_t2(R2u, tau, Foo, Fuu, Roooo, Ruouo, Ruuuu, No, Nu);
  gk_s_cc_r2_t1x2(R2u, T1, T2u, Fuo, Ruooo, Ruuuo, 1.0, No, Nu);
  gk_s_cc_r2_t1x2(R2u, T1, tau, Fuo, Ruooo, Ruuuo, third, No, Nu);
  gk_s_cc_r2_x2y2(R2u, T2u, T2u, Ruuoo, 1.0, No, Nu);
  gk_s_cc_r2_x2y2(R2u, T2u, tau, Ruuoo, 1.0, No, Nu);
  gk_s_cc_r2_x2y2(R2u, tau, T2u, Ruuoo, 1.0, No, Nu);
  gk_s_cc_r2_x2y2(R2u, tau, tau, Ruuoo, third, No, Nu);

  const double singles = vec_dot(Fuo, T1, ou);
  // The energy of the inner space multiplies every amplitude of the projected equations: T1 in the
  // singles, T2u and tau in the doubles. Leaving out one of the three subtractions would shift the
  // solution.
  const double Es = singles + 0.25 * vec_dot(Ruuoo, T2u, uuoo) + 0.25 * vec_dot(Ruuoo, tau, uuoo);
  vec_axpy(R1, T1, -Es, ou);
  vec_axpy(R2u, T2u, -Es, uuoo);
  vec_axpy(R2u, tau, -Es, uuoo);
  return singles;
}

void oo_sn_ccd_mp2(const char* S, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
                   double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No) {
  (void)S;
  run_two_basis(false, H, V, C, Snm, Smm, energy, nuclear_repulsion, N, M, Nc, No);
}

void oo_sn_ccsd_mp2(const char* S, const char* H, const char* V, const char* C, const char* Snm, const char* Smm,
                    double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No) {
  (void)S;
  run_two_basis(true, H, V, C, Snm, Smm, energy, nuclear_repulsion, N, M, Nc, No);
}

// Rotates the virtual rows of C so that the first Nu lie as far as possible in the span of the
// second basis, then diagonalises F within each group. Cv receives Nv rows of length N; ev holds
// the inner energies first, then the outer ones, and is not sorted across the two groups.
void oo_build_dual_virtuals(double* Cv, double* ev, const double* C, const double* F, const double* Snm,
                            const double* Smm, int32_t N, int32_t M, int32_t Nocc) {
  const int32_t Nv = N - Nocc, Nu = M - Nocc;
  const int64_t n = N, m = M;
  double* packed = mem_take(n * (n + 1) / 2 + n * n + n * m + m * (m + 1) / 2 + m * m + n);
  double* P = packed + n * (n + 1) / 2;  // N x N, later the virtual blocks
  double* T = P + n * n;                 // M x N
  double* Spacked = T + n * m;
  double* X = Spacked + m * (m + 1) / 2;  // M x M
  double* e = X + m * m;
  // Orthonormal combinations of the second-basis functions, none dropped.
  full_space::pack_square(Smm, Spacked, M);
  la_jacobi_eigen(Spacked, X, e, M, 0);
  vec_scale_rows_power(X, e, M, M, 1);
  // The projector onto their span, as it acts on orbital coefficients.
  full_space::multiply(X, false, Snm, false, T, M, M, N, 1.0, 0.0);
  full_space::multiply(T, true, T, false, P, N, M, N, 1.0, 0.0);
  // Virtual combinations in descending order of their projection.
  vec_copy(Cv, C + n * Nocc, n * Nv);
  // Sized for all Nv virtuals, so the smaller inner and outer blocks can reuse the same scratch.
  double* Qp = mem_take(int64_t{Nv} * (Nv + 1) / 2 + 2 * int64_t{Nv} * Nv + Nv);
  double* Q = Qp + int64_t{Nv} * (Nv + 1) / 2;
  double* G = Q + int64_t{Nv} * Nv;
  double* eq = G + int64_t{Nv} * Nv;
  oo_transform_two_index(Q, P, Cv, Cv, N, Nv, Nv, 0);
  // The sign flip makes an ascending eigenvalue order list the largest projections first: 0.9 and
  // 0.1 become -0.9 and -0.1.
  vec_scale(Q, -1.0, int64_t{Nv} * Nv);
  full_space::diagonalise_block(Q, Qp, Cv, eq, Nv, N);
  // Each group Fock-diagonal among itself.
  oo_transform_two_index(G, F, Cv, Cv, N, Nu, Nu, 0);
  // Mixes only the first Nu rows, so the split by projection survives. It must follow the
  // projection step, which decides which rows are inner.
  full_space::diagonalise_block(G, Qp, Cv, ev, Nu, N);
  const int32_t Nouter = Nv - Nu;
  if (Nouter > 0) {
    double* Co = Cv + n * Nu;
    oo_transform_two_index(G, F, Co, Co, N, Nouter, Nouter, 0);
    full_space::diagonalise_block(G, Qp, Co, ev + Nu, Nouter, N);
  }
  mem_release(packed);
}

}  // namespace kelvane
