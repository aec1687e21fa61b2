/*
 * Feeds short texts through temporary files to inp_read_group and compares the return code, the
 * exact printed message and the destination variables. The table in CaseTable goes through
 * read_scf, which starts from marker values and hands code, message and variables back in one
 * ReadResult. The tests for repeated items and stated ranges call the reader directly, because
 * they need their own group names or limits. The last two cover inp_match_group, where the file
 * position between calls matters, and the case conversion.
 */
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

// The text is rewound so that the reader starts at its first byte. The caller owns the handle and
// must fclose it, which also deletes the temporary file.
std::FILE* text_file(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// The defaults are values that no successful case stores, so a destination the reader left alone
// can be told from one it wrote.
struct ValuesInputReader {
  int32_t iterations = -7;
  int32_t items = -7;
  double x[6] = {-1, -1, -1, -1, -1, -1};
  int32_t n[3] = {-1, -1, -1};
  // Flat storage of a symmetric table, one triangle only: either index order reaches the same
  // element. For w(2,3) and w(3,2) the place is 3*2/2 + 2 = 5, that is w[4]. Ten elements hold
  // four rows, so w(5,1) would be place 11 and is refused.
  double w[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  char name[8] = "dflt";
  // Lies directly behind name, so a character or terminator written past name[7] would change it.
  // read_scf compares it after each read.
  char guard[8] = "guard";  // must survive every case
};

struct ReadResult {
  int32_t code;
  std::string message;
  ValuesInputReader v;
};

// The line after an unknown key of the group that read_scf reads.
const std::string kScfKeys =
    " the keys of group '$scf' are iterations, items, x, n, w, name, skip, sval (each may be shortened to a "
    "leading part)\n";

ReadResult read_scf(const std::string& text) {
  // The braces zero code, while v still gets its own member defaults, which the checks rely on.
  ReadResult r{};
  std::FILE* f = text_file(text);
  ValuesInputReader& v = r.v;
  r.message = printed([&] {
    // An entry holds the name, the type (0 text, 1 int32_t, 2 double), the element count and the
    // destination. For text the count is the buffer size with its terminator, hence the limit of 7
    // characters for name. The order matters: iterations stands before items, so the prefix "it"
    // picks iterations. A null destination means that the values are parsed and checked but not
    // stored.
    r.code = inp_read_group(f, "scf",
                            {{"iterations", 1, 1, &v.iterations},
                             {"items", 1, 1, &v.items},
                             {"x", 2, 6, v.x},
                             {"n", 1, 3, v.n},
                             {"w", 2, 10, v.w},
                             {"name", 0, 8, v.name},
                             {"skip", 2, 1, nullptr},
                             {"sval", 0, 1, nullptr}});
  });
  std::fclose(f);
  EXPECT_STREQ(v.guard, "guard");
  return r;
}

struct CaseInputReader {
  const char* input;
  int32_t code;
  std::string message;
  // May be null, in which case the row rests on code and message alone.
  std::function<void(const ValuesInputReader&)> check;
};

// Compares only as many elements as want lists, so a trailing -1 in a row is there to show that
// the reader stopped in time. want must not be longer than the array behind got. The comparison
// allows a few units in the last place, which values such as 1.0 / 3 and 0.2 may need.
void same(const double* got, std::vector<double> want) {
  for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << "element " << i;
}

TEST(InputReader, CaseTable) {
  // In a list, value*count repeats the value: 2.0*3 gives 2, 2, 2, and 5*9 stops at the six
  // elements of x. The count is a whole number, so 3*1.0 is read as 3 once, followed by .0 as the
  // next value. Fractions work for doubles only: x=1/3 is one number, while n=1/3 leaves /3 over,
  // which is then looked up as a name. The same happens to the 7 after x is full.
  const CaseInputReader cases[] = {
      {"no group here $other x=1 $end", 0, "", [](const ValuesInputReader& v) {
         same(v.x, {-1, -1, -1, -1, -1, -1});
         EXPECT_EQ(v.iterations, -7);
       }},
      {"text before\n$scf iterations=100 $end\ntext after", 0, "",
       [](const ValuesInputReader& v) { EXPECT_EQ(v.iterations, 100); }},
      {"$SCF It=5 ITEM=6 $END", 0, "", [](const ValuesInputReader& v) {
         EXPECT_EQ(v.iterations, 5);  // ambiguous prefix: the earliest variable
         EXPECT_EQ(v.items, 6);
       }},
      {"$scf x(3)=50 60 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {-1, -1, 50, 60, -1, -1}); }},
      {"$scf x ( 2 = 7 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {-1, 7, -1}); }},
      {"$scf w(2,3)=0.5 $end", 0, "", [](const ValuesInputReader& v) { same(v.w, {-1, -1, -1, -1, 0.5, -1}); }},
      {"$scf w( 3 , 2 )=0.25 w(1,1)=9 $end", 0, "",
       [](const ValuesInputReader& v) { same(v.w, {9, -1, -1, -1, 0.25, -1}); }},
      {"$scf x=1/3 2 / 4 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {1.0 / 3, 0.5, -1}); }},
      {"$scf x=2.0*3 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {2, 2, 2, -1}); }},
      {"$scf x=3*1.0 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {3, 0, -1}); }},
      {"$scf x=1, 2 ,3 -1.5e1,1e+1 2E-1 $end", 0, "",
       [](const ValuesInputReader& v) { same(v.x, {1, 2, 3, -15, 10, 0.2}); }},
      {"$scf x=5*9 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {5, 5, 5, 5, 5, 5}); }},
      {"$scf x=5*0 =3 $end", 0, "", [](const ValuesInputReader& v) { same(v.x, {3, -1}); }},
      {"$scf n=4*2 $end", 0, "", [](const ValuesInputReader& v) {
         // Repeat counts work for integers as well: 4*2 fills two elements and leaves the third at
         // its marker.
         EXPECT_EQ(v.n[0], 4);
         EXPECT_EQ(v.n[1], 4);
         EXPECT_EQ(v.n[2], -1);
       }},
      {"$scf x=1 $end $scf x(2)=2 iterations=3 $end $scf x=4 $end", 0, "",
       [](const ValuesInputReader& v) { same(v.x, {4, 2, -1}); }},
      {"$scf x=7$end", 0, "", [](const ValuesInputReader& v) { same(v.x, {7, -1}); }},
      {"$scf skip=1 2 3 sval=\"a b\" sval=abc x=1 $end", 0, "",
       [](const ValuesInputReader& v) { same(v.x, {1, -1}); }},
      {"$scf name=\"\" $end", 0, "", [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, ""); }},
      {"$scf name = \"a b\" $end", 0, "", [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "a b"); }},
      {"$scf name=AbC $end", 0, "", [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "AbC"); }},
      {"$scf name=\"1234567\" $end", 0, "", [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "1234567"); }},
      // failures and their messages
      {"$scf name=abc$end", -3, "*** error in '$scf' : no '$end' found, 'name'\n",
       [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "abc$end"); }},
      {"$scf x=1 y=2 $end", -1, "*** error in '$scf' : unknown name y\n" + kScfKeys, nullptr},
      {"$scf x=1 2 3 4 5 6 7 $end", -1, "*** error in '$scf' : unknown name 7\n" + kScfKeys, nullptr},
      {"$scf n=1/3 $end", -1, "*** error in '$scf' : unknown name /3\n" + kScfKeys, nullptr},
      {"$scf x=abc $end", -2, "*** error in '$scf' reading variable 'x'\n", nullptr},
      {"$scf x 5 $end", -2, "*** error in '$scf' reading variable 'x'\n", nullptr},
      {"$scf n=99999999999 $end", -2, "*** error in '$scf' reading variable 'n'\n", nullptr},
      {"$scf x=1 $ende", -3, "*** error in '$scf' : no '$end' found, 'x'\n", nullptr},
      {"$scf x=1", -3, "*** error in '$scf' : no '$end' found, 'x'\n", nullptr},
      {"$scf x=1 more", -1, "*** error in '$scf' : unknown name more\n" + kScfKeys, nullptr},
      {"$scf x(7)=1 $end", -3, "*** error in '$scf' : no '$end' found, 'x'\n",
       [](const ValuesInputReader& v) { same(v.x, {-1, -1, -1, -1, -1, -1}); }},
      {"$scf x(0)=1 $end", -3, "*** error in '$scf' : no '$end' found, 'x'\n", nullptr},
      {"$scf x(-4)=1 $end", -3, "*** error in '$scf' : no '$end' found, 'x'\n", nullptr},
      {"$scf w(0,2)=1 $end", -3, "*** error in '$scf' : no '$end' found, 'w'\n", nullptr},
      {"$scf w(5,1)=1 $end", -3, "*** error in '$scf' : no '$end' found, 'w'\n", nullptr},
      // a text value with a blank inside: its rest cannot start an item
      {"$scf name=ccsd (t) $end", -2,
       "*** error in '$scf' : the value of 'name' has a blank: 'ccsd' is followed by '(t)'; write the value without "
       "blanks, as name=ccsd(t)\n",
       nullptr},
      {"$scf na=\"mp\" =2 $end", -2,
       "*** error in '$scf' : the value of 'na' has a blank: 'mp' is followed by '=2'; write the value without "
       "blanks, as na=mp=2\n",
       nullptr},
      {"$scf x=1 (2) $end", -3, "*** error in '$scf' : no '$end' found, 'x'\n", nullptr},
      {"$scf name=\"12345678\" $end", -2, "*** error in '$scf' : value of 'name' longer than 7 characters\n",
       [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "dflt"); }},
      {"$scf name=", -2, "*** error in '$scf' reading variable 'name'\n", nullptr},
      // numbers that are no numbers, values that are missing, integers
      // beyond the limit that keeps every count and index safe
      {"$scf x=1/0 $end", -2, "*** error in '$scf' : value of 'x' is not a finite number\n", nullptr},
      {"$scf x=2 0/0 $end", -2, "*** error in '$scf' : value of 'x' is not a finite number\n", nullptr},
      {"$scf x=1e309 $end", -2, "*** error in '$scf' : value of 'x' is not a finite number\n", nullptr},
      {"$scf skip=-1e999 $end", -2, "*** error in '$scf' : value of 'skip' is not a finite number\n", nullptr},
      {"$scf name= x=1 $end", -2, "*** error in '$scf' : no value given for 'name'\n",
       [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "dflt"); }},
      {"$scf name=\n$end", -2, "*** error in '$scf' : no value given for 'name'\n", nullptr},
      {"$scf name=a=b $end", 0, "", [](const ValuesInputReader& v) { EXPECT_STREQ(v.name, "a=b"); }},
      {"$scf n=-2147483648 $end", -2,
       "*** error in '$scf' : value -2147483648 of 'n' is outside its range -1000000000 to 1000000000\n", nullptr},
      {"$scf n=1 2 1000000001 $end", -2,
       "*** error in '$scf' : value 1000000001 of 'n' is outside its range -1000000000 to 1000000000\n", nullptr},
  };
  for (const CaseInputReader& c : cases) {
    // The rows have no names, so the input text identifies the one that failed.
    SCOPED_TRACE(c.input);
    ReadResult r = read_scf(c.input);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.message, c.message);
    if (c.check) c.check(r.v);
  }
}

