// The spin-blocked doubles records of the unrestricted CCD_OLD and CID_OLD
// paths on the orbitals of the water cation (6-31G, unrestricted SCF): the
// record residual of every spin block against the in-memory spin-orbital
// residual of the same equations (CI and coupled-cluster, at the first-order
// and at once-updated amplitudes), with unequal alpha and beta counts, one
// occupied orbital of one spin, no beta occupied orbital at all, and every
// electron correlated; the blockwise
// energies against the spin-orbital dots; and the largest per-node record
// falling as nodes are added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records_open.h"
#include "correlation/tests/doubles_test_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::System;

struct Counts {
  int32_t nc, noa, nob;
};

// Spin-orbital index helpers: occupied alpha 0 .. noa-1, beta noa .. O-1;
// virtual alpha 0 .. nva-1, beta nva .. V-1.
struct SpinLayout {
  OpenDoublesCounts c;
  int32_t O, V;
  int64_t at(int32_t i, int32_t j, int32_t a, int32_t b) const { return ((int64_t{i} * O + j) * V + a) * V + b; }
  // The spin-orbital position of element [i][j][r][x] of spin block `blk`
  // (X(x j, r i) = x(j, i, x, r)), and the sign of its antisymmetric images.
  int64_t pos(int32_t blk, int32_t i, int32_t j, int32_t r, int32_t x) const {
    const int32_t oi = blk == 0 ? i : c.noa + i, oj = blk == 1 ? c.noa + j : j;
    const int32_t vr = blk == 0 ? r : c.nva + r, vx = blk == 1 ? c.nva + x : x;
    return at(oj, oi, vx, vr);
  }
};

// The three record blocks of `names` in spin-orbital layout (all
// antisymmetric images).
std::vector<double> to_spin_orbitals(const OpenDoublesNames& names, const SpinLayout& L) {
  std::vector<double> t(static_cast<size_t>(int64_t{L.O} * L.O * L.V * L.V), 0.0);
  for (int32_t blk = 0; blk < 3; ++blk) {
    const OpenDoublesShape s = corr_doubles_open_vovo(L.c, blk);
    if (s.doubles() == 0) continue;
    const std::vector<double> x = scf_test::get(blk == 0 ? names.pp : blk == 1 ? names.qq : names.pq, s.doubles());
    for (int32_t i = 0; i < s.outer; ++i)
      for (int32_t j = 0; j < s.inner; ++j)
        for (int32_t r = 0; r < s.rows; ++r)
          for (int32_t a = 0; a < s.cols; ++a) {
            const double v = x[((int64_t{i} * s.inner + j) * s.rows + r) * s.cols + a];
            const int32_t oi = blk == 0 ? i : L.c.noa + i, oj = blk == 1 ? L.c.noa + j : j;
            const int32_t vr = blk == 0 ? r : L.c.nva + r, va = blk == 1 ? L.c.nva + a : a;
            t[L.at(oj, oi, va, vr)] = v;
            t[L.at(oi, oj, va, vr)] = -v;
            t[L.at(oj, oi, vr, va)] = -v;
            t[L.at(oi, oj, vr, va)] = v;
          }
  }
  return t;
}

// The record path's amplitudes and residual (spin-orbital layout) at the
// first-order amplitudes (steps 0) or after one plain step (steps 1), and
// the record energies; every record freed on leaving.
struct RecordRun {
  std::vector<double> t, G;
  double E[3] = {0, 0, 0}, N[3] = {0, 0, 0};
  RecordRun(const System& s, const Counts& k, const SpinLayout& L, int32_t coupled, int32_t steps) {
    struct Free {
      ~Free() { corr_ccd_unrestricted_free(); }
    } free_on_leaving;
    const OpenDoublesCounts& c = L.c;
    corr_ccd_unrestricted_setup("VNNNN", "Ca", "Cb", s.n, k.nc, c);
    corr_doubles_apply_denominator_unrestricted(kCcdOpenT, kCcdOpenR, "ea", "eb", k.nc, c, -1, 0.0, -1.0);
    for (int32_t step = 0; step <= steps; ++step) {
      if (step > 0) corr_doubles_apply_denominator_unrestricted(kCcdOpenT, kCcdOpenG, "ea", "eb", k.nc, c, -1, 1.0, -1.0);
      testing_support::printed(
          [&] { corr_ccd_unrestricted_residual("VNNNN", "Ca", "Cb", "ea", "eb", s.n, k.nc, c, coupled, nullptr); });
    }
    corr_doubles_record_dots_unrestricted(kCcdOpenR, kCcdOpenT, &E[0], &E[1], &E[2], c);
    corr_doubles_record_dots_unrestricted(kCcdOpenT, kCcdOpenT, &N[0], &N[1], &N[2], c);
    t = to_spin_orbitals(kCcdOpenT, L);
    G = to_spin_orbitals(kCcdOpenG, L);
  }
};

