// The potential of a third atom between two NDDO function sets (nucleus,
// explicit core or core projector, spherical-atom electrons), the core
// Hamiltonian and their gradient contractions; the spherical-atom energies.
#include <cmath>

#include "integrals/one_electron/ecp_kernels.h"
#include "integrals/one_electron/shell_pair.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/matrix_elements.h"
#include "nddo/matrix_sets.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

using nddo_sets::for_each_set_pair;
using nddo_sets::pair_list;
using nddo_sets::set_shell_list;
using nddo_sets::set_l;
using nddo_sets::set_size;
using nddo_sets::SetPair;

namespace {

// Cutoff handed to the four-centre Hermite kernels and to the shell overlaps; the nuclear and ECP
// paths do not use it.
constexpr double kThreshold = 1e-20;
// A set with shells up to l holds (l + 1)^2 functions, so 16 is the f limit. The fixed buffers
// below are sized from it, and the shell buffers of 7 and 49 assume the same limit.
constexpr int32_t kMaxSet = 16;  // functions of one set (l <= 3)

// Adds (or stores) a shell block (rows of 2lb+1, columns 2la+1) scaled by f
// into component k of the pair block with row stride nA.
void add_shell_block(double* out, const double* src, double f, int32_t nA, int32_t la, int32_t lb) {
  // Shell l starts at function l * l of its set. With la = 1, lb = 2 and nA = 4 the first element
  // lands at row 4, column 1, which is index 17. The block is added and never stored, so out must
  // be cleared before the first shell.
  for (int32_t b = 0; b < 2 * lb + 1; ++b)
    for (int32_t a = 0; a < 2 * la + 1; ++a) out[int64_t{lb * lb + b} * nA + la * la + a] += f * src[b * (2 * la + 1) + a];
}

// The six derivative blocks are x, y, z of the first function's centre, then x, y, z of the
// second's. The third centre gets no block, because its derivative is minus the sum of the other
// two.
int32_t blocks_of(int32_t derivative) { return derivative ? 6 : 1; }

}  // namespace

// Attraction of the functions of A and B to a point charge at C, built shell pair by shell pair.
// The result has rows over B and columns over A, a layout that the other potential blocks share so
// that they can be summed element by element.
void nddo_nuclear_attraction_block(double* out, const double* centre_a, const double* centre_b,
                                   const double* centre_c, const NddoSpecies* species_a, const NddoSpecies* species_b,
                                   const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v);
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  // The charge counts the explicit core electrons too. Their repulsion has to come from the core
  // Coulomb and exchange blocks, which add_bare_potential adds whenever ncore_el is not zero.
  const double Zc = double(species_c->nel) + species_c->ncore_el;
  // Room for the value and six derivative blocks of an f-f shell pair, which has 7 * 7 = 49
  // components.
  double* values = mem_take<double>(7 * 49);
  for (int32_t lb = 0; lb <= set_l(species_b, b_is_v); ++lb)
    for (int32_t la = 0; la <= set_l(species_a, a_is_v); ++la) {
      int32_t count = 0;
      PrimitivePair* list =
          set_shell_list(&count, centre_a, centre_b, species_a, species_b, a_is_v, b_is_v, la, lb, derivative);
      // With no primitive pairs the shell block keeps the zeros of the fill above, and there is no
      // list to release.
      if (!list) continue;
      const int32_t sets = (2 * la + 1) * (2 * lb + 1);
      if (derivative) {
        eri_pair_point_potential_deriv(values, centre_c, list, count, sets);
        // Block 0 of the derivative result is skipped, so output block k comes from block k + 1.
        // The minus sign makes the potential attractive for electrons.
        for (int32_t k = 0; k < 6; ++k)
          add_shell_block(out + k * size, values + (k + 1) * sets, -Zc, nA, la, lb);
      } else {
        eri_pair_point_potential(values, centre_c, list, count, sets);
        add_shell_block(out, values, -Zc, nA, la, lb);
      }
      mem_release(list);
    }
  mem_release(values);
}

