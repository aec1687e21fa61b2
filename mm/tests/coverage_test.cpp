// Molecules outside what a force-field set describes: pairs at bonding
// distance without a bond row, bonds well below their row's length, for sets
// like the ones made from saturated molecules and for sets typed by
// hybridisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "mm/coverage.h"
#include "mm/mm0_data.h"
#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/tests/mm_test_support.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

constexpr double kAngstrom = 1.0 / 0.529177249;
constexpr int32_t kSlots = 4;

// A molecule: atomic numbers, positions in angstrom, type names (empty: by
// element), bonds (atom pairs, 0-based, with their values).
struct TestMolecule {
  std::vector<int32_t> z;
  std::vector<double> xyz;
  std::vector<std::string> names;
  std::vector<std::array<int32_t, 3>> bonds;
};

struct Tables {
  std::vector<double> xyz;
  std::vector<char> names;
  std::vector<int32_t> partners, values;
};

Tables tables_of(const TestMolecule& m) {
  const size_t n = m.z.size();
  Tables t;
  for (double v : m.xyz) t.xyz.push_back(v * kAngstrom);
  t.names.assign(32 * n, '\0');
  for (size_t i = 0; i < m.names.size(); ++i) m.names[i].copy(&t.names[32 * i], 31);
  t.partners.assign(kSlots * n, -1);
  t.values.assign(kSlots * n, 0);
  std::vector<int32_t> used(n, 0);
  for (const auto& b : m.bonds)
    for (int s = 0; s < 2; ++s) {
      const int32_t a = b[s], c = b[1 - s];
      t.partners[kSlots * a + used[a]] = c;
      t.values[kSlots * a + used[a]] = b[2];
      ++used[a];
    }
  return t;
}

std::FILE* text_file_coverage(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

std::unique_ptr<Mm0Data> read_mm0(const std::string& text) {
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = text_file_coverage(text);
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  return d;
}

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bond rows of the MM0 set made from saturated molecules: one type per
// element, one row per element pair, H-H a repulsion without a bond length,
// no N-N row (a file the whole-program check of these sets reads too).
const std::string kMm0ByElementText =
    text_of(source_tree_file(__FILE__, "/mm/", "tests/data/mm/mm0_by_element.dat"));
const char* const kMm0ByElement = kMm0ByElementText.c_str();

// A set typed by hybridisation: bonded pairs take the row of their bond
// value 1, C=C and C#C have rows of their own types, N#N does not; an atom
// without a type name takes the last type of its element.
const char* kMm0ByHybridisation = R"($mm0data
model eq 2 nv 2 vmm 0
type
 H = @1
 C3
 C2
 C4 = @6
 N1
 N2 = @7
atom { e a0 r0 }
 H -0.5 1.0 2.0
 C4 -37.8 1.0 2.0
 C3 -37.8 1.0 2.0
 C2 -37.8 1.0 2.0
 N1 -54.5 1.0 2.0
 N2 -54.5 1.0 2.0
bond { ro ar b0 b1 }
 C4 1 H 2.06 1.0 -0.2 0.0
 C3 1 H 2.05 1.0 -0.2 0.0
 C2 1 H 2.01 1.0 -0.2 0.0
 C4 1 C4 2.89 1.0 -0.1 0.0
 C3 1 C3 2.52 1.0 -0.2 0.0
 C2 1 C2 2.28 1.0 -0.3 0.0
 N2 1 H 1.92 1.0 -0.2 0.0
$end
)";

const TestMolecule kN2{{7, 7}, {0, 0, 0, 0, 0, 1.098}, {}, {}};
const TestMolecule kH2{{1, 1}, {0, 0, 0, 0, 0, 0.741}, {}, {}};
const TestMolecule kWater{{8, 1, 1}, {0, 0, 0.1173, 0, 0.7572, -0.4692, 0, -0.7572, -0.4692}, {}, {}};
const TestMolecule kMethane{
    {6, 1, 1, 1, 1},
    {0, 0, 0, 0.6276, 0.6276, 0.6276, -0.6276, -0.6276, 0.6276, -0.6276, 0.6276, -0.6276, 0.6276, -0.6276, -0.6276},
    {},
    {}};