// An item that sets again what an earlier item of the same occurrence set
// is warned about (once per group and name); the last value is used as
// before. Other occurrences, other elements and items without destination
// stay silent.
TEST(InputReader, RepeatedItemOfOneOccurrenceIsWarned) {
  // x0, x1 and iterations are the values expected after the read; -1 and -7 stand for a
  // destination that was not set.
  struct Case {
    const char* input;
    const char* warning;  // empty: none
    double x0, x1;
    int32_t iterations;
  };
  // Repeats are judged by element, not by name. In $r3 the list 1 2 already fills x(2), so x(2)=5
  // sets it again and warns; in $r5 x=1 fills only the first element and x(2)=5 is silent.
  const Case cases[] = {
      {"$r1 iterations=1 iterations=2 $end", "*** warning in '$r1' : 'iterations' is given more than once; the last "
                                             "value is used\n", -1, -1, 2},
      {"$r2 it=1 x=4 iter=3 $end", "*** warning in '$r2' : 'iterations' is given more than once (the last time as "
                                   "'iter'); the last value is used\n", 4, -1, 3},
      {"$r3 x=1 2 x(2)=5 $end", "*** warning in '$r3' : 'x' is given more than once; the last value is used\n", 1, 5,
       -7},
      {"$r4 name=a name=\"b\" $end", "*** warning in '$r4' : 'name' is given more than once; the last value is "
                                     "used\n", -1, -1, -7},
      {"$r5 x=1 x(2)=5 $end", "", 1, 5, -7},
      {"$r6 x=1 $end $r6 x=2 $end", "", 2, -1, -7},
      {"$r7 skip=1 skip=2 x=6 $end", "", 6, -1, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::FILE* f = text_file(c.input);
    ValuesInputReader v;
    // Takes the two characters after the '$', so "$r1 ..." gives "r1"; group names in this table
    // must be two characters long. Each row needs a group of its own, because a warning already
    // given for a group and name would not come again.
    const std::string group(c.input + 1, 2);
    // A code that no row expects, so a result that was never assigned cannot pass.
    int32_t code = -9;
    const std::string out = printed([&] {
      code = inp_read_group(f, group.c_str(),
                            {{"iterations", 1, 1, &v.iterations}, {"x", 2, 6, v.x}, {"name", 0, 8, v.name},
                             {"skip", 2, 1, nullptr}});
    });
    std::fclose(f);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, c.warning);
    EXPECT_EQ(v.x[0], c.x0);
    EXPECT_EQ(v.x[1], c.x1);
    EXPECT_EQ(v.iterations, c.iterations);
  }
  // Read again (another reader of the same group): no second warning.
  std::FILE* f = text_file("$r1 iterations=1 iterations=2 $end");
  int32_t iterations = 0;
  // Depends on the loop above having warned about iterations in $r1: that memory outlives both the
  // file and the call. The value is still stored, as the check for 2 shows.
  EXPECT_EQ(printed([&] { inp_read_group(f, "r1", {{"iterations", 1, 1, &iterations}}); }), "");
  std::fclose(f);
  EXPECT_EQ(iterations, 2);
}