// Repulsion of the closed core shells of C: twice the sum of (ab|cc) over the core functions c.
// Each contracted core shell is paired with itself on C, and only the diagonal of that ket pair is
// used.
void nddo_core_coulomb_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                             const NddoSpecies* species_a, const NddoSpecies* species_b, const NddoSpecies* species_c,
                             int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v);
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  // The derivative kernel returns the value block followed by twelve derivative blocks, hence 13.
  // Each block takes up to 49 bra by 49 ket components.
  double* quartet = mem_take<double>(int64_t{13} * 49 * 49);
  double* shell = mem_take<double>(49);
  for (int32_t lb = 0; lb <= set_l(species_b, b_is_v); ++lb)
    for (int32_t la = 0; la <= set_l(species_a, a_is_v); ++la) {
      int32_t bc = 0;
      PrimitivePair* bra =
          set_shell_list(&bc, centre_a, centre_b, species_a, species_b, a_is_v, b_is_v, la, lb, derivative);
      if (!bra) continue;
      const int32_t nbra = (2 * la + 1) * (2 * lb + 1);
      for (int32_t l = 0; l <= species_c->lcore; ++l)
        for (int32_t k = 0; k < species_c->nc[l]; ++k) {
          int32_t kc = 0;
          // Contractions k of one l share the exponents and differ only in their coefficients, so
          // only c changes with k.
          const double* e = species_c->exponent[l];
          const double* c = species_c->cc[l][k];
          PrimitivePair* ket = pair_list(&kc, centre_c, centre_c, e, e, c, c, species_c->nprim[l],
                                         species_c->nprim[l], l, l, derivative);
          if (!ket) continue;
          const int32_t m = 2 * l + 1, nket = m * m;
          if (derivative)
            eri_four_centre_hermite_deriv(quartet, bra, ket, bc, kc, nbra, nket, kThreshold);
          else
            eri_four_centre_hermite(quartet, bra, ket, bc, kc, nbra, nket, kThreshold);
          for (int32_t blk = 0; blk < blocks_of(derivative); ++blk) {
            // Blocks 1 to 6 belong to the two bra centres A and B. The ket blocks for C are left
            // unread, since the gradient code recovers C from A and B.
            const double* q = quartet + (derivative ? blk + 1 : 0) * int64_t{nbra} * nket;
            for (int32_t p = 0; p < nbra; ++p) {
              double s = 0.0;
              // Summing over equal ket components makes the shell density spherical. For a p
              // shell, m = 3 and the ket indices read are 0, 4 and 8 of nine.
              for (int32_t mm = 0; mm < m; ++mm) s += q[int64_t{mm + m * mm} * nbra + p];
              shell[p] = s;
            }
            // Two electrons sit in each core function, which gives the weight 2.
            add_shell_block(out + blk * size, shell, 2.0, nA, la, lb);
          }
          mem_release(ket);
        }
      mem_release(bra);
    }
  mem_release(quartet);
}

// Exchange with the closed core shells of C, from the quartets (ac|bc) with both c indices on the
// same core function. It always enters at full weight: the exchange fraction applies only to the
// spherical-atom electrons.
void nddo_core_exchange_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                              const NddoSpecies* species_a, const NddoSpecies* species_b,
                              const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v);
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  double* quartet = mem_take<double>(int64_t{13} * 49 * 49);
  double* shell = mem_take<double>(49);
  // Derivative blocks of the quartet: bra first centre (A) 1-3, ket first
  // centre (B) 7-9.
  const int32_t source[6] = {1, 2, 3, 7, 8, 9};
  for (int32_t l = 0; l <= species_c->lcore; ++l)
    for (int32_t k = 0; k < species_c->nc[l]; ++k) {
      const int32_t m = 2 * l + 1;
      const double* ec = species_c->exponent[l];
      const double* cc = species_c->cc[l][k];
      const int32_t pc = species_c->nprim[l];
      // The ket pair (b, c) does not depend on la, so it is built once here and kept until every
      // bra shell of A has been combined with it.
      for (int32_t lb = 0; lb <= set_l(species_b, b_is_v); ++lb) {
        int32_t kc = 0;
        PrimitivePair* ket = pair_list(&kc, centre_b, centre_c, species_b->exponent[lb], ec,
                                       nddo_sets::set_coefficients(species_b, b_is_v, lb), cc, species_b->nprim[lb], pc, lb, l,
                                       derivative);
        if (!ket) continue;
        const int32_t mb = 2 * lb + 1, nket = mb * m;
        for (int32_t la = 0; la <= set_l(species_a, a_is_v); ++la) {
          int32_t bc = 0;
          PrimitivePair* bra = pair_list(&bc, centre_a, centre_c, species_a->exponent[la], ec,
                                         nddo_sets::set_coefficients(species_a, a_is_v, la), cc, species_a->nprim[la], pc, la, l,
                                         derivative);
          if (!bra) continue;
          const int32_t ma = 2 * la + 1, nbra = ma * m;
          if (derivative)
            eri_four_centre_hermite_deriv(quartet, bra, ket, bc, kc, nbra, nket, kThreshold);
          else
            eri_four_centre_hermite(quartet, bra, ket, bc, kc, nbra, nket, kThreshold);
          for (int32_t blk = 0; blk < blocks_of(derivative); ++blk) {
            // Block 0 is the value. In derivative mode source[] picks the A and B blocks and
            // passes over 4-6 and 10-12, which both belong to C.
            const double* q = quartet + (derivative ? source[blk] : 0) * int64_t{nbra} * nket;
            for (int32_t b = 0; b < mb; ++b)
              for (int32_t a = 0; a < ma; ++a) {
                double s = 0.0;
                // The core component mm is the slow index within both bra and ket. With ma = 3 and
                // mb = 1, mm = 2 reads ket index 2 and bra indices 6 to 8.
                for (int32_t mm = 0; mm < m; ++mm) s += q[int64_t{b + mb * mm} * nbra + a + ma * mm];
                shell[b * ma + a] = s;
              }
            // A doubly occupied core function gives one exchange integral for every two Coulomb
            // integrals, hence -1 here against 2 in the Coulomb block.
            add_shell_block(out + blk * size, shell, -1.0, nA, la, lb);
          }
          mem_release(bra);
        }
        mem_release(ket);
      }
    }
  mem_release(quartet);
}

