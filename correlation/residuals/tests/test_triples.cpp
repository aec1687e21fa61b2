// Closed-shell perturbative triples against a spin-orbital evaluation of
// the textbook formulas, and every derivative output against central
// differences of the energy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "correlation/residuals/tests/random_integrals.h"
#include "correlation/residuals/triples.h"
#include "correlation/residuals/triples_elements.h"
#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// Closed-shell data of a random system: 8-fold symmetric integrals over No
// occupied and Nv virtual orbitals, pair-symmetric doubles, singles and
// orbital energies.
struct System {
  int32_t No, Nv;
  Vec eri;  // (pq|rs), n^4
  Vec T;    // T(a,b,i,j) at a + Nv b + Nv^2 i + Nv^2 No j, T(a,b,i,j) = T(b,a,j,i)
  Vec t;    // t(a,i)
  Vec eo, ev;
  int32_t n() const { return No + Nv; }
  double& g(int p, int q, int r, int s) {
    const int m = n();
    return eri[((static_cast<size_t>(p) * m + q) * m + r) * m + s];
  }
  double g(int p, int q, int r, int s) const { return const_cast<System*>(this)->g(p, q, r, s); }
  double& amp(int a, int b, int i, int j) {
    return T[a + Nv * (b + Nv * (i + static_cast<size_t>(No) * j))];
  }
  double amp(int a, int b, int i, int j) const { return const_cast<System*>(this)->amp(a, b, i, j); }
};

System make_system(int32_t No, int32_t Nv, uint32_t seed) {
  System s{No, Nv, {}, {}, {}, {}, {}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  const int n = s.n();
  s.eri = residual_test::random_eri(n, rng, u);
  s.T.assign(static_cast<size_t>(Nv) * Nv * No * No, 0.0);
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          if (i * Nv + a > j * Nv + b) continue;
          const double v = u(rng);
          s.amp(a, b, i, j) = v;
          s.amp(b, a, j, i) = v;
        }
  s.t.resize(static_cast<size_t>(Nv) * No);
  for (double& x : s.t) x = u(rng);
  for (int i = 0; i < No; ++i) s.eo.push_back(-1.0 - 0.3 * i + 0.5 * u(rng));
  for (int a = 0; a < Nv; ++a) s.ev.push_back(0.4 + 0.25 * a + 0.5 * u(rng));
  return s;
}

// ------------------------------------------------------------ oracle
// E[4]T and E[5]ST in spin orbitals: D t(c) = P(i/jk) P(a/bc) [sum_e
// t_jk^ae <ei||bc> - sum_m t_im^bc <ma||jk>], D t(d) = P(i/jk) P(a/bc)
// t_i^a <jk||bc>, E[4]T = 1/36 sum t(c) D t(c), E[5]ST = 1/36 sum t(c) D t(d).
struct Oracle {
  double e4 = 0.0, e5 = 0.0;
};

Oracle spin_orbital_triples(const System& s) {
  const int no = 2 * s.No, nv = 2 * s.Nv;
  auto spatial = [&](int P) { return P / 2; };
  auto spin = [&](int P) { return P % 2; };
  // Orbital index of occupied / virtual spin orbitals in the spatial list.
  auto O = [&](int I) { return spatial(I); };
  auto Vi = [&](int A) { return s.No + spatial(A); };
  // <pq||rs> with p..s given as (spatial orbital, spin).
  auto asym = [&](int p, int sp, int q, int sq, int r, int sr, int t, int st) {
    double v = 0.0;
    if (sp == sr && sq == st) v += s.g(p, r, q, t);
    if (sp == st && sq == sr) v -= s.g(p, t, q, r);
    return v;
  };
  auto t2 = [&](int I, int J, int A, int B) {  // t_IJ^AB
    double v = 0.0;
    const int a = spatial(A), b = spatial(B), i = spatial(I), j = spatial(J);
    if (spin(A) == spin(I) && spin(B) == spin(J)) v += s.amp(a, b, i, j);
    if (spin(A) == spin(J) && spin(B) == spin(I)) v -= s.amp(b, a, i, j);
    return v;
  };
  auto t1 = [&](int I, int A) {
    return spin(A) == spin(I) ? s.t[spatial(A) + s.Nv * spatial(I)] : 0.0;
  };
  auto X = [&](int I, int J, int K, int A, int B, int C) {
    double v = 0.0;
    for (int E = 0; E < nv; ++E)
      v += t2(J, K, A, E) * asym(Vi(E), spin(E), O(I), spin(I), Vi(B), spin(B), Vi(C), spin(C));
    for (int M = 0; M < no; ++M)
      v -= t2(I, M, B, C) * asym(O(M), spin(M), Vi(A), spin(A), O(J), spin(J), O(K), spin(K));
    return v;
  };
  auto Y = [&](int I, int J, int K, int A, int B, int C) {
    return t1(I, A) * asym(O(J), spin(J), O(K), spin(K), Vi(B), spin(B), Vi(C), spin(C));
  };
  Oracle r;
  for (int I = 0; I < no; ++I)
    for (int J = 0; J < no; ++J)
      for (int K = 0; K < no; ++K)
        for (int A = 0; A < nv; ++A)
          for (int B = 0; B < nv; ++B)
            for (int C = 0; C < nv; ++C) {
              auto P = [&](auto F) {
                return F(I, J, K, A, B, C) - F(J, I, K, A, B, C) - F(K, J, I, A, B, C) -
                       F(I, J, K, B, A, C) + F(J, I, K, B, A, C) + F(K, J, I, B, A, C) -
                       F(I, J, K, C, B, A) + F(J, I, K, C, B, A) + F(K, J, I, C, B, A);
              };
              const double wc = P(X), wd = P(Y);
              const double D = s.eo[O(I)] + s.eo[O(J)] + s.eo[O(K)] - s.ev[spatial(A)] -
                               s.ev[spatial(B)] - s.ev[spatial(C)];
              r.e4 += wc * wc / D;
              r.e5 += wc * wd / D;
            }
  r.e4 /= 36.0;
  r.e5 /= 36.0;
  return r;
}

