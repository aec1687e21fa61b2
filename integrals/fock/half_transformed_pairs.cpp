/*
 * For each atom pair the node owns, the code builds integrals (a c|b d), turns d and then c into
 * orbitals and writes the surviving blocks to a record, one per shell pair and orbital pair.
 * Primitive lists of both atoms with the whole molecule are built first and reused over their
 * shells. T holds the result of the first transformation, W that of the second, and Writer buffers
 * the blocks. The head goes out twice: with zero counts before the blocks, then with the real ones
 * after the last flush.
 */
#include "integrals/fock/half_transformed_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "integrals/fock/direct_pair_lists.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/matrix.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The function-pair lists of atom `A` (first index) with every atom X: the
// list of A's shell a with X's shell c at a nX + c, sets a-component major.
struct AtomLists {
  std::vector<PrimitivePair**> table;
  std::vector<int32_t*> counts;
  std::vector<int32_t> nshell;
  // The lists are a-major within X: with 3 shells on X, a = 2 and c = 1 is entry 7.
  const PrimitivePair* list(int32_t X, int32_t a, int32_t c) const { return table[X][a * nshell[X] + c]; }
  int32_t count(int32_t X, int32_t a, int32_t c) const { return counts[X][a * nshell[X] + c]; }
};

AtomLists build_lists(AtomBasis* const* atom_basis, const double* centres, int32_t A, int32_t natoms,
                      double threshold) {
  AtomLists l;
  l.table.resize(natoms);
  l.counts.resize(natoms);
  l.nshell.resize(natoms);
  for (int32_t X = 0; X < natoms; ++X) {
    eri_function_pair_primitives(&l.table[X], &l.counts[X], atom_basis[X], atom_basis[A], centres + 3 * X,
                                 centres + 3 * A, 0, 1, threshold);
    eri_function_pair_hermite(l.table[X], atom_basis[X], atom_basis[A], centres + 3 * X, centres + 3 * A);
    l.nshell[X] = atom_basis[X]->nshell;
  }
  return l;
}

void release_lists(const AtomLists& l) {
  for (size_t X = l.table.size(); X-- > 0;) mem_release(l.table[X]);
}

// The record's write position and the output buffer.
struct Writer {
  const char* record;
  // A byte offset in the record, whereas fill counts 8-byte words in the buffer.
  int64_t position;
  std::vector<double> buffer;
  size_t fill = 0;
  void flush() {
    if (fill == 0) return;
    rec_write(record, position, buffer.data(), 8 * static_cast<int64_t>(fill));
    position += 8 * static_cast<int64_t>(fill);
    fill = 0;
  }
  // One block: label word and values.
  void append(uint32_t shells, uint32_t orbitals, const double* v, int64_t count) {
    // Flushing makes enough room only because the caller sizes buffer for the largest block plus
    // its label; a block is not split.
    if (buffer.size() < fill + 1 + static_cast<size_t>(count)) flush();
    const uint32_t label[2] = {shells, orbitals};
    // The label is two 32-bit integers copied as bytes into one double slot, so it has to be read
    // back as bytes, not as a number.
    std::memcpy(&buffer[fill], label, 8);
    std::copy(v, v + count, buffer.begin() + static_cast<std::ptrdiff_t>(fill) + 1);
    fill += 1 + static_cast<size_t>(count);
  }
};

// The length depends on the numbers of shells and orbital pairs alone, so a later call overwrites
// the earlier head exactly and leaves the blocks untouched. With norb = 2 the tail is 4 block
// counts followed by 4 value counts, 32 bytes.
void write_head(const char* record, int64_t nblocks, int64_t nvalues, int32_t block_bound, int32_t nshells,
                const int32_t* shell_bounds, const std::vector<int32_t>& pair_blocks,
                const std::vector<int32_t>& pair_values) {
  const int64_t np = static_cast<int64_t>(pair_blocks.size());
  std::vector<char> head(static_cast<size_t>(jk_pair_list_head_bytes(nshells, 0) + 8 * np));
  char* p = head.data();
  std::memcpy(p, &nblocks, 8);
  std::memcpy(p + 8, &nvalues, 8);
  std::memcpy(p + 16, &block_bound, 4);
  std::memcpy(p + 20, &nshells, 4);
  std::memcpy(p + 24, shell_bounds, 4 * (static_cast<size_t>(nshells) + 1));
  p += 28 + 4 * static_cast<int64_t>(nshells);
  if (np > 0) {
    std::memcpy(p, pair_blocks.data(), 4 * np);
    std::memcpy(p + 4 * np, pair_values.data(), 4 * np);
  }
  rec_write(record, 0, head.data(), static_cast<int64_t>(head.size()));
}

}  // namespace

