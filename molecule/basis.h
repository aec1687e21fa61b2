// Per-atom basis block (AtomBasis) of a Basis image and the raw library shell.
//
// An AtomBasis block is one contiguous piece of memory: the 240-byte head
// below, then the data arrays the pointer slots address (exponents,
// coefficient sets 1..4, extents, the atomic solution, then the int32
// arrays). Integral kernels receive one block together with the centre of its
// atom and only read it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvane {

struct AtomBasis {
  int32_t length;             //   0 block length B in bytes
  int32_t hamiltonian_level;  //   4 0 non-relativistic, 1 scalar-relativistic, >= 2 Dirac-Coulomb
  int32_t lmax;               //   8 L, the largest angular momentum
  int32_t nprim;              //  12 P, distinct primitive exponents
  int32_t nshell;             //  16 S, contracted shells
  int32_t nuses;              //  20 sum over primitives of the shells that use it
  int32_t nfunc;              //  24 F, sum of 2l+1 over the shells
  int32_t atomic_word7;       //  28 set by the atomic calculations
  int32_t atomic_word8;       //  32 set by the atomic calculations
  int32_t atomic_word9;       //  36 set by the atomic calculations
  int32_t reserved[2];        //  40
  int32_t* prim_lmax;         //  48 per primitive: largest l of the shells using it (0 if none)
  int32_t* prim_lmin;         //  56 per primitive: that l when unique, 0 when several, L when none
  int32_t* shell_l;           //  64 per shell: angular momentum
  int32_t* shell_offset;      //  72 per shell: first function within the atom (S+1 entries)
  int32_t* shells_per_l;      //  80 L+1 entries
  int32_t* first_shell_of_l;  //  88 L+2 entries: shells of l are first[l] .. first[l+1]-1
  int32_t* shells_per_l_copy; //  96 L+1 entries
  int32_t* zeros;             // 104 L+1 entries set to zero
  int32_t* spare;             // 112 L+1 entries
  int32_t* prim_shell_count;  // 120 per primitive: shells with a non-zero set-1 coefficient
  int32_t* prim_shell_list;   // 128 P rows of S: those shells, ascending
  double* exponents;          // 136 P exponents, ascending
  double* coef1_alias;        // 144 same array as coef1
  double* coef2_alias;        // 152 same array as coef2
  double* coef1;              // 160 P x S, element p S + s: ordinary (large-component) contraction
  double* coef3;              // 168 P x S: large component, j = l + 1/2
  double* coef2;              // 176 P x S: small component, j = l - 1/2
  double* coef4;              // 184 P x S: small component, j = l + 1/2
  double* prim_extent;        // 192 P: -ln(t)/alpha
  double* atomic_matrix;      // 200 D x D
  double* atomic_vector1;     // 208 D
  double* atomic_vector2;     // 216 D
  void* reserved_slots[2];    // 224
};
static_assert(sizeof(AtomBasis) == 240, "AtomBasis head is 240 bytes");
static_assert(offsetof(AtomBasis, prim_lmax) == 48, "AtomBasis layout");
static_assert(offsetof(AtomBasis, exponents) == 136, "AtomBasis layout");
static_assert(offsetof(AtomBasis, coef1) == 160, "AtomBasis layout");
static_assert(offsetof(AtomBasis, atomic_vector2) == 216, "AtomBasis layout");

// One contracted shell as the basis library input collects it.
constexpr int kRawShellMaxPrimitives = 192;
struct RawShell {
  int32_t l;
  int32_t nprim;
  double exponents[kRawShellMaxPrimitives];
  double coef[4][kRawShellMaxPrimitives];  // sets 1..4
};

}  // namespace kelvane
