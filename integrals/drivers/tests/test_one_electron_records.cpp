// Record operations of the one-electron integrals: what each call writes and
// prints, the field terms, the per-nucleus potentials, the mixed overlaps,
// the kinetic-energy correction, the relativistic levels, and the two index
// operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/ecp.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

// Count and offset are in doubles while rec_read takes bytes, hence the factors of 8: count 3 at
// offset 2 reads bytes 16 to 39.
std::vector<double> read_doubles(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> v(count);
  rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}

// The operations under test find their input by record name, so each test loads a system first.
// The expected values come from calling the drivers directly on sys_.bas and sys_.mol, and
// comparing them with the records read back.
class OneElectronRecords : public ::testing::Test {
 protected:
  void load_h2() { sys_.load_text({{1, 0, 0, 0}, {1, 0, 0, 1.4}}, kSto3gHydrogen); }
  void load_water() { sys_.load(distorted_water(), shipped_library("cc-pvdz.bas")); }
  // intd_stv_records on "Molecule" and "Basis" with every record asked for.
  std::string all_records(double* energy, const double* field, double* moments) {
    // The text printed during the call is returned, so a test can check the heading along with the
    // records.
    return printed([&] {
      intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, "nr_b", "nn_b",
                       energy, field, moments, 0, 0.0);
    });
  }
  System sys_;
};