// ------------------------------------------------------------ records
// The program's inputs as flat arrays in record order.
struct Inputs {
  Vec T, Rvvvo, Rvooo, Rvvoo, t, eo, ev;
};

Inputs records_of(const System& s) {
  const int No = s.No, Nv = s.Nv;
  Inputs in;
  in.T = s.T;
  in.t = s.t;
  in.eo = s.eo;
  in.ev = s.ev;
  auto v = [&](int a) { return No + a; };
  for (int m = 0; m < No; ++m)
    for (int c = 0; c < Nv; ++c)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) in.Rvvvo.push_back(s.g(v(a), v(c), v(b), m));
  for (int m = 0; m < No; ++m)
    for (int n = 0; n < No; ++n)
      for (int l = 0; l < No; ++l)
        for (int a = 0; a < Nv; ++a) in.Rvooo.push_back(s.g(v(a), n, l, m));
  for (int m = 0; m < No; ++m)
    for (int l = 0; l < No; ++l)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) in.Rvvoo.push_back(s.g(v(a), l, v(b), m));
  return in;
}

struct Outputs {
  double E = 0.0, E_T1 = 0.0;
  Vec G, Pvvvo, Pvooo, Pvvoo, Y1, d_o, d_v;
};

void put(const char* name, const Vec& v) { rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size())); }
Vec get(const char* name, size_t n) {
  Vec v(n);
  rec_read(name, 0, v.data(), 8 * static_cast<int64_t>(n));
  return v;
}

// Runs the driver on a fresh store (singles: cc_triples_closed_singles;
// without derivatives the output names null, the energies alone).
Outputs run(const Inputs& in, int32_t No, int32_t Nv, bool singles, bool derivatives = true) {
  tensor_test::fresh_store();
  ten_size_record("T", Nv, Nv, No, No, 1);
  ten_size_record("Rvvvo", Nv, Nv, Nv, No, 1);
  ten_size_record("Rvooo", Nv, No, No, No, 1);
  ten_size_record("Rvvoo", Nv, Nv, No, No, 1);
  ten_size_record("t", Nv, No, 0, 0, 1);
  ten_size_record("eo", No, 1, 0, 0, 1);
  ten_size_record("ev", Nv, 1, 0, 0, 1);
  ten_size_record("G", Nv, Nv, No, No, 1);
  ten_size_record("Pvvvo", Nv, Nv, Nv, No, 1);
  ten_size_record("Pvooo", Nv, No, No, No, 1);
  ten_size_record("Pvvoo", Nv, Nv, No, No, 1);
  ten_size_record("Y1", Nv, No, 0, 0, 1);
  ten_size_record("do", No, 1, 0, 0, 1);
  ten_size_record("dv", Nv, 1, 0, 0, 1);
  put("T", in.T);
  put("Rvvvo", in.Rvvvo);
  put("Rvooo", in.Rvooo);
  put("Rvvoo", in.Rvvoo);
  put("t", in.t);
  put("eo", in.eo);
  put("ev", in.ev);
  // Stale values that every output must overwrite.
  for (const char* name : {"G", "Pvvoo"}) put(name, Vec(in.T.size(), 7.0));
  put("Pvvvo", Vec(in.Rvvvo.size(), 7.0));
  put("Pvooo", Vec(in.Rvooo.size(), 7.0));
  put("Y1", Vec(in.t.size(), 7.0));
  put("do", Vec(No, 7.0));
  put("dv", Vec(Nv, 7.0));
  Outputs out;
  out.E = 7.0;
  auto o = [derivatives](const char* name) { return derivatives ? name : nullptr; };
  if (singles)
    cc_triples_closed_singles("Rvvoo", "Rvvvo", "Rvooo", "t", "T", "eo", "ev", o("Pvvoo"),
                              o("Pvvvo"), o("Pvooo"), o("Y1"), o("G"), o("do"), o("dv"), &out.E,
                              &out.E_T1, No, Nv);
  else
    cc_triples_closed("Rvvvo", "Rvooo", "T", "eo", "ev", o("Pvvvo"), o("Pvooo"), o("G"), o("do"),
                      o("dv"), &out.E, No, Nv);
  out.G = get("G", in.T.size());
  out.Pvvvo = get("Pvvvo", in.Rvvvo.size());
  out.Pvooo = get("Pvooo", in.Rvooo.size());
  out.d_o = get("do", No);
  out.d_v = get("dv", Nv);
  if (singles) {
    out.Pvvoo = get("Pvvoo", in.T.size());
    out.Y1 = get("Y1", in.t.size());
  }
  return out;
}

// Plain amplitude derivatives from the contravariant G: X = 2G - G^T per block.
Vec plain_from_contravariant(const Vec& G, int32_t Nv) {
  Vec X(G.size());
  const size_t n2 = static_cast<size_t>(Nv) * Nv;
  for (size_t blk = 0; blk < G.size() / n2; ++blk)
    for (int q = 0; q < Nv; ++q)
      for (int p = 0; p < Nv; ++p)
        X[blk * n2 + p + Nv * q] = 2.0 * G[blk * n2 + p + Nv * q] - G[blk * n2 + q + Nv * p];
  return X;
}

