// Cartesian component tables for total orders L = 0..22: the one order in
// which every kernel stores Cartesian components, the Hermite index of each
// component in a Hermite Coulomb table and the map from an exponent triple
// back to the component's running index.
//
// Order within one L: partitions l >= m >= n of L, l descending and, for each
// l, m descending; each partition gives its distinct permutations (l,m,n),
// (l,n,m), (m,l,n), (n,l,m), (m,n,l), (n,m,l) in this order.
#pragma once

#include <cstdint>

namespace kelvane {

constexpr int kCartesianMaxOrder = 22;
constexpr int kCartesianComponents = 2300;  // all components of L = 0..22
constexpr int kCartesianMapStride = 23;

// Stores the addresses of the per-L start table (23 pointers to triples), the
// component map (23^3 entries at nx + 23 ny + 529 nz, -1 where no component)
// and the Hermite index list (nx + 41 ny + 1681 nz per component) into the
// outputs that are not null; builds the tables at the first call. A building
// call with all three outputs null prints the tables.
void eri_cartesian_tables(const int32_t* const** starts, const int32_t** map, const int32_t** hermite_index);

// Triples of all components of L = 0..Lmax (nothing when Lmax < 0).
constexpr void eri_generate_cartesian_triples(int32_t* out, int Lmax) {
  for (int L = 0; L <= Lmax; ++L) {
    for (int l = L; l >= (L + 2) / 3; --l) {
      const int r = L - l;
      const int mtop = l < r ? l : r;
      for (int m = mtop; m >= (r + 1) / 2; --m) {
        const int n = r - m;
        const int32_t perm[6][3] = {{l, m, n}, {l, n, m}, {m, l, n}, {n, l, m}, {m, n, l}, {n, m, l}};
        for (int k = 0; k < 6; ++k) {
          bool repeated = false;
          for (int q = 0; q < k; ++q)
            if (perm[q][0] == perm[k][0] && perm[q][1] == perm[k][1] && perm[q][2] == perm[k][2]) repeated = true;
          if (repeated) continue;
          *out++ = perm[k][0];
          *out++ = perm[k][1];
          *out++ = perm[k][2];
        }
      }
    }
  }
}
// nx + s ny + s^2 nz for each of the components of L = 0..Lmax.
void eri_hermite_index_list(int32_t* out, const int32_t* triples, int s, int Lmax);
// Sets s^3 entries to -1, then the global index of each component at nx + s ny + s^2 nz.
void eri_cartesian_index_map(int32_t* out, const int32_t* triples, int s, int Lmax);

}  // namespace kelvane
