// Sigma terms that carry the ground-state amplitudes: the spin-orbital
// members against a direct evaluation of their formulas (no intermediates),
// the unrestricted members on spin images, the closed-shell members on the
// closed-shell images, the occupied-occupied twin, and the pool and
// zero-count hygiene.
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

// Index helpers over full arrays, first index fastest.
struct Ix {
  // Built as Ix{no, nv}, occupied count first; both are plain ints, so a swapped pair still
  // compiles and addresses the wrong elements.
  int no, nv;
  // Two virtual indices, then two occupied. With no = 4 and nv = 3, d(1,2,3,0) is 1 + 3 * (2 + 3 *
  // 3) = 34. Widening nv before each multiplication keeps the products in 64 bits.
  int64_t d(int a, int b, int i, int j) const { return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j)); }
  // Layout of a 2h1p array: the virtual index, then the two holes. With no = 4 and nv = 3,
  // h(2,1,3) is 2 + 3 * (1 + 4 * 3) = 41, within the nv * no * no = 48 elements.
  int64_t h(int a, int i, int j) const { return a + int64_t{nv} * (i + int64_t{no} * j); }
  int64_t vo(int a, int i) const { return a + int64_t{nv} * i; }
  int64_t vooo(int a, int i, int j, int k) const {
    return a + int64_t{nv} * (i + int64_t{no} * (j + int64_t{no} * k));
  }
};

// The spin-orbital formulas evaluated term by term without intermediates.
Vec direct_s2_x2t2(const Vec& X2, const Vec& y2, const Vec& V, double s, int no, int nv) {
  // V is the vvoo block, X2 the doubles amplitudes and y2 the 2h1p vector. The sums run over all
  // index values rather than ordered pairs, so the prefactors below hold only for arrays
  // antisymmetric within each index pair.
  const Ix x{no, nv};
  Vec out(int64_t{nv} * no * no, 0.0);
  // The full contraction of V with X2 does not depend on a, i or j, so it is formed once ahead of
  // the element loop.
  double z0 = 0.0;
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int k = 0; k < no; ++k)
        for (int l = 0; l < no; ++l) z0 += V[x.d(a, b, k, l)] * X2[x.d(a, b, k, l)];
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        double t = 0.0;
        for (int b = 0; b < nv; ++b)
          for (int c = 0; c < nv; ++c)
            for (int k = 0; k < no; ++k)
              for (int l = 0; l < no; ++l) {
                // Swapping k with l, or c with b, leaves the product unchanged because two signs
                // cancel. Each distinct contribution therefore appears four times, which the 0.25
                // undoes.
                t += 0.25 * V[x.d(c, b, k, l)] * y2[x.h(a, k, l)] * X2[x.d(c, b, i, j)];
                t += 0.5 * V[x.d(b, c, k, l)] * y2[x.h(c, k, l)] * X2[x.d(a, b, i, j)];
                // Here one hole of y2 stays external and neither summed pair is symmetric in the
                // product, so the weight is one. This line and the next are the i, j images of
                // each other: swapping i and j here, changing the sign and reordering X2(a,b,k,i)
                // gives the next line.
                t -= V[x.d(b, c, k, l)] * y2[x.h(c, i, l)] * X2[x.d(a, b, k, j)];
                t -= X2[x.d(a, b, i, k)] * V[x.d(b, c, k, l)] * y2[x.h(c, j, l)];
                // Contracting V with X2 over both holes and one virtual leaves a virtual-virtual
                // matrix that acts on the particle index of y2; the half covers the k, l double
                // count.
                t -= 0.5 * V[x.d(b, c, k, l)] * X2[x.d(a, c, k, l)] * y2[x.h(b, i, j)];
              }
        // The remaining terms contract V with X2 over both virtuals and one hole, leaving an
        // occupied-occupied matrix. It acts on the first hole of y2 in one line and on the second
        // in the other, which keeps the result antisymmetric in i and j.
        for (int k = 0; k < no; ++k)
          for (int c = 0; c < nv; ++c)
            for (int d = 0; d < nv; ++d)
              for (int l = 0; l < no; ++l) {
                t -= 0.5 * V[x.d(d, c, l, k)] * X2[x.d(d, c, l, i)] * y2[x.h(a, k, j)];
                t -= 0.5 * V[x.d(d, c, l, k)] * X2[x.d(d, c, l, j)] * y2[x.h(a, i, k)];
              }
        // The scale s is applied once to the whole element, the z0 part included. The 0.25 again
        // removes the fourfold count in z0.
        out[x.h(a, i, j)] = s * (t + 0.25 * z0 * y2[x.h(a, i, j)]);
      }
  return out;
}