// Effective core potential of C by radial quadrature. The functions of A and B are projected onto
// the angular channels around C at each radius, and the matrix is the weighted product of the two
// projections, so no three-centre integral is needed.
void nddo_ecp_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                    const NddoSpecies* species_a, const NddoSpecies* species_b, const NddoSpecies* species_c,
                    int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v);
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  const int32_t lmax = species_c->lcore;
  // A species without channels, or an empty set, returns the zeros just written, before anything
  // is allocated.
  if (lmax < 0 || size == 0) return;
  // D counts the angular components up to lmax: lmax = 2 gives 9. A derivative run keeps four
  // projection blocks, the value followed by x, y and z.
  const int32_t D = (lmax + 1) * (lmax + 1), nq = kEcpRadialPoints, comps = derivative ? 4 : 1;
  const int64_t E = int64_t{nq} * D;
  // One allocation holds the weights W, the projections PA and PB, the product T and the primitive
  // buffer prim, in that order. Releasing W at the end therefore frees them all.
  double* W = mem_take<double>(E + 2 * comps * E * kMaxSet + E * kMaxSet + int64_t{comps} * 7 * D);
  double* PA = W + E;
  double* PB = PA + comps * E * kMaxSet;
  double* T = PB + comps * E * kMaxSet;
  double* prim = T + E * kMaxSet;
  double radii[kEcpRadialPoints];
  for (int32_t q = 0; q < nq; ++q) {
    double w;
    oei_ecp_radial_point(&radii[q], &w, q, nq);
    for (int32_t l = 0; l <= lmax; ++l) {
      double v = 0.0;
      oei_ecp_channel_value(&v, species_c->ecp_d[l], species_c->ecp_zeta[l], species_c->ecp_n[l], radii[q],
                            species_c->necp[l]);
      // The potential depends on l but not on the component, so all 2l + 1 columns of a channel
      // carry the same weight.
      for (int32_t j = 0; j <= 2 * l; ++j) W[q * D + l * l + j] = 4.0 * M_PI * w * v;
    }
  }
  // Projections of a set's functions: comps blocks of n rows of E columns.
  auto project = [&](double* P, const double* X, const NddoSpecies* s, int32_t is_v, int32_t n) {
    // Contributions of the primitives are summed into P, so it has to start from zero.
    vec_fill(P, 0.0, comps * n * E);
    const double v[3] = {X[0] - centre_c[0], X[1] - centre_c[1], X[2] - centre_c[2]};
    for (int32_t l = 0; l <= set_l(s, is_v); ++l) {
      const double* c = nddo_sets::set_coefficients(s, is_v, l);
      const int32_t m = 2 * l + 1;
      for (int32_t k = 0; k < s->nprim[l]; ++k)
        for (int32_t q = 0; q < nq; ++q) {
          oei_ecp_primitive_projection(prim, v, radii[q], s->exponent[l][k], lmax, l, derivative ? 1 : 0);
          // The source rows run over the shell, m per component block, while the target rows run
          // over the whole set, n per block. Within a target row, the D channels of radius q begin
          // at column q * D.
          for (int32_t cp = 0; cp < comps; ++cp)
            for (int32_t f = 0; f < m; ++f)
              vec_axpy(P + (int64_t{cp} * n + l * l + f) * E + int64_t{q} * D, prim + (int64_t{cp} * m + f) * D, c[k],
                       D);
        }
    }
  };
  project(PA, centre_a, species_a, a_is_v, nA);
  project(PB, centre_b, species_b, b_is_v, nB);
  // V (rows q of B, columns p of A) = PB W PA^T, blockwise for the derivatives.
  auto contract = [&](double* V, const double* pa, const double* pb) {
    // T is overwritten on each call, so the six derivative contractions can share it.
    for (int32_t q = 0; q < nB; ++q)
      for (int64_t c = 0; c < E; ++c) T[q * E + c] = pb[q * E + c] * W[c];
    la_multiply_blocked(T, pa, V, nB, static_cast<int32_t>(E), nA, -1, 1, -1, 1.0, 1.0);
  };
  if (!derivative) {
    contract(out, PA, PB);
  } else {
    // By the product rule, the first three blocks differentiate the projection of A and keep the
    // value of B, and the last three do the reverse. The value projections are block 0 of PA and
    // PB.
    for (int32_t x = 0; x < 3; ++x) {
      contract(out + x * size, PA + (1 + x) * nA * E, PB);
      contract(out + (3 + x) * size, PA, PB + (1 + x) * nB * E);
    }
  }
  mem_release(W);
}

