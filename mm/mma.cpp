// Theory "MMA": the r52 and p7 pair potentials, their all-pairs and cell-list
// sums, the reader of group "mm" and the evaluation for the energy engine.
#include "mm/mma.h"

#include <cmath>
#include <cstring>

#include "linalg/vector.h"
#include "mm/mm_data.h"
#include "molecule/basis_library.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Sums pair energies and gradients over the atoms of a molecule, with parameters chosen by the
// species of the two atoms. A model file is parsed into one MmaData block and stored as a record.
// Evaluation reads that record back, maps atomic numbers to species and runs one of two sums: a
// double loop over the pairs, or a walk over cells at least as wide as the largest cut-off that
// occurs. Both hand the pairs to the same radial forms, so they differ only in the order of
// addition. The entry points pick the form once, outside the loops, so that the known forms can be
// inlined.
constexpr int32_t kMaxSpecies = 8;
// Packed triangle of kMaxSpecies species, diagonal included: 8 * 9 / 2 = 36.
constexpr int32_t kMaxPairs = 36;

// Packed index of two species.
inline int32_t pair_index(int32_t s, int32_t t) {
  // Ordering the two species first makes the index symmetric: (1, 2) and (2, 1) both give 2 * 3 /
  // 2 + 1 = 4. The largest, (7, 7), gives 35.
  const int32_t hi = s > t ? s : t, lo = s > t ? t : s;
  return hi * (hi + 1) / 2 + lo;
}

// f d to the first atom's gradient, -f d to the second's.
inline void add_pair_force(double* g1, double* g2, double f, double dx, double dy, double dz) {
  // f is (dE/dr) / r and d = x1 - x2, so these are gradients, not forces; what one atom gains the
  // other loses, and the total stays zero.
  g1[0] += f * dx;
  g1[1] += f * dy;
  g1[2] += f * dz;
  g2[0] -= f * dx;
  g2[1] -= f * dy;
  g2[2] -= f * dz;
}

// The two radial forms, inlined into the sums below.
struct PairR52 {
  static inline int32_t eval(double* energy, double* g1, double* g2, const double* x1,
                             const double* x2, const MmaPair* p) {
    const double dx = x1[0] - x2[0], dy = x1[1] - x2[1], dz = x1[2] - x2[2];
    const double r2 = dx * dx + dy * dy + dz * dz;
    // Written as a negated "less than" so that a NaN distance is also rejected. Passing it also
    // keeps r0 - r from going negative before the root below.
    if (!(r2 < p->cutoff2)) return 0;
    const double r = std::sqrt(r2);
    // E = u c^(5/2) with c = r0 - r, hence dE/dr = -2.5 u c^(3/2). For u = 1, r0 = 1, r = 0.75: c
    // = 0.25, c15 = 0.125, the energy is 0.03125 and the gradient factor -0.3125 / 0.75 = -0.417.
    const double c = p->r0 - r;
    const double c15 = c * std::sqrt(c);
    *energy += p->u * c * c15;
    // 2^-256 keeps coincident atoms finite: there d = 0 and no force remains.
    add_pair_force(g1, g2, -2.5 * p->u * c15 / (r + 0x1p-256), dx, dy, dz);
    return 1;
  }
};

