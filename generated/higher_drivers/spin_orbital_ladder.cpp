// The spin-orbital CI ladder of the multi-state drivers.
#include "generated/higher_drivers/spin_orbital_ladder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/ci_solver.h"
#include "generated/higher_drivers/frame.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxIterations = 32;
// Sizes the weight, offset and count arrays, so the rank of a style must not exceed it.
constexpr int kMaxRank = 5;
// 1/(r!)^2: every distinct determinant counts once.
constexpr double kWeight[kMaxRank + 1] = {1.0, 1.0, 1.0 / 4, 1.0 / 36, 1.0 / 576, 1.0 / 14400};

// Supplies the block Davidson solver with the model: guess, sigma, preconditioner, metric and
// state line. Vectors have two layouts, the full antisymmetric blocks of h_ doubles that the
// kernels work on and the distinct elements of hs_ doubles that are kept in the records; load and
// store convert between them.
class SpinOrbitalLadder final : public GenCiMethod {
 public:
  // The array of block names is kept as a pointer, not copied, so it must outlive this object.
  SpinOrbitalLadder(const GenLadderStyle& style, const char* const* blocks, int32_t no, int32_t nv, int32_t ne)
      : style_(style), names_(blocks), no_(no), nv_(nv), ne_(ne), e_(int64_t{no} * nv) {
    gen_block9_sizes(no, nv, size_);
    for (int k = 0; k < kG9Count; ++k) total_ += size_[k];
    int64_t n = 1, at = 1;
    offset_[0] = 0, count_[0] = 1;
    // Each rank multiplies the length by No Nv. With No = 2, Nv = 3 and rank 3 the counts are 1,
    // 6, 36, 216, the offsets 0, 1, 7, 43, and h_ becomes 259.
    for (int r = 1; r <= style.rank; ++r) n *= e_, offset_[r] = at, count_[r] = n, at += n;
    h_ = at;
    // The records keep the distinct elements of each block.
    at = 1;
    for (int r = 1; r <= style.rank; ++r)
      stored_offset_[r] = at, stored_count_[r] = gen_s_distinct_count(r, no, nv), at += stored_count_[r];
    hs_ = at;
  }
  int64_t vector_doubles() const override { return h_; }
  bool packs() const override { return true; }
  int64_t stored_doubles() const override { return hs_; }
  void load(const double* s, double* x) const override {
    // Cleared first, so that an element the scatter does not write reads as zero.
    vec_fill(x, 0.0, h_);
    x[0] = s[0];
    for (int r = 1; r <= style_.rank; ++r)
      gen_s_scatter_distinct(r, s + stored_offset_[r], x + offset_[r], no_, nv_);
  }
  void store(const double* x, double* s) const override {
    s[0] = x[0];
    for (int r = 1; r <= style_.rank; ++r) gen_s_gather_distinct(r, x + offset_[r], s + stored_offset_[r], no_, nv_);
  }
  // Every distinct determinant counts once: the plain product of the stored
  // forms.
  double stored_metric(const double* x, const double* y) const override { return vec_dot(x, y, hs_); }
  // The full-layout counterpart of stored_metric. A double appears four times in its full block,
  // with signs that cancel in the product, hence the weight 1/4; the reference coefficient has
  // weight one.
  double metric(const double* x, const double* y) const override {
    double s = x[0] * y[0];
    for (int r = 1; r <= style_.rank; ++r) s += kWeight[r] * vec_dot(x + offset_[r], y + offset_[r], count_[r]);
    return s;
  }
  // Must match the carving in guess: packed CIS matrix, eigenvectors, eigenvalues, Foo, Fvv, then
  // one tail used in turn by Rvovo and a stored vector, hence the maximum of the two.
  int64_t guess_doubles() const override {
    return e_ * (e_ + 1) / 2 + e_ * e_ + e_ + size_[kG9oo] + size_[kG9vv] + std::max(size_[kG9vovo], hs_);
  }
  void guess(double* block) override {
    double* A = block;
    double* V = A + e_ * (e_ + 1) / 2;
    double* eig = V + e_ * e_;
    double* Foo = eig + e_;
    double* Fvv = Foo + size_[kG9oo];
    double* Rvovo = Fvv + size_[kG9vv];  // then the buffer of a stored vector
    gen_read_array(names_[kG9oo], Foo, size_[kG9oo]);
    gen_read_array(names_[kG9vv], Fvv, size_[kG9vv]);
    gen_read_array(names_[kG9vovo], Rvovo, size_[kG9vovo]);
    // The matrix has to be formed before the trial vectors are written, because they overwrite
    // Rvovo.
    gk_s_cis_matrix(A, Foo, Fvv, Rvovo, no_, nv_);
    // The reference and the singles are stored as they are.
    gen_ci_write_cis_guess(A, V, eig, e_, Rvovo, hs_, ne_);
  }
  int64_t iteration_doubles() const override { return total_; }
  void read_blocks(double* blocks) const override { gen_read_consecutive(names_, size_, kG9Count, blocks); }
  // Beyond its first element g must be zero on entry: vec_axpy adds to the singles and doubles,
  // and a rank 5 block is never written here. The Hamiltonian has at most two-body terms, so a
  // block couples only to ranks at most two away.
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
                 *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
    const int32_t o = no_, v = nv_, R = style_.rank;
    const double* x1 = x + offset_[1];
    const double* x2 = x + offset_[2];
    // Null for ranks the model lacks; the uses below are guarded by the same rank tests.
    const double* x3 = R >= 3 ? x + offset_[3] : nullptr;
    const double* x4 = R >= 4 ? x + offset_[4] : nullptr;
    double* g1 = g + offset_[1];
    double* g2 = g + offset_[2];
    // The factor 0.25 undoes the fourfold count of each double in the unrestricted sum. This
    // assignment, unlike the updates below, overwrites its target.
    g[0] = vec_dot(Fvo, x1, e_) + 0.25 * vec_dot(Rvvoo, x2, count_[2]);
    vec_axpy(g1, Fvo, x[0], e_);
    gk_s_ci_r1_t1(g1, x1, Foo, Fvv, Rvovo, o, v);
    gk_s_ci_r1_t2(g1, x2, Fvo, Rvooo, Rvvvo, o, v);
    if (R >= 3) gk_s_trip_r1_t3(g1, x3, Rvvoo, o, v);
    vec_axpy(g2, Rvvoo, x[0], count_[2]);
    gk_s_ci_r2_t1(g2, x1, Fvo, Rvooo, Rvvvo, o, v);
    gk_s_ci_r2_t2(g2, x2, Foo, Fvv, Roooo, Rvovo, Rvvvv, o, v);
    if (R >= 3) gk_s_trip_r2_t3(g2, x3, Fvo, Rvooo, Rvvvo, o, v);
    if (R >= 4) gk_s_quad_r2_t4(g2, x4, Rvvoo, o, v);
    if (R >= 3) {
      double* g3 = g + offset_[3];
      gk_s_trip_r3_t1_unfilled(g3, x1, Rvvoo, o, v);
      gk_s_trip_r3_t2_unfilled(g3, x2, Fvo, Rvooo, Rvvvo, o, v);
      gk_s_trip_r3_t3(g3, x3, Foo, Fvv, Roooo, Rvovo, Rvvvv, o, v);
      if (R >= 4) gk_s_quad_r3_t4(g3, x4, Fvo, Rvooo, Rvvvo, o, v);
    }
    if (R >= 4) {
      double* g4 = g + offset_[4];
      // Doubles are the lowest rank that reaches the quadruples, through Rvvoo; the reference and
      // the singles have no term here.
      gk_s_quad_r4_t2(g4, x2, Rvvoo, o, v);
      gk_s_quad_r4_t3(g4, x3, Fvo, Rvooo, Rvvvo, o, v);
      gk_s_quad_r4_t4(g4, x4, Foo, Fvv, Roooo, Rvovo, Rvvvv, o, v);
    }
    // A quintuples block (rank 5) has no coupling and stays zero.
  }
  // Works block by block from the Fock matrices, with a zero passed after them in every call.
  // Neither j[0] nor a rank 5 block is written, so the caller's values stay there.
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvv = F[kG9vv];
    gk_s_amp_t1_update(j + offset_[1], k + offset_[1], Foo, Fvv, 0.0, no_, nv_);
    gk_s_amp_t2_update(j + offset_[2], k + offset_[2], Foo, Fvv, 0.0, no_, nv_);
    if (style_.rank >= 3) gk_s_amp_t3_update(j + offset_[3], k + offset_[3], Foo, Fvv, 0.0, no_, nv_);
    if (style_.rank >= 4) gk_s_amp_t4_update(j + offset_[4], k + offset_[4], Foo, Fvv, 0.0, no_, nv_);
  }
  // Expects the full layout. The norms use the weights of metric, so for a vector of unit metric
  // the squares of T0 to TR add up to one. T0 is printed as a magnitude because the overall sign
  // of an eigenvector is arbitrary.
  void report(int32_t k, double e, const double* x) override {
    std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf", k, e, std::fabs(x[0]));
    for (int r = 1; r <= style_.rank; ++r)
      std::printf("%sT%d=%10.8lf", style_.separator, r,
                  std::sqrt(kWeight[r] * vec_dot(x + offset_[r], x + offset_[r], count_[r])));
    std::printf("\n");
  }

 private:
  GenLadderStyle style_;
  const char* const* names_;
  int32_t no_, nv_, ne_;
  int64_t e_;
  int64_t size_[kG9Count];
  int64_t total_ = 0;
  int64_t offset_[kMaxRank + 1], count_[kMaxRank + 1];
  int64_t h_ = 0;
  int64_t stored_offset_[kMaxRank + 1], stored_count_[kMaxRank + 1];
  int64_t hs_ = 0;
};

}  // namespace

