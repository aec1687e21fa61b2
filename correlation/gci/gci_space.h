// Orbital and configuration classes of the general CI.
//
// The m correlated orbitals fall into three classes: o (inactive, orbitals
// 0..no-1, doubly occupied in the reference), f (active, no..no+nf-1) and v
// (virtual, no+nf..m-1, empty in the reference). A configuration is a pair of
// alpha and beta occupation strings; its class counts the holes in o and the
// electrons in v of each spin. The reference space (class 0) is the complete
// active space with na alpha and nb beta active electrons.
//
// Within a class a configuration is given by six colexicographically ranked
// index sets and numbered
//   k = ((((r_ba N_aa + r_aa) N_hb + r_hb) N_ha + r_ha) N_pb + r_pb) N_pa + r_pa
// (alpha particles fastest, beta active string slowest). A CI vector holds
// the class blocks in class order, block i at nt_offset[i], each an array
// [NTo_i][N_pb][N_pa].
//
// Sizes, offsets and list positions are 64-bit; the list entries (orbital
// numbers) are int32.
#pragma once

#include <cstdint>

namespace kelvane {

// One configuration class: holes and particles of each spin and 2 minus the
// excitation level (not below 0).
struct GciClass {
  int32_t holes_alpha;
  int32_t holes_beta;
  int32_t particles_alpha;
  int32_t particles_beta;
  int32_t remaining_level;
};

// One class of the spin-orbital form.
struct GciSpinClass {
  int32_t holes;
  int32_t particles;
};

constexpr int32_t kGciMaxClasses = 36;
constexpr int32_t kGciSpinClasses = 9;

// The fixed class tables, in class order.
extern const GciClass kGciClassTable[kGciMaxClasses];
extern const GciSpinClass kGciSpinClassTable[kGciSpinClasses];

// Classes of an excitation level: 7 for level 1, 26 for level 2, 36 for
// level 4; any other level stops the run.
int32_t gci_class_count(int32_t level);

// The external pattern (pa, pb) numbered pb + (pa + pb)(pa + pb + 1)/2.
inline int32_t gci_external_pattern(const GciClass& c) {
  const int32_t s = c.particles_alpha + c.particles_beta;
  return c.particles_beta + s * (s + 1) / 2;
}

// Counts and offsets of the two-string space, and (when kn / ko are not
// null) the full list (NT rows) and internal list (NTo rows), rows of
// wa + wb = 2 no + na + nb entries. Offset arrays need kGciMaxClasses + 1
// entries, classes kGciMaxClasses rows.
void gci_setup_space(int32_t* kn, int32_t* ko, int64_t* nt_offset, int64_t* nto_offset, int64_t* ntf_offset,
                     GciClass* classes, int32_t* nclass_out, int32_t no, int32_t nf, int32_t na, int32_t nb,
                     int32_t nv, int32_t level);

// Rows of one class in numbering order; entries of a spin not filled take
// the placeholder no + nf + nv. Writes nothing for an impossible class.
// Returns the number of rows written.
int64_t gci_list_configurations(int32_t* out, int32_t no, int32_t nf, int32_t nv, int32_t na, int32_t nb,
                                int32_t holes_alpha, int32_t holes_beta, int32_t particles_alpha,
                                int32_t particles_beta, int32_t wa, int32_t wb);

// The spin-orbital form: so, sf, sv spin orbitals per class, ne active
// electrons, nine classes; ko (when not null) receives the internal list,
// rows of so + ne entries.
void gci_setup_spin_orbital_space(int32_t* ko, int64_t* nt_offset, int64_t* nto_offset, int64_t* ntf_offset,
                                  GciSpinClass* classes, int32_t* nclass_out, int32_t so, int32_t sf, int32_t ne,
                                  int32_t sv);

// Rows of one spin-orbital class, `width` entries each, placeholder
// so + sf + sv. Returns the number of rows written.
int64_t gci_list_spin_orbital_configurations(int32_t* out, int32_t so, int32_t sf, int32_t sv, int32_t ne,
                                             int32_t holes, int32_t particles, int32_t width);

// The whole description of a two-string space (counts only).
struct GciSpace {
  int32_t no = 0, nf = 0, nv = 0, na = 0, nb = 0;
  int32_t nclass = 0;
  GciClass classes[kGciMaxClasses] = {};
  int64_t nt_offset[kGciMaxClasses + 1] = {};
  int64_t nto_offset[kGciMaxClasses + 1] = {};
  int64_t ntf_offset[kGciMaxClasses + 1] = {};
  int64_t nt() const { return nt_offset[nclass]; }
  int64_t nto() const { return nto_offset[nclass]; }
  int64_t ntf() const { return ntf_offset[nclass]; }
  int32_t wa() const { return no + na; }
  int32_t wb() const { return no + nb; }
};

GciSpace gci_make_space(int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t nv, int32_t level);

}  // namespace kelvane
