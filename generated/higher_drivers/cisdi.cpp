// Ionised-state CISD in spin orbitals.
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

// The blocks one iteration reads, in the order they lie in its pool block.
constexpr int kUsed[6] = {kG9oo, kG9vo, kG9vv, kG9oooo, kG9vooo, kG9vovo};

// Vectors x1 (No) and x2 (Nv No^2, antisymmetric in its two holes); the
// metric weighs x2 by 1/2.
class SpinOrbitalCisdi final : public GenCiMethod {
 public:
  SpinOrbitalCisdi(const char* const* blocks, int32_t no, int32_t nv, int32_t ne)
      : names_(blocks), no_(no), nv_(nv), ne_(ne), n2_(int64_t{nv} * no * no) {
    int64_t size9[kG9Count];
    gen_block9_sizes(no, nv, size9);
    for (int k = 0; k < 6; ++k) size_[k] = size9[kUsed[k]], total_ += size_[k];
  }
  int64_t vector_doubles() const override { return no_ + n2_; }
  double metric(const double* x, const double* y) const override {
    return vec_dot(x, y, no_) + 0.5 * vec_dot(x + no_, y + no_, n2_);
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
    const char* names[6];
    for (int k = 0; k < 6; ++k) names[k] = names_[kUsed[k]];
    gen_read_consecutive(names, size_, 6, blocks);
  }
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[6];
    gen_carve(blocks, size_, 6, F);
    const double *Foo = F[0], *Fvo = F[1], *Fvv = F[2], *Roooo = F[3], *Rvooo = F[4], *Rvovo = F[5];
    gk_s_ip_s1_x1(g, x, Foo, no_);
    gk_s_ip_s1_x2(g, x + no_, Fvo, Rvooo, no_, nv_);
    gk_s_ip_s2_x1(g + no_, x, Fvo, Rvooo, no_, nv_);
    gk_s_ip_s2_x2(g + no_, x + no_, Foo, Fvv, Roooo, Rvovo, no_, nv_);
  }
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[6];
    gen_carve(blocks, size_, 6, F);
    gk_s_ip_x1_update(j, k, F[0], 0.0, no_);
    gk_s_ip_x2_update(j + no_, k + no_, F[0], F[2], 0.0, no_, nv_);
  }
  void report(int32_t k, double e, const double* x) override {
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", k, e, std::sqrt(vec_dot(x, x, no_)),
                std::sqrt(0.5 * vec_dot(x + no_, x + no_, n2_)));
  }

 private:
  const char* const* names_;
  int32_t no_, nv_, ne_;
  int64_t n2_;
  int64_t size_[6];
  int64_t total_ = 0;
};

}  // namespace

void gen_s_cisdi(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  gen_ci_check_counts("CISD(I)", ne, ie, 1, no);
  SpinOrbitalCisdi method(blocks, no, nv, ne);
  const GenCiSettings s = {"CISD(I)", ne, 64, 1e-10, energy, ie};
  gen_ci_check_space(method, s);
  gen_frame_header("CISD(I)");
  gen_ci_solve(method, s);
}

}  // namespace kelvane
