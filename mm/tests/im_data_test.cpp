// IM model data: a pair block named in either order gives the same matrix,
// preparation centres the types and makes the site charges add up to q, and
// the writer's output reads back to the same image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "mm/im_data.h"
#include "mm/tests/mm_test_support.h"

namespace kelvane {
namespace {

const char* kTypes = mm_test::kImTwoTypes;

std::unique_ptr<ImData> read(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  auto d = std::make_unique<ImData>();
  testing::internal::CaptureStdout();
  mm_read_imdata_group(f, "imdata", d.get());
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  return d;
}

TEST(ImData, PairBlocksInEitherOrderAndPreparation) {
  // water has kinds 1, 2; ion has kind 1. The block (water, ion) holds one
  // row per kind of ion with one value per kind of water.
  auto a = read(std::string(kTypes) + "& water ion\n 0.11 0.22\n& water water\n 1\n 2 3\n$end\n");
  auto b = read(std::string(kTypes) + "& ion water\n 0.11\n 0.22\n& water water\n 1\n 2 3\n$end\n");
  ASSERT_EQ(a->count, 2);
  ASSERT_EQ(b->count, 2);
  EXPECT_EQ(std::memcmp(a->pairs[1], b->pairs[1], sizeof a->pairs[1]), 0);
  EXPECT_EQ(a->pairs[1][0], 0.11);
  EXPECT_EQ(a->pairs[1][1], 0.22);
  EXPECT_EQ(a->pairs[0][2], 3.0);
  EXPECT_EQ(a->types[0].kinds, 2);
  EXPECT_EQ(a->types[0].site_kind[2], 1);

  mm_prepare_imdata(a.get());
  for (int t = 0; t < 2; ++t) {
    const ImMoleculeType& m = a->types[t];
    double q = 0.0, centre[3] = {};
    for (int s = 0; s < m.sites; ++s) q += m.c[m.site_kind[s]];
    for (int i = 0; i < m.atoms; ++i)
      for (int k = 0; k < 3; ++k) centre[k] += m.atom_xyz[i][k];
    EXPECT_NEAR(q, m.q, 1e-14);
    for (double c : centre) EXPECT_NEAR(c, 0.0, 1e-14);
  }
  EXPECT_NEAR(a->types[0].site_xyz[0][2], 0.2 + 1.6 / 3.0, 1e-14);
  // Preparing again changes nothing.
  auto once = std::make_unique<ImData>(*a);
  mm_prepare_imdata(a.get());
  EXPECT_EQ(std::memcmp(once.get(), a.get(), sizeof(ImData)), 0);

  // Written and read back: the same image (the values have 10 decimals).
  std::FILE* f = std::tmpfile();
  mm_write_imdata_group(f, "$imdata", once.get());
  std::fseek(f, 0, SEEK_END);
  std::string text(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  ASSERT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
  std::fclose(f);
  auto back = read(text);
  ASSERT_EQ(back->count, 2);
  EXPECT_EQ(std::memcmp(back->types[1].name, "ion", 4), 0);
  EXPECT_NEAR(back->types[0].c[1], once->types[0].c[1], 1e-10);
  EXPECT_NEAR(back->types[0].site_xyz[1][2], once->types[0].site_xyz[1][2], 1e-10);
  EXPECT_EQ(back->pairs[1][1], 0.22);
  EXPECT_EQ(back->pairs[0][1], 2.0);
}

TEST(ImData, AbsentGroupAndSyntaxErrors) {
  auto none = read("$other $end\n");
  EXPECT_EQ(none->count, 0);
  const char* bad[] = {
      "$imdata @ w 8 0 0 0 O e 1 $end\n",                       // no "x"
      "$imdata @ w 8 0 0 0 O x e 1 h 1 q 0 c $end\n",           // no sites
      "$imdata @ w 8 0 0 0 O x 1 0 0 0 e 1 h 1 q 0 c 1 2 3\n",  // short kind line
      "$imdata & a b $end\n",                                   // unknown types
      "$imdata junk $end\n",
  };
  for (const char* text : bad) EXPECT_EQ(read(text)->count, -1) << text;
  std::string many = "$imdata\n";
  for (int t = 0; t < 17; ++t)
    many += "@ t" + std::to_string(t) + " 1 0 0 0 H x 1 0 0 0 e 0 h 0 q 0 c 0 0 0 0\n";
  EXPECT_EQ(read(many + "$end\n")->count, -1);
}

}  // namespace
}  // namespace kelvane
