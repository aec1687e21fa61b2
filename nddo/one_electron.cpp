// NDDO atom set-up, nuclear terms and one-electron matrices from the
// Gaussian expansions of the atom functions.
#include <cmath>

#include "integrals/angular/solid_harmonics.h"
#include "integrals/one_electron/shell_pair.h"
#include "linalg/vector.h"
#include "nddo/matrix_elements.h"
#include "nddo/matrix_sets.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

using nddo_sets::for_each_set_pair;
using nddo_sets::set_l;
using nddo_sets::set_size;
using nddo_sets::SetPair;

namespace {

// Cutoff handed to the overlap, second-moment and kinetic kernels; the Hückel block passes its
// own, looser 1e-15.
constexpr double kThreshold = 1e-20;

// Calls the shell-pair kernel for every shell pair of the two sets (B outer)
// and stores its `components` blocks at (row lB^2, column lA^2); `map[k]` is
// the kernel block of output component k.
template <class Kernel>
void shell_pair_blocks(double* out, const NddoSpecies* sa, const NddoSpecies* sb,
                       int32_t a_is_v, int32_t b_is_v, int32_t components, const int32_t* map, Kernel&& kernel) {
  // Each component is a dense block of nB rows by nA columns, element (r, c) at r * nA + c, so A's
  // functions run fastest. Code that multiplies or contracts these blocks relies on this order.
  const int32_t nA = set_size(sa, a_is_v), nB = set_size(sb, b_is_v);
  const int32_t LA = set_l(sa, a_is_v), LB = set_l(sb, b_is_v);
  const int64_t size = int64_t{nA} * nB;
  vec_fill(out, 0.0, size * components);
  // Room for ten components of a 7 x 7 shell pair, which limits the sets to l = 3.
  double* scratch = mem_take<double>(int64_t{10} * 49);
  for (int32_t lb = 0; lb <= LB; ++lb)
    for (int32_t la = 0; la <= LA; ++la) {
      const int32_t ma = 2 * la + 1, mb = 2 * lb + 1;
      kernel(scratch, sa->exponent[la], sb->exponent[lb], a_is_v ? sa->cv[la] : sa->co[la],
             b_is_v ? sb->cv[lb] : sb->co[lb], sa->nprim[la], sb->nprim[lb], la, lb);
      // The kernel packs its blocks without gaps, ma * mb values each, while the output block
      // spans whole sets. A p shell on A (la = 1) with a d shell on B (lb = 2) therefore lands at
      // columns 1 to 3 and rows 4 to 8.
      for (int32_t k = 0; k < components; ++k)
        vec_block_copy(out + k * size, scratch + int64_t{map[k]} * ma * mb, nA, 0, 1, la * la, lb * lb, ma, mb, 0);
    }
  mem_release(scratch);
}

const int32_t kIdentity[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The kernels give second derivatives as xx, xy, yy, xz, yz, zz.
const int32_t kSecondOrder[6] = {0, 2, 5, 1, 3, 4};

double dot_block(const double* a, const double* b, int64_t n) { return vec_dot(a, b, n); }

}  // namespace

// ------------------------------------------------------------- set-up

void nddo_set_up_atoms(const NddoSpecies** species, const NddoData* data, const int32_t* atomic_numbers,
                       int32_t* electrons, int32_t* o_offsets, int32_t* no_per_atom, int32_t* v_offsets,
                       int32_t* nv_per_atom, int32_t* total_electrons, int32_t* total_no, int32_t* total_nv,
                       int64_t* pair_total, int32_t natom) {
  *total_electrons = 0;
  *total_no = 0;
  // The pointers tested here and in the loop are optional outputs. species, total_electrons,
  // total_no and, for natom > 0, atomic_numbers must be given.
  if (total_nv) *total_nv = 0;
  if (pair_total) *pair_total = 0;
  // The offset arrays need natom + 1 entries: they are running sums whose last entry equals the
  // total. Atoms with 4, 1 and 1 o functions give 0, 4, 5, 6.
  if (o_offsets) o_offsets[0] = 0;
  if (v_offsets) v_offsets[0] = 0;
  if (natom < 1) return;
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t Z = atomic_numbers[i];
    // The range test comes before the table lookup, so an atomic number outside the table ends in
    // the same fatal stop as one without a species.
    const int32_t slot = (Z >= 0 && Z <= kNddoMaxAtomicNumber) ? data->species_index[Z] : -1;
    // A slot whose header has a negative bf counts as undefined too.
    if (slot < 0 || data->species[slot].header.bf < 0)
      run_fatal_stop_printf("atom %d\nthe NDDO data define no species for atomic number %d (atom %d)\n", Z, Z,
                            i + 1);
    const NddoSpecies* s = &data->species[slot];
    // Only the pointer is stored, so the data set has to outlive the species array.
    species[i] = s;
    *total_electrons += s->nel;
    if (electrons) electrons[i] = s->nel;
    *total_no += s->no;
    if (total_nv) *total_nv += s->nv;
    // Size of the atom's packed oo triangle, e.g. 10 for no = 4; the sum is kept in 64 bits.
    if (pair_total) *pair_total += int64_t{s->no} * (s->no + 1) / 2;
    if (o_offsets) o_offsets[i + 1] = o_offsets[i] + s->no;
    if (v_offsets) v_offsets[i + 1] = v_offsets[i] + s->nv;
    if (no_per_atom) no_per_atom[i] = s->no;
    if (nv_per_atom) nv_per_atom[i] = s->nv;
  }
}