// T1 enters in two ways: carrying the external hole i while V closes over all of x2, or contracted
// with V into a vo-shaped matrix that then acts on x2.
Vec direct_s1_x2t1(const Vec& T1, const Vec& x2, const Vec& V, double s, int no, int nv) {
  const Ix x{no, nv};
  Vec out(no, 0.0);
  for (int i = 0; i < no; ++i) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int b = 0; b < nv; ++b)
        for (int k = 0; k < no; ++k)
          for (int l = 0; l < no; ++l) {
            // The product is symmetric under exchange of k and l, hence the half; the term below
            // has k on T1 and l on x2, so nothing is counted twice there.
            t += 0.5 * V[x.d(c, b, k, l)] * x2[x.h(b, k, l)] * T1[x.vo(c, i)];
            t += V[x.d(c, b, l, k)] * T1[x.vo(b, k)] * x2[x.h(c, l, i)];
          }
    out[i] = s * t;
  }
  return out;
}

// Y2 is the second vvoo-shaped factor; the caller passes the integral block there.
Vec direct_s1_x1t2(const Vec& X2, const Vec& x1, const Vec& Y2, double s, int no, int nv) {
  const Ix x{no, nv};
  Vec out(no, 0.0);
  double e = 0.0;
  // A flat dot product serves as the full contraction because X2 and Y2 share one layout.
  for (size_t p = 0; p < X2.size(); ++p) e += X2[p] * Y2[p];
  for (int i = 0; i < no; ++i) {
    // The 0.25 reduces the unrestricted sum e to distinct index pairs. The second part has a plus
    // sign because the shared hole j is last in X2 but first in Y2; with j last in both, the sign
    // would be minus.
    double t = 0.25 * x1[i] * e;
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b)
          for (int m = 0; m < no; ++m) t += 0.5 * X2[x.d(a, b, i, j)] * Y2[x.d(a, b, j, m)] * x1[m];
    out[i] = s * t;
  }
  return out;
}

// The result is 0.5 * g + h. g collects terms that are to be halved, h those of weight one, so a
// term moved between the two changes its weight.
Vec direct_s2_x1t2(const Vec& X2, const Vec& x1, const MoBlockSet& b, double s) {
  const int no = b.no, nv = b.nv;
  const Ix x{no, nv};
  // r(a,i) contracts X2 with the one-electron and two-electron blocks down to a matrix of singles
  // shape. Its fvo sum carries a factor 2 that cancels the later half, while the vvvo and vooo
  // sums keep the half for their doubly counted pairs (c,d) and (l,k).
  auto r = [&](int a, int i) {
    double t = 0.0;
    for (int k = 0; k < no; ++k)
      for (int c = 0; c < nv; ++c) t += 2 * X2[x.d(a, c, i, k)] * b.fvo[x.vo(c, k)];
    // Rvvvo(c,d,a,k) at c + Nv (d + Nv (a + Nv k)).
    for (int k = 0; k < no; ++k)
      for (int c = 0; c < nv; ++c)
        for (int d = 0; d < nv; ++d)
          t += X2[x.d(c, d, i, k)] * b.rvvvo[c + int64_t{nv} * (d + int64_t{nv} * (a + int64_t{nv} * k))];
    for (int k = 0; k < no; ++k)
      for (int l = 0; l < no; ++l)
        for (int c = 0; c < nv; ++c) t -= X2[x.d(c, a, l, k)] * b.rvooo[x.vooo(c, i, l, k)];
    return t;
  };
  Vec out(int64_t{nv} * no * no, 0.0);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        // The difference makes this product antisymmetric in i and j, so it vanishes on the
        // diagonal i = j.
        double g = x1[j] * r(a, i) - x1[i] * r(a, j), h = 0.0;
        for (int m = 0; m < no; ++m) {
          for (int c = 0; c < nv; ++c) {
            g -= X2[x.d(a, c, i, j)] * b.fvo[x.vo(c, m)] * x1[m];
            // Both virtuals of X2 close on the vvvo block, and x1 takes the hole m left over.
            // Since (c,d) and (d,c) contribute equally, the final half applies here too.
            for (int d = 0; d < nv; ++d)
              g -= X2[x.d(c, d, i, j)] * b.rvvvo[c + int64_t{nv} * (d + int64_t{nv} * (a + int64_t{nv} * m))] * x1[m];
            // One hole and one virtual of X2 close on the vooo block. The bracket is explicitly
            // antisymmetrised in i and j, and as no summed pair is equivalent it goes to h at full
            // weight.
            for (int l = 0; l < no; ++l)
              h += (X2[x.d(a, c, j, l)] * b.rvooo[x.vooo(c, i, l, m)] - X2[x.d(a, c, i, l)] * b.rvooo[x.vooo(c, j, l, m)]) *
                   x1[m];
          }
        }
        out[x.h(a, i, j)] = s * (0.5 * g + h);
      }
  return out;
}

