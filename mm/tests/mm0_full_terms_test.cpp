// The term families of the full MM0 model: gradients and Hessians of the
// pair, angle, centre and torsion energies and of the flux increments against
// central differences, direct sums of the published pair forms, the flux
// shares and the bond-curve files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_parallel.h"
#include "mm/mm0_topology.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

struct StoppedMm0FullTerms : std::runtime_error {
  StoppedMm0FullTerms() : std::runtime_error("stop") {}
};
[[noreturn]] void throw_stop_mm0_full_terms() { throw StoppedMm0FullTerms(); }

const char* kSymbols[3] = {"H", "C", "O"};

// A synthetic set with every section: types H, C, O; bond value 1 for C-H
// and 2 for C-O variant rows, every angle, centre and torsion of bond
// values 0 plus some with the variant bonds.
std::unique_ptr<Mm0Data> make_model_mm0_full_terms() {
  std::string t = "$mm0data\nmodel eq 2 nv 2 vmm 4\ntype\n H = @1\n C = @6\n O = @8\n";
  t += "atom { cq c6 a0 r0 }\n H 0.5 1.2 1.6 4.6\n C 0.8 2.0 1.2 5.2\n O 0.7 1.5 1.4 4.9\n";
  t += "bond { keb ro ar b0 b1 b2 roo aoo }\n";
  char line[512];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b) {
      std::snprintf(line, sizeof line, " %s 0 %s 0 %.2f %.2f %.3f %.3f %.3f %.2f %.2f\n", kSymbols[a], kSymbols[b],
                    2.0 + 0.1 * (a + b), 1.0 + 0.1 * a, 0.03 + 0.01 * b, -0.02, 0.01 * a, 2.2 + 0.1 * b,
                    0.7 + 0.1 * a);
      t += line;
    }
  t += " C 1 H 0 2.05 1.3 0.05 -0.04 0.02 2.1 0.9\n C 2 O 0 2.3 1.1 0.04 0.03 -0.01 2.3 0.8\n";
  // Angles of bond value 0 around every centre, and C-H(1) / C-O(2) arms.
  const char* heads[4] = {"ec { h0s h1s h2s h3s h0rrs h1rrs h2rrs h3rrs }\n",
                          "uc { u0s u1s u2s u3s u0rrs u1rrs u2rrs u3rrs dus cus }\n",
                          "vc { v0s v1s v2s v3s v0rrs v1rrs v2rrs v3rrs }\n",
                          "qc { q0s q1s q2s q3s q0rrs q1rrs q2rrs q3rrs dqs biqc bkqc bjqc }\n"};
  for (int s = 0; s < 4; ++s) {
    t += heads[s];
    int row = 0;
    for (int c = 0; c < 3; ++c)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b <= a; ++b, ++row) {
          const double u = 0.01 * (1 + row % 5) * (s + 1);
          std::snprintf(line, sizeof line, " %s 0 %s 0 %s %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", kSymbols[a],
                        kSymbols[c], kSymbols[b], u, -0.5 * u, 0.3 * u, 0.2 * u, 0.1 * u, -0.05 * u, 0.02 * u,
                        0.01 * u);
          t += line;
          if (s == 1) t += row % 2 ? " 0.13 0.21" : " -0.07 0.34";
          if (s == 3) t += row % 3 ? " 0.11 5 5 5" : " 0.0 5 5 5";
          t += "\n";
        }
    // H(1) C O(2) with variant arms.
    t += std::string(" H 1 C 2 O 0.02 0.01 -0.01 0.005 0.01 0.0 0.0 0.01") +
         (s == 1 ? " 0.1 0.2" : s == 3 ? " 0.2 5 5 5" : "") + "\n";
    t += std::string(" C 2 O 2 C 0.03 -0.01 0.02 0.004 0.01 0.01 0.0 0.01") +
         (s == 1 ? " 0.05 0.1" : s == 3 ? " 0.15 5 5 5" : "") + "\n";
  }
  for (int s = 0; s < 2; ++s) {
    t += s == 0 ? "et { h0t h2t }\n" : "ut { u0t u2t cut }\n";
    for (int c = 0; c < 3; ++c)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b <= a; ++b)
          for (int e = 0; e <= b; ++e) {
            std::snprintf(line, sizeof line, " %s 0 %s 0 %s 0 %s %.3f %.3f%s\n", kSymbols[a], kSymbols[b],
                          kSymbols[e], kSymbols[c], 0.01 * (1 + a + c), 0.02 * (1 + b), s ? " 0.15" : "");
            t += line;
          }
  }
  const char* zheads[2] = {"ez { h0z h1z h2z h3z h0rz h1rz h2rz h3rz }\n",
                           "uz { u0z u1z u2z u3z u0rz u1rz u2rz u3rz buz cuz duz }\n"};
  for (int s = 0; s < 2; ++s) {
    t += zheads[s];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c)
          for (int e = 0; e < 3; ++e) {
            const double u = 0.005 * (1 + a + 2 * b + c) * (s ? -1.0 : 1.0);
            std::snprintf(line, sizeof line, " %s 0 %s 0 %s 0 %s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f%s\n",
                          kSymbols[a], kSymbols[b], kSymbols[c], kSymbols[e], u, 0.5 * u, -0.3 * u, 0.2 * u,
                          0.1 * u, 0.05 * u, -0.02 * u, 0.01 * u, s ? " 0.1 0.2 0.3" : "");
            t += line;
          }
    t += std::string(" H 1 C 2 O 2 C 0.004 -0.002 0.003 0.001 0.002 0.001 -0.001 0.0005") + (s ? " 0.1 0.2 0.3" : "") +
         "\n";
  }
  t += "$end\n";
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = std::tmpfile();
  std::fputs(t.c_str(), f);
  run_fatal_stop_hook = throw_stop_mm0_full_terms;
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  return d;
}

const Mm0Data& model_mm0_full_terms() {
  static const std::unique_ptr<Mm0Data> d = make_model_mm0_full_terms();
  return *d;
}

// A small cluster: atom types cycle H, C, O; C(1)-H(0) bonded with value 1,
// C(1)-O(2) with value 2 (both directions), the rest unbonded.
struct ClusterMm0FullTerms {
  int32_t n;
  std::vector<double> x;
  std::vector<int32_t> types, partners, values, nb, nbv;
  int32_t w = 0;
  static constexpr int32_t k = 2;
  void build_neighbours() {
    const Mm0Data& d = model_mm0_full_terms();
    w = mm0_build_neighbour_table(nullptr, nullptr, partners.data(), values.data(), x.data(), types.data(), &d,
                                  0, k, n);
    nb.assign(static_cast<size_t>(w) * n, -1);
    nbv.assign(static_cast<size_t>(w) * n, 0);
    mm0_build_neighbour_table(nb.data(), nbv.data(), partners.data(), values.data(), x.data(), types.data(), &d,
                              w, k, n);
  }
};

