// The "$qmdata" reader and writer: grammar edge cases, the rows that are
// refused, exact output formats and write-read-write round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Feeds literal or fixture text to the parameter reader and compares its messages, the stored
// block and the writer's output with exact expectations. A case goes through parse, which puts the
// text in a temporary file, reads it with stdout captured and returns the block with whatever was
// printed. The stop hook throws Stopped, so a refused input unwinds to parse and shows up as a
// "STOP:" prefix instead of ending the test program. Writer tests pass a parsed block to write and
// compare the captured text, or parse that text again. A block that was read successfully belongs
// to the test, which gives it back with mem_release.
struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stop") {}
};
// Leaves by throwing instead of returning, so control goes from the reader straight to the catch
// in parse and the block pointer stays null.
[[noreturn]] void throw_stop() { throw Stopped(); }

// The function-local static makes the mem_hook call happen once per process, however many tests
// call parse; the comma expression only gives the static a value.
void ensure_pool_text() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// After a stop, block is null and there is nothing to release; otherwise the caller owns it.
struct Parsed {
  QmData* block = nullptr;
  std::string out;  // printed text, "STOP:" first when the run stopped
};

// The stream is handed over positioned behind the text just written, so finding the start of the
// group is left to the reader.
Parsed parse(const std::string& text) {
  ensure_pool_text();
  run_fatal_stop_hook = throw_stop;
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  Parsed p;
  // Capture has to start before the reader runs and is ended after the catch, so messages printed
  // ahead of a stop are collected too.
  testing::internal::CaptureStdout();
  try {
    p.block = qm_parse_parameter_group(f, "qmdata", 0);
  } catch (const Stopped&) {
    // Set before the captured text is appended, which puts the marker in front of the message.
    p.out = "STOP:";
  }
  std::fclose(f);
  p.out += testing::internal::GetCapturedStdout();
  return p;
}

// The default header is the group name that parse looks for, so the result can be read again;
// another header serves only for format checks.
std::string write(QmData* b, const char* header = "$qmdata") {
  testing::internal::CaptureStdout();
  qm_write_parameter_file(b, header);
  return testing::internal::GetCapturedStdout();
}

// A file that cannot be opened yields an empty string, which the caller has to check for.
std::string fixture_text(const char* name) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Common start of many cases: element 1 has l-limits 0 and -1 and one occupation, element 6 has
// limits 1 and 1 and occupations 2 2. There is no "$end", so each test appends its own rows and
// closes the group.
const char* kHC = "$qmdata m 1 0 0 0 n 1 0 -1 1 n 6 1 1 2 2\n";

// Covers group names in mixed case, a K flag glued to the model number ("4K") and mode words in
// either order. The cases with "fo", "fs" or "es" expect the third set, and their element rows
// carry one more l-limit before the occupations.
TEST(QmText, HeaderWordsAndElementRows) {
  const struct {
    const char* text;
    int32_t k, e, f, u, third;
  } table[] = {
      {"$QMDATA m 3 K ec fo 0 n 6 1 1 0 2 2 $END", 1, 3, 1, 0, 1},
      {"$qmdata m 3 0 0 0 n 6 1 1 2 2 $End", 0, 0, 0, 0, 0},
      {"$qmdata m 3 uo uc 0 n 6 1 1 2 2 $end", 0, 0, 0, 3, 0},
      {"$qmdata m 4K fs es 0 n 6 1 1 1 2 2 $end", 1, 2, 2, 0, 1},
  };
  for (const auto& row : table) {
    Parsed p = parse(row.text);
    ASSERT_EQ(p.out, "") << row.text;
    EXPECT_EQ(qm_head_int(p.block, qm_head::kKFlag), row.k) << row.text;
    EXPECT_EQ(qm_head_int(p.block, qm_head::kEMode), row.e) << row.text;
    EXPECT_EQ(qm_head_int(p.block, qm_head::kFMode), row.f) << row.text;
    // Given both "uo" and "uc", the mode ends up as 3, the value of "uc".
    EXPECT_EQ(qm_head_int(p.block, qm_head::kUMode), row.u) << row.text;
    EXPECT_EQ(qm_head_int(p.block, qm_head::kThirdSet), row.third) << row.text;
    // Element 6 carries exactly two occupations in every case.
    EXPECT_EQ(qm_head_int(p.block, qm_head::kOccupations + 4), 2) << row.text;
    mem_release(p.block);
  }
  // A second element row for the same Z replaces the first.
  Parsed p = parse("$qmdata m 1 0 0 0 n 6 1 1 2 2 n 6 0 -1 1 $end");
  // The block still has a single slot, now with first limit 0 and one occupation of 1, so nothing
  // of the earlier limits 1 1 shows here.
  EXPECT_EQ(qm_slot_l(p.block, 1, 0), 0);
  EXPECT_EQ(qm_head_int(p.block, qm_head::kOccupations), 1);
  mem_release(p.block);
}

