/*
 * Computes the closed-shell second-order energy from integrals with two indices transformed to
 * occupied orbitals, in three stages that pass data through records. The first stores on each node
 * its share of the blocks in the order they arise, the second sorts each node's blocks by occupied
 * pair, and the third gathers one pair at a time, transforms the other two indices to virtual
 * orbitals and adds up the energy. The master reads orbitals, levels and estimates and broadcasts
 * them. All nodes must run the stages together and in this order, since each has collective
 * transfers or needs the record before it.
 */
#include "correlation/mp2_direct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "integrals/fock/estimates.h"
#include "integrals/fock/half_transformed_pairs.h"
#include "linalg/matrix.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// The head of a pair-block record as read on this node.
struct PairHead {
  int64_t blocks = 0, values = 0;
  int32_t block_bound = 0, nshells = 0;
  // The bounds have nshells + 1 entries. The two pair arrays have L * L entries, with pair (i, k)
  // at i * L + k, and count the blocks and the values of this node only.
  std::vector<int32_t> bounds, pair_blocks, pair_values;
  int64_t bytes = 0;
  // S[p]: where the data of pair p starts (doubles behind the head) once the
  // blocks are ordered by pair.
  std::vector<int64_t> starts() const {
    std::vector<int64_t> s(pair_blocks.size() + 1, 0);
    // A block takes one word for its label besides its values. Block counts 2, 0, 1 with value
    // counts 18, 0, 9 give the starts 0, 20, 20, 30, so an empty pair has equal start and end.
    for (size_t p = 0; p < pair_blocks.size(); ++p) s[p + 1] = s[p] + pair_blocks[p] + pair_values[p];
    return s;
  }
};

PairHead read_head(const char* record, int32_t L) {
  PairHead h;
  char fixed[24];
  rec_read(record, 0, fixed, 24);
  std::memcpy(&h.blocks, fixed, 8);
  std::memcpy(&h.values, fixed + 8, 8);
  std::memcpy(&h.block_bound, fixed + 16, 4);
  std::memcpy(&h.nshells, fixed + 20, 4);
  const int64_t np = int64_t{L} * L;
  h.bounds.resize(static_cast<size_t>(h.nshells) + 1);
  h.pair_blocks.resize(static_cast<size_t>(np));
  h.pair_values.resize(static_cast<size_t>(np));
  rec_read(record, 24, h.bounds.data(), 4 * (int64_t{h.nshells} + 1));
  // The pair arrays follow 24 fixed bytes and nshells + 1 bounds of 4 bytes each, hence 28 + 4 *
  // nshells.
  const int64_t at = 28 + 4 * int64_t{h.nshells};
  if (np > 0) {
    rec_read(record, at, h.pair_blocks.data(), 4 * np);
    rec_read(record, at + 4 * np, h.pair_values.data(), 4 * np);
  }
  h.bytes = jk_pair_list_head_bytes(h.nshells, L);
  return h;
}

struct Label {
  int32_t s, t, i, k;
};
// The label fills the eight bytes of the first double and is copied out as bits, not read as a
// number. Each index has 16 bits: a first word of 0x00020005 means s = 2 and t = 5.
Label label_of(const double* block) {
  uint32_t w[2];
  std::memcpy(w, block, 8);
  return {static_cast<int32_t>(w[0] >> 16), static_cast<int32_t>(w[0] & 0xffff), static_cast<int32_t>(w[1] >> 16),
          static_cast<int32_t>(w[1] & 0xffff)};
}
// The length includes the label word: shells of 3 and 5 functions give 1 + 15 = 16.
int64_t block_length(const Label& l, const std::vector<int32_t>& bounds) {
  return 1 + int64_t{bounds[l.s + 1] - bounds[l.s]} * (bounds[l.t + 1] - bounds[l.t]);
}

