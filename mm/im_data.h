// Data of the IM model (rigid molecules interacting through charged sites):
// molecule types with their atoms, sites and site-kind parameters, and pair
// blocks between the site kinds of two types. Text form: group "$imdata".
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

constexpr int32_t kImMaxTypes = 16;
constexpr int32_t kImMaxAtoms = 16;
constexpr int32_t kImMaxSites = 64;

struct ImMoleculeType {
  char name[32];
  char atom_type[kImMaxAtoms][32];
  int32_t atomic_number[kImMaxAtoms];
  int32_t site_kind[kImMaxSites];  // 0-based
  double atom_xyz[kImMaxAtoms][3];
  double site_xyz[kImMaxSites][3];
  double c[kImMaxSites];  // per site kind: charge
  double d[kImMaxSites];  // dispersion coefficient
  double a[kImMaxSites];  // exponent
  double b[kImMaxSites];  // repulsion amplitude
  double e, h;
  int32_t q, atoms, sites, kinds;
};
static_assert(sizeof(ImMoleculeType) == 4864, "ImMoleculeType layout");

// Pair blocks: one per unordered pair of type indices a <= b at
// b(b+1)/2 + a. For a < b, kind j of a and kind k of b at k K_a + j; for a
// type with itself a packed lower triangle, k(k+1)/2 + j for j <= k.
struct ImData {
  ImMoleculeType types[kImMaxTypes];
  double pairs[136][64 * 64];
  int32_t count;  // types read; -1 after a syntax error
  int32_t reserved;
};
static_assert(sizeof(ImData) == 4534280, "ImData layout");

// Zeroes the image and reads "$<group>" (file rewound first): count 0
// without the group, -1 after a syntax error or a seventeenth type.
void mm_read_imdata_group(std::FILE* file, const char* group, ImData* data);
void mm_write_imdata_group(std::FILE* file, const char* header, const ImData* data);
// Centres every type on the mean of its atoms and moves the remaining charge
// q - sum of site charges onto the last site kind; preparing twice changes
// nothing.
void mm_prepare_imdata(ImData* data);
// Set-up of the IM parametrisation (master only): " IM:", the group into a
// prepared record under `data`, then the fragment library under `fragments`.
void mm_read_imdata_file(const char* path, const char* data, const char* fragments);

}  // namespace kelvane
