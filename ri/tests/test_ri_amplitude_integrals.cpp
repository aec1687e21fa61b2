// The fitted-integral transformation of the amplitude methods on water
// (cc-pVDZ, cc-pVDZ-RI fitting set): with the identity metric every class is
// the plain sum over fitting functions of its three-index factors, in the
// layouts of the conventional transformation; with the inverse square root
// of the metric the MP2 energy from "ci.Rvvoo" is the published RI-MP2
// value, all electrons and with the oxygen 1s frozen, and every class is the
// conventional one to the fitting error.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/tensor/records.h"
#include "correlation/tests/transform_test_support.h"
#include "linalg/eigen.h"
#include "correlation/ri_amplitude_integrals.h"
#include "ri/tests/ri_hf_test_support.h"
#include "scf/hf_scf.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

const char* const kOutputs[] = {"ci.Fno",   "ci.Fnv",   "ci.Foo",   "ci.Fvo",   "ci.Fvv",  "ci.eo",
                                "ci.ev",    "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                                "ci.Rvvvv", "ci.Rmno",  "ci.Rmnv",  "ci.Rmoo",  "ci.Rmvo",  "ci.Rmvv"};

struct Water {
  RiHfSystem s;
  double scf = 0;
  Water() {
    s.load({{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}},
           "cc-pvdz-ri.bas");
    double e1, ej, ek;
    printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                    "scfZ", &scf, &e1, &ej, &ek, &s.nuclear, 5, 5, s.n, 0, 1, 1e-10, 80);
    });
    const int64_t M = s.M, mm = M * (M + 1) / 2;
    // The metric V (third triangle of "VMM"), its inverse square root and
    // the identity, packed.
    std::vector<double> V = get("VMM", mm, 2 * mm), vec(M * M), w(M), half(mm, 0.0), one(mm, 0.0);
    la_eigen_symmetric(V.data(), vec.data(), w.data(), s.M);
    for (int64_t r = 0, k = 0; r < M; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k) {
        for (int64_t e = 0; e < M; ++e) half[k] += vec[e * M + r] * vec[e * M + c] / std::sqrt(w[e]);
        one[k] = r == c ? 1.0 : 0.0;
      }
    declare("Ahalf", mm);
    put("Ahalf", half);
    declare("Aone", mm);
    put("Aone", one);
  }
  // Declares the outputs (after freeing earlier ones) and transforms.
  void transform(const char* metric, int Nc, int singles) {
    const int N = s.n, No = 5 - Nc, Nv = s.n - 5;
    // The store frees its newest records first.
    for (int k = static_cast<int>(std::size(kOutputs)) - 1; k >= 0; --k)
      if (rec_exists(kOutputs[k])) rec_free(kOutputs[k]);
    ten_size_record("ci.Fno", N, No, 0, 0, 1);
    ten_size_record("ci.Fnv", N, Nv, 0, 0, 1);
    ten_size_record("ci.Foo", No, No, 0, 0, 1);
    ten_size_record("ci.Fvo", Nv, No, 0, 0, 1);
    ten_size_record("ci.Fvv", Nv, Nv, 0, 0, 1);
    ten_size_record("ci.eo", No, 1, 0, 0, 1);
    ten_size_record("ci.ev", Nv, 1, 0, 0, 1);
    ten_size_record("ci.Roooo", No, No, No, No, 1);
    ten_size_record("ci.Rvooo", Nv, No, No, No, 1);
    ten_size_record("ci.Rvvoo", Nv, Nv, No, No, 1);
    ten_size_record("ci.Rvovo", Nv, Nv, No, No, 1);
    ten_size_record("ci.Rvvvo", Nv, Nv, Nv, No, 1);
    ten_size_record("ci.Rvvvv", Nv, Nv, Nv, Nv, 1);
    put("ci.Rvooo", std::vector<double>(int64_t{Nv} * No * No * No, 7.0));
    put("ci.Fvo", std::vector<double>(int64_t{Nv} * No, 7.0));
    printed([&] {
      ten_transform_integrals_ri("VMNN", "IMNN", metric, "Fa", "Ca", "ci.Fno", "ci.Fnv", "ci.Foo", "ci.Fvo", "ci.Fvv",
                                 "ci.eo", "ci.ev", "ci.Rmno", "ci.Rmnv", "ci.Rmoo", "ci.Rmvo", "ci.Rmvv", "ci.Roooo",
                                 "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Rvvvv", s.M, N, Nc, No, Nv,
                                 singles);
    });
  }
};

