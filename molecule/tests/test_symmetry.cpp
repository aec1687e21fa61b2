/*
 * Checks the point group search on molecules of known symmetry. Builders make a Structure, moved
 * optionally turns and shifts it, and find runs the search on a copy and collects symbol, counts
 * and new coordinates in a Result. The symbol alone would not show that the coordinates are right,
 * so largest_image_error rebuilds the group from the symbol and applies its operations to the
 * returned atoms. That works because the search returns the atoms in its standard frame and in the
 * input order. The last test covers the symbols and group sizes by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "molecule/symmetry.h"
#include "molecule/tests/molecule_test_support.h"

namespace kelvane {
namespace {

// Coordinates in bohr, three in a row per atom, so atom i starts at xyz[3 * i]. Going through add
// keeps the two arrays in step.
struct Structure {
  std::vector<int32_t> Z;
  std::vector<double> xyz;
  void add(int32_t z, double x, double y, double w) {
    Z.push_back(z);
    xyz.insert(xyz.end(), {x, y, w});
  }
  int32_t n() const { return static_cast<int32_t>(Z.size()); }
};

// A fixed general rotation and shift, so that no element lies along a
// coordinate axis of the input.
Structure moved(const Structure& s) {
  const double a = 0.7, b = -1.1, c = 0.4;
  const double Rz[9] = {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
  const double Ry[9] = {std::cos(b), 0, std::sin(b), 0, 1, 0, -std::sin(b), 0, std::cos(b)};
  const double Rx[9] = {1, 0, 0, 0, std::cos(c), -std::sin(c), 0, std::sin(c), std::cos(c)};
  Structure out = s;
  for (int32_t i = 0; i < s.n(); ++i) {
    double p[3] = {s.xyz[3 * i], s.xyz[3 * i + 1], s.xyz[3 * i + 2]};
    // The turns are applied in the order z, y, x, and the shift comes after them. Another order
    // would give a different, equally valid orientation.
    for (const double* R : {Rz, Ry, Rx}) {
      // The three rows all need the old p, so the product is built in q and copied back
      // afterwards.
      double q[3];
      for (int r = 0; r < 3; ++r) q[r] = R[3 * r] * p[0] + R[3 * r + 1] * p[1] + R[3 * r + 2] * p[2];
      for (int r = 0; r < 3; ++r) p[r] = q[r];
    }
    out.xyz[3 * i] = p[0] + 0.3;
    out.xyz[3 * i + 1] = p[1] - 1.2;
    out.xyz[3 * i + 2] = p[2] + 2.0;
  }
  return out;
}

struct Result {
  std::string symbol;
  int32_t operations = 0;
  int32_t unique = -1;
  std::vector<double> xyz;
};

// The structure is taken by value because the search overwrites the coordinates; the caller's copy
// stays as it was. The atom map is required by the call but not kept.
Result find(Structure s, double t = 0.01) {
  Result r;
  std::vector<int32_t> map(s.n());
  char symbol[16] = "";
  r.unique = mol_find_symmetry(s.xyz.data(), s.Z.data(), map.data(), symbol, &r.operations, t,
                               s.n());
  r.symbol = symbol;
  r.xyz = s.xyz;
  return r;
}

// Largest distance between an operation's image of an atom and the nearest
// atom of the same element, over the whole group.
double largest_image_error(const Result& r, const Structure& s) {
  char letter, suffix;
  int32_t order;
  (void)letter;
  // Rebuild the group of the result's symbol in the standard frame.
  const std::string& sym = r.symbol;
  letter = sym[0];
  size_t k = 1;
  // Order 0 stays for symbols without a number, such as Td, Oh or Cs. C2v is split into 'C', 2 and
  // 'v'; a symbol without a suffix, such as C1, gives suffix 0.
  order = 0;
  if (k < sym.size() && sym[k] == '*') {
    // The infinite axis of a linear molecule is represented by a twofold one, which fits the 8
    // operations expected for D*h and 4 for C*v.
    order = 2;
    ++k;
  }
  while (k < sym.size() && std::isdigit(static_cast<unsigned char>(sym[k]))) order = 10 * order + (sym[k++] - '0');
  suffix = k < sym.size() ? sym[k] : 0;
  // Room for three generators and for 120 operations of nine numbers, the size of Ih, the largest
  // group tested.
  double g[27], ops[9 * 120];
  int32_t axes, origin;
  int32_t ng = mol_sym_generators(g, &axes, &origin, letter, order, suffix);
  int32_t count = mol_sym_close_group(ops, g, ng);
  double worst = 0;
  for (int32_t o = 0; o < count; ++o)
    for (int32_t i = 0; i < s.n(); ++i) {
      const double* p = r.xyz.data() + 3 * i;
      double q[3];
      for (int a = 0; a < 3; ++a)
        q[a] = ops[9 * o + 3 * a] * p[0] + ops[9 * o + 3 * a + 1] * p[1] + ops[9 * o + 3 * a + 2] * p[2];
      // Atom i itself has the right element, so best ends as a real distance even when the image
      // hits nothing.
      double best = 1e300;
      for (int32_t j = 0; j < s.n(); ++j) {
        if (s.Z[j] != s.Z[i]) continue;
        const double* x = r.xyz.data() + 3 * j;
        best = std::fmin(best, std::hypot(q[0] - x[0], std::hypot(q[1] - x[1], q[2] - x[2])));
      }
      worst = std::fmax(worst, best);
    }
  return worst;
}

Structure water() {
  Structure s;
  s.add(8, 0, 0, 0.2217);
  s.add(1, 0, 1.4309, -0.8867);
  s.add(1, 0, -1.4309, -0.8867);
  return s;
}

Structure ammonia() {
  Structure s;
  s.add(7, 0, 0, 0.2);
  for (int k = 0; k < 3; ++k) s.add(1, 1.77 * std::cos(2 * M_PI * k / 3), 1.77 * std::sin(2 * M_PI * k / 3), -0.5);
  return s;
}

Structure methane() {
  Structure s;
  s.add(6, 0, 0, 0);
  const double a = 1.19;
  s.add(1, a, a, a);
  s.add(1, a, -a, -a);
  s.add(1, -a, a, -a);
  s.add(1, -a, -a, a);
  return s;
}

Structure benzene() {
  Structure s;
  for (int k = 0; k < 6; ++k) s.add(6, 2.64 * std::cos(M_PI * k / 3), 2.64 * std::sin(M_PI * k / 3), 0);
  for (int k = 0; k < 6; ++k) s.add(1, 4.69 * std::cos(M_PI * k / 3), 4.69 * std::sin(M_PI * k / 3), 0);
  return s;
}

Structure sf6() {
  Structure s;
  s.add(16, 0, 0, 0);
  const double r = 2.95;
  for (int a = 0; a < 3; ++a)
    for (double sign : {1.0, -1.0}) {
      double p[3] = {0, 0, 0};
      p[a] = sign * r;
      s.add(9, p[0], p[1], p[2]);
    }
  return s;
}

// Twelve vertices, the cyclic permutations of (0, ±1, ±phi) times r, around a central atom of the
// same element. No operation can take the centre to a vertex, hence two unique atoms.
Structure icosahedron() {
  Structure s;
  const double phi = (1 + std::sqrt(5.0)) / 2, r = 2.0;
  s.add(18, 0, 0, 0);
  for (double a : {1.0, -1.0})
    for (double b : {phi, -phi}) {
      s.add(18, 0, a * r, b * r);
      s.add(18, a * r, b * r, 0);
      s.add(18, b * r, 0, a * r);
    }
  return s;
}

class SymmetryTest : public ::testing::Test {
 protected:
  void SetUp() override { molecule_test::ensure_runtime(); }
};

TEST_F(SymmetryTest, PointGroupsOfStandardMolecules) {
  struct Case {
    const char* name;
    Structure s;
    const char* symbol;
    int32_t operations, unique;
  };
  Structure co2;
  // CO2 lies along the (1, 1, 1) diagonal, so its axis is off the coordinate axes even before it
  // is moved.
  co2.add(6, 0, 0, 0);
  co2.add(8, 1.3, 1.3, 1.3);
  co2.add(8, -1.3, -1.3, -1.3);
  Structure hcn;
  hcn.add(1, 0, 0, -2.0);
  hcn.add(6, 0, 0, 0);
  hcn.add(7, 0, 0, 2.2);
  Structure atom;
  atom.add(10, 0.5, 0.5, 0.5);
  const std::vector<Case> cases = {
      {"water", water(), "C2v", 4, 2},         {"ammonia", ammonia(), "C3v", 6, 2},
      {"methane", methane(), "Td", 24, 2},     {"benzene", benzene(), "D6h", 24, 2},
      {"SF6", sf6(), "Oh", 48, 2},             {"Ar13", icosahedron(), "Ih", 120, 2},
      {"CO2", co2, "D*h", 8, 2},               {"HCN", hcn, "C*v", 4, 3},
      {"atom", atom, "D*h", 8, 1},
  };
  for (const Case& c : cases)
    for (bool rotate : {false, true}) {
      Structure s = rotate ? moved(c.s) : c.s;
      Result r = find(s);
      EXPECT_EQ(r.symbol, c.symbol) << c.name << (rotate ? " (moved)" : "");
      EXPECT_EQ(r.operations, c.operations) << c.name;
      EXPECT_EQ(r.unique, c.unique) << c.name;
      // Here s supplies just the elements; the positions tested are those in r.
      EXPECT_LT(largest_image_error(r, s), 1e-12) << c.name;
    }
  // The single atom ends at the origin.
  Result r = find(atom);
  EXPECT_EQ(r.xyz[0], 0.0);
  EXPECT_EQ(r.xyz[1], 0.0);
  EXPECT_EQ(r.xyz[2], 0.0);
}

TEST_F(SymmetryTest, DistortedInputIsSymmetrisedExactly) {
  // Errors of up to 1.5e-3 bohr with the tolerance 0.01.
  const double noise[12] = {1e-3, -0.5e-3, 1.5e-3, -1e-3, 0.5e-3, 0, 0.75e-3, -1.25e-3, 0.5e-3, -0.5e-3, 1e-3, 0.25e-3};
  Structure s = ammonia();
  for (int k = 0; k < 12; ++k) s.xyz[k] += noise[k];
  Result r = find(moved(s));
  EXPECT_EQ(r.symbol, "C3v");
  // The limit is ten orders of magnitude below the noise put in, so it holds only if the returned
  // coordinates were moved to exact symmetry, not merely accepted within the tolerance.
  EXPECT_LT(largest_image_error(r, s), 1e-13);
  // The three N-H distances are now equal.
  auto d = [&](int i) {
    return std::hypot(r.xyz[3 * i] - r.xyz[0], std::hypot(r.xyz[3 * i + 1] - r.xyz[1], r.xyz[3 * i + 2] - r.xyz[2]));
  };
  EXPECT_NEAR(d(1), d(2), 1e-13);
  EXPECT_NEAR(d(1), d(3), 1e-13);
  // Beyond the tolerance the group is lowered.
  Structure w = water();
  // Index 5 is z of the first hydrogen. The shift is five times the tolerance, so the hydrogens
  // are no longer equivalent; three atoms still lie in a plane, which leaves that mirror and the
  // identity.
  w.xyz[5] += 0.05;
  Result low = find(w);
  EXPECT_EQ(low.symbol, "Cs");
  EXPECT_EQ(low.operations, 2);
}

TEST_F(SymmetryTest, DifferentElementsAreNeverEquivalent) {
  // A square of alternating elements: D4h by position, D2h by elements.
  Structure s;
  // A quarter turn takes carbon to nitrogen and is ruled out, while half turns keep the elements
  // in place. Each element's pair is one set, giving two unique atoms.
  s.add(6, 2, 0, 0);
  s.add(7, 0, 2, 0);
  s.add(6, -2, 0, 0);
  s.add(7, 0, -2, 0);
  Result r = find(s);
  EXPECT_EQ(r.symbol, "D2h");
  EXPECT_EQ(r.unique, 2);
  // HOCl-like: no operation may swap H and Cl.
  Structure h2;
  // Atoms 1 and 9 sit at mirrored positions, so position alone would give C2v. With the elements
  // compared, the molecular plane remains and all three atoms are unique.
  h2.add(8, 0, 0, 0.2);
  h2.add(1, 0, 1.5, -0.8);
  h2.add(9, 0, -1.5, -0.8);
  Result cs = find(h2);
  EXPECT_EQ(cs.symbol, "Cs");
  EXPECT_EQ(cs.unique, 3);
}

TEST_F(SymmetryTest, SymbolsAndGenerators) {
  EXPECT_STREQ(mol_sym_symbol('C', 2, 'v'), "C2v");
  // Order -1 is written as '*', order 0 leaves the number out, and suffix 0 adds no letter.
  EXPECT_STREQ(mol_sym_symbol('D', -1, 'h'), "D*h");
  EXPECT_STREQ(mol_sym_symbol('C', 0, 's'), "Cs");
  EXPECT_STREQ(mol_sym_symbol('S', 4, 0), "S4");
  struct Case {
    char letter;
    int32_t order;
    char suffix;
    int32_t size;
  };
  // Sizes follow from the order n: n for Cn and even Sn, 2n for Cnv, Cnh and Dn, 4n for Dnh and
  // Dnd. D4d thus has 16.
  for (const Case& c : {Case{'C', 1, 0, 1}, Case{'C', 0, 's', 2}, Case{'C', 0, 'i', 2},
                        Case{'C', 5, 0, 5}, Case{'C', 4, 'v', 8}, Case{'C', 3, 'h', 6},
                        Case{'S', 6, 0, 6}, Case{'D', 3, 0, 6}, Case{'D', 5, 'h', 20},
                        Case{'D', 4, 'd', 16}, Case{'T', 0, 0, 12}, Case{'T', 0, 'd', 24},
                        Case{'T', 0, 'h', 24}, Case{'O', 0, 0, 24}, Case{'O', 0, 'h', 48},
                        Case{'I', 0, 0, 60}, Case{'I', 0, 'h', 120}}) {
    double g[27], ops[9 * 120];
    int32_t axes, origin;
    int32_t ng = mol_sym_generators(g, &axes, &origin, c.letter, c.order, c.suffix);
    // A negative count means that the symbol was refused; the assertion stops before it is passed
    // on as a number of generators.
    ASSERT_GE(ng, 0) << c.letter << c.order << c.suffix;
    EXPECT_EQ(mol_sym_close_group(ops, g, ng), c.size) << c.letter << c.order << c.suffix;
  }
  double g[27];
  int32_t axes, origin;
  // An odd order is refused for S: S3 would generate the same group as C3h.
  EXPECT_EQ(mol_sym_generators(g, &axes, &origin, 'S', 3, 0), -1);
  EXPECT_EQ(mol_sym_generators(g, &axes, &origin, 'X', 2, 0), -1);
}

}  // namespace
}  // namespace kelvane
