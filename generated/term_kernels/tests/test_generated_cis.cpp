// Direct checks of the CIS matrices and of the open-shell Fock operator on
// singles against their written formulas, evaluated naively.
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::gen_test {
namespace {

// Lower triangle of the matrix `element(r, s)` of order n, row after row.
template <class Element>
std::vector<double> packed_generated_cis(int64_t n, Element&& element) {
  // Row r starts at index r(r+1)/2, so element (r, s) lands at r(r+1)/2 + s: (2, 1) is entry 4.
  // The result has n(n+1)/2 entries, and `element` is called only with s <= r.
  std::vector<double> out;
  for (int64_t r = 0; r < n; ++r)
    for (int64_t s = 0; s <= r; ++s) out.push_back(element(r, s));
  return out;
}

TEST(GeneratedCis, MatricesHoldTheirFormulaValues) {
  std::mt19937 gen(51);
  // The unequal No and Nv make an exchange of the two extents change which element is addressed.
  // Here n is 12 and each packed matrix has 78 entries.
  const int No = 3, Nv = 4, n = No * Nv;
  Arr Foo({No, No}, gen), Fvv({Nv, Nv}, gen), Rvovo({Nv, No, Nv, No}, gen),
      Rvvoo({Nv, Nv, No, No}, gen);
  // The virtual index runs fastest in a compound index, r = a + Nv * i, so r = 6 with Nv = 4 is a
  // = 2, i = 1. Each Fock term contributes only when the other index pair is equal.
  auto so = [&](int64_t r, int64_t s) {
    const int a = r % Nv, i = r / Nv, b = s % Nv, j = s / Nv;
    return (j == i ? Fvv(b, a) : 0.0) - (b == a ? Foo(j, i) : 0.0) - Rvovo(b, i, a, j);
  };
  for (int flag : {0, 1}) {
    // The buffers start at 9.0, which the formulas do not contain: a kernel that added to its
    // output, or left out an element, would miss the expected value.
    std::vector<double> A(n * (n + 1) / 2, 9.0), R(A), F(A);
    expect_pool_use([&] {
      gk_s_cis_matrix(A.data(), Foo.p(), Fvv.p(), Rvovo.p(), No, Nv);
      gk_u_cis_flip_matrix(F.data(), Foo.p(), Fvv.p(), Rvovo.p(), No, Nv);
      gk_r_cis_matrix(R.data(), Foo.p(), Fvv.p(), Rvovo.p(), Rvvoo.p(), No, Nv, flag);
    }, 0);
    EXPECT_LT(relative_difference(A, packed_generated_cis(n, so)), 1e-15);
    EXPECT_LT(relative_difference(F, packed_generated_cis(n, so)), 1e-15);
    // The restricted matrix is the same expression plus 2 * Rvvoo when flag is 0; with flag 1 it
    // must equal the other two matrices.
    EXPECT_LT(relative_difference(R, packed_generated_cis(n, [&](int64_t r, int64_t s) {
                const int a = r % Nv, i = r / Nv, b = s % Nv, j = s / Nv;
                return so(r, s) + (flag == 0 ? 2 * Rvvoo(b, a, j, i) : 0.0);
              })), 1e-15);
  }
}

TEST(GeneratedCis, UnrestrictedMatrixHasItsThreeBlocks) {
  struct Shape {
    int noa, nob, nva, nvb;
  };
  for (Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}}) {
    const int Noa = sh.noa, Nob = sh.nob, Nva = sh.nva, Nvb = sh.nvb;
    std::mt19937 gen(52);
    Arr Fooa({Noa, Noa}, gen), Foob({Nob, Nob}, gen), Fvva({Nva, Nva}, gen), Fvvb({Nvb, Nvb}, gen),
        Raa({Nva, Noa, Nva, Noa}, gen), Rbb({Nvb, Nob, Nvb, Nob}, gen),
        Rab({Nva, Nvb, Noa, Nob}, gen);
    // Alpha pairs fill the first na rows, beta pairs the rest. For the first shape na = 12 and n =
    // 22, giving 253 packed entries; with Nob = 0 only the alpha triangle of 78 is left.
    const int64_t na = Noa * Nva, n = na + Nob * Nvb;
    std::vector<double> A(n * (n + 1) / 2, 9.0);
    expect_pool_use([&] {
      gk_u_cis_matrix(A.data(), Fooa.p(), Foob.p(), Fvva.p(), Fvvb.p(), Raa.p(), Rbb.p(), Rab.p(),
                      Noa, Nob, Nva, Nvb);
    }, 0);
    auto want = packed_generated_cis(n, [&](int64_t r, int64_t s) {
      // Since s <= r, a row below na has its column below na as well, so this branch needs no test
      // of s.
      if (r < na) {
        const int a = r % Nva, i = r / Nva, b = s % Nva, j = s / Nva;
        return (j == i ? Fvva(b, a) : 0.0) - (b == a ? Fooa(j, i) : 0.0) - Raa(b, i, a, j);
      }
      const int a = (r - na) % Nvb, i = (r - na) / Nvb;
      // The mixed block has neither a Fock term nor a minus sign. In the first shape r = 13, s = 5
      // gives beta a = 1, i = 0 and alpha 1, 1, so the element is Rab(1, 1, 1, 0).
      if (s < na) return Rab(s % Nva, a, s / Nva, i);
      const int b = (s - na) % Nvb, j = (s - na) / Nvb;
      return (j == i ? Fvvb(b, a) : 0.0) - (b == a ? Foob(j, i) : 0.0) - Rbb(b, i, a, j);
    });
    EXPECT_LT(relative_difference(A, want), 1e-15);
  }
}

