/*
 * Evaluates electrostatic quantities between pair densities and point or extended charges: fields
 * of a density, attraction matrices, and magnetic-moment operators with their expectation values.
 * Work runs over atom pairs i >= j. Matrix drivers load charges into a pair list, turn them into
 * blocks and place these in row strips that intd_fit_matrix_rows carries to the packed matrix;
 * density drivers receive blocks from intd_fit_density_pairs and sum their results onto the
 * master. Separately passed points and charges are broadcast from the master first, while molecule
 * and basis must already be on every node. The serial driver exchanges no messages.
 */
#include "integrals/drivers/potential_properties.h"

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/point_charges.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "One-Electron Integrals";
constexpr int32_t kDouble = 2;
// Fixed cutoff for the at-nuclei drivers, whose callers pass no threshold.
constexpr double kNucleiThreshold = 1e-12;
// Weight of the small-component block. It scales the density copy in pair_field_at_points and the
// matrix block in intd_point_charge_attraction; the two uses have to agree for a density's field
// and the matrix contracted with it to match.
constexpr double kSmallComponent = 0.25;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }
// Upper bound for a row strip: the strip of atom i has the functions of i as rows and columns only
// up to the end of atom i.
inline int64_t strip_room(const Basis* basis) {
  return static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
}
inline int64_t block_room(const Basis* basis) {
  return static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
}
inline int64_t pair_block_size(const Basis* basis, int32_t i, int32_t j) {
  return static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
}

// Adds the field of the pair density in `block` (doubled already when the
// atoms differ; with relativistic set the block is followed by room for its
// small-component copy) at the points to R.
void pair_field_at_points(double* R, const double* positions, const double* exponents, const double* block,
                          const Basis* basis, const IntdPairList& p, int32_t i, int32_t j, int32_t order, int32_t P,
                          int32_t relativistic) {
  // The copy is written straight behind the block, b doubles further on, so the caller must
  // provide 2b doubles although the pointer is const. It is taken after any doubling for i != j
  // and thus carries the same factor.
  if (relativistic) {
    const int64_t b = pair_block_size(basis, i, j);
    double* copy = const_cast<double*>(block) + b;
    vec_copy(copy, block, b);
    vec_scale(copy, kSmallComponent, b);
    eri_pair_density_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                   basis->blocks[i], block, p.count, 2, 1);
  } else {
    eri_pair_density_hermite(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                             basis->blocks[i], block, p.count, 1);
  }
  eri_pair_field_at_points(R, positions, exponents, p.list, p.count, P, order);
}

// The divided density loop shared by the drivers at points and at nuclei:
// R (master) gets the sum over the nodes.
void divided_density_field(double* R, const double* positions, const double* exponents, const double* D,
                           const Basis* basis, int32_t order, int32_t P, int32_t relativistic, double threshold,
                           double* own_result) {
  const int64_t nF = strip_room(basis);
  double* strip = mem_take<double>(nF + 2 * block_room(basis));
  double* block = strip + nF;
  // The master accumulates directly in R, so what R holds on entry stays in the sum; the others
  // need own_result cleared beforehand.
  double* result = run_state.master ? R : own_result;
  intd_fit_density_pairs(D, basis, 1, relativistic ? 2 : 0, 1, threshold, strip, block,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
                           pair_field_at_points(result, positions, exponents, block, basis, p, i, j, order, P,
                                                relativistic);
                         });
  msg_transfer(result, static_cast<int32_t>(P * static_cast<int64_t>(intd_field_values(order))), kDouble, 0, '+');
  mem_release(strip);
}

void density_field_at_nuclei(const Molecule* molecule, const Basis* basis, const double* D, double* R,
                             int32_t order, int32_t relativistic) {
  tim_section(kIntegrals, '-');
  const int64_t values = molecule->natom * static_cast<int64_t>(intd_field_values(order));
  // Off the master R is not touched; a private cleared array takes that node's share until the
  // sum.
  double* own = run_state.master ? nullptr : mem_take<double>(values);
  if (own) vec_fill(own, 0.0, values);
  divided_density_field(R, molecule->xyz, molecule->nucleus_exponent, D, basis, order, molecule->natom,
                        relativistic, kNucleiThreshold, own);
  if (own) mem_release(own);
  tim_section(kIntegrals, '+');
}

