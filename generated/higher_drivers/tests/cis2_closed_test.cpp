// Closed-shell CIS2: its roots are singlet roots of the spin-orbital driver
// on a canonical closed shell, the energy stored is root IE, and the
// densities of state IE contracted with the perturbation blocks give the
// printed derivatives and the differences of the energy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"

namespace kelvane::higher_test {
namespace {

const char* const kSeven[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};
const char* const kSevenClosed[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo"};
const char* const kDensities[7] = {"ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Pvooo", "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo"};

// Perturbation blocks x, y, z of the three Fock blocks (oo and vv
// symmetric), index [w][block].
struct Perturbations {
  Vec f[3][3];
};

Perturbations perturbations(int no, int nv, uint64_t seed) {
  Perturbations p;
  const int dims[3][2] = {{no, no}, {nv, no}, {nv, nv}};
  for (int w = 0; w < 3; ++w)
    for (int k = 0; k < 3; ++k) {
      const int r = dims[k][0], c = dims[k][1];
      Vec x = bf::random_values(int64_t{r} * c, seed + 10 * w + k, 0.05);
      if (k != 1)
        for (int i = 0; i < r; ++i)
          for (int j = 0; j < i; ++j) x[j + int64_t{r} * i] = x[i + int64_t{r} * j];
      p.f[w][k] = x;
    }
  return p;
}

// The closed-shell records: each Fock record its block (shifted by h times
// perturbation `shift`, when given) followed by the three perturbation
// blocks.
void write_closed(const MoBlockSet& b, const Perturbations& p, int shift = -1, double h = 0.0) {
  const Vec* fock[3] = {&b.foo, &b.fvo, &b.fvv};
  for (int k = 0; k < 3; ++k) {
    Vec rec = *fock[k];
    if (shift >= 0)
      for (size_t q = 0; q < rec.size(); ++q) rec[q] += h * p.f[shift][k][q];
    for (int w = 0; w < 3; ++w) rec.insert(rec.end(), p.f[w][k].begin(), p.f[w][k].end());
    rec_write(kSeven[k], 0, rec.data(), static_cast<int64_t>(8 * rec.size()));
  }
  const Vec* two[4] = {&b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo};
  for (int k = 0; k < 4; ++k) rec_write(kSeven[3 + k], 0, two[k]->data(), static_cast<int64_t>(8 * two[k]->size()));
}

double run_closed(const MoBlockSet& b, int ie, std::string* out = nullptr) {
  double energy = NAN;
  const std::string o =
      testing_support::printed([&] { gen_r_cis2(kSevenClosed, kDensities, &energy, b.no, b.nv, ie); });
  if (out) *out = o;
  return energy;
}

class Cis2Closed : public StoreTest {};

// Canonical closed shell: every root the closed-shell driver prints is a
// root of the spin-orbital driver, the lowest is the ground state (the same
// in both), and root IE is stored.
TEST_F(Cis2Closed, RootsAreSingletRootsOfTheSpinOrbitalDriver) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 3, 3}, 83, true, true);
  const MoBlockSet s = bf::s_blocks(sys), r = bf::r_blocks(sys);
  write_blocks(s);
  const int ns = s.no * s.nv + 1, nr = r.no * r.nv + 1;
  const Vec es = list_after(testing_support::printed([&] { gen_s_cis2(kSeven, s.no, s.nv, 1); }), "E:", ns);
  ASSERT_EQ(es.size(), size_t(ns));
  fresh_store();
  write_closed(r, perturbations(r.no, r.nv, 5));
  std::string out;
  const int64_t free_before = gen_test::pool_query('m');
  const double energy = run_closed(r, 3, &out);
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec er = list_after(out, "E:", nr);
  ASSERT_EQ(er.size(), size_t(nr)) << out;
  for (double x : er) {
    double nearest = INFINITY;
    for (double y : es) nearest = std::min(nearest, std::fabs(x - y));
    EXPECT_LT(nearest, 1e-8) << x;
  }
  EXPECT_NEAR(er[0], es[0], 1e-8);
  EXPECT_LT(er[0], 0.0);
  EXPECT_NEAR(energy, er[3], 1e-8);
  EXPECT_NE(out.find("Hz:"), std::string::npos);
}

// Non-canonical closed shell: for states 0 and 2 the densities written,
// contracted with each perturbation's Fock blocks, equal element (IE, IE)
// of the printed derivative and the central difference of the stored
// energy along that perturbation.
TEST_F(Cis2Closed, DensitiesGiveTheDerivativesOfTheEnergy) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 3, 3}, 29, true, false);
  const MoBlockSet r = bf::r_blocks(sys);
  const Perturbations p = perturbations(r.no, r.nv, 17);
  const int m = r.no * r.nv + 1;
  const int64_t fock[3] = {int64_t{r.no} * r.no, int64_t{r.nv} * r.no, int64_t{r.nv} * r.nv};
  for (int ie : {0, 2}) {
    fresh_store();
    write_closed(r, p);
    std::string out;
    run_closed(r, ie, &out);
    Vec D[3];
    for (int k = 0; k < 3; ++k) D[k] = read_record(kDensities[k], fock[k]);
    for (int w = 0; w < 3; ++w) {
      const std::string title = std::string("H") + char('x' + w) + ":";
      const Vec Hw = list_after(out, title, int64_t{m} * (m + 1) / 2);
      ASSERT_EQ(Hw.size(), size_t(m) * (m + 1) / 2) << out;
      const double printed = Hw[int64_t{ie} * (ie + 1) / 2 + ie];
      double contracted = 0.0;
      for (int k = 0; k < 3; ++k)
        for (size_t q = 0; q < D[k].size(); ++q) contracted += D[k][q] * p.f[w][k][q];
      const double h = 1e-4;
      double e[2];
      for (int side = 0; side < 2; ++side) {
        fresh_store();
        write_closed(r, p, w, side ? -h : h);
        e[side] = run_closed(r, ie);
      }
      const double difference = (e[0] - e[1]) / (2 * h);
      EXPECT_NEAR(printed, difference, 1e-7) << "state " << ie << " " << title;
      EXPECT_NEAR(contracted, difference, 1e-8) << "state " << ie << " " << title;
    }
  }
}

TEST_F(Cis2Closed, StateOutsideTheRootsStops) {
  double energy = NAN;
  for (int ie : {-1, 5}) {
    const std::string out =
        testing_support::fatal_output([&] { gen_r_cis2(kSevenClosed, kDensities, &energy, 2, 2, ie); });
    EXPECT_NE(out.find("CIS2: the selected state"), std::string::npos) << out;
  }
  EXPECT_TRUE(std::isnan(energy));
}

}  // namespace
}  // namespace kelvane::higher_test
