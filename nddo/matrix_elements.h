// Matrix elements of the NDDO model from the Gaussian expansions of its atom
// functions: the per-atom set-up, one-electron matrices, two-electron blocks
// and the supermatrix, with their gradient contractions.
//
// Every atom carries an o set (shells l = 0..Lo) and a v set (l = 0..Lv, none
// when Lv = -1). Set s < N is the o set of atom s, set N + s the v set of atom
// s; functions are numbered set after set (all o functions first). One-
// electron matrices are packed triangles, two-electron integrals packed
// supermatrices ((pq) pair index P = p(p+1)/2 + q, element P(P+1)/2 + Q) over
// the used sets.
//
// A pair block of two sets has one row per function of the second (B) set and
// one column per function of the first (A) set. Derivative blocks follow one
// another (x, y, z with respect to A; for order 2 xx, yy, zz, xy, xz, yz).
// Gradients are 3 doubles per atom to which the routines add.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoData;
struct NddoSpecies;

// ------------------------------------------------------------- set-up
// Points species[i] at the species of atom i (stops naming the atomic number
// when the data have none for it) and fills the counts: totals always, the
// per-atom arrays and offset arrays (natom + 1 entries) when not null.
void nddo_set_up_atoms(const NddoSpecies** species, const NddoData* data, const int32_t* atomic_numbers,
                       int32_t* electrons, int32_t* o_offsets, int32_t* no_per_atom, int32_t* v_offsets,
                       int32_t* nv_per_atom, int32_t* total_electrons, int32_t* total_no, int32_t* total_nv,
                       int64_t* pair_total, int32_t natom);
// occupations[l^2 + k] = ne[l]/(2l+1): the spherically averaged atom.
void nddo_atom_function_occupations(double* occupations, const NddoSpecies* species);
// Values of the set's functions at a point: 1, 4 or 10 doubles per function
// (value; x, y, z; xx, yy, zz, xy, xz, yz) for order 0, 1, 2.
void nddo_eval_atom_functions(double* out, const double* point, const double* centre, const NddoSpecies* species,
                              int32_t v_set, int32_t order);

// ------------------------------------------------------------- nuclei
// Sum of the reference energies, the valence-charge repulsion and, with a
// field, the field term of the charges.
void nddo_nuclear_energy(double* energy, const double* coordinates, const double* field,
                         const NddoSpecies* const* species, int32_t natom);
// Z_a Z_b / R, or with gradient its derivative with respect to a (3 values).
void nddo_nuclear_pair_term(double* out, const double* a, const double* b, const NddoSpecies* species_a,
                            const NddoSpecies* species_b, int32_t gradient);
// Clears and fills the repulsion gradient; the multipoles when not null.
void nddo_nuclear_multipoles_gradient(double* gradient, double* multipoles, const double* coordinates,
                                      const NddoSpecies* const* species, int32_t natom);

// ------------------------------------------------- one-electron blocks
// Overlap block (order 0), its derivatives (1, 2) or the ten moment blocks
// 1, x, y, z, xx, yy, zz, xy, xz, yz about A (order -1).
void nddo_overlap_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                        const NddoSpecies* species_b, int32_t a_is_v, int32_t b_is_v, int32_t order);
void nddo_kinetic_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                        const NddoSpecies* species_b, int32_t a_is_v, int32_t b_is_v, int32_t order);
// Overlap of the o sets times the mean of the two shells' orbital energies.
void nddo_huckel_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                       const NddoSpecies* species_b);

// ------------------------------------------------ one-electron matrices
void nddo_overlap_matrix(double* S, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                         int32_t with_v);
void nddo_kinetic_matrix(double* T, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                         int32_t with_v);
void nddo_huckel_matrix(double* H, const double* coordinates, const NddoSpecies* const* species, int32_t natom);
// Three packed matrices x, y, z about the origin, one after another.
void nddo_dipole_matrices(double* M, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                          int32_t with_v);
// Add the gradient of sum over p, q of W_pq S_pq (D_pq T_pq); W, D packed.
void nddo_overlap_gradient(const double* W, double* gradient, const double* coordinates,
                           const NddoSpecies* const* species, int32_t natom, int32_t with_v);