void jk_store_half_transformed_pairs(const char* record, AtomBasis* const* atom_basis, const double* centres,
                                     const double* coefficients, const double* estimates,
                                     const int32_t* shell_bounds, const int32_t* atom_shells,
                                     const int32_t* owners, int64_t* blocks, int64_t* values, int32_t natoms,
                                     int32_t nshells, int32_t norb, double threshold) {
  const int64_t n = shell_bounds[nshells], no = norb, np = no * no;
  int32_t smax = 0;
  for (int32_t s = 0; s < nshells; ++s) smax = std::max(smax, shell_bounds[s + 1] - shell_bounds[s]);
  const int32_t block_bound = smax * smax;
  double cmax = 0, emax = 0;
  for (int64_t k = 0; k < n * no; ++k) cmax = std::max(cmax, std::fabs(coefficients[k]));
  for (int64_t k = 0; k < int64_t{nshells} * (nshells + 1) / 2; ++k) emax = std::max(emax, estimates[k]);
  // Pair lists are cut finer the larger the coefficients and estimates that may multiply them:
  // 1e-10 with cmax = 0.5 and emax = 2.5 gives 1e-11. If either maximum is zero, the plain
  // threshold avoids a division by zero.
  const double pair_threshold = cmax > 0 && emax > 0 ? threshold / (8 * cmax * emax) : threshold;

  blocks[run_state.node] = 0;
  values[run_state.node] = 0;
  std::vector<int32_t> pair_blocks(static_cast<size_t>(np), 0), pair_values(static_cast<size_t>(np), 0);
  write_head(record, 0, 0, block_bound, nshells, shell_bounds, pair_blocks, pair_values);

  // Blocks start behind the full head, so this offset must agree with the length write_head
  // computes.
  Writer out{record, jk_pair_list_head_bytes(nshells, no), {}};
  out.buffer.assign(static_cast<size_t>(std::max<int64_t>(65536, block_bound + 2)), 0.0);
  const int64_t sm2 = int64_t{smax} * smax;
  std::vector<double> T(static_cast<size_t>(sm2 * n * no)), W(static_cast<size_t>(sm2 * np)),
      V(static_cast<size_t>(sm2 * sm2)), Wt(static_cast<size_t>(sm2));
  auto estimate = [&](int32_t s, int32_t t) { return estimates[jk_ordered_pair(s, t)]; };

  for (int32_t A = 0; A < natoms; ++A) {
    // A's lists span the whole molecule, so they are built only if at least one partner B makes a
    // pair this node owns.
    bool any = false;
    for (int32_t B = 0; B <= A; ++B) any = any || owners[jk_pair_index(A, B)] == run_state.node;
    if (!any) continue;
    const AtomLists la = build_lists(atom_basis, centres, A, natoms, pair_threshold);
    const AtomBasis* bA = atom_basis[A];
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[jk_pair_index(A, B)] != run_state.node) continue;
      const AtomLists lb = build_lists(atom_basis, centres, B, natoms, pair_threshold);
      const AtomBasis* bB = atom_basis[B];
      // For A = B only b <= a is taken, so a shell pair occurs once. Both (i, j) and (j, i) are
      // still kept below, because exchanging the orbitals alone gives a different integral.
      for (int32_t a = 0; a < bA->nshell; ++a)
        for (int32_t b = 0; b < (A == B ? a + 1 : bB->nshell); ++b) {
          const int32_t ga = atom_shells[A] + a, gb = atom_shells[B] + b;
          const int64_t na = shell_bounds[ga + 1] - shell_bounds[ga], nb = shell_bounds[gb + 1] - shell_bounds[gb];
          // T is accumulated over c and d, so the part this shell pair uses must start at zero;
          // the rest of the array is not used in this pass.
          std::fill(T.begin(), T.begin() + na * nb * n * no, 0.0);
          // T[x][y][c][j] = sum over d of (a_x c|b_y d) C(d, j)
          for (int32_t X = 0; X < natoms; ++X)
            for (int32_t c = 0; c < atom_basis[X]->nshell; ++c) {
              const int32_t ac_count = la.count(X, a, c);
              if (ac_count == 0) continue;
              const int32_t gc = atom_shells[X] + c;
              const int64_t c0 = shell_bounds[gc], nc = shell_bounds[gc + 1] - c0;
              for (int32_t Y = 0; Y < natoms; ++Y)
                for (int32_t d = 0; d < atom_basis[Y]->nshell; ++d) {
                  const int32_t bd_count = lb.count(Y, b, d);
                  if (bd_count == 0) continue;
                  const int32_t gd = atom_shells[Y] + d;
                  // Screens on the product of the two pair estimates before the integrals are
                  // evaluated; the orbital coefficients do not enter this test.
                  if (!(estimate(ga, gc) * estimate(gb, gd) > threshold)) continue;
                  const int64_t d0 = shell_bounds[gd], nd = shell_bounds[gd + 1] - d0;
                  // The pair (b d) goes in first and runs fastest in V, which is why the row read
                  // below starts at (x nc + cc) nb nd + y nd.
                  eri_four_centre_hermite(V.data(), lb.list(Y, b, d), la.list(X, a, c), bd_count, ac_count,
                                          static_cast<int32_t>(nb * nd), static_cast<int32_t>(na * nc), threshold);
                  for (int64_t x = 0; x < na; ++x)
                    for (int64_t cc = 0; cc < nc; ++cc)
                      for (int64_t y = 0; y < nb; ++y) {
                        double* t = &T[static_cast<size_t>(((x * nb + y) * n + c0 + cc) * no)];
                        const double* v = &V[static_cast<size_t>((x * nc + cc) * nb * nd + y * nd)];
                        for (int64_t dd = 0; dd < nd; ++dd) {
                          const double w = v[dd];
                          const double* cd = coefficients + (d0 + dd) * no;
                          for (int64_t j = 0; j < no; ++j) t[j] += w * cd[j];
                        }
                      }
                }
            }
          // W[x][y] (norb x norb) = C^T T[x][y]
          for (int64_t xy = 0; xy < (no > 0 ? na * nb : 0); ++xy)
            la_multiply_blocked(coefficients, &T[static_cast<size_t>(xy * n * no)], &W[static_cast<size_t>(xy * np)],
                                norb, static_cast<int32_t>(n), norb, 1, -1, -1, 1.0, 0.0);
          // Shell a sits in the upper 16 bits and b in the lower: 3 and 1 give 196609. Shell
          // numbers, and the orbital numbers packed the same way below, must stay under 65536.
          const uint32_t shells = (static_cast<uint32_t>(ga) << 16) | static_cast<uint32_t>(gb);
          for (int64_t i = 0; i < no; ++i)
            for (int64_t j = 0; j < no; ++j) {
              double largest = 0;
              for (int64_t xy = 0; xy < na * nb; ++xy) {
                // W has the orbital pair running fastest, while a record block runs over the
                // functions x, y for one orbital pair; hence the stride of np.
                Wt[static_cast<size_t>(xy)] = W[static_cast<size_t>(xy * np + i * no + j)];
                largest = std::max(largest, std::fabs(Wt[static_cast<size_t>(xy)]));
              }
              if (!(largest > threshold)) continue;
              out.append(shells, (static_cast<uint32_t>(i) << 16) | static_cast<uint32_t>(j), Wt.data(), na * nb);
              ++pair_blocks[static_cast<size_t>(i * no + j)];
              pair_values[static_cast<size_t>(i * no + j)] += static_cast<int32_t>(na * nb);
            }
        }
      release_lists(lb);
    }
    release_lists(la);
  }
  // Blocks still in the buffer reach the record only through this call.
  out.flush();
  for (int64_t p = 0; p < np; ++p) {
    blocks[run_state.node] += pair_blocks[static_cast<size_t>(p)];
    values[run_state.node] += pair_values[static_cast<size_t>(p)];
  }
  write_head(record, blocks[run_state.node], values[run_state.node], block_bound, nshells, shell_bounds,
             pair_blocks, pair_values);
}

}  // namespace kelvane
