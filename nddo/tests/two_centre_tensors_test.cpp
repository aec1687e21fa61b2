// Four-index angular tensors of two centres and the one-and-three block:
// round trips on blocks averaged over the symmetry of a z axis, counts and
// the closed small cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "nddo/four_l_tensors.h"
#include "nddo/matrix_elements.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"

namespace kelvane {
namespace {

using namespace angular_test;
using namespace species_test;

size_t four_size(const std::vector<int32_t>& l) {
  size_t n = 1;
  for (int32_t x : l) n *= 2 * x + 1;
  return n;
}

// Two atoms on the z axis: A (species X) at +z, B (species W, o shells up to
// d) at the origin.
struct Diatomic {
  Fixture f;
  std::unique_ptr<NddoSpecies> W = make_species({2,
                                                 1,
                                                 {{0.5, 2.0}, {0.45, 1.5}, {0.9}},
                                                 {{0.5, 0.6}, {0.7, 0.4}, {1.0}},
                                                 {{0.3, -0.9}, {-0.5, 1.0}, {0.0}},
                                                 {2, 2, 1}});
  const double A[3] = {0.0, 0.0, 1.4}, B[3] = {0.0, 0.0, 0.0};
  // (ab|cd) with a, b on the atoms and sets given by the flags (atom 0: A
  // with X, atom 1: B with W); v flags per index.
  std::vector<double> block(const int32_t* atom, const int32_t* is_v, std::vector<int32_t>* shells) const {
    const NddoSpecies* s[4];
    const double* c[4];
    int64_t size = 1;
    shells->clear();
    for (int k = 0; k < 4; ++k) {
      s[k] = atom[k] ? W.get() : f.X.get();
      c[k] = atom[k] ? B : A;
      shells->push_back(is_v[k] ? s[k]->Lv : s[k]->Lo);
      size *= is_v[k] ? s[k]->nv : s[k]->no;
    }
    std::vector<double> out(size);
    nddo_two_electron_block(out.data(), c[0], c[1], c[2], c[3], s[0], s[1], s[2], s[3], is_v[0], is_v[1], is_v[2],
                            is_v[3], 0, 0, 0, 0, 0);
    return out;
  }
};

TEST(NddoTwoCentreTensors, SmallBlocks) {
  ensure_pool();
  // All four shells 0: one axial value, a quarter of the element.
  double v[8] = {}, one = 2.0, back = 0.0;
  EXPECT_EQ(nddo_two_centre_axial_block_values(v, &one, 0, 0, 0, 0), 1);
  EXPECT_EQ(v[0], 0.5);
  EXPECT_EQ(nddo_two_centre_axial_block(&back, v, 0, 0, 0, 0), 1);
  EXPECT_EQ(back, 2.0);
  // (1, 1, 0, 0): channel 1 at m = 0 and channel 2 at m1 = m2 = 1.
  EXPECT_EQ(nddo_two_centre_block_count(1, 1, 0, 0, -1), 2);
  // A negative l4 gives nothing.
  EXPECT_EQ(nddo_two_centre_axial_block_values(v, &one, 0, 0, 0, -1), 0);
  // Coupled order 0: only Ka = Kb = 0, empty unless l1 = l2 and l3 = l4.
  EXPECT_EQ(nddo_two_centre_block_count(1, 1, 2, 2, 0), 1);
  EXPECT_EQ(nddo_two_centre_block_count(1, 0, 2, 2, 0), 0);
  EXPECT_EQ(nddo_two_centre_block_count(1, 0, 2, 2, 1), 1);
  // (1,1|1,1) coupled to the full order: (0,0) 1, (0,2) 1, (2,0) 1, (2,2) 3.
  EXPECT_EQ(nddo_two_centre_block_count(1, 1, 1, 1, 4), 6);
  // One-and-three block of s shells: one value, returned by the analysis.
  double s = 0.0, val = -0.7, w = 0.0;
  EXPECT_EQ(nddo_two_centre_l1l3_block(&s, &val, 0, 0, 0, 0), 1);
  EXPECT_EQ(nddo_two_centre_l1l3_block_values(&w, &s, 0, 0, 0, 0), 1);
  EXPECT_NEAR(w, -0.7, 1e-15);
}

TEST(NddoTwoCentreTensors, BlocksRoundTripAndCounts) {
  ensure_pool();
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int32_t shells[][4] = {{1, 1, 0, 0}, {1, 2, 1, 0}, {2, 2, 1, 1}, {1, 2, 3, 2}, {2, 1, 2, 2}, {3, 3, 1, 2}};
  for (const auto& l : shells) {
    const std::vector<int32_t> ls(l, l + 4);
    const int32_t full = l[0] + l[1] + l[2] + l[3];
    // A block of two one-centre products from random coupled values: the
    // analysis returns the values (both forms), the axial form holds it.
    const int32_t count = nddo_two_centre_block_count(l[0], l[1], l[2], l[3], full);
    EXPECT_LE(count, nddo_two_centre_block_count(l[0], l[1], l[2], l[3], -1));
    for (int32_t form = 0; form < 2; ++form) {
      std::vector<double> v(count), back(count), B(four_size(ls)), C(B.size()), axial(512);
      for (double& x : v) x = u(rng);
      EXPECT_EQ(nddo_two_centre_l4_block(B.data(), v.data(), l[0], l[1], l[2], l[3], full, form), count);
      EXPECT_EQ(nddo_two_centre_l4_block_values(back.data(), B.data(), l[0], l[1], l[2], l[3], full, form), count);
      const double tol = form ? 1e-9 : 1e-12;  // the interaction factors reach 1e5
      for (int32_t i = 0; i < count; ++i) EXPECT_NEAR(back[i], v[i], tol * (1 + std::fabs(v[i])));
      EXPECT_LT(max_diff(axial_average(B, ls), B), 1e-13 * (1 + max_abs(B)));
      const int32_t n = nddo_two_centre_axial_block_values(axial.data(), B.data(), l[0], l[1], l[2], l[3]);
      EXPECT_EQ(nddo_two_centre_axial_block(C.data(), axial.data(), l[0], l[1], l[2], l[3]), n);
      EXPECT_LT(max_diff(C, B), 1e-12 * (1 + max_abs(B))) << l[0] << l[1] << l[2] << l[3] << " form " << form;
    }
    // A lower order keeps part of the block; its synthesis is what the
    // analysis at that order sees again.
    std::vector<double> values(512), part(four_size(ls)), again(part.size());
    const std::vector<double> B = axial_average(random_block(ls, rng), ls);
    const int32_t low = std::abs(l[0] - l[1]) + std::abs(l[2] - l[3]);
    nddo_two_centre_l4_block_values(values.data(), B.data(), l[0], l[1], l[2], l[3], low, 0);
    nddo_two_centre_l4_block(part.data(), values.data(), l[0], l[1], l[2], l[3], low, 0);
    nddo_two_centre_l4_block_values(values.data(), part.data(), l[0], l[1], l[2], l[3], low, 0);
    nddo_two_centre_l4_block(again.data(), values.data(), l[0], l[1], l[2], l[3], low, 0);
    EXPECT_LT(max_diff(part, again), 1e-13);
  }
}

TEST(NddoTwoCentreTensors, DiatomicIntegralsSurviveBothForms) {
  ensure_pool();
  Diatomic d;
  // (AA|BB) over every combination of o and v sets; the tensors are whole
  // tensors of four sets, decomposed and assembled into a zeroed copy.
  for (int32_t code = 0; code < 16; ++code) {
    const int32_t atom[4] = {0, 0, 1, 1}, is_v[4] = {code & 1, (code >> 1) & 1, (code >> 2) & 1, (code >> 3) & 1};
    std::vector<int32_t> L;
    const std::vector<double> T = d.block(atom, is_v, &L);
    for (int32_t order = -1; order <= 12; order += 13) {
      const int32_t count = nddo_four_l_tensor_two_centre_count(L[0], L[1], L[2], L[3], order, 1, 1, 1);
      std::vector<double> values(count + 1), back(T.size(), 0.0);
      EXPECT_EQ(nddo_decompose_four_l_tensor_two_centre(values.data(), T.data(), L[0], L[1], L[2], L[3], order, 1, 1,
                                                        1),
                count);
      nddo_assemble_four_l_tensor_two_centre(back.data(), values.data(), L[0], L[1], L[2], L[3], order, 1, 1, 1);
      EXPECT_LT(max_diff(back, T), 1e-12) << code << " order " << order;
    }
  }
  // Equal sets on each atom: the symmetric forms, with the pairs exchanged
  // too after averaging with the mirror image.
  const int32_t atom[4] = {0, 0, 1, 1}, vv[4] = {1, 1, 0, 0};
  std::vector<int32_t> L;
  const std::vector<double> T = d.block(atom, vv, &L);
  for (int32_t order = -1; order <= 12; order += 13) {
    const int32_t count = nddo_four_l_tensor_two_centre_count(L[0], L[1], L[2], L[3], order, 0, 0, 1);
    std::vector<double> values(count + 1), back(T.size(), 0.0);
    nddo_decompose_four_l_tensor_two_centre(values.data(), T.data(), L[0], L[1], L[2], L[3], order, 0, 0, 1);
    nddo_assemble_four_l_tensor_two_centre(back.data(), values.data(), L[0], L[1], L[2], L[3], order, 0, 0, 1);
    EXPECT_LT(max_diff(back, T), 1e-12) << "order " << order;
  }
  testing::internal::CaptureStdout();
  nddo_check_four_l_tensor_two_centre(T.data(), L[0], L[1], L[2], L[3], -1, 1, 1, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" rmax=0.0000000000"), std::string::npos) << out;
}

TEST(NddoTwoCentreTensors, OneAndThreeBlockRoundTrip) {
  ensure_pool();
  Diatomic d;
  // (ab|cd) with a on A and b, c, d on B: one shell of A against three of B.
  for (int32_t code = 0; code < 16; ++code) {
    const int32_t atom[4] = {0, 1, 1, 1}, is_v[4] = {code & 1, (code >> 1) & 1, (code >> 2) & 1, (code >> 3) & 1};
    std::vector<int32_t> L;
    const std::vector<double> T = d.block(atom, is_v, &L);
    // Shell by shell through the tensor layout of four sets.
    const int32_t S[4] = {(L[0] + 1) * (L[0] + 1), (L[1] + 1) * (L[1] + 1), (L[2] + 1) * (L[2] + 1),
                          (L[3] + 1) * (L[3] + 1)};
    for (int32_t ld = 0; ld <= L[3]; ++ld)
      for (int32_t lc = 0; lc <= L[2]; ++lc)
        for (int32_t lb = 0; lb <= L[1]; ++lb)
          for (int32_t la = 0; la <= L[0]; ++la) {
            const std::vector<int32_t> ls = {la, lb, lc, ld};
            std::vector<double> B;
            for (int32_t x = 0; x < 2 * ld + 1; ++x)
              for (int32_t y = 0; y < 2 * lc + 1; ++y)
                for (int32_t z = 0; z < 2 * lb + 1; ++z)
                  for (int32_t w = 0; w < 2 * la + 1; ++w)
                    B.push_back(T[(la * la + w) + S[0] * ((lb * lb + z) + S[1] * ((lc * lc + y) + S[2] * (ld * ld + x)))]);
            std::vector<double> values(512), back(B.size());
            const int32_t n = nddo_two_centre_l1l3_block_values(values.data(), B.data(), la, lb, lc, ld);
            EXPECT_EQ(nddo_two_centre_l1l3_block(back.data(), values.data(), la, lb, lc, ld), n);
            EXPECT_LT(max_diff(back, B), 1e-12) << la << lb << lc << ld;
          }
  }
  // Synthesis of any values: axially symmetric, and the analysis returns them.
  std::mt19937 rng(13);
  const int32_t shells[][4] = {{1, 1, 0, 0}, {2, 1, 1, 1}, {1, 2, 2, 1}, {3, 0, 2, 3}, {0, 2, 1, 1}};
  for (const auto& l : shells) {
    const std::vector<int32_t> ls(l, l + 4);
    std::vector<double> v(512), back(512), B(four_size(ls));
    for (double& x : v) x = std::sin(3.0 * (&x - v.data()) + 1.0);
    const int32_t n = nddo_two_centre_l1l3_block(B.data(), v.data(), l[0], l[1], l[2], l[3]);
    EXPECT_LT(max_diff(axial_average(B, ls), B), 1e-13);
    EXPECT_GT(max_abs(B), 1e-3);
    EXPECT_EQ(nddo_two_centre_l1l3_block_values(back.data(), B.data(), l[0], l[1], l[2], l[3]), n);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(back[i], v[i], 1e-12);
  }
  testing::internal::CaptureStdout();
  const std::vector<int32_t> ls = {2, 1, 1, 1};
  std::vector<double> v(64, 0.25), B(four_size(ls));
  nddo_two_centre_l1l3_block(B.data(), v.data(), 2, 1, 1, 1);
  nddo_check_two_centre_l1l3_block(B.data(), 2, 1, 1, 1);
  const double P[6] = {1, 2, 3, 4, 5, 6}, Q[4] = {1, 0, 0, 1}, R[6] = {1, 1, 0, 1, 0, 1};
  nddo_print_gram_transform(P, Q, R, 2, 2, 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("L=2,1,1,1 nu="), std::string::npos);
  EXPECT_NE(out.find("rmax=0.0000000000000"), std::string::npos);
  EXPECT_NE(out.find("Sii:"), std::string::npos);
  EXPECT_NE(out.find("A:"), std::string::npos);
}

TEST(NddoTwoCentreTensors, OneAtomIntegralsSurviveTheOneCentreForm) {
  ensure_pool();
  Diatomic d;
  // (ab|cd) of one atom's o functions (s, p, d shells) has the full
  // eight-fold symmetry: the symmetric one-centre decomposition holds it.
  const NddoSpecies* W = d.W.get();
  const int32_t n = W->no;
  std::vector<double> T(static_cast<size_t>(n) * n * n * n), back(T.size(), 0.0);
  nddo_two_electron_block(T.data(), d.B, d.B, d.B, d.B, W, W, W, W, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const int32_t count = nddo_four_l_tensor_count(2, 2, 2, 2, 0, 0, 0);
  std::vector<double> values(count + 1);
  testing::internal::CaptureStdout();  // the analysis prints every value
  EXPECT_EQ(nddo_decompose_four_l_tensor(values.data(), T.data(), 2, 2, 2, 2, 0, 0, 0), count);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(nddo_assemble_four_l_tensor(back.data(), values.data(), 2, 2, 2, 2, 0, 0, 0), count);
  EXPECT_LT(max_diff(back, T), 1e-12);
  EXPECT_GT(max_abs(T), 0.1);
}

}  // namespace
}  // namespace kelvane