// Random inputs of one spin-orbital problem, with their unrestricted blocks.
struct Inputs {
  Shape sh;
  SpinOrbitalSystem sys;
  MoBlockSet bs;
  MoBlockSetU bu;
  USingles t1u;
  UDoubles x2u;
  UIonised yu;  // x1a, x1b and the 2h1p blocks
  // Spin-orbital images of t1u, x2u and yu, in that order, with yu giving both x1 and y2. A change
  // to the blocks made later does not reach them.
  Vec t1, X2, x1, y2;
};

// Each random input gets its own offset from seed, so the arrays are independent of one another
// and the same seed reproduces the same problem.
Inputs make_inputs(Shape sh, uint64_t seed) {
  ensure_pool();
  Inputs in{sh, make_system(sh, seed), {}, {}, {}, {}, {}, {}, {}, {}, {}};
  in.bs = s_blocks(in.sys);
  in.bu = u_blocks(in.sys);
  in.t1u = random_u_singles(sh, seed + 1);
  in.x2u = random_u_doubles(sh, seed + 2);
  // The 2h1p values are made antisymmetric before they are split into spin blocks, as the
  // prefactors of the direct formulas require.
  const Vec raw2 = antisymmetric_ionised(2, sh.no(), sh.nv(), seed + 3);
  in.yu = u_ionised(random_values(sh.no(), seed + 4), raw2, sh);
  in.t1 = s_singles(in.t1u, sh);
  in.X2 = s_doubles(in.x2u, sh);
  // The spin-orbital vectors are rebuilt from yu instead of being taken from raw2, so both
  // flavours start from exactly the same spin blocks.
  auto [x1, y2] = s_ionised(in.yu, sh);
  in.x1 = x1, in.y2 = y2;
  return in;
}

