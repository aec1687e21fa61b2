// The "$mm0data" reader: defaults, row keys seen from either end, the
// orientation and snapping rules, and the limits that stop the run.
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

// A type of its own lets the helper below catch exactly this stop, while other exceptions still
// fail the test.
struct StoppedMm0Data : std::runtime_error {
  StoppedMm0Data() : std::runtime_error("stop") {}
};
// The hook must not return to the reader, so it leaves by throwing, which unwinds to the catch in
// read_mm0_data and keeps the test process alive.
[[noreturn]] void throw_stop_mm0_data() { throw StoppedMm0Data(); }

// Reads the text; returns the printed output, or "STOP:" and the output.
std::string read_mm0_data(const std::string& text, Mm0Data* d) {
  run_fatal_stop_hook = throw_stop_mm0_data;
  std::FILE* f = std::tmpfile();
  // The stream is left at its end, so the reader has to find the group from the start of the file
  // by itself.
  std::fputs(text.c_str(), f);
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    mm0_read_data_group(f, "mm0data", d);
  } catch (const StoppedMm0Data&) {
    stopped = true;
  }
  std::fclose(f);
  // The capture is ended on both paths, stopped or not, because googletest allows only one stdout
  // capture at a time and the next read starts another.
  const std::string out = testing::internal::GetCapturedStdout();
  return stopped ? "STOP:" + out : out;
}

// The group is left open so that each test can append sections and its own $end. The types are
// numbered in order: C is 0, H is 1 and O is 2, with CA and CB as further names of type 0.
const char* kTypesMm0Data = "$mm0data\nmodel eq 3 nv 2 vmm 1\ntype\n C = CA = CB\n H\n O\n";

TEST(Mm0Data, DefaultsAndModelLine) {
  auto d = std::make_unique<Mm0Data>();
  EXPECT_EQ(read_mm0_data("$mm0data $end\n", d.get()), "");
  EXPECT_EQ(d->eq, 0);
  EXPECT_EQ(d->type_count, 0);
  // Rows count from 0, so an unused key is marked by -1 instead.
  EXPECT_EQ(d->angle_key[0], -1);
  EXPECT_EQ(d->torsion_key[786431], -1);
  EXPECT_EQ(d->local_bond_limit, 32);
  EXPECT_STREQ(d->column_names[1][2], "bn");
  // The same object is read into again; the empty result means the reader neither stopped nor
  // printed anything.
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "r0 0.1 0.2 0.3\n$end\n", d.get()), "");
  EXPECT_EQ(d->eq, 3);
  EXPECT_EQ(d->vmm, 1);
  EXPECT_EQ(d->r0[2], 0.3);
  EXPECT_EQ(d->type_count, 3);
  EXPECT_STREQ(d->type_names[0][2], "CB");
}

TEST(Mm0Data, BondRowsOrientationAndSnapping) {
  auto d = std::make_unique<Mm0Data>();
  const std::string text = std::string(kTypesMm0Data) +
                           "bond { q0r qb kvb }\n C 0 H 0.5 0.333334 7\n H 0 O -0.25 0.34 1\n"
                           " O 0 H -0.25 0.34 2\n C 1 O 1.0 0.0 0\n$end\n";
  ASSERT_EQ(read_mm0_data(text, d.get()), "");
  // C(0)-H(1): packed row 1; H(1)-O(2) and O(2)-H(1): packed row 4.
  EXPECT_EQ(d->bond[1][11], 0.5);
  // The input 0.333334 is snapped to exactly one third, whereas 0.34 further down is kept as
  // written.
  EXPECT_EQ(d->bond[1][8], 1.0 / 3.0);
  int32_t kvb;
  // kvb is an integer stored in the first four bytes of a double slot, so its bytes are copied
  // out; reading the slot as a double would not give 7.
  std::memcpy(&kvb, &d->bond[1][15], 4);
  EXPECT_EQ(kvb, 7);
  // The second line (O first, larger number) stores q0r negated.
  EXPECT_EQ(d->bond[4][11], 0.25);
  // Both lines for this pair land in row 4 and the later one wins: H first would leave q0r at
  // -0.25, O first turns it into +0.25, and qb has no sign to flip.
  EXPECT_EQ(d->bond[4][8], 0.34);
  // A bonded variant: local numbers 0 at both ends, variant row 0.
  EXPECT_EQ(d->local_bond_index[1 + 64 * (2 + 3 * 0)], 0);
  // The index is bond value + 64 * (one type + 3 * the other), where 3 is the number of types.
  // Bond value 1 between C (0) and O (2) therefore uses elements 129 and 385, one for each end.
  EXPECT_EQ(d->local_bond_index[1 + 64 * (0 + 3 * 2)], 0);
  EXPECT_EQ(d->bond_variant_count, 1);
  // Three types give 3 * 4 / 2 = 6 pair rows, 0 to 5, so variant row 0 follows them as row 6.
  EXPECT_EQ(d->bond[6][11], 1.0);
}