// Overlaps of a set with the core functions of C, one row per core function, each scaled by the
// square root of minus its energy. A product of two such rows then carries the full factor -ec.
// Order 0 gives the values, any other order three derivative blocks without the values.
void nddo_core_overlap_block(double* out, const double* centre_a, const double* centre_c,
                             const NddoSpecies* species_a, const NddoSpecies* species_c, int32_t a_is_v,
                             int32_t order) {
  const int32_t nA = set_size(species_a, a_is_v), nk = species_c->ncore;
  const int64_t size = int64_t{nA} * nk;
  const int32_t comps = order ? 3 : 1;
  vec_fill(out, 0.0, size * comps);
  double block[3 * 49];
  int32_t row = 0;
  for (int32_t l = 0; l <= species_c->lcore; ++l)
    for (int32_t k = 0; k < species_c->nc[l]; ++k) {
      // The core energies must not be positive, or the root is not a number and spreads through
      // the whole projector.
      const double f = std::sqrt(-species_c->ec[l][k]);
      const int32_t m = 2 * l + 1;
      for (int32_t la = 0; la <= set_l(species_a, a_is_v); ++la) {
        const int32_t ma = 2 * la + 1;
        oei_overlap_shell_pair(block, centre_a, centre_c, species_a->exponent[la], species_c->exponent[l],
                               nddo_sets::set_coefficients(species_a, a_is_v, la), species_c->cc[l][k], species_a->nprim[la],
                               species_c->nprim[l], la, l, order, kThreshold);
        // Elements are stored, not added, which is enough because each core row and shell of A is
        // visited once.
        for (int32_t c = 0; c < comps; ++c)
          for (int32_t r = 0; r < m; ++r)
            for (int32_t a = 0; a < ma; ++a)
              out[c * size + int64_t{row + r} * nA + la * la + a] = f * block[c * m * ma + r * ma + a];
      }
      // Rows advance by 2l + 1 per core shell, so the shells listed in nc must add up to ncore,
      // the count that sized out. Two s shells and one p shell give 5 rows.
      row += m;
    }
}

// Level shift that keeps the functions out of the core of C: the sum over core functions k of -ec
// times the overlaps of k with a and with b. For negative core energies it is repulsive.
void nddo_core_projector_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                               const NddoSpecies* species_a, const NddoSpecies* species_b,
                               const NddoSpecies* species_c, int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v), nk = species_c->ncore;
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  // Without core functions the projector is zero, so add_bare_potential can call this for such
  // species too.
  if (nk == 0) return;
  const int32_t comps = derivative ? 4 : 1;
  // QA and QB share one allocation. In each, the value block comes first and the x, y, z
  // derivatives follow, which is why the derivative calls below write one block further on.
  double* QA = mem_take<double>(int64_t{comps} * nk * (nA + nB));
  double* QB = QA + int64_t{comps} * nk * nA;
  nddo_core_overlap_block(QA, centre_a, centre_c, species_a, species_c, a_is_v, 0);
  nddo_core_overlap_block(QB, centre_b, centre_c, species_b, species_c, b_is_v, 0);
  if (derivative) {
    nddo_core_overlap_block(QA + int64_t{nk} * nA, centre_a, centre_c, species_a, species_c, a_is_v, 1);
    nddo_core_overlap_block(QB + int64_t{nk} * nB, centre_b, centre_c, species_b, species_c, b_is_v, 1);
  }
  // V[q][p] = sum over k of QA'[k][p] QB'[k][q] with the primes as asked.
  auto product = [&](double* V, const double* qa, const double* qb) {
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t q = 0; q < nB; ++q) {
        const double b = qb[int64_t{k} * nB + q];
        for (int32_t p = 0; p < nA; ++p) V[int64_t{q} * nA + p] += qa[int64_t{k} * nA + p] * b;
      }
  };
  if (!derivative) {
    product(out, QA, QB);
  } else {
    for (int32_t x = 0; x < 3; ++x) {
      product(out + x * size, QA + int64_t{1 + x} * nk * nA, QB);
      product(out + (3 + x) * size, QA, QB + int64_t{1 + x} * nk * nB);
    }
  }
  mem_release(QA);
}

