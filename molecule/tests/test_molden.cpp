// Molden output and the orbital-energy table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/molden.h"
#include "molecule/tests/basis_test_support.h"

namespace kelvane {
namespace {

using namespace basis_test;

std::string format(const char* f, double a, double b) {
  char text[128];
  std::snprintf(text, sizeof text, f, a, b);
  return text;
}

// Coefficient of a normalised primitive: c (pi / 2a)^(3/4) for s and
// c sqrt(3/2) pi^(3/4) (2a)^(-5/4) for p, from the Gaussian integrals.
double s_factor(double a) { return std::pow(M_PI / (2 * a), 0.75); }
double p_factor(double a) { return std::sqrt(1.5) * std::pow(M_PI, 0.75) * std::pow(2 * a, -1.25); }

// Oxygen with an s shell and a p shell that share the exponent 1.0 (so
// each leaves one of the atom's three primitives unused) and hydrogen with
// one s shell: 5 functions.
class Molden : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_runtime();
    mark_ = mem_hook(nullptr, 8, 1);
    write_molecule({{8, 0, 0, 0.1}, {1, 0, 1.4, -0.8}});
    Molecule* mol = mol_read(0, "Molecule");
    RawShell o[2] = {raw(0, {{5.0, 0.5}, {1.0, 0.6}}), raw(1, {{1.0, 0.8}, {0.3, 0.3}})};
    RawShell h[1] = {raw(0, {{1.5, 0.4}, {0.3, 0.7}})};
    AtomBasis* kinds[2] = {bas_build_atom_block(o, 2, 0), bas_build_atom_block(h, 1, 0)};
    const int32_t map[2] = {0, 1};
    Basis* b = bas_assemble(2, map, kinds, mol->xyz);
    bas_write("Basis", b);
    // Orbital i has coefficients 10 i + f over the functions f.
    std::vector<double> c(25), e = {-20.5, -1.25, -0.5, 0.25, 0.75}, occ = {2, 1.5, 0.5, 0, 0};
    for (int i = 0; i < 5; ++i)
      for (int f = 0; f < 5; ++f) c[5 * i + f] = 10 * i + f + 0.125;
    write("Ca", c);
    for (double& x : c) x = -x;
    write("Cb", c);
    write("ea", e);
    for (double& x : e) x -= 1;
    write("eb", e);
    write("on", occ);
  }
  void TearDown() override {
    mem_release(mark_);
    for (const char* name : {"on", "eb", "ea", "Cb", "Ca", "Basis", "Molecule"})
      if (rec_exists(name)) rec_free(name);
  }
  static void write(const char* name, const std::vector<double>& v) {
    if (rec_exists(name)) rec_free(name);
    rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
  }
  static std::string molden(const char* c2, const char* e2, int32_t na, int32_t nb, int32_t single,
                            int32_t count, int32_t mode, const char* e1 = "ea") {
    return printed([&] { out_write_molden("Molecule", "Basis", "Ca", c2, e1, e2, na, nb, single, count, mode); });
  }
  void* mark_ = nullptr;
};

// The lines of orbital j of a set: its value lines and rotated coefficients.
std::string orbital(const char* spin, double energy, double occupation, double sign, int j) {
  std::string s = "mos>Sym=C1\n";
  s += format("mos>Ene=%14.7lf\n", energy, 0);
  s += std::string("mos>Spin=") + spin + "\n";
  s += format("mos>Occup=%10.8lf\n", occupation, 0);
  // Stored order O s, O p (z, x, y), H s; printed O s, O p (x, y, z), H s.
  const int order[5] = {0, 2, 3, 1, 4};
  for (int k = 0; k < 5; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "mos>%4d %12.8lf\n", k + 1, sign * (10 * j + order[k] + 0.125));
    s += line;
  }
  return s;
}

