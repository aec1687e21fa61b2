/*
 * Turns orbital-class blocks into the inputs or outputs of block kernels. Three of the entry
 * points slice C into class coefficient sets, transform H and V into one pool of blocks, and pass
 * the block pointers to a kernel. The density step runs the other way: its kernel fills the
 * blocks, which are then back-transformed into D1 and D2. A table of class-letter names drives
 * each step, and its order fixes both the pool layout and the kernel arguments, so table and call
 * must change together.
 */
#include "generated/restricted_full_space/full_space_block_steps.h"

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/restricted_full_space.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The three orbital classes: coefficient rows and counts, by class letter.
struct Classes {
  // These point into the caller's coefficient array, which must outlive this object; nothing is
  // copied or released here.
  const double* C[3];
  int32_t n[3];
  int32_t N;
  Classes(const double* C0, int32_t N_, int32_t Nc, int32_t No) : N(N_) {
    n[0] = Nc;
    n[1] = No;
    n[2] = N_ - Nc - No;
    C[0] = C0;
    // Rows are N long, so a class starts after all rows of the classes before it. With N = 7, Nc =
    // 1, No = 2 the occupied rows start at 7 and the virtual rows at 21, leaving 4 virtual
    // orbitals.
    C[1] = C0 + int64_t{N_} * Nc;
    C[2] = C0 + int64_t{N_} * (Nc + No);
  }
  // Any letter other than 'c' and 'o' counts as virtual, so a mistyped name is not caught.
  static int of(char letter) { return letter == 'c' ? 0 : letter == 'o' ? 1 : 2; }
  const double* set(char letter) const { return C[of(letter)]; }
  int32_t count(char letter) const { return n[of(letter)]; }
  int64_t size(const char* letters) const {
    // The product is kept in 64 bits because a four-index block soon outgrows 32: 300 virtual
    // orbitals give 8.1e9 elements for "vvvv". With counts 1, 2, 4 for c, o, v, "vcoc" has 4 * 1 *
    // 2 * 1 = 8.
    int64_t s = 1;
    for (const char* x = letters; *x != 0; ++x) s *= count(*x);
    return s;
  }
};

// Equals the length of the longest table, kJacobianBlocks; a longer table would write past `at`
// unless this grows too.
constexpr int kMaxBlocks = 27;

// The orbital blocks named by class letters, one after another in a single
// pool block (the one-electron blocks first).
struct Blocks {
  double* pool = nullptr;
  int64_t total = 0;  // doubles of all blocks
  double* at[kMaxBlocks] = {};

  Blocks(const Classes& k, const char* const* names, int count) {
    for (int b = 0; b < count; ++b) total += k.size(names[b]);
    // The request is in bytes, hence 8 per double.
    pool = static_cast<double*>(mem_hook(nullptr, 8 * total, 1));
    int64_t offset = 0;
    for (int b = 0; b < count; ++b) {
      // Blocks lie back to back: with counts 1, 2, 4, the blocks cc, oc, vc start at 0, 1 and 3.
      // An empty class gives blocks of size 0 that share their start with the next block.
      at[b] = pool + offset;
      offset += k.size(names[b]);
    }
  }
  ~Blocks() { mem_hook(pool, 0, -1); }
  // A copy would hold the same pool pointer and release it a second time.
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
};

// Fills the blocks: two class letters from H, four from V.
void transform(Blocks& b, const Classes& k, const char* const* names, int count, const double* H, const double* V) {
  for (int n = 0; n < count; ++n) {
    const char* x = names[n];
    // A two-letter name has its terminator at position 2, which marks a one-electron block.
    if (x[2] == 0)
      oo_transform_two_index(b.at[n], H, k.set(x[0]), k.set(x[1]), k.N, k.count(x[0]), k.count(x[1]), 0);
    else
      oo_transform_four_index(b.at[n], V, k.set(x[0]), k.set(x[1]), k.set(x[2]), k.set(x[3]), k.N, k.count(x[0]),
                              k.count(x[1]), k.count(x[2]), k.count(x[3]), 0, 0);
  }
}

// The blocks of each step in the order its kernel takes them; the density
// blocks of the Lagrangian have the same classes as the blocks of the
// energy step.
const char* const kEnergyBlocks[] = {"cc",   "oc",   "vc",   "oo",   "vo",   "vv",   "cccc", "occc",
                                     "vccc", "ococ", "oocc", "vcoc", "vocc", "vcvc", "vvcc", "oooc",
                                     "vooc", "ovoc", "oooo", "vooo", "vovo", "vvoo", "vvvo"};
const char* const kRhsBlocks[] = {"vc",   "vo",   "vccc", "vcoc", "vocc", "vooc",
                                  "ovoc", "vvoc", "vooo", "vvoo", "vvvo"};
// Holds the energy blocks plus vovc, vvoc, vvvc and vvvv. The first three are inserted after ovoc,
// so from position 18 on the numbering differs from kEnergyBlocks.
const char* const kJacobianBlocks[] = {"cc",   "oc",   "vc",   "oo",   "vo",   "vv",   "cccc", "occc", "vccc",
                                       "ococ", "oocc", "vcoc", "vocc", "vcvc", "vvcc", "oooc", "vooc", "ovoc",
                                       "vovc", "vvoc", "vvvc", "oooo", "vooo", "vovo", "vvoo", "vvvo", "vvvv"};
