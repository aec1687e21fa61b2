// The four-index transformation of the stored AO integrals and the AO Fock
// matrix into the Fock blocks, orbital energies and MO integral classes of
// the correlated methods, one index at a time, and the reverse pass that
// carries the two-particle density pieces back over the same intermediates
// into the orbital Lagrangian and the AO two-particle density.
//
// Orbitals: 0 .. Nc-1 frozen core, Nc .. Nc+No-1 occupied, then the Nv
// virtual orbitals; C(mu, p) at p N + mu.  Record "ci.Rpqrs" stands for the
// integrals <pq|rs> = (pr|qs) (n an AO index, o occupied, v virtual), first
// index fastest, the last (outer) index distributed over the nodes; packed
// AO pairs (mu nu) are one index of N(N+1)/2 values.  Every target except
// the first-quarter records ("ci.Rnnno", "ci.Rnnnv" and their spin and
// large-space forms) must be declared by the caller (ten_size_record).
//
// The record names are gathered in plain structures whose members carry
// the standard names; a caller changes only the ones it renames, and a null
// name is allowed for a class its flags switch off.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- closed shell
struct ClosedTransformNames {
  const char* Fnc = "ci.Fnc";
  const char* Fno = "ci.Fno";
  const char* Fnv = "ci.Fnv";
  const char* Fcc = "ci.Fcc";
  const char* Foc = "ci.Foc";
  const char* Fvc = "ci.Fvc";
  const char* Foo = "ci.Foo";
  const char* Fvo = "ci.Fvo";
  const char* Fvv = "ci.Fvv";
  const char* ec = "ci.ec";
  const char* eo = "ci.eo";
  const char* ev = "ci.ev";
  const char* Rnnno = "ci.Rnnno";
  const char* Rnnnv = "ci.Rnnnv";
  const char* Rnnoo = "ci.Rnnoo";
  const char* Rnono = "ci.Rnono";
  const char* Rnvno = "ci.Rnvno";
  const char* Rnvnv = "ci.Rnvnv";
  const char* Rnooo = "ci.Rnooo";
  const char* Rnvoo = "ci.Rnvoo";
  const char* Rnovo = "ci.Rnovo";
  const char* Rnvvo = "ci.Rnvvo";
  const char* Rnvvv = "ci.Rnvvv";
  const char* Roooo = "ci.Roooo";
  const char* Rvooo = "ci.Rvooo";
  const char* Rvvoo = "ci.Rvvoo";
  const char* Rvovo = "ci.Rvovo";
  const char* Rvvvo = "ci.Rvvvo";
  const char* Rvvvv = "ci.Rvvvv";
};

// Collective.  singles non-zero adds the core Fock blocks, "ci.Fvo" and the
// classes (vo|oo) and, at level 3 or more, (nn|vo), (nv|vo), (vv|vo); level
// 4 adds the four-virtual path (nn|nv), (nn|vv), (nv|vv), (vv|vv).  Print
// level 0 prints nothing, 1 the header and the total time, 2 every step.
void ten_transform_integrals(const char* list, const char* fock, const char* C,
                             const ClosedTransformNames& r, int32_t N, int32_t Nc, int32_t No,
                             int32_t Nv, int32_t singles, int32_t level, int32_t print);

// Large (NO, NV) and small (No <= NO, Nv <= NV) orbital spaces; the small
// ones are the leading orbitals of each range; virtual columns from Nc+NO.
struct TwoSpaceTransformNames {
  const char* FnO = "ci.FnO";
  const char* FnV = "ci.FnV";
  const char* FOO = "ci.FOO";
  const char* FVV = "ci.FVV";
  const char* RnnnO = "ci.RnnnO";
  const char* RnnOO = "ci.RnnOO";
  const char* RnVOO = "ci.RnVOO";
  const char* RVVOO = "ci.RVVOO";
  ClosedTransformNames small;  // Foo, Fvo, Fvv, eo, ev and the small classes
};
void ten_transform_integrals_two_spaces(const char* list, const char* fock, const char* C,
                                        const TwoSpaceTransformNames& r, int32_t N, int32_t Nc,
                                        int32_t No, int32_t Nv, int32_t NO, int32_t NV,
                                        int32_t singles, int32_t level);

