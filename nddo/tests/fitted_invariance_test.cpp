// The fitted model does not depend on the order of atoms of one element, nor
// on where the molecule sits or how it is turned, when its pair tables are
// consistent. The tables here are constants taken from Gaussian blocks on the
// z axis (overlaps for the s and f lists, the potential of the other atom for
// the field lists), so that the table of a pair of equal atoms read with
// either atom first describes the same block. Checked: the F-D and F-S0
// energies and gradients of the NDDO1 engine and the orbital energies of the
// one-pass theory (its vo block takes the column atom first).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "linalg/eigen.h"
#include "molecule/molecule.h"
#include "nddo/engine_nddo1.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/nddo_theory.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/tests/pair_records_util.h"
#include "nddo/tests/param_test_data.h"

namespace kelvane {
namespace {

using pair_records::axial_records;

int32_t size_of_fitted_invariance(int32_t L) { return L < 0 ? 0 : (L + 1) * (L + 1); }

// The constants become c exp(-0.8 (r - 2)): the Gaussian value at 2 bohr,
// decaying with the distance like the blocks themselves.
void put(NddoPair* pair, int32_t list, const std::vector<NddoFunction2>& records) {
  ASSERT_LE(static_cast<int32_t>(records.size()), nddo_pair_list_capacity(list));
  pair->count[list] = static_cast<int32_t>(records.size());
  NddoFunction2* out = pair->functions + nddo_pair_list_start(list);
  for (const NddoFunction2& f : records) {
    *out = f;
    out->a = 0.8;
    out->c[0] *= std::exp(1.6);
    ++out;
  }
}

// The one-electron and overlap lists of the pair (F first, G second) from
// blocks with F at the origin and G at -2 z.
void fill_pair(NddoPair* pair, const NddoSpecies* F, const NddoSpecies* G) {
  const double A0[3] = {0.0, 0.0, 0.0}, B0[3] = {0.0, 0.0, -2.0};
  pair->eij = NddoFunction2{};
  pair->eij.n = 1;
  pair->eij.c[0] = 0.1 * (F->Lo + 1) * (G->Lo + 1);
  // s and f lists: sets (F, G) = oo, vo, ov, vv.
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t fv = k & 1, gv = (k >> 1) & 1;
    const int32_t LF = fv ? F->Lv : F->Lo, LG = gv ? G->Lv : G->Lo;
    if (LF < 0 || LG < 0) continue;
    std::vector<double> S(size_of_fitted_invariance(LF) * size_of_fitted_invariance(LG));
    nddo_overlap_block(S.data(), A0, B0, F, G, fv, gv, 0);
    put(pair, k, axial_records(S, LF, LG, 1));
    for (double& x : S) x *= -0.7;
    put(pair, 4 + k, axial_records(S, LF, LG, 1));
  }
  // Field lists: F's functions in G's field (ii), G's in F's field (jj), the
  // axis from F to G's opposite (+z) in both; oo, vo (columns v), vv.
  for (int32_t side = 0; side < 2; ++side) {
    const NddoSpecies* on = side == 0 ? F : G;
    const NddoSpecies* by = side == 0 ? G : F;
    const double* at = side == 0 ? A0 : B0;
    const double* other = side == 0 ? B0 : A0;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t cv = k >= 1, rv = k == 2;
      const int32_t Lc = cv ? on->Lv : on->Lo, Lr = rv ? on->Lv : on->Lo;
      if (Lc < 0 || Lr < 0) continue;
      std::vector<double> V(size_of_fitted_invariance(Lc) * size_of_fitted_invariance(Lr));
      nddo_third_atom_potential_block(V.data(), at, at, other, on, on, by, 0.0, cv, rv, 0);
      put(pair, 8 + 3 * side + k, axial_records(V, Lc, Lr, k == 1 ? -1 : 0));
    }
  }
}