// The lambdas name partial sums but store nothing: each call sums again. That is slow yet
// affordable at the four holes and three virtuals used here, and it keeps the reference
// independent of stored intermediates.
Vec direct_s2_x2t1(const Vec& T1, const Vec& x2, const MoBlockSet& bl, double s) {
  const int no = bl.no, nv = bl.nv;
  const Ix x{no, nv};
  auto t1 = [&](int a, int i) { return T1[x.vo(a, i)]; };
  auto X = [&](int a, int i, int j) { return x2[x.h(a, i, j)]; };
  auto fvo = [&](int a, int i) { return bl.fvo[x.vo(a, i)]; };
  auto vooo = [&](int a, int i, int j, int k) { return bl.rvooo[x.vooo(a, i, j, k)]; };
  auto vvvo = [&](int a, int b, int c, int i) {
    return bl.rvvvo[a + int64_t{nv} * (b + int64_t{nv} * (c + int64_t{nv} * i))];
  };
  double tau = 0.0;
  for (int c = 0; c < nv; ++c)
    for (int k = 0; k < no; ++k) tau += t1(c, k) * fvo(c, k);
  // The free hole is the first of X and the summed one the second; exchanging them would change
  // the sign of both p terms below.
  auto p = [&](int i) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int k = 0; k < no; ++k) t += X(c, i, k) * fvo(c, k);
    return t;
  };
  auto Q = [&](int i, int m) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c) t += t1(c, i) * fvo(c, m);
    return t;
  };
  auto K = [&](int a, int c) {
    double t = 0.0;
    for (int k = 0; k < no; ++k) t += t1(a, k) * fvo(c, k);
    return t;
  };
  // t1 closes one virtual and the hole of the vvvo block, leaving a virtual-virtual matrix. G does
  // the same with X in place of t1 and so keeps one extra free hole j.
  auto Y = [&](int e, int a) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int m = 0; m < no; ++m) t += vvvo(e, c, a, m) * t1(c, m);
    return t;
  };
  auto G = [&](int e, int a, int j) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int m = 0; m < no; ++m) t += vvvo(e, c, a, m) * X(c, m, j);
    return t;
  };
  // The argument order matters: l is the free hole of X, while k and j are the second and fourth
  // indices of the vooo block. P closes l with j to leave a single free hole.
  auto Z = [&](int l, int k, int j) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int m = 0; m < no; ++m) t += X(c, m, l) * vooo(c, k, m, j);
    return t;
  };
  auto P = [&](int j) {
    double t = 0.0;
    for (int k = 0; k < no; ++k) t += Z(k, j, k);
    return t;
  };
  // Both holes of X are summed against the last two of the vooo block, so each pair is counted
  // twice; the same holds for the sum in P. Both are therefore collected in half below.
  auto H = [&](int a, int e, int j) {
    double t = 0.0;
    for (int k = 0; k < no; ++k)
      for (int l = 0; l < no; ++l) t += X(a, k, l) * vooo(e, j, k, l);
    return t;
  };
  auto U = [&](int k, int j) {
    double t = 0.0;
    for (int c = 0; c < nv; ++c)
      for (int l = 0; l < no; ++l) t += t1(c, l) * vooo(c, k, l, j);
    return t;
  };
  Vec out(int64_t{nv} * no * no, 0.0);
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int a = 0; a < nv; ++a) {
        // The tau part needs no exchange partner because X is already antisymmetric in its holes;
        // the p products are not, so they come as a difference.
        double t = tau * X(a, i, j) + p(i) * t1(a, j) - p(j) * t1(a, i);
        // Both parts carry a minus sign although they are exchange partners: m replaces i in the
        // first slot of X in one and j in the second slot in the other, and that reordering
        // absorbs the sign.
        for (int m = 0; m < no; ++m) t -= Q(i, m) * X(a, m, j) + Q(j, m) * X(a, i, m);
        for (int c = 0; c < nv; ++c) t -= K(a, c) * X(c, i, j);
        for (int e = 0; e < nv; ++e) t += Y(e, a) * X(e, i, j) + t1(e, i) * G(e, a, j) - t1(e, j) * G(e, a, i);
        // These products sum over an equivalent hole pair and get the factor 0.5 together; the U
        // and Z terms that follow have no such pair and are added at full weight.
        double half = P(i) * t1(a, j) - P(j) * t1(a, i);
        for (int e = 0; e < nv; ++e) half += t1(e, i) * H(a, e, j) - t1(e, j) * H(a, e, i);
        t += 0.5 * half;
        for (int m = 0; m < no; ++m)
          t += U(i, m) * X(a, j, m) - U(j, m) * X(a, i, m) + t1(a, m) * (Z(i, j, m) - Z(j, i, m));
        out[x.h(a, i, j)] = s * t;
      }
  return out;
}

// The enumerators start at 0 and serve as indices into kNames, the reference array and the scratch
// tables, so a new member must be added at the same position in each of them.
enum Family { kS2X2T2, kS1X2T1, kS1X1T2, kS2X1T2, kS2X2T1 };
const Family kFamilies[] = {kS2X2T2, kS1X2T1, kS1X1T2, kS2X1T2, kS2X2T1};
const char* const kNames[] = {"s2_x2t2", "s1_x2t1", "s1_x1t2", "s2_x1t2", "s2_x2t1"};

// One spin-orbital call into cleared outputs (s1 and s2 of the vector).
Pair s_call(Family f, const Inputs& in, double s) {
  const MoBlockSet& b = in.bs;
  const int no = b.no, nv = b.nv;
  // Both halves are allocated for each family, though a call writes just one; the other stays
  // zero, which lets callers inspect either without knowing the family.
  Pair out{Vec(no, 0.0), Vec(int64_t{nv} * no * no, 0.0)};
  switch (f) {
    case kS2X2T2: gk_s_ip_s2_x2t2(out.x2.data(), in.X2.data(), in.y2.data(), b.rvvoo.data(), s, no, nv); break;
    case kS1X2T1: gk_s_ip_s1_x2t1(out.x1.data(), in.t1.data(), in.y2.data(), b.rvvoo.data(), s, no, nv); break;
    case kS1X1T2: gk_s_ip_s1_x1t2(out.x1.data(), in.X2.data(), in.x1.data(), b.rvvoo.data(), s, no, nv); break;
    case kS2X1T2:
      gk_s_ip_s2_x1t2(out.x2.data(), in.X2.data(), in.x1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s,
                      no, nv);
      break;
    case kS2X2T1:
      gk_s_ip_s2_x2t1(out.x2.data(), in.t1.data(), in.y2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s,
                      no, nv);
      break;
  }
  return out;
}