double max_abs(const Vec& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(Triples, ClosedShellEnergiesEqualTheSpinOrbitalFormulas) {
  const System s = make_system(3, 4, 11);
  const Oracle ref = spin_orbital_triples(s);
  const Inputs in = records_of(s);
  const Outputs d = run(in, 3, 4, false);
  const Outputs st = run(in, 3, 4, true);
  ASSERT_GT(std::fabs(ref.e4), 1e-4);
  ASSERT_GT(std::fabs(ref.e5), 1e-4);
  EXPECT_NEAR(d.E, ref.e4, 1e-12);
  EXPECT_NEAR(st.E, ref.e4, 1e-12);
  EXPECT_NEAR(st.E_T1, ref.e5, 1e-12);
}

// Every derivative output of the singles driver (which includes those of the
// doubles part) against central differences of E_D + E_T1.  The energy is a
// polynomial of degree two in each single amplitude or integral element, so
// the central difference is exact up to rounding there.
TEST(Triples, EveryDerivativeOutputEqualsCentralDifferences) {
  const int32_t No = 3, Nv = 4;
  const Inputs base = records_of(make_system(No, Nv, 5));
  const Outputs an = run(base, No, Nv, true);
  auto energy = [&](const Inputs& in) {
    const Outputs o = run(in, No, Nv, true);
    return o.E + o.E_T1;
  };
  struct Field {
    const char* name;
    Vec Inputs::*member;
    Vec want;
    double h, tol;
  };
  const std::vector<Field> fields = {
      {"T", &Inputs::T, plain_from_contravariant(an.G, Nv), 1e-3, 1e-10},
      {"Rvvvo", &Inputs::Rvvvo, an.Pvvvo, 1e-3, 1e-10},
      {"Rvooo", &Inputs::Rvooo, an.Pvooo, 1e-3, 1e-10},
      {"Rvvoo", &Inputs::Rvvoo, an.Pvvoo, 1e-3, 1e-10},
      {"t", &Inputs::t, [&] { Vec y = an.Y1; for (double& x : y) x *= 2.0; return y; }(), 1e-3, 1e-10},
      {"eo", &Inputs::eo, an.d_o, 1e-5, 1e-8},
      {"ev", &Inputs::ev, an.d_v, 1e-5, 1e-8},
  };
  for (const Field& f : fields) {
    const Vec& v = base.*f.member;
    ASSERT_EQ(f.want.size(), v.size()) << f.name;
    double worst = 0.0;
    for (size_t e = 0; e < v.size(); ++e) {
      Inputs p = base, m = base;
      (p.*f.member)[e] += f.h;
      (m.*f.member)[e] -= f.h;
      const double fd = (energy(p) - energy(m)) / (2.0 * f.h);
      worst = std::max(worst, std::fabs(fd - f.want[e]));
    }
    EXPECT_LT(worst, f.tol * std::max(1.0, max_abs(f.want))) << f.name;
    EXPECT_GT(max_abs(f.want), 1e-4) << f.name;  // the field is exercised
  }
}

TEST(Triples, WithoutSinglesTheDoublesPartIsThePlainTriplesAndCallsRepeat) {
  const int32_t No = 3, Nv = 4;
  Inputs in = records_of(make_system(No, Nv, 7));
  const Outputs plain = run(in, No, Nv, false);
  const Outputs again = run(in, No, Nv, false);
  EXPECT_EQ(plain.E, again.E);
  EXPECT_EQ(plain.G, again.G);
  EXPECT_EQ(plain.Pvvvo, again.Pvvvo);
  EXPECT_EQ(plain.d_v, again.d_v);
  for (double& x : in.t) x = 0.0;
  const Outputs st = run(in, No, Nv, true);
  EXPECT_NEAR(st.E, plain.E, 1e-14);
  EXPECT_EQ(st.E_T1, 0.0);
  EXPECT_EQ(max_abs(st.Pvvoo), 0.0);
  // Y1 stays: dE_T1/dt = VZ Rvvoo does not vanish with t (checked by the
  // central differences above).
  for (size_t e = 0; e < plain.G.size(); ++e) EXPECT_NEAR(st.G[e], plain.G[e], 1e-14);
  for (size_t e = 0; e < plain.Pvooo.size(); ++e) EXPECT_NEAR(st.Pvooo[e], plain.Pvooo[e], 1e-14);
  for (int a = 0; a < Nv; ++a) EXPECT_NEAR(st.d_v[a], plain.d_v[a], 1e-14);
  // E_T1 is linear in the singles.
  Inputs one = records_of(make_system(No, Nv, 7)), two = one;
  for (double& x : two.t) x *= 2.0;
  const Outputs r1 = run(one, No, Nv, true), r2 = run(two, No, Nv, true);
  EXPECT_NEAR(r2.E_T1, 2.0 * r1.E_T1, 1e-14);
  EXPECT_NEAR(r2.E, r1.E, 1e-14);
}

TEST(Triples, OneOccupiedOrbitalGivesZeros) {
  const Inputs in = records_of(make_system(1, 4, 3));
  for (bool singles : {false, true}) {
    const Outputs o = run(in, 1, 4, singles);
    EXPECT_EQ(o.E, 0.0);
    EXPECT_EQ(o.E_T1, 0.0);
    for (const Vec* v : {&o.G, &o.Pvvvo, &o.Pvooo, &o.d_o, &o.d_v}) EXPECT_EQ(max_abs(*v), 0.0);
    if (singles) {
      EXPECT_EQ(max_abs(o.Pvvoo), 0.0);
      EXPECT_EQ(max_abs(o.Y1), 0.0);
    }
  }
}

// The energy kernel halves everything for j = i.
TEST(Triples, EnergyKernelHalvesAnEqualPair) {
  const int32_t Nv = 4;
  tensor_test::fresh_store();
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec W(64), eo = {-1.0, -1.3, -0.8}, ev = {0.5, 0.7, 1.1, 1.6};
  for (int c = 0; c < Nv; ++c)
    for (int b = 0; b < Nv; ++b)
      for (int a = 0; a <= b; ++a) {
        const double x = a == b ? 0.0 : u(rng);
        W[a + 4 * b + 16 * c] = x;
        W[b + 4 * a + 16 * c] = -x;
      }
  auto eval = [&](int j, int i, int k) {
    Vec V(64), d_o(3, 0.0), d_v(4, 0.0);
    double es = 0.0, ew = 0.0;
    // Same denominators: i + j + k fixed through the orbital energies.
    Vec e = eo;
    if (j == i) e = {-1.05, -1.05, -0.8};
    else e = {-1.0, -1.1, -0.8};
    cc_triples_energy(W.data(), V.data(), e.data(), ev.data(), d_o.data(), d_v.data(), &es, &ew,
                      j, i, k, Nv);
    return std::vector<Vec>{{es, ew}, V, d_v};
  };
  const auto full = eval(0, 1, 2), half = eval(0, 0, 2);
  for (size_t p = 0; p < full.size(); ++p)
    for (size_t e = 0; e < full[p].size(); ++e) EXPECT_NEAR(half[p][e], 0.5 * full[p][e], 1e-14);
}

// Random slices of every occupied index with their permuted copies, and the
// panels of one triple (i, j, k) with the slices pointing into them.
struct PanelSlices {
  int32_t No, Nv;
  int64_t n1, n2, nr, nt, no;
  std::mt19937 rng;
  std::vector<Vec> T, Tt, R, X, XT, O;
  Vec pa, pb;
  PanelSlices(int32_t no_, int32_t nv_)
      : No(no_), Nv(nv_), n1(nv_), n2(n1 * n1), nr(n2 * n1), nt(n2 * no_), no(n1 * no_ * no_),
        rng(11 + no_) {
    for (int32_t m = 0; m < No; ++m) {
      T.push_back(random(nt));
      R.push_back(random(nr));
      O.push_back(random(no));
      Tt.emplace_back(nt);
      X.emplace_back(nr);
      XT.emplace_back(nr);
      transpose_blocks(T[m].data(), Tt[m].data(), Nv, No, false);
      for (int64_t d = 0; d < Nv; ++d)
        for (int64_t b = 0; b < Nv; ++b)
          for (int64_t c = 0; c < Nv; ++c) {
            X[m][d + n1 * b + n2 * c] = R[m][c + n1 * b + n2 * d];
            XT[m][n2 * d + b + n1 * c] = R[m][c + n1 * b + n2 * d];
          }
    }
  }
  Vec random(int64_t n) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Vec v(n);
    for (double& x : v) x = u(rng);
    return v;
  }
  TriplesSlice slice(int32_t m) const {
    return {T[m].data(), Tt[m].data(), R[m].data(), X[m].data(), O[m].data(), nullptr};
  }
  // Fills pa = [Rj | Ri | Tj | Ti], pb = [XTj; XTi; Rk; Tk; Ttj; Tti]; the
  // slices of j, i and k in the panels.
  std::array<TriplesSlice, 3> panels(int32_t j, int32_t i, int32_t k) {
    pa.assign(2 * nr + 2 * nt, 0.0);
    pb.assign(3 * nr + 3 * nt, 0.0);
    const auto put = [](Vec& to, int64_t at, const Vec& v) { std::copy(v.begin(), v.end(), to.begin() + at); };
    put(pa, 0, R[j]);
    put(pa, nr, R[i]);
    put(pa, 2 * nr, T[j]);
    put(pa, 2 * nr + nt, T[i]);
    put(pb, 0, XT[j]);
    put(pb, nr, XT[i]);
    put(pb, 2 * nr, R[k]);
    put(pb, 3 * nr, T[k]);
    put(pb, 3 * nr + nt, Tt[j]);
    put(pb, 3 * nr + 2 * nt, Tt[i]);
    return {TriplesSlice{pa.data() + 2 * nr, pb.data() + 3 * nr + nt, pa.data(), X[j].data(),
                         O[j].data(), nullptr},
            TriplesSlice{pa.data() + 2 * nr + nt, pb.data() + 3 * nr + 2 * nt, pa.data() + nr,
                         X[i].data(), O[i].data(), nullptr},
            TriplesSlice{pb.data() + 3 * nr, nullptr, pb.data() + 2 * nr, nullptr, O[k].data(),
                         nullptr}};
  }
};

