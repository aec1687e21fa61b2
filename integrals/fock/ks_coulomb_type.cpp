// Coulomb matrices and Coulomb-energy derivatives from pair densities: the
// density of every atom pair is expanded in Hermite distributions on its
// primitive pairs and made to interact with every other atom pair once.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "integrals/fock/ks_two_electron.h"
#include "integrals/two_electron/pair_coulomb.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Bra pairs are gathered until their primitive pairs exceed this count, so
// that one ket list serves many of them.
constexpr int32_t kBatchPrimitives = 255;

struct AtomPairList {
  PrimitivePair* list;
  int32_t count;
  int32_t x, y;  // atoms, x >= y; x is the list's first centre
  // the sizes that screen a loaded list's meetings by its density (see
  // weigh_list); unset where the screening is by the integrals alone
  double reach = 0, coefficient = 0, density = 0;
};

// Hermite coefficients of one vector of order L.
inline int64_t hermite_size(int64_t L) { return (L + 1) * (L + 2) * (L + 3) / 6; }

// The sizes of a loaded list that bound what its meetings add: the largest
// p^(1/4) |K| of its records (the kernel's screening estimate
// sqrt(pq/(p+q)) |K_p K_q| of two records is at most the product of theirs
// over sqrt 2), the largest product of the two primitives' contraction
// coefficients (what carries a potential into the matrix) and the largest
// Hermite density coefficient of its sets.
void weigh_list(AtomPairList& p, const Basis* basis, int32_t sets) {
  const AtomBasis* a = basis->blocks[p.x];
  const AtomBasis* b = basis->blocks[p.y];
  double reach = 0, coefficient = 0, density = 0;
  for (int32_t r = 0; r < p.count; ++r) {
    const PrimitivePair& q = p.list[r];
    reach = std::max(reach, std::sqrt(std::sqrt(q.exponent_sum)) * std::fabs(q.prefactor));
    const double ca = vec_max_abs(a->coef1 + static_cast<int64_t>(q.primitive_a) * a->nshell, a->nshell);
    const double cb = vec_max_abs(b->coef1 + static_cast<int64_t>(q.primitive_b) * b->nshell, b->nshell);
    coefficient = std::max(coefficient, ca * cb);
    density = std::max(density, vec_max_abs(q.first_area, sets * hermite_size(q.max_order)));
  }
  p.reach = reach;
  p.coefficient = coefficient;
  p.density = density;
}

// The kernel threshold of a meeting of two weighed lists in a build from a
// density change: a record pair is kept where its estimate, times the
// density it meets and the coefficients that carry the potential into the
// matrix, reaches change_threshold (never below the integral threshold, so
// that the build keeps no record pair the whole build drops). Negative: no
// record pair of the two lists reaches it.
inline double change_meeting_threshold(const AtomPairList& ket, const AtomPairList& bra, bool different,
                                       double threshold, double change_threshold) {
  const double to_ket = ket.coefficient * bra.density;
  const double to_bra = different ? bra.coefficient * ket.density : 0.0;
  const double weight = to_ket > to_bra ? to_ket : to_bra;
  if (!(weight > 0)) return -1.0;
  const double t = std::max(threshold, change_threshold / weight);
  // sqrt(pq/(p+q)) <= (pq)^(1/4) / sqrt 2
  if (ket.reach * bra.reach * 0.7071067811865476 < t) return -1.0;
  return t;
}