// Counterpart of s_call on the spin blocks: it reads the amplitudes and vectors from t1u, x2u and
// yu, never from their spin-orbital images.
UIonised u_call(Family f, const Inputs& in, double s) {
  const MoBlockSetU& b = in.bu;
  const Shape sh = in.sh;
  UIonised o = zero_u_ionised(sh);
  const UIonised& y = in.yu;
  auto R = [&](int cls, int pair) { return b.r[cls][pair].data(); };
  // Positions of the integral classes in the first index of b.r; the values are explicit because
  // two classes in between are not used here.
  enum { vooo = 1, vvoo = 2, vvvo = 4 };
  switch (f) {
    case kS2X2T2:
      gk_u_ip_s2_x2t2(o.x2aa.data(), o.x2bb.data(), o.x2ab.data(), o.x2ba.data(), in.x2u.aa.data(), in.x2u.bb.data(),
                      in.x2u.ab.data(), y.x2aa.data(), y.x2bb.data(), y.x2ab.data(), y.x2ba.data(), R(vvoo, kAa),
                      R(vvoo, kBb), R(vvoo, kAb), s, sh.noa, sh.nob, sh.nva, sh.nvb);
      break;
    case kS1X2T1:
      gk_u_ip_s1_x2t1(o.x1a.data(), o.x1b.data(), in.t1u.a.data(), in.t1u.b.data(), y.x2aa.data(), y.x2bb.data(),
                      y.x2ab.data(), y.x2ba.data(), R(vvoo, kAa), R(vvoo, kBb), R(vvoo, kAb), s, sh.noa, sh.nob,
                      sh.nva, sh.nvb);
      break;
    case kS1X1T2:
      gk_u_ip_s1_x1t2(o.x1a.data(), o.x1b.data(), in.x2u.aa.data(), in.x2u.bb.data(), in.x2u.ab.data(),
                      y.x1a.data(), y.x1b.data(), R(vvoo, kAa), R(vvoo, kBb), R(vvoo, kAb), s, sh.noa, sh.nob,
                      sh.nva, sh.nvb);
      break;
    case kS2X1T2:
      gk_u_ip_s2_x1t2(o.x2aa.data(), o.x2bb.data(), o.x2ab.data(), o.x2ba.data(), in.x2u.aa.data(), in.x2u.bb.data(),
                      in.x2u.ab.data(), y.x1a.data(), y.x1b.data(), b.fvo[0].data(), b.fvo[1].data(), R(vooo, kAa),
                      R(vooo, kBb), R(vooo, kAb), R(vooo, kBa), R(vvvo, kAa), R(vvvo, kBb), R(vvvo, kAb),
                      R(vvvo, kBa), s, sh.noa, sh.nob, sh.nva, sh.nvb);
      break;
    case kS2X2T1:
      gk_u_ip_s2_x2t1(o.x2aa.data(), o.x2bb.data(), o.x2ab.data(), o.x2ba.data(), in.t1u.a.data(), in.t1u.b.data(),
                      y.x2aa.data(), y.x2bb.data(), y.x2ab.data(), y.x2ba.data(), b.fvo[0].data(), b.fvo[1].data(),
                      R(vooo, kAa), R(vooo, kBb), R(vooo, kAb), R(vooo, kBa), R(vvvo, kAa), R(vvvo, kBb),
                      R(vvvo, kAb), R(vvvo, kBa), s, sh.noa, sh.nob, sh.nva, sh.nvb);
      break;
  }
  return o;
}

// (The doubles-and-2h1p term needs four distinct holes: it vanishes for
// fewer than four occupied spin orbitals of one spin, so the shapes have
// four.)
TEST(IonisedCcsdTerms, SpinOrbitalMatchesDirectFormula) {
  for (const Shape sh : {Shape{4, 0, 3, 0}, Shape{2, 2, 2, 1}}) {
    const Inputs in = make_inputs(sh, 101);
    const int no = sh.no(), nv = sh.nv();
    // A scale other than one shows whether s reaches every term of a kernel.
    const double s = -1.0 / 3.0;
    // The entries follow the order of Family, since the loop picks want[f].
    const Vec want[] = {direct_s2_x2t2(in.X2, in.y2, in.bs.rvvoo, s, no, nv),
                        direct_s1_x2t1(in.t1, in.y2, in.bs.rvvoo, s, no, nv),
                        direct_s1_x1t2(in.X2, in.x1, in.bs.rvvoo, s, no, nv), direct_s2_x1t2(in.X2, in.x1, in.bs, s),
                        direct_s2_x2t1(in.t1, in.y2, in.bs, s)};
    for (Family f : kFamilies) {
      const Pair got = s_call(f, in, s);
      // These two families produce a one-hole vector, the others a 2h1p array, so this selects the
      // half to compare.
      const bool one = f == kS1X2T1 || f == kS1X1T2;
      EXPECT_LT(relative_difference(one ? got.x1 : got.x2, want[f]), 1e-12) << kNames[f];
    }
  }
}