// Positions and exponents of P points as the master holds them, received
// into `buffer` (4P doubles) elsewhere.
struct Points {
  const double* positions;
  const double* exponents;
};
// The returned pointers refer to the caller's arrays on the master and to buffer elsewhere, so
// these must outlive the Points. The const cast lets one broadcast call serve sender and
// receivers. Exponents follow the 3P coordinates, at buffer + 6 for P = 2.
Points broadcast_points(const double* positions, const double* exponents, int32_t P, double* buffer) {
  double* where = run_state.master ? const_cast<double*>(positions) : buffer;
  double* zeta = run_state.master ? const_cast<double*>(exponents) : buffer + 3 * P;
  msg_transfer(where, 3 * P, kDouble, 0, 'b');
  msg_transfer(zeta, P, kDouble, 0, 'b');
  return {where, zeta};
}

// Loads unit charges at the points, point k into Hermite set k, and calls the
// moment kernel (3 or 9 blocks per point).
void moment_blocks(const IntdPairList& p, const Basis* basis, int32_t i, int32_t j, const Points& pts,
                   const double* ones, int32_t P, bool field, double* blocks) {
  // Separate Hermite sets keep the points apart, so the kernel can return one group of blocks per
  // point: component c of point k is block 3k + c, or 9k + c with field.
  eri_point_charges_to_pairs(p.list, pts.positions, pts.exponents, ones, p.count, P, 0);
  if (field)
    eri_pair_potential_shielding(p.list, centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i],
                                 blocks, p.count, P);
  else
    eri_pair_potential_orbital_moment(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                      basis->blocks[i], blocks, p.count, P);
}

void moment_matrices(double* M, const Basis* basis, const double* positions, const double* exponents, int32_t P,
                     double threshold, bool field) {
  tim_section(kIntegrals, '-');
  const int32_t per_point = field ? 9 : 3;
  const int64_t T = static_cast<int64_t>(per_point) * P;
  const int64_t nF = strip_room(basis), FF = block_room(basis);
  // Layout: T strips, T blocks, P unit charges, then 4P doubles for received points. Memory grows
  // with P, as all operators of a row are held at once. Inside the callback strips lie ss apart,
  // the actual size for row i, not nF.
  double* work = mem_take<double>(T * (nF + FF) + P + 4 * static_cast<int64_t>(P));
  double* strips = work;
  double* blocks = strips + T * nF;
  double* ones = blocks + T * FF;
  vec_fill(ones, 1.0, P);
  const Points pts = broadcast_points(positions, exponents, P, ones + P);
  const int32_t* offs = basis->atom_function_offset;
  intd_fit_matrix_rows(M, static_cast<int32_t>(T), strips, nullptr, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    for (int32_t j = 0; j <= i; ++j) {
      // The list gets P Hermite sets, one for each point, as moment_blocks loads them. A count of
      // zero means the threshold left nothing of this pair.
      IntdPairList p(basis, i, j, field ? 3 : 2, P, threshold);
      if (!p.count) continue;
      moment_blocks(p, basis, i, j, pts, ones, P, field, blocks);
      const int64_t b = pair_block_size(basis, i, j);
      for (int64_t t = 0; t < T; ++t) intd_strip_pair_block(strips + t * ss, blocks + t * b, basis, i, j, 0);
    }
    // The strictly upper part of a diagonal block lands in the packed slots
    // last: mirror the lower part there, so that every slot holds the
    // element of its own (row, column), as in the off-diagonal blocks, also
    // for the antisymmetric operators.
    const int32_t nf = intd_atom_functions(basis, i), len = offs[i + 1];
    // Strip rows are len doubles long and the diagonal block starts at column offs[i]. With
    // offs[i] = 5 and nf = 3, len is 8, and element (0, 1) at d[1] is overwritten by (1, 0) at
    // d[8]. This must wait until the j loop has placed the diagonal block.
    for (int64_t t = 0; t < T; ++t) {
      double* d = strips + t * ss + offs[i];
      for (int32_t r = 0; r < nf; ++r)
        for (int32_t c = r + 1; c < nf; ++c) d[static_cast<int64_t>(r) * len + c] = d[static_cast<int64_t>(c) * len + r];
    }
  });
  mem_release(work);
  tim_section(kIntegrals, '+');
}

}  // namespace

