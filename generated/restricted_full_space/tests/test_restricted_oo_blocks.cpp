// The block kernels of the orbital-optimised method with a core class, on
// random blocks: the energy and right-hand-side kernels against a naive
// evaluation of their formulas, and the hygiene table (empty classes touch
// nothing, the pool is back at its entry level with the stated scratch as
// its peak). The derivative relations of the Jacobian, adjoint and density
// kernels are checked through the block steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "generated/restricted_full_space/restricted_full_space.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane {
namespace {

using gen_test::Arr;
using gen_test::expect_pool_use;
using gen_test::relative_difference;
using gen_test::Sentinels;

// Sizes of the core, occupied and virtual classes. A letter other than 'c' or 'o' counts as
// virtual.
struct CountsRestrictedOoBlocks {
  int Nc, No, Nv;
  int of(char x) const { return x == 'c' ? Nc : x == 'o' ? No : Nv; }
};

// The arrays of one kernel call, named by the classes of their indices
// ("s": one double): random contents, or sentinels where a class is empty.
struct Args {
  // The fixed seed makes the contents repeatable, but they depend on the order in which the arrays
  // are drawn.
  std::mt19937 gen{7};
  std::vector<Arr> arrays;
  std::vector<double*> p;
  Sentinels sent;
  Args(const CountsRestrictedOoBlocks& c, const std::vector<std::string>& letters, bool sentinels_for_empty) {
    // Reserving up front keeps the arrays from moving while p collects pointers into them.
    arrays.reserve(letters.size());
    for (const std::string& x : letters) {
      std::vector<int> dims;
      bool empty = false;
      if (x != "s")
        for (char l : x) {
          dims.push_back(c.of(l));
          empty = empty || c.of(l) == 0;
        }
      // The name "s" adds no dimension, so it becomes an array of length one.
      if (dims.empty()) dims.push_back(1);
      arrays.emplace_back(dims, gen);
      // The array is created even when a sentinel takes its place in p, so positions in arrays and
      // p keep matching.
      p.push_back(empty && sentinels_for_empty ? sent.make() : arrays.back().p());
    }
  }
  Arr& operator[](size_t n) { return arrays[n]; }
};

// Expands p into separate pointer arguments and appends the three counts, the calling form shared
// by the five kernels.
template <class F, size_t... I>
void apply(F f, const std::vector<double*>& p, const CountsRestrictedOoBlocks& c, std::index_sequence<I...>) {
  f(p[I]..., c.Nc, c.No, c.Nv);
}
template <size_t n, class F>
void call(F f, const std::vector<double*>& p, const CountsRestrictedOoBlocks& c) {
  // The argument count n is fixed at compile time, so a list of another length must stop here,
  // before p is indexed past its end.
  ASSERT_EQ(p.size(), n);
  apply(f, p, c, std::make_index_sequence<n>());
}

const std::vector<std::string> kH6 = {"cc", "oc", "vc", "oo", "vo", "vv"};
// Index order is (p,q,r,s) with one electron in p and r and the other in q and s. So ococ(i,m,i,m)
// is a Coulomb integral and oocc(i,i,m,m) an exchange one. The longer list below adds vovc, vvoc,
// vvvc and vvvv.
const std::vector<std::string> kV17 = {"cccc", "occc", "vccc", "ococ", "oocc", "vcoc", "vocc", "vcvc", "vvcc",
                                       "oooc", "vooc", "ovoc", "oooo", "vooo", "vovo", "vvoo", "vvvo"};
const std::vector<std::string> kV21 = {"cccc", "occc", "vccc", "ococ", "oocc", "vcoc", "vocc",
                                       "vcvc", "vvcc", "oooc", "vooc", "ovoc", "vovc", "vvoc",
                                       "vvvc", "oooo", "vooo", "vovo", "vvoo", "vvvo", "vvvv"};
const std::vector<std::string> kV9 = {"vccc", "vcoc", "vocc", "vooc", "ovoc", "vvoc", "vooo", "vvoo", "vvvo"};

// Takes a by value, so the shared lists stay unchanged. The lists are built at start-up from top
// to bottom, so the ones being joined must be defined above their use.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Positions 0-8 are outputs: two energies, the gradient blocks oc, vc and vo, the doubles
// residual, and the Fock blocks cc, oo and vv. Position 9 holds the amplitudes, 10-15 the h blocks
// and 16-32 the integrals, 33 in all. The tests address the arrays by these positions.
const std::vector<std::string> kEnergyArgs =
    join(join({"s", "s", "oc", "vc", "vo", "vvoo", "cc", "oo", "vv", "vvoo"}, kH6), kV17);
const std::vector<std::string> kRhsArgs = join({"oc", "vc", "vo", "vvoo", "vvoo", "vc", "vo"}, kV9);
const std::vector<std::string> kJacobianArgs =
    join(join({"oc", "vc", "vo", "vvoo", "vvoo", "oc", "vc", "vo", "vvoo"}, kH6), kV21);
const std::vector<std::string> kDensityArgs =
    join(join(kH6, kV17), {"vvoo", "oc", "vc", "vo", "vvoo"});

// Pool doubles each kernel takes (energy, right-hand side, Jacobian,
// adjoint, densities).
int64_t scratch_of(int kernel, const CountsRestrictedOoBlocks& c) {
  const int64_t nc = c.Nc, no = c.No, nv = c.Nv;
  // Size of the six Fock blocks together. For counts 2, 3, 4 it is 4 + 9 + 16 + 6 + 8 + 12 = 55
  // doubles, and the Jacobian then takes 55 + 9 + 16 + 12 + 108 + 192 = 392.
  const int64_t fock = nc * nc + no * no + nv * nv + no * nc + nv * nc + nv * no;
  switch (kernel) {
    case 0: return nv * no;
    case 1: return 0;
    case 2: return fock + no * no + nv * nv + nv * no + nv * no * no * no + nv * nv * nv * no;
    case 3:
      return fock + no * no + nv * nv + nv * no + no * nc + no * no + 2 * nv * no * no * no + nv * nv * nv * no +
             no * no * nv * nc + nv * nv * no * nc;
    default: return no * no + nv * nv + nv * no;
  }
}

// The kernel number also indexes scratch_of and kArgsOf, so the three must keep one order. The
// template argument is the length of the kernel's list, for instance 6 + 17 + 5 = 28 for the
// densities.
void run_kernel(int kernel, const std::vector<double*>& p, const CountsRestrictedOoBlocks& c) {
  switch (kernel) {
    case 0: call<33>(gk_r_oo_energy_gradient, p, c); break;
    case 1: call<16>(gk_r_oo_multiplier_rhs, p, c); break;
    case 2: call<36>(gk_r_oo_jacobian, p, c); break;
    case 3: call<36>(gk_r_oo_jacobian_adjoint, p, c); break;
    default: call<28>(gk_r_oo_densities, p, c); break;
  }
}
const std::vector<std::string>* const kArgsOf[] = {&kEnergyArgs, &kRhsArgs, &kJacobianArgs, &kJacobianArgs,
                                                  &kDensityArgs};

TEST(RestrictedOoBlocks, EmptyClassesAndPoolUse) {
  ci_test::ensure_runtime();
  for (int kernel = 0; kernel < 5; ++kernel)
    for (const CountsRestrictedOoBlocks& c : {CountsRestrictedOoBlocks{1, 0, 3}, CountsRestrictedOoBlocks{1, 2, 0}, CountsRestrictedOoBlocks{0, 2, 3}, CountsRestrictedOoBlocks{0, 0, 3}, CountsRestrictedOoBlocks{2, 3, 4}}) {
      // With counts 2, 3, 4 no class is empty and no sentinel is made, so that case tests the pool
      // use alone.
      Args a(c, *kArgsOf[kernel], true);
      expect_pool_use([&] { run_kernel(kernel, a.p, c); }, scratch_of(kernel, c));
      EXPECT_TRUE(a.sent.untouched()) << "kernel " << kernel << " counts " << c.Nc << c.No << c.Nv;
    }
}

TEST(RestrictedOoBlocks, EnergyAndRightHandSideFollowTheirFormulas) {
  ci_test::ensure_runtime();
  // Without a core the sums over m and n vanish, and the same formulas reduce to the occupied and
  // virtual terms.
  for (const CountsRestrictedOoBlocks& c : {CountsRestrictedOoBlocks{2, 3, 4}, CountsRestrictedOoBlocks{0, 3, 4}}) {
    Args a(c, kEnergyArgs, false);
    run_kernel(0, a.p, c);
    Arr &T = a[9], &hcc = a[10], &hoc = a[11], &hvc = a[12], &hoo = a[13], &hvo = a[14], &hvv = a[15];
    Arr &cccc = a[16], &occc = a[17], &vccc = a[18], &ococ = a[19], &oocc = a[20], &vcoc = a[21], &vocc = a[22],
        &vcvc = a[23], &vvcc = a[24], &oooc = a[25], &vooc = a[26], &ovoc = a[27], &oooo = a[28], &vooo = a[29],
        &vovo = a[30], &vvoo = a[31], &vvvo = a[32];
    const int Nc = c.Nc, No = c.No, Nv = c.Nv;
    double E0 = 0.0, E2 = 0.0;
    for (int m = 0; m < Nc; ++m) {
      E0 += 2 * hcc(m, m);
      for (int n = 0; n < Nc; ++n) E0 += 2 * cccc(m, n, m, n) - cccc(m, m, n, n);
      // A core-occupied pair stands for both of its orders, so its weights are 4 and 2 where the
      // sums over equal classes have 2 and 1.
      for (int i = 0; i < No; ++i) E0 += 4 * ococ(i, m, i, m) - 2 * oocc(i, i, m, m);
    }
    for (int i = 0; i < No; ++i) {
      E0 += 2 * hoo(i, i);
      for (int j = 0; j < No; ++j) E0 += 2 * oooo(i, j, i, j) - oooo(i, i, j, j);
    }
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int b = 0; b < Nv; ++b)
        for (int i = 0; i < No; ++i)
          for (int j = 0; j < No; ++j) E2 += T(a_, b, i, j) * (2 * vvoo(a_, b, i, j) - vvoo(b, a_, i, j));
    EXPECT_NEAR(a[0].v[0], E0, 1e-12);
    EXPECT_NEAR(a[1].v[0], E2, 1e-12);

    // Fock blocks: F(r,s) = h(r,s) + the Coulomb and exchange terms of the
    // core and occupied orbitals, each from the block its classes name.
    Arr Fcc = a[6], Foo = a[7], Fvv = a[8], Goc = a[2], Gvc = a[3], Fvo = a[4], R2 = a[5];
    Fcc.zero(), Foo.zero(), Fvv.zero(), Goc.zero(), Gvc.zero(), Fvo.zero(), R2.zero();
    for (int m = 0; m < Nc; ++m)
      for (int n = 0; n < Nc; ++n) {
        Fcc(m, n) = hcc(m, n);
        for (int p = 0; p < Nc; ++p) Fcc(m, n) += 2 * cccc(m, p, n, p) - cccc(p, m, n, p);
        for (int i = 0; i < No; ++i) Fcc(m, n) += 2 * ococ(i, m, i, n) - oocc(i, i, m, n);
      }
    for (int i = 0; i < No; ++i)
      for (int j = 0; j < No; ++j) {
        Foo(i, j) = hoo(i, j);
        // The blocks are random and lack the symmetry of real integrals, so oocc(j, i, m, m) and
        // oocc(i, j, m, m) differ here. The index order in these formulas has to match the
        // kernel's exactly.
        for (int m = 0; m < Nc; ++m) Foo(i, j) += 2 * ococ(i, m, j, m) - oocc(j, i, m, m);
        for (int k = 0; k < No; ++k) Foo(i, j) += 2 * oooo(i, k, j, k) - oooo(i, j, k, k);
      }
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int b = 0; b < Nv; ++b) {
        Fvv(a_, b) = hvv(a_, b);
        for (int m = 0; m < Nc; ++m) Fvv(a_, b) += 2 * vcvc(a_, m, b, m) - vvcc(a_, b, m, m);
        for (int i = 0; i < No; ++i) Fvv(a_, b) += 2 * vovo(a_, i, b, i) - vvoo(a_, b, i, i);
      }
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int i = 0; i < No; ++i) {
        Fvo(a_, i) = hvo(a_, i);
        for (int m = 0; m < Nc; ++m) Fvo(a_, i) += 2 * vcoc(a_, m, i, m) - vocc(a_, i, m, m);
        for (int j = 0; j < No; ++j) Fvo(a_, i) += 2 * vooo(a_, j, i, j) - vooo(a_, i, j, j);
      }
    for (int m = 0; m < Nc; ++m) {
      for (int i = 0; i < No; ++i) {
        Goc(i, m) = hoc(i, m);
        for (int n = 0; n < Nc; ++n) Goc(i, m) += 2 * occc(i, n, m, n) - occc(i, m, n, n);
        for (int j = 0; j < No; ++j) Goc(i, m) += 2 * oooc(j, i, j, m) - oooc(j, j, i, m);
      }
      for (int a_ = 0; a_ < Nv; ++a_) {
        Gvc(a_, m) = hvc(a_, m);
        for (int n = 0; n < Nc; ++n) Gvc(a_, m) += 2 * vccc(a_, n, m, n) - vccc(a_, m, n, n);
        // The Coulomb term has i in the first and third place because the integral is stored as
        // ovoc, with the electrons swapped relative to the vc pair.
        for (int i = 0; i < No; ++i) Gvc(a_, m) += 2 * ovoc(i, a_, i, m) - vooc(a_, i, i, m);
      }
    }
    // Gvo needs its own copy: the loop reads Fvo at all (b, j) while adding to Gvo, and Bvo below
    // needs the plain Fvo again.
    Arr Gvo = Fvo;
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int i = 0; i < No; ++i)
        for (int b = 0; b < Nv; ++b)
          for (int j = 0; j < No; ++j) {
            Gvo(a_, i) += (2 * T(a_, b, i, j) - T(b, a_, i, j)) * Fvo(b, j);
            for (int k = 0; k < No; ++k) Gvo(a_, i) += (T(a_, b, j, k) - 2 * T(b, a_, j, k)) * vooo(b, i, j, k);
            for (int d = 0; d < Nv; ++d) Gvo(a_, i) += T(b, d, i, j) * (2 * vvvo(b, d, a_, j) - vvvo(d, b, a_, j));
          }
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int b = 0; b < Nv; ++b)
        for (int i = 0; i < No; ++i)
          for (int j = 0; j < No; ++j) {
            double r = vvoo(a_, b, i, j);
            // Virtual Fock blocks add and occupied ones subtract, over full sums that include the
            // diagonal. The residual is linear in T.
            for (int d = 0; d < Nv; ++d) r += Fvv(a_, d) * T(d, b, i, j) + Fvv(b, d) * T(a_, d, i, j);
            for (int k = 0; k < No; ++k) r -= Foo(i, k) * T(a_, b, k, j) + Foo(j, k) * T(a_, b, i, k);
            R2(a_, b, i, j) = r;
          }
    EXPECT_LT(relative_difference(a[6].v, Fcc.v), 1e-13);
    EXPECT_LT(relative_difference(a[7].v, Foo.v), 1e-13);
    EXPECT_LT(relative_difference(a[8].v, Fvv.v), 1e-13);
    EXPECT_LT(relative_difference(a[2].v, Goc.v), 1e-13);
    EXPECT_LT(relative_difference(a[3].v, Gvc.v), 1e-13);
    EXPECT_LT(relative_difference(a[4].v, Gvo.v), 1e-13);
    EXPECT_LT(relative_difference(a[5].v, R2.v), 1e-13);

    // The right-hand side on the same blocks, passed in its own order.
    Args b(c, kRhsArgs, false);
    // Entry n names the energy array copied to b[5 + n]: n = 0 puts hvc into b[5]. At n = 7 the
    // energy list has no vvoc, so b[12] keeps its own random contents.
    const std::vector<int> from = {12, 14, 18, 21, 22, 26, 27, -1, 29, 31, 32};  // -1: vvoc
    b[4].v = T.v;
    for (size_t n = 0; n < from.size(); ++n)
      if (from[n] >= 0) b[5 + n].v = a[from[n]].v;
    // Copying the vectors may move their storage, so the pointers are collected again before the
    // kernel runs.
    b.p.clear();
    for (Arr& x : b.arrays) b.p.push_back(x.p());
    run_kernel(1, b.p, c);
    Arr &vvoc = b[12], Boc = b[0], Bvc = b[1], Bvo = b[2];
    Boc.zero(), Bvc.zero(), Bvo.zero();
    for (int m = 0; m < Nc; ++m) {
      for (int i = 0; i < No; ++i)
        for (int a_ = 0; a_ < Nv; ++a_)
          for (int d = 0; d < Nv; ++d)
            for (int j = 0; j < No; ++j) Boc(i, m) += T(a_, d, j, i) * (vvoc(d, a_, j, m) - 2 * vvoc(a_, d, j, m));
      for (int a_ = 0; a_ < Nv; ++a_) {
        // The assignment has to come before the amplitude sum, which adds to it.
        Bvc(a_, m) = 2 * Gvc(a_, m);
        for (int d = 0; d < Nv; ++d)
          for (int i = 0; i < No; ++i)
            for (int j = 0; j < No; ++j) Bvc(a_, m) += T(a_, d, i, j) * (vooc(d, j, i, m) - 2 * vooc(d, i, j, m));
      }
    }
    // Bvo: twice Fvo and the integral terms of Gvo (not its Fock term).
    for (int a_ = 0; a_ < Nv; ++a_)
      for (int i = 0; i < No; ++i) {
        // Gvo is Fvo plus a Fock term plus integral terms. Adding Fvo and subtracting the Fock
        // term in the loop leaves twice Fvo and the integral terms.
        Bvo(a_, i) = Gvo(a_, i) + Fvo(a_, i);
        for (int d = 0; d < Nv; ++d)
          for (int j = 0; j < No; ++j) Bvo(a_, i) -= (2 * T(a_, d, i, j) - T(d, a_, i, j)) * Fvo(d, j);
      }
    EXPECT_LT(relative_difference(b[0].v, Boc.v), 1e-13);
    EXPECT_LT(relative_difference(b[1].v, Bvc.v), 1e-13);
    EXPECT_LT(relative_difference(b[2].v, Bvo.v), 1e-13);
    std::vector<double> B2 = vvoo.v;
    for (double& x : B2) x *= 0.25;
    // Scaling by 0.25 is exact in binary for ordinary values, so this bound can be tighter than
    // the ones on accumulated sums.
    EXPECT_LT(relative_difference(b[3].v, B2), 1e-15);
  }
}

}  // namespace
}  // namespace kelvane