// States count from 0 and include the reference. The ladder passes No Nv + 1 as the upper limit:
// for No = 2 and Nv = 3 at most 7 states, the reference and six singles.
void gen_ci_check_counts(const char* label, int32_t ne, int32_t ie, int64_t low, int64_t high) {
  if (ne < low || ne > high)
    run_fatal_stop_printf("%s: the number of states %d is out of range: this %s takes %lld to %lld\n", label, ne,
                          label, static_cast<long long>(low), static_cast<long long>(high));
  if (ie < 0 || ie >= ne)
    run_fatal_stop_printf("%s: the selected state %d is out of range: this %s takes 0 to %d\n", label, ie, label,
                          ne - 1);
}

// Needs ne - 1 <= e, since state k takes eigenvector k - 1, and h >= e + 1, since the singles
// start at x[1].
void gen_ci_write_cis_guess(double* A, double* V, double* eig, int64_t e, double* x, int64_t h, int32_t ne) {
  la_eigen_symmetric(A, V, eig, static_cast<int32_t>(e));
  std::puts(" E:");
  vec_print_matrix(eig, ne - 1, 1, 0);
  std::fflush(stdout);
  for (int32_t k = 0; k < ne; ++k) {
    // One buffer serves all the states, so the previous vector has to be wiped before the next is
    // set.
    vec_fill(x, 0.0, h);
    if (k == 0)
      x[0] = 1.0;
    else
      vec_copy(x + 1, V + e * (k - 1), e);
    gen_ci_write_trial(k, x, h);
  }
}