// Elements of got further than 1e-13 from want (relative, the scale floored
// at the mean magnitude of want).
int64_t count_apart(const Vec& got, const Vec& want) {
  double mean = 0.0;
  for (double w : want) mean += std::fabs(w);
  mean /= static_cast<double>(want.size());
  int64_t bad = 0;
  for (size_t e = 0; e < want.size(); ++e) {
    const double scale = std::max(std::fabs(want[e]), mean);
    if (!(std::fabs(got[e] - want[e]) <= 1e-13 * scale)) ++bad;
  }
  return bad;
}

struct PanelSize {
  int32_t No, Nv;
};
constexpr PanelSize kPanelSizes[] = {{2, 9}, {4, 25}, {5, 31}};

// W from the two panel products against the ten block products, element by
// element, for every placement of k (below, between, equal to j or i, above)
// at sizes whose products span several 64-element blocks.
TEST(Triples, PanelBuildOfWMatchesTheTenProductsElementByElement) {
  for (const PanelSize z : kPanelSizes) {
    tensor_test::fresh_store();
    PanelSlices x(z.No, z.Nv);
    const int32_t i = z.No - 1, j = z.No / 2 - (z.No > 2 ? 1 : 0);
    for (int32_t k = 0; k < z.No; ++k) {
      Vec want(x.nr), got(x.nr, std::nan(""));
      cc_triples_build_w(want.data(), x.slice(j), x.slice(i), x.slice(k), j, i, k, z.No, z.Nv);
      const auto s = x.panels(j, i, k);
      cc_triples_build_w_panels(got.data(), x.pa.data(), x.pb.data(), s[0], s[1], s[2], j, i, k,
                                z.No, z.Nv);
      EXPECT_EQ(count_apart(got, want), 0) << "No " << z.No << " Nv " << z.Nv << " k " << k;
      EXPECT_GT(max_abs(want), 0.1);
    }
  }
}

