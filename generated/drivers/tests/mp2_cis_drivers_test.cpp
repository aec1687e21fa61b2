// The MP2 and CIS drivers on water in STO-3G: the flavours agree, the
// closed-shell MP2 is invariant under rotations among the occupied orbitals
// (the spin-orbital one, which reads the Fock diagonals only, is not), and
// the density pieces obey their traces and energy identities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/mo_block_set.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

constexpr int kNoMp2CisDrivers = 5, kNvMp2CisDrivers = 2;  // water in STO-3G, all electrons

double scf_water(int* n) {
  gradient_test::System s;
  s.load(gradient_test::water());
  *n = s.n;
  return s.scf(5, 5, 1);
}

double printed_e2(const std::string& out) {
  const size_t at = out.find("E2=");
  EXPECT_NE(at, std::string::npos) << out;
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + 3, nullptr);
}

// The closed-shell blocks of the orbitals in "Ca", with the records the
// drivers write; removed again by drop_restricted().
const char* kRecordsMp2CisDrivers[] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                          "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "ci_Doo", "ci_Dvv",   "ci_Pvovo", "ci_Pvvoo"};
void prepare_restricted(int n) {
  const int64_t o = kNoMp2CisDrivers, v = kNvMp2CisDrivers;
  const int64_t sizes[] = {4 * o * o,     4 * v * o,     4 * v * v, v * v,         o * o * o * o,
                           v * o * o * o, v * v * o * o, v * v * o * o, v * v * v * o, v * v * v * v,
                           o * o,         v * v,         v * v * o * o, v * v * o * o};
  for (int k = 0; k < 14; ++k) rec_allocate(kRecordsMp2CisDrivers[k], 8 * sizes[k]);
  gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Svv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "Ca", "loc_Bmm", "S", "Fa", "VNNNN", nullptr, n,
                                0, kNoMp2CisDrivers, 0);
}
void drop_restricted() {
  for (int k = 13; k >= 0; --k) rec_free(kRecordsMp2CisDrivers[k]);
}

double trace_mp2_cis_drivers(const std::vector<double>& m, int n) {
  double t = 0;
  for (int i = 0; i < n; ++i) t += m[i * (n + 1)];
  return t;
}

