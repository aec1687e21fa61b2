// The sparse reference energy against the dense one (every pair in the
// pattern, every atom in every environment) and its gradient against central
// differences; a pattern without a self entry drops that atom's own terms.
#include "qmmodel/sparse_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/reference_terms.h"
#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

// H, C, O, H, not in one plane (bohr); the two hydrogens test the order of
// equal atomic numbers.
const int32_t kZSparseReference[4] = {1, 6, 8, 1};
const double kXyzSparseReference[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};
constexpr int32_t kNSparseReference = 4;

struct Patterns {
  std::vector<int32_t> cols, starts{0}, env, env_starts{0};
  explicit Patterns(bool self = true) {
    for (int32_t i = 0; i < kNSparseReference; ++i) {
      for (int32_t j = 0; j <= i; ++j)
        if (j != i || self) cols.push_back(j);
      starts.push_back(static_cast<int32_t>(cols.size()));
      for (int32_t j = 0; j < kNSparseReference; ++j) env.push_back(j);
      env_starts.push_back(static_cast<int32_t>(env.size()));
    }
  }
  double energy(QmData* d, const double* xyz) const {
    double e = -1;
    qm_sparse_sum_reference_energy(&e, xyz, kZSparseReference, d, cols.data(), starts.data(), env.data(), env_starts.data(), kNSparseReference);
    return e;
  }
};

QmData* data_sparse_reference() {
  QmData* d = qm_test_load("third_set.qmdata");
  if (d == nullptr) return d;
  // The sparse path has no three-centre terms and always takes exchange in
  // the reference repulsion.
  qm_set_head_int(d, qm_head::kEMode, 0);
  qm_set_head_int(d, qm_head::kKFlag, 1);
  return d;
}

TEST(QmSparseReference, EnergyAndGradientEqualTheDenseOnes) {
  QmData* d = data_sparse_reference();
  ASSERT_NE(d, nullptr);
  const Patterns p;
  double dense = 0;
  qm_eval_reference_energy(&dense, kXyzSparseReference, kZSparseReference, d, kNSparseReference, 0);
  const double sparse = p.energy(d, kXyzSparseReference);
  EXPECT_NEAR(sparse, dense, 1e-12 * std::fabs(dense));
  std::vector<double> g(3 * kNSparseReference, 0.0), gd(3 * kNSparseReference, 0.0);
  qm_sparse_add_reference_gradient(g.data(), kXyzSparseReference, kZSparseReference, d, p.cols.data(), p.starts.data(), p.env.data(),
                                   p.env_starts.data(), kNSparseReference);
  qm_eval_reference_gradient(gd.data(), kXyzSparseReference, kZSparseReference, d, kNSparseReference);
  const double h = 1e-4;
  for (int32_t c = 0; c < 3 * kNSparseReference; ++c) {
    EXPECT_NEAR(g[c], gd[c], 1e-12) << c;
    std::vector<double> x(kXyzSparseReference, kXyzSparseReference + 3 * kNSparseReference);
    x[c] += h;
    const double ep = p.energy(d, x.data());
    x[c] -= 2 * h;
    const double em = p.energy(d, x.data());
    EXPECT_NEAR(g[c], (ep - em) / (2 * h), 1e-7) << c;
  }
}

TEST(QmSparseReference, RowsWithoutTheSelfEntryDropTheAtomTerms) {
  QmData* d = data_sparse_reference();
  ASSERT_NE(d, nullptr);
  // Pairs only: the dense pair terms without the neighbour changes cannot be
  // asked alone, so compare with the sum of the one-atom energies removed.
  const Patterns all, pairs(false);
  double atoms = 0;
  for (int32_t i = 0; i < kNSparseReference; ++i) {
    double e;
    qm_eval_reference_energy(&e, kXyzSparseReference + 3 * i, kZSparseReference + i, d, 1, 0);
    atoms += e;
  }
  double neighbours = 0;
  {
    // The neighbour changes: the full energy less pairs-only less atoms.
    Patterns lonely;
    lonely.env.clear();
    lonely.env_starts.assign(1, 0);
    for (int32_t i = 0; i < kNSparseReference; ++i) {
      lonely.env.push_back(i);  // only itself: no neighbour change
      lonely.env_starts.push_back(i + 1);
    }
    neighbours = all.energy(d, kXyzSparseReference) - lonely.energy(d, kXyzSparseReference);
    EXPECT_NEAR(lonely.energy(d, kXyzSparseReference) - pairs.energy(d, kXyzSparseReference), atoms, 1e-12 * std::fabs(atoms));
  }
  EXPECT_NE(neighbours, 0.0);
}

}  // namespace
}  // namespace kelvane
