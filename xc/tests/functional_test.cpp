// Functional names and the descriptor they fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "xc/functional.h"

namespace kelvane {
namespace {

// Checks how a functional name, with or without values in brackets, is turned into descriptor
// settings. The tests start from the prepared descriptor, run xc_parse_functional on it and
// compare fields. The marks that prepared() leaves in p, n, zero and c6_params show which fields
// the parser wrote and which it left alone. The tests of bad values then pass the parsed
// descriptor and the same name to xc_functional_value_problem, so the parse has to come first.
struct NameCase {
  const char* name;
  int32_t x, c, t;
  double a0, sx;
};

// Every name of the table with its kinds, type and exchange fractions.
const NameCase kNames[] = {
    {"HF", 0, 0, 0, 1, 0},          {"S", 1, 0, 0, 0, 1},          {"S_1", 1, 0, 0, 0, 1},
    {"S_2", 1, 0, 0, 0, 1},         {"LSD", 1, 1, 0, 0, 1},        {"VWN", 1, 2, 0, 0, 1},
    {"VWN5", 1, 8, 0, 0, 1},        {"B", 3, 0, 1, 0, 1},          {"A", 7, 0, 1, 0, 1},
    {"BLYP", 3, 4, 1, 0, 1},        {"SLYP0", 1, 9, 0, 0, 1},      {"OLYP", 6, 4, 1, 0, 1},
    {"PBEX0C", 2, 0, 1, 0, 1},      {"PBE", 2, 3, 1, 0, 1},        {"PBE_1", 2, 3, 1, 0, 1},
    {"PBE_2", 2, 3, 1, 0, 1},       {"MPBE", 4, 3, 1, 0, 1},       {"BPBE", 5, 3, 1, 0, 1},
    {"PBE1", 12, 3, 1, 0.25, 0.75}, {"PBE1_1", 2, 3, 1, 0.25, 0.75}, {"PBE1_2", 2, 3, 1, 0.25, 0.75},
    {"A2S", 19, 0, 0, 1, 1},        {"AS(", 9, 0, 0, 1, 1},        {"ASPBE", 9, 3, 1, 1, 1},
    {"APBE", 10, 3, 1, 1, 1},       {"A1PBE", 11, 3, 1, 1, 1},     {"APBE6", 11, 3, 1, 1, 1},
    {"HF6", 0, 0, 0, 1, 0},         {"A2PBE", 20, 3, 1, 1, 1},     {"HFLSD", 0, 1, 0, 1, 0},
    {"HFPBE", 0, 3, 1, 1, 0},       {"B2PBE", 3, 5, 1, 0.2, 0.8},  {"B3PBE", 3, 5, 1, 0.2, 0.8},
    {"HFLYP", 0, 4, 1, 1, 0},       {"B1LYP", 3, 6, 1, 0.2, 0.8},  {"B2LYP", 3, 6, 1, 0.2, 0.8},
    {"B3LYP", 3, 6, 1, 0.2, 0.8},   {"B3LYP_PW", 3, 7, 1, 0.2, 0.8}, {"VGGA", 16, 0, 1, 0, 1},
    {"VGGA#1", 16, 0, 1, 0, 1},     {"VT2", 16, 0, 2, 0, 1},
};

// A descriptor as the job set-up prepares it before the parser: zero bytes,
// then values of the input that the names must not disturb.
FunctionalDescriptor prepared() {
  FunctionalDescriptor d;
  // The struct is declared without an initialiser, so this gives the fields not set below a
  // defined start. The flags expected to be 0 later rely on it.
  std::memset(&d, 0, sizeof d);
  d.zero[0] = 1e-5;
  d.zero[1] = -1;
  d.density_floor = kFunctionalDensityFloor;
  // Each entry gets its own number, 100 to 131, so a changed entry shows up and so does one copied
  // from a neighbour.
  for (int i = 0; i < 32; ++i) d.p[i] = 100 + i;
  // The first three sizes enter the term counts checked in VggaTermsAndKind. They differ from each
  // other, so swapping two of them in a formula can change the count.
  d.n[0] = 2;
  d.n[1] = 3;
  d.n[2] = 4;
  d.n[3] = 9;
  // 7 is none of the VGGA kinds 0, 1 and 2, so finding one of those in n[4] proves that the parser
  // stored it.
  d.n[4] = 7;
  // This differs from the 4 that "APBE6" stores here, which tells a written entry from one left
  // alone, as with "HF6".
  d.c6_params[2] = 7;
  return d;
}

TEST(FunctionalNames, EveryNameParsesToItsKindsAndFractions) {
  for (const NameCase& c : kNames) {
    // A fresh descriptor for each name keeps the settings of one row from hiding a field that the
    // next name fails to set.
    FunctionalDescriptor d = prepared();
    d.p[0] = 0;  // "PBE1_1" and "PBE1_2" would take a given p[0] as their fraction
    // ASSERT ends the whole test at the first name refused, while the EXPECT lines below go on, so
    // several wrong fields are reported in one run.
    ASSERT_EQ(xc_parse_functional(&d, c.name), 0) << c.name;
    EXPECT_EQ(d.exchange_kind, c.x) << c.name;
    EXPECT_EQ(d.correlation_kind, c.c) << c.name;
    EXPECT_EQ(d.functional_type, c.t) << c.name;
    // The fractions are compared exactly, without a tolerance. A table entry must therefore round
    // to the very double the parser stores, such as 0.2 with 0.8 for "B3LYP".
    EXPECT_EQ(d.exact_exchange, c.a0) << c.name;
    EXPECT_EQ(d.exchange_scale, c.sx) << c.name;
    // Input values survive unless the name sets them.
    EXPECT_EQ(d.zero[0], 1e-5) << c.name;
    EXPECT_EQ(d.density_floor, kFunctionalDensityFloor) << c.name;
    // An entry beyond p[0] to p[2] is used because names may replace those three: "B3LYP" sets all
    // of them, "PBE1" only p[0].
    EXPECT_EQ(d.p[5], 105) << c.name;
    EXPECT_EQ(d.n[3], 9) << c.name;
  }
}

// Tells apart names that share kinds and fractions. "B1LYP", "B2LYP" and "B3LYP" have the same row
// in kNames and differ only here, with p starting 0.0042, 0.0042, 1, then 0.00378, 0.0042, 1, then
// 0.00378, 0.0042, 0.81. "PBE1_1" and "PBE1_2" are left out because p[0] stays at 100 here and
// would be taken as their fraction.
TEST(FunctionalNames, OtherSettingsOfTheNames) {
  // The rows are filled by position, so reordering these members would silently give the numbers
  // another meaning. In the row of "A2S", for example, the first 1 is the attenuation length and
  // the second the two-spin flag.
  struct Expect {
    const char* name;
    double att, p0, p1, p2;
    int32_t c6, two_spin, expansion, vgga;
  };
  // p values 100, 101, 102 are the input ones left alone.
  const Expect cases[] = {
      {"HF", 0, 100, 101, 102, 0, 0, 0, 0},       {"S_1", 0, 100, 101, 102, 0, 0, 1, 0},
      {"S_2", 0, 100, 101, 102, 0, 0, 2, 0},      {"PBE_1", 0, 100, 101, 102, 0, 0, 1, 0},
      {"PBE_2", 0, 100, 101, 102, 0, 0, 2, 0},    {"PBE1", 0, 0.804, 101, 102, 0, 0, 0, 0},
      {"A2S", 1, 100, 101, 102, 0, 1, 0, 0},      {"AS(", 3, 100, 101, 102, 0, 0, 0, 0},
      {"ASPBE", 3, 100, 101, 102, 0, 0, 0, 0},    {"APBE", 3, 0.804, 101, 102, 0, 0, 0, 0},
      {"A1PBE", 3, 0.804, 101, 102, 0, 0, 0, 0},  {"APBE6", 3, 0.804, 101, 102, 1, 0, 0, 0},
      {"HF6", 0, 100, 101, 102, 1, 0, 0, 0},      {"A2PBE", 1, 0.804, 101, 102, 0, 1, 0, 0},
      {"B2PBE", 0, 0.00378, 0.0042, 1, 0, 0, 0, 0}, {"B3PBE", 0, 0.00378, 0.0042, 0.81, 0, 0, 0, 0},
      {"B1LYP", 0, 0.0042, 0.0042, 1, 0, 0, 0, 0}, {"B2LYP", 0, 0.00378, 0.0042, 1, 0, 0, 0, 0},
      {"B3LYP", 0, 0.00378, 0.0042, 0.81, 0, 0, 0, 0},
      {"B3LYP_PW", 0, 0.00378, 0.0042, 0.81, 0, 0, 0, 0},
      {"VGGA", 0, 100, 101, 102, 0, 0, 0, 1},     {"VT2", 0, 100, 101, 102, 0, 0, 0, 1},
  };
  for (const Expect& e : cases) {
    FunctionalDescriptor d = prepared();
    ASSERT_EQ(xc_parse_functional(&d, e.name), 0) << e.name;
    EXPECT_EQ(d.attenuation_length, e.att) << e.name;
    EXPECT_EQ(d.p[0], e.p0) << e.name;
    EXPECT_EQ(d.p[1], e.p1) << e.name;
    EXPECT_EQ(d.p[2], e.p2) << e.name;
    EXPECT_EQ(d.c6_flag, e.c6) << e.name;
    EXPECT_EQ(d.two_spin_flag, e.two_spin) << e.name;
    EXPECT_EQ(d.expansion_order, e.expansion) << e.name;
    EXPECT_EQ(d.vgga_flag, e.vgga) << e.name;
  }
  // The four C6 parameters have no column in the table, so the two names that set c6_flag are
  // checked one by one.
  FunctionalDescriptor d = prepared();
  xc_parse_functional(&d, "APBE6");
  EXPECT_EQ(d.c6_params[0], 1);
  EXPECT_EQ(d.c6_params[1], 1);
  EXPECT_EQ(d.c6_params[2], 4);
  EXPECT_EQ(d.c6_params[3], 1);
  // Starting afresh brings back the 7 in c6_params[2]. Without this the entry would still hold the
  // 4 from "APBE6" and the check for "HF6" would fail.
  d = prepared();
  xc_parse_functional(&d, "HF6");
  EXPECT_EQ(d.c6_params[0], 1);
  EXPECT_EQ(d.c6_params[1], 1);
  EXPECT_EQ(d.c6_params[2], 7);  // not set by "HF6"
  EXPECT_EQ(d.c6_params[3], 1);
}

// Values are assigned by position, and the name decides which field each position fills. The
// second value is p[0] for "PBE1", "APBE" and "A2PBE", but exchange_scale for "A2S" and
// c6_params[0] for "APBE6".
TEST(FunctionalNames, ParenthesisedValues) {
  FunctionalDescriptor d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "PBE1(0.2,0.9)"), 0);
  EXPECT_EQ(d.exact_exchange, 0.2);
  // Written as a subtraction so that the expected number carries the same rounding as a scale
  // computed from the fraction.
  EXPECT_EQ(d.exchange_scale, 1 - 0.2);
  EXPECT_EQ(d.p[0], 0.9);
  // Reading stops at the first mismatch; unread values keep the defaults.
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "PBE1(0.3)"), 0);
  EXPECT_EQ(d.exact_exchange, 0.3);
  EXPECT_EQ(d.exchange_scale, 1 - 0.3);
  EXPECT_EQ(d.p[0], 0.804);
  d = prepared();
  // Blanks before and after a value do not end the reading: 0.5 still reaches p[0] instead of the
  // default 0.804.
  ASSERT_EQ(xc_parse_functional(&d, "PBE1( 0.1 , 0.5)"), 0);
  EXPECT_EQ(d.exact_exchange, 0.1);
  EXPECT_EQ(d.p[0], 0.5);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "A2S(0.5,0.7)"), 0);
  EXPECT_EQ(d.attenuation_length, 0.5);
  EXPECT_EQ(d.exchange_scale, 0.7);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "AS(2.5)"), 0);
  EXPECT_EQ(d.attenuation_length, 2.5);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "ASPBE(1.5)"), 0);
  EXPECT_EQ(d.attenuation_length, 1.5);
  // Correlation kind 3 shows that the name was matched as "ASPBE" and not as the exchange-only
  // "AS(", whose correlation kind is 0.
  EXPECT_EQ(d.correlation_kind, 3);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "APBE(2,1.2)"), 0);
  EXPECT_EQ(d.attenuation_length, 2);
  EXPECT_EQ(d.p[0], 1.2);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "A1PBE(4)"), 0);
  EXPECT_EQ(d.attenuation_length, 4);
  EXPECT_EQ(d.p[0], 0.804);
  d = prepared();
  // The first value is the length and the other four fill c6_params in order, so five different
  // numbers reveal a shift by one place.
  ASSERT_EQ(xc_parse_functional(&d, "APBE6(2,3,4,5,6)"), 0);
  EXPECT_EQ(d.attenuation_length, 2);
  EXPECT_EQ(d.c6_params[0], 3);
  EXPECT_EQ(d.c6_params[1], 4);
  EXPECT_EQ(d.c6_params[2], 5);
  EXPECT_EQ(d.c6_params[3], 6);
  d = prepared();
  // Three values fill entries 0, 1 and 3. Entry 2 is skipped and keeps the prepared 7, so the
  // third value, 4, lands in c6_params[3].
  ASSERT_EQ(xc_parse_functional(&d, "HF6(2,3,4)"), 0);
  EXPECT_EQ(d.c6_params[0], 2);
  EXPECT_EQ(d.c6_params[1], 3);
  EXPECT_EQ(d.c6_params[2], 7);
  EXPECT_EQ(d.c6_params[3], 4);
  d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "A2PBE(0.4,0.6)"), 0);
  EXPECT_EQ(d.attenuation_length, 0.4);
  EXPECT_EQ(d.p[0], 0.6);
  EXPECT_EQ(d.two_spin_flag, 1);
}