// Spreads the electrons of each o shell evenly over its 2l + 1 functions, which keeps the atom
// spherical. With ne = {2, 4} the result is 2 for s and 4/3 for each p function. The numbers cover
// both spins, since nothing is halved here.
void nddo_atom_function_occupations(double* occupations, const NddoSpecies* species) {
  for (int32_t l = 0; l <= species->Lo; ++l)
    for (int32_t k = 0; k <= 2 * l; ++k) occupations[l * l + k] = double(species->ne[l]) / (2 * l + 1);
}

// Evaluates each function as a solid harmonic times a contracted radial part and builds the
// derivatives by the product rule. Function m owns a row of 1, 4 or 10 values for order 0, 1 or 2
// and above: value, then x, y, z, then xx, yy, zz, xy, xz, yz. An absent set leaves `out`
// untouched.
void nddo_eval_atom_functions(double* out, const double* point, const double* centre, const NddoSpecies* species,
                              int32_t v_set, int32_t order) {
  const int32_t L = set_l(species, v_set);
  if (L < 0) return;
  double rec[kPointMonomialsSize];
  const double d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
  rec[1] = d[0];
  rec[2] = d[1];
  rec[3] = d[2];
  const int32_t width = order == 0 ? 1 : (order == 1 ? 4 : 10);
  // Sixteen functions of ten values each: enough for shells up to l = 3.
  double S[16 * 10];
  if (order == 0)
    ang_solid_harmonics(S, rec, L);
  else if (order == 1)
    ang_solid_harmonics_grad(S, rec, L);
  else
    ang_solid_harmonics_hess(S, rec, L);
  const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  for (int32_t l = 0; l <= L; ++l) {
    const double* c = v_set ? species->cv[l] : species->co[l];
    const double* a = species->exponent[l];
    // R is the radial sum. R1 and R2 are defined so that no division by r is needed: dR/dx = x R1
    // and d2R/dx2 = R1 + x * x * R2. This keeps the derivatives finite at the centre itself.
    double R = 0.0, R1 = 0.0, R2 = 0.0;
    for (int32_t k = 0; k < species->nprim[l]; ++k) {
      const double g = c[k] * std::exp(-a[k] * r2);
      R += g;
      R1 += -2.0 * a[k] * g;
      R2 += 4.0 * a[k] * a[k] * g;
    }
    for (int32_t m = l * l; m <= l * l + 2 * l; ++m) {
      const double* s = S + m * width;
      double* o = out + m * width;
      o[0] = s[0] * R;
      if (order == 0) continue;
      for (int32_t x = 0; x < 3; ++x) o[1 + x] = s[1 + x] * R + s[0] * d[x] * R1;
      if (order == 1) continue;
      // The lone s[0] * R1 term comes from differentiating the factor d[x] in the first
      // derivative. It belongs to the diagonal second derivatives only, so the mixed ones below
      // lack it.
      for (int32_t x = 0; x < 3; ++x)
        o[4 + x] = s[4 + x] * R + 2.0 * s[1 + x] * d[x] * R1 + s[0] * R1 + s[0] * d[x] * d[x] * R2;
      const int32_t px[3] = {0, 0, 1}, py[3] = {1, 2, 2};  // xy, xz, yz
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t i = px[k], j = py[k];
        o[7 + k] = s[7 + k] * R + (s[1 + i] * d[j] + s[1 + j] * d[i]) * R1 + s[0] * d[i] * d[j] * R2;
      }
    }
  }
}

