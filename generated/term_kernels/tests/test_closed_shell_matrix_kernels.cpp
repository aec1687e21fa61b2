// The closed-shell doubles operators built on the blocked multiply: the
// linear doubles terms against the determinant oracle and against their
// written-out element formula, the local MP2 operator against its
// orthonormal-basis form, and the scratch they take from the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace kelvane::block_fixture {
namespace {

void fresh_pool() { mem_hook(nullptr, int64_t{1} << 24, 0); }

int64_t pool_free() {
  int64_t x = 0;
  mem_hook(&x, 0, 'm');
  return x;
}
int64_t pool_peak() {
  int64_t x = 0;
  mem_hook(&x, 0, 'u');
  return x;
}

// Fills the next `bytes` of the pool with NaN, so that a kernel reading
// scratch before writing it gives NaN.
void poison_pool(int64_t bytes) {
  double* p = static_cast<double*>(mem_hook(nullptr, bytes, 1));
  for (int64_t k = 0; k < bytes / 8; ++k) p[k] = std::numeric_limits<double>::quiet_NaN();
  mem_hook(p, 0, -1);
}

void run_mm(std::vector<double>& R2, const std::vector<double>& T2, const MoBlockSet& b) {
  gk_r_ci_r2_t2_mm(R2.data(), T2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                   b.rvvoo.data(), b.rvvvv.data(), b.no, b.nv);
}

// The element formula the matrix-product kernel adds, for any T2.
std::vector<double> mm_formula(const std::vector<double>& T2, const MoBlockSet& bl) {
  const int no = bl.no, nv = bl.nv;
  auto t = [&](int a, int b, int i, int j) { return T2[a + nv * (b + nv * (i + no * j))]; };
  auto foo = [&](int k, int j) { return bl.foo[k + no * j]; };
  auto fvv = [&](int a, int e) { return bl.fvv[a + nv * e]; };
  auto oooo = [&](int k, int l, int i, int j) { return bl.roooo[k + no * (l + no * (i + no * j))]; };
  auto vovo = [&](int c, int i, int a, int k) { return bl.rvovo[c + nv * (i + no * (a + nv * k))]; };
  auto vvoo = [&](int c, int a, int k, int i) { return bl.rvvoo[c + nv * (a + nv * (k + no * i))]; };
  auto vvvv = [&](int c, int d, int a, int b) { return bl.rvvvv[c + nv * (d + nv * (a + nv * b))]; };
  std::vector<double> R(T2.size(), 0.0);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          double s = 0.0;
          for (int e = 0; e < nv; ++e) s += fvv(a, e) * t(e, b, i, j) + fvv(b, e) * t(e, a, j, i);
          for (int k = 0; k < no; ++k) s -= t(a, b, i, k) * foo(k, j) + t(b, a, j, k) * foo(k, i);
          for (int c = 0; c < nv; ++c)
            for (int k = 0; k < no; ++k)
              s += vvoo(c, a, k, i) * (2 * t(c, b, k, j) - t(b, c, k, j)) +
                   vvoo(c, b, k, j) * (2 * t(c, a, k, i) - t(a, c, k, i)) - vovo(c, i, a, k) * t(c, b, k, j) -
                   vovo(c, j, b, k) * t(c, a, k, i) - vovo(c, j, a, k) * t(b, c, k, i) -
                   vovo(c, i, b, k) * t(a, c, k, j);
          for (int c = 0; c < nv; ++c)
            for (int d = 0; d < nv; ++d)
              s += i <= j ? vvvv(c, d, a, b) * t(c, d, i, j) : vvvv(c, d, b, a) * t(c, d, j, i);
          for (int k = 0; k < no; ++k)
            for (int l = 0; l < no; ++l)
              s += a < b ? oooo(k, l, i, j) * t(a, b, k, l) : oooo(k, l, j, i) * t(b, a, k, l);
          R[a + nv * (b + nv * (i + no * j))] = s;
        }
  return R;
}

struct SizeCase {
  int no, nv;
};
const SizeCase kSizes[] = {{2, 3}, {1, 3}, {3, 1}, {1, 1}};