inline int64_t packed_index(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// The atom-pair block (rows: functions of y, columns: functions of x) of
// every set of the packed matrices, times scale.
void cut_block(double* block, const double* packed, const Basis* basis, int32_t x, int32_t y, int32_t sets,
               double scale) {
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2;
  const int32_t fx = basis->atom_function_offset[x], nx = basis->atom_function_offset[x + 1] - fx;
  const int32_t fy = basis->atom_function_offset[y], ny = basis->atom_function_offset[y + 1] - fy;
  for (int32_t s = 0; s < sets; ++s)
    for (int32_t b = 0; b < ny; ++b)
      for (int32_t a = 0; a < nx; ++a)
        *block++ = scale * packed[s * np + packed_index(fx + a, fy + b)];
}

// Adds set s of `sets` blocks to the packed matrix out_s (at s stride); a
// block on the diagonal of an atom gives its stored triangle only.
void add_block(double* out, int64_t stride, const double* block, const Basis* basis, int32_t x, int32_t y,
               int32_t sets) {
  const int32_t fx = basis->atom_function_offset[x], nx = basis->atom_function_offset[x + 1] - fx;
  const int32_t fy = basis->atom_function_offset[y], ny = basis->atom_function_offset[y + 1] - fy;
  for (int32_t s = 0; s < sets; ++s, block += static_cast<int64_t>(nx) * ny)
    for (int32_t b = 0; b < ny; ++b)
      for (int32_t a = 0; a < nx; ++a) {
        const int64_t r = fx + a, c = fy + b;
        if (r < c) continue;
        out[s * stride + r * (r + 1) / 2 + c] += block[b * nx + a];
      }
}

// The shape of one pass: the list form and how a list receives its density.
struct PassShape {
  int32_t extra_order;
  int32_t first_sets;
  int32_t second_sets;
  bool batched;  // bra pairs gathered up to kBatchPrimitives primitive pairs
};

// The pair-of-pairs loop. Node `node` works on the bra atoms A = node mod
// nodes; each bra pair (A, B) meets every ket pair (C, D) not after it in the
// order (first atom, second atom), each unordered pair of atom pairs exactly
// once. load(list) fills a new list's density, meet(ket, bra, different) does
// the work of one meeting, ket_done(ket) runs after a ket list has met the
// whole batch and bra_done(bra) after a batch has met all its kets.
template <class Load, class Meet, class KetDone, class BraDone>
void pair_of_pairs(const Basis* basis, const PassShape& shape, double threshold, Load&& load, Meet&& meet,
                   KetDone&& ket_done, BraDone&& bra_done) {
  const int32_t natoms = basis->natom;
  AtomPairList* batch = mem_take<AtomPairList>(natoms + 1);
  const auto build = [&](int32_t x, int32_t y) {
    AtomPairList p{nullptr, 0, x, y};
    eri_atom_pair_primitives(&p.list, &p.count, basis->xyz + 3 * x, basis->xyz + 3 * y, basis->blocks[x],
                             basis->blocks[y], shape.extra_order, shape.first_sets, shape.second_sets, threshold);
    if (p.count > 0) load(p);
    return p;
  };
  for (int32_t A = run_state.node; A < natoms; A += run_state.nodes) {
    int32_t size = 0, primitives = 0;
    for (int32_t B = 0; B <= A; ++B) {
      const AtomPairList bra = build(A, B);
      if (bra.count > 0) {
        batch[size++] = bra;
        primitives += bra.count;
      }
      if (shape.batched && primitives <= kBatchPrimitives && B < A) continue;
      if (size > 0) {
        for (int32_t C = 0; C <= A; ++C)
          for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
            const AtomPairList ket = build(C, D);
            if (ket.count == 0) continue;
            for (int32_t j = 0; j < size; ++j) {
              if (C == A && batch[j].y < D) continue;
              meet(ket, batch[j], !(C == A && D == batch[j].y));
            }
            ket_done(ket);
            mem_release(ket.list);
          }
        for (int32_t j = 0; j < size; ++j) bra_done(batch[j]);
        for (int32_t j = size - 1; j >= 0; --j) mem_release(batch[j].list);
      }
      size = 0;
      primitives = 0;
    }
  }
  mem_release(batch);
}

int32_t largest_atom(const Basis* basis) {
  int32_t c = 0;
  for (int32_t a = 0; a < basis->natom; ++a)
    c = std::max(c, basis->atom_function_offset[a + 1] - basis->atom_function_offset[a]);
  return c;
}

// The master's input and output, or a broadcast copy and a zeroed output of
// this node's own.
struct NodeArrays {
  const double* input;
  double* output;
  double* own = nullptr;
};
NodeArrays node_arrays(const double* input, double* output, int64_t input_size, int64_t output_size) {
  NodeArrays a{input, output};
  if (!run_state.master) {
    a.own = mem_take(input_size + output_size);
    a.input = a.own;
    a.output = a.own + input_size;
    vec_fill(a.output, 0.0, output_size);
  }
  msg_transfer(const_cast<double*>(a.input), static_cast<int32_t>(input_size), 2, 0, 'b');
  return a;
}
void finish_node_arrays(const NodeArrays& a, int64_t output_size) {
  msg_transfer(a.output, static_cast<int32_t>(output_size), 2, 0, '+');
  if (a.own != nullptr) mem_release(a.own);
}