struct PairP7 {
  static inline int32_t eval(double* energy, double* g1, double* g2, const double* x1,
                             const double* x2, const MmaPair* p) {
    const double dx = x1[0] - x2[0], dy = x1[1] - x2[1], dz = x1[2] - x2[2];
    // Works on the squared distance throughout, so no root is needed. A falls to zero at the
    // cut-off, where both powers of s and their slopes vanish, so energy and gradient go smoothly
    // to zero.
    const double A = p->cutoff2 - (dx * dx + dy * dy + dz * dz);
    if (!(A > 0.0)) return 0;
    const double s = A * p->scale;
    // The powers 50 and 7 are fixed here by the multiplication chain. The a and b given to
    // mm_mma_set_up_p7 have to be the same two numbers, or the weights and slopes no longer belong
    // to this curve.
    const double s2 = s * s, s4 = s2 * s2, s6 = s2 * s4, s8 = s4 * s4, s16 = s8 * s8;
    const double s32 = s16 * s16, s48 = s16 * s32, s49 = s48 * s, s50 = s49 * s, s7 = s6 * s;
    *energy += p->weight_a * s50 - p->weight_b * s7;
    // The slopes already contain the exponents and the factor -2 * scale from ds/dx, so no further
    // division by r is due.
    add_pair_force(g1, g2, p->slope_a * s49 - p->slope_b * s6, dx, dy, dz);
    return 1;
  }
};

// Any other pair function, through its pointer.
struct PairAny {
  MmaPairFunction fn;
  inline int32_t eval(double* energy, double* g1, double* g2, const double* x1, const double* x2,
                      const MmaPair* p) const {
    return fn(energy, g1, g2, x1, x2, p);
  }
};

// Species-pair entries by (s, t): 64 pointers, so the inner loops need no
// index arithmetic.
void pair_table(const MmaPair** table, const MmaData* data) {
  // The table is filled for both orders of a species pair. Entries left all zero by the parser
  // have cutoff2 = 0, which both built-in forms reject at any distance, zero included. The
  // pointers refer into data, which has to outlive the table.
  for (int32_t s = 0; s < kMaxSpecies; ++s)
    for (int32_t t = 0; t < kMaxSpecies; ++t) table[8 * s + t] = &data->pairs[pair_index(s, t)];
}

// Overwrites energy and gradient, unlike the cell walk, which adds to them.
template <class Pair>
void all_pairs(double* energy, double* gradient, const double* x, const int32_t* species,
               const MmaData* data, const Pair& pair, int32_t n) {
  const MmaPair* table[64];
  pair_table(table, data);
  double e = 0.0;
  vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(n));
  for (int32_t i = 1; i < n; ++i) {
    const MmaPair* const* row = table + 8 * species[i];
    for (int32_t j = 0; j < i; ++j)
      pair.eval(&e, gradient + 3 * j, gradient + 3 * i, x + 3 * j, x + 3 * i, row[species[j]]);
  }
  *energy = e;
}

// The half stencil: every neighbour pair of cells is met once.
constexpr int32_t kStencil[14][3] = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},
                                     {-1, 1, 0}, {1, 0, 1},  {-1, 0, 1}, {0, 1, 1},  {0, -1, 1},
                                     {1, 1, 1},  {-1, 1, 1}, {1, -1, 1}, {-1, -1, 1}};

// The stencil walk over atoms stored in cell order: xs, gs, sp are the
// positions, gradients and species of the sorted atoms.
template <class Pair>
void cell_walk(double* energy, double* gs, const double* xs, const int32_t* sp,
               const MmaData* data, const Pair& pair, const int32_t* starts,
               const int32_t* counts) {
  const MmaPair* table[64];
  pair_table(table, data);
  const int32_t nx = counts[0], ny = counts[1], nz = counts[2];
  // Continues from the caller's energy; the local copy keeps the running sum out of memory that
  // could alias the gradients.
  double e = *energy;
  for (int32_t cz = 0; cz < nz; ++cz)
    for (int32_t cy = 0; cy < ny; ++cy)
      for (int32_t cx = 0; cx < nx; ++cx) {
        // Cell numbering with x fastest, then y, then z; starts has to be built with the same
        // numbering.
        const int32_t own = cx + nx * (cy + ny * cz);
        const int32_t b0 = starts[own], b1 = starts[own + 1];
        if (b0 == b1) continue;
        for (int32_t k = 0; k < 14; ++k) {
          const int32_t ox = cx + kStencil[k][0], oy = cy + kStencil[k][1],
                        oz = cz + kStencil[k][2];
          // Neighbours beyond the grid are skipped, not wrapped: there are no periodic images. A
          // test for oz < 0 is not needed because the stencil holds no negative z step.
          if (ox < 0 || ox >= nx || oy < 0 || oy >= ny || oz >= nz) continue;
          const int32_t other = ox + nx * (oy + ny * oz);
          const int32_t a0 = starts[other], a1 = starts[other + 1];
          for (int32_t a = a0; a < a1; ++a) {
            // Within the own cell b stops before a, so a pair is met once and no atom meets
            // itself. With three atoms at 10, 11, 12: a = 10 has no partner, a = 11 takes 10, a =
            // 12 takes 10 and 11. Against another cell the whole range b0..b1 is paired.
            const int32_t bend = k == 0 ? b0 + (a - a0) : b1;
            const MmaPair* const* row = table + 8 * sp[a];
            const double* xa = xs + 3 * a;
            double* ga = gs + 3 * a;
            for (int32_t b = b0; b < bend; ++b)
              pair.eval(&e, gs + 3 * b, ga, xs + 3 * b, xa, row[sp[b]]);
          }
        }
      }
  *energy = e;
}

