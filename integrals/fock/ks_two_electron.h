// Two-electron engines of the four-index Kohn-Sham code: the Coulomb matrix
// of pair densities and the derivatives of its energy (no four-index
// integrals are formed), integral-direct exact exchange of any number of
// densities with its gradient, and the adders of 3x3 blocks to a packed
// Hessian.
//
// Packed matrices: lower triangle row by row, element (r, c), r >= c, at
// r(r+1)/2 + c. Gradients: 3N doubles, coordinate 3 atom + axis. Hessians:
// packed lower triangle over the 3N coordinates.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct CoulombAttenuation;
struct DirectQuartet;
struct DirectWork;

// ---------------------------------------------------------- Hessian blocks
// Adds the symmetric 3x3 block of atom a (xx, yx, yy, zx, zy, zz) to its
// diagonal block.
void jk_hessian_add_atom_block(double* hessian, const double* values, int32_t a);
// Adds the mixed block v[3k + l] = d2E / d(b_k) d(a_l); a = b folds the
// block and its transpose onto the atom's diagonal block.
void jk_hessian_add_atom_pair_block(double* hessian, const double* values, int32_t a, int32_t b);
// Adds the 78 second derivatives of a shell quartet (quartet_derivatives.h:
// the blocks of its four centres, then of the pairs AB, AC, BC, AD, BD, CD)
// with centre k on atom atoms[k].
void jk_hessian_add_quartet_blocks(double* hessian, const double* values, const int32_t* atoms);

// ------------------------------------------------- pair-density Coulomb
// All members are collective: the master passes the packed densities and the
// array the result is added to; the other nodes may pass null (they work in
// scratch of their own) and the result is summed onto the master.

// Adds J[D_s]_mn = sum_ls (mn|ls) D_s,ls of nsets packed densities (one after
// another) to the nsets packed matrices of out. Timer "Coulomb-type Integrals".
void jk_coulomb_type_matrix(double* out, const double* densities, const Basis* basis, int32_t nsets,
                            double threshold);
// The same under the timer "Coulomb Matrix" (the analysis code's member).
void jk_coulomb_matrix(double* out, const double* densities, const Basis* basis, int32_t nsets, double threshold);
// jk_coulomb_type_matrix of density changes, for J(D) = J(D_prev) +
// J(D - D_prev): the same record pairs at most, and of those only the ones
// whose integral estimate, times the largest change it meets and the
// contraction coefficients of the receiving list, reaches change_threshold;
// late in an SCF, where the density barely moves, most of them drop out.
void jk_coulomb_type_change_matrix(double* out, const double* changes, const Basis* basis, int32_t nsets,
                                   double threshold, double change_threshold);

// E_J = 1/2 sum (mn|ls) D_mn D_ls of one packed density at fixed density:
// adds dE_J/dX to the 3N gradient.
void jk_coulomb_type_gradient(double* gradient, const double* density, const Basis* basis, double threshold);
// Adds the second derivatives of E_J to the packed 3N Hessian.
void jk_coulomb_type_hessian(double* hessian, const double* density, const Basis* basis, double threshold);
// Adds dJ[D]/dX (basis functions moved, density fixed) to the 3N packed
// matrices of out (coordinate 3a + k at offset (3a + k) nfunc(nfunc+1)/2).
void jk_coulomb_type_derivative_matrices(double* out, const double* density, const Basis* basis,
                                         double threshold);

// ------------------------------------------------- direct exact exchange
// The work of the integral-direct build (integrals/fock/direct_pair_lists.h)
// prepared for `sets` densities: shell-blocked interleaved sets, their
// shell-pair norms and the estimates, atom pairs dealt to the nodes.
// Collective. packed: the sets packed densities one after another, the same
// on every node.
void jk_direct_prepare_sets(const Basis* basis, const double* packed, int32_t sets, const char* estimates,
                            const DirectWork& work, double* densities, int64_t* blocks, int64_t* integrals,
                            double threshold);

// Adds minus the exchange part of the node's bra atom pairs to the
// shell-blocked accumulators (sets interleaved, zeroed by the caller); after
// the fold (packed: B(r, q) + B(q, r)) and the sum over the nodes set s holds
// -K[D_s], K[D]_mn = sum_lt (ml|nt) D_lt. attenuation null: 1/r.
void jk_exchange_direct(double* accumulators, const double* densities, const CoulombAttenuation* attenuation,
                        const Basis* basis, const DirectWork& work, int32_t sets, double threshold);

// Adds the derivatives of the exchange energy to gradient (3N; summed over
// the nodes onto the master): restricted (one set, the alpha density D)
// E = -f sum (ab|cd) D_ac D_bd; otherwise (two sets) -f/2 over both spins.
void jk_exchange_gradient_direct(double* gradient, const double* densities, const CoulombAttenuation* attenuation,
                                 const Basis* basis, const DirectWork& work, int32_t restricted, double factor,
                                 double threshold);

