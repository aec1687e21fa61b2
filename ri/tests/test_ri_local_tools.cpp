// Index-list and pair-block utilities of the local correlation methods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ri/ri_local_tools.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

TEST(RiLocalTools, MergeIndexLists) {
  struct Case {
    std::vector<int32_t> a, b, merged;
  };
  const Case cases[] = {{{1, 3, 5}, {1, 3, 5}, {1, 3, 5}},
                        {{}, {2, 4}, {2, 4}},
                        {{0, 7}, {}, {0, 7}},
                        {{0, 2, 9}, {1, 2, 3, 10}, {0, 1, 2, 3, 9, 10}}};
  for (const Case& c : cases) {
    std::vector<int32_t> out(c.a.size() + c.b.size() + 1, -7);
    const int32_t n = ri_merge_index_lists(out.data(), c.a.data(), c.b.data(), static_cast<int32_t>(c.a.size()),
                                           static_cast<int32_t>(c.b.size()));
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + n), c.merged);
  }
}

TEST(RiLocalTools, CommonIndexBlocksAndPackedCuts) {
  // Y over {1, 4, 6}, X over {0, 4, 6, 8}: only the {4, 6} corner moves.
  std::vector<double> Y(9, 1.0), X(16);
  for (int k = 0; k < 16; ++k) X[k] = k;
  const int32_t ly[] = {1, 4, 6}, lx[] = {0, 4, 6, 8};
  ri_add_common_index_block(Y.data(), X.data(), ly, lx, 3, 4, 2.0);
  EXPECT_EQ(Y, (std::vector<double>{1, 1, 1, 1, 1 + 2 * 5, 1 + 2 * 6, 1, 1 + 2 * 9, 1 + 2 * 10}));
  // disjoint lists leave Y alone
  const int32_t lz[] = {2, 3};
  std::vector<double> Z(4, 0.0);
  ri_add_common_index_block(Y.data(), Z.data(), ly, lz, 3, 2, 1.0);
  EXPECT_EQ(Y[4], 11.0);
  // packed sub-triangle; one element is the diagonal
  const std::vector<double> A = {1, 2, 3, 4, 5, 6};  // 3 x 3 packed
  const int32_t l2[] = {0, 2}, l1[] = {1};
  std::vector<double> s(3);
  ri_extract_packed_subtriangle(A.data(), s.data(), l2, 2);
  EXPECT_EQ(s, (std::vector<double>{1, 4, 6}));
  ri_extract_packed_subtriangle(A.data(), s.data(), l1, 1);
  EXPECT_EQ(s[0], 3.0);
  // threshold 0 lists every column without a terminator
  std::vector<int32_t> lists(9, 99), counts(3);
  ri_list_significant_packed(A.data(), lists.data(), counts.data(), 3, 0.0);
  EXPECT_EQ(lists, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
  ri_list_significant_packed(A.data(), lists.data(), counts.data(), 3, 4.5);
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(lists[0], -1);
}

TEST(RiLocalTools, PatternShowsEmptyRowsAsBlanks) {
  scf_test::fresh_store();
  const int32_t lists[] = {0, 2, 0, 0}, counts[] = {2, 0};
  const std::string out = scf_test::printed([&] { ri_print_pattern(lists, counts, 4, 2); });
  EXPECT_EQ(out, " '* * '\n '    '\n");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The projector onto the complement of the occupied space of water: P is
// idempotent, P C = 0, S' = S P (the PAO overlap) and F' = P^T F P; the
// selection by fraction keeps the atoms at or above the fraction of the
// largest value.
TEST(RiLocalTools, ProjectorOntoTheComplementOfTheOccupiedSpace) {
  double nuclear = 0;
  const int n = scf_test::load_hf_system(
      {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}},
      "sto-3g.bas", &nuclear);
  const int occ = 5;
  const int64_t nn = int64_t{n} * (n + 1) / 2;
  for (const char* name : {"tPs", "tPf"}) scf_test::declare(name, nn);
  scf_test::declare("tP", int64_t{n} * n);
  ten_project_orbital_space("S", "H", "Ca", "tPs", "tPf", "tP", n, occ);
  const std::vector<double> S = scf_test::get("S", nn), H = scf_test::get("H", nn), C = scf_test::get("Ca", int64_t{n} * n);
  const std::vector<double> P = scf_test::get("tP", int64_t{n} * n), Sp = scf_test::get("tPs", nn),
                            Fp = scf_test::get("tPf", nn);
  auto p = [&](int r, int c) { return P[int64_t{c} * n + r]; };  // column-major
  auto sym = [&](const std::vector<double>& A, int r, int c) { return scf_test::packed(A, r, c); };
  double worst = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      double pp = 0, sp = 0, fp = 0;
      for (int k = 0; k < n; ++k) {
        pp += p(r, k) * p(k, c);
        sp += sym(S, r, k) * p(k, c);
        for (int l = 0; l < n; ++l) fp += p(k, r) * sym(H, k, l) * p(l, c);
      }
      worst = std::max({worst, std::fabs(pp - p(r, c)), std::fabs(sp - sym(Sp, r, c)), std::fabs(fp - sym(Fp, r, c))});
    }
  EXPECT_LT(worst, 1e-12);
  for (int o = 0; o < occ; ++o)
    for (int r = 0; r < n; ++r) {
      double pc = 0;
      for (int k = 0; k < n; ++k) pc += p(r, k) * C[int64_t{o} * n + k];
      EXPECT_NEAR(pc, 0.0, 1e-12);
    }
  const double values[] = {1.0, 0.05, 0.1, -3.0, 0.0, 0.0};
  int32_t lists[6], counts[2];
  ten_select_by_fraction(values, lists, counts, 3, 2, 0.1);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(lists[0], 0);
  EXPECT_EQ(lists[1], 2);
  EXPECT_EQ(counts[1], 2);  // a row without a positive value keeps its zeros (max taken as 0)
}

