// The older doubles programs on water: the closed-shell CID_OLD analytic
// gradient (STO-3G) against central differences of the CI energy, the
// dipole of its relaxed density against the field derivative, OCID with
// every virtual kept against CID_OLD, the second-order energy of the doubles
// programs against MP2, and OCID's ladder over the stored
// four-virtual integrals against the ladder through the basis-function
// integrals (6-31G), also when memory holds one pair matrix per batch; the
// OMP2 energy in the kept space never above its first cycle's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/list_kernels.h"
#include "correlation/mp2.h"
#include "correlation/ocid.h"
#include "correlation/omp2.h"
#include "correlation/transform.h"
#include "runtime/record_query.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::System;
using testing_support::printed;

constexpr double kConvergence = 1e-10;

// SCF then CID_OLD (nc frozen core orbitals) at the geometry; with
// `gradient` the analytic gradient from "D", "W" and the rewritten list.
// `field` (y component) and `dipole` for the finite-field check.
double cid_old(const std::vector<basis_test::TestAtom>& atoms, int nc, std::vector<double>* gradient,
               double field_y = 0.0, std::vector<double>* dipole = nullptr) {
  System s;
  s.load(atoms);
  const double field[3] = {0, field_y, 0};
  double moments[9] = {};
  if (field_y != 0.0 || dipole != nullptr) {
    rec_allocate("Sxyz", 8 * 9 * s.np);
    printed([&] {
      intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr,
                       &s.nuclear, field, moments, 0, gradient_test::kThreshold);
    });
  }
  double energy = s.scf(5, 5, 1);
  const CidDensityRecords records;
  printed([&] {
    corr_cid_old("VNNNN", "Ca", "ea", &energy, nullptr, nc, 5 - nc, s.n, 50, kConvergence, &records,
                 gradient != nullptr ? 1 : 0);
  });
  if (gradient != nullptr) {
    printed([&] {
      jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0,
                               gradient_test::kThreshold);
      jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, s.v_alg,
                                      gradient_test::kThreshold);
    });
    *gradient = gradient_test::get("Gradient", 3 * int64_t(atoms.size()));
  }
  if (dipole != nullptr) {
    const std::vector<double> D = gradient_test::get("D", s.np), r = gradient_test::get("Sxyz", 3 * s.np);
    dipole->assign(3, 0.0);
    for (int c = 0; c < 3; ++c) {
      double t = 0;
      for (int64_t i = 0, k = 0; i < s.n; ++i)
        for (int64_t j = 0; j <= i; ++j, ++k) t += (i == j ? 1.0 : 2.0) * D[k] * r[c * s.np + k];
      (*dipole)[c] = moments[c] - t;
    }
  }
  return energy;
}

TEST(DoublesOldWater, ClosedShellGradientMatchesDifferences) {
  const auto atoms = gradient_test::water();
  for (int nc : {1, 0}) {  // oxygen 1s frozen, then all electrons
    std::vector<double> g;
    cid_old(atoms, nc, &g);
    const double h = 1e-4;
    for (size_t a = nc == 1 ? 0 : 2; a < atoms.size(); ++a)
      for (int k = 0; k < 2; ++k) {  // the molecule lies in the xy plane
        auto moved = atoms;
        double* c[2] = {&moved[a].x, &moved[a].y};
        *c[k] += h;
        const double plus = cid_old(moved, nc, nullptr);
        *c[k] -= 2 * h;
        const double minus = cid_old(moved, nc, nullptr);
        EXPECT_NEAR(g[3 * a + k], (plus - minus) / (2 * h), 2e-8) << "core " << nc << " atom " << a << " axis " << k;
      }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[k] + g[3 + k] + g[6 + k], 0.0, 1e-9);
    EXPECT_GT(std::fabs(g[1]), 1e-2);
  }
}

TEST(DoublesOldWater, RelaxedDipoleIsTheFieldDerivative) {
  std::vector<double> mu;
  const auto atoms = gradient_test::water();
  cid_old(atoms, 1, nullptr, 0.0, &mu);
  const double h = 1e-4;
  const double derivative = (cid_old(atoms, 1, nullptr, h) - cid_old(atoms, 1, nullptr, -h)) / (2 * h);
  EXPECT_GT(std::fabs(mu[1]), 0.1);
  EXPECT_NEAR(mu[1], derivative, 1e-7);
}

