// Local MP2 with fitted integrals (theory "RILMP2"): localised occupied and
// virtual orbitals, a domain of virtual orbitals per occupied orbital from a
// diagonal pair-energy estimate, amplitudes of a pair (i, j) over the union
// of the two domains, and the Hylleraas functional minimised by
// preconditioned steepest descent with an exact line search.
//
// Pair records hold dense n x n blocks over the pair domain D(i, j): each
// node holds the blocks of its outer orbitals j, in the order outer position
// p, inner orbital i (offsets in the pair list). Block element [r][c] couples
// index D[r] on the outer orbital's side with D[c] on the inner one's:
// "Rnnoo" holds (D[c] i|D[r] j).
//
// Pair list ("Innoo", int32): no, nl, nv, outer[nl], count[no], domain[no][nv],
// offset[no nl + 1].
//
// All nodes call every function together.
#pragma once

#include <cstdint>

#include "ri/ri_sorted_scf.h"

namespace kelvane {

struct RiLocalMp2Records {
  const char *fock, *dipoles, *ca, *loc_foo, *loc_fvv, *loc_doo, *loc_dvv, *loc_cna, *loc_yna;
  const char *layout, *values, *metric, *loc_rvo, *loc_kvo;
  RiSortedChain chain;  // (m|n o) .. (m|v o)
  const char *innoo, *rnnoo, *tnnoo, *gnnoo, *xnnoo, *ynnoo;
};

// The records of the fitted-integral dispatcher.
RiLocalMp2Records ri_local_mp2_default_records();

// The correlation energy of the closed shell into *correlation (master);
// nc frozen core orbitals, no active occupied, n basis functions.
// `domain_threshold` ("ci_ecut") selects the domains, `convergence` ends
// the iterations (its square against the preconditioned gradient norm) and
// `sparsity` cuts orbital coefficients and occupied Fock couplings.
void ri_local_mp2(const RiLocalMp2Records& r, double* correlation, int32_t nc, int32_t no, int32_t n,
                  int32_t iteration_limit, double domain_threshold, double convergence, double sparsity);

// Pair list and pair exchange integrals from the (m|v o) blocks over the
// owners' layout and the domain record (count[no], rows [no][nv]).
void ri_pair_domain_integrals(const char* rnnoo, const char* innoo, const char* rmva, const char* imva,
                              const char* metric, const char* domains);

// Pair-block kernels.
// Every block Y := beta Y + alpha X (alpha and beta of the master).
void ri_pair_axpby(const char* Y, const char* X, const char* list, double alpha, double beta);
// X := beta X + alpha G / (F_aa + F_bb - F_ii - F_jj).
void ri_pair_precondition(const char* X, const char* G, const char* list, const char* foo, const char* fvv,
                          double alpha, double beta);
// Y(u, j) = -2 sum over k of F_uk X(k, j) on the common indices (|F_uk| >=
// threshold).
void ri_pair_occupied_coupling(const char* Y, const char* X, const char* list, const char* foo, double threshold);
// Y(i, j) += F_D X(i, j) + X(i, j) F_D.
void ri_pair_virtual_coupling(const char* Y, const char* X, const char* list, const char* fvv);
// Y(i, j) := (Y(i, j) + Y(j, i)^T) / 2 and Y(j, i) := Y(i, j)^T.
void ri_pair_symmetrize(const char* Y, const char* list);
// <X, Y> = sum over all blocks of X . (2 Y - Y^T), on the master.
void ri_pair_dot(const char* X, const char* Y, const char* list, double* out);

// ------------------------------------------------------------ projected atomic orbitals
// Local MP2 with the virtual space spanned by projected atomic orbitals
// (theory "RILMP2_NO"): domains of atoms, pair blocks over the PAOs of the
// union of two atom lists, a pair-canonical basis (overlap eigenvalues below
// 1e-8 dropped) in the preconditioner. The pair list ("Innoo") has the atom
// form: no, nl, natoms, first[natoms + 1], outer[nl], count[no], atom rows
// [no][natoms], offset[no nl + 1], kept[no nl].

struct RiLocalMp2PaoRecords {
  const char *fock, *overlap, *overlap_roots, *dipoles, *ca, *loc_snn, *loc_fnn, *loc_foo, *loc_wnn, *loc_dnn;
  const char *loc_doo, *loc_ca, *loc_caa, *loc_cnv, *loc_yno, *loc_yvv, *layout, *values, *metric, *atom_offsets;
  const char *loc_kro, *pmm, *tmp_svv, *tmp_fvv, *tmp_cnv;
  RiSortedChain chain;
  const char *innoo, *rnnoo, *cnnoo, *tnnoo, *gnnoo, *xnnoo, *ynnoo;
};
RiLocalMp2PaoRecords ri_local_mp2_pao_default_records();
void ri_local_mp2_pao(const RiLocalMp2PaoRecords& r, double* correlation, int32_t nc, int32_t no, int32_t n,
                      int32_t natoms, int32_t iteration_limit, double convergence, double sparsity);

// (m|v a) = sum over n of (m|n a) P_vn over the PAOs of the atoms whose
// projector blocks are significant for the AO shells of a's block ("RmnoCnn").
void ri_transform_mno_to_mva(const char* out, const char* out_layout, const char* in, const char* in_layout,
                             const char* projector, const char* atom_offsets, int32_t natoms, double threshold);
void ri_pao_pair_domain_integrals(const char* rnnoo, const char* innoo, const char* rmva, const char* imva,
                                  const char* metric, const char* domains);
void ri_pao_pair_canonical_virtuals(const char* cnnoo, const char* list, const char* snn, const char* fnn,
                                    double threshold);
void ri_pao_pair_axpby(const char* Y, const char* X, const char* list, double alpha, double beta);
void ri_pao_pair_dot(const char* X, const char* Y, const char* list, double* out);
void ri_pao_pair_symmetrize(const char* Y, const char* list);
// X = V [(V G V^T)(a, b) / (F_ii + F_jj - e_a - e_b)] V^T in the pair-canonical basis.
void ri_pao_pair_precondition(const char* X, const char* G, const char* cnnoo, const char* list, const char* foo);
// Y(u, j) = -2 sum over k of F_uk [S X(k, j) S] on the PAOs of (u, j).
void ri_pao_pair_occupied_coupling(const char* Y, const char* X, const char* list, const char* snn, const char* foo,
                                   double threshold);
// Y += F_D X S_D + S_D X F_D.
void ri_pao_pair_virtual_coupling(const char* Y, const char* X, const char* list, const char* snn, const char* fnn);


// ------------------------------------------------------------ orbital Lagrangian (RILMP2_NO)
// "Pmva" (layout "Imva") := P(m|v j) = sum over i of T~(i, j) (m|. i) V^-1,
// T~ = 2T - T^T (a quarter of the energy derivative with respect to
// (m|v j)); "PMM" (packed, master) := sum of C + C^T, C = Z^T (m'|. j).
void ri_pao_pair_three_index_contraction(const char* tnnoo, const char* pmva, const char* rmva, const char* imva,
                                         const char* pmm, const char* metric, const char* domains);
// Y_vn = sum over a, m of P(m|v a)(m|n a), element v N + n ("Ynv:").
void ri_contract_mno_mva(const char* pmva, const char* imva, const char* rmna, const char* imna, const char* yvv);
// The owners' (m|n a) values := sum over v of P(m|v a) P_vn.
void ri_back_transform_mva_to_mno(const char* pmva, const char* imva, const char* rmna, const char* imna,
                                  const char* projector, double threshold);
// PAO densities: sum over blocks of 2 T~^T S_D T ("Dnn:") and 2 T~^T F_D T
// ("Wnn:"), packed over all PAOs.
void ri_pao_virtual_densities(const char* tnnoo, const char* list, const char* snn, const char* fnn,
                              const char* wnn, const char* dnn);
// Occupied density over the localised orbitals and the occupied-Fock part of
// the energy-weighted PAO density (Fock couplings >= threshold).
void ri_pao_occupied_density(const char* tnnoo, const char* list, const char* snn, const char* foo,
                             const char* wnn, const char* doo, double threshold);

}  // namespace kelvane
