// The abelian symmetry of orbitals in the input frame: the group of the
// sign operations that hold, and the irreps of symmetry-adapted orbitals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/orbital_symmetry.h"
#include "molecule/tests/basis_test_support.h"

namespace kelvane {
namespace {

using namespace basis_test;

// Oxygen (or nitrogen) with s, p and d shells, hydrogen with s and p:
// functions per atom s | p z x y | d m=0 c1 s1 c2 s2 for the heavy atom.
struct AtomsAndBasis {
  Molecule* mol;
  Basis* basis;
};
AtomsAndBasis assemble_atoms(const std::vector<TestAtom>& atoms, const std::vector<int32_t>& kind) {
  if (rec_exists("Molecule")) rec_free("Molecule");
  write_molecule(atoms);
  Molecule* mol = mol_read(0, "Molecule");
  RawShell heavy[3] = {raw(0, {{5.0, 0.5}, {1.0, 0.6}}), raw(1, {{1.0, 0.8}}), raw(2, {{0.8, 1.0}})};
  RawShell light[2] = {raw(0, {{1.5, 0.4}, {0.3, 0.7}}), raw(1, {{0.7, 1.0}})};
  RawShell other[1] = {raw(0, {{1.2, 1.0}})};
  AtomBasis* kinds[3] = {bas_build_atom_block(heavy, 3, 0), bas_build_atom_block(light, 2, 0),
                         bas_build_atom_block(other, 1, 0)};
  Basis* b = bas_assemble(mol->natom, kind.data(), kinds, mol->xyz);
  return {mol, b};
}

std::vector<TestAtom> water_frame(double turn_z, double turn_x) {
  std::vector<TestAtom> atoms = {{8, 0, 0, -0.12}, {1, 0, 1.43, 0.99}, {1, 0, -1.43, 0.99}};
  for (TestAtom& a : atoms) {
    const double x = a.x * std::cos(turn_z) - a.y * std::sin(turn_z), y = a.x * std::sin(turn_z) + a.y * std::cos(turn_z);
    const double y2 = y * std::cos(turn_x) - a.z_coord * std::sin(turn_x);
    const double z2 = y * std::sin(turn_x) + a.z_coord * std::cos(turn_x);
    a.x = x;
    a.y = y2;
    a.z_coord = z2;
  }
  return atoms;
}

TEST(OrbitalSymmetry, GroupOfTheSignOperationsInTheInputFrame) {
  ensure_runtime();
  struct Row {
    const char* what;
    std::vector<TestAtom> atoms;
    std::vector<int32_t> kind;
    const char* group;
    int32_t generators;
  };
  const Row rows[] = {
      {"water in the yz plane", water_frame(0, 0), {0, 1, 1}, "C2v", 2},
      {"water turned about its axis", water_frame(0.5, 0), {0, 1, 1}, "C2", 1},
      {"water turned about x, in its plane", water_frame(0, 0.3), {0, 1, 1}, "Cs", 1},
      {"water turned about z and x", water_frame(0.5, 0.3), {0, 1, 1}, "C1", 0},
      {"water with one hydrogen's basis changed", water_frame(0, 0), {0, 1, 2}, "Cs", 1},
      {"N2 along z", {{7, 0, 0, -1.04}, {7, 0, 0, 1.04}}, {0, 0}, "D2h", 3},
      {"N2 along x", {{7, -1.04, 0, 0}, {7, 1.04, 0, 0}}, {0, 0}, "D2h", 3},
      {"ethylene in the xy plane",
       {{6, 1.26, 0, 0}, {6, -1.26, 0, 0}, {1, 2.33, 1.75, 0}, {1, 2.33, -1.75, 0}, {1, -2.33, 1.75, 0},
        {1, -2.33, -1.75, 0}},
       {0, 0, 1, 1, 1, 1}, "D2h", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    void* mark = mem_hook(nullptr, 8, 1);
    const AtomsAndBasis b = assemble_atoms(r.atoms, r.kind);
    const OrbitalSymmetry sym = mol_orbital_symmetry(b.mol, b.basis);
    EXPECT_EQ(std::string(sym.group), r.group);
    EXPECT_EQ(sym.generators, r.generators);
    mem_release(mark);
  }
  rec_free("Molecule");
}

// Water in the yz plane (C2 along z): symmetry-adapted combinations of s, p
// and d functions and of the hydrogens' functions have the irreps of
// their monomials; a mixture is found out.
TEST(OrbitalSymmetry, IrrepsOfSymmetryAdaptedOrbitals) {
  ensure_runtime();
  void* mark = mem_hook(nullptr, 8, 1);
  const AtomsAndBasis b = assemble_atoms(water_frame(0, 0), {0, 1, 1});
  const OrbitalSymmetry sym = mol_orbital_symmetry(b.mol, b.basis);
  ASSERT_EQ(sym.generators, 2);
  const int32_t nf = b.basis->nfunc;
  ASSERT_EQ(nf, 17);
  // O: s 0, p 1 z 2 x 3 y, d 4 z2 5 xz 6 yz 7 x2-y2 8 xy; H1 9 s 10 z 11 x
  // 12 y; H2 13 s 14 z 15 x 16 y.
  struct Orbital {
    std::vector<std::pair<int, double>> c;
    const char* irrep;
  };
  const std::vector<Orbital> orbitals = {
      {{{0, 1.0}, {1, 0.3}, {4, -0.2}, {7, 0.1}}, "A1"},
      {{{2, 1.0}, {5, 0.4}, {11, 0.2}, {15, 0.2}}, "B1"},
      {{{3, 1.0}, {6, 0.5}, {9, 0.3}, {13, -0.3}}, "B2"},
      {{{8, 1.0}, {11, 0.3}, {15, -0.3}}, "A2"},
      {{{9, 0.5}, {13, 0.5}, {10, 0.2}, {14, 0.2}, {12, 0.1}, {16, -0.1}}, "A1"},
      {{{12, 0.6}, {16, 0.6}, {10, 0.1}, {14, -0.1}}, "B2"},
  };
  std::vector<double> C(orbitals.size() * nf, 0.0);
  for (size_t k = 0; k < orbitals.size(); ++k)
    for (const auto& [f, x] : orbitals[k].c) C[k * nf + f] = x;
  std::vector<int32_t> irreps(orbitals.size());
  ASSERT_EQ(mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, C.data(), static_cast<int32_t>(orbitals.size())),
            -1);
  for (size_t k = 0; k < orbitals.size(); ++k)
    EXPECT_EQ(std::string(mol_irrep_name(sym, irreps[k])), orbitals[k].irrep) << "orbital " << k;
  // A mixture of B1 and B2 (as degenerate orbitals may be), and a hydrogen
  // combination off by more than the tolerance: found; one off by less
  // than the tolerance: taken as pure.
  C[2 * nf + 2] = 0.7;
  C[5 * nf + 16] = 0.6 + 1e-3;
  EXPECT_EQ(mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, C.data(), 6), 2);
  C[2 * nf + 2] = 0.0;
  EXPECT_EQ(mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, C.data(), 6), 5);
  C[5 * nf + 16] = 0.6 + 1e-8;
  EXPECT_EQ(mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, C.data(), 6), -1);
  mem_release(mark);
  rec_free("Molecule");
}

}  // namespace
}  // namespace kelvane
