// The species of the shipped NDDO set (data/nddo-631g.dat: H, C, N, O over
// the 6-31G primitives, o and v sets up to p, a 1s core on C, N, O), read
// once, for the tests and benchmarks of the derivation's kernels.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "nddo/nddo_data.h"

#ifndef KELVANE_DATA_DIR
#error "KELVANE_DATA_DIR names the data folder"
#endif

namespace kelvane {
namespace species_test {

// Species by atomic number (1, 6, 7, 8); null when the file cannot be read.
inline const NddoSpecies* shipped_species(int32_t z) {
  struct Free {
    void operator()(NddoData* d) const { std::free(d); }
  };
  static const std::unique_ptr<NddoData, Free> image = [] {
    std::unique_ptr<NddoData, Free> d(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData))));
    std::FILE* f = std::fopen((std::string(KELVANE_DATA_DIR) + "/nddo-631g.dat").c_str(), "r");
    if (!f) return std::unique_ptr<NddoData, Free>();
    int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
    in_use[1] = in_use[6] = in_use[7] = in_use[8] = 1;
    std::fflush(stdout);
    nddo_parse_data_file(f, d.get(), in_use);
    std::fclose(f);
    return d;
  }();
  if (!image || z < 0 || z > kNddoMaxAtomicNumber || image->species_index[z] < 0) return nullptr;
  return &image->species[image->species_index[z]];
}

}  // namespace species_test
}  // namespace kelvane