const std::vector<double> kEthyleneXyz = {0, 0, 0.6695, 0, 0, -0.6695, 0, 0.9289, 1.2321,
                                          0, -0.9289, 1.2321, 0, 0.9289, -1.2321, 0, -0.9289, -1.2321};
const TestMolecule kEthylene{{6, 6, 1, 1, 1, 1}, kEthyleneXyz, {}, {}};
const TestMolecule kHcn{{1, 6, 7}, {0, 0, -1.6296, 0, 0, -0.5626, 0, 0, 0.5910}, {}, {}};
const TestMolecule kEthyleneTyped{{6, 6, 1, 1, 1, 1},
                                  kEthyleneXyz,
                                  {"C3", "C3", "H", "H", "H", "H"},
                                  {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 1}, {1, 5, 1}}};
// Acetylene typed, its C#C row present.
const TestMolecule kAcetyleneTyped{{6, 6, 1, 1},
                                   {0, 0, 0.6010, 0, 0, -0.6010, 0, 0, 1.6630, 0, 0, -1.6630},
                                   {"C2", "C2", "H", "H"},
                                   {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}}};
const TestMolecule kN2Typed{{7, 7}, {0, 0, 0, 0, 0, 1.098}, {"N1", "N1"}, {{0, 1, 1}}};
// The C=C row given to an sp3 type pair: a bond of 1.34 A under the 1.53 A row.
const TestMolecule kEthyleneMistyped{{6, 6, 1, 1, 1, 1},
                                     kEthyleneXyz,
                                     {"C4", "C4", "H", "H", "H", "H"},
                                     {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 1}, {1, 5, 1}}};

struct Mm0Case {
  const char* name;
  const char* set;
  TestMolecule molecule;
  int32_t kind, count, i, j;
};

TEST(ModelCoverage, Mm0PairsOutsideTheSet) {
  ASSERT_FALSE(kMm0ByElementText.empty()) << "tests/data/mm/mm0_by_element.dat not found";
  const std::vector<Mm0Case> cases = {
      {"N2, no N-N row", kMm0ByElement, kN2, kMmNoBondRow, 1, 0, 1},
      {"H2, an H-H repulsion without bond length", kMm0ByElement, kH2, kMmNoBondRow, 1, 0, 1},
      {"C2H4 on the C-C row of ethane", kMm0ByElement, kEthylene, kMmShortBond, 1, 0, 1},
      {"HCN on the C-N row of methylamine", kMm0ByElement, kHcn, kMmShortBond, 1, 1, 2},
      {"water", kMm0ByElement, kWater, kMmCovered, 0, -1, -1},
      {"methane (geminal H-H not at bonding distance)", kMm0ByElement, kMethane, kMmCovered, 0, -1, -1},
      {"C2H4 typed sp2", kMm0ByHybridisation, kEthyleneTyped, kMmCovered, 0, -1, -1},
      {"C2H2 typed sp", kMm0ByHybridisation, kAcetyleneTyped, kMmCovered, 0, -1, -1},
      {"N2 typed, no N1-N1 row", kMm0ByHybridisation, kN2Typed, kMmNoBondRow, 1, 0, 1},
      {"C2H4 typed sp3: every bond has a row, C-C far below it", kMm0ByHybridisation, kEthyleneMistyped,
       kMmShortBond, 1, 0, 1},
      {"C2H4 untyped: no bond list, the type-pair rows hold no bonds", kMm0ByHybridisation, kEthylene,
       kMmNoBondRow, 5, 0, 1},
  };
  for (const Mm0Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = read_mm0(c.set);
    Tables t = tables_of(c.molecule);
    const int32_t n = static_cast<int32_t>(c.molecule.z.size());
    std::vector<int32_t> types(n);
    mm0_assign_types(types.data(), nullptr, nullptr, c.molecule.z.data(), t.names.data(), d.get(), n);
    MmCoverageGap gap;
    EXPECT_EQ(mm0_find_coverage_gaps(&gap, d.get(), types.data(), t.xyz.data(), c.molecule.z.data(),
                                     t.partners.data(), t.values.data(), kSlots, n),
              c.count);
    EXPECT_EQ(gap.kind, c.kind);
    EXPECT_EQ(gap.count, c.count);
    EXPECT_EQ(gap.i, c.i);
    EXPECT_EQ(gap.j, c.j);
    if (c.kind == kMmShortBond) {
      EXPECT_LT(gap.r, kMmShortBondFactor * gap.reference);
    }
  }
}