// With every virtual kept nothing is rotated: OCID is CI doubles.
TEST(DoublesOldWater, OcidWithEveryVirtualKeptEqualsCidOld) {
  const auto atoms = gradient_test::water();
  const double cid = cid_old(atoms, 1, nullptr);
  System s;
  s.load(atoms);
  double energy = s.scf(5, 5, 1);
  const double scf = energy;
  printed([&] { corr_ocid("VNNNN", "Fa", "Ca", "ea", &energy, 1, 4, s.n, s.n, 16, kConvergence); });
  EXPECT_LT(cid - scf, -0.01);
  EXPECT_NEAR(energy, cid, 1e-10);
}

// Six kept virtuals of 6-31G water (two discarded): V_ij = t_ij W from the
// stored (vv|vv) equals the pair-matrix ladder over the integral list.
TEST(DoublesOldWater, OcidStoredLadderEqualsTheDirectLadder) {
  System s;
  s.load(gradient_test::water(), 1, "6-31g.bas");
  s.scf(5, 5, 1);
  const int32_t nc = 1, no = 4, N = s.n, nocc = nc + no, nv = N - nocc - 2;
  const Omp2Space space = corr_ovs_read_space("Fa", "Ca", "ea", nc, no, nv, N);
  OcidBlocks blocks;
  corr_transform_first_index("Rnnnvp", "VNNNN", "Ca", N, nocc, nv);
  corr_transform_second_index("Rnvnvpq", nullptr, "Rnnnvp", "Ca", N, nocc, nv);
  corr_ovs_local_pair_blocks("Rnvnvpq", nv, N, false, &blocks.Bv);
  rec_free("Rnvnvpq");
  rec_free("Rnnnvp");
  const std::vector<double> W = corr_ocid_vvvv_integrals(space, blocks);
  // pair-symmetric amplitudes t(i,j,a,b) = t(j,i,b,a) of typical size
  const int64_t vv = int64_t{nv} * nv, nt = int64_t{no} * no * vv;
  std::vector<double> t(nt);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const int lo = std::min(i * nv + a, j * nv + b), hi = std::max(i * nv + a, j * nv + b);
          t[((int64_t{i} * no + j) * nv + a) * nv + b] = 0.05 * std::sin(1.0 + lo + 0.37 * hi);
        }
  std::vector<double> stored(nt, 0.0), direct(nt);
  for (int64_t ij = 0; ij < int64_t{no} * no; ++ij)
    for (int64_t ef = 0; ef < vv; ++ef)
      for (int64_t ab = 0; ab < vv; ++ab) stored[ij * vv + ab] += t[ij * vv + ef] * W[ef * vv + ab];
  const std::vector<double> C = gradient_test::get("Ca", int64_t{N} * N);
  printed([&] { corr_doubles_ladder_virtual_direct(direct.data(), t.data(), "VNNNN", C.data() + int64_t{nocc} * N,
                                                   no, nv, N); });
  double largest = 0, worst = 0;
  for (int64_t p = 0; p < nt; ++p) {
    largest = std::max(largest, std::fabs(stored[p]));
    worst = std::max(worst, std::fabs(stored[p] - direct[p]));
  }
  EXPECT_GT(largest, 1e-3);
  EXPECT_LT(worst, 1e-12);
}

// The second-order block of the doubles programs (first-order amplitudes
// -R/D from their integral blocks) against the MP2 kernels (6-31G water,
// oxygen 1s frozen).
TEST(DoublesOldWater, SecondOrderEnergyEqualsMp2) {
  System s;
  s.load(gradient_test::water(), 1, "6-31g.bas");
  s.scf(5, 5, 1);
  const int32_t nc = 1, no = 4, N = s.n, nv = N - nc - no;
  const int64_t n = N;
  corr_transform_first_index("Rnnnop", "VNNNN", "Ca", N, nc, no);
  corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", "Ca", N, nc, no);
  const std::vector<double> C = gradient_test::get("Ca", n * n), e = gradient_test::get("ea", n);
  const ClosedDoublesIntegrals I = corr_doubles_closed_integrals("Rnonopq", "Rnnoopq", C.data(), nc, no, N);
  rec_allocate("Ptest", 8 * n * (n + 1) / 2);
  rec_allocate("Ytest", 8 * n * n);
  MP2Energies mp2;
  corr_mp2_energy_restricted("Rnnnop", "Ca", "ea", "Ptest", "Ytest", &mp2, nc, no, N);
  for (const char* name : {"Ytest", "Ptest", "Rnnoopq", "Rnonopq", "Rnnnop"}) rec_free(name);
  const int64_t nt = int64_t{no} * no * nv * nv;
  std::vector<double> R(nt), T(nt);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const int64_t p = ((int64_t{i} * no + j) * nv + a) * nv + b;
          R[p] = I.K[int64_t{i * nv + a} * no * nv + j * nv + b];
          T[p] = -R[p] / (e[nc + no + a] + e[nc + no + b] - e[nc + i] - e[nc + j]);
        }
  double same = 0, opposite = 0;
  corr_doubles_dots(R.data(), T.data(), no, nv, &same, &opposite);
  EXPECT_LT(mp2.e2, -0.05);
  EXPECT_NEAR(2 * same + opposite, mp2.e2, 1e-12);
  EXPECT_NEAR(2 * same, mp2.aa + mp2.bb, 1e-12);
}

