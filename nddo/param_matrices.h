// Molecular matrices of the fitted parameter-function model (data sets with
// bf = 0): the pair energy, the overlap, the one-electron matrix from one-,
// two- and three-centre functions and the two-electron supermatrix from the
// one-centre blocks and the rotated pair blocks, each with the gradient of
// its contraction with a matrix the engine supplies.
//
// Functions: the o functions of all atoms atom by atom, then their v
// functions; S and H packed over them, G a packed supermatrix. A pair (a, b)
// is oriented with atom i the one of smaller atomic number (on equal numbers
// the earlier atom). Gradients hold 3 doubles per atom; the contraction
// gradients add to them, the pair-energy gradient sets them.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoData;
struct NddoFunction2;

double nddo_param_pair_energy(double* E, const double* xyz, const int32_t* Z, const NddoData* data, int32_t natom);
void nddo_param_pair_energy_gradient(double* g, const double* xyz, const int32_t* Z, const NddoData* data,
                                     int32_t natom);
// gradient 0: out[0] = eij(R), returned; gradient 1: out = eij'(R) (x_a - x_b)/R.
double nddo_param_pair_energy_one_pair(double* out, const double* x_a, const double* x_b, const NddoFunction2* eij,
                                       int32_t gradient);
void nddo_param_overlap_matrix(double* S, const double* xyz, const int32_t* Z, const NddoData* data, int32_t natom);
// g += d/dx of the full sum of M S (M packed).
void nddo_param_overlap_gradient(const double* M, double* g, const double* xyz, const int32_t* Z,
                                 const NddoData* data, int32_t natom);
void nddo_param_one_electron_matrix(double* H, const double* xyz, const int32_t* Z, const NddoData* data,
                                    int32_t natom);
void nddo_param_one_electron_gradient(const double* D, double* g, const double* xyz, const int32_t* Z,
                                      const NddoData* data, int32_t natom);
void nddo_param_two_electron_supermatrix(double* G, const double* xyz, const int32_t* Z, const NddoData* data,
                                         int32_t natom);
// g += d/dx of the full four-index sum of P G.
void nddo_param_two_electron_gradient(const double* P, double* g, const double* xyz, const int32_t* Z,
                                      const NddoData* data, int32_t natom);

}  // namespace kelvane
