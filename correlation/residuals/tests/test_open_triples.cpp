// Open-shell perturbative triples: the alpha and beta calls together give
// the spin-orbital E[4]T and E[5]ST of random data, every derivative output
// equals central differences of the energy (along directions that keep the
// same-spin blocks antisymmetric), the outputs are added to, and the edge
// counts (one occupied orbital of the own spin, none of the other) behave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "correlation/residuals/tests/random_integrals.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// Spin-unrestricted random data: orbitals of both spins in one list (alpha
// occupied, alpha virtual, beta occupied, beta virtual) with 8-fold
// symmetric integrals over it (only same-spin pairs are ever read).
struct System {
  int32_t No[2], Nv[2];
  Vec eri;
  Vec T[3];  // aa, bb, ab: T(a,b,i,j) at a + Nv1 (b + Nv2 (i + No1 j))
  Vec t[2];
  Vec eo[2], ev[2];
  int32_t m() const { return No[0] + Nv[0] + No[1] + Nv[1]; }
  int32_t occ(int x, int i) const { return (x ? No[0] + Nv[0] : 0) + i; }
  int32_t vir(int x, int a) const { return (x ? No[0] + Nv[0] : 0) + No[x] + a; }
  double g(int p, int q, int r, int s) const {
    const size_t n = m();
    return eri[((p * n + q) * n + r) * n + s];
  }
};

System make_system(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, uint32_t seed) {
  System s{{Noa, Nob}, {Nva, Nvb}, {}, {}, {}, {}, {}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  const int n = s.m();
  s.eri = residual_test::random_eri(n, rng, u);
  for (int x = 0; x < 2; ++x) {
    const int64_t v = s.Nv[x], o = s.No[x];
    Vec& T = s.T[x];
    T.assign(v * v * o * o, 0.0);
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < b; ++a) {
            const double w = u(rng);
            T[a + v * (b + v * (i + o * j))] = w;
            T[b + v * (a + v * (i + o * j))] = -w;
            T[a + v * (b + v * (j + o * i))] = -w;
            T[b + v * (a + v * (j + o * i))] = w;
          }
    for (int i = 0; i < o; ++i) s.eo[x].push_back(-1.0 - 0.3 * i + 0.5 * u(rng));
    for (int a = 0; a < v; ++a) s.ev[x].push_back(0.4 + 0.25 * a + 0.5 * u(rng));
    s.t[x].resize(v * o);
    for (double& y : s.t[x]) y = u(rng);
  }
  s.T[2].resize(static_cast<size_t>(Nva) * Nvb * Noa * Nob);
  for (double& y : s.T[2]) y = u(rng);
  return s;
}

// ------------------------------------------------------------ oracle
// E[4]T and E[5]ST in spin orbitals (the closed-shell test's formulas).
struct Oracle {
  double e4 = 0.0, e5 = 0.0;
};