// Pair-symmetric amplitudes t(i,j,a,b) = t(j,i,b,a) of smooth size.
std::vector<double> smooth_amplitudes(int32_t no, int32_t nv) {
  std::vector<double> t(int64_t{no} * no * nv * nv);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b)
          t[((int64_t{i} * no + j) * nv + a) * nv + b] =
              0.05 * std::cos(0.3 * (i * nv + a) * (j * nv + b) + (i * nv + a) + (j * nv + b));
  return t;
}

// The direct ladder with only `room` doubles of the pool free; false when it
// stops for want of memory (its records then released).
bool ladder_in_room(int64_t room, std::vector<double>* V, const std::vector<double>& t, const double* Cv, int32_t no,
                    int32_t nv, int32_t N) {
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  double* hold = mem_take(std::max<int64_t>(bytes / 8 - room, 1));
  bool done = true;
  testing::internal::CaptureStdout();
  try {
    corr_doubles_ladder_virtual_direct(V->data(), t.data(), "VNNNN", Cv, no, nv, N);
  } catch (const testing_support::FatalStop&) {
    done = false;
  }
  testing::internal::GetCapturedStdout();
  mem_release(hold);
  for (const char* name : {"Fnn", "Anonopq"})
    if (rec_exists(name)) rec_free(name);
  return done;
}

// With the least memory it runs in, the ladder takes one pair matrix per
// batch and gives what one batch of every pair gives.
TEST(DoublesOldWater, DirectLadderInOnePairBatchesEqualsOneBatch) {
  System s;
  s.load(gradient_test::water(), 1, "6-31g.bas");
  s.scf(5, 5, 1);
  testing_support::install_fatal_hook();
  const int32_t nc = 1, no = 4, N = s.n, nv = N - nc - no;
  const std::vector<double> C = gradient_test::get("Ca", int64_t{N} * N);
  const double* Cv = C.data() + int64_t{nc + no} * N;
  const int64_t nt = int64_t{no} * no * nv * nv;
  std::vector<double> whole(nt), single(nt);
  const std::vector<double> t = smooth_amplitudes(no, nv);
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  int64_t lo = 0, hi = bytes / 8 - 16;
  ASSERT_TRUE(ladder_in_room(hi, &whole, t, Cv, no, nv, N));
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (ladder_in_room(mid, &single, t, Cv, no, nv, N) ? hi : lo) = mid;
  }
  // The runs that fit form islands of width about N^2, one per batch size
  // (each pair of the batch takes two matrices of N^2, one more is
  // scratch), so step down by N^2 / 8 until no lower run fits within three
  // such islands: the lowest island, where a batch holds one pair.
  const int64_t nn = int64_t{N} * N, step = nn / 8;
  for (bool lower = true; lower;) {
    lower = false;
    for (int64_t r = hi - step; r > hi - 3 * nn && r > 0 && !lower; r -= step)
      if (ladder_in_room(r, &single, t, Cv, no, nv, N)) hi = r, lower = true;
  }
  EXPECT_FALSE(ladder_in_room(hi - 2 * nn, &single, t, Cv, no, nv, N));
  ASSERT_TRUE(ladder_in_room(hi, &single, t, Cv, no, nv, N));
  double worst = 0, largest = 0;
  for (int64_t p = 0; p < nt; ++p) {
    worst = std::max(worst, std::fabs(single[p] - whole[p]));
    largest = std::max(largest, std::fabs(whole[p]));
  }
  EXPECT_GT(largest, 1e-3);
  EXPECT_LT(worst, 1e-14);
}

