// Cluster block algebra of the NDDO model: transformations of packed
// matrices and supermatrices into the orthonormal basis of a small cluster
// of atoms and back (with the derivative with respect to the transformation),
// scatter and gather between a cluster and the molecule, occupations.
//
// A packed supermatrix over n functions holds (ij|kl) with 8-fold symmetry at
// tri(P) + Q, P = pair(i, j) >= Q = pair(k, l), pair(a, b) = tri(max) + min;
// in loop form i = 0..n-1, j = 0..i, k = 0..i, l = 0..(k < i ? k : j).
// B is g x g, row-major; row p holds orthonormal function p over the cluster
// functions.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoData;
struct NddoSpecies;

// Maps a cluster onto the molecule: 2k blocks, offsets[m] the molecule index
// of the first function of block m and counts[m] its length (the o blocks of
// the k members, then their v blocks).
struct NddoClusterLayout {
  const int32_t* offsets;
  const int32_t* counts;
};

int64_t nddo_supermatrix_size(int32_t n);

void nddo_transform_matrix(double* A, const double* B, int32_t g);
void nddo_transform_supermatrix(double* X, const double* B, int32_t g);
// X := transform of X; Y := transform of Y plus the change of the transformed
// X when B moves along dB.
void nddo_transform_supermatrix_derivative(double* X, double* Y, const double* B, const double* dB, int32_t g);
// P := B^T P B; dB += 2 P B H (P on entry).
void nddo_back_transform_matrix(double* P, const double* H, const double* B, double* dB, int32_t g);
// W := B^T-transform of W; dB += derivative with respect to B of
// sum over pqrs of W(pqrs) (B B B B G)(pqrs), W on entry.
void nddo_back_transform_supermatrix(double* W, const double* G, const double* B, double* dB, int32_t g);

void nddo_scatter_cluster_matrix(double* molecule, const double* cluster, NddoClusterLayout layout, double c,
                                 int32_t blocks);
void nddo_scatter_cluster_supermatrix(double* molecule, const double* cluster, NddoClusterLayout layout, double c,
                                      int32_t blocks);
void nddo_gather_cluster_matrix(const double* molecule, double* cluster, NddoClusterLayout layout, int32_t blocks);
void nddo_gather_cluster_supermatrix(const double* molecule, double* cluster, NddoClusterLayout layout,
                                     int32_t blocks);

// ne[l] / (2l+1) on every o function of shell l, atom after atom.
void nddo_function_occupations(double* occupation, const NddoSpecies* const* atoms, int32_t natom);
void nddo_function_occupations_from_data(double* occupation, const int32_t* atomic_numbers, const NddoData* data,
                                         int32_t natom);

// Full four-index sum of X(ab|cd) Y(ab|cd) over n functions.
double nddo_contract_packed_supermatrices(const double* X, const double* Y, int32_t n);

}  // namespace kelvane
