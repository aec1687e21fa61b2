// NDDO two-electron integrals from the Gaussian expansions: quartet blocks
// of four function sets, the supermatrix and its gradient contraction, and
// the long-range expansion coefficients of two atoms.
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/multipole_orders.h"
#include "integrals/primitives/hermite.h"
#include "linalg/vector.h"
#include "nddo/matrix_elements.h"
#include "nddo/matrix_sets.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

using nddo_sets::set_l;
using nddo_sets::set_size;
using nddo_sets::set_shell_list;
using nddo_sets::set_coefficients;

namespace {

constexpr double kThreshold = 1e-20;

// Position in a packed symmetric matrix, whichever index is larger: (3, 1) and (1, 3) both give 7.
// It is applied twice, first to two functions and then to two function pairs.
int64_t packed_index(int64_t x, int64_t y) { return x >= y ? x * (x + 1) / 2 + y : y * (y + 1) / 2 + x; }

// One function set of one atom; `first` is its offset in the function order of the supermatrix.
struct SetInfo {
  int32_t atom, is_v, n;
  int64_t first;
};

// The canonical loop over set quartets (i >= j, i >= k, l <= (k < i ? k : j))
// of the used sets; visit(i, j, k, l, v-set count).
template <class Visit>
void for_each_set_quartet(int32_t S, int32_t natom, Visit&& visit) {
  // Visits one representative of each group of set quartets related by swapping i with j, k with
  // l, or the two pairs. Two sets form 3 pairs and so 6 quartets. The last argument counts v sets,
  // which are those numbered natom and above.
  for (int32_t i = 0; i < S; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0; l <= (k < i ? k : j); ++l)
          visit(i, j, k, l, (i >= natom) + (j >= natom) + (k >= natom) + (l >= natom));
}

void set_table(SetInfo* sets, const NddoSpecies* const* species, int32_t natom, int32_t S) {
  int64_t first = 0;
  for (int32_t s = 0; s < S; ++s) {
    // The o sets of all atoms come first, then the v sets in the same atom order. With three
    // atoms, set 4 is the v set of atom 1.
    sets[s].atom = s % natom;
    sets[s].is_v = s >= natom;
    sets[s].n = set_size(species[sets[s].atom], sets[s].is_v);
    sets[s].first = first;
    first += sets[s].n;
  }
}

// Moves the elements of the set quartet (block a = set l, b = k, c = j, d = i)
// between the block and the supermatrix.
void move_quartet(double* G, double* block, const SetInfo& si, const SetInfo& sj, const SetInfo& sk, const SetInfo& sl,
                  bool into_supermatrix) {
  // The block is read in storage order, with s of set l fastest. This is the layout
  // nddo_two_electron_block gives when it is called with the sets in the order l, k, j, i.
  int64_t e = 0;
  for (int32_t p = 0; p < si.n; ++p)
    for (int32_t q = 0; q < sj.n; ++q) {
      const int64_t P = packed_index(si.first + p, sj.first + q);
      for (int32_t r = 0; r < sk.n; ++r)
        for (int32_t s = 0; s < sl.n; ++s, ++e) {
          const int64_t Q = packed_index(sk.first + r, sl.first + s);
          // When sets coincide, several block elements map to one packed element. Storing then
          // writes the same integral more than once, and loading repeats the value in all its
          // places.
          double& x = G[packed_index(P, Q)];
          if (into_supermatrix)
            x = block[e];
          else
            block[e] = x;
        }
    }
}

}  // namespace

