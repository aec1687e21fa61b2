// Test support: the Cd entry of the def2-SVP core potentials as an
// AtomPotential, for the ECP driver tests and the multi-process probe.
#pragma once

#include "molecule/ecp.h"

namespace kelvane::ecp_test {

// The Cd entry of def2-svp.bas (28 core electrons, channels s, p, d).
inline AtomPotential cadmium() {
  AtomPotential e{};
  e.kind = 1;
  e.ncore = 28;
  e.lmax = 3;
  e.nlocal = 2;
  const double local[2][2] = {{-35.47662555, 15.1847957}, {-5.61767685, 7.5923978}};
  for (int k = 0; k < 2; ++k) {
    e.local_coef[k] = local[k][0];
    e.local_exponent[k] = local[k][1];
    e.local_power[k] = 2;
  }
  const double ch[3][4][2] = {
      {{270.00948324, 13.8358689}, {38.76730798, 6.8572704}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}},
      {{193.82962939, 12.4049710}, {31.89652523, 6.5677995}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}},
      {{79.19364700, 10.8969253}, {13.23082674, 4.6411649}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}}};
  for (int l = 0; l < 3; ++l) {
    e.nterms[l] = 4;
    for (int k = 0; k < 4; ++k) {
      e.coef[l][k] = ch[l][k][0];
      e.exponent[l][k] = ch[l][k][1];
      e.power[l][k] = 2;
    }
  }
  return e;
}

}  // namespace kelvane::ecp_test
