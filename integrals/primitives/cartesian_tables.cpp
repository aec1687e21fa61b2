// Cartesian component tables of total orders 0..22, built once per process.
#include "integrals/primitives/cartesian_tables.h"

#include <cstdio>

namespace kelvane {

namespace {

// Builds one process-wide set of tables on the first call of eri_cartesian_tables and hands out
// pointers into it. The triples come first, since the Hermite index list and the inverse map are
// both computed from them; later calls skip the build and only store pointers.
struct CartesianTables {
  int32_t triples[3 * kCartesianComponents];
  const int32_t* starts[kCartesianMaxOrder + 1];
  int32_t hermite_index[kCartesianComponents];
  int32_t map[kCartesianMapStride * kCartesianMapStride * kCartesianMapStride];
  int32_t needs_build;
};

CartesianTables cartesian_tables = {{}, {}, {}, {}, 1};

// Sums (L + 1)(L + 2) / 2 over L = 0..Lmax; Lmax = 22 gives 23 * 24 * 25 / 6 = 2300, which is
// kCartesianComponents.
int component_count(int Lmax) { return (Lmax + 1) * (Lmax + 2) * (Lmax + 3) / 6; }

}  // namespace

void eri_hermite_index_list(int32_t* out, const int32_t* triples, int s, int Lmax) {
  const int count = Lmax < 0 ? 0 : component_count(Lmax);
  for (int i = 0; i < count; ++i) out[i] = triples[3 * i] + s * triples[3 * i + 1] + s * s * triples[3 * i + 2];
}

// s must exceed Lmax: then no two triples share a slot and none falls outside the s^3 entries.
void eri_cartesian_index_map(int32_t* out, const int32_t* triples, int s, int Lmax) {
  for (int i = 0; i < s * s * s; ++i) out[i] = -1;
  const int count = Lmax < 0 ? 0 : component_count(Lmax);
  for (int i = 0; i < count; ++i) out[triples[3 * i] + s * triples[3 * i + 1] + s * s * triples[3 * i + 2]] = i;
}

void eri_cartesian_tables(const int32_t* const** starts, const int32_t** map, const int32_t** hermite_index) {
  CartesianTables& t = cartesian_tables;
  if (t.needs_build) {
    t.starts[0] = t.triples;
    // Order L takes (L + 1)(L + 2) / 2 triples of three values, so the starts run 0, 3, 12, 30.
    for (int L = 0; L < kCartesianMaxOrder; ++L) t.starts[L + 1] = t.starts[L] + 3 * (L + 1) * (L + 2) / 2;
    eri_generate_cartesian_triples(t.triples, kCartesianMaxOrder);
    eri_hermite_index_list(t.hermite_index, t.triples, 41, kCartesianMaxOrder);
    eri_cartesian_index_map(t.map, t.triples, kCartesianMapStride, kCartesianMaxOrder);
    t.needs_build = 0;
    if (!starts && !map && !hermite_index) {
      for (int L = 0; L <= kCartesianMaxOrder; ++L) {
        const int32_t* tr = t.starts[L];
        for (int k = 0; k < (L + 1) * (L + 2) / 2; ++k) {
          const int nx = tr[3 * k], ny = tr[3 * k + 1], nz = tr[3 * k + 2];
          // Components of lower orders plus k: for L = 2 the start is 12 values in, so i = 4 + k.
          const int i = static_cast<int>((tr - t.triples) / 3) + k;
          std::printf(" L=%2d k=%3d n=%2d,%2d,%2d nnn=%6d i=%4d\n", L, k, nx, ny, nz, t.hermite_index[i],
                      t.map[nx + 23 * ny + 529 * nz]);
        }
      }
    }
  }
  if (starts) *starts = t.starts;
  if (map) *map = t.map;
  if (hermite_index) *hermite_index = t.hermite_index;
}

}  // namespace kelvane