// The values in the brackets of a name are read whole and checked against
// what they mean; "" marks a name the set-up takes.
TEST(FunctionalNames, ValuesThatCannotBeReadOrLieOutsideTheirRangeAreNamed) {
  const struct {
    const char* name;
    double p0;  // the first value of key "p"
    // Part of the expected message, or "" when no message may come. Some rows give only the part
    // that matters to them.
    const char* problem;
  } cases[] = {
      {"PBE1", 0, ""},
      {"PBE1(0.3 ,0.9)", 0, ""},
      {"PBE1( 0.1 , 0.5 )", 0, ""},
      {"PBE1(0)", 0, ""},
      {"PBE1(1,2)", 0, ""},
      {"PBE1(X)", 0, "functional PBE1(X): value 1, the exact-exchange fraction, is no number ('X')"},
      {"PBE1(0.25,X)", 0, "functional PBE1(0.25,X): value 2, kappa of the PBE exchange enhancement, is no number ('X')"},
      {"PBE1(,)", 0, "functional PBE1(,): value 1, the exact-exchange fraction, is empty"},
      {"PBE1(0.25,)", 0, "value 2, kappa of the PBE exchange enhancement, is empty"},
      {"PBE1(0.25", 0, "functional PBE1(0.25: no ')' closes the values"},
      {"PBE1(0.25)X", 0, "functional PBE1(0.25)X: 'X' follows the ')'"},
      {"PBE1()", 0, "functional PBE1(): the brackets hold no value: write PBE1 for the defaults"},
      {"PBE1(0.25,0.8,1)", 0,
       "functional PBE1(0.25,0.8,1): 3 values are given, and PBE1 takes at most 2 (the exact-exchange fraction, "
       "kappa of the PBE exchange enhancement)"},
      {"PBE1(2)", 0, "functional PBE1(2): value 1, the exact-exchange fraction, is 2, outside its range 0 to 1"},
      {"PBE1(-1)", 0, "value 1, the exact-exchange fraction, is -1, outside its range 0 to 1"},
      {"PBE1(1E300,0.8)", 0, "value 1, the exact-exchange fraction, is 1E300, outside its range 0 to 1"},
      {"PBE1(NAN)", 0, "value 1, the exact-exchange fraction, is NAN, outside its range 0 to 1"},
      {"PBE1(0.25,0)", 0,
       "functional PBE1(0.25,0): value 2, kappa of the PBE exchange enhancement, is 0, outside its range above 0, at "
       "most 2"},
      {"PBE1(0.25,1.245)", 0, ""},
      {"AS(2.5)", 0, ""},
      {"AS(0)", 0, "value 1, the attenuation length R in bohr (1/omega), is 0, outside its range 0.1 to 1000"},
      {"AS(3,1)", 0, "2 values are given, and AS takes at most 1 (the attenuation length R in bohr (1/omega))"},
      {"ASPBE(-1)", 0, "value 1, the attenuation length R in bohr (1/omega), is -1"},
      {"A2S(0.5,0.7)", 0, ""},
      {"A2S(0.5,1.5)", 0, "value 2, the scale of the density-functional exchange, is 1.5, outside its range 0 to 1"},
      {"APBE(2,1.2)", 0, ""},
      {"APBE(2,0)", 0, "value 2, kappa of the PBE exchange enhancement, is 0"},
      {"A2PBE(0.1)", 0, ""},
      {"A2PBE(1E-300)", 0, "value 1, the attenuation length R in bohr (1/omega), is 1E-300, outside its range"},
      {"A2PBE(1,-0.8)", 0, "value 2, kappa of the PBE exchange enhancement, is -0.8"},
      {"A1PBE(4)", 0, ""},
      {"A1PBE(4,0.804)", 0, ""},
      {"A1PBE(4,0.9)", 0,
       "value 2, kappa of the PBE exchange enhancement, is 0.9, but the exchange-hole model of A1PBE keeps kappa at "
       "0.804: give A1PBE(R) alone"},
      {"APBE6(2,3,4,5,6)", 0, ""},
      {"APBE6(2,1,1,-4,1)", 0, ""},
      {"APBE6(2,1,1,4,0)", 0, "value 5, the pair-damping scale b of the C6 kernel in bohr^-2, is 0"},
      {"APBE6(2,1,-1)", 0, "value 3, the gradient scale k of the C6 density, is -1, outside its range 0 to 10"},
      {"HF6(1,1,1)", 0, ""},
      {"HF6(1E9)", 0, "value 1, the prefactor c of the C6 density, is 1E9, outside its range 0 to 10"},
      {"HF6(1,1,1,1)", 0, "4 values are given, and HF6 takes at most 3"},
      // "PBE1_1" and "PBE1_2" take the fraction from key "p" when it is given.
      {"PBE1_1", 0, ""},
      {"PBE1_2", 0.3, ""},
      {"PBE1_1", 2, "functional PBE1_1: the first value of key 'p', the exact-exchange fraction, is 2, outside its "
                    "range 0 to 1"},
      {"PBE1_2", -1, "the first value of key 'p', the exact-exchange fraction, is -1"},
      // Other names have no values; an unknown name is the parser's to refuse.
      {"B3LYP", 2, ""},
      {"XYZ(1)", 0, ""},
  };
  for (const auto& c : cases) {
    FunctionalDescriptor d = prepared();
    // Has to be set before the parse, since "PBE1_1" and "PBE1_2" read it there. A 0 counts as not
    // given, so "PBE1_1" with 0 has no problem, while with 2 the message blames key 'p' and not a
    // bracket value.
    d.p[0] = c.p0;
    // The status is left unchecked on purpose: the table holds names the parser refuses, such as
    // "XYZ(1)", for which the value check must still return an empty text.
    xc_parse_functional(&d, c.name);
    const std::string problem = xc_functional_value_problem(&d, c.name);
    // The empty case needs its own comparison, because a search for "" succeeds in every string
    // and would let an unexpected message pass.
    if (c.problem[0] == '\0') {
      EXPECT_EQ(problem, "") << c.name;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
      // Searching backwards from position 0 can match only at the very start, so this demands that
      // the message opens with the full name as it was given.
      EXPECT_EQ(problem.rfind(std::string("functional ") + c.name + ": ", 0), 0u) << problem;
    }
  }
}