TEST(QmText, DefaultsOverwritesUnknownWordsAndFlags) {
  // Unknown words are reported one at a time and reading goes on, so the "ea" row behind them
  // still counts. "FA" is reported because keywords are case-sensitive, unlike the group name,
  // while "$junk" passes without a message.
  Parsed p = parse(std::string(kHC) +
                   "fa 6 1 -0.3 fa 6 1 -0.4 $junk STRAY 1 2 FA ea 1 -0.5 p f0 0.25\n"
                   "vb 6 6 0 0 0 0 0 0 0 a 0.1 0 0 1 $end");
  EXPECT_EQ(p.out, " ? 'STRAY'\n ? '1'\n ? '2'\n ? 'FA'\n");
  QmData* b = p.block;
  // Slots follow the elements of the block: slot 1 is element 6 here, and index 1 is its shell 1.
  // The later of the two rows for that shell wins.
  EXPECT_EQ(qm_element_values(b, kQmFa, 1)[1], -0.4);
  EXPECT_EQ(qm_element_values(b, kQmEa, 0)[0], -0.5);
  EXPECT_EQ(*qm_f0(b), 0.25);
  EXPECT_EQ(qm_head_int(b, qm_head::kPrintAll), 1);
  // The single "vb" row is enough to raise its flag, while the "ha" flag stays 0 because no such
  // row was given.
  EXPECT_EQ(qm_head_int(b, qm_head::kVbFlag), 1);
  EXPECT_EQ(qm_head_int(b, qm_head::kHaFlag), 0);
  // "qa" entries of order 0 start at 1, the others at 0.
  const double* qa = qm_element_values(b, kQmQa, 1);  // tuples (0,0,0) (0,1,1) (1,1,0) (1,1,2)
  EXPECT_EQ(qa[0], 1.0);
  EXPECT_EQ(qa[1], 0.0);
  EXPECT_EQ(qa[2], 1.0);
  EXPECT_EQ(qa[3], 0.0);
  EXPECT_EQ(qm_element_values(b, kQmQ2a, 1)[0], 1.0);
  mem_release(b);
  // A group of header and element rows only gives the all-default block.
  p = parse(std::string(kHC) + "$end");
  ASSERT_NE(p.block, nullptr);
  EXPECT_EQ(qm_element_values(p.block, kQmQa, 0)[0], 1.0);
  mem_release(p.block);
}

