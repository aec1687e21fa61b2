// Grid-based Coulomb and exchange energies (theories whose names begin with
// "PS_"): for the current orbitals, the Coulomb and exchange matrices are
// built on the points of the grid given per element (record "sGrid", group
// "sgrid" of the basis-set library) with exact potentials at the points, and
// the energies are printed: "EJ=", one or two "EK=" lines and the energy of
// the determinant with these terms, which is written to "Energy". No SCF
// iteration: a test bed for grid-based two-electron terms. The radial
// shells are divided over the nodes; each node keeps its own points.
#pragma once

#include <cstdint>

namespace kelvane {

// Longest cost first: items by ascending cost (stable), every load cleared,
// then the items from the most to the least costly, each to the node of the
// smallest load (the lowest number among equal loads).
void scf_balance_by_cost(int32_t* owner, int32_t* load, const int32_t* cost, int32_t items, int32_t nodes);

// Collective. Deals the radial shells over the nodes by their angular point
// counts (the master prints "n:" and the count of every node), writes this
// node's points, weights and the shell owners to the three records, and
// returns this node's point count.
int32_t scf_ps_distribute_grid(const char* points, const char* weights, const char* owners, const char* molecule,
                               const char* shell_grid);

// Collective. J_mn = sum over the points of V(r) w phi_m phi_n, V the
// potential of the packed density; written (master) with "EJ=" and
// Tr(J D)/2, which is returned in *energy on the master.
void scf_ps_coulomb(const char* out, const char* density, const char* points, const char* weights,
                    const char* molecule, const char* basis, double threshold, int32_t npoints, double* energy);

// Collective. For each of the ndens packed densities (one after another) the
// grid exchange matrix K = sym(sum_k w_k phi(r_k) (A(r_k) D phi(r_k))^T),
// written (master) with one "EK=" line of Tr(K D)/2 each; energies (master)
// receives them.
void scf_ps_exchange(const char* out, const char* density, const char* points, const char* weights,
                     const char* molecule, const char* basis, double threshold, int32_t npoints, int32_t ndens,
                     double* energies);

// The theory: one-electron integrals, grid, densities of "Ca"/"Cb", the two
// builds and the energy record. Collective.
void scf_ps_theory(const char* theory, int32_t level);

}  // namespace kelvane