TEST(Mm0Data, AngleAndTorsionKeysFromEitherEnd) {
  auto d = std::make_unique<Mm0Data>();
  const std::string text = std::string(kTypesMm0Data) +
                           "uc { u0s dus }\n C 1 H 2 O 0.1 0.7\n O 2 H 1 C 0.2 0.7\n"
                           "et { h0t }\n C 1 H 1 O 0 O 0.5\n"
                           "uz { u0z cuz duz }\n C 1 H 2 O 1 C 1.0 2.0 3.0\n$end\n";
  ASSERT_EQ(read_mm0_data(text, d.get()), "");
  // O 2 H 1 C is C 1 H 2 O read backwards, so the two lines share one key and one row.
  EXPECT_EQ(d->angle_count, 1);
  // The second line overwrote u0s and stored dus with the flipped sign.
  EXPECT_EQ(d->uc[0][0], 0.2);
  EXPECT_EQ(d->uc[0][8], -0.7);
  int32_t present;
  // The offset is in bytes, hence the cast: the 32-bit flag sits behind 13 doubles.
  std::memcpy(&present, reinterpret_cast<char*>(d->uc[0]) + 104, 4);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(d->centre_count, 1);
  EXPECT_EQ(d->centre_zero_max, 1);
  EXPECT_EQ(d->et_lines, 1);
  EXPECT_EQ(d->torsion_count, 1);
  EXPECT_EQ(d->uz[0][9], 2.0);
  EXPECT_EQ(d->uz_lines, 1);
}

TEST(Mm0Data, ErrorsStopWithTheirMessages) {
  // One object serves all the failing reads, so a read must not depend on what a stopped one left
  // behind.
  auto d = std::make_unique<Mm0Data>();
  const std::string kUndeclared =
      "\n mm0data: this type is not declared: list it under 'type' in group '$mm0data' before the sections\n";
  EXPECT_EQ(read_mm0_data("$other $end\n", d.get()),
            "STOP:\n 'mm0data'?\n theory MM0 reads its model from a group '$mm0data' (in the input or the model "
            "file): give one\n");
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "bond { nope } $end\n", d.get()),
            "STOP: 'nope'?\n mm0data: this is no column name of the section\n");
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "atom { e } X 1.0 $end\n", d.get()), "STOP:'X'?" + kUndeclared);
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "bo { rbo0 } C 1 H 1.0 $end\n", d.get()),
            "STOP:\n mm0data: a 'bo' line takes bond value 0 only\n");
  // 64 is the first value out of range; with 64 slots per ordered type pair, it would index into
  // the next pair.
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "bond { bn } C 64 H 1.0 $end\n", d.get()),
            "STOP:\n mm0data: bond value 64 outside 0..63\n");
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "bond { bn } C 1 H # 1.0 $end\n", d.get()),
            "STOP:\n mm0data: a value of a 'bond' line cannot be read\n");
  // Row and index positions depend on the type numbers and their count, so the list has to be
  // complete before any section is stored.
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "atom { e } C 1.0 type $end\n", d.get()),
            "STOP:\n mm0data: 'type' comes once, before the sections\n");
  // CA is declared, but only as a further name of C, and an atom row keyed by it is refused like
  // an unknown name.
  EXPECT_EQ(read_mm0_data(std::string(kTypesMm0Data) + "atom { e } CA 1.0 $end\n", d.get()), "STOP:'CA'?" + kUndeclared);
  // The 33rd local bond number of one type.
  std::string many = std::string(kTypesMm0Data) + "bond { bn }\n";
  // Each new bond value takes another local number of C; 32 fit and the 33rd stops the run. The
  // values stay below 64, so the range check does not fire first.
  for (int v = 1; v <= 33; ++v) many += " C " + std::to_string(v) + " H 1.0\n";
  EXPECT_EQ(read_mm0_data(many + "$end\n", d.get()),
            "STOP:M=32\n mm0data: the bond lines of types 'C' and 'H' give one of them more than 32 local bond "
            "numbers (bond values to other types)\n");
  // More than 24 types do not fit the pair tables.
  std::string types = "$mm0data type\n";
  // T0 to T24 make 25 types, one above the limit.
  for (int t = 0; t < 25; ++t) types += " T" + std::to_string(t) + "\n";
  EXPECT_NE(read_mm0_data(types + "$end\n", d.get()).find("STOP:\n mm0data: more than 24 types"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