Oracle spin_orbital_triples(const System& s) {
  // Spin orbitals: occupied alpha then beta, virtual alpha then beta.
  std::vector<std::array<int, 3>> O, V;  // (orbital, spin, index within spin)
  for (int x = 0; x < 2; ++x)
    for (int i = 0; i < s.No[x]; ++i) O.push_back({s.occ(x, i), x, i});
  for (int x = 0; x < 2; ++x)
    for (int a = 0; a < s.Nv[x]; ++a) V.push_back({s.vir(x, a), x, a});
  auto asym = [&](const std::array<int, 3>& p, const std::array<int, 3>& q, const std::array<int, 3>& r,
                  const std::array<int, 3>& t) {
    double v = 0.0;
    if (p[1] == r[1] && q[1] == t[1]) v += s.g(p[0], r[0], q[0], t[0]);
    if (p[1] == t[1] && q[1] == r[1]) v -= s.g(p[0], t[0], q[0], r[0]);
    return v;
  };
  auto blk = [&](int k, int a, int b, int i, int j) {
    const int x1 = k == 1 ? 1 : 0, x2 = k == 0 ? 0 : 1;
    return s.T[k][a + s.Nv[x1] * (b + static_cast<size_t>(s.Nv[x2]) * (i + static_cast<size_t>(s.No[x1]) * j))];
  };
  auto t2 = [&](int I, int J, int A, int B) {
    const auto &i = O[I], &j = O[J], &a = V[A], &b = V[B];
    if (a[1] == b[1]) {
      if (i[1] != a[1] || j[1] != a[1]) return 0.0;
      return blk(a[1], a[2], b[2], i[2], j[2]);
    }
    if (a[1] == 0) {  // a alpha, b beta
      if (i[1] == 0 && j[1] == 1) return blk(2, a[2], b[2], i[2], j[2]);
      if (i[1] == 1 && j[1] == 0) return -blk(2, a[2], b[2], j[2], i[2]);
      return 0.0;
    }
    if (i[1] == 1 && j[1] == 0) return blk(2, b[2], a[2], j[2], i[2]);
    if (i[1] == 0 && j[1] == 1) return -blk(2, b[2], a[2], i[2], j[2]);
    return 0.0;
  };
  auto t1 = [&](int I, int A) {
    return O[I][1] == V[A][1] ? s.t[O[I][1]][V[A][2] + s.Nv[O[I][1]] * O[I][2]] : 0.0;
  };
  const int no = static_cast<int>(O.size()), nv = static_cast<int>(V.size());
  auto X = [&](int I, int J, int K, int A, int B, int C) {
    double v = 0.0;
    for (int E = 0; E < nv; ++E) v += t2(J, K, A, E) * asym(V[E], O[I], V[B], V[C]);
    for (int M = 0; M < no; ++M) v -= t2(I, M, B, C) * asym(O[M], V[A], O[J], O[K]);
    return v;
  };
  auto Y = [&](int I, int J, int K, int A, int B, int C) { return t1(I, A) * asym(O[J], O[K], V[B], V[C]); };
  Oracle r;
  for (int I = 0; I < no; ++I)
    for (int J = I + 1; J < no; ++J)
      for (int K = J + 1; K < no; ++K)
        for (int A = 0; A < nv; ++A)
          for (int B = A + 1; B < nv; ++B)
            for (int C = B + 1; C < nv; ++C) {
              auto P = [&](auto F) {
                return F(I, J, K, A, B, C) - F(J, I, K, A, B, C) - F(K, J, I, A, B, C) - F(I, J, K, B, A, C) +
                       F(J, I, K, B, A, C) + F(K, J, I, B, A, C) - F(I, J, K, C, B, A) + F(J, I, K, C, B, A) +
                       F(K, J, I, C, B, A);
              };
              const double wc = P(X), wd = P(Y);
              const double D = s.eo[O[I][1]][O[I][2]] + s.eo[O[J][1]][O[J][2]] + s.eo[O[K][1]][O[K][2]] -
                               s.ev[V[A][1]][V[A][2]] - s.ev[V[B][1]][V[B][2]] - s.ev[V[C][1]][V[C][2]];
              r.e4 += wc * wc / D;
              r.e5 += wc * wd / D;
            }
  return r;
}

// ------------------------------------------------------------ records
// Record shapes and contents by name; blocks "xy" with x the spin of the
// first and third index.
struct Record {
  int32_t a, b, c, d;  // c = d = 0: replicated a x b
  Vec v;
  int kind = 0;        // antisymmetry of same-spin blocks: 1 first pair, 2 last pair, 3 both
};
using Inputs = std::map<std::string, Record>;

const char* const kSpin[2] = {"a", "b"};
std::string blk(int x, int y) { return std::string(kSpin[x]) + kSpin[y]; }

