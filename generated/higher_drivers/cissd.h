// CIS+SD: the reference and the lowest CIS states, each multiplied by its
// own singles-and-doubles operator, solved together in a non-orthogonal
// subspace.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; NE states (the ground state counts as one), root IE (from 0) of the
// last "E:" line stored in *energy. The plain form couples the triples of
// the model through pair kernels and holds no triples array; the _n8 form
// builds the whole wave function, triples included. NE - 1 above the No Nv
// CIS roots, or IE outside the NE states, stops with a message.
void gen_s_cissd(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);
void gen_s_cissd_n8(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

// The same model one state at a time (the block of state k alone, at most
// 32 vectors, root 0 following the zeroth-order state); the energy of
// state IE (its " state" line) is stored.
void gen_s_cissd1(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

}  // namespace kelvane