// Calls visit(block, length) for every block of `total` doubles stored from
// byte `offset` of the record, read in chunks of at least 65536 doubles.
template <class Visit>
void for_each_block(const char* record, int64_t offset, int64_t total, const std::vector<int32_t>& bounds,
                    int64_t largest_block, Visit&& visit) {
  // A leftover is shorter than one block and so shorter than a chunk, which is why two chunks of
  // room hold it together with the next read. This needs largest_block to be no smaller than the
  // value count of any block in the record.
  const int64_t chunk = std::max<int64_t>(65536, largest_block + 1);
  std::vector<double> buffer(static_cast<size_t>(2 * chunk));
  int64_t read = 0, have = 0;
  while (read < total || have > 0) {
    const int64_t more = std::min(chunk, total - read);
    if (more > 0) {
      rec_read(record, offset + 8 * read, buffer.data() + have, 8 * more);
      read += more;
      have += more;
    }
    int64_t at = 0;
    while (at < have) {
      const int64_t len = block_length(label_of(&buffer[static_cast<size_t>(at)]), bounds);
      // The block is cut off by the end of the buffer. Its label is already there, but it has to
      // wait until the next read completes it.
      if (at + len > have) break;
      visit(&buffer[static_cast<size_t>(at)], len);
      at += len;
    }
    // Without a whole block in the buffer and with nothing left to read, the loop could make no
    // further progress.
    if (at == 0 && more == 0) run_fatal_stop_printf("\n pair record %s: a block runs past its end\n", record);
    // The cut block moves to the front, so a pointer given to visit holds only during that call.
    std::copy(buffer.begin() + at, buffer.begin() + have, buffer.begin());
    have -= at;
  }
}

void timed(const char* label, bool start) {
  if (start) {
    tim_section(label, '0');
    tim_section(label, '-');
  } else {
    tim_section(label, '+');
    tim_section(label, 'r');
  }
}

}  // namespace

void corr_print_pair_blocks(const double* buffer, const int32_t* shell_bounds, int64_t length) {
  int64_t at = 0;
  while (at < length) {
    const Label l = label_of(buffer + at);
    const int32_t s0 = shell_bounds[l.s], ns = shell_bounds[l.s + 1] - s0;
    const int32_t t0 = shell_bounds[l.t], nt = shell_bounds[l.t + 1] - t0;
    const double* v = buffer + at + 1;
    for (int32_t x = 0; x < ns; ++x)
      for (int32_t y = 0; y < nt; ++y) {
        const int32_t mu = s0 + x, nu = t0 + y;
        const double value = v[x * nt + y];
        // The pair with the smaller orbital is printed first, and each basis function moves with
        // its orbital: mu belongs to i and nu to k. For mu = 7, nu = 4, i = 2, k = 1 the line
        // reads 4 7 1 2. With equal orbitals the functions are ordered instead, so equivalent
        // integrals print alike.
        if (l.k < l.i) std::printf(" %2d %2d %2d %2d %12.8lf\n", nu, mu, l.k, l.i, value);
        else if (l.i < l.k) std::printf(" %2d %2d %2d %2d %12.8lf\n", mu, nu, l.i, l.k, value);
        else std::printf(" %2d %2d %2d %2d %12.8lf\n", std::min(mu, nu), std::max(mu, nu), l.i, l.i, value);
      }
    at += 1 + int64_t{ns} * nt;
  }
}