// Gathers the atoms in cell order into contiguous scratch, walks the cells
// and adds the sorted gradient back to the caller's.
template <class Pair>
void sorted_cell_sum(double* energy, double* gradient, const double* x, const int32_t* species,
                     const MmaData* data, const Pair& pair, const int32_t* order,
                     const int32_t* starts, const int32_t* counts) {
  const int32_t cells = counts[0] * counts[1] * counts[2];
  // The entry after the last cell start is the total number of binned atoms.
  const int32_t n = starts[cells];
  if (n < 2) return;
  // One block of 7n doubles: 3n positions, 3n gradients, and n more whose space holds the n int32
  // species. Releasing xs therefore frees all three.
  double* xs = mem_take<double>(6 * static_cast<int64_t>(n) + n);
  double* gs = xs + 3 * static_cast<int64_t>(n);
  auto* sp = reinterpret_cast<int32_t*>(gs + 3 * static_cast<int64_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = order[k];
    for (int c = 0; c < 3; ++c) {
      xs[3 * k + c] = x[3 * i + c];
      gs[3 * k + c] = 0.0;
    }
    sp[k] = species[i];
  }
  cell_walk(energy, gs, xs, sp, data, pair, starts, counts);
  // Slot k belongs to atom order[k]; adding keeps whatever the caller's gradient already held.
  for (int32_t k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c) gradient[3 * order[k] + c] += gs[3 * k + c];
  mem_release(xs);
}

// The body is instantiated for each of the three functors, so the choice by pointer is made once
// per sum instead of once per pair.
template <class F>
void with_pair(MmaPairFunction fn, F&& body) {
  if (fn == mm_mma_pair_p7) body(PairP7{});
  else if (fn == mm_mma_pair_r52) body(PairR52{});
  else body(PairAny{fn});
}

// The type names of the model and what they select.
struct MmaType {
  const char* name;
  // The family is 0 for r52 and 1 for p7; n selects the sum, 1 for cell lists and 2 for all pairs.
  int32_t family, n;
};
constexpr MmaType kTypes[] = {
    {"r52_n2_1", 0, 2}, {"r52_n1_1", 0, 1}, {"p7_n2_1", 1, 2}, {"p7_n1_1", 1, 1}};

}  // namespace

// Needs r0 and u set beforehand. The potential ends at r0 itself, and the fields used only by p7
// are zeroed.
void mm_mma_set_up_r52(MmaPair* p) {
  p->scale = p->weight_a = p->weight_b = p->slope_a = p->slope_b = 0.0;
  p->cutoff = p->r0;
  p->cutoff2 = p->r0 * p->r0;
}