TEST_F(Molden, AtomsBasisAndUnrestrictedOrbitals) {
  const std::string out = molden("Cb", "eb", 3, 2, 0, 0, 1);
  std::string head =
      "mos>[Molden Format]\nmos>[Atoms] AU\n"
      "mos>  O   1   8    0.00000000    0.00000000    0.10000000\n"
      "mos>  H   2   1    0.00000000    1.40000000   -0.80000000\n"
      "mos>[5D]\nmos>[GTO]\nmos>   1\nmos> s  2\n";
  // Primitives in ascending order of the atom's exponents (0.3, 1, 5).
  head += format("mos> %14.8e %15.8e\n", 1.0, 0.6 * s_factor(1.0));
  head += format("mos> %14.8e %15.8e\n", 5.0, 0.5 * s_factor(5.0));
  head += "mos> p  2\n";
  head += format("mos> %14.8e %15.8e\n", 0.3, 0.3 * p_factor(0.3));
  head += format("mos> %14.8e %15.8e\n", 1.0, 0.8 * p_factor(1.0));
  head += "mos>\nmos>   2\nmos> s  2\n";
  head += format("mos> %14.8e %15.8e\n", 0.3, 0.7 * s_factor(0.3));
  head += format("mos> %14.8e %15.8e\n", 1.5, 0.4 * s_factor(1.5));
  head += "mos>\nmos>[MO]\n";
  std::string expected = head;
  const double ea[5] = {-20.5, -1.25, -0.5, 0.25, 0.75};
  for (int j = 0; j < 5; ++j) expected += orbital("Alpha", ea[j], j < 3 ? 1 : 0, 1, j);
  for (int j = 0; j < 5; ++j) expected += orbital("Beta", ea[j] - 1, j < 2 ? 1 : 0, -1, j);
  EXPECT_EQ(out, expected);
}

TEST_F(Molden, OccupationsOfOneSet) {
  // Closed shell: 2 for the occupied orbitals; open shell: 1 between nb and na.
  std::string out = molden("Cb", "eb", 2, 2, 1, 0, 1);
  EXPECT_EQ(out.find("Spin=Beta"), std::string::npos);
  const std::string closed = orbital("Alpha", -1.25, 2, 1, 1) + orbital("Alpha", -0.5, 0, 1, 2);
  EXPECT_NE(out.find(closed), std::string::npos);
  out = molden("Cb", "eb", 3, 2, 1, 0, 1);
  EXPECT_NE(out.find(orbital("Alpha", -0.5, 1, 1, 2) + orbital("Alpha", 0.25, 0, 1, 3)),
            std::string::npos);
  // Value mode 0: the values are occupation numbers and energies print 0.
  out = molden("Cb", "eb", 3, 2, 1, 0, 0, "on");
  EXPECT_NE(out.find(orbital("Alpha", 0, 1.5, 1, 1)), std::string::npos);
  EXPECT_NE(out.find(orbital("Alpha", 0, 0.5, 1, 2)), std::string::npos);
}

TEST_F(Molden, OnlyTheOccupiedOrbitalsWithoutEnergies) {
  const std::string out = molden("Cb", "eb", 2, 1, 0, 1, -1);
  const std::string mo = out.substr(out.find("mos>[MO]\n") + 9);
  EXPECT_EQ(mo, orbital("Alpha", 0, 1, 1, 0) + orbital("Alpha", 0, 1, 1, 1) +
                    orbital("Beta", 0, 1, -1, 0));
}

TEST_F(Molden, SecondSetLargerThanTheFirst) {
  const std::string out = molden("Cb", "eb", 1, 4, 0, 1, 1);
  const std::string mo = out.substr(out.find("mos>[MO]\n") + 9);
  std::string expected = orbital("Alpha", -20.5, 1, 1, 0);
  const double eb[4] = {-21.5, -2.25, -1.5, -0.75};
  for (int j = 0; j < 4; ++j) expected += orbital("Beta", eb[j], 1, -1, j);
  EXPECT_EQ(mo, expected);
}

TEST(OrbitalEnergies, TableAroundTheGap) {
  const double e[7] = {-20.5, -1.3, -0.7, -0.5, -0.4, 0.2, 0.3};
  EXPECT_EQ(printed([&] { out_print_orbital_energies(e, 7, 5, 10, 0, "alpha"); }),
            "\n One-Electron Energies alpha\n occupied:\n"
            "   1   -20.500000    2    -1.300000    3    -0.700000    4    -0.500000\n"
            "   5    -0.400000\n virtual:\n");
  EXPECT_EQ(printed([&] { out_print_orbital_energies(e, 7, 5, 2, 5, "beta"); }),
            "\n One-Electron Energies beta\n occupied:\n   4    -0.500000    5    -0.400000\n"
            " virtual:\n   6     0.200000    7     0.300000\n");
}

}  // namespace
}  // namespace kelvane
