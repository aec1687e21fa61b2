#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"

namespace kelvane {
namespace {

using pair_test::entry_value;
using pair_test::kPoints;
using pair_test::make_basis;
using pair_test::OwnedBasis;
using pair_test::shell_value;

// Two shells of every l = 0..2 on A (general contraction with a shared
// primitive and a negative coefficient), s, p, d and f on B.
std::unique_ptr<OwnedBasis> atom_a() {
  return make_basis({{0, {4.0, 0.9, 0.3}, {0.2, 0.5, 0.4}},
                     {0, {0.9, 0.3}, {-0.7, 0.9}},
                     {1, {1.4, 0.35}, {0.6, 0.5}},
                     {2, {0.9}, {1.0}}});
}
std::unique_ptr<OwnedBasis> atom_b() {
  return make_basis({{0, {2.2, 0.5}, {-0.4, 0.8}}, {1, {0.8, 0.5}, {0.7, 0.4}}, {2, {0.6}, {1.0}}, {3, {0.7}, {1.0}}});
}

const double kA[3] = {0.2, -0.1, 0.3};
const double kB[3] = {-0.3, 0.5, 1.0};

double product(const AtomBasis& a, int sa, int ma, const double* A, const AtomBasis& b, int sb, int mb,
               const double* B, const double* r) {
  return shell_value(a, sa, ma, A, r) * shell_value(b, sb, mb, B, r);
}

// The product and its centre derivatives by central differences: index 0
// the value, 1..6 the first derivatives (A x, y, z, B x, y, z), 7..27 the
// second derivatives in the order of the 28-set blocks.
std::vector<double> product_derivatives(const AtomBasis& a, int sa, int ma, const AtomBasis& b, int sb, int mb,
                                        const double* r, int order) {
  auto f = [&](int c1, double h1, int c2, double h2) {
    double X[6] = {kA[0], kA[1], kA[2], kB[0], kB[1], kB[2]};
    if (c1 >= 0) X[c1] += h1;
    if (c2 >= 0) X[c2] += h2;
    return product(a, sa, ma, X, b, sb, mb, X + 3, r);
  };
  std::vector<double> d{f(-1, 0, -1, 0)};
  if (order >= 1) {
    const double h = 1e-4;
    for (int c = 0; c < 6; ++c) d.push_back((f(c, h, -1, 0) - f(c, -h, -1, 0)) / (2 * h));
  }
  if (order >= 2) {
    const double h = 5e-4;
    auto second = [&](int c1, int c2) {
      if (c1 == c2) return (f(c1, h, -1, 0) - 2 * d[0] + f(c1, -h, -1, 0)) / (h * h);
      return (f(c1, h, c2, h) - f(c1, h, c2, -h) - f(c1, -h, c2, h) + f(c1, -h, c2, -h)) / (4 * h * h);
    };
    const int packed[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (int base : {0, 3})
      for (const auto& q : packed) d.push_back(second(base + q[0], base + q[1]));
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) d.push_back(second(i, 3 + j));
  }
  return d;
}

// Contracted value of set s of component pair (ma, mb) of shells (sa, sb)
// from a shell-pair list at point r.
double list_value(const PrimitivePair* list, int n, const AtomBasis& a, int sa, const AtomBasis& b, int sb,
                  int la, int lb, int ma, int mb, int sets, int s, const double* r) {
  double v = 0;
  for (int k = 0; k < n; ++k) {
    const PrimitivePair& e = list[k];
    const int nH = prim_hermite_length(e.max_order);
    const double c = a.coef1[e.primitive_a * a.nshell + sa] * b.coef1[e.primitive_b * b.nshell + sb];
    v += c * entry_value(e, e.first_area + ((ma + (2 * la + 1) * mb) * sets + s) * nH, r);
  }
  return v;
}

class PairHermite : public ::testing::Test {
 protected:
  void SetUp() override {
    pair_test::ensure_pool();
    a = atom_a();
    b = atom_b();
  }
  std::unique_ptr<OwnedBasis> a, b;