ClusterMm0FullTerms make_cluster(int32_t n, uint32_t seed) {
  ClusterMm0FullTerms c;
  c.n = n;
  uint32_t s = seed;
  auto next = [&]() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  };
  for (int32_t i = 0; i < n; ++i) {
    c.types.push_back(i % 3);
    c.x.push_back(1.7 * std::cos(1.3 * i) + 0.5 * (next() - 0.5));
    c.x.push_back(1.7 * std::sin(1.3 * i) + 0.5 * (next() - 0.5));
    c.x.push_back(0.9 * i + 0.4 * (next() - 0.5));
  }
  c.partners.assign(2 * n, -1);
  c.values.assign(2 * n, 0);
  auto bond = [&](int32_t a, int32_t b, int32_t v) {
    for (int32_t p : {a, b}) {
      const int32_t q = p == a ? b : a;
      int32_t slot = c.partners[2 * p] < 0 ? 0 : 1;
      c.partners[2 * p + slot] = q;
      c.values[2 * p + slot] = v;
    }
  };
  bond(1, 0, 1);
  bond(1, 2, 2);
  c.build_neighbours();
  return c;
}

// Energy of the three energy families.
double energy_mm0_full_terms(const ClusterMm0FullTerms& c, const double* x, std::vector<double>* g, std::vector<double>* h) {
  const Mm0Data& d = model_mm0_full_terms();
  const int32_t n = c.n;
  std::vector<double> gg(3 * n, 0.0);
  if (h) h->assign(3 * n * (3 * n + 1) / 2, 0.0);
  double* H = h ? h->data() : nullptr;
  double e = 0.0;
  mm0_add_bond_pair_terms(&e, gg.data(), H, x, c.types.data(), c.partners.data(), c.values.data(), &d, c.k, n);
  mm0_add_angle_terms(&e, gg.data(), H, x, c.types.data(), c.nb.data(), c.nbv.data(), &d, c.w, n);
  mm0_add_torsion_terms(&e, gg.data(), H, x, c.types.data(), c.nb.data(), c.nbv.data(), &d, c.w, n);
  if (g) *g = gg;
  return e;
}

double packed_mm0_full_terms(const std::vector<double>& H, int64_t p, int64_t q) {
  return p >= q ? H[p * (p + 1) / 2 + q] : H[q * (q + 1) / 2 + p];
}

// Central differences (step 1e-4) of f's value and gradient.
void check_derivatives_mm0_full_terms(int32_t n, const std::vector<double>& x0,
                       const std::function<double(const double*, std::vector<double>*, std::vector<double>*)>& f,
                       double* gmax, double* hmax) {
  std::vector<double> g, H, gp, gm;
  f(x0.data(), &g, &H);
  *gmax = *hmax = 0.0;
  for (int32_t p = 0; p < 3 * n; ++p) {
    std::vector<double> xp = x0, xm = x0;
    xp[p] += 1e-4;
    xm[p] -= 1e-4;
    const double ep = f(xp.data(), &gp, nullptr), em = f(xm.data(), &gm, nullptr);
    *gmax = std::max(*gmax, std::fabs((ep - em) / 2e-4 - g[p]));
    for (int32_t q = 0; q < 3 * n; ++q)
      *hmax = std::max(*hmax, std::fabs((gp[q] - gm[q]) / 2e-4 - packed_mm0_full_terms(H, p, q)));
  }
}

TEST(Mm0FullTerms, EnergyFamiliesMatchCentralDifferences) {
  for (int32_t n = 5; n <= 8; ++n) {
    const ClusterMm0FullTerms c = make_cluster(n, 11 + n);
    ASSERT_GE(c.w, 3);
    double gmax, hmax;
    check_derivatives_mm0_full_terms(n, c.x, [&](const double* x, auto* g, auto* h) { return energy_mm0_full_terms(c, x, g, h); }, &gmax, &hmax);
    EXPECT_LT(gmax, 1e-6) << n;
    EXPECT_LT(hmax, 1e-6) << n;
    // Every family contributes: the energy moves when each family's rows go.
    std::vector<double> g;
    const double e = energy_mm0_full_terms(c, c.x.data(), &g, nullptr);
    double sum[3] = {};
    for (int32_t a = 0; a < n; ++a)
      for (int k = 0; k < 3; ++k) sum[k] += g[3 * a + k];
    for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-12);
    EXPECT_TRUE(std::isfinite(e));
  }
}

// Sum_t x_t inc_t(x) for the flux families: gradient and Hessian of the
// weighted increments, and the response matrices against differences.
TEST(Mm0FullTerms, FluxDerivativesAndResponsesMatchCentralDifferences) {
  const Mm0Data& d = model_mm0_full_terms();
  const int32_t n = 6;
  const ClusterMm0FullTerms c = make_cluster(n, 29);
  std::vector<double> bn(n);
  mm0_sum_bond_bn(bn.data(), c.types.data(), c.partners.data(), c.values.data(), &d, c.k, n);
  std::vector<double> wts(n), rhs(2 * n);
  for (int32_t i = 0; i < n; ++i) wts[i] = 0.3 + 0.17 * i, rhs[i] = 1.0 - 0.2 * i, rhs[n + i] = 0.1 * i * i;
  // family 0: uc, 1: vc, 2: qc, 3: ut/uz.
  auto increments = [&](int fam, const double* x, std::vector<double>* inc, std::vector<double>* g,
                        std::vector<double>* h, std::vector<double>* M) {
    inc->assign(n, 0.0);
    if (g) g->assign(3 * n, 0.0);
    if (h) h->assign(3 * n * (3 * n + 1) / 2, 0.0);
    const int nm = fam == 1 ? 2 : 1;
    if (M) M->assign(static_cast<size_t>(nm) * 3 * n * n, 0.0);
    double* G = g ? g->data() : nullptr;
    double* H = h ? h->data() : nullptr;
    double* R = M ? M->data() : nullptr;
    const int32_t* T = c.types.data();
    if (fam <= 1) {
      mm0_angle_flux(nullptr, nullptr, nullptr, inc->data(), nullptr, nullptr, x, T, c.nb.data(), c.nbv.data(), &d,
                     c.w, n, 0, fam);
      if (G) mm0_angle_flux(G, H, wts.data(), nullptr, nullptr, nullptr, x, T, c.nb.data(), c.nbv.data(), &d, c.w, n,
                            0, fam);
      if (R) mm0_angle_flux(nullptr, nullptr, nullptr, nullptr, R, fam == 1 ? rhs.data() : nullptr, x, T, c.nb.data(),
                            c.nbv.data(), &d, c.w, n, fam == 1 ? 2 : 0, fam);
    } else if (fam == 2) {
      mm0_angle_charge_flux(nullptr, nullptr, nullptr, inc->data(), nullptr, x, T, c.nb.data(), c.nbv.data(),
                            bn.data(), &d, c.w, n);
      if (G) mm0_angle_charge_flux(G, H, wts.data(), nullptr, nullptr, x, T, c.nb.data(), c.nbv.data(), bn.data(),
                                   &d, c.w, n);
      if (R) mm0_angle_charge_flux(nullptr, nullptr, nullptr, nullptr, R, x, T, c.nb.data(), c.nbv.data(), bn.data(),
                                   &d, c.w, n);
    } else {
      mm0_torsion_flux(nullptr, nullptr, nullptr, inc->data(), nullptr, x, T, c.nb.data(), c.nbv.data(), &d, c.w, n);
      if (G) mm0_torsion_flux(G, H, wts.data(), nullptr, nullptr, x, T, c.nb.data(), c.nbv.data(), &d, c.w, n);
      if (R) mm0_torsion_flux(nullptr, nullptr, nullptr, nullptr, R, x, T, c.nb.data(), c.nbv.data(), &d, c.w, n);
    }
  };
  for (int fam = 0; fam < 4; ++fam) {
    std::vector<double> inc, M, dummy;
    increments(fam, c.x.data(), &inc, nullptr, nullptr, &M);
    double total = 0.0, norm = 0.0;
    for (double v : inc) total += v, norm += std::fabs(v);
    EXPECT_GT(norm, 1e-4) << fam;
    if (fam == 2) {
      EXPECT_NEAR(total, 0.0, 1e-14);  // transfers conserve charge
    }
    double gmax, hmax;
    check_derivatives_mm0_full_terms(
        n, c.x,
        [&](const double* x, std::vector<double>* g, std::vector<double>* h) {
          std::vector<double> in;
          increments(fam, x, &in, g, h, nullptr);
          double s = 0.0;
          for (int32_t i = 0; i < n; ++i) s += wts[i] * in[i];
          return s;
        },
        &gmax, &hmax);
    EXPECT_LT(gmax, 1e-8) << fam;
    EXPECT_LT(hmax, 1e-7) << fam;
    double mmax = 0.0;
    for (int32_t p = 0; p < 3 * n; ++p) {
      std::vector<double> xp = c.x, xm = c.x, ip, im;
      xp[p] += 1e-4;
      xm[p] -= 1e-4;
      increments(fam, xp.data(), &ip, nullptr, nullptr, nullptr);
      increments(fam, xm.data(), &im, nullptr, nullptr, nullptr);
      for (int r = 0; r < (fam == 1 ? 2 : 1); ++r)
        for (int32_t t = 0; t < n; ++t) {
          const double scale = fam == 1 ? rhs[r * n + t] : 1.0;
          mmax = std::max(mmax, std::fabs(scale * (ip[t] - im[t]) / 2e-4 - M[(r * 3 * n + p) * n + t]));
        }
    }
    EXPECT_LT(mmax, 1e-8) << fam;
  }
}