// All NU virtual orbitals for "ci.Fnu", "ci.Fuu", "ci.eu", "ci.Rnuoo",
// "ci.Ruuoo"; every other class over the first Nv of them, all classes made.
struct TwoVirtualTransformNames {
  const char* Fnu = "ci.Fnu";
  const char* Fuu = "ci.Fuu";
  const char* eu = "ci.eu";
  const char* Rnuoo = "ci.Rnuoo";
  const char* Ruuoo = "ci.Ruuoo";
  ClosedTransformNames small;
};
void ten_transform_integrals_two_virtual_spaces(const char* list, const char* fock, const char* C,
                                                const TwoVirtualTransformNames& r, int32_t N,
                                                int32_t Nc, int32_t No, int32_t Nv, int32_t NU);

// ---------------------------------------------------------------- open shell
// Spin suffixes: one letter for a record over one spin, two (electron 1,
// electron 2) for the blocks with two orbital pairs.  The "aa" and "bb"
// blocks of the final classes are antisymmetrised.
struct OpenTransformNames {
  const char* Fno[2] = {"ci.Fnoa", "ci.Fnob"};
  const char* Fnv[2] = {"ci.Fnva", "ci.Fnvb"};
  const char* Foo[2] = {"ci.Fooa", "ci.Foob"};
  const char* Fvo[2] = {"ci.Fvoa", "ci.Fvob"};
  const char* Fvv[2] = {"ci.Fvva", "ci.Fvvb"};
  const char* eo[2] = {"ci.eoa", "ci.eob"};
  const char* ev[2] = {"ci.eva", "ci.evb"};
  const char* Rnnno[2] = {"ci.Rnnnoa", "ci.Rnnnob"};
  const char* Rnnnv[2] = {"ci.Rnnnva", "ci.Rnnnvb"};
  const char* Rnono[2] = {"ci.Rnonoa", "ci.Rnonob"};
  const char* Rnvno[2] = {"ci.Rnvnoa", "ci.Rnvnob"};
  const char* Rnvnv[2] = {"ci.Rnvnva", "ci.Rnvnvb"};
  // Blocks in the order aa, bb, ab, ba (a null where a class has no block).
  const char* Rnooo[4] = {"ci.Rnoooaa", "ci.Rnooobb", "ci.Rnoooab", "ci.Rnoooba"};
  const char* Rnvoo[4] = {"ci.Rnvooaa", "ci.Rnvoobb", "ci.Rnvooab", nullptr};
  const char* Rnovo[4] = {"ci.Rnovoaa", "ci.Rnovobb", "ci.Rnovoab", "ci.Rnovoba"};
  const char* Rnvvo[4] = {"ci.Rnvvoaa", "ci.Rnvvobb", "ci.Rnvvoab", "ci.Rnvvoba"};
  const char* Rnvvv[4] = {"ci.Rnvvvaa", "ci.Rnvvvbb", "ci.Rnvvvab", nullptr};
  const char* Roooo[4] = {"ci.Rooooaa", "ci.Roooobb", "ci.Rooooab", nullptr};
  const char* Rvooo[4] = {"ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooab", "ci.Rvoooba"};
  const char* Rvvoo[4] = {"ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", nullptr};
  const char* Rvovo[4] = {"ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoab", "ci.Rvovoba"};
  const char* Rvvvo[4] = {"ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoab", "ci.Rvvvoba"};
  const char* Rvvvv[4] = {"ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab", nullptr};
};
void ten_transform_integrals_open(const char* list, const char* fock_a, const char* fock_b,
                                  const char* Ca, const char* Cb, const OpenTransformNames& r,
                                  int32_t N, int32_t Nc, int32_t Noa, int32_t Nob, int32_t Nva,
                                  int32_t Nvb, int32_t level);

// ---------------------------------------------------------------- back-transformations
// The density pieces (written by the density builders over the final
// classes, in the layouts of those classes).
struct ClosedDensityPieces {
  const char* oooo = "ci.Roooo";
  const char* vooo = "ci.Rvooo";
  const char* vvoo = "ci.Rvvoo";
  const char* vovo = "ci.Rvovo";
  const char* vvvo = "ci.Rvvvo";
  const char* vvvv = "ci.Rvvvv";
};