Inputs records_of(const System& s) {
  Inputs in;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const int32_t vx = s.Nv[x], vy = s.Nv[y], ox = s.No[x], oy = s.No[y];
      const bool same = x == y;
      Record R{vx, vy, vx, oy, {}, same ? 1 : 0}, O{vx, oy, ox, oy, {}, same ? 2 : 0},
          K{vx, vy, ox, oy, {}, same ? 3 : 0}, T{vx, vy, ox, oy, {}, same ? 3 : 0};
      for (int m = 0; m < oy; ++m)
        for (int c = 0; c < vx; ++c)
          for (int b = 0; b < vy; ++b)
            for (int a = 0; a < vx; ++a) {
              const int A = s.vir(x, a), B = s.vir(y, b), C = s.vir(x, c), M = s.occ(y, m);
              R.v.push_back(s.g(A, C, B, M) - (same ? s.g(A, M, B, C) : 0.0));
            }
      for (int m = 0; m < oy; ++m)
        for (int n = 0; n < ox; ++n)
          for (int l = 0; l < oy; ++l)
            for (int a = 0; a < vx; ++a) {
              const int A = s.vir(x, a), N = s.occ(x, n), L = s.occ(y, l), M = s.occ(y, m);
              O.v.push_back(s.g(A, N, L, M) - (same ? s.g(A, M, L, N) : 0.0));
            }
      for (int j = 0; j < oy; ++j)
        for (int i = 0; i < ox; ++i)
          for (int b = 0; b < vy; ++b)
            for (int a = 0; a < vx; ++a) {
              const int A = s.vir(x, a), B = s.vir(y, b), I = s.occ(x, i), J = s.occ(y, j);
              K.v.push_back(s.g(A, I, B, J) - (same ? s.g(A, J, B, I) : 0.0));
              if (same) T.v.push_back(s.T[x][a + vx * (b + static_cast<size_t>(vy) * (i + static_cast<size_t>(ox) * j))]);
              else if (x == 0) T.v.push_back(s.T[2][a + vx * (b + static_cast<size_t>(vy) * (i + static_cast<size_t>(ox) * j))]);
              else T.v.push_back(s.T[2][b + vy * (a + static_cast<size_t>(vx) * (j + static_cast<size_t>(oy) * i))]);
            }
      in["Rvvvo" + blk(x, y)] = R;
      in["Rvooo" + blk(x, y)] = O;
      in["Rvvoo" + blk(x, y)] = K;
      in["T" + blk(x, y)] = T;
    }
  for (int x = 0; x < 2; ++x) {
    in[std::string("t") + kSpin[x]] = Record{s.Nv[x], s.No[x], 0, 0, s.t[x]};
    in[std::string("eo") + kSpin[x]] = Record{s.No[x], 1, 0, 0, s.eo[x]};
    in[std::string("ev") + kSpin[x]] = Record{s.Nv[x], 1, 0, 0, s.ev[x]};
  }
  return in;
}

// The output of each input: the name and the factor that turns it into the
// derivative with respect to the stored element.
struct Output {
  std::string name;
  double factor;
};
Output output_of(const std::string& input) {
  const std::string cls = input.substr(0, input.size() - 2), b = input.substr(input.size() - 2);
  if (cls == "T") return {"Y" + b, b == "aa" || b == "bb" ? 0.25 : 1.0};
  if (cls == "Rvvoo") return {"Pvvoo" + b, b == "ab" || b == "ba" ? 4.0 : 1.0};
  if (cls == "Rvvvo" || cls == "Rvooo") return {"P" + input.substr(1), 1.0};
  if (input[0] == 't') return {"Y1" + input.substr(1), 1.0};
  if (input.substr(0, 2) == "eo") return {"do" + input.substr(2), 1.0};
  return {"dv" + input.substr(2), 1.0};
}

struct Result {
  double E_D = 0, E_T1 = 0;
  double parts[2][4] = {};  // per own spin: E_T1 same, E_T1 mixed, E_D same, E_D mixed
  std::map<std::string, Vec> out;
};

void put(const char* name, const Vec& v) { rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size())); }
Vec get(const char* name, size_t n) {
  Vec v(n);
  rec_read(name, 0, v.data(), 8 * static_cast<int64_t>(n));
  return v;
}