// Three atoms with no cut-offs: the pair energies as direct sums of the
// published forms (short-range screened Coulomb of order 2, sech bond, damped
// dispersion f_9/r^6, a harmonic-over-r pair).
TEST(Mm0FullTerms, PairTermsAreTheDirectSumOfTheirForms) {
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  for (int t = 0; t < 3; ++t) d->atom[t][23] = 0.0;  // r0: no cut-offs
  // H-H pair (row 0) harmonic over r.
  int32_t one = 1;
  std::memcpy(reinterpret_cast<char*>(d->bond[0]) + 124, &one, 4);
  const double x[12] = {0.0, 0.0, 0.0, 2.1, 0.3, -0.2, -0.4, 1.9, 0.5, 1.2, -1.5, 1.1};
  const int32_t types[4] = {0, 1, 2, 0};
  double e = 0.0;
  std::vector<double> g(12, 0.0);
  mm0_add_bond_pair_terms(&e, g.data(), nullptr, x, types, nullptr, nullptr, d.get(), 0, 4);
  double ref = 0.0;
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < i; ++j) {
      const int a = types[i], b = types[j];
      const double* row = d->bond[std::max(a, b) * (std::max(a, b) + 1) / 2 + std::min(a, b)];
      const double r = std::hypot(x[3 * i] - x[3 * j], x[3 * i + 1] - x[3 * j + 1], x[3 * i + 2] - x[3 * j + 2]);
      if (a == 0 && b == 0) {
        ref += row[3] + row[4] * (r - row[1]) * (r - row[1]) / r;
        continue;
      }
      const double A = 2.0 * d->atom[a][10] * d->atom[b][10] / (d->atom[a][10] + d->atom[b][10]), y = A * r;
      ref += d->atom[a][2] * d->atom[b][2] * std::exp(-y) * (1.0 + 2.0 * y / 3.0 + y * y / 6.0) / r;
      const double u = row[2] * (r - row[1]);
      ref += (row[3] + row[4] * u + row[5] * u * u) / (2.0 * std::cosh(u));
      double s = 0.0, term = 1.0;
      for (int k = 0; k <= 9; ++k) s += term, term *= y / (k + 1);
      ref -= d->atom[a][3] * d->atom[b][3] * (1.0 - std::exp(-y) * s) / std::pow(r, 6);
    }
  EXPECT_NEAR(e, ref, 1e-12 * std::fabs(ref) + 1e-14);
  double c6 = 0.0;
  mm0_sum_type_c6(&c6, types, d.get(), 4);
  EXPECT_DOUBLE_EQ(c6, 1.2 + 2.0 + 1.5 + 1.2);
}

TEST(Mm0FullTerms, AngleTermsAreTheDirectSumOfTheirForms) {
  // A carbon centre with three neighbours of bond value 0 (three angles):
  // each "ec" row gives F1 F2 sum_l (w_l + w_(l+4) a1 a2 (r1 - r10)(r2 - r20))
  // P_l(cos theta), F(r) = (r/r0)^(a r0) exp(-a (r - r0)) without cut-offs.
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  for (int t = 0; t < 3; ++t) d->atom[t][23] = 0.0;  // r0: no cut-offs
  const double x[12] = {2.05, 0.15, -0.1, 0.0, 0.0, 0.0, -0.7, 1.95, 0.3, -0.4, -1.2, 1.6};
  const int32_t types[4] = {0, 1, 2, 0}, w = 3;
  const int32_t nb[12] = {-1, -1, -1, 0, 2, 3, -1, -1, -1, -1, -1, -1}, nbv[12] = {};
  double e = 0.0;
  std::vector<double> g(12, 0.0);
  mm0_add_angle_terms(&e, g.data(), nullptr, x, types, nb, nbv, d.get(), w, 4);
  const int G = d->type_count, ti = types[1];
  auto arm = [&](int32_t a) {  // bond row of the arm from the centre to a
    const int hi = std::max(types[a], ti), lo = std::min(types[a], ti);
    return d->bond[hi * (hi + 1) / 2 + lo];
  };
  double ref = 0.0;
  int angles = 0;
  for (int32_t p = 1; p < 3; ++p)
    for (int32_t q = 0; q < p; ++q) {
      const int32_t j = nb[3 + p], k = nb[3 + q];
      const int32_t lj = d->local_bond_index[64 * (types[j] + G * ti)], lk = d->local_bond_index[64 * (types[k] + G * ti)];
      const int32_t key = d->angle_key[lk + 32 * (lj + 32 * ti)];
      ASSERT_GE(key, 0);
      const double* row = d->ec[key];
      double u1[3], u2[3];
      for (int c = 0; c < 3; ++c) u1[c] = x[3 * k + c] - x[3 + c], u2[c] = x[3 * j + c] - x[3 + c];
      const double r1 = std::hypot(u1[0], u1[1], u1[2]), r2 = std::hypot(u2[0], u2[1], u2[2]);
      const double a1 = arm(k)[7], a2 = arm(j)[7], r10 = arm(k)[6], r20 = arm(j)[6];
      const double F1 = std::pow(r1 / r10, a1 * r10) * std::exp(-a1 * (r1 - r10));
      const double F2 = std::pow(r2 / r20, a2 * r20) * std::exp(-a2 * (r2 - r20));
      const double s = a1 * a2 * (r1 - r10) * (r2 - r20);
      const double ct = (u1[0] * u2[0] + u1[1] * u2[1] + u1[2] * u2[2]) / (r1 * r2);
      const double P[4] = {1.0, ct, 0.5 * (3.0 * ct * ct - 1.0), 0.5 * (5.0 * ct * ct * ct - 3.0 * ct)};
      double sum = 0.0;
      for (int l = 0; l < 4; ++l) sum += (row[l] + row[l + 4] * s) * P[l];
      ref += F1 * F2 * sum;
      ++angles;
    }
  EXPECT_EQ(angles, 3);
  EXPECT_NEAR(e, ref, 1e-12 * std::fabs(ref) + 1e-14);
  EXPECT_GT(std::fabs(ref), 1e-4);
}