// The Lagrangian rows added for a quantity of the projector P = 1 - C C^T S
// are the derivative of sum Q(mu, nu) P(mu, nu) with respect to the orbitals
// (central differences), added to what the rows held.
TEST(RiLocalTools, ProjectorGradientIsTheDerivativeOfTheProjectedSum) {
  double nuclear = 0;
  const int n = scf_test::load_hf_system(
      {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}},
      "sto-3g.bas", &nuclear);
  const int occ = 5;
  const int64_t nn = int64_t{n} * (n + 1) / 2, n2 = int64_t{n} * n;
  const std::vector<double> S = scf_test::get("S", nn), C = scf_test::get("Ca", n2);
  const std::vector<double> Q = scf_test::random_values(n2, 17), start = scf_test::random_values(occ * int64_t{n}, 5);
  scf_test::declare("tQ", n2);
  scf_test::declare("tZ", occ * int64_t{n});
  scf_test::put("tQ", Q);
  scf_test::put("tZ", start);
  testing::internal::CaptureStdout();
  ten_add_projector_gradient("tZ", "Ca", "S", "H", "tQ", nullptr, nullptr, n, occ);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("tZ:"), std::string::npos);
  const std::vector<double> Z = scf_test::get("tZ", occ * int64_t{n});
  // f(C) = sum Q(mu, nu) P(mu, nu), Q(mu, nu) at nu n + mu like P
  auto f = [&](const std::vector<double>& c) {
    double sum = 0;
    for (int mu = 0; mu < n; ++mu)
      for (int nu = 0; nu < n; ++nu) {
        double ccs = 0;
        for (int a = 0; a < occ; ++a)
          for (int l = 0; l < n; ++l) ccs += c[int64_t{a} * n + mu] * c[int64_t{a} * n + l] * scf_test::packed(S, l, nu);
        sum += Q[int64_t{nu} * n + mu] * ((mu == nu ? 1.0 : 0.0) - ccs);
      }
    return sum;
  };
  const double h = 1e-5;
  double worst = 0;
  for (int a = 0; a < occ; ++a)
    for (int k = 0; k < n; ++k) {
      std::vector<double> plus = C, minus = C;
      plus[int64_t{a} * n + k] += h;
      minus[int64_t{a} * n + k] -= h;
      const double d = (f(plus) - f(minus)) / (2 * h);
      const int64_t at = int64_t{a} * n + k;
      worst = std::max(worst, std::fabs(Z[at] - start[at] - d));
    }
  EXPECT_LT(worst, 1e-8);
}