// The gradient in six products over the panels against the twenty
// reference products on every target, element by element (the X targets
// read back from their transposed form); the Nv^3 targets, whose sums are
// the same dot products in the same order, bit for bit.
TEST(Triples, PanelGradientMatchesTheReferenceProductsOnEveryTarget) {
  for (const PanelSize z : kPanelSizes) {
    tensor_test::fresh_store();
    PanelSlices x(z.No, z.Nv);
    const int64_t nr = x.nr, nt = x.nt, no = x.no, n1 = x.n1, n2 = x.n2;
    const int32_t i = z.No - 1, j = 0, k = z.No / 2;
    const Vec V = x.random(nr);
    // Starting values of every target (G, Gt, P, PX, PO of j, i and k), the
    // same for both courses.
    std::vector<Vec> start;
    for (int32_t m = 0; m < 3; ++m)
      for (int64_t n : {nt, nt, nr, nr, no}) start.push_back(x.random(n));
    const Vec dL0 = x.random(n2), dQ0 = x.random(n1 * z.No);
    // A target into its place in a target panel and back.
    const auto into = [](Vec& panel, int64_t at, const Vec& v) { std::copy(v.begin(), v.end(), panel.begin() + at); };
    const auto back = [](const Vec& panel, int64_t at, Vec& v) {
      std::copy(panel.begin() + at, panel.begin() + at + static_cast<int64_t>(v.size()), v.begin());
    };
    auto run = [&](bool panels) {
      std::vector<Vec> t = start;
      Vec dL = dL0, dQ = dQ0;
      TriplesTargets g[3];
      for (int32_t m = 0; m < 3; ++m)
        g[m] = {t[5 * m].data(), t[5 * m + 1].data(), t[5 * m + 2].data(), t[5 * m + 3].data(),
                t[5 * m + 4].data(), nullptr};
      if (panels) {
        Vec pp(2 * nr), px(3 * nr), gji(2 * nt), gkt(3 * nt);
        for (int32_t m = 0; m < 2; ++m) {
          into(pp, m * nr, t[5 * m + 2]);
          for (int64_t d = 0; d < n1; ++d)
            for (int64_t bc = 0; bc < n2; ++bc) px[m * nr + bc + n2 * d] = t[5 * m + 3][d + n1 * bc];
          into(gji, m * nt, t[5 * m]);
          into(gkt, (m + 1) * nt, t[5 * m + 1]);
        }
        into(px, 2 * nr, t[12]);
        into(gkt, 0, t[10]);
        const TriplesGradientPanels gp{pp.data(), px.data(), gji.data(), gkt.data()};
        for (int32_t m = 0; m < 2; ++m) {
          g[m].P = pp.data() + m * nr;
          g[m].PX = px.data() + m * nr;
          g[m].G = gji.data() + m * nt;
          g[m].Gt = gkt.data() + (m + 1) * nt;
        }
        g[2].P = px.data() + 2 * nr;
        g[2].G = gkt.data();
        const auto s = x.panels(j, i, k);
        cc_triples_gradient_panels(V.data(), x.pa.data(), x.pb.data(), s[0], s[1], s[2], g[0],
                                   g[1], g[2], gp, dL.data(), dQ.data(), j, i, k, z.No, z.Nv);
        for (int32_t m = 0; m < 2; ++m) {
          back(pp, m * nr, t[5 * m + 2]);
          for (int64_t d = 0; d < n1; ++d)
            for (int64_t bc = 0; bc < n2; ++bc) t[5 * m + 3][d + n1 * bc] = px[m * nr + bc + n2 * d];
          back(gji, m * nt, t[5 * m]);
          back(gkt, (m + 1) * nt, t[5 * m + 1]);
        }
        back(px, 2 * nr, t[12]);
        back(gkt, 0, t[10]);
      } else {
        cc_triples_gradient(V.data(), x.slice(j), x.slice(i), x.slice(k), g[0], g[1], g[2],
                            dL.data(), dQ.data(), j, i, k, z.No, z.Nv);
      }
      t.push_back(dL);
      t.push_back(dQ);
      return t;
    };
    const std::vector<Vec> want = run(false), got = run(true);
    for (size_t q = 0; q < want.size(); ++q)
      EXPECT_EQ(count_apart(got[q], want[q]), 0) << "No " << z.No << " Nv " << z.Nv << " target " << q;
    // The P and PX targets bit for bit, and every target but the unused Gt
    // and PX of k reached.
    for (size_t q : {2, 3, 7, 8, 12}) EXPECT_EQ(got[q], want[q]) << q;
    for (size_t q = 0; q < 15; ++q) {
      if (q == 11 || q == 13) continue;
      EXPECT_NE(want[q], start[q]) << q;
    }
  }
}
}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