// Both calls on a fresh store (calls: how many times each spin's call runs
// without zeroing in between).
Result run(const Inputs& in, const System& s, bool singles, int calls = 1) {
  tensor_test::fresh_store();
  for (const auto& [name, r] : in) {
    ten_size_record(name.c_str(), r.a, r.b, r.c, r.d, 1);
    put(name.c_str(), r.v);
    const Output o = output_of(name);
    ten_size_record(o.name.c_str(), r.a, r.b, r.c, r.d, 1);
    put(o.name.c_str(), Vec(r.v.size(), 0.0));
  }
  Result res;
  for (int c = 0; c < calls; ++c)
    for (int x = 0; x < 2; ++x) {
      const int y = 1 - x;
      const std::string ss = blk(x, x), so = blk(x, y), os = blk(y, x), S = kSpin[x], Oth = kSpin[y];
      auto n = [](const std::string& v) { return v; };
      const std::string names[] = {
          n("Rvvoo" + ss), n("Rvvoo" + so), n("Rvvvo" + ss), n("Rvvvo" + so), n("Rvvvo" + os), n("Rvooo" + ss),
          n("Rvooo" + so), n("Rvooo" + os), n("t" + S),      n("t" + Oth),     n("T" + ss),     n("T" + so),
          n("T" + os),     n("eo" + S),     n("eo" + Oth),   n("ev" + S),      n("ev" + Oth),   n("Pvvoo" + ss),
          n("Pvvoo" + so), n("Pvvvo" + ss), n("Pvvvo" + so), n("Pvvvo" + os),  n("Pvooo" + ss), n("Pvooo" + so),
          n("Pvooo" + os), n("Y1" + S),     n("Y1" + Oth),   n("Y" + ss),      n("Y" + so),     n("Y" + os),
          n("do" + S),     n("do" + Oth),   n("dv" + S),     n("dv" + Oth)};
      const char* p[34];
      for (int k = 0; k < 34; ++k) p[k] = names[k].c_str();
      double* e = res.parts[x];
      if (singles)
        cc_triples_open_singles(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12],
                                p[13], p[14], p[15], p[16], p[17], p[18], p[19], p[20], p[21], p[22], p[23], p[24],
                                p[25], p[26], p[27], p[28], p[29], p[30], p[31], p[32], p[33], &e[0], &e[1], &e[2],
                                &e[3], s.No[x], s.No[y], s.Nv[x], s.Nv[y]);
      else
        cc_triples_open(p[2], p[3], p[4], p[5], p[6], p[7], p[10], p[11], p[12], p[13], p[14], p[15], p[16], p[19],
                        p[20], p[21], p[22], p[23], p[24], p[27], p[28], p[29], p[30], p[31], p[32], p[33], &e[2],
                        &e[3], s.No[x], s.No[y], s.Nv[x], s.Nv[y]);
    }
  for (int x = 0; x < 2; ++x) {
    res.E_T1 += res.parts[x][0] + res.parts[x][1];
    res.E_D += res.parts[x][2] + res.parts[x][3];
  }
  for (const auto& [name, r] : in) {
    const Output o = output_of(name);
    res.out[o.name] = get(o.name.c_str(), r.v.size());
  }
  return res;
}