// ------------------------------------------------------------- nuclei

void nddo_nuclear_energy(double* energy, const double* coordinates, const double* field,
                         const NddoSpecies* const* species, int32_t natom) {
  // Starts from the atoms' own E0 terms, then adds the core repulsion of each pair once and, if a
  // field is given, the energy of the cores in it.
  double E = 0.0;
  for (int32_t i = 0; i < natom; ++i) E += species[i]->E0;
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j < i; ++j) {
      double v;
      nddo_nuclear_pair_term(&v, coordinates + 3 * j, coordinates + 3 * i, species[j], species[i], 0);
      E += v;
    }
  if (field)
    for (int32_t i = 0; i < natom; ++i) {
      const double* x = coordinates + 3 * i;
      // The core charge is the species' electron count nel, entering with a plus sign: nel = 4 at
      // z = 1 in a field of 0.01 along z adds 0.04.
      E += species[i]->nel * (field[0] * x[0] + field[1] * x[1] + field[2] * x[2]);
    }
  *energy = E;
}

// Point-charge repulsion of two cores, or its three derivatives with respect to a; those for b are
// the negatives. The centres must differ, as R is a divisor. Charges 4 and 1 with a two units from
// b along +x give an energy of 2 and an x derivative of -4 * 2 / 8 = -1.
void nddo_nuclear_pair_term(double* out, const double* a, const double* b, const NddoSpecies* species_a,
                            const NddoSpecies* species_b, int32_t gradient) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  const double R = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double ZZ = double(species_a->nel) * species_b->nel;
  if (!gradient) {
    out[0] = ZZ / R;
    return;
  }
  for (int32_t k = 0; k < 3; ++k) out[k] = -ZZ * d[k] / (R * R * R);
}

void nddo_nuclear_multipoles_gradient(double* gradient, double* multipoles, const double* coordinates,
                                      const NddoSpecies* const* species, int32_t natom) {
  // Optional output, cleared here and filled in the order x, y, z, xx, yy, zz, xy, xz, yz about
  // the coordinate origin. nddo_electronic_multipoles subtracts from the same nine entries, so
  // this call has to come first when both share an array.
  if (multipoles) {
    vec_fill(multipoles, 0.0, 9);
    for (int32_t i = 0; i < natom; ++i) {
      const double* x = coordinates + 3 * i;
      const double Z = species[i]->nel;
      const double m[9] = {x[0], x[1], x[2], x[0] * x[0], x[1] * x[1], x[2] * x[2], x[0] * x[1], x[0] * x[2], x[1] * x[2]};
      for (int32_t k = 0; k < 9; ++k) multipoles[k] += Z * m[k];
    }
  }
  // The gradient is overwritten, whereas the overlap and kinetic gradients add to theirs. Calling
  // this after them on the same array would wipe their contributions.
  vec_fill(gradient, 0.0, int64_t{3} * natom);
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t j = 0; j < i; ++j) {
      double g[3];
      // Atom j is passed as the first centre, so g is the derivative for j, and i receives the
      // opposite amount.
      nddo_nuclear_pair_term(g, coordinates + 3 * j, coordinates + 3 * i, species[j], species[i], 1);
      for (int32_t k = 0; k < 3; ++k) {
        gradient[3 * j + k] += g[k];
        gradient[3 * i + k] -= g[k];
      }
    }
}

