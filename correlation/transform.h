// The four-index transformation of the stored two-electron integral list
// ("VNNNN", layout in integrals/fock/stored_integrals.h) into
// molecular-orbital quantities, one index at a time, and its adjoint that
// carries a half-back-transformed two-particle density onto the list.
//
// N basis functions = N orbitals, d = N(N+1)/2. Orbital records hold N
// orbitals of N coefficients, C(p, sig) at p N + sig. An operation works on
// the orbitals first .. first + nmo - 1, numbered 0 .. nmo - 1 inside.
//
// Half-transformed record (nn|no): orbital k of the range belongs to node
// k mod nodes at local position k div nodes; per local orbital N packed
// triangles of d doubles, triangle lam holding (mu nu|lam p), mu >= nu.
//
// Shell-triple-blocked buffer of o orbitals: block (B, A, C), B >= A shells
// of a pair P = B(B+1)/2 + A and C a shell, starts at offsets[nsh P + C] o
// and holds element (beta, alpha, gamma, m) at ((beta s_A + alpha) s_C +
// gamma) o + m, the batch orbital m fastest.
#pragma once

#include <cstdint>

namespace kelvane {

// Local orbital count of this node for nmo orbitals dealt out in turn.
int64_t corr_local_count(int64_t nmo);

// Collective. Declares `out` (N d L doubles, L the local count) and fills it
// with (mu nu|lam p) = sum over sig of (mu nu|lam sig) C(p, sig).
void corr_transform_first_index(const char* out, const char* list, const char* orbitals, int32_t N,
                                int32_t first, int32_t nmo);
// From a (nn|no) record made by corr_transform_first_index over nmo
// orbitals: the (no|no) record (per local orbital p, nmo
// blocks of N x N, block q holding at [lam][mu] sum over nu of (mu nu|lam p)
// C(q, nu)) and the (nn|oo) record (per local p, nmo packed triangles,
// triangle q at (mu, nu) sum over lam of (mu nu|lam p) C(q, lam)). Either
// output may be null. Only the layout of the input is used (N and nmo, one
// block of N d doubles per local orbital p), so the orbitals q may be another
// set than the one the first index was transformed with, for example the
// other spin. Collective only through the orbital broadcast.
void corr_transform_second_index(const char* out_nono, const char* out_nnoo, const char* in_nnno,
                                 const char* orbitals, int32_t N, int32_t first, int32_t nmo);
// Collective adjoint: every stored value V(ab|cd) of each node becomes
// V + 2 sum over p of [G(dc|a p) C(p, b) + G(dc|b p) C(p, a) + G(ba|c p) C(p, d)
// + G(ba|d p) C(p, c)], G the record's quantity (symmetric in its first two
// functions). Labels and head stay.
void corr_back_transform_first_index(const char* in, const char* list, const char* orbitals, int32_t N,
                                     int32_t first, int32_t nmo);

// offsets: nsh nsh(nsh+1)/2 + 1 entries (running sums, the last the total
// H = N sum over B >= A of s_B s_A); sizes: nsh entries.
void corr_shell_triple_offsets(int64_t* offsets, int32_t* sizes, const int32_t* boundaries, int32_t nsh);
// direction 0: triangle of third function lam, batch orbital m, out of the
// blocked buffer (diagonal shell pairs times 2); otherwise into it, both
// mirror positions of a diagonal pair set to the triangle value.
void corr_shell_triple_block_copy(double* triangle, double* blocked, const int32_t* boundaries,
                                  const int64_t* offsets, int32_t lam, int32_t m, int32_t nsh, int32_t o,
                                  int32_t direction);
// direction non-zero: buffer[f columns + j] = matrix[j N + f]; 0 the reverse.
void corr_shell_row_block_copy(double* matrix, double* buffer, const int32_t* boundaries, int32_t nsh,
                               int32_t columns, int32_t direction);

// Block kernels for one block (a b | c d), values V[((delta n_c + gamma) n_b
// + beta) n_a + alpha], coefficient rows of the four shells (function-major,
// o orbitals each) and the four blocked targets (d,c,a), (d,c,b), (b,a,c),
// (b,a,d):
//   T(d,c,a)[delta][gamma][alpha][m] += V C_b[beta][m], and likewise.
void corr_quartet_half_transform(const double* V, const double* Ca, const double* Cb, const double* Cc,
                                 const double* Cd, double* Tdca, double* Tdcb, double* Tbac, double* Tbad,
                                 int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t o);
// The adjoint: V[alpha, beta, gamma, delta] += sum over m of the four products.
void corr_quartet_back_transform(double* V, const double* Ca, const double* Cb, const double* Cc,
                                 const double* Cd, const double* Tdca, const double* Tdcb, const double* Tbac,
                                 const double* Tbad, int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t o);

// Collective: the coefficient derivative of the first quarter.  Rows
// first .. first+nmo-1 of the master's Y (rows of N) gain
// Y(first+i, p) += sum over (pq|rs) X_i(rs, q), X a record in the (nn|no)
// layout (symmetric in r, s; all ordered quadruples counted).
void ten_ao_contract_nnno(const char* in, const char* list, const char* Y, int32_t N, int32_t first,
                          int32_t nmo);
// One block's share: with the same pointers as corr_quartet_back_transform,
// Yb[beta][m] += V T(d,c,a)[delta][gamma][alpha][m] and likewise for the
// three other functions.
void corr_quartet_coefficient_gradient(const double* V, double* Ya, double* Yb, double* Yc, double* Yd,
                                       const double* Tdca, const double* Tdcb, const double* Tbac,
                                       const double* Tbad, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                                       int32_t o);

// Largest batch of orbitals per pass (0: as many as the pool allows); for
// tests of the batching.
void corr_transform_set_batch_limit(int32_t limit);

// Words of the list chunks: 32768 (forward) or 262144 (back), or the largest
// block plus 2 when that is more.
int64_t corr_chunk_words(int64_t largest_block, int64_t base);

}  // namespace kelvane