bool same_bits(const Vec& a, const Vec& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), 8 * a.size()) == 0;
}

// The sweep that forms the first products of several k at once against the
// one that takes one triple at a time: every output record and the energies
// bit for bit, at sizes that give one batch, several batches and a short
// last one, odd Nv, products over several blocks of 64 (Nv 30), with and
// without singles.
TEST(Triples, BatchedSweepEqualsTheTripleByTripleSweepBitForBit) {
  struct Size {
    int32_t No, Nv;
  };
  const Size sizes[] = {{1, 5}, {2, 3}, {3, 7}, {5, 6}, {9, 5}, {3, 8}, {5, 30}};
  for (const Size z : sizes) {
    const Inputs in = records_of(make_system(z.No, z.Nv, 11 + z.No));
    for (bool singles : {false, true}) {
      cc_triples_select_order(1);
      cc_triples_select_sweep(1);
      const Outputs want = run(in, z.No, z.Nv, singles);
      cc_triples_select_sweep(0);
      const Outputs got = run(in, z.No, z.Nv, singles);
      cc_triples_select_order(0);
      const std::string where = "No " + std::to_string(z.No) + " Nv " + std::to_string(z.Nv) +
                                (singles ? " with singles" : " without singles");
      EXPECT_TRUE(same_bits({got.E, got.E_T1}, {want.E, want.E_T1})) << where;
      const std::pair<const Vec*, const Vec*> records[] = {
          {&got.G, &want.G},     {&got.Pvvvo, &want.Pvvvo}, {&got.Pvooo, &want.Pvooo},
          {&got.Pvvoo, &want.Pvvoo}, {&got.Y1, &want.Y1},   {&got.d_o, &want.d_o},
          {&got.d_v, &want.d_v}};
      for (size_t q = 0; q < std::size(records); ++q)
        EXPECT_TRUE(same_bits(*records[q].first, *records[q].second)) << where << " record " << q;
      if (z.No > 1) {
        EXPECT_NE(want.E, 0.0) << where;
      }
    }
  }
}

// The energies alone (the output names null) against the full sweep, in
// both sweeps and both courses of the pair sweep: the same energies (bit for
// bit in the pair sweep, which takes the same energy loop; to rounding in
// the ordered one, which sums the products of Y with its permutations), and
// every output record left as it was (the stale 7.0 of run()).
TEST(Triples, EnergiesAloneEqualTheFullSweepsAndWriteNoOutput) {
  struct Size {
    int32_t No, Nv;
  };
  const Size sizes[] = {{1, 5}, {3, 7}, {5, 6}, {4, 30}};
  struct Course {
    int32_t order, sweep;
  };
  const Course courses[] = {{1, 0}, {1, 1}, {2, 0}};
  for (const Size z : sizes) {
    const Inputs in = records_of(make_system(z.No, z.Nv, 31 + z.No));
    for (const Course c : courses)
      for (bool singles : {false, true}) {
        cc_triples_select_order(c.order);
        cc_triples_select_sweep(c.sweep);
        const Outputs want = run(in, z.No, z.Nv, singles);
        const Outputs got = run(in, z.No, z.Nv, singles, false);
        cc_triples_select_sweep(0);
        cc_triples_select_order(0);
        const std::string where = "No " + std::to_string(z.No) + " Nv " + std::to_string(z.Nv) +
                                  " order " + std::to_string(c.order) + " sweep " +
                                  std::to_string(c.sweep) + (singles ? " with singles" : "");
        if (c.order == 1) {
          EXPECT_TRUE(same_bits({got.E, singles ? got.E_T1 : 0.0},
                                {want.E, singles ? want.E_T1 : 0.0}))
              << where;
        } else {
          const double scale = std::max(std::fabs(want.E), 1e-300);
          EXPECT_LE(std::fabs(got.E - want.E), 1e-13 * scale) << where;
          if (singles) {
            EXPECT_LE(std::fabs(got.E_T1 - want.E_T1), 1e-13 * scale) << where;
            if (z.No > 1) {
              EXPECT_NE(want.E_T1, 0.0) << where;
            }
          }
        }
        if (z.No > 1) {
          EXPECT_NE(want.E, 0.0) << where;
        }
        for (const Vec* v : {&got.G, &got.Pvvvo, &got.Pvooo, &got.d_o, &got.d_v}) {
          EXPECT_TRUE(same_bits(*v, Vec(v->size(), 7.0))) << where;
        }
        if (singles) {
          for (const Vec* v : {&got.Pvvoo, &got.Y1}) {
            EXPECT_TRUE(same_bits(*v, Vec(v->size(), 7.0))) << where;
          }
        }
      }
  }
}