// Adds minus the exchange matrices of the derivative integrals contracted
// with the unperturbed densities (restricted: one set, else two) to the
// shell-blocked accumulators of `sets` sets and 3N slabs (slab 3a + k the
// derivative by coordinate k of atom a; zeroed by the caller; folded and
// summed over the nodes by the caller as for jk_exchange_direct).
void jk_exchange_derivative_matrices_direct(double* accumulators, const double* densities,
                                            const CoulombAttenuation* attenuation, const Basis* basis,
                                            const DirectWork& work, int32_t restricted, double threshold);

// Adds the second derivatives of the exchange energy of
// jk_exchange_gradient_direct to the packed 3N Hessian (summed over the nodes
// onto the master). densities: packed, one (restricted) or two sets one
// after another, the same on every node. The class quartets use the bra-ket
// symmetry only: half the work of all class quartets, where the full
// permutational symmetry would save a factor of eight.
void jk_exchange_hessian_direct(double* hessian, const double* densities, const CoulombAttenuation* attenuation,
                                const Basis* basis, int32_t restricted, double factor, double threshold);
// The same second derivatives over the screened unique shell quartets of
// the integral-direct loop (the work prepared by jk_direct_prepare_sets for
// one or two sets, the screening of the exchange gradient), each quartet's
// pair density contracted into one second-derivative pass of its
// function-pair lists (eri_four_centre_hermite_hessian).
void jk_exchange_hessian_screened(double* hessian, const double* densities, const CoulombAttenuation* attenuation,
                                  const Basis* basis, const DirectWork& work, int32_t restricted, double factor,
                                  double threshold);

// Record form of the exchange build: reads `sets` packed densities one after
// another from record `densities` (master, broadcast) and writes factor times
// -K[D_s] one after another to record `out` (master). Collective.
void jk_exchange_direct_records(const char* molecule, const char* basis, const char* densities, const char* out,
                                const char* estimates, const CoulombAttenuation* attenuation, int32_t sets,
                                double factor, double threshold);

// Record form of the exchange gradient: adds the derivatives of the
// exchange energy of "Da" (and "Db" unless restricted) to the record gradient.
void jk_exchange_gradient_records(const char* molecule, const char* basis, const char* density_alpha,
                                  const char* density_beta, const char* gradient, const char* estimates,
                                  const CoulombAttenuation* attenuation, int32_t restricted, double factor,
                                  double threshold);

// Exchange fold of one shell-quartet block V[a][b][c][d] (d fastest) with S
// interleaved sets: K_bd -= V D_ac, K_bc -= V D_ad, K_ad -= V D_bc,
// K_ac -= V D_bd; each pointer names set 0 of its block's first element.
void jk_fold_exchange_block_sets(const double* values, const double* d_bd, const double* d_bc, const double* d_ad,
                                 const double* d_ac, double* k_bd, double* k_bc, double* k_ad, double* k_ac,
                                 int32_t nd, int32_t nc, int32_t nb, int32_t na, int32_t sets);
// The same fold of `factor` V, the (c d) block of each (a b) in one piece,
// `row` doubles after the previous one: each value enters as factor v, the
// product a copy scaled by vec_scale would hold (row = nc nd and factor 1:
// jk_fold_exchange_block_sets).
void jk_fold_exchange_block_rows(const double* values, int64_t row, double factor, const double* d_bd,
                                 const double* d_bc, const double* d_ad, const double* d_ac, double* k_bd,
                                 double* k_bc, double* k_ad, double* k_ac, int32_t nd, int32_t nc, int32_t nb,
                                 int32_t na, int32_t sets);
// Exchange pair density of a shell quartet: restricted G -= 4 (D_bd D_ac +
// D_bc D_ad); the unrestricted form (two interleaved sets) G -= 2 sum_s (...).
void jk_exchange_pair_density(double* G, const double* d_bd, const double* d_bc, const double* d_ad,
                              const double* d_ac, int32_t nd, int32_t nc, int32_t nb, int32_t na);
void jk_exchange_pair_density_uhf(double* G, const double* d_bd, const double* d_bc, const double* d_ad,
                                  const double* d_ac, int32_t nd, int32_t nc, int32_t nb, int32_t na);
// gamma (q.count values, cleared first) = the pair density of one quartet of
// the direct loop from the shell-blocked densities (one set restricted, two
// interleaved otherwise; shell-pair offsets of ns shells) times the
// quartet's degeneracy factor and `factor`.
void jk_exchange_quartet_pair_density(double* gamma, const double* densities, const int32_t* offsets, int32_t ns,
                                      const DirectQuartet& q, int32_t restricted, double factor);
// Doubles of the largest shell quartet block of the work's shells.
int64_t jk_direct_quartet_block_size(const DirectWork& w, int32_t nshells);
// The pair threshold of the lists of the direct exchange loops: the
// integral threshold over the largest estimate and density norm, as in the
// direct build.
double jk_direct_list_threshold(const DirectWork& w, int32_t nshells, double threshold);

}  // namespace kelvane