  // Every set of every contracted shell pair of (la, lb) at every point
  // against the reference sets of `reference`.
  template <class Ref>
  void check_shell_list(const PrimitivePair* list, int n, int la, int lb, int sets, double tol, Ref reference) {
    const AtomBasis &A = a->block, &B = b->block;
    for (int sb = B.first_shell_of_l[lb]; sb < B.first_shell_of_l[lb + 1]; ++sb)
      for (int sa = A.first_shell_of_l[la]; sa < A.first_shell_of_l[la + 1]; ++sa)
        for (const auto& r : kPoints)
          for (int mb = 0; mb <= 2 * lb; ++mb)
            for (int ma = 0; ma <= 2 * la; ++ma) {
              const std::vector<double> want = reference(sa, ma, sb, mb, r);
              for (int s = 0; s < sets; ++s)
                EXPECT_NEAR(list_value(list, n, A, sa, B, sb, la, lb, ma, mb, sets, s, r), want[s], tol)
                    << "l " << la << lb << " shells " << sa << sb << " m " << ma << mb << " set " << s;
            }
  }
};

// Plain, first- and second-derivative shell-pair lists reproduce the
// contracted products and their centre derivatives at points.
TEST_F(PairHermite, ShellPairFormsReproduceProductsAndDerivatives) {
  const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {1, 3}};
  for (const auto& c : cases) {
    const int la = c[0], lb = c[1];
    for (int order = 0; order <= 2; ++order) {
      static const int kSets[3] = {1, 7, 28};
      PrimitivePair* list = nullptr;
      int32_t n = 0;
      eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kA, kB, la, lb, order, kSets[order], 0.0);
      ASSERT_GT(n, 0);
      if (order == 0) eri_shell_pair_hermite(list, &a->block, &b->block, kA, kB, n, la, lb);
      if (order == 1) eri_shell_pair_hermite_deriv(list, &a->block, &b->block, kA, kB, n, la, lb);
      if (order == 2) eri_shell_pair_hermite_deriv2(list, &a->block, &b->block, kA, kB, n, la, lb);
      const double tol = order == 2 ? 5e-6 : 1e-7;
      check_shell_list(list, n, la, lb, kSets[order], tol, [&](int sa, int ma, int sb, int mb, const double* r) {
        return product_derivatives(a->block, sa, ma, b->block, sb, mb, r, order);
      });
      mem_release(list);
    }
  }
}

// Atom shell-pair lists: plain, derivative and magnetic forms for every
// (la, lb); the magnetic sets are ((B - A) x r) times the product.
TEST_F(PairHermite, AtomShellPairFormsIncludingMagnetic) {
  for (int form = 0; form < 3; ++form) {
    static const int kExtra[3] = {0, 1, 1}, kSets[3] = {1, 7, 4};
    PrimitivePair* table[100];
    int32_t counts[100];
    eri_atom_shell_pair_primitives(table, counts, &a->block, &b->block, kA, kB, kExtra[form], kSets[form], 1e-12);
    if (form == 0) eri_atom_shell_pair_hermite(table, counts, &a->block, &b->block, kA, kB);
    if (form == 1) eri_atom_shell_pair_hermite_deriv(table, counts, &a->block, &b->block, kA, kB);
    if (form == 2) eri_atom_shell_pair_hermite_magnetic(table, counts, &a->block, &b->block, kA, kB);
    for (int lb = 0; lb <= 3; ++lb)
      for (int la = 0; la <= 2; ++la)
        check_shell_list(table[lb * 10 + la], counts[lb * 10 + la], la, lb, kSets[form], 1e-7,
                         [&](int sa, int ma, int sb, int mb, const double* r) {
                           if (form < 2) return product_derivatives(a->block, sa, ma, b->block, sb, mb, r, form);
                           const double v = product(a->block, sa, ma, kA, b->block, sb, mb, kB, r);
                           const double d[3] = {kB[0] - kA[0], kB[1] - kA[1], kB[2] - kA[2]};
                           return std::vector<double>{v, (d[1] * r[2] - d[2] * r[1]) * v,
                                                      (d[2] * r[0] - d[0] * r[2]) * v,
                                                      (d[0] * r[1] - d[1] * r[0]) * v};
                         });
    mem_release(table[0]);
  }
}