TEST_F(OneElectronRecords, HydrogenMoleculeRecordsAndEnergy) {
  load_h2();
  double energy = 0;
  const std::string out = all_records(&energy, nullptr, nullptr);
  // Finding the heading at position 0 means the output starts with it; further text may follow.
  EXPECT_EQ(out.rfind("\n S,T,V Integrals:", 0), 0u) << out;
  // Nuclear repulsion of two unit charges 1.4 bohr apart, about 0.7143.
  EXPECT_DOUBLE_EQ(energy, 1 / 1.4);
  // Packed order (0,0), (1,0), (1,1): element 1 is the coupling between the two atoms.
  const std::vector<double> S = read_doubles("S", 3), T = read_doubles("T", 3), H = read_doubles("H", 3);
  EXPECT_NEAR(S[1], 0.6593, 5e-5);
  EXPECT_NEAR(T[0], 0.7600, 5e-5);
  EXPECT_NEAR(T[1], 0.2365, 5e-5);
  EXPECT_NEAR(H[0], -1.1204, 5e-5);
  EXPECT_NEAR(H[1], -0.9584, 5e-5);
  // Three 32-bit integers make the 12 bytes read from each record. With one s function on each
  // hydrogen, both tables read 0, 1, 2.
  int32_t atoms[3], shells[3];
  rec_read("nr_b", 0, atoms, 12);
  rec_read("nn_b", 0, shells, 12);
  EXPECT_EQ(std::vector<int32_t>(atoms, atoms + 3), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(std::vector<int32_t>(shells, shells + 3), (std::vector<int32_t>{0, 1, 2}));
}

// Without ECP and field: H = T + V exactly, the moments record holds the
// dipole and second-moment matrices of the drivers, 9 matrices in all.
TEST_F(OneElectronRecords, RecordsHoldTheDriverMatrices) {
  load_water();
  const int64_t np = sys_.np;
  all_records(nullptr, nullptr, nullptr);
  std::vector<double> S(np), TV(np), M(9 * np);
  intd_overlap(S.data(), sys_.bas, 0.0);
  intd_kinetic(TV.data(), sys_.bas, 0.0);
  // This comparison must come before the next call, which adds the attraction and turns TV from T
  // into H.
  EXPECT_EQ(read_doubles("T", np), TV);
  intd_nuclear_attraction(TV.data(), sys_.bas, sys_.mol, 0.0);
  intd_dipole(M.data(), sys_.bas, 0.0);
  // The six second-moment matrices follow the three dipole matrices, so they start at 3 * np.
  intd_second_moments(sys_.bas, M.data() + 3 * np, 0.0);
  EXPECT_EQ(read_doubles("S", np), S);
  EXPECT_EQ(read_doubles("H", np), TV);
  EXPECT_EQ(read_doubles("Sxyz", 9 * np), M);
  std::vector<double> tail(1);
  // Nine matrices of np doubles end at byte 72 * np. Reading one more double must fail, which
  // proves that the record holds nothing beyond them.
  EXPECT_EQ(fatal_output([&] { rec_read("Sxyz", 72 * np, tail.data(), 8); }).empty(), false);
}

TEST_F(OneElectronRecords, OverlapAloneWritesOneRecord) {
  load_water();
  const std::string out = printed([&] {
    // A null record name leaves that record out, and null pointers for energy, field and moments
    // are accepted too.
    intd_stv_records("Molecule", nullptr, "Basis", "S", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, 0, 1e-12);
  });
  EXPECT_EQ(out, "\n S,T,V Integrals:\n");
  EXPECT_TRUE(rec_exists("S"));
  // The absence checks also rely on no record surviving from an earlier test.
  for (const char* name : {"T", "H", "Sxyz", "nr_b", "nn_b"}) EXPECT_FALSE(rec_exists(name)) << name;
}

// A field F adds -(F . r) to H and F . (sum Z R) to the energy; a zero field
// leaves H as it is but still writes the nuclear moments.
TEST_F(OneElectronRecords, FieldTermsOfHamiltonianAndEnergy) {
  load_water();
  const int64_t np = sys_.np;
  double e0 = 0, zero_moments[9];
  const double zero[3] = {0, 0, 0};
  all_records(&e0, zero, zero_moments);
  // Both records must be read now, since the second call writes to the same names.
  const std::vector<double> H0 = read_doubles("H", np), X = read_doubles("Sxyz", 3 * np);
  double e1 = 0, moments[9];
  const double F[3] = {0.01, -0.02, 0.005};
  all_records(&e1, F, moments);
  const std::vector<double> H1 = read_doubles("H", np);
  double m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int a = 0; a < sys_.N; ++a) {
    const double q = sys_.mol->charge[a], *r = sys_.mol->xyz + 3 * a;
    // Same order as the matrices in "Sxyz": x, y, z, xx, yy, zz, xy, xz, yz.
    const double v[9] = {r[0], r[1], r[2], r[0] * r[0], r[1] * r[1], r[2] * r[2], r[0] * r[1], r[0] * r[2], r[1] * r[2]};
    for (int k = 0; k < 9; ++k) m[k] += q * v[k];
  }
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(moments[k], m[k], 1e-13);
    // The nuclear moments do not depend on the field, so the two runs must agree exactly.
    EXPECT_EQ(zero_moments[k], moments[k]);
  }
  EXPECT_NEAR(e1 - e0, F[0] * m[0] + F[1] * m[1] + F[2] * m[2], 1e-13);
  double worst = 0;
  for (int64_t e = 0; e < np; ++e)
    worst = std::fmax(worst, std::fabs(H1[e] - (H0[e] - F[0] * X[e] - F[1] * X[np + e] - F[2] * X[2 * np + e])));
  EXPECT_LT(worst, 1e-14);
  std::vector<double> T(np);
  intd_kinetic(T.data(), sys_.bas, 0.0);
  intd_nuclear_attraction(T.data(), sys_.bas, sys_.mol, 0.0);
  // A zero field must leave H bit for bit equal to T plus the attraction.
  EXPECT_EQ(H0, T);
}

TEST_F(OneElectronRecords, AtomPotentialsAreOneMatrixPerNucleus) {
  load_water();
  const int64_t np = sys_.np;
  const std::string out = printed([&] { intd_atom_potential_records("Molecule", "Basis", nullptr, "Vq", 0, 0.0); });
  EXPECT_EQ(out.rfind("\n Vq Integrals:", 0), 0u);
  std::vector<double> V(3 * np);
  // The exponents are passed on as well, so the record follows the nuclear model of the molecule
  // and not point charges by default.
  intd_point_charge_potentials(V.data(), sys_.bas, sys_.mol->xyz, sys_.mol->charge, sys_.mol->nucleus_exponent,
                               sys_.N, 0.0);
  EXPECT_EQ(read_doubles("Vq", 3 * np), V);
  fatal_output([&] { intd_atom_potential_records("Molecule", "Basis", nullptr, "Vq", 1, 0.0); });
}

