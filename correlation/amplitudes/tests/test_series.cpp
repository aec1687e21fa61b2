// The Moller-Plesset series on water against the published energies, the
// two-electron limits, the non-canonical variant on canonical orbitals,
// and the stored and AO-driven ladders.
#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/series.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

// The records the series and the density stage write besides the
// builders' ones.
void declare_series_records(const Sizes& s) {
  for (const char* r : {"ci.Doo", "ci.do"}) ten_size_record(r, s.No, r[3] == 'D' ? s.No : 1, 0, 0, 1);
  for (const char* r : {"ci.Dvv", "ci.dv"}) ten_size_record(r, s.Nv, r[3] == 'D' ? s.Nv : 1, 0, 0, 1);
  ten_size_record("ci.Pvvoo", s.Nv, s.Nv, s.No, s.No, 1);
  ten_size_record("ci.Pvooo", s.Nv, s.No, s.No, s.No, 1);
  ten_size_record("ci.Pvvvo", s.Nv, s.Nv, s.Nv, s.No, 1);
  ten_size_record("ci.Znnoo", s.N, s.N, s.No, s.No, 1);
  ten_size_record("ci.Ynnoo", s.N, s.N, s.No, s.No, 1);
}

// One series on a fresh water store (the pieces overwrite the integrals).
SeriesEnergies series(const std::vector<basis_test::TestAtom>& atoms, int32_t pairs, const char* library,
                      int32_t Nc, SeriesOrder order) {
  double reference = 0.0;
  const Sizes s = load_molecule(atoms, pairs, library, Nc, &reference);
  declare_series_records(s);
  SeriesNames names;
  if (order == SeriesOrder::kMp4sdtq) {
    names.pieces.vooo = "ci.Pvooo";
    names.pieces.vvoo = "ci.Pvvoo";
    names.pieces.vvvo = "ci.Pvvvo";
  }
  names.list = "VNNNN";
  SeriesDimensions d{s.N, Nc, s.No, s.Nv, 0};
  SeriesEnergies e;
  printed([&] { e = cc_mp_series(order, names, d, reference); });
  for (const char* name : {"ci.T22", "ci.T23", "ci.X23", "ci.Y23", "ci.U23", "ci.Q23", "ci.Qvvvo"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  return e;
}

struct PeerCase {
  SeriesOrder order;
  int32_t Nc;
  double mp2, total;  // published MP2 and series energies (water cc-pVDZ)
};

class WaterSeries : public ::testing::TestWithParam<PeerCase> {};

TEST_P(WaterSeries, EqualsPublishedEnergies) {
  const PeerCase& c = GetParam();
  const SeriesEnergies e = series(water(), 5, "cc-pvdz.bas", c.Nc, c.order);
  EXPECT_NEAR(e.total, c.total, 1e-8);
  EXPECT_NEAR(e.total - e.e2 - e.e3 - e.e41 - e.e42 - e.e43 - e.e44 + e.e2, c.mp2, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Peers, WaterSeries,
                         ::testing::Values(PeerCase{SeriesOrder::kMp3, 0, -76.23075863616774, -76.23755348110222},
                                           PeerCase{SeriesOrder::kMp3, 1, -76.22841984357541, -76.23542292708821},
                                           PeerCase{SeriesOrder::kMp4sdq, 0, -76.23075863616774, -76.23977859118652},
                                           PeerCase{SeriesOrder::kMp4sdq, 1, -76.22841984357541, -76.23767607479834},
                                           PeerCase{SeriesOrder::kMp4sdtq, 0, -76.23075863616774, -76.24277908830835},
                                           PeerCase{SeriesOrder::kMp4sdtq, 1, -76.22841984357541, -76.240652038543}));

// With canonical orbitals the Fock start of pt4SDTQ adds nothing.
TEST(Series, NonCanonicalVariantEqualsMp4OnCanonicalOrbitals) {
  const SeriesEnergies a = series(water(), 5, "sto-3g.bas", 1, SeriesOrder::kMp4sdtq);
  const SeriesEnergies b = series(water(), 5, "sto-3g.bas", 1, SeriesOrder::kPt4sdtq);
  EXPECT_NEAR(b.total, a.total, 1e-12);
  EXPECT_NEAR(b.e43, a.e43, 1e-12);
  EXPECT_NEAR(b.e41, a.e41, 1e-12);
  EXPECT_NE(a.e43, 0.0);
}

// Two electrons: no triples and no connected quadruples.
TEST(Series, TwoElectronsHaveNoTriplesOrQuadruples) {
  const std::vector<basis_test::TestAtom> h2 = {{1, 0, 0, -0.7}, {1, 0, 0, 0.7}};
  for (const char* library : {"sto-3g.bas", "cc-pvdz.bas"}) {
    const SeriesEnergies dq = series(h2, 1, library, 0, SeriesOrder::kMp4dq);
    const SeriesEnergies d = series(h2, 1, library, 0, SeriesOrder::kMp4d);
    const SeriesEnergies full = series(h2, 1, library, 0, SeriesOrder::kMp4sdtq);
    const SeriesEnergies sdq = series(h2, 1, library, 0, SeriesOrder::kMp4sdq);
    // The connected quadruples vanish; E(4)4 keeps the renormalisation
    // -E(2) <T|T>, so MP4DQ differs from MP4D by exactly that.
    EXPECT_NEAR(dq.q, 0.0, 1e-14) << library;
    EXPECT_NEAR(dq.e44, -dq.e2 * dq.n, 1e-14) << library;
    EXPECT_GT(dq.n, 0.0) << library;
    EXPECT_NEAR(dq.total - d.total, dq.e44, 1e-12) << library;
    EXPECT_NEAR(full.e43, 0.0, 1e-12) << library;
    EXPECT_NEAR(full.total, sdq.total, 1e-12) << library;
    EXPECT_LT(d.e42, 0.0) << library;
  }
}

// The total energy of a closed-shell driver method on a fresh SCF.
double driver_total(const std::vector<basis_test::TestAtom>& atoms, int32_t pairs, const char* library, int32_t Nc,
                    const char* theory, int32_t v4, double* scf = nullptr, int32_t state = 0, int32_t nstates = 1) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(atoms, library, &nuclear);
  double reference = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &reference, &e1, &ej, &ek, &nuclear, pairs, pairs, n, 0, 1, 1e-11, 200);
  });
  ClosedAmplitudeMethod method{};
  EXPECT_TRUE(cc_closed_method_from_name(theory, &method));
  AmplitudeIterationSettings s;
  s.No = pairs - Nc;
  s.Nv = n - pairs;
  s.iterations = 100;
  s.threshold = 1e-11;
  s.reference = reference;
  s.state = s.state2 = state;
  s.nstates = nstates;
  if (scf != nullptr) *scf = reference;
  AmplitudeIterationResult r;
  printed([&] { r = cc_closed_shell_energy(method, "VNNNN", "Fa", "Ca", n, Nc, v4, s); });
  EXPECT_TRUE(r.converged) << theory;
  for (const char* name : {"ci.Tvvoo", "ci.Gvo4", "ci.Yvvoo", "ci.T22", "ci.Xo", "ci.Uvo", "ci.Qo"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  return r.total;
}

// CCD with the fourth-order singles lies below CCD; for two electrons the
// triples add nothing.
TEST(Series, CcdFourthOrderSinglesAndTriples) {
  const std::vector<basis_test::TestAtom> h2 = {{1, 0, 0, -0.7}, {1, 0, 0, 0.7}};
  const double ccd = driver_total(h2, 1, "cc-pvdz.bas", 0, "CCD", 1);
  const double s = driver_total(h2, 1, "cc-pvdz.bas", 0, "CCD4S", 1);
  const double st = driver_total(h2, 1, "cc-pvdz.bas", 0, "CCD4ST", 0);
  EXPECT_LT(s, ccd - 1e-7);
  EXPECT_NEAR(st, s, 1e-10);
  const double w = driver_total(water(), 5, "sto-3g.bas", 1, "CCD4S", 0);
  const double wt = driver_total(water(), 5, "sto-3g.bas", 1, "CCD4ST", 1);
  EXPECT_LT(wt, w - 1e-6);
}

// In the minimal basis of H2 the one-hole state does not mix with the
// two-hole-one-particle one (other symmetry): both ionised methods give
// E(SCF) - e(HOMO), Koopmans' value.
TEST(IonisedStates, MinimalBasisH2GivesKoopmansEnergy) {
  const std::vector<basis_test::TestAtom> h2 = {{1, 0, 0, -0.7}, {1, 0, 0, 0.7}};
  for (const char* theory : {"CISDI", "CCSDI"}) {
    double scf = 0.0;
    const double e = driver_total(h2, 1, "sto-3g.bas", 0, theory, 1, &scf, 1, 1);
    const double homo = get("ea", 1)[0];
    EXPECT_NEAR(e, scf - homo, 1e-10) << theory;
  }
  // Water: the lowest CISDI state lies below Koopmans' value (the
  // two-hole-one-particle part relaxes it); CCSDI follows the same root.
  double scf = 0.0;
  const double cisdi = driver_total(water(), 5, "sto-3g.bas", 1, "CISDI", 0, &scf, 1, 2);
  const double homo = get("ea", 5)[4];
  EXPECT_LT(cisdi, scf - homo - 1e-3);
  const double ccsdi = driver_total(water(), 5, "sto-3g.bas", 1, "CCSDI", 0, &scf, 1, 2);
  EXPECT_LT(ccsdi, scf - homo - 1e-3);
  EXPECT_NEAR(ccsdi, cisdi, 0.05);
}

// H2 in its minimal basis has one single and one double substitution of
// other symmetry: the CCSDSD state 1 is the CIS state, E(SCF) + w1.
TEST(ExcitedState, MinimalBasisH2CcsdsdEqualsCis) {
  const std::vector<basis_test::TestAtom> h2 = {{1, 0, 0, -0.7}, {1, 0, 0, 0.7}};
  const double cis = driver_total(h2, 1, "sto-3g.bas", 0, "CIS0", 1, nullptr, 1, 2);
  const double ccsdsd = driver_total(h2, 1, "sto-3g.bas", 0, "CCSDSD", 0, nullptr, 1, 2);
  EXPECT_NEAR(ccsdsd, cis, 1e-10);
  // Water: the CCSDSD state lies below its CIS start.
  const double w_cis = driver_total(water(), 5, "sto-3g.bas", 1, "CIS0", 1, nullptr, 1, 3);
  const double w_cc = driver_total(water(), 5, "sto-3g.bas", 1, "CCSDSD", 1, nullptr, 1, 3);
  EXPECT_LT(w_cc, w_cis);
  EXPECT_NEAR(w_cc, w_cis, 0.1);
  EXPECT_EQ(rec_exists("ci.Vvvoo"), 0);
}

// The stored (vv|vv) integrals and the AO-driven ladder give one energy.
TEST(Series, StoredAndAoLaddersAgree) {
  for (const char* theory : {"MP3", "MP4SDQ"}) {
    const double ao = driver_total(water(), 5, "6-31g.bas", 1, theory, 0);
    const double stored = driver_total(water(), 5, "6-31g.bas", 1, theory, 1);
    EXPECT_NEAR(ao, stored, 1e-10) << theory;
    EXPECT_LT(ao, -76.0) << theory;
    for (const char* name : {"ci.Zvvoo", "ci.Doo", "ci.Tnnoo", "ci.Znnoo"}) EXPECT_EQ(rec_exists(name), 0) << name;
  }
}

// CIS2X leaves the reference uncoupled: its lowest state is the reference
// with the MP2 doubles (published MP2, water cc-pVDZ, oxygen 1s frozen).
// CIS2 mixes the singles in and lies lower.
TEST(Cis2States, UncoupledGroundStateIsMp2) {
  const double cis2x = driver_total(water(), 5, "cc-pvdz.bas", 1, "CIS2X", 1, nullptr, 0, 2);
  EXPECT_NEAR(cis2x, -76.22841984357541, 1e-8);
  const double cis2 = driver_total(water(), 5, "cc-pvdz.bas", 1, "CIS2", 0, nullptr, 0, 2);
  EXPECT_LT(cis2, cis2x);
  EXPECT_NEAR(cis2, cis2x, 1e-3);
}

}  // namespace
}  // namespace kelvane