// A nonzero p[0] replaces the default fraction: 0.3 gives a scale of 1 - 0.3. With 0 the default
// 0.25 and its scale 0.75 apply.
TEST(FunctionalNames, Pbe1ExpansionTakesTheExactExchangeFromTheInput) {
  FunctionalDescriptor d = prepared();
  d.p[0] = 0.3;
  ASSERT_EQ(xc_parse_functional(&d, "PBE1_2"), 0);
  EXPECT_EQ(d.exact_exchange, 0.3);
  EXPECT_EQ(d.exchange_scale, 1 - 0.3);
  EXPECT_EQ(d.expansion_order, 2);
  d = prepared();
  d.p[0] = 0;
  ASSERT_EQ(xc_parse_functional(&d, "PBE1_1"), 0);
  EXPECT_EQ(d.exact_exchange, 0.25);
  EXPECT_EQ(d.exchange_scale, 0.75);
}

// With n = 2, 3, 4 the counts are 2*3*4 + 2 = 26 for "VGGA", 4*(2*3 + 1) + 2 = 30 for "VGGA#1" and
// 2*3 = 6 for "VT2", where n[2] plays no part. The parser reads the sizes from n, so they must be
// in place before it runs.
TEST(FunctionalNames, VggaTermsAndKind) {
  struct Case {
    const char* name;
    int32_t kind, terms;
  };
  // n = 2, 3, 4.
  for (const Case& c : {Case{"VGGA", 0, 2 * 3 * 4 + 2}, Case{"VGGA#1", 1, 4 * (2 * 3 + 1) + 2},
                        Case{"VT2", 2, 2 * 3}}) {
    FunctionalDescriptor d = prepared();
    ASSERT_EQ(xc_parse_functional(&d, c.name), 0);
    EXPECT_EQ(d.n[4], c.kind) << c.name;
    EXPECT_EQ(d.vgga_terms, c.terms) << c.name;
    EXPECT_EQ(d.n[0], 2);
  }
}