// Order in which the two-particle blocks are back-transformed.
const int kBacktransformOrder[] = {6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 13, 14, 18, 19, 20, 21, 22};

// Takes the length from the array type, so a count follows its table when entries are added.
template <int n>
constexpr int count_of(const char* const (&)[n]) {
  return n;
}

}  // namespace

void oo_rn_block_energy_gradient(const double* H, const double* V, const double* C, const double* T, double* E0,
                                 double* E2, double* Goc, double* Gvc, double* Gvo, double* R2, double* Fcc,
                                 double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No) {
  const Classes k(C, N, Nc, No);
  Blocks b(k, kEnergyBlocks, count_of(kEnergyBlocks));
  transform(b, k, kEnergyBlocks, count_of(kEnergyBlocks), H, V);
  double* const* x = b.at;
  gk_r_oo_energy_gradient(E0, E2, Goc, Gvc, Gvo, R2, Fcc, Foo, Fvv, T, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7],
                          x[8], x[9], x[10], x[11], x[12], x[13], x[14], x[15], x[16], x[17], x[18], x[19], x[20],
                          x[21], x[22], Nc, No, k.n[2]);
}

void oo_rn_block_multiplier_rhs(const double* H, const double* V, const double* C, const double* T, double* Boc,
                                double* Bvc, double* Bvo, double* B2, int32_t N, int32_t Nc, int32_t No) {
  const Classes k(C, N, Nc, No);
  Blocks b(k, kRhsBlocks, count_of(kRhsBlocks));
  transform(b, k, kRhsBlocks, count_of(kRhsBlocks), H, V);
  double* const* x = b.at;
  gk_r_oo_multiplier_rhs(Boc, Bvc, Bvo, B2, T, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], Nc,
                         No, k.n[2]);
}

void oo_rn_block_jacobian_product(const double* H, const double* V, const double* C, const double* T, double* Roc,
                                  double* Rvc, double* Rvo, double* R2, const double* Zoc, const double* Zvc,
                                  const double* Zvo, const double* Z2, int32_t N, int32_t Nc, int32_t No,
                                  int32_t flag) {
  const Classes k(C, N, Nc, No);
  Blocks b(k, kJacobianBlocks, count_of(kJacobianBlocks));
  transform(b, k, kJacobianBlocks, count_of(kJacobianBlocks), H, V);
  double* const* x = b.at;
  // Both kernels share one signature and block order, which lets a single call serve either
  // product.
  auto* kernel = flag != 0 ? gk_r_oo_jacobian_adjoint : gk_r_oo_jacobian;
  kernel(Roc, Rvc, Rvo, R2, T, Zoc, Zvc, Zvo, Z2, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10],
         x[11], x[12], x[13], x[14], x[15], x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25],
         x[26], Nc, No, k.n[2]);
}

void oo_rn_block_densities(double* D1, double* D2, const double* C, const double* T, const double* Zoc,
                           const double* Zvc, const double* Zvo, const double* Z2, int32_t N, int32_t Nc,
                           int32_t No) {
  const Classes k(C, N, Nc, No);
  const int count = count_of(kEnergyBlocks);
  Blocks b(k, kEnergyBlocks, count);
  // Here the blocks are kernel output, so the pool is cleared instead of being filled by
  // transform.
  vec_fill(b.pool, 0.0, b.total);
  double* const* x = b.at;
  gk_r_oo_densities(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13], x[14],
                    x[15], x[16], x[17], x[18], x[19], x[20], x[21], x[22], T, Zoc, Zvc, Zvo, Z2, Nc, No, k.n[2]);

  // One-particle density: each block's contribution symmetrised, then
  // doubled as D1 + D1^T.
  const int64_t n2 = int64_t{N} * N;
  vec_fill(D1, 0.0, n2);
  const int one[] = {0, 3, 5, 1, 2, 4};  // cc, oo, vv, oc, vc, vo
  for (int n : one) {
    const char* name = kEnergyBlocks[n];
    oo_symmetric_product(x[n], D1, k.set(name[0]), k.set(name[1]), N, k.count(name[0]), k.count(name[1]));
  }
  vec_add_transposed(D1, D1, 1.0, 1.0, N);

  // Two-particle density: every block back-transformed (each call leaves D2
  // averaged over the eight index permutations).
  vec_fill(D2, 0.0, n2 * n2);
  // Averaging again leaves the already averaged sum unchanged, so apart from rounding the order of
  // the blocks does not affect D2.
  for (int n : kBacktransformOrder) {
    const char* name = kEnergyBlocks[n];
    oo_backtransform_four_index(x[n], D2, k.set(name[0]), k.set(name[1]), k.set(name[2]), k.set(name[3]), N,
                                k.count(name[0]), k.count(name[1]), k.count(name[2]), k.count(name[3]), 0);
  }
}

}  // namespace kelvane