// Loads the density of one packed matrix into a list with its first (order
// 1) or first and second (order 2) derivative distributions.
void load_derivative_density(const AtomPairList& p, const double* density, const Basis* basis, double* block,
                             int order) {
  cut_block(block, density, basis, p.x, p.y, 1, p.x == p.y ? 1.0 : 2.0);
  const double *cx = basis->xyz + 3 * p.x, *cy = basis->xyz + 3 * p.y;
  if (order == 1)
    eri_pair_gradient_hermite(p.list, nullptr, cx, cy, basis->blocks[p.x], basis->blocks[p.y], block, p.count, 1, 1);
  else eri_pair_hessian_hermite(p.list, cx, cy, basis->blocks[p.x], basis->blocks[p.y], block, p.count, 1, 1);
}

// change_threshold > 0: the densities are changes, and each meeting is
// screened by the density it meets (change_meeting_threshold).
void coulomb_matrix(double* out, const double* densities, const Basis* basis, int32_t nsets, double threshold,
                    const char* timer, double change_threshold = 0) {
  tim_section(timer, '-');
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2;
  const NodeArrays io = node_arrays(densities, out, nsets * np, nsets * np);
  const int64_t c2 = static_cast<int64_t>(largest_atom(basis)) * largest_atom(basis);
  double* block = mem_take(c2 * nsets + 1);
  const bool weighted = change_threshold > 0;
  const auto load = [&](AtomPairList& p) {
    cut_block(block, io.input, basis, p.x, p.y, nsets, p.x == p.y ? 1.0 : 2.0);
    eri_pair_density_hermite(p.list, nullptr, basis->xyz + 3 * p.x, basis->xyz + 3 * p.y, basis->blocks[p.x],
                             basis->blocks[p.y], block, p.count, nsets);
    if (weighted) weigh_list(p, basis, nsets);
  };
  const auto contract = [&](const AtomPairList& p) {
    eri_pair_potential_matrix(p.list, nullptr, basis->xyz + 3 * p.x, basis->xyz + 3 * p.y, basis->blocks[p.x],
                              basis->blocks[p.y], block, p.count, nsets);
    add_block(io.output, np, block, basis, p.x, p.y, nsets);
  };
  pair_of_pairs(
      basis, PassShape{0, nsets, nsets, true}, threshold, load,
      [&](const AtomPairList& ket, const AtomPairList& bra, bool different) {
        const double t =
            weighted ? change_meeting_threshold(ket, bra, different, threshold, change_threshold) : threshold;
        if (t < 0) return;
        eri_pair_list_coulomb_mutual(ket.list, bra.list, ket.count, bra.count, nsets, different ? 1 : 0, t);
      },
      contract, contract);
  mem_release(block);
  finish_node_arrays(io, nsets * np);
  tim_section(timer, '+');
}

}  // namespace

void jk_coulomb_type_matrix(double* out, const double* densities, const Basis* basis, int32_t nsets,
                            double threshold) {
  coulomb_matrix(out, densities, basis, nsets, threshold, "Coulomb-type Integrals");
}

void jk_coulomb_matrix(double* out, const double* densities, const Basis* basis, int32_t nsets, double threshold) {
  coulomb_matrix(out, densities, basis, nsets, threshold, "Coulomb Matrix");
}

void jk_coulomb_type_change_matrix(double* out, const double* changes, const Basis* basis, int32_t nsets,
                                   double threshold, double change_threshold) {
  coulomb_matrix(out, changes, basis, nsets, threshold, "Coulomb-type Integrals", change_threshold);
}

