// The couplings of the triples with the singles, doubles and triples: the
// spin-orbital kernels against the determinant oracle (the triples part of
// H - E_ref applied to singles, doubles or triples, and the singles and
// doubles parts of it applied to triples), the unrestricted kernels against the
// spin-orbital ones on spin images, the closed-shell kernels against the
// unrestricted ones on closed-shell images, and the contract of the signed
// fill and of empty spaces.
#include <gtest/gtest.h>

#include <functional>

#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

// Bound for every comparison in these tests. It is applied to relative differences, except in the
// closed-shell test, where it also bounds the absolute antisymmetry defect.
constexpr double kTolGeneratedTrip = 1e-12;

// Two overloads keep outputs writable and inputs const. The const one also accepts a temporary,
// whose storage lasts to the end of the full expression, long enough for a kernel call that takes
// the pointer directly.
double* p_generated_trip(std::vector<double>& x) { return x.data(); }
const double* p_generated_trip(const std::vector<double>& x) { return x.data(); }

// Counts every index tuple, including those with repeated indices, since the arrays are stored in
// full. For no = 4, nv = 3 this is 12 * 12 * 12 = 1728; it is 0 when either count is 0. Widening
// nv first keeps the products out of int.
int64_t triples_size(int no, int nv) {
  const int64_t vo = int64_t{nv} * no;
  return vo * vo * vo;
}



TEST(TriplesCouplings, SpinOrbitalCouplingsAreTheHamiltonianMatrix) {
  // The first shape has three occupied and three virtual orbitals of a single spin, so just one
  // independent triples element exists. The last one mixes both spins with unequal virtual counts.
  const Shape shapes[] = {{3, 0, 3, 0}, {4, 0, 3, 0}, {2, 2, 2, 3}};
  for (const Shape& sh : shapes) {
    const int no = sh.no(), nv = sh.nv();
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(sh, 11);
    const MoBlockSet b = s_blocks(sys);
    // Singles have no index pair to antisymmetrize, so plain random numbers serve; doubles and
    // triples inputs must be antisymmetric to stand for determinant amplitudes.
    const std::vector<double> x1 = random_values(int64_t{nv} * no, 21), x2 = antisymmetric_amplitudes(2, no, nv, 22),
                              y3 = antisymmetric_amplitudes(3, no, nv, 23);
    // Each kernel adds to an antisymmetric output.
    const std::vector<double> s1 = random_values(x1.size(), 31), s2 = antisymmetric_amplitudes(2, no, nv, 32),
                              s3 = antisymmetric_amplitudes(3, no, nv, 33);

    // Starting from s3 and comparing with s3 plus the oracle block checks both the value and the
    // accumulation. The last two oracle arguments are the excitation rank of the input and of the
    // output, here 1 and 3.
    std::vector<double> r3 = s3;
    gk_s_trip_r3_t1(p_generated_trip(r3), p_generated_trip(x1), p_generated_trip(b.rvvoo), no, nv);
    EXPECT_LT(relative_difference(r3, added(s3, oracle_sigma_block(sys, x1, 1, 3))), kTolGeneratedTrip) << "r3_t1";

    // The output is reset before each kernel, so every comparison sees the contribution of one
    // coupling alone and an earlier failure cannot leak into it.
    r3 = s3;
    gk_s_trip_r3_t2(p_generated_trip(r3), p_generated_trip(x2), p_generated_trip(b.fvo), p_generated_trip(b.rvooo), p_generated_trip(b.rvvvo), no, nv);
    EXPECT_LT(relative_difference(r3, added(s3, oracle_sigma_block(sys, x2, 2, 3))), kTolGeneratedTrip) << "r3_t2";

    r3 = s3;
    gk_s_trip_r3_t3(p_generated_trip(r3), p_generated_trip(y3), p_generated_trip(b.foo), p_generated_trip(b.fvv), p_generated_trip(b.roooo), p_generated_trip(b.rvovo), p_generated_trip(b.rvvvv), no, nv);
    EXPECT_LT(relative_difference(r3, added(s3, oracle_sigma_block(sys, y3, 3, 3))), kTolGeneratedTrip) << "r3_t3";

    // From here the coupling runs downwards: triples are the input, so the oracle ranks become 3
    // to 1 and then 3 to 2.
    std::vector<double> r1 = s1;
    gk_s_trip_r1_t3(p_generated_trip(r1), p_generated_trip(y3), p_generated_trip(b.rvvoo), no, nv);
    EXPECT_LT(relative_difference(r1, added(s1, oracle_sigma_block(sys, y3, 3, 1))), kTolGeneratedTrip) << "r1_t3";

    std::vector<double> r2 = s2;
    gk_s_trip_r2_t3(p_generated_trip(r2), p_generated_trip(y3), p_generated_trip(b.fvo), p_generated_trip(b.rvooo), p_generated_trip(b.rvvvo), no, nv);
    EXPECT_LT(relative_difference(r2, added(s2, oracle_sigma_block(sys, y3, 3, 2))), kTolGeneratedTrip) << "r2_t3";
  }
}

