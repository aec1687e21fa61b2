// Theory "MM0_N2": the node-parallel MM0 energy and gradient (reference
// energies, bonded and short-range pair terms, "ec" angles, "et" centres and
// "ez" torsions, geometry-dependent charges and their Coulomb energy), and
// the multipole-tree check of the Coulomb sum.
#pragma once

#include <cstdint>

namespace kelvane {

struct Mm0Data;
struct Mm0ParLists;

// Atoms per block of the all-pairs Coulomb sum.
constexpr int32_t kMm0CoulombBlock = 128;

// Collective: every node calls it with the same inputs. Energy and gradient
// (3N) are complete on node 0; the other nodes keep their partial sums. A
// negative level adds the printed multipole-tree check of the Coulomb sum.
void mm0_evaluate_parallel(double* energy, double* gradient, const double* coordinates, const int32_t* atomic_numbers,
                           const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                           const Mm0Data* model, int32_t bond_slots, int32_t atom_count, int32_t level);

// Bare Coulomb sums q_i q_j / r: energy, potentials V_i += q_j / r and the
// gradient at fixed charges, all added to. The node's share of all pairs by
// blocks; one block with itself; two blocks.
void mm0_par_coulomb_blocks(double* energy, double* gradient, double* potentials, const double* charges,
                            const double* coordinates, int32_t n);
void mm0_coulomb_block_self(double* energy, double* gradient, double* potentials, const double* coordinates,
                            const double* charges, int32_t n);
void mm0_coulomb_block_pair(double* energy, double* gradient_a, double* gradient_b, double* potentials_a,
                            double* potentials_b, const double* coordinates_a, const double* coordinates_b,
                            const double* charges_a, const double* charges_b, int32_t na, int32_t nb);
// Screening of close and bonded pairs, and the cancelled Coulomb term of
// bonds whose variant row has kvb < 0.
void mm0_par_coulomb_corrections(double* energy, double* gradient, double* potentials, const double* charges,
                                 const double* coordinates, const int32_t* types, const Mm0ParLists& lists,
                                 const Mm0Data* model, int32_t n);

// The Coulomb energy and gradient of n point charges by the multipole tree
// and by the direct sum, printed with their differences and timers.
void mm0_tree_coulomb_check(const double* charges, const double* positions, int32_t n);

}  // namespace kelvane
