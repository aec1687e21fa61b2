// RI-MP2 pair energies: the closed-shell loop against the MP2 sum over
// (ia|jb) = sum (ia|P) [V^-1]_PQ (Q|jb) formed densely from the same blocks
// (all electrons and frozen core), the unrestricted path on a closed shell,
// the trace of the unrelaxed density, the comparison with published RI-MP2
// correlation energies, and the refusal of a reference without an energy gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "ri/ri_mp2_pairs.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_hf_test_support.h"
#include "scf/hf_scf.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

// Dense (m|a o) blocks "ri.Rmv<tag>" of the orbitals of `orbitals`: No
// occupied blocks of nv x M.
void make_blocks(const RiHfSystem& s, const char* orbitals, const char* tag, int No) {
  const std::string mno = std::string("ri.Vmno") + tag, R = std::string("ri.Rmv") + tag;
  ri_transform_mnn_to_mno(mno.c_str(), "IMNN", "VMNN", orbitals, 0, No, 1);
  ri_transform_mno_to_mvo(R.c_str(), mno.c_str(), orbitals, No, No, s.n - No);
}

// E2 from the blocks by plain loops.
double dense_e2(const RiHfSystem& s, const char* R, const char* energies, int nc, int No) {
  const int M = s.M, nv = s.n - No;
  const std::vector<double> B = get(R, int64_t{No} * nv * M), e = get(energies, s.n);
  const int64_t mm = int64_t{M} * (M + 1) / 2;
  const std::vector<double> Vp = get("VMM", mm);
  std::vector<double> Vi(int64_t{M} * M);
  for (int r = 0, k = 0; r < M; ++r)
    for (int c = 0; c <= r; ++c, ++k) Vi[int64_t{r} * M + c] = Vi[int64_t{c} * M + r] = Vp[k];
  // QB = V^-1 (m|a i)
  std::vector<double> QB(B.size(), 0.0);
  for (int64_t row = 0; row < int64_t{No} * nv; ++row)
    for (int m = 0; m < M; ++m) {
      double v = 0;
      for (int q = 0; q < M; ++q) v += Vi[int64_t{m} * M + q] * B[row * M + q];
      QB[row * M + m] = v;
    }
  auto I = [&](int i, int a, int j, int b) {
    double v = 0;
    const double* x = &B[(int64_t{i} * nv + a) * M];
    const double* y = &QB[(int64_t{j} * nv + b) * M];
    for (int m = 0; m < M; ++m) v += x[m] * y[m];
    return v;
  };
  double E = 0;
  for (int i = nc; i < No; ++i)
    for (int j = nc; j < No; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const double x = I(i, a, j, b), y = I(i, b, j, a);
          E += x * (2 * x - y) / (e[i] + e[j] - e[No + a] - e[No + b]);
        }
  return E;
}

struct Mp2 {
  double opposite = 0, same = 0, trace = 0;
};

Mp2 closed_loop(const RiHfSystem& s, int nc, int No) {
  Mp2 r;
  declare("ri.pa", s.n);
  ri_mp2_pair_loop_a("ri.Rmva", "ri.Pmva", "ri.Qmva", "VMM", "PMM", "ea", "ri.pa", &r.opposite, &r.same, nc,
                     No - nc, s.n - No, s.M);
  const std::vector<double> d = get("ri.pa", s.n);
  for (int k = nc; k < s.n; ++k) r.trace += d[k];
  return r;
}

TEST(RiMp2, PairEnergiesMatchTheDenseSumAllElectronAndFrozenCore) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  s.run(RiHfSystem::kStored, 5, 5, 1, 0, 1e-9);
  make_blocks(s, "Ca", "a", 5);
  for (int nc : {0, 1}) {
    const Mp2 r = closed_loop(s, nc, 5);
    const double ref = dense_e2(s, "ri.Rmva", "ea", nc, 5);
    EXPECT_NEAR(r.opposite + r.same, ref, 1e-11) << nc;
    EXPECT_NEAR(r.trace, 0.0, 1e-12) << nc;
    rec_free("ri.Pmva");
    rec_free("ri.pa");
  }
}

// restrict = 0 on water: the open-shell loop with equal alpha and beta
// orbitals gives the closed-shell energies.
TEST(RiMp2, UnrestrictedPathOnAClosedShellGivesTheSameEnergy) {
  RiHfSystem s;
  s.load(water(), "cc-pvdz.bas");
  s.run(RiHfSystem::kStored, 5, 5, 0, 0, 1e-9);
  make_blocks(s, "Ca", "a", 5);
  make_blocks(s, "Cb", "b", 5);
  for (int nc : {0, 1}) {
    const Mp2 c = closed_loop(s, nc, 5);
    rec_free("ri.Pmva");
    rec_free("ri.pa");
    declare("ri.pa", s.n);
    declare("ri.pb", s.n);
    double ha = 0, sa = 0, hb = 0, sb = 0;
    const int na = 5 - nc, nv = s.n - 5;
    ri_mp2_pair_loop_b("ri.Rmvb", "ri.Rmva", "ri.Pmva", "ri.Qmva", "VMM", "PMM", "eb", "ea", "ri.pa", &ha, &sa, nc,
                       na, na, nv, nv, s.M, 0);
    ri_mp2_pair_loop_b("ri.Rmva", "ri.Rmvb", "ri.Pmvb", "ri.Qmvb", "VMM", "PMM", "ea", "eb", "ri.pb", &hb, &sb, nc,
                       na, na, nv, nv, s.M, 1);
    EXPECT_NEAR(ha + hb + sa + sb, c.opposite + c.same, 1e-10) << nc;
    EXPECT_NEAR(ha + hb, c.opposite, 1e-10) << nc;
    EXPECT_NEAR(sa, 0.5 * c.same, 1e-10) << nc;
    EXPECT_NEAR(sb, 0.5 * c.same, 1e-10) << nc;
    for (const char* name : {"ri.Pmvb", "ri.Pmva", "ri.pb", "ri.pa"}) rec_free(name);
  }
}

// cc-pVDZ orbitals of exact Hartree-Fock with the cc-pVDZ-RI fitting set, at
// the geometry of the published RI-MP2 values (-0.2039447517 Eh all
// electrons, -0.2016060035 Eh frozen core).
TEST(RiMp2, CorrelationEnergyNextToThePublishedValues) {
  RiHfSystem s;
  s.load({{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}},
         "cc-pvdz-ri.bas");
  double e = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &e, &e1, &ej, &ek, &s.nuclear, 5, 5, s.n, 0, 1, 1e-10, 80);
  });
  EXPECT_NEAR(e, -76.02679869744694, 1e-8);
  make_blocks(s, "Ca", "a", 5);
  const double peers[2] = {-0.2039447517274165, -0.2016060035309958};
  for (int nc : {0, 1}) {
    const Mp2 r = closed_loop(s, nc, 5);
    EXPECT_NEAR(r.opposite + r.same, peers[nc], 2e-9) << nc;
    rec_free("ri.Pmva");
    rec_free("ri.pa");
  }
}

TEST(RiMp2, AReferenceWithoutAnEnergyGapIsRefused) {
  const double eo[2] = {-1.0, -0.2}, ev[2] = {-0.25, 0.5};
  const std::string out = testing_support::fatal_output([&] { ri_mp2_check_denominators(eo, 2, eo, 2, ev, 2, ev, 2); });
  EXPECT_NE(out.find("not negative"), std::string::npos) << out;
  const double ok[2] = {0.3, 0.5};
  ri_mp2_check_denominators(eo, 2, eo, 2, ok, 2, ok, 2);
}

}  // namespace
}  // namespace kelvane