// Significant blocks of a dense matrix: listed by their norm, packed into
// compact storage and back, expanded along other lists with zeros for the
// blocks below the threshold, and accumulated back into the compact blocks.
TEST(RiLocalTools, SignificantBlocksPackExpandAndAccumulate) {
  const int32_t col_off[] = {0, 2, 3, 5}, row_off[] = {0, 1, 3};  // 3 column and 2 row segments
  const int32_t width = 5, rows = 3;
  std::vector<double> M = scf_test::random_values(int64_t{rows} * width, 3);
  for (int32_t i = 1; i < 3; ++i) M[i * width + 2] = 0;  // block (row segment 1, column segment 1) is zero
  M[0 * width + 3] = 1e-9, M[0 * width + 4] = 0;          // block (0, 2) below 1e-8
  int32_t lists[3 * 2], counts[3];
  ri_list_significant_dense_blocks(M.data(), col_off, row_off, lists, counts, 3, 2, 0.0);
  EXPECT_EQ(counts[0] + counts[1] + counts[2], 6);  // threshold 0 keeps every block
  ri_list_significant_dense_blocks(M.data(), col_off, row_off, lists, counts, 3, 2, 1e-8);
  ASSERT_EQ(counts[0], 2);
  ASSERT_EQ(counts[1], 1);
  EXPECT_EQ(lists[1 * 2], 0);
  ASSERT_EQ(counts[2], 1);
  EXPECT_EQ(lists[2 * 2], 1);
  // kept: M without the two dropped blocks
  std::vector<double> kept = M;
  for (int32_t i = 1; i < 3; ++i) kept[i * width + 2] = 0;
  kept[0 * width + 3] = kept[0 * width + 4] = 0;
  std::vector<double> compact(15, -1.0);
  double* pointers[3] = {compact.data(), nullptr, nullptr};
  ri_pack_significant_blocks(M.data(), pointers, col_off, row_off, lists, counts, 3, 2, 1);
  EXPECT_EQ(pointers[1] - pointers[0], 2 * 3);  // column segment 0: 2 functions x 3 rows
  EXPECT_EQ(pointers[2] - pointers[1], 1 * 1);
  // expanded over every row segment: the transpose of the kept matrix
  const int32_t all_rows[] = {0, 1}, all_cols[] = {0, 1, 2};
  std::vector<double> dense(int64_t{width} * rows, 7.0);
  ri_expand_significant_blocks(dense.data(), pointers, row_off, col_off, lists, counts, all_rows, all_cols, 2, 3, 2);
  double worst = 0;
  for (int32_t f = 0; f < width; ++f)
    for (int32_t i = 0; i < rows; ++i) worst = std::max(worst, std::fabs(dense[f * rows + i] - kept[i * width + f]));
  EXPECT_EQ(worst, 0.0);
  // a target list without row segment 0 and a source list of one segment
  const int32_t target[] = {1}, source[] = {2};
  std::vector<double> part(2 * 2, 7.0);
  ri_expand_significant_blocks(part.data(), pointers, row_off, col_off, lists, counts, target, source, 1, 1, 2);
  EXPECT_EQ(part[0], kept[1 * width + 3]);
  EXPECT_EQ(part[3], kept[2 * width + 4]);
  // accumulating the expanded block doubles the compact values; scattering
  // them back gives 2 x kept at the significant positions
  ri_accumulate_significant_blocks(dense.data(), pointers, row_off, col_off, lists, counts, all_rows, all_cols, 2, 3,
                                   2);
  std::vector<double> back(M.size(), 0.0);
  ri_pack_significant_blocks(back.data(), pointers, col_off, row_off, lists, counts, 3, 2, 0);
  for (size_t k = 0; k < back.size(); ++k) EXPECT_EQ(back[k], 2 * kept[k]);
}

