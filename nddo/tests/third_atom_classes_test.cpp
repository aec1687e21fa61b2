// The four o/v blocks of a third atom's potential in one pass against the
// per-block reference, element by element, on the shipped set's species
// (s and p shells, 1s cores, H with s only) over triangles of the
// derivation's grid, with the exchange on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/shipped_species_util.h"
#include "nddo/third_atom_classes.h"
#include "nddo/triple_grids.h"

namespace kelvane {
namespace {

using species_test::shipped_species;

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
  double worst = 0.0;
  for (const auto& tr : triples) {
    const NddoSpecies *a = shipped_species(tr[0]), *b = shipped_species(tr[1]), *c = shipped_species(tr[2]);
    for (const int32_t k : points)
      for (const double fraction : {1.0, 0.0}) {
        const double* x = p[k].xyz;
        std::vector<double> fast(4 * kNddoClassBlockStride, 0.0), ref(kNddoClassBlockStride);
        nddo_third_atom_potential_classes(fast.data(), x, x + 3, x + 6, a, b, c, fraction);
        for (int32_t cls = 0; cls < 4; ++cls) {
          const int32_t av = cls & 1, bv = cls >> 1;
          const int32_t n = (av ? a->nv : a->no) * (bv ? b->nv : b->no);
          nddo_third_atom_potential_block(ref.data(), x, x + 3, x + 6, a, b, c, fraction, av, bv, 0);
          // The block is a sum of terms of opposite signs (nucleus against
          // electrons), each far larger than it at a distance or between o
          // and v functions: compare against the Cauchy-Schwarz size of the
          // nucleus term, sqrt(<p|Z/r_C|p> <q|Z/r_C|q>) over the functions.
          std::vector<double> naa(kNddoClassBlockStride), nbb(kNddoClassBlockStride);
          nddo_nuclear_attraction_block(naa.data(), x, x, x + 6, a, a, c, av, av, 0);
          nddo_nuclear_attraction_block(nbb.data(), x + 3, x + 3, x + 6, b, b, c, bv, bv, 0);
          const int32_t nA = av ? a->nv : a->no, nB = bv ? b->nv : b->no;
          double size = 0.0;
          for (int32_t q = 0; q < nB; ++q)
            for (int32_t p = 0; p < nA; ++p)
              size = std::max(size, std::sqrt(std::fabs(naa[p * nA + p] * nbb[q * nB + q])));
          for (int32_t e = 0; e < n; ++e) {
            const double got = fast[cls * kNddoClassBlockStride + e], want = ref[e];
            worst = std::max(worst, std::fabs(got - want) / size);
            EXPECT_LE(std::fabs(got - want), 1e-13 * size)
                << "(" << tr[0] << "," << tr[1] << "|" << tr[2] << ") point " << k << " class " << cls << " element "
                << e << " exchange " << fraction << ": " << got << " vs " << want;
          }
        }
      }
  }
  std::printf("largest relative difference %.3e\n", worst);
}

}  // namespace
}  // namespace kelvane