// Needs r0 > 0, u and a != b. At r = r0 the scaled variable s is 1, which gives energy -u and zero
// slope, so r0 is the minimum and u its depth.
void mm_mma_set_up_p7(MmaPair* p, double a, double b) {
  // This k makes the curvature at the minimum 4 a b u / (k r0)^2 = 72 u / r0^2, whatever a and b
  // are. For a = 50 and b = 7, k is about 4.41 and the cut-off about 2.33 r0.
  const double k = std::sqrt(a * b / 18.0);
  p->scale = 1.0 / (k * p->r0 * p->r0);
  p->weight_a = b * p->u / (a - b);
  p->weight_b = a * p->u / (a - b);
  p->slope_a = -2.0 * a * b * p->u / ((a - b) * k * p->r0 * p->r0);
  p->slope_b = b * -2.0 * p->weight_b * p->scale;
  p->cutoff2 = p->r0 * p->r0 * (1.0 + k);
  p->cutoff = std::sqrt(p->cutoff2);
}

int32_t mm_mma_pair_r52(double* energy, double* g1, double* g2, const double* x1,
                        const double* x2, const MmaPair* pair) {
  return PairR52::eval(energy, g1, g2, x1, x2, pair);
}

int32_t mm_mma_pair_p7(double* energy, double* g1, double* g2, const double* x1,
                       const double* x2, const MmaPair* pair) {
  return PairP7::eval(energy, g1, g2, x1, x2, pair);
}

MmaPairFunction mm_mma_pair_function(int32_t family) {
  return family == 1 ? mm_mma_pair_p7 : mm_mma_pair_r52;
}

// The first matching entry of q wins; an atom that matches none keeps species 0 and so takes that
// species' parameters.
void mm_mma_assign_species(int32_t* species, const int32_t* atomic_numbers, const MmaData* data,
                           int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    species[i] = 0;
    for (int32_t k = 0; k < data->species_count; ++k)
      if (data->q[k] == atomic_numbers[i]) {
        species[i] = k;
        break;
      }
  }
}

double mm_mma_max_cutoff(double* out, const int32_t* species, const MmaData* data, int32_t n) {
  int32_t count[kMaxSpecies] = {};
  for (int32_t i = 0; i < n; ++i)
    if (species[i] >= 0 && species[i] < kMaxSpecies) ++count[species[i]];
  double c = 0.0;
  for (int32_t i = 0; i < kMaxSpecies; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // A pair of equal species needs two such atoms. With three atoms of species 0 and one of
      // species 1, the cut-offs of (0, 0) and (0, 1) count but that of (1, 1) does not, which
      // keeps the cells as small as possible. If no pair occurs the result is 0.
      const bool occurs = i == j ? count[i] >= 2 : count[i] >= 1 && count[j] >= 1;
      const double cut = data->pairs[pair_index(i, j)].cutoff;
      if (occurs && cut > c) c = cut;
    }
  *out = c;
  return c;
}

void mm_mma_sum_all_pairs(double* energy, double* gradient, const double* positions,
                          const int32_t* species, const MmaData* data, MmaPairFunction pair,
                          int32_t n) {
  with_pair(pair, [&](const auto& p) { all_pairs(energy, gradient, positions, species, data, p, n); });
}

// Adds to energy and gradient without clearing them. With cross set, each atom of list_a meets
// each of list_b, so the lists must be disjoint or an atom would be paired with itself.
void mm_mma_sum_list_pairs(double* energy, double* gradient, const double* positions,
                           const int32_t* species, const MmaData* data, MmaPairFunction pair,
                           const int32_t* list_b, const int32_t* list_a, int32_t count_b,
                           int32_t count_a, int32_t cross) {
  for (int32_t i = 0; i < count_a; ++i) {
    const int32_t a = list_a[i];
    // Without cross the triangle j < i is walked and count_b is ignored, so both arguments should
    // be the same list.
    const int32_t end = cross ? count_b : i;
    for (int32_t j = 0; j < end; ++j) {
      const int32_t b = list_b[j];
      pair(energy, gradient + 3 * b, gradient + 3 * a, positions + 3 * b, positions + 3 * a,
           &data->pairs[pair_index(species[a], species[b])]);
    }
  }
}