// Forms the integrals shell quartet by shell quartet and scatters them into the block of the four
// whole sets. Shells skipped by a same_l switch, or without a primitive list, leave zeros.
void nddo_two_electron_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                             const double* centre_d, const NddoSpecies* species_a, const NddoSpecies* species_b,
                             const NddoSpecies* species_c, const NddoSpecies* species_d, int32_t a_is_v,
                             int32_t b_is_v, int32_t c_is_v, int32_t d_is_v, int32_t derivative, int32_t same_l_ab,
                             int32_t same_l_cd, int32_t same_l_ac, int32_t same_l_bd) {
  const int32_t na = set_size(species_a, a_is_v), nb = set_size(species_b, b_is_v);
  const int32_t nc = set_size(species_c, c_is_v), nd = set_size(species_d, d_is_v);
  const int64_t size = int64_t{na} * nb * nc * nd;
  // The derivative form returns x, y, z for centres a, b, c, d in turn, each a full block of
  // `size` elements.
  const int32_t blocks = derivative ? 12 : 1;
  // The fill comes before the loops because they write only the shell quartets that pass the
  // tests.
  vec_fill(out, 0.0, size * blocks);
  if (size == 0) return;
  // Room for 13 blocks, the values and 12 derivatives, of shells up to l = 3 with 7 components.
  double* quartet = mem_take<double>(int64_t{13} * 7 * 7 * 7 * 7);
  // Every bra shell pair's list once, reused for all ket shell pairs; all of
  // them go with the release of `quartet`, taken before them.
  const int32_t La = set_l(species_a, a_is_v), Lb = set_l(species_b, b_is_v);
  // Indexed by lb * 4 + la, so l may not exceed 3. A null entry marks a shell pair to skip, either
  // excluded by same_l_ab or returned without a list.
  PrimitivePair* bra[16] = {};
  int32_t bra_count[16] = {};
  for (int32_t lb = 0; lb <= Lb; ++lb)
    for (int32_t la = 0; la <= La; ++la)
      if (!(same_l_ab && la != lb))
        bra[lb * 4 + la] = set_shell_list(&bra_count[lb * 4 + la], centre_a, centre_b, species_a, species_b, a_is_v,
                                          b_is_v, la, lb, derivative);
  for (int32_t ld = 0; ld <= set_l(species_d, d_is_v); ++ld)
    for (int32_t lc = 0; lc <= set_l(species_c, c_is_v); ++lc) {
      if (same_l_cd && lc != ld) continue;
      int32_t ket_count = 0;
      PrimitivePair* ket =
          set_shell_list(&ket_count, centre_c, centre_d, species_c, species_d, c_is_v, d_is_v, lc, ld, derivative);
      if (!ket) continue;
      const int32_t mc = 2 * lc + 1, md = 2 * ld + 1;
      for (int32_t lb = 0; lb <= Lb; ++lb)
        for (int32_t la = 0; la <= La; ++la) {
          // These switches link a bra shell to a ket shell, so they can be tested only here and
          // not while the lists are built.
          if ((same_l_bd && lb != ld) || (same_l_ac && la != lc)) continue;
          const PrimitivePair* list = bra[lb * 4 + la];
          if (!list) continue;
          const int32_t ma = 2 * la + 1, mb = 2 * lb + 1;
          const int32_t nbra = ma * mb, nket = mc * md;
          if (derivative)
            eri_four_centre_hermite_deriv(quartet, list, ket, bra_count[lb * 4 + la], ket_count, nbra, nket,
                                          kThreshold);
          else
            eri_four_centre_hermite(quartet, list, ket, bra_count[lb * 4 + la], ket_count, nbra, nket, kThreshold);
          const int64_t qsize = int64_t{nbra} * nket;
          for (int32_t k = 0; k < blocks; ++k) {
            // In the derivative form block 0 of the quartet is passed over, so derivative k is
            // read from block k + 1.
            const double* src = quartet + (derivative ? k + 1 : 0) * qsize;
            double* dst = out + k * size;
            for (int32_t d = 0; d < md; ++d)
              for (int32_t c = 0; c < mc; ++c)
                for (int32_t b = 0; b < mb; ++b) {
                  // The shell l starts at l * l within its set (s at 0, p at 1, d at 4), and a
                  // runs fastest. The shell quartet is dense with its own dimensions, so the
                  // target row is found from the set sizes and the source row from 2l + 1.
                  const int64_t row = ((int64_t{ld * ld + d} * nc + lc * lc + c) * nb + lb * lb + b) * na + la * la;
                  const double* s = src + ((int64_t{d} * mc + c) * mb + b) * ma;
                  for (int32_t a = 0; a < ma; ++a) dst[row + a] = s[a];
                }
          }
        }
      // Released per ket pair, so only one ket list is held at a time while the bra lists, taken
      // earlier, stay valid.
      mem_release(ket);
    }
  mem_release(quartet);
}

