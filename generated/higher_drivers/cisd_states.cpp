// Multi-state CISD of the spin-orbital and unrestricted flavours, and the
// unrestricted CISDT that extends the unrestricted vector by its triples.
#include "generated/higher_drivers/cisd_states.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/ci_solver.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Given to the solver by both unrestricted drivers; the spin-orbital ladder is not passed this
// limit.
constexpr int32_t kMaxIterations = 32;

// ---------------------------------------------------------------- alpha and beta

// CISD, or with `triples` CISDT: the triples blocks x3aaa, x3bbb, x3aab,
// x3abb (weights 1/36, 1/36, 1/4, 1/4) follow the doubles and do not enter
// the densities.
class UnrestrictedCisd final : public GenCiMethod {
 public:
  // Keeps the name arrays by pointer, so they must outlive the object. The block sizes fixed here
  // set the layout that read_blocks, sigma, precondition and write_densities share.
  UnrestrictedCisd(const char* const* blocks, const char* const* densities, int32_t noa, int32_t nob, int32_t nva,
                   int32_t nvb, int32_t ne, int32_t ie, bool triples = false)
      : names_(blocks), dens_(densities), noa_(noa), nob_(nob), nva_(nva), nvb_(nvb), ne_(ne), ie_(ie),
        triples_(triples) {
    gen_block27_sizes(noa, nob, nva, nvb, size_);
    for (int k = 0; k < kU27Count; ++k) total_ += size_[k];
    // Widening before the multiplication keeps these products, and the squares and cubes built
    // from them, in 64 bits.
    na_ = int64_t{nva} * noa, nb_ = int64_t{nvb} * nob;
    naa_ = na_ * na_, nbb_ = nb_ * nb_, nab_ = na_ * nb_;
    // The commas keep all four assignments under the one condition. Without triples the lengths
    // stay 0, and triples() and the vector length need no special case.
    if (triples_) naaa_ = naa_ * na_, nbbb_ = nbb_ * nb_, naab_ = naa_ * nb_, nabb_ = na_ * nbb_;
  }
  int64_t doubles() const { return naa_ + nbb_ + nab_; }
  int64_t triples() const { return naaa_ + nbbb_ + naab_ + nabb_; }
  int64_t singles() const { return na_ + nb_; }
  // One reference coefficient, then singles, doubles and triples. With noa = 2, nob = 1, nva = 3,
  // nvb = 4: na_ = 6 and nb_ = 4, so 10 singles and 36 + 16 + 24 = 76 doubles, 87 numbers in all;
  // the triples add 216 + 64 + 144 + 96 = 520.
  int64_t vector_doubles() const override { return 1 + singles() + doubles() + triples(); }
  // A single dot over singles() covers both spins because x1b directly follows x1a.
  double metric(const double* x, const double* y) const override {
    const Parts a = parts(x), b = parts(y);
    return x[0] * y[0] + vec_dot(a.x1a, b.x1a, singles()) + doubles_metric(a, b) + triples_metric(a, b);
  }
  // Room for the packed CIS matrix, its eigenvectors and eigenvalues, the four Fock blocks and the
  // vector buffer. For 10 singles the first three take 55 + 100 + 10 numbers.
  int64_t guess_doubles() const override {
    const int64_t e = singles();
    return e * (e + 1) / 2 + e * e + e + size_[kU27ooa] + size_[kU27oob] + size_[kU27vva] + size_[kU27vvb] +
           vector_doubles();
  }
  void guess(double* block) override {
    const int64_t e = singles();
    double* A = block;
    double* V = A + e * (e + 1) / 2;
    double* eig = V + e * e;
    // Fock diagonals, then the three CIS blocks, whose space (with e + 1
    // doubles more) is the vector buffer once A is built.
    const int kUsed[7] = {kU27ooa, kU27oob, kU27vva, kU27vvb, kU27vovoaa, kU27vovobb, kU27vvooab};
    double* at[7];
    double* p = eig + e;
    // p moves past each block as it is read, so at[4] lands just after the Fock blocks, where the
    // vector buffer begins.
    for (int k = 0; k < 7; ++k) at[k] = p, gen_read_array(names_[kUsed[k]], p, size_[kUsed[k]]), p += size_[kUsed[k]];
    gk_u_cis_matrix(A, at[0], at[1], at[2], at[3], at[4], at[5], at[6], noa_, nob_, nva_, nvb_);
    // at[4] is now an output: the guess is written over the integral blocks that the matrix was
    // built from, so these two calls cannot change places.
    gen_ci_write_cis_guess(A, V, eig, e, at[4], vector_doubles(), ne_);
  }
  int64_t iteration_doubles() const override { return total_; }
  // The names must be in the order of the kU27 indices, since sigma and precondition find the
  // blocks again from the sizes alone.
  void read_blocks(double* blocks) const override { gen_read_consecutive(names_, size_, kU27Count, blocks); }
  // g receives the Hamiltonian times x, relative to the reference energy. Only g[0] is assigned;
  // the other elements are added to, so g must arrive zeroed beyond its first element.
  void sigma(const double* blocks, const double* x, double* g) const override {
    const double* F[kU27Count];
    gen_carve(blocks, size_, kU27Count, F);
    const Parts t = parts(x);
    const MutableParts r = parts(g);
    // The weights are those of the metric. They make this row the counterpart of the x[0] terms
    // added to the singles and doubles below, which keeps the operator symmetric in that metric.
    g[0] = vec_dot(F[kU27voa], t.x1a, na_) + vec_dot(F[kU27vob], t.x1b, nb_) +
           0.25 * vec_dot(F[kU27vvooaa], t.x2aa, naa_) + 0.25 * vec_dot(F[kU27vvoobb], t.x2bb, nbb_) +
           vec_dot(F[kU27vvooab], t.x2ab, nab_);
    // The reference coefficient is a free component of the vector here, not fixed at 1, so the
    // reference couplings are scaled by x[0].
    vec_axpy(r.x1a, F[kU27voa], x[0], na_);
    vec_axpy(r.x1b, F[kU27vob], x[0], nb_);
    gk_u_ci_r1_t1(r.x1a, r.x1b, t.x1a, t.x1b, F[kU27ooa], F[kU27oob], F[kU27vva], F[kU27vvb], F[kU27vovoaa],
                  F[kU27vovobb], F[kU27vvooab], noa_, nob_, nva_, nvb_);
    gk_u_ci_r1_t2(r.x1a, r.x1b, t.x2aa, t.x2bb, t.x2ab, F[kU27voa], F[kU27vob], F[kU27voooaa], F[kU27vooobb],
                  F[kU27voooab], F[kU27voooba], F[kU27vvvoaa], F[kU27vvvobb], F[kU27vvvoab], F[kU27vvvoba], noa_,
                  nob_, nva_, nvb_);
    vec_axpy(r.x2aa, F[kU27vvooaa], x[0], naa_);
    vec_axpy(r.x2bb, F[kU27vvoobb], x[0], nbb_);
    vec_axpy(r.x2ab, F[kU27vvooab], x[0], nab_);
    gk_u_ci_r2_t1(r.x2aa, r.x2bb, r.x2ab, t.x1a, t.x1b, F[kU27voa], F[kU27vob], F[kU27voooaa], F[kU27vooobb],
                  F[kU27voooab], F[kU27voooba], F[kU27vvvoaa], F[kU27vvvobb], F[kU27vvvoab], F[kU27vvvoba], noa_,
                  nob_, nva_, nvb_);
    gk_u_ci_r2_t2(r.x2aa, r.x2bb, r.x2ab, t.x2aa, t.x2bb, t.x2ab, F[kU27ooa], F[kU27oob], F[kU27vva], F[kU27vvb],
                  F[kU27ooooaa], F[kU27oooobb], F[kU27ooooab], F[kU27vovoaa], F[kU27vovobb], F[kU27vovoab],
                  F[kU27vovoba], F[kU27vvooab], F[kU27vvvvaa], F[kU27vvvvbb], F[kU27vvvvab], noa_, nob_, nva_, nvb_);
    if (triples_) triples_sigma(F, t, r);
  }
  // Steps the excited blocks of j from the residual k with the Fock blocks alone. j[0] is left as
  // it came: the reference has no orbital-energy difference to divide by.
  void precondition(const double* blocks, const double* k, double* j) const override {
    const double* F[kU27Count];
    gen_carve(blocks, size_, kU27Count, F);
    const Parts r = parts(k);
    const MutableParts c = parts(j);
    gk_u_amp_t1_update(c.x1a, c.x1b, r.x1a, r.x1b, F[kU27ooa], F[kU27oob], F[kU27vva], F[kU27vvb], 0.0, noa_, nob_,
                       nva_, nvb_);
    gk_u_amp_t2_update(c.x2aa, c.x2bb, c.x2ab, r.x2aa, r.x2bb, r.x2ab, F[kU27ooa], F[kU27oob], F[kU27vva],
                       F[kU27vvb], 0.0, noa_, nob_, nva_, nvb_);
    if (triples_)
      gk_u_amp_t3_update(c.x3aaa, c.x3bbb, c.x3aab, c.x3abb, r.x3aaa, r.x3bbb, r.x3aab, r.x3abb, F[kU27ooa],
                         F[kU27oob], F[kU27vva], F[kU27vvb], 0.0, noa_, nob_, nva_, nvb_);
  }
  // The printed norms use the weights of the metric, so for a normalised vector their squares sum
  // to 1, as with T0 = 0.96, T1 = 0, T2 = 0.28. The overall sign of an eigenvector is arbitrary,
  // hence the absolute value of x[0].
  void report(int32_t k, double e, const double* x) override {
    const Parts t = parts(x);
    const double t1 = std::sqrt(vec_dot(t.x1a, t.x1a, singles())), t2 = std::sqrt(doubles_metric(t, t));
    if (triples_)
      std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf, T1=%10.8lf, T2=%10.8lf, T3=%10.8lf\n", k, e, std::fabs(x[0]), t1,
                  t2, std::sqrt(triples_metric(t, t)));
    else
      std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf, T1=%10.8lf, T2=%10.8lf\n", k, e, std::fabs(x[0]), t1, t2);
    // Densities are written as a side effect of reporting root ie_, while its vector is at hand;
    // the other roots give none.
    if (k == ie_) write_densities(x);
  }

 private:
  // Pointers into one vector, owning nothing: const for an input vector, mutable for an output.
  template <class P>
  struct PartsOf {
    P x1a, x1b, x2aa, x2bb, x2ab, x3aaa, x3bbb, x3aab, x3abb;
  };
  using Parts = PartsOf<const double*>;
  using MutableParts = PartsOf<double*>;
  // This order defines the vector layout and must agree with vector_doubles and the guess. For the
  // sizes 6 and 4 of the example there, x1a starts at 1, x1b at 7, x2aa at 11, x2bb at 47 and x2ab
  // at 63. Without triples the four triples pointers all equal the end of the vector and must not
  // be read.
  template <class P>
  PartsOf<P> parts(P x) const {
    PartsOf<P> p;
    p.x1a = x + 1, p.x1b = p.x1a + na_, p.x2aa = p.x1b + nb_, p.x2bb = p.x2aa + naa_, p.x2ab = p.x2bb + nbb_;
    p.x3aaa = p.x2ab + nab_, p.x3bbb = p.x3aaa + naaa_, p.x3aab = p.x3bbb + nbbb_, p.x3abb = p.x3aab + naab_;
    return p;
  }
  // A same-spin double is stored in 2! * 2! = 4 index orders, hence 1/4; an alpha-beta double is
  // stored once.
  double doubles_metric(const Parts& a, const Parts& b) const {
    return 0.25 * vec_dot(a.x2aa, b.x2aa, naa_) + 0.25 * vec_dot(a.x2bb, b.x2bb, nbb_) + vec_dot(a.x2ab, b.x2ab, nab_);
  }
  // Three equal spins give 3! * 3! = 36 stored orders. In the mixed blocks only the two equal
  // spins can be exchanged, which gives 2! * 2! = 4.
  double triples_metric(const Parts& a, const Parts& b) const {
    if (!triples_) return 0.0;
    return vec_dot(a.x3aaa, b.x3aaa, naaa_) / 36 + vec_dot(a.x3bbb, b.x3bbb, nbbb_) / 36 +
           0.25 * vec_dot(a.x3aab, b.x3aab, naab_) + 0.25 * vec_dot(a.x3abb, b.x3abb, nabb_);
  }
  // The terms of the triples blocks and their couplings to singles and doubles.
  void triples_sigma(const double* const* F, const Parts& t, const MutableParts& r) const {
    const int32_t oa = noa_, ob = nob_, va = nva_, vb = nvb_;
    // There is no reference-triples term, because a two-particle operator changes at most two
    // orbitals; g[0] therefore needs nothing from here. The r3_t1 and r1_t3 calls, like r3_t2 and
    // r2_t3, are transposes of each other, and dropping one of a pair would make the operator
    // unsymmetric.
    gk_u_trip_r3_t1(r.x3aaa, r.x3bbb, r.x3aab, r.x3abb, t.x1a, t.x1b, F[kU27vvooaa], F[kU27vvoobb], F[kU27vvooab], oa,
                    ob, va, vb);
    gk_u_trip_r1_t3(r.x1a, r.x1b, t.x3aaa, t.x3bbb, t.x3aab, t.x3abb, F[kU27vvooaa], F[kU27vvoobb], F[kU27vvooab], oa,
                    ob, va, vb);
    gk_u_trip_r3_t2(r.x3aaa, r.x3bbb, r.x3aab, r.x3abb, t.x2aa, t.x2bb, t.x2ab, F[kU27voa], F[kU27vob],
                    F[kU27voooaa], F[kU27vooobb], F[kU27voooab], F[kU27voooba], F[kU27vvvoaa], F[kU27vvvobb],
                    F[kU27vvvoab], F[kU27vvvoba], oa, ob, va, vb);
    gk_u_trip_r2_t3(r.x2aa, r.x2bb, r.x2ab, t.x3aaa, t.x3bbb, t.x3aab, t.x3abb, F[kU27voa], F[kU27vob],
                    F[kU27voooaa], F[kU27vooobb], F[kU27voooab], F[kU27voooba], F[kU27vvvoaa], F[kU27vvvobb],
                    F[kU27vvvoab], F[kU27vvvoba], oa, ob, va, vb);
    gk_u_trip_r3_t3(r.x3aaa, r.x3bbb, r.x3aab, r.x3abb, t.x3aaa, t.x3bbb, t.x3aab, t.x3abb, F[kU27ooa], F[kU27oob],
                    F[kU27vva], F[kU27vvb], F[kU27ooooaa], F[kU27oooobb], F[kU27ooooab], F[kU27vovoaa],
                    F[kU27vovobb], F[kU27vovoab], F[kU27vovoba], F[kU27vvooab], F[kU27vvvvaa], F[kU27vvvvbb],
                    F[kU27vvvvab], oa, ob, va, vb);
  }

  // Nothing here divides by the norm, so x must be normalised in the metric. The result is
  // quadratic in x and does not depend on its sign.
  void write_densities(const double* x) const {
    double* block = mem_take(total_);
    double* D[kU27Count];
    gen_carve(block, size_, kU27Count, D);
    vec_fill(block, 0.0, total_);
    const Parts t = parts(x);
    const double x0 = x[0];
    const int32_t oa = noa_, ob = nob_, va = nva_, vb = nvb_;
    // The factor 2 counts the reference-singles coupling together with its transpose.
    vec_axpy(D[kU27voa], t.x1a, 2.0 * x0, na_);
    vec_axpy(D[kU27vob], t.x1b, 2.0 * x0, nb_);
    vec_axpy(D[kU27vvooaa], t.x2aa, 0.5 * x0, naa_);
    vec_axpy(D[kU27vvoobb], t.x2bb, 0.5 * x0, nbb_);
    vec_axpy(D[kU27vvooab], t.x2ab, 0.5 * x0, nab_);
    gk_u_dens_d_z1t1(t.x1a, t.x1b, t.x1a, t.x1b, D[kU27ooa], D[kU27oob], D[kU27vva], D[kU27vvb], D[kU27vovoaa],
                     D[kU27vovobb], D[kU27vvooab], oa, ob, va, vb);
    // Twice: the second call is the equal doubles-singles coupling.
    for (int twice = 0; twice < 2; ++twice)
      gk_u_dens_d_z1t2(t.x1a, t.x1b, t.x2aa, t.x2bb, t.x2ab, D[kU27voa], D[kU27vob], D[kU27voooaa], D[kU27vooobb],
                       D[kU27voooab], D[kU27voooba], D[kU27vvvoaa], D[kU27vvvobb], D[kU27vvvoab], D[kU27vvvoba], oa,
                       ob, va, vb);
    gk_u_dens_d_z2t2(t.x2aa, t.x2bb, t.x2ab, t.x2aa, t.x2bb, t.x2ab, D[kU27ooa], D[kU27oob], D[kU27vva], D[kU27vvb],
                     D[kU27ooooaa], D[kU27oooobb], D[kU27ooooab], D[kU27vovoaa], D[kU27vovobb], D[kU27vovoab],
                     D[kU27vovoba], D[kU27vvooab], D[kU27vvvvaa], D[kU27vvvvbb], D[kU27vvvvab], oa, ob, va, vb);
    for (int k = 0; k < kU27Count; ++k) gen_write_array(dens_[k], D[k], size_[k]);
    mem_release(block);
  }

  const char* const* names_;
  const char* const* dens_;
  int32_t noa_, nob_, nva_, nvb_, ne_, ie_;
  bool triples_;
  int64_t naaa_ = 0, nbbb_ = 0, naab_ = 0, nabb_ = 0;
  int64_t size_[kU27Count];
  // Must start at zero, since the constructor adds the block sizes to it.
  int64_t total_ = 0;
  int64_t na_ = 0, nb_ = 0, naa_ = 0, nbb_ = 0, nab_ = 0;
};

}  // namespace

