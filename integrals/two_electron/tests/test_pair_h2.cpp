// H2 in the STO-3G basis at 1.4 bohr: one-electron matrix elements from the
// point-charge kernel and two-electron integrals from the Coulomb matrix of
// single-element densities, against the textbook values (4 decimals).
#include <cmath>
#include <vector>

#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/two_electron/point_charges.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

class PairH2 : public PairKernelTest {
 protected:
  void SetUp() override {
    h = hydrogen_sto3g();
    atoms = {{&h->block, {0, 0, 0}}, {&h->block, {0, 0, 1.4}}};
  }
  // Nuclear attraction block <a| -1/|r - C| |b> of the atom pair (i, j).
  double attraction(int i, int j, int nucleus) const {
    const Atom& a = atoms[i];
    const Atom& b = atoms[j];
    PairListHandle l;
    eri_atom_pair_primitives(&l.list, &l.count, a.centre, b.centre, a.basis, b.basis, 0, 0, 1, 1e-14);
    const double T = 0, q = 1.0;
    eri_point_charges_to_pairs(l.list, atoms[nucleus].centre, &T, &q, l.count, 1, 1);
    double v = 0;
    eri_pair_potential_matrix(l.list, nullptr, a.centre, b.centre, a.basis, b.basis, &v, l.count, 1);
    release(l);
    return v;
  }
  std::unique_ptr<OwnedBasis> h;
  std::vector<Atom> atoms;
};

TEST_F(PairH2, CoreHamiltonian) {
  double T11 = 0, T12 = 0;
  oei_kernel_kinetic(atoms[0].centre, atoms[0].centre, atoms[0].basis, atoms[0].basis, &T11, 0.0);
  oei_kernel_kinetic(atoms[0].centre, atoms[1].centre, atoms[0].basis, atoms[1].basis, &T12, 0.0);
  const double V11_1 = attraction(0, 0, 0), V11_2 = attraction(0, 0, 1);
  EXPECT_NEAR(V11_1, -1.2266, 5e-5);
  EXPECT_NEAR(V11_2, -0.6538, 5e-5);
  EXPECT_NEAR(T11 + V11_1 + V11_2, -1.1204, 5e-5);
  EXPECT_NEAR(T12 + attraction(1, 0, 0) + attraction(1, 0, 1), -0.9584, 5e-5);
  EXPECT_NEAR(attraction(1, 1, 1), V11_1, 1e-14);  // mirror image
}

TEST_F(PairH2, TwoElectronIntegralsFromCoulombMatrices) {
  const std::vector<double> D11 = {1, 0, 0, 0};
  const std::vector<double> J11 = coulomb_matrix(atoms, D11, 1e-14);
  EXPECT_NEAR(J11[0], 0.7746, 5e-5);  // (11|11)
  EXPECT_NEAR(J11[3], 0.5697, 5e-5);  // (22|11)
  EXPECT_NEAR(J11[1], 0.4441, 5e-5);  // (21|11)
  EXPECT_NEAR(J11[2], J11[1], 1e-15);
  const std::vector<double> D21 = {0, 0.5, 0.5, 0};  // density chi1 chi2
  const std::vector<double> J21 = coulomb_matrix(atoms, D21, 1e-14);
  EXPECT_NEAR(J21[0], 0.4441, 5e-5);  // (11|21)
  EXPECT_NEAR(J21[1], 0.2970, 5e-5);  // (21|21)
  EXPECT_NEAR(J21[3], J21[0], 1e-14);
}

}  // namespace
}  // namespace kelvane