// The filled kernels: on an output that is not antisymmetric only the
// canonical elements keep their old values, and with fewer than three (two)
// occupied or virtual orbitals every element ends as zero.
TEST(TriplesCouplings, SignedFillContract) {
  struct Case {
    int no, nv;
  };
  // The counts separate the two limits. With {2, 4} and {4, 2} the triples output must vanish but
  // the doubles output need not; with {1, 3} and {3, 1} both must vanish.
  for (const Case c : {Case{3, 4}, Case{4, 3}, Case{2, 4}, Case{4, 2}, Case{1, 3}, Case{3, 1}}) {
    SCOPED_TRACE(testing::Message() << "No " << c.no << " Nv " << c.nv);
    const int no = c.no, nv = c.nv;
    const int64_t o = no, v = nv;
    // The integral blocks are plain random numbers without the symmetries of real ones. That is
    // enough here, because a kernel is compared with itself on another starting output and not
    // with a formula.
    const std::vector<double> t1 = random_values(v * o, 1), t2 = antisymmetric_amplitudes(2, no, nv, 2),
                              t3 = antisymmetric_amplitudes(3, no, nv, 3), fvo = random_values(v * o, 4),
                              vooo = random_values(v * o * o * o, 5), vvvo = random_values(v * v * v * o, 6),
                              vvoo = random_values(v * v * o * o, 7), foo = random_values(o * o, 10),
                              fvv = random_values(v * v, 11), oooo = random_values(o * o * o * o, 12),
                              vovo = random_values(v * o * v * o, 13), vvvv = random_values(v * v * v * v, 14);
    const std::vector<double> junk3 = random_values(triples_size(no, nv), 8), junk2 = random_values(v * v * o * o, 9);
    // The wrappers capture the inputs by reference and fix everything but the output pointer, so
    // the three kernels share one check. They must not outlive this pass of the loop.
    const std::function<void(double*)> r3_kernels[] = {
        [&](double* r) { gk_s_trip_r3_t1(r, p_generated_trip(t1), p_generated_trip(vvoo), no, nv); },
        [&](double* r) { gk_s_trip_r3_t2(r, p_generated_trip(t2), p_generated_trip(fvo), p_generated_trip(vooo), p_generated_trip(vvvo), no, nv); },
        [&](double* r) { gk_s_trip_r3_t3(r, p_generated_trip(t3), p_generated_trip(foo), p_generated_trip(fvv), p_generated_trip(oooo), p_generated_trip(vovo), p_generated_trip(vvvv), no, nv); }};
    for (const auto& kernel : r3_kernels) {
      // Splits the result in two: running on junk must equal the signed fill of the junk alone
      // plus the same kernel run on zeros. A kernel that added its terms before reading the old
      // canonical values correctly, or filled with a wrong sign, would break the sum.
      std::vector<double> got = junk3, want = junk3, clean(junk3.size(), 0.0);
      kernel(p_generated_trip(got));
      kernel(p_generated_trip(clean));
      gk_signed_fill_array_r3(p_generated_trip(want), no, nv, false);
      EXPECT_LT(relative_difference(got, added(want, clean)), kTolGeneratedTrip);
      // With two orbitals of a class, three indices of that class must repeat one, so no canonical
      // element exists. The junk has to be gone entirely, hence the exact comparison with zero.
      if (no < 3 || nv < 3) {
        for (double x : got) ASSERT_EQ(x, 0.0);
      }
    }
    // The same split for the doubles output, whose fill works on two index pairs instead of three.
    std::vector<double> got = junk2, want = junk2, clean(junk2.size(), 0.0);
    gk_s_trip_r2_t3(p_generated_trip(got), p_generated_trip(t3), p_generated_trip(fvo), p_generated_trip(vooo), p_generated_trip(vvvo), no, nv);
    gk_s_trip_r2_t3(p_generated_trip(clean), p_generated_trip(t3), p_generated_trip(fvo), p_generated_trip(vooo), p_generated_trip(vvvo), no, nv);
    gk_signed_fill_array_r2(p_generated_trip(want), no, nv, false);
    EXPECT_LT(relative_difference(got, added(want, clean)), kTolGeneratedTrip);
    // The limit is two here, not three: a doubles element needs only two distinct orbitals in each
    // class.
    if (no < 2 || nv < 2) {
      for (double x : got) ASSERT_EQ(x, 0.0);
    }
  }
}

