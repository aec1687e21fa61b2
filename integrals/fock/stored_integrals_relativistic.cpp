/*
 * Computes two-electron integrals over kinetically balanced function-pair densities, as single
 * atom quartets, as their centre derivatives, or as a whole stored record. The atom-quartet
 * routines expand each atom pair into Hermite densities, keep the non-zero vectors and contract
 * bra with ket records. The store driver instead walks owned atom pairs by angular-momentum class,
 * takes its primitives from shared pair lists and hands each surviving shell block to the list
 * writer. Scratch comes from the run-time pool throughout, and what is taken last is released
 * first.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "integrals/fock/relativistic_pair_lists.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kLargestTotalOrder = 40;

// Triangular index of an ordered pair and needs x >= y: (2, 1) gives 3 + 1 = 4. The arguments are
// 64-bit because x (x + 1) leaves the 32-bit range for large shell numbers before it is halved.
inline int64_t pair_index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }

// Function-pair densities of the atom pair (X, Y), X >= Y: the list has Y as
// its first centre; set s = fx nY + fy holds the Hermite density of
// chi_fx chi_fy + (1/4) grad phi_fx . grad phi_fy. Only the non-zero
// vectors of a record are kept (in `store`, the record's first area pointing
// there); used[first[r] .. first[r+1]) name their sets.
struct PairDensities {
  // Pool memory, given back by release() and not by a destructor, so each list that was built
  // needs that call.
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  int32_t sets = 0;
  // first has count + 1 entries once records exist and stays empty when count is 0, so loops over
  // it must be bounded by count.
  std::vector<int32_t> used, first;
  // The records point into this buffer. A move keeps those pointers valid, while a copy would
  // still point into the source's buffer.
  std::vector<double> store;
};

// Function pairs filled per call of the density kernels.
constexpr int64_t kPairsPerFill = 16;

// With derivative set, set 6 s + d holds the derivative of the density of
// function pair s with respect to coordinate d (Y_x, Y_y, Y_z, X_x, X_y, X_z).
PairDensities pair_densities(const Basis* basis, int32_t X, int32_t Y, double threshold, bool derivative = false) {
  PairDensities d;
  const AtomBasis *bx = basis->blocks[X], *by = basis->blocks[Y];
  const double *cx = basis->xyz + 3 * X, *cy = basis->xyz + 3 * Y;
  const int64_t nxy = static_cast<int64_t>(bx->nfunc) * by->nfunc;
  const int32_t per_pair = derivative ? 6 : 1;
  d.sets = static_cast<int32_t>(per_pair * nxy);
  if (nxy == 0) return d;
  // Function pairs are filled in portions to bound the record areas: 40 pairs go as 16, 16 and 8.
  const int64_t chunk = nxy < kPairsPerFill ? nxy : kPairsPerFill;
  // Y goes in first, which fixes the coordinate order of the derivative sets. The value 2 covers
  // the two gradients and 3 adds the derivative, the same counting as in
  // jk_check_relativistic_orders.
  eri_atom_pair_primitives(&d.list, &d.count, cy, cx, by, bx, derivative ? 3 : 2,
                           static_cast<int32_t>(per_pair * chunk), 0, threshold);
  if (!d.count) return d;
  // Each fill starts again at the beginning of the record areas, so the vectors worth keeping are
  // copied out per record before the next portion.
  std::vector<std::vector<double>> kept(d.count);
  std::vector<std::vector<int32_t>> names(d.count);
  double* unit = mem_take<double>(2 * chunk * nxy);
  for (int64_t first = 0; first < nxy; first += chunk) {
    const int64_t m = nxy - first < chunk ? nxy - first : chunk;
    vec_fill(unit, 0.0, 2 * chunk * nxy);
    for (int64_t s = 0; s < m; ++s) {
      // Unit coefficients make density s of this fill equal to the single function pair first + s.
      // Row 2 s weights the plain product and row 2 s + 1 the gradient product. With first = 16
      // and s = 2, column 18 of row 4 gets 1 and column 18 of row 5 gets 1/4.
      unit[2 * s * nxy + first + s] = 1.0;
      unit[(2 * s + 1) * nxy + first + s] = 0.25;
    }
    if (derivative)
      eri_pair_gradient_hermite_dirac(d.list, nullptr, cy, cx, by, bx, unit, d.count, static_cast<int32_t>(m), 1);
    else
      eri_pair_density_hermite_dirac(d.list, nullptr, cy, cx, by, bx, unit, d.count, 2, static_cast<int32_t>(m));
    for (int32_t k = 0; k < d.count; ++k) {
      const PrimitivePair& r = d.list[k];
      // Number of Hermite components up to max_order: order 2 gives 3 * 4 * 5 / 6 = 10.
      const int64_t n = static_cast<int64_t>(r.max_order + 1) * (r.max_order + 2) * (r.max_order + 3) / 6;
      for (int64_t v = 0; v < per_pair * m; ++v) {
        const double* x = r.first_area + v * n;
        bool zero = true;
        // Only vectors that are exactly zero are dropped, so this saves work without changing any
        // integral.
        for (int64_t t = 0; t < n && zero; ++t) zero = x[t] == 0.0;
        if (zero) continue;
        kept[k].insert(kept[k].end(), x, x + n);
        // Turns the place within the fill into the overall set number. With derivatives, first =
        // 16 and v = 13 give 96 + 13 = 109 = 6 * 18 + 1, function pair 18 and coordinate Y_y.
        names[k].push_back(static_cast<int32_t>(per_pair * first + v));
      }
    }
  }
  mem_release(unit);
  size_t total = 0;
  for (const auto& v : kept) total += v.size();
  // Sized once before any pointer into it is taken, since a later reallocation would leave the
  // records dangling. The extra element keeps the buffer non-empty even when every vector was
  // zero.
  d.store.resize(total + 1);
  d.first.assign(1, 0);
  size_t at = 0;
  for (int32_t k = 0; k < d.count; ++k) {
    std::copy(kept[k].begin(), kept[k].end(), d.store.begin() + static_cast<std::ptrdiff_t>(at));
    // From here the record's vectors lie back to back in the order of its used entries, no longer
    // one per set.
    d.list[k].first_area = d.store.data() + at;
    at += kept[k].size();
    d.used.insert(d.used.end(), names[k].begin(), names[k].end());
    d.first.push_back(static_cast<int32_t>(d.used.size()));
  }
  return d;
}

// Returns only the record list; the vectors free themselves. Lists must be released in reverse
// order of building. Clearing count makes a second call harmless.
void release(PairDensities& d) {
  if (d.count) mem_release(d.list);
  d.list = nullptr;
  d.count = 0;
}

// Q[k h + b] (cleared first) = the integrals of every bra set b with every
// ket set k, summed over the record pairs; block holds h g doubles.
void atom_quartet(double* Q, double* block, const PairDensities& bra, const PairDensities& ket) {
  const int64_t h = bra.sets;
  vec_fill(Q, 0.0, h * ket.sets);
  for (int32_t q = 0; q < ket.count; ++q) {
    const int32_t g = ket.first[q + 1] - ket.first[q];
    if (g == 0) continue;
    const int32_t* kets = ket.used.data() + ket.first[q];
    for (int32_t p = 0; p < bra.count; ++p) {
      const int32_t hb = bra.first[p + 1] - bra.first[p];
      if (hb == 0) continue;
      // A non-zero return means that this primitive pair contributes nothing to the sum.
      if (eri_primitive_quartet(block, nullptr, bra.list + p, ket.list + q, hb, g, 0.0) != 0) continue;
      const int32_t* bras = bra.used.data() + bra.first[p];
      for (int32_t k = 0; k < g; ++k) {
        // The block is compact, hb values per kept ket vector, and is scattered to the full set
        // numbers. With h = 4, bras {0, 3} and kets {2}, x[1] is added to Q[2 * 4 + 3] = Q[11].
        double* row = Q + kets[k] * h;
        const double* x = block + static_cast<int64_t>(k) * hb;
        for (int32_t b = 0; b < hb; ++b) row[bras[b]] += x[b];
      }
    }
  }
}

}  // namespace

void jk_relativistic_atom_quartet(double* out, const Basis* basis, int32_t A, int32_t B, int32_t C, int32_t D,
                                  double pair_threshold) {
  const int64_t nab = static_cast<int64_t>(basis->blocks[A]->nfunc) * basis->blocks[B]->nfunc;
  const int64_t ncd = static_cast<int64_t>(basis->blocks[C]->nfunc) * basis->blocks[D]->nfunc;
  // The first half collects the result and the second is the block for one primitive quartet,
  // which never holds more than all sets of both sides.
  double* Q = mem_take<double>(2 * nab * ncd);
  PairDensities cd = pair_densities(basis, C, D, pair_threshold);
  PairDensities ab = pair_densities(basis, A, B, pair_threshold);
  // (C, D) is passed as the bra because the bra index runs fastest in Q. Q[ab ncd + cd] is then
  // already the order promised for out, and a plain copy suffices.
  if (cd.count && ab.count) atom_quartet(Q, Q + nab * ncd, cd, ab);
  else vec_fill(Q, 0.0, nab * ncd);
  vec_copy(out, Q, nab * ncd);
  release(ab);
  release(cd);
  mem_release(Q);
}

void jk_relativistic_atom_quartet_derivatives(double* out, const Basis* basis, int32_t A, int32_t B, int32_t C,
                                              int32_t D, double pair_threshold) {
  const int64_t nab = static_cast<int64_t>(basis->blocks[A]->nfunc) * basis->blocks[B]->nfunc;
  const int64_t ncd = static_cast<int64_t>(basis->blocks[C]->nfunc) * basis->blocks[D]->nfunc;
  // Both passes below add into out, so it has to start from zero.
  vec_fill(out, 0.0, 12 * nab * ncd);
  // scratch first, so that the lists taken after it are released before it
  double* Q = mem_take<double>(2 * 6 * nab * ncd);
  double* block = Q + 6 * nab * ncd;
  // atoms of the derivative coordinates of a list of (X, Y): Y, then X
  const int32_t role_ab[2] = {B, A}, role_cd[2] = {D, C};
  const int32_t atoms[4] = {A, B, C, D};
  // Adds a value to the first role held by the atom. For A = C = 5 and B = D = 2, a y derivative
  // on D lands in array 3 * 1 + 1 = 4, that of B.
  const auto add = [&](int32_t atom, int axis, int64_t at, double v) {
    for (int r = 0; r < 4; ++r)
      if (atoms[r] == atom) {
        out[(3 * r + axis) * nab * ncd + at] += v;
        return;
      }
  };
  {
    // derivatives of the (A, B) densities: ket sets 6 s_ab + d, bra plain (C, D)
    PairDensities cd = pair_densities(basis, C, D, pair_threshold);
    PairDensities ab = pair_densities(basis, A, B, pair_threshold, true);
    if (cd.count && ab.count) {
      atom_quartet(Q, block, cd, ab);
      // The ket carries the six coordinates, so each one is a whole row of ncd values. d = 0..2
      // belongs to B and d = 3..5 to A.
      for (int64_t sab = 0; sab < nab; ++sab)
        for (int d = 0; d < 6; ++d)
          for (int64_t scd = 0; scd < ncd; ++scd)
            add(role_ab[d / 3], d % 3, sab * ncd + scd, Q[(6 * sab + d) * ncd + scd]);
    }
    release(ab);
    release(cd);
  }
  {
    // The second pass swaps the roles: now the (C, D) side carries the coordinates. Q and block
    // are reused, as atom_quartet clears Q itself.
    PairDensities cd = pair_densities(basis, C, D, pair_threshold, true);
    PairDensities ab = pair_densities(basis, A, B, pair_threshold);
    if (cd.count && ab.count) {
      atom_quartet(Q, block, cd, ab);
      // The bra has 6 ncd sets here, so the coordinate runs fastest within a row and the row
      // length is 6 ncd.
      for (int64_t sab = 0; sab < nab; ++sab)
        for (int64_t scd = 0; scd < ncd; ++scd)
          for (int d = 0; d < 6; ++d)
            add(role_cd[d / 3], d % 3, sab * ncd + scd, Q[sab * 6 * ncd + 6 * scd + d]);
    }
    release(ab);
    release(cd);
  }
  mem_release(Q);
}

void jk_check_relativistic_orders(const Basis* basis, int32_t derivative) {
  // The total is twice the order of one side. Without derivatives lmax = 9 gives 2 * 20 = 40 and
  // just fits; with derivative = 1 it gives 42 and stops, while lmax = 8 gives 38.
  const int32_t side = 2 * basis->lmax + 2 + derivative;
  if (2 * side <= kLargestTotalOrder) return;
  if (run_state.master)
    std::printf("\n relativistic integrals%s need Hermite order %d, above the largest %d: angular momentum %d "
                "is too high for this Hamiltonian\n",
                derivative ? " (derivatives)" : "", 2 * side, kLargestTotalOrder, basis->lmax);
  run_fatal_stop();
}

void jk_store_integrals_scalar_relativistic(const char* record, const Basis* basis, const double* estimates,
                                            const int32_t* owners, int64_t* integrals, int64_t* blocks,
                                            double threshold, double pair_threshold) {
  jk_check_stored_integral_limits(basis);
  jk_check_relativistic_orders(basis, 0);
  tim_section("Two-Electron Integrals", '-');
  const int64_t d = 2 * basis->lmax + 1;
  IntegralListWriter w;
  jk_list_writer_open(&w, record, basis->shell_function_offset, basis->nshell, static_cast<int32_t>(d * d * d * d),
                      blocks[run_state.node], integrals[run_state.node], threshold, 0);
  // Must follow the opening of the writer, which reads this node's predicted counts from the same
  // arrays.
  for (int32_t k = 0; k < run_state.nodes; ++k) integrals[k] = blocks[k] = 0;

  const int32_t natom = basis->natom;
  const int32_t* first_shell = basis->atom_shell_offset;
  // class quartets of every shell of (la, lb | lc, ld) of an atom quartet:
  // at most (shells of one l of an atom)^4 blocks of d^4 values
  int32_t most = 0;
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t l = 0; l <= basis->blocks[a]->lmax; ++l) most = std::max(most, basis->blocks[a]->shells_per_l[l]);
  const int64_t m4 = static_cast<int64_t>(most) * most * most * most;
  // Room for one full class of shell quartets plus one reordered block. With most = 3 and d = 5
  // that is 81 * 625 + 625 doubles.
  double* out = mem_take<double>(m4 * d * d * d * d + d * d * d * d);
  double* values = out + m4 * d * d * d * d;
  {
  ScalarRelativisticPairLists lists(basis, pair_threshold, false);
  // shell K of atom X: its l and its place among the shells of that l
  const auto shell_class = [&](int32_t X, int32_t K, int32_t* l, int32_t* f) {
    const AtomBasis* a = basis->blocks[X];
    const int32_t s = K - first_shell[X];
    *l = a->shell_l[s];
    *f = s - a->first_shell_of_l[*l];
  };
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      // The leading pair alone decides which node computes a quartet, so nodes share no blocks.
      if (owners[pair_index(A, B)] != run_state.node) continue;
      const AtomBasis *ba = basis->blocks[A], *bb = basis->blocks[B];
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D2 = 0; D2 <= C && (C != A || D2 <= B); ++D2) {
          // An owner of -1 excludes the pair as a partner too; as a leading pair it already fails
          // the node test.
          if (owners[pair_index(C, D2)] == -1) continue;
          const bool same = C == A && D2 == B;
          const AtomBasis *bc = basis->blocks[C], *bd = basis->blocks[D2];
          for (int32_t la = 0; la <= ba->lmax; ++la)
            for (int32_t lb = 0; lb <= bb->lmax; ++lb) {
              if (ba->shells_per_l[la] == 0 || bb->shells_per_l[lb] == 0) continue;
              for (int32_t lc = 0; lc <= bc->lmax; ++lc)
                for (int32_t ld = 0; ld <= bd->lmax; ++ld) {
                  if (bc->shells_per_l[lc] == 0 || bd->shells_per_l[ld] == 0) continue;
                  // the shell quartets of the class that the list keeps
                  std::vector<int32_t> kept;
                  const int32_t K0 = first_shell[A] + ba->first_shell_of_l[la];
                  const int32_t L0 = first_shell[B] + bb->first_shell_of_l[lb];
                  const int32_t I0 = first_shell[C] + bc->first_shell_of_l[lc];
                  const int32_t J0 = first_shell[D2] + bd->first_shell_of_l[ld];
                  // L <= K only bites when A and B are the same atom: shells 4 and 5 of one l then
                  // give (4,4), (5,4) and (5,5).
                  for (int32_t K = K0; K < K0 + ba->shells_per_l[la]; ++K)
                    for (int32_t L = L0; L < L0 + bb->shells_per_l[lb] && L <= K; ++L) {
                      const double ekl = estimates[pair_index(K, L)];
                      for (int32_t I = I0; I < I0 + bc->shells_per_l[lc]; ++I)
                        for (int32_t J = J0; J < J0 + bd->shells_per_l[ld] && J <= I; ++J) {
                          // Written as a negated comparison so that a product equal to the
                          // threshold, or one that is not a number, is skipped.
                          if (!(ekl * estimates[pair_index(I, J)] > threshold)) continue;
                          // With identical atom pairs both orders of two shell pairs come up; only
                          // the one with (I, J) not above (K, L) is kept.
                          if (same && pair_index(I, J) > pair_index(K, L)) continue;
                          kept.insert(kept.end(), {K, L, I, J});
                        }
                    }
                  if (kept.empty()) continue;
                  int32_t nbra = 0, nket = 0;
                  const PrimitivePair* bra = lists.get(A, B, la, lb, &nbra);
                  const PrimitivePair* ket = lists.get(C, D2, lc, ld, &nket);
                  const int32_t nA = ba->shells_per_l[la], nB = bb->shells_per_l[lb];
                  const int32_t nC = bc->shells_per_l[lc];
                  const int32_t ma = 2 * la + 1, mb = 2 * lb + 1, mc = 2 * lc + 1, md = 2 * ld + 1;
                  const int64_t hv = int64_t{ma} * mb * mc * md;
                  if (nbra > 0 && nket > 0)
                    eri_shell_quartet_dirac(out, bra, ket, ba, bb, bc, bd, nbra, nket, la, lb, lc, ld, 0.0);
                  else
                    vec_fill(out, 0.0, int64_t{nA} * nB * nC * bd->shells_per_l[ld] * hv);
                  // The kernel computed the whole class, including quartets that failed the
                  // screening; only the kept ones are picked out.
                  for (size_t q = 0; q < kept.size(); q += 4) {
                    const int32_t K = kept[q], L = kept[q + 1], I = kept[q + 2], J = kept[q + 3];
                    int32_t l, fa, fb, fc, fd;
                    shell_class(A, K, &l, &fa);
                    shell_class(B, L, &l, &fb);
                    shell_class(C, I, &l, &fc);
                    shell_class(D2, J, &l, &fd);
                    // block element (mc + mc md) h + ma + ma mb as the store's (k, l, i, j)
                    const double* x = out + (((int64_t{fd} * nC + fc) * nB + fb) * nA + fa) * hv;
                    // The kernel's k runs fastest and the record's j does. For ma = mc = 3 and mb
                    // = md = 1, the element k = 1, i = 2 moves from x[7] to values[5].
                    int64_t v = 0;
                    for (int32_t k = 0; k < ma; ++k)
                      for (int32_t ll = 0; ll < mb; ++ll)
                        for (int32_t i = 0; i < mc; ++i)
                          for (int32_t j = 0; j < md; ++j)
                            values[v++] = x[(int64_t{i} + int64_t{mc} * j) * ma * mb + k + int64_t{ma} * ll];
                    jk_list_writer_store(&w, values, K, L, I, J, jk_block_weight(K, L, I, J, 0));
                  }
                }
            }
        }
    }
  }  // the lists go back to the pool before the blocks
  // Goes before the writer is closed, because the writer took its staging area from the pool
  // earlier.
  mem_release(out);
  jk_list_writer_close(&w, integrals, blocks);
  tim_section("Two-Electron Integrals", '+');
}

}  // namespace kelvane