std::unique_ptr<NddoData, species_test::FreeData> make_data() {
  std::unique_ptr<NddoData, species_test::FreeData> d = species_test::make_two_species_data();
  d->species[0].atom = 6;
  d->species[1].atom = 1;
  for (int32_t s = 0; s < 2; ++s)
    for (int32_t l = 0; l < 4; ++l) {
      d->one_centre[s].foo[l] = -0.6 + 0.3 * l - 0.1 * s;
      d->one_centre[s].fvo[l] = 0.05 + 0.01 * l;
      d->one_centre[s].fvv[l] = 0.4 + 0.2 * l;
    }
  const NddoSpecies* sp[2] = {&d->species[0], &d->species[1]};
  // The smaller atomic number first: Y before X.
  fill_pair(&d->pair[nddo_pair_index(0, 0)], sp[0], sp[0]);
  fill_pair(&d->pair[nddo_pair_index(1, 1)], sp[1], sp[1]);
  fill_pair(&d->pair[nddo_pair_index(0, 1)], sp[1], sp[0]);
  return d;
}

const NddoData* data_fitted_invariance() {
  static std::unique_ptr<NddoData, species_test::FreeData> d = make_data();
  return d.get();
}

// X, Y, X, Y and the same molecule with both equal pairs swapped, moved and
// turned.
const std::vector<int32_t> kZFittedInvariance = {6, 1, 6, 1};
const std::vector<double> kXyz = {0.0, 0.0, 0.0, 2.6, 1.4, 0.5, 3.9, -2.1, 1.2, -1.8, 1.7, -2.2};
const int32_t kSwap[4] = {2, 3, 0, 1};

std::vector<double> swapped(const std::vector<double>& xyz) {
  std::vector<double> out(xyz.size());
  for (int32_t a = 0; a < 4; ++a)
    for (int32_t k = 0; k < 3; ++k) out[3 * a + k] = xyz[3 * kSwap[a] + k];
  return out;
}

std::vector<double> moved_fitted_invariance(const std::vector<double>& xyz) {
  // A turn about an oblique axis (Rodrigues, 0.7 rad) and a shift.
  const double n[3] = {0.48, -0.6, 0.64}, c = std::cos(0.7), s = std::sin(0.7);
  std::vector<double> out(xyz.size());
  for (size_t a = 0; a < xyz.size() / 3; ++a) {
    const double* p = &xyz[3 * a];
    const double dot = n[0] * p[0] + n[1] * p[1] + n[2] * p[2];
    const double cr[3] = {n[1] * p[2] - n[2] * p[1], n[2] * p[0] - n[0] * p[2], n[0] * p[1] - n[1] * p[0]};
    for (int32_t k = 0; k < 3; ++k) out[3 * a + k] = p[k] * c + cr[k] * s + n[k] * dot * (1 - c) + 0.3 * (k + 1);
  }
  return out;
}

struct ResultFittedInvariance {
  double E;
  std::vector<double> g;
};

ResultFittedInvariance engine(const char* header_text, const std::vector<int32_t>& Z, const std::vector<double>& xyz) {
  static std::unique_ptr<NddoData, species_test::FreeData> d = make_data();
  const NddoHeader headers[2] = {{0, 0, 0, 0, {2, 0}, 0, 0}, {1, 0, 0, 0, {2, 0}, 1, 0}};
  d->species[0].header = headers[header_text[0] == 'S' ? 1 : 0];
  Molecule mol{};
  std::vector<int32_t> z(Z);
  std::vector<double> x(xyz);
  int32_t q[2] = {0, 0}, mult[2] = {1, 0};
  mol.natom = static_cast<int32_t>(Z.size());
  mol.atomic_number = z.data();
  mol.xyz = x.data();
  mol.frag_charge = q;
  mol.frag_mult = mult;
  std::vector<double> start(64 * 64, 0.0);
  ResultFittedInvariance r{0.0, std::vector<double>(x.size())};
  double moments[9];
  const double field[3] = {0.0, 0.0, 0.0};
  int32_t unconverged = 0;
  nddo_engine_nddo1(&mol, d.get(), field, &r.E, r.g.data(), moments, nullptr, nullptr, nullptr, start.data(),
                    nullptr, &unconverged, 256, 2, 0);
  EXPECT_EQ(unconverged, 0);
  return r;
}