// Mean field of the electrons of a spherical atom at C: the sum over its o functions r of n_r
// [(ab|rr) - (x/2)(ar|br)], with x the exchange fraction. The v set of C takes no part.
void nddo_spherical_atom_block(double* out, const double* centre_a, const double* centre_b, const double* centre_c,
                               const NddoSpecies* species_a, const NddoSpecies* species_b,
                               const NddoSpecies* species_c, double exchange_fraction, int32_t a_is_v,
                               int32_t b_is_v, int32_t derivative) {
  const int32_t nA = set_size(species_a, a_is_v), nB = set_size(species_b, b_is_v), nC = species_c->no;
  const int64_t size = int64_t{nA} * nB, quartet = size * nC * nC;
  vec_fill(out, 0.0, size * blocks_of(derivative));
  if (size == 0) return;
  // These derivative blocks start directly with the first centre, with no value block in front, so
  // they are indexed from 0 here and not from 1 as in the core blocks.
  const int32_t qblocks = derivative ? 12 : 1;
  double* J = mem_take<double>(2 * quartet * qblocks + nC);
  double* K = J + quartet * qblocks;
  double* n = K + quartet * qblocks;
  nddo_atom_function_occupations(n, species_c);
  nddo_two_electron_block(J, centre_a, centre_b, centre_c, centre_c, species_a, species_b, species_c, species_c,
                          a_is_v, b_is_v, 0, 0, derivative, 0, 1, 0, 0);
  const bool exchange = exchange_fraction != 0.0;
  if (exchange)
    nddo_two_electron_block(K, centre_a, centre_c, centre_b, centre_c, species_a, species_c, species_b, species_c,
                            a_is_v, 0, b_is_v, 0, derivative, 0, 0, 0, 1);
  // Output block k from Coulomb block jb and exchange block kb.
  const int32_t jb[6] = {0, 1, 2, 3, 4, 5}, kb[6] = {0, 1, 2, 6, 7, 8};
  // The occupations count both spins, and an electron exchanges only with those of its own spin,
  // hence the half.
  const double hx = 0.5 * exchange_fraction;
  for (int32_t blk = 0; blk < blocks_of(derivative); ++blk) {
    const double* Jb = J + (derivative ? jb[blk] : 0) * quartet;
    const double* Kb = K + (derivative ? kb[blk] : 0) * quartet;
    double* o = out + blk * size;
    for (int32_t r = 0; r < nC; ++r) {
      // Empty functions add nothing, so their integrals are passed over.
      if (n[r] == 0.0) continue;
      for (int32_t q = 0; q < nB; ++q)
        for (int32_t p = 0; p < nA; ++p) {
          // The first index runs fastest. With nA = nB = nC = 4, r = 1 and p = q = 0, (ab|rr) is
          // read at ((1 * 4 + 1) * 4 + 0) * 4 = 80, while (ar|br) below is read at ((1 * 4 + 0) *
          // 4 + 1) * 4 = 68.
          double v = Jb[((int64_t{r} * nC + r) * nB + q) * nA + p];
          if (exchange) v -= hx * Kb[((int64_t{r} * nB + q) * nC + r) * nA + p];
          o[int64_t{q} * nA + p] += n[r] * v;
        }
    }
  }
  mem_release(J);
}

namespace {

// The potential of C without the spherical-atom term, added into out.
void add_bare_potential(double* out, double* scratch, const double* A, const double* B, const double* C,
                        const NddoSpecies* sa, const NddoSpecies* sb, const NddoSpecies* sc, int32_t a_is_v,
                        int32_t b_is_v, int32_t derivative) {
  // Length of the result over all blocks; scratch must hold as many values as out.
  const int64_t n = int64_t{set_size(sa, a_is_v)} * set_size(sb, b_is_v) * blocks_of(derivative);
  // Each block routine clears its output before filling it, so one scratch buffer serves them in
  // turn.
  nddo_nuclear_attraction_block(scratch, A, B, C, sa, sb, sc, a_is_v, b_is_v, derivative);
  vec_axpy(out, scratch, 1.0, n);
  // This repulsion offsets the core electrons that were counted in the nuclear charge above.
  if (sc->ncore_el != 0) {
    nddo_core_coulomb_block(scratch, A, B, C, sa, sb, sc, a_is_v, b_is_v, derivative);
    vec_axpy(out, scratch, 1.0, n);
    nddo_core_exchange_block(scratch, A, B, C, sa, sb, sc, a_is_v, b_is_v, derivative);
    vec_axpy(out, scratch, 1.0, n);
  }
  // The two treatments of the core exclude each other: a species with an ECP gets no projector,
  // even if it lists core functions.
  if (sc->ecp >= 1) {
    nddo_ecp_block(scratch, A, B, C, sa, sb, sc, a_is_v, b_is_v, derivative);
    vec_axpy(out, scratch, 1.0, n);
  } else {
    nddo_core_projector_block(scratch, A, B, C, sa, sb, sc, a_is_v, b_is_v, derivative);
    vec_axpy(out, scratch, 1.0, n);
  }
}

}  // namespace