// Unrestricted members, block by block, equal the spin-orbital ones on the
// spin images; each sector feeds only its own sigma blocks.
TEST(IonisedCcsdTerms, UnrestrictedEqualsSpinImage) {
  // Unequal alpha and beta counts make interchanged extents visible. The shape with nob = 0 also
  // runs the kernels with empty beta-hole arrays.
  for (const Shape sh : {Shape{3, 2, 4, 5}, Shape{4, 0, 3, 2}, Shape{2, 3, 2, 3}}) {
    Inputs in = make_inputs(sh, 111);
    for (Family f : kFamilies) {
      const Pair ss = s_call(f, in, 0.75);
      // The spin-orbital result is cut into spin blocks, so a mismatch points to one block rather
      // than to the whole vector.
      const UIonised want = u_ionised(ss.x1, ss.x2, sh);
      const UIonised got = u_call(f, in, 0.75);
      EXPECT_LT(relative_difference(got.x1a, want.x1a), 1e-12) << kNames[f];
      EXPECT_LT(relative_difference(got.x1b, want.x1b), 1e-12) << kNames[f];
      for (int blk = 0; blk < 4; ++blk)
        EXPECT_LT(relative_difference(u_ionised_block(got, blk), u_ionised_block(want, blk)), 1e-12)
            << kNames[f] << " block " << blk << " shape " << sh.noa << sh.nob << sh.nva << sh.nvb;
    }
    // Beta-hole sector zero: the beta-hole sigma blocks stay zero.
    std::fill(in.yu.x1b.begin(), in.yu.x1b.end(), 0.0);
    // Only yu is cleared; x1 and y2 in the same struct keep their old values. That does no harm
    // because the loop below calls u_call, which does not read them.
    std::fill(in.yu.x2bb.begin(), in.yu.x2bb.end(), 0.0);
    std::fill(in.yu.x2ab.begin(), in.yu.x2ab.end(), 0.0);
    for (Family f : kFamilies) {
      const UIonised got = u_call(f, in, 1.0);
      // The comparison is exact: each contribution to these blocks must have a zero factor, so
      // rounding cannot leave a remainder.
      for (const Vec* v : {&got.x1b, &got.x2bb, &got.x2ab})
        for (double e : *v) EXPECT_EQ(e, 0.0) << kNames[f];
    }
  }
}

// Closed-shell members equal the unrestricted ones on the closed-shell
// images: the one-hole term of the singles on the alpha-hole image, the
// term of the doubles pair on both spins at once.
TEST(IonisedCcsdTerms, ClosedShellEqualsUnrestrictedImage) {
  ensure_pool();
  const Shape sh{3, 3, 4, 4};
  const SpinOrbitalSystem sys = make_system(sh, 121, true);
  const MoBlockSet br = r_blocks(sys);
  const MoBlockSetU bu = u_blocks(sys);
  const int no = 3, nv = 4;
  const Vec t1 = random_values(int64_t{nv} * no, 1), x1 = random_values(no, 2);
  const Vec x2 = random_values(int64_t{nv} * no * no, 3);
  const Vec X2 = pair_symmetrized(random_values(int64_t{nv} * nv * no * no, 4), no, nv);
  const UDoubles X2u = u_from_r_doubles(X2, no, nv);
  const UIonised xu = u_from_r_ionised(x1, x2, no, nv);
  const double s = 1.25;
  // Class 2 is vvoo, the one integral block that both one-hole terms use.
  auto V = [&](int pair) { return bu.r[2][pair].data(); };

  Vec r1(no, 0.0), ua(no, 0.0), ub(no, 0.0);
  gk_r_ip_s1_x2t1(r1.data(), t1.data(), x2.data(), br.rvvoo.data(), s, no, nv);
  // The same t1 is passed for both spins, whereas xu comes from the closed-shell vector. The alpha
  // output must reproduce r1 and the beta output must be exactly zero.
  gk_u_ip_s1_x2t1(ua.data(), ub.data(), t1.data(), t1.data(), xu.x2aa.data(), xu.x2bb.data(), xu.x2ab.data(),
                  xu.x2ba.data(), V(kAa), V(kBb), V(kAb), s, no, no, nv, nv);
  EXPECT_LT(relative_difference(ua, r1), 1e-12);
  for (double e : ub) EXPECT_EQ(e, 0.0);

  Vec r2(no, 0.0), va(no, 0.0), vb(no, 0.0);
  gk_r_ip_s1_x1t2(r2.data(), X2.data(), x1.data(), br.rvvoo.data(), s, no, nv);
  // x1 is given to both spins here, so both outputs have to equal the closed-shell result.
  gk_u_ip_s1_x1t2(va.data(), vb.data(), X2u.aa.data(), X2u.bb.data(), X2u.ab.data(), x1.data(), x1.data(), V(kAa),
                  V(kBb), V(kAb), s, no, no, nv, nv);
  EXPECT_LT(relative_difference(va, r2), 1e-12);
  EXPECT_LT(relative_difference(vb, r2), 1e-12);
}