// The MM set made from saturated molecules: one class per element, a bond row
// of the harmonic-over-r form per bonded element pair, none for H-H.
const char* kMmByElement = R"($mmdata
ta
  1 H
  6 C
  7 N
  8 O
ea  { e }
 H -0.46658185
 C -37.19839256
 N -53.71901016
 O -73.80415023
fa  { nv s ap op ae ce r0 }
 H 0 0 0 0 0 0 1
 C 0 0 0 0 0 0 1
 N 0 0 0 0 0 0 1
 O 0 0 0 0 0 0 1
eb  { mv m b0 b1 b2 a o ce ae }
 N 1 N 0 -1 0.01701205 0.66457622 0 0 2.76063391 0 0
 C 1 C 0 -1 -0.11618172 0.56495903 0 0 2.90967646 0 0
 C 1 H 0 -1 -0.16556944 0.49928635 0 0 2.05548171 0 0
 O 1 H 0 -1 -0.11296922 0.68771475 0 0 1.86917437 0 0
$end
)";
// A set without bond rows (a non-bonded model): not checked.
const char* kMmNonBonded = R"($mmdata
ta
  1 H
  7 N
ea  { e }
 H -0.5
 N -54.0
$end
)";

const TestMolecule kH2Bonded{{1, 1}, {0, 0, 0, 0, 0, 0.741}, {}, {{0, 1, 1}}};
const TestMolecule kN2Bonded{{7, 7}, {0, 0, 0, 0, 0, 1.098}, {}, {{0, 1, 1}}};
const TestMolecule kEthyleneBonded{
    {6, 6, 1, 1, 1, 1}, kEthyleneXyz, {}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 1}, {1, 5, 1}}};
const TestMolecule kWaterBonded{{8, 1, 1}, kWater.xyz, {}, {{0, 1, 1}, {0, 2, 1}}};
const TestMolecule kWaterUnbonded{{8, 1, 1}, kWater.xyz, {}, {}};
const TestMolecule kNoBonded{{7, 8}, {0, 0, 0, 0, 0, 1.45}, {}, {{0, 1, 1}}};

struct MmCase {
  const char* name;
  const char* set;
  TestMolecule molecule;
  int32_t kind, count;
};

