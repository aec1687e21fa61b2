// Lambda equations and density blocks after the closed-shell CCSD, CCSD_1
// and QCISD amplitudes.
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves the lambda equations for fixed T amplitudes and turns the solution into density blocks,
// for three models that differ in their residual. The entry points pack their record names into
// one table for run_stage, which loads everything into a single allocation described by
// LambdaArrays. Each pass builds R1 and R2 from the current Z1 and Z2, tests their norm, then
// updates and extrapolates Z. The last overlap of Z with T leaves the loop too, because the
// density terms need it. X2, W2 and, after the loop, R2 are scratch shared by the helpers, so the
// order of calls matters.
constexpr int32_t kPasses = 128;

// Integral blocks each followed by its density partner, then the working
// arrays.
struct LambdaArrays {
  // These pointers look into the one block that run_stage takes and releases; the struct owns
  // nothing.
  double *Foo, *Doo, *Fvo, *Dvo, *Fvv, *Dvv, *Roooo, *Poooo, *Rvooo, *Pvooo, *Rvvoo, *Pvvoo, *Rvovo, *Pvovo,
      *Rvvvo, *Pvvvo, *Rvvvv, *Pvvvv;
  // In the Y, T, R and Z pairs the doubles directly follow the singles, so one call of length n1 +
  // n2 from the singles pointer covers both. X2 and W2 stay null for QCISD.
  double *Y1, *Y2, *T1, *T2, *R1, *R2, *Z1, *Z2, *X2, *W2;
  // The density partners again, in record order, so that they can be read, cleared and written in
  // loops over k.
  double* density[9];
  int64_t size[9];
  int32_t no, nv;
  int64_t n1, n2;
  // Multiplies -Z in the residuals. CCSD gets it from the caller, QCISD computes it once from T,
  // and CCSD_1 sets it inside its residual.
  double E;
};

double t1_dot(const LambdaArrays& a, const double* X, const double* Y) {
  double x = 0.0;
  gk_r_amp_t1_dot(X, Y, &x, a.no, a.nv);
  return x;
}

double t2_dot(const LambdaArrays& a, const double* X, const double* Y) { return gen_r2_form(X, Y, a.no, a.nv); }

// Terms linear in Z that contain no T. The doubles go to the array passed in, because CCSD_1 needs
// them apart in W2 before they join R2.
void linear_terms(const LambdaArrays& a, double* R2) {
  gk_r_ci_r1_t1(a.R1, a.Z1, a.Foo, a.Fvv, a.Rvovo, a.Rvvoo, a.no, a.nv);
  gk_r_ci_r1_t2(a.R1, a.Z2, a.Fvo, a.Rvooo, a.Rvvvo, a.no, a.nv);
  gk_r_ci_r2_t1(R2, a.Z1, a.Fvo, a.Rvooo, a.Rvvvo, a.no, a.nv);
  gk_r_ci_r2_t2(R2, a.Z2, a.Foo, a.Fvv, a.Roooo, a.Rvovo, a.Rvvoo, a.Rvvvv, a.no, a.nv);
}

// R2 (or W2) += the two quadratic terms of V and Z2 applied to X.
void ring_ladder_terms(const LambdaArrays& a, double* R2, const double* X) {
  // V and Z2 change places between the two calls, while X keeps the third position.
  gk_r_cc_r2_x2y2(R2, a.Rvvoo, a.Z2, X, 1.0, a.no, a.nv);
  gk_r_cc_r2_x2y2(R2, a.Z2, a.Rvvoo, X, 1.0, a.no, a.nv);
}

// Overwrites the residual of the last pass with the constant part Y, so it has to run before other
// terms are added.
void start_residual(const LambdaArrays& a) {
  vec_copy(a.R1, a.Y1, a.n1);
  vec_copy(a.R2, a.Y2, a.n2);
}

// Leaves T2 + s T1 T1 in X2, or s T1 T1 alone when T2 is null. X2 is overwritten, so a caller must
// be done with one combination before it asks for the next.
void tau(const LambdaArrays& a, const double* T2, double s) {
  if (T2 != nullptr)
    vec_copy(a.X2, T2, a.n2);
  else
    vec_fill(a.X2, 0.0, a.n2);
  gk_r_cc_tau_t1t1(a.X2, a.T1, a.T1, s, a.no, a.nv);
}

