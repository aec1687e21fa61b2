// Integral-direct Hartree-Fock gradient: the one-electron, nuclear-repulsion
// and field terms followed by the two-electron term, whose derivative
// integrals are recomputed quartet by quartet and contracted at once with the
// two-particle density built from six density blocks of the quartet.
//
// Gradient: 3N doubles, x, y, z per atom (hartree/bohr), record written whole
// at offset 0. Densities are packed symmetric records ("Da", "Db"), W the
// packed energy-weighted density with the sign the SCF gives it.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// Collective. Writes the complete Hartree-Fock gradient to `gradient`
// (master). ecp: the ECP record or null; field: 3 doubles (master; may be
// null elsewhere). closed_shell != 0 reads only the alpha density.
void jk_direct_hf_gradient(const char* molecule, const char* basis, const char* ecp, const char* density_alpha,
                           const char* density_beta, const char* weighted_density, const char* gradient,
                           const double* field, int32_t closed_shell, double threshold);

// Collective. Adds the two-electron gradient to the record `gradient`
// (read and written by the master). blocks and integrals have nodes + 1
// entries: on return the computed shell quartets and integrals per node,
// the totals last.
void jk_direct_two_electron_gradient(const char* molecule, const char* basis, const char* gradient,
                                     const char* density_alpha, const char* density_beta, const char* estimates,
                                     int64_t* blocks, int64_t* integrals, int32_t closed_shell, double threshold);

// The quartets of the bra atom pairs this node owns: adds their derivative
// integrals contracted with the two-particle density to `gradient` (3N).
// densities: nd interleaved shell-blocked sets (nd = 1 closed shell, 2 open).
void jk_direct_two_electron_gradient_blocks(AtomBasis* const* atom_basis, const double* centres, double* gradient,
                                            const double* densities, const double* estimates, const double* norms,
                                            const int32_t* sizes, const int32_t* offsets,
                                            const int32_t* first_shell, const int32_t* owners, int64_t* blocks,
                                            int64_t* integrals, int32_t natoms, int32_t nshells,
                                            int32_t closed_shell, double threshold);

// Adds the two-particle density of one shell quartet to `out` ([a][b][c][d],
// d fastest) from the shell-pair density blocks cd, ab, bd, bc, ad, ac (each
// row-major with the first named shell slower): closed shell
// 16 D_ab D_cd - 4 D_ac D_bd - 4 D_ad D_bc.
void jk_gradient_block_pair_density(double* out, const double* cd, const double* ab, const double* bd,
                                    const double* bc, const double* ad, const double* ac, int32_t nd, int32_t nc,
                                    int32_t nb, int32_t na);

// Open-shell twin: the blocks hold alpha and beta interleaved element by
// element; 4 (Da + Db)_ab (Da + Db)_cd - 2 sum_s (D_ac D_bd + D_ad D_bc).
void jk_gradient_block_pair_density_uhf(double* out, const double* cd, const double* ab, const double* bd,
                                        const double* bc, const double* ad, const double* ac, int32_t nd,
                                        int32_t nc, int32_t nb, int32_t na);

}  // namespace kelvane