// Unrestricted blocks of the four triples couplings and their spin-orbital
// images.
struct Trip {
  SpinBlocks r3;  // aaa, aab, abb, bbb
  USingles r1;
  UDoubles r2;
};

// Runs one unrestricted coupling on outputs that start at zero: 0 is r3_t1, 1 is r3_t2, 2 is
// r1_t3, 3 is r2_t3, the order of the names tables in the tests. Only the outputs of that coupling
// are written; the other members of the result stay zero.
Trip run_u(const MoBlockSetU& b, const USingles& x1, const UDoubles& x2, const SpinBlocks& y3, int which) {
  const Shape sh{b.noa, b.nob, b.nva, b.nvb};
  Trip t;
  // The position m counts the beta pairs, so r3[1] is aab and r3[2] is abb.
  for (int m = 0; m <= 3; ++m) t.r3.emplace_back(spin_block_size(sh, 3, m), 0.0);
  t.r1 = {std::vector<double>(spin_block_size(sh, 1, 0), 0.0), std::vector<double>(spin_block_size(sh, 1, 1), 0.0)};
  // The same-spin blocks come first and the mixed one last, so the beta counts run 0, 2, 1 and not
  // in ascending order.
  t.r2 = {std::vector<double>(spin_block_size(sh, 2, 0), 0.0), std::vector<double>(spin_block_size(sh, 2, 2), 0.0),
          std::vector<double>(spin_block_size(sh, 2, 1), 0.0)};
  auto R = [&](int c, int s) { return p_generated_trip(b.r[c][s]); };
  // The kernels take the triples blocks as aaa, bbb, aab, abb, which is why the positions read 0,
  // 3, 1, 2. Swapping two of them would still compile, since all are plain double pointers.
  if (which == 0)
    gk_u_trip_r3_t1(p_generated_trip(t.r3[0]), p_generated_trip(t.r3[3]), p_generated_trip(t.r3[1]), p_generated_trip(t.r3[2]), p_generated_trip(x1.a), p_generated_trip(x1.b), R(kVvoo, kAa), R(kVvoo, kBb),
                    R(kVvoo, kAb), b.noa, b.nob, b.nva, b.nvb);
  // Exchanging the two particles turns vooo into ovoo and vvvo into vvov, so the ba case is an
  // array of its own. For vvoo the exchange gives vvoo again, and ab alone is enough.
  if (which == 1)
    gk_u_trip_r3_t2(p_generated_trip(t.r3[0]), p_generated_trip(t.r3[3]), p_generated_trip(t.r3[1]), p_generated_trip(t.r3[2]), p_generated_trip(x2.aa), p_generated_trip(x2.bb), p_generated_trip(x2.ab), p_generated_trip(b.fvo[0]),
                    p_generated_trip(b.fvo[1]), R(kVooo, kAa), R(kVooo, kBb), R(kVooo, kAb), R(kVooo, kBa), R(kVvvo, kAa),
                    R(kVvvo, kBb), R(kVvvo, kAb), R(kVvvo, kBa), b.noa, b.nob, b.nva, b.nvb);
  if (which == 2)
    gk_u_trip_r1_t3(p_generated_trip(t.r1.a), p_generated_trip(t.r1.b), p_generated_trip(y3[0]), p_generated_trip(y3[3]), p_generated_trip(y3[1]), p_generated_trip(y3[2]), R(kVvoo, kAa), R(kVvoo, kBb),
                    R(kVvoo, kAb), b.noa, b.nob, b.nva, b.nvb);
  if (which == 3)
    gk_u_trip_r2_t3(p_generated_trip(t.r2.aa), p_generated_trip(t.r2.bb), p_generated_trip(t.r2.ab), p_generated_trip(y3[0]), p_generated_trip(y3[3]), p_generated_trip(y3[1]), p_generated_trip(y3[2]), p_generated_trip(b.fvo[0]),
                    p_generated_trip(b.fvo[1]), R(kVooo, kAa), R(kVooo, kBb), R(kVooo, kAb), R(kVooo, kBa), R(kVvvo, kAa),
                    R(kVvvo, kBb), R(kVvvo, kAb), R(kVvvo, kBa), b.noa, b.nob, b.nva, b.nvb);
  return t;
}

