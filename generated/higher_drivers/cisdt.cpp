// CISDT of several states in spin orbitals.
#include "generated/higher_drivers/cisdt.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/ci_solver.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Closed-shell vectors: x0, singles, doubles T(ab,ij) = T(ba,ji), triples.
class ClosedShellCisdt final : public GenCiMethod {
 public:
  // Only the pointer to the block names is kept, so the caller's array must outlive the object.
  // size_ has to be filled before total_ is summed.
  ClosedShellCisdt(const char* const* blocks, int32_t no, int32_t nv, int32_t ne)
      : names_(blocks), no_(no), nv_(nv), ne_(ne), n1_(int64_t{no} * nv) {
    gen_block9_sizes(no, nv, size_);
    for (int k = 0; k < kG9Count; ++k) total_ += size_[k];
    n2_ = n1_ * n1_, n3_ = n2_ * n1_;
  }
  // The parts lie end to end as x0, x1, x2, x3, and the other methods rely on these offsets. No =
  // 2, Nv = 3 gives 1 + 6 + 36 + 216 = 259 doubles.
  int64_t vector_doubles() const override { return 1 + n1_ + n2_ + n3_; }
  double metric(const double* x, const double* y) const override {
    double t3 = 0.0;
    gk_r_amp_t3_dot(x + 1 + n1_ + n2_, y + 1 + n1_ + n2_, &t3, no_, nv_);
    return x[0] * y[0] + gen_r_dot1(x + 1, y + 1, no_, nv_) + gen_r_dot2(x + 1 + n1_, y + 1 + n1_, no_, nv_) + t3;
  }
  // Must match what guess() lays out in its block: packed CIS matrix, eigenvectors, eigenvalues,
  // four integral blocks and one trial vector.
  int64_t guess_doubles() const override {
    return n1_ * (n1_ + 1) / 2 + n1_ * n1_ + n1_ + size_[kG9oo] + size_[kG9vv] + size_[kG9vovo] + size_[kG9vvoo] +
           vector_doubles();
  }
  void guess(double* block) override {
    double* A = block;
    double* V = A + n1_ * (n1_ + 1) / 2;
    double* eig = V + n1_ * n1_;
    const int kUsed[4] = {kG9oo, kG9vv, kG9vovo, kG9vvoo};
    double* at[4];
    double* p = eig + n1_;
    // After the loop p points just past the last integral block, at the space write_guess uses for
    // its trial vector.
    for (int k = 0; k < 4; ++k) at[k] = p, gen_read_array(names_[kUsed[k]], p, size_[kUsed[k]]), p += size_[kUsed[k]];
    gk_r_cis_matrix(A, at[0], at[1], at[2], at[3], no_, nv_, 0);
    // A singlet's closed-shell norm is twice the plain one.
    la_jacobi_eigen(A, V, eig, static_cast<int32_t>(n1_), 0);
    // Brings the singles to unit norm in metric(), where they count twice: 2 * 0.5 = 1.
    vec_scale(V, std::sqrt(0.5), n1_ * n1_);
    write_guess(V, eig, p);
  }
  int64_t iteration_doubles() const override { return total_; }
  void read_blocks(double* blocks) const override { gen_read_consecutive(names_, size_, kG9Count, blocks); }
  // Forms H x without a diagonal term for the reference, so the roots are energies relative to it.
  // g[0] is assigned but all other parts are added to, so g must come in zeroed. Reference and
  // triples do not couple directly, since H changes at most two orbitals at a time.
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
                 *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
    const int32_t o = no_, v = nv_;
    const double *x1 = x + 1, *x2 = x1 + n1_, *x3 = x2 + n2_;
    double *g1 = g + 1, *g2 = g1 + n1_, *g3 = g2 + n2_;
    g[0] = gen_r_dot1(Fvo, x1, o, v) + gen_r_dot2(Rvvoo, x2, o, v);
    vec_axpy(g1, Fvo, x[0], n1_);
    gk_r_ci_r1_t1(g1, x1, Foo, Fvv, Rvovo, Rvvoo, o, v);
    gk_r_ci_r1_t2(g1, x2, Fvo, Rvooo, Rvvvo, o, v);
    gk_r_trip_r1_t3(g1, x3, Rvvoo, o, v);
    vec_axpy(g2, Rvvoo, x[0], n2_);
    gk_r_ci_r2_t1(g2, x1, Fvo, Rvooo, Rvvvo, o, v);
    gk_r_ci_r2_t2(g2, x2, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, o, v);
    gk_r_trip_r2_t3(g2, x3, Fvo, Rvooo, Rvvvo, o, v);
    gk_r_trip_r3_t1(g3, x1, Rvvoo, o, v);
    gk_r_trip_r3_t2(g3, x2, Fvo, Rvooo, Rvvvo, o, v);
    gk_r_trip_r3_t3(g3, x3, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, o, v);
  }
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvv = F[kG9vv];
    // The update kernels add to j, and the reference entry j[0] is not touched here, so both
    // depend on what the caller put into j.
    gk_r_amp_t1_update(j + 1, k + 1, Foo, Fvv, 0.0, no_, nv_);
    // The sigma is symmetric in the closed-shell metric only on pair-symmetric
    // doubles; the rounding noise of the residual outside that space would
    // grow into spurious roots below the singlets, so it is projected out.
    gk_r_amp_t2_update(j + 1 + n1_, k + 1 + n1_, Foo, Fvv, 0.0, no_, nv_);
    // Has to follow the doubles update, since it works in place on the finished correction.
    gk_r_amp_t2_symmetrize(j + 1 + n1_, no_, nv_);
    gk_r_amp_t3_update(j + 1 + n1_ + n2_, k + 1 + n1_ + n2_, Foo, Fvv, 0.0, no_, nv_);
  }
  void report(int32_t k, double e, const double* x) override {
    double t3 = 0.0;
    gk_r_amp_t3_dot(x + 1 + n1_ + n2_, x + 1 + n1_ + n2_, &t3, no_, nv_);
    std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf, T1=%10.8lf, T2=%10.8lf, T3=%10.8lf\n", k, e, std::fabs(x[0]),
                std::sqrt(gen_r_dot1(x + 1, x + 1, no_, nv_)), std::sqrt(gen_r_dot2(x + 1 + n1_, x + 1 + n1_, no_, nv_)),
                std::sqrt(t3));
  }

 private:
  // Trial 0 is the bare reference and trial k > 0 is CIS eigenvector k - 1, so only NE - 1
  // eigenvalues are printed. NE = 3 writes the reference and eigenvectors 0 and 1. The bound NE <=
  // No Nv + 1 set in gen_r_cisdt keeps k - 1 inside V. One buffer serves all trials and is cleared
  // for each.
  void write_guess(const double* V, const double* eig, double* x) const {
    std::puts(" E:");
    vec_print_matrix(eig, ne_ - 1, 1, 0);
    std::fflush(stdout);
    for (int32_t k = 0; k < ne_; ++k) {
      vec_fill(x, 0.0, vector_doubles());
      if (k == 0)
        x[0] = 1.0;
      else
        vec_copy(x + 1, V + n1_ * (k - 1), n1_);
      gen_ci_write_trial(k, x, vector_doubles());
    }
  }
  const char* const* names_;
  int32_t no_, nv_, ne_;
  int64_t n1_, n2_ = 0, n3_ = 0;
  int64_t size_[kG9Count];
  int64_t total_ = 0;
};

}  // namespace