TEST(InputReader, StatedRangesAreEnforcedByName) {
  std::FILE* f = text_file("$scf iterations=0 $end");
  int32_t iterations = 7;
  double a = 1;
  std::string out = printed([&] {
    // The two extra numbers of the entry are the lowest and highest value allowed.
    EXPECT_EQ(inp_read_group(f, "scf", {{"iterations", 1, 1, &iterations, 1, 100}}), -2);
  });
  EXPECT_EQ(out, "*** error in '$scf' : value 0 of 'iterations' is outside its range 1 to 100\n");
  // The range is checked before the value is stored, so a refused value leaves the old one in
  // place.
  EXPECT_EQ(iterations, 7);
  std::fclose(f);
  f = text_file("$guess a=-1 $end");
  out = printed([&] { EXPECT_EQ(inp_read_group(f, "guess", {{"a", 2, 1, &a, 1e-4, 1e4}}), -2); });
  EXPECT_EQ(out, "*** error in '$guess' : value -1 of 'a' is outside its range 0.0001 to 10000\n");
  std::fclose(f);
  f = text_file("$integral cutij=0.5 $end");
  out = printed([&] {
    // -kInputUnbounded leaves the lower side open, and the message then names only the upper
    // limit.
    EXPECT_EQ(inp_read_group(f, "integral", {{"cutij", 2, 1, &a, -kInputUnbounded, 0.01}}), -2);
  });
  EXPECT_EQ(out, "*** error in '$integral' : value 0.5 of 'cutij' is outside its range (at most 0.01)\n");
  std::fclose(f);
  f = text_file("$guess a=2 $end");
  out = printed([&] { EXPECT_EQ(inp_read_group(f, "guess", {{"a", 2, 1, &a, 1e-4, 1e4}}), 0); });
  // a started at 1 and two reads refused their values, so 2 can only come from this last read.
  EXPECT_EQ(a, 2);
  std::fclose(f);
}

