// The four o/v blocks of a third atom's potential in one pass against the
// per-block reference, element by element: on the shipped set's species (s
// and p shells, 1s cores, H with s only) over triangles of the derivation's
// grid, with the exchange on and off, and on hand-made species with d
// shells and without v sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/tests/shipped_species_util.h"
#include "nddo/third_atom_classes.h"
#include "nddo/triple_grids.h"

namespace kelvane {
namespace {

using species_test::shipped_species;

// Largest difference of the four blocks at once from the per-block routine
// over the given geometries, relative to the Cauchy-Schwarz size of the
// nucleus term, sqrt(<p|Z/r_C|p> <q|Z/r_C|q>) over the functions: the block
// is a sum of terms of opposite signs (nucleus against electrons), each far
// larger than it at a distance or between o and v functions.
double largest_difference(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c,
                          const std::vector<const double*>& geometries, double fraction) {
  double worst = 0.0;
  for (const double* x : geometries) {
    std::vector<double> fast(4 * kNddoClassBlockStride, 0.0), ref(kNddoClassBlockStride);
    std::vector<double> naa(kNddoClassBlockStride), nbb(kNddoClassBlockStride);
    nddo_third_atom_potential_classes(fast.data(), x, x + 3, x + 6, a, b, c, fraction);
    for (int32_t cls = 0; cls < 4; ++cls) {
      const int32_t av = cls & 1, bv = cls >> 1;
      const int32_t nA = av ? a->nv : a->no, nB = bv ? b->nv : b->no;
      if (nA * nB == 0) continue;
      nddo_third_atom_potential_block(ref.data(), x, x + 3, x + 6, a, b, c, fraction, av, bv, 0);
      nddo_nuclear_attraction_block(naa.data(), x, x, x + 6, a, a, c, av, av, 0);
      nddo_nuclear_attraction_block(nbb.data(), x + 3, x + 3, x + 6, b, b, c, bv, bv, 0);
      double size = 0.0;
      for (int32_t q = 0; q < nB; ++q)
        for (int32_t p = 0; p < nA; ++p)
          size = std::max(size, std::sqrt(std::fabs(naa[p * nA + p] * nbb[q * nB + q])));
      for (int32_t e = 0; e < nA * nB; ++e)
        worst = std::max(worst, std::fabs(fast[cls * kNddoClassBlockStride + e] - ref[e]) / size);
    }
  }
  return worst;
}

TEST(NddoThirdAtomClasses, FourBlocksAtOnceEqualThePerBlockReference) {
  angular_test::ensure_pool();
  for (const int32_t z : {1, 6, 7, 8}) ASSERT_NE(shipped_species(z), nullptr) << z;
  // Triples (A, B | C) with A the smaller atomic number, as the derivation
  // forms them; C also A or B.
  const int32_t triples[][3] = {{1, 1, 1}, {1, 1, 8}, {1, 6, 1}, {1, 8, 7}, {6, 6, 6}, {6, 8, 1}, {7, 8, 8}, {8, 8, 8}};
  // Grid points of the derivation's 20 x 50 x 50 grid: close, far, C near
  // the A-B axis and beyond either atom.
  const int32_t Mt = 20, Ms = 50, Mr = 50;
  std::vector<NddoPointTriple> p(size_t(Mt) * Ms * Mr);
  std::vector<double> w(p.size()), t(Mt), wt(Mt), s(Ms), ws(Ms), r(Mr), wr(Mr);
  nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(), 25.0,
                            3, Mt, Ms, Mr);
  const int32_t points[] = {0, 19, (10 * Ms + 5) * Mt + 9, (20 * Ms + 30) * Mt + 2, (35 * Ms + 12) * Mt + 18,
                            (49 * Ms + 49) * Mt + 10, (3 * Ms + 44) * Mt + 0};
  std::vector<const double*> geometries;
  for (const int32_t k : points) geometries.push_back(p[k].xyz);
  for (const auto& tr : triples)
    for (const double fraction : {1.0, 0.0})
      EXPECT_LE(largest_difference(shipped_species(tr[0]), shipped_species(tr[1]), shipped_species(tr[2]),
                                   geometries, fraction),
                1e-13)
          << "(" << tr[0] << "," << tr[1] << "|" << tr[2] << ") exchange fraction " << fraction;
}

TEST(NddoThirdAtomClasses, DShellsAndOSetsAloneAgreeToo) {
  angular_test::ensure_pool();
  // X: s, p o shells and an s, p, d v set; Y: s o and v shells; Z: s, p o
  // shells and no v set (as the NDDO1 species).
  const species_test::Fixture f;
  const auto z = species_test::make_species({1, -1, {{0.5, 2.0}, {0.7}}, {{0.4, 0.7}, {1.0}}, {{0.0}, {0.0}}, {2, 3}});
  const double near[9] = {0.1, -0.2, 0.9, 0.0, 0.3, -1.1, 1.4, 0.5, 0.2};
  const double far[9] = {0.0, 0.0, 2.5, 0.4, 0.0, -2.5, 6.0, -1.0, 3.0};
  const std::vector<const double*> geometries = {near, far};
  const NddoSpecies* s[3] = {f.X.get(), f.Y.get(), z.get()};
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t k = 0; k < 3; ++k)
        EXPECT_LE(largest_difference(s[i], s[j], s[k], geometries, 0.7), 1e-13) << i << j << k;
}


}  // namespace
}  // namespace kelvane