// Collective.  Prints "\n Density Matrix Transformation:", clears W (N x N,
// replicated) and fills its occupied and virtual columns with the orbital
// Lagrangian of the pieces: the contraction with the intermediates left by
// ten_transform_integrals (same names, flags and dimensions), which are
// overwritten stage by stage with the partly back-transformed density; at
// the end "ci.Rnnno" (and at level 4 "ci.Rnnnv") hold it with three AO
// indices.  With Doo given (No x No, Dvv Nv x Nv) the one-particle part is
// added first: W columns := 2 Fno Doo, 2 Fnv Dvv and the packed AO density
// record := C_o Doo C_o^T + C_v Dvv C_v^T.
void ten_backtransform_density(const char* list, const char* C, const char* W,
                               const ClosedTransformNames& r, const char* ao_density,
                               const char* Doo, const char* Dvv, const ClosedDensityPieces& g,
                               int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t singles,
                               int32_t level);

// The two-space form: the large exchange piece ("ci.RVVOO" in the layout of
// its class) runs next to the small pieces; DOO (NO x NO) and DVV (NV x NV)
// are always used.
void ten_backtransform_density_two_spaces(const char* list, const char* C, const char* W,
                                          const TwoSpaceTransformNames& r, const char* ao_density,
                                          const char* DOO, const char* DVV, const char* large_vvoo,
                                          const ClosedDensityPieces& g, int32_t N, int32_t Nc,
                                          int32_t No, int32_t Nv, int32_t NO, int32_t NV,
                                          int32_t singles, int32_t level);

// Open shell: the pieces in the block order aa, bb, ab, ba of
// OpenTransformNames (the final-class names by default); the pieces are
// scaled in place first (same-spin oooo, vvoo, vvvv by 2, mixed by 4, vvvo
// aa/bb by 2).
struct OpenDensityPieces {
  const char* oooo[4] = {"ci.Rooooaa", "ci.Roooobb", "ci.Rooooab", nullptr};
  const char* vooo[4] = {"ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooab", "ci.Rvoooba"};
  const char* vvoo[4] = {"ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", nullptr};
  const char* vovo[4] = {"ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoab", "ci.Rvovoba"};
  const char* vvvo[4] = {"ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoab", "ci.Rvvvoba"};
  const char* vvvv[4] = {"ci.Rvvvvaa", "ci.Rvvvvbb", "ci.Rvvvvab", nullptr};
};
void ten_backtransform_density_open(const char* list, const char* Ca, const char* Cb,
                                    const char* Wa, const char* Wb, const OpenTransformNames& r,
                                    const OpenDensityPieces& g, int32_t N, int32_t Nc, int32_t Noa,
                                    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t singles,
                                    int32_t level);

// Collective: the node's integral list becomes the AO two-particle density:
// the separable part of D0, D1 (packed), the three-AO-index records
// back-transformed over their last index, and with `ao_direct` the pair
// terms of (pair2, pair1) (with `second` also of (pair4, pair3)).
void ten_density_ao_direct_terms(const char* list, const char* C, const char* D0, const char* D1,
                                 const char* Rnnno, const char* Rnnnv, const char* pair1,
                                 const char* pair2, const char* pair3, const char* pair4, int32_t N,
                                 int32_t Nc, int32_t No, int32_t Nv, int32_t level,
                                 int32_t ao_direct, int32_t second);

// Open shell: the separable part of (D0a, D0b, D1a, D1b), the
// three-AO-index records of both spins back-transformed over their last
// index, and with `ao_direct` the pair terms of the spin blocks (Z, T
// records aa, bb, ab) instead of the virtual records.
struct OpenPairRecords {
  const char* T[3] = {"ci.Tnnooaa", "ci.Tnnoobb", "ci.Tnnooab"};
  const char* Z[3] = {"ci.Znnooaa", "ci.Znnoobb", "ci.Znnooab"};
};
void ten_density_ao_direct_terms_open(const char* list, const char* Ca, const char* Cb,
                                      const char* D0a, const char* D0b, const char* D1a,
                                      const char* D1b, const OpenTransformNames& r,
                                      const OpenPairRecords& pairs, int32_t N, int32_t Nc,
                                      int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
                                      int32_t ao_direct);

}  // namespace kelvane
