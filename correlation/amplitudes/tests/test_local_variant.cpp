// The variant local driver on water cc-pVDZ (oxygen 1s frozen): without
// domains both methods are invariant to the localisation of the occupied
// and of the virtual orbitals, so LCCD gives the CCD energy and LMP2_N5 the
// MP2 energy (peer values), and the record store is left as found.
#include <cmath>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"
#include "scf/post_scf.h"

namespace kelvane {
namespace {

using namespace residual_test;

struct VariantCase {
  int32_t ccd;
  double total;
};

class LocalVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(LocalVariant, LocalisedOrbitalsGiveTheCanonicalEnergy) {
  const VariantCase& c = GetParam();
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(water(), "cc-pvdz.bas", &nuclear, nullptr, "Sxyz");
  ASSERT_EQ(n, 24);
  double reference = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &reference, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-11, 200);
  });
  const int64_t nn = int64_t{n} * (n + 1) / 2;
  rec_allocate("S12", 16 * nn);
  printed([&] { scf_overlap_square_roots("S", "S12", n); });
  const int32_t offsets[4] = {0, 14, 19, 24};
  rec_allocate("n_basis", sizeof offsets);
  rec_write("n_basis", 0, offsets, sizeof offsets);
  AmplitudeIterationSettings s;
  s.No = 4;
  s.Nv = n - 5;
  s.iterations = 64;
  s.threshold = 1e-10;
  s.reference = reference;
  AmplitudeIterationResult r;
  const std::string out = printed([&] { r = cc_run_local_variant(c.ccd, "VNNNN", "S", "Sxyz", "Fa", 3, n, 1, s); });
  EXPECT_NEAR(r.total, c.total, 1e-8) << out;
  EXPECT_NE(out.find("xo:"), std::string::npos);
  if (c.ccd == 0) {
    // The pair table lists the pairs whose centroids are 2 bohr apart or more.
    EXPECT_NE(out.find("  i  j   E            E*r^6"), std::string::npos) << out;
  }
  for (const char* name : {"ci.Cno_loc", "ci.Coo_loc", "ci.xo_loc", "ci.Eoo", "ci.Tvvoo", "ci.Zvvoo", "ci.Wno",
                           "ci.Kvoo", "A_o", "ci.Qoooo", "ci.T2K"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  EXPECT_NE(rec_exists("VNNNN"), 0);
}

INSTANTIATE_TEST_SUITE_P(Water, LocalVariant,
                         ::testing::Values(VariantCase{1, -76.237256503174166}, VariantCase{0, -76.22841984357541}));

}  // namespace
}  // namespace kelvane