// The derivative records summed over the pairs of elements that are equal by
// symmetry, the only part of them that the energy fixes: Pvvvo(a,b,c,m) +
// Pvvvo(c,b,a,m), Pvooo(a,l,n,m) + Pvooo(a,m,n,l), and Pvvoo and the plain
// amplitude derivative X(a,b,l,m) + X(b,a,m,l).
struct Symmetric {
  Vec G, Pvvvo, Pvooo, Pvvoo;
};

Symmetric symmetric_parts(const Outputs& o, int32_t No, int32_t Nv, bool singles) {
  const size_t n1 = Nv, n2 = n1 * n1, no = No;
  auto pair_sum = [&](const Vec& X) {
    Vec Y(X.size());
    for (size_t m = 0; m < no; ++m)
      for (size_t l = 0; l < no; ++l)
        for (size_t b = 0; b < n1; ++b)
          for (size_t a = 0; a < n1; ++a)
            Y[a + n1 * b + n2 * (l + no * m)] = X[a + n1 * b + n2 * (l + no * m)] + X[b + n1 * a + n2 * (m + no * l)];
    return Y;
  };
  Symmetric s;
  s.G = pair_sum(plain_from_contravariant(o.G, Nv));
  if (singles) s.Pvvoo = pair_sum(o.Pvvoo);
  s.Pvvvo.resize(o.Pvvvo.size());
  for (size_t m = 0; m < no; ++m)
    for (size_t c = 0; c < n1; ++c)
      for (size_t b = 0; b < n1; ++b)
        for (size_t a = 0; a < n1; ++a)
          s.Pvvvo[a + n1 * b + n2 * c + n2 * n1 * m] =
              o.Pvvvo[a + n1 * b + n2 * c + n2 * n1 * m] + o.Pvvvo[c + n1 * b + n2 * a + n2 * n1 * m];
  s.Pvooo.resize(o.Pvooo.size());
  for (size_t m = 0; m < no; ++m)
    for (size_t n = 0; n < no; ++n)
      for (size_t l = 0; l < no; ++l)
        for (size_t a = 0; a < n1; ++a)
          s.Pvooo[a + n1 * (l + no * (n + no * m))] =
              o.Pvooo[a + n1 * (l + no * (n + no * m))] + o.Pvooo[a + n1 * (m + no * (n + no * l))];
  return s;
}

// Largest |got - want| over the largest |want| (0 for an empty pair).
double relative_apart(const Vec& got, const Vec& want) {
  double d = 0.0;
  for (size_t e = 0; e < want.size(); ++e) d = std::max(d, std::fabs(got[e] - want[e]));
  return want.empty() ? 0.0 : d / std::max(max_abs(want), 1e-300);
}

// The sweep over the ordered triples i >= j >= k against the pair sweep:
// energies, orbital-energy and singles derivatives to rounding, and the
// amplitude and integral derivatives summed over their symmetry-equal
// elements, at sizes with one to nine occupied orbitals, odd Nv, products
// over several blocks of 64 and Nv past 32 (products of Nv rows that read
// their long operand where it lies), with and without singles.
TEST(Triples, OrderedSweepAgreesWithThePairSweep) {
  struct Size {
    int32_t No, Nv;
  };
  const Size sizes[] = {{1, 5}, {2, 3}, {3, 7}, {5, 6}, {9, 5}, {4, 30}, {3, 41}};
  for (const Size z : sizes) {
    const Inputs in = records_of(make_system(z.No, z.Nv, 21 + z.No));
    for (bool singles : {false, true}) {
      cc_triples_select_order(1);
      const Outputs want = run(in, z.No, z.Nv, singles);
      cc_triples_select_order(2);
      const Outputs got = run(in, z.No, z.Nv, singles);
      cc_triples_select_order(0);
      const std::string where = "No " + std::to_string(z.No) + " Nv " + std::to_string(z.Nv) +
                                (singles ? " with singles" : " without singles");
      const double scale = std::max(std::fabs(want.E), 1e-300);
      EXPECT_LE(std::fabs(got.E - want.E), 1e-13 * scale) << where;
      EXPECT_LE(std::fabs(got.E_T1 - want.E_T1), 1e-13 * std::max(std::fabs(want.E_T1), scale)) << where;
      EXPECT_LE(relative_apart(got.d_o, want.d_o), 1e-13) << where;
      EXPECT_LE(relative_apart(got.d_v, want.d_v), 1e-13) << where;
      EXPECT_LE(relative_apart(got.Y1, want.Y1), 1e-13) << where;
      const Symmetric a = symmetric_parts(got, z.No, z.Nv, singles),
                      b = symmetric_parts(want, z.No, z.Nv, singles);
      EXPECT_LE(relative_apart(a.G, b.G), 1e-13) << where;
      EXPECT_LE(relative_apart(a.Pvvvo, b.Pvvvo), 1e-13) << where;
      EXPECT_LE(relative_apart(a.Pvooo, b.Pvooo), 1e-13) << where;
      EXPECT_LE(relative_apart(a.Pvvoo, b.Pvvoo), 1e-13) << where;
      if (z.No > 1) {
        EXPECT_GT(std::fabs(want.E), 1e-6) << where;
        EXPECT_GT(max_abs(b.Pvvvo), 1e-6) << where;
      }
    }
  }
}

