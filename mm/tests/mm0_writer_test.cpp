// The "$mm0data" writer reads back to the same parameters, fit-parameter
// names bind to the values they name, and the element table of the harmonic
// bonded model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "mm/mm0_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Feeds one small model text through the reader, writer, name resolver and element table printer.
// Input reaches the reader through a temporary file, while the writer, the printer and the
// resolver's error message go to stdout and are captured. Parameters are compared through the
// addresses the resolver puts into the slots, so each model must be read before its names are
// resolved. A throwing stop hook turns fatal stops into exceptions that the tests can expect.
struct StoppedMm0Writer : std::runtime_error {
  StoppedMm0Writer() : std::runtime_error("stop") {}
};
[[noreturn]] void throw_stop_mm0_writer() { throw StoppedMm0Writer(); }

void read_mm0_writer(const std::string& text, Mm0Data* d) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // The stream is still at its end after fputs, so this relies on the reader seeking back to find
  // the group.
  mm0_read_data_group(f, "mm0data", d);
  std::fclose(f);
}

const char* kModelMm0Writer = R"($mm0data
model eq -2 nv 2 vmm 1
r0 0.1 0.2 0.3
type
 C = @6
 H = @1
 O
atom { e a0 ra cq h11 r0 } C -37.8 1.1 2.2 0.5 1.5 1.4 H -0.5 0.7 1.2 0.1 0 1.0
bond { kvb q0r qb bn } H 0 C 3 0.25 0.333334 1.5 O 2 C 1 -0.4 0.5 2.0
pair { aru c1 } C 1 H 0.7 0.8 O 0 H 0.9 1.0
bo { rbo0 } C 0 O 1.25
uc { u0s dus } O 2 C 1 H 0.3 0.6
et { h0t } H 1 H 1 O 2 C 0.45
uz { u0z cuz duz } H 1 C 2 O 0 H 1.0 2.0 3.0
$end
)";

// Checks below use fixed positions in this list, such as 13 for cr0(2), so append new names at the
// end.
const char* kNames[] = {"e(C)",           "r0(H)",          "q0r(C,0,H)",   "qb(C,0,H)",
                        "bn(C,2,O)",      "aru(C,1,H)",     "c1(O,0,H)",    "rbo0(O,0,C)",
                        "u0s(O,2,C,1,H)", "dus(H,1,C,2,O)", "h0t(H,1,H,1,O,2,C)", "cuz(H,1,C,2,O,0,H)",
                        "duz(H,0,O,2,C,1,H)", "cr0(2)"};

TEST(Mm0Writer, WrittenGroupReadsBackToTheSameValues) {
  run_fatal_stop_hook = throw_stop_mm0_writer;
  auto a = std::make_unique<Mm0Data>(), b = std::make_unique<Mm0Data>();
  read_mm0_writer(kModelMm0Writer, a.get());
  testing::internal::CaptureStdout();
  mm0_write_data_group(a.get(), "$mm0data");
  const std::string text = testing::internal::GetCapturedStdout();
  read_mm0_writer(text, b.get());
  EXPECT_EQ(b->eq, -2);
  EXPECT_EQ(b->type_count, 3);
  EXPECT_STREQ(b->type_names[0][1], "@6");
  const int32_t n = sizeof kNames / sizeof kNames[0];
  FitParameterSlot sa[n] = {}, sb[n] = {};
  for (int32_t k = 0; k < n; ++k) {
    std::strcpy(sa[k].name, kNames[k]);
    std::strcpy(sb[k].name, kNames[k]);
  }
  // ASSERT, not EXPECT, because the lines below dereference the address of every slot.
  ASSERT_EQ(mm0_resolve_fit_parameters(sa, a.get(), n), n);
  ASSERT_EQ(mm0_resolve_fit_parameters(sb, b.get(), n), n);
  for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(*sa[k].address, *sb[k].address, 1e-10) << kNames[k] << "\n" << text;
  EXPECT_EQ(*sa[0].address, -37.8);
  EXPECT_EQ(*sa[2].address, -0.25);  // written H 0 C: stored for C-H negated
  // The model text says 0.333334, yet the reader must store exactly one third, hence the exact
  // comparison.
  EXPECT_EQ(*sa[3].address, 1.0 / 3.0);
  EXPECT_EQ(*sa[9].address, -0.6);   // the angle seen from its other end
  EXPECT_EQ(*sa[12].address, 3.0);   // the torsion seen from its other end: one stored row
  // The index is zero-based: cr0(2) is the third of the values 0.1 0.2 0.3.
  EXPECT_EQ(*sa[13].address, 0.3);
  EXPECT_EQ(sa[0].elements[0], 6);
  EXPECT_EQ(sa[2].elements[1], 1);
  // A bond name has two types, so -1 ends the element list after 6 and 1.
  EXPECT_EQ(sa[2].elements[2], -1);
  // A zero bond row is not written; the "bo" header always is.
  EXPECT_EQ(text.find("O     0 O"), std::string::npos);
  EXPECT_NE(text.find("bo          {  rbo0"), std::string::npos);
}