// Adds to energy and gradient, so the caller clears them. The cells must be no narrower than the
// largest cut-off, because only adjacent cells are searched.
void mm_mma_sum_cell_pairs(double* energy, double* gradient, const double* positions,
                           const int32_t* species, const MmaData* data, MmaPairFunction pair,
                           const int32_t* order, const int32_t* starts, const int32_t* counts) {
  with_pair(pair, [&](const auto& p) {
    sorted_cell_sum(energy, gradient, positions, species, data, p, order, starts, counts);
  });
}

void mm_mma_sum_pairs_linear(double* energy, double* gradient, const double* positions,
                             const int32_t* species, const MmaData* data, MmaPairFunction pair,
                             int32_t n) {
  *energy = 0.0;
  // Cleared before the early return below, so that a structure without interacting pairs still
  // yields a zero gradient.
  vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(n));
  double edge = 0.0;
  mm_mma_max_cutoff(&edge, species, data, n);
  // No pair can occur (or none lies within a cut-off): nothing to sum.
  if (!(edge > 0.0) || n < 2) return;
  double lo[3], hi[3];
  vec_bounding_box(lo, hi, positions, n);
  // A sparse structure (atoms far apart) would ask for more cells than atoms
  // by orders of magnitude: wider cells keep the grid small and still hold
  // every pair within reach in the stencil.
  const double limit = 8.0 * n + 4096.0;
  // Doubling only ever widens the cells, so the stencil stays sufficient. Ten atoms in a 100-wide
  // cube with edge 1 ask for 101^3 cells against a limit of 4176; edges 2 and 4 still give 51^3
  // and 26^3, and edge 8 gives 13^3 = 2197 and stops.
  for (;;) {
    // Counted in floating point because the product for a very sparse structure could overflow an
    // int32. The + 1 below leaves a flat axis with one cell.
    double cells = 1.0;
    for (int k = 0; k < 3; ++k) cells *= std::floor((hi[k] - lo[k]) / edge + 1.0);
    if (cells <= limit) break;
    edge *= 2.0;
  }
  int32_t counts[3];
  const int32_t cells = vec_cell_counts(counts, lo, hi, edge);
  // One block for both arrays: n atom indices, then cells + 1 starts.
  int32_t* order = mem_take<int32_t>(static_cast<int64_t>(n) + cells + 1);
  int32_t* starts = order + n;
  vec_bin_points(order, starts, counts, positions, lo, edge, n);
  mm_mma_sum_cell_pairs(energy, gradient, positions, species, data, pair, order, starts, counts);
  mem_release(order);
}