void corr_direct_half_transform(const char* molecule, const char* basis_name, const char* out, const char* orbitals,
                                const char* estimates, int64_t* blocks, int64_t* integrals, int32_t f, int32_t L,
                                double threshold) {
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, basis_name, mol);
  const int32_t ns = basis->nshell, natoms = basis->natom;
  const int64_t N = basis->nfunc, nq = int64_t{ns} * (ns + 1) / 2;
  const int32_t* bounds = basis->shell_function_offset;
  std::vector<double> C(static_cast<size_t>(std::max<int64_t>(1, L * N))), Q(static_cast<size_t>(nq + 1));
  if (master()) {
    // Rows f to f + L - 1 of the orbitals are taken, which skips the first f.
    if (L > 0) rec_read(orbitals, 8 * int64_t{f} * N, C.data(), 8 * L * N);
    rec_read(estimates, 0, Q.data(), 8 * nq);
  }
  if (L > 0) msg_transfer(C.data(), static_cast<int32_t>(L * N), 2, 0, 'b');
  msg_transfer(Q.data(), static_cast<int32_t>(nq), 2, 0, 'b');
  // CT[mu][i]; the bounds X[s][i] = sum over mu of shell s of |C(i, mu)| and
  // Y[t][i] = sum over s of Q(s, t) X[s][i].
  std::vector<double> CT(static_cast<size_t>(std::max<int64_t>(1, N * L)));
  // With i running fastest, the loops over i below go through adjacent elements.
  for (int64_t i = 0; i < L; ++i)
    for (int64_t mu = 0; mu < N; ++mu) CT[static_cast<size_t>(mu * L + i)] = C[static_cast<size_t>(i * N + mu)];
  std::vector<double> X(static_cast<size_t>(int64_t{ns} * L + 1), 0.0), Y(X.size(), 0.0);
  for (int32_t s = 0; s < ns; ++s)
    for (int32_t mu = bounds[s]; mu < bounds[s + 1]; ++mu)
      for (int64_t i = 0; i < L; ++i) X[static_cast<size_t>(s * L + i)] += std::fabs(CT[static_cast<size_t>(mu * L + i)]);
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t s = 0; s < ns; ++s) {
      // The estimates are a packed triangle over shell pairs, so the larger index must come first:
      // s = 1 and t = 3 are found at 3 * 4 / 2 + 1 = 7.
      const double q = Q[static_cast<size_t>(s >= t ? int64_t{s} * (s + 1) / 2 + t : int64_t{t} * (t + 1) / 2 + s)];
      for (int64_t i = 0; i < L; ++i) Y[static_cast<size_t>(t * L + i)] += q * X[static_cast<size_t>(s * L + i)];
    }
  const int32_t nodes = run_state.nodes;
  std::vector<int32_t> owners(static_cast<size_t>(int64_t{natoms} * (natoms + 1) / 2 + 1), -1);
  std::vector<int64_t> predicted_blocks(static_cast<size_t>(nodes) + 1, 0), predicted_values(predicted_blocks);
  // The prediction for each node comes before the integrals are stored, because the size of its
  // record has to be known first; the same owners then go to the storing call.
  jk_balance_pair_blocks_dense(Y.data(), bounds, basis->atom_shell_offset, owners.data(), predicted_blocks.data(),
                               predicted_values.data(), L, ns, natoms, threshold);
  const int64_t own = predicted_blocks[static_cast<size_t>(run_state.node)] +
                      predicted_values[static_cast<size_t>(run_state.node)];
  // Beside the predicted labels and values there must be room for the head. With ns = 10 and L = 4
  // its fields take 28 + 40 + 128 = 196 bytes, and the extra 10 + 32 + 5 words give 376.
  rec_allocate(out, 8 * (own + ns + 2 * int64_t{L} * L + 5));
  for (int32_t k = 0; k <= nodes; ++k) blocks[k] = integrals[k] = 0;
  jk_store_half_transformed_pairs(out, basis->blocks, basis->xyz, CT.data(), Q.data(), bounds,
                                  basis->atom_shell_offset, owners.data(), blocks, integrals, natoms, ns, L,
                                  threshold);
  // The node's own count is also put in the last slot, so a single sum yields both the counts per
  // node and the total. Two nodes with 5 and 7 blocks hold 5, 0, 5 and 0, 7, 7, which add up to 5,
  // 7, 12. Both arrays therefore need nodes + 1 entries.
  blocks[nodes] = blocks[run_state.node];
  integrals[nodes] = integrals[run_state.node];
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
  mem_release(mol);
}

void corr_sort_pair_blocks(const char* out, const char* in, int32_t L, int32_t print_pairs) {
  const PairHead h = read_head(in, L);
  const int64_t total = h.blocks + h.values;
  rec_allocate(out, h.bytes + 8 * std::max<int64_t>(1, total));
  // Sorting only changes the order of the blocks, so the head with its counts per pair stays valid
  // and is copied unchanged.
  rec_copy(out, in, 0, 0, h.bytes);
  // One write position per pair, beginning at the start of its range and moved on by each block
  // written. The ranges do not run into each other as long as the counts in the head match the
  // blocks.
  std::vector<int64_t> next = h.starts();
  // Each block goes behind the blocks of its pair that came before it.
  for_each_block(in, h.bytes, total, h.bounds, h.block_bound, [&](const double* block, int64_t len) {
    const Label l = label_of(block);
    const int64_t p = int64_t{l.i} * L + l.k;
    rec_write(out, h.bytes + 8 * next[static_cast<size_t>(p)], block, 8 * len);
    next[static_cast<size_t>(p)] += len;
  });
  // Printing reads the sorted record again, so the blocks come out pair by pair.
  if (print_pairs)
    for_each_block(out, h.bytes, total, h.bounds, h.block_bound, [&](const double* block, int64_t len) {
      corr_print_pair_blocks(block, h.bounds.data(), len);
    });
}