TEST_F(OneElectronRecords, MixedOverlapRecordsOfTwoBases) {
  load_water();
  printed([&] {
    // Writes a second, smaller basis for the same atoms under its own name, leaving "Basis" as it
    // is.
    bas_read_basis_sets(shipped_library("sto-3g.bas").c_str(), "basis", "Basis1", "Molecule", "Nbasis1", nullptr,
                        nullptr, kSpeedOfLight, 0, 0, 0, 0);
  });
  Basis* B = bas_read(1, "Basis1", sys_.mol);
  const int64_t nA = sys_.n, nB = B->nfunc;
  // Minimal basis of water: 1s, 2s and three 2p functions on oxygen and one 1s on each hydrogen, 5
  // + 2 = 7.
  ASSERT_EQ(nB, 7);
  const std::string out =
      printed([&] { intd_mixed_overlap_records("Molecule", "Basis", "Basis1", "proj_Sfp", "proj_Spp", 0, 0.0); });
  EXPECT_EQ(out, "");
  // The mixed overlap is a full rectangle with a row for each function of the first basis. The
  // overlap of the second basis is packed, 7 * 8 / 2 = 28 elements.
  std::vector<double> M(nA * nB), S(nB * (nB + 1) / 2);
  intd_mixed_overlap(sys_.bas, B, M.data(), 0.0);
  intd_overlap(S.data(), B, 0.0);
  EXPECT_EQ(read_doubles("proj_Sfp", nA * nB), M);
  EXPECT_EQ(read_doubles("proj_Spp", nB * (nB + 1) / 2), S);
  // bas_read hands over a basis that the caller has to release; sys_.bas is not touched.
  mem_release(B);
}

// Every relativistic level writes the spin-free kinetically balanced
// records of four=1: S and T of the drivers, H with the finite-nucleus
// attraction, the same nine moment matrices; the mixed overlap of
// a basis with itself is the same S unpacked.
TEST_F(OneElectronRecords, EveryRelativisticLevelWritesTheSpinFreeRecords) {
  sys_.load(distorted_water(), shipped_library("h2o-cc-pvdz-level1.bas"), 1);
  const int64_t n = sys_.n, np = sys_.np;
  std::vector<double> S(np), T(np), plain(np);
  // Reference matrices for every pass of the loop below, where mode changes but the expected S and
  // T do not.
  intd_overlap_dirac(S.data(), sys_.bas, 1, 0.0);
  intd_kinetic_dirac(T.data(), sys_.bas, 1, 0.0);
  intd_overlap(plain.data(), sys_.bas, 0.0);
  double largest = 0;
  // If both overlaps were equal, the comparisons below could not tell a relativistic record from a
  // plain one.
  for (int64_t k = 0; k < np; ++k) largest = std::fmax(largest, std::fabs(S[k] - plain[k]));
  EXPECT_GT(largest, 1e-6);  // the small components enter
  // Filled in the pass for mode 1, which has to come first, and compared with the records of modes
  // 2, 3 and 4.
  std::vector<double> H1, X1;
  for (const int32_t mode : {1, 2, 3, 4}) {
    double energy = 0;
    printed([&] {
      intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr,
                       &energy, nullptr, nullptr, mode, 0.0);
      intd_mixed_overlap_records("Molecule", "Basis", "Basis", "mixed", "overlap", mode, 0.0);
    });
    EXPECT_EQ(read_doubles("S", np), S) << mode;
    EXPECT_EQ(read_doubles("T", np), T) << mode;
    EXPECT_EQ(read_doubles("overlap", np), S) << mode;
    // Stored as a full n x n matrix, while S is packed. It is compared within a tolerance, whereas
    // the records made by the same driver as S must match exactly.
    const std::vector<double> mixed = read_doubles("mixed", n * n);
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c < n; ++c) ASSERT_NEAR(mixed[r * n + c], packed(S, r, c), 1e-12) << mode;
    const std::vector<double> H = read_doubles("H", np), X = read_doubles("Sxyz", 9 * np);
    if (mode == 1) {
      H1 = H, X1 = X;
      EXPECT_LT(H[0], T[0]);  // the attraction is added
    } else {
      // Exact equality: a higher mode must not change these records in even the last bit.
      EXPECT_EQ(H, H1) << mode;
      EXPECT_EQ(X, X1) << mode;
    }
  }
}

