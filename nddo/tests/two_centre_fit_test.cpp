// Two-centre one-electron parameters of a constructed pair (hydrogen-like A
// with s o and v shells, carbon-like B with s, p o and s, p, d v shells):
// the counts, and the fitted functions reproduce the Gaussian overlap, the
// one-electron blocks between and on the atoms, and the pair energy at a
// distance between the scan points; the list fits with and without a tail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/two_centre_fit.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t tri(int64_t n) { return n * (n + 1) / 2; }

TEST(NddoTwoCentreFit, FittedFunctionsReproduceTheDiatomic) {
  angular_test::ensure_pool();
  species_test::Fixture fx;
  // Two atoms of the hydrogen-like species (s o and s v shells): every class
  // has one parameter and both field classes (ii, jj) are fitted.
  NddoSpecies A = *fx.Y;
  A.atom = 1;
  const NddoSpecies& B = A;
  auto pair = std::make_unique<NddoPair>();
  std::memset(pair.get(), 0, sizeof(NddoPair));
  testing::internal::CaptureStdout();
  nddo_fit_two_centre(&A, &B, pair.get(), nullptr, 1e-6);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("(1,1)\n Nooii=1 Noojj=1 Nooij=1\n Nvoii=1 Nvojj=1 Nvoij=1 Novij=1\n Nvvii=1 Nvvjj=1 Nvvij=1\n", 0),
            0u)
      << out.substr(0, 200);
  for (int32_t k = 0; k < 14; ++k) EXPECT_EQ(pair->count[k], 1) << k;
  const double r = 2.3;
  const double xa[3] = {0.0, 0.0, 0.5 * r}, xb[3] = {0.0, 0.0, -0.5 * r}, xyz[6] = {0, 0, 0.5 * r, 0, 0, -0.5 * r};
  const NddoSpecies* both[2] = {&A, &B};
  // Diatomic order: o of A, o of B, v of A, v of B.
  std::vector<double> S(10), H(10), lone(3);
  nddo_overlap_matrix(S.data(), xyz, both, 2, 1);
  nddo_core_hamiltonian(H.data(), xyz, both, 1.0, 0, 2, 1);
  const double origin[3] = {0.0, 0.0, 0.0};
  const NddoSpecies* one[1] = {&A};
  nddo_core_hamiltonian(lone.data(), origin, one, 1.0, 1, 1, 1);
  const auto el = [](const std::vector<double>& M, int64_t p, int64_t q) { return M[p >= q ? tri(p) + q : tri(q) + p]; };
  const auto value = [&](int32_t list) {
    double f;
    nddo_eval_pair_function(&f, nullptr, pair->functions + nddo_pair_list_start(list), r);
    return f;
  };
  // (list, row, column) in the diatomic order; field classes minus the lone
  // atom's element.
  struct Element {
    int32_t list, p, q;
    bool overlap;
    double lone;
  };
  for (const Element& e : {Element{0, 1, 0, true, 0.0}, Element{1, 1, 2, true, 0.0}, Element{2, 3, 0, true, 0.0},
                           Element{3, 3, 2, true, 0.0}, Element{4, 1, 0, false, 0.0}, Element{5, 1, 2, false, 0.0},
                           Element{6, 3, 0, false, 0.0}, Element{7, 3, 2, false, 0.0},
                           Element{8, 0, 0, false, lone[0]}, Element{9, 0, 2, false, lone[1]},
                           Element{10, 2, 2, false, lone[2]}, Element{11, 1, 1, false, lone[0]},
                           Element{12, 1, 3, false, lone[1]}, Element{13, 3, 3, false, lone[2]}})
    EXPECT_NEAR(value(e.list), el(e.overlap ? S : H, e.p, e.q) - e.lone, 2e-5) << nddo_pair_list_name(e.list);
  // The pair energy with its Coulomb term nA nB / r (as the reader sets q).
  NddoFunction2 eij = pair->eij;
  eij.q = static_cast<double>(A.nel) * B.nel;
  double E = 0.0;
  nddo_atom_pair_repulsion(&E, xa, xb, &A, &B, 1.0, 0);
  EXPECT_NEAR(nddo_pair_energy_value(&eij, r), -E + eij.q / r, 2e-5);
}

TEST(NddoTwoCentreFit, CurveListsWithAndWithoutTail) {
  angular_test::ensure_pool();
  std::vector<double> r(40), w(40, 1.0), curves(80), table(80);
  for (int32_t k = 0; k < 40; ++k) {
    r[k] = 0.3 + 0.25 * k;
    curves[k] = 0.7 * std::exp(-1.1 * r[k]) * (1.0 + 0.3 * r[k]);
    curves[40 + k] = 0.0;
  }
  table = curves;
  std::vector<NddoFunction2> rec(2);
  testing::internal::CaptureStdout();
  nddo_fit_function2_list(rec.data(), curves.data(), r.data(), w.data(), 0.5, 4.0, 48, 40, 15, 2, 1e-9);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rec[1].n, 0);  // a zero curve gets no function
  for (int32_t k = 0; k < 40; k += 7) {
    double f;
    nddo_eval_pair_function(&f, nullptr, &rec[0], r[k]);
    EXPECT_NEAR(f, curves[k], 1e-7);
  }
  testing::internal::CaptureStdout();
  nddo_fit_function2_list_with_tail(rec.data(), table.data(), curves.data(), r.data(), w.data(), 0.5, 4.0, 48, 40, 40,
                                    15, 2, 1e-9);
  out = testing::internal::GetCapturedStdout();
  char line[64];
  std::snprintf(line, sizeof line, "   0: m=0 cm=%13.10lf\n", curves[0]);  // the largest value is the first
  EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 200);
  EXPECT_NE(out.find("   1: m=0 cm= 0.0000000000\n"), std::string::npos);
  EXPECT_EQ(rec[0].m, 1);
  EXPECT_EQ(rec[1].q, 0.0);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(NddoTwoCentreFit, NonFiniteFitStopsNamingClassAndParameter) {
  NddoFunction2 rec{};
  rec.n = 2;
  rec.a = 1.2;
  rec.c[0] = 0.5;
  rec.c[1] = -0.25;
  rec.c[5] = std::nan("");  // beyond n: not part of the function
  nddo_check_fitted_record(&rec, 1e-4, "fooij", 3, 1, 6);
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  for (int32_t bad = 0; bad < 3; ++bad) {
    NddoFunction2 r = rec;
    double error = 1e-4;
    if (bad == 0) r.c[1] = std::nan("");
    if (bad == 1) r.a = INFINITY;
    if (bad == 2) error = std::nan("");
    testing::internal::CaptureStdout();
    EXPECT_THROW(nddo_check_fitted_record(&r, error, "fooij", 3, 1, 6), std::runtime_error) << bad;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" NDDO pair (1,6): the fit of class fooij parameter 3 is not finite"), std::string::npos)
        << out;
  }
  run_fatal_stop_hook = nullptr;
}

}  // namespace
}  // namespace kelvane
