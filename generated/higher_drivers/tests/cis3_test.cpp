// CIS3: its second-order roots are the CIS2 roots, the explicit-triples form
// equals the closed-shell one, the closed-shell roots are singlet roots of
// the spin-orbital driver on a canonical closed shell, and a state outside
// the roots stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis3.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

const char* const kSevenCis3[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};
const char* const kSevenClosedCis3[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo"};
const char* const kNineClosed[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                                    "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo", "ci_Rvvvv"};
const char* const kDensities7[7] = {"ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Pvooo", "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo"};

// The printed line after `title`, whole.
std::string line_after(const std::string& out, const std::string& title) {
  const size_t at = out.find(title + "\n");
  if (at == std::string::npos) return "";
  const size_t begin = at + title.size() + 1;
  return out.substr(begin, out.find('\n', begin) - begin);
}

// The closed-shell records with the Fock records of four blocks (the three
// perturbation blocks zero), which CIS2 reads.
void write_closed_cis3(MoBlockSet& b) {
  for (int k = 0; k < 9; ++k) {
    Vec rec = *blocks_of(b, k);
    if (k < 3) rec.resize(4 * rec.size(), 0.0);
    rec_write(kBlockNames[k], 0, rec.data(), static_cast<int64_t>(8 * rec.size()));
  }
}

void expect_among(const Vec& got, const Vec& all, double tol, const char* what) {
  for (double x : got) {
    double nearest = INFINITY;
    for (double y : all) nearest = std::min(nearest, std::fabs(x - y));
    EXPECT_LT(nearest, tol) << what << " root " << x;
  }
}

class Cis3 : public StoreTest {};

// Non-canonical closed shell: the closed-shell "E2:" line is the CIS2 "E:"
// line character for character; the explicit-triples form prints the same
// final roots and stores the same energy.
TEST_F(Cis3, ClosedShellSecondOrderIsCis2AndTriplesFormAgrees) {
  MoBlockSet r = bf::r_blocks(bf::make_system({2, 2, 3, 3}, 47, true, false));
  const int m = r.no * r.nv + 1, ie = 2;
  fresh_store(128);
  write_closed_cis3(r);
  double e_cis2 = NAN, e_full = NAN, e_n8 = NAN;
  const std::string cis2 =
      testing_support::printed([&] { gen_r_cis2(kSevenClosedCis3, kDensities7, &e_cis2, r.no, r.nv, ie); });
  fresh_store(128);
  write_closed_cis3(r);
  const int64_t free_before = gen_test::pool_query('m');
  const std::string full =
      testing_support::printed([&] { gen_r_cis3(kNineClosed, kDensityNames, &e_full, r.no, r.nv, ie); });
  const std::string n8 =
      testing_support::printed([&] { gen_r_cis3_n8(kNineClosed, kDensityNames, &e_n8, r.no, r.nv, ie); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  EXPECT_EQ(line_after(full, "E2:"), line_after(cis2, "E:"));
  EXPECT_EQ(line_after(n8, "E2:"), line_after(cis2, "E:"));
  const Vec ef = list_after(full, "E:", m), e8 = list_after(n8, "E:", m);
  ASSERT_EQ(ef.size(), size_t(m)) << full;
  ASSERT_EQ(e8.size(), size_t(m)) << n8;
  for (int k = 0; k < m; ++k) EXPECT_NEAR(e8[k], ef[k], 1e-9) << k;
  EXPECT_NEAR(e_n8, e_full, 1e-9);
  EXPECT_NEAR(e_full, ef[ie], 1e-8);
  // The third order moves the roots.
  EXPECT_GT(std::fabs(e_full - e_cis2), 1e-6);
  EXPECT_LT(last_value(full, "a="), 1e-10);
}

// Canonical closed shell: the spin-orbital "E2:" roots are its CIS2 roots,
// and every closed-shell root of both orders is a spin-orbital one.
TEST_F(Cis3, ClosedShellRootsAreSpinOrbitalRoots) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 2, 2}, 53, true, true);
  const MoBlockSet s = bf::s_blocks(sys), r = bf::r_blocks(sys);
  const int ms = s.no * s.nv + 1, mr = r.no * r.nv + 1;
  write_blocks(s);
  double es = NAN, er = NAN;
  const std::string cis2 = testing_support::printed([&] { gen_s_cis2(kSevenCis3, s.no, s.nv, 1); });
  const int64_t free_before = gen_test::pool_query('m');
  const std::string so = testing_support::printed([&] { gen_s_cis3(kBlockNames, &es, s.no, s.nv, 0); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec s2 = list_after(so, "E2:", ms), s3 = list_after(so, "E:", ms), c2 = list_after(cis2, "E:", ms);
  ASSERT_EQ(s3.size(), size_t(ms)) << so;
  for (int k = 0; k < ms; ++k) EXPECT_NEAR(s2[k], c2[k], 1e-8) << k;
  EXPECT_NEAR(es, s3[0], 1e-8);
  EXPECT_NE(so.find("C:"), std::string::npos);

  fresh_store();
  write_blocks(r);
  const std::string ro = testing_support::printed([&] { gen_r_cis3(kNineClosed, kDensityNames, &er, r.no, r.nv, 0); });
  const Vec r2 = list_after(ro, "E2:", mr), r3 = list_after(ro, "E:", mr);
  ASSERT_EQ(r3.size(), size_t(mr)) << ro;
  expect_among(r2, s2, 1e-8, "second order");
  expect_among(r3, s3, 1e-8, "third order");
  EXPECT_NEAR(er, es, 1e-8);
}

TEST_F(Cis3, StateOutsideTheRootsStops) {
  double energy = NAN;
  for (int ie : {-1, 5}) {
    const std::string a =
        testing_support::fatal_output([&] { gen_s_cis3(kBlockNames, &energy, 2, 2, ie); });
    EXPECT_NE(a.find("CIS3: the selected state"), std::string::npos) << a;
    const std::string b =
        testing_support::fatal_output([&] { gen_r_cis3_n8(kNineClosed, kDensityNames, &energy, 2, 2, ie); });
    EXPECT_NE(b.find("CIS3_N8: the selected state"), std::string::npos) << b;
  }
  EXPECT_TRUE(std::isnan(energy));
}

}  // namespace
}  // namespace kelvane::higher_test