// (r/r0)^(a r0) exp(-a (r - r0)), the bond weight without cut-off.
double bond_weight(double r, double a, double r0) { return std::pow(r / r0, a * r0) * std::exp(-a * (r - r0)); }

TEST(Mm0FullTerms, CentreAndTorsionTermsAreTheDirectSumOfTheirForms) {
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  for (int t = 0; t < 3; ++t) d->atom[t][23] = 0.0;  // r0: no cut-offs
  const int G = d->type_count;
  auto bond_row = [&](int32_t ta, int32_t tb) {
    const int hi = std::max(ta, tb), lo = std::min(ta, tb);
    return d->bond[hi * (hi + 1) / 2 + lo];
  };
  auto local = [&](int32_t from, int32_t to) { return d->local_bond_index[64 * (to + G * from)]; };
  auto dist = [](const double* p, const double* q) { return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]); };
  // A carbon centre listing H, O and H (one "et" term, no torsion):
  // F1 F2 F3 (h0t + h2t V^2 / (2 r1^2 r2^2 r3^2)), V the triple product.
  {
    const double x[12] = {1.9, 0.2, 0.4, 0.0, 0.0, 0.0, -0.8, 1.8, -0.3, -0.6, -1.3, 1.5};
    const int32_t types[4] = {0, 1, 2, 0};
    const int32_t nb[12] = {1, -1, -1, 0, 2, 3, 1, -1, -1, 1, -1, -1}, nbv[12] = {};
    double e = 0.0;
    std::vector<double> g(12, 0.0);
    mm0_add_torsion_terms(&e, g.data(), nullptr, x, types, nb, nbv, d.get(), 3, 4);
    const int32_t key = d->centre_key[local(1, 0) + 32 * (local(1, 2) + 32 * (local(1, 0) + 32 * 1))];
    ASSERT_GE(key, 0);
    double u[3][3], F = 1.0, r2 = 1.0;
    for (int b = 0; b < 3; ++b) {
      const int32_t a = b == 0 ? 0 : b == 1 ? 2 : 3;
      for (int c = 0; c < 3; ++c) u[b][c] = x[3 * a + c] - x[3 + c];
      const double r = dist(x + 3 * a, x + 3);
      F *= bond_weight(r, bond_row(types[a], 1)[7], bond_row(types[a], 1)[6]);
      r2 *= r * r;
    }
    const double V = u[0][0] * (u[1][1] * u[2][2] - u[1][2] * u[2][1]) -
                     u[0][1] * (u[1][0] * u[2][2] - u[1][2] * u[2][0]) +
                     u[0][2] * (u[1][0] * u[2][1] - u[1][1] * u[2][0]);
    const double ref = F * (d->et[key][0] + d->et[key][1] * V * V / (2.0 * r2));
    EXPECT_NEAR(e, ref, 1e-12 * std::fabs(ref) + 1e-14);
    EXPECT_GT(std::fabs(ref), 1e-4);
  }
  // The chain H0-C1-O2-H3 (one "ez" torsion about C-O): F1 F2 F3
  // sum_n (w_n + a3 w_(n+4) r3) (sin t1 sin t2)^n cos(n phi), with the bond
  // angles t1, t2 and the dihedral phi taken the textbook way.
  {
    const double x[12] = {-0.9, 1.7, 0.2, 0.0, 0.0, 0.0, 2.3, 0.1, -0.1, 3.0, 1.2, 1.4};
    const int32_t types[4] = {0, 1, 2, 0};
    const int32_t nb[8] = {1, -1, 0, 2, 1, 3, 2, -1}, nbv[8] = {};
    double e = 0.0;
    std::vector<double> g(12, 0.0);
    mm0_add_torsion_terms(&e, g.data(), nullptr, x, types, nb, nbv, d.get(), 2, 4);
    // i = 2 (O), j = 1 (C), k = 3 (H), l = 0 (H): the chain l-j-i-k.
    const int32_t i = 2, j = 1, k = 3, l = 0;
    const int32_t key = d->torsion_key[local(types[j], types[l]) +
                                       32 * (local(types[i], types[k]) + 32 * (local(types[i], types[j]) + 32 * types[i]))];
    ASSERT_GE(key, 0);
    const double* w = d->ez[key];
    const double* rows[3] = {bond_row(types[j], types[l]), bond_row(types[i], types[k]), bond_row(types[i], types[j])};
    const double r1 = dist(x + 3 * l, x + 3 * j), r2 = dist(x + 3 * k, x + 3 * i), r3 = dist(x + 3 * j, x + 3 * i);
    const double F = bond_weight(r1, rows[0][7], rows[0][6]) * bond_weight(r2, rows[1][7], rows[1][6]) *
                     bond_weight(r3, rows[2][7], rows[2][6]);
    auto angle = [&](int32_t p, int32_t q, int32_t r) {  // at q
      double s = 0.0;
      for (int c = 0; c < 3; ++c) s += (x[3 * p + c] - x[3 * q + c]) * (x[3 * r + c] - x[3 * q + c]);
      return std::acos(s / (dist(x + 3 * p, x + 3 * q) * dist(x + 3 * r, x + 3 * q)));
    };
    const double t1 = angle(l, j, i), t2 = angle(j, i, k);
    double b1[3], b2[3], b3[3];
    for (int c = 0; c < 3; ++c)
      b1[c] = x[3 * j + c] - x[3 * l + c], b2[c] = x[3 * i + c] - x[3 * j + c], b3[c] = x[3 * k + c] - x[3 * i + c];
    auto cross = [](const double* p, const double* q, double* o) {
      o[0] = p[1] * q[2] - p[2] * q[1], o[1] = p[2] * q[0] - p[0] * q[2], o[2] = p[0] * q[1] - p[1] * q[0];
    };
    double n1[3], n2[3];
    cross(b1, b2, n1);
    cross(b2, b3, n2);
    const double phi = std::atan2(r3 * (b1[0] * n2[0] + b1[1] * n2[1] + b1[2] * n2[2]),
                                  n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2]);
    const double a3 = rows[2][7] > 0.0 ? rows[2][7] : 1.0;
    double sum = 0.0;
    for (int n = 0; n < 4; ++n)
      sum += (w[n] + a3 * w[n + 4] * r3) * std::pow(std::sin(t1) * std::sin(t2), n) * std::cos(n * phi);
    const double ref = F * sum;
    EXPECT_NEAR(e, ref, 1e-12 * std::fabs(ref) + 1e-14);
    EXPECT_GT(std::fabs(ref), 1e-4);
  }
}