// Full potential of C: the bare part plus the field of its spherical-atom electrons. The output is
// overwritten, in one block or in six derivative blocks.
void nddo_third_atom_potential_block(double* out, const double* centre_a, const double* centre_b,
                                     const double* centre_c, const NddoSpecies* species_a,
                                     const NddoSpecies* species_b, const NddoSpecies* species_c,
                                     double exchange_fraction, int32_t a_is_v, int32_t b_is_v, int32_t derivative) {
  const int64_t n = int64_t{set_size(species_a, a_is_v)} * set_size(species_b, b_is_v) * blocks_of(derivative);
  vec_fill(out, 0.0, n);
  // The extra element keeps the request above zero when one of the sets is empty.
  double* scratch = mem_take<double>(n + 1);
  add_bare_potential(out, scratch, centre_a, centre_b, centre_c, species_a, species_b, species_c, a_is_v, b_is_v,
                     derivative);
  nddo_spherical_atom_block(scratch, centre_a, centre_b, centre_c, species_a, species_b, species_c,
                            exchange_fraction, a_is_v, b_is_v, derivative);
  vec_axpy(out, scratch, 1.0, n);
  mem_release(scratch);
}

// ------------------------------------------------------- core Hamiltonian

namespace {

// Third atoms of a set pair: all atoms, or only A and B (each once).
template <class Visit>
void for_each_third_atom(const SetPair& p, int32_t natom, int32_t all, Visit&& visit) {
  // A pair of sets on one atom sees every atom whatever the flag says. With five atoms and all =
  // 0, the pair (1, 3) visits 1 and 3, while (2, 2) visits 0 to 4.
  if (all || p.atom_a == p.atom_b) {
    for (int32_t c = 0; c < natom; ++c) visit(c);
  } else {
    visit(p.atom_a);
    visit(p.atom_b);
  }
}

}  // namespace

// Kinetic energy plus the third-atom potentials, put together one set pair at a time in a local
// block and then copied into H.
void nddo_core_hamiltonian(double* H, const double* coordinates, const NddoSpecies* const* species,
                           double exchange_fraction, int32_t all_third_atoms, int32_t natom, int32_t with_v) {
  double* block = mem_take<double>(int64_t{2} * kMaxSet * kMaxSet);
  double* term = block + kMaxSet * kMaxSet;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    const double *A = coordinates + 3 * p.atom_a, *B = coordinates + 3 * p.atom_b;
    const int64_t size = int64_t{p.na} * p.nb;
    nddo_kinetic_block(block, A, B, species[p.atom_a], species[p.atom_b], p.a_is_v, p.b_is_v, 0);
    for_each_third_atom(p, natom, all_third_atoms, [&](int32_t c) {
      nddo_third_atom_potential_block(term, A, B, coordinates + 3 * c, species[p.atom_a], species[p.atom_b],
                                      species[c], exchange_fraction, p.a_is_v, p.b_is_v, 0);
      vec_axpy(block, term, 1.0, size);
    });
    // The final argument 0 copies the block into H, replacing what was there; the calls elsewhere
    // that pass 1 copy out of the matrix.
    vec_block_copy(H, block, 0, 0, 0, p.column, p.row, p.na, p.nb, 0);
  });
  mem_release(block);
}

// Adds the bare potentials of all atoms to an existing H, leaving out the spherical-atom
// electrons. Each block is read, extended and written back, so H must already hold valid data.
void nddo_add_atom_potentials(double* H, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                              int32_t with_v) {
  double* block = mem_take<double>(int64_t{2} * kMaxSet * kMaxSet);
  double* scratch = block + kMaxSet * kMaxSet;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    const double *A = coordinates + 3 * p.atom_a, *B = coordinates + 3 * p.atom_b;
    vec_block_copy(H, block, 0, 0, 0, p.column, p.row, p.na, p.nb, 1);
    for (int32_t c = 0; c < natom; ++c)
      add_bare_potential(block, scratch, A, B, coordinates + 3 * c, species[p.atom_a], species[p.atom_b], species[c],
                         p.a_is_v, p.b_is_v, 0);
    vec_block_copy(H, block, 0, 0, 0, p.column, p.row, p.na, p.nb, 0);
  });
  mem_release(block);
}