Water& water_system() {
  static Water w;
  return w;
}

double mp2(int No, int Nv) {
  const std::vector<double> R = get("ci.Rvvoo", int64_t{Nv} * Nv * No * No), eo = get("ci.eo", No), ev = get("ci.ev", Nv);
  double E = 0;
  for (int j = 0; j < No; ++j)
    for (int i = 0; i < No; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          const double x = R[a + Nv * (b + Nv * (i + int64_t{No} * j))], y = R[b + Nv * (a + Nv * (i + int64_t{No} * j))];
          E += x * (2 * x - y) / (eo[i] + eo[j] - ev[a] - ev[b]);
        }
  return E;
}

TEST(RiAmplitudeIntegrals, MetricInverseSquareRootGivesThePublishedRiMp2Energies) {
  Water& w = water_system();
  EXPECT_NEAR(w.scf, -76.02679869744694, 1e-8);
  const double want[2] = {-76.23074344917435, -76.22840470097793};
  for (int Nc : {0, 1}) {
    w.transform("Ahalf", Nc, 0);
    EXPECT_NEAR(w.scf + mp2(5 - Nc, w.s.n - 5), want[Nc], 1e-8) << Nc;
    // The orbital energies are the SCF ones.
    const std::vector<double> e = get("ea", w.s.n), eo = get("ci.eo", 5 - Nc), ev = get("ci.ev", w.s.n - 5);
    for (int i = Nc; i < 5; ++i) EXPECT_NEAR(eo[i - Nc], e[i], 1e-9);
    for (int a = 0; a < w.s.n - 5; ++a) EXPECT_NEAR(ev[a], e[5 + a], 1e-9);
    // Without singles the singles classes are left alone.
    EXPECT_EQ(get("ci.Rvooo", 1)[0], 7.0);
    EXPECT_EQ(get("ci.Fvo", 1)[0], 7.0);
  }
}

