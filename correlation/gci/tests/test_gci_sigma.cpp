// The direct sigma build through records: H x at the given row, every class
// block written (zeros for a zero trial vector), other rows untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using gci_test::put;

// Runs the sigma build on random integrals for small spaces and compares each row with a product
// over explicit determinants. The build reads the internal lists from a record, while the
// reference evaluates matrix elements from the full lists, so the two routes share little. Inputs
// and outputs pass through records that are freed per case, and the pool must end at its starting
// level.
TEST(GciSigma, RecordRowsHoldTheProductOfTheTrialRows) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level;
  };
  const Case cases[] = {{2, 2, 3, 1, 1, 4}, {1, 2, 2, 1, 1, 1}, {2, 0, 3, 0, 0, 2}, {0, 3, 2, 2, 1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << k.no << " nf=" << k.nf << " nv=" << k.nv << " level=" << k.level);
    const int c = k.no + k.nf, m = k.nv, n = c + m;
    const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 300 + n);
    const GciSpace s = gci_make_space(k.no, k.nf, k.na, k.nb, k.nv, k.level);
    const int w = s.wa() + s.wb();
    std::vector<int32_t> ko(s.nto() * w + 1), kn(s.nt() * w + 1);
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, k.no, k.nf,
                    k.na, k.nb, k.nv, k.level);
    const int64_t N = s.nt();
    // The length derived from the internal offsets and classes must equal the determinant count,
    // since N sets the row stride of both records.
    ASSERT_EQ(gci_vector_length(s.nto_offset, s.classes, s.nclass, m), N);
    ci_oracle::Random rnd(N);
    // The 7.0 fill exposes skipped blocks: row 0 has a zero trial vector, so its result must be
    // zero and a leftover 7 would show.
    std::vector<double> trial(3 * N, 0.0), sigma(3 * N, 7.0);
    for (int64_t e = 0; e < N; ++e) trial[N + e] = rnd.next();
    // Row 2 is nonzero in class 0 only, which isolates the coupling from that class to the others.
    for (int64_t e = 0; e < s.nt_offset[1]; ++e) trial[2 * N + e] = rnd.next();
    put("t.h", x.h);
    put("t.r", x.v);
    put("t.k", ko);
    put("t.x", trial);
    put("t.y", sigma);
    testing_support::printed([&] {
      // Rows are built one at a time, so a write outside the given row would spoil a neighbour.
      for (int row = 0; row < 3; ++row)
        gci_sigma_class_pairs("t.y", "t.x", "t.h", "t.r", "t.k", s.nto_offset, s.classes, n, s.wa(), s.wb(), c,
                              s.nclass, row, row);
    });
    rec_read("t.y", 0, sigma.data(), 8 * 3 * N);
    EXPECT_LT(gci_test::worst_sigma_deviation(sigma, trial, N,
                                              [&](int64_t col, int64_t r) {
                                                return gci_determinant_element(x.h.data(), x.v.data(), &kn[col * w],
                                                                               &kn[r * w], s.wa(), s.wb());
                                              }),
              1e-12);
    for (const char* name : {"t.y", "t.x", "t.k", "t.r", "t.h"}) rec_free(name);
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