TEST(GeneratedCis, OpenShellFockFollowsItsFormula) {
  struct Shape {
    int nc, ns, nv;
  };
  for (Shape sh : {Shape{3, 2, 4}, Shape{3, 0, 4}, Shape{0, 2, 3}}) {
    const int Nc = sh.nc, Ns = sh.ns, Nv = sh.nv;
    std::mt19937 gen(53 + Ns);
    Arr Sscb({Ns, Nc}, gen), Svca({Nv, Nc}, gen), Svcb({Nv, Nc}, gen), Svsa({Nv, Ns}, gen),
        Xscb({Ns, Nc}, gen), Xvca({Nv, Nc}, gen), Xvcb({Nv, Nc}, gen), Xvsa({Nv, Ns}, gen),
        Fcca({Nc, Nc}, gen), Fccb({Nc, Nc}, gen), Fsca({Ns, Nc}, gen), Fssa({Ns, Ns}, gen),
        Fssb({Ns, Ns}, gen), Fvsb({Nv, Ns}, gen), Fvva({Nv, Nv}, gen), Fvvb({Nv, Nv}, gen);
    // The kernel adds to the S arrays in place, so the expected results start from copies taken
    // before the call.
    Arr w1 = Sscb, w2 = Svca, w3 = Svcb, w4 = Svsa;
    for (int i = 0; i < Nc; ++i) {
      for (int t = 0; t < Ns; ++t) {
        double s = 0.0;
        for (int k = 0; k < Nc; ++k) s -= Xscb(t, k) * Fccb(i, k);
        for (int u = 0; u < Ns; ++u) s += Xscb(u, i) * Fssb(t, u);
        for (int c = 0; c < Nv; ++c) s += Xvcb(c, i) * Fvsb(c, t);
        w1(t, i) += s;
      }
      for (int a = 0; a < Nv; ++a) {
        double s = 0.0, q = 0.0;
        // The comma keeps both updates inside the k loop: s gathers the correction for w2 and q
        // the one for w3.
        for (int k = 0; k < Nc; ++k) s -= Xvca(a, k) * Fcca(i, k), q -= Xvcb(a, k) * Fccb(i, k);
        for (int b = 0; b < Nv; ++b) s += Xvca(b, i) * Fvva(a, b), q += Xvcb(b, i) * Fvvb(a, b);
        for (int t = 0; t < Ns; ++t) s -= Xvsa(a, t) * Fsca(t, i), q += Xscb(t, i) * Fvsb(a, t);
        w2(a, i) += s;
        w3(a, i) += q;
      }
    }
    // This block stands outside the loop over i. Inside it, the terms would be added Nc times, and
    // not at all for the shape with Nc = 0.
    for (int t = 0; t < Ns; ++t)
      for (int a = 0; a < Nv; ++a) {
        double s = 0.0;
        for (int u = 0; u < Ns; ++u) s -= Xvsa(a, u) * Fssa(t, u);
        for (int b = 0; b < Nv; ++b) s += Xvsa(b, t) * Fvva(a, b);
        for (int i = 0; i < Nc; ++i) s -= Xvca(a, i) * Fsca(t, i);
        w4(a, t) += s;
      }
    expect_pool_use([&] {
      gk_r_cis_open_fock(Sscb.p(), Svca.p(), Svcb.p(), Svsa.p(), Xscb.p(), Xvca.p(), Xvcb.p(),
                         Xvsa.p(), Fcca.p(), Fccb.p(), Fsca.p(), Fssa.p(), Fssb.p(), Fvsb.p(),
                         Fvva.p(), Fvvb.p(), Nc, Ns, Nv);
    }, 0);
    EXPECT_LT(relative_difference(Sscb.v, w1.v), 1e-13);
    EXPECT_LT(relative_difference(Svca.v, w2.v), 1e-13);
    EXPECT_LT(relative_difference(Svcb.v, w3.v), 1e-13);
    EXPECT_LT(relative_difference(Svsa.v, w4.v), 1e-13);
  }
}

}  // namespace
}  // namespace kelvane::gen_test