void nddo_kinetic_gradient(const double* D, double* gradient, const double* coordinates,
                           const NddoSpecies* const* species, int32_t natom, int32_t with_v);
// Subtracts the electronic dipole and second moments of D (packed) from the
// multipole vector (x, y, z, xx, yy, zz, xy, xz, yz); all_blocks = 0 keeps
// only the one-centre blocks.
void nddo_electronic_multipoles(const double* D, double* multipoles, const double* coordinates,
                                const NddoSpecies* const* species, int32_t natom, int32_t with_v,
                                int32_t all_blocks);

// ------------------------------------------------- two-electron blocks
// (ab|cd) over four sets, element (a, b, c, d) at ((d nc + c) nb + b) na + a;
// with derivative 12 blocks (x, y, z of the centres of a, b, c, d). The
// restriction flags keep only shells of equal l of the named pair.
void nddo_two_electron_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                             const double* centre_d, const NddoSpecies* species_a, const NddoSpecies* species_b,
                             const NddoSpecies* species_c, const NddoSpecies* species_d, int32_t a_is_v,
                             int32_t b_is_v, int32_t c_is_v, int32_t d_is_v, int32_t derivative, int32_t same_l_ab,
                             int32_t same_l_cd, int32_t same_l_ac, int32_t same_l_bd);
// The supermatrix over the o functions (max_v = 0) or over o and v functions
// with the blocks of more than max_v v sets zero.
void nddo_two_electron_supermatrix(double* G, const double* coordinates, const NddoSpecies* const* species,
                                   int32_t natom, int32_t max_v);
// Adds the gradient of sum over all ordered quadruples of P(pq,rs)(pq|rs).
void nddo_two_electron_gradient(const double* P, double* gradient, const double* coordinates,
                                const NddoSpecies* const* species, int32_t natom, int32_t max_v);
// Entry points of the mode without two-electron terms: stop the run.
[[noreturn]] void nddo_two_electron_unavailable(double* G, const double* coordinates,
                                                const NddoSpecies* const* species, int32_t natom);
[[noreturn]] void nddo_two_electron_gradient_unavailable(const double* G, double* gradient,
                                                         const double* coordinates,
                                                         const NddoSpecies* const* species);
// Coefficients of R^-(k+1), k = 0..L1+L2+L3+L4, of (pq|rs) (p, q of sets 1, 2
// on A; r, s of sets 3, 4 on B; A at +R on the z axis from B), at
// (((s N3 + r) N2 + q) N1 + p) h + k, h = L1 + L2 + L3 + L4 + 1.
void nddo_pair_multipole_coefficients(double* out, const NddoSpecies* species_a, const NddoSpecies* species_b,
                                      int32_t set1_is_v, int32_t set2_is_v, int32_t set3_is_v, int32_t set4_is_v);

// ------------------------------------------------ third-atom potentials
// Blocks of the potential of atom C between the set of A (columns) and the
// set of B (rows); with derivative six blocks (d/dA x, y, z, d/dB x, y, z;
// d/dC is minus their sum). The nucleus carries the valence charge plus the
// explicit core electrons.
void nddo_nuclear_attraction_block(double* out, const double* centre_a, const double* centre_b,
                                   const double* centre_c, const NddoSpecies* species_a, const NddoSpecies* species_b,
                                   const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative);
// 2 sum over core functions k of (pq|kk); - sum over k of (pk|qk).
void nddo_core_coulomb_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                             const NddoSpecies* species_a, const NddoSpecies* species_b, const NddoSpecies* species_c,
                             int32_t a_is_v, int32_t b_is_v, int32_t derivative);