TEST(ModelCoverage, MmPairsOutsideTheSet) {
  const std::vector<MmCase> cases = {
      {"H2 left unbonded (no H-H bond length in the typing)", kMmByElement, kH2, kMmNoBondRow, 1},
      {"N2 on the N-N row of hydrazine", kMmByElement, kN2Bonded, kMmShortBond, 1},
      {"C2H4 on the C-C row of ethane", kMmByElement, kEthyleneBonded, kMmShortBond, 1},
      {"water", kMmByElement, kWaterBonded, kMmCovered, 0},
      {"an N-O bond listed, no N-O row (the engine's to report)", kMmByElement, kNoBonded, kMmCovered, 0},
      {"water without bonds (no connect)", kMmByElement, kWaterUnbonded, kMmNoBondRow, 2},
      {"a non-bonded set", kMmNonBonded, kN2, kMmCovered, 0},
  };
  for (const MmCase& c : cases) {
    SCOPED_TRACE(c.name);
    MmData* d = mm_test::read_mmdata(c.set);
    ASSERT_NE(d, nullptr);
    Tables t = tables_of(c.molecule);
    const int32_t n = static_cast<int32_t>(c.molecule.z.size());
    std::vector<int32_t> numbers(n), groups(n);
    for (int32_t i = 0; i < n; ++i) {
      const char* symbol[9] = {"", "H", "", "", "", "", "C", "N", "O"};
      numbers[i] = mm_find_type(d, symbol[c.molecule.z[i]], c.molecule.z[i]);
      ASSERT_GE(numbers[i], 0);
      groups[i] = mm_types(d)[numbers[i]].group;
    }
    MmCoverageGap gap;
    EXPECT_EQ(mm_find_coverage_gaps(&gap, d, numbers.data(), groups.data(), t.xyz.data(), c.molecule.z.data(),
                                    t.partners.data(), t.values.data(), kSlots, n),
              c.count);
    EXPECT_EQ(gap.kind, c.kind);
    mem_release(d);
  }
}

TEST(ModelCoverage, BondingDistanceFollowsCovalentRadii) {
  EXPECT_TRUE(mm_at_bonding_distance(1, 1, 0.741 * kAngstrom));
  EXPECT_FALSE(mm_at_bonding_distance(1, 1, 1.78 * kAngstrom));  // geminal H-H of methane
  EXPECT_TRUE(mm_at_bonding_distance(6, 6, 1.54 * kAngstrom));
  EXPECT_FALSE(mm_at_bonding_distance(6, 6, 2.5 * kAngstrom));   // geminal C-C of propane
  EXPECT_FALSE(mm_at_bonding_distance(105, 6, 0.5));             // no radius: never
}

}  // namespace

namespace {

// A molecule by its types and bonds (all of bond value 1), for the angle
// check, which needs no coordinates.
struct TypedAngles {
  const char* name;
  std::vector<std::string> types;
  std::vector<std::array<int32_t, 2>> bonds;
  int32_t count;                 // untrained angles
  std::array<int32_t, 3> first;  // outer, centre, outer (0-based)
};

}  // namespace

TEST(ModelCoverage, MmAnglesOfUntrainedClassesOfTheShippedSet) {
  const std::string text = text_of(source_tree_file(__FILE__, "/mm/", "data/mm-b3lyp.dat"));
  MmData* d = mm_test::read_mmdata(text);
  ASSERT_NE(d, nullptr);
  std::FILE* f = text_file_coverage(text);
  std::vector<int32_t> trained(d->rows[kMmRowEc]);
  EXPECT_EQ(mm_read_angle_record(f, d, trained.data()), 1);
  std::fclose(f);
  // Every angle row has a count; the X-N3-Y class (C-N-C, C-N-N) has none.
  for (int32_t r = 0; r < d->rows[kMmRowEc]; ++r) EXPECT_GE(trained[r], 0) << "row " << r;
  const std::vector<TypedAngles> cases = {
      {"hydrazine (training molecule)", {"N3", "N3", "H", "H", "H", "H"},
       {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}}, 0, {-1, -1, -1}},
      {"methylamine (training molecule)", {"C4", "N3", "H", "H", "H", "H", "H"},
       {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {1, 6}}, 0, {-1, -1, -1}},
      {"methylhydrazine: C-N-N", {"C4", "N3", "N3", "H", "H", "H", "H", "H", "H"},
       {{0, 1}, {1, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 6}, {2, 7}, {2, 8}}, 1, {0, 1, 2}},
      {"trimethylamine: three C-N-C", {"N3", "C4", "C4", "C4", "H", "H", "H", "H", "H", "H", "H", "H", "H"},
       {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}, {3, 10}, {3, 11}, {3, 12}},
       3, {1, 0, 2}},
  };
  for (const TypedAngles& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.types.size());
    std::vector<int32_t> groups(n), partners(kSlots * n, -1), values(kSlots * n, 0), used(n, 0);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t t = mm_find_type(d, c.types[i].c_str(), 0);
      ASSERT_GE(t, 0);
      groups[i] = mm_types(d)[t].group;
    }
    for (const auto& b : c.bonds)
      for (int s = 0; s < 2; ++s) {
        partners[kSlots * b[s] + used[b[s]]] = b[1 - s];
        values[kSlots * b[s] + used[b[s]]++] = 1;
      }
    MmCoverageGap gap;
    EXPECT_EQ(mm_find_angle_gaps(&gap, d, trained.data(), groups.data(), partners.data(), values.data(), kSlots, n),
              c.count);
    // Without the record nothing is checked; a row without a count is
    // reported apart, as unrecorded.
    MmCoverageGap none, unrecorded;
    EXPECT_EQ(mm_find_angle_gaps(&none, d, nullptr, groups.data(), partners.data(), values.data(), kSlots, n), 0);
    const std::vector<int32_t> unknown(trained.size(), -1);
    EXPECT_EQ(mm_find_angle_gaps(&none, d, unknown.data(), groups.data(), partners.data(), values.data(), kSlots, n,
                                 &unrecorded),
              0);
    EXPECT_GT(unrecorded.count, 0);
    EXPECT_EQ(unrecorded.kind, kMmUnrecordedAngle);
    if (c.count == 0) continue;
    EXPECT_EQ(gap.kind, kMmUntrainedAngle);
    EXPECT_EQ(gap.centre, c.first[1]);
    EXPECT_EQ(std::min(gap.i, gap.j), std::min(c.first[0], c.first[2]));
    EXPECT_EQ(std::max(gap.i, gap.j), std::max(c.first[0], c.first[2]));
    EXPECT_EQ(trained[gap.row], 0);
  }
  mem_release(d);
}

