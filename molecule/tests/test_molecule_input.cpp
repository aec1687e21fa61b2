/*
 * Feeds `$molecule` groups to the reader and checks the Molecule that results, the group printed
 * from it and the messages of refused input. Round-trip tests pass the output of written_group to
 * read_group again and compare the arrays, with tolerances set by the printed decimals. Faulty
 * groups run inside fatal_output, which returns the text printed up to the stop. Atoms count from
 * 1 in the text and from 0 in the arrays, which are flat: atom i starts at 3 i in xyz and at 32 i
 * in the connection lists and names. Lengths are stored in bohr, while input without a unit option
 * is in angstrom.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "molecule/icoord_kernels.h"
#include "molecule/tests/molecule_test_support.h"

namespace kelvane {
namespace {

using namespace molecule_test;

// The runtime must be up before a group is read or a record written, so it is ensured ahead of
// each test. A plain TEST has no such fixture and makes the call itself, as the symmetry test at
// the end does.
class MoleculeInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

// A z-matrix line is the atomic number followed by pairs of reference atom and value: a distance
// in angstrom, then an angle in degrees. In the last line the hydrogen lies 0.96 from atom 1 and
// makes 104.5 degrees with atom 2 at atom 1.
const char* const kWaterZ =
    "$molecule\n"
    " z-matrix\n"
    " 8\n"
    " 1  1 0.96\n"
    " 1  1 0.96  2 104.5\n"
    "$end\n";

TEST_F(MoleculeInputTest, RecordLayoutOfOneAtom) {
  Molecule* mol = read_group("$molecule cartesian\n 2 0 0 0\n$end\n");
  ASSERT_NE(mol, nullptr);
  // The head takes 384 bytes and one atom 476, which gives 860.
  EXPECT_EQ(mol->size, 860);
  EXPECT_EQ(mol->natom, 1);
  EXPECT_EQ(mol->nfrag, 1);
  EXPECT_EQ(mol->cells, 1);
  EXPECT_EQ(mol->cell_atoms, 1);
  EXPECT_EQ(mol->alpha, 1);
  EXPECT_EQ(mol->beta, 1);
  EXPECT_EQ(mol->zmatrix[0], 0);
  EXPECT_DOUBLE_EQ(mol->mass[0], 4.0026);
  // An index of -1 ends a connection list, so here the list is empty.
  EXPECT_EQ(mol->conn_index[0], -1);
  // The arrays follow the head in the documented order.
  const char* base = reinterpret_cast<const char*>(mol);
  EXPECT_EQ(reinterpret_cast<const char*>(mol->xyz) - base, 384);
  EXPECT_EQ(reinterpret_cast<const char*>(mol->atomic_number) - base, 384 + 56);
  // The type name is the last array: its 32 bytes for the single atom end exactly at the record
  // size.
  EXPECT_EQ(mol->type_name + 32 - base, 860);

  // Write and read back: identical bytes apart from the reference slots.
  mol_write("mol.test", mol);
  Molecule* back = mol_read(1, "mol.test");
  // Bytes 224 to 383 of the head are left out because they hold the array pointers, which depend
  // on where the block was loaded. Everything before them and everything behind the head must
  // match.
  EXPECT_EQ(std::memcmp(back, mol, 224), 0);
  EXPECT_EQ(std::memcmp(back + 1, mol + 1, mol->size - 384), 0);
  // The pointers must be set anew for the loaded block, so xyz has to point just behind the new
  // head and not into the old one.
  EXPECT_EQ(back->xyz, reinterpret_cast<double*>(back + 1));
  mem_release(mol);
}

TEST_F(MoleculeInputTest, WaterZMatrixKeepsItsValuesAndReprints) {
  Molecule* mol = read_group(kWaterZ);
  ASSERT_NE(mol, nullptr);
  EXPECT_EQ(mol->natom, 3);
  EXPECT_NEAR(distance(mol, 0, 1), 0.96 * kBohr, 1e-12);
  EXPECT_NEAR(distance(mol, 0, 2), 0.96 * kBohr, 1e-12);
  EXPECT_NEAR(angle(mol, 1, 0, 2), 104.5, 1e-10);
  // Five integers per definition: kind (1 distance, 2 angle, 3 dihedral), the atom placed, then
  // its references, all from 0 and padded with 0. Thus 2, 2, 0, 1, 0 is the angle of atom 2 at
  // atom 0 with atom 1. The first atom has no definition, the second one and the third two, so
  // three atoms fill 15 integers.
  const int32_t defs[15] = {1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 2, 2, 0, 1, 0};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(mol->zmatrix[k], defs[k]) << k;
  // Turned into the principal-axes frame: centroid at the origin, and the
  // inertia tensor diagonal.
  double c[3] = {0, 0, 0}, xy = 0, xz = 0, yz = 0;
  // The centroid and the products below give all atoms the same weight; masses do not enter.
  for (int i = 0; i < 3; ++i)
    for (int x = 0; x < 3; ++x) c[x] += mol->xyz[3 * i + x] / 3;
  for (int i = 0; i < 3; ++i) {
    const double* p = mol->xyz + 3 * i;
    xy += (p[0] - c[0]) * (p[1] - c[1]);
    xz += (p[0] - c[0]) * (p[2] - c[2]);
    yz += (p[1] - c[1]) * (p[2] - c[2]);
  }
  EXPECT_NEAR(c[0], 0, 1e-12);
  EXPECT_NEAR(c[1] + c[2], 0, 1e-12);
  EXPECT_NEAR(xy, 0, 1e-12);
  EXPECT_NEAR(xz, 0, 1e-12);
  EXPECT_NEAR(yz, 0, 1e-12);

  const std::string text = written_group(mol, "", 0);
  EXPECT_EQ(text,
            "$molecule\n"
            " z-matrix\n"
            "   8\n"
            "   1    1    0.96000000\n"
            "   1    1    0.96000000    2    104.500000\n"
            "$end\n");
  // Read back: same definitions and geometry.
  Molecule* back = read_group(text);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(back->zmatrix[k], defs[k]);
  // Eight decimals in angstrom and six in degrees round the position by a few 1e-8 bohr at most,
  // which 1e-7 covers.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(back->xyz[k], mol->xyz[k], 1e-7);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, ThirdAtomPlacementBeforeOrientation) {
  // The placement itself: the second hydrogen in the xz-plane at 104.5
  // degrees from the z axis.
  double O[3] = {0, 0, 0}, H[3] = {0, 0, 0.96}, P[3];
  // Without a third reference atom the dihedral has no plane to refer to, and the new atom goes
  // into the xz-plane on the side of positive x: P is about (0.929, 0, -0.240). The y component
  // must be exactly zero, hence the tolerance of 0.
  ASSERT_EQ(mol_place_distance_angle_dihedral(P, O, H, nullptr, 0.96, 104.5 * M_PI / 180, 0), 0);
  EXPECT_NEAR(P[1], 0.0, 0);
  EXPECT_NEAR(std::atan2(P[0], P[2]) * 180 / M_PI, 104.5, 1e-12);
  // The second-distance form: 1.5 to atom 2.
  Molecule* mol = read_group("$molecule z-matrix\n 8\n 1 1 0.96\n 1 1 0.96 -2 1.5\n$end\n");
  // A negative second reference turns the value into a distance: `-2 1.5` asks for 1.5 angstrom to
  // atom 2 where `2 104.5` would ask for an angle. The stored definition is then of kind 1 again,
  // between atoms 2 and 1 counted from 0.
  EXPECT_NEAR(distance(mol, 1, 2), 1.5 * kBohr, 1e-12);
  const int32_t second[5] = {1, 2, 1, 0, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(mol->zmatrix[10 + k], second[k]);
  const std::string text = written_group(mol, "", 0);
  EXPECT_NE(text.find("   1    1    0.96000000   -2    1.50000000\n"), std::string::npos) << text;
  mem_release(mol);
}

// Placement rules against the value functions that print them back.
TEST_F(MoleculeInputTest, PlacementRulesReproduceTheirValues) {
  const double B[3] = {0.1, -0.2, 0.3}, A[3] = {1.4, 0.1, 0.2}, D[3] = {1.9, 1.3, -0.4};
  auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  auto ang = [&](const double* a, const double* b, const double* c) {
    double u[3], v[3];
    for (int x = 0; x < 3; ++x) u[x] = a[x] - b[x], v[x] = c[x] - b[x];
    return std::acos((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (dist(a, b) * dist(c, b)));
  };
  double P[3];
  // The dihedrals stay within -pi and pi, so the torsion function can return the same number; the
  // negative one also fixes the sign convention.
  for (double phi : {0.0, 1.0, -2.0, 3.0}) {
    ASSERT_EQ(mol_place_distance_angle_dihedral(P, B, A, D, 1.1, 1.9, phi), 0);
    EXPECT_NEAR(dist(P, B), 1.1, 1e-13);
    EXPECT_NEAR(ang(P, B, A), 1.9, 1e-12);
    EXPECT_NEAR(icoord_torsion_value(P, B, A, D), phi, 1e-12);
  }
  ASSERT_EQ(mol_place_two_distances_dihedral(P, B, A, D, 1.1, 1.6, 0.7), 0);
  EXPECT_NEAR(dist(P, A), 1.6, 1e-12);
  EXPECT_NEAR(icoord_torsion_value(P, B, A, D), 0.7, 1e-12);
  ASSERT_EQ(mol_place_distance_two_angles(P, B, A, D, 1.1, 1.9, 1.7), 0);
  EXPECT_NEAR(ang(P, B, A), 1.9, 1e-12);
  EXPECT_NEAR(ang(P, B, D), 1.7, 1e-12);
  // Three distances taken from a real position.
  double P0[3];
  // Taking the distances from a placed point guarantees that a solution exists. Its mirror image
  // in the plane of B, A and D has the same three distances, so the distances are compared and not
  // the coordinates of P and P0.
  mol_place_distance_angle_dihedral(P0, B, A, D, 1.1, 1.9, 1.0);
  const double s = dist(P0, A), t = dist(P0, D);
  ASSERT_EQ(mol_place_three_distances(P, B, A, D, 1.1, s, t), 0);
  EXPECT_NEAR(dist(P, B), 1.1, 1e-12);
  EXPECT_NEAR(dist(P, A), s, 1e-12);
  EXPECT_NEAR(dist(P, D), t, 1e-12);
  // Angles that cannot both hold.
  EXPECT_EQ(mol_place_distance_two_angles(P, B, A, D, 1.1, 0.1, 3.0), -1);
}

TEST_F(MoleculeInputTest, LongerZMatrixRoundTrip) {
  // Hydrogen peroxide with relative references, and a fifth atom by two
  // angles, a sixth by three distances.
  const std::string input =
      "$molecule charge=0\n z-matrix\n"
      " 8\n"
      " 8 1 1.45\n"
      " 1 ^1 0.97 1 100.0\n"
      " 1 ^2 0.97 ^3 100.0 ^1 115.0\n"
      " 9 1 1.8 2 95.0 -3 80.0\n"
      " 17 2 2.5 -1 2.9 -4 2.2\n"
      "$end\n";
  // `^n` counts back from the atom being defined: `^1` on atom 3 is atom 2. The sign of the third
  // reference works with the second: after the angle `2 95.0`, `-3 80.0` is a second angle at atom
  // 1, while after the distance `-1 2.9`, `-4 2.2` is a third distance.
  Molecule* mol = read_group(input);
  ASSERT_NE(mol, nullptr);
  // Atom 4: bond to atom 2 (^2 on atom 4), angle with atom 1 (^3), dihedral
  // with atom 3 (^1).
  const int32_t fourth[15] = {1, 3, 1, 0, 0, 2, 3, 1, 0, 0, 3, 3, 1, 0, 2};
  // Atom 4 starts at integer 15, after the three definitions of the atoms before it.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(mol->zmatrix[15 + k], fourth[k]) << k;
  EXPECT_NEAR(angle(mol, 4, 0, 1), 95.0, 1e-9);
  EXPECT_NEAR(angle(mol, 4, 0, 2), 80.0, 1e-9);
  EXPECT_NEAR(distance(mol, 5, 0), 2.9 * kBohr, 1e-9);
  EXPECT_NEAR(distance(mol, 5, 3), 2.2 * kBohr, 1e-9);
  const std::string text = written_group(mol, "", 0);
  // Relative references are printed as plain atom numbers: on atom 4, `^2`, `^3` and `^1` become
  // 2, 1 and 3.
  EXPECT_NE(text.find("   1    2    0.97000000    1    100.000000    3    115.000000"),
            std::string::npos)
      << text;
  Molecule* back = read_group(text);
  ASSERT_NE(back, nullptr);
  // The array has 15 integers per atom, 90 for six atoms. The twelve definitions take 60 of them,
  // and the unused rest must agree as well.
  for (int k = 0; k < 90; ++k) EXPECT_EQ(back->zmatrix[k], mol->zmatrix[k]);
  for (int k = 0; k < 18; ++k) EXPECT_NEAR(back->xyz[k], mol->xyz[k], 2e-7);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, CartesianRoundTripWithEverything) {
  const std::string input =
      "$molecule charge=1 mult=3 units=ab connect=0,0\n"
      " cartesian\n"
      " set=sv\n"
      " 6 0.0 0.0 0.0 type=C3 k=2,3(2)\n"
      " 1 1.09 0.0 0.0\n"
      " set(8)=tz\n"
      " 8 -1.2 0.1 0.0 mass=17.9992 k=1(2)\n"
      " /\n"
      " 8 5.0 0.0 0.0\n"
      " 1 5.9 0.0 0.3 type=HW\n"
      " 1 4.7 0.9 0.0\n"
      "$end\n";
  Molecule* mol = read_group(input);
  ASSERT_NE(mol, nullptr);
  EXPECT_EQ(mol->nfrag, 2);
  // `units=ab` reads in angstrom and prints in bohr. The stored 1.09 * kBohr further down shows
  // the first half, the `unit=b` line in the printed group the second.
  EXPECT_EQ(mol->print_bohr, 1);
  EXPECT_EQ(mol->first_fragment_atoms, 3);
  EXPECT_EQ(mol->frag_charge[0], 1);
  EXPECT_EQ(mol->frag_charge[1], 1);  // the first fragment starts with the head values
  EXPECT_EQ(mol->frag_charge[2], 0);
  // The electron counts start at the first fragment, whereas frag_charge keeps the whole molecule
  // at 0 and the first fragment at 1. C, H and O bring 6 + 1 + 8 = 15 electrons, less one for the
  // charge.
  EXPECT_EQ(mol->frag_alpha[0] + mol->frag_beta[0], 14);
  EXPECT_DOUBLE_EQ(mol->mass[2], 17.9992);
  // Names take 32 bytes per atom. `set=sv` holds for all elements from there on and `set(8)=tz`
  // then replaces it for oxygen, which reaches across the `/` to atom 4 in the second fragment.
  EXPECT_STREQ(mol->set_name + 64, "tz");
  EXPECT_STREQ(mol->set_name + 32, "sv");
  EXPECT_STREQ(mol->set_name + 3 * 32, "tz");
  EXPECT_EQ(mol->set_block[2], 1);
  // Connections made symmetric: atom 2 lists atom 1, atom 3 keeps its own list.
  EXPECT_EQ(mol->conn_index[32], 0);
  EXPECT_EQ(mol->conn_index[64], 0);
  EXPECT_EQ(mol->conn_value[64], 2);
  EXPECT_NEAR(mol->xyz[3], 1.09 * kBohr, 1e-14);

  const std::string text = written_group(mol, "", 1);
  EXPECT_EQ(text.substr(0, text.find(" cartesian")),
            "$molecule\n charge=1 mult=3\n unit=b\n");
  EXPECT_NE(text.find("   6     0.00000000   0.00000000   0.00000000 type=C3  k=2,3(2)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" /\n"), std::string::npos);
  Molecule* back = read_group(text);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->natom, 6);
  for (int k = 0; k < 18; ++k) EXPECT_NEAR(back->xyz[k], mol->xyz[k], 1e-8);
  // The whole lists are compared, 32 entries for each of the six atoms, so the entries behind the
  // end of a list must agree too.
  EXPECT_EQ(std::memcmp(back->conn_index, mol->conn_index, 4 * 32 * 6), 0);
  EXPECT_EQ(std::memcmp(back->conn_value, mol->conn_value, 4 * 32 * 6), 0);
  EXPECT_EQ(std::memcmp(back->set_name, mol->set_name, 32 * 6), 0);
  EXPECT_EQ(std::memcmp(back->type_name, mol->type_name, 32 * 6), 0);
  EXPECT_EQ(std::memcmp(back->fragment, mol->fragment, 4 * 6), 0);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, AngstromPrintedRoundTripToPrintedPrecision) {
  Molecule* mol = read_group(
      "$molecule mult=2\n cartesian\n 6 0.123456789 -1.987654321 2.5\n 1 1.1 0.3333333333 -0.4\n$end\n");
  const std::string text = written_group(mol, "", 0);
  EXPECT_EQ(text.find("unit"), std::string::npos);
  Molecule* back = read_group(text);
  // The group is printed with eight decimals, so a coordinate may move by up to 5e-9 angstrom:
  // 0.3333333333 comes back as 0.33333333, off by 3.3e-9. The bound leaves just a little for
  // floating-point error.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(back->xyz[k] / kBohr, mol->xyz[k] / kBohr, 5.1e-9);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, HeadOptionsAndReport) {
  // Four options and the keyword are accepted.
  std::string out = printed([] {
    Molecule* mol = read_group(
        "$molecule charge=-1 mult=3 units=b radius=3.5\n cartesian\n 8 0 0 0\n 1 1.8 0 0\n$end\n",
        1);
    // O and H with charge -1 have 10 electrons. Multiplicity 3 means two unpaired, so alpha is (10
    // + 2) / 2 = 6 and beta 4.
    EXPECT_EQ(mol->alpha, 6);
    EXPECT_EQ(mol->beta, 4);
    EXPECT_DOUBLE_EQ(mol->radius, 3.5);
    mem_release(mol);
  });
  EXPECT_NE(out.find("\n molecule input: 'test'\n 2 atoms, 10 electrons\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n Atomic Coordinates:\n   8     0.00000000"), std::string::npos);
  // A fifth option before the keyword is refused, naming it; the line after
  // a refused head word says what a head holds.
  const std::string kHeadLine =
      "\n the head of group '$molecule' holds options (units=, charge=, multiplicity=, ...) and then cartesian or "
      "z-matrix\n";
  out = fatal_output([] {
    read_group("$molecule charge=0 mult=1 units=a radius=1 symmetry=1\n cartesian\n 1 0 0 0\n$end\n");
  });
  EXPECT_EQ(out, "'symmetry' ?" + kHeadLine);
  // Only the keyword and "$end".
  out = fatal_output([] { read_group("$molecule cartesian\n$end\n"); });
  EXPECT_EQ(out, "'$end' ?\n group '$molecule' holds no atom: give one line per atom before $end\n");
  // A head option whose value cannot be read is named, and the line after
  // it says what the option takes.
  const struct {
    const char* input;
    const char* output;
  } kOptions[] = {
      {"$molecule charge=x cartesian\n 1 0 0 0\n$end\n",
       "\n charge?\n charge= in the head of group '$molecule' takes a whole number from -1000 to 1000\n"},
      {"$molecule multiplicity=, cartesian\n 1 0 0 0\n$end\n",
       "\n multiplicity?\n multiplicity= in the head of group '$molecule' takes a whole number from 1 to 1001\n"},
      {"$molecule connect=4294967296 cartesian\n 1 0 0 0\n$end\n",
       "\n connect?\n connect in the head of group '$molecule' stands alone or takes connect=n or connect=n,m with "
       "whole numbers from -2147483648 to 2147483647\n"},
      {"$molecule radius=. cartesian\n 1 0 0 0\n$end\n",
       "\n radius?\n radius= in the head of group '$molecule' takes a number (a length in the units of the group)\n"},
      {"$molecule periodic x cartesian\n 1 0 0 0\n$end\n",
       "\n periodic?\n periodic in the head of group '$molecule' takes nine numbers without '=': the cell lengths a b "
       "c, the angles alpha beta gamma in degrees and three replication counts\n"},
      {"$molecule unit", "\n unit?\n units= in group '$molecule' takes A, B, AB or BA\n"},
      {"$molecule units=angstrom cartesian\n 1 0 0 0\n$end\n",
       "'ANGSTROM' ?\n units= in group '$molecule' takes A, B, AB or BA\n"},
      {"$molecule cartesian\n charge=\"\n 1 0 0 0\n$end\n",
       "\n'charge' ?\n charge= among the atoms of group '$molecule' (the charge of the fragment) takes a whole number "
       "from -1000 to 1000\n"},
  };
  // The whole output is compared, so nothing else may be printed before the stop. Among the cases,
  // 4294967296 is 2^32: it has to be refused as out of range, not wrapped to 0. A lone dot is no
  // number, and `unit` at the end of the text has no value at all.
  for (const auto& c : kOptions) {
    const std::string input = c.input;
    EXPECT_EQ(fatal_output([&] { read_group(input.c_str()); }), c.output) << c.input;
  }
  // A unit is echoed in capitals, whereas an unknown head word such as 'atoms' below is echoed as
  // written.
  out = fatal_output([] { read_group("$molecule units=q cartesian\n 1 0 0 0\n$end\n"); });
  EXPECT_EQ(out, "'Q' ?\n units= in group '$molecule' takes A, B, AB or BA\n");
  out = fatal_output([] { read_group("$molecule atoms\n 1 0 0 0\n$end\n"); });
  EXPECT_EQ(out, "'atoms' ?" + kHeadLine);
  // Absent group: null, nothing printed.
  EXPECT_EQ(read_group("$scf $end\n"), nullptr);
}

TEST_F(MoleculeInputTest, ConnectAloneBuildsListsFromDistances) {
  Molecule* mol = read_group(
      "$molecule connect\n cartesian\n 8 0 0 0\n 1 0.96 0 0\n 1 -0.24 0.93 0\n 2 5 0 0 k=1\n$end\n");
  // `connect` alone discards the lists given with k= and builds new ones from the distances. The
  // helium at 5 angstrom is too far from the others, so its `k=1` gives way to an empty list.
  EXPECT_EQ(mol->connect_mode, -5);
  EXPECT_EQ(mol->conn_index[0], 1);
  EXPECT_EQ(mol->conn_index[1], 2);
  EXPECT_EQ(mol->conn_index[2], -1);
  EXPECT_EQ(mol->conn_index[3 * 32], -1);  // the given list is replaced
  mem_release(mol);
  mol = read_group("$molecule connect=0,0\n cartesian\n 8 0 0 0\n 1 0.96 0 0\n 1 0 0.96 0\n$end\n");
  // `connect=0,0` switches the search off: the hydrogens at 0.96 angstrom stay unconnected because
  // no k= names them.
  EXPECT_EQ(mol->connect_mode, 0);
  EXPECT_EQ(mol->conn_index[0], -1);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, FragmentsAndElectronChecks) {
  Molecule* mol = read_group(
      "$molecule\n cartesian\n charge=1\n 11 0 0 0\n /\n charge=-1\n 17 3 0 0\n$end\n", 1 * 0);
  ASSERT_NE(mol, nullptr);
  EXPECT_EQ(mol->frag_charge[1], 1);
  EXPECT_EQ(mol->frag_charge[2], -1);
  // Na with charge 1 has 10 electrons and Cl with charge -1 has 18, both closed shells, so alpha
  // is 5 and 9. The two charges cancel in the molecule, which fits the neutral head.
  EXPECT_EQ(mol->frag_alpha[0], 5);
  EXPECT_EQ(mol->frag_alpha[1], 9);
  mem_release(mol);
}

// Charges and multiplicities that do not fit the electrons stop, naming the
// charge, the electron count and what would fit.
TEST_F(MoleculeInputTest, ElectronsThatDoNotFitTheMultiplicityStop) {
  // Multiplicity m means m - 1 unpaired electrons, so n electrons fit if n >= m - 1 and n - (m -
  // 1) is even. Seven electrons with multiplicity 3 leave 5 to pair, which fails, and 2 or 4 is
  // offered. When both conditions fail, as for one electron with multiplicity 3, the message about
  // too few electrons is the one expected.
  const struct {
    const char* group;
    const char* out;
  } cases[] = {
      {"$molecule\n cartesian\n 1 0 0 0\n$end\n",
       " illegal charge/multiplicity\n charge=0 leaves 1 electron, an odd number, and multiplicity=1 needs an even "
       "one: give multiplicity=2 (or charge=-1 or 1)\n"},
      // water with charge=1
      {"$molecule charge=1\n cartesian\n 8 0 0 0\n 1 1.8 0 0\n 1 -0.5 1.7 0\n$end\n",
       " illegal charge/multiplicity\n charge=1 leaves 9 electrons, an odd number, and multiplicity=1 needs an even "
       "one: give multiplicity=2 (or charge=0 or 2)\n"},
      {"$molecule mult=3\n cartesian\n 7 0 0 0\n$end\n",
       " illegal charge/multiplicity\n charge=0 leaves 7 electrons, an odd number, and multiplicity=3 needs an even "
       "one: give multiplicity=2 or 4 (or charge=-1 or 1)\n"},
      {"$molecule mult=3\n cartesian\n 1 0 0 0\n$end\n",
       " illegal charge/multiplicity\n multiplicity=3 needs at least 2 electrons, and charge=0 leaves 1: the highest "
       "multiplicity of 1 electron is 2\n"},
      {"$molecule mult=4\n cartesian\n 1 0 0 0\n 1 0 0 1.4\n$end\n",
       " illegal charge/multiplicity\n multiplicity=4 needs at least 3 electrons, and charge=0 leaves 2: the highest "
       "multiplicity of 2 electrons is 3\n"},
      // too many electrons removed: negative counts are refused
      {"$molecule charge=4\n cartesian\n 1 0 0 0\n$end\n",
       " illegal charge/multiplicity\n charge=4 takes away more electrons than the nuclei have: the charge can be at "
       "most 1\n"},
      {"$molecule mult=2\n cartesian\n 8 0 0 0\n / mult=2\n 1 3 0 0\n$end\n",
       "  illegal charge/multiplicity\n      8\n fragment 1: charge=0 leaves 8 electrons, an even number, and "
       "multiplicity=2 needs an odd one: give multiplicity=1 or 3 (or charge=-1 or 1)\n"},
      // the molecule's multiplicity written after the form word sets the one fragment's only
      {"$molecule units=b cartesian multiplicity=2\n 8 0 0 0\n 1 0 0 1.83\n$end\n",
       " illegal charge/multiplicity\n charge=0 leaves 9 electrons, an odd number, and multiplicity=1 needs an even "
       "one: give multiplicity=2 (or charge=-1 or 1)\n the atom list gives charge=0 multiplicity=2 after cartesian or "
       "z-matrix, where they set the fragment's values only: write the molecule's charge= and multiplicity= before "
       "the form word\n"},
  };
  for (const auto& c : cases) {
    const std::string group = c.group;
    EXPECT_EQ(fatal_output([&group] { read_group(group.c_str()); }), c.out) << c.group;
  }
}

TEST_F(MoleculeInputTest, SetLinesAndSetBlocks) {
  Molecule* mol = read_group(
      "$molecule\n cartesian\n set=dz\n 8 0 0 0\n 1 1 0 0\n set(8)=tz\n 8 3 0 0\n 1 4 0 0\n$end\n");
  EXPECT_STREQ(mol->set_name, "dz");
  EXPECT_STREQ(mol->set_name + 32, "dz");
  EXPECT_STREQ(mol->set_name + 64, "tz");
  // The hydrogen after `set(8)=tz` keeps dz, since that line names oxygen alone. The block number
  // rises for the atoms behind the second set line whatever name they get.
  EXPECT_STREQ(mol->set_name + 96, "dz");
  EXPECT_EQ(mol->set_block[1], 0);
  EXPECT_EQ(mol->set_block[2], 1);
  mem_release(mol);
}

// Faulty input: a clear message and a fatal stop, never a wrong structure.
TEST_F(MoleculeInputTest, BadInputStopsWithAMessage) {
  // Names have 32 bytes including the terminating zero, so 31 characters is the limit and 40 must
  // be refused, not cut.
  const std::string long_name(40, 'x');
  struct Case {
    std::string text;
    std::string message;
  };
  // In the case where no position fits, atoms 2 and 3 are 90 degrees apart seen from atom 1. The
  // fourth atom is to be 20 degrees from one and 150 from the other, which needs them at least 130
  // degrees apart.
  const std::vector<Case> cases = {
      {"$molecule cartesian\n 150 0 0 0\n$end\n", "unknown element (atomic number 150)"},
      {"$molecule cartesian\n -105 0 0 0\n$end\n", "unknown element (atomic number -105)"},
      {"$molecule z-matrix\n 8\n 1 1 0.96\n 1 1 0.96 4 104.5\n$end\n",
       "z-matrix atom 3: reference 4 names no atom defined before it"},
      {"$molecule z-matrix\n 8\n 1 1 0.96\n 1 3 0.96 2 104.5\n$end\n",
       "z-matrix atom 3: reference 3 names no atom"},
      {"$molecule z-matrix\n 6\n 1 1 1\n 1 1 1 2 90\n 1 1 1 2 20 -3 150\n$end\n",
       "z-matrix atom 4: no position fits the given values"},
      {"$molecule z-matrix\n 6\n 1 1 1\n 1 1 1 1 90\n$end\n", "reference atoms must differ"},
      {"$molecule cartesian\n set=" + long_name + "\n 1 0 0 0\n$end\n",
       "set name '" + long_name + "' is longer than 31 characters"},
      {"$molecule cartesian\n 1 0 0 0 type=" + long_name + "\n$end\n",
       "type name '" + long_name + "' is longer than 31 characters"},
      {"$molecule cartesian\n 1 0 0 0 k=2\n$end\n", "connection to atom 2, which is not"},
      {"$molecule cartesian\n 1 0 0\n$end\n", "an atom line is Z x y z"},
      {"$molecule cartesian\n 1 0 0 0\n", "end of input"},
      {"$molecule cartesian\n set(200)=sto\n 1 0 0 0\n$end\n", "element numbers run from 0 to 127"},
      {"$molecule periodic 3 3 3 90 90 90 0 0 0\n z-matrix\n 1\n$end\n", "p + z ?"},
      {"$molecule periodic 3 3 3 90 90 90 0 2 0\n cartesian\n 1 0 0 0\n$end\n", "give no cell"},
      {"$molecule cartesian\n 1 0 0 0\n banana\n$end\n", "'banana' ?"},
  };
  for (const Case& c : cases) {
    std::string out = fatal_output([&] { read_group(c.text); });
    EXPECT_NE(out.find(c.message), std::string::npos) << c.text << "\nprinted: " << out;
  }
  // 33 connections: more than a list holds.
  std::string text = "$molecule cartesian\n 6 0 0 0 k=2";
  // Atoms 2 to 34 make 33 entries, one more than a list holds. The loop after it supplies all of
  // these atoms, so a missing connection partner cannot be what stops the reader.
  for (int k = 3; k <= 34; ++k) text += "," + std::to_string(k);
  text += "\n";
  for (int k = 2; k <= 34; ++k) text += " 1 " + std::to_string(k) + " 0 0\n";
  text += "$end\n";
  std::string out = fatal_output([&] { read_group(text); });
  EXPECT_NE(out.find("atom 1: more than 32 connections"), std::string::npos) << out;
}

// A copy of the group from printed output is refused, and the stop says why
// (a bare stop would leave the user guessing).
TEST_F(MoleculeInputTest, PrefixedCopiesAreNotInput) {
  for (const char* text : {"MOL>$molecule\nMOL> cartesian\n$end\n", "$molecule <cartesian\n 1 0 0 0\n$end\n"}) {
    std::string out = fatal_output([&] { read_group(text); });
    EXPECT_NE(out.find("as the copies of the group in printed output do"), std::string::npos) << text << out;
    // The stop must come before the atom lines are judged; a message about atoms would hide the
    // real cause.
    EXPECT_EQ(out.find("atom"), std::string::npos) << text << out;
  }
}

TEST_F(MoleculeInputTest, OccurrencesAndNextGroup) {
  const std::string text =
      "$molecule cartesian\n 1 0 0 0\n 1 0.74 0 0\n$end\n"
      "$molecule cartesian\n 8 0 0 0\n 1 0.96 0 0 \n 1 0 0.96 0\n$end\n";
  std::FILE* f = text_file(text);
  // The fourth argument picks the group: n > 0 is the n-th counted from the start of the stream,
  // wherever the last read ended, and 0 is the next one from the current position. The order of
  // the calls matters: reading group 1 after group 2 is what makes the following 0 find the second
  // group, and the 0 after that find none.
  Molecule* second = mol_read_input_stream(f, "t", "molecule", 2, 0);
  EXPECT_EQ(second->natom, 3);
  mem_release(second);
  Molecule* first = mol_read_input_stream(f, "t", "molecule", 1, 0);
  EXPECT_EQ(first->natom, 2);
  mem_release(first);
  Molecule* next = mol_read_input_stream(f, "t", "molecule", 0, 0);
  EXPECT_EQ(next->natom, 3);
  mem_release(next);
  EXPECT_EQ(mol_read_input_stream(f, "t", "molecule", 0, 0), nullptr);
  EXPECT_EQ(mol_read_input_stream(f, "t", "molecule", 3, 0), nullptr);
  std::fclose(f);
}

TEST_F(MoleculeInputTest, PeriodicInputReplicatesTheCell) {
  Molecule* mol = read_group(
      "$molecule periodic 2.0 3.0 4.0 90 90 90 1 1 0\n cartesian\n 1 0.1 0 0\n 1 0.8 0 0\n$end\n");
  ASSERT_NE(mol, nullptr);
  // Counts of 1, 1, 0 give the input cell and its neighbours along plus and minus a and b, 5 cells
  // and not the 9 of a full 3 by 3 block. The loop below confirms it: the shifts are 2 or 3
  // angstrom, while a diagonal neighbour would be at about 3.61.
  EXPECT_EQ(mol->cells, 5);
  EXPECT_EQ(mol->cell_atoms, 2);
  EXPECT_EQ(mol->natom, 10);
  EXPECT_NEAR(mol->cell[0], 2.0 * kBohr, 1e-14);
  EXPECT_NEAR(mol->cell[5], M_PI / 2, 1e-15);
  // The input cell first, unchanged; the replicas repeat the atoms.
  EXPECT_NEAR(mol->xyz[0], 0.1 * kBohr, 1e-14);
  EXPECT_NEAR(mol->xyz[3], 0.8 * kBohr, 1e-14);
  for (int q = 1; q < 5; ++q) {
    const double* a = mol->xyz + 6 * q;
    double shift = std::hypot(a[0] - 0.1 * kBohr, a[1]);
    EXPECT_TRUE(std::fabs(shift - 2.0 * kBohr) < 1e-12 || std::fabs(shift - 3.0 * kBohr) < 1e-12);
    EXPECT_DOUBLE_EQ(mol->mass[2 * q], mol->mass[0]);
  }
  EXPECT_EQ(mol->alpha + mol->beta, 10);
  const std::string text = written_group(mol, "", 0);
  EXPECT_NE(text.find(" periodic\n   2.00000000   3.00000000   4.00000000\n"
                      "  90.00000000  90.00000000  90.00000000\n   1   1   0\n"),
            std::string::npos)
      << text;
  Molecule* back = read_group(text);
  // The replicas are not written out as atoms: ten atoms under the same periodic line would come
  // back as fifty.
  EXPECT_EQ(back->natom, 10);
  for (int k = 0; k < 30; ++k) EXPECT_NEAR(back->xyz[k], mol->xyz[k], 1e-7);
  mem_release(mol);
}

TEST_F(MoleculeInputTest, FiniteNucleusModel) {
  Molecule* mol = read_group("$molecule\n cartesian\n 8 0 0 0\n 1 1 0 0\n 1 -1 0 0\n$end\n");
  mol_write("Molecule.fn", mol);
  mem_release(mol);
  // The call works on the stored record and not on a Molecule in memory, so the molecule is
  // written first and read again afterwards.
  std::string out = printed([] { mol_set_finite_nucleus("Molecule.fn", 1); });
  mol = mol_read(0, "Molecule.fn");
  EXPECT_EQ(mol->nucleus_model, 1);
  // Oxygen: A = 16, R = (8360 * 16^(1/3) + 5700) / 529177249 bohr.
  const double R = (8360.0 * std::cbrt(16.0) + 5700.0) / 529177249.0;
  // A Gaussian charge with exponent zeta has the mean square radius 1.5 / zeta, so this choice
  // makes R its root mean square radius. For oxygen R is about 5.06e-5 bohr and zeta about 5.86e8,
  // which is why ratios are compared. The prefactor 8 (zeta / pi)^1.5 makes the charge integrate
  // to 8.
  const double zeta = 1.5 / (R * R);
  EXPECT_NEAR(mol->nucleus_exponent[0] / zeta, 1.0, 1e-14);
  EXPECT_NEAR(mol->nucleus_prefactor[0] / (8 * std::pow(zeta / M_PI, 1.5)), 1.0, 1e-13);
  EXPECT_EQ(out.substr(0, 29), "\n Finite nucleus model (1):\n ");
  // Two newlines belong to the heading and two to the elements O and H; the two hydrogens share a
  // line.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);  // one line per element
  mem_release(mol);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace molecule_test;

// The hydrogens are entered up to 0.0005 angstrom away from mirror images. The reader must still
// find C2v and move the atoms onto it, so the two O-H distances are compared for exact equality.
TEST(MoleculeInputSymmetry, SymmetryReportAndEcho) {
  ensure_runtime();
  std::string out = testing_support::printed([] {
    Molecule* mol = read_group(
        "$molecule symmetry=2\n cartesian\n 8 0 0 0.1173\n 1 0 0.7572 -0.4692\n"
        " 1 0.0005 -0.7570 -0.4690\n$end\n",
        1);
    // Exactly symmetric after the snapping.
    EXPECT_EQ(distance(mol, 0, 1), distance(mol, 0, 2));
    mem_release(mol);
  });
  EXPECT_NE(out.find(" 3 atoms, 10 electrons\n symmetry: C2v (4)\n unique atoms: 2\n"), std::string::npos)
      << out;
  // The echoed group carries a `<` before each of these lines, the kind of copy that the reader
  // refuses as input.
  EXPECT_NE(out.find("\n<$molecule\n< cartesian\n<   8 "), std::string::npos) << out;
  // Two listed unique atoms (flag 2), in bohr.
  size_t at = out.find(" unique atoms: 2\n");
  // The 17 skipped characters are the searched line with its newline. What remains up to the echo
  // is the list of unique atoms, one line for oxygen and one for the hydrogen that stands for
  // both.
  std::string listing = out.substr(at + 17, out.find("<$molecule") - at - 17);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 2) << listing;
}

}  // namespace
}  // namespace kelvane