void corr_mp2_direct_pair_energy(const char* record, const char* orbitals, const char* energies, double* e2,
                                 int32_t f, int32_t L) {
  const PairHead h = read_head(record, L);
  // Orbitals and basis functions are equal in number; what remains after f skipped and L
  // correlated orbitals is virtual.
  const int64_t N = h.bounds.back(), nv = N - f - L;
  std::vector<double> Cv(static_cast<size_t>(std::max<int64_t>(1, nv * N))), e(static_cast<size_t>(N - f + 1));
  if (master()) {
    if (nv > 0) rec_read(orbitals, 8 * (int64_t{f} + L) * N, Cv.data(), 8 * nv * N);
    rec_read(energies, 8 * int64_t{f}, e.data(), 8 * (N - f));
  }
  if (nv > 0) msg_transfer(Cv.data(), static_cast<int32_t>(nv * N), 2, 0, 'b');
  msg_transfer(e.data(), static_cast<int32_t>(N - f), 2, 0, 'b');
  const std::vector<int64_t> start = h.starts();
  int64_t largest = 0;
  // The buffer is sized for the largest pair on this node, since a pair is read in one piece.
  for (size_t p = 0; p + 1 < start.size(); ++p) largest = std::max(largest, start[p + 1] - start[p]);
  std::vector<double> F(static_cast<size_t>(N * N)), data(static_cast<size_t>(std::max<int64_t>(1, largest)));
  std::vector<double> tmp(static_cast<size_t>(std::max<int64_t>(1, nv * N))), K(static_cast<size_t>(nv * nv + 1));
  // F(mu, nu) (or F(nu, mu) with `transposed`) from the blocks of pair p.
  auto add_pair = [&](int64_t p, bool transposed) {
    const int64_t len = start[static_cast<size_t>(p) + 1] - start[static_cast<size_t>(p)];
    if (len == 0) return;
    rec_read(record, h.bytes + 8 * start[static_cast<size_t>(p)], data.data(), 8 * len);
    for (int64_t at = 0; at < len;) {
      const Label l = label_of(&data[static_cast<size_t>(at)]);
      const int32_t s0 = h.bounds[l.s], ns = h.bounds[l.s + 1] - s0, t0 = h.bounds[l.t], nt = h.bounds[l.t + 1] - t0;
      const double* v = &data[static_cast<size_t>(at) + 1];
      for (int32_t x = 0; x < ns; ++x)
        for (int32_t y = 0; y < nt; ++y) {
          const int64_t mu = s0 + x, nu = t0 + y;
          // The value is set, not added: for i = j the same blocks are read in both orientations,
          // and an element reached twice must not be doubled.
          F[static_cast<size_t>(transposed ? nu * N + mu : mu * N + nu)] = v[x * nt + y];
        }
      at += 1 + int64_t{ns} * nt;
    }
  };
  double sum = 0;
  for (int32_t i = 0; i < L; ++i) {
    // The work is shared out by i, but every node goes through all pairs, because each may hold
    // blocks of any of them.
    const int32_t owner = i % run_state.nodes;
    for (int32_t j = 0; j < L; ++j) {
      std::fill(F.begin(), F.end(), 0.0);
      // The integral (i mu|j nu) equals (j nu|i mu), so F for the pair (i, j) is completed from
      // the blocks of (j, i) with the functions exchanged.
      add_pair(int64_t{i} * L + j, false);
      add_pair(int64_t{j} * L + i, true);
      // The sum puts the parts of all nodes together on the owner. It has to stand before the skip
      // below, or the nodes would not take part in the same transfers. An element held by two
      // nodes would be counted twice.
      if (run_state.nodes > 1) msg_transfer(F.data(), static_cast<int32_t>(N * N), 2, owner, '+');
      if (run_state.node != owner || nv == 0) continue;
      // K(a, b) = (ia|jb) = Cv F Cv^T
      la_multiply_blocked(Cv.data(), F.data(), tmp.data(), static_cast<int32_t>(nv), static_cast<int32_t>(N),
                          static_cast<int32_t>(N), -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(tmp.data(), Cv.data(), K.data(), static_cast<int32_t>(nv), static_cast<int32_t>(N),
                          static_cast<int32_t>(nv), -1, 1, -1, 1.0, 0.0);
      const double eij = e[static_cast<size_t>(i)] + e[static_cast<size_t>(j)];
      const double* ev = e.data() + L;
      for (int64_t a = 0; a < nv; ++a)
        for (int64_t b = 0; b < nv; ++b) {
          const double k = K[static_cast<size_t>(a * nv + b)], kt = K[static_cast<size_t>(b * nv + a)];
          // The sum runs over all ordered pairs i, j and a, b, so no factor for equal or unequal
          // indices is needed. With k = 0.1, kt = 0.04, eij = -1 and ev[a] + ev[b] = 1 the term is
          // 0.1 * 0.16 / -2 = -0.008.
          sum += k * (2 * k - kt) / (eij - ev[a] - ev[b]);
        }
    }
  }
  msg_transfer(&sum, 1, 2, 0, '+');
  // Only the master's result is set; elsewhere *e2 keeps the caller's value.
  if (master()) *e2 = sum;
}

namespace {

// The three stages and the closing lines; note: a line printed under the
// heading, or null.
void direct_pair_energy_report(const char* note, const char* molecule, const char* basis, const char* estimates,
                               const char* orbitals, const char* energies, double* energy, int32_t f, int32_t L,
                               double threshold, int32_t print_pairs) {
  if (master()) {
    std::printf("\n\n Second Order Correlation Energy:\n");
    if (note != nullptr) std::printf(" %s\n", note);
    std::fflush(stdout);
  }
  const char* stage1 = "Integral Transformation (ij)";
  timed(stage1, true);
  const int32_t nodes = run_state.nodes;
  std::vector<int64_t> blocks(static_cast<size_t>(nodes) + 1, 0), integrals(blocks);
  corr_direct_half_transform(molecule, basis, "Ronon", orbitals, estimates, blocks.data(), integrals.data(), f, L,
                             threshold);
  if (master()) {
    if (nodes > 1)
      for (int32_t k = 0; k < nodes; ++k)
        std::printf(" %11lld blocks, %12lld integrals on node %2d\n", static_cast<long long>(blocks[k]),
                    static_cast<long long>(integrals[k]), k);
    std::printf(" %11lld blocks, %12lld integrals total\n", static_cast<long long>(blocks[nodes]),
                static_cast<long long>(integrals[nodes]));
    std::fflush(stdout);
  }
  timed(stage1, false);
  // The sort lies between the two timed sections and is counted in neither.
  corr_sort_pair_blocks("Rnono", "Ronon", L, print_pairs);
  const char* stage2 = "Integral Transformation (ab)";
  timed(stage2, true);
  double e2 = 0;
  corr_mp2_direct_pair_energy("Rnono", orbitals, energies, &e2, f, L);
  timed(stage2, false);
  // The caller's energy is raised on the master alone and must already hold the reference energy
  // there, as the sum is printed as E.
  if (master()) {
    *energy += e2;
    std::printf("\n E2 = %15.8lf\n E  = %15.8lf\n\n", e2, *energy);
    std::fflush(stdout);
  }
  // Both work records have fixed names and are released together, once the energy no longer needs
  // them.
  rec_free("Rnono");
  rec_free("Ronon");
}

}  // namespace

void corr_mp2_direct(const char* molecule, const char* basis, const char* estimates, const char* orbitals,
                     const char* energies, double* energy, int32_t f, int32_t L, double threshold,
                     int32_t print_pairs) {
  direct_pair_energy_report(nullptr, molecule, basis, estimates, orbitals, energies, energy, f, L, threshold,
                            print_pairs);
}

void scf_lmp2_direct(const char* molecule, const char* basis, const char* estimates, const char* orbitals,
                     double* energy, int32_t f, int32_t L, double threshold) {
  // This runs the same calculation as the canonical energy, with the levels taken from record "ea"
  // and without printing pairs.
  direct_pair_energy_report("LMP2: pairs of the canonical occupied orbitals, no local domains", molecule, basis,
                            estimates, orbitals, "ea", energy, f, L, threshold, 0);
}

}  // namespace kelvane