void gen_u_cisd(const char* const blocks[27], const char* const densities[27], double* energy, int32_t noa,
                int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie) {
  // The bound is the reference plus all singles, the space in which the starting vectors are
  // built: 11 for 6 alpha and 4 beta singles.
  gen_ci_check_counts("CISD", ne, ie, 1, int64_t{nva} * noa + int64_t{nvb} * nob + 1);
  UnrestrictedCisd method(blocks, densities, noa, nob, nva, nvb, ne, ie);
  const GenCiSettings s = {"CISD", ne, kMaxIterations, 1e-12, energy, ie};
  gen_ci_check_space(method, s);
  gen_frame_header("CISD");
  gen_ci_solve(method, s);
}

void gen_u_cisdt(const char* const blocks[27], const char* const densities[27], double* energy, int32_t noa,
                 int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie) {
  gen_ci_check_counts("CISDT", ne, ie, 1, int64_t{nva} * noa + int64_t{nvb} * nob + 1);
  // The same 27 blocks serve as for CISD; the flag lengthens the vector and switches on the
  // triples terms.
  UnrestrictedCisd method(blocks, densities, noa, nob, nva, nvb, ne, ie, true);
  const GenCiSettings s = {"CISDT", ne, kMaxIterations, 1e-12, energy, ie};
  gen_ci_check_space(method, s);
  const int64_t na = int64_t{nva} * noa, nb = int64_t{nvb} * nob;
  // The casts match %lld on platforms where int64_t is long.
  std::printf("\n CISDT: NT1=%lld,NT2=%lld,NT3=%lld\n", static_cast<long long>(na + nb),
              static_cast<long long>(method.doubles()), static_cast<long long>(method.triples()));
  std::fflush(stdout);
  gen_ci_solve(method, s);
}

void gen_s_cisd_states(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne,
                       int32_t ie) {
  // The entries are positional. No density names are taken, and the ladder is handed only the
  // integral blocks and the place for the energy.
  static const GenLadderStyle kStyle = {"CISD", 2, 2, 1e-6, false, false, false, ", "};
  gen_s_ci_ladder(kStyle, blocks, energy, no, nv, ne, ie);
}

}  // namespace kelvane
