// Basis values on points: each derivative order against central differences
// of the order below (l up to 4, general contractions), the screening edge
// cases, the block form, the single-point and block routines against their
// reference forms bit for bit, the panels against the block form, and the
// point densities.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "grid/grid_basis_values.h"
#include "grid/tests/grid_test_support.h"

namespace kelvane {
namespace {

using namespace grid_test;

using BasisValues = GeneralBasisTest;

// A pool of n points for the block tests: random within 6 bohr (seed), the
// nuclei at points first, first + step, ..., one far beyond every extent at
// point far, and points cluster ... n - 1 close to the first nucleus, within
// every shell's reach.
std::vector<double> block_test_points(const Basis* bas, int32_t N, int32_t n, uint32_t seed, int32_t first,
                                      int32_t step, int32_t far, int32_t cluster) {
  std::vector<double> pool = random_numbers(3 * n, seed);
  for (double& x : pool) x *= 6.0;
  for (int32_t a = 0; a < N; ++a)
    for (int c = 0; c < 3; ++c) pool[3 * (first + step * a) + c] = bas->xyz[3 * a + c];
  pool[3 * far] = 95.0;
  for (int32_t p = cluster; p < n; ++p)
    for (int c = 0; c < 3; ++c) pool[3 * p + c] = bas->xyz[c] + pool[3 * p + c] / 12.0;
  return pool;
}

// Value of basis function f (global index) at p from a value table, 0 when absent.
double component(const PointValues& pv, int32_t f, int c) {
  for (int32_t i = 0; i < pv.n; ++i)
    if (pv.index[i] == f) return pv.v[static_cast<size_t>(i) * pv.K + c];
  return 0.0;
}

TEST_F(BasisValues, EachOrderIsTheDifferenceOfTheOrderBelow) {
  // Second-derivative component of (a, b) and third of sorted (a, b, c).
  const int second[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
  auto third = [](int a, int b, int c) {
    int s[3] = {a, b, c};
    std::sort(s, s + 3);
    const int t[10][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, {0, 0, 2}, {0, 1, 1}, {1, 1, 2}, {0, 2, 2}, {1, 2, 2}, {0, 1, 2}};
    for (int q = 0; q < 10; ++q)
      if (t[q][0] == s[0] && t[q][1] == s[1] && t[q][2] == s[2]) return 10 + q;
    return -1;
  };
  const double points[3][3] = {{0.4, -0.3, 0.5}, {1.1, 0.9, 0.2}, {-0.7, 0.2, -0.6}};
  const double h = 1e-5;
  double worst = 0;
  for (const auto& p0 : points) {
    const PointValues v3 = values_at(sys.bas, p0, list, 3);
    ASSERT_EQ(v3.n, sys.bas->nfunc);
    for (int a = 0; a < 3; ++a) {
      double pp[3] = {p0[0], p0[1], p0[2]}, pm[3] = {p0[0], p0[1], p0[2]};
      pp[a] += h;
      pm[a] -= h;
      const PointValues up = values_at(sys.bas, pp, list, 3), down = values_at(sys.bas, pm, list, 3);
      for (int32_t f = 0; f < sys.bas->nfunc; ++f) {
        auto check = [&](int lower, int upper) {
          const double fd = (component(up, f, lower) - component(down, f, lower)) / (2 * h);
          const double an = component(v3, f, upper);
          worst = std::max(worst, std::fabs(fd - an) / (1 + std::fabs(an)));
        };
        check(0, 1 + a);
        for (int b = 0; b < 3; ++b) {
          check(1 + b, second[a][b]);
          for (int c = 0; c <= b; ++c) check(second[b][c], third(a, b, c));
        }
      }
    }
  }
  EXPECT_LT(worst, 1e-8);
}

TEST_F(BasisValues, ValuesAreContractedHarmonicsAndAllOrdersAgree) {
  const double p[3] = {0.3, 0.6, -0.4};
  PointValues v[4];
  for (int o = 0; o < 4; ++o) v[o] = values_at(sys.bas, p, list, o);
  for (int o = 1; o < 4; ++o) {
    ASSERT_EQ(v[o].n, v[0].n);
    for (int32_t i = 0; i < v[0].n; ++i) {
      EXPECT_EQ(v[o].index[i], v[0].index[i]);
      for (int c = 0; c < v[o - 1].K; ++c) EXPECT_EQ(v[o].v[i * v[o].K + c], v[o - 1].v[i * v[o - 1].K + c]);
    }
    EXPECT_EQ(v[o].offsets, v[0].offsets);
  }
  // Independent evaluation: sum over primitives of c S_lm exp(-alpha r^2).
  for (int32_t a = 0; a < sys.N; ++a) {
    const AtomBasis* b = sys.bas->blocks[a];
    EXPECT_EQ(v[0].offsets[a], sys.bas->atom_function_offset[a]);
    for (int32_t s = 0; s < b->nshell; ++s)
      for (int m = 0; m <= 2 * b->shell_l[s]; ++m) {
        const double want = pair_testing_value(*b, s, m, sys.bas->xyz + 3 * a, p);
        const int32_t f = sys.bas->atom_function_offset[a] + b->shell_offset[s] + m;
        EXPECT_NEAR(component(v[0], f, 0), want, 1e-14 * (1 + std::fabs(want)));
      }
  }
  // Indices increase along the output.
  for (int32_t i = 1; i < v[0].n; ++i) EXPECT_LT(v[0].index[i - 1], v[0].index[i]);
}

TEST_F(BasisValues, ScreeningEdgeCases) {
  // Beyond every extent: nothing stored, every offset 0.
  const double far[3] = {80.0, 0.0, 0.0};
  PointValues v = values_at(sys.bas, far, list, 2);
  EXPECT_EQ(v.n, 0);
  for (int32_t i = 0; i <= sys.N; ++i) EXPECT_EQ(v.offsets[i], 0);
  // At the oxygen nucleus: l = 0 functions have values, l = 1 functions
  // value 0 and first derivatives g0 S_a.
  const double* O = sys.bas->xyz;
  const std::vector<int32_t> oxygen = {0, -1};
  v = values_at(sys.bas, O, oxygen, 1);
  const AtomBasis* b = sys.bas->blocks[0];
  EXPECT_EQ(v.n, b->nfunc);
  for (int32_t s = 0; s < b->nshell; ++s) {
    const int32_t f = b->shell_offset[s];
    if (b->shell_l[s] == 0) {
      EXPECT_NE(v.v[4 * f], 0.0);
    }
    if (b->shell_l[s] == 1) {
      double g0 = 0;
      for (int32_t j = 0; j < b->nprim; ++j) g0 += b->coef1[j * b->nshell + s];
      // m = 0 is sqrt(3) z, m = +1 sqrt(3) x, m = -1 sqrt(3) y.
      EXPECT_EQ(v.v[4 * f], 0.0);
      EXPECT_NEAR(v.v[4 * f + 3], std::sqrt(3.0) * g0, 1e-13);
      EXPECT_NEAR(v.v[4 * (f + 1) + 1], std::sqrt(3.0) * g0, 1e-13);
      EXPECT_NEAR(v.v[4 * (f + 2) + 2], std::sqrt(3.0) * g0, 1e-13);
    }
  }
  // A point beyond the tight primitives of oxygen but inside the diffuse
  // ones: the d shell (exponent 1.2) is dropped, the f shell (0.9) kept.
  bas_compute_extents(sys.bas, 1e-6);
  const double r = std::sqrt(-std::log(1e-6) / 1.05);
  const double p[3] = {O[0], O[1], O[2] + r};
  v = values_at(sys.bas, p, oxygen, 0);
  bool d_seen = false, f_seen = false;
  for (int32_t i = 0; i < v.n; ++i)
    for (int32_t s = 0; s < b->nshell; ++s)
      if (v.index[i] == b->shell_offset[s]) {
        d_seen |= b->shell_l[s] == 2;
        f_seen |= b->shell_l[s] == 3;
      }
  EXPECT_FALSE(d_seen);
  EXPECT_TRUE(f_seen);
}

TEST_F(BasisValues, ShellWithVanishingValueButNotSlope) {
  // Second s shell of oxygen with coefficients c and -c on its first two
  // primitives: at the nucleus g0 = 0 exactly, g1 = -2 c (alpha0 - alpha1).
  AtomBasis* b = sys.bas->blocks[0];
  int32_t shell = -1;
  for (int32_t s = 0, seen = 0; s < b->nshell; ++s)
    if (b->shell_l[s] == 0 && seen++ == 1) shell = s;
  ASSERT_GE(shell, 0);
  for (int32_t j = 0; j < b->nprim; ++j) b->coef1[j * b->nshell + shell] = j == 0 ? 0.3 : j == 1 ? -0.3 : 0.0;
  const std::vector<int32_t> oxygen = {0, -1};
  const PointValues v0 = values_at(sys.bas, sys.bas->xyz, oxygen, 0), v1 = values_at(sys.bas, sys.bas->xyz, oxygen, 1);
  const int32_t f = b->shell_offset[shell];
  auto stored = [f](const PointValues& v) {
    for (int32_t i = 0; i < v.n; ++i)
      if (v.index[i] == f) return true;
    return false;
  };
  EXPECT_FALSE(stored(v0));
  EXPECT_TRUE(stored(v1));
  EXPECT_EQ(v1.n, v0.n + 1);
}

TEST_F(BasisValues, BlockFormEqualsPointByPoint) {
  // More points than one batch of the block routine, some at a nucleus.
  const int32_t npoints = 75;
  std::vector<double> points = random_numbers(3 * npoints, 5);
  for (double& x : points) x *= 6.0;
  for (int c = 0; c < 3; ++c) points[3 * 40 + c] = sys.bas->xyz[c];
  for (int32_t order = 0; order < 4; ++order) {
    const int32_t K = grid_values_per_function(order);
    std::vector<double> values(static_cast<size_t>(npoints) * sys.bas->nfunc * K);
    std::vector<int32_t> index(static_cast<size_t>(npoints) * sys.bas->nfunc), offsets(npoints * (sys.N + 1)),
        starts(npoints + 1);
    const int32_t total = grid_basis_values_block(order, sys.bas, points.data(), npoints, list.data(),
                                                  values.data(), index.data(), offsets.data(), starts.data());
    EXPECT_EQ(starts[npoints], total);
    for (int32_t p = 0; p < npoints; ++p) {
      const PointValues v = values_at(sys.bas, &points[3 * p], list, order);
      ASSERT_EQ(starts[p + 1] - starts[p], v.n);
      // The same functions in the same places; each value to the rounding
      // of its exponentials (scaled by the largest component of the function).
      for (int32_t i = 0; i < v.n; ++i) {
        double scale = 0;
        for (int32_t c = 0; c < K; ++c) scale = std::max(scale, std::fabs(v.v[i * K + c]));
        for (int32_t c = 0; c < K; ++c)
          ASSERT_NEAR(values[static_cast<size_t>(starts[p] + i) * K + c], v.v[i * K + c], 1e-14 * scale)
              << "order " << order << " point " << p << " function " << v.index[i] << " component " << c;
      }
      EXPECT_EQ(0, std::memcmp(&index[starts[p]], v.index.data(), sizeof(int32_t) * v.n));
      EXPECT_EQ(0, std::memcmp(&offsets[p * (sys.N + 1)], v.offsets.data(), sizeof(int32_t) * (sys.N + 1)));
    }
  }
}

// check(name) with the fine cut-off of the fixture, a coarse one, and then
// the second s shell of oxygen changed to vanish at the nucleus (c and -c
// on its first two primitives).
template <class F>
void basis_variants(System& sys, F check) {
  check("fine cut-off");
  bas_compute_extents(sys.bas, 1e-4);
  check("coarse cut-off");
  AtomBasis* w = sys.bas->blocks[0];
  for (int32_t s = 0, seen = 0; s < w->nshell; ++s)
    if (w->shell_l[s] == 0 && seen++ == 1)
      for (int32_t j = 0; j < w->nprim; ++j) w->coef1[j * w->nshell + s] = j == 0 ? 0.3 : j == 1 ? -0.3 : 0.0;
  check("vanishing shell");
}

TEST_F(BasisValues, PointFormEqualsItsPlainReferenceBitForBit) {
  // Points: scattered, at each nucleus, beyond every extent, exactly on a
  // primitive's extent and just inside it, with a NaN coordinate; atom
  // lists: all atoms, one atom, none; cut-offs coarse and fine; then a shell
  // whose value vanishes at the nucleus.
  std::vector<double> points = random_numbers(3 * 40, 11);
  for (double& x : points) x *= 5.0;
  for (int32_t a = 0; a < sys.N; ++a)
    for (int c = 0; c < 3; ++c) points.push_back(sys.bas->xyz[3 * a + c]);
  const double* O = sys.bas->xyz;
  const double far[3] = {O[0] + 90.0, O[1], O[2]};
  points.insert(points.end(), far, far + 3);
  const double nan[3] = {O[0], std::nan(""), O[2]};
  points.insert(points.end(), nan, nan + 3);
  const std::vector<std::vector<int32_t>> lists = {list, {0, -1}, {sys.N - 1, -1}, {-1}};
  const AtomBasis* b = sys.bas->blocks[0];
  auto check = [&](const char* what) {
    std::vector<double> table = points;
    for (int32_t j = 0; j < b->nprim; j += 3) {
      const double r = std::sqrt(b->prim_extent[j]);
      const double at[6] = {O[0], O[1] + r, O[2], O[0] + std::nextafter(r, 0.0), O[1], O[2]};
      table.insert(table.end(), at, at + 6);
    }
    const int32_t np = static_cast<int32_t>(table.size() / 3);
    for (int32_t order = 0; order < 4; ++order)
      for (size_t l = 0; l < lists.size(); ++l)
        for (int32_t p = 0; p < np; ++p) {
          const PointValues v = values_at(sys.bas, &table[3 * p], lists[l], order);
          PointValues r = v;
          std::fill(r.v.begin(), r.v.end(), 0.0);
          std::fill(r.index.begin(), r.index.end(), -1);
          std::fill(r.offsets.begin(), r.offsets.end(), -1);
          r.n = grid_basis_values_reference(order, sys.bas, &table[3 * p], lists[l].data(), r.v.data(),
                                            r.index.data(), r.offsets.data());
          ASSERT_EQ(v.n, r.n) << what << " order " << order << " list " << l << " point " << p;
          EXPECT_EQ(0, std::memcmp(v.v.data(), r.v.data(), sizeof(double) * v.v.size()))
              << what << " order " << order << " list " << l << " point " << p;
          EXPECT_EQ(v.index, r.index) << what << " order " << order << " list " << l << " point " << p;
          EXPECT_EQ(v.offsets, r.offsets) << what << " order " << order << " list " << l << " point " << p;
        }
  };
  basis_variants(sys, check);
}

TEST_F(BasisValues, BlockFormsEqualTheReferenceBitForBit) {
  // The chosen form and every form the processor has (without extensions,
  // four and eight points to a vector); block sizes around the four- and
  // eight-point groups and the 64-point batches;
  // points scattered, at the nuclei, clustered at one, beyond every extent,
  // with a NaN coordinate; atom lists all, one, none; then a shell whose value
  // vanishes at the nucleus.
  // Points 80 ... 129 clustered, so that the eight- and four-point groups
  // are taken.
  std::vector<double> pool = block_test_points(sys.bas, sys.N, 130, 21, 5, 7, 66, 80);
  pool[3 * 70 + 1] = std::nan("");
  const std::vector<std::vector<int32_t>> lists = {list, {0, -1}, {-1}};
  using Form = std::function<int32_t(int32_t, const Basis*, const double*, int32_t, const int32_t*, double*,
                                     int32_t*, int32_t*, int32_t*)>;
  struct Out {
    std::vector<double> v;
    std::vector<int32_t> index, offsets, starts;
    int32_t total = 0;
  };
  // Form -1: the chosen one; -2: the generic entry; 0 ... 2 by number.
  auto form_of = [](int32_t form) -> Form {
    if (form == -1) return grid_basis_values_block;
    if (form == -2) return grid_basis_values_block_generic;
    return [form](int32_t order, const Basis* b, const double* p, int32_t np, const int32_t* l, double* v,
                  int32_t* index, int32_t* offsets, int32_t* starts) {
      return grid_basis_values_block_form(form, order, b, p, np, l, v, index, offsets, starts);
    };
  };
  auto run = [&](const Form& f, int32_t order, int32_t np, const std::vector<int32_t>& l) {
    Out o;
    const int32_t K = grid_values_per_function(order), length = static_cast<int32_t>(l.size());
    o.v.assign(static_cast<size_t>(np) * sys.bas->nfunc * K, 0.0);
    o.index.assign(static_cast<size_t>(np) * sys.bas->nfunc, -1);
    o.offsets.assign(static_cast<size_t>(np) * length, -1);
    o.starts.assign(np + 1, -1);
    o.total = f(order, sys.bas, pool.data(), np, l.data(), o.v.data(), o.index.data(), o.offsets.data(),
                o.starts.data());
    return o;
  };
  auto check = [&](const char* what) {
    for (int32_t np : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 63, 64, 65, 75, 130})
      for (int32_t order = 0; order < 4; ++order)
        for (size_t l = 0; l < lists.size(); ++l) {
          const Out r = run(grid_basis_values_block_reference, order, np, lists[l]);
          for (int form = -2; form <= 2; ++form) {
            const Out o = run(form_of(form), order, np, lists[l]);
            if (form >= 0 && o.total == -1) continue;  // not on this processor
            const std::string at = std::string(what) + " form " + std::to_string(form) + " order " +
                                   std::to_string(order) + " points " + std::to_string(np) + " list " +
                                   std::to_string(l);
            ASSERT_EQ(o.total, r.total) << at;
            EXPECT_EQ(0, std::memcmp(o.v.data(), r.v.data(), sizeof(double) * o.v.size())) << at;
            EXPECT_EQ(o.index, r.index) << at;
            EXPECT_EQ(o.offsets, r.offsets) << at;
            EXPECT_EQ(o.starts, r.starts) << at;
          }
        }
  };
  basis_variants(sys, check);
}

TEST_F(BasisValues, PanelsHoldTheBlockValuesBitForBit) {
  // Blocks of 1 ... 64 points: scattered, at the nuclei, beyond every
  // extent, clustered at the first nucleus; atom lists all, one, none; then
  // the shell that vanishes at the nucleus. Every form of the panels gives
  // the same bits; each function stored at a point by the block routine
  // has its value there, every other entry and the padding is zero.
  const std::vector<double> pool = block_test_points(sys.bas, sys.N, 64, 31, 3, 5, 20, 32);
  const std::vector<std::vector<int32_t>> lists = {list, {0, -1}, {-1}};
  const int32_t nbf = sys.bas->nfunc;
  auto check = [&](const char* what) {
    for (int32_t np : {1, 3, 4, 5, 17, 21, 33, 48, 63, 64})
      for (int32_t order = 0; order < 2; ++order)
        for (size_t l = 0; l < lists.size(); ++l) {
          // Points from the far one on for the small blocks, the cluster
          // for the large ones.
          const double* points = &pool[3 * (np <= 21 ? 20 : 64 - np)];
          const int32_t K = grid_values_per_function(order), ldp = 68, width = (np + 3) & ~3;
          std::vector<double> v(static_cast<size_t>(np) * nbf * K);
          std::vector<int32_t> index(static_cast<size_t>(np) * nbf), offsets(np * lists[l].size()), starts(np + 1);
          grid_basis_values_block(order, sys.bas, points, np, lists[l].data(), v.data(), index.data(),
                                  offsets.data(), starts.data());
          std::vector<double> first;
          for (int form = -1; form <= 2; ++form) {
            std::vector<double> panel(static_cast<size_t>(K) * nbf * ldp, -1.0);
            std::vector<int32_t> functions(nbf, -1);
            double* planes[4];
            for (int32_t c = 0; c < K; ++c) planes[c] = panel.data() + static_cast<size_t>(c) * nbf * ldp;
            const int32_t Kb =
                form < 0 ? grid_basis_panels(order, sys.bas, points, np, lists[l].data(), planes, ldp, width,
                                             functions.data())
                         : grid_basis_panels_form(form, order, sys.bas, points, np, lists[l].data(), planes, ldp,
                                                  width, functions.data());
            if (Kb == -1) continue;  // not on this processor
            const std::string at = std::string(what) + " form " + std::to_string(form) + " order " +
                                   std::to_string(order) + " points " + std::to_string(np) + " list " +
                                   std::to_string(l);
            std::vector<int32_t> stored(index.begin(), index.begin() + starts[np]);
            std::sort(stored.begin(), stored.end());
            stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
            ASSERT_EQ(std::vector<int32_t>(functions.begin(), functions.begin() + Kb), stored) << at;
            for (int32_t j = 0; j < Kb; ++j)
              for (int32_t c = 0; c < K; ++c) {
                const double* row = planes[c] + static_cast<size_t>(j) * ldp;
                for (int32_t p = 0; p < width; ++p) {
                  double expected = 0.0;
                  for (int32_t k = p < np ? starts[p] : 0; p < np && k < starts[p + 1]; ++k)
                    if (index[k] == functions[j]) expected = v[static_cast<size_t>(k) * K + c];
                  ASSERT_TRUE(row[p] == expected)
                      << at << " function " << functions[j] << " component " << c << " point " << p;
                }
              }
            panel.resize(static_cast<size_t>(K) * nbf * ldp);
            if (first.empty()) first = panel;
            EXPECT_EQ(0, std::memcmp(first.data(), panel.data(), sizeof(double) * panel.size())) << at;
          }
        }
  };
  basis_variants(sys, check);
}

TEST_F(BasisValues, PointDensitiesAndTheirDerivatives) {
  const int64_t n = sys.bas->nfunc;
  std::vector<double> D = random_numbers(n * (n + 1) / 2, 3);
  auto density = [&](const double* p, double* rho, double* g, double* H, double* T) {
    const PointValues v = values_at(sys.bas, p, list, 3);
    grid_point_density_order3(rho, g, H, T, D.data(), v.v.data(), v.index.data(), 20, v.n);
  };
  const double p0[3] = {0.5, -0.2, 0.3};
  double rho, g[3], H[6], T[10];
  density(p0, &rho, g, H, T);
  // rho = sum D(mu, nu) phi_mu phi_nu directly.
  const PointValues v = values_at(sys.bas, p0, list, 2);
  double direct = 0;
  for (int32_t i = 0; i < v.n; ++i)
    for (int32_t j = 0; j < v.n; ++j) {
      const int64_t a = std::max(v.index[i], v.index[j]), b = std::min(v.index[i], v.index[j]);
      direct += D[a * (a + 1) / 2 + b] * v.v[10 * i] * v.v[10 * j];
    }
  EXPECT_NEAR(rho, direct, 1e-13 * (1 + std::fabs(rho)));
  // Lower orders agree with the higher ones.
  double r1, g1[3], r2, g2[3], H2[6], r0;
  grid_point_density_order0(&r0, D.data(), v.v.data(), v.index.data(), 10, v.n);
  grid_point_density_order1(&r1, g1, D.data(), v.v.data(), v.index.data(), 10, v.n);
  grid_point_density_order2(&r2, g2, H2, D.data(), v.v.data(), v.index.data(), 10, v.n);
  EXPECT_EQ(r0, r1);
  EXPECT_EQ(r1, r2);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(g1[a], g2[a]);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(H2[k], H[k], 1e-14 * (1 + std::fabs(H[k])));
  // Central differences: gradient of rho, Hessian of g, third of H.
  const double h = 1e-5;
  const int hx[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};  // packed a >= b
  for (int a = 0; a < 3; ++a) {
    double pp[3] = {p0[0], p0[1], p0[2]}, pm[3] = {p0[0], p0[1], p0[2]};
    pp[a] += h;
    pm[a] -= h;
    double rp, gp[3], Hp[6], Tp[10], rm, gm[3], Hm[6], Tm[10];
    density(pp, &rp, gp, Hp, Tp);
    density(pm, &rm, gm, Hm, Tm);
    EXPECT_NEAR((rp - rm) / (2 * h), g[a], 1e-8 * (1 + std::fabs(g[a])));
    for (int b = 0; b < 3; ++b) {
      EXPECT_NEAR((gp[b] - gm[b]) / (2 * h), H[hx[a][b]], 1e-8 * (1 + std::fabs(H[hx[a][b]])));
      for (int c = 0; c <= b; ++c) {
        // third packed index of the sorted triple (a, b, c), largest first.
        int s[3] = {a, b, c};
        std::sort(s, s + 3);
        const int k = s[2] * (s[2] + 1) * (s[2] + 2) / 6 + s[1] * (s[1] + 1) / 2 + s[0];
        EXPECT_NEAR((Hp[hx[b][c]] - Hm[hx[b][c]]) / (2 * h), T[k], 1e-7 * (1 + std::fabs(T[k])));
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
