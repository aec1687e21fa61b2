// Ionised-state CI: CISD(I), CISDT(I) and CISDTQ(I) in spin orbitals, CISD(I)
// with alpha and beta orbitals and for a closed shell.
#include "generated/higher_drivers/cisdi.h"

#include <cmath>
#include <cstdio>

#include "correlation/tensor/printing.h"
#include "generated/higher_drivers/ci_solver.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The guess of every ionised member: P, the packed one-hole matrix of o
// holes, is diagonalised, its NE lowest eigenvalues printed one per line and
// its NE lowest eigenvectors written as the x1 blocks (the first o doubles)
// of the trial vectors, from the buffer x of h doubles.
void write_hole_guess(double* P, double* V, double* e, int64_t o, double* x, int64_t h, int32_t ne) {
  la_eigen_symmetric(P, V, e, static_cast<int32_t>(o));
  std::puts(" E:");
  vec_print_matrix(e, ne, 1, 0);
  std::fflush(stdout);
  for (int32_t k = 0; k < ne; ++k) {
    vec_fill(x, 0.0, h);
    vec_copy(x, V + o * k, o);
    gen_ci_write_trial(k, x, h);
  }
}

// The guess of the members with one Foo block over No holes: the packed
// one-hole matrix that `pack` forms from Foo, its eigenvectors and
// eigenvalues, Foo and one vector of h doubles.
using HolePack = void (*)(double* P, const double* Foo, int32_t No);
int64_t foo_guess_doubles(int64_t o, int64_t h) { return o * (o + 1) / 2 + o * o + o + o * o + h; }
void foo_hole_guess(const char* foo, HolePack pack, int32_t no, double* block, int64_t h, int32_t ne) {
  const int64_t o = no;
  double* P = block;
  double* V = P + o * (o + 1) / 2;
  double* e = V + o * o;
  double* Foo = e + o;
  double* x = Foo + o * o;
  gen_read_array(foo, Foo, o * o);
  pack(P, Foo, no);
  write_hole_guess(P, V, e, o, x, h, ne);
}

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
  int64_t guess_doubles() const override { return foo_guess_doubles(no_, vector_doubles()); }
  // The NE lowest one-hole states of -Foo.
  void guess(double* block) override {
    foo_hole_guess(names_[kG9oo], gk_s_ip_h11_pack, no_, block, vector_doubles(), ne_);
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

// Alpha and beta: x1a (Noa), x1b (Nob), x2aa (Nva Noa^2), x2bb (Nvb Nob^2),
// x2ab (alpha particle, holes alpha and beta: Nva Noa Nob), x2ba (Nvb Nob
// Noa); the same-spin doubles weigh 1/2 in the metric.
class UnrestrictedCisdi final : public GenCiMethod {
 public:
  UnrestrictedCisdi(const char* const* blocks, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t ne)
      : names_(blocks), noa_(noa), nob_(nob), nva_(nva), nvb_(nvb), ne_(ne) {
    int64_t size27[kU27Count];
    gen_block27_sizes(noa, nob, nva, nvb, size27);
    for (int k = 0; k < kU27Count; ++k) size_[k] = used(k) ? size27[k] : 0, total_ += size_[k];
    n_[0] = noa, n_[1] = nob, n_[2] = int64_t{nva} * noa * noa, n_[3] = int64_t{nvb} * nob * nob;
    n_[4] = int64_t{nva} * noa * nob, n_[5] = int64_t{nvb} * nob * noa;
    for (int b = 0; b < 6; ++b) offset_[b] = length_, length_ += n_[b];
  }
  int64_t vector_doubles() const override { return length_; }
  double metric(const double* x, const double* y) const override {
    double sum = 0.0;
    for (int b = 0; b < 6; ++b) sum += kWeight[b] * vec_dot(x + offset_[b], y + offset_[b], n_[b]);
    return sum;
  }
  int64_t guess_doubles() const override {
    const int64_t o = noa_ + int64_t{nob_};
    return o * (o + 1) / 2 + o * o + o + size_[kU27ooa] + size_[kU27oob] + vector_doubles();
  }
  // The NE lowest one-hole states of -Fooa and -Foob.
  void guess(double* block) override {
    const int64_t o = noa_ + int64_t{nob_};
    double* P = block;
    double* V = P + o * (o + 1) / 2;
    double* e = V + o * o;
    double* Fooa = e + o;
    double* Foob = Fooa + size_[kU27ooa];
    double* x = Foob + size_[kU27oob];
    gen_read_array(names_[kU27ooa], Fooa, size_[kU27ooa]);
    gen_read_array(names_[kU27oob], Foob, size_[kU27oob]);
    gk_u_ip_h11_pack(P, Fooa, Foob, noa_, nob_);
    write_hole_guess(P, V, e, o, x, vector_doubles(), ne_);
  }
  int64_t iteration_doubles() const override { return total_; }
  void read_blocks(double* blocks) const override {
    for (int k = 0; k < kU27Count; ++k)
      if (size_[k] > 0) gen_read_array(names_[k], blocks, size_[k]), blocks += size_[k];
  }
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kU27Count];
    gen_carve(blocks, size_, kU27Count, F);
    const int32_t oa = noa_, ob = nob_, va = nva_, vb = nvb_;
    const double* X[6];
    double* S[6];
    for (int b = 0; b < 6; ++b) X[b] = x + offset_[b], S[b] = g + offset_[b];
    gk_u_ip_s1_x1(S[0], S[1], X[0], X[1], F[kU27ooa], F[kU27oob], oa, ob);
    gk_u_ip_s1_x2(S[0], S[1], X[2], X[3], X[4], X[5], F[kU27voa], F[kU27vob], F[kU27voooaa], F[kU27vooobb],
                  F[kU27voooab], F[kU27voooba], oa, ob, va, vb);
    gk_u_ip_s2_x1(S[2], S[3], S[4], S[5], X[0], X[1], F[kU27voa], F[kU27vob], F[kU27voooaa], F[kU27vooobb],
                  F[kU27voooab], F[kU27voooba], oa, ob, va, vb);
    gk_u_ip_s2_x2(S[2], S[3], S[4], S[5], X[2], X[3], X[4], X[5], F[kU27ooa], F[kU27oob], F[kU27vva], F[kU27vvb],
                  F[kU27ooooaa], F[kU27oooobb], F[kU27ooooab], F[kU27vovoaa], F[kU27vovobb], F[kU27vovoab],
                  F[kU27vovoba], F[kU27vvooab], oa, ob, va, vb);
  }
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kU27Count];
    gen_carve(blocks, size_, kU27Count, F);
    const double* R[6];
    double* Z[6];
    for (int b = 0; b < 6; ++b) R[b] = k + offset_[b], Z[b] = j + offset_[b];
    gk_u_ip_x1_update(Z[0], Z[1], R[0], R[1], F[kU27ooa], F[kU27oob], 0.0, noa_, nob_, nva_, nvb_);
    gk_u_ip_x2_update(Z[2], Z[3], Z[4], Z[5], R[2], R[3], R[4], R[5], F[kU27ooa], F[kU27oob], F[kU27vva],
                      F[kU27vvb], 0.0, noa_, nob_, nva_, nvb_);
  }
  void report(int32_t k, double e, const double* x) override {
    double t1 = 0.0, t2 = 0.0;
    for (int b = 0; b < 6; ++b) (b < 2 ? t1 : t2) += kWeight[b] * vec_dot(x + offset_[b], x + offset_[b], n_[b]);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", k, e, std::sqrt(t1), std::sqrt(t2));
  }

 private:
  // The twenty blocks received but Rvvooaa and Rvvoobb, which no term uses.
  static bool used(int k) { return k < kU27vvvoaa && k != kU27vvooaa && k != kU27vvoobb; }
  static constexpr double kWeight[6] = {1.0, 1.0, 0.5, 0.5, 1.0, 1.0};
  const char* const* names_;
  int32_t noa_, nob_, nva_, nvb_, ne_;
  int64_t size_[kU27Count];
  int64_t total_ = 0;
  int64_t length_ = 0;
  int64_t n_[6];
  int64_t offset_[6];
};