void nddo_core_exchange_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                              const NddoSpecies* species_a, const NddoSpecies* species_b,
                              const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative);
// Semi-local ECP of C (channels 0..lcore) on the 48-point radial rule.
void nddo_ecp_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                    const NddoSpecies* species_a, const NddoSpecies* species_b, const NddoSpecies* species_c,
                    int32_t a_is_v, int32_t b_is_v, int32_t derivative);
// Rows: C's core functions (shell after shell), columns A's functions:
// sqrt(-e_k) <p|k>; order 1 the three derivatives with respect to A.
void nddo_core_overlap_block(double* out, const double* centre_a, const double* centre_c,
                             const NddoSpecies* species_a, const NddoSpecies* species_c, int32_t a_is_v,
                             int32_t order);
// sum over core functions k of (-e_k) <p|k><k|q>.
void nddo_core_projector_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                               const NddoSpecies* species_a, const NddoSpecies* species_b,
                               const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative);
// sum over C's o functions r of n_r [(pq|rr) - (x/2)(pr|qr)].
void nddo_spherical_atom_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                               const NddoSpecies* species_a, const NddoSpecies* species_b,
                               const NddoSpecies* species_c, double exchange_fraction, int32_t a_is_v,
                               int32_t b_is_v, int32_t derivative);
// The whole potential of C: nucleus, explicit core or ECP or core projector,
// and the spherical-atom electrons.
void nddo_third_atom_potential_block(double* out, const double* centre_a, const double* centre_b,
                                     const double* centre_c, const NddoSpecies* species_a,
                                     const NddoSpecies* species_b, const NddoSpecies* species_c,
                                     double exchange_fraction, int32_t a_is_v, int32_t b_is_v, int32_t derivative);
// Kinetic energy plus the potentials of all atoms (all_third_atoms, and for
// one-centre blocks) or of the pair's own atoms; H overwritten.
void nddo_core_hamiltonian(double* H, const double* coordinates, const NddoSpecies* const* species,
                           double exchange_fraction, int32_t all_third_atoms, int32_t natom, int32_t with_v);
// Adds the potentials of all atoms without their spherical-atom terms.
void nddo_add_atom_potentials(double* H, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                              int32_t with_v);
void nddo_core_hamiltonian_gradient(const double* D, double* gradient, const double* coordinates,
                                    const NddoSpecies* const* species, double exchange_fraction,
                                    int32_t all_third_atoms, int32_t natom, int32_t with_v);
void nddo_atom_potentials_gradient(const double* D, double* gradient, const double* coordinates,
                                   const NddoSpecies* const* species, int32_t natom, int32_t with_v);

// ------------------------------------------------ spherical-atom energies
// sum over A's o functions of n_p V_pp in the bare potential of C; with
// gradient dE/dR_A (3 values).
void nddo_atom_potential_energy(double* E, const double* centre_a, const double* centre_c,
                                const NddoSpecies* species_a, const NddoSpecies* species_c, int32_t gradient);
// sum n_p n_q [(pp|qq) - (x/2)(pq|pq)]; halved when both centre arguments are
// the same array; with gradient dE/dR_A (never halved).
void nddo_atom_pair_repulsion(double* E, const double* centre_a, const double* centre_b,
                              const NddoSpecies* species_a, const NddoSpecies* species_b, double exchange_fraction,
                              int32_t gradient);
// E -= the pair repulsions of all j <= i (self pairs halved); the gradient of
// that subtraction (pairs j < i) added to the gradient.
void nddo_subtract_spherical_repulsion(double* E, const double* coordinates, const NddoSpecies* const* species,
                                       double exchange_fraction, int32_t natom);
void nddo_spherical_repulsion_gradient(double* gradient, const double* coordinates, const NddoSpecies* const* species,
                                       double exchange_fraction, int32_t natom);

}  // namespace kelvane