TEST(TriplesCouplings, UnrestrictedEqualSpinOrbitalOnSpinImages) {
  // Without occupied orbitals of one spin, the mixed blocks and the same-spin block of that spin
  // are empty. The second shape therefore leaves only aaa and the third only bbb.
  const Shape shapes[] = {{3, 2, 4, 5}, {3, 0, 4, 5}, {0, 3, 2, 4}};
  const char* names[] = {"r3_t1", "r3_t2", "r1_t3", "r2_t3"};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << "shape " << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const int no = sh.no(), nv = sh.nv();
    const MoBlockSetU u = u_blocks(make_system(sh, 5));
    // The spin-orbital integrals are built from the unrestricted blocks, so both kernels work from
    // the same numbers and a difference can come only from the kernels.
    const MoBlockSet s = s_image(u);
    const USingles x1 = random_u_singles(sh, 41);
    const UDoubles x2 = random_u_doubles(sh, 42);
    // The blocks are cut from one antisymmetric array, which keeps them consistent with each
    // other. The spin-orbital input below is then rebuilt from these blocks, not taken from the
    // original array.
    const SpinBlocks y3 = u_amplitudes(antisymmetric_amplitudes(3, no, nv, 43), 3, sh);
    const std::vector<double> sx1 = s_singles(x1, sh), sx2 = s_doubles(x2, sh), sy3 = s_amplitudes(y3, 3, sh);
    for (int which = 0; which < 4; ++which) {
      SCOPED_TRACE(names[which]);
      const Trip t = run_u(u, x1, x2, y3, which);
      std::vector<double> got, want;
      // Both sides start from zero, and the unrestricted result is mapped to spin orbitals before
      // comparing, so the check covers all its spin blocks at once.
      if (which < 2) {
        want.assign(triples_size(no, nv), 0.0);
        if (which == 0) gk_s_trip_r3_t1(p_generated_trip(want), p_generated_trip(sx1), p_generated_trip(s.rvvoo), no, nv);
        if (which == 1) gk_s_trip_r3_t2(p_generated_trip(want), p_generated_trip(sx2), p_generated_trip(s.fvo), p_generated_trip(s.rvooo), p_generated_trip(s.rvvvo), no, nv);
        got = s_amplitudes(t.r3, 3, sh);
      } else if (which == 2) {
        want.assign(int64_t{nv} * no, 0.0);
        gk_s_trip_r1_t3(p_generated_trip(want), p_generated_trip(sy3), p_generated_trip(s.rvvoo), no, nv);
        got = s_singles(t.r1, sh);
      } else {
        want.assign(int64_t{nv} * nv * no * no, 0.0);
        gk_s_trip_r2_t3(p_generated_trip(want), p_generated_trip(sy3), p_generated_trip(s.fvo), p_generated_trip(s.rvooo), p_generated_trip(s.rvvvo), no, nv);
        got = s_doubles(t.r2, sh);
      }
      EXPECT_LT(relative_difference(got, want), kTolGeneratedTrip);
    }
  }
}

