// Molecular-orbital blocks of the generated correlation engines.
//
// A method of the generated engines never sees atomic-orbital quantities: its
// front end prepares the Fock matrix and the two-electron integrals over the
// molecular orbitals as named records, cut by orbital class (o occupied,
// v virtual) and stored as full dense arrays with the first index fastest:
// element (p,q,r,s) of a block with extents (A,B,C,D) lies at
// p + A (q + B (r + C s)). The kernels receive these arrays as plain
// pointers; the structures below are the in-memory form the drivers and the
// tests hand them, the record names the ones the store holds.
//
// Content. R(p,q,r,s) = <pq|rs> = (pr|qs), positions 1 and 3 electron 1.
//   S_ (spin orbitals): antisymmetrised <pq||rs>; Foo, Fvo, Fvv zero across
//       spins. Occupied i < Noa alpha, then beta; virtual a < Nva alpha, then
//       beta.
//   R_ (closed-shell spatial orbitals): plain <pq|rs>; Foo, Fvo, Fvv hold four
//       blocks each (Fock, then the x, y, z dipole matrices when present);
//       Svv is the virtual overlap (the identity for orthonormal virtuals).
//   U_ (alpha and beta orbitals): six Fock blocks and, for each class string,
//       four spin blocks aa, ba, bb, ab (first letter: spin of positions 1
//       and 3). aa and bb are antisymmetrised, ba and ab plain.
#pragma once

#include <cstdint>
#include <vector>

// Integral classes in record order.
enum MoClass : int { kOooo = 0, kVooo = 1, kVvoo = 2, kVovo = 3, kVvvo = 4, kVvvv = 5 };
// Spin pairs of the U_ blocks in the order they are written.
enum MoSpinPair : int { kAa = 0, kBa = 1, kBb = 2, kAb = 3 };

inline constexpr const char* kMoClassNames[6] = {"oooo", "vooo", "vvoo", "vovo", "vvvo", "vvvv"};
inline constexpr const char* kMoSpinPairNames[4] = {"aa", "ba", "bb", "ab"};

// Record names of the S_ and R_ blocks, in writing order.
inline constexpr const char* kMoFockRecords[3] = {"ci_Foo", "ci_Fvo", "ci_Fvv"};
inline constexpr const char* kMoIntegralRecords[6] = {"ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                                      "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};
inline constexpr const char* kMoOverlapRecord = "ci_Svv";
// U_ Fock records: Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb.
inline constexpr const char* kMoFockRecordsU[6] = {"ci_Fooa", "ci_Foob", "ci_Fvoa",
                                                   "ci_Fvob", "ci_Fvva", "ci_Fvvb"};

// S_ or R_ blocks (R_ also fills svv; its Fock blocks hold block 0 only unless
// the dipole blocks are asked for).
struct MoBlockSet {
  int no = 0, nv = 0;
  std::vector<double> foo, fvo, fvv;
  std::vector<double> roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv;
  std::vector<double> svv;
};

// U_ blocks: Fock blocks by spin (0 alpha, 1 beta), integral blocks by class
// and spin pair, r[kVvoo][kAb] = Rvvooab (Nva, Nvb, Noa, Nob).
struct MoBlockSetU {
  int noa = 0, nob = 0, nva = 0, nvb = 0;
  std::vector<double> foo[2], fvo[2], fvv[2];
  std::vector<double> r[6][4];
};

// Extents of one U_ block: class letters give o/v, the spin pair gives the
// spin of positions 1,3 (first) and 2,4 (second).
inline void mo_block_extents_u(const MoBlockSetU& b, int cls, int pair, int64_t ext[4]) {
  const char* c = kMoClassNames[cls];
  const int s13 = (pair == kAa || pair == kAb) ? 0 : 1;
  const int s24 = (pair == kAa || pair == kBa) ? 0 : 1;
  for (int k = 0; k < 4; ++k) {
    const int spin = (k % 2 == 0) ? s13 : s24;
    const bool occ = c[k] == 'o';
    ext[k] = occ ? (spin ? b.nob : b.noa) : (spin ? b.nvb : b.nva);
  }
}