TEST(InputReader, OverlongWordsAreReportedWithoutOverrun) {
  std::string word(5000, 'q');
  ReadResult r = read_scf("$scf " + word + "=1 $end");
  EXPECT_EQ(r.code, -1);
  // The message must carry all 5000 characters, not a shortened word.
  EXPECT_EQ(r.message, "*** error in '$scf' : unknown name " + word + "\n" + kScfKeys);
  // An overlong name of another group is passed over and the search goes on to $scf.
  ReadResult r2 = read_scf("$" + word + " $scf x=2 $end");
  EXPECT_EQ(r2.code, 0);
  EXPECT_EQ(r2.v.x[0], 2);
  // Here the word meets the 8-byte buffer of name: it is refused as a whole, not cut to fit.
  ReadResult r3 = read_scf("$scf name=" + word + " $end");
  EXPECT_EQ(r3.code, -2);
  EXPECT_STREQ(r3.v.name, "dflt");
}

TEST(InputReader, MatchGroupSearchesOrTestsTheNextToken) {
  // The calls below share this handle, and each starts where the one before stopped, so their
  // order is part of the test.
  std::FILE* f = text_file("junk $basis a $ECP b\n  $End rest $x");
  // With 1 as last argument the call searches ahead, here past junk, $basis and a; with 0 it tests
  // only the next token. Upper and lower case are not told apart.
  EXPECT_EQ(inp_match_group(f, "ecp", 1), 1);
  char word[8] = {};
  // Reading "b" proves that the match left the position just behind $ECP. The width 7 leaves room
  // for the terminator in word.
  ASSERT_EQ(std::fscanf(f, "%7s", word), 1);
  EXPECT_STREQ(word, "b");
  EXPECT_EQ(inp_match_group(f, "end", 0), 1);
  EXPECT_EQ(inp_match_group(f, "end", 0), 0);  // "rest" is no group
  // The search runs past $x to the end of the text and reports 0.
  EXPECT_EQ(inp_match_group(f, "nothing", 1), 0);
  std::fclose(f);
}

TEST(InputReader, CaseConversionInPlace) {
  // An array, not a pointer to a literal, because the conversion writes into it.
  char text[] = "Mixed Case 1+x";
  inp_to_upper(text);
  EXPECT_STREQ(text, "MIXED CASE 1+X");
  inp_to_lower(text);
  EXPECT_STREQ(text, "mixed case 1+x");
}

}  // namespace
}  // namespace kelvane