// A kinetic-energy correction record: the correction is part of "T" and "H".
TEST_F(OneElectronRecords, KineticCorrectionEntersTAndH) {
  load_water();
  const int64_t np = sys_.np;
  std::vector<AtomPotential> entries(3);
  // The record is written as the raw bytes of the array, so every field not set below has to be
  // zero.
  std::memset(entries.data(), 0, sizeof(AtomPotential) * 3);
  for (AtomPotential& e : entries) {
    e.kind = -2;
    e.lmax = -1;
  }
  // One entry per atom, but only the first has a term, so atoms without a correction pass through
  // the same path.
  entries[0].nlocal = 1;
  entries[0].local_power[0] = 2;
  entries[0].local_coef[0] = 0.2;
  entries[0].local_exponent[0] = 0.8;
  rec_write("ECP", 0, entries.data(), static_cast<int64_t>(sizeof(AtomPotential)) * 3);
  printed([&] {
    intd_stv_records("Molecule", "ECP", "Basis", nullptr, "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, 0, 0.0);
  });
  std::vector<double> T(np, 0.0), H(np, 0.0);
  intd_kinetic(T.data(), sys_.bas, 0.0);
  // Adds the correction to the matrix that intd_kinetic has just written, so the order of the two
  // calls matters.
  oei_kinetic_correction_matrix(T.data(), sys_.bas, entries.data(), 0.0);
  EXPECT_EQ(read_doubles("T", np), T);
  // H starts from the corrected T, which is how the correction reaches both records.
  H = T;
  intd_nuclear_attraction(H.data(), sys_.bas, sys_.mol, 0.0);
  EXPECT_EQ(read_doubles("H", np), H);
  std::vector<double> plain(np, 0.0);
  intd_kinetic(plain.data(), sys_.bas, 0.0);
  // Function 0 sits on the atom that carries the term, so its diagonal element must change
  // visibly; otherwise the equalities above would prove little.
  EXPECT_GT(std::fabs(T[0] - plain[0]), 1e-3);
  // the per-nucleus potentials have no kinetic-correction form: a message
  const std::string out = fatal_output([&] { intd_atom_potential_records("Molecule", "Basis", "ECP", "Vq", 0, 0.0); });
  EXPECT_NE(out.find("cannot be formed with kinetic-energy corrections"), std::string::npos) << out;
}

TEST(OneElectronIndexOperations, SubmatrixAndColumnScatter) {
  // packed 4 x 4 with element (a, b) = 10 a + b for a >= b
  std::vector<double> in(10);
  // Packed contents: 0, 10, 11, 20, 21, 22, 30, 31, 32, 33.
  for (int a = 0, k = 0; a < 4; ++a)
    for (int b = 0; b <= a; ++b, ++k) in[k] = 10 * a + b;
  // The indices are unsorted on purpose of the check: output element (1,0) asks for (0,3), which
  // is above the diagonal and must be taken from (3,0) = 30. Likewise (2,0) asks for (2,3) and
  // gets 32.
  const int32_t idx[3] = {3, 0, 2};
  std::vector<double> out(6);
  intd_packed_submatrix(out.data(), in.data(), idx, 3);
  EXPECT_EQ(out, (std::vector<double>{33, 30, 0, 32, 20, 22}));
  const double dense[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Column j of the input goes to column perm[j]: the first row 1, 2, 3 puts 1 in column 2, 2 in
  // column 0 and 3 in column 1, giving 2, 3, 1. Gathering by perm instead would give 3, 1, 2.
  const int32_t perm[3] = {2, 0, 1};
  std::vector<double> d(9);
  intd_scatter_columns(d.data(), dense, perm, 3);
  EXPECT_EQ(d, (std::vector<double>{2, 3, 1, 5, 6, 4, 8, 9, 7}));
}

}  // namespace
}  // namespace kelvane
