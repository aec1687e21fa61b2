// What the stages of theory DFT_N4 derive from their input: dimensions,
// spin case, exact-exchange fraction, cut-off and the exchange operator.
#pragma once

#include <cstdint>

#include "dft/kohn_sham/dft_n4.h"
#include "integrals/two_electron/quartets.h"

namespace kelvane {

struct DftN4Run {
  const DftN4Input& in;
  int32_t n, na, nb, natom, restricted;
  bool closed;  // restricted with equal spin counts
  int64_t np;   // n(n+1)/2
  double a;     // exact-exchange fraction
  double cutoff;
  CoulombAttenuation attenuation{};
  const CoulombAttenuation* op = nullptr;  // null: plain 1/r
  explicit DftN4Run(const DftN4Input& input) : in(input) {
    const ScfData& s = in.data;
    n = s.nbasis;
    na = s.na;
    nb = s.nb;
    natom = s.natom;
    restricted = s.restricted;
    closed = restricted != 0 && na == nb;
    np = static_cast<int64_t>(n) * (n + 1) / 2;
    a = in.functional.exact_exchange;
    cutoff = s.cutoff[0];
    if (dft_n4_attenuation(in.functional, &attenuation)) op = &attenuation;
  }
  DftN4Run(const DftN4Run&) = delete;
  DftN4Run& operator=(const DftN4Run&) = delete;
};

}  // namespace kelvane