// ------------------------------------------------- one-electron blocks

void nddo_overlap_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                        const NddoSpecies* species_b, int32_t a_is_v, int32_t b_is_v, int32_t order) {
  // Orders 0, 1 and 2 give 1, 3 and 6 components. A negative order selects ten moments instead:
  // the overlap, then x, y, z, xx, yy, zz, xy, xz, yz measured from centre A.
  const int32_t components = order < 0 ? 10 : (order + 1) * (order + 2) / 2;
  // Reorders second derivatives to xx, yy, zz, xy, xz, yz: output component 1 (yy) is read from
  // kernel block 2, for instance.
  const int32_t* map = order == 2 ? kSecondOrder : kIdentity;
  shell_pair_blocks(out, species_a, species_b, a_is_v, b_is_v, components, map,
                    [&](double* s, const double* ea, const double* eb, const double* ca, const double* cb, int32_t na,
                        int32_t nb, int32_t la, int32_t lb) {
                      if (order < 0)
                        oei_second_moments_shell_pair(s, centre_a, centre_b, ea, eb, ca, cb, na, nb, la, lb,
                                                      kThreshold);
                      else
                        oei_overlap_shell_pair(s, centre_a, centre_b, ea, eb, ca, cb, na, nb, la, lb, order,
                                               kThreshold);
                    });
}

// Order 0 gives the plain block, any other order the three first derivatives with respect to
// centre A.
void nddo_kinetic_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                        const NddoSpecies* species_b, int32_t a_is_v, int32_t b_is_v, int32_t order) {
  shell_pair_blocks(out, species_a, species_b, a_is_v, b_is_v, order == 0 ? 1 : 3, kIdentity,
                    [&](double* s, const double* ea, const double* eb, const double* ca, const double* cb, int32_t na,
                        int32_t nb, int32_t la, int32_t lb) {
                      oei_kinetic_shell_pair(s, centre_a, centre_b, ea, eb, ca, cb, na, nb, la, lb, order,
                                             kThreshold);
                    });
}

// Builds the overlap of the two o sets first and then scales it in place, shell pair by shell
// pair.
void nddo_huckel_block(double* out, const double* centre_a, const double* centre_b, const NddoSpecies* species_a,
                       const NddoSpecies* species_b) {
  const int32_t nA = species_a->no;
  shell_pair_blocks(out, species_a, species_b, 0, 0, 1, kIdentity,
                    [&](double* s, const double* ea, const double* eb, const double* ca, const double* cb, int32_t na,
                        int32_t nb, int32_t la, int32_t lb) {
                      oei_overlap_shell_pair(s, centre_a, centre_b, ea, eb, ca, cb, na, nb, la, lb, 0, 1e-15);
                    });
  for (int32_t lb = 0; lb <= species_b->Lo; ++lb)
    for (int32_t la = 0; la <= species_a->Lo; ++la) {
      // Mean of the two shell energies with no further factor: energies of -0.5 and -0.3 turn an
      // overlap of 0.4 into -0.16. For equal shells of one species the mean is the shell energy
      // itself.
      const double e = 0.5 * (species_a->eo[la] + species_b->eo[lb]);
      for (int32_t r = lb * lb; r <= lb * lb + 2 * lb; ++r)
        for (int32_t c = la * la; c <= la * la + 2 * la; ++c) out[int64_t{r} * nA + c] *= e;
    }
}

// ------------------------------------------------ one-electron matrices

namespace {

// Shared loop of the matrix builders: `block` computes one set pair into scratch, which is then
// placed in M. The scratch holds a single component of at most 16 x 16, so `block` must not
// produce derivatives here.
template <class Block>
void build_matrix(double* M, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                  int32_t with_v, Block&& block) {
  double* scratch = mem_take<double>(int64_t{16} * 16);
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    block(scratch, coordinates + 3 * p.atom_a, coordinates + 3 * p.atom_b, species[p.atom_a], species[p.atom_b],
          p.a_is_v, p.b_is_v);
    // Zero leading dimensions address M as a packed triangle, unlike the dense copy in
    // shell_pair_blocks, which passes nA.
    vec_block_copy(M, scratch, 0, 0, 0, p.column, p.row, p.na, p.nb, 0);
  });
  mem_release(scratch);
}

}  // namespace