// Returns the overlap zt of Z with T, which also scales the -V and -Fvo terms. E must be set
// beforehand.
double ccsd_residual(const LambdaArrays& a) {
  start_residual(a);
  const double zt = t1_dot(a, a.Z1, a.T1) + t2_dot(a, a.Z2, a.T2);
  vec_axpy(a.R1, a.Fvo, -zt, a.n1);
  vec_axpy(a.R2, a.Rvvoo, -zt, a.n2);
  linear_terms(a, a.R2);
  // The weights -1/3 here and -2/3 and -1/3 below belong together: products of two T1 reach R1
  // both through X2 and through the contraction of W2 with T1.
  tau(a, a.T2, -1.0 / 3.0);
  // W2 takes the doubles of the next two calls separately, so that they can be added to R2 and
  // also contracted with T1 into R1.
  vec_fill(a.W2, 0.0, a.n2);
  gk_r_cc_r12_t1t2x1(a.R1, a.W2, a.T1, a.X2, a.Z1, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r12_t1t2x2(a.R1, a.W2, a.T1, a.X2, a.Z2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, a.no, a.nv);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, -2.0 / 3.0, a.no, a.nv);
  ring_ladder_terms(a, a.R2, a.T2);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.Z2, a.Rvvoo, -1.0 / 3.0, a.no, a.nv);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.Rvvoo, a.Z2, -1.0 / 3.0, a.no, a.nv);
  vec_axpy(a.R1, a.Z1, -a.E, a.n1);
  vec_axpy(a.R2, a.Z2, -a.E, a.n2);
  // Has to follow the last addition to R2 and come before its norm is taken.
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return zt;
}

// Takes the arrays non-const because it sets E itself. The value repeats in each pass, since T
// does not change.
double ccsd_1_residual(LambdaArrays& a) {
  tau(a, a.T2, 0.5);
  a.E = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.X2);
  start_residual(a);
  // X2 still holds T2 + 1/2 T1 T1 from the energy, so here, unlike in CCSD, the overlap includes
  // the T1 T1 part of the doubles.
  const double zt = t1_dot(a, a.Z1, a.T1) + t2_dot(a, a.Z2, a.X2);
  // This first filling of W2 is contracted with T1 into R1 as a whole. Y2 is already in R2 and
  // stays out of that contraction.
  vec_fill(a.W2, 0.0, a.n2);
  vec_axpy(a.R1, a.Fvo, -zt, a.n1);
  vec_axpy(a.W2, a.Rvvoo, -zt, a.n2);
  vec_axpy(a.R1, a.Z1, -a.E, a.n1);
  vec_axpy(a.W2, a.Z2, -a.E, a.n2);
  linear_terms(a, a.W2);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0, a.no, a.nv);
  // Cleared so that the contraction weighted 1/3 sees just the new doubles, not those already
  // counted with weight 1.
  vec_fill(a.W2, 0.0, a.n2);
  gk_r_cc_r12_t1t2x1(a.R1, a.W2, a.T1, a.T2, a.Z1, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r12_t1t2x2(a.R1, a.W2, a.T1, a.T2, a.Z2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, a.no, a.nv);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0 / 3.0, a.no, a.nv);
  // Only the singles part of this pair enters.
  tau(a, nullptr, 1.0 / 6.0);
  gk_r_cc_r12_t1t2x1(a.R1, a.W2, a.T1, a.X2, a.Z1, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r12_t1t2x2(a.R1, a.W2, a.T1, a.X2, a.Z2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, a.no, a.nv);
  // Drops the doubles that the last two calls left in W2, so the ring and ladder terms of T2 are
  // contracted alone. It must stay after those calls.
  vec_fill(a.W2, 0.0, a.n2);
  ring_ladder_terms(a, a.W2, a.T2);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0, a.no, a.nv);
  tau(a, nullptr, 0.5);
  // The T1 T1 part goes straight into R2; its R1 counterpart comes from the two calls weighted
  // 1/6, not through W2.
  ring_ladder_terms(a, a.R2, a.X2);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.Z2, a.Rvvoo, 1.0 / 6.0, a.no, a.nv);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.Rvvoo, a.Z2, 1.0 / 6.0, a.no, a.nv);
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return zt;
}