TEST(DoublesRecordsOpen, ResidualOfEverySpinBlockMatchesInMemoryResidual) {
  System s;
  s.load({{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}},
         1, "6-31g.bas");
  s.scf(5, 4, 0);  // the water cation: distinct alpha and beta orbitals
  // unequal counts; one alpha occupied orbital; no beta occupied orbital;
  // every electron correlated (the CI residual of the CID_OLD driver is the
  // coupled = 0 row)
  for (const Counts k : {Counts{1, 4, 3}, Counts{1, 1, 3}, Counts{1, 3, 0}, Counts{0, 5, 4}})
    for (int32_t coupled : {0, 1})
      for (int32_t steps : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "nc=" << k.nc << " noa=" << k.noa << " nob=" << k.nob
                                        << " coupled=" << coupled << " steps=" << steps);
        const int32_t nva = s.n - k.nc - k.noa, nvb = s.n - k.nc - k.nob;
        const SpinLayout L{{k.noa, k.nob, nva, nvb}, k.noa + k.nob, nva + nvb};
        const RecordRun r(s, k, L, coupled, steps);
        std::vector<double> G(r.t.size(), 0.0);
        testing_support::printed([&] {
          corr_doubles_unrestricted_reference("VNNNN", "Ca", "Cb", "ea", "eb", k.nc, k.noa, k.nob, s.n, r.t.data(),
                                              G.data(), coupled);
        });
        // every element of every block, and each block not trivially zero
        double norm[3] = {0, 0, 0}, worst = 0;
        for (int32_t blk = 0; blk < 3; ++blk) {
          const OpenDoublesShape b = corr_doubles_open_vovo(L.c, blk);
          for (int32_t i = 0; i < b.outer; ++i)
            for (int32_t j = 0; j < b.inner; ++j)
              for (int32_t y = 0; y < b.rows; ++y)
                for (int32_t x = 0; x < b.cols; ++x) {
                  const int64_t p = L.pos(blk, i, j, y, x);
                  worst = std::max(worst, std::abs(r.G[p] - G[p]));
                  norm[blk] += G[p] * G[p];
                }
        }
        EXPECT_LT(worst, 1e-11);
        if (k.noa > 1) {
          EXPECT_GT(norm[0], 1e-8);
        }
        if (k.nob > 1) {
          EXPECT_GT(norm[1], 1e-8);
        }
        if (k.nob > 0) {
          EXPECT_GT(norm[2], 1e-8);
        }
        // and every spin-orbital element (the blocks' images, zeros elsewhere)
        for (size_t p = 0; p < G.size(); ++p) ASSERT_NEAR(r.G[p], G[p], 1e-11) << p;
        // the blockwise norms with their factors are the spin-orbital ones
        SpinDoublesIntegrals spins;
        spins.O = L.O;
        spins.V = L.V;
        for (int32_t i = 0; i < L.O; ++i) spins.so.push_back(i < k.noa ? 0 : 1);
        for (int32_t a = 0; a < L.V; ++a) spins.sv.push_back(a < nva ? 0 : 1);
        double N[3];
        corr_doubles_spin_dots(r.t.data(), r.t.data(), spins, N);
        for (int32_t blk = 0; blk < 3; ++blk) EXPECT_NEAR(r.N[blk], N[blk], 1e-14) << blk;
        EXPECT_LT(r.E[0] + r.E[1] + r.E[2], 0.0);
        if (k.nob == 0) {
          EXPECT_EQ(r.E[1], 0.0);
          EXPECT_EQ(r.E[2], 0.0);
        }
      }
}

