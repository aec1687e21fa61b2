// The one-pass NDDO theory on a constructed data set: the block matrices of
// the overlap and one-electron assembly equal the molecular matrices of the
// parameter-function model (which orders pairs the same way except for the
// vo block of two atoms of one element, checked on its own); the two-set
// orthonormal functions and the transformed one-electron matrix satisfy
// C S C^T = 1 and F = C H C^T block by block, and the oo eigenvalues solve
// Hoo x = e Soo x.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/eigen.h"
#include "nddo/nddo_data.h"
#include "nddo/nddo_theory.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/param_matrices.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/param_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t tri_nddo_theory(int64_t n) { return n * (n + 1) / 2; }
int64_t at_nddo_theory(int64_t p, int64_t q) { return p >= q ? tri_nddo_theory(p) + q : tri_nddo_theory(q) + p; }

const NddoData* data_nddo_theory() {
  static std::unique_ptr<NddoData, species_test::FreeData> d = species_test::make_param_data();
  return d.get();
}

// X, Y, X: o sets 4 + 1 + 4, v sets 9 + 1 + 9.
constexpr int32_t kNatom = 3, kNo = 9, kNv = 19, kNf = kNo + kNv;
const int32_t kZNddoTheory[kNatom] = {6, 1, 6};

struct Blocks {
  std::vector<double> oo = std::vector<double>(tri_nddo_theory(kNo)), vo = std::vector<double>(kNo * kNv),
                      vv = std::vector<double>(tri_nddo_theory(kNv));
};

Blocks assemble(const double* xyz, bool one_electron) {
  const int32_t owner[kNatom] = {0, 0, 0};
  Blocks b;
  double* out[3] = {b.oo.data(), b.vo.data(), b.vv.data()};
  for (int32_t kind = 0; kind < 3; ++kind) {
    if (one_electron)
      nddo_assemble_one_electron_matrix(out[kind], xyz, kZNddoTheory, data_nddo_theory(), owner, kNatom, kind);
    else
      nddo_assemble_overlap_matrix(out[kind], xyz, kZNddoTheory, data_nddo_theory(), owner, kNatom, kind);
  }
  return b;
}

TEST(NddoTheory, BlocksEqualTheParameterModelMatrices) {
  angular_test::ensure_pool();
  const std::vector<double> xyz = {0.0, 0.0, 0.0, 1.3, 0.9, -0.4, -0.5, 1.6, 1.1};
  std::vector<double> S(tri_nddo_theory(kNf)), H(tri_nddo_theory(kNf));
  nddo_param_overlap_matrix(S.data(), xyz.data(), kZNddoTheory, data_nddo_theory(), kNatom);
  nddo_param_one_electron_matrix(H.data(), xyz.data(), kZNddoTheory, data_nddo_theory(), kNatom);
  for (int32_t which = 0; which < 2; ++which) {
    const Blocks b = assemble(xyz.data(), which == 1);
    const std::vector<double>& M = which == 0 ? S : H;
    for (int32_t p = 0; p < kNo; ++p)
      for (int32_t q = 0; q <= p; ++q) EXPECT_NEAR(b.oo[tri_nddo_theory(p) + q], M[at_nddo_theory(p, q)], 1e-14) << which << " oo " << p;
    for (int32_t p = 0; p < kNv; ++p)
      for (int32_t q = 0; q <= p; ++q)
        EXPECT_NEAR(b.vv[tri_nddo_theory(p) + q], M[at_nddo_theory(kNo + p, kNo + q)], 1e-14) << which << " vv " << p << "," << q;
    // vo: the o rows of atom 0 against the v columns of atom 2 (v 10..18)
    // take the pair with atom 2 first; every other block is the model's.
    for (int32_t o = 0; o < kNo; ++o)
      for (int32_t v = 0; v < kNv; ++v) {
        if (o < 4 && v >= 10) continue;
        EXPECT_NEAR(b.vo[o * kNv + v], M[at_nddo_theory(kNo + v, o)], 1e-14) << which << " vo " << o << "," << v;
      }
  }
  // That block from the lists "svoij" and "fvoij" with atom 2 first and the
  // third atom's "fvoij" area.
  const NddoPair& pair = data_nddo_theory()->pair[nddo_pair_index(0, 0)];
  const NddoTriple& triple = data_nddo_theory()->triple[nddo_triple_index(data_nddo_theory(), 0, 0, 1)];
  std::vector<double> s(36), f(36), t(36);
  nddo_two_centre_function_block(s.data(), &xyz[6], &xyz[0], pair.functions + nddo_pair_list_start(1), 2, 1, 1, 0);
  nddo_two_centre_function_block(f.data(), &xyz[6], &xyz[0], pair.functions + nddo_pair_list_start(5), 2, 1, 1, 0);
  nddo_three_centre_function_block(t.data(), &xyz[6], &xyz[0], &xyz[3], triple.list[1], 2, 1, 0);
  const Blocks bs = assemble(xyz.data(), false), bh = assemble(xyz.data(), true);
  for (int32_t o = 0; o < 4; ++o)
    for (int32_t v = 0; v < 9; ++v) {
      EXPECT_NEAR(bs.vo[o * kNv + 10 + v], s[o * 9 + v], 1e-14);
      EXPECT_NEAR(bh.vo[o * kNv + 10 + v], f[o * 9 + v] + t[o * 9 + v], 1e-14);
    }
}