TEST(QmText, PairFunctionMarkersAndThreeCentreRows) {
  // The modes "ec fc uc" ask for no third l-limit, so the element rows have two limits followed by
  // the occupations.
  Parsed p = parse(
      "$qmdata m 1 ec fc uc n 1 0 -1 1 n 6 1 -1 2 2\n"
      "fb 1 6 0 1 0 b** 1 2 3 4 5\n"
      "fb 1 6 0 0 0 1 2 3 4\n"
      "eb 1 1 a* 1 2 3 4\n"
      "fc 1 6 1 0 1 0 1 b 1 2 3 4 5 6 7 8 9 10 11 4\n"
      "fc 1 6 6 0 1 0 1 b 1 2 3 4 5 6 7 8 9 10 11\n"
      "ec 1 1 6 c 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30\n"
      "ec 1 6 1 b 1 2 3 4 5 6 7 8 9 10 11 7\n"
      "$end");
  ASSERT_EQ(p.out, "");
  QmData* b = p.block;
  // The five values after "b**" are c1, c2, c3, z and r0 in that order, so 1 2 3 4 5 gives z = 4
  // and r0 = 5. Two stars mean mean = 2.
  const QmPairFunction& f1 = qm_pair_values(b, kQmFb, 0, 1)[1];  // tuple (0,1,0)
  EXPECT_EQ(f1.form, 1);
  EXPECT_EQ(f1.mean, 2);
  EXPECT_EQ(f1.r0, 5.0);
  EXPECT_EQ(f1.z, 4.0);
  // A row without a letter is read as form "a" without stars, hence form 0 and mean 0 with four
  // values.
  const QmPairFunction& f0 = qm_pair_values(b, kQmFb, 0, 1)[0];
  EXPECT_EQ(f0.form, 0);
  EXPECT_EQ(f0.mean, 0);
  EXPECT_EQ(f0.c1, 1.0);
  EXPECT_EQ(qm_pair_values(b, kQmEb, 0, 0)->mean, 1);
  const int8_t t[4] = {0, 1, 0, 1};
  // The third atomic number of an "fc" row selects the first slot argument: "1 6 1" is stored
  // under (0, 0, 1) and "1 6 6" under (1, 0, 1). The second row leaves out the option, which then
  // reads as 0.
  const int32_t at = qm_list_find(b, qm_triple_list(b, kQmFc, 0, 0, 1), t);
  EXPECT_EQ(qm_triple_values(b, kQmFc, 0, 0, 1)[at].option, 4);
  EXPECT_EQ(qm_triple_values(b, kQmFc, 1, 0, 1)[at].option, 0);
  // Kind b puts its first five values in w[6] to w[10] and the next six in w[0] to w[5], so the
  // eleventh lands in w[5].
  EXPECT_EQ(qm_triple_values(b, kQmFc, 0, 0, 1)[at].w[5], 11.0);
  const QmThreeCentreEntry& c = *qm_triple_values(b, kQmEc, 1, 0, 0);
  EXPECT_EQ(c.kind, 3);
  // Kind c fills w[6] to w[32] with 27 values and then w[0] to w[2] with the last three, so value
  // 30 ends up in w[2].
  EXPECT_EQ(c.w[6], 1.0);
  EXPECT_EQ(c.w[32], 27.0);
  EXPECT_EQ(c.w[2], 30.0);
  // "ec" rows of kind b take the option like "fc" rows, so the writer's
  // output reads back.
  EXPECT_EQ(qm_triple_values(b, kQmEc, 0, 0, 1)->option, 7);
  mem_release(b);
}

