// Ionised-state CI in spin orbitals: CISD(I), CISDT(I) and CISDTQ(I).
#include "generated/higher_drivers/cisdi.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/ci_solver.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

// One member of the ionised ladder: the highest rank of its vector, its
// thresholds and limits.
struct IonisedStyle {
  const char* label;
  int32_t rank;  // 2: CISD(I), 3: CISDT(I), 4: CISDTQ(I)
  int32_t max_iterations;
  double threshold;  // on the largest squared residual norm
};

// Vectors x1 (No), x2 (Nv No^2), x3 (Nv^2 No^3), x4 (Nv^3 No^4) up to the
// rank, each antisymmetric in its holes and in its particles; the metric
// weighs block r by 1/((r-1)! r!).
class SpinOrbitalIonisedCi final : public GenCiMethod {
 public:
  SpinOrbitalIonisedCi(const IonisedStyle& style, const char* const* blocks, int32_t no, int32_t nv, int32_t ne)
      : style_(style), names_(blocks), no_(no), nv_(nv), ne_(ne) {
    int64_t size9[kG9Count];
    gen_block9_sizes(no, nv, size9);
    // CISD(I) reads neither Rvvoo, Rvvvo nor Rvvvv.
    for (int k = 0; k < kG9Count; ++k) {
      const bool used = style.rank > 2 || (k != kG9vvoo && k != kG9vvvo && k != kG9vvvv);
      size_[k] = used ? size9[k] : 0;
      total_ += size_[k];
    }
    int64_t n = no;
    for (int r = 1; r <= style.rank; ++r) offset_[r] = length_, n_[r] = n, length_ += n, n *= int64_t{nv} * no;
  }
  int64_t vector_doubles() const override { return length_; }
  double metric(const double* x, const double* y) const override {
    double sum = 0.0;
    for (int r = 1; r <= style_.rank; ++r) sum += kWeight[r] * vec_dot(x + offset_[r], y + offset_[r], n_[r]);
    return sum;
  }
  int64_t guess_doubles() const override {
    const int64_t o = no_;
    return o * (o + 1) / 2 + o * o + o + o * o + vector_doubles();
  }
  // The NE lowest one-hole states of -Foo.
  void guess(double* block) override {
    const int64_t o = no_;
    double* P = block;
    double* V = P + o * (o + 1) / 2;
    double* e = V + o * o;
    double* Foo = e + o;
    double* x = Foo + o * o;
    gen_read_array(names_[kG9oo], Foo, o * o);
    gk_s_ip_h11_pack(P, Foo, no_);
    la_eigen_symmetric(P, V, e, no_);
    std::puts(" E:");
    vec_print_matrix(e, ne_, 1, 0);
    std::fflush(stdout);
    for (int32_t k = 0; k < ne_; ++k) {
      vec_fill(x, 0.0, vector_doubles());
      vec_copy(x, V + o * k, o);
      gen_ci_write_trial(k, x, vector_doubles());
    }
  }
  int64_t iteration_doubles() const override { return total_; }
  void read_blocks(double* blocks) const override {
    for (int k = 0; k < kG9Count; ++k)
      if (size_[k] > 0) gen_read_array(names_[k], blocks, size_[k]), blocks += size_[k];
  }
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
                 *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
    const int32_t o = no_, v = nv_;
    const double *x1 = x + offset_[1], *x2 = x + offset_[2], *x3 = x + offset_[3], *x4 = x + offset_[4];
    double *s1 = g + offset_[1], *s2 = g + offset_[2], *s3 = g + offset_[3], *s4 = g + offset_[4];
    const int rank = style_.rank;
    gk_s_ip_s1_x1(s1, x1, Foo, o);
    gk_s_ip_s1_x2(s1, x2, Fvo, Rvooo, o, v);
    if (rank >= 3) gk_s_ip_s1_x3(s1, x3, Rvvoo, o, v);
    gk_s_ip_s2_x1(s2, x1, Fvo, Rvooo, o, v);
    gk_s_ip_s2_x2(s2, x2, Foo, Fvv, Roooo, Rvovo, o, v);
    if (rank < 3) return;
    gk_s_ip_s2_x3(s2, x3, Fvo, Rvooo, Rvvvo, o, v);
    if (rank >= 4) gk_s_ip_s2_x4(s2, x4, Rvvoo, o, v);
    gk_s_ip_s3_x1(s3, x1, Rvvoo, o, v);
    gk_s_ip_s3_x2(s3, x2, Fvo, Rvooo, Rvvvo, o, v);
    gk_s_ip_s3_x3(s3, x3, Foo, Fvv, Roooo, Rvovo, Rvvvv, o, v);
    if (rank < 4) return;
    gk_s_ip_s3_x4(s3, x4, Fvo, Rvooo, Rvvvo, o, v);
    gk_s_ip_s4_x2(s4, x2, Rvvoo, o, v);
    gk_s_ip_s4_x3(s4, x3, Fvo, Rvooo, Rvvvo, o, v);
    gk_s_ip_s4_x4(s4, x4, Foo, Fvv, Roooo, Rvovo, Rvvvv, o, v);
  }
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kG9Count];
    gen_carve(blocks, size_, kG9Count, F);
    const double *Foo = F[kG9oo], *Fvv = F[kG9vv];
    gk_s_ip_x1_update(j + offset_[1], k + offset_[1], Foo, 0.0, no_);
    gk_s_ip_x2_update(j + offset_[2], k + offset_[2], Foo, Fvv, 0.0, no_, nv_);
    if (style_.rank >= 3) gk_s_ip_x3_update(j + offset_[3], k + offset_[3], Foo, Fvv, 0.0, no_, nv_);
    if (style_.rank >= 4) gk_s_ip_x4_update(j + offset_[4], k + offset_[4], Foo, Fvv, 0.0, no_, nv_);
  }
  void report(int32_t k, double e, const double* x) override {
    std::printf(" St. %2d: E=%11.8lf", k, e);
    for (int r = 1; r <= style_.rank; ++r)
      std::printf(", T%d=%10.8lf", r, std::sqrt(kWeight[r] * vec_dot(x + offset_[r], x + offset_[r], n_[r])));
    std::putchar('\n');
  }

 private:
  static constexpr double kWeight[5] = {0.0, 1.0, 0.5, 1.0 / 12.0, 1.0 / 144.0};
  const IonisedStyle& style_;
  const char* const* names_;
  int32_t no_, nv_, ne_;
  int64_t size_[kG9Count];
  int64_t total_ = 0;
  int64_t length_ = 0;
  int64_t offset_[5] = {0, 0, 0, 0, 0};
  int64_t n_[5] = {0, 0, 0, 0, 0};
};

void run_ionised(const IonisedStyle& style, const char* const blocks[9], double* energy, int32_t no, int32_t nv,
                 int32_t ne, int32_t ie) {
  gen_ci_check_counts(style.label, ne, ie, 1, no);
  SpinOrbitalIonisedCi method(style, blocks, no, nv, ne);
  const GenCiSettings s = {style.label, ne, style.max_iterations, style.threshold, energy, ie};
  gen_ci_check_space(method, s);
  gen_frame_header(style.label);
  gen_ci_solve(method, s);
}

}  // namespace

void gen_s_cisdi(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const IonisedStyle kStyle = {"CISD(I)", 2, 64, 1e-10};
  run_ionised(kStyle, blocks, energy, no, nv, ne, ie);
}

void gen_s_cisdti(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const IonisedStyle kStyle = {"CISDT(I)", 3, 32, 1e-6};
  run_ionised(kStyle, blocks, energy, no, nv, ne, ie);
}

void gen_s_cisdtqi(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  static const IonisedStyle kStyle = {"CISDTQ(I)", 4, 32, 1e-6};
  run_ionised(kStyle, blocks, energy, no, nv, ne, ie);
}

}  // namespace kelvane