// The occupied-occupied twin adds what the main member adds once Y2 is
// antisymmetric in its holes, and its own formula otherwise.
TEST(IonisedCcsdTerms, OccupiedTwin) {
  ensure_pool();
  const int no = 4, nv = 3;
  // X2 has no symmetry at all; the agreement below rests on the hole antisymmetry of Y alone.
  const Vec X2 = random_values(int64_t{nv} * nv * no * no, 5), x1 = random_values(no, 6);
  const Vec Yraw = random_values(int64_t{nv} * nv * no * no, 7);
  Vec Y = Yraw;
  const Ix x{no, nv};
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j) Y[x.d(a, b, i, j)] = Yraw[x.d(a, b, i, j)] - Yraw[x.d(a, b, j, i)];
  // The main member pairs the last hole of X2 with the first of Y2, the twin pairs last with last.
  // For Y(a,b,i,j) = -Y(a,b,j,i) the two differ by a sign that the formulas absorb.
  Vec main(no, 0.0), twin(no, 0.0);
  gk_s_ip_s1_x1t2(main.data(), X2.data(), x1.data(), Y.data(), 0.5, no, nv);
  gk_s_ip_s1_x1t2_oo(twin.data(), X2.data(), x1.data(), Y.data(), 0.5, no, nv);
  EXPECT_LT(relative_difference(twin, main), 1e-13);
  // Without the symmetry: W(j,i) = sum X2(a,b,j,k) Y2(a,b,i,k) as written.
  Vec raw(no, 0.0), want(no, 0.0);
  gk_s_ip_s1_x1t2_oo(raw.data(), X2.data(), x1.data(), Yraw.data(), 0.5, no, nv);
  auto W = [&](int j, int i) {
    double w = 0.0;
    for (int a = 0; a < nv; ++a)
      for (int b = 0; b < nv; ++b)
        for (int k = 0; k < no; ++k) w += X2[x.d(a, b, j, k)] * Yraw[x.d(a, b, i, k)];
    return w;
  };
  double tr = 0.0;
  for (int i = 0; i < no; ++i) tr += W(i, i);
  for (int j = 0; j < no; ++j) {
    // The weights already contain s = 0.5: the trace part is 0.25 * 0.5 = 0.125 and the matrix
    // part 0.5 * 0.5 = 0.25. The minus sign on the latter belongs to the last-with-last pairing in
    // W.
    want[j] = 0.125 * x1[j] * tr;
    for (int k = 0; k < no; ++k) want[j] -= 0.25 * W(j, k) * x1[k];
  }
  EXPECT_LT(relative_difference(raw, want), 1e-13);
}