void nddo_two_electron_supermatrix(double* G, const double* coordinates, const NddoSpecies* const* species,
                                   int32_t natom, int32_t max_v) {
  if (natom < 1) return;
  // With max_v = 0 the v sets are left out altogether, and the supermatrix then covers the o
  // functions alone.
  const int32_t S = max_v > 0 ? 2 * natom : natom;
  SetInfo* sets = mem_take<SetInfo>(S);
  set_table(sets, species, natom, S);
  // Large enough for four sets of 16 functions, the size of a set with shells up to l = 3.
  double* block = mem_take<double>(int64_t{16} * 16 * 16 * 16);
  for_each_set_quartet(S, natom, [&](int32_t i, int32_t j, int32_t k, int32_t l, int32_t nv) {
    const SetInfo &si = sets[i], &sj = sets[j], &sk = sets[k], &sl = sets[l];
    if (int64_t{si.n} * sj.n * sk.n * sl.n == 0) return;
    // A quartet with too many v sets is written as zeros instead of being skipped. Together with
    // the complete walk this sets all packed elements of the used functions, so G need not be
    // cleared by the caller.
    if (nv > max_v) {
      vec_fill(block, 0.0, int64_t{si.n} * sj.n * sk.n * sl.n);
    } else {
      nddo_two_electron_block(block, coordinates + 3 * sl.atom, coordinates + 3 * sk.atom, coordinates + 3 * sj.atom,
                              coordinates + 3 * si.atom, species[sl.atom], species[sk.atom], species[sj.atom],
                              species[si.atom], sl.is_v, sk.is_v, sj.is_v, si.is_v, 0, 0, 0, 0, 0);
    }
    move_quartet(G, block, si, sj, sk, sl, true);
  });
  // The block was taken after the sets and goes with them.
  mem_release(sets);
}

void nddo_two_electron_gradient(const double* P, double* gradient, const double* coordinates,
                                const NddoSpecies* const* species, int32_t natom, int32_t max_v) {
  // A lone atom has no forces from its own integrals, so the gradient is left as it was.
  if (natom < 2) return;
  const int32_t S = max_v > 0 ? 2 * natom : natom;
  SetInfo* sets = mem_take<SetInfo>(S);
  set_table(sets, species, natom, S);
  const int64_t most = int64_t{16} * 16 * 16 * 16;
  // The first part holds the elements of P for the quartet, and the other twelve hold its
  // derivatives.
  double* block = mem_take<double>(13 * most);
  double* deriv = block + most;
  for_each_set_quartet(S, natom, [&](int32_t i, int32_t j, int32_t k, int32_t l, int32_t nv) {
    const SetInfo &si = sets[i], &sj = sets[j], &sk = sets[k], &sl = sets[l];
    const int64_t size = int64_t{si.n} * sj.n * sk.n * sl.n;
    if (size == 0 || nv > max_v) return;
    // Moving all four centres together leaves the integrals unchanged, so the contributions of a
    // one-atom quartet would cancel.
    if (si.atom == sj.atom && si.atom == sk.atom && si.atom == sl.atom) return;
    // The cast is needed because move_quartet works in both directions; with false it only reads
    // from P. P has the packed layout of the supermatrix.
    move_quartet(const_cast<double*>(P), block, si, sj, sk, sl, false);
    // Weights the quartet by the number of set orderings it stands for. All sets distinct give 8,
    // (i, j, i, j) gives 4, (i, i, k, k) gives 2 and (i, i, i, i) gives 1. Orderings of functions
    // inside equal sets are already in the full block and must not be counted again.
    double factor = 1.0;
    if (l != k) factor *= 2.0;
    if (i != j) factor *= 2.0;
    if (i != k || j != l) factor *= 2.0;
    nddo_two_electron_block(deriv, coordinates + 3 * sl.atom, coordinates + 3 * sk.atom, coordinates + 3 * sj.atom,
                            coordinates + 3 * si.atom, species[sl.atom], species[sk.atom], species[sj.atom],
                            species[si.atom], sl.is_v, sk.is_v, sj.is_v, si.is_v, 1, 0, 0, 0, 0);
    // Centres in the order of the block's arguments, a to d. An atom that occurs more than once
    // collects the derivatives of all its centres.
    const int32_t atoms[4] = {sl.atom, sk.atom, sj.atom, si.atom};
    // Adds to the gradient and does not clear it, so other contributions can be summed in the same
    // array.
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t x = 0; x < 3; ++x)
        gradient[3 * atoms[c] + x] += factor * vec_dot(block, deriv + (3 * c + x) * size, size);
  });
  mem_release(sets);
}

// Takes the place of a supermatrix routine where none can be used: it ignores its arguments and
// ends the run instead of returning with unset integrals.
void nddo_two_electron_unavailable(double*, const double*, const NddoSpecies* const*, int32_t) { run_fatal_stop(); }