// Function-pair lists carry the two coefficients: the entries of one list sum
// to the contracted shell pair; K stays positive when cA cB < 0.
TEST_F(PairHermite, FunctionPairsCarryCoefficients) {
  for (int form = 0; form < 3; ++form) {
    static const int kExtra[3] = {0, 1, 1}, kSets[3] = {1, 7, 4};
    PrimitivePair** table = nullptr;
    int32_t* counts = nullptr;
    eri_function_pair_primitives(&table, &counts, &a->block, &b->block, kA, kB, kExtra[form], kSets[form], 1e-14);
    if (form == 0) eri_function_pair_hermite(table, &a->block, &b->block, kA, kB);
    if (form == 1) eri_function_pair_hermite_deriv(table, &a->block, &b->block, kA, kB);
    if (form == 2) eri_function_pair_hermite_magnetic(table, &a->block, &b->block, kA, kB);
    const int na = a->block.nshell;
    bool negative_seen = false;
    for (int sb = 0; sb < b->block.nshell; ++sb)
      for (int sa = 0; sa < na; ++sa) {
        const int la = a->block.shell_l[sa], lb = b->block.shell_l[sb];
        for (const auto& r : kPoints)
          for (int mb = 0; mb <= 2 * lb; ++mb)
            for (int ma = 0; ma <= 2 * la; ++ma) {
              std::vector<double> got(kSets[form], 0.0);
              for (const PrimitivePair* e = table[sb * na + sa]; e != table[sb * na + sa + 1]; ++e) {
                const int nH = prim_hermite_length(e->max_order);
                for (int s = 0; s < kSets[form]; ++s)
                  got[s] += entry_value(*e, e->first_area + ((ma + (2 * la + 1) * mb) * kSets[form] + s) * nH, r);
              }
              std::vector<double> want;
              if (form < 2) {
                want = product_derivatives(a->block, sa, ma, b->block, sb, mb, r, form);
              } else {
                const double v = product(a->block, sa, ma, kA, b->block, sb, mb, kB, r);
                want = {v, ((kB[1] - kA[1]) * r[2] - (kB[2] - kA[2]) * r[1]) * v,
                        ((kB[2] - kA[2]) * r[0] - (kB[0] - kA[0]) * r[2]) * v,
                        ((kB[0] - kA[0]) * r[1] - (kB[1] - kA[1]) * r[0]) * v};
              }
              for (int s = 0; s < kSets[form]; ++s) EXPECT_NEAR(got[s], want[s], 1e-7) << sa << sb << " " << s;
            }
        for (const PrimitivePair* e = table[sb * na + sa]; e != table[sb * na + sa + 1]; ++e) {
          EXPECT_GT(e->prefactor, 0.0);
          const double c = a->block.coef1[e->primitive_a * na + sa] * b->block.coef1[e->primitive_b * b->block.nshell + sb];
          if (c < 0 && la == 0 && lb == 0) {
            negative_seen = true;
            EXPECT_LT(e->first_area[0], 0.0);  // s-s: the block is sign(cA cB) / S
          }
        }
      }
    EXPECT_TRUE(negative_seen);
    mem_release(table);
  }
}