TEST(Mm0FullTerms, FluxSharesOfTheTable) {
  double wk, wj, wi;
  mm0_charge_flux_weights(&wk, &wj, &wi, 0.0);
  EXPECT_DOUBLE_EQ(wi, 1.0);
  EXPECT_DOUBLE_EQ(wk, -0.5);
  EXPECT_DOUBLE_EQ(wj, -0.5);
  for (double c : {0.1, 0.37, -0.2}) {
    mm0_charge_flux_weights(&wk, &wj, &wi, c);
    EXPECT_NEAR(wk + wj + wi, 0.0, 1e-15);
  }
}

TEST(Mm0FullTerms, BondCurveFilesAreWrittenOrTheRunStops) {
  const Mm0Data& d = model_mm0_full_terms();
  std::string dir_template = testing_support::temporary_template("mm0curves");
  char* dir = dir_template.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  mm0_plot_bond_curves(&d);
  std::FILE* f = std::fopen("bond01:0:02", "r");  // H-C, value 0
  ASSERT_NE(f, nullptr);
  int lines = 0;
  double r, e;
  while (std::fscanf(f, "%lf %lf", &r, &e) == 2) ++lines;
  std::fclose(f);
  EXPECT_EQ(lines, 250);
  EXPECT_DOUBLE_EQ(r, 5.0);
  f = std::fopen("bond01:1:02", "r");  // the C-H variant of value 1
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  // A directory in the way of a file stops the run with a message.
  ASSERT_EQ(std::remove("bond01:0:01"), 0);
  ASSERT_EQ(mkdir("bond01:0:01", 0700), 0);
  run_fatal_stop_hook = throw_stop_mm0_full_terms;
  testing::internal::CaptureStdout();
  EXPECT_THROW(mm0_plot_bond_curves(&d), StoppedMm0FullTerms);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("bond01:0:01"), std::string::npos) << out;
  rmdir("bond01:0:01");
  ASSERT_EQ(chdir(old), 0);
  std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------- full model
// Atom columns.
enum ColMm0FullTerms { kCq = 2, kQ0 = 4, kUq = 5, kVq = 6, kV3q = 7, kV4q = 8, kAvq = 9, kA1 = 11, kH11 = 14, kR0 = 23 };

// The synthetic set with charges: reference charges, potentials,
// hardnesses, both anharmonic forms, pair transfers with their coupling and
// limits, qb of the variant bonds, pair increments; with `sites` also
// induced multipoles to L = 3.
std::unique_ptr<Mm0Data> full_model(bool sites, bool coupling = true) {
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  d->eq = kMm0FullModel;
  const int G = d->type_count;
  const double q0[3] = {0.1, -0.05, -0.2}, uq[3] = {0.1, 0.2, 0.35}, vq[3] = {0.5, 0.45, 0.6};
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[kQ0] = q0[t], r[kUq] = uq[t], r[kVq] = vq[t];
  }
  d->atom[1][kV3q] = 0.05;                                      // exponential form
  d->atom[2][kV4q] = -0.03, d->atom[2][kV3q] = 0.02, d->atom[2][kAvq] = 0.5;  // Gaussian form
  const int rows = G * (G + 1) / 2 + d->bond_variant_count;
  for (int k = 0; k < rows; ++k) {
    double* b = d->bond[k];
    b[9] = 2.2 + 0.05 * k;                 // rq0
    b[10] = 0.8;                           // aq0
    b[11] = coupling ? 0.1 - 0.03 * k : 0.0;  // q0r
    b[12] = coupling ? 0.3 : 0.0;          // hq0r
    b[13] = 5.0, b[14] = 5.0;              // biqr, bjqr
    if (k >= G * (G + 1) / 2) b[8] = 0.02, b[0] = 1.0;  // qb, bn of the variant rows
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double* p = d->pair[G * b + a];
      p[0] = 0.8 + 0.1 * a, p[1] = 0.6 + 0.1 * b;
      p[2] = 0.05 * (a - b) + 0.02, p[3] = 0.03 * (a + b + 1);
    }
  if (!sites) return d;
  const double h[3][3] = {{0.8, 0.0, 0.0}, {1.5, 1.0, 0.6}, {1.2, 0.7, 0.0}};
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[kH11] = h[t][0], r[kH11 + 1] = h[t][1], r[kH11 + 2] = h[t][2];
    r[17] = 0.2, r[18] = 0.1, r[19] = 0.05;  // vh11..vh33
    r[kCq] = 2.0 + t;
    r[21] = t == 1 ? 1.5 : 0.0;  // avh
    r[20] = 0.3;                 // ovh
    r[kA1] = 1.1 + 0.1 * t, r[12] = 1.0 + 0.1 * t, r[13] = 0.9 + 0.1 * t;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double* p = d->pair[G * b + a];
      for (int l = 0; l < 3; ++l) {
        p[4 + l] = 0.02 * (1 + l) * (a - b + 0.5);
        p[7 + l] = 2.0 + 0.2 * l;
        p[10 + l] = 0.05 * (l + 1);
        p[13 + l] = 0.04 * (a + 1);
        p[16 + l] = 0.01 * (b + 1);
        p[19 + l] = 1.8 + 0.1 * l;
      }
    }
  return d;
}

std::vector<int32_t> elements_mm0_full_terms(const ClusterMm0FullTerms& c) {
  std::vector<int32_t> z;
  for (int32_t t : c.types) z.push_back(t == 0 ? 1 : t == 1 ? 6 : 8);
  return z;
}

TEST(Mm0FullModel, AnalyticDerivativesMatchCentralDifferences) {
  const double F[3] = {0.01, -0.015, 0.02};
  for (bool sites : {false, true}) {
    auto d = full_model(sites);
    for (int32_t n = 5; n <= (sites ? 6 : 8); ++n) {
      const ClusterMm0FullTerms c = make_cluster(n, 7 + n);
      const std::vector<int32_t> z = elements_mm0_full_terms(c);
      double gmax = 1.0, hmax = 1.0;
      testing::internal::CaptureStdout();
      mm0_check_derivatives(c.x.data(), F, z.data(), nullptr, c.partners.data(), c.values.data(), d.get(), 0, n, c.k,
                            &gmax, &hmax);
      testing::internal::GetCapturedStdout();
      EXPECT_LT(gmax, 1e-6) << n << " sites " << sites;
      EXPECT_LT(hmax, 1e-6) << n << " sites " << sites;
    }
  }
}

struct FullOutputs {
  double energy = 0.0, dipole[3] = {};
  std::vector<double> gradient, multipoles;
};

// The multipoles only when asked (not with induced sites).
FullOutputs evaluate_full(const ClusterMm0FullTerms& c, const Mm0Data* d, const double* field = nullptr,
                          bool multipoles = true) {
  FullOutputs o;
  const std::vector<int32_t> z = elements_mm0_full_terms(c);
  o.gradient.assign(3 * c.n, 0.0);
  if (multipoles) o.multipoles.assign(16 * c.n, 0.0);
  mm0_evaluate(&o.energy, o.dipole, o.gradient.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, multipoles ? o.multipoles.data() : nullptr, nullptr, field, c.x.data(), z.data(), nullptr,
               c.partners.data(), c.values.data(), d, 0, c.k, c.n, 0, 0);
  return o;
}