TEST(NddoFittedInvariance, EngineEnergiesAndGradients) {
  angular_test::ensure_pool();
  for (const char* variant : {"D", "S0"}) {
    const ResultFittedInvariance r = engine(variant, kZFittedInvariance, kXyz);
    const ResultFittedInvariance sw = engine(variant, kZFittedInvariance, swapped(kXyz));
    EXPECT_NEAR(sw.E, r.E, 1e-9) << variant;
    for (int32_t a = 0; a < 4; ++a)
      for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(sw.g[3 * a + k], r.g[3 * kSwap[a] + k], 1e-8) << variant;
    EXPECT_NEAR(engine(variant, kZFittedInvariance, moved_fitted_invariance(kXyz)).E, r.E, 1e-9) << variant;
  }
}

// Orbital energies of the one-pass theory: eigenvalues of the transformed
// oo block.
std::vector<double> orbital_energies(const std::vector<double>& xyz) {
  const int32_t N = 4, no = 10, nv = 20, owner[4] = {0, 0, 0, 0};
  std::vector<double> S[3] = {std::vector<double>(no * (no + 1) / 2), std::vector<double>(no * nv),
                              std::vector<double>(nv * (nv + 1) / 2)};
  std::vector<double> H[3] = {S[0], S[1], S[2]};
  for (int32_t kind = 0; kind < 3; ++kind) {
    nddo_assemble_overlap_matrix(S[kind].data(), xyz.data(), kZFittedInvariance.data(), data_fitted_invariance(), owner, N, kind);
    nddo_assemble_one_electron_matrix(H[kind].data(), xyz.data(), kZFittedInvariance.data(), data_fitted_invariance(), owner, N, kind);
  }
  std::vector<double> Coo(no * no), Cvo(nv * no), Cvv(nv * nv), Foo(S[0].size()), Fvo(S[1].size()),
      Fvv(S[2].size()), Doo(S[0].size()), occ(no, 0.5), V(no * no), e(no);
  nddo_orthogonalise_function_sets(Coo.data(), Cvo.data(), Cvv.data(), S[0].data(), S[1].data(), S[2].data(), no, nv);
  testing::internal::CaptureStdout();
  nddo_transform_one_electron_matrix(Foo.data(), Fvo.data(), Fvv.data(), Doo.data(), H[0].data(), H[1].data(),
                                     H[2].data(), S[0].data(), occ.data(), Coo.data(), Cvo.data(), Cvv.data(), no, nv);
  testing::internal::GetCapturedStdout();
  // The v block too: the eigenvalues of the whole transformed matrix.
  const int32_t n = no + nv;
  std::vector<double> F(n * (n + 1) / 2), W(n * n), ew(n);
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q <= p; ++q)
      F[p * (p + 1) / 2 + q] = p < no ? Foo[p * (p + 1) / 2 + q]
                               : q < no ? Fvo[q * nv + (p - no)]
                                        : Fvv[(p - no) * (p - no + 1) / 2 + (q - no)];
  la_eigen_symmetric(F.data(), W.data(), ew.data(), n);
  la_eigen_symmetric(Foo.data(), V.data(), e.data(), no);
  e.insert(e.end(), ew.begin(), ew.end());
  return e;
}

TEST(NddoFittedInvariance, OnePassOrbitalEnergies) {
  angular_test::ensure_pool();
  const std::vector<double> e = orbital_energies(kXyz);
  for (const std::vector<double>& other : {orbital_energies(swapped(kXyz)), orbital_energies(moved_fitted_invariance(kXyz))})
    for (size_t k = 0; k < e.size(); ++k) EXPECT_NEAR(other[k], e[k], 1e-10) << k;
}

}  // namespace
}  // namespace kelvane
