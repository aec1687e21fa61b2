// The abelian symmetry of orbitals in the input frame: the group of the
// sign operations that hold, and the irreps of symmetry-adapted orbitals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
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
  // Projected onto their irreps, the orbitals are pure to rounding: the part
  // of another irrep within the tolerance goes (the B2 combination 12/16 of
  // orbital 5 is back to equal halves, its 1e-8 shared by both), the rest
  // stays as it was.
  std::vector<double> P(C);
  mol_project_orbital_irreps(P.data(), irreps.data(), sym, b.mol, b.basis, 6);
  EXPECT_EQ(mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, P.data(), 6, 1e-14), -1);
  EXPECT_NEAR(P[5 * nf + 12], 0.6 + 0.5e-8, 1e-15);
  EXPECT_NEAR(P[5 * nf + 16], 0.6 + 0.5e-8, 1e-15);
  for (size_t k = 0; k < 5; ++k)
    for (int32_t f = 0; f < nf; ++f) EXPECT_EQ(P[k * nf + f], C[k * nf + f]) << "orbital " << k << " function " << f;
  mem_release(mark);
  rec_free("Molecule");
}

// N2 along z (D2h) with s, p and d functions on each atom: degenerate pairs
// (pi_u, pi_g, delta_g) mixed by a rotation, as an SCF leaves them, and a
// sigma orbital mixed with a pi component (an accidental degeneracy) come
// out as pure components of the same span; a mixed orbital without its
// partner, or a set whose span the operations leave, stays as given.
TEST(OrbitalSymmetry, DegenerateSetsRotatedIntoPureComponents) {
  ensure_runtime();
  void* mark = mem_hook(nullptr, 8, 1);
  const AtomsAndBasis b = assemble_atoms({{7, 0, 0, -1.04}, {7, 0, 0, 1.04}}, {0, 0});
  const OrbitalSymmetry sym = mol_orbital_symmetry(b.mol, b.basis);
  ASSERT_EQ(std::string(sym.group), "D2h");
  const int32_t nf = b.basis->nfunc;
  ASSERT_EQ(nf, 18);
  // Per atom: s 0, p 1 z 2 x 3 y, d 4 z2 5 xz 6 yz 7 x2-y2 8 xy; atom 2 at 9.
  using Terms = std::vector<std::pair<int, double>>;
  const Terms sigma_g = {{0, 1.0}, {9, 1.0}, {1, 0.3}, {10, -0.3}};
  const Terms pi_ux = {{2, 1.0}, {11, 1.0}, {5, 0.2}, {14, -0.2}}, pi_uy = {{3, 1.0}, {12, 1.0}, {6, 0.2}, {15, -0.2}};
  const Terms pi_gx = {{2, 1.0}, {11, -1.0}}, pi_gy = {{3, 1.0}, {12, -1.0}};
  const Terms delta_a = {{7, 1.0}, {16, 1.0}}, delta_b = {{8, 1.0}, {17, 1.0}};
  auto vector = [&](const Terms& t) {
    std::vector<double> c(nf, 0.0);
    for (const auto& [f, x] : t) c[f] += x;
    double norm = 0.0;
    for (double x : c) norm += x * x;
    for (double& x : c) x /= std::sqrt(norm);
    return c;
  };
  // Rows: each orbital a combination of the pure ones above.
  struct Mix {
    std::vector<Terms> pure;                  // the pure orbitals combined
    std::vector<std::vector<double>> rows;    // orthogonal mixing
  };
  auto turn = [](double t) { return std::vector<std::vector<double>>{{std::cos(t), std::sin(t)}, {-std::sin(t), std::cos(t)}}; };
  const std::vector<std::vector<double>> keep = {{1.0}};
  struct Row {
    const char* what;
    std::vector<Mix> sets;
    std::vector<const char*> irreps;  // nullptr: the orbitals stay as given
  };
  const Row rows[] = {
      {"a pi_u pair", {{{pi_ux, pi_uy}, turn(0.4)}}, {"B3u", "B2u"}},
      {"pi_u, delta_g and pi_g pairs around a sigma orbital",
       {{{pi_ux, pi_uy}, turn(-1.1)}, {{sigma_g}, keep}, {{delta_a, delta_b}, turn(0.7)}, {{pi_gx, pi_gy}, turn(2.5)}},
       {"B3u", "B2u", "Ag", "Ag", "B1g", "B2g", "B3g"}},
      {"the same pairs already pure", {{{pi_uy, pi_ux}, turn(0.0)}}, {"B2u", "B3u"}},
      {"sigma and pi_u mixed", {{{sigma_g, pi_ux}, turn(0.3)}}, {"Ag", "B3u"}},
      {"a mixed orbital without its partner", {{{sigma_g}, keep}, {{pi_ux, pi_uy}, {{0.8, 0.6}}}}, {}},
      {"a set the operations leave",
       {{{pi_ux, pi_uy, delta_a}, {{0.8, 0.6, 0.0}, {-0.48, 0.64, 0.6}}}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<double> C;
    for (const Mix& m : r.sets)
      for (const std::vector<double>& u : m.rows) {
        std::vector<double> c(nf, 0.0);
        for (size_t p = 0; p < m.pure.size(); ++p) {
          const std::vector<double> v = vector(m.pure[p]);
          for (int32_t f = 0; f < nf; ++f) c[f] += u[p] * v[f];
        }
        C.insert(C.end(), c.begin(), c.end());
      }
    const int32_t count = static_cast<int32_t>(C.size() / nf);
    std::vector<double> adapted = C, U(static_cast<size_t>(count) * count);
    std::vector<int32_t> irreps(count);
    const int32_t result = mol_adapt_orbital_irreps(adapted.data(), U.data(), irreps.data(), sym, b.mol, b.basis, count);
    if (r.irreps.empty()) {
      EXPECT_GE(result, 0);
      EXPECT_EQ(result, mol_orbital_irreps(irreps.data(), sym, b.mol, b.basis, C.data(), count));
      EXPECT_EQ(adapted, C);
      for (int32_t p = 0; p < count; ++p)
        for (int32_t q = 0; q < count; ++q) EXPECT_EQ(U[p * count + q], p == q ? 1.0 : 0.0);
      continue;
    }
    ASSERT_EQ(result, -1);
    ASSERT_EQ(static_cast<int32_t>(r.irreps.size()), count);
    std::vector<int32_t> check(count);
    EXPECT_EQ(mol_orbital_irreps(check.data(), sym, b.mol, b.basis, adapted.data(), count, 1e-12), -1);
    for (int32_t k = 0; k < count; ++k) {
      EXPECT_EQ(std::string(mol_irrep_name(sym, irreps[k])), r.irreps[k]) << "orbital " << k;
      EXPECT_EQ(check[k], irreps[k]);
    }
    // The rotation: orthogonal, and it gives the new orbitals from the old
    // (the same span); they stay orthonormal.
    for (int32_t p = 0; p < count; ++p)
      for (int32_t q = 0; q < count; ++q) {
        double uu = 0.0, cc = 0.0;
        for (int32_t k = 0; k < count; ++k) uu += U[p * count + k] * U[q * count + k];
        for (int32_t f = 0; f < nf; ++f) cc += adapted[p * nf + f] * adapted[q * nf + f];
        EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-14);
        EXPECT_NEAR(cc, p == q ? 1.0 : 0.0, 1e-14);
      }
    for (int32_t q = 0; q < count; ++q)
      for (int32_t f = 0; f < nf; ++f) {
        double x = 0.0;
        for (int32_t p = 0; p < count; ++p) x += U[q * count + p] * C[p * nf + f];
        EXPECT_NEAR(adapted[q * nf + f], x, 1e-14);
      }
  }
  // HCCH along z: a pi_u pair over the carbons' and hydrogens' p functions
  // (hydrogen: s 0, p 1 z 2 x 3 y after the carbons' 18 functions).
  {
    const AtomsAndBasis h = assemble_atoms({{6, 0, 0, -1.137}, {6, 0, 0, 1.137}, {1, 0, 0, -3.141}, {1, 0, 0, 3.141}},
                                           {0, 0, 1, 1});
    const OrbitalSymmetry hs = mol_orbital_symmetry(h.mol, h.basis);
    ASSERT_EQ(std::string(hs.group), "D2h");
    const int32_t hf = h.basis->nfunc;
    ASSERT_EQ(hf, 26);
    const double c = std::cos(0.9), s = std::sin(0.9), norm = 1.0 / std::sqrt(2.18);
    std::vector<double> C(2 * hf, 0.0);
    for (const auto& [x, y, w] : {std::tuple{2, 3, 1.0}, {11, 12, 1.0}, {20, 21, 0.3}, {24, 25, 0.3}}) {
      C[x] = c * w * norm;
      C[y] = s * w * norm;
      C[hf + x] = -s * w * norm;
      C[hf + y] = c * w * norm;
    }
    std::vector<int32_t> irreps(2);
    std::vector<double> U(4);
    ASSERT_EQ(mol_adapt_orbital_irreps(C.data(), U.data(), irreps.data(), hs, h.mol, h.basis, 2), -1);
    EXPECT_EQ(std::string(mol_irrep_name(hs, irreps[0])), "B3u");
    EXPECT_EQ(std::string(mol_irrep_name(hs, irreps[1])), "B2u");
    EXPECT_NEAR(C[2], norm, 1e-14);   // pi_x, its sign fixed by the leading coefficient
    EXPECT_NEAR(C[hf + 3], norm, 1e-14);
    EXPECT_NEAR(std::fabs(U[0] * U[3] - U[1] * U[2]), 1.0, 1e-14);
  }
  mem_release(mark);
  rec_free("Molecule");
}

}  // namespace
}  // namespace kelvane