// The occupied two-particle density blocks of the CI path (S = c0^2 T) at
// once-updated amplitudes against the spin-orbital sum
// P(JL|IK) = 1/2 sum_AB s(J,I,A,B) t(L,K,A,B) of the whole amplitude array,
// for every block and element (the alpha-outer mixed block included).
TEST(DoublesRecordsOpen, OccupiedDensityBlocksMatchSpinOrbitalSums) {
  System s;
  s.load({{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}},
         1, "6-31g.bas");
  s.scf(5, 4, 0);
  for (const Counts k : {Counts{1, 4, 3}, Counts{1, 3, 0}, Counts{0, 5, 4}}) {
    SCOPED_TRACE(testing::Message() << "nc=" << k.nc << " noa=" << k.noa << " nob=" << k.nob);
    struct Free {
      ~Free() { corr_ccd_unrestricted_free(); }
    } free_on_leaving;
    const int32_t nva = s.n - k.nc - k.noa, nvb = s.n - k.nc - k.nob;
    const SpinLayout L{{k.noa, k.nob, nva, nvb}, k.noa + k.nob, nva + nvb};
    const OpenDoublesCounts& c = L.c;
    const double c0sq = 0.93;
    testing_support::printed([&] {
      corr_ccd_unrestricted_setup("VNNNN", "Ca", "Cb", s.n, k.nc, c);
      corr_doubles_apply_denominator_unrestricted(kCcdOpenT, kCcdOpenR, "ea", "eb", k.nc, c, -1, 0.0, -1.0);
      corr_ccd_unrestricted_residual("VNNNN", "Ca", "Cb", "ea", "eb", s.n, k.nc, c, 0, nullptr);
      corr_doubles_apply_denominator_unrestricted(kCcdOpenT, kCcdOpenG, "ea", "eb", k.nc, c, -1, 1.0, -1.0);
      corr_doubles_record_axpby_unrestricted(kCidOpenS, kCcdOpenT, 0.0, c0sq, c);
      corr_doubles_density_occupied_unrestricted(kCidOpenS, kCcdOpenT, kCidOpenP, "Pooooqp", c);
    });
    const std::vector<double> t = to_spin_orbitals(kCcdOpenT, L);
    const int32_t V = L.V, na = k.noa, nb = k.nob;
    auto P = [&](int32_t J, int32_t Lo, int32_t I, int32_t K) {
      double p = 0;
      for (int32_t A = 0; A < V; ++A)
        for (int32_t B = 0; B < V; ++B) p += c0sq * t[L.at(J, I, A, B)] * t[L.at(Lo, K, A, B)];
      return 0.5 * p;
    };
    // per block: record, outer count, [l][i][j] counts, the spin-orbital
    // offsets of (j, l) and of (i, k)
    struct Block {
      const char* name;
      int32_t outer, nl, ni, nj, off_jl, off_ik;
    };
    const Block blocks[4] = {{"Poooopp", na, na, na, na, 0, 0},
                             {"Pooooqq", nb, nb, nb, nb, na, na},
                             {"Poooopq", nb, na, nb, na, 0, na},
                             {"Pooooqp", na, nb, na, nb, na, 0}};
    for (const Block& b : blocks) {
      SCOPED_TRACE(b.name);
      const int64_t size = int64_t{b.outer} * b.nl * b.ni * b.nj;
      ASSERT_TRUE(rec_exists(b.name));
      const std::vector<double> x = scf_test::get(b.name, size);
      double worst = 0, norm = 0;
      for (int32_t kk = 0; kk < b.outer; ++kk)
        for (int32_t l = 0; l < b.nl; ++l)
          for (int32_t i = 0; i < b.ni; ++i)
            for (int32_t j = 0; j < b.nj; ++j) {
              const double ref = P(b.off_jl + j, b.off_jl + l, b.off_ik + i, b.off_ik + kk);
              worst = std::max(worst, std::abs(x[((int64_t{kk} * b.nl + l) * b.ni + i) * b.nj + j] - ref));
              norm += ref * ref;
            }
      EXPECT_LT(worst, 1e-13);
      if (size > 1) {
        EXPECT_GT(norm, 1e-10);
      }
    }
  }
}

// The records of the path as each node would declare them, seen from every
// node in turn: the largest per-node total falls with every node added up
// to the alpha occupied count, and the nodes together hold each block once (OH in cc-pVDZ, oxygen 1s frozen).
TEST(DoublesRecordsOpen, PerNodeRecordsFallAsNodesAreAdded) {
  const OpenDoublesCounts c{4, 3, 14, 15};
  const NodeLayoutRestore restore;
  auto node_total = [&]() {
    int64_t t = 0;
    // the ten integral blocks, then amplitudes, residuals and the six vovo
    // intermediates (three of them of the amplitude shapes)
    const OpenDoublesShape blocks[] = {
        corr_doubles_open_shape(c.noa, c.noa, c.noa, c.noa), corr_doubles_open_shape(c.nob, c.nob, c.nob, c.nob),
        corr_doubles_open_shape(c.nob, c.noa, c.nob, c.noa), corr_doubles_open_shape(c.noa, c.noa, c.nvb, c.nvb),
        corr_doubles_open_shape(c.nob, c.nob, c.nva, c.nva), corr_doubles_open_shape(c.noa, c.nob, c.nva, c.nvb),
        corr_doubles_open_shape(c.nob, c.nob, c.nva, c.nva), corr_doubles_open_shape(c.noa, c.noa, c.nvb, c.nvb)};
    for (const auto& s : blocks) t += s.doubles();
    for (int32_t blk = 0; blk < 3; ++blk) t += 5 * corr_doubles_open_vovo(c, blk).doubles();
    return t;
  };
  run_state.nodes = 1;
  run_state.node = 0;
  const int64_t whole = node_total();
  int64_t previous = -1;
  for (int32_t nodes = 1; nodes <= c.noa + 1; ++nodes) {
    int64_t largest = 0, total = 0;
    for (int32_t node = 0; node < nodes; ++node) {
      run_state.nodes = nodes;
      run_state.node = node;
      largest = std::max(largest, node_total());
      total += node_total();
    }
    EXPECT_EQ(total, whole) << nodes;
    // beyond the alpha count a node holds at most one block of each record
    if (nodes > c.noa) {
      EXPECT_EQ(largest, previous) << nodes;
    } else if (previous > 0) {
      EXPECT_LT(largest, previous) << nodes;
    }
    previous = largest;
  }
}

}  // namespace
}  // namespace kelvane