void gen_r_cisdt(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                 int32_t nv, int32_t ne, int32_t ie) {
  (void)densities;
  gen_ci_check_counts("CISDT", ne, ie, 1, int64_t{no} * nv + 1);
  ClosedShellCisdt method(blocks, no, nv, ne);
  // The result pointer and the selected state travel in the settings; this function does not
  // assign *energy itself.
  GenCiSettings s = {"CISDT", ne, 32, 1e-12, energy, ie};
  s.jacobi_subspace = true;
  gen_ci_check_space(method, s);
  const int64_t n1 = int64_t{no} * nv;
  std::printf("\n CISDT: NT1=%lld,NT2=%lld,NT3=%lld\n", static_cast<long long>(n1), static_cast<long long>(n1 * n1),
              static_cast<long long>(n1 * n1 * n1));
  std::fflush(stdout);
  gen_ci_solve(method, s);
}

void gen_s_cisdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  // The fields are set by position, so a change in the member order of GenLadderStyle has to be
  // carried over here.
  static const GenLadderStyle kStyle = {"CISDT", 3, 1, 1e-12, false, true, false, ","};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

// Solves for one state by repeated amplitude updates instead of a subspace. The wave function is 1
// + T1 + T2 + T3 with the reference coefficient fixed at 1, and each pass forms H on it, the
// energy quotient, the residual and then new amplitudes.
void gen_s_cisdt1(const char* const blocks[9], double* energy, int32_t no, int32_t nv) {
  constexpr int32_t kMaxIterations = 32;
  constexpr double kThreshold = 1e-6;
  gen_frame_header("CISDT");
  int64_t size[kG9Count];
  gen_block9_sizes(no, nv, size);
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1;
  int64_t total = 2 * (n1 + n2 + n3);
  for (int k = 0; k < kG9Count; ++k) total += size[k];
  GenPoolCarver pool = gen_frame_take(total, "CISDT1");
  double* F[kG9Count];
  for (int k = 0; k < kG9Count; ++k) F[k] = pool.take(size[k]), gen_read_array(blocks[k], F[k], size[k]);
  const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
               *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
  double *T1 = pool.take(n1), *G1 = pool.take(n1), *T2 = pool.take(n2), *G2 = pool.take(n2);
  double *T3 = pool.take(n3), *G3 = pool.take(n3);

  vec_fill(T1, 0.0, n1);
  vec_fill(T2, 0.0, n2);
  vec_fill(T3, 0.0, n3);
  // The update adds to its target, so zeroed amplitudes turn into the first-order ones. T3 stays
  // zero until the first pass has built G3 from T1 and T2.
  gk_s_amp_t1_update(T1, Fvo, Foo, Fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  // The sums run over all a, b, i, j, so each distinct double appears 2! * 2! = 4 times, hence
  // 0.25. For triples the count is 3! * 3! = 36.
  const double e2 = vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, std::sqrt(vec_dot(T1, T1, n1) + 0.25 * vec_dot(T2, T2, n2)));
  std::fflush(stdout);

  double e = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CISDT1", kMaxIterations);
  for (int32_t it = 0; it < watch.limit(); ++it) {
    // G starts from the coupling to the reference, whose coefficient is 1; the kernels then add
    // the action of H on T1, T2 and T3. G3 starts from zero because the reference does not reach
    // triples.
    vec_copy(G1, Fvo, n1);
    vec_copy(G2, Rvvoo, n2);
    vec_fill(G3, 0.0, n3);
    gk_s_ci_r1_t1(G1, T1, Foo, Fvv, Rvovo, no, nv);
    gk_s_ci_r1_t2(G1, T2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t1(G2, T1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t2(G2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    gk_s_trip_r1_t3(G1, T3, Rvvoo, no, nv);
    gk_s_trip_r3_t1(G3, T1, Rvvoo, no, nv);
    gk_s_trip_r2_t3(G2, T3, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_trip_r3_t2(G3, T2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_trip_r3_t3(G3, T3, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    const double s1 = vec_dot(T1, T1, n1), s2 = vec_dot(T2, T2, n2) / 4, s3 = vec_dot(T3, T3, n3) / 36;
    // The expectation value of H over the squared norm. Fvo.T1 and Rvvoo.T2 / 4 enter twice, once
    // explicitly for the reference row and once inside G1 and G2. It must be taken before the next
    // step subtracts e T from G.
    e = (vec_dot(Fvo, T1, n1) + vec_dot(Rvvoo, T2, n2) / 4 + vec_dot(G1, T1, n1) + vec_dot(G2, T2, n2) / 4 +
         vec_dot(G3, T3, n3) / 36) /
        (1.0 + s1 + s2 + s3);
    vec_axpy(G1, T1, -e, n1);
    vec_axpy(G2, T2, -e, n2);
    vec_axpy(G3, T3, -e, n3);
    const double g1 = vec_dot(G1, G1, n1), g2 = vec_dot(G2, G2, n2) / 4, g3 = vec_dot(G3, G3, n3) / 36;
    std::printf(" E =%12.8lf, T =%12.8lf,%12.8lf,%12.8lf, G =%12.8lf,%12.8lf,%12.8lf\n", e, std::sqrt(s1),
                std::sqrt(s2), std::sqrt(s3), std::sqrt(g1), std::sqrt(g2), std::sqrt(g3));
    std::fflush(stdout);
    g = std::sqrt(g1 + g2 + g3);
    watch.check(g, e);
    // Leaves before the amplitudes change, as does the exit at the limit, so e and g both belong
    // to the final T1, T2 and T3.
    if ((converged = g <= kThreshold)) break;
    if (it + 1 == watch.limit()) break;
    // All three updates wait until every residual is complete, so G1, G2 and G3 come from the same
    // set of amplitudes.
    gk_s_amp_t1_update(T1, G1, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, G2, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t3_update(T3, G3, Foo, Fvv, 0.0, no, nv);
  }
  // `converged` is still false here only if the loop used up watch.limit() passes.
  watch.finish(converged, g, kThreshold);
  *energy = e;
  gen_frame_release(pool);
}

}  // namespace kelvane