void intd_nuclear_moment_matrices(double* M, const Basis* basis, const double* positions, const double* exponents,
                                  int32_t P, double threshold) {
  moment_matrices(M, basis, positions, exponents, P, threshold, false);
}

void intd_nuclear_moment_field_matrices(double* M, const Basis* basis, const double* positions,
                                        const double* exponents, int32_t P, double threshold) {
  moment_matrices(M, basis, positions, exponents, P, threshold, true);
}

namespace {

// The expectation frame: the strips of `matrices` densities handed out, per
// atom pair the moment operators of every point (3 or 9 blocks each) and
// contract(result, densities, operators, block size, i, j); 9P results summed
// onto the master.
template <class Contract>
void moment_expectation(const double* D, int32_t matrices, double* R, const Basis* basis, const double* positions,
                        const double* exponents, int32_t P, double threshold, bool field, Contract&& contract) {
  tim_section("One-Electron Gradient", '-');
  const int64_t nF = strip_room(basis), FF = block_room(basis), per_point = field ? 9 : 3;
  // other nodes: 9P cleared results, then 3P positions and P exponents
  double* work = mem_take<double>(matrices * (nF + FF) + per_point * P * FF + P + 13 * int64_t{P});
  // In order: density strips, density blocks, operator blocks, unit charges, 9P results and 4P
  // received point data; the last two make up the 13P.
  double* strips = work;
  double* density = strips + matrices * nF;
  double* blocks = density + matrices * FF;
  double* ones = blocks + per_point * P * FF;
  double* own = ones + P;
  vec_fill(ones, 1.0, P);
  vec_fill(own, 0.0, 9 * int64_t{P});
  const Points pts = broadcast_points(positions, exponents, P, own + 9 * P);
  double* result = run_state.master ? R : own;
  intd_fit_density_pairs(D, basis, matrices, field ? 3 : 2, P, threshold, strips, density,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
                           moment_blocks(p, basis, i, j, pts, ones, P, field, blocks);
                           contract(result, density, blocks, pair_block_size(basis, i, j), i, j);
                         });
  // Nine results per point in both uses: 3 densities times 3 operators, or 1 density times 9.
  msg_transfer(result, 9 * P, kDouble, 0, '+');
  mem_release(work);
  tim_section("One-Electron Gradient", '+');
}

}  // namespace

// Result 9k + 3a + c is density a contracted with moment component c at point k. Blocks with i > j
// lie wholly below the matrix diagonal and need no sign; only the upper part of a diagonal block,
// filled from packed storage as for a symmetric matrix, has to be negated.
void intd_nuclear_moment_expectation(const double* A, double* R, const Basis* basis, const double* positions,
                                     const double* exponents, int32_t P, double threshold) {
  moment_expectation(A, 3, R, basis, positions, exponents, P, threshold, false,
                     [&](double* result, double* density, const double* V, int64_t b, int32_t i, int32_t j) {
                       if (i == j) {
                         // antisymmetric matrices: the strictly upper part is the negated mirror
                         const int32_t nf = intd_atom_functions(basis, i);
                         for (int32_t a = 0; a < 3; ++a)
                           for (int32_t r = 0; r < nf; ++r)
                             for (int32_t c = r + 1; c < nf; ++c) density[a * b + static_cast<int64_t>(r) * nf + c] *= -1.0;
                       }
                       // For k = 2, a = 1, c = 0, result[21] takes density block 1 with operator
                       // block 6.
                       for (int32_t k = 0; k < P; ++k)
                         for (int32_t a = 0; a < 3; ++a)
                           for (int32_t c = 0; c < 3; ++c)
                             result[9 * k + 3 * a + c] += vec_dot(density + a * b, V + (3 * k + c) * b, b);
                     });
}

