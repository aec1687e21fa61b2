// Orbital-space bookkeeping of the coupled-perturbed Kohn-Sham equations of
// the four-index second derivatives, one spin at a time, for P
// perturbations (the coordinates of the packed second-derivative record).
//
// Records: per-perturbation packed N x N matrices one after another (matrix
// x at x N(N+1)/2); occupied-virtual blocks (right-hand sides Y, responses U,
// products G) as o rows of v doubles, element (i, a) at i v + a; occupied
// blocks W and S_oo packed o x o. A block record with offset f and stride t
// holds block x at f + x t doubles. Orbital records: row k is orbital k; the
// first Na = o orbitals are occupied, the other v = N - o virtual; energies
// N doubles in the same order.
//
// The transformations are collective (every node calls them with the same
// arguments; the master reads and writes the records); the two Hessian
// routines act on the master only.
#pragma once

#include <cstdint>

namespace kelvane {

// Y^x = C_v^T F^x C_o - C_v^T S^x C_o diag(e_o); W^x_ij = (C_o^T F^x C_o)_ij
// - (e_i + e_j) S^x_ij / 2 with S^x_oo = C_o^T S^x C_o; writes Y^x, W^x and
// S^x_oo (W and S share offset and stride).
void scf_cp_right_hand_sides(const char* y_out, const char* w_out, const char* s_out, const char* fock_derivatives,
                             const char* overlap_derivatives, const char* orbitals, const char* energies,
                             int32_t y_offset, int32_t ws_offset, int32_t y_stride, int32_t ws_stride, int32_t n,
                             int32_t occupied, int32_t perturbations);

// Y^x += C_v^T M^x C_o and W^x += (C_o^T M^x C_o) / 2 for a further AO matrix
// per perturbation.
void scf_cp_add_matrix(const char* y, const char* w, const char* matrices, const char* orbitals, int32_t y_offset,
                       int32_t w_offset, int32_t y_stride, int32_t w_stride, int32_t n, int32_t occupied,
                       int32_t perturbations);

// D^x = -C_o S^x_oo C_o^T, packed, written at x N(N+1)/2.
void scf_cp_overlap_density(const char* out, const char* orbitals, const char* overlaps, int32_t s_offset,
                            int32_t s_stride, int32_t n, int32_t occupied, int32_t perturbations);

// D^x = C_v U^x C_o^T + C_o U^x^T C_v^T, packed.
void scf_cp_response_density(const char* out, const char* orbitals, const char* responses, int32_t offset,
                             int32_t stride, int32_t n, int32_t occupied, int32_t perturbations);

// G^x = C_v^T R^x C_o + (e_v - e_o) U^x element by element; G and U share
// offset and stride.
void scf_cp_apply_response(const char* out, const char* responses, const char* matrices, const char* orbitals,
                           const char* energies, int32_t offset, int32_t stride, int32_t n, int32_t occupied,
                           int32_t perturbations);

// H_xy -= a (Tr(S^y W^x) + Tr(S^x W^y)) for y <= x (packed o x o blocks).
void scf_hessian_add_overlap_terms(const char* hessian, const char* overlaps, const char* weighted, double factor,
                                   int32_t offset, int32_t stride, int32_t occupied, int32_t perturbations);

// H_xy += a (U^y . Y^x + U^x . Y^y) for y <= x (dot products over v x o).
void scf_hessian_add_response_terms(const char* hessian, const char* responses, const char* right_hand_sides,
                                    double factor, int32_t offset, int32_t stride, int32_t virtuals,
                                    int32_t occupied, int32_t perturbations);

}  // namespace kelvane
