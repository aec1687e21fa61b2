// The water trimer of the doubles benchmarks.
#pragma once

#include <cmath>
#include <vector>

#include "integrals/fock/tests/fock_test_support.h"

namespace kelvane::bench {

// Three waters on a ring (bohr): each donates one hydrogen to the next
// oxygen; the other hydrogen points out of the ring plane.
inline std::vector<basis_test::TestAtom> water_trimer() {
  std::vector<basis_test::TestAtom> atoms;
  const double R = 3.1, oh = 1.81, hoh = 104.5 * M_PI / 180;
  for (int k = 0; k < 3; ++k) {
    const double a = 2 * M_PI * k / 3, b = 2 * M_PI * (k + 1) / 3;
    const double ox = R * std::cos(a), oy = R * std::sin(a);
    double ux = R * std::cos(b) - ox, uy = R * std::sin(b) - oy;
    const double len = std::sqrt(ux * ux + uy * uy);
    ux /= len;
    uy /= len;
    const double side = k % 2 == 0 ? 1.0 : -1.0;
    atoms.push_back({8, ox, oy, 0});
    atoms.push_back({1, ox + oh * ux, oy + oh * uy, 0});
    atoms.push_back({1, ox + oh * std::cos(hoh) * ux, oy + oh * std::cos(hoh) * uy, side * oh * std::sin(hoh)});
  }
  return atoms;
}

}  // namespace kelvane::bench