// One density meets nine operators, so result t belongs to block t = 9k + c. Diagonal blocks get
// no sign change here, which takes D as symmetric.
void intd_nuclear_moment_field_expectation(const double* D, double* R, const Basis* basis, const double* positions,
                                           const double* exponents, int32_t P, double threshold) {
  moment_expectation(D, 1, R, basis, positions, exponents, P, threshold, true,
                     [&](double* result, double* density, const double* V, int64_t b, int32_t, int32_t) {
                       for (int64_t t = 0; t < 9 * int64_t{P}; ++t) result[t] += vec_dot(V + t * b, density, b);
                     });
}

// Number of Cartesian monomials up to total degree order: 1, 4, 10, 20 for orders 0 to 3, as in 3
// * 4 * 5 / 6 = 10. Field results hold this many doubles per point.
int32_t intd_field_values(int32_t order) { return (order + 1) * (order + 2) * (order + 3) / 6; }

// Adds to the three matrices in M, with a readback strip for their present contents;
// intd_stv_records relies on this to sum the attraction with the kinetic term. Nothing is
// broadcast: every node reads xyz, charge and exponents from its own Molecule.
void intd_nuclear_attraction_magnetic(double* M, const Basis* basis, const Molecule* molecule, double threshold) {
  tim_section(kIntegrals, '-');
  const int64_t nF = strip_room(basis), FF = block_room(basis);
  double* strips = mem_take<double>(4 * nF + 3 * FF);
  double* readback = strips + 3 * nF;
  double* blocks = readback + nF;
  intd_fit_matrix_rows(M, 3, strips, readback, basis, [&](int32_t i) {
    const int64_t ss = intd_row_strip_size(basis, i);
    // the diagonal block is zero: the field derivative carries B - A
    for (int32_t j = 0; j < i; ++j) {
      IntdPairList p(basis, i, j, 1, 1, threshold);
      if (!p.count) continue;
      // All nuclei go into the one Hermite set, one call each, so their potentials are summed
      // before the kernel runs and it is needed only once per pair.
      for (int32_t a = 0; a < molecule->natom; ++a)
        eri_point_charges_to_pairs(p.list, molecule->xyz + 3 * a, molecule->nucleus_exponent + a,
                                   molecule->charge + a, p.count, 1, 0);
      eri_pair_potential_field_derivative(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                          basis->blocks[i], blocks, p.count, 1);
      const int64_t b = pair_block_size(basis, i, j);
      for (int32_t c = 0; c < 3; ++c) intd_strip_pair_block(strips + c * ss, blocks + c * b, basis, i, j, 0);
    }
  });
  mem_release(strips);
  tim_section(kIntegrals, '+');
}

// Positions need only be given on the master; the other nodes receive them behind their result
// array. R is added to, so a caller wanting a fresh field clears it first.
void intd_density_field_at_points(double* R, const double* positions, const double* D, const Basis* basis,
                                  int32_t order, int32_t P, int32_t relativistic, double threshold) {
  tim_section(kIntegrals, '-');
  const int64_t values = P * static_cast<int64_t>(intd_field_values(order));
  // other nodes: cleared results, then the positions
  double* buffer = run_state.master ? nullptr : mem_take<double>(values + 3 * P);
  double* where = run_state.master ? const_cast<double*>(positions) : buffer + values;
  if (buffer) vec_fill(buffer, 0.0, values);
  msg_transfer(where, 3 * P, kDouble, 0, 'b');
  // No exponents are passed for plain points, where the at-nuclei drivers hand over the nuclear
  // ones.
  divided_density_field(R, where, nullptr, D, basis, order, P, relativistic, threshold, buffer);
  if (buffer) mem_release(buffer);
  tim_section(kIntegrals, '+');
}