namespace {

// Adds the gradient of the potentials (third atoms as chosen) contracted
// with D; potential(out6, A, B, C, sa, sb, sc, va, vb) gives the six
// derivative blocks.
template <class Potential>
void potential_gradient(const double* D, double* gradient, const double* coordinates,
                        const NddoSpecies* const* species, int32_t natom, int32_t with_v, int32_t all_third_atoms,
                        bool with_kinetic, Potential&& potential) {
  // One block for the density and six for the derivatives.
  double* block = mem_take<double>(int64_t{7} * kMaxSet * kMaxSet);
  double* deriv = block + kMaxSet * kMaxSet;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    const double *A = coordinates + 3 * p.atom_a, *B = coordinates + 3 * p.atom_b;
    const int64_t size = int64_t{p.na} * p.nb;
    // The copy runs from the matrix to the block, so D is not modified despite the cast.
    vec_block_copy(const_cast<double*>(D), block, 0, 0, 0, p.column, p.row, p.na, p.nb, 1);
    // Each pair of different sets stands for two symmetric blocks of the matrix. Doubling the
    // density accounts for the second one and relies on D being symmetric.
    if (p.set_i != p.set_j) vec_scale(block, 2.0, size);
    // Kinetic integrals depend only on the vector between the centres: they are constant on one
    // atom, and otherwise the force on B is minus that on A.
    if (with_kinetic && p.atom_a != p.atom_b) {
      nddo_kinetic_block(deriv, A, B, species[p.atom_a], species[p.atom_b], p.a_is_v, p.b_is_v, 1);
      for (int32_t x = 0; x < 3; ++x) {
        const double g = vec_dot(block, deriv + x * size, size);
        gradient[3 * p.atom_a + x] += g;
        gradient[3 * p.atom_b + x] -= g;
      }
    }
    for_each_third_atom(p, natom, all_third_atoms, [&](int32_t c) {
      // With all three centres on one atom nothing changes when it moves, so the integrals are
      // skipped.
      if (p.atom_a == p.atom_b && p.atom_a == c) return;
      potential(deriv, A, B, coordinates + 3 * c, species[p.atom_a], species[p.atom_b], species[c], p.a_is_v,
                p.b_is_v);
      for (int32_t x = 0; x < 3; ++x) {
        const double g1 = vec_dot(block, deriv + x * size, size), g2 = vec_dot(block, deriv + (3 + x) * size, size);
        gradient[3 * p.atom_a + x] += g1;
        gradient[3 * p.atom_b + x] += g2;
        // Moving all centres together changes nothing, so C takes minus the sum. With g1 = 0.3 and
        // g2 = -0.1, C gets -0.2; if C is atom A, A ends with 0.3 - 0.2 = 0.1, opposite to B.
        gradient[3 * c + x] -= g1 + g2;
      }
    });
  });
  mem_release(block);
}

}  // namespace

// Gradient of the trace of D with the core Hamiltonian, added to gradient. The exchange fraction
// and the choice of third atoms must be those used to build H, or the forces do not match the
// energy.
void nddo_core_hamiltonian_gradient(const double* D, double* gradient, const double* coordinates,
                                    const NddoSpecies* const* species, double exchange_fraction,
                                    int32_t all_third_atoms, int32_t natom, int32_t with_v) {
  potential_gradient(D, gradient, coordinates, species, natom, with_v, all_third_atoms, true,
                     [&](double* out, const double* A, const double* B, const double* C, const NddoSpecies* sa,
                         const NddoSpecies* sb, const NddoSpecies* sc, int32_t va, int32_t vb) {
                       nddo_third_atom_potential_block(out, A, B, C, sa, sb, sc, exchange_fraction, va, vb, 1);
                     });
}

// Counterpart of nddo_add_atom_potentials: all atoms act as third atoms, and there is no kinetic
// or spherical-atom term.
void nddo_atom_potentials_gradient(const double* D, double* gradient, const double* coordinates,
                                   const NddoSpecies* const* species, int32_t natom, int32_t with_v) {
  double* scratch = mem_take<double>(int64_t{6} * kMaxSet * kMaxSet);
  potential_gradient(D, gradient, coordinates, species, natom, with_v, 1, false,
                     [&](double* out, const double* A, const double* B, const double* C, const NddoSpecies* sa,
                         const NddoSpecies* sb, const NddoSpecies* sc, int32_t va, int32_t vb) {
                       // add_bare_potential only adds, and out still holds the blocks of the
                       // previous third atom, so it is cleared on every call.
                       vec_fill(out, 0.0, int64_t{6} * set_size(sa, va) * set_size(sb, vb));
                       add_bare_potential(out, scratch, A, B, C, sa, sb, sc, va, vb, 1);
                     });
  mem_release(scratch);
}

// ------------------------------------------------- spherical-atom energies