// Unrestricted image of a closed-shell triples array T3 (pairs (a,i), (b,j)
// of one spin, (c,k) of the other), of any symmetry: T3aab = T3, T3abb with
// the odd pair moved to the front, T3abb(a,b,c,i,j,k) = T3(b,c,a,j,k,i), and
// the same-spin blocks T3(a,b,c,i,j,k) - T3(c,b,a,i,j,k) - T3(a,c,b,i,j,k).
SpinBlocks closed_shell_triples_image(const std::vector<double>& t3, int no, int nv) {
  const int64_t o = no, v = nv;
  // Position with a fastest and k slowest. For no = 3, nv = 4, at(1, 2, 3, 0, 1, 2) is 1 + 4 * (2
  // + 4 * (3 + 4 * 21)) = 1401, out of 1728 elements.
  auto at = [&](int a, int b, int c, int i, int j, int k) {
    return a + v * (b + v * (c + v * (i + o * (j + o * k))));
  };
  SpinBlocks y3(4, std::vector<double>(t3.size(), 0.0));
  for (int k = 0; k < no; ++k)
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int b = 0; b < nv; ++b)
            for (int a = 0; a < nv; ++a) {
              const int64_t x = at(a, b, c, i, j, k);
              // Only the virtual indices are exchanged while i, j, k stay in place. Alpha and beta
              // share the result because their orbitals are the same in a closed shell.
              y3[0][x] = y3[3][x] = t3[x] - t3[at(c, b, a, i, j, k)] - t3[at(a, c, b, i, j, k)];
              y3[1][x] = t3[x];
              // The input keeps its odd pair last, while abb has its single alpha pair first.
              // Element (0, 1, 2, 0, 1, 2) of abb is thus read from (1, 2, 0, 1, 2, 0).
              y3[2][x] = t3[at(b, c, a, j, k, i)];
            }
  return y3;
}

// Closed-shell kernels: the mixed-spin blocks of the unrestricted kernels on
// the closed-shell images (T2aa = T2 - T2(b,a,i,j), the triples image
// above), for arrays of no symmetry; the triples terms are antisymmetric in
// the same-spin virtual pair.
TEST(TriplesCouplings, ClosedShellEqualUnrestrictedOnClosedShellImages) {
  // Different occupied and virtual counts make a mix-up of the two dimensions visible.
  const int no = 3, nv = 4;
  const int64_t o = no, v = nv;
  const MoBlockSet r = r_blocks(make_system({no, no, nv, nv}, 7, true));
  // The unrestricted blocks derive from the restricted ones, so both kernels again see the same
  // integrals.
  const MoBlockSetU u = u_image(r);
  const std::vector<double> t1 = random_values(v * o, 51), t2 = random_values(v * v * o * o, 52),
                            t3 = random_values(triples_size(no, nv), 53);
  const SpinBlocks y3 = closed_shell_triples_image(t3, no, nv);
  auto at = [&](int a, int b, int c, int i, int j, int k) {
    return a + v * (b + v * (c + v * (i + o * (j + o * k))));
  };
  const USingles x1 = u_from_r_singles(t1);
  const UDoubles x2 = u_from_r_doubles(t2, no, nv);
  const char* names[] = {"r3_t1", "r3_t2", "r1_t3", "r2_t3"};
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(names[which]);
    const Trip t = run_u(u, x1, x2, y3, which);
    std::vector<double> got, want;
    if (which < 2) {
      got.assign(t3.size(), 0.0);
      if (which == 0) gk_r_trip_r3_t1(p_generated_trip(got), p_generated_trip(t1), p_generated_trip(r.rvvoo), no, nv);
      if (which == 1) gk_r_trip_r3_t2(p_generated_trip(got), p_generated_trip(t2), p_generated_trip(r.fvo), p_generated_trip(r.rvooo), p_generated_trip(r.rvvvo), no, nv);
      // Block 1 is aab, the layout in which the closed-shell triples are stored, so no index
      // reordering is needed.
      want = t.r3[1];
      // Takes the largest sum of an element and its partner with a and b exchanged, i, j, k fixed.
      // Where a equals b the sum is twice the element, so those elements must vanish as well.
      double asym = 0.0;
      for (int k = 0; k < no; ++k)
        for (int j = 0; j < no; ++j)
          for (int i = 0; i < no; ++i)
            for (int c = 0; c < nv; ++c)
              for (int b = 0; b < nv; ++b)
                for (int a = 0; a < nv; ++a)
                  asym = std::fmax(asym, std::fabs(got[at(a, b, c, i, j, k)] + got[at(b, a, c, i, j, k)]));
      EXPECT_LT(asym, kTolGeneratedTrip);
    } else if (which == 2) {
      got.assign(v * o, 0.0);
      gk_r_trip_r1_t3(p_generated_trip(got), p_generated_trip(t3), p_generated_trip(r.rvvoo), no, nv);
      want = t.r1.a;
    } else {
      got.assign(v * v * o * o, 0.0);
      gk_r_trip_r2_t3(p_generated_trip(got), p_generated_trip(t3), p_generated_trip(r.fvo), p_generated_trip(r.rvooo), p_generated_trip(r.rvvvo), no, nv);
      // The closed-shell doubles correspond to the mixed ab block, not to aa, which is an
      // antisymmetrized combination.
      want = t.r2.ab;
    }
    EXPECT_LT(relative_difference(got, want), kTolGeneratedTrip);
  }
}