// The element passes in every form the processor has against their
// definitions, element by element and bit for bit, over sizes below, at and
// past whole blocks of four and eight (the forms' masked and element-wise
// tails), with values of both signs and mixed magnitudes.
TEST(Triples, ElementPassesInEveryFormEqualTheirDefinitionsBitForBit) {
  std::mt19937_64 gen(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int32_t tried = 0;
  for (int32_t form = 0; form < 3; ++form) {
    if (!cc_triples_select_element_form(form + 1)) continue;
    ++tried;
    for (int32_t n = 1; n <= 19; ++n) {
      const size_t n1 = n, n2 = n1 * n1, n3 = n2 * n1;
      Vec W(n3), S(n3, 7.0), A(n3, 7.0), X(n3, 7.0);
      for (size_t e = 0; e < n3; ++e) W[e] = u(gen) * std::pow(10.0, static_cast<double>(e % 7) - 3.0);
      triples_elements::cyclic_sum_one_pass(W.data(), S.data(), n, form);
      triples_elements::antisymmetrized_copy(W.data(), A.data(), n, form);
      triples_elements::swap_outer_copy(W.data(), X.data(), n, form);
      int64_t apart[3] = {0, 0, 0};
      for (size_t c = 0; c < n1; ++c)
        for (size_t b = 0; b < n1; ++b)
          for (size_t a = 0; a < n1; ++a) {
            const size_t e = a + n1 * b + n2 * c;
            const double s = (W[e] - W[c + n1 * b + n2 * a]) - W[a + n1 * c + n2 * b];
            const double x = W[e] - W[b + n1 * a + n2 * c];
            apart[0] += std::memcmp(&S[e], &s, 8) != 0;
            apart[1] += std::memcmp(&A[e], &x, 8) != 0;
            apart[2] += X[e] != W[c + n1 * b + n2 * a];
          }
      // The strided transpose at a padded stride, copied and added; the
      // padding stays as it was.
      const size_t ld = n1 + 3;
      Vec P(ld * ld), T(ld * ld, 7.0), Ta(ld * ld);
      for (size_t e = 0; e < P.size(); ++e) P[e] = u(gen), Ta[e] = u(gen);
      const Vec Ta0 = Ta;
      triples_elements::transpose_strided(P.data(), T.data(), n, static_cast<int64_t>(ld), false, form);
      triples_elements::transpose_strided(P.data(), Ta.data(), n, static_cast<int64_t>(ld), true, form);
      int64_t moved[2] = {0, 0};
      for (size_t x = 0; x < ld; ++x)
        for (size_t a = 0; a < ld; ++a) {
          const size_t e = x + ld * a;
          const bool inside = a < n1 && x < n1;
          const double want = inside ? P[a + ld * x] : 7.0, added = inside ? Ta0[e] + P[a + ld * x] : Ta0[e];
          moved[0] += std::memcmp(&T[e], &want, 8) != 0;
          moved[1] += std::memcmp(&Ta[e], &added, 8) != 0;
        }
      EXPECT_EQ(moved[0], 0) << "form " << form << " n " << n << " strided copy";
      EXPECT_EQ(moved[1], 0) << "form " << form << " n " << n << " strided add";
      for (int q = 0; q < 3; ++q) EXPECT_EQ(apart[q], 0) << "form " << form << " n " << n << " pass " << q;
    }
  }
  cc_triples_select_element_form(0);
  EXPECT_GE(tried, 1);
  EXPECT_FALSE(cc_triples_select_element_form(4));
  EXPECT_FALSE(cc_triples_select_element_form(-1));
}

// Both sweeps with their element passes in every vector form the processor
// has (and the blocked multiply's fastest kernel) against the plain passes
// (and the multiply's plain kernel): every output bit for bit, at Nv with
// tails of one, five, six and no elements past whole blocks of four and
// eight, with and without singles.
TEST(Triples, SweepsInEveryElementFormGiveThePlainFormsBits) {
  struct Size {
    int32_t No, Nv;
  };
  const Size sizes[] = {{5, 30}, {4, 13}, {3, 9}, {3, 16}};
  int32_t compared = 0;
  for (const Size z : sizes) {
    const Inputs in = records_of(make_system(z.No, z.Nv, 4 + z.Nv));
    for (int32_t order : {1, 2})
      for (bool singles : {false, true}) {
        cc_triples_select_order(order);
        ASSERT_TRUE(cc_triples_select_element_form(1));
        la_multiply_select_kernel(1);
        const Outputs plain = run(in, z.No, z.Nv, singles);
        la_multiply_select_kernel(0);
        for (int32_t form : {2, 3}) {
          if (!cc_triples_select_element_form(form)) continue;
          ++compared;
          const Outputs vector = run(in, z.No, z.Nv, singles);
          const std::string where = "form " + std::to_string(form) + " order " + std::to_string(order) +
                                    " No " + std::to_string(z.No) + " Nv " + std::to_string(z.Nv) +
                                    (singles ? " with singles" : " without singles");
          EXPECT_TRUE(same_bits({vector.E, vector.E_T1}, {plain.E, plain.E_T1})) << where;
          for (const auto& [p, q] : {std::pair{&vector.G, &plain.G}, {&vector.Pvvvo, &plain.Pvvvo},
                                     {&vector.Pvooo, &plain.Pvooo}, {&vector.Pvvoo, &plain.Pvvoo},
                                     {&vector.Y1, &plain.Y1}, {&vector.d_o, &plain.d_o},
                                     {&vector.d_v, &plain.d_v}})
            EXPECT_TRUE(same_bits(*p, *q)) << where;
        }
        cc_triples_select_element_form(0);
        cc_triples_select_order(0);
        EXPECT_NE(plain.E, 0.0);
      }
  }
  if (compared == 0) GTEST_SKIP() << "no vector form on this processor or kernel setting";
}

}  // namespace
}  // namespace kelvane