void nddo_overlap_matrix(double* S, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                         int32_t with_v) {
  build_matrix(S, coordinates, species, natom, with_v,
               [](double* out, const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb,
                  int32_t va, int32_t vb) { nddo_overlap_block(out, A, B, sa, sb, va, vb, 0); });
}

void nddo_kinetic_matrix(double* T, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                         int32_t with_v) {
  build_matrix(T, coordinates, species, natom, with_v,
               [](double* out, const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb,
                  int32_t va, int32_t vb) { nddo_kinetic_block(out, A, B, sa, sb, va, vb, 0); });
}

void nddo_huckel_matrix(double* H, const double* coordinates, const NddoSpecies* const* species, int32_t natom) {
  // with_v = 0 restricts the loop to o sets, which is why the callback can ignore both set flags.
  build_matrix(H, coordinates, species, natom, 0,
               [](double* out, const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb,
                  int32_t, int32_t) { nddo_huckel_block(out, A, B, sa, sb); });
}

void nddo_dipole_matrices(double* M, const double* coordinates, const NddoSpecies* const* species, int32_t natom,
                          int32_t with_v) {
  // The x, y and z matrices lie one after another in M, each a packed triangle, so M needs 3 *
  // packed values.
  const int64_t n = nddo_sets::function_count(species, natom, with_v), packed = n * (n + 1) / 2;
  // Ten moment blocks, followed by one block for the shifted result.
  double* moments = mem_take<double>(int64_t{11} * 16 * 16);
  double* block = moments + int64_t{10} * 16 * 16;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    const double* A = coordinates + 3 * p.atom_a;
    nddo_overlap_block(moments, A, coordinates + 3 * p.atom_b, species[p.atom_a], species[p.atom_b], p.a_is_v,
                       p.b_is_v, -1);
    const int64_t size = int64_t{p.na} * p.nb;
    for (int32_t x = 0; x < 3; ++x) {
      // Moves the moment from centre A to the coordinate origin, using x = (x - Ax) + Ax;
      // moments[i] is the overlap. No electron charge sign is applied.
      for (int64_t i = 0; i < size; ++i) block[i] = moments[(1 + x) * size + i] + A[x] * moments[i];
      vec_block_copy(M + x * packed, block, 0, 0, 0, p.column, p.row, p.na, p.nb, 0);
    }
  });
  mem_release(moments);
}

namespace {

// Adds 2 g to A's gradient and -2 g to B's for every two-centre set pair, g
// the dot products of the packed matrix's block with the three derivative
// blocks with respect to A.
template <class Derivative>
void two_centre_gradient(const double* D, double* gradient, const double* coordinates,
                         const NddoSpecies* const* species, int32_t natom, int32_t with_v, Derivative&& derivative) {
  // One block of the packed matrix, followed by the three derivative blocks.
  double* work = mem_take<double>(int64_t{4} * 16 * 16);
  double* dblock = work + 16 * 16;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    if (p.atom_a == p.atom_b) return;
    const int64_t size = int64_t{p.na} * p.nb;
    // The final argument 1 reverses the copy, from the packed matrix into work. D is only read,
    // which is what makes the const_cast acceptable.
    vec_block_copy(const_cast<double*>(D), work, 0, 0, 0, p.column, p.row, p.na, p.nb, 1);
    derivative(dblock, coordinates + 3 * p.atom_a, coordinates + 3 * p.atom_b, species[p.atom_a],
               species[p.atom_b], p.a_is_v, p.b_is_v);
    for (int32_t x = 0; x < 3; ++x) {
      // The factor 2 accounts for the transposed block, which the packed triangle does not store
      // separately.
      const double g = 2.0 * dot_block(work, dblock + x * size, size);
      // Moving both atoms together changes nothing, so B's derivative is minus A's. The amounts
      // are added, hence the caller must have initialised the gradient.
      gradient[3 * p.atom_a + x] += g;
      gradient[3 * p.atom_b + x] -= g;
    }
  });
  mem_release(work);
}

}  // namespace