// Every member takes exactly its stated scratch and gives it back; the
// result is linear in s (s = 0 adds nothing); zero counts write nothing.
TEST(IonisedCcsdTerms, PoolScaleAndZeroCounts) {
  const Shape sh{3, 2, 4, 5};
  const Inputs in = make_inputs(sh, 131);
  // The counts are held in 64 bits, so the scratch products below are formed in that width.
  const int64_t no = sh.no(), nv = sh.nv();
  const int64_t oa = sh.noa, ob = sh.nob, va = sh.nva, vb = sh.nvb;
  // One entry per family, in enumerator order. With no = 5 and nv = 9 the s1_x2t1 entry is 9 * 5 +
  // 9 = 54 and the s1_x1t2 entry 9 * 9 * 5 = 405.
  const int64_t s_scratch[] = {nv * nv * nv + nv * no * no + nv * nv + no * no + nv, nv * no + nv, nv * nv * no,
                               nv * nv * nv + nv * no * no + nv * no + nv,
                               no + no * no + nv * nv + no * nv * nv + no * no * no};
  // The same table for the spin blocks: with oa = 3, ob = 2, va = 4 and vb = 5 the s1_x2t1 entry
  // is 12 + 10 + 4 + 5 = 31. A kernel that gains or drops an intermediate needs its entry changed
  // here.
  const int64_t u_scratch[] = {
      va * va * va + vb * vb * vb + va * va * vb + va * vb * vb + va * oa * oa + vb * ob * ob + vb * oa * oa +
          va * ob * ob + vb * ob * oa + va * oa * ob + va * va + vb * vb + oa * oa + ob * ob + va + vb,
      va * oa + vb * ob + va + vb, va * va * oa + vb * vb * ob + va * vb * ob + va * vb * oa,
      va + vb + va * oa + vb * ob + va * oa * oa + vb * ob * ob + va * ob * oa + vb * oa * ob + va * ob * ob +
          vb * oa * oa + va * va * va + vb * vb * vb + va * va * vb + va * vb * vb,
      oa + ob + oa * oa + ob * ob + va * va + vb * vb + va * va * oa + vb * vb * ob + va * va * ob + vb * vb * oa +
          2 * va * vb * oa + 2 * va * vb * ob + oa * oa * oa + ob * ob * ob + 2 * oa * oa * ob + 2 * oa * ob * ob};
  for (Family f : kFamilies) {
    gen_test::expect_pool_use([&] { s_call(f, in, 1.0); }, s_scratch[f]);
    gen_test::expect_pool_use([&] { u_call(f, in, 1.0); }, u_scratch[f]);
    // Doubling from 0.5 to 1.0 is a power of two, which scales floating-point values without
    // rounding, so the near-exact comparison below is fair.
    const Pair one = s_call(f, in, 0.5), two = s_call(f, in, 1.0), none = s_call(f, in, 0.0);
    for (size_t k = 0; k < one.x2.size(); ++k) EXPECT_DOUBLE_EQ(2 * one.x2[k], two.x2[k]);
    for (size_t k = 0; k < one.x1.size(); ++k) EXPECT_DOUBLE_EQ(2 * one.x1[k], two.x1[k]);
    for (double e : none.x1) EXPECT_EQ(e, 0.0);
    for (double e : none.x2) EXPECT_EQ(e, 0.0);
  }
  gen_test::expect_pool_use([&] {
    Vec s1(no, 0.0);
    gk_s_ip_s1_x1t2_oo(s1.data(), in.X2.data(), in.x1.data(), in.bs.rvvoo.data(), 1.0, no, nv);
  }, no * no);
  // First no holes, then no virtuals. A 2h1p output has nv * no * no elements and is empty in both
  // cases, so those members may not write in either.
  for (const auto& [o, v] : {std::pair{0, 3}, std::pair{3, 0}}) {
    gen_test::Sentinels keep;
    double* out = keep.make();
    const double* x = keep.make();
    gk_s_ip_s2_x2t2(out, x, x, x, 1.0, o, v);
    gk_u_ip_s2_x2t2(out, out, out, out, x, x, x, x, x, x, x, x, x, x, 1.0, o, o, v, v);
    gk_s_ip_s2_x1t2(out, x, x, x, x, x, 1.0, o, v);
    gk_u_ip_s2_x1t2(out, out, out, out, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, 1.0, o, o, v, v);
    gk_s_ip_s2_x2t1(out, x, x, x, x, x, 1.0, o, v);
    gk_u_ip_s2_x2t1(out, out, out, out, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, 1.0, o, o, v, v);
    // The one-hole output has no elements and is independent of nv, so it is empty only when there
    // are no holes; with o = 3 and v = 0 it still has three elements.
    if (o == 0) {
      gk_s_ip_s1_x2t1(out, x, x, x, 1.0, o, v);
      gk_u_ip_s1_x2t1(out, out, x, x, x, x, x, x, x, x, x, 1.0, o, o, v, v);
      gk_r_ip_s1_x2t1(out, x, x, x, 1.0, o, v);
      gk_s_ip_s1_x1t2(out, x, x, x, 1.0, o, v);
      gk_s_ip_s1_x1t2_oo(out, x, x, x, 1.0, o, v);
      gk_u_ip_s1_x1t2(out, out, x, x, x, x, x, x, x, x, 1.0, o, o, v, v);
      gk_r_ip_s1_x1t2(out, x, x, x, 1.0, o, v);
    }
    EXPECT_TRUE(keep.untouched()) << "no " << o << " nv " << v;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