// The expected text includes the " ! 'key'" line that precedes the message for keyword rows;
// misplaced "m" and "n" rows give the message alone.
TEST(QmText, RowsThatStopTheRun) {
  const struct {
    const char* rows;
    const char* out;
  } table[] = {
      {"fb 6 1 0 0 0 1 2 3 4", " ! 'fb'\n\n QM parameters: 'fb' rows name the lower atomic number first (6 1)\n"},
      {"fb 1 6 0 0 0 a*** 1 2 3 4", " ! 'fb'\n\n QM parameters: 'fb' row with too few values for its pair function\n"},
      {"ga 6 1 1 0 1 1 0.3", " ! 'ga'\n\n QM parameters: the index numbers of this 'ga' row name no entry\n"},
      {"ea 7 1.0", " ! 'ea'\n\n QM parameters: atomic number 7 has no element row\n"},
      {"ea 103 1.0", " ! 'ea'\n\n QM parameters: atomic number 103 is outside 0 .. 102\n"},
      {"fa 1 1 0.5", " ! 'fa'\n\n QM parameters: 'fa' row names shell 1, which element 1 does not have in this table\n"},
      {"f2a 1 0 0.5", " ! 'f2a'\n\n QM parameters: 'f2a' row names shell 0, which element 1 does not have in this table\n"},
      {"eo 6 1 0 a 1 2 3 4", " ! 'eo'\n\n QM parameters: 'eo' row names shell 0 outside the third set of element 6\n"},
      {"ec 1 1 6 a 1 2 3 4 5 6 7", " ! 'ec'\n\n QM parameters: 'ec' rows need mode \"ec\" on the model line\n"},
      {"ea 1", " ! 'ea'\n\n QM parameters: 'ea' row with a missing or unreadable value\n"},
      {"n 8 1 1 2 4", "\n QM parameters: element row \"n\" after the first parameter row\n"},
      {"m 2 0 0 0", "\n QM parameters: a second model line \"m\" in group '$qmdata'\n"},
  };
  for (const auto& row : table) {
    // The valid "ea" row in front makes each tested row follow a first parameter row, which is the
    // very condition that refuses the late "n" row.
    Parsed p = parse(std::string(kHC) + "ea 1 -0.5 " + row.rows + " $end");
    EXPECT_EQ(p.out, std::string("STOP:") + row.out) << row.rows;
  }
  // These cases need whole groups, since the error lies in the header, the element rows or the
  // ending. The limits printed as (4 1 -1) show -1 for the third limit, which this model line does
  // not ask for.
  const struct {
    const char* text;
    const char* out;
  } groups[] = {
      {"$other $end",
       "\n 'qmdata'?\n theory QM reads its parameters from a group '$qmdata' (in the input or the library named by "
       "basis= in group '$control'): give one\n"},
      {"$qmdata n 1 0 -1 1 $end", "\n QM parameters: group '$qmdata' must begin with the model line \"m\", not 'n'\n"},
      {"$qmdata $end", "\n QM parameters: group '$qmdata' has no model line \"m\"\n"},
      {"$qmdata m 1 us 0 0 $end", "\n QM parameters: malformed model line \"m\" (model number, optional K, three words of ec eo es fc fo fs uc uo 0)\n"},
      {"$qmdata m 1 0 0 0 n 6 4 1 2 2 2 2 2 $end", "\n QM parameters: element row \"n\" for atomic number 6: l-limits must lie in -1 .. 3 (4 1 -1)\n"},
      {"$qmdata m 1 0 0 0 n 6 1 $end", "\n QM parameters: element row \"n\" with missing or unreadable fields\n"},
      {"$qmdata m 1 0 0 0 n 1 0 -1 1 ea 1 -0.5", " ! 'ea'\n\n QM parameters: group '$qmdata' ends without \"$end\"\n"},
  };
  for (const auto& g : groups) {
    Parsed p = parse(g.text);
    EXPECT_EQ(p.out, std::string("STOP:") + g.out) << g.text;
  }
}

TEST(QmText, AtMostOneHundredAndTwoElements) {
  std::string text = "$qmdata m 1 0 0 0\n";
  // Every number from 0 to 102 is acceptable by itself, but together they make 103 elements, one
  // above the limit.
  for (int z = 0; z <= 102; ++z) text += "n " + std::to_string(z) + " 0 -1 1\n";
  Parsed p = parse(text + "$end");
  EXPECT_EQ(p.out, "STOP:\n QM parameters: at most 102 elements per parameter set, this one names 103\n");
}

