// Second-order v corrections and the Z-vector solver on a small molecule of
// the hand-made species: the derivatives of the full correction against
// central differences, the entry without order warning equal to the basic
// one, and a zero right-hand side leaving the SCF densities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/orthonormal_basis.h"
#include "nddo/scf_minimize.h"
#include "nddo/second_order.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

void ensure_pool_second_order() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// X (s, p o shells; s, p, d v set) and two Y (s o, s v), three electrons
// less one: Na = 3, Nb = 2 (a doublet of five electrons).
struct SecondOrder : ::testing::Test {
  species_test::Fixture fx;
  std::vector<const NddoSpecies*> atoms;
  std::vector<double> xyz = {0.0, 0.0, 0.0, 0.1, 0.2, 2.4, 2.2, -0.3, 0.5};
  int32_t No = 0, Nv = 0, m = 0, Na = 3, Nb = 2;
  std::vector<double> S, H, R, T, C, e;
  void SetUp() override {
    ensure_pool_second_order();
    atoms = {fx.X.get(), fx.Y.get(), fx.Y.get()};
    for (const NddoSpecies* a : atoms) {
      No += a->no;
      Nv += a->nv;
    }
    m = No + Nv;
    const int64_t pm = int64_t{m} * (m + 1) / 2;
    S.resize(pm);
    H.resize(pm);
    R.resize(pm * (pm + 1) / 2);
    T.resize(int64_t{m} * m);
    nddo_overlap_matrix(S.data(), xyz.data(), atoms.data(), 3, 1);
    nddo_kinetic_matrix(H.data(), xyz.data(), atoms.data(), 3, 1);
    nddo_add_atom_potentials(H.data(), xyz.data(), atoms.data(), 3, 1);
    nddo_two_electron_supermatrix(R.data(), xyz.data(), atoms.data(), 3, 4);
    nddo_orthonormal_basis_packed(T.data(), S.data(), No, Nv);
    C.assign(int64_t{No} * No, 0.0);
    for (int32_t i = 0; i < No; ++i) C[int64_t{i} * No + i] = 1.0;
    e.assign(No, 0.0);
    std::vector<double> Rs(R);
    std::vector<int32_t> offsets = {0, 4, 5, 6};
    double E = 0.0;
    nddo_scf_minimize_nonorthogonal(S.data(), H.data(), Rs.data(), nullptr, nullptr, C.data(), e.data(), &E, nullptr,
                                    offsets.data(), nullptr, Na, Nb, No, 3, 0, 256, 0, 0);
  }
};

TEST_F(SecondOrder, FullCorrectionDerivativesMatchCentralDifferences) {
  const std::string out =
      testing_support::printed([&] { nddo_check_second_order_full(H.data(), R.data(), T.data(), C.data(), Na, Nb, No, Nv); });
  size_t at = 0;
  int32_t found = 0;
  while ((at = out.find("max=", at)) != std::string::npos) {
    const double worst = std::atof(out.c_str() + at + 4);
    EXPECT_LT(worst, 1e-6) << out.substr(at > 200 ? at - 200 : 0, 240);
    ++found;
    at += 4;
  }
  EXPECT_EQ(found, 3);
  // The entry with an order count gives the basic entry's results.
  const int64_t pm = int64_t{m} * (m + 1) / 2, mm = int64_t{m} * m, oo = int64_t{No} * No;
  std::vector<double> Da(pm), Db(pm), Y(mm), Z(oo), da(pm), db(pm), y(mm), z(oo);
  double E = 0.0, E2 = 0.0;
  int32_t count = 0;
  nddo_second_order_full(H.data(), R.data(), T.data(), C.data(), Da.data(), Db.data(), Y.data(), Z.data(), &E, &count,
                         Na, Nb, No, Nv, 0);
  nddo_second_order_full_basic(H.data(), R.data(), T.data(), C.data(), da.data(), db.data(), y.data(), z.data(), &E2,
                               Na, Nb, No, Nv, 0);
  EXPECT_EQ(E, E2);
  EXPECT_LT(E, 0.0);
  EXPECT_EQ(Da, da);
  EXPECT_EQ(Y, y);
  EXPECT_EQ(Z, z);
}

TEST_F(SecondOrder, ZeroRightHandSideLeavesTheScfDensities) {
  const int64_t pm = int64_t{m} * (m + 1) / 2, mm = int64_t{m} * m, oo = int64_t{No} * No;
  std::vector<double> Da(pm, 0.0), Db(pm, 0.0), Dt(pm), Y(mm, 0.0), Z(oo, 0.0), Rz(R);
  nddo_zvector_nonorthogonal(H.data(), Rz.data(), Dt.data(), T.data(), C.data(), e.data(), Da.data(), Db.data(),
                             Y.data(), Z.data(), Na, Nb, No, Nv, 0);
  // The SCF densities over the functions: T_o^T C_s^T C_s T_o.
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double a = 0.0, b = 0.0;
      for (int32_t p = 0; p < Na; ++p) {
        double ci = 0.0, cj = 0.0;
        for (int32_t k = 0; k < No; ++k) {
          ci += C[int64_t{p} * No + k] * T[int64_t{k} * m + i];
          cj += C[int64_t{p} * No + k] * T[int64_t{k} * m + j];
        }
        a += ci * cj;
        if (p < Nb) b += ci * cj;
      }
      EXPECT_NEAR(Da[int64_t{i} * (i + 1) / 2 + j], a, 1e-12);
      EXPECT_NEAR(Db[int64_t{i} * (i + 1) / 2 + j], b, 1e-12);
    }
}

}  // namespace
}  // namespace kelvane
