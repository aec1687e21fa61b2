// Rings and bond environments of molecules, the records of what a set's
// training molecules held, and reading those records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "mm/environments.h"

namespace kelvane {
namespace {

constexpr int32_t kEnvironmentSlots = 5;

// A molecule by its atomic numbers, type names and bonds (0-based, value).
struct EnvGraph {
  std::vector<int32_t> z;
  std::vector<std::string> types;
  std::vector<std::array<int32_t, 3>> bonds;
};

MmBondGraph env_graph_of(const EnvGraph& m) {
  const int32_t n = static_cast<int32_t>(m.z.size());
  std::vector<int32_t> partners(kEnvironmentSlots * n, -1), values(kEnvironmentSlots * n, 0), used(n, 0);
  for (const auto& b : m.bonds)
    for (int s = 0; s < 2; ++s) {
      partners[kEnvironmentSlots * b[s] + used[b[s]]] = b[1 - s];
      values[kEnvironmentSlots * b[s] + used[b[s]]++] = b[2];
    }
  return mm_bond_graph(partners.data(), values.data(), kEnvironmentSlots, n);
}

// Bonds `count` new hydrogens to atom a.
void add_hydrogens(EnvGraph* m, int32_t a, int32_t count) {
  for (int32_t j = 0; j < count; ++j) {
    m->bonds.push_back({a, static_cast<int32_t>(m->z.size()), 1});
    m->z.push_back(1);
  }
}

// A ring of `size` atoms of z (bonds of value 1) with `h` hydrogens on each.
EnvGraph ring_of(int32_t size, int32_t z, int32_t h) {
  EnvGraph m;
  for (int32_t k = 0; k < size; ++k) {
    m.z.push_back(z);
    m.bonds.push_back({k, (k + 1) % size, 1});
  }
  for (int32_t k = 0; k < size; ++k) add_hydrogens(&m, k, h);
  return m;
}

// Cubane: carbons on the corners of a cube (bit patterns, edges between
// corners one bit apart), a hydrogen on each.
EnvGraph env_cubane() {
  EnvGraph m;
  for (int32_t k = 0; k < 8; ++k) m.z.push_back(6);
  for (int32_t a = 0; a < 8; ++a)
    for (int32_t bit = 1; bit < 8; bit <<= 1)
      if ((a ^ bit) > a) m.bonds.push_back({a, a ^ bit, 1});
  for (int32_t a = 0; a < 8; ++a) add_hydrogens(&m, a, 1);
  return m;
}

// Naphthalene: two six-rings sharing the bond 0-5 (atoms 0..9, the
// hydrogens after them).
EnvGraph env_naphthalene() {
  EnvGraph m;
  for (int32_t k = 0; k < 10; ++k) m.z.push_back(6);
  const int32_t ring_bonds[11][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0},
                                     {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}};
  for (const auto& b : ring_bonds) m.bonds.push_back({b[0], b[1], 1});
  for (int32_t a : {1, 2, 3, 4, 6, 7, 8, 9}) add_hydrogens(&m, a, 1);
  return m;
}

// Furan and tetrahydrofuran: the oxygen first, four carbons with one or two
// hydrogens.
EnvGraph env_five_ring_ether(int32_t h) {
  EnvGraph m = ring_of(5, 6, 0);
  m.z[0] = 8;
  for (int32_t k = 1; k < 5; ++k) add_hydrogens(&m, k, h);
  return m;
}

TEST(MmEnvironments, RingKinds) {
  struct Case {
    const char* name;
    EnvGraph m;
    std::vector<std::string> kinds;  // every ring found, sorted
  };
  EnvGraph butane = {{6, 6, 6, 6}, {}, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}}};
  EnvGraph toluene = ring_of(6, 6, 0);
  for (int32_t k = 1; k < 6; ++k) add_hydrogens(&toluene, k, 1);
  toluene.bonds.push_back({0, 11, 1});
  toluene.z.push_back(6);
  add_hydrogens(&toluene, 11, 3);
  const std::vector<Case> cases = {
      {"butane: no ring", butane, {}},
      {"cyclopropane", ring_of(3, 6, 2), {"3 sss"}},
      {"cyclobutane", ring_of(4, 6, 2), {"4 ssss"}},
      {"cyclobutadiene", ring_of(4, 6, 1), {"4 uuuu"}},
      {"benzene", ring_of(6, 6, 1), {"6 uuuuuu"}},
      {"toluene: the ring, not the methyl", toluene, {"6 uuuuuu"}},
      {"planar cyclooctatetraene", ring_of(8, 6, 1), {"8 uuuuuuuu"}},
      {"[18]annulene", ring_of(18, 6, 1), {"18 uuuuuuuuuuuuuuuuuu"}},
      {"furan: the oxygen saturated", env_five_ring_ether(1), {"5 suuuu"}},
      {"tetrahydrofuran", env_five_ring_ether(2), {"5 sssss"}},
      {"naphthalene: two six-rings", env_naphthalene(), {"6 uuuuuu", "6 uuuuuu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.m.z.size());
    std::vector<MmRing> rings = mm_find_rings(env_graph_of(c.m), c.m.z.data(), n);
    std::vector<std::string> kinds;
    for (const MmRing& r : rings) {
      kinds.push_back(r.kind);
      EXPECT_EQ(r.atoms.size(), static_cast<size_t>(std::stoi(r.kind)));
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, c.kinds);
  }
  // Cubane: its faces are four-rings; each of its twelve bonds lies in one
  // found (at least three faces, no larger ring).
  const EnvGraph c = env_cubane();
  const std::vector<MmRing> rings = mm_find_rings(env_graph_of(c), c.z.data(), 16);
  EXPECT_GE(rings.size(), 3u);
  for (const MmRing& r : rings) EXPECT_EQ(r.kind, "4 ssss");
  // A mixed ring reads its pattern from the least rotation and reflection,
  // its atoms in that order: cyclohexene's two alkene carbons (0 and 1).
  EnvGraph hexene = ring_of(6, 6, 0);
  for (int32_t k = 0; k < 6; ++k) add_hydrogens(&hexene, k, k < 2 ? 1 : 2);
  const std::vector<MmRing> r6 = mm_find_rings(env_graph_of(hexene), hexene.z.data(), static_cast<int32_t>(hexene.z.size()));
  ASSERT_EQ(r6.size(), 1u);
  EXPECT_EQ(r6[0].kind, "6 ssssuu");
  EXPECT_EQ(r6[0].atoms.size(), 6u);
  EXPECT_TRUE(r6[0].atoms[4] <= 1 && r6[0].atoms[5] <= 1);
}

TEST(MmEnvironments, RingFusions) {
  // Naphthalene's two six-rings share the bond 0-5; benzene has no fusion;
  // cubane's faces share their edges.
  const EnvGraph n = env_naphthalene();
  const std::vector<MmRing> rings = mm_find_rings(env_graph_of(n), n.z.data(), static_cast<int32_t>(n.z.size()));
  const std::vector<MmRingFusion> fused = mm_ring_fusions(rings);
  ASSERT_EQ(fused.size(), 1u);
  EXPECT_EQ(fused[0].kind, "6+6 uuuuuu+uuuuuu");
  EXPECT_EQ(fused[0].i, 0);
  EXPECT_EQ(fused[0].j, 5);
  const EnvGraph b = ring_of(6, 6, 1);
  EXPECT_TRUE(mm_ring_fusions(mm_find_rings(env_graph_of(b), b.z.data(), 12)).empty());
  const EnvGraph c = env_cubane();
  const std::vector<MmRingFusion> faces = mm_ring_fusions(mm_find_rings(env_graph_of(c), c.z.data(), 16));
  EXPECT_GE(faces.size(), 3u);
  for (const MmRingFusion& f : faces) EXPECT_EQ(f.kind, "4+4 ssss+ssss");
  // A five-ring with an N-H fused to a six-ring of unsaturated atoms (a
  // purine's skeleton): the lesser kind first.
  EnvGraph p;
  p.z = {7, 6, 7, 6, 6, 6, 7, 6, 7};
  p.types.assign(9, "");
  const int32_t bonds[10][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {4, 6}, {6, 7}, {7, 8}, {8, 3}};
  for (const auto& e : bonds) p.bonds.push_back({e[0], e[1], 1});
  for (int32_t a : {1, 5, 7, 8}) add_hydrogens(&p, a, 1);
  const std::vector<MmRingFusion> purine = mm_ring_fusions(mm_find_rings(env_graph_of(p), p.z.data(), 13));
  ASSERT_EQ(purine.size(), 1u);
  EXPECT_EQ(purine[0].kind, "5+6 suuuu+uuuuuu");
}

TEST(MmEnvironments, BondEnvironmentKeys) {
  struct Case {
    const char* name;
    EnvGraph m;
    std::vector<std::string> keys;  // every bond's, sorted
  };
  // Ethanol: C C O, then the hydrogens (three on C1, two on C2, one on O).
  const EnvGraph ethanol = {{6, 6, 8, 1, 1, 1, 1, 1, 1},
                         {"C4", "C4", "O2", "H", "H", "H", "H", "H", "H"},
                         {{0, 1, 1}, {1, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {1, 6, 2}, {1, 7, 2}, {2, 8, 1}}};
  // Ethylene glycol: O C C O, a hydrogen on each oxygen (the C-H bonds left
  // out).
  const EnvGraph glycol = {{8, 6, 6, 8, 1, 1},
                        {"O2", "C4", "C4", "O2", "H", "H"},
                        {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {0, 4, 1}, {3, 5, 1}}};
  // Dimethylamine's heavy atoms and its N-H: the nitrogen end lists all.
  const EnvGraph amine = {{6, 7, 6, 1}, {"C4", "N3", "C4", "H"}, {{0, 1, 1}, {1, 2, 1}, {1, 3, 1}}};
  // Oxirane's ring (C C O, the hydrogens left out) and cyclopropane-1,2-diol's
  // (C C C, an O-H on each of the first two carbons): both C-C bonds have an
  // oxygen at each end, in the ring in the one and outside it in the other.
  const EnvGraph oxirane = {{6, 6, 8}, {"C4", "C4", "O2"}, {{0, 1, 11}, {1, 2, 11}, {2, 0, 11}}};
  const EnvGraph diol = {{6, 6, 6, 8, 8, 1, 1},
                         {"C4", "C4", "C4", "O2", "O2", "H", "H"},
                         {{0, 1, 11}, {1, 2, 11}, {2, 0, 11}, {0, 3, 1}, {1, 4, 1}, {3, 5, 1}, {4, 6, 1}}};
  const std::vector<Case> cases = {
      {"ethanol: the C-C bond beside the oxygen, the alcohol's C-O and O-H",
       ethanol,
       {"C4 1 C4 - O2", "C4 1 H - -", "C4 1 H - -", "C4 1 H - -", "C4 1 O2 - H", "C4 2 H O2 -", "C4 2 H O2 -",
        "H 1 O2 - C4"}},
      {"ethylene glycol: a C-C bond with an oxygen at both ends", glycol,
       {"C4 1 C4 O2 O2", "C4 1 O2 - H", "C4 1 O2 - H", "H 1 O2 - C4", "H 1 O2 - C4"}},
      {"dimethylamine: a secondary amine", amine, {"C4 1 N3 - C4,H", "C4 1 N3 - C4,H", "H 1 N3 - C4,C4"}},
      {"oxirane: the ring oxygen beside the C-C and each ring C-O", oxirane,
       {"C4 11 C4 O2* O2*", "C4 11 O2 - C4*", "C4 11 O2 - C4*"}},
      {"cyclopropane-1,2-diol: the hydroxyls beside the ring C-C are not ring atoms", diol,
       {"C4 1 O2 - H", "C4 1 O2 - H", "C4 11 C4 - O2", "C4 11 C4 - O2", "C4 11 C4 O2 O2", "H 1 O2 - C4",
        "H 1 O2 - C4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = static_cast<int32_t>(c.m.z.size());
    std::vector<std::string> keys;
    for (const MmBondEnvironment& b : mm_bond_environments(env_graph_of(c.m), c.m.z.data(), c.m.types, n)) {
      keys.push_back(b.key);
      EXPECT_LT(b.i, b.j);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(MmEnvironments, RecordGroups) {
  struct Case {
    const char* text;
    int32_t status;
    const char* said;  // part of the message (status -1)
    size_t entries;
  };
  const std::vector<Case> cases = {
      {"$mmrings\n# kinds\n 5 suuuu 6\n 6 uuuuuu 7\n$end\n", 1, "", 2},
      {"$mmrings\n$end\n", 1, "", 0},
      {"$other\n$end\n", 0, "", 0},
      {"$mmrings\n 5 suuuu\n$end\n", -1, "cannot be read at '5 suuuu", 0},
      {"$mmrings\n 5 suuuu -1\n$end\n", -1, "cannot be read at '5 suuuu -1'", 0},
      {"$mmrings\n 5 suuuu 6\n", -1, "group '$mmrings' has no '$end': the file ends inside it", 0},
      {"$mmrings\n 5 suuuu 6\n$mmbonds\n C4 1 C4 - - 3\n$end\n", -1,
       "group '$mmrings' has no '$end': '$mmbonds', the head of the next group, comes before one", 0},
      {"$mmrings\n 5 suuuu 6 # a comment $x\n$end\n", 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* f = std::tmpfile();
    std::fputs(c.text, f);
    std::fseek(f, 3, SEEK_SET);
    MmEnvironmentRecord record;
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm_read_environment_group(f, "mmrings", 3, &record), c.status);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::ftell(f), 3) << "the file's position is kept";
    std::fclose(f);
    if (c.status < 0) {
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    } else {
      EXPECT_EQ(record.size(), c.entries);
    }
  }
}

}  // namespace
}  // namespace kelvane