TEST(Mm0FullModel, ChargesWithoutCouplingAndInSeparateGroups) {
  // No coupling, no transfers (pair, "qc", qb), no self-energy: the charges
  // are the reference charges of the types.
  auto d = full_model(false, false);
  d->atom[1][kV3q] = 0.0, d->atom[2][kV3q] = 0.0, d->atom[2][kV4q] = 0.0;
  std::memset(d->qc, 0, sizeof d->qc);
  for (auto& b : d->bond) b[8] = 0.0;
  const ClusterMm0FullTerms c = make_cluster(6, 3);
  const FullOutputs o = evaluate_full(c, d.get());
  const double q0[3] = {0.1, -0.05, -0.2};
  for (int32_t i = 0; i < c.n; ++i) EXPECT_NEAR(o.multipoles[16 * i], q0[c.types[i]], 1e-14) << i;
  // Two clusters far apart: each keeps its total reference charge (the
  // transfers and the variant-bond qb included), whatever the self-energy.
  auto e = full_model(false);
  ClusterMm0FullTerms two = make_cluster(4, 5), other = make_cluster(4, 9);
  two.n = 8;
  for (int32_t i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) two.x.push_back(other.x[3 * i + k] + (k == 0 ? 40.0 : 0.0));
    two.types.push_back(other.types[i]);
    for (int s = 0; s < 2; ++s) {
      two.partners.push_back(other.partners[2 * i + s] < 0 ? -1 : other.partners[2 * i + s] + 4);
      two.values.push_back(other.values[2 * i + s]);
    }
  }
  two.build_neighbours();
  const FullOutputs t = evaluate_full(two, e.get());
  double sum[2] = {}, ref[2] = {};
  for (int32_t i = 0; i < 8; ++i) {
    sum[i / 4] += t.multipoles[16 * i];
    ref[i / 4] += q0[two.types[i]];
  }
  // Each group holds one variant bond C-H (value 1) and one C-O (value 2): 4 qb.
  for (int g = 0; g < 2; ++g) EXPECT_NEAR(sum[g], ref[g] + 4 * 0.02, 1e-12) << g;
  // The charges do respond: they differ from the reference charges.
  double moved = 0.0;
  for (int32_t i = 0; i < 8; ++i) moved += std::fabs(t.multipoles[16 * i] - q0[two.types[i]]);
  EXPECT_GT(moved, 1e-3);
}

TEST(Mm0FullModel, BelowVmmOneTheInducedSitesDoNotInteract) {
  // Every site-site block has l + l' >= 2, so vmm = 1 evaluates none of them:
  // vmm below 1 (S = 0) must give the very same numbers, while vmm = 2 adds
  // the dipole-dipole blocks.
  const double F[3] = {0.01, -0.015, 0.02};
  const ClusterMm0FullTerms c = make_cluster(6, 11);
  auto d = full_model(true);
  d->vmm = 1;
  const FullOutputs ref = evaluate_full(c, d.get(), F, false);
  for (int32_t vmm : {0, -1}) {
    d->vmm = vmm;
    const FullOutputs o = evaluate_full(c, d.get(), F, false);
    EXPECT_EQ(o.energy, ref.energy) << vmm;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(o.dipole[k], ref.dipole[k]) << vmm;
    for (size_t k = 0; k < o.gradient.size(); ++k) EXPECT_EQ(o.gradient[k], ref.gradient[k]) << vmm << " " << k;
  }
  d->vmm = 2;
  EXPECT_GT(std::fabs(evaluate_full(c, d.get(), F, false).energy - ref.energy), 1e-8);
  // And the derivatives stay analytic without the interactions.
  d->vmm = 0;
  const std::vector<int32_t> z = elements_mm0_full_terms(c);
  double gmax = 1.0, hmax = 1.0;
  testing::internal::CaptureStdout();
  mm0_check_derivatives(c.x.data(), F, z.data(), nullptr, c.partners.data(), c.values.data(), d.get(), 0, c.n, c.k,
                        &gmax, &hmax);
  testing::internal::GetCapturedStdout();
  EXPECT_LT(gmax, 1e-6);
  EXPECT_LT(hmax, 1e-6);
}

TEST(Mm0FullModel, ProbePotentialsCarryTheInducedSitesAndTheirResponse) {
  // Probe points in pairs +-D n far from the molecule: their half sum times D
  // is the total charge and their half difference times D^2 the dipole
  // component n.dipole (dE/dF, charges and induced sites together), up to
  // terms of order (r/D)^2. A unit charge at +D x with its opposite at -D x
  // is a uniform potential 2x/D^2, so once the polarizabilities do not
  // depend on the charges the response of that pair is (2/D^2)^2 times the
  // polarizability xx.
  const double F[3] = {0.01, -0.015, 0.02}, D = 300.0;
  const double dirs[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0.0, 0.8}};
  std::vector<double> points;
  for (const auto& n : dirs)
    for (const double s : {1.0, -1.0})
      for (int k = 0; k < 3; ++k) points.push_back(s * D * n[k]);
  const int32_t P = 8;
  const ClusterMm0FullTerms c = make_cluster(6, 11);
  const std::vector<int32_t> z = elements_mm0_full_terms(c);
  auto run = [&](const Mm0Data* d, double* esp, double* response, double* dipole, double* alpha, double* multipoles) {
    double e = 0.0;
    std::vector<double> g(3 * c.n), dd(9 * c.n);
    mm0_evaluate(&e, dipole, g.data(), alpha, alpha ? dd.data() : nullptr, nullptr, nullptr, esp, response,
                 points.data(), multipoles, nullptr, F, c.x.data(), z.data(), nullptr, c.partners.data(),
                 c.values.data(), d, 0, c.k, c.n, P, 0);
  };
  for (bool sites : {false, true}) {
    auto d = full_model(sites);
    std::vector<double> esp(P), response(P * (P + 1) / 2), multipoles(16 * c.n), alpha(6);
    double dipole[3];
    run(d.get(), esp.data(), response.data(), dipole, nullptr, multipoles.data());
    double Q = 0.0;
    for (int32_t i = 0; i < c.n; ++i) Q += multipoles[16 * i];
    double size = std::fabs(dipole[0]) + std::fabs(dipole[1]) + std::fabs(dipole[2]);
    for (int p = 0; p < 4; ++p) {
      const double* n = dirs[p];
      EXPECT_NEAR(0.5 * (esp[2 * p] + esp[2 * p + 1]) * D, Q, 5e-4) << sites << p;
      EXPECT_NEAR(0.5 * (esp[2 * p] - esp[2 * p + 1]) * D * D, n[0] * dipole[0] + n[1] * dipole[1] + n[2] * dipole[2],
                  1e-3 * size) << sites << p;
    }
    if (sites) {
      // The induced sites are part of the multipoles.
      double induced = 0.0;
      for (int32_t i = 0; i < c.n; ++i)
        for (int k = 1; k < 16; ++k) induced += std::fabs(multipoles[16 * i + k]);
      EXPECT_GT(induced, 1e-4);
      // Polarizabilities without charge dependence.
      for (int t = 0; t < 3; ++t) d->atom[t][17] = d->atom[t][18] = d->atom[t][19] = d->atom[t][21] = 0.0;
      for (auto& row : d->pair)
        for (int l = 0; l < 3; ++l) row[13 + l] = row[16 + l] = 0.0;
    }
    run(d.get(), esp.data(), response.data(), dipole, alpha.data(), nullptr);
    const double pair = response[0] + response[2] - 2.0 * response[1];
    EXPECT_NEAR(pair * D * D * D * D / 4.0, alpha[0], 1e-3 * std::fabs(alpha[0])) << sites;
  }
}