void gen_s_ci_ladder(const GenLadderStyle& style, const char* const blocks[9], double* energy, int32_t no,
                     int32_t nv, int32_t ne, int32_t ie) {
  // Runs before the method object is built, so bad counts stop the run before any sizing or
  // reading.
  gen_ci_check_counts(style.label, ne, ie, style.min_states, int64_t{no} * nv + 1);
  SpinOrbitalLadder method(style, blocks, no, nv, ne);
  GenCiSettings s = {style.label, ne, kMaxIterations, style.threshold, energy, ie};
  s.per_state_test = style.per_state_test;
  s.print_subspace_size = style.print_subspace_size;
  // Comes before the header, so a run stopped here has printed no header.
  gen_ci_check_space(method, s);
  gen_ci_ladder_header(style, no, nv, method.vector_doubles());
  gen_ci_solve(method, s);
}

// The counts are those of the full blocks, not of the distinct elements: No = 2 and Nv = 3 give
// N1=6 N2=36 N3=216 N4=1296 at rank 4, and N=9331 at rank 5, reference included.
void gen_ci_ladder_header(const GenLadderStyle& style, int32_t no, int32_t nv, int64_t length) {
  if (!style.header_counts) {
    gen_frame_header(style.label);
  } else if (style.rank == 4) {
    const int64_t n1 = int64_t{no} * nv;
    std::printf("\n %s: N1=%lld N2=%lld N3=%lld N4=%lld\n", style.label, static_cast<long long>(n1),
                static_cast<long long>(n1 * n1), static_cast<long long>(n1 * n1 * n1),
                static_cast<long long>(n1 * n1 * n1 * n1));
    std::fflush(stdout);
  } else {
    std::printf("\n %s: N=%lld\n", style.label, static_cast<long long>(length));
    std::fflush(stdout);
  }
}

}  // namespace kelvane
