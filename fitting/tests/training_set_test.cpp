// Training-set list: the data-file path rule and the grammar of "$file".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fitting/training_set.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Feeds list text through a temporary stream into par_read_training_set_from and compares the
// returned count, names, paths and records with expected values. read_list fills a ReadList in two
// passes over one stream, first to learn the count, then to fill arrays of that size; a refused
// list shows up as count -1. The path-rule test calls the path functions directly and depends on
// the HOME value it sets.
struct ReadList {
  int32_t count = 0;
  std::vector<char> names, paths;
  std::vector<TrainingMolecule> records;
};

ReadList read_list(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  ReadList r;
  // Refusals print their reason, so stdout is held back from here until GetCapturedStdout ends the
  // capture.
  testing::internal::CaptureStdout();
  int32_t n = par_read_training_set_from(f, nullptr, nullptr, nullptr, -1);
  // With count 0 or -1 the arrays stay empty, so name_training_set and path_training_set may only
  // be used for i below a positive count.
  if (n > 0) {
    r.names.assign(static_cast<size_t>(n) * kFitTextWidth, 0);
    r.paths.assign(static_cast<size_t>(n) * kFitTextWidth, 0);
    r.records.resize(n);
    n = par_read_training_set_from(f, r.names.data(), r.paths.data(), r.records.data(), n);
  }
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  r.count = n;
  return r;
}

std::string name_training_set(const ReadList& r, int i) { return &r.names[static_cast<size_t>(i) * kFitTextWidth]; }
std::string path_training_set(const ReadList& r, int i) { return &r.paths[static_cast<size_t>(i) * kFitTextWidth]; }

TEST(TrainingSet, DataFilePathRule) {
  setenv("HOME", "/home/chem", 1);
  struct Case {
    const char* pattern;
    const char* expect;
  } cases[] = {{"~/train/*.inp", "/home/chem/train/h2o.inp"},
               {"data", "data/h2o"},
               {"", "/h2o"},
               {"x*.y", "xh2o.y"}};
  for (const Case& c : cases) {
    char out[kFitTextWidth];
    par_make_data_file_path(out, c.pattern, "h2o");
    EXPECT_STREQ(out, c.expect) << c.pattern;
  }
  // 150 characters of HOME plus "/x/h2o" make 156, over the 127 that fit, so the call must fail
  // and empty the buffer.
  std::string long_home(150, 'h');
  setenv("HOME", long_home.c_str(), 1);
  char out[kFitTextWidth];
  EXPECT_FALSE(par_try_data_file_path(out, kFitTextWidth, "~/x", "h2o"));
  EXPECT_STREQ(out, "");
}

TEST(TrainingSet, GrammarOfWeightsOptionsAndNames) {
  ReadList r = read_list(
      "$file\n& path = dir\n& w = 1.0 * e, 0.1 * g\n& hg = 0.05, 3, 4\n"
      "h2o\nnh3 w * 2\nch4 w = 0.5 * g, 0.01 * f:1, 2 * ff:3\nwater w*0\n& scf = 4, 0.25\n& b = 2\n& ew = 0.7\nco2 water\n$end\n");
  ASSERT_EQ(r.count, 6);
  EXPECT_EQ(name_training_set(r, 0), "h2o");
  EXPECT_EQ(path_training_set(r, 0), "dir/h2o");
  EXPECT_EQ(r.records[0].weights[0], 1.0);
  EXPECT_EQ(r.records[0].weights[1], 0.1);
  EXPECT_EQ(r.records[0].h0, 0.05);
  EXPECT_EQ(r.records[0].hg_power, 3);
  EXPECT_EQ(r.records[0].hg_third, 4);
  EXPECT_EQ(r.records[1].weights[0], 2.0);
  EXPECT_EQ(r.records[1].weights[1], 0.2);
  // A clause on a molecule line keeps the other defaults; f:1 and ff:3 set
  // the weights and their limits.
  EXPECT_EQ(r.records[2].weights[0], 1.0);
  EXPECT_EQ(r.records[2].weights[1], 0.5);
  EXPECT_EQ(r.records[2].weights[11], 0.01);
  EXPECT_EQ(r.records[2].weights[13], 2.0);
  EXPECT_EQ(r.records[2].f_limit, 1);
  EXPECT_EQ(r.records[2].ff_limit, 3);
  EXPECT_EQ(r.records[1].f_limit, 2);
  EXPECT_EQ(name_training_set(r, 3), "water");
  // A factor of 0 clears the weights, but the molecule still counts.
  for (double w : r.records[3].weights) EXPECT_EQ(w, 0.0);
  // "water" after a name is a name.
  EXPECT_EQ(name_training_set(r, 4), "co2");
  EXPECT_EQ(name_training_set(r, 5), "water");
  // Options act on later lines only, so just co2 and this last molecule carry them.
  EXPECT_EQ(r.records[5].scf_count, 4);
  EXPECT_EQ(r.records[5].scf_value, 0.25);
  EXPECT_EQ(r.records[5].typing, 2);
  EXPECT_EQ(r.records[5].ew, 0.7);
  EXPECT_EQ(r.records[4].weights[0], 1.0);
}

TEST(TrainingSet, ListFilesAndMalformedLists) {
  std::string dir_template = testing_support::temporary_template("kelvane_train");
  char* dir = dir_template.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string list = std::string(dir) + "/list";
  std::FILE* f = std::fopen(list.c_str(), "w");
  // The second "& e" replaces the first. The "#" after hf is read as the next word and skips the
  // rest of that line, so its "w * 9" has no effect.
  std::fputs("& e = 1.5\n& e = -2.5\nhf # a comment w * 9\nhcl w = 3\n", f);
  std::fclose(f);
  ReadList r = read_list(std::string("$file\n& w = 1 * e\n& path = ") + dir + "\n@list w * 2\nh2\n$end\n");
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(path_training_set(r, 0), std::string(dir) + "/hf");
  EXPECT_EQ(path_training_set(r, 1), std::string(dir) + "/hcl");
  EXPECT_EQ(r.records[0].eo, -2.5);
  EXPECT_EQ(r.records[0].weights[0], 2.0);
  // The factor on the "@list" line and the one inside the list file multiply: 1 * 2 * 3 = 6.
  EXPECT_EQ(r.records[1].weights[0], 6.0);
  EXPECT_EQ(r.records[2].eo, 0.0);
  std::remove(list.c_str());
  rmdir(dir);

  EXPECT_EQ(read_list("$file\n$end\n").count, 0);
  // In turn: a factor without a number, an unknown key, an unknown option, a list file that does
  // not exist, and a list without "$end".
  const char* bad[] = {"$file\nh2o w *\n$end\n", "$file\n& w = 1 * qq\n$end\n", "$file\n& foo\n$end\n",
                       "$file\n@nothere\n$end\n", "$file\nh2o\n"};
  for (const char* text : bad) EXPECT_EQ(read_list(text).count, -1) << text;
  EXPECT_EQ(read_list("$file\n" + std::string(200, 'a') + "\n$end\n").count, -1);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(TrainingSet, ListRunningIntoTheNextGroupIsRefused) {
  EXPECT_EQ(read_list("$file\nh2o\n$optimize iter=3 $end\n").count, -1);
}

}  // namespace
}  // namespace kelvane