// Runs the whole pair loop on the calling node, so D, positions and R must all be valid there.
// Results are added to R.
void intd_density_field_at_points_serial(double* R, const double* positions, const double* D, const Basis* basis,
                                         int32_t order, int32_t P, int32_t relativistic, double threshold) {
  double* block = mem_take<double>(2 * block_room(basis));
  for (int32_t i = 0; i < basis->natom; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      intd_read_pair_block(D, block, basis, i, j);
      // Pair (i, j) also stands for (j, i), which the loop does not visit. The factor must be in
      // place before pair_field_at_points copies the block.
      if (j != i) vec_scale(block, 2.0, pair_block_size(basis, i, j));
      IntdPairList p(basis, i, j, relativistic ? 2 : 0, 1, threshold);
      if (p.count) pair_field_at_points(R, positions, nullptr, block, basis, p, i, j, order, P, relativistic);
    }
  mem_release(block);
}

void intd_density_field_at_nuclei(const Molecule* molecule, const Basis* basis, const double* D, double* R,
                                  int32_t order) {
  density_field_at_nuclei(molecule, basis, D, R, order, 0);
}

void intd_density_field_at_nuclei_dirac(const Molecule* molecule, const Basis* basis, const double* D, double* R,
                                        int32_t order) {
  density_field_at_nuclei(molecule, basis, D, R, order, 1);
}

// Adds the potential matrix of all P charges together to M. P and the relativistic flag must be
// the same on all nodes, as they size the broadcasts and steer the kernels.
void intd_point_charge_attraction(double* M, const double* charges, const double* positions, const Basis* basis,
                                  int32_t P, int32_t relativistic, double threshold) {
  // Without charges M is left as it is, and no node enters a broadcast.
  if (P <= 0) return;
  tim_section(kIntegrals, '-');
  // positions and charges, as given on the master, as received elsewhere
  double* received = run_state.master ? nullptr : mem_take<double>(4 * static_cast<int64_t>(P));
  double* where = run_state.master ? const_cast<double*>(positions) : received;
  double* q = run_state.master ? const_cast<double*>(charges) : received + 3 * P;
  msg_transfer(where, 3 * P, kDouble, 0, 'b');
  msg_transfer(q, P, kDouble, 0, 'b');
  const int64_t nF = strip_room(basis), FF = block_room(basis);
  double* strip = mem_take<double>(2 * nF + 2 * FF);
  double* readback = strip + nF;
  double* block = readback + nF;
  const double point = 0.0;
  intd_fit_matrix_rows(M, 1, strip, readback, basis, [&](int32_t i) {
    for (int32_t j = 0; j <= i; ++j) {
      IntdPairList p(basis, i, j, relativistic ? 2 : 0, 1, threshold);
      if (!p.count) continue;
      // Charges accumulate one after another in a single Hermite set, so the matrix comes out as
      // one block however many charges there are.
      for (int32_t s = 0; s < P; ++s) eri_point_charges_to_pairs(p.list, where + 3 * s, &point, q + s, p.count, 1, 0);
      if (relativistic) {
        eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], block, p.count, 2, 1, 1);
        const int64_t b = pair_block_size(basis, i, j);
        // The kernel leaves two blocks of b doubles; the second is folded into the first at its
        // weight, since only the first goes to the strip.
        vec_axpy(block, block + b, kSmallComponent, b);
      } else {
        eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                  basis->blocks[i], block, p.count, 1);
      }
      intd_strip_pair_block(strip, block, basis, i, j, 0);
    }
  });
  mem_release(strip);
  if (received) mem_release(received);
  tim_section(kIntegrals, '+');
}

}  // namespace kelvane