TEST(Mm0Writer, UnresolvedNamesStopWithTheName) {
  run_fatal_stop_hook = throw_stop_mm0_writer;
  auto a = std::make_unique<Mm0Data>();
  read_mm0_writer(kModelMm0Writer, a.get());
  // kvb(C,0,H) names a column and a bond that the model has, but still must not resolve. cr0(3) is
  // one past the last r0 value.
  for (const char* bad : {"e(X)", "h0s(H,0,C,0,H)", "kvb(C,0,H)", "e(C,0,H)", "nothing", "cr0(3)", "bn(C,9,O)"}) {
    FitParameterSlot slot = {};
    std::strcpy(slot.name, bad);
    testing::internal::CaptureStdout();
    EXPECT_THROW(mm0_resolve_fit_parameters(&slot, a.get(), 1), StoppedMm0Writer) << bad;
    // Equality makes the quoted name the whole output, printed before the hook throws.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(" '") + bad + "'?\n");
  }
  EXPECT_EQ(mm0_resolve_fit_parameters(nullptr, a.get(), 0), 0);
}

TEST(Mm0Writer, EmptyModelAndElementTable) {
  auto a = std::make_unique<Mm0Data>();
  read_mm0_writer("$mm0data $end\n", a.get());
  testing::internal::CaptureStdout();
  mm0_write_data_group(a.get(), "*mm0data");
  const std::string text = testing::internal::GetCapturedStdout();
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("*mm0data\nmodel eq 0 nv 0 vmm 0\ntype\natom {", 0), 0u) << text;
  EXPECT_NE(text.find("uz                           {"), std::string::npos);
  // Reuses the record that held the empty model.
  read_mm0_writer(kModelMm0Writer, a.get());
  testing::internal::CaptureStdout();
  mm0_print_element_table(a.get());
  const std::string table = testing::internal::GetCapturedStdout();
  // Hydrogen's row begins with a0, ra and cq; its e of -0.5 and r0 of 1.0 do not appear.
  EXPECT_EQ(table.rfind("h0>  static mm_ah an[] = {\n"
                        "h0>    { 0.700000, 1.200000, 0.100000, 0.000000, 0.000000, 0.000000 }, /*   1 H  */\n", 0),
            0u) << table;
  // Elements 2 to 5 repeat hydrogen's row, carbon from 6 on.
  EXPECT_NE(table.find("/*   5 H  */\nh0>    { 1.100000, 2.200000, 0.500000, 1.500000"), std::string::npos);
  // The last row has no comma after its brace.
  EXPECT_NE(table.find("}  /* 102 C  */\nh0>  };\n"), std::string::npos);
  EXPECT_NE(table.find("h0>  static double r0[] = { 0.100000, 0.200000, 0.300000 };"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