// Packed block lists, the symmetrized block add and the segment form of the
// common-index block add against their element forms.
TEST(RiLocalTools, SegmentBlocksMatchTheirElementForms) {
  const int32_t off[] = {0, 2, 3, 6};
  const int32_t n = 6;
  std::vector<double> A = scf_test::random_values(int64_t{n} * (n + 1) / 2, 9);
  for (int32_t r = 3; r < 6; ++r)
    for (int32_t c = 0; c < 2; ++c) A[r * (r + 1) / 2 + c] = 0;  // block (2, 0) is zero
  int32_t lists[9], counts[3];
  ri_list_significant_packed_blocks(A.data(), off, lists, counts, 3, 1e-12);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(lists[1], 1);
  EXPECT_EQ(counts[2], 2);
  EXPECT_EQ(lists[2 * 3], 1);
  // block + block^T: rows over segments {0, 2}, columns over {2}
  const int32_t la[] = {2}, lb[] = {0, 2};
  const std::vector<double> block = scf_test::random_values(5 * 3, 4);
  std::vector<double> G(int64_t{n} * (n + 1) / 2, 0.0), full(int64_t{n} * n, 0.0);
  ri_add_symmetrized_block_to_packed(G.data(), block.data(), off, la, lb, 1, 2);
  const int32_t rows_f[] = {0, 1, 3, 4, 5}, cols_f[] = {3, 4, 5};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) {
      full[rows_f[r] * n + cols_f[c]] += block[r * 3 + c];
      full[cols_f[c] * n + rows_f[r]] += block[r * 3 + c];
    }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c <= r; ++c) EXPECT_NEAR(G[r * (r + 1) / 2 + c], full[r * n + c], 1e-15);
  // Y over segments {0, 2}, X over {1, 2}: only segment 2 is common
  const int32_t ly[] = {0, 2}, lx[] = {1, 2}, fy[] = {0, 1, 3, 4, 5}, fx[] = {2, 3, 4, 5};
  const std::vector<double> X = scf_test::random_values(16, 6);
  std::vector<double> Y1 = scf_test::random_values(25, 8), Y2 = Y1;
  ri_add_common_segment_block(Y1.data(), X.data(), off, ly, lx, 2, 2, -0.5);
  ri_add_common_index_block(Y2.data(), X.data(), fy, fx, 5, 4, -0.5);
  for (size_t k = 0; k < Y1.size(); ++k) EXPECT_NEAR(Y1[k], Y2[k], 1e-15);
}

// The listed elements of each row of a packed matrix in compact runs: the
// gather reads them in list order, the scatter writes them back (and only
// them).
TEST(RiLocalTools, SignificantElementsGatherAndScatter) {
  const int32_t n = 4;
  std::vector<double> A = {1.0, 0.0, 2.0, 3e-9, 0.5, 3.0, -0.25, 0.0, 1e-3, 4.0};
  int32_t lists[16], counts[4];
  ri_list_significant_packed(A.data(), lists, counts, n, 1e-8);
  std::vector<double> compact(16, 0.0);
  double* pointers[4] = {compact.data(), nullptr, nullptr, nullptr};
  ri_pack_significant_elements(A.data(), pointers, lists, counts, n, 1);
  const int32_t total = counts[0] + counts[1] + counts[2] + counts[3];
  EXPECT_EQ(pointers[3] + counts[3] - pointers[0], total);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t c = 0; c < counts[i]; ++c) EXPECT_EQ(pointers[i][c], scf_test::packed(A, i, lists[i * n + c]));
  EXPECT_EQ(counts[3], 3);  // (3, 1) is zero
  for (double& v : compact) v = 9.0;
  std::vector<double> B(A.size(), 0.0);
  ri_pack_significant_elements(B.data(), pointers, lists, counts, n, 0);
  for (size_t k = 0; k < A.size(); ++k) EXPECT_EQ(B[k], std::fabs(A[k]) >= 1e-8 ? 9.0 : 0.0);
}

}  // namespace
}  // namespace kelvane
