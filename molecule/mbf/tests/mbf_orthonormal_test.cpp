// Orthonormalisation, alignment, projection and localisation of MBF rows.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <string>
#include <vector>

#include "molecule/mbf/dense.h"
#include "molecule/mbf/orthonormal.h"

namespace kelvane {
namespace {

// Checks the MBF row transformations by the properties of their results, not by stored reference
// numbers. The helpers below build a reproducible packed overlap S and rows of kN coefficients; a
// test runs a routine on them, and `overlap` then shows which blocks became unit or zero. The
// alignment test takes S = 1 and skips the helpers, while the localisation test works on packed
// dipole matrices and compares the functional before and after the rotation.
constexpr int32_t kN = 9;

// Packed lower triangle by rows, 45 elements for kN = 9. Noise is at most 0.5 in size, so an
// off-diagonal element is at most 0.075 and the eight in a row sum to at most 0.6. That stays
// below the diagonal 1 and makes S positive definite, as its power -0.5 requires.
std::vector<double> overlap_packed(double salt) {
  std::vector<double> s(kN * (kN + 1) / 2);
  for (int32_t i = 0, k = 0; i < kN; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) s[k] = i == j ? 1.0 : 0.15 * mbf_noise(k, salt);
  return s;
}

// The test k % (kN + 1) == 0 picks k = 0, 10, 20, ..., which are the elements (i, i) while r is at
// most kN. The added 1 helps to keep the rows linearly independent, without which they could not
// be orthonormalised.
MbfMatrix rows_mbf_orthonormal(int32_t r, double salt) {
  MbfMatrix b(static_cast<size_t>(r) * kN);
  for (size_t k = 0; k < b.size(); ++k) b[k] = mbf_noise(static_cast<int64_t>(k), salt) + (k % (kN + 1) == 0 ? 1.0 : 0.0);
  return b;
}

// Returns a S b^T as an ra x rb matrix; functions are rows, hence the transpose flag on b.
MbfMatrix overlap(const MbfMatrix& a, int32_t ra, const std::vector<double>& s, const MbfMatrix& b, int32_t rb) {
  return mbf_multiply(mbf_multiply(a, mbf_unpack(s.data(), kN), ra, kN, kN), b, ra, kN, rb, false, true);
}

TEST(MbfOrthonormal, BlockWeightedAndPerAtomForms) {
  const std::vector<double> s = overlap_packed(0.5);
  // Six rows: two leading, then four in two atoms of two.
  const MbfMatrix in = rows_mbf_orthonormal(6, 1.5);
  MbfMatrix out(in.size());
  const int32_t counts[2] = {2, 2};
  mbf_orthonormalize_block(out.data(), in.data(), s.data(), counts, 2, kN, 6, 2);
  const MbfMatrix m = overlap(out, 6, s, out, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      // Rows 2, 3 give (i - 2) / 2 = 0 and rows 4, 5 give 1, so each atom is its own unit block
      // beside the leading one. Coupling between the atoms, such as (2, 4), sets neither flag and
      // is not asserted.
      const bool unit_block = (i < 2 && j < 2) || (i >= 2 && j >= 2 && (i - 2) / 2 == (j - 2) / 2);
      const bool zero = (i < 2) != (j < 2);
      if (unit_block) {
        EXPECT_NEAR(m[i * 6 + j], i == j ? 1.0 : 0.0, 1e-12) << i << " " << j;
      }
      if (zero) {
        EXPECT_NEAR(m[i * 6 + j], 0.0, 1e-12) << i << " " << j;
      }
    }
  // Equal weights: the symmetric orthonormalisation.
  const std::vector<double> w(6, 0.7);
  MbfMatrix sym(in.size()), weighted(in.size());
  // Six leading rows and no atoms make the whole set one block, which is the case a uniform weight
  // must reproduce.
  mbf_orthonormalize_block(sym.data(), in.data(), s.data(), nullptr, 0, kN, 6, 6);
  mbf_weighted_orthonormalize(weighted.data(), in.data(), w.data(), s.data(), kN, 6);
  for (size_t k = 0; k < sym.size(); ++k) EXPECT_NEAR(weighted[k], sym[k], 1e-12);
  // Per atom with a first class: T M T^T has unit atom blocks and no
  // first-second coupling within an atom.
  std::vector<double> packed(21), t(36);
  mbf_pack(packed.data(), overlap(in, 6, s, in, 6), 6);
  const int32_t first[2] = {1, 1}, second[2] = {2, 2};
  mbf_atom_block_orthonormalizer(t.data(), packed.data(), first, second, 2);
  const MbfMatrix tr = mbf_multiply(MbfMatrix(t.begin(), t.end()), in, 6, 6, kN);
  const MbfMatrix mt = overlap(tr, 6, s, tr, 6);
  // Atom 0: first-class row 0, second-class rows 2, 3; atom 1: 1 and 4, 5.
  const int atom0[3] = {0, 2, 3}, atom1[3] = {1, 4, 5};
  for (const int* a : {atom0, atom1})
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(mt[a[i] * 6 + a[j]], i == j ? 1.0 : 0.0, 1e-12);
}

// Functions that are an orthogonal mix of reference functions within each
// atom (S = 1) are turned back into the reference functions.
TEST(MbfOrthonormal, AlignmentUndoesRotationsWithinAtoms) {
  const int32_t counts[2] = {2, 1};
  MbfMatrix ref(3 * 3, 0.0);
  for (int i = 0; i < 3; ++i) ref[i * 3 + i] = 1.0;
  const double c = std::cos(0.4), s = std::sin(0.4);
  // Current: atom 0 rotated by 0.4, atom 1 negated.
  const MbfMatrix cur = {c, s, 0, -s, c, 0, 0, 0, -1};
  MbfMatrix a = mbf_multiply(cur, ref, 3, 3, 3, false, true);
  // Replaces the overlaps in `a` by the transformation itself. Atom 1 has overlap -1 and needs the
  // factor -1, as -1 * -1 = 1; atom 0 needs the rotation by 0.4 undone.
  mbf_align_atom_blocks(a.data(), counts, 2);
  const MbfMatrix aligned = mbf_multiply(a, cur, 3, 3, 3);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(aligned[k], ref[k], 1e-12) << k;
}

// Occupied orbitals lie in the span of the projected MBF (e = 0).
TEST(MbfOrthonormal, ProjectionSpansTheOccupiedOrbitals) {
  const std::vector<double> s = overlap_packed(2.5);
  // Orthonormal orbitals: the rows of S^(-1/2) rotated.
  const MbfMatrix orbitals = mbf_power(mbf_unpack(s.data(), kN), kN, -0.5);
  // Three occupied orbitals against five projected rows: the span can hold them only while the
  // rows are at least as many.
  std::vector<double> occ(kN, 0.0);
  occ[0] = occ[1] = occ[2] = 1.0;
  const MbfMatrix b = rows_mbf_orthonormal(5, 3.5);
  const int32_t first[2] = {1, 0}, second[2] = {2, 2};
  MbfMatrix out(b.size());
  mbf_project_onto_orbitals(out.data(), b.data(), orbitals.data(), s.data(), occ.data(), first, second, 0.0, 2, kN, 5,
                            3);
  // The projected rows need not be orthonormal, so the squared length of an orbital's projection
  // is p^T M^-1 p, with p its overlaps with the rows.
  const MbfMatrix m = overlap(out, 5, s, out, 5), minv = mbf_power(m, 5, -1.0);
  for (int i = 0; i < 3; ++i) {
    const MbfMatrix ci(orbitals.begin() + i * kN, orbitals.begin() + (i + 1) * kN);
    const MbfMatrix proj = overlap(out, 5, s, ci, 1);  // 5 x 1
    const MbfMatrix coef = mbf_multiply(minv, proj, 5, 5, 1);
    double inside = 0.0;
    for (int k = 0; k < 5; ++k) inside += coef[k] * proj[k];
    EXPECT_NEAR(inside, 1.0, 1e-10) << i;  // |P c|^2 = |c|^2
  }
}

TEST(MbfLocalize, OneAtomAndTwoAtoms) {
  // One atom: no pairs, one line, the unit matrix.
  const int32_t one[1] = {3};
  const double xyz[6] = {0, 0, 0, 0, 0, 2.0};
  std::vector<double> x(6), y(6), z(6), u(9);
  for (int k = 0; k < 6; ++k) x[k] = mbf_noise(k, 0.1), y[k] = mbf_noise(k, 0.2), z[k] = mbf_noise(k, 0.3);
  testing::internal::CaptureStdout();
  mbf_localize_by_bond_dipoles(u.data(), x.data(), y.data(), z.data(), xyz, one, 1, 1, 1e-12);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " It= 0: F=0.0000000000 g=0.0000000000\n");
  // Compared exactly: with no pair to rotate, U must be the unit matrix without rounding.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(u[k], k % 4 == 0 ? 1.0 : 0.0);
  // Two atoms of two functions: F falls and U stays orthogonal.
  const int32_t two[2] = {2, 2};
  std::vector<double> x4(10), y4(10), z4(10), u4(16);
  for (int k = 0; k < 10; ++k) x4[k] = mbf_noise(k, 1.1), y4[k] = mbf_noise(k, 1.2), z4[k] = 0.5 + mbf_noise(k, 1.3);
  const double before =
      mbf_bond_dipole_functional(nullptr, nullptr, nullptr, x4.data(), y4.data(), z4.data(), xyz, two, 2, 1);
  testing::internal::CaptureStdout();
  mbf_localize_by_bond_dipoles(u4.data(), x4.data(), y4.data(), z4.data(), xyz, two, 2, 1, 1e-12);
  out = testing::internal::GetCapturedStdout();
  const MbfMatrix um(u4.begin(), u4.end());
  const MbfMatrix uu = mbf_multiply(um, um, 4, 4, 4, false, true);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(uu[i * 4 + j], i == j ? 1.0 : 0.0, 1e-12);
  MbfMatrix rotated[3];
  const std::vector<double>* in[3] = {&x4, &y4, &z4};
  std::vector<double> packed[3];
  for (int k = 0; k < 3; ++k) {
    // Rows of U are the new functions, so a dipole matrix becomes U X U^T. The functional is then
    // evaluated afresh from these matrices, independently of what the optimiser printed.
    rotated[k] = mbf_multiply(mbf_multiply(um, mbf_unpack(in[k]->data(), 4), 4, 4, 4), um, 4, 4, 4, false, true);
    packed[k].resize(10);
    mbf_pack(packed[k].data(), rotated[k], 4);
  }
  const double after = mbf_bond_dipole_functional(nullptr, nullptr, nullptr, packed[0].data(), packed[1].data(),
                                                  packed[2].data(), xyz, two, 2, 1);
  EXPECT_LT(after, before) << out;
}

}  // namespace
}  // namespace kelvane