TEST(QmWriter, ExactFormats) {
  Parsed p = parse("$qmdata m 5 K ec fo 0 n 6 1 0 0 2 2 $end");
  const std::string w = write(p.block, "*qmdata");
  // Cutting at the first "ea" compares the header, model line and element rows exactly and leaves
  // the parameter rows out.
  EXPECT_EQ(w.substr(0, w.find("ea")), "*qmdata\nm 5 K ec fo 0\nn  6  1 0  0  2 2\n");
  mem_release(p.block);
  // Element 6 is given before element 1 to show that the writer sorts by atomic number. The rows
  // below have a deciding value of zero, -1 or NaN; of the "eb" rows only the NaN one is kept,
  // while the zero "fa" row is written regardless.
  p = parse(std::string("$qmdata m 2 0 0 0 n 6 1 0 2 2 n 1 0 -1 1\n") +
            "aeb 6 0 bub 6 3 0 eb 1 6 a 1 2 3 0 eb 6 6 b* 1 2 3 -1 9 eb 1 1 a 1 2 3 NaN\n"
            "fa 6 0 0 f0 0 $end");
  std::string out = write(p.block);
  EXPECT_EQ(out.substr(0, out.find("ea")), "$qmdata\nm 2 0 0 0\nn  1  0 -1  1\nn  6  1 0  2 2\n");
  EXPECT_EQ(out.find("aeb"), std::string::npos);
  EXPECT_EQ(out.find("bub"), std::string::npos);
  EXPECT_EQ(out.find("\nf0 "), std::string::npos);
  EXPECT_NE(out.find("fa  6 0  0.0000000\n"), std::string::npos);
  EXPECT_NE(out.find("eb  1  1 a  1.0000000  2.0000000  3.0000000       nan\n"), std::string::npos);
  EXPECT_EQ(out.find("eb  1  6"), std::string::npos);
  EXPECT_EQ(out.find("qa"), std::string::npos);  // order-0 entries are never written
  // With the print-all flag the absent entries appear too.
  qm_set_head_int(p.block, qm_head::kPrintAll, 1);
  out = write(p.block);
  EXPECT_NE(out.find("\np\n"), std::string::npos);
  EXPECT_NE(out.find("bub  6  3.0000000  0.0000000\n"), std::string::npos);
  EXPECT_NE(out.find("eb  6  6 b*  1.0000000  2.0000000  3.0000000 -1.0000000 9.0000000\n"),
            std::string::npos);
  // A zero f0 is left out even in print-all mode.
  EXPECT_EQ(out.find("\nf0 "), std::string::npos);
  mem_release(p.block);
}

TEST(QmWriter, FixturesRoundTrip) {
  for (const char* name : {"model1.qmdata", "third_set.qmdata", "three_centre.qmdata"}) {
    const std::string text = fixture_text(name);
    ASSERT_FALSE(text.empty()) << name;
    Parsed a = parse(text);
    ASSERT_EQ(a.out, "") << name;
    // The fixture text itself is not compared, since its layout and digits may differ from the
    // writer's. The first output is the reference that a second pass has to reproduce.
    const std::string w1 = write(a.block);
    Parsed b = parse(w1);
    ASSERT_EQ(b.out, "") << name;
    EXPECT_EQ(write(b.block), w1) << name;
    // Every stored value reads back within the seven written decimals.
    const int32_t total = qm_head_int(a.block, qm_head::kTotal);
    // Equal totals are required before the two blocks are walked in step with the same slots and
    // indices.
    ASSERT_EQ(total, qm_head_int(b.block, qm_head::kTotal));
    for (int32_t s = 0; s < qm_slot_count(a.block); ++s)
      for (int32_t kw = 0; kw < kQmKeywords; ++kw) {
        // Only per-element storage is compared as plain doubles; pair and three-centre entries are
        // covered by the text comparison above.
        if (qm_keyword_info(kw).storage != QmStorage::kElement &&
            qm_keyword_info(kw).storage != QmStorage::kDirectElement)
          continue;
        // The writer has no rows for this keyword, so a value set in a fixture would not come
        // back.
        if (kw == kQmAf2b) continue;
        const double* u = qm_element_values(a.block, kw, s);
        const double* v = qm_element_values(b.block, kw, s);
        for (int32_t i = 0; i < qm_element_size(a.block, kw, s); ++i)
          EXPECT_NEAR(u[i], v[i], 5e-8) << name << " " << qm_keyword_info(kw).name;
      }
    mem_release(a.block);
  }
}

}  // namespace
}  // namespace kelvane