void nddo_two_electron_gradient_unavailable(const double*, double*, const double*, const NddoSpecies* const*) {
  run_fatal_stop();
}

// Sets 1 and 2 belong to atom A, 3 and 4 to atom B. No coordinates enter, since the result holds
// coefficients per expansion order for the caller to combine with a distance.
void nddo_pair_multipole_coefficients(double* out, const NddoSpecies* species_a, const NddoSpecies* species_b,
                                      int32_t set1_is_v, int32_t set2_is_v, int32_t set3_is_v, int32_t set4_is_v) {
  const int32_t L1 = set_l(species_a, set1_is_v), L2 = set_l(species_a, set2_is_v);
  const int32_t L3 = set_l(species_b, set3_is_v), L4 = set_l(species_b, set4_is_v);
  const int32_t N1 = set_size(species_a, set1_is_v), N2 = set_size(species_a, set2_is_v);
  const int32_t N3 = set_size(species_b, set3_is_v), N4 = set_size(species_b, set4_is_v);
  // Stride of the order index, taken from the highest l of all four sets: four sets up to p give h
  // = 5.
  const int32_t h = L1 + L2 + L3 + L4 + 1;
  vec_fill(out, 0.0, int64_t{N1} * N2 * N3 * N4 * (h > 0 ? h : 0));
  if (L1 < 0 || L2 < 0 || L3 < 0 || L4 < 0) return;
  // 49 component pairs for two shells with l = 3, whose products reach order 6; the coefficients
  // need 49 * 49 pairs and the orders 0..12.
  const int64_t most = int64_t{49} * prim_hermite_length(6);
  double* prodB = mem_take<double>(2 * most + int64_t{49} * 49 * 13);
  double* prodA = prodB + most;
  double* coef = prodA + most;
  for (int32_t l4 = 0; l4 <= L4; ++l4)
    for (int32_t l3 = 0; l3 <= L3; ++l3) {
      // The product on B depends on l3 and l4 alone, so it is formed once here and reused for all
      // shell pairs of A.
      eri_explicit_one_centre_hermite(prodB, species_b->exponent[l3], species_b->exponent[l4],
                                      set_coefficients(species_b, set3_is_v, l3), set_coefficients(species_b, set4_is_v, l4),
                                      species_b->nprim[l3], species_b->nprim[l4], l3, l4);
      const int32_t m3 = 2 * l3 + 1, m4 = 2 * l4 + 1;
      for (int32_t l2 = 0; l2 <= L2; ++l2)
        for (int32_t l1 = 0; l1 <= L1; ++l1) {
          eri_explicit_one_centre_hermite(prodA, species_a->exponent[l1], species_a->exponent[l2],
                                          set_coefficients(species_a, set1_is_v, l1),
                                          set_coefficients(species_a, set2_is_v, l2), species_a->nprim[l1],
                                          species_a->nprim[l2], l1, l2);
          const int32_t m1 = 2 * l1 + 1, m2 = 2 * l2 + 1, LA = l1 + l2, LB = l3 + l4;
          // This shell quartet has w orders, at most h. In sets up to p, the quartet (s, s, s, p)
          // fills 2 of its 5 entries and the others keep the zero from the fill.
          const int32_t pairsA = m1 * m2, pairsB = m3 * m4, w = LA + LB + 1;
          eri_hermite_multipole_orders(coef, prodA, prodB, LA, LB, pairsA, pairsB);
          for (int32_t d = 0; d < m4; ++d)
            for (int32_t c = 0; c < m3; ++c)
              for (int32_t b = 0; b < m2; ++b)
                for (int32_t a = 0; a < m1; ++a) {
                  const int64_t at = ((((int64_t{l4 * l4 + d} * N3 + l3 * l3 + c) * N2 + l2 * l2 + b) * N1) + l1 * l1 + a) * h;
                  // In the source the order runs fastest, then the component pair of A, then that
                  // of B. The target uses function indices of the whole sets with stride h, so the
                  // two offsets are computed separately.
                  const double* src = coef + (int64_t{c + m3 * d} * pairsA + a + m1 * b) * w;
                  for (int32_t n = 0; n < w; ++n) out[at + n] = src[n];
                }
        }
    }
  // prodA and coef lie in the same allocation and are released with it.
  mem_release(prodB);
}

}  // namespace kelvane