void jk_coulomb_type_gradient(double* gradient, const double* density, const Basis* basis, double threshold) {
  const char* timer = "Coulomb-type Gradient";
  tim_section(timer, '-');
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(basis->natom);
  const NodeArrays io = node_arrays(density, gradient, np, n3);
  const int64_t c2 = static_cast<int64_t>(largest_atom(basis)) * largest_atom(basis);
  double* block = mem_take(c2 + 1);
  double values[12];
  pair_of_pairs(
      basis, PassShape{1, 7, 1, true}, threshold,
      [&](const AtomPairList& p) { load_derivative_density(p, io.input, basis, block, 1); },
      [&](const AtomPairList& ket, const AtomPairList& bra, bool different) {
        eri_pair_list_coulomb_gradient(values, ket.list, bra.list, ket.count, bra.count, different ? 1 : 0,
                                       threshold);
        const int32_t atoms[4] = {ket.x, ket.y, bra.x, bra.y};
        for (int k = 0; k < 12; ++k) io.output[3 * atoms[k / 3] + k % 3] += values[k];
      },
      [](const AtomPairList&) {}, [](const AtomPairList&) {});
  mem_release(block);
  finish_node_arrays(io, n3);
  tim_section(timer, '+');
}

void jk_coulomb_type_hessian(double* hessian, const double* density, const Basis* basis, double threshold) {
  const char* timer = "Coulomb-type 2nd Derivatives";
  tim_section(timer, '-');
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(basis->natom);
  const int64_t nh = n3 * (n3 + 1) / 2;
  const NodeArrays io = node_arrays(density, hessian, np, nh);
  const int64_t c2 = static_cast<int64_t>(largest_atom(basis)) * largest_atom(basis);
  double* block = mem_take(c2 + 1);
  double values[78];
  pair_of_pairs(
      basis, PassShape{2, 28, 7, true}, threshold,
      [&](const AtomPairList& p) { load_derivative_density(p, io.input, basis, block, 2); },
      [&](const AtomPairList& ket, const AtomPairList& bra, bool different) {
        eri_pair_list_coulomb_hessian(values, ket.list, bra.list, ket.count, bra.count, threshold);
        // identical pairs meet once as two copies: half of the interaction
        if (!different) vec_scale(values, 0.5, 78);
        // the centres in the kernel's order: first and second of the ket, then of the bra
        const int32_t atoms[4] = {ket.x, ket.y, bra.x, bra.y};
        jk_hessian_add_quartet_blocks(io.output, values, atoms);
      },
      [](const AtomPairList&) {}, [](const AtomPairList&) {});
  mem_release(block);
  finish_node_arrays(io, nh);
  tim_section(timer, '+');
}

void jk_coulomb_type_derivative_matrices(double* out, const double* density, const Basis* basis,
                                         double threshold) {
  const char* timer = "Coulomb-type 1st Derivatives";
  tim_section(timer, '-');
  const int64_t n = basis->nfunc, np = n * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(basis->natom);
  const NodeArrays io = node_arrays(density, out, np, n3 * np);
  const int64_t c2 = static_cast<int64_t>(largest_atom(basis)) * largest_atom(basis);
  double* block = mem_take(13 * c2 + 1);
  double* blocks12 = block + c2;
  // the twelve blocks of a list: the functions of its own two centres moved,
  // then the other pair's density moved (its first and second centre)
  const auto contract = [&](const AtomPairList& p, const AtomPairList& other) {
    eri_pair_potential_derivatives(p.list, basis->xyz + 3 * p.x, basis->xyz + 3 * p.y, basis->blocks[p.x],
                                   basis->blocks[p.y], blocks12, p.count, 1, 6);
    const int32_t atom[4] = {p.x, p.y, other.x, other.y};
    const int32_t nx = basis->atom_function_offset[p.x + 1] - basis->atom_function_offset[p.x];
    const int32_t ny = basis->atom_function_offset[p.y + 1] - basis->atom_function_offset[p.y];
    for (int k = 0; k < 12; ++k)
      add_block(io.output + (3 * atom[k / 3] + k % 3) * np, np, blocks12 + k * static_cast<int64_t>(nx) * ny,
                basis, p.x, p.y, 1);
  };
  pair_of_pairs(
      basis, PassShape{1, 7, 7, false}, threshold,
      [&](const AtomPairList& p) { load_derivative_density(p, io.input, basis, block, 1); },
      [&](const AtomPairList& ket, const AtomPairList& bra, bool different) {
        eri_pair_list_coulomb_derivative_potentials(ket.list, bra.list, ket.count, bra.count, threshold);
        contract(ket, bra);
        if (different) contract(bra, ket);
      },
      [](const AtomPairList&) {}, [](const AtomPairList&) {});
  mem_release(block);
  finish_node_arrays(io, n3 * np);
  tim_section(timer, '+');
}

}  // namespace kelvane