// The contraction enters with a plus sign; a weight matrix that should lower the gradient has to
// arrive already negated.
void nddo_overlap_gradient(const double* W, double* gradient, const double* coordinates,
                           const NddoSpecies* const* species, int32_t natom, int32_t with_v) {
  two_centre_gradient(W, gradient, coordinates, species, natom, with_v,
                      [](double* out, const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb,
                         int32_t va, int32_t vb) { nddo_overlap_block(out, A, B, sa, sb, va, vb, 1); });
}

void nddo_kinetic_gradient(const double* D, double* gradient, const double* coordinates,
                           const NddoSpecies* const* species, int32_t natom, int32_t with_v) {
  // Pairs within one atom add and subtract the same amounts: left out.
  two_centre_gradient(D, gradient, coordinates, species, natom, with_v,
                      [](double* out, const double* A, const double* B, const NddoSpecies* sa, const NddoSpecies* sb,
                         int32_t va, int32_t vb) { nddo_kinetic_block(out, A, B, sa, sb, va, vb, 1); });
}

// Contracts the packed density with moments about each pair's centre A, then shifts them to the
// coordinate origin. Electrons count negatively, so everything is subtracted from what
// `multipoles` already holds.
void nddo_electronic_multipoles(const double* D, double* multipoles, const double* coordinates,
                                const NddoSpecies* const* species, int32_t natom, int32_t with_v,
                                int32_t all_blocks) {
  double* moments = mem_take<double>(int64_t{11} * 16 * 16);
  double* block = moments + int64_t{10} * 16 * 16;
  for_each_set_pair(species, natom, with_v, [&](const SetPair& p) {
    // Restricted mode: the one-centre blocks only (o-o, o-v and v-v of an
    // atom), the same selection for every kind of set pair.
    if (!all_blocks && p.atom_a != p.atom_b) return;
    const double* A = coordinates + 3 * p.atom_a;
    const int64_t size = int64_t{p.na} * p.nb;
    vec_block_copy(const_cast<double*>(D), block, 0, 0, 0, p.column, p.row, p.na, p.nb, 1);
    // A block between two different sets stands for its transpose as well, including the o-v block
    // of a single atom; a set paired with itself counts once.
    if (p.set_i != p.set_j) vec_scale(block, 2.0, size);
    nddo_overlap_block(moments, A, coordinates + 3 * p.atom_b, species[p.atom_a], species[p.atom_b], p.a_is_v,
                       p.b_is_v, -1);
    double m[10];
    // m[0] is the block's electron count, m[1] to m[3] its first moments and m[4] to m[9] its
    // second moments, all relative to A.
    for (int32_t k = 0; k < 10; ++k) m[k] = vec_dot(block, moments + k * size, size);
    const double x = A[0], y = A[1], z = A[2];
    // With x = 2, m[0] = 1 and m[1] = 0.5 the first moment about the origin is 2 * 1 + 0.5 = 2.5.
    multipoles[0] -= x * m[0] + m[1];
    multipoles[1] -= y * m[0] + m[2];
    multipoles[2] -= z * m[0] + m[3];
    // Expansion of (x + dx) squared, dx being the distance from A: the same numbers give 4 + 2 +
    // m[4].
    multipoles[3] -= x * x * m[0] + 2 * x * m[1] + m[4];
    multipoles[4] -= y * y * m[0] + 2 * y * m[2] + m[5];
    multipoles[5] -= z * z * m[0] + 2 * z * m[3] + m[6];
    // Mixed moments expand likewise, each coordinate of A multiplying the first moment along the
    // other axis.
    multipoles[6] -= x * y * m[0] + y * m[1] + x * m[2] + m[7];
    multipoles[7] -= x * z * m[0] + z * m[1] + x * m[3] + m[8];
    multipoles[8] -= y * z * m[0] + z * m[2] + y * m[3] + m[9];
  });
  mem_release(moments);
}

}  // namespace kelvane