// Closed shell: x1 (No), x2(a,i,j) (Nv No^2, no symmetry between its two
// holes), the doublet with one electron fewer; metric x1.y1 +
// sum (2 x2(a,i,j) - x2(a,j,i)) y2(a,i,j). State s also gets its one- and
// two-particle densities.
class ClosedShellCisdi final : public GenCiMethod {
 public:
  ClosedShellCisdi(const char* const* blocks, const char* const* densities, int32_t no, int32_t nv, int32_t ne,
                   int32_t s)
      : names_(blocks), densities_(densities), no_(no), nv_(nv), ne_(ne), s_(s), n2_(int64_t{nv} * no * no) {
    int64_t size9[kG9Count];
    gen_block9_sizes(no, nv, size9);
    for (int k = 0; k < kBlocks; ++k) size_[k] = size9[k], total_ += size_[k];
  }
  int64_t vector_doubles() const override { return no_ + n2_; }
  double metric(const double* x, const double* y) const override {
    double d1 = 0.0, d2 = 0.0;
    gk_r_ip_x1_dot(x, y, &d1, no_);
    gk_r_ip_x2_dot(x + no_, y + no_, &d2, no_, nv_);
    return d1 + d2;
  }
  int64_t guess_doubles() const override { return foo_guess_doubles(no_, vector_doubles()); }
  void guess(double* block) override {
    foo_hole_guess(names_[kG9oo], gk_r_ip_h11_pack, no_, block, vector_doubles(), ne_);
  }
  int64_t iteration_doubles() const override { return total_; }
  void read_blocks(double* blocks) const override { gen_read_consecutive(names_, size_, kBlocks, blocks); }
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kBlocks];
    gen_carve(blocks, size_, kBlocks, F);
    const int32_t o = no_, v = nv_;
    gk_r_ip_s1_x1(g, x, F[kG9oo], o);
    gk_r_ip_s1_x2(g, x + o, F[kG9vo], F[kG9vooo], o, v);
    gk_r_ip_s2_x1(g + o, x, F[kG9vo], F[kG9vooo], o, v);
    gk_r_ip_s2_x2(g + o, x + o, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvoo], o, v);
  }
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kBlocks];
    gen_carve(blocks, size_, kBlocks, F);
    gk_r_ip_x1_update(j, k, F[kG9oo], 0.0, no_);
    gk_r_ip_x2_update(j + no_, k + no_, F[kG9oo], F[kG9vv], 0.0, no_, nv_);
  }
  void report(int32_t k, double e, const double* x) override {
    double d1 = 0.0, d2 = 0.0;
    gk_r_ip_x1_dot(x, x, &d1, no_);
    gk_r_ip_x2_dot(x + no_, x + no_, &d2, no_, nv_);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", k, e, std::sqrt(d1), std::sqrt(d2));
    std::puts("To:");
    vec_print_matrix(x, 1, no_, 0);
  }
  // The densities of state s, kept in a pool block until the records are
  // written.
  void finish() override {
    int64_t size9[kG9Count];
    gen_block9_sizes(no_, nv_, size9);
    int64_t total = vector_doubles();
    for (int k = 0; k < kBlocks; ++k) total += size9[k];
    density_ = mem_take(total);
    double* D[kBlocks];
    double* x = gen_carve(density_, size9, kBlocks, D);
    gen_ci_read_trial(s_, x, vector_doubles());
    vec_fill(density_, 0.0, total - vector_doubles());
    const double* x2 = x + no_;
    gk_r_ip_dens_x1x1(x, x, D[kG9oo], no_);
    gk_r_ip_dens_x1x2(x, x2, D[kG9vo], D[kG9vooo], no_, nv_);
    gk_r_ip_dens_x1x2(x, x2, D[kG9vo], D[kG9vooo], no_, nv_);
    gk_r_ip_dens_x2x2(x2, x2, D[kG9oo], D[kG9vv], D[kG9oooo], D[kG9vovo], D[kG9vvoo], no_, nv_);
  }
  // After the scratch records are gone: the seven records, their print, and
  // the block back to the pool.
  void write_densities() {
    int64_t size9[kG9Count];
    gen_block9_sizes(no_, nv_, size9);
    const double* D[kBlocks];
    gen_carve(static_cast<const double*>(density_), size9, kBlocks, D);
    for (int k = 0; k < kBlocks; ++k) gen_write_array(densities_[k], D[k], size9[k]);
    const int32_t o = no_, v = nv_;
    ten_print_record_blocks(densities_[kG9oo], o, 1, o, 1);
    ten_print_record_blocks(densities_[kG9vv], v, 1, v, 1);
    ten_print_record_blocks(densities_[kG9vo], v, 1, o, 1);
    ten_print_record_blocks(densities_[kG9oooo], o, o, o, o);
    ten_print_record_blocks(densities_[kG9vooo], v, o, o, o);
    ten_print_record_blocks(densities_[kG9vovo], v, v, o, o);
    ten_print_record_blocks(densities_[kG9vvoo], v, v, o, o);
    std::fflush(stdout);
    mem_release(density_);
  }

 private:
  // Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo: the first seven of the nine.
  static constexpr int kBlocks = kG9vovo + 1;
  const char* const* names_;
  const char* const* densities_;
  int32_t no_, nv_, ne_, s_;
  int64_t n2_;
  int64_t size_[kBlocks];
  int64_t total_ = 0;
  double* density_ = nullptr;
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

void gen_u_cisdi(const char* const blocks[20], const char* const densities[20], double* energy, int32_t noa,
                 int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie) {
  (void)densities;
  gen_ci_check_counts("CISD(I)", ne, ie, 1, int64_t{noa} + nob);
  UnrestrictedCisdi method(blocks, noa, nob, nva, nvb, ne);
  const GenCiSettings s = {"CISD(I)", ne, 32, 1e-12, energy, ie};
  gen_ci_check_space(method, s);
  gen_frame_header("CISD(I)");
  gen_ci_solve(method, s);
}

void gen_r_cisdi(const char* const blocks[7], const char* const densities[7], double* energy, int32_t no,
                 int32_t nv, int32_t ne, int32_t s) {
  gen_ci_check_counts("CISD(I)", ne, s, 1, no);
  ClosedShellCisdi method(blocks, densities, no, nv, ne, s);
  GenCiSettings settings = {"CISD(I)", ne, 32, 1e-12, energy, s};
  settings.residual_norm = true;
  settings.jacobi_subspace = true;
  gen_ci_check_space(method, settings);
  gen_frame_header("CISD(I)");
  gen_ci_solve(method, settings);
  method.write_densities();
}

}  // namespace kelvane