// The Fock halves of the triples-triples kernel: a null block drops its
// half, and the Fock kernel is the full kernel without integrals.
TEST(TriplesCouplings, TriplesFockHalvesAndFockKernel) {
  const Shape sh{2, 2, 2, 3};
  const int no = sh.no(), nv = sh.nv();
  const MoBlockSet b = s_blocks(make_system(sh, 13));
  // The zero blocks stand in for the null pointers: the Fock-only kernel is always handed real
  // arrays here, even for the half that is switched off.
  const std::vector<double> y3 = antisymmetric_amplitudes(3, no, nv, 61), zero_o(b.foo.size(), 0.0), zero_v(b.fvv.size(), 0.0);
  const int64_t n3 = triples_size(no, nv);
  std::vector<double> bare(n3, 0.0);
  // The integral part alone, with both Fock halves dropped, is the common baseline for all masks.
  gk_s_trip_r3_t3(p_generated_trip(bare), p_generated_trip(y3), nullptr, nullptr, p_generated_trip(b.roooo), p_generated_trip(b.rvovo), p_generated_trip(b.rvvvv), no, nv);
  // Bit 0 selects Foo and bit 1 Fvv, so mask 2 passes a null Foo and a real Fvv. Mask 0 is left
  // out because it would just repeat the baseline.
  for (const int mask : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "Foo " << (mask & 1) << " Fvv " << (mask >> 1));
    const double* foo = mask & 1 ? p_generated_trip(b.foo) : nullptr;
    const double* fvv = mask & 2 ? p_generated_trip(b.fvv) : nullptr;
    std::vector<double> got(n3, 0.0), fock(n3, 0.0);
    gk_s_trip_r3_t3(p_generated_trip(got), p_generated_trip(y3), foo, fvv, p_generated_trip(b.roooo), p_generated_trip(b.rvovo), p_generated_trip(b.rvvvv), no, nv);
    gk_s_trip_r3_t3_fock(p_generated_trip(fock), p_generated_trip(y3), foo ? foo : p_generated_trip(zero_o), fvv ? fvv : p_generated_trip(zero_v), no, nv);
    // The kernel is linear in its Fock and integral blocks and all outputs started at zero, so the
    // two parts must add up to the combined run.
    EXPECT_LT(relative_difference(got, added(bare, fock)), kTolGeneratedTrip);
  }
}

