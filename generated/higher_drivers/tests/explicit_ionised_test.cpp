// The coupled-cluster ionised sigma through explicit coefficients: the
// coefficients are those of exp(T) R |ref> to four holes (determinant
// oracle), the sigma is the one-hole and two-hole-one-particle projection of
// (H - E_ref) exp(T) R |ref>, and that projection equals the projected
// exp(T) applied to the similarity-transformed sigma, for any amplitudes; so
// its states are those of the similarity-transformed sigma.
#include <gtest/gtest.h>

#include "generated/higher_drivers/ccsdsdi.h"
#include "generated/higher_drivers/frame.h"
#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace kelvane::ip_test {
namespace {

struct Explicit {
  Vec C, c3, c4;
};

// T2 here is the stored form: the doubles coefficients of exp(T).
Explicit coefficients(const Pair& x, const Vec& t1, const Vec& stored_t2, int no, int nv) {
  const int64_t m2 = int64_t{nv} * no * no;
  Explicit e{Vec(no + m2), Vec(oracle::ionised_size(3, no, nv)), Vec(oracle::ionised_size(4, no, nv))};
  Vec X(x.x1);
  X.insert(X.end(), x.x2.begin(), x.x2.end());
  Vec Q2(m2 * nv), P2(m2);
  s_ip_explicit_coefficients(e.C.data(), e.c3.data(), e.c4.data(), Q2.data(), P2.data(), X.data(), t1.data(),
                             stored_t2.data(), no, nv);
  return e;
}

Vec stored_doubles(const Vec& t1, Vec t2, int no, int nv) {
  gk_s_cc_tau_t1t1(t2.data(), t1.data(), t1.data(), 0.5, no, nv);
  return t2;
}

oracle::SparseState exp_t_on(const Pair& x, const Vec& t1, const Vec& t2, int no, int nv) {
  oracle::SparseState r = oracle::ionise(x.x1.data(), 1, no, nv);
  oracle::add_to(r, oracle::ionise(x.x2.data(), 2, no, nv));
  return oracle::exp_excite(t1.data(), t2.data(), no, nv, r);
}

TEST(ExplicitIonisedStates, CoefficientsAreExpTOnTheVector) {
  struct Case {
    int no, nv;
  };
  for (const Case c : {Case{4, 3}, Case{5, 3}, Case{3, 2}, Case{2, 3}}) {
    const int no = c.no, nv = c.nv;
    const Vec t1 = random_values(int64_t{nv} * no, 31), t2 = antisymmetric_amplitudes(2, no, nv, 32);
    const Pair x{random_values(no, 33), antisymmetric_ionised(2, no, nv, 34)};
    ensure_pool();
    const Explicit e = coefficients(x, t1, stored_doubles(t1, t2, no, nv), no, nv);
    const oracle::SparseState psi = exp_t_on(x, t1, t2, no, nv);
    const Vec c1(e.C.begin(), e.C.begin() + no), c2(e.C.begin() + no, e.C.end());
    const Vec* got[4] = {&c1, &c2, &e.c3, &e.c4};
    for (int r = 1; r <= 4; ++r)
      EXPECT_LT(max_gap(*got[r - 1], oracle::ionised_amplitudes(oracle::project(psi, no, r - 1), r, no, nv)), 1e-12)
          << "rank " << r << " no " << no << " nv " << nv;
  }
}

TEST(ExplicitIonisedStates, SigmaIsProjectedExpTTimesDressedSigma) {
  for (const Shape sh : {Shape{3, 2, 3, 2}, Shape{4, 0, 3, 0}, Shape{2, 1, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 41);
    MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    const int64_t vo = int64_t{nv} * no;
    const Vec t1 = random_values(vo, 42), t2 = antisymmetrized(random_values(vo * vo, 43), no, nv);
    const Pair x{random_values(no, 44), antisymmetric_ionised(2, no, nv, 45)};
    ensure_pool();
    const Explicit e = coefficients(x, t1, stored_doubles(t1, t2, no, nv), no, nv);
    const double* B9[kG9Count] = {b.foo.data(),   b.fvo.data(),   b.fvv.data(),   b.roooo.data(), b.rvooo.data(),
                                  b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), nullptr};
    Vec S(e.C.size());
    s_ip_explicit_sigma(S.data(), e.C.data(), e.c3.data(), e.c4.data(), B9, no, nv);
    const Vec s1(S.begin(), S.begin() + no), s2(S.begin() + no, S.end());
    // The oracle's projection of (H - E_ref) exp(T) R |ref>.
    const oracle::SparseState h = oracle::apply_normal_hamiltonian(sys.ints, no, exp_t_on(x, t1, t2, no, nv));
    EXPECT_LT(max_gap(s1, oracle::ionised_amplitudes(oracle::project(h, no, 0), 1, no, nv)), 1e-10) << no;
    EXPECT_LT(max_gap(s2, oracle::ionised_amplitudes(oracle::project(h, no, 1), 2, no, nv)), 1e-10) << no;
    // The projected exp(T) (one-hole part unchanged, T1 times it added to
    // the two-hole-one-particle part) on the dressed sigma.
    Pair d = s_dressed_sigma(b, t1, t2, x);
    gk_s_ip_x2_x1t1(d.x2.data(), t1.data(), d.x1.data(), 1.0, no, nv);
    EXPECT_LT(max_gap(s1, d.x1), 1e-10) << no;
    EXPECT_LT(max_gap(s2, d.x2), 1e-10) << no;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