double max_abs(const Vec& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Elements of a direction that keeps the record's antisymmetry: (element,
// sign) pairs; empty when the element is zero by symmetry.
std::vector<std::pair<size_t, double>> direction(const Record& r, size_t e) {
  const size_t a = r.a, b = r.b, c = r.c;
  const size_t p = e % a, q = (e / a) % b, u = (e / (a * b)) % std::max<size_t>(c, 1), w = e / (a * b * std::max<size_t>(c, 1));
  auto at = [&](size_t p1, size_t q1, size_t u1, size_t w1) { return p1 + a * (q1 + b * (u1 + c * w1)); };
  std::vector<std::pair<size_t, double>> d{{e, 1.0}};
  if (r.kind == 1) {  // first two indices
    if (p == q) return {};
    d.push_back({at(q, p, u, w), -1.0});
  } else if (r.kind == 2) {  // last two
    if (u == w) return {};
    d.push_back({at(p, q, w, u), -1.0});
  } else if (r.kind == 3) {
    if (p == q || u == w) return {};
    d = {{e, 1.0}, {at(q, p, u, w), -1.0}, {at(p, q, w, u), -1.0}, {at(q, p, w, u), 1.0}};
  }
  return d;
}

TEST(OpenTriples, BothSpinCallsGiveTheSpinOrbitalEnergies) {
  const System s = make_system(3, 3, 3, 4, 11);
  const Oracle ref = spin_orbital_triples(s);
  const Inputs in = records_of(s);
  const Result d = run(in, s, false), st = run(in, s, true);
  ASSERT_GT(std::fabs(ref.e4), 1e-4);
  ASSERT_GT(std::fabs(ref.e5), 1e-4);
  EXPECT_NEAR(d.E_D, ref.e4, 1e-12);
  EXPECT_NEAR(st.E_D, ref.e4, 1e-12);
  EXPECT_NEAR(st.E_T1, ref.e5, 1e-12);
  // Every spin case contributes.
  for (int x = 0; x < 2; ++x)
    for (int k = 0; k < 4; ++k) EXPECT_GT(std::fabs(st.parts[x][k]), 1e-6) << x << k;
}

// Every output against central differences of E_D + E_T1 of both calls.
// The energy is of degree two in each amplitude or integral element, so the
// difference is exact up to rounding there.
TEST(OpenTriples, EveryDerivativeOutputEqualsCentralDifferences) {
  const System s = make_system(3, 3, 3, 4, 5);
  const Inputs base = records_of(s);
  const Result an = run(base, s, true);
  for (const auto& [name, rec] : base) {
    const Output o = output_of(name);
    const Vec& want = an.out.at(o.name);
    const bool orbital = name[0] == 'e';
    const double h = orbital ? 1e-5 : 1e-3, tol = orbital ? 1e-8 : 1e-10;
    double worst = 0.0, scale = 0.0;
    for (size_t e = 0; e < rec.v.size(); ++e) {
      const auto dir = direction(rec, e);
      if (dir.empty()) continue;
      Inputs p = base, m = base;
      double expect = 0.0;
      for (const auto& [k, sg] : dir) {
        p[name].v[k] += sg * h;
        m[name].v[k] -= sg * h;
        expect += sg * o.factor * want[k];
      }
      const Result rp = run(p, s, true), rm = run(m, s, true);
      const double fd = ((rp.E_D + rp.E_T1) - (rm.E_D + rm.E_T1)) / (2.0 * h);
      worst = std::max(worst, std::fabs(fd - expect));
      scale = std::max(scale, std::fabs(expect));
    }
    EXPECT_LT(worst, tol * std::max(1.0, scale)) << name;
    EXPECT_GT(scale, 1e-5) << name;  // the output is exercised
  }
}

TEST(OpenTriples, OutputsAddUpAndSinglesFreeDataGiveThePlainTriples) {
  const System s = make_system(3, 3, 3, 4, 7);
  Inputs in = records_of(s);
  const Result once = run(in, s, true), twice = run(in, s, true, 2);
  for (const auto& [name, v] : once.out) {
    const Vec& w = twice.out.at(name);
    double e = 0;
    for (size_t k = 0; k < v.size(); ++k) e = std::max(e, std::fabs(w[k] - 2.0 * v[k]));
    EXPECT_LT(e, 1e-13 * std::max(1.0, max_abs(v))) << name;
  }
  // Zero singles: the singles driver's doubles part and outputs are those of
  // the plain driver, the singles energy is zero.
  for (const char* t : {"ta", "tb"})
    for (double& x : in[t].v) x = 0.0;
  const Result st = run(in, s, true), plain = run(in, s, false);
  EXPECT_NEAR(st.E_D, plain.E_D, 1e-14);
  EXPECT_EQ(st.E_T1, 0.0);
  for (const char* n : {"Yaa", "Ybb", "Yab", "Yba", "Pvvvoaa", "Pvoooab", "doa", "dvb"})
    for (size_t k = 0; k < st.out.at(n).size(); ++k) EXPECT_NEAR(st.out.at(n)[k], plain.out.at(n)[k], 1e-14) << n;
  EXPECT_EQ(max_abs(st.out.at("Pvvooaa")), 0.0);
  EXPECT_EQ(max_abs(st.out.at("Pvvooab")), 0.0);
}

TEST(OpenTriples, EdgeCounts) {
  // One occupied orbital of each spin: no pair I > J, nothing is added.
  {
    const System s = make_system(1, 1, 3, 4, 3);
    const Result r = run(records_of(s), s, true);
    EXPECT_EQ(r.E_D, 0.0);
    EXPECT_EQ(r.E_T1, 0.0);
    for (const auto& [name, v] : r.out) EXPECT_EQ(max_abs(v), 0.0) << name;
  }
  // No beta electron: only the same-spin alpha triples remain, equal to
  // the spin-orbital energy of the alpha electrons.
  {
    const System s = make_system(3, 0, 3, 4, 9);
    const Oracle ref = spin_orbital_triples(s);
    const Result r = run(records_of(s), s, true);
    EXPECT_EQ(r.parts[0][1], 0.0);
    EXPECT_EQ(r.parts[0][3], 0.0);
    EXPECT_NEAR(r.E_D, ref.e4, 1e-12);
    EXPECT_NEAR(r.E_T1, ref.e5, 1e-12);
    EXPECT_GT(std::fabs(r.parts[0][2]), 1e-6);
  }
}

}  // namespace
}  // namespace kelvane