// Triples-triples: unrestricted against spin-orbital on spin images, and
// closed-shell against the mixed-spin block of the unrestricted kernel on
// closed-shell images, with the Fock blocks and without (null for the
// kernels that allow it, zero for the unrestricted one).
void u_trip_r3_t3(const MoBlockSetU& b, const SpinBlocks& y3, SpinBlocks& r3, bool fock) {
  // Zero blocks of matching sizes replace the Fock blocks when fock is false. They are locals, so
  // they live until the kernel returns. The order in f has to match F(0) to F(3) in the call:
  // occupied alpha, occupied beta, virtual alpha, virtual beta.
  std::vector<double> z[4];
  const std::vector<double>* f[4] = {&b.foo[0], &b.foo[1], &b.fvv[0], &b.fvv[1]};
  for (int n = 0; n < 4; ++n) z[n].assign(f[n]->size(), 0.0);
  auto F = [&](int n) { return fock ? p_generated_trip(*f[n]) : p_generated_trip(z[n]); };
  auto R = [&](int c, int s) { return p_generated_trip(b.r[c][s]); };
  // Adds to whatever r3 holds, so callers that want the bare contribution pass blocks from
  // zero_triples.
  gk_u_trip_r3_t3(p_generated_trip(r3[0]), p_generated_trip(r3[3]), p_generated_trip(r3[1]), p_generated_trip(r3[2]), p_generated_trip(y3[0]), p_generated_trip(y3[3]), p_generated_trip(y3[1]), p_generated_trip(y3[2]), F(0), F(1), F(2),
                  F(3), R(kOooo, kAa), R(kOooo, kBb), R(kOooo, kAb), R(kVovo, kAa), R(kVovo, kBb), R(kVovo, kAb),
                  R(kVovo, kBa), R(kVvoo, kAb), R(kVvvv, kAa), R(kVvvv, kBb), R(kVvvv, kAb), b.noa, b.nob, b.nva,
                  b.nvb);
}

SpinBlocks zero_triples(Shape sh) {
  SpinBlocks r3;
  for (int m = 0; m <= 3; ++m) r3.emplace_back(spin_block_size(sh, 3, m), 0.0);
  return r3;
}

TEST(TriplesCouplings, TriplesTriplesFlavours) {
  for (const bool fock : {true, false}) {
    SCOPED_TRACE(fock ? "with Fock" : "without Fock");
    for (const Shape& sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}, Shape{0, 3, 2, 4}}) {
      SCOPED_TRACE(testing::Message() << "shape " << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
      const int no = sh.no(), nv = sh.nv();
      const MoBlockSetU u = u_blocks(make_system(sh, 5));
      const MoBlockSet s = s_image(u);
      const SpinBlocks y3 = u_amplitudes(antisymmetric_amplitudes(3, no, nv, 71), 3, sh);
      SpinBlocks r3 = zero_triples(sh);
      u_trip_r3_t3(u, y3, r3, fock);
      std::vector<double> want(triples_size(no, nv), 0.0);
      // Null is passed here where the unrestricted kernel got zeros; agreement shows that both
      // ways of leaving out the Fock terms mean the same.
      gk_s_trip_r3_t3(p_generated_trip(want), p_generated_trip(s_amplitudes(y3, 3, sh)), fock ? p_generated_trip(s.foo) : nullptr, fock ? p_generated_trip(s.fvv) : nullptr,
                      p_generated_trip(s.roooo), p_generated_trip(s.rvovo), p_generated_trip(s.rvvvv), no, nv);
      EXPECT_LT(relative_difference(s_amplitudes(r3, 3, sh), want), kTolGeneratedTrip);
    }
    // The closed-shell comparison sits outside the shape loop and runs once for each Fock setting,
    // since it needs equal spin counts.
    const int no = 3, nv = 4;
    const MoBlockSet r = r_blocks(make_system({no, no, nv, nv}, 7, true));
    const MoBlockSetU u = u_image(r);
    const std::vector<double> t3 = random_values(triples_size(no, nv), 72);
    const SpinBlocks y3 = closed_shell_triples_image(t3, no, nv);
    SpinBlocks r3 = zero_triples({no, no, nv, nv});
    u_trip_r3_t3(u, y3, r3, fock);
    std::vector<double> got(t3.size(), 0.0);
    gk_r_trip_r3_t3(p_generated_trip(got), p_generated_trip(t3), fock ? p_generated_trip(r.foo) : nullptr, fock ? p_generated_trip(r.fvv) : nullptr, p_generated_trip(r.roooo), p_generated_trip(r.rvovo),
                    p_generated_trip(r.rvvoo), p_generated_trip(r.rvvvv), no, nv);
    EXPECT_LT(relative_difference(got, r3[1]), kTolGeneratedTrip) << "closed shell";
  }
}