TEST(RiAmplitudeIntegrals, IdentityMetricGivesPlainSumsInTheConventionalLayouts) {
  Water& w = water_system();
  const int Nc = 1, No = 4, Nv = w.s.n - 5, M = w.s.M;
  w.transform("Aone", Nc, 1);
  const std::vector<double> Boo = get("ci.Rmoo", int64_t{M} * No * No), Bvo = get("ci.Rmvo", int64_t{M} * Nv * No),
                            Bvv = get("ci.Rmvv", int64_t{M} * Nv * Nv);
  auto oo = [&](int m, int p, int q) { return Boo[m + int64_t{M} * (p + int64_t{No} * q)]; };
  auto vo = [&](int m, int p, int q) { return Bvo[m + int64_t{M} * (p + int64_t{Nv} * q)]; };
  auto vv = [&](int m, int p, int q) { return Bvv[m + int64_t{M} * (p + int64_t{Nv} * q)]; };
  const std::vector<double> Roooo = get("ci.Roooo", int64_t{No} * No * No * No),
                            Rvooo = get("ci.Rvooo", int64_t{Nv} * No * No * No),
                            Rvvoo = get("ci.Rvvoo", int64_t{Nv} * Nv * No * No),
                            Rvovo = get("ci.Rvovo", int64_t{Nv} * Nv * No * No),
                            Rvvvo = get("ci.Rvvvo", int64_t{Nv} * Nv * Nv * No),
                            Rvvvv = get("ci.Rvvvv", int64_t{Nv} * Nv * Nv * Nv);
  double err = 0, sym = 0;
  auto check = [&](double got, auto&& f) {
    double v = 0;
    for (int m = 0; m < M; ++m) v += f(m);
    err = std::max(err, std::fabs(got - v));
  };
  for (int i = 0; i < No; ++i)
    for (int j = 0; j < No; ++j) {
      for (int k = 0; k < No; ++k)
        for (int l = 0; l < No; ++l)
          check(Roooo[l + No * (k + No * (j + No * i))], [&](int m) { return oo(m, l, j) * oo(m, k, i); });
      for (int k = 0; k < No; ++k)
        for (int a = 0; a < Nv; ++a)
          check(Rvooo[a + Nv * (k + No * (j + No * i))], [&](int m) { return vo(m, a, j) * oo(m, k, i); });
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          const int64_t p = a + Nv * (b + Nv * (j + int64_t{No} * i)), q = b + Nv * (a + Nv * (i + int64_t{No} * j));
          check(Rvvoo[p], [&](int m) { return vo(m, a, j) * vo(m, b, i); });
          check(Rvovo[p], [&](int m) { return vv(m, a, b) * oo(m, j, i); });
          sym = std::max({sym, std::fabs(Rvvoo[p] - Rvvoo[q]), std::fabs(Rvovo[p] - Rvovo[q])});
        }
    }
  for (int i = 0; i < No; ++i)
    for (int c = 0; c < Nv; c += 3)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          check(Rvvvo[a + Nv * (b + Nv * (c + int64_t{Nv} * i))], [&](int m) { return vv(m, a, c) * vo(m, b, i); });
  for (int d = 0; d < Nv; d += 4)
    for (int c = 0; c < Nv; c += 3)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a)
          check(Rvvvv[a + Nv * (b + Nv * (c + int64_t{Nv} * d))], [&](int m) { return vv(m, a, c) * vv(m, b, d); });
  EXPECT_LT(err, 1e-12);
  EXPECT_LT(sym, 1e-12);
  EXPECT_NE(get("ci.Fvo", 1)[0], 7.0);
}