// Matching is on the whole name: a trailing blank, an extra letter or an unlisted suffix is enough
// for a refusal.
TEST(FunctionalNames, UnknownNamesAreRefused) {
  // "AS" has only its prefix form; names are compared in upper case.
  for (const char* name : {"XYZ", "", "AS", "pbe", "PBE1X", "B3LYP ", "PBE1_3", "VGGA#2", "HF6X"}) {
    FunctionalDescriptor d = prepared();
    // 42 is no kind of the table and 0.7 is not the reset value, so the checks below can tell a
    // field that was kept from one that was reset.
    d.exchange_kind = 42;
    d.exact_exchange = 0.7;
    EXPECT_EQ(xc_parse_functional(&d, name), -1) << name;
    EXPECT_EQ(d.functional_type, -1) << name;
    // A refused name does not leave the descriptor as it was: the fraction and scale are already
    // back at 0 and 1, and the type is -1.
    EXPECT_EQ(d.exact_exchange, 0) << name;
    EXPECT_EQ(d.exchange_scale, 1) << name;
    EXPECT_EQ(d.exchange_kind, 42) << name;  // kinds are set only on a match
  }
}

// The second parse runs on the used descriptor without prepared() in between. "APBE6" left c6_flag
// 1, length 2 and fraction 1, and "PBE" has to clear all three itself.
TEST(FunctionalNames, ParsingAgainResetsTheFlagsOfTheFormerName) {
  FunctionalDescriptor d = prepared();
  ASSERT_EQ(xc_parse_functional(&d, "APBE6(2,3,4,5,6)"), 0);
  ASSERT_EQ(xc_parse_functional(&d, "PBE"), 0);
  EXPECT_EQ(d.c6_flag, 0);
  EXPECT_EQ(d.attenuation_length, 0);
  EXPECT_EQ(d.exact_exchange, 0);
}

}  // namespace
}  // namespace kelvane
