// The block kernels of the determinant CI: sigma (the Hamiltonian measured
// from the reference energy applied to one block of a CI vector, added into
// one sigma block), transition densities (one bra block and one ket block)
// and densities (one block pair of a determinant-space matrix P).
//
// A CI vector is cut into blocks (ka, kb) by the excitation levels of its
// alpha and beta strings relative to the reference determinant (occupied
// alpha orbitals 0..Na-1, beta 0..Nb-1 of n). Within a block the determinant
// with alpha particle rank pa, beta particle rank pb, alpha hole rank ha and
// beta hole rank hb is element pa + NPa*(pb + NPb*(ha + NHa*hb)), ranks
// colexicographic.
//
// Every kernel is collective: all nodes call it with the same five integers.
// The master's arrays carry the data (other nodes' array arguments are never
// read or written), the work is dealt to the nodes by hole pairs, and the
// outputs are summed onto the master, which adds to what its arrays hold.
// (ka, kb) are the levels of the higher block of the pair; for the same-block
// and level-exchange kernels those of the second (C, ket, column) block.
//
// A call whose enumerated block is empty or has a negative level (possible
// from callers that do not test block sizes) returns at once on every node,
// before any pool request or message.
#pragma once

#include <cstdint>

namespace kelvane {

// Same block, class (0,0): sigma(ka,kb) += (H - E_ref) C(ka,kb).
void dci_sigma_same_block(double* sigma, const double* C, const double* Fa, const double* Fb, const double* V,
                          int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb);
void dci_tdm_same_block(const double* bra, const double* ket, double* Da, double* Db, double* D2, int32_t Na,
                        int32_t Nb, int32_t n, int32_t ka, int32_t kb);
// P: the square of the block, element (row J, column I) at I*D + J.
void dci_density_same_block(const double* P, double* Da, double* Db, double* D2, int32_t Na, int32_t Nb, int32_t n,
                            int32_t ka, int32_t kb);

// Level exchange: the first block at (ka+1, kb-1) (down) or (ka-1, kb+1) (up).
void dci_sigma_shift_down(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                          int32_t ka, int32_t kb);
void dci_sigma_shift_up(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb);
void dci_tdm_shift_down(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb);
void dci_tdm_shift_up(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                      int32_t ka, int32_t kb);
void dci_density_shift_down(const double* P, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb);

// One level in one spin: the lower block (ka-1, kb) or (ka, kb-1).
void dci_sigma_alpha_down(double* sigma, const double* C, const double* Fa, const double* V, int32_t Na, int32_t Nb,
                          int32_t n, int32_t ka, int32_t kb);
void dci_sigma_alpha_up(double* sigma, const double* C, const double* Fa, const double* V, int32_t Na, int32_t Nb,
                        int32_t n, int32_t ka, int32_t kb);
void dci_sigma_beta_down(double* sigma, const double* C, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                         int32_t n, int32_t ka, int32_t kb);
void dci_sigma_beta_up(double* sigma, const double* C, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                       int32_t n, int32_t ka, int32_t kb);
void dci_tdm_alpha_down(const double* bra, const double* ket, double* Da, double* D2, int32_t Na, int32_t Nb,
                        int32_t n, int32_t ka, int32_t kb);
void dci_tdm_beta_down(const double* bra, const double* ket, double* Db, double* D2, int32_t Na, int32_t Nb,
                       int32_t n, int32_t ka, int32_t kb);
// P: rows the lower block, columns the higher; element (J, I) at J + NT(lower)*I.
void dci_density_alpha_down(const double* P, double* Da, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka,
                            int32_t kb);
void dci_density_beta_down(const double* P, double* Db, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka,
                           int32_t kb);

// Two levels: the lower block (ka-2, kb), (ka-1, kb-1) or (ka, kb-2).
void dci_sigma_alpha_down2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                           int32_t ka, int32_t kb);
void dci_sigma_alpha_up2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb);
void dci_sigma_beta_down2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                          int32_t ka, int32_t kb);
void dci_sigma_beta_up2(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb);
void dci_sigma_both_down(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb);
void dci_sigma_both_up(double* sigma, const double* C, const double* V, int32_t Na, int32_t Nb, int32_t n,
                       int32_t ka, int32_t kb);
void dci_tdm_alpha_down2(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                         int32_t ka, int32_t kb);
void dci_tdm_both_down(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                       int32_t ka, int32_t kb);
void dci_tdm_beta_down2(const double* bra, const double* ket, double* D2, int32_t Na, int32_t Nb, int32_t n,
                        int32_t ka, int32_t kb);
void dci_density_alpha_down2(const double* P, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb);
void dci_density_both_down(const double* P, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb);
void dci_density_beta_down2(const double* P, double* D2, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb);

}  // namespace kelvane