TEST(ModelCoverage, MmAngleRecordLines) {
  MmData* d = mm_test::read_mmdata(text_of(source_tree_file(__FILE__, "/mm/", "data/mm-b3lyp.dat")));
  ASSERT_NE(d, nullptr);
  std::vector<int32_t> trained(d->rows[kMmRowEc]);
  const std::string head = "$mmdata\n$end\n$mmangles\n# counts\n";
  struct Line {
    const char* text;
    int32_t status;
  };
  const std::vector<Line> lines = {
      {"", 1},                       // an empty record
      {" C4 1 N3 1 C4 0\n", 1},      // a row of the set
      {" C4 1 N3 1 C4\n", -1},       // no count
      {" C4 1 N3 2 C4 3\n", -1},     // no such row
      {" C4 1 N3 1 C4 -2\n", -1},    // a negative count
      {" XX 1 N3 1 C4 3\n", -1},     // no such type
      // No "$end": the next group's head comes first, or the file ends.
      {" C4 1 N3 1 C4 0\n$mmfrag\n", -1},
      {" C4 1 N3 1 C4\n$mmfrag\n", -1},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.text);
    std::FILE* f = text_file_coverage(head + l.text + "$end\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm_read_angle_record(f, d, trained.data()), l.status);
    const std::string out = testing::internal::GetCapturedStdout();
    if (l.status < 0) {
      EXPECT_NE(out.find("group '$mmangles'"), std::string::npos) << out;
    }
    std::fclose(f);
  }
  for (const char* tail : {"$mmfrag\n$end\n", ""}) {
    std::FILE* f = text_file_coverage(head + " C4 1 N3 1 C4 0\n" + tail);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm_read_angle_record(f, d, trained.data()), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(*tail ? "group '$mmangles' has no '$end': '$mmfrag', the head of the next group"
                             : "group '$mmangles' has no '$end': the file ends inside it"),
              std::string::npos)
        << out;
    std::fclose(f);
  }
  std::FILE* f = text_file_coverage("$mmdata\n$end\n");
  EXPECT_EQ(mm_read_angle_record(f, d, trained.data()), 0);
  std::fclose(f);
  mem_release(d);
}
}  // namespace kelvane