// Closed-shell doubles sigma of H - E_ref: the kernel on a pair-symmetric T2
// is the opposite-spin block of the oracle's doubles projection of H_N T2.
TEST(ClosedShellMatrixKernels, DoublesTermsAreTheOracleDoublesBlock) {
  fresh_pool();
  for (const SizeCase& sz : kSizes) {
    SCOPED_TRACE(testing::Message() << "No " << sz.no << " Nv " << sz.nv);
    const Shape sh{sz.no, sz.no, sz.nv, sz.nv};
    const SpinOrbitalSystem sys = make_system(sh, 21, true);
    const MoBlockSet r = r_blocks(sys);
    const std::vector<double> t2 =
        pair_symmetrized(random_values(int64_t{sz.nv} * sz.nv * sz.no * sz.no, 8), sz.no, sz.nv);
    std::vector<double> got(t2.size(), 0.0);
    run_mm(got, t2, r);

    const int no = sh.no(), nv = sh.nv();
    const std::vector<double> s2 = s_doubles(u_from_r_doubles(t2, sz.no, sz.nv), sh);
    const oracle::SparseState psi = oracle::excite(s2.data(), 2, no, nv, oracle::reference_state(no));
    const oracle::SparseState h = oracle::project(oracle::apply_normal_hamiltonian(sys.ints, no, psi), no, 2);
    const UDoubles want = u_doubles(oracle::amplitudes(h, 2, no, nv), sh);
    EXPECT_LT(relative_difference(got, want.ab), 1e-12);
    // The same-spin block of the oracle is the antisymmetrised kernel result.
    EXPECT_LT(relative_difference(u_from_r_doubles(got, sz.no, sz.nv).aa, want.aa), 1e-12);
  }
}

// Without pair symmetry the kernel adds its own element formula (the vvvv
// ladder of i > j from T2(.,.,j,i) and Rvvvv(.,.,b,a), the oooo ladder of
// a >= b from T2(b,a,.,.)), and the scratch's earlier contents do not matter.
TEST(ClosedShellMatrixKernels, FollowsItsElementFormulaForAnyAmplitudes) {
  for (const SizeCase& sz : kSizes) {
    SCOPED_TRACE(testing::Message() << "No " << sz.no << " Nv " << sz.nv);
    const SpinOrbitalSystem sys = make_system({sz.no, sz.no, sz.nv, sz.nv}, 5, true);
    const MoBlockSet r = r_blocks(sys);
    const int64_t n = int64_t{sz.nv} * sz.nv * sz.no * sz.no;
    const std::vector<double> t2 = random_values(n, 13);
    const std::vector<double> start = random_values(n, 17);
    fresh_pool();
    poison_pool(3 * n * 8);
    std::vector<double> got = start;
    run_mm(got, t2, r);
    std::vector<double> want = mm_formula(t2, r);
    for (int64_t k = 0; k < n; ++k) want[k] += start[k];
    EXPECT_LT(relative_difference(got, want), 1e-13);
  }
}

// On pair-symmetric amplitudes the matrix-product kernel adds what the
// element-wise kernel adds, to rounding: the closed-shell CCSD pass calls
// the first in place of the second.
TEST(ClosedShellMatrixKernels, EqualsTheElementWiseKernelOnPairSymmetricAmplitudes) {
  for (const SizeCase& sz : {SizeCase{2, 3}, SizeCase{3, 4}, SizeCase{4, 2}, SizeCase{1, 3}}) {
    SCOPED_TRACE(testing::Message() << "No " << sz.no << " Nv " << sz.nv);
    const MoBlockSet r = r_blocks(make_system({sz.no, sz.no, sz.nv, sz.nv}, 31, true));
    const int64_t n = int64_t{sz.nv} * sz.nv * sz.no * sz.no;
    const std::vector<double> t2 = pair_symmetrized(random_values(n, 37), sz.no, sz.nv);
    const std::vector<double> start = random_values(n, 41);
    fresh_pool();
    std::vector<double> got = start, want = start;
    run_mm(got, t2, r);
    gk_r_ci_r2_t2(want.data(), t2.data(), r.foo.data(), r.fvv.data(), r.roooo.data(), r.rvovo.data(),
                  r.rvvoo.data(), r.rvvvv.data(), r.no, r.nv);
    for (int64_t k = 0; k < n; ++k) got[k] -= start[k], want[k] -= start[k];
    EXPECT_LT(relative_difference(got, want), 1e-12);
  }
}