// Returns 0, or -1 after a read error, an unknown type or a bad radius; data may then be partly
// filled and should not be used.
int32_t mm_parse_mma_group(std::FILE* file, MmaData* data) {
  std::memset(data, 0, sizeof *data);
  // Zero could pass for a species entry, so unused slots are marked -1. The values set next
  // describe a single species with r = u = 1.
  for (int32_t& q : data->q) q = -1;
  data->q[0] = 2;
  double r[kMaxPairs] = {}, u[kMaxPairs] = {};
  r[0] = 1.0;
  u[0] = 1.0;
  const int32_t status = inp_read_group(file, "mm",
                                        {{"type", 0, 31, data->type},
                                         {"q", 1, kMaxSpecies, data->q},
                                         {"r", 2, kMaxPairs, r},
                                         {"u", 2, kMaxPairs, u}});
  if (status != 0) return -1;
  const MmaType* type = nullptr;
  for (const MmaType& t : kTypes)
    if (std::strcmp(t.name, data->type) == 0) type = &t;
  if (type == nullptr) {
    std::printf("\n mm: type '%s'? (one of r52_n2_1, r52_n1_1, p7_n2_1, p7_n1_1 in group '$mm')\n",
                data->type);
    return -1;
  }
  data->family = type->family;
  data->n = type->n;
  // Species are the leading non-negative entries of q: 2, 10, -1, 18 counts as two, and the 18 is
  // not reached.
  int32_t s = 0;
  if (data->q[0] >= 0)
    while (s < kMaxSpecies && data->q[s] >= 0) ++s;
  data->species_count = s;
  // The r and u values follow the packed order (0,0), (1,0), (1,1), (2,0) and so on; three species
  // use six of each. The check is phrased to refuse NaN as well as zero and negative radii.
  for (int32_t p = 0; p < s * (s + 1) / 2; ++p) {
    // The pair functions divide by r0 (p7) or take the root of r0 - r (r52).
    if (!(r[p] > 0.0)) {
      std::printf("\n mm: r(%d) = %g must be positive\n", p + 1, r[p]);
      return -1;
    }
    MmaPair* entry = &data->pairs[p];
    entry->r0 = r[p];
    entry->u = u[p];
    if (data->family == 1) mm_mma_set_up_p7(entry, kMmaP7Exponent1, kMmaP7Exponent2);
    else mm_mma_set_up_r52(entry);
  }
  return 0;
}

void mm_read_mma_model(const char* path, const char* record) {
  // Only the master touches the file and the record; the other processes get the model later, in
  // mm_evaluate_mma.
  if (!run_state.master) return;
  std::printf("\n mm: '%s'\n", path);
  std::fflush(stdout);
  std::FILE* file = mm_open_model_file(path, "the pair model's group '$mm' (type=, q=, r=, u=)");
  MmaData* data = mem_take<MmaData>(1);
  const int32_t status = mm_parse_mma_group(file, data);
  bas_close_library(file);
  if (status != 0) run_fatal_stop();
  // The struct is stored as raw bytes, so its layout is the record's format. mm_evaluate_mma looks
  // for the name "mma_data", which is the name to pass here for the model to be found.
  rec_write(record, 0, data, sizeof *data);
  mem_release(data);
}

void mm_evaluate_mma(const char* energy, const char* gradient, const char*, int32_t) {
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t n = mol->natom;
  MmaData* data = mem_take<MmaData>(1);
  if (run_state.master) rec_read("mma_data", 0, data, sizeof *data);
  // Stands outside the master branch because the other processes have to take part in the
  // transfer.
  msg_transfer(data, sizeof *data, 0, 0, 'b');
  int32_t* species = mem_take<int32_t>(n > 0 ? n : 1);
  mm_mma_assign_species(species, mol->atomic_number, data, n);
  if (run_state.master) {
    // This n is the summation choice from the model type, not the number of atoms held in the
    // local n.
    if (data->n != 1 && data->n != 2) {
      std::printf("\n mma_data: summation n=%d? (1 cell lists, 2 all pairs)\n", data->n);
      run_fatal_stop();
    }
    // Not cleared here: both sums zero the gradient themselves. The size of at least 1 avoids an
    // empty request for a molecule without atoms.
    double* g = mem_take<double>(n > 0 ? 3 * static_cast<int64_t>(n) : 1);
    double e = 0.0;
    const MmaPairFunction pair = mm_mma_pair_function(data->family);
    if (data->n == 2) mm_mma_sum_all_pairs(&e, g, mol->xyz, species, data, pair, n);
    else mm_mma_sum_pairs_linear(&e, g, mol->xyz, species, data, pair, n);
    rec_write(energy, 0, &e, sizeof e);
    // 24 bytes per atom: three doubles.
    rec_write(gradient, 0, g, 24 * static_cast<int64_t>(n));
    mem_release(g);
  }
  mem_release(species);
  mem_release(data);
  mem_release(mol);
}

}  // namespace kelvane
