// A constructed fitted data set of two species for the parameter-function
// tests: carbon-like "X" (Z = 6: s, p o shells; s, p, d v set) and
// hydrogen-like "Y" (Z = 1), random pair and triple functions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/nddo_data.h"
#include "nddo/tests/nddo_species_util.h"

namespace kelvane {
namespace species_test {

// Builds the data set in two stages: a zeroed block with the two species, then random one-centre,
// pair and triple parameters on top. The block comes from calloc, so it must be released with
// free, which this deleter does, and whatever is not filled stays zero. One generator with a fixed
// seed feeds all parameters in sequence, so adding or reordering a draw changes every later value.
struct FreeData {
  void operator()(NddoData* d) const { std::free(d); }
};

// The two species in slots 0 (Z = 6) and 1 (Z = 1), no parameter tables.
inline std::unique_ptr<NddoData, FreeData> make_two_species_data() {
  std::unique_ptr<NddoData, FreeData> d(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData))));
  species_test::Fixture fx;
  d->nspecies = 2;
  // Slot 0 is a valid species, so atomic numbers without data need -1 rather than the zero left by
  // calloc.
  for (int32_t& s : d->species_index) s = -1;
  d->species_index[6] = 0;
  d->species_index[1] = 1;
  d->species[0] = *fx.X;
  d->species[1] = *fx.Y;
  d->species[0].E0 = -5.3;
  d->species[1].E0 = -0.45;
  return d;
}

inline std::unique_ptr<NddoData, FreeData> make_param_data() {
  std::unique_ptr<NddoData, FreeData> d = make_two_species_data();
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // The exponent lies between 0.6 and 0.9, so the function decays with distance; scale sets the
  // size of the coefficients and of q, not of the exponent.
  const auto fill2 = [&](NddoFunction2* f, double scale) {
    f->n = 2;
    f->a = 0.6 + 0.3 * std::fabs(u(gen));
    f->c[0] = scale * u(gen);
    f->c[1] = 0.3 * scale * u(gen);
    f->m = 2;
    f->q = 0.1 * scale * u(gen);
  };
  for (int32_t s = 0; s < 2; ++s) {
    NddoOneCentre& oc = d->one_centre[s];
    int32_t counts[6];
    nddo_one_centre_counts(counts, d->species[s].Lo, d->species[s].Lv);
    double* lists[6] = {oc.goooo, oc.gvooo, oc.gvvoo, oc.gvovo, oc.gvvvo, oc.gvvvv};
    for (int32_t k = 0; k < 6; ++k) {
      // Entries 3 to 8 of count belong to these six lists; entries 0 to 2, set below, belong to
      // foo, fvo and fvv.
      oc.count[3 + k] = counts[k];
      // The first element lies between 0.4 and 0.8, the others within 0.2 of zero.
      for (int32_t e = 0; e < counts[k]; ++e) lists[k][e] = 0.2 * u(gen) + (e == 0 ? 0.6 : 0.0);
    }
    for (int32_t l = 0; l < 4; ++l) {
      oc.foo[l] = -0.5 + 0.1 * u(gen);
      oc.fvo[l] = 0.1 * u(gen);
      oc.fvv[l] = 0.4 + 0.1 * u(gen);
    }
    oc.count[0] = oc.count[1] = oc.count[2] = 4;
  }
  // Two species give 2 * 3 / 2 = 3 unordered pairs.
  for (int32_t p = 0; p < 3; ++p) {
    NddoPair& pair = d->pair[p];
    fill2(&pair.eij, 1.0);
    for (int32_t k = 0; k < kNddoPairLists; ++k) {
      pair.count[k] = std::min(nddo_pair_list_capacity(k), 60);
      for (int32_t e = 0; e < pair.count[k]; ++e)
        fill2(pair.functions + nddo_pair_list_start(k) + e, k < 14 ? 0.5 : 0.1);
    }
    for (int32_t t = 0; t < 2; ++t) {
      // Two third species per pair: pair 2 with t = 1 uses slot 5, the last of six.
      NddoTriple& tr = d->triple[p * 2 + t];
      for (int32_t area = 0; area < 4; ++area) {
        tr.count[area] = kNddoTripleFunctions;
        for (NddoFunction3& f : tr.list[area]) {
          f.n[0] = 2;
          f.n[1] = 2;
          f.n[2] = 2;
          f.a[0] = 0.3 + 0.1 * std::fabs(u(gen));
          f.a[1] = 0.4 + 0.1 * std::fabs(u(gen));
          // Eight coefficients match the 2 * 2 * 2 terms set in n.
          for (int32_t c = 0; c < 8; ++c) f.c[c] = 0.1 * u(gen);
        }
      }
    }
  }
  return d;
}

}  // namespace species_test
}  // namespace kelvane
