// CIS(DT): the correction against the determinant oracle's second-order sum,
// the three flavours on one closed shell, and the requests that stop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::higher_test {
namespace {

const char* const kSevenCis2dt[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};

// The (E1, E2) pairs of the printed lines, in order.
std::vector<std::pair<double, double>> corrections(const std::string& out) {
  std::vector<std::pair<double, double>> v;
  for (size_t at = out.find(" E1="); at != std::string::npos; at = out.find(" E1=", at + 1))
    v.push_back({std::strtod(out.c_str() + at + 4, nullptr),
                 std::strtod(out.c_str() + out.find("E2=", at) + 3, nullptr)});
  return v;
}

std::vector<const char*> u_seven(const std::vector<std::string>& names27) {
  std::vector<const char*> p;
  for (int k = 0; k < 6; ++k) p.push_back(names27[k].c_str());
  for (int k = 9; k < 24; ++k) p.push_back(names27[k].c_str());
  return p;
}

// sum over the elements of an amplitude array of rank r of R^2 / (omega -
// Delta), Delta the orbital-energy difference of the excitation, weighted by
// 1 / (r!)^2 for the signed copies.
double second_order_sum(const bf::SpinOrbitalSystem& sys, const Vec& r, int rank, double omega) {
  const int no = sys.no, nv = sys.nv;
  double sum = 0.0, weight = rank == 2 ? 0.25 : 1.0 / 36;
  for (size_t x = 0; x < r.size(); ++x) {
    if (r[x] == 0.0) continue;
    size_t q = x;
    double delta = 0.0;
    for (int k = 0; k < rank; ++k) delta += sys.f(no + int(q % nv), no + int(q % nv)), q /= nv;
    for (int k = 0; k < rank; ++k) delta -= sys.f(int(q % no), int(q % no)), q /= no;
    sum += weight * r[x] * r[x] / (omega - delta);
  }
  return sum;
}

class Cis2dt : public StoreTest {};

// Diagonal Foo and Fvv: the printed correction of every root is the
// oracle's sum over doubles and triples of <mu|H_N|X>^2 / (omega - Delta_mu).
TEST_F(Cis2dt, CorrectionIsTheOracleSecondOrderSum) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 1, 2, 2}, 91, false, true);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int no = b.no, nv = b.nv, n = no * nv, ne = 5;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cis2dt(kSevenCis2dt, no, nv, ne); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const auto got = corrections(out);
  ASSERT_EQ(got.size(), size_t(ne - 1)) << out;

  Vec A(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
  la_eigen_symmetric(A.data(), V.data(), e.data(), n);
  for (int k = 0; k < ne - 1; ++k) {
    const Vec c(V.begin() + int64_t{k} * n, V.begin() + int64_t{k + 1} * n);
    const double want = second_order_sum(sys, bf::oracle_sigma_block(sys, c, 1, 2), 2, e[k]) +
                        second_order_sum(sys, bf::oracle_sigma_block(sys, c, 1, 3), 3, e[k]);
    EXPECT_NEAR(got[k].first, e[k], 1e-8) << "root " << k;
    EXPECT_NEAR(got[k].second, want, 1e-8) << "root " << k;
  }
}

// The line of `lines` whose E1 is `omega`, -1 when none is.
int line_of(const std::vector<std::pair<double, double>>& lines, double omega) {
  for (size_t k = 0; k < lines.size(); ++k)
    if (std::fabs(lines[k].first - omega) < 1e-8) return static_cast<int>(k);
  return -1;
}

// A closed shell: every alpha/beta line (the M_s = 0 roots) is a
// spin-orbital line with the same correction (E2 is one value over a spin
// multiplet), and the closed-shell value of a singlet is E1 + E2 of its
// spin-orbital line (to the eight printed decimals).
TEST_F(Cis2dt, FlavoursAgreeOnAClosedShell) {
  const bf::SpinOrbitalSystem sys = bf::make_system({2, 2, 2, 2}, 93, true);
  const MoBlockSet s = bf::s_blocks(sys);
  const int n = s.no * s.nv;
  write_blocks(s);
  const auto so = corrections(testing_support::printed([&] { gen_s_cis2dt(kSevenCis2dt, s.no, s.nv, n + 1); }));
  ASSERT_EQ(so.size(), size_t(n));

  MoBlockSetU u = bf::u_blocks(sys);
  const std::vector<std::string> names = u_names('F', 'R');
  write_u_blocks(u, names);
  const std::vector<const char*> seven = u_seven(names);
  const auto ab = corrections(testing_support::printed([&] { gen_u_cis2dt(seven.data(), 2, 2, 2, 2, 9); }));
  ASSERT_EQ(ab.size(), 8u);
  for (size_t k = 0; k < ab.size(); ++k) {
    const int at = line_of(so, ab[k].first);
    ASSERT_GE(at, 0) << "alpha/beta root " << k << " is no spin-orbital root";
    EXPECT_NEAR(ab[k].second, so[at].second, 1.5e-8) << "root " << k;
  }

  fresh_store();
  const MoBlockSet r = bf::r_blocks(sys);
  write_blocks(r);
  for (int root : {0, 1, 3}) {
    double energy = NAN;
    const auto cs = corrections(testing_support::printed([&] { gen_r_cis2dt(kSevenCis2dt, &energy, r.no, r.nv, root); }));
    ASSERT_EQ(cs.size(), 1u);
    const int at = line_of(so, cs[0].first);
    ASSERT_GE(at, 0) << "the closed-shell root " << root << " is no spin-orbital root";
    EXPECT_NEAR(energy, so[at].first + so[at].second, 1.5e-8) << "root " << root;
  }
}

// Roots the CIS space does not hold stop before the header.
TEST_F(Cis2dt, RequestsBeyondTheRootsStop) {
  const bf::SpinOrbitalSystem sys = bf::make_system({1, 1, 1, 1}, 95, true);
  const MoBlockSet s = bf::s_blocks(sys), r = bf::r_blocks(sys);
  MoBlockSetU u = bf::u_blocks(sys);
  const std::vector<std::string> names = u_names('F', 'R');
  const std::vector<const char*> seven = u_seven(names);
  double energy = NAN;
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"S_ NE - 1 above n", [&] { gen_s_cis2dt(kSevenCis2dt, s.no, s.nv, 6); }},
      {"U_ NE - 1 above n", [&] { gen_u_cis2dt(seven.data(), 1, 1, 1, 1, 4); }},
      {"R_ state 0", [&] { gen_r_cis2dt(kSevenCis2dt, &energy, r.no, r.nv, -1); }},
      {"R_ state beyond n", [&] { gen_r_cis2dt(kSevenCis2dt, &energy, r.no, r.nv, 1); }},
      {"no virtuals", [&] { gen_s_cis2dt(kSevenCis2dt, 2, 0, 1); }},
  };
  for (const Case& c : cases) {
    const std::string out = testing_support::fatal_output(c.call);
    EXPECT_EQ(out.find(" CIS(DT):"), std::string::npos) << c.what << ": " << out;
    EXPECT_NE(out.find("CIS(DT): "), std::string::npos) << c.what << ": " << out;
  }
  EXPECT_TRUE(std::isnan(energy));
}

}  // namespace
}  // namespace kelvane::higher_test