double dot_mp2_cis_drivers(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

double restricted_mp2(int n) {
  prepare_restricted(n);
  double e2 = NAN;
  printed([&] { gen_r_mp2("ci_Foo", "ci_Fvv", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvvoo", &e2, kNoMp2CisDrivers, kNvMp2CisDrivers); });
  drop_restricted();
  return e2;
}

double spin_orbital_mp2(int n) {
  double cell = 0;
  return printed_e2(printed([&] {
    gen_run_spin_orbital("Ca", "Ca", "Fa", "Fa", "VNNNN", "MP2", n, 0, kNoMp2CisDrivers, kNoMp2CisDrivers, 1, 0, &cell);
  }));
}

// sum over a block of w R^2 / (f_ii + f_jj - f_aa - f_bb), R with extents
// (na, nb, ni, nj) and the Fock diagonals of its four indices.
double pair_sum(const std::vector<double>& R, const std::vector<double>& fa, const std::vector<double>& fb,
                const std::vector<double>& fi, const std::vector<double>& fj, double w) {
  const size_t na = fa.size(), nb = fb.size(), ni = fi.size(), nj = fj.size();
  double e = 0;
  for (size_t j = 0; j < nj; ++j)
    for (size_t i = 0; i < ni; ++i)
      for (size_t b = 0; b < nb; ++b)
        for (size_t a = 0; a < na; ++a) {
          const double r = R[a + na * (b + nb * (i + ni * j))];
          e += w * r * r / (fi[i] + fj[j] - fa[a] - fb[b]);
        }
  return e;
}

std::vector<double> diagonal_mp2_cis_drivers(const char* record, int n) {
  const std::vector<double> m = get(record, int64_t{n} * n);
  std::vector<double> d(n);
  for (int p = 0; p < n; ++p) d[p] = m[p * (n + 1)];
  return d;
}

// The MP2 energy from the spin-orbital and from the alpha/beta blocks of a
// closed shell, summed here over the blocks the preparations write.
double spin_orbital_sum(int n) {
  const int No = 2 * kNoMp2CisDrivers, Nv = 2 * kNvMp2CisDrivers;
  const char* names[] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};
  const int64_t o = No, v = Nv;
  const int64_t sizes[] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, v * v * o * o, v * o * v * o, v * v * v * o, v * v * v * v};
  for (int k = 0; k < 9; ++k) rec_allocate(names[k], 8 * sizes[k]);
  gen_prepare_blocks_spin_orbital(names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7],
                                  names[8], "Ca", "Ca", "Fa", "Fa", "VNNNN", n, 0, kNoMp2CisDrivers, kNoMp2CisDrivers);
  const std::vector<double> fo = diagonal_mp2_cis_drivers("ci_Foo", No), fv = diagonal_mp2_cis_drivers("ci_Fvv", Nv);
  const double e = pair_sum(get("ci_Rvvoo", v * v * o * o), fv, fv, fo, fo, 0.25);
  for (int k = 8; k >= 0; --k) rec_free(names[k]);
  return e;
}

double alpha_beta_sum(int n) {
  std::vector<std::string> names;
  for (const char* f : kMoFockRecordsU) names.push_back(f);
  for (int c = 0; c < 6; ++c)
    for (int p = 0; p < 4; ++p) names.push_back(std::string("ci_R") + kMoClassNames[c] + kMoSpinPairNames[p]);
  std::vector<const char*> p;
  for (const std::string& x : names) p.push_back(x.c_str());
  gen_prepare_blocks_unrestricted(p.data(), "Ca", "Ca", "Fa", "Fa", "VNNNN", n, 0, kNoMp2CisDrivers, kNoMp2CisDrivers);
  const std::vector<double> fo = diagonal_mp2_cis_drivers("ci_Fooa", kNoMp2CisDrivers), fv = diagonal_mp2_cis_drivers("ci_Fvva", kNvMp2CisDrivers);
  const int64_t nd = int64_t{kNvMp2CisDrivers} * kNvMp2CisDrivers * kNoMp2CisDrivers * kNoMp2CisDrivers;
  const double e = pair_sum(get("ci_Rvvooaa", nd), fv, fv, fo, fo, 0.25) +
                   pair_sum(get("ci_Rvvoobb", nd), fv, fv, fo, fo, 0.25) +
                   pair_sum(get("ci_Rvvooab", nd), fv, fv, fo, fo, 1.0);
  // Created Fock blocks first, then per class aa, ba, ab, bb.
  for (int c = 5; c >= 0; --c)
    for (const char* s : {"bb", "ab", "ba", "aa"}) rec_free((std::string("ci_R") + kMoClassNames[c] + s).c_str());
  for (int k = 5; k >= 0; --k) rec_free(kMoFockRecordsU[k]);
  return e;
}

TEST(Mp2CisDrivers, FlavoursAgreeAndOnlyTheClosedShellMp2IsRotationInvariant) {
  int n = 0;
  scf_water(&n);
  const double r = restricted_mp2(n);
  const double s = spin_orbital_mp2(n);
  double cell = 0;
  const double u = printed_e2(printed([&] {
    gen_run_unrestricted("Ca", "Ca", "Fa", "Fa", "VNNNN", "MP2", n, 0, kNoMp2CisDrivers, kNoMp2CisDrivers, 1, 0, &cell);
  }));
  EXPECT_LT(r, -0.01);
  EXPECT_NEAR(s, r, 5e-9);  // printed with 8 decimals
  EXPECT_NEAR(u, r, 5e-9);
  EXPECT_NEAR(spin_orbital_sum(n), r, 1e-11);
  EXPECT_NEAR(alpha_beta_sum(n), r, 1e-11);

  // Rotate occupied orbitals 1 and 3 into each other by 0.3 rad: the
  // occupied Fock block is no longer diagonal.
  std::vector<double> C = get("Ca", int64_t{n} * n);
  const double c = std::cos(0.3), sn = std::sin(0.3);
  for (int mu = 0; mu < n; ++mu) {
    const double x = C[1 * n + mu], y = C[3 * n + mu];
    C[1 * n + mu] = c * x - sn * y;
    C[3 * n + mu] = sn * x + c * y;
  }
  put("Ca", C);
  EXPECT_NEAR(restricted_mp2(n), r, 1e-10);
  EXPECT_GT(std::fabs(spin_orbital_mp2(n) - r), 1e-6);
}

TEST(Mp2CisDrivers, DensityPiecesObeyTracesAndEnergyIdentities) {
  int n = 0;
  scf_water(&n);
  prepare_restricted(n);
  const int64_t o = kNoMp2CisDrivers, v = kNvMp2CisDrivers, nd = v * v * o * o;

  double e2 = 0;
  printed([&] { gen_r_mp2("ci_Foo", "ci_Fvv", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvvoo", &e2, kNoMp2CisDrivers, kNvMp2CisDrivers); });
  // Pvvoo is twice the spin-adapted amplitudes, so <R, P> = 2 E2; the
  // unrelaxed density moves as much charge out of the occupied space as
  // into the virtual one.
  EXPECT_NEAR(dot_mp2_cis_drivers(get("ci_Rvvoo", nd), get("ci_Pvvoo", nd)), 2 * e2, 1e-12);
  const double too = trace_mp2_cis_drivers(get("ci_Doo", o * o), kNoMp2CisDrivers), tvv = trace_mp2_cis_drivers(get("ci_Dvv", v * v), kNvMp2CisDrivers);
  EXPECT_LT(too, -1e-3);
  EXPECT_NEAR(too + tvv, 0.0, 1e-12);

  // CIS roots 0 and 3: one electron leaves the occupied space and enters the
  // virtual one, whatever the sign of the eigenvector.
  double root[2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    const int k = pass == 0 ? 0 : 3;
    printed([&] {
      gen_r_cis("ci_Foo", "ci_Fvv", "ci_Rvovo", "ci_Rvvoo", "ci_Doo", "ci_Dvv", "ci_Pvovo", "ci_Pvvoo", &root[pass],
                kNoMp2CisDrivers, kNvMp2CisDrivers, k);
    });
    EXPECT_NEAR(trace_mp2_cis_drivers(get("ci_Dvv", v * v), kNvMp2CisDrivers), 1.0, 1e-12) << k;
    EXPECT_NEAR(trace_mp2_cis_drivers(get("ci_Doo", o * o), kNoMp2CisDrivers), -1.0, 1e-12) << k;
  }
  EXPECT_GT(root[1], root[0]);
  drop_restricted();
}

}  // namespace
}  // namespace kelvane