// The fitted classes approximate the conventional ones element by element
// (the same layouts) to the fitting error (root mean square below 1e-3 Eh),
// and the Fock blocks are the same.  Last in this file: it leaves the
// conventional records after the fitted ones in the store.
TEST(RiAmplitudeIntegrals, ClassesMatchTheConventionalTransformationToTheFittingError) {
  Water& w = water_system();
  const int N = w.s.n, Nc = 1, No = 4, Nv = N - 5;
  // The fitted classes first (the store frees its newest records first),
  // then the conventional transformation into "cv." records.
  w.transform("Ahalf", Nc, 1);
  const char* const kClasses[] = {"Foo", "Fvv", "Fvo", "Roooo", "Rvooo", "Rvvoo", "Rvovo", "Rvvvo", "Rvvvv"};
  std::vector<std::vector<double>> fitted;
  for (const char* cls : kClasses) {
    const std::string name = std::string("ci.") + cls;
    int64_t bytes = 0;
    for (const auto& r : transform_test::closed_classes(N, Nc, No, Nv))
      if (r.name == name) bytes = int64_t{r.a} * r.b * r.c * r.d;
    if (cls[0] == 'F') bytes = int64_t{cls[1] == 'o' ? No : Nv} * (cls[2] == 'o' ? No : Nv);
    fitted.push_back(get(name.c_str(), bytes));
  }
  std::vector<std::string> names;
  for (const auto& r : transform_test::closed_classes(N, Nc, No, Nv)) {
    names.push_back("cv." + r.name.substr(3));
    if (!rec_exists(names.back().c_str())) ten_size_record(names.back().c_str(), r.a, r.b, r.c, r.d, 1);
  }
  const struct {
    const char* name;
    int64_t n;
  } fock[] = {{"cv.Fnc", int64_t{N} * Nc}, {"cv.Fno", int64_t{N} * No}, {"cv.Fnv", int64_t{N} * Nv},
              {"cv.Fcc", int64_t{Nc} * Nc}, {"cv.Foc", int64_t{No} * Nc}, {"cv.Fvc", int64_t{Nv} * Nc},
              {"cv.Foo", int64_t{No} * No}, {"cv.Fvo", int64_t{Nv} * No}, {"cv.Fvv", int64_t{Nv} * Nv},
              {"cv.ec", Nc},                {"cv.eo", No},               {"cv.ev", Nv}};
  for (const auto& f : fock)
    if (!rec_exists(f.name)) declare(f.name, f.n);
  ClosedTransformNames cv;
  const char** slots[] = {&cv.Fnc,   &cv.Fno,   &cv.Fnv,   &cv.Fcc,   &cv.Foc,   &cv.Fvc,   &cv.Foo,   &cv.Fvo,
                          &cv.Fvv,   &cv.ec,    &cv.eo,    &cv.ev,    &cv.Rnnno, &cv.Rnnnv, &cv.Rnnoo, &cv.Rnono,
                          &cv.Rnvno, &cv.Rnvnv, &cv.Rnooo, &cv.Rnvoo, &cv.Rnovo, &cv.Rnvvo, &cv.Rnvvv, &cv.Roooo,
                          &cv.Rvooo, &cv.Rvvoo, &cv.Rvovo, &cv.Rvvvo, &cv.Rvvvv};
  std::vector<std::string> all;
  for (const char** slot : slots) all.push_back("cv." + std::string(*slot).substr(3));
  for (size_t k = 0; k < std::size(slots); ++k) *slots[k] = all[k].c_str();
  printed([&] { ten_transform_integrals("VNNNN", "Fa", "Ca", cv, N, Nc, No, Nv, 1, 4, 0); });
  const struct {
    const char* cls;
    int64_t n;
    double tolerance;
  } classes[] = {{"Foo", int64_t{No} * No, 1e-10},           {"Fvv", int64_t{Nv} * Nv, 1e-10},
                 {"Fvo", int64_t{Nv} * No, 1e-10},           {"Roooo", int64_t{No} * No * No * No, 1e-4},
                 {"Rvooo", int64_t{Nv} * No * No * No, 1e-4}, {"Rvvoo", int64_t{Nv} * Nv * No * No, 1e-3},
                 {"Rvovo", int64_t{Nv} * Nv * No * No, 1e-3}, {"Rvvvo", int64_t{Nv} * Nv * Nv * No, 5e-3},
                 {"Rvvvv", int64_t{Nv} * Nv * Nv * Nv, 5e-2}};
  for (size_t k = 0; k < std::size(classes); ++k) {
    const auto& c = classes[k];
    const std::vector<double>& ri = fitted[k];
    ASSERT_EQ(static_cast<int64_t>(ri.size()), c.n) << c.cls;
    const std::vector<double> conv = get((std::string("cv.") + c.cls).c_str(), c.n);
    double err = 0, big = 0, rms = 0;
    for (int64_t k = 0; k < c.n; ++k) {
      err = std::max(err, std::fabs(ri[k] - conv[k]));
      big = std::max(big, std::fabs(conv[k]));
      rms += (ri[k] - conv[k]) * (ri[k] - conv[k]);
    }
    // The largest deviations are those of the highest virtual orbitals,
    // which an MP2 fitting set describes least well; a layout error would
    // show as deviations of the size of the integrals everywhere.
    EXPECT_LT(err, c.tolerance) << c.cls;
    EXPECT_LT(std::sqrt(rms / c.n), 1e-3) << c.cls;
    if (c.cls[0] == 'R') { EXPECT_GT(big, 0.15) << c.cls; }
  }
}

}  // namespace
}  // namespace kelvane