// The CID_OLD ladder's share of the gradient through the stored list, as
// record kernels: the virtual Lagrangian rows are half the in-memory ladder
// derivative (one spin's), the other rows untouched, and the pair density
// added to the list equals the in-memory one.
TEST(DoublesOldWater, LadderLagrangianAndPairDensityRecordsMatchInMemory) {
  System s;
  s.load(gradient_test::water(), 1, "6-31g.bas");
  s.scf(5, 5, 1);
  const int32_t nc = 1, no = 4, N = s.n, nv = N - nc - no;
  const double c0sq = 0.93;
  const std::vector<double> C = gradient_test::get("Ca", int64_t{N} * N);
  const double* Cv = C.data() + int64_t{nc + no} * N;
  const int64_t NN = int64_t{N} * N;
  const std::vector<double> t = smooth_amplitudes(no, nv);
  const int64_t bytes = rec_length("VNNNN", nullptr);
  std::vector<char> list(bytes), old_list(bytes), new_list(bytes);
  rec_read("VNNNN", 0, list.data(), bytes);
  corr_doubles_size_record("Ttest", no, nv, 1);
  corr_doubles_size_record("Stest", no, nv, 1);
  rec_allocate("Yold", 8 * NN);
  rec_allocate("Ynew", 8 * NN);
  std::vector<double> filler(NN);
  for (int64_t k = 0; k < NN; ++k) filler[k] = 0.01 * k;
  gradient_test::put("Ttest", t);
  corr_doubles_record_axpby("Stest", "Ttest", 0.0, c0sq, 0, 0, no, nv, 0);
  gradient_test::put("Yold", std::vector<double>(NN, 0.0));
  gradient_test::put("Ynew", filler);
  printed([&] {
    corr_doubles_write_pair_matrices("Anonopq", t.data(), Cv, no, nv, N);
    corr_cid_closed_ladder_lagrangian("Anonopq", "VNNNN", "Yold", t.data(), c0sq, C.data(), nc, no, N);
    ten_ao_pair_density_accumulate("Anonopq", "Anonopq", "VNNNN", c0sq, no, no, 2);
    rec_free("Anonopq");
    rec_read("VNNNN", 0, old_list.data(), bytes);
    rec_write("VNNNN", 0, list.data(), bytes);
    corr_doubles_lagrangian_virtual_direct("Stest", "Ttest", "VNNNN", "Ca", "Ynew", "Ann", "Dnn", "Fnn", nc, no, nv, N);
    corr_doubles_pair_density_virtual_direct("Stest", "Ttest", "VNNNN", "Ca", "Ann", "Dnn", nc, no, nv, N);
    rec_read("VNNNN", 0, new_list.data(), bytes);
  });
  const std::vector<double> Yo = gradient_test::get("Yold", NN), Yn = gradient_test::get("Ynew", NN);
  for (const char* name : {"Ynew", "Yold", "Stest", "Ttest"}) rec_free(name);
  double largest = 0;
  for (int64_t k = 0; k < NN; ++k) {
    const bool virtual_row = k >= int64_t{nc + no} * N;
    EXPECT_NEAR(Yn[k], virtual_row ? filler[k] + 0.5 * Yo[k] : filler[k], 1e-12) << k;
    largest = std::max(largest, std::fabs(Yo[k]));
  }
  EXPECT_GT(largest, 1e-3);
  // the list: the same labels and values within rounding
  const double* vo = reinterpret_cast<const double*>(old_list.data());
  const double* vn = reinterpret_cast<const double*>(new_list.data());
  const double* v0 = reinterpret_cast<const double*>(list.data());
  double moved = 0;
  for (int64_t k = 0; k < bytes / 8; ++k) {
    if (!std::isfinite(vo[k]) || std::fabs(vo[k]) > 1e6) {
      EXPECT_EQ(std::memcmp(vo + k, vn + k, 8), 0) << k;
      continue;
    }
    EXPECT_NEAR(vn[k], vo[k], 1e-12) << k;
    moved = std::max(moved, std::fabs(vo[k] - v0[k]));
  }
  EXPECT_GT(moved, 1e-4);
  for (int64_t k = (bytes / 8) * 8; k < bytes; ++k) EXPECT_EQ(old_list[k], new_list[k]);
}

// OMP2 of 6-31G water in the minimal valence space (two kept, six discarded
// virtuals): the kept second-order energy of every cycle lies at or below
// the first one's and the run ends converged.
TEST(DoublesOldWater, Omp2KeptEnergyNeverRisesAboveTheFirstCycle) {
  System s;
  s.load(gradient_test::water(), 1, "6-31g.bas");
  double energy = s.scf(5, 5, 1);
  const std::string out =
      printed([&] { corr_omp2_virtual_space("VNNNN", "Fa", "Ca", "ea", &energy, 1, 4, 7, s.n, 50, 1e-8); });
  std::istringstream lines(out);
  std::vector<double> e2;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(" E2   =", 0) == 0) e2.push_back(std::stod(line.substr(7)));
  ASSERT_GE(e2.size(), 4u);
  for (size_t k = 1; k < e2.size(); ++k) EXPECT_LE(e2[k], e2[0] + 1e-12) << "cycle " << k;
  EXPECT_LT(e2.back(), e2[0] - 1e-3);
  EXPECT_NE(out.find(" converged!"), std::string::npos);
  EXPECT_EQ(out.find("Warning"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