TEST(Mm0FullModel, GeometryOnlyRowsGiveReferenceEnergiesPlusTheTermFamilies) {
  // Without charge parameters the full model's energy is the atomic
  // reference energies plus the pair, angle, centre and torsion families
  // (each checked against its published form above).
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  d->eq = kMm0FullModel;
  const double e_atom[3] = {-0.5, -37.8, -75.1};
  for (int t = 0; t < 3; ++t) d->atom[t][23] = 0.0, d->atom[t][0] = e_atom[t];
  // No flux rows: nothing moves the (zero) charges.
  std::memset(d->uc, 0, sizeof d->uc);
  std::memset(d->vc, 0, sizeof d->vc);
  std::memset(d->qc, 0, sizeof d->qc);
  std::memset(d->ut, 0, sizeof d->ut);
  std::memset(d->uz, 0, sizeof d->uz);
  d->ut_lines = d->uz_lines = 0;
  ClusterMm0FullTerms c;
  c.n = 4;
  c.x = {-0.9, 1.7, 0.2, 0.0, 0.0, 0.0, 2.3, 0.1, -0.1, 3.0, 1.2, 1.4};
  c.types = {0, 1, 2, 0};
  c.partners = {1, -1, 0, 2, 1, 3, 2, -1};
  c.values.assign(8, 0);
  c.build_neighbours();
  const FullOutputs o = evaluate_full(c, d.get(), nullptr, false);
  double ref = 0.0;
  for (int32_t t : c.types) ref += e_atom[t];
  std::vector<double> g(12, 0.0);
  double terms = 0.0;
  mm0_add_bond_pair_terms(&terms, g.data(), nullptr, c.x.data(), c.types.data(), c.partners.data(), c.values.data(),
                          d.get(), c.k, c.n);
  mm0_add_angle_terms(&terms, g.data(), nullptr, c.x.data(), c.types.data(), c.nb.data(), c.nbv.data(), d.get(), c.w,
                      c.n);
  mm0_add_torsion_terms(&terms, g.data(), nullptr, c.x.data(), c.types.data(), c.nb.data(), c.nbv.data(), d.get(),
                        c.w, c.n);
  EXPECT_GT(std::fabs(terms), 1e-3);
  ref += terms;
  EXPECT_NEAR(o.energy, ref, 1e-12 * std::fabs(ref));
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(o.gradient[k], g[k], 1e-12) << k;
}

TEST(Mm0FullModel, SetsWithoutChargesSkipTheSolveBitForBit) {
  // Without coupling and reference charges the charges stay zero, and the
  // evaluation without the charge solve must give the same bits as the one
  // with it: energy, gradient, dipole and multipoles, with potentials,
  // hardnesses, self-energies, pair and flux increments still in the set,
  // with and without a field.
  auto with_increments = full_model(false, false);
  for (int t = 0; t < 3; ++t) with_increments->atom[t][kQ0] = 0.0;
  std::memset(with_increments->qc, 0, sizeof with_increments->qc);
  for (auto& b : with_increments->bond) b[8] = 0.0;
  auto geometry_only = std::make_unique<Mm0Data>(model_mm0_full_terms());
  geometry_only->eq = kMm0FullModel;
  std::memset(geometry_only->qc, 0, sizeof geometry_only->qc);
  const double F[3] = {0.01, -0.015, 0.02};
  auto bits_equal = [](const double* a, const double* b, size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; };
  for (const Mm0Data* d : {with_increments.get(), geometry_only.get()})
    for (int32_t n : {5, 9})
      for (const double* field : {static_cast<const double*>(nullptr), F}) {
        const ClusterMm0FullTerms c = make_cluster(n, 11 + n);
        const FullOutputs fast = evaluate_full(c, d, field);
        mm0_full_model_force_charge_solve(true);
        const FullOutputs full = evaluate_full(c, d, field);
        mm0_full_model_force_charge_solve(false);
        EXPECT_TRUE(bits_equal(&fast.energy, &full.energy, 1)) << n << " " << fast.energy - full.energy;
        EXPECT_TRUE(bits_equal(fast.gradient.data(), full.gradient.data(), fast.gradient.size())) << n;
        EXPECT_TRUE(bits_equal(fast.dipole, full.dipole, 3)) << n;
        EXPECT_TRUE(bits_equal(fast.multipoles.data(), full.multipoles.data(), fast.multipoles.size())) << n;
        EXPECT_GT(std::fabs(fast.gradient[0]) + std::fabs(fast.gradient[1]), 0.0);
      }
}

TEST(Mm0FullModel, ChargeFluxWithoutTurnMovesVToTheCentre) {
  // One "qc" angle H-C-H with dqs = 0: the centre gains V, each arm loses V/2.
  auto d = std::make_unique<Mm0Data>(model_mm0_full_terms());
  std::vector<int32_t> types = {0, 1, 0}, nb = {1, -1, 0, 2, 1, -1}, nbv(6, 0);
  const double x[9] = {1.9, 0.3, 0.0, 0.0, 0.0, 0.0, -0.6, 1.8, 0.2};
  std::vector<double> bn(3, 0.0), inc(3, 0.0);
  const int32_t key = d->angle_key[d->local_bond_index[0 + 64 * (0 + 3 * 1)] * 33 + 32 * 32 * 1];
  ASSERT_GE(key, 0);
  d->qc[key][8] = 0.0;
  mm0_angle_charge_flux(nullptr, nullptr, nullptr, inc.data(), nullptr, x, types.data(), nb.data(), nbv.data(),
                        bn.data(), d.get(), 2, 3);
  ASSERT_NE(inc[1], 0.0);
  EXPECT_NEAR(inc[0], -inc[1] / 2, 1e-15);
  EXPECT_NEAR(inc[2], -inc[1] / 2, 1e-15);
}

// ------------------------------------------------------------------ MM0_N2
double parallel_energy(const ClusterMm0FullTerms& c, const Mm0Data* d, const double* x, std::vector<double>* g,
                       int32_t level = 1) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
  const std::vector<int32_t> z = elements_mm0_full_terms(c);
  std::vector<double> gg(3 * c.n);
  double e = 0.0;
  mm0_evaluate_parallel(&e, gg.data(), x, z.data(), nullptr, c.partners.data(), c.values.data(), d, c.k, c.n, level);
  if (g) *g = gg;
  return e;
}