TEST(NddoTheory, OrthonormalFunctionsAndTransformedMatrix) {
  angular_test::ensure_pool();
  // Far enough apart for a positive definite overlap.
  const std::vector<double> xyz = {0.0, 0.0, 0.0, 3.1, 1.4, -0.9, -1.5, 3.6, 2.4};
  const Blocks S = assemble(xyz.data(), false), H = assemble(xyz.data(), true);
  // The whole matrices over o then v functions.
  const auto whole = [](const Blocks& b) {
    std::vector<double> M(kNf * kNf);
    for (int32_t p = 0; p < kNf; ++p)
      for (int32_t q = 0; q < kNf; ++q) {
        double x;
        if (p < kNo && q < kNo) x = b.oo[at_nddo_theory(p, q)];
        else if (p >= kNo && q >= kNo) x = b.vv[at_nddo_theory(p - kNo, q - kNo)];
        else if (p < kNo) x = b.vo[p * kNv + (q - kNo)];
        else x = b.vo[q * kNv + (p - kNo)];
        M[p * kNf + q] = x;
      }
    return M;
  };
  const std::vector<double> Sf = whole(S), Hf = whole(H);
  std::vector<double> Coo(kNo * kNo), Cvo(kNv * kNo), Cvv(kNv * kNv);
  nddo_orthogonalise_function_sets(Coo.data(), Cvo.data(), Cvv.data(), S.oo.data(), S.vo.data(), S.vv.data(), kNo,
                                   kNv);
  std::vector<double> C(kNf * kNf, 0.0);
  for (int32_t k = 0; k < kNo; ++k)
    for (int32_t o = 0; o < kNo; ++o) C[k * kNf + o] = Coo[k * kNo + o];
  for (int32_t k = 0; k < kNv; ++k) {
    for (int32_t o = 0; o < kNo; ++o) C[(kNo + k) * kNf + o] = Cvo[k * kNo + o];
    for (int32_t v = 0; v < kNv; ++v) C[(kNo + k) * kNf + kNo + v] = Cvv[k * kNv + v];
  }
  const auto sandwich = [&](const std::vector<double>& M) {
    std::vector<double> T(kNf * kNf, 0.0), R(kNf * kNf, 0.0);
    for (int32_t a = 0; a < kNf; ++a)
      for (int32_t q = 0; q < kNf; ++q)
        for (int32_t p = 0; p < kNf; ++p) T[a * kNf + q] += C[a * kNf + p] * M[p * kNf + q];
    for (int32_t a = 0; a < kNf; ++a)
      for (int32_t b = 0; b < kNf; ++b)
        for (int32_t q = 0; q < kNf; ++q) R[a * kNf + b] += T[a * kNf + q] * C[b * kNf + q];
    return R;
  };
  const std::vector<double> I = sandwich(Sf), F = sandwich(Hf);
  for (int32_t a = 0; a < kNf; ++a)
    for (int32_t b = 0; b < kNf; ++b) EXPECT_NEAR(I[a * kNf + b], a == b ? 1.0 : 0.0, 1e-11) << a << "," << b;

  std::vector<double> occ(kNo), Foo(tri_nddo_theory(kNo)), Fvo(kNo * kNv), Fvv(tri_nddo_theory(kNv)), Doo(tri_nddo_theory(kNo));
  for (int32_t o = 0; o < kNo; ++o) occ[o] = 0.1 * (o + 1);
  testing::internal::CaptureStdout();
  nddo_transform_one_electron_matrix(Foo.data(), Fvo.data(), Fvv.data(), Doo.data(), H.oo.data(), H.vo.data(),
                                     H.vv.data(), S.oo.data(), occ.data(), Coo.data(), Cvo.data(), Cvv.data(), kNo,
                                     kNv);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Foo:\n"), std::string::npos);
  EXPECT_NE(printed.find("Doo:\n"), std::string::npos);
  for (int32_t p = 0; p < kNo; ++p)
    for (int32_t q = 0; q <= p; ++q) EXPECT_NEAR(Foo[tri_nddo_theory(p) + q], F[p * kNf + q], 1e-11);
  for (int32_t o = 0; o < kNo; ++o)
    for (int32_t v = 0; v < kNv; ++v) EXPECT_NEAR(Fvo[o * kNv + v], F[(kNo + v) * kNf + o], 1e-11);
  for (int32_t p = 0; p < kNv; ++p)
    for (int32_t q = 0; q <= p; ++q) EXPECT_NEAR(Fvv[tri_nddo_theory(p) + q], F[(kNo + p) * kNf + kNo + q], 1e-11);
  // Doo = Soo^1/2 diag(occ) Soo^1/2 with Soo^1/2 = Soo Coo^T.
  std::vector<double> R(kNo * kNo, 0.0);
  for (int32_t a = 0; a < kNo; ++a)
    for (int32_t b = 0; b < kNo; ++b)
      for (int32_t q = 0; q < kNo; ++q) R[a * kNo + b] += S.oo[at_nddo_theory(a, q)] * Coo[b * kNo + q];
  for (int32_t a = 0; a < kNo; ++a)
    for (int32_t b = 0; b <= a; ++b) {
      double d = 0.0;
      for (int32_t q = 0; q < kNo; ++q) d += R[a * kNo + q] * occ[q] * R[b * kNo + q];
      EXPECT_NEAR(Doo[tri_nddo_theory(a) + b], d, 1e-11);
    }
  // The oo eigenvalues are those of Hoo x = e Soo x with x = Coo^T v.
  std::vector<double> A = Foo, V(kNo * kNo), e(kNo);
  la_eigen_symmetric(A.data(), V.data(), e.data(), kNo);
  for (int32_t k = 0; k < kNo; ++k) {
    std::vector<double> x(kNo, 0.0);
    for (int32_t o = 0; o < kNo; ++o)
      for (int32_t m = 0; m < kNo; ++m) x[o] += Coo[m * kNo + o] * V[k * kNo + m];
    for (int32_t p = 0; p < kNo; ++p) {
      double hx = 0.0, sx = 0.0;
      for (int32_t q = 0; q < kNo; ++q) {
        hx += H.oo[at_nddo_theory(p, q)] * x[q];
        sx += S.oo[at_nddo_theory(p, q)] * x[q];
      }
      EXPECT_NEAR(hx, e[k] * sx, 1e-10) << k << "," << p;
    }
  }
}

TEST(NddoTheory, PairMaskMarksEveryPair) {
  std::vector<int32_t> mask(16, 7);
  nddo_mark_atom_pairs(mask.data(), 4);
  for (int32_t x : mask) EXPECT_EQ(x, 1);
}

}  // namespace
}  // namespace kelvane