// The local MP2 operator with Svv = 1 is the closed-shell Fock part (the
// matrix-product kernel with every two-electron block zero), and in a
// non-orthogonal basis C of the same virtual space (Svv = C^T C, Fvv' =
// C^T Fvv C, T_ij = C T'_ij C^T) it is that operator transformed by C.
TEST(ClosedShellMatrixKernels, LocalOperatorIsTheFockPartInAnyVirtualBasis) {
  fresh_pool();
  const int no = 3, nv = 4;
  const SpinOrbitalSystem sys = make_system({no, no, nv, nv}, 9, true);
  MoBlockSet r = r_blocks(sys);
  const int64_t vv = nv * nv, n = vv * no * no;
  const std::vector<double> t2 = pair_symmetrized(random_values(n, 4), no, nv);

  std::vector<double> local(n, 0.0);
  gk_r_lmp2_r2_pao(local.data(), t2.data(), r.foo.data(), r.fvv.data(), r.svv.data(), no, nv);
  MoBlockSet fock_only = r;
  for (std::vector<double>* x : {&fock_only.roooo, &fock_only.rvovo, &fock_only.rvvoo, &fock_only.rvvvv})
    x->assign(x->size(), 0.0);
  std::vector<double> fock(n, 0.0);
  run_mm(fock, t2, fock_only);
  EXPECT_LT(relative_difference(local, fock), 1e-13);

  // C = 1 + 0.3 random (not orthogonal); T' = C^-1 T C^-T is avoided by
  // choosing T' and forming T = C T' C^T.
  const std::vector<double> c = [&] {
    std::vector<double> x = random_values(vv, 31, 0.3);
    for (int a = 0; a < nv; ++a) x[a + nv * a] += 1.0;
    return x;
  }();
  auto ct_m_c = [&](const double* m, double* out) {  // out = C^T m C
    for (int b = 0; b < nv; ++b)
      for (int a = 0; a < nv; ++a) {
        double s = 0.0;
        for (int p = 0; p < nv; ++p)
          for (int q = 0; q < nv; ++q) s += c[p + nv * a] * m[p + nv * q] * c[q + nv * b];
        out[a + nv * b] = s;
      }
  };
  auto c_m_ct = [&](const double* m, double* out) {  // out = C m C^T
    for (int b = 0; b < nv; ++b)
      for (int a = 0; a < nv; ++a) {
        double s = 0.0;
        for (int p = 0; p < nv; ++p)
          for (int q = 0; q < nv; ++q) s += c[a + nv * p] * m[p + nv * q] * c[b + nv * q];
        out[a + nv * b] = s;
      }
  };
  std::vector<double> identity(vv, 0.0), svv(vv), fvv(vv);
  for (int a = 0; a < nv; ++a) identity[a + nv * a] = 1.0;
  ct_m_c(identity.data(), svv.data());
  ct_m_c(r.fvv.data(), fvv.data());
  const std::vector<double> tp = random_values(n, 6);  // any T', no symmetry needed
  std::vector<double> t(n), ortho(n, 0.0), want(n), got(n, 0.0);
  for (int64_t p = 0; p < no * no; ++p) c_m_ct(tp.data() + vv * p, t.data() + vv * p);
  gk_r_lmp2_r2_pao(ortho.data(), t.data(), r.foo.data(), r.fvv.data(), identity.data(), no, nv);
  for (int64_t p = 0; p < no * no; ++p) ct_m_c(ortho.data() + vv * p, want.data() + vv * p);
  gk_r_lmp2_r2_pao(got.data(), tp.data(), r.foo.data(), fvv.data(), svv.data(), no, nv);
  EXPECT_LT(relative_difference(got, want), 1e-13);
}

// Pool hygiene: one block of the stated size, released; empty counts touch
// nothing and take nothing.
TEST(ClosedShellMatrixKernels, ScratchIsOneBlockReleasedBeforeReturn) {
  struct Case {
    int no, nv;
    bool local;
    int64_t doubles;  // scratch size
  };
  const Case cases[] = {{3, 4, false, 3 * 9 * 16}, {2, 5, false, 3 * 4 * 25}, {3, 4, true, 2 * 16},
                        {0, 4, false, 0},          {3, 0, false, 0},          {0, 4, true, 0},
                        {3, 0, true, 0}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "No " << cs.no << " Nv " << cs.nv << (cs.local ? " local" : " mm"));
    const int64_t n = int64_t{cs.nv} * cs.nv * cs.no * cs.no;
    const std::vector<double> t2 = random_values(n, 3), f1 = random_values(cs.no * cs.no, 4),
                              f2 = random_values(cs.nv * cs.nv, 5);
    const std::vector<double> oooo = random_values(int64_t{cs.no} * cs.no * cs.no * cs.no, 6),
                              vvvv = random_values(int64_t{cs.nv} * cs.nv * cs.nv * cs.nv, 7),
                              ovov = random_values(n, 8);
    std::vector<double> r2 = random_values(n, 9);
    const std::vector<double> before = r2;
    fresh_pool();
    const int64_t free0 = pool_free();
    if (cs.local)
      gk_r_lmp2_r2_pao(r2.data(), t2.data(), f1.data(), f2.data(), f2.data(), cs.no, cs.nv);
    else
      gk_r_ci_r2_t2_mm(r2.data(), t2.data(), f1.data(), f2.data(), oooo.data(), ovov.data(), ovov.data(),
                       vvvv.data(), cs.no, cs.nv);
    EXPECT_EQ(pool_free(), free0);
    EXPECT_EQ(pool_peak(), (cs.doubles * 8 + 63) / 64 * 64);
    if (n == 0) {
      EXPECT_EQ(r2, before);
    }
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
