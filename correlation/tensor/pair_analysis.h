// Analysis of the pair energies of localised occupied orbitals: orbital
// moments, uncoupled orbital polarisabilities and the table of the pair
// energies of well-separated pairs with E r^6.
#pragma once

#include <cstdint>

namespace kelvane {

// out[j K + k] = C_j^T X_k C_j for the `count` orbitals from column `first`
// of C (N x N, orbital after orbital); X: K packed N x N operator matrices.
// The master writes out and prints "xo:" with one line per component.
// Collective.
void ten_orbital_expectation_values(const char* X, const char* C, const char* out, int32_t first,
                                    int32_t count, int32_t N, int32_t K);
// For each occupied orbital i (columns Nc .. Nc+No-1 of Co) the uncoupled
// polarisability alpha_i (packed xx, xy, yy, xz, yz, zz) from the dipole
// elements R_k = Cv^T X_k Co with the virtual orbitals (columns Nc+No .. N-1
// of Cv) over the orbital-energy differences, and the effective excitation
// energy b_i; prints "b(i)=" and alpha_i, writes the No tensors then the No
// values b_i to A.  eo: No occupied energies; e: all N orbital energies.
// Collective.
void ten_orbital_polarizabilities(const char* A, const char* eo, const char* e, const char* X,
                                  const char* Co, const char* Cv, int32_t N, int32_t Nc,
                                  int32_t No);
// Pair energies of closed-shell doubles: E(j, i) = sum over a, b of
// T(a,b,j,i) (2 K(a,b,j,i) - K(b,a,j,i)) for the distributed vvoo records T
// and K; the master writes E (n x n, pair (j, i) at i No + j), whose sum is
// <T|K~>. Collective.
void ten_pair_energies(const char* T, const char* K, const char* E, int32_t No, int32_t Nv);
// Master only: the table of the pairs (j, i), j < i, whose centroids are at
// least 2 bohr apart, from the pair energies E (n x n, pair (j, i) at i n + j),
// the nine moments per orbital (x, y, z, xx, yy, zz, xy, xz, yz) and the
// polarisability record.
void ten_print_pair_energies(const char* E, const char* moments, const char* A, int32_t n);

}  // namespace kelvane