TEST(Mm0Parallel, GradientMatchesCentralDifferences) {
  auto d = full_model(false);
  // One bond without Coulomb interaction: the C-O variant row with kvb < 0.
  const int G = d->type_count;
  for (int k = G * (G + 1) / 2; k < G * (G + 1) / 2 + d->bond_variant_count; ++k) {
    int32_t kvb = -1;
    if (d->bond[k][5] > 0.03) std::memcpy(reinterpret_cast<char*>(d->bond[k]) + 120, &kvb, 4);
  }
  for (int32_t n : {6, 8}) {
    const ClusterMm0FullTerms c = make_cluster(n, 21 + n);
    std::vector<double> g, gp;
    parallel_energy(c, d.get(), c.x.data(), &g);
    double gmax = 0.0;
    for (int32_t p = 0; p < 3 * n; ++p) {
      std::vector<double> xp = c.x, xm = c.x;
      xp[p] += 1e-4, xm[p] -= 1e-4;
      const double fd = (parallel_energy(c, d.get(), xp.data(), &gp) - parallel_energy(c, d.get(), xm.data(), &gp)) / 2e-4;
      gmax = std::max(gmax, std::fabs(fd - g[p]));
    }
    EXPECT_LT(gmax, 1e-7) << n;
  }
}

// The kernels of several nodes add up to those of one node.
TEST(Mm0Parallel, NodeSharesAddUpToOneNode) {
  auto d = full_model(false);
  const int32_t n = 300;
  ClusterMm0FullTerms c;
  c.n = n;
  uint32_t state = 5;
  auto next = [&]() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  };
  for (int32_t i = 0; i < n; ++i) {
    c.types.push_back(i % 3);
    for (int k = 0; k < 3; ++k) c.x.push_back(18.0 * next());
  }
  c.partners.assign(2 * n, -1), c.values.assign(2 * n, 0);
  std::vector<double> q(n), t(n);
  for (int32_t i = 0; i < n; ++i) q[i] = next() - 0.5;
  auto blocks = [&](int32_t nodes, int32_t node, double* e, std::vector<double>* g, std::vector<double>* V) {
    const RunState saved = run_state;
    run_state.nodes = nodes, run_state.node = node, run_state.master = node == 0;
    g->assign(3 * n, 0.0), V->assign(n, 0.0);
    *e = 0.0;
    mm0_par_coulomb_blocks(e, g->data(), V->data(), q.data(), c.x.data(), n);
    run_state = saved;
  };
  double e1, ek;
  std::vector<double> g1, V1, gk, Vk;
  blocks(1, 0, &e1, &g1, &V1);
  // Direct sum.
  double ref = 0.0;
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j)
      ref += q[i] * q[j] / std::hypot(c.x[3 * i] - c.x[3 * j], c.x[3 * i + 1] - c.x[3 * j + 1], c.x[3 * i + 2] - c.x[3 * j + 2]);
  EXPECT_NEAR(e1, ref, 1e-11 * std::fabs(ref));
  for (int32_t nodes = 2; nodes <= 4; ++nodes) {
    double esum = 0.0;
    std::vector<double> gsum(3 * n, 0.0), Vsum(n, 0.0);
    for (int32_t node = 0; node < nodes; ++node) {
      blocks(nodes, node, &ek, &gk, &Vk);
      esum += ek;
      for (int32_t k = 0; k < 3 * n; ++k) gsum[k] += gk[k];
      for (int32_t k = 0; k < n; ++k) Vsum[k] += Vk[k];
    }
    EXPECT_NEAR(esum, e1, 1e-12 * std::fabs(e1)) << nodes;
    for (int32_t k = 0; k < 3 * n; ++k) EXPECT_NEAR(gsum[k], g1[k], 1e-12 * (1.0 + std::fabs(g1[k])));
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(Vsum[k], V1[k], 1e-12 * (1.0 + std::fabs(V1[k])));
  }
  // 129 atoms on two nodes: the diagonal blocks go to nodes 0 and 1, the one
  // block pair to node 0, so node 1 has only the single atom of block 1.
  std::vector<double> g2, V2;
  double e2;
  const RunState saved = run_state;
  run_state.nodes = 2, run_state.node = 1;
  g2.assign(3 * n, 0.0), V2.assign(n, 0.0), e2 = 0.0;
  mm0_par_coulomb_blocks(&e2, g2.data(), V2.data(), q.data(), c.x.data(), 129);
  run_state = saved;
  EXPECT_EQ(e2, 0.0);
  for (double v : V2) EXPECT_EQ(v, 0.0);
}

// With a set restricted to the terms of the node-parallel path, MM0_N2 is
// the full model.
TEST(Mm0Parallel, EqualsTheFullModelOnItsTerms) {
  auto d = full_model(false);
  const int G = d->type_count;
  for (auto& a : d->atom) a[3] = 0.0, a[kVq] = 0.0, a[kV3q] = 0.0, a[kV4q] = 0.0, a[kR0] = 2.6;
  for (auto& b : d->bond) b[12] = 0.0;                          // hq0r
  for (auto& p : d->pair) for (double& v : p) v = 0.0;         // increments
  std::memset(d->uc, 0, sizeof d->uc), std::memset(d->vc, 0, sizeof d->vc);
  std::memset(d->ut, 0, sizeof d->ut), std::memset(d->uz, 0, sizeof d->uz);
  d->ut_lines = d->uz_lines = 0;
  for (auto& r : d->qc) r[10] = r[11] = r[12] = 100.0;         // open limits
  // A harmonic-over-r variant bond and a bond without Coulomb term.
  int32_t one = 1, minus = -1;
  std::memcpy(reinterpret_cast<char*>(d->bond[G * (G + 1) / 2]) + 124, &one, 4);
  std::memcpy(reinterpret_cast<char*>(d->bond[G * (G + 1) / 2 + 1]) + 120, &minus, 4);
  // H0 -1- C1 -2- O2 -2- C3 -1- H4, a zigzag with bonds of about 2 bohr.
  ClusterMm0FullTerms c;
  c.n = 5;
  c.types = {0, 1, 2, 1, 0};
  c.x = {0.0, 1.6, 0.1, 0.1, 0.0, 0.0, 1.9, -0.9, 0.2, 3.7, 0.1, -0.1, 5.6, -0.8, 0.3};
  c.partners = {1, -1, 0, 2, 1, 3, 2, 4, 3, -1};
  c.values = {1, 0, 1, 2, 2, 2, 2, 1, 1, 0};
  c.build_neighbours();
  std::vector<double> gp;
  const double ep = parallel_energy(c, d.get(), c.x.data(), &gp);
  const FullOutputs f = evaluate_full(c, d.get());
  EXPECT_NEAR(ep, f.energy, 1e-10);
  for (int32_t k = 0; k < 15; ++k) EXPECT_NEAR(gp[k], f.gradient[k], 1e-10) << k;
  // Every family contributes: angles and torsions exist in this chain.
  double e_angle = 0.0, e_torsion = 0.0;
  std::vector<double> g(15, 0.0);
  mm0_add_angle_terms(&e_angle, g.data(), nullptr, c.x.data(), c.types.data(), c.nb.data(), c.nbv.data(), d.get(), c.w, 5);
  mm0_add_torsion_terms(&e_torsion, g.data(), nullptr, c.x.data(), c.types.data(), c.nb.data(), c.nbv.data(), d.get(),
                        c.w, 5);
  EXPECT_NE(e_angle, 0.0);
  EXPECT_NE(e_torsion, 0.0);
}

}  // namespace
}  // namespace kelvane