// Compact lists: K x block is the primitive product for every (lA, lB) of
// the two primitives; contracted with the coefficients it gives every shell
// pair of the two atoms.
TEST_F(PairHermite, CompactListReproducesAllShellPairs) {
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_atom_pair_primitives_compact(&list, &n, kA, kB, &a->block, &b->block, 1e-14);
  ASSERT_GT(n, 0);
  const AtomBasis &A = a->block, &B = b->block;
  for (int sb = 0; sb < B.nshell; ++sb)
    for (int sa = 0; sa < A.nshell; ++sa) {
      const int la = A.shell_l[sa], lb = B.shell_l[sb];
      for (const auto& r : kPoints)
        for (int mb = 0; mb <= 2 * lb; ++mb)
          for (int ma = 0; ma <= 2 * la; ++ma) {
            double got = 0;
            for (int k = 0; k < n; ++k) {
              const PrimitivePair& e = list[k];
              const double c = A.coef1[e.primitive_a * A.nshell + sa] * B.coef1[e.primitive_b * B.nshell + sb];
              if (c == 0.0) continue;
              // offset of the (la, lb) sub-block: lB outer, lA inner from the single-l values
              const int nH = prim_hermite_length(e.max_order);
              int64_t offset = 0;
              for (int lB = B.prim_lmin[e.primitive_b]; lB < lb; ++lB)
                for (int lA = A.prim_lmin[e.primitive_a]; lA <= A.prim_lmax[e.primitive_a]; ++lA)
                  offset += (2 * lA + 1) * (2 * lB + 1);
              for (int lA = A.prim_lmin[e.primitive_a]; lA < la; ++lA) offset += (2 * lA + 1) * (2 * lb + 1);
              got += c * entry_value(e, e.first_area + (offset + ma + (2 * la + 1) * mb) * nH, r);
            }
            EXPECT_NEAR(got, product(A, sa, ma, kA, B, sb, mb, kB, r), 1e-12) << sa << sb << ma << mb;
          }
    }
  mem_release(list);
}

// s-s pair: block 1/(mA mB) and K = K0 mA mB; after the fill the largest
// self-repulsion of a shell-pair block is 1/(mA mB)^2.
TEST_F(PairHermite, ScalingOfBlockAndPrefactor) {
  auto sa = make_basis({{0, {1.2}, {0.7}}}, false), sb = make_basis({{0, {0.5}, {-2.0}}}, false);
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_shell_pair_primitives(&list, &n, &sa->block, &sb->block, kA, kB, 0, 0, 0, 1, 1e-12);
  ASSERT_EQ(n, 1);
  const double K0 = list[0].prefactor;
  eri_shell_pair_hermite(list, &sa->block, &sb->block, kA, kB, n, 0, 0);
  EXPECT_DOUBLE_EQ(list[0].first_area[0], 1.0 / (0.7 * 2.0));
  EXPECT_DOUBLE_EQ(list[0].prefactor, K0 * 0.7 * 2.0);
  mem_release(list);

  eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kA, kB, 2, 1, 1, 7, 1e-12);
  eri_shell_pair_hermite_deriv(list, &a->block, &b->block, kA, kB, n, 2, 1);
  for (int k = 0; k < n; ++k) {
    const double mA = eri_primitive_max_coefficient(&a->block, list[k].primitive_a, 2);
    const double mB = eri_primitive_max_coefficient(&b->block, list[k].primitive_b, 1);
    EXPECT_NEAR(eri_hermite_self_coulomb_bound(list[k].first_area, list[k].exponent_sum, 4, 7 * 5 * 3) * mA * mB,
                1.0, 1e-13);
  }
  mem_release(list);
}

// Closed forms of the bound: an s vector gives 1, the p_x Hermite function of
// exponent p gives sqrt(p/3); the largest of several vectors wins.
TEST_F(PairHermite, SelfCoulombBoundClosedForms) {
  const double s[1] = {1.0};
  EXPECT_DOUBLE_EQ(eri_hermite_self_coulomb_bound(s, 2.7, 0, 1), 1.0);
  const double v[8] = {0.5, 0, 0, 0, 0, 1.0, 0, 0};  // 0.5 Lambda_000, then Lambda_100
  EXPECT_NEAR(eri_hermite_self_coulomb_bound(v, 2.7, 1, 2), std::sqrt(2.7 / 3), 1e-15);
  EXPECT_NEAR(eri_hermite_self_coulomb_bound(v, 0.1, 1, 2), 0.5, 1e-15);
}

}  // namespace
}  // namespace kelvane
