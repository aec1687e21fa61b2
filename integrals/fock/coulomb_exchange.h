// Coulomb and exchange builds from stored integrals: one forward pass over
// the node's IntegralBlockList record (see stored_integrals.h) contracts every
// block with shell-blocked densities; the accumulators are folded back into
// packed (or square) matrices, summed over the nodes and written by the
// master. All builders are collective. Exchange results carry the minus
// sign (-K). n is the number of basis functions; a packed matrix has
// m = n(n+1)/2 doubles.
#pragma once

#include <cstdint>

namespace kelvane {

// With a Coulomb record: 2J[D] into it and -K[D] into `second`; with null:
// 2J[D] - K[D] into `second`. D is one packed density.
void jk_coulomb_exchange_stored(const char* coulomb, const char* second, const char* density,
                                const char* integrals, int32_t n);
// With a Coulomb record: J[Da+Db] into it, -K[Da] into alpha, -K[Db] into
// beta; with null: J - K[Da] into alpha and J - K[Db] into beta.
void jk_coulomb_exchange_stored_uhf(const char* coulomb, const char* alpha, const char* beta,
                                    const char* density_alpha, const char* density_beta, const char* integrals,
                                    int32_t n);
// The two builds above with the blocks screened as the integral-direct
// exchange screens its quartets: (I J | K L) enters when
// q_IJ q_KL (|D_JL| + |D_JK| + |D_IL| + |D_IK|) > threshold, with q the
// shell-pair estimates of the record `estimates` and |D_XY| the sum of the
// absolute values of the density block (of both spin densities summed for
// the unrestricted build). Used where a list stands in for the direct
// exchange of the same density.
struct StoredScreen {
  const char* estimates;
  double threshold;
};
void jk_coulomb_exchange_stored_screened(const char* coulomb, const char* second, const char* density,
                                         const char* integrals, int32_t n, const StoredScreen& screen);
void jk_coulomb_exchange_stored_uhf_screened(const char* coulomb, const char* alpha, const char* beta,
                                             const char* density_alpha, const char* density_beta,
                                             const char* integrals, int32_t n, const StoredScreen& screen);
// count packed densities one after another -> count matrices 2J[D_i] - K[D_i]
// at offsets i m of `out` (declared by the caller).
void jk_fock_stored_multi(const char* out, const char* densities, const char* integrals, int32_t n,
                          int32_t count);
// count pairs (Da_i, Db_i) -> J[Da_i + Db_i] - K[Da_i] and J[Da_i + Db_i] - K[Db_i].
void jk_fock_stored_multi_uhf(const char* out_alpha, const char* out_beta, const char* alpha, const char* beta,
                              const char* integrals, int32_t n, int32_t count);
// The two builds above with the value-by-value block kernels: the
// references that they equal bit for bit.
void jk_fock_stored_multi_reference(const char* out, const char* densities, const char* integrals, int32_t n,
                                    int32_t count);
void jk_fock_stored_multi_uhf_reference(const char* out_alpha, const char* out_beta, const char* alpha,
                                        const char* beta, const char* integrals, int32_t n, int32_t count);
// count square n x n matrices (any symmetry) -> 2J[D_i] - K[D_i], square.
void jk_fock_stored_multi_square(const char* out, const char* matrices, const char* integrals, int32_t n,
                                 int32_t count);
void jk_fock_stored_multi_square_uhf(const char* out_alpha, const char* out_beta, const char* alpha,
                                     const char* beta, const char* integrals, int32_t n, int32_t count);
// count square matrices -> -K[D_i], square.
void jk_exchange_stored_multi_square(const char* out, const char* matrices, const char* integrals, int32_t n,
                                     int32_t count);

// Block kernels. `values` holds one block (k slowest, j fastest); `d` and
// `acc` hold the base pointers of the shell-blocked density and accumulator
// blocks of the pairs (I,J), (K,L), (L,J), (L,I), (K,J), (K,I) (the square
// kernels: (I,J), (J,I), (K,L), (L,K), (L,J), (J,L), (L,I), (I,L), (K,J),
// (J,K), (K,I), (I,K)), each pointing at set 0 of the block's first element.
// Accumulator sets: jk (Coulomb, exchange); jk_uhf (Coulomb, Xa, Xb) with
// density sets (a, b); multi kernels one set per density, the unrestricted
// ones 2i alpha and 2i + 1 beta. The jk kernels take the block times
// `factor` (1 or another power of two; the values are not changed), and its
// (I,J) plane of each (k, l) `plane` doubles after the one before (0: nI nJ,
// the planes one after another).
void jk_contract_block_jk(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                          int32_t nI, int32_t nL, int32_t nK, double factor = 1.0, int64_t plane = 0);
void jk_contract_block_jk_uhf(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                              int32_t nI, int32_t nL, int32_t nK, double factor = 1.0, int64_t plane = 0);
// The shape kernels of those two: for a block of s, p and d shells (1, 3 or
// 5 functions each) taken with factor 1, whose four exchange blocks differ
// (K != L, I != J) and whose (K,L) and (I,J) pairs differ, the kernel that
// jk_contract_block_jk (sets 1) or jk_contract_block_jk_uhf (sets 2) calls:
// jk_block_kernels_jk(sets)[jk_block_shape(nK, nL, nI, nJ)], null where
// they walk rows. A caller that knows its blocks meet those conditions
// calls it as f(values, d, acc, nL, nK, plane) (plane > 0), with the same
// results as the two.
using JkBlockKernel = void (*)(const unsigned char* values, const double* const* d, double* const* acc, int32_t nL,
                               int32_t nK, int64_t plane);
const JkBlockKernel* jk_block_kernels_jk(int32_t sets);
// The same table in one vector form (0 plain, 1 AVX2, 2 AVX-512), null
// where this machine cannot run it: every form gives the same results bit
// for bit.
const JkBlockKernel* jk_block_kernels_jk_form(int32_t sets, int32_t form);
// 64 K + 16 L + 4 I + J in size classes (1, 3, 5 functions: 0, 1, 2; any
// other 3).
inline int jk_block_shape(int32_t nK, int32_t nL, int32_t nI, int32_t nJ) {
  // the classes of 0 .. 15 functions, two bits each (in registers: a table
  // on the stack, read back a byte at a time, stalls every block)
  constexpr uint32_t size_class = 0xfffffb73u;  // 3 0 3 1 3 2 3 3 ... from 0
  const auto c = [](int32_t n) { return n >= 0 && n < 16 ? static_cast<int>(size_class >> (2 * n) & 3) : 3; };
  return c(nK) << 6 | c(nL) << 4 | c(nI) << 2 | c(nJ);
}
void jk_contract_block_fock_multi(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                                  int32_t nI, int32_t nL, int32_t nK, int32_t count);
// The same updates value by value in stored order, whatever blocks
// coincide: the reference that the kernel above equals bit for bit.
void jk_contract_block_fock_multi_reference(const double* values, const double* const* d, double* const* acc,
                                            int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count);
void jk_contract_block_fock_multi_uhf(const double* values, const double* const* d, double* const* acc,
                                      int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count);
void jk_contract_block_fock_multi_uhf_reference(const double* values, const double* const* d, double* const* acc,
                                                int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count);
// The vector form of jk_contract_block_fock_multi and its open-shell form
// (and of the builds) for two sets (two closed-shell densities, one
// open-shell pair): 1 AVX2 (the default where the machine runs it), 0 the
// 128-bit form; both give the same results bit for bit. Sets the form (1
// only where the machine runs it) and returns the one before.
int32_t jk_fock_multi_form(int32_t form);
void jk_contract_block_fock_square(const double* values, const double* const* d, double* const* acc, int32_t nJ,
                                   int32_t nI, int32_t nL, int32_t nK, int32_t count);
void jk_contract_block_fock_square_uhf(const double* values, const double* const* d, double* const* acc,
                                       int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count);
void jk_contract_block_exchange_square(const double* values, const double* const* d, double* const* acc,
                                       int32_t nJ, int32_t nI, int32_t nL, int32_t nK, int32_t count);

}  // namespace kelvane