// Uses neither X2 nor W2, which run_stage leaves null for this member. The doubles go directly
// into R2 and are not contracted with T1 afterwards.
double qcisd_residual(const LambdaArrays& a) {
  start_residual(a);
  const double zt = t1_dot(a, a.Z1, a.T1) + t2_dot(a, a.Z2, a.T2);
  vec_axpy(a.R1, a.Fvo, -zt, a.n1);
  vec_axpy(a.R2, a.Rvvoo, -zt, a.n2);
  vec_axpy(a.R1, a.Z1, -a.E, a.n1);
  vec_axpy(a.R2, a.Z2, -a.E, a.n2);
  linear_terms(a, a.R2);
  gk_r_cc_r12_t1t2x1(a.R1, a.R2, a.T1, a.T2, a.Z1, a.Rvvoo, 1.0, a.no, a.nv);
  ring_ladder_terms(a, a.R2, a.T2);
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return zt;
}

enum class Member { kCcsd, kCcsd1, kQcisd };

// The density terms common to CCSD and QCISD: the lambda parts of the
// singles and doubles pairs.
void common_density_terms(const LambdaArrays& a, double zt) {
  const int32_t no = a.no, nv = a.nv;
  gk_r_dens_dvo_t1(a.Z1, a.Dvo, 1.0, no, nv);
  // When flag is zero run_stage has already put T1 into Dvo, so these two lines bring it to Z1 +
  // (1 - zt) T1; zt = 0.02 leaves 0.98 T1. The doubles in Pvvoo follow the same pattern.
  gk_r_dens_dvo_t1(a.T1, a.Dvo, -zt, no, nv);
  gk_r_amp_t2_spin_adapt(a.Z2, a.Pvvoo, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(a.T2, a.Pvvoo, -zt, no, nv);
  gk_r_dens_d_z1t1(a.Z1, a.T1, a.Doo, a.Dvv, a.Pvovo, a.Pvvoo, no, nv);
  gk_r_dens_d_z1t2(a.Z1, a.T2, a.Dvo, a.Pvooo, a.Pvvvo, no, nv);
  // The same kernel with Z and T in exchanged roles.
  gk_r_dens_d_z1t2(a.T1, a.Z2, a.Dvo, a.Pvooo, a.Pvvvo, no, nv);
  gk_r_dens_d_z2t2(a.Z2, a.T2, a.Doo, a.Dvv, a.Poooo, a.Pvovo, a.Pvvoo, a.Pvvvv, no, nv);
}

// Adds to the density arrays, so they must be cleared or loaded first, and zt must belong to the Z
// now held. X2 and R2 may be overwritten.
void density_terms(const LambdaArrays& a, Member member, double zt) {
  const int32_t no = a.no, nv = a.nv;
  if (member == Member::kCcsd1) return;
  common_density_terms(a, zt);
  if (member == Member::kCcsd) {
    tau(a, a.T2, -1.0 / 3.0);
    gk_r_dens_pvvoo_z1t1t2(a.Z1, a.T1, a.X2, a.Pvvoo, 1.0, no, nv);
    gk_r_dens_d_z2t1t2(a.Z2, a.T1, a.X2, a.Dvo, a.Pvooo, a.Pvvvo, 1.0, no, nv);
  } else {
    gk_r_dens_pvvoo_z1t1t2(a.Z1, a.T1, a.T2, a.Pvvoo, 1.0, no, nv);
  }
  // The residual is no longer needed, so R2 becomes scratch for the product of two T2 with Z2.
  // CCSD adds its T1 power term before the one spin adaptation.
  vec_fill(a.R2, 0.0, a.n2);
  gk_r_cc_r2_x2y2(a.R2, a.T2, a.T2, a.Z2, 1.0, no, nv);
  if (member == Member::kCcsd) gk_r_cc_r2_t1pow(a.R2, a.T1, a.T1, a.Z2, -1.0 / 12.0, no, nv);
  gk_r_amp_t2_spin_adapt(a.R2, a.Pvvoo, 1.0, no, nv);
}

// The record names in argument order: the nine blocks, the nine densities,
// T1, T2, Y1, Y2.
void run_stage(Member member, const char* const names[22], const double* energy, int32_t no, int32_t nv,
               int32_t flag, double threshold) {
  std::puts("\n E1(CCSD):");
  std::fflush(stdout);
  const char* const* blocks = names;
  const char* const* densities = names + 9;
  const char *tvo = names[18], *tvvoo = names[19], *yvo = names[20], *yvvoo = names[21];
  const int64_t o = no, v = nv;
  LambdaArrays a{};
  a.no = no;
  a.nv = nv;
  a.n1 = v * o;
  a.n2 = v * v * o * o;
  // Element counts in the order of the names. With no = 1 and nv = 2 they are 1, 2, 4, 1, 2, 4, 4,
  // 8 and 16, together 42.
  const int64_t sizes[9] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, a.n2, a.n2, v * v * v * o,
                            v * v * v * v};
  // QCISD needs no doubles intermediates X2, W2.
  const bool intermediates = member != Member::kQcisd;
  // Counted in doubles, and the pointer walk below must match it. For no = 1 and nv = 2 it is 24
  // for the four pairs, 8 for X2 and W2 and 84 for the blocks with their partners: 116, or 108 for
  // QCISD.
  int64_t total = 4 * (a.n1 + a.n2) + (intermediates ? 2 * a.n2 : 0);
  for (int64_t s : sizes) total += 2 * s;
  double* at = mem_take(total);
  double* block = at;
  double** integral[9] = {&a.Foo, &a.Fvo, &a.Fvv, &a.Roooo, &a.Rvooo, &a.Rvvoo, &a.Rvovo, &a.Rvvvo, &a.Rvvvv};
  double** partner[9] = {&a.Doo, &a.Dvo, &a.Dvv, &a.Poooo, &a.Pvooo, &a.Pvvoo, &a.Pvovo, &a.Pvvvo, &a.Pvvvv};
  for (int k = 0; k < 9; ++k) {
    *integral[k] = at;
    rec_read(blocks[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
    *partner[k] = a.density[k] = at;
    a.size[k] = sizes[k];
    at += sizes[k];
  }
  double** pairs[4][2] = {{&a.Y1, &a.Y2}, {&a.T1, &a.T2}, {&a.R1, &a.R2}, {&a.Z1, &a.Z2}};
  for (auto& p : pairs) {
    *p[0] = at;
    *p[1] = at + a.n1;
    at += a.n1 + a.n2;
  }
  if (intermediates) {
    a.X2 = at;
    a.W2 = at + a.n2;
  }
  rec_read(tvo, 0, a.T1, 8 * a.n1);
  rec_read(tvvoo, 0, a.T2, 8 * a.n2);
  // Only CCSD_1 with flag zero builds its own constant part: Y2 is V, and Y1 is Fvo plus V
  // contracted with T1. Otherwise both come from the records.
  if (member != Member::kCcsd1 || flag != 0) {
    rec_read(yvo, 0, a.Y1, 8 * a.n1);
    rec_read(yvvoo, 0, a.Y2, 8 * a.n2);
  } else {
    vec_copy(a.Y1, a.Fvo, a.n1);
    vec_copy(a.Y2, a.Rvvoo, a.n2);
    gk_r_cc_r1_x2t1(a.Y1, a.T1, a.Y2, 1.0, no, nv);
  }
  // With flag set, Z starts as one update step from zero driven by Y; otherwise it starts as a
  // copy of T.
  if (flag != 0) {
    vec_fill(a.Z1, 0.0, a.n1 + a.n2);
    gk_r_amp_t1_update(a.Z1, a.Y1, a.Foo, a.Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(a.Z2, a.Y2, a.Foo, a.Fvv, 0.0, no, nv);
  } else {
    vec_copy(a.Z1, a.T1, a.n1 + a.n2);
  }
  // The energy pointer is null for the other two members, so it may be read for CCSD only.
  if (member == Member::kCcsd) a.E = *energy;
  if (member == Member::kQcisd) a.E = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.T2);

  double zt = 0.0, norm = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch("lambda", kPasses, true);
  const GenDiisPart parts[2] = {{a.Z1, a.n1}, {a.Z2, a.n2}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    if (member == Member::kCcsd)
      zt = ccsd_residual(a);
    else if (member == Member::kCcsd1)
      zt = ccsd_1_residual(a);
    else
      zt = qcisd_residual(a);
    const double g1 = t1_dot(a, a.R1, a.R1), g2 = t2_dot(a, a.R2, a.R2);
    std::printf(" ZT=%14.12lf Z=%14.12lf,%14.12lf G=%14.12lf,%14.12lf\n", zt, std::sqrt(t1_dot(a, a.Z1, a.Z1)),
                std::sqrt(t2_dot(a, a.Z2, a.Z2)), std::sqrt(g1), std::sqrt(g2));
    std::fflush(stdout);
    norm = std::sqrt(g1 + g2);
    watch.check(norm, zt);
    // Leaving before the update keeps zt in step with the Z used for the densities. A norm that is
    // not a number fails this test.
    if (threshold >= norm) break;
    // The parts table gave diis the addresses of Z1 and Z2, so save has to see them before the
    // updates and extrapolate after.
    diis.save();
    gk_r_amp_t1_update(a.Z1, a.R1, a.Foo, a.Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(a.Z2, a.R2, a.Foo, a.Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  // A pass that meets the threshold breaks out early, so pass equals the limit only without
  // convergence.
  watch.finish(pass < watch.limit(), norm, threshold);

  // With flag set, the new terms are added to the densities already in the records. Otherwise the
  // sum starts from zero plus the terms of T alone.
  if (flag != 0) {
    for (int k = 0; k < 9; ++k) rec_read(densities[k], 0, a.density[k], 8 * a.size[k]);
  } else {
    for (int k = 0; k < 9; ++k) vec_fill(a.density[k], 0.0, a.size[k]);
    gk_r_dens_dvo_t1(a.T1, a.Dvo, 1.0, no, nv);
    gk_r_amp_t2_spin_adapt(a.T2, a.Pvvoo, 1.0, no, nv);
  }
  density_terms(a, member, zt);
  for (int k = 0; k < 9; ++k) rec_write(densities[k], 0, a.density[k], 8 * a.size[k]);
  // The pointer at has moved on through the allocation; block still marks its start.
  mem_release(block);
}

}  // namespace

// The name table is positional: run_stage takes entries 0 to 8 as integrals, 9 to 17 as densities
// and 18 to 21 as T and Y. The energy is input only.
void gen_r_ccsd_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                       const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                       const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                       const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                       const char* yvo, const char* yvvoo, const double* energy, int32_t no, int32_t nv,
                       int32_t flag, double threshold) {
  const char* const names[22] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv, doo, dvo,
                                 dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv, tvo, tvvoo, yvo, yvvoo};
  run_stage(Member::kCcsd, names, energy, no, nv, flag, threshold);
}

void gen_r_ccsd_1_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                         const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                         const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                         const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                         const char* yvo, const char* yvvoo, int32_t no, int32_t nv, int32_t flag, double threshold) {
  const char* const names[22] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv, doo, dvo,
                                 dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv, tvo, tvvoo, yvo, yvvoo};
  run_stage(Member::kCcsd1, names, nullptr, no, nv, flag, threshold);
}

void gen_r_qcisd_lambda(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                        const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                        const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                        const char* pvovo, const char* pvvvo, const char* pvvvv, const char* tvo, const char* tvvoo,
                        const char* yvo, const char* yvvoo, int32_t no, int32_t nv, int32_t flag, double threshold) {
  const char* const names[22] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv, doo, dvo,
                                 dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv, tvo, tvvoo, yvo, yvvoo};
  run_stage(Member::kQcisd, names, nullptr, no, nv, flag, threshold);
}

}  // namespace kelvane
