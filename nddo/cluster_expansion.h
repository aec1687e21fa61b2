// Atom-cluster expansion of the NDDO model over the Gaussian functions of its
// species: every cluster of up to K atoms (K <= 4) is computed exactly in its
// own orthonormal basis and added into the molecule's energy, one-electron
// matrix and supermatrix with the weights of the truncated many-body
// expansion; the same sum over the clusters' derivative terms gives the
// nuclear gradient for a density and a two-particle density.
//
// Molecule function order: all o functions atom by atom, then all v
// functions. Mode 0: the plain cluster terms; mode > 0: with the shift of the
// free-atom density (half the shell occupations on each o function); mode <
// 0: the exchange-correlation terms only (added to what the caller holds). A
// non-null functional adds the atomic-density exchange-correlation terms of
// every cluster.
#pragma once

#include <cstdint>

#include "nddo/cluster_algebra.h"

namespace kelvane {

struct FunctionalDescriptor;
struct NddoSpecies;

// Weight of a cluster of m atoms in the expansion of order K over n atoms.
double nddo_cluster_coefficient(int32_t m, int32_t K, int32_t n);

// E, H, G (each may be null) of the molecule; mode >= 0 clears them first.
void nddo_cluster_expansion(double* E, double* H, double* G, const double* coordinates,
                            const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                            int32_t natom, int32_t K, int32_t max_v, int32_t mode);
// gradient += the expansion of the cluster gradients contracted with P and
// Gamma (either may be null), in the basis the expansion produced. In mode 0
// the core-core repulsion is left to the caller.
void nddo_cluster_expansion_gradient(const double* P, const double* Gamma, double* gradient,
                                     const double* coordinates, const NddoSpecies* const* atoms,
                                     const FunctionalDescriptor* xc, double accuracy, int32_t natom, int32_t K,
                                     int32_t max_v, int32_t mode);

// One cluster of k atoms (coordinates 3k, members in molecule order): E += c
// e, and its matrices added with c at the molecule positions of the layout.
void nddo_cluster_terms(double* E, double* H, double* G, const double* coordinates,
                        const NddoSpecies* const* members, const FunctionalDescriptor* xc, NddoClusterLayout layout,
                        double c, double accuracy, int32_t k, int32_t max_v, int32_t mode);
// The exchange-correlation terms of one cluster alone, over its atomic
// functions (no orthonormal transformation).
void nddo_cluster_xc_terms(double* E, double* H, double* G, const double* coordinates,
                           const NddoSpecies* const* members, const FunctionalDescriptor* xc, NddoClusterLayout layout,
                           double c, double accuracy, int32_t k);
// The gradient of one cluster (3k doubles, cleared first).
void nddo_cluster_xc_gradient(const double* P, const double* Gamma, double* gradient, const double* coordinates,
                              const NddoSpecies* const* members, const FunctionalDescriptor* xc,
                              NddoClusterLayout layout, double accuracy, int32_t k);
void nddo_cluster_gradient(const double* P, const double* Gamma, double* gradient, const double* coordinates,
                           const NddoSpecies* const* members, const FunctionalDescriptor* xc,
                           NddoClusterLayout layout, double accuracy, int32_t k, int32_t max_v, int32_t mode);

}  // namespace kelvane