void nddo_atom_potential_energy(double* E, const double* centre_a, const double* centre_c,
                                const NddoSpecies* species_a, const NddoSpecies* species_c, int32_t gradient) {
  const int32_t n = species_a->no;
  const int64_t size = int64_t{n} * n;
  // V and scratch have room for six blocks each, with the occupations behind them; releasing V
  // frees all three.
  double* V = mem_take<double>(2 * 6 * size + n);
  double* scratch = V + 6 * size;
  double* occ = scratch + 6 * size;
  vec_fill(V, 0.0, size * blocks_of(gradient));
  // Both functions lie on A, so the same centre and species are passed twice. Only the diagonal is
  // used afterwards, weighted by the occupations of A.
  add_bare_potential(V, scratch, centre_a, centre_a, centre_c, species_a, species_a, species_c, 0, 0, gradient);
  nddo_atom_function_occupations(occ, species_a);
  if (!gradient) {
    double e = 0.0;
    for (int32_t p = 0; p < n; ++p) e += occ[p] * V[int64_t{p} * n + p];
    E[0] = e;
  } else {
    for (int32_t x = 0; x < 3; ++x) {
      double e = 0.0;
      for (int32_t p = 0; p < n; ++p) e += occ[p] * V[x * size + int64_t{p} * n + p];
      // The first three blocks move only the first function. On the diagonal the second function
      // contributes equally, so doubling gives the derivative for moving atom A as a whole.
      E[x] = 2.0 * e;
    }
  }
  mem_release(V);
}

// Interaction of two spherical atoms: the sum over p on A and q on B of n_p n_q [(pp|qq) -
// (x/2)(pq|pq)]. In gradient mode E receives the three derivatives with respect to A, and B has
// the opposite ones.
void nddo_atom_pair_repulsion(double* E, const double* centre_a, const double* centre_b,
                              const NddoSpecies* species_a, const NddoSpecies* species_b, double exchange_fraction,
                              int32_t gradient) {
  const int32_t nA = species_a->no, nB = species_b->no;
  const int64_t size = int64_t{nA} * nA * nB * nB;
  const int32_t blocks = gradient ? 12 : 1;
  double* J = mem_take<double>(2 * size * blocks + nA + nB);
  double* K = J + size * blocks;
  double* occA = K + size * blocks;
  double* occB = occA + nA;
  nddo_atom_function_occupations(occA, species_a);
  nddo_atom_function_occupations(occB, species_b);
  nddo_two_electron_block(J, centre_a, centre_a, centre_b, centre_b, species_a, species_a, species_b, species_b, 0,
                          0, 0, 0, gradient, 1, 1, 0, 0);
  const bool exchange = exchange_fraction != 0.0;
  if (exchange)
    nddo_two_electron_block(K, centre_a, centre_b, centre_a, centre_b, species_a, species_b, species_a, species_b, 0,
                            0, 0, 0, gradient, 0, 0, 1, 1);
  const double hx = 0.5 * exchange_fraction;
  const int32_t outputs = gradient ? 3 : 1;
  for (int32_t x = 0; x < outputs; ++x) {
    const double* Jb = J + x * size;
    const double* Kb = K + x * size;
    double e = 0.0;
    for (int32_t q = 0; q < nB; ++q)
      for (int32_t p = 0; p < nA; ++p) {
        // (pp|qq) at ((q nB + q) nA + p) nA + p; (pq|pq) at ((q nA + p) nB + q) nA + p.
        double v = Jb[((int64_t{q} * nB + q) * nA + p) * nA + p];
        if (exchange) v -= hx * Kb[((int64_t{q} * nA + p) * nB + q) * nA + p];
        e += occA[p] * occB[q] * v;
      }
    // Within one atom the double sum meets each pair of electrons twice, hence the half. The test
    // compares the pointers, not the coordinates, so callers mark the same atom by passing the
    // same address. The gradient is doubled because A holds two of the four indices and only the
    // first was moved.
    E[x] = gradient ? 2.0 * e : (centre_a == centre_b ? 0.5 * e : e);
  }
  mem_release(J);
}

void nddo_subtract_spherical_repulsion(double* E, const double* coordinates, const NddoSpecies* const* species,
                                       double exchange_fraction, int32_t natom) {
  // The loop includes j = i, where both centre pointers coincide and the repulsion within the atom
  // is halved.
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double e;
      nddo_atom_pair_repulsion(&e, coordinates + 3 * j, coordinates + 3 * i, species[j], species[i],
                               exchange_fraction, 0);
      *E -= e;
    }
}

void nddo_spherical_repulsion_gradient(double* gradient, const double* coordinates, const NddoSpecies* const* species,
                                       double exchange_fraction, int32_t natom) {
  // Pairs with j = i are left out, since the repulsion within an atom does not depend on its
  // position.
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j < i; ++j) {
      double g[3];
      nddo_atom_pair_repulsion(g, coordinates + 3 * j, coordinates + 3 * i, species[j], species[i],
                               exchange_fraction, 1);
      for (int32_t x = 0; x < 3; ++x) {
        // The energy is subtracted, so atom j, the first centre, gets minus its derivative and
        // atom i the opposite.
        gradient[3 * j + x] -= g[x];
        gradient[3 * i + x] += g[x];
      }
    }
}

}  // namespace kelvane
