// The whole spin-orbital sigma of configuration interaction up to
// quadruples, assembled from the singles, doubles, triples and quadruples
// kernels, is the full-CI Hamiltonian when no higher excitation exists:
// with No = Nv = 4 spin orbitals (70 determinants) and with No = 3 (the
// triples are the highest rank) its spectrum on the canonical basis,
// weighted 1, 1, 1/4, 1/36, 1/576 by rank, is the oracle's. The MP4 triples
// energy is the weighted square of the triples formed here from the
// first-order singles and doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/eigen.h"

namespace kelvane::block_fixture {
namespace {

double* p_oracle_full_ci(std::vector<double>& x) { return x.data(); }
const double* p_oracle_full_ci(const std::vector<double>& x) { return x.data(); }

// A CI vector: reference coefficient and full antisymmetric arrays of
// ranks 1 to 4.
struct CiVector {
  double c0 = 0.0;
  // Indexed by rank: t[0] stays empty, and c0 holds the coefficient of rank 0.
  std::vector<double> t[5];
  CiVector(int no, int nv) {
    int64_t n = 1;
    // The comma puts both steps in the loop body, so t[r] gets (nv * no)^r elements. For no = nv =
    // 4 these are 16, 256, 4096 and 65536.
    for (int r = 1; r <= 4; ++r) n *= int64_t{nv} * no, t[r].assign(n, 0.0);
  }
};

// Applies the Hamiltonian once. A two-electron operator changes the rank by at most two, which
// decides the calls: a step of two ranks takes rvvoo, a step of one takes fvo, rvooo and rvvvo,
// and equal ranks take foo, fvv and the remaining two-electron blocks.
CiVector sigma(const MoBlockSet& b, const CiVector& x) {
  const int no = b.no, nv = b.nv;
  CiVector r(no, nv);
  for (size_t k = 0; k < b.fvo.size(); ++k) r.c0 += b.fvo[k] * x.t[1][k];
  // The sum runs over the full antisymmetric array, in which each distinct double appears four
  // times with canceling signs; the factor 0.25 makes it count once.
  for (size_t k = 0; k < b.rvvoo.size(); ++k) r.c0 += 0.25 * b.rvvoo[k] * x.t[2][k];
  // These two loops assign, while the kernels after them add. They have to stay first, or they
  // would wipe out the kernel contributions.
  for (size_t k = 0; k < b.fvo.size(); ++k) r.t[1][k] = x.c0 * b.fvo[k];
  for (size_t k = 0; k < b.rvvoo.size(); ++k) r.t[2][k] = x.c0 * b.rvvoo[k];
  gk_s_ci_r1_t1(p_oracle_full_ci(r.t[1]), p_oracle_full_ci(x.t[1]), p_oracle_full_ci(b.foo), p_oracle_full_ci(b.fvv), p_oracle_full_ci(b.rvovo), no, nv);
  gk_s_ci_r1_t2(p_oracle_full_ci(r.t[1]), p_oracle_full_ci(x.t[2]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_trip_r1_t3(p_oracle_full_ci(r.t[1]), p_oracle_full_ci(x.t[3]), p_oracle_full_ci(b.rvvoo), no, nv);
  gk_s_ci_r2_t1(p_oracle_full_ci(r.t[2]), p_oracle_full_ci(x.t[1]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_ci_r2_t2(p_oracle_full_ci(r.t[2]), p_oracle_full_ci(x.t[2]), p_oracle_full_ci(b.foo), p_oracle_full_ci(b.fvv), p_oracle_full_ci(b.roooo), p_oracle_full_ci(b.rvovo), p_oracle_full_ci(b.rvvvv), no, nv);
  gk_s_trip_r2_t3(p_oracle_full_ci(r.t[2]), p_oracle_full_ci(x.t[3]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_quad_r2_t4(p_oracle_full_ci(r.t[2]), p_oracle_full_ci(x.t[4]), p_oracle_full_ci(b.rvvoo), no, nv);
  gk_s_trip_r3_t1(p_oracle_full_ci(r.t[3]), p_oracle_full_ci(x.t[1]), p_oracle_full_ci(b.rvvoo), no, nv);
  gk_s_trip_r3_t2(p_oracle_full_ci(r.t[3]), p_oracle_full_ci(x.t[2]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_trip_r3_t3(p_oracle_full_ci(r.t[3]), p_oracle_full_ci(x.t[3]), p_oracle_full_ci(b.foo), p_oracle_full_ci(b.fvv), p_oracle_full_ci(b.roooo), p_oracle_full_ci(b.rvovo), p_oracle_full_ci(b.rvvvv), no, nv);
  gk_s_quad_r3_t4(p_oracle_full_ci(r.t[3]), p_oracle_full_ci(x.t[4]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_quad_r4_t2(p_oracle_full_ci(r.t[4]), p_oracle_full_ci(x.t[2]), p_oracle_full_ci(b.rvvoo), no, nv);
  gk_s_quad_r4_t3(p_oracle_full_ci(r.t[4]), p_oracle_full_ci(x.t[3]), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  gk_s_quad_r4_t4(p_oracle_full_ci(r.t[4]), p_oracle_full_ci(x.t[4]), p_oracle_full_ci(b.foo), p_oracle_full_ci(b.fvv), p_oracle_full_ci(b.roooo), p_oracle_full_ci(b.rvovo), p_oracle_full_ci(b.rvvvv), no, nv);
  return r;
}

double weighted_dot(const CiVector& x, const CiVector& y) {
  // The weight of rank r is 1/(r!)^2, because the full array repeats each distinct excitation r!
  // times in the virtuals and r! times in the occupied orbitals. A rank 3 unit vector has 36
  // entries of ±1, and 36/36 gives norm 1.
  const double w[5] = {1.0, 1.0, 0.25, 1.0 / 36.0, 1.0 / 576.0};
  double s = x.c0 * y.c0;
  for (int r = 1; r <= 4; ++r)
    for (size_t k = 0; k < x.t[r].size(); ++k) s += w[r] * x.t[r][k] * y.t[r][k];
  return s;
}

// Unit vectors of the canonical basis: every strictly ascending index set
// of ranks 0 to 4, with its signed copies.
std::vector<CiVector> canonical_units(int no, int nv) {
  // With no = nv = 4 the count is 1 + 16 + 36 + 16 + 1 = 70. With no = 3 there is no occupied
  // subset of four, rank 4 adds nothing, and the count is 1 + 12 + 18 + 4 = 35.
  std::vector<CiVector> units;
  CiVector ref(no, nv);
  ref.c0 = 1.0;
  units.push_back(ref);
  for (int r = 1; r <= 4; ++r) {
    // All r-subsets of the virtual and of the occupied orbitals, ascending.
    auto subsets = [r](int n) {
      std::vector<std::vector<int>> out;
      for (uint64_t m : oracle::strings(n, r)) {
        std::vector<int> s;
        // Scanning the bits from low to high makes each subset ascending: the mask 1011 in binary
        // becomes {0, 1, 3}.
        for (int q = 0; q < n; ++q)
          if (m >> q & 1) s.push_back(q);
        out.push_back(s);
      }
      return out;
    };
    const std::vector<std::vector<int>> vs = subsets(nv), os = subsets(no);
    for (const auto& so : os)
      for (const auto& sv : vs) {
        CiVector u(no, nv);
        double* x = p_oracle_full_ci(u.t[r]);
        // A single has just one copy, so it is set directly; the higher ranks need the fill
        // routines to write the signed permutations.
        if (r == 1) x[sv[0] + int64_t{nv} * so[0]] = 1.0;
        if (r == 2) gk_signed_fill_r2(x, sv[0], sv[1], so[0], so[1], no, nv, 1.0);
        if (r == 3) gk_signed_fill_r3(x, sv[0], sv[1], sv[2], so[0], so[1], so[2], no, nv, 1.0);
        if (r == 4) gk_signed_fill_r4(x, sv[0], sv[1], sv[2], sv[3], so[0], so[1], so[2], so[3], no, nv, 1.0);
        units.push_back(std::move(u));
      }
  }
  return units;
}

std::vector<double> eigenvalues(const std::vector<double>& M, int n) {
  ensure_pool();
  // The solver takes a packed lower triangle, so only the elements of M with s <= r are used and M
  // has to be symmetric.
  std::vector<double> packed(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) packed[int64_t{r} * (r + 1) / 2 + s] = M[r + int64_t{n} * s];
  la_eigen_symmetric(packed.data(), V.data(), e.data(), n);
  // Sorting lets two spectra be compared position by position, whatever order the solver returns.
  std::sort(e.begin(), e.end());
  return e;
}

TEST(OracleFullCi, SigmaUpToQuadruplesHasTheFullCiSpectrum) {
  // The first two shapes have only alpha spin orbitals; the last has the dimensions of the first
  // but with both spins.
  for (const Shape& sh : {Shape{4, 0, 4, 0}, Shape{3, 0, 4, 0}, Shape{2, 2, 2, 2}}) {
    const int no = sh.no(), nv = sh.nv();
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(sh, 37);
    const MoBlockSet b = s_blocks(sys);
    const std::vector<CiVector> units = canonical_units(no, nv);
    const int n = static_cast<int>(units.size());
    std::vector<double> M(int64_t{n} * n);
    for (int nu = 0; nu < n; ++nu) {
      const CiVector s = sigma(b, units[nu]);
      // Column nu is sigma of unit vector nu, and the weighted product picks out its component
      // along each unit vector mu.
      for (int mu = 0; mu < n; ++mu) M[mu + int64_t{n} * nu] = weighted_dot(units[mu], s);
    }
    std::vector<oracle::SparseState> dets;
    // Each way to place no electrons in no + nv spin orbitals is one determinant, 70 for 4 in 8.
    // Their order differs from that of the unit vectors, so the eigenvalues are compared and not
    // the matrices.
    for (uint64_t m : oracle::strings(no + nv, no)) dets.push_back(oracle::SparseState{{m, 1.0}});
    // A fatal check, because n is used as the dimension of the oracle matrix below.
    ASSERT_EQ(static_cast<size_t>(n), dets.size());
    const std::vector<double> want = eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, no, dets), n);
    const std::vector<double> got = eigenvalues(M, n);
    double gap = 0.0;
    for (int k = 0; k < n; ++k) gap = std::fmax(gap, std::fabs(got[k] - want[k]));
    EXPECT_LT(gap, 1e-10);
  }
}

TEST(OracleFullCi, MpFourTriplesEnergyIsTheWeightedSquareOfTheTriples) {
  const MoBlockSet b = s_blocks(make_system({3, 2, 3, 3}, 41));
  const int no = b.no, nv = b.nv;
  const std::vector<double> t1 = first_order_singles(b), t2 = first_order_doubles(b);
  // With no = 5 and nv = 6 this is 900 * 30 = 27000 elements. They start at zero because both
  // triples kernels add into x.
  std::vector<double> x(t2.size() * int64_t{nv} * no, 0.0);
  gk_s_trip_r3_t1(p_oracle_full_ci(x), p_oracle_full_ci(t1), p_oracle_full_ci(b.rvvoo), no, nv);
  gk_s_trip_r3_t2(p_oracle_full_ci(x), p_oracle_full_ci(t2), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), no, nv);
  double want = 0.0;
  int64_t pos = 0;
  // The loops follow the storage order, a fastest and k slowest, so pos can simply advance by one;
  // reordering them would pair amplitudes with the wrong denominators.
  for (int k = 0; k < no; ++k)
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int bb = 0; bb < nv; ++bb)
            for (int a = 0; a < nv; ++a, ++pos) {
              if (x[pos] == 0.0) continue;
              // Diagonal elements of an n by n matrix lie n + 1 apart, so for no = 5 occupied
              // orbital 2 is at 12. The denominator is occupied minus virtual energies.
              const double d = b.foo[i * (no + 1)] + b.foo[j * (no + 1)] + b.foo[k * (no + 1)] -
                               b.fvv[a * (nv + 1)] - b.fvv[bb * (nv + 1)] - b.fvv[c * (nv + 1)];
              want += x[pos] * x[pos] / d;
            }
  // Each distinct triple was summed 3! * 3! = 36 times; squaring removes the signs of the copies.
  want /= 36.0;
  double e = 0.0;
  gk_s_mp4_t3_energy(p_oracle_full_ci(t1), p_oracle_full_ci(t2), p_oracle_full_ci(b.fvo), p_oracle_full_ci(b.foo), p_oracle_full_ci(b.fvv), p_oracle_full_ci(b.rvvoo), p_oracle_full_ci(b.rvooo), p_oracle_full_ci(b.rvvvo), &e, no, nv);
  EXPECT_NEAR(e, want, 1e-12 * std::fabs(want));
  // Makes sure that the energy is not close to zero, where agreement would say little and the
  // relative bound above would shrink to nothing.
  EXPECT_GT(std::fabs(want), 1e-8);
}

}  // namespace
}  // namespace kelvane::block_fixture