// Empty spaces touch nothing; no kernel takes pool memory.
TEST(TriplesCouplings, EmptySpacesAndPool) {
  using gen_test::Sentinels;
  // Covers both ways of being empty: first three occupied and no virtual orbitals, then the
  // reverse.
  for (const int zero_occ : {0, 1}) {
    const int no = zero_occ ? 0 : 3, nv = zero_occ ? 3 : 0;
    Sentinels s;
    double* in = s.make();
    // Later make() calls may reallocate the outer vector, but the inner vectors are moved and keep
    // their storage, so the earlier pointers stay valid. The outputs are separate buffers, while
    // all inputs share one.
    double* out[4] = {s.make(), s.make(), s.make(), s.make()};
    gk_s_trip_r3_t1(out[0], in, in, no, nv);
    gk_r_trip_r3_t1(out[0], in, in, no, nv);
    gk_u_trip_r3_t1(out[0], out[1], out[2], out[3], in, in, in, in, in, no, no, nv, nv);
    gk_s_trip_r1_t3(out[0], in, in, no, nv);
    gk_r_trip_r1_t3(out[0], in, in, no, nv);
    gk_u_trip_r1_t3(out[0], out[1], in, in, in, in, in, in, in, no, no, nv, nv);
    gk_s_trip_r3_t2(out[0], in, in, in, in, no, nv);
    gk_r_trip_r3_t2(out[0], in, in, in, in, no, nv);
    gk_u_trip_r3_t2(out[0], out[1], out[2], out[3], in, in, in, in, in, in, in, in, in, in, in, in, in, no, no, nv,
                    nv);
    gk_s_trip_r2_t3(out[0], in, in, in, in, no, nv);
    gk_r_trip_r2_t3(out[0], in, in, in, in, no, nv);
    gk_u_trip_r2_t3(out[0], out[1], out[2], in, in, in, in, in, in, in, in, in, in, in, in, in, in, no, no, nv, nv);
    gk_s_trip_r3_t3(out[0], in, in, in, in, in, in, no, nv);
    gk_s_trip_r3_t3_fock(out[0], in, in, in, no, nv);
    gk_r_trip_r3_t3(out[0], in, in, in, in, in, in, in, no, nv);
    gk_u_trip_r3_t3(out[0], out[1], out[2], out[3], in, in, in, in, in, in, in, in, in, in, in, in, in, in, in, in,
                    in, in, in, no, no, nv, nv);
    // Looks at every buffer, the shared input included, after all kernels have run on it.
    EXPECT_TRUE(s.untouched()) << "No " << no << " Nv " << nv;
  }
  // Three orbitals per class is the smallest size with a nonempty canonical triple, so the kernels
  // do real work. The array sizes follow from it: 3 * 3 = 9 and 3 * 3 * 3 * 3 = 81.
  const int no = 3, nv = 3;
  std::vector<double> t1 = random_values(9, 1), t2 = antisymmetric_amplitudes(2, no, nv, 2), r3(triples_size(no, nv), 0.0),
                      f = random_values(9, 3), vooo = random_values(81, 4), vvvo = random_values(81, 5);
  gen_test::expect_pool_use(
      [&] {
        // Only pool use is checked, so results are reused as inputs. The order matters: r3 is
        // still zero, hence antisymmetric, when the first kernel takes it, and the closed-shell
        // kernel, whose terms are antisymmetric only in one virtual pair, adds to it last.
        gk_s_trip_r3_t2(p_generated_trip(r3), p_generated_trip(t2), p_generated_trip(f), p_generated_trip(vooo), p_generated_trip(vvvo), no, nv);
        gk_s_trip_r2_t3(p_generated_trip(t2), p_generated_trip(r3), p_generated_trip(f), p_generated_trip(vooo), p_generated_trip(vvvo), no, nv);
        gk_r_trip_r3_t1(p_generated_trip(r3), p_generated_trip(t1), p_generated_trip(t2), no, nv);
      },
      0);
}

}  // namespace
}  // namespace kelvane::block_fixture
